// Path search plus straight path through our navigation library against Debian's Detour on the same
// Recast-baked geometry (each in its own tile format), and the crowd update of 1,000 agents on 8
// workers against 1.

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Navigation/NavMeshCrowd.h"
#include "Runtime/Navigation/Pathing/NavMeshQuery.h"
#include "testsupport/NavigationBake.h"

namespace {

NavBake::Geometry BenchGeometry() {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 120, 120, 0);
    for (int i = 0; i < 8; ++i) {
        for (int j = 0; j < 8; ++j) {
            // Boxes start every 14 units and are 6 to 8 wide in x and 3 to 6 deep in z, so lanes
            // of at least 6 units stay open between them. The furthest edge is at 106 + 8 = 114,
            // inside the floor of 120.
            const float x = 8.0f + i * 14.0f, z = 8.0f + j * 14.0f;
            g.AddBox(x, z, x + 6.0f + (j % 3), z + 3.0f + (i % 4), 0, 3);
        }
    }
    return g;
}

// Holds the same baked geometry in both libraries, plus the list of point pairs that both path
// benchmarks walk. starts and ends are flat x, y, z triples; pair k begins at k * 3 in each.
struct BenchWorld {
    NavBake::Settings settings;
    std::vector<uint8_t> ourSet;
    MorvaNav::NavMeshStore ours;
    MorvaNav::NavMeshQuery ourQuery;
    dtNavMesh* detour = nullptr;
    dtNavMeshQuery* detourQuery = nullptr;
    std::vector<float> starts, ends;

    BenchWorld() {
        settings.tileCells = 128;
        const NavBake::Geometry g = BenchGeometry();
        NavBake::BakedSet baked = NavBake::BakeSet(g, settings);
        // baked ends with the constructor, while this copy lasts as long as the store loaded from
        // it.
        ourSet = baked.set;
        ours.InitFromSet(ourSet.data(), ourSet.size());
        ourQuery.Init(&ours, 2048);

        detour = dtAllocNavMesh();
        dtNavMeshParams params{};
        // Origin and tile size come from the same bake, so tile tx, ty lands in the same place in
        // both meshes.
        std::memcpy(params.orig, baked.origin, sizeof(params.orig));
        params.tileWidth = baked.tileWidth;
        params.tileHeight = baked.tileHeight;
        params.maxTiles = 64;
        params.maxPolys = 4096;
        detour->init(&params);
        NavBake::BakePolyMeshes(g, settings, [&](const rcPolyMesh& pm, const rcPolyMeshDetail& dm, int tx, int ty) {
            // Detour's default filter only passes polygons with at least one flag bit set, so
            // flags of 0 would leave nothing to walk on.
            std::vector<unsigned short> flags(static_cast<size_t>(pm.npolys), 1);
            std::vector<unsigned char> areas(pm.areas, pm.areas + pm.npolys);
            // One area for all polygons gives them one cost, so path choice depends on distance
            // alone.
            for (unsigned char& a : areas) a = 0;
            // Fields not set below stay zero, which among other things means no off-mesh
            // connections.
            dtNavMeshCreateParams p{};
            p.verts = pm.verts;
            p.vertCount = pm.nverts;
            p.polys = pm.polys;
            p.polyAreas = areas.data();
            p.polyFlags = flags.data();
            p.polyCount = pm.npolys;
            p.nvp = pm.nvp;
            p.detailMeshes = dm.meshes;
            p.detailVerts = dm.verts;
            p.detailVertsCount = dm.nverts;
            p.detailTris = dm.tris;
            p.detailTriCount = dm.ntris;
            p.walkableHeight = settings.agentHeight;
            p.walkableRadius = settings.agentRadius;
            p.walkableClimb = settings.agentClimb;
            p.tileX = tx;
            p.tileY = ty;
            std::memcpy(p.bmin, pm.bmin, sizeof(p.bmin));
            std::memcpy(p.bmax, pm.bmax, sizeof(p.bmax));
            p.cs = pm.cs;
            p.ch = pm.ch;
            p.buildBvTree = true;
            unsigned char* data = nullptr;
            int size = 0;
            // With DT_TILE_FREE_DATA the mesh takes over the buffer and frees it along with the
            // tile. A tile for which no data can be made is left out.
            if (dtCreateNavMeshData(&p, &data, &size)) detour->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
        });
        detourQuery = dtAllocNavMeshQuery();
        // The same node limit as ourQuery, so neither search can give up earlier than the other
        // for lack of nodes.
        detourQuery->init(detour, 2048);

        std::mt19937 rng(7);
        std::uniform_real_distribution<float> coord(1.0f, 119.0f);
        // Draws until there are 256 pairs. A pair is dropped if either end finds no polygon within
        // reach, for example deep inside a box, and both ends are added together so the two lists
        // stay in step.
        while (starts.size() < 256 * 3) {
            const float a[3] = {coord(rng), 0, coord(rng)}, b[3] = {coord(rng), 0, coord(rng)};
            const float ext[3] = {1, 2, 1};
            MorvaNav::PolyRef ra = 0, rb = 0;
            float pa[3], pb[3];
            ourQuery.FindNearestPoly(a, ext, MorvaNav::QueryFilter(), &ra, pa);
            ourQuery.FindNearestPoly(b, ext, MorvaNav::QueryFilter(), &rb, pb);
            if (ra == 0 || rb == 0) continue;
            starts.insert(starts.end(), pa, pa + 3);
            ends.insert(ends.end(), pb, pb + 3);
        }
    }
    ~BenchWorld() {
        // The query points into the mesh, so it is freed first.
        dtFreeNavMeshQuery(detourQuery);
        dtFreeNavMesh(detour);
    }
};

