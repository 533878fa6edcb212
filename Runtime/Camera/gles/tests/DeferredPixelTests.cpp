// The deferred lighting path drawn through the real GLES devices on Mesa: a plane and a cube under a
// point light give the forward path's picture (the light as a marked volume, as a shape seen from
// inside it, and as a screen quad), lights outside the view add nothing, layers a light leaves out stay
// unlit while at most four layers are left out, and a device without the path renders forward. The ES 2
// device draws the depth into a texture of its own, the ES 3 device copies its depth buffer.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/DeferredRenderLoop.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/gles/tests/LitScenePixelFixture.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Textures/Cubemap.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "platform/ios/Screen.h"

namespace deferredpixel {
namespace {

std::string DeferredTestProgram(const std::string& vertex, const std::string& fragment) {
    return "#ifdef VERTEX\n" + vertex + "#endif\n#ifdef FRAGMENT\n" + fragment + "#endif\n";
}

std::string DeferredTestSubPrograms(const std::string& binds, const std::string& text,
                                    const std::string& keywords = std::string(),
                                    const std::string& es3Text = std::string()) {
    std::string out;
    for (const char* level : {"gles ", "gles3 "}) {
        const bool es3 = level[4] == '3';
        out += std::string("    SubProgram \"") + level + "\" {\n";
        if (!keywords.empty()) out += "      Keywords { " + keywords + " }\n";
        out += "      " + binds + "\n";
        out += std::string("\"") + (es3 ? "!!GLES3\n" : "!!GLES\n") + (es3 && !es3Text.empty() ? es3Text : text) +
               "\"\n    }\n";
    }
    return out;
}

std::string DeferredTestTextures(const std::vector<std::string>& names) {
    std::string out = "    Program \"fp\" {\n";
    for (const char* level : {"gles ", "gles3 "}) {
        out += std::string("      SubProgram \"") + level + "\" {";
        for (size_t i = 0; i < names.size(); ++i) out += " SetTexture " + std::to_string(i) + " [" + names[i] + "] 2D";
        out += std::string(" \"") + (level[4] == '3' ? "!!GLES3" : "!!GLES") + "\" }\n";
    }
    return out + "    }\n";
}

const char* const kDeferredTestWorldVertex =
    "attribute vec4 _glesVertex;\n"
    "attribute vec3 _glesNormal;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "uniform highp mat4 _Object2World;\n"
    "varying highp vec3 v_world;\n"
    "varying highp vec3 v_normal;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  v_world = (_Object2World * _glesVertex).xyz;\n"
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n"
    "}\n";

const char* const kDeferredTestPlainVertex =
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n";

// The fall-off of the built-in lighting shader (the attenuation ramp's curve) over x = distance^2 / range^2.
const char* const kDeferredTestRampAttenuation =
    "  float atten = x > 1.0 ? 0.0 : 1.0 / (1.0 + 25.0 * x);\n"
    "  if (x >= 0.64) atten *= 1.0 - (x - 0.64) / 0.36;\n";
// The test light shader's fall-off.
const char* const kDeferredTestLinearAttenuation = "  float atten = max(0.0, 1.0 - x);\n";

// Base pass: world normals. Final pass: the light buffer holds 2^-light (lights multiply into it).
// Forward: black base, one additive pass per light with the same lighting as the light shader (whose
// fall-off the attenuation text gives).
// With a cube caster, the caster's "SHADOWS_CUBE" variant writes each caster's distance from a point light
// (a fraction of the range, packed into the four channels) into the light's cube map.
std::string DeferredTestObjectShader(const char* attenuation = kDeferredTestLinearAttenuation,
                                     bool cubeCaster = false) {
    const std::string binds = "Bind \"vertex\" Vertex Bind \"normal\" Normal";
    std::string text =
        "Shader \"Test/DeferredLambert\" {\n"
        "SubShader {\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"PrePassBase\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += DeferredTestSubPrograms(
        binds, DeferredTestProgram(kDeferredTestWorldVertex,
                                   "precision highp float;\n"
                                   "varying highp vec3 v_world;\n"
                                   "varying highp vec3 v_normal;\n"
                                   "void main() { gl_FragData[0] = vec4(normalize(v_normal) * 0.5 + 0.5, 1.0); }\n"));
    text +=
        "    }\n"
        "  }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"PrePassFinal\" }\n"
        "    Cull Off ZWrite Off ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text +=
        DeferredTestSubPrograms("Bind \"vertex\" Vertex",
                                DeferredTestProgram(kDeferredTestPlainVertex,
                                                    "precision highp float;\n"
                                                    "uniform sampler2D _LightBuffer;\n"
                                                    "void main() {\n"
                                                    "  vec3 l = texture2D(_LightBuffer, gl_FragCoord.xy / 64.0).rgb;\n"
                                                    "  gl_FragData[0] = vec4(-log2(max(l, vec3(1.0 / 1024.0))), 1.0);\n"
                                                    "}\n"));
    text += "    }\n" + DeferredTestTextures({"_LightBuffer"}) +
            "  }\n"
            "  Pass { Tags { \"LightMode\" = \"ForwardBase\" } Cull Off Lighting Off Color (0, 0, 0, 1) }\n"
            "  Pass {\n"
            "    Tags { \"LightMode\" = \"ForwardAdd\" }\n"
            "    Cull Off ZWrite Off ZTest LEqual Blend One One Lighting Off Fog { Mode Off }\n"
            "    Program \"vp\" {\n";
    text += DeferredTestSubPrograms(
        binds, DeferredTestProgram(kDeferredTestWorldVertex,
                                   "precision highp float;\n"
                                   "uniform highp vec4 _WorldSpaceLightPos0;\n"
                                   "uniform highp vec4 _LightColor0;\n"
                                   "uniform highp mat4 _LightMatrix0;\n"
                                   "varying highp vec3 v_world;\n"
                                   "varying highp vec3 v_normal;\n"
                                   "void main() {\n"
                                   "  vec3 lc = (_LightMatrix0 * vec4(v_world, 1.0)).xyz;\n"
                                   "  float x = dot(lc, lc);\n" +
                                       std::string(attenuation) +
                                       "  vec3 l = normalize(_WorldSpaceLightPos0.xyz - v_world);\n"
                                       "  float lit = max(0.0, dot(normalize(v_normal), l)) * atten;\n"
                                       "  gl_FragData[0] = vec4(_LightColor0.rgb * 2.0 * lit, 1.0);\n"
                                       "}\n"));
    text +=
        "    }\n"
        "  }\n"
        "  Pass {\n"
        "    Tags { \"LightMode\" = \"ShadowCaster\" }\n"
        "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += DeferredTestSubPrograms("Bind \"vertex\" Vertex",
                                    DeferredTestProgram("attribute vec4 _glesVertex;\n"
                                                        "uniform highp mat4 glstate_matrix_mvp;\n"
                                                        "uniform highp vec4 morva_LightShadowBias;\n"
                                                        "void main() {\n"
                                                        "  vec4 p = glstate_matrix_mvp * _glesVertex;\n"
                                                        "  p.z += morva_LightShadowBias.x * p.w;\n"
                                                        "  gl_Position = p;\n"
                                                        "}\n",
                                                        "void main() { gl_FragData[0] = vec4(1.0); }\n"));
    if (cubeCaster)
        text += DeferredTestSubPrograms(
            "Bind \"vertex\" Vertex",
            DeferredTestProgram(
                "attribute vec4 _glesVertex;\n"
                "uniform highp mat4 glstate_matrix_mvp;\n"
                "uniform highp mat4 _Object2World;\n"
                "varying highp vec3 v_world;\n"
                "void main() {\n"
                "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
                "  v_world = (_Object2World * _glesVertex).xyz;\n"
                "}\n",
                "precision highp float;\n"
                "uniform highp vec4 _LightPositionRange;\n"
                "varying highp vec3 v_world;\n"
                "void main() {\n"
                "  float f = min(length(v_world - _LightPositionRange.xyz) * _LightPositionRange.w, 0.999);\n"
                "  vec4 enc = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * f);\n"
                "  gl_FragData[0] = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);\n"
                "}\n"),
            "\"SHADOWS_CUBE\"");
    text +=
        "    }\n"
        "  }\n"
        "}\n"
        "}\n";
    return text;
}

// The light pass: the pixel's world position from the depth copy and the test's clip-to-world matrix,
// its normal from the normals buffer; 2^-light multiplied into the buffer. Spot lights with shadows
// attenuate by their map ("SHADOWS_DEPTH", compared in hardware with "SHADOWS_NATIVE").
#define DEFERREDTEST_LIGHT_HEAD                  \
    "precision highp float;\n"                   \
    "uniform sampler2D _CameraDepthTexture;\n"   \
    "uniform sampler2D _CameraNormalsTexture;\n" \
    "uniform highp vec4 _LightPos;\n"            \
    "uniform highp vec4 _LightColor;\n"          \
    "uniform highp vec4 _LightShadowData;\n"     \
    "uniform highp mat4 _World2Shadow;\n"        \
    "uniform highp mat4 _TestClipToWorld;\n"

#define DEFERREDTEST_LIGHT_BODY                                                     \
    "  vec2 uv = gl_FragCoord.xy / 64.0;\n"                                         \
    "  float d = texture2D(_CameraDepthTexture, uv).r;\n"                           \
    "  vec4 w = _TestClipToWorld * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);\n"     \
    "  vec3 world = w.xyz / w.w;\n"                                                 \
    "  vec3 n = normalize(texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0);\n" \
    "  vec3 toLight = _LightPos.xyz - world;\n"                                     \
    "  float atten = max(0.0, 1.0 - dot(toLight, toLight) * _LightPos.w);\n"        \
    "  float lit = max(0.0, dot(n, normalize(toLight))) * atten;\n"                 \
    "  vec4 s = _World2Shadow * vec4(world, 1.0);\n"

std::string DeferredTestLightFragment(const char* header, const char* shadow) {
    return std::string(header) + DEFERREDTEST_LIGHT_HEAD +
           "void main() {\n" DEFERREDTEST_LIGHT_BODY "  lit *= " + shadow +
           ";\n  gl_FragData[0] = vec4(exp2(-_LightColor.rgb * lit), 1.0);\n}\n";
}

const char* const kDeferredTestNativeES3 =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "#define texture2D texture\n" DEFERREDTEST_LIGHT_HEAD
    "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
    "out vec4 fragColor;\n"
    "void main() {\n" DEFERREDTEST_LIGHT_BODY
    "  lit *= mix(_LightShadowData.x, 1.0, textureProj(_ShadowMapTexture, s));\n"
    "  fragColor = vec4(exp2(-_LightColor.rgb * lit), 1.0);\n"
    "}\n"
    "#endif\n";

std::string DeferredTestLightShader() {
    const std::string binds = "Bind \"vertex\" Vertex";
    std::string text =
        "Shader \"Hidden/Internal-PrePassLighting\" {\n"
        "SubShader {\n"
        "  Pass {\n"
        "    ZWrite Off Blend DstColor Zero Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += DeferredTestSubPrograms(
        binds, DeferredTestProgram(kDeferredTestPlainVertex, DeferredTestLightFragment("", "1.0")), "\"SHADOWS_OFF\"");
    text += DeferredTestSubPrograms(
        binds,
        DeferredTestProgram(kDeferredTestPlainVertex,
                            DeferredTestLightFragment("uniform sampler2D _ShadowMapTexture;\n",
                                                      "(texture2D(_ShadowMapTexture, s.xy / s.w).r < s.z / s.w ? "
                                                      "_LightShadowData.x : 1.0)")),
        "\"SHADOWS_DEPTH\"");
    text += DeferredTestSubPrograms(
        binds,
        DeferredTestProgram(
            kDeferredTestPlainVertex,
            DeferredTestLightFragment("#extension GL_EXT_shadow_samplers : require\n"
                                      "uniform lowp sampler2DShadow _ShadowMapTexture;\n",
                                      "mix(_LightShadowData.x, 1.0, shadow2DProjEXT(_ShadowMapTexture, s))")),
        "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", kDeferredTestNativeES3);
    // A directional light's shadows come collected on screen (with "SHADOWS_NATIVE" beside on devices that
    // compare in hardware).
    const std::string screen = DeferredTestProgram(
        kDeferredTestPlainVertex,
        DeferredTestLightFragment("uniform sampler2D _ShadowMapTexture;\n", "texture2D(_ShadowMapTexture, uv).r"));
    text += DeferredTestSubPrograms(binds, screen, "\"SHADOWS_SCREEN\"");
    text += DeferredTestSubPrograms(binds, screen, "\"SHADOWS_SCREEN\" \"SHADOWS_NATIVE\"");
    text += "    }\n" + DeferredTestTextures({"_CameraDepthTexture", "_CameraNormalsTexture", "_ShadowMapTexture"}) +
            "  }\n"
            "}\n"
            "}\n";
    return text;
}
// The collection of a directional light's shadows: each pixel's attenuation from its world position
// (depth copy and the test's clip-to-world matrix) against the light's map.
std::string DeferredTestCollectFragment(const char* header, const char* attenuation) {
    return std::string(header) + DEFERREDTEST_LIGHT_HEAD +
           "void main() {\n"
           "  vec2 uv = gl_FragCoord.xy / 64.0;\n"
           "  float d = texture2D(_CameraDepthTexture, uv).r;\n"
           "  vec4 w = _TestClipToWorld * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);\n"
           "  vec4 s = _World2Shadow * vec4(w.xyz / w.w, 1.0);\n"
           "  gl_FragData[0] = vec4(" +
           attenuation + ");\n}\n";
}

