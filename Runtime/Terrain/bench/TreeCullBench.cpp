// Culling 100,000 trees on a 1024 x 1024 terrain for a camera at one edge looking across it (40 degree
// field of view, trees drawn to 400 units, meshes to 30): about 5 % of the trees are in view. The tree
// renderer's spatial tree (far leaves kept as billboard meshes while the camera stands still) against
// testing every tree's distance and box against the frustum.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GraphicsModule.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/bench/TerrainBenchShaders.h"
#include "testsupport/PlayerSetup.h"

namespace {
// Times one camera's tree culling done two ways over a shared world of randomly placed trees. The
// world is built on first use and fixes the camera position and the six frustum planes, so both
// benchmarks answer the same view in every iteration. The first calls the tree renderer and reads
// back its drawn leaves and mesh trees; the second walks the instance list, dropping trees by
// horizontal distance before the box test. Their tree counts need not agree, since the first adds
// up whole leaves.
void RegisterTreeBenchClasses() {
    RegisterGraphicsClasses();
    RegisterShaderAssetClasses();
    RegisterTerrainClasses();
}

constexpr int kBenchTrees = 100000;
const TreeDistances kBenchDistances{30, 0, 400};

struct TreeBenchWorld {
    TerrainData* data = nullptr;
    std::unique_ptr<TreeRenderer> renderer;
    Vector3f camera{0, 20, 512};
    Morva::Plane frustum[6];

    TreeBenchWorld() {
        testsupport::StartPlayerObjectModel(&RegisterTreeBenchClasses);
        InstallNullGfxDevice();
        // The null device makes no surfaces, so it renders into no textures: the renderer keeps no billboard
        // atlas (far leaves read the whole texture), which culling never looks at.
        GetGraphicsCaps().hasRenderToTexture = false;
        InstallTerrainBenchShaders({"Hidden/TerrainEngine/BillboardTree"});
        Morva::Mesh* mesh = CreateObject<Morva::Mesh>(MemoryLabel::BaseObject);
        mesh->Reset();
        mesh->AwakeAfterLoad(4);
        const Vector3f corners[3] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 6, 0)};
        mesh->SetVertices(corners, 3);
        const uint32_t triangle[3] = {0, 1, 2};
        mesh->SetTriangles(triangle, 3, 0);
        // Bounds set by hand: 3 units wide and deep and from y = 0 to 6, roomier than the flat
        // triangle, which is 2 wide with no depth.
        mesh->SetBounds(AABB(Vector3f(0, 3, 0), Vector3f(1.5f, 3, 1.5f)));
        Morva::GameObject* prefab = CreateGameObject("Bench Tree", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        prefab->QueryComponent<Morva::MeshFilter>()->SetMesh(mesh);
        auto* meshRenderer = prefab->QueryComponent<Morva::MeshRenderer>();
        meshRenderer->SetMaterialCount(1);
        meshRenderer->SetMaterialRaw(0, Morva::Material::CreateMaterialWithShader(nullptr, 0));

        data = CreateObject<TerrainData>();
        // 17 samples a side, 64 units apart, span 16 * 64 = 1024 units.
        data->GetHeightmap().SetResolutionAndHeights(0, Vector3f(64, 100, 64), std::vector<int16_t>(17 * 17, 0));
        TreeDatabase& trees = data->GetTreeDatabase();
        trees.GetTreePrototypes().push_back({PPtr<Morva::GameObject>(prefab), 1.0f});
        trees.RefreshPrototypes();
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        trees.GetInstances().resize(kBenchTrees);
        for (TreeInstance& tree : trees.GetInstances()) {
            // Positions are fractions of the terrain's size: x = 0.5 lies 512 units in. Scales
            // below run from 0.8 to 1.2, the same for width and height.
            tree.position = Vector3f(unit(random), 0, unit(random));
            tree.widthScale = tree.heightScale = 0.8f + 0.4f * unit(random);
            tree.color = tree.lightmapColor = ColorRGBA32(255, 255, 255, 255);
        }
        // The instance list is complete by now, and the benchmarks leave it unchanged.
        renderer = std::make_unique<TreeRenderer>(trees, Vector3f(0, 0, 0), -1);

        // Looking along +x; the view space looks down -z.
        Matrix4x4f cameraToWorld;
        // The -1 scale on z makes view-space -z the forward direction: (0, 0, -1) becomes (0, 0,
        // 1), and the quarter turn about y takes it to (1, 0, 0).
        cameraToWorld.SetTRS(camera, AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f / 2), Vector3f(1, 1, -1));
        Matrix4x4f worldToCamera = cameraToWorld;
        worldToCamera.Invert_Full();
        Matrix4x4f projection;
        // The far plane at 1000 lies past the 400-unit tree limit, so distance cuts first. The
        // lower plane slopes 20 degrees down and meets the ground 20 / tan(20 degrees) = 55 units
        // ahead, so trees close to the camera fall below the view.
        projection.SetPerspective(40, 1, 0.3f, 1000);
        ExtractProjectionPlanes(projection * worldToCamera, frustum);
    }
};

