// Shadow maps drawn by a forward camera through the real GLES devices on Mesa: a cube above a plane
// under a slanted directional light darkens the plane by the light's shadow strength exactly where the
// cube's shadow falls; a light without shadows darkens nothing; a spot light culls casters outside its
// frustum. Receivers sample the depth map directly ("SHADOWS_DEPTH", with "SHADOWS_NATIVE" where the
// device compares in hardware). Built for the ES 2 and the ES 3 process.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Camera/gles/tests/LitScenePixelFixture.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "platform/ios/Screen.h"

namespace shadowpixel {
namespace {

// Both stages travel in one source, and the device's VERTEX or FRAGMENT define selects one. Each
// argument must end in a newline, because #endif has to start a line of its own. Text that opens
// with #version cannot pass through here, since that directive must come first.
std::string ShadowTestProgramText(const std::string& vertex, const std::string& fragment) {
    return "#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n";
}

// A "gles " and a "gles3 " sub-program; the ES 3 one defaults to the ES 2 text (GLSL ES 1.00, which
// both devices compile).
std::string ShadowTestSubPrograms(const std::string& keywords, const std::string& binds, const std::string& gles2,
                                  const std::string& gles3 = std::string()) {
    // Empty keywords leave out the Keywords line, which gives a pass one variant without
    // conditions. An empty gles3 argument means the ES 2 text is used again under the "!!GLES3"
    // header.
    std::string out;
    for (int level : {2, 3}) {
        out += level == 2 ? "    SubProgram \"gles \" {\n" : "    SubProgram \"gles3 \" {\n";
        if (!keywords.empty()) out += "      Keywords { " + keywords + " }\n";
        out += "      " + binds + "\n";
        out += std::string("\"") + (level == 2 ? "!!GLES\n" : "!!GLES3\n") +
               (level == 3 && !gles3.empty() ? gles3 : gles2) + "\"\n";
        out += "    }\n";
    }
    return out;
}

// The caster pushes its depth away from the light by the light's bias (clip-space z).
const char* const kShadowTestCasterVertex =
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp vec4 morva_LightShadowBias;\n"
    "void main() {\n"
    "  vec4 p = glstate_matrix_mvp * _glesVertex;\n"
    "  p.z += morva_LightShadowBias.x * p.w;\n"
    "  gl_Position = p;\n"
    "}\n";
// Receivers of this caster compare against depth, so the colour written here carries no
// information.
const char* const kShadowTestCasterFragment = "void main() { gl_FragData[0] = vec4(1.0); }\n";

// The receiver: the main light's N·L, attenuated to 1 - strength where the map is nearer the light.
const char* const kShadowTestReceiverVertex =
    "attribute vec4 _glesVertex;\n"
    "attribute vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "varying highp vec3 v_normal;\n"
    "varying highp vec4 v_shadow;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
    "  v_shadow = _World2Shadow * (_Object2World * _glesVertex);\n"
    "}\n";

// The header is pasted first because an #extension line must come before any other GLSL code. The
// attenuation is pasted as an expression and may use v_shadow, _LightShadowData and the sampler
// declared just above. v_shadow is used without dividing by w, which suits a directional light's
// orthographic matrix; the spot version further down has to divide.
std::string ShadowTestReceiverFragment(const char* header, const char* sampler, const char* attenuation) {
    return std::string(header) +
           "precision highp float;\n"
           "uniform highp vec4 _WorldSpaceLightPos0;\n"
           "uniform highp vec4 _LightColor0;\n"
           "uniform highp vec4 _LightShadowData;\n" +
           sampler +
           "varying highp vec3 v_normal;\n"
           "varying highp vec4 v_shadow;\n"
           "void main() {\n"
           "  float atten = " +
           attenuation +
           ";\n"
           "  vec3 n = normalize(v_normal);\n"
           "  gl_FragData[0] = vec4(_LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * atten, 1.0);\n"
           "}\n";
}

// The hardware-compared variant: GLSL ES 1.00 with the ES 2 extension, GLSL ES 3.00 on ES 3.
const char* const kShadowTestNativeES3 =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 _glesVertex;\n"
    "in vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "out highp vec3 v_normal;\n"
    "out highp vec4 v_shadow;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
    "  v_shadow = _World2Shadow * (_Object2World * _glesVertex);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp vec4 _WorldSpaceLightPos0;\n"
    "uniform highp vec4 _LightColor0;\n"
    "uniform highp vec4 _LightShadowData;\n"
    "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
    "in highp vec3 v_normal;\n"
    "in highp vec4 v_shadow;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  float atten = mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, v_shadow.xyz));\n"
    "  vec3 n = normalize(v_normal);\n"
    "  fragColor = vec4(_LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz)) * atten, 1.0);\n"
    "}\n"
    "#endif\n";

// The base pass has three variants, told apart by keywords: no shadow, a comparison written in the
// shader, and a comparison made by the sampler. They share the lighting code and differ only in
// how atten is found, so the tests expect the same pixels whichever shadow variant the device
// picks. A second pass draws the casters into the map.
std::string ShadowTestShaderText() {
    const std::string receiverBinds = "Bind \"vertex\" Vertex Bind \"normal\" Normal";
    std::string text =
        "Shader \"Test/ShadowedLambert\" {\n"
        "SubShader {\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    // No sampler is declared and the attenuation is the constant 1.0, so this variant needs no
    // shadow map at all.
    text += ShadowTestSubPrograms(
        "\"SHADOWS_OFF\"", receiverBinds,
        ShadowTestProgramText(kShadowTestReceiverVertex, ShadowTestReceiverFragment("", "", "1.0")));
    // The map holds the depth nearest the light. If it stores 0.4 and the receiver lies at 0.5,
    // then 0.4 < 0.5 and the pixel keeps _LightShadowData.x, which is 1 - strength; otherwise it
    // keeps the full light.
    text += ShadowTestSubPrograms(
        "\"SHADOWS_DEPTH\"", receiverBinds,
        ShadowTestProgramText(
            kShadowTestReceiverVertex,
            ShadowTestReceiverFragment(
                "", "uniform sampler2D _ShadowMapTexture;\n",
                "texture2D(_ShadowMapTexture, v_shadow.xy).r < v_shadow.z ? _LightShadowData.x : 1.0")));
    // The sampler returns 0 for shadowed and 1 for lit, and mix turns that into 1 - strength or 1.
    // GLSL ES 3.00 has shadow samplers built in and needs #version on its first line, so ES 3 gets
    // a complete text of its own instead of the shared one.
    text += ShadowTestSubPrograms(
        "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", receiverBinds,
        ShadowTestProgramText(
            kShadowTestReceiverVertex,
            ShadowTestReceiverFragment("#extension GL_EXT_shadow_samplers : require\n",
                                       "uniform lowp sampler2DShadow _ShadowMapTexture;\n",
                                       "mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, v_shadow.xyz))")),
        kShadowTestNativeES3);
    // The "fp" block holds no code; it ties _ShadowMapTexture to texture unit 0 for both device
    // levels.
    text +=
        "    }\n"
        "    Program \"fp\" {\n"
        "      SubProgram \"gles \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES\" }\n"
        "      SubProgram \"gles3 \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES3\" }\n"
        "    }\n"
        "  }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    // No keywords here, so the same caster program serves whichever shadow variant the receivers
    // use.
    text += ShadowTestSubPrograms("", "Bind \"vertex\" Vertex",
                                  ShadowTestProgramText(kShadowTestCasterVertex, kShadowTestCasterFragment));
    text +=
        "    }\n"
        "  }\n"
        "}\n"
        "}\n";
    return text;
}

// Spot lights shadow through the additive pass: its colour times the map's answer, projected (the
// spot's shadow matrix is a perspective one). The base pass draws black.
const char* const kShadowTestSpotVertex =
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "varying highp vec4 v_shadow;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_shadow = _World2Shadow * (_Object2World * _glesVertex);\n"
    "}\n";

// There is no N·L term, so a pixel is simply the light's colour times the attenuation, which keeps
// the expected values to two numbers. The divide by w is done per pixel because a perspective
// matrix gives a different w across the surface.
std::string ShadowTestSpotFragment(const char* header, const char* sampler, const char* attenuation) {
    return std::string(header) +
           "precision highp float;\n"
           "uniform highp vec4 _LightColor0;\n"
           "uniform highp vec4 _LightShadowData;\n" +
           sampler +
           "varying highp vec4 v_shadow;\n"
           "void main() {\n"
           "  vec3 s = v_shadow.xyz / v_shadow.w;\n"
           "  float atten = " +
           attenuation +
           ";\n"
           "  gl_FragData[0] = vec4(_LightColor0.rgb * atten, 1.0);\n"
           "}\n";
}

// textureProj divides by w itself, so v_shadow is passed whole.
const char* const kShadowTestSpotNativeES3 =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "uniform highp mat4 _World2Shadow;\n"
    "out highp vec4 v_shadow;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_shadow = _World2Shadow * (_Object2World * _glesVertex);\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n"
    "uniform highp vec4 _LightColor0;\n"
    "uniform highp vec4 _LightShadowData;\n"
    "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
    "in highp vec4 v_shadow;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "  float atten = mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, v_shadow));\n"
    "  fragColor = vec4(_LightColor0.rgb * atten, 1.0);\n"
    "}\n"
    "#endif\n";

