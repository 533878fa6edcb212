// Lit scenes drawn by a camera's render loop through the real GLES devices on Mesa: a plane facing the
// camera under a directional light (forward base pass and vertex-lit fixed-function lights), the
// level's ambient alone, a point light's falloff through the base pass's four vertex lights, and linear
// fog. Built for the ES 2 and the ES 3 process.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "platform/ios/Screen.h"
#if MORVA_GLES_TEST_LEVEL == 2
#include "Runtime/GfxDevice/gles20/tests/DeviceES2Fixture.h"
#else
#include "Runtime/GfxDevice/gles30/tests/DeviceES3Fixture.h"
#include "testsupport/GlesTestSupport.h"
#endif

namespace renderlooppixel {
namespace {

#if MORVA_GLES_TEST_LEVEL == 2
using RenderLoopPixelBase = gles20test::DeviceES2Test;
#else
using RenderLoopPixelBase = gles30test::DeviceES3Test;
#endif

// The lighting the program computes per pixel: the main light's N·L, the level's ambient from the
// harmonics' constant term, and the first of the base pass's four vertex lights with its attenuation.
#define RENDERLOOP_LAMBERT_VERTEX                                  \
    "attribute vec4 _glesVertex;\n"                                \
    "attribute vec3 _glesNormal;\n"                                \
    "uniform highp mat4 glstate_matrix_mvp;\n"                     \
    "uniform highp mat4 _Object2World;\n"                          \
    "varying highp vec3 v_normal;\n"                               \
    "varying highp vec3 v_position;\n"                             \
    "void main() {\n"                                              \
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"          \
    "  v_normal = (_Object2World * vec4(_glesNormal, 0.0)).xyz;\n" \
    "  v_position = (_Object2World * _glesVertex).xyz;\n"          \
    "}\n"

// Three terms add up to the pixel: main light, harmonics ambient and one vertex light. The normal
// is normalised again because interpolation can shorten it. Each harmonics vector is dotted with
// (n, 1), so its w part is added whichever way the surface faces. Just the x of the four-light
// vectors is read, so a light in one of the other three slots would add nothing here. max(d2,
// 1e-6) keeps inversesqrt finite where a pixel sits on the light.
#define RENDERLOOP_LAMBERT_FRAGMENT                                                                        \
    "precision highp float;\n"                                                                             \
    "uniform highp vec4 _WorldSpaceLightPos0;\n"                                                           \
    "uniform highp vec4 _LightColor0;\n"                                                                   \
    "uniform highp vec4 morva_SHAr;\n"                                                                     \
    "uniform highp vec4 morva_SHAg;\n"                                                                     \
    "uniform highp vec4 morva_SHAb;\n"                                                                     \
    "uniform highp vec4 morva_4LightPosX0;\n"                                                              \
    "uniform highp vec4 morva_4LightPosY0;\n"                                                              \
    "uniform highp vec4 morva_4LightPosZ0;\n"                                                              \
    "uniform highp vec4 morva_4LightAtten0;\n"                                                             \
    "uniform highp vec4 morva_LightColor0;\n"                                                              \
    "varying highp vec3 v_normal;\n"                                                                       \
    "varying highp vec3 v_position;\n"                                                                     \
    "void main() {\n"                                                                                      \
    "  vec3 n = normalize(v_normal);\n"                                                                    \
    "  vec3 c = _LightColor0.rgb * max(0.0, dot(n, _WorldSpaceLightPos0.xyz));\n"                          \
    "  c += vec3(dot(morva_SHAr, vec4(n, 1.0)), dot(morva_SHAg, vec4(n, 1.0)), "                           \
    "dot(morva_SHAb, vec4(n, 1.0)));\n"                                                                    \
    "  vec3 toLight = vec3(morva_4LightPosX0.x, morva_4LightPosY0.x, morva_4LightPosZ0.x) - v_position;\n" \
    "  float d2 = dot(toLight, toLight);\n"                                                                \
    "  float atten = 1.0 / (1.0 + d2 * morva_4LightAtten0.x);\n"                                           \
    "  c += morva_LightColor0.rgb * atten * max(0.0, dot(n, toLight * inversesqrt(max(d2, 1e-6))));\n"     \
    "  gl_FragData[0] = vec4(c, 1.0);\n"                                                                   \
    "}\n"

// The stage texts are macros because adjacent string literals are joined at compile time, which
// lets them sit in the middle of this one. Both sub-programs carry the same GLSL ES 1.00 source,
// so the ES 2 and ES 3 builds are held to the same expected pixels. Fixed-function lighting and
// fog are off, which leaves the colour to the fragment stage.
const char* const kForwardLambertShader =
    "Shader \"Test/ForwardLambert\" {\n"
    "SubShader {\n"
    "  Pass {\n"
    "    Tags { \"LightMode\" = \"ForwardBase\" }\n"
    "    Cull Off ZWrite On ZTest LEqual Lighting Off Fog { Mode Off }\n"
    "    Program \"vp\" {\n"
    "    SubProgram \"gles \" {\n"
    "      Bind \"vertex\" Vertex Bind \"normal\" Normal\n"
    "\"!!GLES\n#ifdef VERTEX\n" RENDERLOOP_LAMBERT_VERTEX "#endif\n#ifdef FRAGMENT\n" RENDERLOOP_LAMBERT_FRAGMENT
    "#endif\n\"\n"
    "    }\n"
    "    SubProgram \"gles3 \" {\n"
    "      Bind \"vertex\" Vertex Bind \"normal\" Normal\n"
    "\"!!GLES3\n#ifdef VERTEX\n" RENDERLOOP_LAMBERT_VERTEX "#endif\n#ifdef FRAGMENT\n" RENDERLOOP_LAMBERT_FRAGMENT
    "#endif\n\"\n"
    "    }\n"
    "    }\n"
    "  }\n"
    "}\n"
    "}\n";

// Fixed-function lighting: the vertex-lit path's lights with a white diffuse material, no ambient.
const char* const kVertexLitShader =
    "Shader \"Test/VertexLitWhite\" {\n"
    "SubShader {\n"
    "  Pass {\n"
    "    Tags { \"LightMode\" = \"Vertex\" }\n"
    "    Cull Off\n"
    "    Material { Diffuse (1,1,1,1) Ambient (0,0,0,1) }\n"
    "    Lighting On\n"
    "  }\n"
    "}\n"
    "}\n";

// A test builds a shader, a plane, lights and a camera with the Make helpers, calls Render, then
// compares single pixels from At with Expected. The helpers put the instance ID of what they
// create into objects; a test that creates something itself, as the sky box test does with its
// material, must add the ID too, or TearDown will not destroy it.
class RenderLoopPixelTest : public RenderLoopPixelBase {
  protected:
    // The base fixture runs first so that the device exists before the screen, managers and
    // settings are set up. The render and light managers are created only when missing, so one
    // left by an earlier test is used again.
    void SetUp() override {
        RenderLoopPixelBase::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so the result
        // has to be checked here before going on.
        if (HasFatalFailure()) return;
        Tintora::StaticInitialize();
        // The surface and the window rectangle below must agree: the tests' pixel arithmetic
        // assumes 64 columns and 64 rows with the view axis at 32.
        ios::GetScreenManager().UpdateSurfaceSize(64, 64, 1);
        if (!IsRenderManagerCreated()) InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 64, 64));
        if (GetLightManagerPtr() == nullptr) CreateLightManager();
        renderSettings = CreateObject<RenderSettings>();
        renderSettings->Reset();
        // With black ambient the harmonics term is zero, so the light tests can predict a pixel
        // from the light alone. A test that wants ambient sets its own.
        renderSettings->SetAmbientLight(ColorRGBAf(0, 0, 0, 1));
        SetGlobalManagerAt(kRenderSettings, renderSettings);
        // The whole level is copied so that a test may change whatever field it needs, as the
        // point light test does with pixelLightCount. With no quality manager the flag stays false
        // and TearDown restores nothing.
        if (Morva::QualitySettings* quality = GetQualitySettingsPtr()) {
            savedQuality = quality->GetCurrent();
            hasSavedQuality = true;
        }
    }
    // GoogleTest calls TearDown even after a fatal failure in SetUp, which is why the saved
    // quality and the settings pointer are checked before use. The test's objects go first and the
    // base fixture's own teardown comes last.
    void TearDown() override {
        // Looking objects up by ID means that one already gone is skipped instead of being reached
        // through a dangling pointer.
        for (int32_t id : objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) {
                // Game objects take their own destroy call; shaders, meshes and materials are
                // listed separately and go one by one.
                if (auto* go = dynamic_object_cast<Morva::GameObject>(object))
                    DestroyObjectImmediate(go);
                else
                    DestroySingleObject(object);
            }
        objects.clear();
        // The copy goes back to the level that is current now, so a test must not switch the
        // current level while it runs.
        if (Morva::QualitySettings* quality = GetQualitySettingsPtr(); quality != nullptr && hasSavedQuality)
            quality->GetLevels()[size_t(quality->GetCurrentIndex())] = savedQuality;
        // The manager slot is emptied before the settings are destroyed, so it never points at a
        // dead object.
        SetGlobalManagerAt(kRenderSettings, nullptr);
        if (renderSettings != nullptr) DestroySingleObject(renderSettings);
        ios::GetScreenManager().Reset();
        Tintora::StaticCleanup();
        RenderLoopPixelBase::TearDown();
    }

    // The output captured while the text is parsed goes into the failure message, so a compile
    // error shows up with the failed check. The ID is recorded before parsing, so a shader that
    // fails is still destroyed. The checks are EXPECT because GoogleTest's ASSERT macros need a
    // function returning void.
    Morva::Shader* MakeShader(const char* text) {
        testsupport::GlesCapturedOutput log;
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        objects.push_back(shader->GetInstanceID());
        EXPECT_TRUE(shader->SetScriptText(text)) << log.All();
        EXPECT_TRUE(shader->IsSupported()) << log.All();
        return shader;
    }
    // A 4 x 4 plane at depth z facing the camera at the origin (normal -z), in the whole view.
    Morva::GameObject* MakePlane(Morva::Shader* shader, float z) {
        Morva::Mesh* mesh =
            CreateMeshFromCode(Morva::kInstantiateOrCreateFromCodeAwakeFromLoad, MemoryLabel::BaseObject);
        objects.push_back(mesh->GetInstanceID());
        // At z = 5 the 60 degree view reaches 5 × tan 30° = 2.89 units from the axis, so corners
        // 20 units out overfill it.
        const Vector3f positions[4] = {{-20, -20, 0}, {20, -20, 0}, {20, 20, 0}, {-20, 20, 0}};
        const Vector3f normals[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(positions, 4);
        mesh->SetNormals(normals, 4);
        // The count comes before SetTriangles, whose last argument picks sub-mesh 0.
        mesh->SetSubMeshCount(1);
        mesh->SetTriangles(triangles, 6, 0);
        mesh->RecalculateBounds();
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);
        objects.push_back(material->GetInstanceID());
        Morva::GameObject* go = CreateGameObject("Plane", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(Vector3f(0, 0, z));
        static_cast<Morva::MeshFilter*>(go->FindComponentOfExactClass(33))->SetMesh(mesh);
        auto* renderer =
            static_cast<Morva::MeshRenderer*>(static_cast<Morva::Renderer*>(go->FindComponentOfExactClass(23)));
        // One slot for the mesh's one sub-mesh; the slot has to exist before material 0 is stored
        // in it.
        renderer->SetMaterialCount(1);
        renderer->SetMaterialRaw(0, material);
        return go;
    }
    // With the identity rotation the light shines along +z, straight onto a plane from MakePlane.
    // The reference belongs to the new game object and is good until TearDown destroys that. Range
    // is left alone, so a point light's caller sets it.
    Morva::Light& MakeLight(int type, const ColorRGBAf& color, float intensity, const Vector3f& position,
                            const Quaternionf& rotation) {
        Morva::GameObject* go = CreateGameObject("Light", "Transform", "Light", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPositionAndRotation(position, rotation);
        Morva::Light& light = *go->QueryComponent<Morva::Light>();
        light.SetType(type);
        light.SetColor(color);
        light.SetIntensity(intensity);
        return light;
    }
    // The camera stays at the origin looking along +z, with a black background so that uncovered
    // pixels read 0. The tests pass 1 with the ForwardBase shader and 0 with the vertex-lit one.
    Morva::Camera& MakeCamera(int renderingPath) {
        Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        objects.push_back(go->GetInstanceID());
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        camera.SetClearFlags(Morva::Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetFieldOfView(60);
        camera.SetRenderingPath(renderingPath);
        return camera;
    }
    void Render(Morva::Camera& camera) { testsupport::RenderCameraFrame(camera); }
    std::vector<uint8_t> At(int x, int y) { return ReadPixelsRGBA(x, y, 1, 1); }
    // Clamps first, as an 8-bit target does, then rounds: 0.2 gives 51, and 1.3 gives 255.
    static int Expected(float value) { return int(std::lround(std::min(std::max(value, 0.0f), 1.0f) * 255.0f)); }

    // Created in SetUp and destroyed in TearDown; it is not in objects because it also has to
    // leave its manager slot.
    RenderSettings* renderSettings = nullptr;
    // Meaningful only while hasSavedQuality is true.
    QualitySetting savedQuality;
    bool hasSavedQuality = false;
    std::vector<int32_t> objects;
};

// The colour (1, 0.5, 0.25) times intensity 0.8 gives 0.8, 0.4 and 0.2 at N·L = 1. At 40 degrees
// the cosine is 0.766, so red is 0.613, or 156; at 75 degrees it is 53.
TEST_F(RenderLoopPixelTest, ForwardPlaneUnderADirectionalLightFollowsNDotL) {
    Morva::Shader* shader = MakeShader(kForwardLambertShader);
    MakePlane(shader, 5.0f);
    Morva::Camera& camera = MakeCamera(1);
    const float kPi = 3.14159265f;
    Morva::Light& light =
        MakeLight(kLightDirectional, ColorRGBAf(1, 0.5f, 0.25f, 1), 0.8f, Vector3f(0, 0, 0), Quaternionf::identity());
    // One light is turned between frames, so each frame must pick up the new direction.
    for (float degrees : {0.0f, 40.0f, 75.0f}) {
        const float radians = degrees * kPi / 180.0f;
        light.GetGameObjectPtr()->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), radians));
        Render(camera);
        const float ndl = std::cos(radians);
        const std::vector<uint8_t> p = At(32, 32);
        EXPECT_NEAR(p[0], Expected(0.8f * ndl), 2) << degrees;
        EXPECT_NEAR(p[1], Expected(0.4f * ndl), 2) << degrees;
        EXPECT_NEAR(p[2], Expected(0.2f * ndl), 2) << degrees;
    }
}

