// Height queries, normals, patch errors and bounds, physics samples and the patch index strips.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>

#include "Runtime/Meshes/TriangleStripUtility.h"
#include "Runtime/Terrain/TerrainPatchStrips.h"
#include "Runtime/Terrain/tests/TerrainTestSupport.h"

using terraintest::TerrainWorld;

namespace {
// A tilted plane: sample = 40 x + 7 y (y along local z); exact under triangle interpolation.
int16_t PlaneSample(int x, int y) { return int16_t(40 * x + 7 * y); }
}  // namespace

TEST_F(TerrainWorld, InterpolatedHeightFollowsThePlaneAndClampsAtTheFarCorner) {
    TerrainData* data = MakeTerrain(1, Vector3f(2, 600, 3), PlaneSample);
    const Heightmap& map = data->GetHeightmap();
    ASSERT_EQ(map.GetWidth(), 33);
    const float unit = 600.0f / 32766.0f;
    // (1, 1): the cell index lands on the last sample, the fractions are 0.
    EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(1, 1), unit * float(PlaneSample(32, 32)));
    struct Case {
        float fx, fy;
    } cases[] = {{0, 0}, {0.25f, 0.5f}, {0.5f, 0.5f} /* diagonal: tx == ty */, {0.3f, 0.71f}, {0.9f, 0.1f}};
    for (const Case& c : cases) {
        const float expected = unit * (40.0f * c.fx * 32 + 7.0f * c.fy * 32);
        EXPECT_NEAR(map.GetInterpolatedHeight(c.fx, c.fy), expected, 1e-3f) << c.fx << ", " << c.fy;
    }
    // Outside the map a read clamps to the edge sample.
    EXPECT_EQ(map.GetHeight(-5, 40), map.GetHeight(0, 32));
    EXPECT_EQ(map.GetSize(), Vector3f(64, 600, 96));
}

TEST_F(TerrainWorld, InterpolationPicksTheTriangleByTheCellFractions) {
    // Only h01 is raised: the triangle (0,0) (0,1) (1,1) sees it, the other does not, and both agree
    // on the diagonal.
    TerrainData* data =
        MakeTerrain(0, Vector3f(1, 32766, 1), [](int x, int y) { return int16_t(x == 0 && y == 1 ? 1000 : 0); });
    const Heightmap& map = data->GetHeightmap();
    const float cell = 1.0f / 16.0f;
    EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(0.25f * cell, 0.5f * cell), 250.0f);  // tx < ty
    EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(0.5f * cell, 0.25f * cell), 0.0f);    // tx > ty
    EXPECT_FLOAT_EQ(map.GetInterpolatedHeight(0.5f * cell, 0.5f * cell), 0.0f);     // tx == ty
}

