/*
 * Builds the source text of each shader variant from two choices, a base (how texture and vertex
 * colour combine) and a clip (how panels cut the result). MakeLiroShaderTexts walks every pairing;
 * for each, VariantName makes the lookup name and ShaderText wraps the GLSL from Program in the
 * shader's properties, blend state and subprograms. The name inside the text and the name beside
 * it both come from VariantName, so they agree. Nothing is cached or shared between calls: the
 * texts are assembled afresh each time.
 */
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

enum class LiroBase { Colored, Text, Premultiplied };
enum class LiroClip { None, Soft1, Soft2, Soft3, Texture };

const char* BaseName(LiroBase base) {
    switch (base) {
        case LiroBase::Text:
            return "Unlit/Text";
        case LiroBase::Premultiplied:
            return "Unlit/Premultiplied Colored";
        // Colored lands here, and so would a base added to the enum without a case of its own,
        // which would then share its name.
        default:
            return "Unlit/Transparent Colored";
    }
}

int SoftLevels(LiroClip clip) {
    // None and Texture both give 0, so the soft-clip loops in Program emit nothing for them; the
    // mask has its own branches.
    return clip == LiroClip::Soft1 ? 1 : clip == LiroClip::Soft2 ? 2 : clip == LiroClip::Soft3 ? 3 : 0;
}

// Level 0 to 3 read "_ClipRange0", "_ClipRange1", "_ClipRange2" and "_ClipRange4" with "_ClipArgs0" to
// "_ClipArgs3" (the draw call's naming).
const char* RangeName(int level) {
    static const char* const names[4] = {"_ClipRange0", "_ClipRange1", "_ClipRange2", "_ClipRange4"};
    return names[level];
}

std::string Program(LiroBase base, LiroClip clip) {
    const int levels = SoftLevels(clip);
    const bool textureClip = clip == LiroClip::Texture;
    std::string varyings = "varying lowp vec4 v_color;\nvarying mediump vec2 v_uv;\n";
    // One string declares the varyings for both stages, so their names and types cannot drift
    // apart and break linking.
    for (int i = 0; i < levels; ++i) varyings += "varying highp vec2 v_clip" + std::to_string(i) + ";\n";
    if (textureClip) varyings += "varying highp vec2 v_clipUV;\n";

    std::string text = "#ifdef VERTEX\n";
    text +=
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesColor;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n";
    for (int i = 0; i < levels; ++i) {
        text += std::string("uniform highp vec4 ") + RangeName(i) + ";\n";
        // Level 0 is never turned, so the vertex stage needs arguments only from level 1 up. The
        // fragment stage declares them too, and GLSL ES wants the same precision in both, here
        // highp.
        if (i > 0) text += "uniform highp vec4 _ClipArgs" + std::to_string(i) + ";\n";
    }
    if (textureClip) text += "uniform highp vec4 _ClipRange0;\n";
    text += varyings;
    if (levels > 1) {
        // Into an outer panel's orientation: (sin, cos) of the turn in zw of its arguments.
        text +=
            "highp vec2 Turn(highp vec2 v, highp vec2 sc) { return vec2(v.x * sc.y - v.y * sc.x, v.x * sc.x + v.y * "
            "sc.y); }\n";
    }
    text +=
        "void main() {\n"
        "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
        "  v_color = _glesColor;\n"
        "  v_uv = _glesMultiTexCoord0.xy;\n";
    for (int i = 0; i < levels; ++i) {
        const std::string n = std::to_string(i);
        const std::string range = RangeName(i);
        if (i == 0)
            text += "  v_clip0 = _glesVertex.xy * " + range + ".zw + " + range + ".xy;\n";
        else
            text += "  v_clip" + n + " = Turn(_glesVertex.xy, _ClipArgs" + n + ".zw) * " + range + ".zw + " + range +
                    ".xy;\n";
    }
    // Clip space runs from -1 to 1 across the panel and texture coordinates from 0 to 1: 0.8
    // becomes 0.9.
    if (textureClip) text += "  v_clipUV = (_glesVertex.xy * _ClipRange0.zw + _ClipRange0.xy) * 0.5 + 0.5;\n";
    text += "}\n#endif\n#ifdef FRAGMENT\n";
    text += "uniform sampler2D _MainTex;\n";
    if (textureClip) text += "uniform sampler2D _ClipTex;\n";
    for (int i = 0; i < levels; ++i) text += "uniform highp vec4 _ClipArgs" + std::to_string(i) + ";\n";
    text += varyings;
    text += "void main() {\n";
    switch (base) {
        case LiroBase::Text:
            // The glyph texture's alpha is the coverage.
            text += "  lowp vec4 col = v_color;\n  col.a *= texture2D(_MainTex, v_uv).a;\n";
            break;
        default:
            text += "  lowp vec4 col = texture2D(_MainTex, v_uv) * v_color;\n";
            break;
    }
    if (levels > 0) {
        // Sharpness is half the size over the softness: 0 on the edge, 1 a softness inside it.
        text += "  highp float f = 1.0;\n";
        for (int i = 0; i < levels; ++i) {
            const std::string n = std::to_string(i);
            // Worked through: half size 20 and softness 8 give sharpness 2.5. A point 4 units
            // inside the edge has |v_clip| = 16 / 20 = 0.8, so d = 0.2 * 2.5 = 0.5. Outside the
            // edge d is negative.
            text += "  highp vec2 d" + n + " = (vec2(1.0) - abs(v_clip" + n + ")) * _ClipArgs" + n + ".xy;\n";
            // The smallest value over both axes and all levels wins, so a pixel shows only where
            // every panel lets it through.
            text += "  f = min(f, min(d" + n + ".x, d" + n + ".y));\n";
        }
        text += "  f = clamp(f, 0.0, 1.0);\n";
        // Premultiplied blending adds the source colour unscaled, so colour must fade along with
        // alpha; fading alpha alone would leave the clipped part glowing over the background.
        text += base == LiroBase::Premultiplied ? "  col *= f;\n" : "  col.a *= f;\n";
    }
    if (textureClip) {
        text += base == LiroBase::Premultiplied ? "  col *= texture2D(_ClipTex, v_clipUV).a;\n"
                                                : "  col.a *= texture2D(_ClipTex, v_clipUV).a;\n";
    }
    text += "  gl_FragData[0] = col;\n}\n#endif\n";
    return text;
}

