// One frame of grass for a camera walking slowly over a 512 x 512 terrain of 64 x 64 detail patches
// (8 x 8 cells, two grass quads a cell), detail distance 40: the detail renderer's frame (window walk,
// cached patch meshes, distance and frustum tests, one intermediate renderer per visible patch) against
// building and freeing the same window's patch meshes every frame, as a renderer without the cache would.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/bench/TerrainBenchShaders.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureFormat.h"
#include "testsupport/PlayerSetup.h"

namespace {
// Times two ways of getting a frame's grass patches ready, over one world built on first use and
// shared by both benchmarks. Each moves the camera by a frame counter starting at 0, so they walk
// the same path. The first keeps a single renderer across frames, so its cached meshes carry over;
// the second asks the detail database for the window's meshes directly and destroys them at once.
void RegisterDetailBenchClasses() {
    RegisterGraphicsClasses();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
}

// Patches per side. At 8 cells a side, 64 * 8 = 512 cells cross the 512-unit terrain, so a cell is
// 1 unit wide and a patch 8.
constexpr int kDetailBenchPatches = 64;
constexpr float kDetailBenchDistance = 40;

struct DetailBenchWorld {
    TerrainData* data = nullptr;
    Morva::Camera* camera = nullptr;
    DetailBenchWorld() {
        testsupport::StartPlayerObjectModel(&RegisterDetailBenchClasses);
        InstallNullGfxDevice();
        InstallTerrainBenchShaders({"Hidden/TerrainEngine/Details/BillboardWavingDoublePass",
                                    "Hidden/TerrainEngine/Details/Vertexlit",
                                    "Hidden/TerrainEngine/Details/WavingDoublePass"});
        data = CreateObject<TerrainData>();
        // 513 x 513 samples of gentle hills, one unit apart.
        const int side = 513;
        // Stored with y running fastest: sample (x, y) sits at y + x * 513. Heights stay between
        // 1000 and 5000, inside int16_t.
        std::vector<int16_t> heights(size_t(side) * side);
        for (int x = 0; x < side; ++x)
            for (int y = 0; y < side; ++y)
                heights[size_t(y) + size_t(x) * side] =
                    int16_t(3000 + 2000 * std::sin(x * 0.05f) * std::cos(y * 0.04f));
        data->GetHeightmap().SetResolutionAndHeights(5, Vector3f(1, 40, 1), heights);
        std::vector<int> recomputed;
        data->GetHeightmap().RecomputeInvalidPatches(recomputed);
        DetailDatabase& details = data->GetDetailDatabase();
        details.GetDetailPrototypes().resize(1);
        details.GetDetailPrototypes()[0].renderMode = kDetailGrass;
        Morva::Texture2D* grass = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
        grass->Reset();
        grass->AwakeAfterLoad(4);
        grass->InitTexture(16, 16, kTexFormatRGBA32, kTexInitMipmaps, 1);
        details.GetDetailPrototypes()[0].prototypeTexture = grass;
        details.SetPatchGrid(kDetailBenchPatches, 8);
        for (DetailPatch& patch : details.GetPatches()) {
            // Index 0 refers to the single prototype above. The 64 entries are the patch's cells
            // with 2 objects in each, 128 quads a patch.
            patch.layerIndices = {0};
            patch.numberOfObjects.assign(64, 2);
        }
        details.RefreshPrototypes();
        Morva::GameObject* go = CreateGameObject("Camera", "Transform", "Camera", nullptr);
        camera = go->QueryComponent<Morva::Camera>();
        camera->Reset();
    }
    // Frame i: walking along x at 0.1 units a frame, looking ahead and slightly down.
    void PlaceCamera(int frame) {
        // The path wraps after 2000 frames, x going from 100 to 299.9 and back to 100, so a long
        // run stays on the terrain. The right-hand rotation applies first: pitch down by 0.3
        // radians, then a quarter turn that swings +z to +x.
        const float x = 100 + 0.1f * float(frame % 2000);
        camera->GetGameObjectPtr()->GetTransform()->SetPositionAndRotation(
            Vector3f(x, 12, 256), AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f / 2.0f) *
                                      AxisAngleToQuaternion(Vector3f(1, 0, 0), 0.3f));
    }
};

DetailBenchWorld& GetDetailBenchWorld() {
    static DetailBenchWorld world;
    return world;
}

void BM_DetailRendererFrame(benchmark::State& state) {
    DetailBenchWorld& world = GetDetailBenchWorld();
    DetailRenderer renderer(world.data, -1, Vector3f(0, 0, 0));
    int frame = 0;
    size_t submitted = 0;
    for (auto _ : state) {
        world.PlaceCamera(frame++);
        renderer.Render(*world.camera, 0, true, kDetailBenchDistance, 1.0f);
        // Read before the clear, which empties the list for the next frame.
        submitted = GetCameraIntermediateRenderers(*world.camera).GetRendererCount();
        ClearCameraIntermediateRenderers(*world.camera);
    }
    state.counters["patches"] = double(submitted);
}
BENCHMARK(BM_DetailRendererFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same window's non-empty patches built and freed every frame.
void BM_DetailPatchesRebuiltEveryFrame(benchmark::State& state) {
    DetailBenchWorld& world = GetDetailBenchWorld();
    DetailDatabase& details = world.data->GetDetailDatabase();
    const Vector3f size = world.data->GetHeightmap().GetSize();
    const int N = kDetailBenchPatches;
    int frame = 0;
    size_t built = 0;
    for (auto _ : state) {
        world.PlaceCamera(frame++);
        const Vector3f p = world.camera->GetPosition();
        // At x = 100, 64 * 100 / 512 = 12.5 rounds to cx = 13, and z = 256 gives cz = 32. The
        // radius is ceil(64 * 40 / 512) + 1 = 6, so the window is 7..19 by 26..38, or 169 patches.
        // This path stays clear of the clamps below.
        const int cx = int(std::floor(N * p.x / size.x + 0.5f)), cz = int(std::floor(N * p.z / size.z + 0.5f));
        const int r = int(std::ceil(N * kDetailBenchDistance / size.x)) + 1;
        // Restarted per frame, so the counter is one window's patches and not a running total. It
        // covers the whole window, while the other benchmark counts the renderers left after the
        // distance and frustum tests.
        built = 0;
        for (int z = std::max(cz - r, 0); z <= std::min(cz + r, N - 1); ++z)
            for (int x = std::max(cx - r, 0); x <= std::min(cx + r, N - 1); ++x) {
                Morva::Mesh* mesh = details.BuildPatchMesh(x, z, kDetailGrass, size, 1.0f);
                benchmark::DoNotOptimize(mesh);
                if (mesh != nullptr) {
                    ++built;
                    // Destroying here puts the cost of freeing into the timing and keeps meshes
                    // from piling up.
                    DestroySingleObject(mesh);
                }
            }
    }
    state.counters["patches"] = double(built);
}
BENCHMARK(BM_DetailPatchesRebuiltEveryFrame)->Unit(benchmark::kMicrosecond);
}  // namespace
