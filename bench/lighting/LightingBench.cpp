// An object's lights are chosen in two steps: the cull's per-object list (masks, box overlap, the
// light's sphere in the object's space) and the forward selection (importance sort, main, pixel,
// vertex and harmonics lights, fades) appended to one byte buffer. The baseline scores the same
// lights per object by attenuated brightness and sorts them, with no lists and no selection.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "testsupport/PlayerSetup.h"

namespace {

constexpr int kBenchObjects = 2000;
constexpr int kBenchLights = 8;

// Holds the scene that both cases read. Index l means the same light in lights.lights, positions
// and ranges, and index i the same object in boxes and matrices, so these lists must be filled
// together.
struct LightingBenchWorld {
    ActiveLights lights;
    std::vector<AABB> boxes;
    std::vector<Matrix4x4f> matrices;
    std::vector<Vector3f> positions;
    std::vector<float> ranges;
    LightingBenchWorld() {
        // The object model and the null graphics device are set up before the first light object
        // is created.
        testsupport::StartPlayerObjectModel(&RegisterGraphicsClasses);
        InstallNullGfxDevice();
        // The fixed seed repeats the same scene on each run. Lights draw from it before the
        // objects do, so changing the number of lights moves the objects too.
        std::mt19937 random(11);
        std::uniform_real_distribution<float> position(-20.0f, 20.0f);
        for (int i = 0; i < kBenchLights; ++i) {
            Morva::GameObject* go = CreateGameObject("light", "Transform", "Light", nullptr);
            const Vector3f p(position(random), position(random), position(random));
            go->GetTransform()->SetPosition(p);
            Morva::Light& light = *go->QueryComponent<Morva::Light>();
            light.SetRange(15.0f);
            light.TransformChanged();
            ActiveLight active;
            active.light = &light;
            active.type = kLightPoint;
            active.cullingMask = 0xFFFFFFFFu;
            // The box reaches 15 from the light's centre on each axis, the same as its range, so
            // it encloses the light's sphere.
            active.bounds = AABB(p, Vector3f(15, 15, 15));
            lights.lights.push_back(active);
            positions.push_back(p);
            ranges.push_back(15.0f);
        }
        // Must equal the number of point lights in the list, and here every light is one.
        lights.numPointLights = kBenchLights;
        for (int i = 0; i < kBenchObjects; ++i) {
            const Vector3f c(position(random), position(random), position(random));
            boxes.push_back(AABB(c, Vector3f(0.5f, 0.5f, 0.5f)));
            Matrix4x4f m;
            // The matrix only translates, so the local box used in the benchmark, moved by c, is
            // exactly the world box stored above.
            m.SetTranslate(c);
            matrices.push_back(m);
        }
    }
};

LightingBenchWorld& BenchWorld() {
    static LightingBenchWorld world;
    return world;
}

void BM_ObjectLightListsAndSelection(benchmark::State& state) {
    LightingBenchWorld& world = BenchWorld();
    // Both vectors live outside the loop and are only cleared, which keeps their capacity, so
    // later passes seldom allocate.
    std::vector<int> indices;
    std::vector<uint8_t> buffer;
    const AABB local(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    for (auto _ : state) {
        // Cleared once per pass, not per object: the selections of all 2000 objects are appended
        // one after another.
        buffer.clear();
        for (int i = 0; i < kBenchObjects; ++i) {
            indices.clear();
            SetupObjectLightIndices(world.lights, world.boxes[size_t(i)], local, world.matrices[size_t(i)],
                                    kRendererMesh, 1u, false, false, 1.0f, indices);
            RenderNode node;
            node.transformInfo.worldAABB = world.boxes[size_t(i)];
            node.transformInfo.localAABB = local;
            // Takes the indices just gathered for this object, so the list step must come first
            // and the list must be emptied for each object.
            SetupObjectLights(buffer, indices.data(), int(indices.size()), world.lights, node, false, false, false, 2,
                              false, ColorRGBAf(0.2f, 0.2f, 0.2f, 1));
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchObjects);
}
BENCHMARK(BM_ObjectLightListsAndSelection);

void BM_BaselineScoreAndSortLights(benchmark::State& state) {
    LightingBenchWorld& world = BenchWorld();
    std::vector<std::pair<float, int>> scored;
    std::vector<int> chosen;
    for (auto _ : state) {
        chosen.clear();
        for (int i = 0; i < kBenchObjects; ++i) {
            scored.clear();
            const Vector3f c = world.boxes[size_t(i)].GetCenter();
            for (int l = 0; l < kBenchLights; ++l) {
                const float d2 = SqrMagnitude(c - world.positions[size_t(l)]);
                const float r = world.ranges[size_t(l)];
                // Compares squares to avoid a root. The margin of 1 exceeds the box's half
                // diagonal of about 0.87, so no light whose sphere touches the box is skipped;
                // with range 15, the cut is at distance 16.
                if (d2 > (r + 1.0f) * (r + 1.0f)) continue;
                // The score falls from 1 at the light's centre to about 0.14 at half the range and
                // 1/26 at the full range.
                scored.push_back({1.0f / (1.0f + 25.0f * d2 / (r * r)), l});
            }
            // Brightest first; the order of equal scores is unspecified.
            std::sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            // Keeps at most 6 of the 8 lights, or all that passed the distance test if they are
            // fewer.
            for (size_t k = 0; k < scored.size() && k < 6; ++k) chosen.push_back(scored[k].second);
        }
        benchmark::DoNotOptimize(chosen.data());
    }
    state.SetItemsProcessed(state.iterations() * kBenchObjects);
}
BENCHMARK(BM_BaselineScoreAndSortLights);

}  // namespace

// Supplies main, which runs the cases registered by every file linked into the program.
BENCHMARK_MAIN();
