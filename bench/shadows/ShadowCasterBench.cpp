// A shadowed light's casters are found in two steps: the light's caster volume culls the renderer
// scene's contiguous boxes, then the survivors' per-node tests (cast switch, layers) and their
// material slots' caster passes make the caster and part lists. The baseline walks an array of
// {renderer, layer, box} records with the same planes and tests and the same caster-pass lookup.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "testsupport/PlayerSetup.h"

namespace {

// Both benchmarks' counts must stay within this limit: one shortens the scene's filled list to its
// count, the other indexes renderers[0..count-1].
constexpr int kShadowBenchMaxRenderers = 20000;

// A renderer whose box is set once. The constructor fills the transform info and clears both dirty
// flags, and UpdateTransformInfo does nothing, so the world box stays exactly as passed in. Its
// single material slot means that one renderer yields at most one caster part.
class ShadowBenchRenderer : public BaseRenderer {
  public:
    ShadowBenchRenderer(const AABB& box, int layer, Morva::Material* material)
        : BaseRenderer(kRendererIntermediate), m_Layer(layer), m_Material(material) {
        m_TransformInfo.worldAABB = box;
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), box.m_Extent);
        m_TransformInfo.worldMatrix.SetTranslate(box.m_Center);
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Morva::Material> GetMaterial(int) const override { return PPtr<Morva::Material>(m_Material); }

  private:
    int m_Layer;
    Morva::Material* m_Material;
};

// Scene, light and culling input shared by both benchmarks. data.sceneCullParameters points at the
// parameters member of the same object, so a copied or moved world would still refer to the old
// one's parameters.
struct ShadowBenchWorld {
    std::vector<ShadowBenchRenderer*> renderers;
    SceneCullingParameters parameters;
    ShadowCullData data;
    Morva::Light* light = nullptr;
    ShadowBenchWorld() {
        testsupport::StartPlayerObjectModel([] {
            RegisterGraphicsClasses();
            RegisterShaderAssetClasses();
        });
        InstallNullGfxDevice();
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        // The first pass carries no LightMode tag and the second is tagged ShadowCaster, so the
        // caster-pass lookup has to pick the second pass out of the subshader.
        shader->SetScriptText(
            "Shader \"Bench/Caster\" { SubShader { Pass { Color (1,1,1,1) }\n"
            "  Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }\n");
        Morva::Material* material = Morva::Material::CreateMaterialWithShader(shader, 0);

        // The fixed seed repeats the same boxes on each run of a build. Centres spread over -60 to
        // 60 in x and z, but the factor 0.2 flattens heights to -12 to 12.
        std::mt19937 random(5);
        std::uniform_real_distribution<float> position(-60.0f, 60.0f);
        RendererScene& scene = GetRendererScene();
        for (int i = 0; i < kShadowBenchMaxRenderers; ++i) {
            const AABB box(Vector3f(position(random), position(random) * 0.2f, position(random)), Vector3f(1, 1, 1));
            // Layers cycle 0 to 7 and the non-casters are exactly those on layer 7. Of the first
            // 2000 renderers, 250 fail the cast switch and 1750 go on to the other tests.
            renderers.push_back(new ShadowBenchRenderer(box, i % 8, material));
            // One in eight does not cast.
            renderers.back()->SetCastShadows(i % 8 != 7);
            scene.AddRenderer(renderers.back());
        }
        // Runs after the last AddRenderer, so the lists cover all 20000 renderers. UseCount later
        // changes only the count of the dynamic list, which lets a small run be followed by a
        // larger one without refilling.
        scene.FillCullLists(parameters);
        parameters.cullingMask = 0xFFFFFFFFu;

        // A camera at (0, 10, -60) looking along +z, 60 degrees, near 0.3, far 200, shadows to 80.
        Matrix4x4f projection, view;
        projection.SetPerspective(60.0f, 1.5f, 0.3f, 200.0f);
        // The view moves the camera to the origin and then flips z, since the projection looks
        // along -z. The world point (0, 10, 0) becomes (0, 0, 60) and then (0, 0, -60), 60 units
        // in front of the camera.
        view.SetScale(Vector3f(1, 1, -1));
        Matrix4x4f toCamera;
        toCamera.SetTranslate(Vector3f(0, -10, 60));
        view *= toCamera;
        data.worldToClip = projection * view;
        data.cullMatrix = data.worldToClip;
        InvertMatrix4x4Full(data.worldToClip, data.clipToWorld);
        data.cameraPosition = Vector3f(0, 10, -60);
        data.viewDirection = Vector3f(0, 0, 1);
        data.projectionNear = 0.3f;
        data.projectionFar = 200.0f;
        data.shadowRange = 80.0f;
        data.shadowRangeFraction = 0.4f;
        ExtractProjectionPlanes(data.worldToClip, data.shadowCullPlanes);
        data.farPlaneBase = Dot(data.viewDirection, data.cameraPosition);
        // Replaces the extracted far plane, which lies at 200, with one at the shadow range.
        // farPlaneBase is -60, so the plane has normal (0, 0, -1) and distance -60 + 80 = 20. It
        // keeps z up to 20, which is 80 units ahead of the camera at z = -60.
        data.shadowCullPlanes[5] = Morva::Plane(-data.viewDirection, data.farPlaneBase + data.shadowRange);
        // Copied after plane 5 was replaced, so the camera planes end at the shadow range too.
        for (int i = 0; i < 6; ++i) data.cameraCullPlanes[i] = data.shadowCullPlanes[i];
        data.sceneCullParameters = &parameters;

        Morva::GameObject* go = CreateGameObject("Sun", "Transform", "Light", nullptr);
        // Turning +z by 0.9 radians about x gives about (0, -0.78, 0.62), a slanting downward
        // direction.
        go->GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.9f));
        light = go->QueryComponent<Morva::Light>();
        light->SetType(kLightDirectional);
        light->SetShadowType(kLightShadowsHard);
        light->TransformChanged();
    }
    // Culls over the first `count` renderers only.
    void UseCount(int count) { parameters.renderers[kDynamicRenderers].count = count; }
};

