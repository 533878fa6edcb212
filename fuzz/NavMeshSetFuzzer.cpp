// A stored navigation mesh set (the bytes a NavMesh asset carries): the set header, every tile
// record and its tile data through the tile store's checks; what loads is then queried (nearest
// polygon, path, straight path, raycast, surface moves, walls, heights), a tile is restored from the
// same bytes and a run-time connection is added and cleared.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "Runtime/Navigation/Pathing/NavMeshStore.h"

using namespace MorvaNav;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    NavMeshStore store;
    if (StatusFailed(store.InitFromSet(data, size))) return 0;
    NavMeshQuery query;
    if (StatusFailed(query.Init(&store, 256))) return 0;
    QueryFilter filter;
    std::vector<PolyRef> refs;
    std::vector<float> points;
    for (int i = 0; i < store.GetMaxTiles() && refs.size() < 4; ++i) {
        const MeshTile* tile = store.GetTile(i);
        if (tile->header == nullptr) continue;
        const TileHeader* h = tile->header;
        const float centre[3] = {(h->bmin[0] + h->bmax[0]) * 0.5f, (h->bmin[1] + h->bmax[1]) * 0.5f,
                                 (h->bmin[2] + h->bmax[2]) * 0.5f};
        const float ext[3] = {(h->bmax[0] - h->bmin[0]) * 0.5f + 1, (h->bmax[1] - h->bmin[1]) * 0.5f + 1,
                              (h->bmax[2] - h->bmin[2]) * 0.5f + 1};
        PolyRef ref = 0;
        float p[3];
        query.FindNearestPoly(centre, ext, filter, &ref, p);
        if (ref == 0) continue;
        refs.push_back(ref);
        points.insert(points.end(), p, p + 3);
        float h2;
        query.GetPolyHeight(ref, p, &h2);
        float segs[6 * 16];
        int nsegs = 0;
        query.GetPolyWallSegments(ref, filter, segs, &nsegs, 16);
        PolyRef around[16];
        int naround = 0;
        query.FindLocalNeighbourhood(ref, p, 5.0f, filter, around, nullptr, &naround, 16);
    }
    if (refs.size() >= 2) {
        PolyRef path[64];
        int n = 0;
        query.FindPath(refs[0], refs[1], &points[0], &points[3], filter, path, &n, 64);
        if (n > 0) {
            float straight[16 * 3];
            uint8_t flags[16];
            PolyRef srefs[16];
            int ns = 0;
            query.FindStraightPath(&points[0], &points[3], path, n, straight, flags, srefs, &ns, 16);
        }
        RaycastHit hit;
        PolyRef visited[32];
        hit.path = visited;
        hit.maxPath = 32;
        query.Raycast(refs[0], &points[0], &points[3], filter, kRaycastUseCosts, &hit);
        float moved[3];
        int nv = 0;
        query.MoveAlongSurface(refs[0], &points[0], &points[3], filter, moved, visited, &nv, 32);
        const PolyRef con = store.AddOffMeshConnection(&points[0], &points[3], 1, true, 2);
        if (con != 0) {
            store.SetConnectionCost(con, 3.0f);
            query.FindPath(refs[0], refs[1], &points[0], &points[3], filter, path, &n, 64);
        }
        store.ClearRuntimeConnections();
    }
    store.RestoreTile(data, size, 0);
    return 0;
}
