/*
 * Checks lighting on the CPU side with a null graphics device: light components, culling,
 * per-object light lists, spherical harmonics, fog, skybox choice, lightmaps and light probes. The
 * base fixture starts the object model and the device, records the instance ids of what its
 * helpers create, and destroys those objects after the test, expecting an empty light manager. Two
 * derived fixtures add a camera-based cull and hand-filled active lights. Results are read back
 * through getters, the device's builtin shader vectors, the global keyword set and captured log
 * messages. The probe tests need no engine state and run without a fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Camera/BuiltinTextures.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Shaders/runtime/PassState.h"
#include "Runtime/Shaders/runtime/ShaderKeywords.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/PlayerSetup.h"

namespace cameratest {
void RegisterCameraTestClasses();
}  // namespace cameratest

namespace lightingtest {

// Collects log messages while an instance is in scope. The callbacks and the message list are
// shared by the whole process, so use one instance at a time: a second would empty the first one's
// list, and its destructor would end the capture for both.
class LightingLogCapture {
  public:
    LightingLogCapture() {
        // The list outlives each instance, so it is emptied here; otherwise messages from an
        // earlier test would add to this test's counts.
        Messages().clear();
        SetLogMessageCallback(&Keep);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
    }
    ~LightingLogCapture() {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
    }
    // Counts messages that contain the text, not occurrences, so a message holding it twice adds
    // one. Because it matches substrings, a test can pass just the stable part of a message.
    size_t Count(const std::string& text) const {
        size_t n = 0;
        for (const std::string& m : Messages())
            if (m.find(text) != std::string::npos) ++n;
        return n;
    }
    // A function-local static, because the log callback is a plain function pointer and has no
    // instance in which to store messages.
    static std::vector<std::string>& Messages() {
        static std::vector<std::string> messages;
        return messages;
    }

  private:
    static void Keep(const std::string& message, std::string*, std::string*, int, std::string*, int*, uint32_t, int) {
        Messages().push_back(message);
    }
};

// The object model starts once per process: whichever suite starts it registers what every suite of
// this executable needs (the render-loop suite's materials and shaders among them).
void RegisterLightingTestClasses() { cameratest::RegisterCameraTestClasses(); }

// An unknown name gives NAN, which compares unequal to every number, so a misspelt or unregistered
// vector fails the caller's expectation instead of reading some other slot. The lane is not range
// checked and must be 0 to 3.
float BuiltinVector(const char* name, int lane) {
    int index = -1;
    if (!BuiltinShaderParams::FindVector(name, &index) || index < 0) return NAN;
    return GetGfxDevice().GetBuiltinParamValues().GetVectorParam(index)[lane];
}

bool KeywordOn(const char* name) { return IsKeywordEnabled(GetGlobalKeywords(), ShaderKeyword::Create(name)); }

// Base fixture for tests that need live engine objects. Anything made through its helpers belongs
// to the fixture, so tests keep plain references and don't destroy these objects themselves.
class LightingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&RegisterLightingTestClasses);
        InstallNullGfxDevice();
        InitBuiltinTextures();
        // A fatal failure here makes googletest skip the test body, which matters because TearDown
        // and many of the tests dereference the manager without checking it.
        ASSERT_NE(GetLightManagerPtr(), nullptr) << "the render settings' class callbacks create the light manager";
    }
    // Objects are looked up by instance id, so one that is already gone is skipped instead of
    // being destroyed through a stale pointer. Since the list is emptied afterwards, a test may
    // call this itself between cases and googletest's own later call finds nothing left to
    // destroy.
    void TearDown() override {
        for (int32_t id : objects)
            if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object);
        objects.clear();
        // Catches a light that stays registered after its object was destroyed, which would
        // otherwise disturb the light counts of the next test.
        EXPECT_EQ(GetLightManager().GetLightCount(), 0);
    }
    // Creates a light on its own game object. The id recorded is the game object's, so destroying
    // it takes the light along. The component is enabled from creation and so is already
    // registered when its type is set. The returned reference holds until TearDown.
    Morva::Light& NewLight(int type, const Vector3f& position = Vector3f(0, 0, 0)) {
        Morva::GameObject* go = CreateGameObject("light", "Transform", "Light", nullptr);
        objects.push_back(go->GetInstanceID());
        go->GetTransform()->SetPosition(position);
        Morva::Light& light = *go->QueryComponent<Morva::Light>();
        light.SetType(type);
        return light;
    }
    // For objects that stand alone without a game object, such as settings, textures or a
    // deserialization target. Reset gives them default values before the test touches them.
    template <class T>
    T* NewObject() {
        T* object = CreateObject<T>();
        object->Reset();
        objects.push_back(object->GetInstanceID());
        return object;
    }
    Morva::Texture2D* NewTexture(int width, int height) {
        Morva::Texture2D* texture = NewObject<Morva::Texture2D>();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
        texture->UpdateImageData();
        return texture;
    }
    std::vector<int32_t> objects;
};

// --- Light component -----------------------------------------------------------------------------------

TEST_F(LightingTest, FreshLightHasTheDocumentedDefaultsAndRegistersWhileEnabled) {
    Morva::Light& light = NewLight(kLightPoint);
    light.Reset();
    EXPECT_EQ(light.GetType(), kLightPoint);
    EXPECT_EQ(light.GetColor().r, 1.0f);
    EXPECT_EQ(light.GetColor().a, 1.0f);
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light.GetLightmappingMode(), kLightmappingAuto);
    const ShadowSettings& shadows = light.GetShadowSettings();
    EXPECT_EQ(shadows.m_Type, kLightShadowsNone);
    EXPECT_EQ(shadows.m_Resolution, -1);
    EXPECT_EQ(shadows.m_Strength, 1.0f);
    EXPECT_FLOAT_EQ(shadows.m_Bias, 0.05f);
    EXPECT_EQ(shadows.m_Softness, 4.0f);
    EXPECT_EQ(shadows.m_SoftnessFade, 1.0f);
    light.Precalc();
    // These are the cotangent and the inverse cosine of half the default spot angle: for 30
    // degrees the half is 15, giving 3.732 and 1.0353. Precalc is called first because both are
    // derived values.
    EXPECT_NEAR(light.GetCotanHalfSpotAngle(), 3.7320508f, 1e-5f);
    EXPECT_NEAR(light.GetInvCosHalfSpotAngle(), 1.0352762f, 1e-6f);

    EXPECT_EQ(GetLightManager().GetAllLights(), std::vector<Morva::Light*>{&light});
    light.SetEnabled(false);
    EXPECT_EQ(GetLightManager().GetLightCount(), 0);
    light.SetEnabled(true);
    Morva::Light& second = NewLight(kLightDirectional);
    // A light that registers again moves to the end.
    light.SetEnabled(false);
    light.SetEnabled(true);
    EXPECT_EQ(GetLightManager().GetAllLights(), (std::vector<Morva::Light*>{&second, &light}));
    EXPECT_EQ(GetLightManager().GetLightsOfTypeInLayer(kLightDirectional, 0), std::vector<Morva::Light*>{&second});
    // The query takes a layer index while the mask holds one bit per layer. Clearing bit 0 hides
    // the light from layer 0 although it is still enabled and registered.
    second.SetCullingMask(~1u);
    EXPECT_TRUE(GetLightManager().GetLightsOfTypeInLayer(kLightDirectional, 0).empty());
}

TEST_F(LightingTest, CheckConsistencyClampsSettingsAndDropsCookiesOfTheWrongShape) {
    // The first five numbers are inputs and the last five the values expected after the clamp. The
    // rows go below the limits, above them and within them, which gives angle 1 to 179, range from
    // 0, bias 0 to 10, softness 1 to 8 and fade 0.1 to 5. The range has no upper limit tested.
    struct Case {
        float spotAngle, range, bias, softness, fade;
        float expectAngle, expectRange, expectBias, expectSoftness, expectFade;
    };
    const Case cases[] = {
        {0.0f, -5.0f, -1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f},
        {200.0f, 3.0f, 11.0f, 9.0f, 6.0f, 179.0f, 3.0f, 10.0f, 8.0f, 5.0f},
        {45.0f, 1.0f, 0.5f, 2.0f, 1.0f, 45.0f, 1.0f, 0.5f, 2.0f, 1.0f},
    };
    Morva::Light& light = NewLight(kLightSpot);
    for (const Case& c : cases) {
        light.SetSpotAngle(c.spotAngle);
        light.SetRange(c.range);
        // The reference is taken before CheckConsistency and read after it, so it has to refer to
        // the light's own settings and not to a copy.
        ShadowSettings& shadows = light.GetShadowSettingsForEdit();
        shadows.m_Bias = c.bias;
        shadows.m_Softness = c.softness;
        shadows.m_SoftnessFade = c.fade;
        light.CheckConsistency();
        EXPECT_EQ(light.GetSpotAngle(), c.expectAngle);
        EXPECT_EQ(light.GetRange(), c.expectRange);
        EXPECT_EQ(shadows.m_Bias, c.expectBias);
        EXPECT_EQ(shadows.m_Softness, c.expectSoftness);
        EXPECT_FLOAT_EQ(shadows.m_SoftnessFade, c.expectFade);
    }

    LightingLogCapture log;
    // Twice as wide as high, so the spot light drops it and logs once. The square texture that
    // follows is kept and must not raise the count.
    Morva::Texture2D* oblong = NewTexture(128, 64);
    light.SetCookie(PPtr<Morva::Texture>(oblong));
    light.CheckConsistency();
    EXPECT_TRUE(light.GetCookie().IsNull());
    EXPECT_EQ(log.Count("Spotlight cookies must be square (width and height must be equal)"), 1u);

    Morva::Texture2D* square = NewTexture(64, 64);
    light.SetCookie(PPtr<Morva::Texture>(square));
    light.CheckConsistency();
    EXPECT_EQ(light.GetCookie().GetInstanceID(), square->GetInstanceID());
    // A 2D cookie on a point light goes without a message.
    light.SetType(kLightPoint);
    light.CheckConsistency();
    EXPECT_TRUE(light.GetCookie().IsNull());
    // Still the one message from the oblong cookie, which shows that the point light dropped its
    // cookie silently.
    EXPECT_EQ(log.Count("Spotlight cookies"), 1u);
}

TEST_F(LightingTest, DerivedBlockFollowsTypeAndCookie) {
    Morva::Light& point = NewLight(kLightPoint);
    EXPECT_EQ(point.GetLightKeyword(), kLightKeywordPoint);
    EXPECT_EQ(point.GetLightMatrixKind(), kLightMatrixPoint);
    ASSERT_NE(GetAttenuationTexture(), nullptr);
    EXPECT_EQ(point.GetAttenuationTextureID(), GetAttenuationTexture()->GetInstanceID());

    Morva::Light& directional = NewLight(kLightDirectional);
    EXPECT_EQ(directional.GetLightKeyword(), kLightKeywordDirectional);
    EXPECT_EQ(directional.GetLightMatrixKind(), kLightMatrixNone);
    EXPECT_EQ(directional.GetAttenuationTextureID(), 0);
    Morva::Texture2D* cookie = NewTexture(32, 32);
    directional.SetCookie(PPtr<Morva::Texture>(cookie));
    // No CheckConsistency or Precalc call comes in between: setting the cookie must by itself
    // refresh the derived keyword and put the cookie in place of the attenuation texture.
    EXPECT_EQ(directional.GetLightKeyword(), kLightKeywordDirectionalCookie);
    EXPECT_EQ(directional.GetAttenuationTextureID(), cookie->GetInstanceID());

    // The light keyword clears the other four light bits.
    ShaderKeywordSet& keywords = GetGlobalKeywords();
    // Turns on all five light keyword bits in the live global set, so that a SetLightKeyword which
    // merely added its own bit would leave the others on and fail the comparison.
    keywords |= 0x1F;
    point.SetLightKeyword();
    EXPECT_EQ(keywords & 0x1F, ShaderKeywordSet(1) << kLightKeywordPoint);

    // Shadow type changes leave the derived block alone.
    point.SetShadowType(kLightShadowsSoft);
    EXPECT_EQ(point.GetLightKeyword(), kLightKeywordPoint);

    // Final colour: rgb and alpha times intensity (gamma project: no conversion).
    point.SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.5f));
    point.SetIntensity(2.0f);
    // With intensity 2, red 0.5 becomes 1, green 0.25 becomes 0.5 and alpha 0.5 becomes 1. Alpha
    // is scaled too, which is why the colour was given an alpha other than 1.
    EXPECT_EQ(point.GetFinalColor().r, 1.0f);
    EXPECT_EQ(point.GetFinalColor().g, 0.5f);
    EXPECT_EQ(point.GetFinalColor().a, 1.0f);
    // In a linear project 0.5 converts to about 0.214, which intensity 2 makes 0.428.
    EXPECT_NEAR(LightingGammaToLinear(0.5f) * 2.0f, 0.428f, 1e-3f);
}

TEST_F(LightingTest, LightMatricesAndFixedFunctionRecord) {
    Morva::Light& spot = NewLight(kLightSpot, Vector3f(1, 2, 3));
    spot.SetRange(4.0f);
    spot.SetSpotAngle(90.0f);
    Matrix4x4f matrix;
    // The light is not rotated, so the test point lies at (0, 0, 2) in light space. Dividing by
    // the range of 4 gives z' = 0.5.
    spot.SetLightMatrix(spot.GetWorldToLocalMatrix(), matrix);
    // A point on the axis at distance 2: z' = 0.5, w' = 2 tan(45°) z' = 1.
    Vector4f p;
    const Vector3f q(1, 2, 5);
    // Multiplies the matrix by (q, 1) by hand. Writing through the address of p.x relies on the
    // vector's four floats lying next to each other in the order x, y, z, w.
    for (int row = 0; row < 4; ++row)
        (&p.x)[row] =
            matrix.Get(row, 0) * q.x + matrix.Get(row, 1) * q.y + matrix.Get(row, 2) * q.z + matrix.Get(row, 3);
    EXPECT_NEAR(p.z, 0.5f, 1e-5f);
    EXPECT_NEAR(p.w, 1.0f, 1e-5f);

    // Asking for the record builds it and marks the cache valid. The colour change further down
    // must invalidate it, or the fixed-function path would go on using the old colour.
    const VertexLightData& record = spot.GetFixedFunctionRecord();
    EXPECT_TRUE(spot.IsFixedFunctionCacheValid());
    EXPECT_EQ(record.type, kLightSpot);
    EXPECT_EQ(record.position[2], 3.0f);
    EXPECT_EQ(record.spotDirection[2], 1.0f);
    // The quadratic term is 25 divided by the squared range: 25 / (4 * 4) = 1.5625.
    EXPECT_FLOAT_EQ(record.quadAtten, 25.0f / 16.0f);
    EXPECT_EQ(record.spotAngle, 90.0f);
    spot.SetColor(ColorRGBAf(1, 0, 0, 1));
    EXPECT_FALSE(spot.IsFixedFunctionCacheValid());

    Morva::Light& directional = NewLight(kLightDirectional);
    const VertexLightData& d = directional.GetFixedFunctionRecord();
    // The light sits at the origin, yet z is 1: for a directional light the position slot carries
    // a direction instead of a place. Attenuation is 0 because distance plays no part, and a spot
    // angle of -1 marks a light without a cone.
    EXPECT_EQ(d.position[2], 1.0f);
    EXPECT_EQ(d.quadAtten, 0.0f);
    EXPECT_EQ(d.spotAngle, -1.0f);
    Matrix4x4f untouched;
    // The zeroed matrix acts as a marker: had the call written even an identity matrix, element
    // (0, 0) would no longer be 0.
    untouched.SetZero();
    directional.SetLightMatrix(directional.GetWorldToLocalMatrix(), untouched);
    EXPECT_EQ(untouched.Get(0, 0), 0.0f) << "a directional light without cookie writes no matrix";

    EXPECT_NEAR(LightAttenuationCurve(0.0f), 1.0f, 1e-6f);
    // At 0.5 the value is 1 / (1 + 25 * 0.5) = 1 / 13.5, so the factor 25 applies to the argument
    // itself and not to its square. At 1 that formula alone would give 1 / 26, but 0 is expected:
    // the curve is brought down to zero at the end of the range and stays there beyond it.
    EXPECT_NEAR(LightAttenuationCurve(0.5f), 1.0f / 13.5f, 1e-6f);
    EXPECT_NEAR(LightAttenuationCurve(1.0f), 0.0f, 1e-5f);
    EXPECT_EQ(LightAttenuationCurve(1.5f), 0.0f);
}

// --- Light culling ----------------------------------------------------------------------------------------

class LightCullTest : public LightingTest {
  protected:
    // A camera at the origin looking down +Z with the default 0.3 .. 1000 planes.
    SceneCullingParameters Parameters() {
        // The camera lives just long enough to compute its culling parameters, which are returned
        // by value. It is destroyed here and so is not added to the fixture's object list.
        Morva::GameObject* go = CreateGameObject("camera", "Transform", "Camera", nullptr);
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        camera.Reset();
        SceneCullingParameters parameters;
        camera.CalculateCullingParameters(parameters);
        DestroyObjectImmediate(go);
        return parameters;
    }
    // The view direction and clip distances repeat by hand what the default camera in Parameters()
    // uses. Change both together, or the frustum planes and the near-plane test would describe
    // different views.
    void Cull(ActiveLights& out) {
        const SceneCullingParameters parameters = Parameters();
        LightCullContext context;
        context.viewDirection = Vector3f(0, 0, 1);
        context.nearClip = 0.3f;
        context.farClip = 1000.0f;
        context.shadowDistance = 50.0f;
        CullLights(context, parameters, out);
    }
    // A point `outside` units beyond the frustum's left plane, level with the camera, 100 units ahead.
    Vector3f OutsideLeftPlane(float outside) {
        // Plane 0 is the left one and its normal points into the frustum. Subtracting the normal
        // times the signed distance drops the point onto the plane, and subtracting it again times
        // `outside` moves it out by that many units.
        const Morva::Plane left = Parameters().cullingPlanes[0];
        const Vector3f ahead(0, 0, 100);
        const Vector3f onPlane = ahead - left.normal * left.GetDistanceToPoint(ahead);
        return onPlane - left.normal * outside;
    }
};

TEST_F(LightCullTest, MainLightIsTheBrightestEligibleDirectionalLight) {
    struct Case {
        const char* what;
        float brightA, brightB;
        int shadowsB, modeB;
        bool expectB;
    };
    // Light a is registered first, so the tie in row two goes to it. In row three b has half the
    // brightness, but its shadows multiply it by 16: 0.5 * 16 = 8 beats 1. In row four b is ten
    // times as bright and still loses, because a light marked not important cannot become the main
    // light.
    const Case cases[] = {
        {"brighter wins", 0.5f, 1.0f, kLightShadowsNone, kLightRenderAuto, true},
        {"equal: first registered", 1.0f, 1.0f, kLightShadowsNone, kLightRenderAuto, false},
        {"shadowed half brightness wins (x16)", 1.0f, 0.5f, kLightShadowsHard, kLightRenderAuto, true},
        {"not important never main", 0.1f, 1.0f, kLightShadowsNone, kLightRenderNotImportant, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Morva::Light& a = NewLight(kLightDirectional);
        Morva::Light& b = NewLight(kLightDirectional);
        a.SetIntensity(c.brightA);
        b.SetIntensity(c.brightB);
        b.SetShadowType(c.shadowsB);
        b.SetRenderMode(c.modeB);
        ActiveLights lights;
        Cull(lights);
        ASSERT_EQ(lights.lights.size(), 2u);
        EXPECT_EQ(lights.numDirLights, 2);
        EXPECT_TRUE(lights.hasMainLight);
        // The main light is expected at the front of the list, whatever the registration order
        // was.
        EXPECT_EQ(lights.lights[0].light, c.expectB ? &b : &a);
        EXPECT_EQ(lights.lights[0].screenRect[2], 1.0f);
        // Destroys this case's two lights. Without it the next case would see four lights, and the
        // older ones would win ties because they registered first.
        TearDown();
    }
    // No main light when the only directional light is black.
    Morva::Light& black = NewLight(kLightDirectional);
    // A black directional light still passes the cull and is counted; it just doesn't qualify as
    // main light. So hasMainLight has to be checked, not the directional count.
    black.SetColor(ColorRGBAf(0, 0, 0, 1));
    ActiveLights lights;
    Cull(lights);
    EXPECT_EQ(lights.numDirLights, 1);
    EXPECT_FALSE(lights.hasMainLight);
}

TEST_F(LightCullTest, SkippedLightsAndOffScreenFades) {
    LightingLogCapture log;
    // Eight lights are created in this test and two survive. Area type, very low intensity,
    // baked-only lighting, an empty culling mask, too great a distance outside the frustum and an
    // unknown type each remove one.
    NewLight(kLightArea, Vector3f(0, 0, 10));
    Morva::Light& dim = NewLight(kLightPoint, Vector3f(0, 0, 10));
    dim.SetIntensity(0.005f);
    Morva::Light& baked = NewLight(kLightPoint, Vector3f(0, 0, 10));
    // The light is given both the baked-only mode and the flag saying that it really was baked, so
    // its contribution is already in the lightmaps.
    baked.SetActuallyLightmapped(true);
    baked.SetLightmappingMode(kLightmappingBakedOnly);
    Morva::Light& masked = NewLight(kLightPoint, Vector3f(0, 0, 10));
    masked.SetCullingMask(0);
    Morva::Light& onScreen = NewLight(kLightPoint, Vector3f(0, 0, 10));
    onScreen.SetRange(2.0f);
    // 1.5 radii outside a frustum plane fades to 0.5; 2 radii drops the light.
    Morva::Light& faded = NewLight(kLightPoint, OutsideLeftPlane(3.0f));
    faded.SetRange(2.0f);
    Morva::Light& dropped = NewLight(kLightPoint, OutsideLeftPlane(4.2f));
    // 4.2 units at range 2 is 2.1 radii, just past the cut-off. The light before it is 3 units
    // out, 1.5 radii, halfway between full strength at 1 radius and nothing at 2, hence its fade
    // of 0.5.
    dropped.SetRange(2.0f);
    Morva::Light& odd = NewLight(kLightPoint, Vector3f(0, 0, 10));
    odd.SetType(7);
    ActiveLights lights;
    Cull(lights);
    ASSERT_EQ(lights.lights.size(), 2u);
    EXPECT_EQ(lights.numPointLights, 1);
    // Off-screen point lights are counted apart from numPointLights but share the same list, after
    // the on-screen one. Their screen rectangle is empty, so its element 2 is 0.
    EXPECT_EQ(lights.numOffScreenPointLights, 1);
    EXPECT_EQ(lights.lights[0].light, &onScreen);
    EXPECT_FALSE(lights.lights[0].offScreen);
    EXPECT_GT(lights.lights[0].screenRect[2], 0.0f);
    EXPECT_TRUE(lights.lights[0].intersectsNear == false);
    EXPECT_EQ(lights.lights[1].light, &faded);
    EXPECT_TRUE(lights.lights[1].offScreen);
    EXPECT_NEAR(lights.lights[1].fade, 0.5f, 1e-3f);
    EXPECT_EQ(lights.lights[1].screenRect[2], 0.0f);
    EXPECT_EQ(log.Count("Unsupported light type"), 1u);
}

// --- Per-object lights ------------------------------------------------------------------------------------

class ObjectLightsTest : public LightingTest {
  protected:
    // Three auto point lights at the object's centre with importances 3, 2 and 1.
    void MakeLights(ActiveLights& lights, std::vector<Morva::Light*>& sources) {
        // The brightnesses are deliberately out of order: index 0 has 1, index 1 has 3 and index 2
        // has 2. Code that kept the input order instead of sorting by importance would fail. The
        // entries are filled by hand without running the cull, so no main light is set.
        for (float intensity : {1.0f, 3.0f, 2.0f}) {
            Morva::Light& light = NewLight(kLightPoint);
            light.SetIntensity(intensity);
            sources.push_back(&light);
            ActiveLight active;
            active.light = &light;
            active.type = kLightPoint;
            active.cullingMask = 0xFFFFFFFFu;
            active.screenLit = true;
            lights.lights.push_back(active);
        }
        lights.numPointLights = 3;
    }
};

TEST_F(ObjectLightsTest, PixelLightCountTwoFadesTheLastPixelLightIntoTheVertexLights) {
    ActiveLights lights;
    std::vector<Morva::Light*> sources;
    MakeLights(lights, sources);
    const int indices[3] = {0, 1, 2};
    RenderNode node;
    std::vector<uint8_t> buffer;
    // The lights sort to 3, 2, 1. With a pixel light count of 2 the first two become pixel lights,
    // and the second of them is blended out towards the first light that missed the cut. What it
    // loses as a pixel light is made up by its copy among the vertex lights, so three sources give
    // two pixel and two vertex entries.
    const size_t offset = SetupObjectLights(buffer, indices, 3, lights, node, false, false, false, 2, false,
                                            ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
    // The setup functions return an offset because the blocks share one byte buffer. A later setup
    // call may grow the buffer and move its contents, so a block reference must not be used after
    // the next call; each one here is read completely before that.
    const ForwardLightsBlock& block = GetForwardLightsBlock(buffer, offset);
    EXPECT_EQ(block.mainLight, nullptr);
    ASSERT_EQ(block.pixelLightCount, 2);
    ASSERT_EQ(block.vertexLightCount, 2);
    EXPECT_EQ(block.GetPixelLights()[0]->light, sources[1]);
    EXPECT_EQ(block.GetPixelLights()[1]->light, sources[2]);
    // The gap to the next light divided by the gap from the brightest to that light: 1 / 2.001,
    // about 0.4998. The small constant keeps the divisor above zero when all the lights are
    // equally important.
    EXPECT_NEAR(block.lastPixelLightFade, (2.0f - 1.0f) / (3.0f - 1.0f + 0.001f), 1e-6f);
    EXPECT_EQ(block.GetVertexLights()[0]->light, sources[2]) << "the faded pixel light is copied";
    EXPECT_EQ(block.GetVertexLights()[1]->light, sources[0]);
    EXPECT_EQ(block.lastVertexLightFade, 1.0f);
    // Just the ambient term: 0.2 times 2 * sqrt(pi), about 0.709. All the lights found a place as
    // pixel or vertex lights, so none was added to the harmonics.
    EXPECT_NEAR(block.sh[0][0], 0.2f * 3.5449078f, 1e-6f);

    // Pixel light count 1: the first light fills the last slot at position 0 and nothing fades.
    const size_t second =
        SetupObjectLights(buffer, indices, 3, lights, node, false, false, false, 1, false, ColorRGBAf(0, 0, 0, 1));
    // The block starts with data that includes light pointers, so its offset has to be a multiple
    // of 8 whatever was written to the buffer before it.
    EXPECT_EQ(second % 8, 0u);
    const ForwardLightsBlock& one = GetForwardLightsBlock(buffer, second);
    EXPECT_EQ(one.pixelLightCount, 1);
    // One pixel and two vertex lights add up to the three sources: without a fade there is no
    // copy.
    EXPECT_EQ(one.vertexLightCount, 2);
    EXPECT_EQ(one.lastPixelLightFade, 1.0f);
    EXPECT_EQ(one.lastVertexLightFade, 1.0f);

    // Lightmapped objects take no vertex or harmonics lights.
    const size_t baked =
        SetupObjectLights(buffer, indices, 3, lights, node, true, false, false, 1, false, ColorRGBAf(0, 0, 0, 1));
    EXPECT_EQ(GetForwardLightsBlock(buffer, baked).vertexLightCount, 0);
}

TEST_F(ObjectLightsTest, RenderModesOverrideThePixelLightCount) {
    ActiveLights lights;
    std::vector<Morva::Light*> sources;
    MakeLights(lights, sources);
    lights.lights[0].renderMode = kLightRenderImportant;     // intensity 1
    lights.lights[1].renderMode = kLightRenderNotImportant;  // intensity 3
    const int indices[3] = {0, 1, 2};
    RenderNode node;
    std::vector<uint8_t> buffer;
    const size_t offset =
        SetupObjectLights(buffer, indices, 3, lights, node, false, false, false, 0, false, ColorRGBAf(0, 0, 0, 1));
    const ForwardLightsBlock& block = GetForwardLightsBlock(buffer, offset);
    // The count allows no pixel lights, yet the important light gets a pixel slot. The brightest
    // light is marked not important and goes to the vertex lights with the remaining automatic
    // one.
    ASSERT_EQ(block.pixelLightCount, 1);
    EXPECT_EQ(block.GetPixelLights()[0]->light, sources[0]);
    ASSERT_EQ(block.vertexLightCount, 2);
    // The order of the two is left open. What matters is that the important light was not faded
    // and therefore not copied into this list.
    for (int i = 0; i < 2; ++i) EXPECT_NE(block.GetVertexLights()[i]->light, sources[0]);

    // Vertex-lit only objects keep every light as a vertex light, most important first.
    const size_t vertexOnly =
        SetupObjectLights(buffer, indices, 3, lights, node, false, false, true, 4, false, ColorRGBAf(0, 0, 0, 1));
    const ForwardLightsBlock& v = GetForwardLightsBlock(buffer, vertexOnly);
    EXPECT_EQ(v.pixelLightCount, 0);
    ASSERT_EQ(v.vertexLightCount, 3);
    // The important light comes first although it is the dimmest, so render mode outranks
    // intensity when sorting. The pixel light count of 4 has no effect on a vertex-lit object.
    EXPECT_EQ(v.GetVertexLights()[0]->light, sources[0]);
    // Ambient is black and all three lights fit into the vertex list, so nothing is left over for
    // the harmonics.
    EXPECT_EQ(v.sh[0][0], 0.0f);
    const size_t list = SetupVertexLitObjectLights(buffer, indices, 3, lights, node);
    EXPECT_EQ(GetVertexLitObjectLights(buffer, list).count, 3);
}

TEST_F(ObjectLightsTest, ObjectLightListsFollowMasksBoundsAndLightmapping) {
    ActiveLights lights;
    Morva::Light& sun = NewLight(kLightDirectional);
    Morva::Light& lamp = NewLight(kLightPoint, Vector3f(10, 0, 0));
    lamp.SetRange(2.0f);
    ActiveLight d;
    d.light = &sun;
    d.type = kLightDirectional;
    // The sun reaches layer 0 only. The table's `layers` value is a bit mask as well, so the row
    // with 2 (layer 1) leaves just the lamp.
    d.cullingMask = 1u;
    lights.lights.push_back(d);
    lights.numDirLights = 1;
    ActiveLight p;
    p.light = &lamp;
    p.type = kLightPoint;
    p.cullingMask = 0xFFFFFFFFu;
    p.lightmapping = kLightmappingAuto;
    // The lamp's box spans 8 to 12 on x and -2 to 2 on y and z, enclosing its sphere of radius 2.
    p.bounds = AABB(Vector3f(10, 0, 0), Vector3f(2, 2, 2));
    lights.lights.push_back(p);
    lights.numPointLights = 1;
    Matrix4x4f identity;
    struct Case {
        const char* what;
        Vector3f center;
        uint32_t layers;
        bool lightmapped, dual;
        int rendererType;
        std::vector<int> expect;
    };
    // Objects are boxes of half size 0.6. Centred at x 8.5, one reaches 9.1 and touches the lamp.
    // Centred at (7.5, 2.5, 2.5), its nearest corner (8.1, 1.9, 1.9) lies inside the lamp's box
    // but about 3.3 from its centre, outside the radius of 2. So a mesh rejects the lamp on the
    // sphere test, while a sprite, which stops at the box test, keeps it.
    const Case cases[] = {
        {"both reach", Vector3f(8.5f, 0, 0), 1u, false, false, kRendererMesh, {0, 1}},
        {"mask excludes the sun", Vector3f(8.5f, 0, 0), 2u, false, false, kRendererMesh, {1}},
        {"boxes apart", Vector3f(0, 0, 0), 1u, false, false, kRendererMesh, {0}},
        {"box corner outside the sphere", Vector3f(7.5f, 2.5f, 2.5f), 1u, false, false, kRendererMesh, {0}},
        {"sprites skip the sphere", Vector3f(7.5f, 2.5f, 2.5f), 1u, false, false, kRendererSprite, {0, 1}},
        {"lightmapped leaves auto lights out", Vector3f(8.5f, 0, 0), 1u, true, false, kRendererMesh, {0, 1}},
        {"dual keeps them", Vector3f(8.5f, 0, 0), 1u, true, true, kRendererMesh, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AABB local(Vector3f(0, 0, 0), Vector3f(0.6f, 0.6f, 0.6f));
        Matrix4x4f m;
        m.SetTranslate(c.center);
        std::vector<int> indices;
        // Each case works on its own copy, because the lightmapped cases change the sun's
        // lightmapping mode and that must not reach the following rows.
        ActiveLights copy = lights;
        if (c.lightmapped) copy.lights[0].lightmapping = c.dual ? kLightmappingAuto : kLightmappingRealtimeOnly;
        SetupObjectLightIndices(copy, AABB(c.center, local.GetExtent()), local, m, c.rendererType, c.layers,
                                c.lightmapped, c.dual, 1.0f, indices);
        std::vector<int> expect = c.expect;
        // Replaces the table's list for the lightmapped case without dual lightmaps. The automatic
        // lamp is taken to be in the lightmap already and is left out, while the sun was switched
        // to realtime only above and stays.
        if (c.lightmapped && !c.dual) expect = {0};
        EXPECT_EQ(indices, expect);
    }
    (void)identity;
}

TEST_F(LightingTest, HarmonicsOfADirectionalLightAndTheirShaderConstants) {
    Morva::Light& sun = NewLight(kLightDirectional);
    // Pointing straight down: the direction towards the light is +Y.
    sun.GetGameObjectPtr()->GetTransform()->SetRotation(Quaternionf(0.70710678f, 0, 0, 0.70710678f));
    // Tells the light about the new rotation before its direction is read.
    sun.TransformChanged();
    const Vector3f towards = sun.GetDirectionTowardsLight();
    ASSERT_NEAR(towards.y, 1.0f, 1e-5f);
    // Must start at zero, since AddLightToSH adds to what is there. The first index is the
    // coefficient, the second the colour channel.
    float sh[9][3] = {};
    AddLightToSH(AABB(), AABB(), 1.0f, sun, sh, 1.0f);
    // The light is white with intensity 1, so each expectation is this factor times a basis
    // function evaluated at (0, 1, 0). Coefficient 1 follows -y, 2 follows z and is 0, 6 uses z² -
    // 1/3 and so gives -1/3, and 8 uses x² - y² and so gives -1. Coefficient 0 comes to about
    // 1.668.
    const float v = 2.0f * 2.956793f;
    EXPECT_NEAR(sh[0][0], v * 0.2820948f, 1e-4f);
    EXPECT_NEAR(sh[1][1], -v * 0.48860252f, 1e-4f);
    EXPECT_NEAR(sh[2][2], 0.0f, 1e-4f);
    EXPECT_NEAR(sh[6][0], v * 0.9461747f * (-1.0f / 3.0f), 1e-4f);
    EXPECT_NEAR(sh[8][0], v * 0.54627424f * -1.0f, 1e-4f);

    float constants[7][4];
    CalculateSHConstants(sh, constants);
    const float a = 1.7724539f;
    const float k0 = 1.0f / (2.0f * a), k1 = std::sqrt(3.0f) / (3.0f * a);
    const float k4 = std::sqrt(15.0f) / (8.0f * a), k6 = std::sqrt(5.0f) / (16.0f * a);
    EXPECT_NEAR(constants[0][1], -k1 * sh[1][0], 1e-5f);
    // Coefficient 6 belongs to 3z² - 1 and is split over two constants: the -1 part is taken off
    // the constant term here, and the 3z² part appears in constants[3][2] with three times the
    // factor. Changing one without the other would shift the ambient level.
    EXPECT_NEAR(constants[0][3], k0 * sh[0][0] - k6 * sh[6][0], 1e-5f);
    EXPECT_NEAR(constants[3][2], 3.0f * k6 * sh[6][0], 1e-5f);
    EXPECT_NEAR(constants[6][0], k4 / 2.0f * sh[8][0], 1e-5f);
    EXPECT_EQ(constants[6][3], 1.0f);

    // The base pass without vertex lights clears VERTEXLIGHT_ON and zeroes _LightColor0.
    ForwardLightsBlock block = {};
    block.lastPixelLightFade = block.lastVertexLightFade = 1.0f;
    // The keyword is switched on first, so the check below proves that the base pass clears it and
    // not merely that nobody had set it.
    EnableKeyword(GetGlobalKeywords(), ShaderKeyword::Create("VERTEXLIGHT_ON"));
    SetupForwardBaseLights(block);
    EXPECT_FALSE(KeywordOn("VERTEXLIGHT_ON"));
    EXPECT_EQ(BuiltinVector("_LightColor0", 0), 0.0f);
    EXPECT_EQ(BuiltinVector("morva_SHC", 3), 1.0f);
}

// --- Render settings --------------------------------------------------------------------------------------

TEST_F(LightingTest, FogVectorsModeAndFogFactor) {
    RenderSettings* settings = NewObject<RenderSettings>();
    settings->ApplyFog();
    EXPECT_EQ(Tintora::GetGlobalFogMode(), kFogModeOff);
    // With fog off the vectors are still written, with far distances and zero density, so a shader
    // that reads them without a fog variant shows practically no fog.
    EXPECT_EQ(BuiltinVector("morva_FogStart", 0), 10000.0f);
    EXPECT_EQ(BuiltinVector("morva_FogEnd", 3), 20000.0f);
    EXPECT_EQ(BuiltinVector("morva_FogDensity", 1), 0.0f);
    EXPECT_EQ(settings->CalcFogFactor(100.0f), 0.0f);

    settings->SetFogMode(kFogModeLinear);
    settings->SetFogStartDistance(10.0f);
    settings->SetFogEndDistance(50.0f);
    // ApplyFog is not called again: the setters themselves have to pass the new values to the
    // device. Start and end are repeated in all four lanes.
    settings->SetUseFog(true);
    EXPECT_EQ(Tintora::GetGlobalFogMode(), kFogModeLinear);
    for (int lane = 0; lane < 4; ++lane) {
        EXPECT_EQ(BuiltinVector("morva_FogStart", lane), 10.0f);
        EXPECT_EQ(BuiltinVector("morva_FogEnd", lane), 50.0f);
    }
    EXPECT_EQ(BuiltinVector("morva_FogColor", 0), 0.5f);
    // The factor ignores the mode: density 0.01 at 100 is 1 - e^-1.
    EXPECT_NEAR(settings->CalcFogFactor(100.0f), 1.0f - std::exp(-1.0f), 1e-5f);

    settings->SetFogDensity(3.0f);
    settings->SetHaloStrength(-1.0f);
    settings->CheckConsistency();
    EXPECT_EQ(settings->GetFogDensity(), 1.0f);
    EXPECT_EQ(settings->GetHaloStrength(), 0.0f);
    // The fog mode is global and does not go away with the settings object, so it is put back for
    // the tests that follow.
    Tintora::SetGlobalFogMode(kFogModeOff);
}

TEST_F(LightingTest, SkyboxMaterialChoice) {
    Morva::GameObject* go = CreateGameObject("camera", "Transform", "Camera", "Skybox", nullptr);
    objects.push_back(go->GetInstanceID());
    Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
    Skybox& skybox = *go->QueryComponent<Skybox>();
    EXPECT_EQ(GetCameraSkyboxMaterial(camera), nullptr) << "no material anywhere: nothing is drawn";
    // A flat array with five floats per vertex: x, y, z, then u, v. Six faces of four vertices
    // make 24, so the last vertex is number 23 and starts at float 23 * 5 = 115; offset 1 is its y
    // and offset 4 its v.
    const float* faces = GetSkyboxFaceVertices();
    // +Z face first vertex (-1, 1, 1) at (0, 1); -Y face last vertex (-1, -1, -1) at (0, 0).
    EXPECT_EQ(faces[0], -1.0f);
    EXPECT_EQ(faces[2], 1.0f);
    EXPECT_EQ(faces[4], 1.0f);
    EXPECT_EQ(faces[23 * 5 + 1], -1.0f);
    EXPECT_EQ(faces[23 * 5 + 4], 0.0f);
    skybox.SetEnabled(false);
    EXPECT_EQ(GetCameraSkyboxMaterial(camera), nullptr);
}

// --- Lightmap settings ------------------------------------------------------------------------------------

TEST_F(LightingTest, LightmapKeywordsAndBindings) {
    LightmapSettings* settings = NewObject<LightmapSettings>();
    Morva::Texture2D* lightmap = NewTexture(16, 16);
    LightmapData data;
    data.m_Lightmap = lightmap;
    settings->SetLightmaps({data});
    settings->SetLightmapsMode(kLightmapsSingle);
    struct Case {
        int index, mode;
        bool lightmapped, dirOn;
    };
    // One lightmap is stored, so index 0 is the only valid one; 255, 1 and -1 all count as not
    // lightmapped. The directional keyword needs both the directional mode and a valid index,
    // which is why index 1 in that mode leaves it off.
    const Case cases[] = {
        {0, kLightmapsSingle, true, false},       {0, kLightmapsDual, true, false},
        {0, kLightmapsDirectional, true, true},   {255, kLightmapsSingle, false, false},
        {1, kLightmapsDirectional, false, false}, {-1, kLightmapsSingle, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        settings->SetLightmapsMode(c.mode);
        EXPECT_EQ(SetupLightmaps(*settings, c.index, Vector4f(2, 3, 0.25f, 0.5f), true), c.lightmapped);
        EXPECT_EQ(KeywordOn("LIGHTMAP_ON"), c.lightmapped);
        // The ON and OFF keywords are checked separately because exactly one of each pair must be
        // set; with both or neither, no matching shader variant would be well defined.
        EXPECT_EQ(KeywordOn("LIGHTMAP_OFF"), !c.lightmapped);
        EXPECT_EQ(KeywordOn("DIRLIGHTMAP_ON"), c.dirOn);
        EXPECT_EQ(KeywordOn("DIRLIGHTMAP_OFF"), !c.dirOn);
    }
    SetupLightmaps(*settings, 0, Vector4f(2, 3, 0.25f, 0.5f), false);
    EXPECT_EQ(BuiltinVector("morva_LightmapST", 1), 3.0f);
    EXPECT_EQ(BuiltinVector("morva_LightmapST", 3), 0.5f);

    struct DualCase {
        int mode;
        bool sw, expect;
    };
    // The getter combines the stored switch with the current mode: a switch that is on counts in
    // mode 1 but not in mode 2.
    for (const DualCase& c : {DualCase{1, true, true}, DualCase{2, true, false}, DualCase{1, false, false}}) {
        settings->SetLightmapsMode(c.mode);
        settings->SetUseDualLightmapsInForward(c.sw);
        EXPECT_EQ(settings->GetUseDualLightmapsInForward(), c.expect);
    }
}

TEST_F(LightingTest, AppendingPastTheLightmapLimitAppendsWhatFits) {
    LightmapSettings* settings = NewObject<LightmapSettings>();
    settings->SetLightmaps(std::vector<LightmapData>(250));
    LightingLogCapture log;
    // 250 + 10 would make 260. The first four fit below the limit of 254, and the other six are
    // dropped with a message.
    settings->AppendLightmaps(std::vector<LightmapData>(10));
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    EXPECT_EQ(log.Count("Can't append 10 lightmaps, since that would exceed the 254 lightmaps limit. Appending only 4 "
                        "lightmaps."),
              1u);
    // When the list is full, an append adds nothing but still logs, so the caller learns that its
    // lightmap was left out.
    settings->AppendLightmaps(std::vector<LightmapData>(1));
    EXPECT_EQ(settings->GetLightmaps().size(), 254u);
    EXPECT_EQ(log.Count("Appending only 0 lightmaps"), 1u);
    EXPECT_EQ(settings->GetLightmapTextureCount(), 254);
}

TEST_F(LightingTest, AdditiveLoadAppendsTheLoadedLightmapsAndShiftsItsRenderers) {
    LightmapSettings* current = NewObject<LightmapSettings>();
    current->SetLightmapsMode(kLightmapsDual);
    current->SetLightmaps(std::vector<LightmapData>(3));
    // The merge receives only the load queue and finds the current settings through the global
    // manager slot. The previous manager is kept and restored at the end, because TearDown
    // destroys `current` and the slot would otherwise point to a dead object.
    Morva::Object* previous = GlobalManagerAt(kLightmapSettings);
    SetGlobalManagerAt(kLightmapSettings, current);

    // Not created through NewObject, because the merge takes over and destroys this object. Its id
    // is saved now, since the pointer can't be used afterwards to check that it is gone.
    LightmapSettings* loaded = CreateObject<LightmapSettings>();
    const int32_t loadedID = loaded->GetInstanceID();
    loaded->SetLightmapsMode(kLightmapsSingle);
    LightmapData data;
    data.m_Lightmap = NewTexture(8, 8);
    loaded->SetLightmaps({data, data});
    Morva::GameObject* go = CreateGameObject("R", "Transform", "MeshRenderer", nullptr);
    objects.push_back(go->GetInstanceID());
    Morva::MeshRenderer& baked = *go->QueryComponent<Morva::MeshRenderer>();
    baked.SetLightmapIndex(1);
    Morva::GameObject* other = CreateGameObject("U", "Transform", "MeshRenderer", nullptr);
    objects.push_back(other->GetInstanceID());
    Morva::MeshRenderer& unbaked = *other->QueryComponent<Morva::MeshRenderer>();

    // The queue plays the part of a freshly loaded level: the merge looks in it for the loaded
    // settings and for the renderers whose indices have to move.
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    queue.Add(*loaded);
    queue.Add(baked);
    queue.Add(unbaked);
    LightingLogCapture log;
    ASSERT_NE(GetLevelLoadingHooks().mergeLightmapSettings, nullptr);
    GetLevelLoadingHooks().mergeLightmapSettings(queue);
    // Three current lightmaps plus two loaded ones. The loaded ones land at 3 and 4, so the
    // renderer that used loaded index 1 must now use 3 + 1 = 4. Index 255 means no lightmap and
    // must not be shifted.
    EXPECT_EQ(current->GetLightmaps().size(), 5u);
    EXPECT_EQ(current->GetLightmapsMode(), kLightmapsDual) << "the current mode stays";
    EXPECT_EQ(log.Count("The loaded level has a different lightmaps mode than the current one. Current: Dual "
                        "Lightmaps. Loaded: Single Lightmaps. Will use: Dual Lightmaps."),
              1u);
    EXPECT_EQ(baked.GetLightmapIndex(), 4) << "shifted past the current lightmaps";
    EXPECT_EQ(unbaked.GetLightmapIndex(), 255) << "no lightmap stays no lightmap";
    EXPECT_EQ(FindObjectFromInstanceID(loadedID), nullptr) << "the loaded settings are destroyed";
    // Index 3 is the first appended entry. The three before it have no texture, so a nonzero id
    // here shows that the loaded data itself was carried over.
    EXPECT_NE(current->GetLightmapTextureID(3), 0);
    SetGlobalManagerAt(kLightmapSettings, previous);
}

TEST_F(LightingTest, StoredLightReadsBackItsSettings) {
    // The values checked below differ from a fresh light's defaults, so a setting that was not
    // written or read would show up as a mismatch.
    Morva::Light& light = NewLight(kLightSpot);
    light.SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    light.SetIntensity(3.0f);
    light.SetRange(7.0f);
    light.SetSpotAngle(40.0f);
    light.SetCullingMask(0x00F0u);
    light.SetRenderMode(kLightRenderImportant);
    light.SetLightmappingMode(kLightmappingBakedOnly);
    light.SetActuallyLightmapped(true);
    light.GetShadowSettingsForEdit().m_Type = kLightShadowsSoft;
    light.GetShadowSettingsForEdit().m_Resolution = 2;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(light, bytes, 0));
    // The target is a bare light without a game object, set to defaults, so nothing but the stored
    // bytes can supply the expected values.
    Morva::Light* copy = NewObject<Morva::Light>();
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_EQ(copy->GetType(), kLightSpot);
    EXPECT_EQ(copy->GetColor().g, 0.5f);
    EXPECT_EQ(copy->GetIntensity(), 3.0f);
    EXPECT_EQ(copy->GetRange(), 7.0f);
    EXPECT_EQ(copy->GetSpotAngle(), 40.0f);
    EXPECT_EQ(copy->GetCullingMask(), 0x00F0u);
    EXPECT_EQ(copy->GetRenderMode(), kLightRenderImportant);
    EXPECT_EQ(copy->GetLightmappingForRender(), kLightmappingBakedOnly);
    EXPECT_EQ(copy->GetShadowType(), kLightShadowsSoft);
    EXPECT_EQ(copy->GetShadowResolution(), 2);
    // Writing the copy again and comparing the bytes also covers stored fields that have no
    // expectation of their own above.
    std::vector<uint8_t> again;
    ASSERT_TRUE(WriteObjectToVector(*copy, again, 0));
    EXPECT_EQ(again, bytes);
}

TEST_F(LightingTest, PassRequirementFlagsAgainstSoftVegetation) {
    struct Case {
        uint32_t flags;
        bool soft, expect;
    };
    // Bit 0 asks for soft vegetation to be on and bit 1 for it to be off; with neither set the
    // pass is drawn either way. Higher bits play no part: 0x10001 behaves like 1 and 0x10000 like
    // 0.
    const Case cases[] = {{1, true, true},        {1, false, false},       {2, true, false},     {0, false, true},
                          {0x10000, false, true}, {0x10001, false, false}, {0x30001, true, true}};
    for (const Case& c : cases) EXPECT_EQ(CheckShouldRenderPassFlags(c.flags, c.soft), c.expect) << c.flags;
}

// --- Light probes -----------------------------------------------------------------------------------------

// Four probes at the corners of a unit tetrahedron; each probe's coefficients are its index + 1.
LightProbes MakeProbeSet() {
    LightProbes probes;
    // The first four points span the first cell, whose slanted face lies on x + y + z = 1. The
    // fifth, at (1, 1, 1), is beyond that face and forms the tip of the second cell.
    probes.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(1, 1, 1)};
    // The coefficients lie in one flat array, 27 per probe, in probe order. With one constant
    // value per probe, an interpolated result is simply the weighted mean of the values 1 to 5.
    for (int p = 0; p < 5; ++p)
        for (int i = 0; i < 27; ++i) probes.coefficients.push_back(float(p + 1));
    probes.hullRays.assign(5, Vector3f(0, 0, 0));
    // Two cells sharing the face (1, 2, 3).
    const int first[4] = {1, -1, -1, -1};  // across the face opposite vertex 0 (probe 0) lies cell 1
    // Entry i names the cell across the face opposite vertex i, and -1 means there is none. The
    // links must agree in both directions, and the numbers follow the order of the two calls
    // below, so swapping those would break the walk.
    const int second[4] = {0, -1, -1, -1};
    EXPECT_TRUE(probes.AddInnerTetrahedron(0, 1, 2, 3, first));
    EXPECT_TRUE(probes.AddInnerTetrahedron(4, 1, 2, 3, second));
    return probes;
}

TEST(LightProbeTest, InterpolationWalksToTheCellHoldingThePosition) {
    LightProbes empty;
    float out[27];
    int cell = 3;
    Vector4f weights;
    float t = 1.0f;
    GetInterpolatedLightProbe(empty, Vector3f(0, 0, 0), nullptr, out, cell, weights, t);
    // Without probes the search yields cell -1 and zeroed coefficients, replacing the stale index
    // 3 and the uninitialized output.
    EXPECT_EQ(cell, -1);
    EXPECT_EQ(out[0], 0.0f);

    const LightProbes probes = MakeProbeSet();
    // At a probe: its coefficients exactly.
    cell = -1;
    GetInterpolatedLightProbe(probes, Vector3f(0, 0, 0), nullptr, out, cell, weights, t);
    EXPECT_EQ(cell, 0);
    EXPECT_NEAR(out[5], 1.0f, 1e-5f);
    // A point of the shared face lies on both cells (a weight of 0): the start cell keeps it.
    const Vector3f face(0.25f, 0.25f, 0.5f);
    cell = 0;
    GetInterpolatedLightProbe(probes, face, nullptr, out, cell, weights, t);
    EXPECT_EQ(cell, 0);
    // The weights are 0.25, 0.25 and 0.5 for probes 1, 2 and 3, whose values are 2, 3 and 4, so
    // the result is 3.25. Probe 0 has weight 0.
    EXPECT_NEAR(out[0], 0.25f * 2.0f + 0.25f * 3.0f + 0.5f * 4.0f, 1e-5f);
    // A point inside the second cell is reached from the first; a start index past the count begins at 0.
    cell = 7;
    // The coordinates sum to 1.8, which gives probe 0 the weight 1 - 1.8 = -0.8. The negative
    // weight sends the walk across the face opposite that vertex into cell 1, where the weights
    // are 0.4 for the fifth probe and 0.2 for each of the others.
    GetInterpolatedLightProbe(probes, Vector3f(0.6f, 0.6f, 0.6f), nullptr, out, cell, weights, t);
    EXPECT_EQ(cell, 1);
    EXPECT_NEAR(weights.x + weights.y + weights.z + weights.w, 1.0f, 1e-5f);
    EXPECT_GE(weights.x, 0.0f);
}

TEST(LightProbeTest, OuterCellExtrudesItsHullTriangle) {
    LightProbes probes;
    probes.positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    probes.coefficients.assign(27 * 3, 0.0f);
    // Sets only the first coefficient of each probe, the one compared at the end; the rest stay 0.
    for (int p = 0; p < 3; ++p) probes.coefficients[size_t(p) * 27] = float(p + 1);
    probes.hullRays = {Vector3f(0, 0, -1), Vector3f(0, 0, -1), Vector3f(0, 0, -1)};
    const int none[4] = {-1, -1, -1, -1};
    // (p2 - p0) x (p1 - p0) points to -Z: the outside of this hull face.
    probes.AddOuterTetrahedron(0, 1, 2, none);
    float out[27];
    int cell = 0;
    Vector4f weights;
    float t = 0.0f;
    GetInterpolatedLightProbe(probes, Vector3f(0.25f, 0.25f, -2.0f), nullptr, out, cell, weights, t);
    ASSERT_EQ(cell, 0);
    // An outer cell slides its triangle along the hull rays until it passes through the position.
    // The rays have length 1 and point to -Z, so reaching z = -2 takes t = 2. The weights are then
    // those within the moved triangle: 1 - 0.25 - 0.25 = 0.5 for probe 0 and 0.25 for each of the
    // others, giving 1.75.
    EXPECT_NEAR(t, 2.0f, 1e-4f);
    EXPECT_NEAR(weights.x, 0.5f, 1e-5f);
    EXPECT_NEAR(weights.y, 0.25f, 1e-5f);
    EXPECT_NEAR(weights.z, 0.25f, 1e-5f);
    EXPECT_NEAR(out[0], 0.5f * 1 + 0.25f * 2 + 0.25f * 3, 1e-4f);
}

}  // namespace lightingtest
