/*
 * Checks the stored set and tile layout from the loading side, using a small baked floor of two
 * islands. The first test damages one value or length at a time and expects the whole set to be
 * refused, then loads intact sets. The second follows a stored reference into its slot and salt
 * and through a restore. The third routes paths between the islands while connections are switched
 * off, added and removed, so its steps depend on the state left by the earlier ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"
#include "testsupport/NavigationBake.h"

using namespace MorvaNav;

namespace {

// The gap between x = 10 and x = 12 keeps ground links from joining the quads, so a full path from
// one to the other proves that a connection was used.
NavBake::BakedSet BakeSmallFloor(const std::vector<NavBake::OffMeshSpec>& offMesh = {}) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 10, 10, 0);
    g.AddQuad(12, 0, 20, 10, 0);  // a separate island, reached only by the connections
    NavBake::Settings s;
    return NavBake::BakeSet(g, s, offMesh);
}

// T fixes how many bytes are overwritten, so callers name it explicitly: a 16-bit poke at a vertex
// index leaves the next index untouched. Nothing is resized, so offset plus sizeof(T) must lie
// within the vector.
template <class T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(&bytes[offset], &value, sizeof(T));
}
template <class T>
T Peek(const std::vector<uint8_t>& bytes, size_t offset) {
    T v;
    std::memcpy(&v, &bytes[offset], sizeof(T));
    return v;
}

// The tile as the last of `records` records (the others skipped), under the given reference.
std::vector<uint8_t> SetWithTile(const std::vector<uint8_t>& tile, uint32_t ref = 0, int maxTiles = 1,
                                 int maxPolys = 4096, int records = 1) {
    const float origin[3] = {0, 0, 0};
    // Zero selects the default reference, so this helper cannot write a tile under reference 0;
    // the skipped-record check calls WriteMeshSet directly for that. Bit 12 is salt 1 only with
    // the default sizes: 4096 polygons take 12 bits and a single tile takes none.
    if (ref == 0) ref = 1u << 12;  // salt 1, tile 0
    std::vector<SetTileRecord> list;
    list.reserve(static_cast<size_t>(records));
    // The filler records still count in the set's tile count, and so make room for higher slots:
    // with records = 2 the tile may name slot 1.
    for (int i = 0; i + 1 < records; ++i) list.push_back(SetTileRecord{0, nullptr, 0});
    list.push_back({ref, tile.data(), static_cast<int>(tile.size())});
    return WriteMeshSet(origin, 20, 20, maxTiles, maxPolys, list);
}

}  // namespace

TEST(NavMeshSetFormat, RejectsBadSetsAndTiles) {
    const NavBake::BakedSet baked = BakeSmallFloor();
    ASSERT_EQ(baked.tiles.size(), 1u);
    const std::vector<uint8_t> tile = baked.tiles[0].data;
    // Offsets into the tile header: polygon count at 24, vertex count at 28, link count at 32,
    // detail mesh, vertex and triangle counts at 36, 40 and 44.
    const int polyCount = Peek<int32_t>(tile, 24);
    const int vertCount = Peek<int32_t>(tile, 28);
    // Each section starts where the one before ends: 104 header bytes, 12 per vertex, 36 per
    // polygon, 12 per link, 12 per detail mesh and 12 per detail vertex. A change to a record size
    // in the format must be carried over here, or the pokes below hit the wrong field.
    const size_t polysAt = 104 + 12 * static_cast<size_t>(vertCount);
    const size_t linksAt = polysAt + 36 * static_cast<size_t>(polyCount);
    const size_t detailAt = linksAt + 12 * static_cast<size_t>(Peek<int32_t>(tile, 32));
    const size_t detailTrisAt = detailAt + 12 * static_cast<size_t>(Peek<int32_t>(tile, 36)) +
                                12 * static_cast<size_t>(Peek<int32_t>(tile, 40));

    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
    };
    // Set offsets count from the 40-byte set header: the first record has its reference at 40, its
    // size at 44 and its tile from 48. Each case edits a fresh copy, so the damage does not add
    // up. The reference cases vary the bit split instead: 4096 tiles and 8192 polygons use 12 + 13
    // = 25 bits and leave 7 for the salt, while with two tiles bit 12 means slot 1 and the salt
    // starts at bit 13.
    const Case cases[] = {
        {"set magic",
         [&] {
             auto s = SetWithTile(tile);
             Poke<int32_t>(s, 0, 0x12345678);
             return s;
         }},
        {"set version",
         [&] {
             auto s = SetWithTile(tile);
             Poke<int32_t>(s, 4, 2);
             return s;
         }},
        {"negative tile count",
         [&] {
             auto s = SetWithTile(tile);
             Poke<int32_t>(s, 8, -1);
             return s;
         }},
        {"tile count past the end",
         [&] {
             auto s = SetWithTile(tile);
             Poke<int32_t>(s, 8, 1000000);
             return s;
         }},
        {"record size past the end",
         [&] {
             auto s = SetWithTile(tile);
             Poke<int32_t>(s, 44, 1 << 30);
             return s;
         }},
        {"header cut short",
         [&] {
             auto s = SetWithTile(tile);
             s.resize(30);
             return s;
         }},
        {"record cut short",
         [&] {
             auto s = SetWithTile(tile);
             s.resize(s.size() - 1);
             return s;
         }},
        {"too few salt bits", [&] { return SetWithTile(tile, 1u << 12, 4096, 1 << 13); }},
        {"salt 0 in the reference", [&] { return SetWithTile(tile, 1u << 12, 2, 4096, 2); }},
        {"slot beyond the tile count", [&] { return SetWithTile(tile, (1u << 13) | (1u << 12), 2); }},
        {"polygon bits in the reference", [&] { return SetWithTile(tile, (1u << 12) | 3u); }},
        {"tile magic",
         [&] {
             auto t = tile;
             Poke<int32_t>(t, 0, 0x41424344);
             return SetWithTile(t);
         }},
        {"tile version",
         [&] {
             auto t = tile;
             Poke<int32_t>(t, 4, 7);
             return SetWithTile(t);
         }},
        {"tile smaller than its header",
         [&] {
             auto t = tile;
             // The record size is taken from the shortened vector, so the set itself stays
             // consistent and only the tile is too short for its 104-byte header.
             t.resize(60);
             return SetWithTile(t);
         }},
        {"counts larger than the tile",
         [&] {
             auto t = tile;
             Poke<int32_t>(t, 28, vertCount + 100000);
             return SetWithTile(t);
         }},
        {"negative count",
         [&] {
             auto t = tile;
             Poke<int32_t>(t, 44, -3);
             return SetWithTile(t);
         }},
        {"vertex index out of range",
         [&] {
             auto t = tile;
             // Within a polygon record the vertex indexes start at byte 4, the neighbours at 16,
             // and the vertex count is byte 32.
             Poke<uint16_t>(t, polysAt + 4, 60000);
             return SetWithTile(t);
         }},
        {"neighbour index out of range",
         [&] {
             auto t = tile;
             // 0x7000 lacks the kExternalLink bit 0x8000, so it is read as a neighbour within the
             // tile; 0x8009 in the next case has that bit, with 9 as the side.
             Poke<uint16_t>(t, polysAt + 16, 0x7000);
             return SetWithTile(t);
         }},
        {"portal side out of range",
         [&] {
             auto t = tile;
             Poke<uint16_t>(t, polysAt + 16, 0x8009);
             return SetWithTile(t);
         }},
        {"vertex count above 6",
         [&] {
             auto t = tile;
             t[polysAt + 32] = 7;
             return SetWithTile(t);
         }},
        {"detail base out of range",
         [&] {
             auto t = tile;
             Poke<uint32_t>(t, detailAt, 1u << 30);
             return SetWithTile(t);
         }},
        {"detail triangle index out of range",
         [&] {
             auto t = tile;
             Poke<uint16_t>(t, detailTrisAt, 999);
             return SetWithTile(t);
         }},
        {"grid coordinate at the integer limit (found by fuzzing)",
         [&] {
             auto t = tile;
             Poke<int32_t>(t, 8, INT32_MIN);
             return SetWithTile(t);
         }},
        {"off-mesh base past the polygons",
         [&] {
             auto t = tile;
             Poke<int32_t>(t, 56, polyCount + 1);
             return SetWithTile(t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> set = c.make();
        NavMeshStore store;
        EXPECT_TRUE(StatusFailed(store.InitFromSet(set.data(), set.size())));
        // A refused set must leave no tile behind, not even one added before the error.
        EXPECT_EQ(store.GetTileCountAdded(), 0);
    }
    // The unchanged tile loads, and a set of no tiles loads with no tiles.
    const std::vector<uint8_t> good = SetWithTile(tile);
    NavMeshStore store;
    EXPECT_TRUE(StatusSucceeded(store.InitFromSet(good.data(), good.size())));
    EXPECT_EQ(store.GetTileCountAdded(), 1);
    const float origin[3] = {0, 0, 0};
    const std::vector<uint8_t> empty = WriteMeshSet(origin, 20, 20, 1, 4096, {});
    EXPECT_TRUE(StatusSucceeded(store.InitFromSet(empty.data(), empty.size())));
    // The same store held one tile a moment ago, so loading a set also has to drop what was there.
    EXPECT_EQ(store.GetTileCountAdded(), 0);
    // Records with reference 0 or size 0 are skipped.
    const std::vector<uint8_t> skipped = WriteMeshSet(
        origin, 20, 20, 2, 4096, {{0, tile.data(), static_cast<int>(tile.size())}, {1u << 13, nullptr, 0}});
    // The first record has real data but reference 0, the second a valid slot 1 reference but no
    // data; either one alone is enough to be skipped.
    EXPECT_TRUE(StatusSucceeded(store.InitFromSet(skipped.data(), skipped.size())));
    EXPECT_EQ(store.GetTileCountAdded(), 0);
}

TEST(NavMeshSetFormat, StoredReferenceSetsSlotAndSaltAndRestoreAdvancesTheSalt) {
    const NavBake::BakedSet baked = BakeSmallFloor();
    const uint32_t ref = (5u << 13) | (1u << 12);  // salt 5, slot 1 of 2
    // Two records give two slots; the filler takes the first place and the tile names slot 1
    // itself, so the slot comes from the reference.
    const std::vector<uint8_t> set = SetWithTile(baked.tiles[0].data, ref, 2, 4096, 2);
    NavMeshStore store;
    ASSERT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
    EXPECT_EQ(store.GetMaxTiles(), 2);
    EXPECT_EQ(store.GetTile(0)->header, nullptr);
    ASSERT_NE(store.GetTile(1)->header, nullptr);
    EXPECT_EQ(store.GetTileRef(store.GetTile(1)), ref);
    const PolyRef poly = store.GetPolyRefBase(store.GetTile(1)) | 0;
    EXPECT_TRUE(store.IsValidPolyRef(poly));
    const uint32_t version = store.GetVersion();
    ASSERT_TRUE(StatusSucceeded(store.RestoreTile(set.data(), set.size(), 1)));
    EXPECT_NE(store.GetVersion(), version);
    // The set still stores salt 5, yet the restored tile gets salt 6. Polygon references taken
    // before the restore therefore go stale instead of silently naming polygons of the new tile.
    EXPECT_FALSE(store.IsValidPolyRef(poly));
    EXPECT_EQ(store.GetTileRef(store.GetTile(1)), (6u << 13) | (1u << 12));
    EXPECT_TRUE(StatusFailed(store.RestoreTile(set.data(), set.size(), 0)));  // no record for slot 0
}

TEST(NavMeshSetFormat, BakedAndRuntimeConnectionsJoinTheIslands) {
    NavBake::OffMeshSpec spec{{9, 0, 5}, {13, 0, 5}, 0.5f, true, 2, 77};
    const NavBake::BakedSet baked = BakeSmallFloor({spec});
    NavMeshStore store;
    ASSERT_TRUE(StatusSucceeded(store.InitFromSet(baked.set.data(), baked.set.size())));
    NavMeshQuery query;
    ASSERT_TRUE(StatusSucceeded(query.Init(&store, 512)));
    const float a[3] = {2, 0, 5}, b[3] = {18, 0, 5}, ext[3] = {1, 2, 1};
    PolyRef ra, rb;
    float pa[3], pb[3];
    query.FindNearestPoly(a, ext, QueryFilter(), &ra, pa);
    query.FindNearestPoly(b, ext, QueryFilter(), &rb, pb);
    PolyRef path[64];
    int n = 0;
    ASSERT_TRUE(StatusSucceeded(query.FindPath(ra, rb, pa, pb, QueryFilter(), path, &n, 64)));
    // The status check above does not look at the partial bit, so the last polygon is compared to
    // show that the goal was reached.
    EXPECT_EQ(path[n - 1], rb);
    const PolyRef con = store.GetBakedConnectionRef(0, 0);
    ASSERT_NE(con, 0u);
    EXPECT_EQ(store.GetBakedConnectionIndex(con), 0);
    EXPECT_NE(std::find(path, path + n, con), path + n);
    float pts[16 * 3];
    uint8_t flags[16];
    PolyRef refs[16];
    int np = 0;
    query.FindStraightPath(pa, pb, path, n, pts, flags, refs, &np, 16);
    bool sawOffMesh = false;
    // The corner where the connection is entered must carry both the off-mesh flag and the
    // connection's own reference.
    for (int i = 0; i < np; ++i) sawOffMesh = sawOffMesh || (flags[i] == kStraightPathOffMesh && refs[i] == con);
    EXPECT_TRUE(sawOffMesh);
    uint32_t user = 0;
    EXPECT_TRUE(store.GetConnectionUserId(con, &user));
    EXPECT_EQ(user, 77u);

    // Switched off, the islands are apart; a run-time connection joins them again at its layer's cost.
    ASSERT_TRUE(store.SetConnectionActive(con, false));
    Status s = query.FindPath(ra, rb, pa, pb, QueryFilter(), path, &n, 64);
    EXPECT_TRUE(StatusDetail(s, kStatusPartialResult));
    const float s0[3] = {9.2f, 0, 8}, e0[3] = {12.8f, 0, 8};
    // Starts at x = 9.2 on the first island and ends at x = 12.8 on the second, with user id 99,
    // one-way, area 3.
    const PolyRef runtime = store.AddOffMeshConnection(s0, e0, 99, false, 3);
    ASSERT_NE(runtime, 0u);
    EXPECT_TRUE(store.IsRuntimeConnection(runtime));
    EXPECT_EQ(store.GetBakedConnectionIndex(runtime), -1);
    s = query.FindPath(ra, rb, pa, pb, QueryFilter(), path, &n, 64);
    EXPECT_FALSE(StatusDetail(s, kStatusPartialResult));
    EXPECT_NE(std::find(path, path + n, runtime), path + n);
    // One-way: no path back.
    s = query.FindPath(rb, ra, pb, pa, QueryFilter(), path, &n, 64);
    // The baked connection is still switched off, so the run-time one is the only possible way
    // across.
    EXPECT_TRUE(StatusDetail(s, kStatusPartialResult));
    // An end far from the mesh is refused.
    const float far[3] = {30, 0, 30};
    // The start is the one accepted above, so the refusal can only come from the end.
    EXPECT_EQ(store.AddOffMeshConnection(s0, far, 1, true, 0), 0u);
    EXPECT_TRUE(store.RemoveOffMeshConnection(runtime));
    EXPECT_EQ(store.GetOffMeshConnectionByRef(runtime), nullptr);
    s = query.FindPath(ra, rb, pa, pb, QueryFilter(), path, &n, 64);
    // With the run-time connection gone and the baked one still off, the islands are apart again.
    EXPECT_TRUE(StatusDetail(s, kStatusPartialResult));
    // Costs: a negative cost stores -1.
    ASSERT_TRUE(store.SetConnectionCost(con, -5));
    EXPECT_EQ(store.GetOffMeshConnectionByRef(con)->cost, -1.0f);
    // rb is a ground polygon, which has no connection record to hold a user id.
    EXPECT_FALSE(store.SetConnectionUserId(rb, 5));
}