// The base pass lays down black and depth, then the additive pass blends One One on top with ZTest
// LEqual and no depth writes. Adding to black leaves exactly the additive pass's own colour in the
// pixel.
std::string ShadowTestSpotShaderText() {
    const std::string binds = "Bind \"vertex\" Vertex";
    std::string text =
        "Shader \"Test/ShadowedSpotAdd\" {\n"
        "SubShader {\n"
        "  Pass { Tags { \"LightMode\" = \"ForwardBase\" } Cull Off Lighting Off Color (0, 0, 0, 1) }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ForwardAdd\" }\n"
        "    Cull Off ZWrite Off ZTest LEqual Blend One One Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += ShadowTestSubPrograms("\"SHADOWS_OFF\"", binds,
                                  ShadowTestProgramText(kShadowTestSpotVertex, ShadowTestSpotFragment("", "", "1.0")));
    // The comparison of the directional shader, but on the divided coordinates s.
    text += ShadowTestSubPrograms(
        "\"SHADOWS_DEPTH\"", binds,
        ShadowTestProgramText(
            kShadowTestSpotVertex,
            ShadowTestSpotFragment("", "uniform sampler2D _ShadowMapTexture;\n",
                                   "texture2D(_ShadowMapTexture, s.xy).r < s.z ? _LightShadowData.x : 1.0")));
    text += ShadowTestSubPrograms(
        "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", binds,
        ShadowTestProgramText(
            kShadowTestSpotVertex,
            ShadowTestSpotFragment("#extension GL_EXT_shadow_samplers : require\n",
                                   "uniform lowp sampler2DShadow _ShadowMapTexture;\n",
                                   "mix(_LightShadowData.x, 1.0, shadow2DEXT(_ShadowMapTexture, s))")),
        kShadowTestSpotNativeES3);
    text +=
        "    }\n"
        "    Program \"fp\" {\n"
        "      SubProgram \"gles \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES\" }\n"
        "      SubProgram \"gles3 \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES3\" }\n"
        "    }\n"
        "  }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    // The directional caster is used again: it works from glstate_matrix_mvp alone, so the light's
    // projection makes no difference to it.
    text += ShadowTestSubPrograms("", binds, ShadowTestProgramText(kShadowTestCasterVertex, kShadowTestCasterFragment));
    text +=
        "    }\n"
        "  }\n"
        "}\n"
        "}\n";
    return text;
}

// Point lights: the caster's "SHADOWS_CUBE" variant writes its distance from the light (a fraction of
// the range, packed into the four channels) into the cube map's faces; the additive pass compares
// its own distance with the face texel along the light-to-pixel direction.
#define SHADOWTEST_POINT_WORLD_VERTEX                     \
    "attribute vec4 _glesVertex;\n"                       \
    "uniform highp mat4 glstate_matrix_mvp;\n"            \
    "uniform highp mat4 _Object2World;\n"                 \
    "varying highp vec3 v_world;\n"                       \
    "void main() {\n"                                     \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n" \
    "  v_world = (_Object2World * _glesVertex).xyz;\n"    \
    "}\n"

