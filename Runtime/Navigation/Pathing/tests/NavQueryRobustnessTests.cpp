// Queries on tiles whose data is valid by the format's checks but geometrically broken.

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Navigation/Pathing/NavTileWriter.h"

using namespace MorvaNav;

TEST(NavQueryRobustness, RaycastAndPathEndOnPolygonsThatLinkInACircle) {
    // Two copies of one triangle, each listing the other across every edge.
    TileWriterInput in;
    in.header.walkableClimb = 0.5f;
    in.header.walkableRadius = 0.5f;
    const float bmax[3] = {10, 1, 10};
    std::memcpy(in.header.bmax, bmax, sizeof(bmax));
    in.verts = {0, 0, 0, 0, 0, 10, 10, 0, 0};
    for (int i = 0; i < 2; ++i) {
        Poly p{};
        p.vertCount = 3;
        for (int k = 0; k < 3; ++k) {
            p.verts[k] = static_cast<uint16_t>(k);
            p.neis[k] = static_cast<uint16_t>((1 - i) + 1);
        }
        p.flags = 1;
        in.polys.push_back(p);
    }
    const std::vector<uint8_t> set = WriteOneTileSet(in, 10, 10, 16, 1u << 4);
    NavMeshStore store;
    ASSERT_TRUE(StatusSucceeded(store.InitFromSet(set.data(), set.size())));
    NavMeshQuery query;
    ASSERT_TRUE(StatusSucceeded(query.Init(&store, 64)));
    const PolyRef start = store.GetPolyRefBase(store.GetTile(0));
    const float a[3] = {1, 0, 1}, b[3] = {30, 0, 30};
    PolyRef visited[8];
    RaycastHit hit;
    hit.path = visited;
    hit.maxPath = 8;
    EXPECT_TRUE(StatusSucceeded(query.Raycast(start, a, b, QueryFilter(), kRaycastUseCosts, &hit)));
    EXPECT_LT(hit.t, FLT_MAX);
    // Negative layer costs count as free, so the search cannot run in circles.
    QueryFilter negative;
    negative.SetAreaCost(0, -1.0f);
    EXPECT_EQ(negative.GetAreaCost(0), 0.0f);
    PolyRef path[16];
    int n = 0;
    query.FindPath(start, start | 1, a, b, negative, path, &n, 16);
    EXPECT_LE(n, 16);
}
