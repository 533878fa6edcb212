// A hit window's per-frame work: 64 targets tested against each ground-plane shape through the attacker's
// and the targets' transforms (what the fighting behaviour does every frame), against the same tests on plain
// positions with the attacker's inverse matrix and rotation computed once (the obvious baseline without the
// engine's transform reads).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using namespace Vantor::Games::Common::Character::Attack;
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Vector3;
using Vantor::Model::Orvels::FightingAttackCollision;
using Vantor::Model::Orvels::ShapeType;

constexpr int kTargets = 64;

struct HitShapeWorld {
    // Handles keep the objects alive between benchmarks; the functions below turn them into plain
    // pointers before their loops.
    managed::Handle<MorvaEngine::Transform> attacker;
    std::vector<managed::Handle<MorvaEngine::Transform>> targets;
    managed::Handle<CollisionShape> fan, belt, circle;

    HitShapeWorld() {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        auto* a = managed::New<GameObject>(System::String::New("Attacker"))->get_transform();
        // Away from the origin and turned, so a test that left out the attacker's position or
        // rotation would count different hits.
        a->set_position(Vector3{1, 0, 2});
        a->set_rotation(Quaternion::Euler(0, 30, 0));
        attacker.Reset(a);
        // A ring of targets around the attacker, some inside each shape.
        for (int i = 0; i < kTargets; ++i) {
            auto* t = managed::New<GameObject>(System::String::New("Target"))->get_transform();
            const float angle = float(i) * 0.7f;
            // Distances repeat in eight steps from 0.5 to 4.7 while the angle moves on by 0.7
            // radians per target, so near and far targets are spread all round.
            const float distance = 0.5f + float(i % 8) * 0.6f;
            t->set_position(
                Vector3{1 + std::sin(angle) * distance, 0.2f * float(i % 3), 2 + std::cos(angle) * distance});
            targets.emplace_back(t);
        }
        // Radius, angle, width, length and offset given here appear again as constants in the
        // plain benchmarks: 9 and 45 for the fan, 5 and 1 for the belt, 2 and 2.25 for the circle.
        // Both sides must change together.
        fan.Reset(managed::New<CollisionShapeFanFactory>()->Create(
            managed::New<FightingAttackCollision>(ShapeType::Fan, 3.0f, 90, 0.0f, 0.0f, 0.0f)));
        belt.Reset(managed::New<CollisionShapeBeltFactory>()->Create(
            managed::New<FightingAttackCollision>(ShapeType::Belt, 0.0f, 0, 2.0f, 5.0f, 0.0f)));
        circle.Reset(managed::New<CollisionShapeCircleFactory>()->Create(
            managed::New<FightingAttackCollision>(ShapeType::Circle, 1.5f, 0, 0.0f, 0.0f, 2.0f)));
    }
};

HitShapeWorld& World() {
    // The world is built once, on first use, and the benchmarks then share it; none of them moves
    // an object, so each sees the same scene.
    static HitShapeWorld world;
    return world;
}

void ShapeThroughTransforms(benchmark::State& state, CollisionShape* shape) {
    HitShapeWorld& w = World();
    MorvaEngine::Transform* my = w.attacker.Get();
    std::vector<MorvaEngine::Transform*> targets;
    // Handles are resolved before the timing, so the loop measures CheckHit and the transform
    // reads within it, not the handles.
    for (auto& t : w.targets) targets.push_back(t.Get());
    for (auto _ : state) {
        int hits = 0;
        for (MorvaEngine::Transform* t : targets) hits += shape->CheckHit(my, t) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    // One iteration is one frame of 64 tests, and one item is a single target tested.
    state.SetItemsProcessed(state.iterations() * kTargets);
}

// The baseline: positions read once, the attacker's frame computed once per frame.
struct PlainFrame {
    Vector3 position, forward;
    Quaternion inverseRotation;
    MorvaEngine::Matrix4x4 worldToLocal;
};

PlainFrame FrameOf(MorvaEngine::Transform* my) {
    // Fills PlainFrame by position, so the order here must match its fields.
    return {my->get_position(), my->get_forward(), Quaternion::Inverse(my->get_rotation()),
            my->get_worldToLocalMatrix()};
}

// Copies the targets' positions once, outside the timing. This holds only while the targets stand
// still during a run.
std::vector<Vector3> Positions() {
    std::vector<Vector3> positions;
    for (auto& t : World().targets) positions.push_back(t->get_position());
    return positions;
}

void BM_FanThroughTransforms(benchmark::State& state) { ShapeThroughTransforms(state, World().fan.Get()); }
void BM_BeltThroughTransforms(benchmark::State& state) { ShapeThroughTransforms(state, World().belt.Get()); }
void BM_CircleThroughTransforms(benchmark::State& state) { ShapeThroughTransforms(state, World().circle.Get()); }

void BM_FanOnPlainPositions(benchmark::State& state) {
    const std::vector<Vector3> positions = Positions();
    MorvaEngine::Transform* my = World().attacker.Get();
    for (auto _ : state) {
        // Taken anew in each iteration, so the attacker's transform reads and the inversion are
        // timed, but once per frame and not once per target.
        const PlainFrame f = FrameOf(my);
        int hits = 0;
        for (const Vector3& p : positions) {
            const Vector3 d = p - f.position;
            // The radius 3 squared; a target at exactly that distance is a miss.
            if (d.get_sqrMagnitude() >= 9.0f) continue;
            const MorvaEngine::Vector4 local = f.worldToLocal * MorvaEngine::Vector4{p.x, p.y, p.z, 1.0f};
            // Converts radians to degrees and accepts less than half of the fan's 90 degrees on
            // either side.
            hits += std::fabs(std::atan2(local.x, local.z) * 57.29578f) < 45.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}

void BM_BeltOnPlainPositions(benchmark::State& state) {
    const std::vector<Vector3> positions = Positions();
    MorvaEngine::Transform* my = World().attacker.Get();
    for (auto _ : state) {
        const PlainFrame f = FrameOf(my);
        int hits = 0;
        for (const Vector3& p : positions) {
            // The position is subtracted first, because the rotation turns about the origin.
            const Vector3 d = f.inverseRotation * (p - f.position);
            // The conditional binds more loosely than the && chain, so all three tests decide the
            // 1 or 0. A target 3 ahead and 0.5 aside counts; one behind the attacker has a
            // negative z and does not.
            hits += 0 < d.z && d.z < 5.0f && std::fabs(d.x) < 1.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}

void BM_CircleOnPlainPositions(benchmark::State& state) {
    const std::vector<Vector3> positions = Positions();
    MorvaEngine::Transform* my = World().attacker.Get();
    for (auto _ : state) {
        const PlainFrame f = FrameOf(my);
        // The centre is the same for all targets of a frame, so it is worked out once before they
        // are tested.
        const Vector3 centre = f.position + f.forward * 2.0f;
        int hits = 0;
        // A target 1.2 from the centre gives 1.44, below 2.25, and counts; one 1.6 away gives 2.56
        // and does not.
        for (const Vector3& p : positions) hits += (p - centre).get_sqrMagnitude() < 2.25f ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * kTargets);
}

// Benchmarks run in the order they are registered, so each shape's result stands next to its
// baseline.
BENCHMARK(BM_FanThroughTransforms);
BENCHMARK(BM_FanOnPlainPositions);
BENCHMARK(BM_BeltThroughTransforms);
BENCHMARK(BM_BeltOnPlainPositions);
BENCHMARK(BM_CircleThroughTransforms);
BENCHMARK(BM_CircleOnPlainPositions);
}  // namespace
