// Damage and hit-shape resolution per attacker-target pair: for 1,000 pairs a fan, belt or circle CheckHit
// through both transforms, then the enemy damage formula through the managed statuses and attack record (its
// critical draw, element rate, random factor, soul-tree last rate, written into the detail the enemies' hits
// share, as an enemy's hit does), against the same arithmetic on plain structs (positions and figures read from
// arrays, a local generator).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/masterdata/records/AttackCollision.h"
#include "game/model/CharacterElementType.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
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
using Vantor::Common::CharacterElementType;
using Vantor::Games::QuestBattle::Battle::Attack;
using Vantor::Games::QuestBattle::UI::CharacterStatus;
using Vantor::Games::QuestBattle::Utils::DamageInfoDetail;
using Vantor::Games::QuestBattle::Utils::GameCalculation;
using Vantor::Model::Orvels::FightingAttackCollision;
using Vantor::Model::Orvels::ShapeType;

constexpr int kPairs = 1000;

// Gives a repeatable spread instead of random places: side puts attackers around x = -3 and
// targets around x = 3, and the remainders vary the offsets. Pair 0 has its attacker at (-3, 0, 0)
// and its target, made from index 1, at about (3.64, 0.1, 0.76), too far apart for the fan of
// radius 3.
Vector3 PositionOf(int i, float side) {
    const float angle = float(i) * 0.7f;
    return Vector3{side * 3.0f + std::sin(angle) * float(i % 7), 0.1f * float(i % 3), std::cos(angle) * float(i % 5)};
}

// The pairs' objects sit in managed arrays, as a battle's lists hold them: the loop reads each array once
// a frame, not a handle per object and pair.
struct DamageWorld {
    template <class T>
    using Objects = managed::Array<T*>;
    // Index i means the same pair in all four arrays, so they must be filled together and keep the
    // same length.
    managed::Handle<Objects<MorvaEngine::Transform>> attackers, targets;
    managed::Handle<Objects<CharacterStatus>> attackerStatus, targetStatus;
    managed::Handle<CollisionShape> shapes[3];
    managed::Handle<DamageInfoDetail> hitDetail;
    Attack attack{};

    // The game classes are named in the setup before the world starts, and the world must be
    // running before the first managed object is made.
    DamageWorld() {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        attackers.Reset(Objects<MorvaEngine::Transform>::New(kPairs));
        targets.Reset(Objects<MorvaEngine::Transform>::New(kPairs));
        attackerStatus.Reset(Objects<CharacterStatus>::New(kPairs));
        targetStatus.Reset(Objects<CharacterStatus>::New(kPairs));
        for (int i = 0; i < kPairs; ++i) {
            auto* a = managed::New<GameObject>(System::String::New("Attacker"))->get_transform();
            a->set_position(PositionOf(i, -1));
            a->set_rotation(Quaternion::Euler(0, float(i % 360), 0));
            (*attackers.Get())[i] = a;
            auto* t = managed::New<GameObject>(System::String::New("Target"))->get_transform();
            t->set_position(PositionOf(i * 3 + 1, 1));
            (*targets.Get())[i] = t;
            auto* as = managed::New<CharacterStatus>();
            // Attack runs from 900 to 999 and defence from 200 to 249, so attack stays well above
            // defence and the damage formula is not held at its minimum.
            as->Attack = 900 + i % 100;
            as->Sp = 300;
            (*attackerStatus.Get())[i] = as;
            auto* ts = managed::New<CharacterStatus>();
            ts->Defence = 200 + i % 50;
            (*targetStatus.Get())[i] = ts;
        }
        // The shapes' sizes are repeated as constants in PlainHit: fan radius 3 and 90 degrees,
        // belt width 2 and length 5, circle radius 1.5 set 2 ahead. Change both places together,
        // or the two benchmarks test different shapes.
        shapes[0].Reset(managed::New<CollisionShapeFanFactory>()->Create(
            managed::New<FightingAttackCollision>(ShapeType::Fan, 3.0f, 90, 0.0f, 0.0f, 0.0f)));
        shapes[1].Reset(managed::New<CollisionShapeBeltFactory>()->Create(
            managed::New<FightingAttackCollision>(ShapeType::Belt, 0.0f, 0, 2.0f, 5.0f, 0.0f)));
        shapes[2].Reset(managed::New<CollisionShapeCircleFactory>()->Create(
            managed::New<FightingAttackCollision>(ShapeType::Circle, 1.5f, 0, 0.0f, 0.0f, 2.0f)));
        hitDetail.Reset(managed::New<DamageInfoDetail>());
        attack.Magnification = 1.2f;
        attack.Critical = 150;
    }
};

DamageWorld& World() {
    // Built on the first call and then shared by both benchmarks, so registering them at start-up
    // does not start the scripting world.
    static DamageWorld world;
    return world;
}