std::string VariantName(LiroBase base, LiroClip clip) {
    const std::string b = BaseName(base);
    switch (clip) {
        case LiroClip::None:
            return b;
        case LiroClip::Texture:
            return "Hidden/" + b + " (TextureClip)";
        default:
            return "Hidden/" + b + " " + std::to_string(SoftLevels(clip));
    }
}

std::string ShaderText(LiroBase base, LiroClip clip) {
    const std::string program = Program(base, clip);
    std::string text = "Shader \"" + VariantName(base, clip) + "\" {\n";
    text += "Properties {\n  _MainTex (\"Base (RGB), Alpha (A)\", 2D) = \"white\" {}\n";
    if (clip == LiroClip::Texture) text += "  _ClipTex (\"Clip Mask (A)\", 2D) = \"white\" {}\n";
    text += "}\nSubShader {\n";
    text += "  Tags { \"Queue\" = \"Transparent\" \"IgnoreProjector\" = \"True\" \"RenderType\" = \"Transparent\" }\n";
    text += "  Cull Off Lighting Off ZWrite Off Fog { Mode Off }\n";
    text += base == LiroBase::Premultiplied ? "  Blend One OneMinusSrcAlpha\n" : "  Blend SrcAlpha OneMinusSrcAlpha\n";
    text += "  Pass {\n    Program \"vp\" {\n";
    for (const char* platform : {"gles ", "gles3 "}) {
        text += std::string("    SubProgram \"") + platform + "\" {\n";
        text += "      Bind \"vertex\" Vertex Bind \"color\" Color Bind \"texcoord\" TexCoord\n";
        // Index 4 is a space in "gles " and the digit in "gles3 ", which picks the header. The
        // GLSL goes between double quotes unescaped, so Program must not emit one.
        text += std::string("\"") + (platform[4] == '3' ? "!!GLES3\n" : "!!GLES\n") + program + "\"\n";
        text += "    }\n";
    }
    text += "    }\n  }\n}\n}\n";
    return text;
}

}  // namespace

std::vector<LiroShaderText> MakeLiroShaderTexts() {
    std::vector<LiroShaderText> out;
    // Each base is followed directly by its four clipped variants, so "Unlit/Text" is at index 5.
    for (LiroBase base : {LiroBase::Colored, LiroBase::Text, LiroBase::Premultiplied})
        for (LiroClip clip : {LiroClip::None, LiroClip::Soft1, LiroClip::Soft2, LiroClip::Soft3, LiroClip::Texture})
            out.push_back(LiroShaderText{VariantName(base, clip), ShaderText(base, clip)});
    return out;
}

std::string LiroShaderTextFor(const std::string& name) {
    // Builds the whole set for each lookup and compares names exactly, case included; callers
    // needing several texts do less work with one MakeLiroShaderTexts call.
    for (const LiroShaderText& s : MakeLiroShaderTexts())
        if (s.name == name) return s.text;
    return std::string();
}
