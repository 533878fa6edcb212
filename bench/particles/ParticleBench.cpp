// Particle simulation against the plain loop it has to compete with: gravity, ageing, killing and
// integration over structure-of-arrays particles.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Time/TimeManager.h"
#include "testsupport/PlayerSetup.h"

using Morva::ParticleSystem;

namespace {

// Every world reads this clock through the callback it installs, and Advance moves it. It is not
// reset between worlds, so a later world carries on from where the last one stopped and time never
// runs backwards.
double s_BenchClock = 10.0;

struct ParticleBenchWorld {
    TimeManager* time = nullptr;
    std::vector<ParticleSystem*> systems;

    ParticleBenchWorld(int systemCount, int particlesEach) {
        testsupport::StartPlayerObjectModel(&Morva::RegisterParticleClasses);
        SetTimeManagerClock([](void*) { return s_BenchClock; }, nullptr);
        time = CreateObject<TimeManager>();
        time->SetMaximumTimestep(10.0f);
        SetGlobalManagerAt(kTimeManager, time);
        // Three quarter-second updates get the time manager past its first frames before a system
        // exists, so none of that start-up reaches the particles.
        for (int i = 0; i < 3; ++i) Advance(0.25);
        for (int i = 0; i < systemCount; ++i) {
            Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Bench");
            std::string error;
            auto* ps = static_cast<ParticleSystem*>(
                AddComponentByClassID(*go, ParticleSystem::kClassID, nullptr, nullptr, &error));
            // Seeds run from 1 upwards, so each system has its own and every run simulates the
            // same particles.
            ps->GetSettings().randomSeed = uint32_t(i + 1);
            // At 1/64 s a frame a particle would need 6,400,000 frames to reach the end of this
            // lifetime. The ageing work is therefore paid in full while the particle count stays
            // put.
            ps->GetInitialModule().startLifetime.SetScalar(100000.0f);
            ps->GetInitialModule().maxNumParticles = particlesEach;
            ps->GetInitialModule().gravityModifier = 1.0f;
            // With no emission over time, the one Emit below is the only source of particles, and
            // it asks for exactly the maximum set above.
            ps->GetEmissionModule().data.rate.SetScalar(0.0f);
            ps->GetShapeModule().enabled = false;
            // The module settings have to be in place before this call and Play, and Emit comes
            // last, on a system that is already playing.
            ps->AwakeAfterLoad(0);
            ps->Play();
            ps->Emit(particlesEach);
            systems.push_back(ps);
        }
    }
    ~ParticleBenchWorld() {
        // Update jobs may still be working on the systems' particles, so they are finished before
        // the first system is destroyed. The manager then leaves its global slot before it is
        // deleted, so the slot never holds a dangling pointer.
        ParticleSystem::FinishUpdateJobs();
        for (ParticleSystem* ps : systems) DestroyObjectImmediate(ps->GetGameObjectPtr(), true);
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time);
        SetTimeManagerClock(nullptr, nullptr);
    }
    // The clock moves first because Update reads it through the callback; in the other order the
    // manager would see the step one call late.
    void Advance(double dt) {
        s_BenchClock += dt;
        time->Update();
    }
    void Frame() {
        // 1/64 is a power of two, so adding it to the clock leaves no rounding error and each
        // frame gets the same step as the plain loop.
        Advance(1.0 / 64.0);
        ParticleSystem::BeginUpdateAll();
        ParticleSystem::EndUpdateAll();
    }
};

// Puts the job scheduler into the state the case asks for, runs the frames, then restores what it
// found, so cases can run in any order. The inner braces matter: the world's destructor finishes
// outstanding update jobs, and it has to run before the scheduler is created or destroyed again.
void SystemsFrame(benchmark::State& state, bool workers) {
    const bool hadScheduler = GetJobScheduler() != nullptr;
    if (workers && !hadScheduler) CreateJobScheduler();
    if (!workers && hadScheduler) DestroyJobScheduler();
    {
        ParticleBenchWorld world(int(state.range(0)), int(state.range(1)));
        for (auto _ : state) world.Frame();
        // Items are particles, so 20 systems of 5,000 count as 100,000 per frame and the rate
        // compares directly with the plain loop's.
        state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
        state.counters["workers"] = GetJobScheduler() != nullptr ? GetJobScheduler()->GetWorkerCount() : 0;
    }
    if (workers && !hadScheduler) DestroyJobScheduler();
    if (!workers && hadScheduler) CreateJobScheduler();
}

void BM_ParticleSystemsFrameInline(benchmark::State& state) { SystemsFrame(state, false); }
void BM_ParticleSystemsFrameJobs(benchmark::State& state) { SystemsFrame(state, true); }
BENCHMARK(BM_ParticleSystemsFrameInline)->Args({20, 5000})->Args({1, 10000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParticleSystemsFrameJobs)->Args({20, 5000})->Unit(benchmark::kMicrosecond);

// The baseline: the same work as one step, written as one loop over plain arrays.
void BM_PlainStructureOfArrays(benchmark::State& state) {
    const size_t n = size_t(state.range(0));
    struct V {
        float x, y, z;
    };
    std::vector<V> position(n, V{0, 0, 0}), velocity(n, V{0, 0, 1}), animated(n, V{0, 0, 0});
    std::vector<float> lifetime(n, 100000.0f);
    const float step = 1.0f / 64.0f;
    const V gravity{0, -9.81f * step, 0};
    for (auto _ : state) {
        // The live count starts from n again on each pass, as every pass stands for one whole
        // frame.
        size_t count = n;
        for (size_t i = 0; i < count; ++i) {
            velocity[i].x += gravity.x, velocity[i].y += gravity.y, velocity[i].z += gravity.z;
            animated[i] = V{0, 0, 0};
        }
        // A dead particle is overwritten by the last live one and i stays where it is, because the
        // moved particle has not been aged yet. With count 5 and a death at i = 1, count becomes
        // 4, particle 4 moves to slot 1, and slot 1 is aged next. The animated velocity needs no
        // move, being zero for all.
        for (size_t i = 0; i < count;) {
            lifetime[i] -= step;
            if (lifetime[i] < 0.0f) {
                --count;
                position[i] = position[count], velocity[i] = velocity[count], lifetime[i] = lifetime[count];
            } else {
                ++i;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            position[i].x += (velocity[i].x + animated[i].x) * step;
            position[i].y += (velocity[i].y + animated[i].y) * step;
            position[i].z += (velocity[i].z + animated[i].z) * step;
        }
        // Exposing the pointer keeps the compiler from discarding the position writes, which
        // nothing else reads.
        benchmark::DoNotOptimize(position.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// The two sizes match the particle totals above: 20 x 5,000 and 1 x 10,000.
BENCHMARK(BM_PlainStructureOfArrays)->Arg(100000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
