// The nearest-polygon query through a tile's polygon grid answers as the scan of every polygon does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"

using namespace MorvaNav;

namespace {

// A ref of 0 means nothing was found; the point is only compared when there is a polygon.
struct Answer {
    PolyRef ref = 0;
    float point[3] = {0, 0, 0};
};

// A 24 x 24 field of jittered quads split in two, a second floor over a part of it, a copy of one stretch
// (equal distances, so which polygon wins counts) and a few switched-off polygons.
std::vector<uint8_t> FieldSet() {
    TileWriterInput in;
    in.header.walkableClimb = 0.5f;
    in.header.walkableRadius = 0.5f;
    // The seed is fixed, so a failing case comes back on the next run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    constexpr int kSide = 24;
    // Appends a vertex and returns its index, which is the number of float triples so far less
    // one.
    auto vertex = [&](float x, float y, float z) {
        in.verts.insert(in.verts.end(), {x, y, z});
        return static_cast<uint16_t>(in.verts.size() / 3 - 1);
    };
    std::vector<uint16_t> grid;
    // x % kSide is 0 at both 0 and 24, so the border stays straight while inner vertices move by
    // up to 0.3. Neighbours a unit apart keep at least 0.4 between them, so no quad turns over.
    for (int z = 0; z <= kSide; ++z)
        for (int x = 0; x <= kSide; ++x)
            grid.push_back(vertex(float(x) + (x % kSide ? jitter(random) : 0), 0.1f * jitter(random),
                                  float(z) + (z % kSide ? jitter(random) : 0)));
    auto triangle = [&](uint16_t a, uint16_t b, uint16_t c, uint16_t flags) {
        Poly p{};
        p.vertCount = 3;
        p.verts[0] = a;
        p.verts[1] = b;
        p.verts[2] = c;
        p.flags = flags;
        in.polys.push_back(p);
    };
    for (int z = 0; z < kSide; ++z) {
        for (int x = 0; x < kSide; ++x) {
            const uint16_t a = grid[z * (kSide + 1) + x], b = grid[z * (kSide + 1) + x + 1];
            const uint16_t c = grid[(z + 1) * (kSide + 1) + x], d = grid[(z + 1) * (kSide + 1) + x + 1];
            // Switches off the first triangle of some cells, such as x = 0, z = 0, or x = 5, z = 2
            // where 35 + 6 = 41. The second triangle of the cell stays on.
            const uint16_t flags = (x * 7 + z * 3) % 41 == 0 ? 0 : 1;
            // The two triangles share the diagonal from b to c and are wound the same way.
            triangle(a, c, b, flags);
            triangle(b, c, d, 1);
        }
    }
    for (int z = 4; z < 10; ++z) {  // the upper floor, 2 units up
        const uint16_t a = vertex(3, 2, float(z)), b = vertex(9, 2, float(z)), c = vertex(3, 2, float(z + 1));
        const uint16_t d = vertex(9, 2, float(z + 1));
        triangle(a, c, b, 1);
        triangle(b, c, d, 1);
    }
    // With 48 triangles to a row, polygon 300 is the first one of cell x = 6, z = 6, and the 40
    // copies run from there into the start of row 7. They come last in the list, so a tie is
    // always between a low index and a high one.
    for (int i = 0; i < 40; ++i) in.polys.push_back(in.polys[size_t(300 + i)]);  // the copies
    in.header.bmin[1] = -1;
    in.header.bmax[0] = float(kSide);
    in.header.bmax[1] = 3;
    in.header.bmax[2] = float(kSide);
    return WriteOneTileSet(in, float(kSide), float(kSide), 4096, 1u << 12);
}

// Success is expected even when the box holds no polygon; that case shows only as a ref of 0.
Answer Nearest(const NavMeshQuery& query, const float* centre, const float* extents) {
    Answer answer;
    EXPECT_TRUE(StatusSucceeded(query.FindNearestPoly(centre, extents, QueryFilter(), &answer.ref, answer.point)));
    return answer;
}

}  // namespace