// The clamp to 0.999 matters because fract(1.0) is 0, which would read back as a caster touching
// the light. Subtracting 1/255 of the next channel removes what that channel already carries. For
// f = 0.5 the four fractions are 0.5, the first becomes 0.5 - 0.5 / 255 = 127 / 255, a value an
// 8-bit channel holds exactly, and the dot product in the receiver adds the pieces back up to 0.5.
const char* const kShadowTestPointCasterFragment =
    "precision highp float;\n"
    "uniform highp vec4 _LightPositionRange;\n"
    "varying highp vec3 v_world;\n"
    "void main() {\n"
    "  float f = min(length(v_world - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999);\n"
    "  vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * f);\n"
    "  gl_FragData[0] = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);\n"
    "}\n";

std::string ShadowTestPointFragment(bool shadowed) {
    return std::string(
               "precision highp float;\n"
               "uniform highp vec4 _LightColor0;\n"
               "uniform highp vec4 _LightShadowData;\n"
               "uniform highp vec4 _LightPositionRange;\n") +
           (shadowed ? "uniform samplerCube _ShadowMapTexture;\n" : "") +
           "varying highp vec3 v_world;\n"
           "void main() {\n"
           "  float atten = 1.0;\n" +
           (shadowed ? "  vec3 d = v_world - _LightPositionRange.xyz;\n"
                       "  float stored = dot(textureCube(_ShadowMapTexture, d), "
                       "vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));\n"
                       "  if (stored < length(d) * _LightPositionRange.w - 0.01) atten = _LightShadowData.x;\n"
                     : "") +
           "  gl_FragData[0] = vec4(_LightColor0.rgb * atten, 1.0);\n"
           "}\n";
}

// Laid out like the spot shader, with a black base pass and an additive pass, but the map is a
// cube and holds packed distances in colour instead of depth.
std::string ShadowTestPointShaderText() {
    const std::string binds = "Bind \"vertex\" Vertex";
    std::string text =
        "Shader \"Test/ShadowedPointAdd\" {\n"
        "SubShader {\n"
        "  Pass { Tags { \"LightMode\" = \"ForwardBase\" } Cull Off Lighting Off Color (0, 0, 0, 1) }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ForwardAdd\" }\n"
        "    Cull Off ZWrite Off ZTest LEqual Blend One One Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += ShadowTestSubPrograms("\"SHADOWS_OFF\"", binds,
                                  ShadowTestProgramText(SHADOWTEST_POINT_WORLD_VERTEX, ShadowTestPointFragment(false)));
    text += ShadowTestSubPrograms("\"SHADOWS_CUBE\"", binds,
                                  ShadowTestProgramText(SHADOWTEST_POINT_WORLD_VERTEX, ShadowTestPointFragment(true)));
    // The texture is declared CUBE here, to match the samplerCube in the shadowed variant.
    text +=
        "    }\n"
        "    Program \"fp\" {\n"
        "      SubProgram \"gles \" { SetTexture 0 [_ShadowMapTexture] CUBE \"!!GLES\" }\n"
        "      SubProgram \"gles3 \" { SetTexture 0 [_ShadowMapTexture] CUBE \"!!GLES3\" }\n"
        "    }\n"
        "  }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    // This caster pass needs keywords, unlike the others: a depth map takes the plain caster,
    // while the cube map needs the one that writes distance as colour.
    text += ShadowTestSubPrograms("\"SHADOWS_DEPTH\"", binds,
                                  ShadowTestProgramText(kShadowTestCasterVertex, kShadowTestCasterFragment));
    text += ShadowTestSubPrograms("\"SHADOWS_CUBE\"", binds,
                                  ShadowTestProgramText(SHADOWTEST_POINT_WORLD_VERTEX, kShadowTestPointCasterFragment));
    text +=
        "    }\n"
        "  }\n"
        "}\n"
        "}\n";
    return text;
}
#undef SHADOWTEST_POINT_WORLD_VERTEX

// With the screen-space collector switched on: the collector pass writes each receiver pixel's
// attenuation (cascade chosen by the split spheres) into the screen texture, which the base pass reads
// at its own screen position.
const char* const kShadowTestCollectorVertex =
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "varying highp vec3 v_world;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_world = (_Object2World * _glesVertex).xyz;\n"
    "}\n";

// Picks the cascade for the pixel and leaves its shadow coordinate in s. Comparing squared
// distance with the squared radius saves a square root. A pixel inside the first sphere uses the
// first matrix and one outside it uses the second, so this covers two cascades at most. The text
// expects v_world to be declared by the shader around it.
#define SHADOWTEST_COLLECTOR_CASCADE                        \
    "  vec3 d = v_world - morva_ShadowSplitSpheres0.xyz;\n" \
    "  vec4 w = vec4(v_world, 1.0);\n"                      \
    "  vec4 s = dot(d, d) < morva_ShadowSplitSqRadii.x ? _World2Shadow * w : _World2Shadow1 * w;\n"

// Kept in a macro because plain uniform declarations read the same in GLSL ES 1.00 and 3.00, so
// both collector texts can share them.
#define SHADOWTEST_COLLECTOR_UNIFORMS                 \
    "uniform highp mat4 _World2Shadow;\n"             \
    "uniform highp mat4 _World2Shadow1;\n"            \
    "uniform highp vec4 morva_ShadowSplitSpheres0;\n" \
    "uniform highp vec4 morva_ShadowSplitSqRadii;\n"  \
    "uniform highp vec4 _LightShadowData;\n"

// The answer is already scaled to 1 - strength or 1 before it is stored, so the base pass has only
// to multiply by it. It is written to the four channels alike, and the base pass reads red.
const char* const kShadowTestCollectorFragment =
    "precision highp float;\n" SHADOWTEST_COLLECTOR_UNIFORMS
    "uniform sampler2D _ShadowMapTexture;\n"
    "varying highp vec3 v_world;\n"
    "void main() {\n" SHADOWTEST_COLLECTOR_CASCADE
    "  float lit = texture2D(_ShadowMapTexture, s.xy).r < s.z ? 0.0 : 1.0;\n"
    "  gl_FragData[0] = vec4(mix(_LightShadowData.x, 1.0, lit));\n"
    "}\n";