BenchWorld& World() {
    // Built on the first call and then shared, so both path benchmarks use one bake and the same
    // pairs.
    static BenchWorld world;
    return world;
}

void BM_PathAndStraightPath_Ours(benchmark::State& state) {
    BenchWorld& w = World();
    MorvaNav::QueryFilter filter;
    const float ext[3] = {1, 2, 1};
    std::vector<MorvaNav::PolyRef> sr, er;
    // Polygon lookup is done before the timed loop, which then measures only the path search and
    // the straight path.
    for (size_t i = 0; i < w.starts.size() / 3; ++i) {
        MorvaNav::PolyRef a, b;
        float p[3];
        w.ourQuery.FindNearestPoly(&w.starts[i * 3], ext, filter, &a, p);
        w.ourQuery.FindNearestPoly(&w.ends[i * 3], ext, filter, &b, p);
        sr.push_back(a);
        er.push_back(b);
    }
    MorvaNav::PolyRef path[256], refs[64];
    float straight[64 * 3];
    uint8_t flags[64];
    size_t i = 0;
    for (auto _ : state) {
        // Goes round the pairs in order: with 256 of them, iteration 256 starts again at pair 0.
        const size_t k = i++ % sr.size();
        int n = 0, ns = 0;
        w.ourQuery.FindPath(sr[k], er[k], &w.starts[k * 3], &w.ends[k * 3], filter, path, &n, 256);
        w.ourQuery.FindStraightPath(&w.starts[k * 3], &w.ends[k * 3], path, n, straight, flags, refs, &ns, 64);
        // Keeps the compiler from dropping work whose result is not used.
        benchmark::DoNotOptimize(ns);
    }
    // One item is one path with its straight path, so the reported rate is paths per second.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathAndStraightPath_Ours);

void BM_PathAndStraightPath_Detour(benchmark::State& state) {
    BenchWorld& w = World();
    dtQueryFilter filter;
    const float ext[3] = {1, 2, 1};
    // Refs only mean something in the mesh that gave them, so the same points are looked up again
    // in Detour's.
    std::vector<dtPolyRef> sr, er;
    for (size_t i = 0; i < w.starts.size() / 3; ++i) {
        dtPolyRef a, b;
        float p[3];
        w.detourQuery->findNearestPoly(&w.starts[i * 3], ext, &filter, &a, p);
        w.detourQuery->findNearestPoly(&w.ends[i * 3], ext, &filter, &b, p);
        sr.push_back(a);
        er.push_back(b);
    }
    dtPolyRef path[256], refs[64];
    float straight[64 * 3];
    unsigned char flags[64];
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i++ % sr.size();
        int n = 0, ns = 0;
        w.detourQuery->findPath(sr[k], er[k], &w.starts[k * 3], &w.ends[k * 3], &filter, path, &n, 256);
        w.detourQuery->findStraightPath(&w.starts[k * 3], &w.ends[k * 3], path, n, straight, flags, refs, &ns, 64);
        benchmark::DoNotOptimize(ns);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PathAndStraightPath_Detour);

// 1,000 agents on an open floor walking to random points; workers from the argument (0: one slice on
// the calling thread).
void BM_CrowdUpdate1000(benchmark::State& state) {
    NavBake::Geometry g;
    g.AddQuad(0, 0, 150, 150, 0);
    NavBake::Settings settings;
    settings.tileCells = 250;
    // The library may call this function several times for each argument; static keeps the bake to
    // one, while the store and crowd are built afresh each time.
    static NavBake::BakedSet baked = NavBake::BakeSet(g, settings);
    MorvaNav::NavMeshStore store;
    store.InitFromSet(baked.set.data(), baked.set.size());
    NavMeshCrowd crowd;
    crowd.Init(4, 100);
    crowd.AttachMesh(&store, 4.0f);
    JobScheduler scheduler(static_cast<int>(state.range(0)), 4);
    crowd.SetJobScheduler(&scheduler);
    // Seeded anew on each call, so every worker count gets the same starting points and targets.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> coord(2.0f, 148.0f);
    std::vector<int> agents;
    for (int i = 0; i < 1000; ++i) {
        const float p[3] = {coord(rng), 0, coord(rng)};
        int h;
        // Only agents that were really added are kept, so retarget never uses a handle that was
        // not filled in.
        if (crowd.AddAgent(p, CrowdAgentParams(), &h)) agents.push_back(h);
    }
    auto retarget = [&] {
        for (int h : agents) {
            const float t[3] = {coord(rng), 0, coord(rng)};
            MorvaNav::PolyRef ref;
            float nearest[3];
            // Uses the crowd's own query and extents and the agent's own filter, so the target is
            // a polygon this agent may walk on. An agent whose point finds none gets no request.
            crowd.GetQuery()->FindNearestPoly(t, crowd.GetQueryExtents(), crowd.GetFilter(h), &ref, nearest);
            if (ref != 0) crowd.RequestMoveTarget(h, ref, nearest);
        }
    };
    retarget();
    // 30 steps of 1/30 s let the crowd walk for one simulated second, so the first path requests
    // and the start from rest stay out of the timing.
    for (int i = 0; i < 30; ++i) crowd.Update(nullptr, 1.0f / 30.0f);
    for (auto _ : state) crowd.Update(nullptr, 1.0f / 30.0f);
    // The job count of the last update, reported beside the time to show how far the work was
    // split.
    state.counters["jobs"] = crowd.GetLastJobCount();
}
// Wall-clock time is needed here: by default the library goes by the main thread's CPU time, which
// leaves out what the workers do.
BENCHMARK(BM_CrowdUpdate1000)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