TreeBenchWorld& BenchWorld() {
    static TreeBenchWorld world;
    return world;
}

void BM_TreeCull_SpatialTree(benchmark::State& state) {
    TreeBenchWorld& world = BenchWorld();
    world.renderer->CullTrees(world.camera, world.frustum, kBenchDistances);  // builds the far leaves' meshes
    size_t leaves = 0, meshes = 0;
    for (auto _ : state) {
        world.renderer->CullTrees(world.camera, world.frustum, kBenchDistances);
        leaves = world.renderer->GetDrawnBillboardLeaves().size();
        meshes = world.renderer->GetMeshTrees().size();
        benchmark::DoNotOptimize(leaves);
    }
    size_t trees = meshes;
    // A leaf counts with all its instances, even those whose own box may lie outside the frustum.
    // Summing after the loop keeps this out of the timing.
    for (const TreeBinaryTree* leaf : world.renderer->GetDrawnBillboardLeaves()) trees += leaf->instances.size();
    state.counters["leaves"] = double(leaves);
    state.counters["trees_drawn"] = double(trees);
}
BENCHMARK(BM_TreeCull_SpatialTree)->Unit(benchmark::kMicrosecond);

void BM_TreeCull_EveryBox(benchmark::State& state) {
    TreeBenchWorld& world = BenchWorld();
    const TreeDatabase& trees = world.data->GetTreeDatabase();
    const TreeDatabase::Prototype& prototype = trees.GetRuntimePrototypes()[0];
    const Vector3f size = world.data->GetHeightmap().GetSize();
    const float sqrDistance = kBenchDistances.treeDistance * kBenchDistances.treeDistance;
    std::vector<int> visible;
    // Room for all the trees up front, and clear() keeps the capacity, so no reallocation is
    // timed.
    visible.reserve(kBenchTrees);
    for (auto _ : state) {
        visible.clear();
        const std::vector<TreeInstance>& list = trees.GetInstances();
        for (size_t i = 0; i < list.size(); ++i) {
            const TreeInstance& tree = list[i];
            const Vector3f W(tree.position.x * size.x, tree.position.y * size.y, tree.position.z * size.z);
            const float dx = W.x - world.camera.x, dz = W.z - world.camera.z;
            // Squares are compared to avoid a root per tree, and height is ignored. A tree at
            // (300, 0, 800) has dx = 300 and dz = 288, and 172,944 >= 160,000 drops it; one at
            // exactly 400 units is dropped too.
            if (dx * dx + dz * dz >= sqrDistance) continue;
            const Vector3f& c = prototype.bounds.GetCenter();
            const Vector3f& e = prototype.bounds.GetExtent();
            // Width scales x and z, height scales y. At scale 1.2 a centre height of 3 and a half
            // height of 3 both become 3.6, so the box still stands on the ground.
            const AABB box(
                Vector3f(W.x + tree.widthScale * c.x, W.y + tree.heightScale * c.y, W.z + tree.widthScale * c.z),
                Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z));
            if (IntersectAABBPlaneBounds(box, world.frustum, 6)) visible.push_back(int(i));
        }
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["trees_drawn"] = double(visible.size());
}
BENCHMARK(BM_TreeCull_EveryBox)->Unit(benchmark::kMicrosecond);
}  // namespace
