/*
 * Bakes a small floor with a wall across its middle, loads the result into a store and checks the
 * geometric answers a query gives on it. Each test goes the same way: bake, load, snap a start
 * point to a polygon, then pass that polygon and the snapped point to the call being tested.
 * Expected positions come from the wall's coordinates, moved out by 0.4, with tolerances for what
 * baking rounds.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"
#include "testsupport/NavigationBake.h"

using namespace MorvaNav;

namespace {

// A 20 x 20 floor with a wall box in the middle, split in 4 tiles when asked.
NavBake::BakedSet BakeFloorWithWall(int tileCells, bool heightMesh = false) {
    // The box spans x 8 to 12 and z 2 to 18, so a strip 2 units wide stays open at either end of
    // the wall. Those strips are the only ways from one side to the other.
    NavBake::Geometry g;
    g.AddQuad(0, 0, 20, 20, 0);
    g.AddBox(8, 2, 12, 18, 0, 3);
    NavBake::Settings s;
    s.tileCells = tileCells;
    s.heightMesh = heightMesh;
    return NavBake::BakeSet(g, s);
}

// The query keeps working on the store beside it, so the two live and die together; store is
// declared first and so is destroyed last. The constructor uses EXPECT because gtest's fatal
// assertions can't be used in one, so a failed load is recorded and the test carries on.
struct LoadedMesh {
    NavMeshStore store;
    NavMeshQuery query;
    explicit LoadedMesh(const std::vector<uint8_t>& set) {
        EXPECT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
        EXPECT_TRUE(StatusSucceeded(query.Init(&store, 2048)));
    }
};

// Returns 0 when no polygon is found, since ref starts at 0 and the status is not looked at;
// callers that need a polygon must check for it. tmp takes the point when the caller passes no pt.
PolyRef Nearest(const NavMeshQuery& q, float x, float y, float z, float* pt = nullptr) {
    const float c[3] = {x, y, z}, ext[3] = {2, 4, 2};
    PolyRef ref = 0;
    float tmp[3];
    q.FindNearestPoly(c, ext, QueryFilter(), &ref, pt ? pt : tmp);
    return ref;
}

// Measures on the x-z plane only, so height differences add nothing. Fewer than two points give 0.
float PathLength(const float* pts, int n) {
    float len = 0;
    for (int i = 1; i < n; ++i) {
        const float dx = pts[i * 3] - pts[i * 3 - 3], dz = pts[i * 3 + 2] - pts[i * 3 - 1];
        len += std::sqrt(dx * dx + dz * dz);
    }
    return len;
}

}  // namespace

TEST(NavMeshStore, BakedSetLoadsAndPathGoesAroundTheWall) {
    for (int tileCells : {0, 32}) {
        SCOPED_TRACE(tileCells);
        NavBake::BakedSet baked = BakeFloorWithWall(tileCells);
        ASSERT_FALSE(baked.tiles.empty());
        LoadedMesh mesh(baked.set);
        EXPECT_EQ(mesh.store.GetTileCountAdded(), static_cast<int>(baked.tiles.size()));
        float a[3], b[3];
        const PolyRef ra = Nearest(mesh.query, 4, 0, 10, a);
        const PolyRef rb = Nearest(mesh.query, 16, 0, 10, b);
        ASSERT_NE(ra, 0u);
        ASSERT_NE(rb, 0u);
        EXPECT_NEAR(a[1], 0.0f, 0.15f);
        PolyRef path[256];
        int n = 0;
        const Status s = mesh.query.FindPath(ra, rb, a, b, QueryFilter(), path, &n, 256);
        ASSERT_TRUE(StatusSucceeded(s));
        // A partial path also counts as success, so the detail bit needs its own check.
        EXPECT_FALSE(StatusDetail(s, kStatusPartialResult));
        EXPECT_EQ(path[0], ra);
        EXPECT_EQ(path[n - 1], rb);
        float pts[32 * 3];
        uint8_t flags[32];
        PolyRef refs[32];
        int np = 0;
        ASSERT_TRUE(StatusSucceeded(mesh.query.FindStraightPath(a, b, path, n, pts, flags, refs, &np, 32)));
        ASSERT_GE(np, 3);  // it must turn round an end of the wall
        EXPECT_EQ(flags[0], kStraightPathStart);
        EXPECT_EQ(flags[np - 1], kStraightPathEnd);
        // Round the wall: at least down to z = 2 - radius or up to 18 + radius and back.
        const float len = PathLength(pts, np);
        // From x 4 to 16 is 6 units to the middle, and the wall's end is 8 away from z = 10: 2 *
        // sqrt(100) - 1 = 19. The upper bound lets the path swing 9 out: about 21.6 + 2.
        EXPECT_GT(len, 2 * std::sqrt(36.0f + 64.0f) - 1.0f);
        EXPECT_LT(len, 2 * std::sqrt(36.0f + 81.0f) + 2.0f);

        // A straight ray towards the wall stops at it, one along the floor beside it does not.
        RaycastHit hit;
        PolyRef visited[64];
        hit.path = visited;
        hit.maxPath = 64;
        ASSERT_TRUE(StatusSucceeded(mesh.query.Raycast(ra, a, b, QueryFilter(), kRaycastUseCosts, &hit)));
        EXPECT_LT(hit.t, 1.0f);
        // hit.t is a fraction of the way from a to b. With a at x = 4 and b at x = 16, stopping at
        // 7.6 means t is near 0.3.
        EXPECT_NEAR(a[0] + (b[0] - a[0]) * hit.t, 8 - 0.4f, 0.3f);
        EXPECT_GT(std::fabs(hit.hitNormal[0]), 0.9f);
        const float c1[3] = {4, 0, 0.8f}, c2[3] = {16, 0, 0.8f};
        const PolyRef rc = Nearest(mesh.query, c1[0], c1[1], c1[2]);
        ASSERT_TRUE(StatusSucceeded(mesh.query.Raycast(rc, c1, c2, QueryFilter(), kRaycastUseCosts, &hit)));
        // FLT_MAX means the ray reached its end without a hit. The cost is then the plain
        // distance, 16 - 4 = 12.
        EXPECT_EQ(hit.t, FLT_MAX);
        EXPECT_NEAR(hit.pathCost, 12.0f, 0.05f);
    }
}

TEST(NavMeshStore, MoveAlongSurfaceSlidesAlongTheWall) {
    NavBake::BakedSet baked = BakeFloorWithWall(0);
    LoadedMesh mesh(baked.set);
    float a[3];
    const PolyRef ra = Nearest(mesh.query, 6, 0, 10, a);
    // The target lies inside the wall, so x must stop near 7.6 while z still gets from 10 to 12.
    const float target[3] = {10, 0, 12};
    float result[3];
    PolyRef visited[16];
    int nv = 0;
    ASSERT_TRUE(StatusSucceeded(mesh.query.MoveAlongSurface(ra, a, target, QueryFilter(), result, visited, &nv, 16)));
    EXPECT_GT(nv, 0);
    EXPECT_EQ(visited[0], ra);
    EXPECT_NEAR(result[0], 8 - 0.4f, 0.3f);
    EXPECT_NEAR(result[2], 12.0f, 0.3f);
}

TEST(NavMeshStore, WallSegmentsAndNeighbourhood) {
    NavBake::BakedSet baked = BakeFloorWithWall(0);
    LoadedMesh mesh(baked.set);
    float a[3];
    const PolyRef ra = Nearest(mesh.query, 7, 0, 10, a);
    PolyRef refs[16], parents[16];
    int n = 0;
    ASSERT_TRUE(StatusSucceeded(mesh.query.FindLocalNeighbourhood(ra, a, 3.0f, QueryFilter(), refs, parents, &n, 16)));
    ASSERT_GE(n, 1);
    EXPECT_EQ(refs[0], ra);
    int walls = 0;
    for (int i = 0; i < n; ++i) {
        float segs[6 * 16];
        int ns = 0;
        mesh.query.GetPolyWallSegments(refs[i], QueryFilter(), segs, &ns, 16);
        for (int k = 0; k < ns; ++k) {
            // A segment is six floats, two end points of x, y, z. Both x values near 7.6 mean it
            // runs along the wall's near face and does not merely touch it.
            if (std::fabs(segs[k * 6] - 7.6f) < 0.3f && std::fabs(segs[k * 6 + 3] - 7.6f) < 0.3f) ++walls;
        }
    }
    EXPECT_GE(walls, 1);
}