// The first state.range(0) pairs a frame: 1,000 touch more objects than the caches hold, 100 do not.
void BM_PairsThroughManagedStatuses(benchmark::State& state) {
    DamageWorld& w = World();
    const int pairs = int(state.range(0));
    for (auto _ : state) {
        // The handles are read inside the timed loop on purpose: their cost belongs to a frame,
        // but is paid once per frame and not once per pair.
        auto* attackers = w.attackers.Get();
        auto* targets = w.targets.Get();
        auto* attackerStatus = w.attackerStatus.Get();
        auto* targetStatus = w.targetStatus.Get();
        CollisionShape* shapes[3] = {w.shapes[0].Get(), w.shapes[1].Get(), w.shapes[2].Get()};
        DamageInfoDetail* hitDetail = w.hitDetail.Get();
        int64_t total = 0;
        for (int i = 0; i < pairs; ++i) {
            const bool hit = shapes[i % 3]->CheckHit((*attackers)[i], (*targets)[i]);
            // Runs for misses as well, so the cost of a pair does not depend on its hit. The
            // detail is shared between pairs, so LastDamage must be read before the next call
            // overwrites it.
            auto* detail = GameCalculation::GetCalculationEnemy(hitDetail, w.attack, (*attackerStatus)[i],
                                                                (*targetStatus)[i], i % 120, CharacterElementType::Hp,
                                                                CharacterElementType::Hp, false, false);
            total += hit ? detail->LastDamage : 0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * pairs);
}

// The baseline: the same tests and formula over plain values.
struct PlainPair {
    // The attacker's inverse rotation and matrix are stored ready-made, which keeps transform
    // reads out of the timed loop.
    Vector3 attacker, forward, target;
    Quaternion inverseRotation;
    MorvaEngine::Matrix4x4 worldToLocal;
    float attack, sp, defence;
};

struct XorShift {
    // Any seed but zero will do: from zero the shifts and xors would give zero for ever.
    uint32_t s = 2463534242u;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result
        // lies in [0, 1) and never rounds up to 1.
        return float(s >> 8) * (1.0f / 16777216.0f);
    }
};

bool PlainHit(int shape, const PlainPair& p) {
    const Vector3 d = p.target - p.attacker;
    switch (shape) {
        case 0: {
            // Compares squares to avoid a root: 9 is the radius 3 squared. Far targets leave here
            // before the matrix product and the arc tangent.
            if (d.get_sqrMagnitude() >= 9.0f) return false;
            const MorvaEngine::Vector4 local =
                p.worldToLocal * MorvaEngine::Vector4{p.target.x, p.target.y, p.target.z, 1.0f};
            // Half of the 90 degrees on either side of forward. A target at local x = 1, z = 2
            // stands about 26.6 degrees off and is hit.
            return std::fabs(std::atan2(local.x, local.z) * 57.29578f) < 45.0f;
        }
        case 1: {
            // Turns the offset into the attacker's frame, where z is the distance ahead and x the
            // distance to the side. Height plays no part in the belt test, while it does count in
            // the fan's and the circle's distances.
            const Vector3 l = p.inverseRotation * d;
            return 0 < l.z && l.z < 5.0f && std::fabs(l.x) < 1.0f;
        }
        default:
            // The centre lies 2 ahead of the attacker, and 2.25 is the radius 1.5 squared.
            return (p.target - (p.attacker + p.forward * 2.0f)).get_sqrMagnitude() < 2.25f;
    }
}

void BM_PairsOnPlainStructs(benchmark::State& state) {
    DamageWorld& w = World();
    const int count = int(state.range(0));
    std::vector<PlainPair> pairs;
    for (int i = 0; i < count; ++i) {
        MorvaEngine::Transform* a = (*w.attackers.Get())[i];
        CharacterStatus* as = (*w.attackerStatus.Get())[i];
        // The values fill PlainPair by position, so their order must follow its fields. All of
        // this copying happens before the timing starts.
        pairs.push_back({a->get_position(), a->get_forward(), (*w.targets.Get())[i]->get_position(),
                         Quaternion::Inverse(a->get_rotation()), a->get_worldToLocalMatrix(), float(as->Attack),
                         float(as->Sp), float((*w.targetStatus.Get())[i]->Defence)});
    }
    // Lives outside the loop, so the draws go on from frame to frame instead of repeating.
    XorShift random;
    const float critical = float(w.attack.Critical) * 0.001f;
    for (auto _ : state) {
        int64_t total = 0;
        for (int i = 0; i < count; ++i) {
            const PlainPair& p = pairs[size_t(i)];
            const bool hit = PlainHit(i % 3, p);
            // The combo raises the critical chance up to double: at i = 50 the factor is 1.5, and
            // 0.15 becomes 0.225; from 100 on it stays at 2.
            const float comboFactor = std::fmin(1.0f + float(i % 120) / 100.0f, 2.0f);
            const bool isCritical = random.Next() <= critical * comboFactor;
            const float element = isCritical ? 1.2f : 1.0f;
            const float factor = 0.95f + random.Next() * 0.1f;
            // For pair 0, (900 - 200) * 1.2 = 840, scaled by a random factor from 0.95 up to 1.05
            // and by 1.2 more on a critical. The sp term adds zero.
            const float v =
                1.0f * (factor * (element * (w.attack.Magnification *
                                             ((std::ceil(p.attack) - std::ceil(p.defence)) + p.sp * 0.0f))));
            const float damage = std::ceil(v);
            // A hit counts for at least 1, a miss for 0.
            total += hit ? (damage < 1.0f ? 1 : int64_t(damage)) : 0;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The argument arrives as state.range(0) and must not exceed kPairs, the length of the world's
// arrays.
BENCHMARK(BM_PairsThroughManagedStatuses)->Arg(kPairs)->Arg(100);
BENCHMARK(BM_PairsOnPlainStructs)->Arg(kPairs)->Arg(100);
}  // namespace