// The same collector with the sampler doing the comparison. It is a complete text because of its
// #version line, so it goes in as the gles3 argument.
const char* const kShadowTestCollectorNativeES3 =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "out highp vec3 v_world;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_world = (_Object2World * _glesVertex).xyz;\n"
    "}\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\n" SHADOWTEST_COLLECTOR_UNIFORMS
    "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
    "in highp vec3 v_world;\n"
    "out vec4 o;\n"
    "void main() {\n" SHADOWTEST_COLLECTOR_CASCADE
    "  o = vec4(mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, s.xyz)));\n"
    "}\n"
    "#endif\n";
#undef SHADOWTEST_COLLECTOR_CASCADE
#undef SHADOWTEST_COLLECTOR_UNIFORMS

// The clip position is handed on undivided; dividing in the fragment stage gives the exact screen
// position, which a division per vertex would not under perspective.
const char* const kShadowTestScreenVertex =
    "attribute vec4 _glesVertex;\n"
    "attribute vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "varying highp vec3 v_normal;\n"
    "varying highp vec4 v_clip;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_clip = gl_Position;\n"
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
    "}\n";

// The divided position runs from -1 to 1 and is moved to the texture's 0 to 1, so the view centre
// 0 reads at 0.5. That works because the collected texture covers the same view as the pass that
// reads it.
std::string ShadowTestScreenFragment(bool screen) {
    return std::string(
               "precision highp float;\n"
               "uniform highp vec4 _WorldSpaceLightPos0;\n"
               "uniform highp vec4 _LightColor0;\n") +
           (screen ? "uniform sampler2D _ShadowMapTexture;\n" : "") +
           "varying highp vec3 v_normal;\n"
           "varying highp vec4 v_clip;\n"
           "void main() {\n"
           "  float atten = " +
           (screen ? "texture2D(_ShadowMapTexture, v_clip.xy / v_clip.w * 0.5 + 0.5).r" : "1.0") +
           ";\n"
           "  gl_FragData[0] = vec4(_LightColor0.rgb * max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz)) "
           "* atten, 1.0);\n"
           "}\n";
}

// Three passes work in a chain: ShadowCaster fills the light's map, ShadowCollector turns it into
// a screen texture of attenuation, and ForwardBase multiplies by that texture.
std::string ShadowTestCollectorShaderText() {
    const std::string receiverBinds = "Bind \"vertex\" Vertex Bind \"normal\" Normal";
    // Shared by the base and collector passes, although _ShadowMapTexture is a different texture
    // in each: the screen texture in the base pass and the light's depth map in the collector.
    const std::string textures =
        "    Program \"fp\" {\n"
        "      SubProgram \"gles \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES\" }\n"
        "      SubProgram \"gles3 \" { SetTexture 0 [_ShadowMapTexture] 2D \"!!GLES3\" }\n"
        "    }\n";
    std::string text =
        "Shader \"Test/CollectedLambert\" {\n"
        "SubShader {\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += ShadowTestSubPrograms("\"SHADOWS_OFF\"", receiverBinds,
                                  ShadowTestProgramText(kShadowTestScreenVertex, ShadowTestScreenFragment(false)));
    text += ShadowTestSubPrograms("\"SHADOWS_SCREEN\"", receiverBinds,
                                  ShadowTestProgramText(kShadowTestScreenVertex, ShadowTestScreenFragment(true)));
    text += "    }\n" + textures +
            "  }\n"
            "  Pass {\n"
            "    Tags { \"LightMode\" = \"ShadowCollector\" }\n"
            "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
            "    Program \"vp\" {\n";
    text += ShadowTestSubPrograms("", "Bind \"vertex\" Vertex",
                                  ShadowTestProgramText(kShadowTestCollectorVertex, kShadowTestCollectorFragment),
                                  kShadowTestCollectorNativeES3);
    text += "    }\n" + textures +
            "  }\n"
            "  Pass {\n"
            "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
            "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
            "    Program \"vp\" {\n";
    text += ShadowTestSubPrograms("", "Bind \"vertex\" Vertex",
                                  ShadowTestProgramText(kShadowTestCasterVertex, kShadowTestCasterFragment));
    text +=
        "    }\n"
        "  }\n"
        "}\n"
        "}\n";
    return text;
}

// The scenes are a ground plane at y = 0 seen from above, with cubes over it and one light. A test
// builds them with the Make helpers, renders, and asks GroundRed for the colour at a world
// position, so that expectations can be written in world units.
class ShadowPixelTest : public litscenetest::LitSceneTest {
  protected:
    void SetUp() override {
        LitSceneTest::SetUp();
        if (HasFatalFailure()) return;
        // These values give one hard-shadow cascade out to 20 units, well past the ground 8 units
        // below the camera. One pixel light is allowed, since a light demoted to a vertex light
        // would not go through the shadowed pass. Tests change single fields from here.
        Level().shadows = 1;
        Level().shadowResolution = 3;
        Level().shadowProjection = 1;
        Level().shadowCascades = 1;
        Level().shadowDistance = 20.0f;
        Level().pixelLightCount = 1;
        // Mesa reports no video memory; the map size budget reads the device's figure.
        savedVideoMemory = GetGraphicsCaps().videoMemoryMB;
        // The old figure has to be saved before this line, because AfterObjectsDestroyed puts it
        // back.
        GetGraphicsCaps().videoMemoryMB = 256.0f;
    }
    void AfterObjectsDestroyed() override { GetGraphicsCaps().videoMemoryMB = savedVideoMemory; }