std::string DeferredTestCollectShader() {
    const std::string binds = "Bind \"vertex\" Vertex";
    const char* const nativeES3 =
        "#version 300 es\n"
        "#ifdef VERTEX\n"
        "in vec4 _glesVertex;\n"
        "uniform highp mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "#define texture2D texture\n" DEFERREDTEST_LIGHT_HEAD
        "uniform lowp sampler2DShadow _ShadowMapTexture;\n"
        "out vec4 fragColor;\n"
        "void main() {\n"
        "  vec2 uv = gl_FragCoord.xy / 64.0;\n"
        "  float d = texture(_CameraDepthTexture, uv).r;\n"
        "  vec4 w = _TestClipToWorld * vec4(uv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);\n"
        "  vec4 s = _World2Shadow * vec4(w.xyz / w.w, 1.0);\n"
        "  fragColor = vec4(mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, s.xyz)));\n"
        "}\n"
        "#endif\n";
    std::string text =
        "Shader \"Hidden/Internal-PrePassCollectShadows\" {\n"
        "SubShader {\n"
        "  Pass {\n"
        "    ZTest Always ZWrite Off Cull Off Lighting Off Fog { Mode Off }\n"
        "    Program \"vp\" {\n";
    text += DeferredTestSubPrograms(
        binds,
        DeferredTestProgram(kDeferredTestPlainVertex,
                            DeferredTestCollectFragment("uniform sampler2D _ShadowMapTexture;\n",
                                                        "texture2D(_ShadowMapTexture, s.xy).r < s.z ? "
                                                        "_LightShadowData.x : 1.0")),
        "\"SHADOWS_DEPTH\"");
    text += DeferredTestSubPrograms(
        binds,
        DeferredTestProgram(kDeferredTestPlainVertex,
                            DeferredTestCollectFragment("#extension GL_EXT_shadow_samplers : require\n"
                                                        "uniform lowp sampler2DShadow _ShadowMapTexture;\n",
                                                        "mix(_LightShadowData.x, 1.0, "
                                                        "shadow2DEXT(_ShadowMapTexture, s.xyz))")),
        "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", nativeES3);
    text += "    }\n" + DeferredTestTextures({"_CameraDepthTexture", "_ShadowMapTexture"}) +
            "  }\n"
            "}\n"
            "}\n";
    return text;
}
#undef DEFERREDTEST_LIGHT_HEAD
#undef DEFERREDTEST_LIGHT_BODY

