#pragma once
// The battle characters' toon shader as the sample builds it ("VANTOR/Characters/Character One Light One Material"):
// the figure's texture "_MainTex" tinted by "_Color" and lit by the block's
// one real-time light (the day or the night light the battle switches on) in two bands, light and shade, over the
// scene's ambient, so a figure on a night block stands in the night's dim blue as the field around it does; the body
// flash's "_Emission" is added on top. The figures' textures carry their own shading, so the lit band of a white day
// light gives the texture as it is. The EX cut-in's shader stays unlit (the battle switches the light off for it), and
// so does the quest result's, whose stage has no light.

#include <string>

namespace SampleData {

inline constexpr const char* kCharacterToonProgram =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "attribute vec3 _glesNormal;\n"
    "attribute vec4 _glesMultiTexCoord0;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform highp vec4 _LightColor0;\n"
    "uniform highp vec4 morva_SHAr;\n"
    "uniform highp vec4 morva_SHAg;\n"
    "uniform highp vec4 morva_SHAb;\n"
    "varying mediump vec2 v_uv;\n"
    "varying lowp vec3 v_light;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_uv = _glesMultiTexCoord0.xy;\n"
    "  highp vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);\n"
    // Two bands: the side turned from the light keeps three quarters of it, a toon figure's soft shade.
    "  highp float band = dot(n, _WorldSpaceLightPos0.xyz) > 0.0 ? 1.0 : 0.75;\n"
    "  highp vec4 n1 = vec4(n, 1.0);\n"
    "  highp vec3 ambient = max(vec3(dot(morva_SHAr, n1), dot(morva_SHAg, n1), dot(morva_SHAb, n1)), vec3(0.0));\n"
    "  v_light = min(_LightColor0.rgb * band + ambient, vec3(1.0));\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform sampler2D _MainTex;\n"
    "uniform lowp vec4 _Color;\n"
    "uniform lowp vec4 _Emission;\n"
    "varying mediump vec2 v_uv;\n"
    "varying lowp vec3 v_light;\n"
    "void main() {\n"
    "  lowp vec4 c = texture2D(_MainTex, v_uv) * _Color;\n"
    "  gl_FragData[0] = vec4(min(c.rgb * v_light + _Emission.rgb, vec3(1.0)), c.a);\n"
    "}\n"
    "#endif\n";

// The shader's text under `name`: one pass lit by the block's light, with the properties the battle sets.
inline std::string CharacterToonShaderText(const char* name) {
    std::string text = std::string("Shader \"") + name + "\" {\n";
    text +=
        "Properties {\n  _MainTex (\"Base\", 2D) = \"white\" {}\n  _MainTex2 (\"Faces\", 2D) = \"white\" {}\n"
        "  _Color (\"Color\", Color) = (1, 1, 1, 1)\n  _OutlineColor (\"Outline\", Color) = (0, 0, 0, 1)\n"
        "  _Emission (\"Emission\", Color) = (0, 0, 0, 1)\n}\n";
    text += "SubShader {\n  Tags { \"RenderType\" = \"Opaque\" }\n  Pass {\n";
    text += "    Tags { \"LightMode\" = \"ForwardBase\" }\n    Cull Off\n    Program \"vp\" {\n";
    for (const char* platform : {"gles ", "gles3 "}) {
        text += std::string("    SubProgram \"") + platform +
                "\" {\n      Bind \"vertex\" Vertex Bind \"normal\" Normal Bind \"texcoord\" TexCoord\n";
        text +=
            std::string("\"") + (platform[4] == '3' ? "!!GLES3\n" : "!!GLES\n") + kCharacterToonProgram + "\"\n    }\n";
    }
    text += "    }\n  }\n}\n}\n";
    return text;
}

}  // namespace SampleData