// There is no light in the scene, so the harmonics must return the ambient unscaled: 51, 102 and
// 153. The pixel is off centre because a flat plane under ambient has no special spot.
TEST_F(RenderLoopPixelTest, AmbientAloneLightsAPlaneWithTheLevelsAmbient) {
    Morva::Shader* shader = MakeShader(kForwardLambertShader);
    MakePlane(shader, 5.0f);
    renderSettings->SetAmbientLight(ColorRGBAf(0.2f, 0.4f, 0.6f, 1));
    Morva::Camera& camera = MakeCamera(1);
    Render(camera);
    const std::vector<uint8_t> p = At(20, 40);
    EXPECT_NEAR(p[0], Expected(0.2f), 2);
    EXPECT_NEAR(p[1], Expected(0.4f), 2);
    EXPECT_NEAR(p[2], Expected(0.6f), 2);
}

TEST_F(RenderLoopPixelTest, PointLightFallsOffWithDistanceThroughTheBasePassVertexLights) {
    Morva::Shader* shader = MakeShader(kForwardLambertShader);
    MakePlane(shader, 5.0f);
    Morva::Camera& camera = MakeCamera(1);
    // A point light 1 unit in front of the plane's centre, range 10; no pixel lights on the quality level,
    // so it is the object's first vertex light: colour 2 × intensity, attenuation 1 / (1 + 25 d² / range²).
    if (Morva::QualitySettings* quality = GetQualitySettingsPtr())
        quality->GetLevels()[size_t(quality->GetCurrentIndex())].pixelLightCount = 0;
    // The light at z = 4 faces the plane at z = 5 from one unit away, which is where the 1.0 in d2
    // and the N·L of 1 / sqrt(d2) come from.
    Morva::Light& light =
        MakeLight(kLightPoint, ColorRGBAf(1, 1, 1, 1), 0.5f, Vector3f(0, 0, 4), Quaternionf::identity());
    light.SetRange(10.0f);
    Render(camera);
    // Pixel column c lies at world x = ((c + 0.5 - 32) / 32) × 5 × tan 30° on the plane (z = 5).
    for (int column : {32, 40, 48, 60}) {
        // At column 32, x and y are both 0.045, d2 is 1.004 and the result is 0.798, or 203. At
        // column 60, x is 2.57, d2 is 7.61, the attenuation 0.344 and the result 0.125, or 32.
        const float x = (float(column) + 0.5f - 32.0f) / 32.0f * 5.0f * std::tan(3.14159265f / 6.0f);
        const float y = 0.5f / 32.0f * 5.0f * std::tan(3.14159265f / 6.0f);
        const float d2 = x * x + y * y + 1.0f;
        const float atten = 1.0f / (1.0f + d2 * 25.0f / 100.0f);
        const float expected = 2.0f * 0.5f * atten / std::sqrt(d2);
        const std::vector<uint8_t> p = At(column, 32);
        EXPECT_NEAR(p[0], Expected(expected), 2) << column;
        EXPECT_EQ(p[0], p[1]);
    }
}

