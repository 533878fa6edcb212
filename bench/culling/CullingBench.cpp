// The renderer scene keeps bounds in their own array, so the six-plane test walks contiguous boxes
// and the per-node tests (layer mask) run only on the survivors. The baseline runs the same tests over
// an array of {renderer, layer, box} records in one pass.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/Camera/RendererScene.h"

namespace {

constexpr int kCullNodeCount = 100000;

// The least a renderer needs to take part in culling: a fixed world box and a layer. Render does
// nothing and there are no materials, so drawing can't affect the figures.
class CullBenchRenderer : public BaseRenderer {
  public:
    explicit CullBenchRenderer(const AABB& box, int layer) : BaseRenderer(kRendererIntermediate), m_Layer(layer) {
        m_TransformInfo.worldAABB = box;
        // Marks the box set above as current. UpdateTransformInfo is empty here, so nothing would
        // fill in the box if it were treated as stale.
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const ChannelAssigns&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Morva::Material> GetMaterial(int) const override { return PPtr<Morva::Material>(); }

  private:
    int m_Layer;
};

struct CullBenchWorld {
    std::vector<CullBenchRenderer*> renderers;
    SceneCullingParameters parameters;
    CullBenchWorld() {
        // The fixed seed gives the same boxes in each run of a build.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(-200.0f, 200.0f);
        RendererScene& scene = GetRendererScene();
        for (int i = 0; i < kCullNodeCount; ++i) {
            const AABB box(Vector3f(position(random), position(random), position(random)), Vector3f(1, 1, 1));
            // Layers go round 0 to 31, so each has 3125 of the 100000 renderers.
            renderers.push_back(new CullBenchRenderer(box, i % 32));
            scene.AddRenderer(renderers.back());
        }
        // A frustum-like box facing +z covering about a quarter of the volume.
        Morva::Plane* p = parameters.cullingPlanes;
        // Normals point inward: a point is inside when dot(normal, point) + distance is not
        // negative. The first four planes keep |x| and |y| up to z / 2, so at z = 100 both may
        // reach 50. The last two keep z between 1 and 180.
        p[0] = Morva::Plane(Normalize(Vector3f(1, 0, 0.5f)), 0);
        p[1] = Morva::Plane(Normalize(Vector3f(-1, 0, 0.5f)), 0);
        p[2] = Morva::Plane(Normalize(Vector3f(0, 1, 0.5f)), 0);
        p[3] = Morva::Plane(Normalize(Vector3f(0, -1, 0.5f)), 0);
        p[4] = Morva::Plane(Vector3f(0, 0, 1), -1);
        p[5] = Morva::Plane(Vector3f(0, 0, -1), 180);
        parameters.cullingPlaneCount = 6;
        // Bit 31 is clear, so the 3125 renderers on layer 31 fail the layer test wherever they
        // are.
        parameters.cullingMask = 0x7FFFFFFF;
        // Comes after all renderers are added and the planes and mask are set, since it works from
        // both.
        scene.FillCullLists(parameters);
    }
};

// Both culling benchmarks use this one world, built on first use, so they test the same boxes with
// the same planes.
CullBenchWorld& World() {
    static CullBenchWorld world;
    return world;
}

void BM_SceneFrustumCull(benchmark::State& state) {
    CullBenchWorld& world = World();
    CullResults results;
    // Done before the loop, so preparing the result lists is not timed.
    InitCullResults(results, world.parameters);
    for (auto _ : state) {
        FrustumCullRendererLists(world.parameters, results);
        benchmark::DoNotOptimize(results.visible[kDynamicRenderers].size);
    }
    // The baseline reports a counter of the same name; equal values show that both ways accept the
    // same number of renderers.
    state.counters["visible"] = results.visible[kDynamicRenderers].size;
}
BENCHMARK(BM_SceneFrustumCull);

// Baseline: one array of records, each tested whole (layer first, then the planes).
struct CullBenchRecord {
    BaseRenderer* renderer;
    int layer;
    AABB box;
    // Adds eight bytes to every record, so the baseline steps over more memory than the test
    // reads.
    uint8_t flags[8];
};

void BM_RecordArrayCull(benchmark::State& state) {
    CullBenchWorld& world = World();
    std::vector<CullBenchRecord> records;
    // Layer and box are copied up front, which keeps the virtual GetLayer call out of the timed
    // loop.
    for (CullBenchRenderer* r : world.renderers) records.push_back({r, r->GetLayer(), r->GetWorldAABB(), {}});
    std::vector<int> visible(records.size());
    const SceneCullingParameters& p = world.parameters;
    int count = 0;
    for (auto _ : state) {
        count = 0;
        for (int i = 0; i < int(records.size()); ++i) {
            const CullBenchRecord& record = records[size_t(i)];
            // The & 31 keeps the shift within the width of the mask.
            if ((p.cullingMask & (1u << (record.layer & 31))) == 0 || record.renderer == nullptr) continue;
            bool inside = true;
            // Stops at the first plane that rejects the box.
            for (int k = 0; k < 6 && inside; ++k) {
                const Morva::Plane& plane = p.cullingPlanes[k];
                const Vector3f& c = record.box.m_Center;
                const Vector3f& e = record.box.m_Extent;
                // Adds the box's reach along the normal to the signed distance of its centre, so a
                // box that only touches the inner side is kept. For the plane z >= 1 and extent 1,
                // a centre at z = 0.5 gives 0.5 - 1 + 1 = 0.5 and passes; z = -0.5 gives -0.5 and
                // fails.
                inside = Dot(plane.normal, c) + plane.distance +
                             (std::fabs(plane.normal.x) * e.x + std::fabs(plane.normal.y) * e.y +
                              std::fabs(plane.normal.z) * e.z) >=
                         0.0f;
            }
            // Can't overrun, as visible has one slot per record and count restarts with each pass.
            if (inside) visible[size_t(count++)] = i;
        }
        benchmark::DoNotOptimize(visible.data());
        benchmark::DoNotOptimize(count);
    }
    state.counters["visible"] = count;
}
BENCHMARK(BM_RecordArrayCull);

// Batch index copies: 32k indices rebased, against memcpy of the same bytes.
void BM_CopyIndicesRebased(benchmark::State& state) {
    std::vector<uint16_t> source(32000), destination(32002);
    // Values stay below 300, so adding 1000 remains far inside 16 bits.
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint16_t(i % 300);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CopyIndicesRebased(destination.data(), source.data(), 32000, 0, 1000, false, false));
        // Makes the compiler treat the written buffer as read; without it the copy could be
        // dropped as dead.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64000);
}
BENCHMARK(BM_CopyIndicesRebased);

void BM_CopyStripIndicesStitched(benchmark::State& state) {
    // 100 strips of 299 indices make 29900, which leaves 6100 slots, or 61 per strip, for the
    // indices that join them.
    std::vector<uint16_t> source(300), destination(32000 + 4000);
    for (size_t i = 0; i < source.size(); ++i) source[i] = uint16_t(i);
    for (auto _ : state) {
        uint32_t count = 0;
        for (int strip = 0; strip < 100; ++strip)
            CopyStripIndicesStitched(destination.data(), count, source.data(), 299, true);
        benchmark::DoNotOptimize(count);
        benchmark::ClobberMemory();
    }
    // Counts only the source indices, not those added between strips.
    state.SetBytesProcessed(int64_t(state.iterations()) * 100 * 299 * 2);
}
BENCHMARK(BM_CopyStripIndicesStitched);

void BM_MemcpyIndices(benchmark::State& state) {
    std::vector<uint16_t> source(32000), destination(32002);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), 64000);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 64000);
}
BENCHMARK(BM_MemcpyIndices);

}  // namespace