class DeferredPixelTest : public litscenetest::LitSceneTest {
  protected:
    void SetUp() override {
        LitSceneTest::SetUp();
        if (HasFatalFailure()) return;
        Level().shadows = 0;
        Level().pixelLightCount = 4;
        Level().antiAliasing = 0;
        savedCaps = GetGraphicsCaps();
        DeriveDeferredLightingSupport(GetGraphicsCaps(), 0);

        mapper = GetScriptMapperPtr();
        if (mapper == nullptr) {
            mapper = CreateObject<ScriptMapper>();
            objects.push_back(mapper->GetInstanceID());
            SetGlobalManagerAt(kScriptMapper, mapper);
            ownMapper = true;
        }
        Morva::Shader* lighting = MakeShader(DeferredTestLightShader());
        mapper->GetShaders().Add(lighting->GetInstanceID(), "Hidden/Internal-PrePassLighting");
        Morva::Shader* collect = MakeShader(DeferredTestCollectShader());
        mapper->GetShaders().Add(collect->GetInstanceID(), "Hidden/Internal-PrePassCollectShadows");
        // The deferred camera draws into a working texture that the built-in copy brings to the screen.
        Morva::Shader* copy = MakeShader(testsupport::BuiltinShaderSource("Internal-BlitCopy.shader"));
        mapper->GetShaders().Add(copy->GetInstanceID(), "Hidden/BlitCopy");
        mapper->GetShaders().RebuildNameToObject();
        shader = MakeShader(DeferredTestObjectShader());
        SetClearShaderOverride(MakeShader(testsupport::BuiltinShaderSource("Internal-Clear.shader")));
        // Volume stand-ins: a box around the unit sphere and the spot's pyramid (apex at the light, base
        // (+-1, +-1, 1)), faces wound outwards.
        Morva::Mesh* box = MakeBoxMesh(1.0f);
        SetDeferredLightVolumeMeshes(box, box, MakePyramidMesh());
    }
    void TearDown() override {
        SetClearShaderOverride(nullptr);
        SetDeferredLightVolumeMeshes(nullptr, nullptr, nullptr);
        LitSceneTest::TearDown();
    }
    void AfterObjectsDestroyed() override {
        if (ownBuiltins) DestroyBuiltinResourceManager();
        if (ownPersistentManager) DestroyPersistentManager();
        GetGraphicsCaps() = savedCaps;
    }

