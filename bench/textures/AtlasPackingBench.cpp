// Atlas placement: the space-partition tree that PackTextures uses, inserting 200 and 1000 images of
// mixed sizes (largest first, as the packer sorts them) into a 2048 x 2048 area, against a naive shelf
// packer on the same list. Placement only; the pixel copies are blits measured elsewhere.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Runtime/Textures/TexturePacking.h"

namespace {

struct BenchSize {
    int w, h;
};

std::vector<BenchSize> MakeBenchSizes(int count) {
    std::vector<BenchSize> sizes;
    uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const int w = 8 + int((state >> 8) % 56);
        state = state * 1664525u + 1013904223u;
        const int h = 8 + int((state >> 8) % 56);
        sizes.push_back({w, h});
    }
    std::sort(sizes.begin(), sizes.end(), [](const BenchSize& a, const BenchSize& b) { return a.w * a.h > b.w * b.h; });
    return sizes;
}

void BM_AtlasTreeInsert(benchmark::State& state) {
    const std::vector<BenchSize> sizes = MakeBenchSizes(int(state.range(0)));
    int placed = 0;
    for (auto _ : state) {
        AtlasNode root{nullptr, nullptr, 0.0f, 0.0f, 2048.0f, 2048.0f, false};
        placed = 0;
        for (const BenchSize& s : sizes) placed += root.Insert(false, s.w, s.h, 0) != nullptr;
        benchmark::DoNotOptimize(placed);
    }
    state.counters["placed"] = placed;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sizes.size()));
}
BENCHMARK(BM_AtlasTreeInsert)->Arg(200)->Arg(1000);

// The baseline: rows left to right, a new row above the tallest image of the last one.
void BM_NaiveShelfInsert(benchmark::State& state) {
    const std::vector<BenchSize> sizes = MakeBenchSizes(int(state.range(0)));
    int placed = 0;
    for (auto _ : state) {
        std::vector<std::pair<int, int>> positions;
        positions.reserve(sizes.size());
        int x = 0, y = 0, shelf = 0;
        placed = 0;
        for (const BenchSize& s : sizes) {
            if (x + s.w > 2048) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (y + s.h > 2048) continue;
            positions.push_back({x, y});
            x += s.w;
            shelf = std::max(shelf, s.h);
            ++placed;
        }
        benchmark::DoNotOptimize(positions.data());
    }
    state.counters["placed"] = placed;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sizes.size()));
}
BENCHMARK(BM_NaiveShelfInsert)->Arg(200)->Arg(1000);

}  // namespace
