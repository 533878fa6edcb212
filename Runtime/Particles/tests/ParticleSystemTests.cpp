// The particle system component and its step: emission timing and bursts over frame boundaries, the
// sub-steps, start delay, looping, prewarm and restart-simulate, local and world simulation, play,
// stop, clear, pause and emit, script access to particles, the ray budget and the frame phases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/Particles/tests/ParticleTestWorld.h"
#include "Runtime/Settings/QualitySettings.h"

using namespace Morva;
using particletest::ParticleWorldTest;

namespace {

// Counts emission over consecutive windows of one cycle, as the step walks them.
int CountWindows(const EmissionData& data, float length, const std::vector<float>& steps, std::vector<int>* perStep,
                 bool looping = true) {
    // Carries the fraction of a particle from one window to the next. It is created anew in each
    // call, so runs do not influence each other.
    EmissionAccumulator acc;
    float time = 0.0f;
    int sum = 0;
    for (float s : steps) {
        const float from = time;
        time += s;
        // After a wrap the window's end lies before its start, and that is how CountParticles
        // recognises it: with a length of 1, a step of 0.02 from 0.99 gives the window 0.99 to
        // 0.01. Landing exactly on the length does not wrap yet.
        if (looping && time > length) time -= length;
        int total = 0, rate = 0;
        data.CountParticles(acc, Vector3f::zero, from, time, s, length, total, rate);
        sum += total;
        if (perStep) perStep->push_back(total);
    }
    return sum;
}

TEST(ParticleEmission, RateAndBurstTable) {
    EmissionData rate10;
    rate10.rate.SetScalar(10.0f);
    std::vector<int> perStep;
    CountWindows(rate10, 5.0f, std::vector<float>(8, 0.025f), &perStep);
    // The remainder grows by 0.25 a step: one particle every fourth step.
    EXPECT_EQ(perStep, (std::vector<int>{0, 0, 0, 1, 0, 0, 0, 1}));

    // Over irregular frames of a looping cycle nothing is lost or doubled.
    std::vector<float> irregular;
    Rand random(3);
    float total = 0.0f;
    while (total < 20.0f) {
        // Steps between 4 and 34 ms, which do not divide the cycle evenly, so the wraps fall at
        // changing places.
        const float s = 0.004f + 0.03f * random.GetFloat();
        irregular.push_back(s);
        total += s;
    }
    // The tolerance of one particle covers the rounding of the summed times and the remainder
    // still in the accumulator.
    EXPECT_NEAR(CountWindows(rate10, 1.0f, irregular, nullptr), int(total * 10.0f), 1);

    EmissionData bursts;
    bursts.rate.SetScalar(0.0f);
    bursts.burstsInUse = 2;
    bursts.burstTime[0] = 0.0f;
    bursts.burstCount[0] = 30;
    bursts.burstTime[1] = 0.5f;
    bursts.burstCount[1] = 7;
    // Just over 20 s of a 1 s cycle: each burst once per cycle (the one at 0 at the start and in
    // every wrapping step, 21 times).
    EXPECT_EQ(CountWindows(bursts, 1.0f, irregular, nullptr), 21 * 30 + 20 * 7);
    // Two cycles in even steps. The burst at 0 fires at the start and at one wrap, the one at 0.5
    // twice, which gives 60 + 14 = 74; the last window ends at the end of the cycle without
    // opening a third.
    EXPECT_EQ(CountWindows(bursts, 1.0f, std::vector<float>(100, 0.02f), nullptr), 2 * 30 + 2 * 7);

    // A wrapped window [0.99, 0.01): bursts in [0, 0.01) and in [0.99, length + 1e-4).
    EmissionData edge = bursts;
    edge.burstTime[1] = 1.00005f;  // beyond the cycle: only the wrapped window's tolerance sees it
    EmissionAccumulator acc;
    int count = 0, rateCount = 0;
    edge.CountParticles(acc, Vector3f::zero, 0.99f, 0.01f, 0.02f, 1.0f, count, rateCount);
    // Both parts of the window contribute: 30 from the burst at 0 and 7 from the one at 1.00005,
    // which lies below 1.0001.
    EXPECT_EQ(count, 37);
    edge.CountParticles(acc, Vector3f::zero, 0.5f, 0.7f, 0.2f, 1.0f, count, rateCount);
    // Neither burst lies between 0.5 and 0.7. The 37 from the call before is gone, so the outputs
    // are overwritten and not added to.
    EXPECT_EQ(count, 0);

    // A stored count above the four slots uses only the four.
    EmissionData many = bursts;
    many.burstsInUse = 200;
    // All four bursts share one time inside the window and count 1 each, so the total equals the
    // number of slots looked at.
    for (int b = 0; b < 4; ++b) many.burstTime[b] = 0.1f, many.burstCount[b] = 1;
    many.CountParticles(acc, Vector3f::zero, 0.0f, 0.2f, 0.2f, 1.0f, count, rateCount);
    EXPECT_EQ(count, 4);

    // Distance emission: a stationary emitter emits nothing, a moving one rate per unit.
    EmissionData distance;
    distance.type = 1;
    distance.rate.SetScalar(100.0f);
    // Starts from a clean remainder, so that the exact counts below do not depend on the cases
    // before.
    acc = EmissionAccumulator();
    distance.CountParticles(acc, Vector3f::zero, 0, 0.1f, 0.1f, 1.0f, count, rateCount);
    EXPECT_EQ(count, 0);
    distance.CountParticles(acc, Vector3f(0, 0, 2), 0, 0.1f, 0.1f, 1.0f, count, rateCount);
    // A speed of 2 units per second over 0.1 s is 0.2 units; at 100 particles per unit that makes
    // 20.
    EXPECT_EQ(count, 20);

    // A stored rate of infinity or NaN counts a bounded number, not an undefined one.
    EmissionData wild;
    wild.rate.SetScalar(INFINITY);
    acc = EmissionAccumulator();
    wild.CountParticles(acc, Vector3f::zero, 0, 0.1f, 0.1f, 1.0f, count, rateCount);
    // The count is capped at a billion before it becomes an int, as converting an infinite float
    // to int is undefined in C++.
    EXPECT_EQ(count, 1000000000);
    wild.rate.SetScalar(NAN);
    // A new accumulator again, so nothing of the infinite rate remains when NaN is tested.
    acc = EmissionAccumulator();
    wild.CountParticles(acc, Vector3f::zero, 0, 0.1f, 0.1f, 1.0f, count, rateCount);
    EXPECT_EQ(count, 0);

    // Two curves always emit at the max curve.
    EmissionData twoCurves;
    // The min curve is made different from the max curve, so a rate that blended the two would not
    // give the exact 10 below.
    twoCurves.rate.minCurve = AnimationCurve();
    twoCurves.rate.SetScalar(10.0f);
    twoCurves.rate.SetState(kMinMaxTwoConstants);
    acc = EmissionAccumulator();
    twoCurves.CountParticles(acc, Vector3f::zero, 0, 1.0f, 1.0f, 5.0f, count, rateCount);
    EXPECT_EQ(count, 10);
}

// Fixture for whole systems, stepped by Frame or by direct calls to Update and Simulate. Most
// expected counts follow from rate times time, or from rate times lifetime once particles die as
// fast as they are born.
class ParticleSystemTest : public ParticleWorldTest {
  protected:
    // Makes a system whose particle count can be worked out by hand: a fixed seed, a cycle of 1 s,
    // constant start values and a limit too high to interfere. The shape module is off so that it
    // cannot spread the births.
    ParticleSystem* MakeSteady(float rate, float lifetime, float speed = 1.0f) {
        ParticleSystem* ps = MakeSystem();
        ParticleSystemSettings& s = ps->GetSettings();
        s.randomSeed = 1234;
        s.lengthInSec = 1.0f;
        ps->GetInitialModule().startLifetime.SetScalar(lifetime);
        ps->GetInitialModule().startSpeed.SetScalar(speed);
        ps->GetInitialModule().maxNumParticles = 100000;
        ps->GetEmissionModule().data.rate.SetScalar(rate);
        ps->GetShapeModule().enabled = false;
        // Comes after the settings above, which are written straight into the modules.
        ps->AwakeAfterLoad(0);
        return ps;
    }
    // Sorted because a kill moves the last particle into the freed slot, so the slot order depends
    // on the order of deaths and says nothing about the particles themselves.
    std::vector<float> SortedZ(ParticleSystem* ps) {
        std::vector<float> z;
        for (size_t i = 0; i < ps->GetParticles().GetSize(); ++i) z.push_back(ps->GetParticles().position[i].z);
        std::sort(z.begin(), z.end());
        return z;
    }
};

TEST_F(ParticleSystemTest, SubStepsAreAtMostThirtyMillisecondsAndEqual) {
    ParticleSystem* ps = MakeSteady(0, 5);
    struct Case {
        // The frame is split into the fewest equal steps of at most 0.03 s: 0.1 / 0.03 is 3.3, so
        // four steps of 0.025, and 0.5 / 0.03 is 16.7, so 17 steps. A frame of exactly 0.03 stays
        // whole.
        float dt, step;
    } cases[] = {{0.1f, 0.025f}, {0.03f, 0.03f}, {0.016f, 0.016f}, {0.5f, 0.5f / 17.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ps->GetSubStep(false, c.dt), c.step) << c.dt;
    // With true the step is a fixed 0.02 and does not depend on the span.
    EXPECT_FLOAT_EQ(ps->GetSubStep(true, 0.5f), 0.02f);
    ps->Play();
    ps->Update(ps->GetParticles(), false, false, 0, 0.03f);
    EXPECT_NEAR(ps->GetRunState().time, 0.03f, 1e-6f);
    // Nothing is carried over: the steps use up the whole frame.
    EXPECT_NEAR(ps->GetRunState().accumulatedTime, 0.0f, 1e-6f);
    // Speed 0: the playing system neither ages nor emits.
    ps->GetSettings().speed = 0.0f;
    ps->Update(ps->GetParticles(), false, false, 0, 0.1f);
    EXPECT_NEAR(ps->GetRunState().time, 0.03f, 1e-6f);
}

TEST_F(ParticleSystemTest, FramesEmitAtTheRateWithoutLossAtFrameBoundaries) {
    // With a lifetime of 100 s nothing dies during the test, so the live count equals the number
    // emitted.
    ParticleSystem* ps = MakeSteady(50, 100);
    ps->GetEmissionModule().data.burstsInUse = 1;
    ps->GetEmissionModule().data.burstTime[0] = 0.25f;
    ps->GetEmissionModule().data.burstCount[0] = 3;
    ps->Play();
    Rand random(8);
    float total = 0.0f;
    while (total < 6.0f) {
        // Frames of 5 to 95 ms, so some take a single step and others up to four.
        const float dt = 0.005f + 0.09f * random.GetFloat();
        Frame(dt);
        total += dt;
    }
    // The bursts fall at 0.25, 1.25 and so on. For a total of 6.05 s the rate gives 302 and the
    // bursts int(6.8) = 6 times 3, together 320.
    const int expected = int(total * 50.0f) + 3 * int(total - 0.25f + 1.0f);
    EXPECT_NEAR(ps->GetParticleCount(), expected, 1) << total;
    // A frame shorter than 1e-4 s does nothing.
    const float time = ps->GetRunState().time;
    Frame(5e-5f);
    EXPECT_EQ(ps->GetRunState().time, time);
}

TEST_F(ParticleSystemTest, StartDelayIsConsumedBeforeTheFirstEmission) {
    ParticleSystem* ps = MakeSteady(100, 10);
    ps->GetSettings().startDelay = 2.0f;
    ps->Play();
    // Four frames of 0.5 s use up the delay of 2 s exactly, as 0.5 has no rounding error in
    // binary. The fifth frame is the first to emit: 100 per second over 0.5 s.
    for (int frame = 0; frame < 4; ++frame) {
        Frame(0.5f);
        EXPECT_EQ(ps->GetParticleCount(), 0) << frame;
    }
    Frame(0.5f);
    EXPECT_NEAR(ps->GetParticleCount(), 50, 1);
}

TEST_F(ParticleSystemTest, NonLoopingSystemEndsAndLeavesTheListWhenEmpty) {
    ParticleSystem* ps = MakeSteady(20, 0.5f);
    ps->GetSettings().looping = false;
    ps->Play();
    // 0.015625 is 1/64, so 64 frames add up to 1 s without rounding and the cycle ends on a frame
    // boundary.
    for (int i = 0; i < 64; ++i) Frame(0.015625f);  // exactly the cycle
    const int atEnd = ps->GetParticleCount();
    // Emitting 20 per second with a lifetime of 0.5 s leaves about 10 alive.
    EXPECT_NEAR(atEnd, 10, 1);
    EXPECT_TRUE(ps->GetRunState().stopEmitting);
    // The end of emission is not the end of playing: the system stays active while it has live
    // particles.
    EXPECT_TRUE(ps->IsPlaying());
    // Another 0.8 s, longer than the lifetime, so the last particle dies and the system leaves the
    // active list.
    for (int i = 0; i < 40; ++i) Frame(0.02f);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_EQ(ps->GetActiveIndex(), -1);
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishAndEmitAddsWithoutEmitting) {
    ParticleSystem* ps = MakeSteady(50, 0.3f);
    ps->Play();
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    ASSERT_GT(ps->GetParticleCount(), 0);
    ps->Stop();
    Frame(0.02f);
    EXPECT_TRUE(ps->IsPlaying());
    // 0.4 s is more than the 0.3 s lifetime, enough for the particles alive at the stop to die.
    for (int i = 0; i < 20; ++i) Frame(0.02f);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());

    ps->Emit(25);
    EXPECT_EQ(ps->GetParticleCount(), 25);
    // Emit on a stopped system puts it back on the active list, as its particles would otherwise
    // not be stepped.
    EXPECT_GE(ps->GetActiveIndex(), 0);
    Frame(0.1f);
    // Still exactly 25: at 50 per second a system that emitted would have added about 5 in this
    // frame.
    EXPECT_EQ(ps->GetParticleCount(), 25);
    EXPECT_GT(ps->GetParticles().position[0].z, 0.05f);  // they move
    for (int i = 0; i < 15; ++i) Frame(0.02f);
    EXPECT_EQ(ps->GetParticleCount(), 0);  // and die; nothing new is emitted

    ps->Play();
    Frame(0.1f);
    ASSERT_GT(ps->GetParticleCount(), 0);
    ps->Stop();
    // Clearing after a stop ends the system at once, without waiting for the particles to die.
    ps->Clear(true);
    EXPECT_EQ(ps->GetParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, SimulateLeavesThePausedStateAndPlayContinues) {
    ParticleSystem* ps = MakeSteady(10, 5);
    ps->Simulate(true, 0.5f);
    EXPECT_FALSE(ps->IsPlaying());
    // Simulate takes the system off the active list, which is why the next Frame changes nothing.
    EXPECT_EQ(ps->GetActiveIndex(), -1);
    const int count = ps->GetParticleCount();
    EXPECT_NEAR(count, 5, 1);
    const float time = ps->GetRunState().time;
    Frame(0.1f);
    EXPECT_EQ(ps->GetParticleCount(), count);  // paused
    // Play without a Stop before it resumes the paused timeline; the Stop and Play pair at the end
    // starts it from 0.
    ps->Play();
    EXPECT_EQ(ps->GetRunState().time, time);  // continues from the simulated time
    Frame(0.1f);
    EXPECT_NEAR(ps->GetRunState().time, time + 0.1f, 1e-4f);
    // A restarting play resets the timeline.
    ps->Stop();
    ps->Play();
    EXPECT_EQ(ps->GetRunState().time, 0.0f);
}

TEST_F(ParticleSystemTest, RestartSimulateRepeatsAndProceduralMatchesStepped) {
    ParticleSystem* procedural = MakeSteady(30, 1.0f, 2.0f);
    procedural->Simulate(true, 2.5f);
    const std::vector<float> first = SortedZ(procedural);
    procedural->Simulate(true, 2.5f);
    // Compared exactly and not with a tolerance: the same seed and the same span must give
    // identical positions.
    EXPECT_EQ(SortedZ(procedural), first);
    // Guards the comparison below, which would pass trivially for an empty system. About 30
    // particles are expected at 30 per second and a lifetime of 1 s.
    ASSERT_GT(first.size(), 20u);

    // World-space systems are stepped; standing at the origin they make the same particles.
    ParticleSystem* stepped = MakeSteady(30, 1.0f, 2.0f);
    // World space rules out the procedural path, so this system reaches the same time by stepping.
    stepped->GetSettings().moveWithTransform = false;
    stepped->Simulate(true, 2.5f);
    const std::vector<float> second = SortedZ(stepped);
    ASSERT_NEAR(double(first.size()), double(second.size()), 1.0);
    const size_t n = std::min(first.size(), second.size());
    // The two paths may differ by one particle. The last pair, at the largest z and therefore the
    // oldest, is left out for that reason.
    for (size_t i = 0; i < n - 1; ++i) EXPECT_NEAR(first[i], second[i], 2e-3f) << i;
}

TEST_F(ParticleSystemTest, PrewarmStartsAFullLoopAndPrecisionProblemsAreReported) {
    ParticleSystem* ps = MakeSteady(20, 1.0f);
    ps->GetSettings().prewarm = true;
    ps->GetSettings().startDelay = 3.0f;
    ps->Play();
    // One full loop at 20 per second with a lifetime of 1 s has about 20 alive before the first
    // frame.
    EXPECT_NEAR(ps->GetParticleCount(), 20, 2);  // a prewarmed system has no start delay
    EXPECT_EQ(ps->GetRunState().delayRemaining, 0.0f);

    ParticleSystem* huge = MakeSteady(1, 1.0f);
    huge->GetSettings().lengthInSec = 100000.0f;
    huge->GetInitialModule().startLifetime.SetScalar(100000.0f);
    float span = 0.0f;
    // Near 3.0e9 neighbouring floats lie 256 apart, so steps of a fraction of a second would be
    // lost. The function reports this by returning false.
    EXPECT_FALSE(huge->ComputePrewarmStart(3.0e9f, span));
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheTransformWorldParticlesStayBehind) {
    ParticleSystem* local = MakeSteady(0, 10, 0);
    // The start speed is 0, so the x of a world particle shows where the emitter stood at its
    // birth.
    ParticleSystem* world = MakeSteady(50, 10, 0);
    world->GetSettings().moveWithTransform = false;
    local->Play();
    world->Play();
    local->Emit(1);
    Morva::Transform* lt = local->GetGameObjectPtr()->GetTransform();
    Morva::Transform* wt = world->GetGameObjectPtr()->GetTransform();
    // Gives both systems a frame at the origin before the transforms move.
    Frame(0.02f);
    // The world emitter moves 1 unit along x during one 0.1 s frame of four steps.
    wt->SetPosition(Vector3f(1, 0, 0));
    lt->SetPosition(Vector3f(5, 0, 0));
    Frame(0.1f);
    EXPECT_EQ(local->GetParticles().position[0], Vector3f::zero);  // local space: moves with the transform
    float lo = 10, hi = -10;
    for (size_t i = 0; i < world->GetParticles().GetSize(); ++i) {
        lo = std::min(lo, world->GetParticles().position[i].x);
        hi = std::max(hi, world->GetParticles().position[i].x);
    }
    // Births of earlier steps lie along the path, not all at the end position.
    EXPECT_LT(lo, 0.3f);
    // The frame has four steps, each with its own emitter position between the old and the new
    // one, so late births lie near x = 1 but not beyond it.
    EXPECT_GT(hi, 0.7f);
    EXPECT_LE(hi, 1.0f + 1e-4f);
    wt->SetPosition(Vector3f(9, 0, 0));
    // Slot 0 holds a particle born before the second move. New births in the next frame must not
    // disturb it.
    const float before = world->GetParticles().position[0].x;
    Frame(0.02f);
    EXPECT_EQ(world->GetParticles().position[0].x, before);  // world particles stay
}

TEST_F(ParticleSystemTest, ScriptAccessClampsLifetimesAndKillsNegativeOnes) {
    ParticleSystem* ps = MakeSteady(0, 1);
    ParticleRecord records[3] = {};
    for (int i = 0; i < 3; ++i) {
        records[i].m_StartLifetime = 2.0f;
        records[i].m_Lifetime = 1.0f;
        records[i].m_Size = 1.0f + float(i);
        records[i].m_Position = Vector3f(float(i), 0, 0);
    }
    records[0].m_Lifetime = 5.0f;   // above the start lifetime
    records[2].m_Lifetime = -1.0f;  // dead
    ps->SetParticles(records, 3);
    // The clamp is written back to the caller's array, so the records passed in may change.
    EXPECT_EQ(records[0].m_Lifetime, 2.0f);
    ASSERT_EQ(ps->GetParticleCount(), 2);
    // The size 3 belongs to the record that was dropped as dead. The stored maximum is thus an
    // upper bound over the records passed in, not the largest live size.
    EXPECT_EQ(ps->GetRunState().maxSize, 3.0f);
    ParticleRecord out[4];
    // A marker value: a field that GetParticles does not write keeps 42.
    for (ParticleRecord& r : out) r.m_AngularVelocity = 42.0f;
    EXPECT_EQ(ps->GetParticles(out, 4), 2);
    EXPECT_EQ(out[0].m_Lifetime, 2.0f);
    EXPECT_EQ(out[0].m_AngularVelocity, 42.0f);  // no rotational-speed channel
    EXPECT_EQ(out[1].m_AxisOfRotation, Vector3f(0, 0, 0));
    // Particles set from outside cannot be recomputed from the system's time, so procedural mode
    // has to be given up.
    EXPECT_TRUE(ps->GetRunState().invalidateProcedural);
}

TEST_F(ParticleSystemTest, ScriptSettersAndProceduralInvalidation) {
    ParticleSystem* ps = MakeSteady(10, 1);
    ps->Play();
    EXPECT_TRUE(ps->IsProcedural());
    ps->SetStartSize(2.0f);
    EXPECT_TRUE(ps->IsProcedural());
    EXPECT_EQ(ps->GetStartSize(), 2.0f);
    ps->SetStartSpeed(3.0f);
    // A changed start speed ends procedural mode, unlike the changed start size above.
    EXPECT_FALSE(ps->IsProcedural());
    ps->Stop();
    ps->Play();  // a restarting play makes it procedural again
    EXPECT_TRUE(ps->IsProcedural());
    ps->SetEnableEmission(false);
    EXPECT_FALSE(ps->GetEnableEmission());
    EXPECT_FALSE(ps->IsProcedural());
}

TEST_F(ParticleSystemTest, RayBudgetIsSharedAmongBudgetedSystems) {
    Morva::QualitySettings* quality = CreateObject<Morva::QualitySettings>();
    quality->Reset();
    // The budget is taken from the global quality settings, so the test installs its own object
    // and sets the budget of the current level.
    SetGlobalManagerAt(kQualitySettings, quality);
    quality->GetLevels()[size_t(quality->GetCurrentIndex())].particleRaycastBudget = 256;
    // With a rate of 0 and a lifetime of 100 s, the live count is exactly the number passed to
    // Emit.
    auto makeColliding = [this](int live, int q) {
        ParticleSystem* ps = MakeSteady(0, 100);
        ps->GetCollisionModule().enabled = true;
        ps->GetCollisionModule().type = 1;
        ps->GetCollisionModule().quality = q;
        ps->Play();
        ps->Emit(live);
        return ps;
    };
    ParticleSystem* a = makeColliding(100, 1);
    ParticleSystem* b = makeColliding(1000, 1);
    ParticleSystem::DistributeRaycastBudget();
    // An equal share would be 128 each. The first system needs only 100, so the 28 it leaves go to
    // the second: 256 - 100 = 156.
    EXPECT_EQ(a->GetRayBudget(), 100);
    EXPECT_EQ(b->GetRayBudget(), 156);
    a->Emit(900);
    ParticleSystem::DistributeRaycastBudget();
    // Now both want more than their share, so the budget is split evenly.
    EXPECT_EQ(a->GetRayBudget(), 128);
    EXPECT_EQ(b->GetRayBudget(), 128);
    // Low quality: a turn every fifth frame, also when alone.
    a->GetCollisionModule().enabled = false;
    // With the other system's collision off, this one has no competition, yet it still has to wait
    // for its turn: 2 turns in 10 frames.
    b->GetCollisionModule().quality = 2;
    std::vector<int> turns;
    for (int frame = 0; frame < 10; ++frame) {
        ParticleSystem::DistributeRaycastBudget();
        turns.push_back(b->GetRayBudget() > 0 ? 1 : 0);
    }
    EXPECT_EQ(std::count(turns.begin(), turns.end(), 1), 2);
    // High quality: the live count, every frame.
    b->GetCollisionModule().quality = 0;
    ParticleSystem::DistributeRaycastBudget();
    ParticleSystem::DistributeRaycastBudget();
    // High quality is not bound by the budget: 1000 rays although the budget is 256.
    EXPECT_EQ(b->GetRayBudget(), 1000);
    // Unregisters the settings before they are destroyed, so the global slot does not keep a
    // dangling pointer.
    SetGlobalManagerAt(kQualitySettings, nullptr);
    DestroySingleObject(quality);
}

TEST_F(ParticleSystemTest, SameParticlesWithAndWithoutWorkers) {
    // Builds the same six systems in each run, with the same seed, and returns the positions per
    // system. Any difference between the runs can then come only from how the updates were
    // scheduled.
    auto run = [this]() {
        std::vector<std::vector<float>> result;
        std::vector<ParticleSystem*> systems;
        for (int i = 0; i < 6; ++i) {
            ParticleSystem* ps = MakeSteady(40.0f + float(i) * 10.0f, 0.7f, 1.0f + float(i));
            ps->Play();
            systems.push_back(ps);
        }
        // Frame times exact in binary, so both runs see the same steps.
        for (int frame = 0; frame < 30; ++frame) Frame(0.03125f);
        // Stops and clears the systems after reading them, so that they are no longer active
        // during the second run.
        for (ParticleSystem* ps : systems) {
            result.push_back(SortedZ(ps));
            ps->Stop();
            ps->Clear(false);
        }
        return result;
    };
    const bool hadScheduler = GetJobScheduler() != nullptr;
    // The first run needs the scheduler to be absent, so an existing one is destroyed here. The
    // one created for the second run takes its place, and it is removed only if there was none at
    // the start.
    if (hadScheduler) DestroyJobScheduler();
    const auto inline_ = run();
    CreateJobScheduler();
    const auto jobs = run();
    if (!hadScheduler) DestroyJobScheduler();
    EXPECT_EQ(inline_, jobs);
}

TEST_F(ParticleSystemTest, SystemsUpdateInlineWhenEveryJobGroupIsBusy) {
    const bool hadScheduler = GetJobScheduler() != nullptr;
    if (!hadScheduler) CreateJobScheduler();
    JobScheduler* scheduler = GetJobScheduler();
    std::vector<int> held;
    // Takes one group after another until none should be left, so the frame below finds no group
    // for its own jobs.
    for (int i = 0; i < scheduler->GetGroupCount(); ++i) held.push_back(scheduler->BeginGroup(1));
    ParticleSystem* ps = MakeSteady(100, 10);
    ps->Play();
    Frame(0.1f);
    // The particles appear although no group was free, which shows that the update ran on the
    // calling thread: 100 per second over 0.1 s makes 10.
    EXPECT_NEAR(ps->GetParticleCount(), 10, 1);
    // The held groups are given back before the scheduler may be destroyed; negative handles are
    // skipped.
    for (int group : held)
        if (group >= 0) scheduler->WaitForGroup(group);
    if (!hadScheduler) DestroyJobScheduler();
}

TEST_F(ParticleSystemTest, SubEmittersThatNameEachOtherEndTheLifetimeWalk) {
    ParticleSystem* a = MakeSteady(1, 2.0f);
    ParticleSystem* b = MakeSteady(1, 3.0f);
    a->GetSubModule().enabled = true;
    b->GetSubModule().enabled = true;
    a->GetSubModule().subEmitters[SubModule::kDeath][0] = b;
    b->GetSubModule().subEmitters[SubModule::kBirth][0] = a;
    a->GetSubModule().subEmitters[SubModule::kDeath][1] = a;  // itself
    // The walk goes from a (2 s) through its death emitter b (3 s), which makes 5. The links back
    // to a must add nothing, or the walk would not end.
    EXPECT_FLOAT_EQ(a->GetLongestSubEmitterLifetime(2.0f), 5.0f);
}

TEST_F(ParticleSystemTest, DeathSubEmitterBurstFiresOncePerDyingParticle) {
    ParticleSystem* parent = MakeSteady(0, 0.05f);
    // Both rates are 0, so the child's particles can come only from its burst. Its lifetime of 5 s
    // keeps them alive until they are counted.
    ParticleSystem* child = MakeSteady(0, 5.0f);
    child->GetEmissionModule().data.burstsInUse = 1;
    child->GetEmissionModule().data.burstTime[0] = 0.0f;
    child->GetEmissionModule().data.burstCount[0] = 3;
    parent->GetSubModule().enabled = true;
    parent->GetSubModule().subEmitters[SubModule::kDeath][0] = child;
    parent->Play();
    parent->Emit(4);
    // 0.2 s in all. The parent's particles die within the first few frames, and the remaining ones
    // would reveal a burst that fires again.
    for (int i = 0; i < 10; ++i) Frame(0.02f);
    EXPECT_EQ(parent->GetParticleCount(), 0);
    // Four deaths times a burst of 3.
    EXPECT_EQ(child->GetParticleCount(), 12);
    // Play was not called on the child; receiving particles from the parent was enough to make it
    // active.
    EXPECT_TRUE(child->IsPlaying());
}

}  // namespace