    // The engine's deferred shaders as a game gets them: each made from its committed text under the
    // instance ID of its row in the built-in resource table, fetched from the table by file name and
    // entered in the shader name table by its declared name in place of the test's texts.
    void InstallBuiltinDeferredShaders() {
        if (GetPersistentManager() == nullptr) {
            CreatePathNamePersistentManager();
            ownPersistentManager = true;
        }
        ownBuiltins = true;
        BuiltinResourceManager& table = GetBuiltinResourceManager();
        table.SetResourcePath("Library/morva default resources");
        struct Row {
            int32_t localID;
            const char* file;
            const char* name;
        };
        const Row rows[] = {{61, "Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
                            {63, "Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting"},
                            {64, "Internal-PrePassCollectShadows.shader", "Hidden/Internal-PrePassCollectShadows"},
                            {65, "Internal-CombineDepthNormals.shader", "Hidden/Internal-CombineDepthNormals"},
                            {62, "Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"}};
        for (const Row& row : rows) table.RegisterResource(row.localID, row.file, "Shader");
        table.SortResources();
        NameToObjectMap& names = mapper->GetShaders();
        for (const Row& row : rows) {
            const BuiltinResourceManager::Resource* entry = table.FindResource(Morva::Shader::kClassID, row.file);
            ASSERT_NE(entry, nullptr) << row.file;
            ASSERT_NE(entry->instanceID, 0) << row.file;
            auto* made = static_cast<Morva::Shader*>(CreateObjectOfClass(
                Morva::Shader::kClassID, entry->instanceID, MemoryLabel::BaseObject, kCreateObjectDefault));
            objects.push_back(made->GetInstanceID());
            {
                testsupport::GlesCapturedOutput log;
                ASSERT_TRUE(made->SetScriptText(testsupport::BuiltinShaderSource(row.file))) << row.file << log.All();
                ASSERT_TRUE(made->IsSupported()) << row.file << log.All();
            }
            Morva::Object* found = table.GetResource(Morva::Shader::kClassID, row.file);
            ASSERT_EQ(found, static_cast<Morva::Object*>(made)) << row.file;
            for (auto it = names.m_ObjectToName.begin(); it != names.m_ObjectToName.end();)
                it = it->second == row.name ? names.m_ObjectToName.erase(it) : std::next(it);
            names.Add(found->GetInstanceID(), row.name);
        }
        names.RebuildNameToObject();
    }

    // A box of half-size h centred at the origin: 24 vertices with face normals, each face wound
    // counter-clockwise seen from outside.
    Morva::Mesh* MakeBoxMesh(float h) {
        std::vector<Vector3f> positions, normals;
        std::vector<uint32_t> triangles;
        const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {-1.0f, 1.0f}) {
                const Vector3f n = axes[axis] * sign;
                Vector3f u = axes[(axis + 1) % 3] * h, v = axes[(axis + 2) % 3] * h;
                if (sign < 0) std::swap(u, v);
                const uint32_t base = uint32_t(positions.size());
                const Vector3f c = n * h;
                for (const Vector3f& p : {c - u - v, c + u - v, c + u + v, c - u + v}) {
                    positions.push_back(p);
                    normals.push_back(n);
                }
                for (uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u}) triangles.push_back(base + index);
            }
        Morva::Mesh* mesh = NewMesh();
        mesh->SetVertices(positions.data(), int(positions.size()));
        mesh->SetNormals(normals.data(), int(normals.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0);
        mesh->RecalculateBounds();
        return mesh;
    }
    Morva::Mesh* MakePyramidMesh() {
        const Vector3f positions[5] = {{0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
        std::vector<uint32_t> triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 3, 2, 1, 4, 3};
        // Each triangle counter-clockwise seen from outside: its normal points away from the centre.
        const Vector3f centre(0, 0, 0.75f);
        for (size_t t = 0; t < triangles.size(); t += 3) {
            const Vector3f& a = positions[triangles[t]];
            const Vector3f& b = positions[triangles[t + 1]];
            const Vector3f& c = positions[triangles[t + 2]];
            if (Dot(Cross(b - a, c - a), (a + b + c) * (1.0f / 3.0f) - centre) < 0.0f)
                std::swap(triangles[t + 1], triangles[t + 2]);
        }
        Morva::Mesh* mesh = NewMesh();
        mesh->SetVertices(positions, 5);
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles.data(), int(triangles.size()), 0);
        mesh->RecalculateBounds();
        return mesh;
    }
    using LitSceneTest::MakeRenderer;
    Morva::GameObject* MakeRenderer(const char* name, Morva::Mesh* mesh, const Vector3f& position) {
        return MakeRenderer(name, mesh, shader, position);
    }
    // A 20 x 20 ground at y = 0 facing up (receiving only), and a unit cube centred above the origin.
    Morva::GameObject* MakeScene(float cubeHeight = 0.5f) {
        Morva::GameObject* ground = MakeGround(shader);
        MakeRenderer("Cube", MakeBoxMesh(0.5f), Vector3f(0, cubeHeight, 0));
        return ground;
    }
    Morva::Light& MakePointLight(const Vector3f& position, float range, float intensity) {
        Morva::GameObject* go = CreateGameObject("Point", "Transform", "Light", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(position);
        Morva::Light& light = *go->QueryComponent<Morva::Light>();
        light.SetType(kLightPoint);
        light.SetColor(ColorRGBAf(1, 1, 1, 1));
        light.SetIntensity(intensity);
        light.SetRange(range);
        return light;
    }
    Morva::Camera& MakeCamera() { return MakeTopCamera(); }
    // A transparent quad just in front of the top camera shows the camera's depth-normals texture; the
    // picture the path renders.
    std::vector<uint8_t> ShowDepthNormals(int path) {
        Morva::Shader* show = MakeShader(
            "Shader \"Test/ShowDepthNormals\" {\n"
            "SubShader {\n"
            "  Tags { \"Queue\" = \"Transparent\" }\n"
            "  Pass {\n"
            "    ZTest Always ZWrite Off Cull Off Lighting Off Fog { Mode Off }\n"
            "    Program \"vp\" {\n" +
            DeferredTestSubPrograms("Bind \"vertex\" Vertex",
                                    DeferredTestProgram(kDeferredTestPlainVertex,
                                                        "precision highp float;\n"
                                                        "uniform sampler2D _CameraDepthNormalsTexture;\n"
                                                        "void main() {\n"
                                                        "  gl_FragData[0] = texture2D(_CameraDepthNormalsTexture, "
                                                        "gl_FragCoord.xy / 64.0);\n"
                                                        "}\n")) +
            "    }\n" + DeferredTestTextures({"_CameraDepthNormalsTexture"}) + "  }\n}\n}\n");
        // Half a unit below the camera, two units wide: it covers the whole view.
        Morva::Mesh* quad = NewMesh();
        const Vector3f corners[4] = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        quad->SetVertices(corners, 4);
        quad->SetSubMeshCount(1);
        quad->SetTriangles(triangles, 6, 0);
        quad->RecalculateBounds();
        Morva::GameObject* screen = MakeRenderer("Screen", quad, Vector3f(0, 7.5f, 0));
        Morva::Material* showMaterial = Morva::Material::CreateMaterialWithShader(show, 0);
        objects.push_back(showMaterial->GetInstanceID());
        auto* screenRenderer = static_cast<Morva::Renderer*>(screen->FindComponentOfExactClass(23));
        screenRenderer->SetMaterialRaw(0, showMaterial);
        screenRenderer->SetCastShadows(false);
        Morva::Camera& camera = MakeCamera();
        camera.SetFar(20.0f);
        camera.SetDepthTextureMode(2);
        return Render(camera, path);
    }
    static void ExpectViewNormalsAndLinearDepth(const std::vector<uint8_t>& picture) {
        struct Sample {
            int x, y;
            float depth;
        };
        for (const Sample& sample : {Sample{32, 32, 7.0f / 20.0f}, Sample{4, 4, 8.0f / 20.0f}, Sample{60, 8, 0.4f}}) {
            const uint8_t* texel = &picture[size_t((sample.y * 64 + sample.x) * 4)];
            EXPECT_NEAR(texel[0], 128, 2) << sample.x << ", " << sample.y;
            EXPECT_NEAR(texel[1], 128, 2) << sample.x << ", " << sample.y;
            const float depth = float(texel[2]) / 255.0f + float(texel[3]) / (255.0f * 255.0f);
            EXPECT_NEAR(depth, sample.depth, 2.0f / 255.0f) << sample.x << ", " << sample.y;
        }
    }
    // Renders with the path and returns the whole picture.
    std::vector<uint8_t> Render(Morva::Camera& camera, int path) {
        camera.SetRenderingPath(path);
        Matrix4x4f clipToWorld;
        InvertMatrix4x4Full(camera.GetWorldToClipMatrix(), clipToWorld);
        if (Tintora::PropertySheet* global = Tintora::GetGlobalProperties())
            global->SetMatrix(FastPropertyName("_TestClipToWorld").index, 16, clipToWorld.GetPtr());
        testsupport::RenderCameraFrame(camera);
        return ReadPixelsRGBA(0, 0, 64, 64);
    }
    // The largest channel difference between two pictures, and where.
    static int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int* where = nullptr) {
        int worst = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            const int d = std::abs(int(a[i]) - int(b[i]));
            if (d > worst) {
                worst = d;
                if (where != nullptr) *where = int(i / 4);
            }
        }
        return worst;
    }
    static int RedAt(const std::vector<uint8_t>& picture, int x, int y) { return picture[size_t((y * 64 + x) * 4)]; }
    // The light (strength 0.5, over the scene of MakeScene(1.5)) without and with hard shadows: the raised
    // cube's shadow (x in [0, 2.25], z in [-0.75, 0.75] on the ground) halves its light, the rest of the
    // ground keeps it, and the shadow map goes back to the pool.
    void ExpectTheRaisedCubesShadowHalvesTheLight(Morva::Light& light) {
        Morva::Camera& camera = MakeCamera();
        const std::vector<uint8_t> plain = Render(camera, 2);
        light.SetShadowType(kLightShadowsHard);
        const std::vector<uint8_t> shadowed = Render(camera, 2);
        const float pixelsPerUnit = 32.0f / (8.0f * std::tan(3.14159265f / 6.0f));
        struct Point {
            float x, z;
            bool inShadow;
        };
        const Point points[] = {{1.3f, 0.0f, true},  {1.6f, 0.3f, true},  {-2.0f, 0.0f, false},
                                {1.3f, 2.0f, false}, {3.2f, 0.0f, false}, {-1.0f, -2.0f, false}};
        for (const Point& p : points) {
            const int px = int(std::floor(32.0f + p.x * pixelsPerUnit)),
                      py = int(std::floor(32.0f + p.z * pixelsPerUnit));
            const int before = RedAt(plain, px, py), after = RedAt(shadowed, px, py);
            ASSERT_GT(before, 40) << p.x << ", " << p.z;
            EXPECT_NEAR(after, p.inShadow ? before / 2 : before, 4) << p.x << ", " << p.z;
        }
        EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u) << "the map goes back to the pool";
    }
    static int CountLit(const std::vector<uint8_t>& picture) {
        int count = 0;
        for (size_t i = 0; i < picture.size(); i += 4)
            if (picture[i] > 8) ++count;
        return count;
    }

    // A point light over the scene of MakeScene: clear of both planes (a marked volume), reaching the
    // camera (inside its volume: back faces, depth "greater") and across both planes (a screen quad); each
    // picture within 8 of the forward one. With checkPathAndPool, also the path the camera resolves to and
    // the path's textures going back to the pool.
    void ExpectPointLightCasesMatchForward(bool checkPathAndPool) {
        Morva::Light& light = MakePointLight(Vector3f(1.5f, 2.0f, 1.0f), 4.0f, 0.5f);
        Morva::Camera& camera = MakeCamera();
        struct Case {
            const char* what;
            Vector3f position;
            float range;
            float farClip;
        };
        const Case cases[] = {
            {"volume clear of both planes", Vector3f(1.5f, 2.0f, 1.0f), 4.0f, 1000.0f},
            {"camera inside the volume", Vector3f(1.0f, 4.0f, -1.0f), 6.0f, 1000.0f},
            {"volume across both planes", Vector3f(1.0f, 4.0f, -1.0f), 6.0f, 9.0f},
        };
        for (const Case& c : cases) {
            light.GetGameObjectPtr()->GetTransform()->SetPosition(c.position);
            light.SetRange(c.range);
            camera.SetFar(c.farClip);
            const std::vector<uint8_t> forward = Render(camera, 1);
            const std::vector<uint8_t> deferred = Render(camera, 2);
            if (checkPathAndPool) {
                EXPECT_EQ(camera.CalculateRenderingPath(), 2);
            }
            EXPECT_GT(CountLit(forward), 200) << c.what;
            int where = -1;
            EXPECT_LE(MaxDifference(forward, deferred, &where), 8)
                << c.what << " at " << where % 64 << ", " << where / 64 << ": forward "
                << RedAt(forward, where % 64, where / 64) << " deferred " << RedAt(deferred, where % 64, where / 64);
            if (checkPathAndPool) {
                EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u)
                    << c.what << ": the path's textures go back";
            }
        }
    }

    GraphicsCaps savedCaps;
    Morva::Shader* shader = nullptr;
    bool ownBuiltins = false;
    bool ownPersistentManager = false;
};

