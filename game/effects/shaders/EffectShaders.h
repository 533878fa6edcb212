#pragma once
// The camera image effects' shaders as shader texts, named under "Hidden/ImageEffects/" (the first set)
// and "Hidden/PostEffects/" (the second set), each with the property names and pass numbers its effect
// sets. Every pass is one GLSL ES 1.00 program, which both devices run.

#include <string>
#include <vector>

namespace Vantor {

struct EffectShaderText {
    std::string name;  // the name Shader.Find takes
    std::string text;  // the shader's source
};

// Every effect shader, the first set first.
std::vector<EffectShaderText> MakeEffectShaderTexts();
// One of them by name; empty when the name is not one of the set.
std::string EffectShaderTextFor(const std::string& name);

// --- Building a text (EffectShaderBuilder.cpp) ---

// A shader assembled pass by pass. Each pass has its render state (blending, colour mask) and its fragment
// program's main body, which reads the varyings v_uv (and v_uv1 to v_uv3 for four-tap blits) and writes
// gl_FragData[0]; the fragment declarations every pass shares follow the standard _MainTex,
// _MainTex_TexelSize and v_uv. Pieces are appended one by one.
class EffectShaderBuilder {
  public:
    // taps: the texture-coordinate sets the vertex program hands on (1, or 4 for four-tap blits).
    explicit EffectShaderBuilder(const char* name, int taps = 1);
    // One line of the properties block ("_RampTex (\"Ramp\", 2D) = \"white\" {}").
    EffectShaderBuilder& Property(const char* line);
    EffectShaderBuilder& Shared(const char* declarations);
    EffectShaderBuilder& Shared(const std::string& declarations);
    EffectShaderBuilder& Pass(const char* state, const char* body);
    EffectShaderBuilder& Pass(const char* state, const std::string& body);
    // A varying of both programs ("varying highp vec3 v_ray;\n").
    EffectShaderBuilder& Varying(const char* declaration);
    // The vertex program's own declarations and main body in place of the standard one (which places the
    // vertex by glstate_matrix_mvp and hands on the texture coordinates as v_uv, v_uv1, ...).
    EffectShaderBuilder& Vertex(const char* declarations, const char* body);
    // An extension both programs enable ("GL_OES_texture_3D").
    EffectShaderBuilder& Extension(const char* name);
    void AddTo(std::vector<EffectShaderText>& out) const;

  private:
    std::string name_;
    int taps_;
    std::string properties_;
    std::string shared_;
    std::string varyings_;
    std::string vertexDeclarations_;
    std::string vertexBody_;
    std::string extensions_;
    std::vector<std::string> states_;
    std::vector<std::string> bodies_;
};

// Reading the camera's depth texture: Linear01Depth (0 at the eye, 1 at the far plane) and LinearEyeDepth of
// a stored depth through the engine's _ZBufferParams.
extern const char* const kEffectDepthFunctions;
// Depth and view-space normal from the camera's depth-and-normals texture: the normal stereographically
// projected into red and green (z towards the viewer), the linear 0..1 depth in blue and alpha (DecodeDepth,
// DecodeNormal).
extern const char* const kEffectDepthNormalsFunctions;
// The luminance weights kLum.
extern const char* const kEffectLuminance;

// The shader sets, in their own units.
void AppendImageEffectShaders(std::vector<EffectShaderText>& out);
void AppendPostEffectShaders(std::vector<EffectShaderText>& out);
// Parts of the second set (sun shafts, depth of field, motion blur; grading and tone mapping; depth-based
// effects; lens, film and antialiasing).
void AppendCinematicShaders(std::vector<EffectShaderText>& out);
void AppendGradingShaders(std::vector<EffectShaderText>& out);
void AppendScreenSpaceShaders(std::vector<EffectShaderText>& out);
void AppendFilmShaders(std::vector<EffectShaderText>& out);

}  // namespace Vantor