    using LitSceneTest::MakeShader;
    // Declaring this overload would hide the base class's MakeShader that takes text; the
    // using-declaration above keeps both callable.
    Morva::Shader* MakeShader() { return MakeShader(ShadowTestShaderText()); }
    // A unit cube (24 vertices, face normals) centred at the position.
    Morva::GameObject* MakeCube(Morva::Shader* shader, const Vector3f& position) {
        // The six faces come from three axes and two signs. For axis 0 and sign +1, n is (1, 0,
        // 0), u is (0, 0.5, 0), v is (0, 0, 0.5) and the corners are (0.5, ±0.5, ±0.5). Corners
        // are not shared between faces, so each face keeps its flat normal. The winding does not
        // turn with the sign, so the cube relies on the Cull Off of the shaders in use here.
        Morva::Mesh* mesh = NewMesh();
        std::vector<Vector3f> positions, normals;
        std::vector<uint32_t> triangles;
        const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                const Vector3f n = axes[axis] * sign;
                const Vector3f u = axes[(axis + 1) % 3] * 0.5f, v = axes[(axis + 2) % 3] * 0.5f;
                // Taken before the four corners are added, so the face's indices 0 to 3 are
                // counted from its own first vertex.
                const uint32_t base = uint32_t(positions.size());
                const Vector3f c = n * 0.5f;
                for (const Vector3f& p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
                    positions.push_back(p);
                    normals.push_back(n);
                }
                for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(base + index);
            }
        mesh->SetVertices(positions.data(), int(positions.size()));
        mesh->SetNormals(normals.data(), int(normals.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0);
        mesh->RecalculateBounds();
        return MakeRenderer("Cube", mesh, shader, position);
    }
    // Shining down and towards +x at 45 degrees: world (x, y, z) falls on the ground at x + y.
    Morva::Light& MakeSlantedLight(int shadowType, float strength) {
        // The second factor applies first: 90 degrees about y turns +z to +x, then -45 degrees
        // about z tips that down. Because the light drops one unit for each unit it moves along
        // +x, the cube's upper right edge at (0.5, 2) lands at x = 2.5. The position (0, 5, 0)
        // does not affect where a directional light's shadow falls.
        Morva::GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
        objects.push_back(go->GetInstanceID());
        const float kPi = 3.14159265f;
        // Local +z turned to (1, -1, 0) / sqrt 2.
        const Quaternionf rotation = AxisAngleToQuaternion(Vector3f(0, 0, 1), -kPi / 4.0f) *
                                     AxisAngleToQuaternion(Vector3f(0, 1, 0), kPi / 2.0f);
        go->GetTransform()->SetPositionAndRotation(Vector3f(0, 5, 0), rotation);
        Morva::Light& light = *go->QueryComponent<Morva::Light>();
        light.SetType(kLightDirectional);
        light.SetColor(ColorRGBAf(1, 1, 1, 1));
        light.SetIntensity(1.0f);
        light.SetShadowType(shadowType);
        // The strength is the share of light removed: 0.6 leaves 0.4 in the shadow and 1.0 leaves
        // black.
        light.GetShadowSettingsForEdit().m_Strength = strength;
        return light;
    }
    // The top camera on the forward path.
    Morva::Camera& MakeCamera() {
        // Rendering path 1 is the one that runs the ForwardBase and ForwardAdd passes of these
        // shaders.
        Morva::Camera& camera = MakeTopCamera();
        camera.SetRenderingPath(1);
        return camera;
    }
    void Render(Morva::Camera& camera) { testsupport::RenderCameraFrame(camera); }
    // The pixel that shows ground point (x, 0, z).
    int GroundRed(float x, float z) {
        // The camera is 8 units up with a 60 degree view, so 32 pixels span 8 × tan 30° = 4.62
        // units, or 6.93 pixels a unit. Ground x = 1.2 gives 32 + 8.3, so column 40. Points must
        // stay within about 4.6 units of the centre to land on the target. Red is enough because
        // the test lights are white.
        const float pixelsPerUnit = 32.0f / (8.0f * std::tan(3.14159265f / 6.0f));
        const int px = int(std::floor(32.0f + x * pixelsPerUnit));
        const int py = int(std::floor(32.0f + z * pixelsPerUnit));
        return ReadPixelsRGBA(px, py, 1, 1)[0];
    }
    static int Expected(float value) { return int(std::lround(std::min(std::max(value, 0.0f), 1.0f) * 255.0f)); }

    float savedVideoMemory = 0.0f;
};

// A sample on the ground and whether the cube's shadow should cover it. Samples must avoid what
// the cube hides: its top edge at x = 0.5, y = 2 is seen from height 8 along a line that meets the
// ground at 0.5 × 8 / 6 = 0.67. They also keep clear of the shadow's edges, where a texel either
// way could change the answer.
struct GroundPoint {
    float x, z;
    bool shadowed;
};
// The cube spans x and z in [-0.5, 0.5] and y in [1, 2]: its shadow covers x in [0.5, 2.5], z in
// [-0.5, 0.5] on the ground, and the cube hides the ground up to x = 0.67 from the camera.
const GroundPoint kShadowTestPoints[] = {
    {1.2f, 0.0f, true},   {1.8f, 0.2f, true},   {2.3f, -0.3f, true}, {1.5f, 1.2f, false},
    {1.5f, -1.2f, false}, {-2.0f, 0.0f, false}, {3.2f, 0.0f, false}, {-1.0f, -2.0f, false},
};

TEST_F(ShadowPixelTest, CubeShadowDarkensTheGroundByTheStrengthExactlyWhereItFalls) {
    ASSERT_TRUE(DeviceSupportsShadows());
    Morva::Shader* shader = MakeShader();
    MakeGround(shader);
    MakeCube(shader, Vector3f(0, 1.5f, 0));
    MakeSlantedLight(kLightShadowsHard, 0.6f);
    Morva::Camera& camera = MakeCamera();
    Render(camera);
    // cos 45° is 0.707, so lit ground reads 180, and at strength 0.6 the shadow keeps 0.4 of that,
    // which is 72.
    const float lit = std::sqrt(0.5f);  // N·L of the ground under the slanted light
    for (const GroundPoint& point : kShadowTestPoints)
        EXPECT_NEAR(GroundRed(point.x, point.z), Expected(point.shadowed ? lit * 0.4f : lit), 3)
            << point.x << ", " << point.z;
    // Every draw of the loop ends with the shadows switched off for what follows.
    EXPECT_TRUE(IsKeywordEnabled(GetGlobalKeywords(), ShaderKeyword::Create("SHADOWS_OFF")));
    EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u) << "the map goes back to the pool";
}

