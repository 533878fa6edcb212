// Billboard quads as the particle renderer writes them into a chunk (view-space corners, normals, colour,
// sheet coordinates and the size limit) against the two obvious floors: a plain loop writing the same
// vertex array with fixed corners, and memcpy of prebuilt vertex bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleGeometry.h"

using Morva::ParticleArrays;
using Morva::ParticleGeometryConstants;
using Morva::ParticleRenderData;
using Morva::ParticleVertex;

namespace {

// Prepares particles, sizes, colours and view constants once, outside the timed loops.
// BM_BillboardQuads hands them to the engine's generator, while BM_PlainQuadLoop reads the same
// centres, sizes, colours and matrix and writes the vertices by hand. BM_MemcpyQuads needs only
// two vertex arrays. All three count particles as items and n * 4 vertices as bytes, so their
// rates compare directly.
struct BillboardBenchData {
    ParticleArrays particles;
    ParticleRenderData data;
    ParticleGeometryConstants constants;
    std::vector<ParticleVertex> out;

    BillboardBenchData(size_t n, bool rotated) : out(n * 4) {
        particles.SetSize(n);
        data.Allocate(n, false);
        for (size_t i = 0; i < n; ++i) {
            // Lays the particles out in rows of 100 at seven depths. Particle 205 sits at (5, 2,
            // -12), which the view translation below moves to (-45, -48, -17).
            particles.position[i] = Vector3f(float(i % 100), float(i / 100), -10.0f - float(i % 7));
            particles.velocity[i] = particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = rotated ? float(i) * 0.01f : 0.0f;
            data.sizes[i] = 0.5f + float(i % 5) * 0.1f;
            data.colors[i] = ColorRGBA32(uint8_t(i), 128, 255, 255);
        }
        Morva::ParticleRendererSettings settings;
        Matrix4x4f view;
        view.SetTranslate(Vector3f(-50, -50, -5));
        constants.Setup(view, Matrix4x4f(), settings, 1, 1);
        // Assigned after Setup, so nothing Setup stores in this field can replace the value.
        constants.sizeFactor = -0.01f;
    }
};

// Range 1: 1 when every particle is rotated (the trigonometry per particle), 0 for unrotated ones.
void BM_BillboardQuads(benchmark::State& state) {
    BillboardBenchData bench(size_t(state.range(0)), state.range(1) != 0);
    const size_t n = bench.particles.GetSize();
    for (auto _ : state) {
        Morva::GenerateBillboardGeometry(bench.out.data(), bench.constants, bench.particles, bench.data, 0, n);
        benchmark::DoNotOptimize(bench.out.data());
        // Together with the line above, this makes the compiler treat the written vertices as
        // read; otherwise it could drop the stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
    // At 52 bytes a vertex, 5000 particles come to 5000 * 4 * 52 = 1,040,000 bytes per iteration.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n * 4 * sizeof(ParticleVertex)));
}

// The floor: the same 52-byte vertices, four per particle, from the translated centre with fixed
// offsets (no rotation, size limit, normals or sheet lookup).
void BM_PlainQuadLoop(benchmark::State& state) {
    BillboardBenchData bench(size_t(state.range(0)), false);
    const size_t n = bench.particles.GetSize();
    const Matrix4x4f& m = bench.constants.worldViewMatrix;
    static const float kCorners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (auto _ : state) {
        ParticleVertex* out = bench.out.data();
        for (size_t i = 0; i < n; ++i) {
            const Vector3f p = m.MultiplyPoint3(bench.particles.position[i]);
            const float h = bench.data.sizes[i] * 0.5f;
            for (int k = 0; k < 4; ++k) {
                // The pointer moves on through all n * 4 vertices and starts again at the front of
                // the array in the next iteration.
                ParticleVertex& v = *out++;
                v.position = Vector3f(p.x + kCorners[k][0] * h, p.y + kCorners[k][1] * h, p.z);
                v.normal = Vector3f(0, 0, 1);
                v.color = bench.data.colors[i];
                v.u = kCorners[k][0] > 0 ? 1.0f : 0.0f;
                v.v = kCorners[k][1] > 0 ? 1.0f : 0.0f;
                v.tangent[0] = v.u;
                v.tangent[1] = v.v;
                v.tangent[2] = v.tangent[3] = 0.0f;
            }
        }
        benchmark::DoNotOptimize(bench.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n * 4 * sizeof(ParticleVertex)));
}

void BM_MemcpyQuads(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    std::vector<ParticleVertex> source(n * 4), destination(n * 4);
    // The byte value has no meaning, since the vertices are only copied and never used as numbers.
    // Filling the source also touches its memory before timing begins.
    std::memset(static_cast<void*>(source.data()), 1, source.size() * sizeof(ParticleVertex));
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), source.size() * sizeof(ParticleVertex));
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(n));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n * 4 * sizeof(ParticleVertex)));
}

}  // namespace

// The first argument is the particle count and the second turns rotation on. The counts match
// those of the two floors below, so results pair up.
BENCHMARK(BM_BillboardQuads)->Args({5000, 0})->Args({5000, 1})->Args({10000, 0})->Args({10000, 1});
BENCHMARK(BM_PlainQuadLoop)->Arg(5000)->Arg(10000);
BENCHMARK(BM_MemcpyQuads)->Arg(5000)->Arg(10000);
BENCHMARK_MAIN();
