/*
 * Compares ways of transforming 10,000 points by one matrix: a plain loop over MultiplyPoint3, the
 * vertex stream kernel, its scalar form and the point array function. Each benchmark builds its
 * own Fixture, then rewrites the same output buffer from the same input on each iteration. All of
 * them report points per second, so the naive loop serves as the baseline for the rest.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Memory/VectorKernels.h"

namespace {

constexpr int kVertexCount = 10000;

// Input and output are separate buffers of equal size, so repeated iterations start from the same
// points and results do not feed back into the next pass.
struct Fixture {
    Matrix4x4f matrix;
    std::vector<Vector3f> in;
    std::vector<Vector3f> out;
    Fixture() : in(kVertexCount), out(kVertexCount) {
        // The axis (1, 1, 0) is normalized first, because an axis-angle rotation gives a unit
        // quaternion only for a unit axis.
        matrix.SetTRS(Vector3f(1, 2, 3), AxisAngleToQuaternion(Normalize(Vector3f(1, 1, 0)), 0.5f), Vector3f(2, 2, 2));
        // Gives varied but repeatable points: i = 20 becomes (20, 6, 7).
        for (int i = 0; i < kVertexCount; ++i) in[i] = Vector3f(float(i), float(i % 7), float(i % 13));
    }
};

// Baseline: the obvious loop over Matrix4x4f::MultiplyPoint3.
void BM_NaiveLoop(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        for (int i = 0; i < kVertexCount; ++i) f.out[i] = f.matrix.MultiplyPoint3(f.in[i]);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_NaiveLoop);

void BM_TransformVertexStream(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        // Calls entry 0 of the kernel table, the same slot as the scalar benchmark below, so the
        // two differ only in the table used.
        TransformVertexStream[0](f.in.data(), f.in.data() + kVertexCount, nullptr, f.matrix, f.out.data(),
                                 sizeof(Vector3f), nullptr);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_TransformVertexStream);

void BM_TransformVertexStreamScalar(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        TransformVertexStreamScalar[0](f.in.data(), f.in.data() + kVertexCount, nullptr, f.matrix, f.out.data(),
                                       sizeof(Vector3f), nullptr);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_TransformVertexStreamScalar);

void BM_TransformPointArray(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        TransformPointArray(f.matrix, f.in.data(), f.out.data(), kVertexCount);
        benchmark::DoNotOptimize(f.out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_TransformPointArray);

}  // namespace