// Built on the first call, before the caller's timed loop starts, and then shared by all runs. A
// count set through UseCount therefore stays in force until the next UseCount.
ShadowBenchWorld& BenchWorld() {
    static ShadowBenchWorld world;
    return world;
}

void BM_ShadowCasterCullAndCollect(benchmark::State& state) {
    ShadowBenchWorld& world = BenchWorld();
    world.UseCount(int(state.range(0)));
    // The lists live outside the timed loop and the two vectors are only cleared, so after the
    // first iteration their storage is reused and allocation hardly counts.
    ShadowCasterVisibleLists visible;
    std::vector<ShadowCaster> casters;
    std::vector<ShadowCasterPart> parts;
    for (auto _ : state) {
        casters.clear();
        parts.clear();
        // Declared inside the loop, so each pass starts with fresh bounds instead of growing those
        // of the pass before.
        MinMaxAABB bounds;
        CullShadowCasters(*world.light, world.data, false, visible);
        CollectShadowCasters(*world.light, world.data, visible, bounds, casters, parts);
        benchmark::DoNotOptimize(casters.data());
    }
    state.counters["casters"] = double(casters.size());
    // Items are the renderers offered to the cull, not the survivors, so the rate compares
    // directly with the baseline's.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShadowCasterCullAndCollect)->Arg(2000)->Arg(20000);

// Baseline: the same planes over one array of records, each tested whole, then its material's pass.
struct ShadowBenchRecord {
    BaseRenderer* renderer;
    int layer;
    AABB box;
};

void BM_BaselinePlainCasterLoop(benchmark::State& state) {
    ShadowBenchWorld& world = BenchWorld();
    const int count = int(state.range(0));
    // Records are gathered and the planes derived before the timed loop, so the baseline's time
    // holds only the tests, the pass lookup and the list building.
    std::vector<ShadowBenchRecord> records;
    for (int i = 0; i < count; ++i)
        records.push_back({world.renderers[size_t(i)], world.renderers[size_t(i)]->GetLayer(),
                           world.renderers[size_t(i)]->GetTransformInfoRaw().worldAABB});
    Morva::Plane planes[kMaxShadowCasterPlanes];
    const bool skip[6] = {false, false, false, false, false, false};
    const int planeCount =
        CalculateShadowCasterPlanes(world.data.shadowCullPlanes, world.data.clipToWorld, world.data.cameraPosition,
                                    kLightDirectional, world.light->GetForwardDirection(), planes, skip, 1.0f, 0.4f);
    std::vector<ShadowCasterPart> parts;
    for (auto _ : state) {
        parts.clear();
        for (const ShadowBenchRecord& record : records) {
            // The cheap tests come before the plane loop. The mask has one bit per layer: layer 3
            // tests bit value 8.
            if (!record.renderer->GetCastShadows() || (world.light->GetCullingMask() & (1u << record.layer)) == 0)
                continue;
            bool inside = true;
            // A box is dropped once it lies wholly behind one plane, and the loop stops at that
            // plane. The absolute normal components times the extents give the box's reach towards
            // the plane. With normal (0, 0, -1), distance 20 and extent 1, a centre at z = 20.5
            // gives -20.5 + 20 + 1 = 0.5 and stays, while z = 22 gives -1 and goes.
            for (int k = 0; k < planeCount && inside; ++k) {
                const Vector3f& c = record.box.m_Center;
                const Vector3f& e = record.box.m_Extent;
                const Vector3f& n = planes[k].normal;
                inside = Dot(n, c) + planes[k].distance +
                             (std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z) >=
                         0.0f;
            }
            if (!inside) continue;
            Morva::Material* material = record.renderer->GetMaterial(0).Get();
            Morva::Shader* shader = material != nullptr ? material->GetShader() : nullptr;
            if (shader == nullptr || shader->GetShadowCasterPassToUse(0) == nullptr) continue;
            // Each surviving renderer adds exactly one part, as it has one material, so the size
            // of this list serves as the caster count below.
            parts.push_back({0, 0, shader, material});
        }
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["casters"] = double(parts.size());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BaselinePlainCasterLoop)->Arg(2000)->Arg(20000);

}  // namespace

BENCHMARK_MAIN();
