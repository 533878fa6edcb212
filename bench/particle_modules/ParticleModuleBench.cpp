// The particle modules on 5000 particles against the plain loops and copies they compete with: the
// motion modules of one step (velocity and force curves, magnitude clamp) against a hand-written
// structure-of-arrays loop, the render modules (colour gradient, size curve, sheet index) against
// copying the colours and sizes, and sphere placement against drawing the same random numbers.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"

using namespace Morva;

namespace {

// Times module updates next to simpler loops or copies over the same number of particles.
// FillBenchParticles supplies the starting arrays and BenchRamp the straight-line curves that the
// modules evaluate over particle age. Setup stays outside the timed loops, and the arrays live on
// between iterations: the motion benchmarks keep advancing the same velocities, while the render
// benchmarks copy colours and sizes afresh each time. Every benchmark counts particles as items,
// so a module and its baseline can be compared by rate.
constexpr size_t kBenchParticles = 5000;

void FillBenchParticles(ParticleArrays& p) {
    p.SetSize(kBenchParticles);
    for (size_t i = 0; i < kBenchParticles; ++i) {
        p.position[i] = Vector3f(float(i % 17), 0.0f, float(i % 5));
        p.velocity[i] = Vector3f(0.0f, 1.0f, 2.0f);
        p.animatedVelocity[i] = Vector3f::zero;
        p.color[i] = ColorRGBA32(200, 100, 50, 255);
        p.size[i] = 1.0f;
        p.startLifetime[i] = 5.0f;
        // Spreads the ages over the whole life: particle 0 has nothing left (age 1), particle 2500
        // has 2.5 of 5 left (age 0.5) and the last one is almost new.
        p.lifetime[i] = 5.0f * float(i) / float(kBenchParticles);
        p.rotation[i] = 0.0f;
        // The multiplier is odd, so different particles keep different seeds after the cut to 32
        // bits, and neighbours get seeds far apart.
        p.randomSeed[i] = uint32_t(i * 2654435761u);
    }
}

MinMaxCurve BenchRamp(float from, float to) {
    MinMaxCurve c;
    c.maxCurve = AnimationCurve();
    Keyframe a(0.0f, from), b(1.0f, to);
    // Both tangents equal the rise over the unit interval, which makes the curve between the keys
    // a straight line. From -9 to -10 the slope is -1 and the middle is -9.5.
    a.inSlope = a.outSlope = b.inSlope = b.outSlope = to - from;
    c.maxCurve.AddKey(a);
    c.maxCurve.AddKey(b);
    c.minMaxState = kMinMaxCurve;
    // Comes last, when the keys and the state it works from are in place.
    c.BuildCurves();
    return c;
}

void BM_MotionModulesStep(benchmark::State& state) {
    ParticleArrays p;
    FillBenchParticles(p);
    ParticleSystemSettings settings;
    ParticleSystemRunState run;
    VelocityModule velocity;
    velocity.x = velocity.y = velocity.z = BenchRamp(0.0f, 1.0f);
    ForceModule force;
    force.x = force.z = BenchRamp(0.0f, 0.5f);
    force.y = BenchRamp(-9.0f, -10.0f);
    ClampVelocityModule clamp;
    clamp.magnitude.scalar = 3.0f;
    clamp.dampen = 0.5f;
    for (auto _ : state) {
        // Clears the animated part so each step starts from zero and nothing builds up there
        // across iterations.
        std::fill(p.animatedVelocity.data(), p.animatedVelocity.data() + kBenchParticles, Vector3f::zero);
        velocity.Update(settings, run, p, 0, kBenchParticles);
        force.Update(settings, run, p, 0, kBenchParticles, 0.02f);
        // Runs after the other two so that the limit applies to the velocity they produce. Limit
        // 3, dampen 0.5 and the 0.02 time step are repeated as literals in BM_MotionPlainLoop;
        // change both together.
        clamp.Update(settings, run, p, 0, kBenchParticles);
        benchmark::DoNotOptimize(p.velocity.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBenchParticles));
}
BENCHMARK(BM_MotionModulesStep);

// The same work written by hand: linear curves by age, a constant-random force, the magnitude clamp.
void BM_MotionPlainLoop(benchmark::State& state) {
    ParticleArrays p;
    FillBenchParticles(p);
    for (auto _ : state) {
        Vector3f* v = p.velocity.data();
        Vector3f* a = p.animatedVelocity.data();
        for (size_t i = 0; i < kBenchParticles; ++i) {
            // Age from 0 to 1. FillBenchParticles sets every starting lifetime to 5, so the
            // division is never by zero.
            const float t = (p.startLifetime[i] - p.lifetime[i]) / p.startLifetime[i];
            a[i] = Vector3f(t, t, t);
            // These are the force ramps of BM_MotionModulesStep written out: at t = 0.5 the force
            // is (0.25, -9.5, 0.25), which adds (0.005, -0.19, 0.005).
            v[i] += Vector3f(0.5f * t, -9.0f - t, 0.5f * t) * 0.02f;
            const Vector3f total = v[i] + a[i];
            const float s = Magnitude(total);
            // Only half of the excess is removed: a speed of 5 becomes 1.5 + 2.5 = 4, not 3.
            const float clamped = s > 3.0f ? 3.0f * 0.5f + 0.5f * s : s;
            // The limit applies to the sum of both velocities, so the animated part is taken off
            // again before storing. Below 1e-5 the direction falls back to zero instead of
            // dividing by a vanishing length.
            v[i] = (s > 1e-5f ? total / s : Vector3f::zero) * clamped - a[i];
        }
        benchmark::DoNotOptimize(p.velocity.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBenchParticles));
}
BENCHMARK(BM_MotionPlainLoop);

void BM_RenderModules(benchmark::State& state) {
    ParticleArrays p;
    FillBenchParticles(p);
    ColorModule color;
    color.gradient.minMaxState = kMinMaxGradientGradient;
    SizeModule size;
    size.curve = BenchRamp(1.0f, 0.0f);
    UVModule uv;
    uv.frameOverTime = BenchRamp(0.0f, 1.0f);
    uv.tilesX = uv.tilesY = 4;
    std::vector<ColorRGBA32> colors(kBenchParticles);
    std::vector<float> sizes(kBenchParticles), sheet(kBenchParticles);
    for (auto _ : state) {
        // The modules work in place on these copies. Without a fresh copy, each iteration would
        // start from the previous one's results, and the sizes would keep shrinking.
        std::memcpy(colors.data(), p.color.data(), kBenchParticles * sizeof(ColorRGBA32));
        std::memcpy(sizes.data(), p.size.data(), kBenchParticles * sizeof(float));
        color.Update(p, colors.data(), 0, kBenchParticles);
        size.Update(p, sizes.data(), 0, kBenchParticles);
        uv.Update(p, sheet.data(), 0, kBenchParticles);
        benchmark::DoNotOptimize(colors.data());
        benchmark::DoNotOptimize(sheet.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBenchParticles));
}
BENCHMARK(BM_RenderModules);

// What drawing needs without modules: the colours and sizes copied.
void BM_RenderCopyBaseline(benchmark::State& state) {
    ParticleArrays p;
    FillBenchParticles(p);
    std::vector<ColorRGBA32> colors(kBenchParticles);
    std::vector<float> sizes(kBenchParticles);
    for (auto _ : state) {
        std::memcpy(colors.data(), p.color.data(), kBenchParticles * sizeof(ColorRGBA32));
        std::memcpy(sizes.data(), p.size.data(), kBenchParticles * sizeof(float));
        benchmark::DoNotOptimize(colors.data());
        benchmark::DoNotOptimize(sizes.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBenchParticles));
}
BENCHMARK(BM_RenderCopyBaseline);

void BM_ShapeSphereStart(benchmark::State& state) {
    ParticleArrays p;
    FillBenchParticles(p);
    ShapeModule shape;
    shape.type = ShapeModule::kSphere;
    ParticleSystemSettings settings;
    ParticleSystemRunState run;
    const Matrix4x4f identity;
    for (auto _ : state) {
        shape.Start(settings, run, p, identity, 0);
        benchmark::DoNotOptimize(p.position.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBenchParticles));
}
BENCHMARK(BM_ShapeSphereStart);

// The three random numbers a sphere point needs, drawn and stored, with no placement.
void BM_ShapeRandomBaseline(benchmark::State& state) {
    std::vector<Vector3f> out(kBenchParticles);
    // The fixed seed makes runs repeatable, and the generator carries on from one iteration to the
    // next.
    Rand rand(1);
    for (auto _ : state) {
        for (size_t i = 0; i < kBenchParticles; ++i)
            out[i] = Vector3f(rand.GetFloat(), rand.GetFloat(), rand.GetFloat());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(kBenchParticles));
}
BENCHMARK(BM_ShapeRandomBaseline);

}  // namespace

// Defines main, so it has to stay outside the unnamed namespace for the linker to find it.
BENCHMARK_MAIN();
