#include "tools/sample-data/game/CharacterShadowShader.h"

namespace SampleData {

// The shadow is a program (it lays the body on the ground); the body's pass is the texture combiner the battle
// characters' shaders use.
std::string CharacterShadowShaderText() {
    const std::string program =
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "uniform highp mat4 glstate_matrix_modelview0;\n"
        "uniform highp mat4 glstate_matrix_projection;\n"
        "uniform highp float _ShadowOffsetX;\n"
        "uniform highp float _ShadowOffsetY;\n"
        "varying lowp float v_height;\n"
        "varying lowp float v_seen;\n"
        "void main() {\n"
        // The model's ground axes as the camera sees them, and the lean along the ground that moves a point the way
        // the offset says on screen: across for x, towards the viewer for a drop downwards.
        "  highp vec3 across = (glstate_matrix_modelview0 * vec4(1.0, 0.0, 0.0, 0.0)).xyz;\n"
        "  highp vec3 ahead = (glstate_matrix_modelview0 * vec4(0.0, 0.0, 1.0, 0.0)).xyz;\n"
        "  highp vec2 wanted = 0.6 * vec2(_ShadowOffsetX, -_ShadowOffsetY);\n"
        "  highp float det = across.x * ahead.z - ahead.x * across.z;\n"
        "  highp vec2 lean = abs(det) > 1e-4 ? vec2(wanted.x * ahead.z - ahead.x * wanted.y,\n"
        "                                           across.x * wanted.y - wanted.x * across.z) / det : vec2(0.0);\n"
        "  highp float height = max(_glesVertex.y, 0.0);\n"
        "  highp vec4 ground = vec4(_glesVertex.x + lean.x * height, 0.01, _glesVertex.z + lean.y * height, 1.0);\n"
        "  v_height = clamp(height / 1.4, 0.0, 1.0);\n"
        // The ground shows its top only to a camera above it: seen edge-on or from below, the shadow laid on it would
        // read as a thin line out of the feet, so it fades out as the camera comes down to the ground's level.
        "  highp vec3 up = (glstate_matrix_modelview0 * vec4(0.0, 1.0, 0.0, 0.0)).xyz;\n"
        "  highp vec3 base = (glstate_matrix_modelview0 * vec4(0.0, 0.0, 0.0, 1.0)).xyz;\n"
        "  v_seen = clamp(-20.0 * dot(normalize(up), normalize(base)), 0.0, 1.0);\n"
        "  gl_Position = glstate_matrix_projection * (glstate_matrix_modelview0 * ground);\n"
        "}\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform lowp vec4 _ShadowColor;\n"
        "varying lowp float v_height;\n"
        "varying lowp float v_seen;\n"
        // Lighter where it is cast by the body's higher parts, as a soft shadow thins away from the feet.
        "void main() {\n"
        "  gl_FragData[0] = vec4(_ShadowColor.rgb, _ShadowColor.a * (1.0 - 0.55 * v_height) * v_seen);\n"
        "}\n"
        "#endif\n";
    std::string text = std::string("Shader \"") + kCharacterShadowShader + "\" {\n";
    text +=
        "Properties {\n  _MainTex (\"Base\", 2D) = \"white\" {}\n  _Color (\"Color\", Color) = (1, 1, 1, 1)\n"
        "  _ShadowColor (\"Shadow Color\", Color) = (0, 0, 0, 0.6)\n"
        "  _ShadowOffsetX (\"Shadow Offset X\", Float) = 0\n  _ShadowOffsetY (\"Shadow Offset Y\", Float) = 0\n}\n";
    // After the opaque scene (its queue 10 past it), so the shadow lies on the ground already drawn; each pixel
    // darkened once however many of the body's parts fall on it (the stencil's top bit marks the pixels done; the
    // camera's clear resets it).
    text += "SubShader {\n  Tags { \"Queue\" = \"Geometry+10\" }\n";
    text +=
        "  Pass {\n    Cull Off Lighting Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
        "    Stencil { Ref 128 ReadMask 128 WriteMask 128 Comp NotEqual Pass Replace }\n";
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