// The light reaches the camera (inside its volume: back faces, depth "greater"), stays clear of both
// planes (a marked volume), or crosses both (a screen quad); each matches the forward picture.
TEST_F(DeferredPixelTest, APointLightLightsThePlaneAndCubeAsTheForwardPathDoes) {
    ASSERT_TRUE(GetGraphicsCaps().hasPrePassRenderLoop);
    MakeScene();
    ExpectPointLightCasesMatchForward(true);
}

// The engine's own lighting shaders, found by name through the built-in resources, light the plane and
// the cube as the forward path does, with the light as a marked volume, seen from inside, and as a quad.
TEST_F(DeferredPixelTest, TheBuiltinShadersLightThePlaneAndCubeAsTheForwardPathDoes) {
    InstallBuiltinDeferredShaders();
    if (HasFatalFailure()) return;
    shader = MakeShader(DeferredTestObjectShader(kDeferredTestRampAttenuation));
    MakeScene();
    ExpectPointLightCasesMatchForward(false);
}

// With the depth-normals texture asked for, the built-in combination leaves in it the view-space normal
// (facing the camera: 0.5, 0.5) and the linear depth in two 8-bit channels: the cube's top 7 units away
// and the ground 8 units away, of a far plane at 20. A transparent quad just in front of the camera
// shows the texture.
TEST_F(DeferredPixelTest, TheBuiltinCombinationWritesViewNormalsAndLinearDepth) {
    InstallBuiltinDeferredShaders();
    if (HasFatalFailure()) return;
    MakeScene();
    MakePointLight(Vector3f(1.5f, 2.0f, 1.0f), 4.0f, 0.5f);
    ExpectViewNormalsAndLinearDepth(ShowDepthNormals(2));
}