// The frame statistics count the caster parts the map drew: three casting cubes add three; the ground and
// a cube that does not cast add nothing.
TEST_F(ShadowPixelTest, AShadowedFrameCountsEachDrawnCasterOnce) {
    Morva::Shader* shader = MakeShader();
    MakeGround(shader);
    for (float x : {-2.0f, 0.0f, 2.0f}) MakeCube(shader, Vector3f(x, 1.5f, -1.0f));
    // This cube is in view and gets drawn, so a counter that took visible objects for casters
    // would report four.
    Renderer(MakeCube(shader, Vector3f(0, 1.5f, 2.0f)))->SetCastShadows(false);
    Morva::Light& light = MakeSlantedLight(kLightShadowsHard, 0.6f);
    Morva::Camera& camera = MakeCamera();
    // Held by reference, so that the reads around each Render see the live counter.
    GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    struct Case {
        int shadowType;
        int added;
    };
    // The second case renders the same cubes with the light's shadows off, which shows that the
    // count comes from drawing the map and not from the cubes being there.
    for (const Case& c : {Case{kLightShadowsHard, 3}, Case{kLightShadowsNone, 0}}) {
        light.SetShadowType(c.shadowType);
        // The difference is compared because earlier frames may already have added to the counter.
        const int32_t before = stats.shadowCasters;
        Render(camera);
        EXPECT_EQ(stats.shadowCasters - before, c.added) << c.shadowType;
    }
    stats.ClearDrawStats();
    EXPECT_EQ(stats.shadowCasters, 0);
}

TEST_F(ShadowPixelTest, ACasterOutsideTheViewCastsIntoItAndIsToldItBecameVisible) {
    Morva::Shader* shader = MakeShader();
    MakeGround(shader);
    // Six units up and five to the left: beside the camera, its shadow falls around x = 1.
    Morva::GameObject* cube = MakeCube(shader, Vector3f(-5.0f, 6.0f, 0));
    MakeSlantedLight(kLightShadowsHard, 1.0f);
    Morva::Camera& camera = MakeCamera();
    Render(camera);
    Render(camera);
    // Full strength makes the shadow exactly 0, and the two lit points lie beside it in z and in
    // x.
    EXPECT_EQ(GroundRed(1.0f, 0.0f), 0) << "in the shadow of the unseen cube";
    EXPECT_EQ(GroundRed(1.0f, 1.5f), Expected(std::sqrt(0.5f)));
    EXPECT_EQ(GroundRed(-2.0f, 0.0f), Expected(std::sqrt(0.5f)));
    // The camera draws no pixel of the cube, yet casting into the view has to count as being
    // visible.
    EXPECT_TRUE(Renderer(cube)->IsVisibleInScene());
}

// A device with the screen-space collector: the light's map (one cascade, or two side by side) is
// collected into a screen texture that the receivers read; the same shadow lands on the same pixels.
TEST_F(ShadowPixelTest, CollectedScreenShadowsWithOneAndTwoCascades) {
    // The destructor clears the flag on whatever path leaves the test, including an early return
    // from a failed assertion, so the collector does not stay on for later tests.
    struct CollectorCapsScope {
        CollectorCapsScope() { GetGraphicsCaps().hasScreenSpaceShadowCollector = true; }
        ~CollectorCapsScope() { GetGraphicsCaps().hasScreenSpaceShadowCollector = false; }
    } collectorOn;
    Morva::Shader* shader = MakeShader(ShadowTestCollectorShaderText());
    MakeGround(shader);
    MakeCube(shader, Vector3f(0, 1.5f, 0));
    MakeSlantedLight(kLightShadowsHard, 0.6f);
    Morva::Camera& camera = MakeCamera();
    const float lit = std::sqrt(0.5f);
    // The cascade count may change how the map is laid out but not where the shadow falls, so both
    // rounds share one set of expectations. The level is changed before Render, which is when it
    // takes effect.
    for (int cascades : {1, 2}) {
        Level().shadowCascades = cascades;
        Render(camera);
        for (const GroundPoint& point : kShadowTestPoints)
            EXPECT_NEAR(GroundRed(point.x, point.z), Expected(point.shadowed ? lit * 0.4f : lit), 3)
                << cascades << " cascades: " << point.x << ", " << point.z;
        // Checked after each frame, so a texture kept by the one-cascade round is not blamed on
        // the two-cascade one.
        EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u);
    }
}

// Soft shadows go through the blur; a blur shader that copies its input leaves the collected shadow
// where it was (the blur's quad covers the view upright).
TEST_F(ShadowPixelTest, SoftCollectedShadowsPassThroughTheBlur) {
#if MORVA_GLES_TEST_LEVEL == 2
    GTEST_SKIP() << "the ES 2 device has no soft shadows";
#endif
    struct CollectorCapsScope {
        CollectorCapsScope() { GetGraphicsCaps().hasScreenSpaceShadowCollector = true; }
        ~CollectorCapsScope() { GetGraphicsCaps().hasScreenSpaceShadowCollector = false; }
    } collectorOn;
    // A pass that only copies _MainTex leaves sharp shadow edges, so the hard-shadow expectations
    // still hold while the blur step itself is being exercised.
    const char* const kCopyBlur =
        "Shader \"Hidden/Shadow-ScreenBlur\" { Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
        "SubShader { Pass { ZTest Always Cull Off ZWrite Off Lighting Off Fog { Mode Off }\n"
        "  SetTexture [_MainTex] { combine texture } } } }\n";
    Morva::Shader* blur = MakeShader(kCopyBlur);
    ScriptMapper* mapper = GetScriptMapperPtr();
    // A mapper that already exists is used as it is and stays out of the object list, so it is not
    // destroyed with the test's objects. One made here goes to the front of the list, ahead of the
    // blur shader it is about to map.
    if (mapper == nullptr) {
        mapper = CreateObject<ScriptMapper>();
        objects.insert(objects.begin(), mapper->GetInstanceID());
        SetGlobalManagerAt(kScriptMapper, mapper);
        ownMapper = true;
    }
    mapper->GetShaders().Add(blur->GetInstanceID(), "Hidden/Shadow-ScreenBlur");
    // The name table is rebuilt after Add so that a lookup by name finds the new entry.
    mapper->GetShaders().RebuildNameToObject();
    // Level 2 is what turns soft shadows on, where SetUp chose 1; the assertion before Render
    // confirms that it took effect.
    Level().shadows = 2;
    Morva::Shader* shader = MakeShader(ShadowTestCollectorShaderText());
    MakeGround(shader);
    // Off centre in z, so that a blur drawn upside down would move the shadow.
    MakeCube(shader, Vector3f(0, 1.5f, 0.8f));
    MakeSlantedLight(kLightShadowsSoft, 0.6f);
    Morva::Camera& camera = MakeCamera();
    ASSERT_TRUE(AreSoftShadowsEnabled());
    Render(camera);
    const float lit = std::sqrt(0.5f);
    // With the cube at z = 0.8 the shadow covers z from 0.3 to 1.3. Upside down it would cover
    // -1.3 to -0.3, and the samples at z = -0.8 and -0.4 would turn dark.
    const GroundPoint points[] = {{1.2f, 0.8f, true},   {1.8f, 1.1f, true},  {1.5f, -0.8f, false},
                                  {1.5f, -0.4f, false}, {1.5f, 2.4f, false}, {-2.0f, 0.8f, false}};
    for (const GroundPoint& point : points)
        EXPECT_NEAR(GroundRed(point.x, point.z), Expected(point.shadowed ? lit * 0.4f : lit), 3)
            << point.x << ", " << point.z;
    EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u) << "the collected and blurred textures go back";
}

