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

// The varyings the vertex stage writes and the fragment stage reads, under the stage's qualifier.
inline void AppendSampleLitVaryings(std::string& text, const char* qualifier) {
    for (const char* line :
         {" highp vec3 v_normal;\n", " highp vec3 v_position;\n", " highp vec4 v_shadow;\n", " mediump vec2 v_uv;\n"}) {
        text += qualifier;
        text += line;
    }
}

// The vertex stage and the fragment stage's opening up to its uniforms, with the language version's
// qualifiers for attributes and for the varyings the vertex stage writes.
inline void AppendSampleLitVertexStage(std::string& text, const char* attribute, const char* varyingOut) {
    text += "#ifdef VERTEX\n";
    for (const char* line : {" vec4 _glesVertex;\n", " vec3 _glesNormal;\n", " vec4 _glesMultiTexCoord0;\n"}) {
        text += attribute;
        text += line;
    }
    text += kSampleLitUniforms;
    AppendSampleLitVaryings(text, varyingOut);
    text += kSampleLitVertexBody;
    text +=
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "precision highp float;\n";
    text += kSampleLitUniforms;
}

// One receiver program in GLSL ES 1.00 (both devices compile it): header lines, the shadow sampler
// declaration and the expression of the main light's attenuation.
inline std::string SampleLitProgram100(const char* header, const char* sampler, const char* attenuation) {
    // Appended piece by piece: one long chain of + trips GCC's array-bounds check on the moved strings.
    std::string text = header;
    AppendSampleLitVertexStage(text, "attribute", "varying");
    text += "uniform sampler2D _MainTex;\n";
    text += sampler;
    AppendSampleLitVaryings(text, "varying");
    text +=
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
    std::string text = "#version 300 es\n";
    AppendSampleLitVertexStage(text, "in", "out");
    text +=
        "uniform sampler2D _MainTex;\n"
        "uniform lowp sampler2DShadow _ShadowMapTexture;\n";
    AppendSampleLitVaryings(text, "in");
    text +=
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