// The forward path draws the same texture with the engine's replacement shader, from the objects whose
// shaders say they are opaque.
TEST_F(DeferredPixelTest, TheForwardPathsReplacementShaderWritesTheSameViewNormalsAndDepth) {
    InstallBuiltinDeferredShaders();
    if (HasFatalFailure()) return;
    shader = MakeShader(
        "Shader \"Test/OpaqueFlat\" { SubShader { Tags { \"RenderType\" = \"Opaque\" } Pass { Lighting Off "
        "Color (1, 1, 1, 1) } } }");
    Morva::GameObject* ground = MakeScene();
    // The replacement culls back faces: the ground is wound to face the camera above it.
    Morva::Mesh* mesh = static_cast<Morva::MeshFilter*>(ground->FindComponentOfExactClass(33))->GetSharedMesh();
    const uint32_t upward[6] = {0, 2, 1, 0, 3, 2};
    mesh->SetTriangles(upward, 6, 0);
    ExpectViewNormalsAndLinearDepth(ShowDepthNormals(1));
}

// Without its volume mesh (no built-in resources here) a light clear of both planes still lights what
// it reaches, drawn over its screen rectangle.
TEST_F(DeferredPixelTest, ALightWithoutItsVolumeMeshIsDrawnOverItsScreenRectangle) {
    SetDeferredLightVolumeMeshes(nullptr, nullptr, nullptr);
    MakeScene();
    MakePointLight(Vector3f(1.5f, 2.0f, 1.0f), 4.0f, 0.5f);
    Morva::Camera& camera = MakeCamera();
    const std::vector<uint8_t> forward = Render(camera, 1);
    const std::vector<uint8_t> deferred = Render(camera, 2);
    EXPECT_GT(CountLit(forward), 200);
    EXPECT_LE(MaxDifference(forward, deferred), 8);
}

TEST_F(DeferredPixelTest, ALightOutsideTheViewAddsNothing) {
    MakeScene();
    Morva::Camera& camera = MakeCamera();
    const std::vector<uint8_t> dark = Render(camera, 2);
    // Without lights the objects read the no-light value (white in the buffer, no light on them).
    EXPECT_EQ(CountLit(dark), 0);
    MakePointLight(Vector3f(40.0f, 2.0f, 0.0f), 5.0f, 1.0f);
    const std::vector<uint8_t> withFarLight = Render(camera, 2);
    EXPECT_EQ(MaxDifference(dark, withFarLight), 0);
}

