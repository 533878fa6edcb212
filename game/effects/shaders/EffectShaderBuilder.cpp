/*
 * Assembles complete ShaderLab sources as strings, with GLSL programs embedded in each pass.
 * Chained builder calls collect properties, shared declarations, varyings and passes, and AddTo
 * then turns them into one named text appended to the caller's list. Within a shader, each pass
 * shares one vertex program and has its own fragment main. The free functions at the end gather
 * the texts from the two Append functions and look one up by name.
 */
#include "game/effects/shaders/EffectShaders.h"

namespace Vantor {

const char* const kEffectDepthFunctions =
    "uniform sampler2D _CameraDepthTexture;\n"
    "uniform highp vec4 _ZBufferParams;\n"
    "float Linear01Depth(float z) { return 1.0 / (_ZBufferParams.x * z + _ZBufferParams.y); }\n"
    "float LinearEyeDepth(float z) { return 1.0 / (_ZBufferParams.z * z + _ZBufferParams.w); }\n"
    "float SceneDepth01(vec2 uv) { return Linear01Depth(texture2D(_CameraDepthTexture, uv).r); }\n";

// DecodeNormal undoes a stereographic projection: enc (0.5, 0.5) scales to nn (0, 0, 1), so g is 2
// and the normal is (0, 0, 1), facing straight along z. DecodeDepth joins a coarse and a fine
// channel, so (0.5, 1.0) gives about 0.504.
const char* const kEffectDepthNormalsFunctions =
    "uniform sampler2D _CameraDepthNormalsTexture;\n"
    "float DecodeDepth(vec2 enc) { return dot(enc, vec2(1.0, 1.0 / 255.0)); }\n"
    "vec3 DecodeNormal(vec2 enc) {\n"
    "  const float kScale = 1.7777;\n"
    "  vec3 nn = vec3(enc * (2.0 * kScale) - kScale, 1.0);\n"
    "  float g = 2.0 / dot(nn, nn);\n"
    "  return vec3(g * nn.xy, g - 1.0);\n"
    "}\n";

// The weights sum to 1, so a dot product with white gives exactly full brightness.
const char* const kEffectLuminance = "const vec3 kLum = vec3(0.299, 0.587, 0.114);\n";

namespace {
// A full-screen pass: no depth test or write, both faces, no fog.
constexpr const char* kEffectPassState = "ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }";

// With taps 3 this declares texture coordinates 0 to 2 and the varyings v_uv, v_uv1 and v_uv2. The
// default main reads coordinate 0, so taps must be at least 1.
void AppendEffectVertexProgram(std::string& text, int taps, const std::string& extensions, const std::string& varyings,
                               const std::string& declarations, const std::string& body) {
    text += "#ifdef VERTEX\n";
    // GLSL wants extension directives ahead of any ordinary declaration, so they come first in
    // both stages.
    text += extensions;
    text += "attribute vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n";
    for (int i = 0; i < taps; ++i) {
        text += "attribute vec4 _glesMultiTexCoord";
        text += std::to_string(i);
        text += ";\n";
    }
    text += "varying highp vec2 v_uv;\n";
    for (int i = 1; i < taps; ++i) {
        text += "varying highp vec2 v_uv";
        text += std::to_string(i);
        text += ";\n";
    }
    text += varyings;
    // A custom body replaces the whole default main, so it must write gl_Position and each varying
    // the fragment stage reads. The declarations are emitted only along with such a body.
    if (!body.empty()) {
        text += declarations;
        text += "void main() {\n";
        text += body;
        text += "}\n#endif\n";
        return;
    }
    text += "void main() {\n  gl_Position = glstate_matrix_mvp * _glesVertex;\n  v_uv = _glesMultiTexCoord0.xy;\n";
    for (int i = 1; i < taps; ++i) {
        text += "  v_uv";
        text += std::to_string(i);
        text += " = _glesMultiTexCoord";
        text += std::to_string(i);
        text += ".xy;\n";
    }
    text += "}\n#endif\n";
}

void AppendEffectFragmentProgram(std::string& text, const std::string& shared, const std::string& body, int taps,
                                 const std::string& extensions, const std::string& varyings) {
    text += "#ifdef FRAGMENT\n";
    text += extensions;
    text +=
        "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n"
        "uniform sampler2D _MainTex;\nuniform highp vec4 _MainTex_TexelSize;\nvarying highp vec2 v_uv;\n";
    // These must match the varyings of the vertex stage by name and precision, hence the same taps
    // count and the same numbering from 1.
    for (int i = 1; i < taps; ++i) {
        text += "varying highp vec2 v_uv";
        text += std::to_string(i);
        text += ";\n";
    }
    text += varyings;
    // Shared code follows the precision block because fragment floats have no default precision,
    // and precedes main so that bodies can call its functions.
    text += shared;
    text += "void main() {\n";
    text += body;
    text += "}\n#endif\n";
}
}  // namespace

EffectShaderBuilder::EffectShaderBuilder(const char* name, int taps) : name_(name), taps_(taps) {}

// Takes one property line without indent or newline. _MainTex is already declared by AddTo and
// must not be repeated here.
EffectShaderBuilder& EffectShaderBuilder::Property(const char* line) {
    properties_ += "  ";
    properties_ += line;
    properties_ += "\n";
    return *this;
}

// Text is joined with no separator, so each piece must end its own last line or statement.
EffectShaderBuilder& EffectShaderBuilder::Shared(const char* declarations) {
    shared_ += declarations;
    return *this;
}

EffectShaderBuilder& EffectShaderBuilder::Shared(const std::string& declarations) {
    shared_ += declarations;
    return *this;
}

// Both lists grow together, which keeps states_[p] paired with bodies_[p]. Passes are emitted in
// call order, and an empty state adds no line.
EffectShaderBuilder& EffectShaderBuilder::Pass(const char* state, const char* body) {
    states_.emplace_back(state);
    bodies_.emplace_back(body);
    return *this;
}

EffectShaderBuilder& EffectShaderBuilder::Pass(const char* state, const std::string& body) {
    states_.emplace_back(state);
    bodies_.push_back(body);
    return *this;
}

EffectShaderBuilder& EffectShaderBuilder::Varying(const char* declaration) {
    varyings_ += declaration;
    return *this;
}

// Replaces any earlier vertex code, unlike the appending calls.
EffectShaderBuilder& EffectShaderBuilder::Vertex(const char* declarations, const char* body) {
    vertexDeclarations_ = declarations;
    vertexBody_ = body;
    return *this;
}

EffectShaderBuilder& EffectShaderBuilder::Extension(const char* name) {
    extensions_ += "#extension ";
    extensions_ += name;
    extensions_ += " : enable\n";
    return *this;
}

// Leaves the builder unchanged, so a second call appends another entry with the same name.
void EffectShaderBuilder::AddTo(std::vector<EffectShaderText>& out) const {
    std::string text = "Shader \"";
    text += name_;
    text += "\" {\nProperties {\n  _MainTex (\"Base\", 2D) = \"white\" {}\n";
    text += properties_;
    text += "}\nSubShader {\n";
    std::string vertex;
    AppendEffectVertexProgram(vertex, taps_, extensions_, varyings_, vertexDeclarations_, vertexBody_);
    for (size_t p = 0; p < bodies_.size(); ++p) {
        std::string program = vertex;
        AppendEffectFragmentProgram(program, shared_, bodies_[p], taps_, extensions_, varyings_);
        text += "  Pass {\n    ";
        text += kEffectPassState;
        text += "\n";
        if (!states_[p].empty()) {
            text += "    ";
            text += states_[p];
            text += "\n";
        }
        text += "    Program \"vp\" {\n";
        for (const char* platform : {"gles ", "gles3 "}) {
            text += "    SubProgram \"";
            text += platform;
            text += "\" {\n      Bind \"vertex\" Vertex Bind \"texcoord\" TexCoord\n\"";
            // Index 4 is a space in "gles " and '3' in "gles3 ", which picks the header. The GLSL
            // after it is identical for both platforms and sits inside double quotes, so it must
            // contain none itself.
            text += platform[4] == '3' ? "!!GLES3\n" : "!!GLES\n";
            text += program;
            text += "\"\n    }\n";
        }
        text += "    }\n  }\n";
    }
    text += "}\nFallback Off\n}\n";
    out.push_back(EffectShaderText{name_, std::move(text)});
}

std::vector<EffectShaderText> MakeEffectShaderTexts() {
    std::vector<EffectShaderText> out;
    AppendImageEffectShaders(out);
    AppendPostEffectShaders(out);
    return out;
}

// Builds every shader text anew on each call, so callers should keep the result rather than ask
// repeatedly. The first matching name wins, and an unknown name gives an empty string.
std::string EffectShaderTextFor(const std::string& name) {
    for (const EffectShaderText& s : MakeEffectShaderTexts())
        if (s.name == name) return s.text;
    return std::string();
}

}  // namespace Vantor