TEST(NavNearestPoly, TheGridsAnswerIsTheScanOfEveryPolygonsAnswer) {
    const std::vector<uint8_t> set = FieldSet();
    NavMeshStore store;
    ASSERT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
    // Without a built grid both queries would scan, and the comparison would prove nothing.
    ASSERT_TRUE(store.GetTile(0)->grid.Built());
    NavMeshQuery grid, scan;
    ASSERT_TRUE(StatusSucceeded(grid.Init(&store, 64)));
    ASSERT_TRUE(StatusSucceeded(scan.Init(&store, 64)));
    // Both queries read the same store, so this switch is the only difference between them.
    scan.SetScanEveryPolygonForTests(true);

    struct Case {
        const char* what;
        float centre[3];
        float extents[3];
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Ground heights stay within 0.03 of 0 and the upper floor is at 2, so a centre at height 1 is
    // about as far from one as from the other. The last two cases feed in values that break
    // ordinary range arithmetic; both ways must still agree.
    const Case cases[] = {
        {"inside a cell", {5.5f, 0, 5.5f}, {0.2f, 1, 0.2f}},
        {"on the second floor", {5, 2.1f, 6}, {1, 1, 1}},
        {"between the floors", {5, 1, 6}, {2, 2, 2}},
        {"over the copied stretch", {12.3f, 0.2f, 6.4f}, {1, 1, 1}},
        {"on a switched-off polygon", {0.3f, 0, 0.2f}, {0.25f, 1, 0.25f}},
        {"off the field's edge", {-3, 0, 12}, {5, 5, 5}},
        {"far away", {500, 0, -500}, {5, 5, 5}},
        {"the whole field", {12, 0, 12}, {30, 30, 30}},
        {"a flat box", {7, 0, 7}, {3, 0, 3}},
        {"a point exactly on a grid line", {8, 0, 16}, {0, 1, 0}},
        {"a centre that is not a number", {nan, 0, 4}, {1, 1, 1}},
        {"endless extents", {4, 0, 4}, {inf, 1, 1}},
    };
    for (const Case& c : cases) {
        const Answer expected = Nearest(scan, c.centre, c.extents);
        const Answer got = Nearest(grid, c.centre, c.extents);
        EXPECT_EQ(got.ref, expected.ref) << c.what;
        if (expected.ref != 0) {
            // Compares bits, with no tolerance: the grid may only change which polygons are looked
            // at, not how the point is computed.
            EXPECT_EQ(std::memcmp(got.point, expected.point, sizeof(got.point)), 0) << c.what;
        }
    }

    // And over many boxes of every size across and around the field.
    std::mt19937 random(11);
    // Centres reach 4 units past the field on each side, so boxes that hang over the edge or miss
    // it are covered too.
    std::uniform_real_distribution<float> where(-4, 28), height(-1, 3), size(0, 6);
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        const float centre[3] = {where(random), height(random), where(random)};
        const float extents[3] = {size(random), size(random), size(random)};
        const Answer expected = Nearest(scan, centre, extents);
        const Answer got = Nearest(grid, centre, extents);
        ASSERT_EQ(got.ref, expected.ref) << i;
        if (expected.ref == 0) continue;
        ++found;
        ASSERT_EQ(std::memcmp(got.point, expected.point, sizeof(got.point)), 0) << i;
    }
    // Keeps the loop from passing on boxes that found nothing, for which only the zero refs are
    // compared.
    EXPECT_GT(found, 2000);
}

TEST(NavNearestPoly, ATileWithFewPolygonsHasNoGridAndAReplacedTileGetsItsOwn) {
    const std::vector<uint8_t> set = FieldSet();
    NavMeshStore store;
    ASSERT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
    const MeshTile* tile = store.GetTile(0);
    ASSERT_TRUE(tile->grid.Built());
    // Every ground polygon is listed in at least one cell.
    std::vector<bool> listed(size_t(tile->header->offMeshBase), false);
    // A polygon that reaches over several cells may be listed more than once, so this marks each
    // one instead of counting entries.
    for (uint32_t i : tile->grid.polys) listed[i] = true;
    EXPECT_EQ(std::count(listed.begin(), listed.end(), false), 0);

    uint8_t* data = nullptr;
    int size = 0;
    ASSERT_TRUE(StatusSucceeded(store.RemoveTile(store.GetTileRef(tile), &data, &size)));
    // The grid must go with its tile, or the slot would keep indices into polygons that are gone.
    EXPECT_FALSE(store.GetTile(0)->grid.Built());

    TileWriterInput in;
    in.verts = {0, 0, 0, 0, 0, 10, 10, 0, 0};
    Poly p{};
    p.vertCount = 3;
    p.verts[0] = 0;
    p.verts[1] = 1;
    p.verts[2] = 2;
    p.flags = 1;
    in.polys.push_back(p);
    in.header.bmax[0] = in.header.bmax[2] = 10;
    int smallSize = 0;
    uint8_t* small = WriteTileData(in, &smallSize);
    ASSERT_TRUE(StatusSucceeded(store.AddTile(small, smallSize, kTileFreeData, 0, nullptr)));
    EXPECT_FALSE(store.GetTile(0)->grid.Built());
    NavMeshQuery query;
    ASSERT_TRUE(StatusSucceeded(query.Init(&store, 64)));
    // The point is inside the triangle, as x + z = 4 is below 10, so the query must find it
    // without a grid.
    const float centre[3] = {2, 0, 2}, extents[3] = {1, 1, 1};
    EXPECT_NE(Nearest(query, centre, extents).ref, 0u);
}

TEST(NavNearestPoly, ATileOfPolygonsThatEachReachAcrossItKeepsTheScan) {
    // 300 polygons, each a sliver across the whole tile: a grid would list every one in every cell.
    TileWriterInput in;
    for (int i = 0; i < 300; ++i) {
        const float z = 0.01f * float(i);
        // Each sliver runs from x = 0 to x = 100 and is half a unit wide at its far end. The last
        // one starts at z = 2.99 and ends at 102.99, just inside the bound of 103.
        in.verts.insert(in.verts.end(), {0, 0, z, 100, 0, z + 100, 100, 0, z + 99.5f});
        Poly p{};
        p.vertCount = 3;
        for (int k = 0; k < 3; ++k) p.verts[k] = static_cast<uint16_t>(3 * i + k);
        p.flags = 1;
        in.polys.push_back(p);
    }
    in.header.bmax[0] = in.header.bmax[2] = 103;
    const std::vector<uint8_t> set = WriteOneTileSet(in, 103, 103, 512, 1u << 9);
    NavMeshStore store;
    ASSERT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
    EXPECT_FALSE(store.GetTile(0)->grid.Built());
    NavMeshQuery query;
    ASSERT_TRUE(StatusSucceeded(query.Init(&store, 64)));
    // At x = 50 the first sliver covers z from 49.75 to 50, so there is a polygon right at this
    // point.
    const float centre[3] = {50, 0, 50}, extents[3] = {1, 1, 1};
    EXPECT_NE(Nearest(query, centre, extents).ref, 0u);
}
