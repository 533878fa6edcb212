#include "tools/sample-data/game/CharacterShadowShader.h"

namespace SampleData {

// The shadow is a program (its vertices move in view space); the body's pass is the texture combiner the battle
// characters' shaders use.
std::string CharacterShadowShaderText() {
    const std::string program =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform highp mat4 glstate_matrix_modelview0;\n"
        "uniform highp mat4 glstate_matrix_projection;\n"
        "uniform highp float _ShadowOffsetX;\n"
        "uniform highp float _ShadowOffsetY;\n"
        "void main() {\n"
        "  highp vec4 view = glstate_matrix_modelview0 * _glesVertex;\n"
        "  view.xy += vec2(_ShadowOffsetX, _ShadowOffsetY);\n"
        "  view.z -= 0.5;\n"
        "  gl_Position = glstate_matrix_projection * view;\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform lowp vec4 _ShadowColor;\n"
        "void main() { gl_FragData[0] = _ShadowColor; }\n"
        "#endif\n";
    std::string text = std::string("Shader \"") + kCharacterShadowShader + "\" {\n";
    text +=
        "Properties {\n  _MainTex (\"Base\", 2D) = \"white\" {}\n  _Color (\"Color\", Color) = (1, 1, 1, 1)\n"
        "  _ShadowColor (\"Shadow Color\", Color) = (0, 0, 0, 0.6)\n"
        "  _ShadowOffsetX (\"Shadow Offset X\", Float) = 0\n  _ShadowOffsetY (\"Shadow Offset Y\", Float) = 0\n}\n";
    // After the opaque scene (its queue 10 past it), so the shadow lies over what stands behind the model rather than
    // under it; the silhouette once: its back faces are culled, so a closed body darkens each pixel by one layer.
    text += "SubShader {\n  Tags { \"Queue\" = \"Geometry+10\" }\n";
    text += "  Pass {\n    Cull Back Lighting Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n";
    text += "    Program \"vp\" {\n";
    for (const char* platform : {"gles ", "gles3 "}) {
        text += std::string("    SubProgram \"") + platform + "\" {\n      Bind \"vertex\" Vertex\n";
        text += std::string("\"") + (platform[4] == '3' ? "!!GLES3\n" : "!!GLES\n") + program + "\"\n    }\n";
    }
    text += "    }\n  }\n";
    text += "  Pass {\n    Cull Off Lighting Off\n";
    text += "    SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }\n  }\n}\n}\n";
    return text;
}

}  // namespace SampleData
