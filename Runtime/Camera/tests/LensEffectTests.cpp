/*
 * Tests the vertex builders, managers and per-camera fading behind halos and lens flares. The
 * builder tests work on plain records and compare positions, colours and texture coordinates with
 * hand-worked values. The fixture tests start the object model with a null graphics device, whose
 * dynamic vertex buffer counts draws, and swap global services such as the script mapper, halo
 * manager and ray service for their own. Those globals outlive a test, so each one is put back
 * before the object it points to goes away.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LensEffects.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/NullVBO.h"
#include "Runtime/Player/PlayerModules.h"
#include "Runtime/Shaders/assets/ScriptMapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Textures/Texture2D.h"
#include "testsupport/PlayerSetup.h"

namespace cameratest {
// Handed to StartPlayerObjectModel by the fixture, so that the classes exist before a test creates
// objects from them.
void RegisterCameraTestClasses();
}  // namespace cameratest

namespace {

// --- Halo strips -------------------------------------------------------------------------------------

HaloRecord LensHalo(Vector3f position, float radius, uint32_t layers = 1, int id = 1) {
    // The three colour channels differ, so a swapped channel or a wrong scale shows up in the
    // expected values.
    return HaloRecord{position, ColorRGBA32(200, 100, 255, 255), radius, id, layers};
}

TEST(HaloStripTest, ColourFadesOverTheLastRadiusAndHalosTooCloseOrOnOtherLayersAreSkipped) {
    struct Case {
        const char* name;
        float z;
        uint32_t layers;
        int drawn;
        ColorRGBA32 color;
    };
    // With radius 2, the distance is -z in camera space. At 1.5r the scale is 129 / 256: 200
    // becomes 100, 100 becomes 50 and 255 becomes 128. At exactly r even 255 shifts down to 0, yet
    // the halo still counts as drawn; only a smaller distance skips it.
    const Case cases[] = {
        {"far beyond 2r: as stored", -10.0f, 1, 1, ColorRGBA32(200, 100, 255, 255)},
        {"exactly 2r: as stored", -4.0f, 1, 1, ColorRGBA32(200, 100, 255, 255)},
        // g = trunc(1.5 * 255 - 255 + 0.5) = 128: c * 129 >> 8.
        {"1.5r: about half", -3.0f, 1, 1, ColorRGBA32(100, 50, 128, 128)},
        // g = 0: c * 1 >> 8.
        {"exactly r: scale 1/256", -2.0f, 1, 1, ColorRGBA32(0, 0, 0, 0)},
        {"closer than r: skipped", -1.9f, 1, 0, ColorRGBA32()},
        {"behind the camera: skipped", 5.0f, 1, 0, ColorRGBA32()},
        {"layer not rendered: skipped", -10.0f, 4, 0, ColorRGBA32()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HaloRecord halo = LensHalo(Vector3f(1, 2, c.z), 2.0f, c.layers);
        std::vector<LensEffectVertex> out(kHaloVertexCount);
        // The return value counts halos, not vertices. The mask holds layer bits 1 and 2, so the
        // record with layers 4 shares none of them.
        ASSERT_EQ(BuildHaloVertices(&halo, 1, Matrix4x4f(), 1u | 2u, out.data()), c.drawn);
        // A skipped halo has no vertex to compare.
        if (c.drawn == 1) {
            EXPECT_EQ(out[0].color, c.color.GetUInt32());
        }
    }
}

TEST(HaloStripTest, StripCircleTheCentreAndJoinHalosByRepeatedCentres) {
    const HaloRecord halos[] = {LensHalo(Vector3f(1, 2, -10), 2.0f), LensHalo(Vector3f(0, 0, -20), 1.0f)};
    Matrix4x4f worldToCamera;
    std::vector<LensEffectVertex> out(2 * kHaloVertexCount);
    ASSERT_EQ(BuildHaloVertices(halos, 2, worldToCamera, 1u, out.data()), 2);
    // C, C, L, C, BL, C, B, C, BR, C, R, C, TR, C, T, C, TL, C, L, C, C.
    const float ring[9][4] = {{-1, 0, 0, 0.5f}, {-1, -1, 0, 0},  {0, -1, 0.5f, 0}, {1, -1, 1, 0},   {1, 0, 1, 0.5f},
                              {1, 1, 1, 1},     {0, 1, 0.5f, 1}, {-1, 1, 0, 1},    {-1, 0, 0, 0.5f}};
    // The centre is pulled towards the camera by a third of the radius, to z = -9.334, while the
    // ring stays at -10; the halo is a shallow cone rather than a flat disc.
    const Vector3f centre(1, 2, -10 + 0.333f * 2);
    // Samples the centre slots at the start, between rim points and at the end of the first halo's
    // 21 vertices.
    for (int i : {0, 1, 3, 5, 17, 19, 20}) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(out[i].position.z, centre.z);
        EXPECT_FLOAT_EQ(out[i].u, 0.5f);
    }
    // Rim points fill the even slots 2 to 18. The ninth repeats the first, L, which closes the
    // circle.
    for (int k = 0; k < 9; ++k) {
        const LensEffectVertex& v = out[size_t(2 + 2 * k)];
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(v.position.x, 1 + ring[k][0] * 2);
        EXPECT_FLOAT_EQ(v.position.y, 2 + ring[k][1] * 2);
        EXPECT_FLOAT_EQ(v.position.z, -10.0f);
        EXPECT_FLOAT_EQ(v.u, ring[k][2]);
        EXPECT_FLOAT_EQ(v.v, ring[k][3]);
    }
    // The second halo starts straight after the first, again with its centre, here offset by 0.333
    // because its radius is 1. The doubled centres at the join give zero-area triangles, so one
    // strip can hold both halos with nothing visible between them.
    EXPECT_FLOAT_EQ(out[kHaloVertexCount].position.z, -20 + 0.333f);
}

TEST(HaloStripTest, OnlyTheFirst3120HalosAreConsidered) {
    // One record more than the limit, with room in the output for all of them, so that the
    // builder's own limit is what stops it.
    std::vector<HaloRecord> halos(kMaxDrawnHalos + 1, LensHalo(Vector3f(0, 0, -10), 1.0f));
    std::vector<LensEffectVertex> out(halos.size() * kHaloVertexCount);
    EXPECT_EQ(BuildHaloVertices(halos.data(), halos.size(), Matrix4x4f(), 1u, out.data()), kMaxDrawnHalos);
    // The one past the limit is not reached even when an earlier one is skipped.
    halos[0].layers = 8;
    // The limit counts records looked at, not halos drawn: the first is skipped for its layer and
    // the extra one does not take its place.
    EXPECT_EQ(BuildHaloVertices(halos.data(), halos.size(), Matrix4x4f(), 1u, out.data()), kMaxDrawnHalos - 1);
}

// --- Managers on the object model ----------------------------------------------------------------------

class LensEffectTest : public ::testing::Test {
  protected:
    // The object model comes first because the later steps and the tests' objects rely on it. The
    // square window gives the cameras an aspect of 1.
    void SetUp() override {
        testsupport::StartPlayerObjectModel(&cameratest::RegisterCameraTestClasses);
        InstallNullGfxDevice();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 200, 200));
    }
    void TearDown() override {
        // Objects are looked up by id rather than kept as pointers, so one that a test has already
        // destroyed is simply passed over.
        for (int32_t id : ids)
            if (Morva::Object* o = FindObjectFromInstanceID(id))
                DestroyObjectImmediate(static_cast<Morva::GameObject*>(o));
        // Clears the ray service even if a test left early, since the one installed is a local of
        // that test.
        SetIRaycast(nullptr);
    }
    Morva::Camera& NewCamera(bool withFlareLayer) {
        Morva::GameObject* go = withFlareLayer ? CreateGameObject("cam", "Transform", "Camera", "FlareLayer", nullptr)
                                               : CreateGameObject("cam", "Transform", "Camera", nullptr);
        ids.push_back(go->GetInstanceID());
        Morva::Camera& camera = *go->QueryComponent<Morva::Camera>();
        // The far distance is set after Reset so that the reset cannot undo it; the flare test at
        // depth 150 depends on this 100.
        camera.Reset();
        camera.SetFar(100.0f);
        return camera;
    }
    std::vector<int32_t> ids;
};

TEST_F(LensEffectTest, HaloManagerIsRegisteredAtQueue3000AndReusesTheLastId) {
    HaloManager* manager = CreateObject<HaloManager>();
    manager->AwakeAfterLoad(2);
    bool found = false;
    // The manager is registered through its Renderable base, so the pointer has to be converted to
    // that type before comparing. The queue is checked only for the matching entry.
    for (const auto& [queue, renderable] : GetRenderManager().GetRenderables())
        if (renderable == static_cast<Renderable*>(manager)) found = queue == 3000;
    EXPECT_TRUE(found);

    EXPECT_EQ(manager->AddHalo(), 1);
    EXPECT_EQ(manager->AddHalo(), 2);
    EXPECT_EQ(manager->AddHalo(), 3);
    const HaloRecord& fresh = manager->GetHalos().back();
    EXPECT_EQ(fresh.color, ColorRGBA32(0, 0, 0, 255));
    EXPECT_EQ(fresh.radius, 1.0f);
    EXPECT_EQ(fresh.layers, 1u);
    // A new id is one above the highest in use. With 3 deleted the next is 3 again, so an id kept
    // after its halo was deleted may come to name a different halo.
    manager->DeleteHalo(3);
    EXPECT_EQ(manager->AddHalo(), 3) << "the highest id comes back";
    manager->DeleteHalo(2);
    // Deleting an id that does not exist changes nothing.
    manager->DeleteHalo(42);
    ASSERT_EQ(manager->GetHalos().size(), 2u);
    EXPECT_EQ(manager->GetHalos()[0].id, 1);
    EXPECT_EQ(manager->GetHalos()[1].id, 3) << "order kept";

    // If the render manager kept the entry, it would hold a pointer to a destroyed object.
    DestroySingleObject(manager);
    for (const auto& entry : GetRenderManager().GetRenderables())
        EXPECT_NE(entry.second, static_cast<Renderable*>(manager)) << "the destructor unregisters";
}

TEST_F(LensEffectTest, HalosOfACameraAreDrawnAsOneStripChunk) {
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    Morva::Object* previousMapper = GlobalManagerAt(kScriptMapper);
    SetGlobalManagerAt(kScriptMapper, mapper);
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    ASSERT_TRUE(shader->SetScriptText("Shader \"Hidden/Internal-Halo\" { SubShader { Pass { Color (1,1,1,1) } } }\n"));
    // The halo shader is found by name through the script mapper, so it must be listed there
    // before the first render.
    mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    Morva::Camera& camera = NewCamera(false);
    GetRenderManager().SetCurrentCamera(&camera);

    HaloManager* manager = CreateObject<HaloManager>();
    // The cast holds because SetUp installed the null device.
    auto& vbo = static_cast<NullDynamicVBO&>(GetGfxDevice().GetDynamicVBO());
    const int drawsBefore = vbo.GetDrawCount();
    manager->RenderRenderable(3000);
    EXPECT_EQ(vbo.GetDrawCount(), drawsBefore) << "no halos, no draw";
    // The camera looks down +z: one halo in front, one behind.
    manager->UpdateHalo(manager->AddHalo(), Vector3f(0, 0, 10), ColorRGBA32(255, 255, 255, 255), 1.0f, 1u);
    // Positions here are in world space, unlike in the strip tests, where in front means negative
    // z. This second halo is skipped, so the single draw contains one halo's vertices, not two.
    manager->UpdateHalo(manager->AddHalo(), Vector3f(0, 0, -10), ColorRGBA32(255, 255, 255, 255), 1.0f, 1u);
    manager->RenderRenderable(3000);
    EXPECT_EQ(vbo.GetDrawCount(), drawsBefore + 1);
    EXPECT_EQ(vbo.GetLastVertexCount(), uint32_t(kHaloVertexCount));

    DestroySingleObject(manager);
    // The global slot gets its old mapper back before this one is destroyed, so it never points to
    // a dead object.
    SetGlobalManagerAt(kScriptMapper, previousMapper);
    DestroySingleObject(shader);
    DestroySingleObject(mapper);
}

TEST_F(LensEffectTest, LightWithHaloGetsARecordInTheLevelsHaloManager) {
    HaloManager* manager = CreateObject<HaloManager>();
    Morva::Object* previous = GlobalManagerAt(kHaloManager);
    // The manager must be in its global slot before the light is switched on, because the light
    // adds its record there.
    SetGlobalManagerAt(kHaloManager, manager);
    Morva::GameObject* go = CreateGameObject("lamp", "Transform", "Light", nullptr);
    ids.push_back(go->GetInstanceID());
    go->QueryComponent<Morva::Transform>()->SetPosition(Vector3f(3, 4, 5));
    Morva::Light& light = *go->QueryComponent<Morva::Light>();
    light.SetDrawHalo(true);
    ASSERT_EQ(manager->GetHalos().size(), 1u);
    EXPECT_EQ(manager->GetHalos()[0].layers, 1u);
    // Switching the halo off removes the record, so the lamp, which outlives this manager until
    // TearDown, leaves nothing behind in it.
    light.SetDrawHalo(false);
    EXPECT_TRUE(manager->GetHalos().empty());
    SetGlobalManagerAt(kHaloManager, previous);
    DestroySingleObject(manager);
}

// A ray service that blocks every ray and remembers the last one.
class LensBlockingRaycast final : public IRaycast {
  public:
    size_t BatchIntersect(const RaycastSegment*, size_t, RaycastBatchHit*, uint32_t, bool) override { return 0; }
    // Only the return value carries a result; the hit record is left as it was.
    bool Intersect(const Vector3f& origin, const Vector3f& direction, uint32_t layerMask, RaycastServiceHit&,
                   float maxDistance) override {
        lastOrigin = origin;
        lastDirection = direction;
        lastMask = layerMask;
        lastLength = maxDistance;
        ++rays;
        return blocks;
    }
    // When false, rays pass through, for the cases in which the flare should count as visible.
    bool blocks = true;
    int rays = 0;
    Vector3f lastOrigin, lastDirection;
    uint32_t lastMask = 0;
    float lastLength = 0;
};

TEST_F(LensEffectTest, FlareBrightnessFadesPerCameraTowardsVisibility) {
    Morva::Camera& camera = NewCamera(true);
    FlareManager& flares = GetFlareManager();
    struct Case {
        const char* name;
        Vector3f position;
        bool directional;
        uint32_t layers;
        bool blocked;
        float start, expected;
    };
    // Fade speed 2, delta 0.25: a step of 0.5 in, 0.25 out.
    const Case cases[] = {
        {"on screen fades in", Vector3f(0, 0, 10), false, 1, false, 0.0f, 0.5f},
        {"fade in stops at 1", Vector3f(0, 0, 10), false, 1, false, 0.75f, 1.0f},
        {"blocked fades out at half rate", Vector3f(0, 0, 10), false, 1, true, 1.0f, 0.75f},
        {"off screen fades out", Vector3f(100, 0, 10), false, 1, false, 0.5f, 0.25f},
        {"fade out stops at 0", Vector3f(0, -100, 10), false, 1, false, 0.1f, 0.0f},
        {"beyond the far plane fades out", Vector3f(0, 0, 150), false, 1, false, 1.0f, 0.75f},
        {"ignored layer never changes", Vector3f(0, 0, 10), false, 2, false, 0.0f, 0.0f},
        {"directional ahead fades in", Vector3f(0, 0, 1), true, 1, false, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LensBlockingRaycast ray;
        ray.blocks = c.blocked;
        SetIRaycast(&ray);
        const int handle = flares.AddFlare();
        flares.UpdateFlare(handle, 7, c.position, c.directional, ColorRGBAf(1, 1, 1, 1), c.layers, 6u, 1.0f, 2.0f);
        // Brightness has no setter, so the test writes into the manager's list directly. It does
        // so after AddFlare, when the list has an entry for the new handle.
        std::vector<float>& brightness = const_cast<std::vector<float>&>(*flares.GetBrightness(&camera));
        brightness[size_t(handle)] = c.start;
        flares.Update(camera, 0.25f);
        EXPECT_FLOAT_EQ((*flares.GetBrightness(&camera))[size_t(handle)], c.expected);
        if (c.blocked) {
            // The ray leaves out the flare's ignore mask of 6, and it runs straight ahead for the
            // 10 units between camera and flare, so nothing behind the flare can block it.
            EXPECT_EQ(ray.lastMask, ~6u);
            EXPECT_NEAR(ray.lastLength, 10.0f, 1e-4f);
            EXPECT_NEAR(ray.lastDirection.z, 1.0f, 1e-5f);
        }
        flares.DeleteFlare(handle);
        // The ray service is local to this pass of the loop and must be unset before it is
        // destroyed.
        SetIRaycast(nullptr);
    }
}

TEST_F(LensEffectTest, FlareSlotsAreReusedAndCamerasWithoutALayerHaveNoList) {
    Morva::Camera& plain = NewCamera(false);
    Morva::Camera& layered = NewCamera(true);
    FlareManager& flares = GetFlareManager();
    EXPECT_EQ(flares.GetBrightness(&plain), nullptr);
    const int a = flares.AddFlare();
    const int b = flares.AddFlare();
    flares.UpdateFlare(a, 7, Vector3f(0, 0, 10), false, ColorRGBAf(1, 1, 1, 1), 1, 6u, 1.0f, 3.0f);
    // Updating a camera without a flare layer must not create a list for it.
    flares.Update(plain, 1.0f);
    EXPECT_EQ(flares.GetBrightness(&plain), nullptr);
    // Fade speed 3 over one second is a step of 3, which is held at 1.
    flares.Update(layered, 1.0f);
    EXPECT_EQ((*flares.GetBrightness(&layered))[size_t(a)], 1.0f);
    flares.DeleteFlare(a);
    // The old occupant reached brightness 1. Without the reset, a new flare in the slot would
    // appear at full strength instead of fading in.
    EXPECT_EQ(flares.AddFlare(), a) << "the first unused slot is taken";
    EXPECT_EQ((*flares.GetBrightness(&layered))[size_t(a)], 0.0f) << "and its brightness starts at 0";
    flares.DeleteFlare(a);
    flares.DeleteFlare(b);
    // Disabling the layer drops the camera's list.
    static_cast<FlareLayer*>(layered.GetGameObjectPtr()->FindComponentOfClass(FlareLayer::kClassID))->SetEnabled(false);
    EXPECT_EQ(flares.GetBrightness(&layered), nullptr);
}

FlareAsset& LensTestFlare() {
    // Static because the resolver is a plain function and has no other way to reach the asset the
    // test fills in.
    static FlareAsset asset;
    return asset;
}
// 7 is the id the tests give to UpdateFlare; any other resolves to no asset.
const FlareAsset* LensTestResolve(int32_t id) { return id == 7 ? &LensTestFlare() : nullptr; }

TEST_F(LensEffectTest, OnlyCamerasWithAnEnabledFlareLayerDrawTheirVisibleFlares) {
    ScriptMapper* mapper = CreateObject<ScriptMapper>();
    Morva::Object* previousMapper = GlobalManagerAt(kScriptMapper);
    SetGlobalManagerAt(kScriptMapper, mapper);
    Morva::Shader* shader = CreateObject<Morva::Shader>();
    ASSERT_TRUE(shader->SetScriptText("Shader \"Hidden/Internal-Flare\" { SubShader { Pass { Color (1,1,1,1) } } }\n"));
    mapper->GetShaders().Add(shader->GetInstanceID(), shader->GetName());
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    LensTestFlare().texture = texture;
    LensTestFlare().elements.assign(3, FlareElement());
    SetFlareAssetResolver(&LensTestResolve);

    Morva::Camera& plain = NewCamera(false);
    Morva::Camera& layered = NewCamera(true);
    FlareManager& flares = GetFlareManager();
    const int handle = flares.AddFlare();
    flares.UpdateFlare(handle, 7, Vector3f(0, 0, 10), false, ColorRGBAf(1, 1, 1, 1), 1, 6u, 1.0f, 3.0f);
    // Set to full directly, so that no update or ray service is needed before drawing.
    const_cast<std::vector<float>&>(*flares.GetBrightness(&layered))[size_t(handle)] = 1.0f;
    auto& vbo = static_cast<NullDynamicVBO&>(GetGfxDevice().GetDynamicVBO());
    const int drawsBefore = vbo.GetDrawCount();
    GetRenderManager().SetCurrentCamera(&plain);
    RenderCameraFlares(plain);
    EXPECT_EQ(vbo.GetDrawCount(), drawsBefore);
    GetRenderManager().SetCurrentCamera(&layered);
    RenderCameraFlares(layered);
    EXPECT_EQ(vbo.GetDrawCount(), drawsBefore + 1);
    EXPECT_EQ(vbo.GetLastVertexCount(), 12u) << "four vertices per element";

    flares.DeleteFlare(handle);
    SetFlareAssetResolver(nullptr);
    // The asset outlives this test, so it must let go of the texture before the texture is
    // destroyed.
    LensTestFlare().texture = nullptr;
    SetGlobalManagerAt(kScriptMapper, previousMapper);
    DestroySingleObject(texture);
    DestroySingleObject(shader);
    DestroySingleObject(mapper);
}

TEST(FlareQuadTest, ElementsSitAlongTheAxisThroughTheScreenCentre) {
    FlareAsset asset;
    asset.textureLayout = 2;  // one cell
    // An element at position t is centred on the flare's x and y times (1 - t), so t = 0 is the
    // flare itself.
    for (float t : {0.0f, 1.0f, 2.0f}) {
        FlareElement e;
        e.position = t;
        e.size = 100.0f;
        e.useLightColor = false;
        e.color = ColorRGBAf(1, 1, 1, 1);
        asset.elements.push_back(e);
    }
    std::vector<LensEffectVertex> out(12);
    const Vector3f p(2, 1, -4);
    // Unlike the halo builder, this one returns the number of vertices: 3 elements of 4. The
    // fourth argument, 0.5, is the intensity.
    ASSERT_EQ(BuildFlareVertices(asset, p, ColorRGBAf(1, 1, 1, 1), 0.5f, 0, 0, out.data()), 12);
    auto centre = [&](int element) {
        // Vertices 0 and 2 are opposite corners, so their midpoint is the quad's centre.
        const LensEffectVertex* v = &out[size_t(element * 4)];
        return Vector3f((v[0].position.x + v[2].position.x) * 0.5f, (v[0].position.y + v[2].position.y) * 0.5f,
                        v[0].position.z);
    };
    EXPECT_FLOAT_EQ(centre(0).x, 2.0f);
    EXPECT_FLOAT_EQ(centre(0).y, 1.0f);
    EXPECT_FLOAT_EQ(centre(1).x, 0.0f) << "position 1: the screen centre";
    EXPECT_FLOAT_EQ(centre(1).y, 0.0f);
    EXPECT_FLOAT_EQ(centre(2).x, -2.0f) << "position 2: mirrored through the centre";
    EXPECT_FLOAT_EQ(centre(2).y, -1.0f);
    // Half size = size * z * 0.01 = -4; colour = element colour * intensity; v flipped.
    EXPECT_FLOAT_EQ(out[0].position.x, 2.0f + 4.0f);
    // 255 * 0.5 = 127.5 rounds up to 128, and alpha is scaled along with the colour.
    EXPECT_EQ(out[0].color, ColorRGBA32(128, 128, 128, 128).GetUInt32());
    EXPECT_FLOAT_EQ(out[0].u, 1.0f);
    EXPECT_FLOAT_EQ(out[0].v, 1.0f);
    EXPECT_FLOAT_EQ(out[2].v, 0.0f);
}

}  // namespace
