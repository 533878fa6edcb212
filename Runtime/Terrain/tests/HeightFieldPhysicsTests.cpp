// The height map's physics height field against the live physics module: the field's samples, ray casts
// onto a terrain shape made from it, refreshed heights moving the surface and the field's release.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"
#include "platform/physics/PhysicsKit.h"

using terraintest::TerrainWorld;

namespace {

// A bumpy surface (not a plane), so a hit only matches the map's interpolation when both split each
// cell along the same diagonal and agree on which axis is which.
int16_t HeightFieldSample(int x, int y) { return int16_t((x * x * 37 + y * 113 + x * y * 11) % 9000); }
int16_t HeightFieldRaisedSample(int x, int y) { return int16_t(HeightFieldSample(x, y) + 6000 + 40 * y); }

// What a terrain collider does with the map's field: one static height-field shape scaled to the terrain
// (sample (x, y) at world (x * scale.x, height, y * scale.z)), rebuilt whenever the map refreshes.
struct HeightFieldTerrainShape : Heightmap::ColliderNode {
    Heightmap& map;
    NxActor* actor = nullptr;
    int recreations = 0;

    explicit HeightFieldTerrainShape(Heightmap& heightmap) : map(heightmap) {
        recreate = [](Heightmap::ColliderNode* self) {
            auto* owner = static_cast<HeightFieldTerrainShape*>(self);
            ++owner->recreations;
            owner->Create();
        };
        map.LinkCollider(*this);
        Create();
    }
    ~HeightFieldTerrainShape() {
        Release();
        Heightmap::UnlinkCollider(*this);
    }
    void Create() {
        Release();
        NxShapeDesc shape(NX_SHAPE_HEIGHTFIELD);
        shape.heightField = static_cast<NxHeightField*>(map.GetNxHeightField());
        if (shape.heightField == nullptr) return;
        shape.heightScale = map.GetScale().y / kHeightmapSampleScale;
        shape.rowScale = map.GetScale().x;
        shape.columnScale = map.GetScale().z;
        NxActorDesc desc;
        desc.shapes.push_back(&shape);
        actor = GetPhysicsScene()->createActor(desc);
    }
    void Release() {
        if (actor != nullptr) GetPhysicsScene()->releaseActor(*actor);
        actor = nullptr;
    }
};

}  // namespace

TEST_F(TerrainWorld, PhysicsHeightFieldCarriesTheMapAndRaysHitItsInterpolatedHeight) {
    ASSERT_NE(GetIPhysics(), nullptr);
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    ASSERT_NE(sdk, nullptr);
    const uint32_t fieldsBefore = sdk->getNbHeightFields();

    const Vector3f scale(2, 300, 3);
    TerrainData* data = MakeTerrain(1, scale, HeightFieldSample);
    Heightmap& map = data->GetHeightmap();
    const NxHeightField* field = static_cast<const NxHeightField*>(map.GetNxHeightField());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(map.GetNxHeightField(), field) << "made once, then shared";
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore + 1);
    ASSERT_EQ(field->getNbRows(), 33u);
    ASSERT_EQ(field->getNbColumns(), 33u);
    // Rows run along the map's x, columns along its y.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{32, 0}, std::pair{0, 32}, std::pair{5, 27}, std::pair{31, 2}})
        EXPECT_EQ(field->getHeight(uint32_t(x), uint32_t(y)), HeightFieldSample(x, y)) << x << ", " << y;

    HeightFieldTerrainShape terrain(map);
    ASSERT_NE(terrain.actor, nullptr);
    NxScene& scene = *GetPhysicsScene();
    const Vector3f size = map.GetSize();
    // Points inside cells on both sides of the diagonal, on it, on a sample and near the far edges.
    const std::pair<float, float> points[] = {
        {0.37f, 0.52f},          {0.5f / 32, 0.25f / 32}, {0.25f / 32, 0.5f / 32}, {10.5f / 32, 10.5f / 32},
        {7.0f / 32, 19.0f / 32}, {0.98f, 0.03f},          {0.02f, 0.97f}};
    auto expectHitsAtTheMapsHeight = [&](const char* when) {
        for (auto [fx, fy] : points) {
            NxRaycastHit hit;
            const NxRay ray{{fx * size.x, 1000, fy * size.z}, {0, -1, 0}};
            ASSERT_NE(scene.raycastClosestShape(ray, NX_ALL_SHAPES, hit), nullptr) << when << " " << fx << ", " << fy;
            EXPECT_EQ(hit.shape, terrain.actor->getShapes()[0]);
            EXPECT_NEAR(hit.worldImpact.y, map.GetInterpolatedHeight(fx, fy), 5e-3f) << when << " " << fx << ", " << fy;
        }
    };
    expectHitsAtTheMapsHeight("first");
    // Beyond the terrain's far corner nothing is hit.
    NxRaycastHit miss;
    EXPECT_EQ(scene.raycastClosestShape(NxRay{{size.x + 1, 1000, size.z + 1}, {0, -1, 0}}, NX_ALL_SHAPES, miss),
              nullptr);

    // New heights of the same grid, refreshed: the same field takes them and its users rebuild.
    const float before = map.GetInterpolatedHeight(0.37f, 0.52f);
    const int side = map.GetWidth();
    std::vector<int16_t> raised(size_t(side) * size_t(side));
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y) raised[size_t(y) + size_t(x) * size_t(side)] = HeightFieldRaisedSample(x, y);
    map.SetResolutionAndHeights(1, scale, raised);
    map.UpdateHeightFieldAndColliders();
    EXPECT_EQ(map.GetNxHeightField(), field);
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore + 1);
    EXPECT_EQ(terrain.recreations, 1);
    EXPECT_EQ(field->getHeight(5, 27), HeightFieldRaisedSample(5, 27));
    ASSERT_GT(map.GetInterpolatedHeight(0.37f, 0.52f), before + 50.0f);
    expectHitsAtTheMapsHeight("refreshed");

    // The terrain's shape goes first (a field in use cannot be released), then the asset frees its field.
    terrain.Release();
    DestroySingleObject(data);
    m_Objects.pop_back();
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore);
}

TEST_F(TerrainWorld, PhysicsHeightFieldIsReleasedWithTheMapAndNotMadeWithoutSamples) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    ASSERT_NE(sdk, nullptr);
    const uint32_t fieldsBefore = sdk->getNbHeightFields();
    // A map never given heights has no field to make.
    TerrainData* empty = Track(CreateObject<TerrainData>());
    EXPECT_EQ(empty->GetHeightmap().GetNxHeightField(), nullptr);
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore);
    // Made, released on request (made again when asked), and released with the asset.
    TerrainData* data = MakeTerrain(0, Vector3f(1, 10, 1), HeightFieldSample);
    ASSERT_NE(data->GetHeightmap().GetNxHeightField(), nullptr);
    data->GetHeightmap().ReleaseNxHeightField();
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore);
    ASSERT_NE(data->GetHeightmap().GetNxHeightField(), nullptr);
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore + 1);
    DestroySingleObject(data);
    m_Objects.pop_back();
    EXPECT_EQ(sdk->getNbHeightFields(), fieldsBefore);
}