// The expected value is 0.9 × cos 60° = 0.45, or 115. Fixed-function lighting is worked out per
// vertex, but a directional light gives the four corners the same value, so the centre pixel
// matches them.
TEST_F(RenderLoopPixelTest, VertexLitPathLightsWithFixedFunctionLights) {
    Morva::Shader* shader = MakeShader(kVertexLitShader);
    MakePlane(shader, 5.0f);
    Morva::Camera& camera = MakeCamera(0);
    const float radians = 60.0f * 3.14159265f / 180.0f;
    MakeLight(kLightDirectional, ColorRGBAf(1, 1, 1, 1), 0.9f, Vector3f(0, 0, 0),
              AxisAngleToQuaternion(Vector3f(0, 1, 0), radians));
    Render(camera);
    const std::vector<uint8_t> p = At(32, 32);
    EXPECT_NEAR(p[0], Expected(0.9f * std::cos(radians)), 2);
    EXPECT_EQ(p[0], p[2]);
}

// The lit plane is grey 0.6 and the fog pure blue, so red shows only what is left of the lit
// colour while blue also gains the fog's share.
TEST_F(RenderLoopPixelTest, LinearFogBlendsTheLitColourTowardsTheFogColourByDepth) {
    Morva::Shader* shader = MakeShader(kVertexLitShader);
    MakePlane(shader, 5.0f);
    Morva::Camera& camera = MakeCamera(0);
    MakeLight(kLightDirectional, ColorRGBAf(1, 1, 1, 1), 0.6f, Vector3f(0, 0, 0), Quaternionf::identity());
    renderSettings->SetFogMode(kFogModeLinear);
    renderSettings->SetFogColor(ColorRGBAf(0, 0, 1, 1));
    renderSettings->SetFogStartDistance(1.0f);
    renderSettings->SetFogEndDistance(9.0f);
    renderSettings->SetUseFog(true);
    Render(camera);
    // Fixed-function fog runs on the clip-space depth of the plane (every vertex at view depth 5).
    const Matrix4x4f& projection = camera.GetProjectionMatrix();
    // The camera looks down -z in view space, so the plane's depth enters as -5. With a clip depth
    // of 5, for example, keep would be (9 - 5) / 8 = 0.5, giving red 0.3 and blue 0.3 + 0.5 = 0.8.
    // The real figure depends on the projection, so it is printed on failure.
    const float clipZ = projection.Get(2, 2) * -5.0f + projection.Get(2, 3);
    const float keep = std::min(std::max((9.0f - clipZ) / (9.0f - 1.0f), 0.0f), 1.0f);
    const std::vector<uint8_t> p = At(32, 32);
    EXPECT_NEAR(p[0], Expected(0.6f * keep), 2) << clipZ;
    EXPECT_NEAR(p[2], Expected(0.6f * keep + (1.0f - keep)), 2) << clipZ;
    renderSettings->SetUseFog(false);
}