TEST_F(TerrainWorld, SobelNormalsOfAPlaneAreItsGeometricNormal) {
    TerrainData* data = MakeTerrain(1, Vector3f(2, 600, 3), PlaneSample);
    const Heightmap& map = data->GetHeightmap();
    const float unit = 600.0f / 32766.0f;
    const Vector3f expected = Normalize(Vector3f(-40 * unit / 2, 1, -7 * unit / 3));
    for (auto [x, y] : {std::pair{5, 5}, std::pair{16, 20}, std::pair{31, 1}}) {
        EXPECT_TRUE(CompareApproximately(map.GetNormal(x, y), expected, 1e-5f)) << x << ", " << y;
    }
    EXPECT_TRUE(CompareApproximately(map.GetInterpolatedNormal(0.37f, 0.52f), expected, 1e-5f));
    // A flat map points straight up; normalized heights: 32766 reads as 1.0.
    TerrainData* flat = MakeTerrain(0, Vector3f(1, 50, 1), [](int, int) { return int16_t(32766); });
    EXPECT_EQ(flat->GetHeightmap().GetNormal(3, 3), Vector3f(0, 1, 0));
    EXPECT_FLOAT_EQ(flat->GetHeightmap().GetHeight(3, 3), 50.0f);
    float block[6];
    flat->GetHeightmap().GetHeights(15, 15, 3, 2, block);
    for (float v : block) EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TerrainWorld, PatchErrorsAndBoundsComeFromTheSamples) {
    // A spike at an odd sample: level 0 draws it (error 0), the level-1 root skips it.
    TerrainData* data =
        MakeTerrain(1, Vector3f(1, 100, 1), [](int x, int y) { return int16_t(x == 17 && y == 3 ? 16383 : 0); });
    Heightmap& map = data->GetHeightmap();
    ASSERT_EQ(map.GetPatchCount(), 5);
    EXPECT_EQ(map.GetPatchIndex(1, 1, 0), 3);
    EXPECT_EQ(map.GetPatchIndex(0, 0, 1), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(map.GetMaximumHeightError(i % 2, i / 2, 0), 0.0f);
    EXPECT_NEAR(map.GetMaximumHeightError(0, 0, 1), 100.0f * 16383 / 32766, 1e-3f);
    // Patch (1, 0) of level 0 holds the spike: its bounds reach it; (0, 1) is flat.
    const AABB spiky = map.GetPatchBounds(1, 0, 0);
    EXPECT_EQ(spiky.GetMin(), Vector3f(16, 0, 0));
    EXPECT_NEAR(spiky.GetMax().y, 50.0f, 1e-3f);
    EXPECT_EQ(spiky.GetMax().x, 32.0f);
    EXPECT_EQ(map.GetPatchBounds(0, 1, 0).GetExtent().y, 0.0f);
    // The root's coarse samples miss the spike, so its bounds are flat.
    EXPECT_EQ(map.GetPatchBounds(0, 0, 1).GetExtent().y, 0.0f);
    // Nothing is left to recompute.
    std::vector<int> again;
    map.RecomputeInvalidPatches(again);
    EXPECT_TRUE(again.empty());
}

TEST_F(TerrainWorld, PhysicsSamplesKeepTheHeightPatternAndSetTheTessellationBit) {
    TerrainData* data = MakeTerrain(0, Vector3f(1, 1, 1), [](int x, int) {
        return int16_t(x == 0 ? -1 : x == 1 ? 32766 : 0);
    });
    std::vector<uint32_t> samples;
    data->GetHeightmap().BuildPhysicsSamples(samples);
    ASSERT_EQ(samples.size(), 289u);
    EXPECT_EQ(samples[0], 0x0080FFFFu);   // -1: no sign extension into the material bits
    EXPECT_EQ(samples[17], 0x00807FFEu);  // x = 1
    EXPECT_EQ(samples[34], 0x00800000u);
}

namespace {
struct PatchTriangle {
    int v[3];
};
std::vector<PatchTriangle> TrianglesOf(int mask) {
    std::vector<uint32_t> indices(1536);
    int count = 0;
    BuildPatchTriangles(mask, indices.data(), count);
    std::vector<PatchTriangle> out;
    for (int i = 0; i + 2 < count; i += 3) out.push_back({{int(indices[i]), int(indices[i + 1]), int(indices[i + 2])}});
    return out;
}
int SignedDoubleArea(const PatchTriangle& t) {
    const int ax = t.v[0] / 17, az = t.v[0] % 17, bx = t.v[1] / 17, bz = t.v[1] % 17, cx = t.v[2] / 17,
              cz = t.v[2] % 17;
    return (bx - ax) * (cz - az) - (bz - az) * (cx - ax);
}
// A triangle as a rotation-independent key (winding kept).
std::tuple<int, int, int> CanonicalTriangle(int a, int b, int c) {
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}
}  // namespace

TEST(TerrainPatchStrips, EveryMaskCoversThePatchWithOneOrientationAndDropsStitchedOddVertices) {
    for (int mask = 0; mask < 16; ++mask) {
        SCOPED_TRACE(mask);
        const std::vector<PatchTriangle> triangles = TrianglesOf(mask);
        const int stitched = 4 - __builtin_popcount(unsigned(mask));
        EXPECT_EQ(int(triangles.size()), 512 - 8 * stitched);
        int area = 0;
        std::set<int> used;
        for (const PatchTriangle& t : triangles) {
            EXPECT_LT(SignedDoubleArea(t), 0);  // the interior's orientation
            area -= SignedDoubleArea(t);
            used.insert(t.v, t.v + 3);
        }
        EXPECT_EQ(area, 2 * 256);
        for (int k = 1; k < 16; k += 2) {
            EXPECT_EQ(used.count(17 * 0 + k) != 0, (mask & kPatchEdgeLeft) != 0);
            EXPECT_EQ(used.count(17 * 16 + k) != 0, (mask & kPatchEdgeRight) != 0);
            EXPECT_EQ(used.count(17 * k + 16) != 0, (mask & kPatchEdgeTop) != 0);
            EXPECT_EQ(used.count(17 * k + 0) != 0, (mask & kPatchEdgeBottom) != 0);
        }
        // The cached strip draws exactly these triangles with the same winding.
        int count = 0;
        const uint16_t* strip = GetPatchIndexStrip(mask, count);
        ASSERT_NE(strip, nullptr);
        std::vector<uint16_t> expanded(size_t(3 * CountStripTriangles(strip, count)));
        ConvertStripToTriangles(strip, count, expanded.data());
        std::multiset<std::tuple<int, int, int>> fromStrip, fromList;
        for (size_t i = 0; i < expanded.size(); i += 3)
            fromStrip.insert(CanonicalTriangle(expanded[i], expanded[i + 1], expanded[i + 2]));
        for (const PatchTriangle& t : triangles) fromList.insert(CanonicalTriangle(t.v[0], t.v[1], t.v[2]));
        EXPECT_EQ(fromStrip, fromList);
    }
    // Only the low four bits count.
    int count15 = 0, count31 = 0;
    EXPECT_EQ(GetPatchIndexStrip(31, count31), GetPatchIndexStrip(15, count15));
    EXPECT_EQ(count31, count15);
}
