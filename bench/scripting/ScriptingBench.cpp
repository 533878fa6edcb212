/*
 * Times random numbers drawn through the script-facing Random class, through a direct call that is
 * kept from inlining, and from the standard library's Mersenne Twister, and also times building a
 * quaternion from Euler angles. The benchmarks that go through the script API first register the
 * internal calls. BENCHMARK_MAIN supplies the program's entry point, which runs the benchmarks
 * registered in any file linked with this one.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "scripting-api/bindings/RandomBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/math/ValueTypes.h"

namespace {

// Baseline: the body called directly (not inlined).
__attribute__((noinline)) float DirectValue() { return MorvaEngine::RandomValue(); }

void BM_RandomValueThroughCell(benchmark::State& state) {
    MorvaEngine::RegisterAllInternalCalls();
    float sum = 0;
    for (auto _ : state) sum += MorvaEngine::Random::get_value();
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomValueThroughCell);

void BM_RandomValueDirect(benchmark::State& state) {
    float sum = 0;
    for (auto _ : state) sum += DirectValue();
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_RandomValueDirect);

void BM_StdMt19937Uniform(benchmark::State& state) {
    // A fixed seed gives the same sequence on each run.
    std::mt19937 engine(12345);
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    float sum = 0;
    for (auto _ : state) sum += dist(engine);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_StdMt19937Uniform);

void BM_QuaternionEulerThroughCell(benchmark::State& state) {
    MorvaEngine::RegisterAllInternalCalls();
    float a = 0;
    for (auto _ : state) {
        MorvaEngine::Quaternion q = MorvaEngine::Quaternion::Euler(a, 2 * a, 3 * a);
        benchmark::DoNotOptimize(q);
        // Changes the angles each time, (0, 0, 0) and then (0.5, 1, 1.5), so the result can't be
        // computed once and reused.
        a += 0.5f;
    }
}
BENCHMARK(BM_QuaternionEulerThroughCell);

}  // namespace

BENCHMARK_MAIN();