TEST_F(DeferredPixelTest, LayersALightLeavesOutStayUnlitUpToFourExcludedLayers) {
    Morva::GameObject* ground = MakeScene();
    Morva::Light& light = MakePointLight(Vector3f(1.0f, 4.0f, -1.0f), 6.0f, 0.5f);
    // The light leaves out layers 8 to 12: the first four get stencil bits, the fifth does not.
    light.SetCullingMask(~(0x1Fu << 8));
    Morva::Camera& camera = MakeCamera();
    const int groundX = 40, groundY = 24;  // a ground pixel beside the cube
    const std::vector<uint8_t> lit = Render(camera, 2);
    ASSERT_GT(RedAt(lit, groundX, groundY), 20);
    struct LayerCase {
        int layer;
        bool lit;
    };
    for (const LayerCase& c : {LayerCase{8, false}, LayerCase{11, false}, LayerCase{12, true}}) {
        ground->SetLayer(uint32_t(c.layer));
        const std::vector<uint8_t> picture = Render(camera, 2);
        if (c.lit)
            EXPECT_NEAR(RedAt(picture, groundX, groundY), RedAt(lit, groundX, groundY), 2) << c.layer;
        else
            EXPECT_EQ(RedAt(picture, groundX, groundY), 0) << c.layer;
    }
}

// A spot light's map darkens the ground by the shadow strength where the raised cube's shadow falls
// (x in [0, 2.25], z in [-0.75, 0.75]) and leaves the rest as the same light without shadows lights it.
TEST_F(DeferredPixelTest, ASpotLightsShadowMapDarkensOnlyTheShadowedGround) {
    Level().shadows = 1;
    Level().shadowResolution = 3;
    Level().shadowProjection = 1;
    Level().shadowDistance = 20.0f;
    GetGraphicsCaps().videoMemoryMB = 256.0f;  // Mesa reports none; the map size reads it
    MakeScene(1.5f);
    Morva::GameObject* go = CreateGameObject("Spot", "Transform", "Light", nullptr);
    objects.push_back(go->GetInstanceID());
    go->GetTransform()->SetPositionAndRotation(Vector3f(-3, 6, 0),
                                               AxisAngleToQuaternion(Vector3f(1, 0, 0), 3.14159265f / 2.0f));
    Morva::Light& spot = *go->QueryComponent<Morva::Light>();
    spot.SetType(kLightSpot);
    spot.SetColor(ColorRGBAf(1, 1, 1, 1));
    spot.SetIntensity(0.5f);
    spot.SetSpotAngle(120.0f);
    spot.SetRange(12.0f);
    spot.GetShadowSettingsForEdit().m_Strength = 0.5f;
    ExpectTheRaisedCubesShadowHalvesTheLight(spot);
}

// The engine's lighting shader gives a shadowed point light its cube map: the raised cube's shadow from a
// light at (-3, 6, 0) (x in [0, 2.25], z in [-0.75, 0.75] on the ground) darkens by the strength, the rest
// of the ground keeps the light it has without shadows.
TEST_F(DeferredPixelTest, ThePointLightsCubeMapDarkensOnlyTheShadowedGround) {
    InstallBuiltinDeferredShaders();
    if (HasFatalFailure()) return;
    shader = MakeShader(DeferredTestObjectShader(kDeferredTestRampAttenuation, true));
    Level().shadows = 1;
    Level().shadowResolution = 3;
    Level().shadowDistance = 20.0f;
    GetGraphicsCaps().videoMemoryMB = 256.0f;  // Mesa reports none; the map size reads it
    MakeScene(1.5f);
    Morva::Light& light = MakePointLight(Vector3f(-3, 6, 0), 30.0f, 1.0f);
    light.GetShadowSettingsForEdit().m_Strength = 0.5f;
    ExpectTheRaisedCubesShadowHalvesTheLight(light);
}

// A point light's cube cookie lights only where it is white: with only the face below the light (-y)
// white, ground under the light keeps its light and ground off to the sides, whose directions fall on
// the black faces, goes dark.
TEST_F(DeferredPixelTest, APointLightsCubeCookieLightsOnlyWhereItIsWhite) {
    InstallBuiltinDeferredShaders();
    if (HasFatalFailure()) return;
    shader = MakeShader(DeferredTestObjectShader(kDeferredTestRampAttenuation));
    MakeScene();
    Morva::Light& light = MakePointLight(Vector3f(0, 3, 0), 20.0f, 1.0f);
    Morva::Camera& camera = MakeCamera();
    const std::vector<uint8_t> plain = Render(camera, 2);

    Morva::Cubemap* cookie = CreateObject<Morva::Cubemap>();
    objects.push_back(cookie->GetInstanceID());
    cookie->Reset();
    ASSERT_TRUE(cookie->InitTexture(4, 4, kTexFormatRGBA32, 0, 6));
    for (int face = 0; face < 6; ++face) {
        uint8_t* pixels = cookie->GetRawImageData() + face * cookie->GetCompleteImageSize();
        const uint8_t value = face == 3 ? 255 : 0;  // the faces run +x, -x, +y, -y, +z, -z
        std::fill(pixels, pixels + 64, value);
    }
    cookie->AwakeAfterLoad(4);
    ASSERT_TRUE(cookie->IsUploaded());
    light.SetCookie(PPtr<Morva::Texture>(cookie));
    const std::vector<uint8_t> cookied = Render(camera, 2);
    const float pixelsPerUnit = 32.0f / (8.0f * std::tan(3.14159265f / 6.0f));
    struct Point {
        float x, z;
        bool white;
    };
    const Point points[] = {{2.0f, 0.0f, true},  {-2.0f, 1.0f, true},  {1.0f, -2.0f, true},
                            {4.0f, 0.0f, false}, {-4.0f, 0.5f, false}, {0.5f, 4.0f, false}};
    for (const Point& p : points) {
        const int px = int(std::floor(32.0f + p.x * pixelsPerUnit)), py = int(std::floor(32.0f + p.z * pixelsPerUnit));
        const int before = RedAt(plain, px, py), after = RedAt(cookied, px, py);
        ASSERT_GT(before, 40) << p.x << ", " << p.z;
        EXPECT_NEAR(after, p.white ? before : 0, 4) << p.x << ", " << p.z;
    }
}

