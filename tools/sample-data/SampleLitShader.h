#pragma once
// The sample's lit shader programs: the receiver in GLSL ES 1.00 (three shadow variants) and GLSL ES
// 3.00 (the hardware-compared one), and the shadow caster. The generator stores them in the sample's
// lit shader; the sample frame benchmark compiles the same text into its hand-written GL program.

#include <string>

inline constexpr const char* kSampleLitVertexBody =
    "void main() {\n"
    "  vec4 world = _Object2World * _glesVertex;\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
    "  v_position = world.xyz;\n"
    "  v_shadow = _World2Shadow * world;\n"
    "  v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;\n"
    "}\n";
inline constexpr const char* kSampleLitUniforms =
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "uniform highp vec4 _MainTex_ST;\n"
    "uniform lowp vec4 _Color;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform highp vec4 _LightColor0;\n"
    "uniform highp vec4 _LightShadowData;\n"
    "uniform highp vec4 morva_SHAr;\n"
    "uniform highp vec4 morva_SHAg;\n"
    "uniform highp vec4 morva_SHAb;\n"
    "uniform highp vec4 morva_4LightPosX0;\n"
    "uniform highp vec4 morva_4LightPosY0;\n"
    "uniform highp vec4 morva_4LightPosZ0;\n"
    "uniform highp vec4 morva_4LightAtten0;\n"
    "uniform highp vec4 morva_LightColor0;\n";
// The lit colour given the main light's shadow attenuation `atten` and the albedo `albedo`.
inline constexpr const char* kSampleLitShading =
    "  vec3 n = normalize(v_normal);\n"
    "  vec3 c = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * atten;\n"
    "  c += vec3(dot(morva_SHAr, vec4(n, 1.0)), dot(morva_SHAg, vec4(n, 1.0)), dot(morva_SHAb, vec4(n, 1.0)));\n"
    "  vec3 toLight = vec3(morva_4LightPosX0.x, morva_4LightPosY0.x, morva_4LightPosZ0.x) - v_position;\n"
    "  float d2 = dot(toLight, toLight);\n"
    "  c += morva_LightColor0.rgb / (1.0 + d2 * morva_4LightAtten0.x) *\n"
    "       max(0.0, dot(n, toLight * inversesqrt(max(d2, 1e-6))));\n";

// One receiver program in GLSL ES 1.00 (both devices compile it): header lines, the shadow sampler
// declaration and the expression of the main light's attenuation.
inline std::string SampleLitProgram100(const char* header, const char* sampler, const char* attenuation) {
    // Appended piece by piece: one long chain of + trips GCC's array-bounds check on the moved strings.
    std::string text = header;
    text +=
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec3 _glesNormal;\n"
        "attribute vec4 _glesMultiTexCoord0;\n";
    text += kSampleLitUniforms;
    text +=
        "varying highp vec3 v_normal;\n"
        "varying highp vec3 v_position;\n"
        "varying highp vec4 v_shadow;\n"
        "varying mediump vec2 v_uv;\n";
    text += kSampleLitVertexBody;
    text +=
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision highp float;\n";
    text += kSampleLitUniforms;
    text += "uniform sampler2D _MainTex;\n";
    text += sampler;
    text +=
        "varying highp vec3 v_normal;\n"
        "varying highp vec3 v_position;\n"
        "varying highp vec4 v_shadow;\n"
        "varying mediump vec2 v_uv;\n"
        "void main() {\n"
        "  float atten = ";
    text += attenuation;
    text += ";\n";
    text += kSampleLitShading;
    text +=
        "  vec4 albedo = texture2D(_MainTex, v_uv) * _Color;\n"
        "  gl_FragData[0] = vec4(albedo.rgb * c, albedo.a);\n"
        "}\n"
        "#endif\n";
    return text;
}

// The hardware-compared receiver on ES 3: GLSL ES 3.00.
inline std::string SampleLitProgram300Native() {
    std::string text =
        "#version 300 es\n"
        "#ifdef VERTEX\n"
        "in vec4 _glesVertex;\n"
        "in vec3 _glesNormal;\n"
        "in vec4 _glesMultiTexCoord0;\n";
    text += kSampleLitUniforms;
    text +=
        "out highp vec3 v_normal;\n"
        "out highp vec3 v_position;\n"
        "out highp vec4 v_shadow;\n"
        "out mediump vec2 v_uv;\n";
    text += kSampleLitVertexBody;
    text +=
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision highp float;\n";
    text += kSampleLitUniforms;
    text +=
        "uniform sampler2D _MainTex;\n"
        "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
        "in highp vec3 v_normal;\n"
        "in highp vec3 v_position;\n"
        "in highp vec4 v_shadow;\n"
        "in mediump vec2 v_uv;\n"
        "out vec4 fragColor;\n"
        "void main() {\n"
        "  float atten = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, v_shadow.xyz));\n";
    text += kSampleLitShading;
    text +=
        "  vec4 albedo = texture(_MainTex, v_uv) * _Color;\n"
        "  fragColor = vec4(albedo.rgb * c, albedo.a);\n"
        "}\n"
        "#endif\n";
    return text;
}

// The caster pushes its depth away from the light by the light's bias.
inline constexpr const char* kSampleLitCasterProgram =
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 morva_LightShadowBias;\n"
    "void main() {\n"
    "  vec4 p = glstate_matrix_mvp * _glesVertex;\n"
    "  p.z += morva_LightShadowBias.x * p.w;\n"
    "  gl_Position = p;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "void main() { gl_FragData[0] = vec4(1.0); }\n"
    "#endif\n";