// The receivers' world-to-shadow matrix of a static scene moves in whole texels of the 256-texel map
// while the camera slides sideways, so shadow edges do not crawl.
TEST_F(ShadowPixelTest, ShadowMatrixMovesOnlyInWholeTexelsWhileTheCameraSlides) {
    Morva::Shader* shader = MakeShader();
    MakeGround(shader);
    MakeCube(shader, Vector3f(0, 1.5f, 0));
    MakeSlantedLight(kLightShadowsHard, 0.6f);
    Morva::Camera& camera = MakeCamera();
    int index = -1;
    ASSERT_TRUE(BuiltinShaderParams::FindMatrix("_World2Shadow", &index));
    std::vector<Matrix4x4f> matrices;
    for (int step = 0; step < 12; ++step) {
        // The steps are small and uneven, 0.037 in x and 0.011 in z, so the raw camera movement
        // would rarely come to a whole number of texels by chance.
        camera.GetGameObjectPtr()->GetTransform()->SetPosition(Vector3f(0.037f * float(step), 8, 0.011f * float(step)));
        Render(camera);
        // Read straight after the frame, while the device still holds the matrix the receivers
        // were drawn with.
        matrices.push_back(GetGfxDevice().GetBuiltinParamValues().GetMatrixParam(index));
    }
    int moves = 0;
    for (size_t i = 1; i < matrices.size(); ++i) {
        // The rotation and scale part must not change at all; if the map's scale changed with the
        // camera, texels would change size and snapping the offset would not stop the edges
        // crawling.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(matrices[i].Get(row, column), matrices[0].Get(row, column), 1e-5f) << i;
        for (int row = 0; row < 2; ++row) {
            // The matrix maps into 0 to 1 across the map, so an offset change times 256 is in
            // texels: 0.00390625 is exactly one. Rows 0 and 1 are the map's two directions; row 2
            // is depth and has to stay put.
            const float texels = (matrices[i].Get(row, 3) - matrices[0].Get(row, 3)) * 256.0f;
            EXPECT_NEAR(texels, std::round(texels), 0.02f) << "step " << i << " row " << row;
            // Compared with the previous step and not with the first, so that each jump is
            // counted. Without it a matrix that never moved would pass the checks above.
            if (std::fabs(matrices[i].Get(row, 3) - matrices[i - 1].Get(row, 3)) > 1e-6f) ++moves;
        }
        EXPECT_NEAR(matrices[i].Get(2, 3), matrices[0].Get(2, 3), 1e-5f) << i;
    }
    EXPECT_GT(moves, 0) << "the shadow volume follows the camera";
}

TEST_F(ShadowPixelTest, NoShadowMapWithoutShadowsOnTheLightOrTheQualityLevelOrReceiving) {
    Morva::Shader* shader = MakeShader();
    Morva::GameObject* ground = MakeGround(shader);
    MakeCube(shader, Vector3f(0, 1.5f, 0));
    Morva::Light& light = MakeSlantedLight(kLightShadowsNone, 0.6f);
    Morva::Camera& camera = MakeCamera();
    const float lit = std::sqrt(0.5f);
    // Each call renders a new frame, so it sees the settings as they are at that moment.
    auto expectAllLit = [&](const char* what) {
        Render(camera);
        for (const GroundPoint& point : kShadowTestPoints)
            EXPECT_NEAR(GroundRed(point.x, point.z), Expected(lit), 3) << what << " " << point.x << ", " << point.z;
    };
    expectAllLit("light without shadows");
    // The light casts from here on, so each remaining case has a single reason for having no
    // shadow. That is why a setting is put back before the next one is changed.
    light.SetShadowType(kLightShadowsHard);
    QualitySetting& level = Level();
    level.shadowDistance = 0.0f;
    expectAllLit("shadow distance 0");
    level.shadowDistance = 20.0f;
    level.shadows = 0;
    expectAllLit("quality level without shadows");
    level.shadows = 1;
    // The cube still casts here; it is the ground that declines the shadow.
    Renderer(ground)->SetReceiveShadows(false);
    expectAllLit("ground not receiving");
}