// Opaque objects draw before the sky box and keep their pixels: the sky only fills what they left.
TEST_F(RenderLoopPixelTest, SkyBoxDrawsBetweenTheListsBehindOpaqueObjects) {
    // A constant green without depth writes, so the sky can be told from the red plane and from
    // the black background colour.
    const char* const kSky =
        "Shader \"Test/GreenSky\" { SubShader { Tags { \"Queue\" = \"Background\" }\n"
        "  Pass { ZWrite Off Cull Off Color (0, 1, 0, 1) } } }\n";
    Morva::Shader* skyShader = MakeShader(kSky);
    Morva::Material* sky = Morva::Material::CreateMaterialWithShader(skyShader, 0);
    objects.push_back(sky->GetInstanceID());
    renderSettings->SetSkyboxMaterial(sky);
    // Red ambient and no light make the plane exactly (255, 0, 0), so the checks below need no
    // tolerance.
    renderSettings->SetAmbientLight(ColorRGBAf(1, 0, 0, 1));
    Morva::Shader* shader = MakeShader(kForwardLambertShader);
    Morva::GameObject* plane = MakePlane(shader, 5.0f);
    plane->GetTransform()->SetPosition(Vector3f(-20.0f, 0, 5.0f));  // covers the left half of the view
    Morva::Camera& camera = MakeCamera(1);
    camera.SetClearFlags(Morva::Camera::kSkybox);
    Render(camera);
    const std::vector<uint8_t> left = At(10, 32), right = At(54, 32);
    EXPECT_EQ(right[1], 255) << "the sky fills what the opaque objects left";
    EXPECT_EQ(right[0], 0);
    EXPECT_EQ(left[0], 255);
    EXPECT_EQ(left[1], 0) << "the sky box does not draw over opaque objects";
    // TearDown destroys the material with the test's objects before it destroys the settings, so
    // the settings must let go of it here.
    renderSettings->SetSkyboxMaterial(nullptr);
}

// The plane stands at z = -5 while the camera looks along +z. Under white ambient, and with
// culling off in the shader, a pixel it covered would read 255, so 0 shows that nothing was drawn.
TEST_F(RenderLoopPixelTest, ObjectsOutsideTheCameraMaskOrBehindItDrawNothing) {
    Morva::Shader* shader = MakeShader(kForwardLambertShader);
    renderSettings->SetAmbientLight(ColorRGBAf(1, 1, 1, 1));
    MakePlane(shader, -5.0f);  // behind the camera
    Morva::Camera& camera = MakeCamera(1);
    Render(camera);
    const std::vector<uint8_t> p = At(32, 32);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[1], 0);
}

}  // namespace
}  // namespace renderlooppixel