// The main directional light (down and towards +x at 45 degrees, far away along its direction) gets its
// map collected on screen: the cube's shadow (x in [0.5, 2.5], z in [-0.5, 0.5] on the ground) darkens by
// the strength, the rest keeps the unshadowed light.
TEST_F(DeferredPixelTest, TheMainDirectionalLightsShadowsAreCollectedOnScreen) {
    Level().shadows = 1;
    Level().shadowResolution = 3;
    Level().shadowProjection = 1;
    Level().shadowCascades = 1;
    Level().shadowDistance = 20.0f;
    GetGraphicsCaps().videoMemoryMB = 256.0f;
    MakeScene(1.5f);
    Morva::GameObject* go = CreateGameObject("Sun", "Transform", "Light", nullptr);
    objects.push_back(go->GetInstanceID());
    const float kPi = 3.14159265f;
    const Quaternionf rotation =
        AxisAngleToQuaternion(Vector3f(0, 0, 1), -kPi / 4.0f) * AxisAngleToQuaternion(Vector3f(0, 1, 0), kPi / 2.0f);
    go->GetTransform()->SetPositionAndRotation(Vector3f(-707.1f, 707.1f, 0), rotation);
    Morva::Light& sun = *go->QueryComponent<Morva::Light>();
    sun.SetType(kLightDirectional);
    sun.SetColor(ColorRGBAf(1, 1, 1, 1));
    sun.SetIntensity(0.5f);
    sun.SetRange(100000.0f);
    sun.GetShadowSettingsForEdit().m_Strength = 0.6f;
    Morva::Camera& camera = MakeCamera();
    // The test's lighting and collecting texts, then the engine's built-in shaders.
    for (const bool builtin : {false, true}) {
        if (builtin) {
            InstallBuiltinDeferredShaders();
            if (HasFatalFailure()) return;
        }
        sun.SetShadowType(kLightShadowsNone);
        const std::vector<uint8_t> plain = Render(camera, 2);
        sun.SetShadowType(kLightShadowsHard);
        const std::vector<uint8_t> shadowed = Render(camera, 2);
        const float pixelsPerUnit = 32.0f / (8.0f * std::tan(kPi / 6.0f));
        struct Point {
            float x, z;
            bool inShadow;
        };
        const Point points[] = {{1.2f, 0.0f, true},   {1.8f, 0.2f, true},   {2.3f, -0.3f, true}, {1.5f, 1.2f, false},
                                {1.5f, -1.2f, false}, {-2.0f, 0.0f, false}, {3.2f, 0.0f, false}};
        for (const Point& p : points) {
            const int px = int(std::floor(32.0f + p.x * pixelsPerUnit));
            const int py = int(std::floor(32.0f + p.z * pixelsPerUnit));
            const int before = RedAt(plain, px, py), after = RedAt(shadowed, px, py);
            ASSERT_GT(before, 100) << p.x << ", " << p.z << (builtin ? " (built-in)" : "");
            EXPECT_NEAR(after, p.inShadow ? int(std::lround(before * 0.4f)) : before, 5)
                << p.x << ", " << p.z << (builtin ? " (built-in)" : "");
        }
        EXPECT_EQ(GetRenderBufferManager().GetHandedOutCount(), 0u) << "the map and the collected texture go back";
    }
}

// A cube whose shader has no pre-pass passes is handed back and drawn forward, depth-tested against the
// deferred ground and cube.
TEST_F(DeferredPixelTest, ObjectsWithoutPrePassPassesDrawForward) {
    MakeScene();
    MakePointLight(Vector3f(1.0f, 4.0f, -1.0f), 6.0f, 0.5f);
    Morva::Shader* plainRed = MakeShader(
        "Shader \"Test/PlainRed\" { SubShader { Pass { Cull Off ZWrite On ZTest LEqual Lighting Off "
        "Color (1, 0, 0, 1) } } }\n");
    // Half sunk into the ground at x = -2: only its upper half shows.
    Morva::GameObject* red = MakeRenderer("Red", MakeBoxMesh(0.5f), Vector3f(-2.0f, 0.0f, 0.0f));
    Morva::Material* redMaterial = Morva::Material::CreateMaterialWithShader(plainRed, 0);
    objects.push_back(redMaterial->GetInstanceID());
    static_cast<Morva::Renderer*>(red->FindComponentOfExactClass(23))->SetMaterialRaw(0, redMaterial);
    Morva::Camera& camera = MakeCamera();
    const std::vector<uint8_t> forward = Render(camera, 1);
    const std::vector<uint8_t> deferred = Render(camera, 2);
    const int px = int(32.0f - 2.0f * 32.0f / (8.0f * std::tan(3.14159265f / 6.0f)));
    EXPECT_EQ(RedAt(deferred, px, 32), 255);
    EXPECT_EQ(deferred[size_t((32 * 64 + px) * 4 + 1)], 0);
    int where = -1;
    EXPECT_LE(MaxDifference(forward, deferred, &where), 8) << where % 64 << ", " << where / 64;
}

TEST_F(DeferredPixelTest, ADeviceWithoutThePathRendersForward) {
    MakeScene();
    MakePointLight(Vector3f(1.5f, 2.0f, 1.0f), 4.0f, 0.5f);
    Morva::Camera& camera = MakeCamera();
    const std::vector<uint8_t> forward = Render(camera, 1);
    GetGraphicsCaps().hasPrePassRenderLoop = false;
    camera.SetRenderingPath(2);
    EXPECT_EQ(camera.CalculateRenderingPath(), 1);
    EXPECT_EQ(MaxDifference(forward, Render(camera, 2)), 0);
}

}  // namespace
}  // namespace deferredpixel