TEST_F(ShadowPixelTest, ASpotLightShadowsThroughTheAdditivePass) {
    Morva::Shader* shader = MakeShader(ShadowTestSpotShaderText());
    MakeGround(shader);
    MakeCube(shader, Vector3f(0, 1.5f, 0));
    // Six units up and three to the left, pointing straight down: the cube's shadow covers about
    // x in [0, 2.25] and z in [-0.75, 0.75] on the ground.
    Morva::GameObject* go = CreateGameObject("Spot", "Transform", "Light", nullptr);
    objects.push_back(go->GetInstanceID());
    // A quarter turn about x takes the light's +z to -y, which is straight down.
    go->GetTransform()->SetPositionAndRotation(Vector3f(-3, 6, 0),
                                               AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
    Morva::Light& spot = *go->QueryComponent<Morva::Light>();
    spot.SetType(kLightSpot);
    spot.SetColor(ColorRGBAf(1, 1, 1, 1));
    spot.SetIntensity(0.5f);
    // At this height the cone reaches 6 × tan 60° = 10.4 units on the ground, so the sample points
    // lie inside it, even x = 3.2, which is 6.2 units from the axis.
    spot.SetSpotAngle(120.0f);
    spot.SetRange(30.0f);
    spot.SetShadowType(kLightShadowsHard);
    spot.GetShadowSettingsForEdit().m_Strength = 0.5f;
    Morva::Camera& camera = MakeCamera();
    Render(camera);
    // _LightColor0 is the colour times the intensity (0.5); shadowed pixels keep 1 - strength of it.
    struct SpotPoint {
        float x, z;
        float expected;
    };
    // The shadow is the cube projected from (-3, 6, 0). Its top edge at x = 0.5 lies 4 units below
    // the light, so the 3.5 units sideways grow by 6 / 4 to reach x = 2.25, and a z of 0.5 becomes
    // 0.75. The expected readings are 128 for lit and 64 for shadowed ground.
    const SpotPoint points[] = {{1.3f, 0.0f, 0.25f}, {1.6f, 0.3f, 0.25f}, {-2.0f, 0.0f, 0.5f},
                                {1.3f, 2.0f, 0.5f},  {3.2f, 0.0f, 0.5f},  {-1.0f, -2.0f, 0.5f}};
    for (const SpotPoint& point : points)
        EXPECT_NEAR(GroundRed(point.x, point.z), Expected(point.expected), 3) << point.x << ", " << point.z;
    EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u);
}

TEST_F(ShadowPixelTest, APointLightShadowsThroughItsCubeMap) {
    Morva::Shader* shader = MakeShader(ShadowTestPointShaderText());
    MakeGround(shader);
    MakeCube(shader, Vector3f(0, 1.5f, 0));
    // Where the spot light of the test above stood: the same shadow on the ground.
    Morva::GameObject* go = CreateGameObject("Point", "Transform", "Light", nullptr);
    objects.push_back(go->GetInstanceID());
    // No rotation is needed, as a point light shines all round and the shader uses just its
    // position and range.
    go->GetTransform()->SetPosition(Vector3f(-3, 6, 0));
    Morva::Light& point = *go->QueryComponent<Morva::Light>();
    point.SetType(kLightPoint);
    point.SetColor(ColorRGBAf(1, 1, 1, 1));
    point.SetIntensity(0.5f);
    // The range also sets the scale of the stored distances, and with it the size of the
    // receiver's 0.01 bias.
    point.SetRange(30.0f);
    point.SetShadowType(kLightShadowsHard);
    point.GetShadowSettingsForEdit().m_Strength = 0.5f;
    Morva::Camera& camera = MakeCamera();
    Render(camera);
    struct PointSample {
        float x, z;
        float expected;
    };
    const PointSample points[] = {{1.3f, 0.0f, 0.25f}, {1.6f, 0.3f, 0.25f}, {-2.0f, 0.0f, 0.5f},
                                  {1.3f, 2.0f, 0.5f},  {3.2f, 0.0f, 0.5f},  {-1.0f, -2.0f, 0.5f}};
    for (const PointSample& sample : points)
        EXPECT_NEAR(GroundRed(sample.x, sample.z), Expected(sample.expected), 3) << sample.x << ", " << sample.z;
    EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u);
}

TEST_F(ShadowPixelTest, ASpotLightCullsCastersOutsideItsFrustum) {
    Morva::Shader* shader = MakeShader();
    MakeGround(shader);
    Morva::GameObject* inside = MakeCube(shader, Vector3f(0, 1.5f, 0));
    Morva::GameObject* behind = MakeCube(shader, Vector3f(0, 1.5f, 6.0f));
    // This cube reaches into the spot's cone, so it is the cast flag and not its position that
    // must keep it out of the result.
    Morva::GameObject* noCast = MakeCube(shader, Vector3f(1.0f, 1.0f, 0));
    Renderer(noCast)->SetCastShadows(false);
    // A spot light four units above the origin, pointing straight down, 40 degrees wide.
    Morva::GameObject* go = CreateGameObject("Spot", "Transform", "Light", nullptr);
    objects.push_back(go->GetInstanceID());
    go->GetTransform()->SetPositionAndRotation(Vector3f(0, 4, 0),
                                               AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
    Morva::Light& spot = *go->QueryComponent<Morva::Light>();
    spot.SetType(kLightSpot);
    // Half of 40 degrees gives a radius of 4 × tan 20° = 1.46 on the ground. The cube at the
    // origin is inside, while the one at z = 6 starts at 5.5 and is far outside.
    spot.SetSpotAngle(40.0f);
    spot.SetRange(10.0f);
    spot.SetShadowType(kLightShadowsHard);
    Morva::Camera& camera = MakeCamera();
    Render(camera);  // renderers join the scene as they are first drawn
    // Must outlive data, which is obtained from it and used by the two calls below.
    CullResults results;
    camera.Cull(results);
    const ShadowCullData* data = GetCullShadowCullData(&results);
    ASSERT_NE(data, nullptr);
    ShadowCasterVisibleLists visible;
    // The calls build on each other: culling fills the visible lists, then collecting turns them
    // into casters and the parts to draw.
    CullShadowCasters(spot, *data, false, visible);
    MinMaxAABB casterBounds;
    std::vector<ShadowCaster> casters;
    std::vector<ShadowCasterPart> parts;
    CollectShadowCasters(spot, *data, visible, casterBounds, casters, parts);
    std::vector<BaseRenderer*> found;
    for (const ShadowCaster& caster : casters) found.push_back(caster.node->renderer);
    // Fatal, because the checks that follow index found[0].
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], static_cast<BaseRenderer*>(Renderer(inside)));
    EXPECT_NE(found[0], static_cast<BaseRenderer*>(Renderer(behind)));
    EXPECT_EQ(parts.size(), 1u) << "one material slot with a caster pass";
    // Spot lights do not grow the caster bounds (only directional casters seen by the camera do).
    EXPECT_TRUE(casterBounds.IsEmpty());
}

}  // namespace
}  // namespace shadowpixel
