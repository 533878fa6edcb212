/*
 * Turns an enemy's type id and its distance to the target into the data that decide its actions.
 * The constructor reads the id from the object's name and fills the keep distance, attack list and
 * behaviour flags from a table. UpdateTarget then measures the target and sorts the distance into
 * a range class, and RefleshForFixedUpdate counts down the guard, walking and hiding timers and
 * picks new goal points. The movement and attack queries read what those two calls left behind, so
 * the target has to be updated first for their answers to fit the present position.
 */
#include "game/battle/quest/characters/EnemyBrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "framework/core/logging/DebugFacade.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/characters/Enemy.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Regex.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::QuestBattle::Characters {
namespace {
using MorvaEngine::Quaternion;
using MorvaEngine::Random;
using MorvaEngine::Vector3;
using Vantor::Common::GameConstant;
using R = RangeRadiusType;
// Stands for "no recovery pending" in GuardStatus: infinity is never less than the current time,
// so CheckRecovery needs no separate flag.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Drops the height, so that a difference in y between enemy and target changes neither the
// measured distance nor the direction.
Vector3 BrainFlat(Vector3 v) { return Vector3{v.x, 0, v.z}; }

// One enemy type: the class it tries to keep, then the farthest class from which attacks 1 to 3
// may be used. Out in an attack slot means that the type has no such attack.
struct TypeRow {
    const char16_t* id;
    R keep, attack1, attack2, attack3;
};
// In the order the type ids are tried; the first one the matched name contains applies.
constexpr TypeRow kTypes[] = {
    {u"ZK_0001", R::Close, R::Close, R::Out, R::Out},     {u"ZK_0004", R::Middle, R::Middle, R::Out, R::Out},
    {u"ZK_0010", R::Short, R::Middle, R::Short, R::Out},  {u"ZK_0009", R::Middle, R::Long, R::Short, R::Out},
    {u"ZK_0012", R::Middle, R::Close, R::Middle, R::Out}, {u"ZK_0011", R::Middle, R::Short, R::Middle, R::Long},
    {u"ZK_0005", R::Close, R::Close, R::Out, R::Out},     {u"ZK_0006", R::Middle, R::Middle, R::Out, R::Out},
    {u"ZK_0008", R::Short, R::Short, R::Out, R::Out},     {u"ZK_0018", R::Long, R::Long, R::Out, R::Out},
    {u"ZK_0015", R::Middle, R::Middle, R::Short, R::Out}, {u"ZK_0017", R::Middle, R::Middle, R::Short, R::Out},
};
}  // namespace

// Starts with a full count and no recovery pending; the recovery time matters once the guard has
// been broken.
GuardStatus::GuardStatus(int32_t count, float recoveryTime)
    : initCount(count), leftCount(count), recoveryTimeInit(recoveryTime), nextRecoveryTime(kInfinity) {}

// The test is for exactly 0, so a break is reported once. With a count of 2 the first call leaves
// 1 and returns false, the second leaves 0, sets the recovery time and returns true, and a third
// leaves -1 and returns false without pushing the recovery back.
bool GuardStatus::GuardKezuri() {
    --leftCount;
    if (leftCount != 0) return false;
    nextRecoveryTime = MorvaEngine::Time::get_time() + recoveryTimeInit;
    return true;
}

// Refills the whole count at once when the recovery time has passed, then sets the time back to
// infinity so that the refill does not repeat on the next call.
void GuardStatus::CheckRecovery() {
    if (!(nextRecoveryTime < MorvaEngine::Time::get_time())) return;
    leftCount = initCount;
    nextRecoveryTime = kInfinity;
}

EnemyBrain::EnemyBrain(Enemy* body, float collisionSize) {
    attackRanges = managed::New<RangeList>();
    GuardSts = managed::New<GuardStatus>(10000, 0.0f);
    // The index is the numeric value of RangeRadiusType. UpdateTarget takes the first radius
    // greater than the distance, so the radii have to rise from Close to Long for the classes to
    // come out right.
    rangeRadiuses[0] = GameConstant::RangePatternClose;
    rangeRadiuses[1] = GameConstant::RangePatternShort;
    rangeRadiuses[2] = GameConstant::RangePatternMiddle;
    rangeRadiuses[3] = GameConstant::RangePatternLong;
    rangeRadiuses[4] = GameConstant::RangePatternOut;
    enemyBody = body;
    nextHiddingTimeLeft = Random::Range(2.0f, 4.0f);
    GuardSts = managed::New<GuardStatus>(GameConstant::EnemyGuardRecoveryHeavyCount,
                                         GameConstant::EnemyGuardCrushRecoveryTime);
    // A default by body size: 1.4 gives Close, 1.5 gives Short. It stays in force when the name
    // yields no table row; otherwise SetDistanceAttacks replaces it.
    KeepDistanceType = collisionSize < 1.5f ? R::Close : R::Short;
    WalkingType = EnemyWalkingType::NORMAL;
    walkingTypeInterval = 1.0f;

    System::String* name = body != nullptr ? body->get_gameObject()->get_name() : nullptr;
    const std::u16string text = name != nullptr ? std::u16string(name->View()) : std::u16string();
    const auto matches = managed::corlib::Regex(u"[A-Z]{2}_\\d{4}").Matches(text);
    // Exactly one id must be found. A missing name gives an empty text and so no match, and a name
    // holding two ids is refused as well. The enemy then keeps the defaults set above and an empty
    // attack list, for which GetOnsideAttackRangeNumber returns null.
    if (matches.size() != 1) {
        Debug::LogError(System::String::Concat(MORVA_LITERAL("敵名称が変です。"), name));
        return;
    }
    ApplyTypeTable(matches[0].value);
}

// The matched id and the table ids are both seven characters long, so "contains" comes to equality
// here. An id without a row changes nothing; bosses get their distance through
// SetKeepRangeTypeForBoss instead.
void EnemyBrain::ApplyTypeTable(const std::u16string& typeId) {
    const TypeRow* row = nullptr;
    for (const TypeRow& candidate : kTypes)
        if (typeId.find(candidate.id) != std::u16string::npos) {
            row = &candidate;
            break;
        }
    if (row == nullptr) {
        Debug::LogWarning(MORVA_LITERAL("EnemyBrain未設定またはBOSSです。"));
        return;
    }
    // For ZK_0010 this keeps Short and registers attack 1 up to Middle and attack 2 up to Short;
    // the Out in the third slot registers nothing.
    SetDistanceAttacks(row->keep, row->attack1, row->attack2, row->attack3);
    // Copied into a string so that the comparisons below go by the characters; comparing the raw
    // pointers would compare addresses.
    const std::u16string id(row->id);
    if (id == u"ZK_0004") {
        SetWalkingStates(EnemyWalkingType::UFO, 1.0f);
        SetIsHeavyBlow();
    } else if (id == u"ZK_0009") {
        SetWalkingStates(EnemyWalkingType::NORMAL, 1.0f);
        SetIsBackStep(false);
        SetIsSideStep();
    } else if (id == u"ZK_0012") {
        SetIsFightGuard();
        SetIsBackStep(true);
        SetIsSideStep();
    } else if (id == u"ZK_0011") {
        SetIsShootGuard();
        SetIsBackStep(true);
        SetIsRushAttack(MorvaEngine::Animator::StringToHash(MORVA_LITERAL("Base Layer.Attack2")), true);
    } else if (id == u"ZK_0006") {
        SetIsSideMove();
    } else if (id == u"ZK_0008") {
        SetWalkingStates(EnemyWalkingType::NINJA, 1.0f);
        SetIsHiddingType();
    } else if (id == u"ZK_0018") {
        SetIsShootGuard();
    } else if (id == u"ZK_0015") {
        SetIsFightGuard();
    } else if (id == u"ZK_0017") {
        SetIsShootGuard();
        SetIsRushAttack(MorvaEngine::Animator::StringToHash(MORVA_LITERAL("Base Layer.Attack1")), false);
    }
}

// Gives the boss a single distance attack, number 1, usable from the kept class and from nearer
// ones. The entry is added to whatever attackRanges already holds.
void EnemyBrain::SetKeepRangeTypeForBoss(RangeRadiusType type) {
    SetDistanceAttacks(type, type, R::Out, R::Out);
    System::String* name = enemyBody ? enemyBody->get_gameObject()->get_name() : System::String::Empty();
    using System::String;
    String* text = String::Concat(String::Concat(MORVA_LITERAL("ボスキャラクター "), name),
                                  String::Concat(MORVA_LITERAL(" の基本維持距離は "), managed::Box(type)->ToString()));
    Debug::LogWarning(String::Concat(text, MORVA_LITERAL(" に設定されました。")));
}

// Attack numbers start at 1 and follow the slot, not the position in the list: with attack 2 set
// to Out, the list holds numbers 1 and 3. The list is appended to, not cleared.
void EnemyBrain::SetDistanceAttacks(RangeRadiusType keep, RangeRadiusType attack1, RangeRadiusType attack2,
                                    RangeRadiusType attack3) {
    KeepDistanceType = keep;
    const RangeRadiusType attacks[3] = {attack1, attack2, attack3};
    for (int32_t n = 1; n <= 3; ++n)
        if (attacks[n - 1] != R::Out) attackRanges->Add(managed::New<RangeAndAttack>(n, attacks[n - 1]));
}

void EnemyBrain::SetWalkingStates(EnemyWalkingType type, float interval) {
    WalkingType = type;
    walkingTypeInterval = interval;
}

void EnemyBrain::SetIsBackStep(bool stepShake) {
    IsBackStep = true;
    IsStepShake = stepShake;
}

void EnemyBrain::SetIsRushAttack(int32_t stateHash, bool forwardMove) {
    IsRushAttack = true;
    IsRushForwardMove = forwardMove;
    _rushAttackState = stateHash;
}

// The shadow is attached to the body, lifted by 0.05 so that it does not lie in the same plane as
// before, and kept inactive until HiddingStart. A missing shadow is tolerated: hiding then works
// without it, since both hiding methods test for it.
void EnemyBrain::SetIsHiddingType() {
    auto* effects = Managers::EffectManager::get_Instance();
    MorvaEngine::GameObject* shadow = effects != nullptr ? effects->CreateHiddingShadow() : nullptr;
    if (shadow != nullptr && enemyBody) {
        MorvaEngine::Transform* at = shadow->get_transform();
        at->set_parent(enemyBody->get_transform());
        at->set_position(at->get_position() + Vector3{0, 0.05f, 0});
        shadow->SetActive(false);
    }
    hiddingShadowIns = shadow;
    IsHiddingNinjaType = true;
    WalkingType = EnemyWalkingType::NINJA;
    CurrentHiddingState = false;
}

CharaBase* EnemyBrain::get_CurrentTarget() const { return currentTarget.Get(); }
bool EnemyBrain::get_IsActiveTarget() const { return static_cast<bool>(currentTarget); }

// Without a target or a body the distance becomes 9999 and the method returns early, so the
// direction, range class and keep state still hold the values of the last successful call. Callers
// should check get_IsActiveTarget before trusting those.
void EnemyBrain::UpdateTarget(CharaBase* target) {
    currentTarget = target;
    if (!currentTarget || !enemyBody) {
        TargetDistance = 9999;
        return;
    }
    // Runs from the enemy to the target, so TargetDirect points at the target; PointNearTarget
    // relies on that sign.
    const Vector3 d = BrainFlat(target->get_transform()->get_position() - enemyBody->get_transform()->get_position());
    TargetDistance = d.get_magnitude();
    TargetDirect = Vector3::Normalize(d);
    // Out is the answer when none of the first four radii exceeds the distance; the fifth radius
    // is not compared. The test is strict: with radii 2, 4, 6 and 8, a distance of 4 falls into
    // Middle, not Short.
    CurrentDistanceType = R::Out;
    for (int32_t i = 0; i < 4; ++i)
        if (rangeRadiuses[i] > TargetDistance) {
            CurrentDistanceType = static_cast<R>(i);
            break;
        }
    // The enum values rise with distance, so a plain comparison tells whether the target is too
    // far (OUTSIDE) or too near (INSIDE).
    if (CurrentDistanceType == KeepDistanceType)
        DistanceState = KeepDistanceState::ONSIDE;
    else
        DistanceState = CurrentDistanceType > KeepDistanceType ? KeepDistanceState::OUTSIDE : KeepDistanceState::INSIDE;
}

// Returns an offset from the target, not a world position. The final negation puts it on the
// enemy's side of the target at angle 0 and on the far side at 180. The distance is drawn between
// the radius below the kept class and its own: Middle draws between the Short and Middle radii.
// For Close both indices clamp to 0, so the distance is exactly the Close radius.
Vector3 EnemyBrain::PointNearTarget(float angle) {
    const int32_t keep = int32_t(KeepDistanceType);
    const float inner = rangeRadiuses[std::clamp(keep - 1, 0, 4)];
    const float outer = rangeRadiuses[std::clamp(keep, 0, 4)];
    const float d = Random::Range(inner, outer);
    return (Quaternion::AngleAxis(angle, Vector3{0, 1, 0}) * (TargetDirect * d)) * -1.0f;
}

// Advances the timers by one step. The walking timer restarts at 0.5 to 1.5 times its interval, so
// an interval of 1 gives a new goal every 0.5 to 1.5 seconds and enemies of one type do not turn
// in step. Walking types other than NINJA and UFO restart the timer without choosing a goal.
void EnemyBrain::RefleshForFixedUpdate() {
    GuardSts->CheckRecovery();
    walkingTypeTimeLeft -= MorvaEngine::Time::get_deltaTime();
    if (walkingTypeTimeLeft < 0) {
        walkingTypeTimeLeft = walkingTypeInterval * Random::Range(0.5f, 1.5f);
        if (WalkingType == EnemyWalkingType::NINJA) {
            // While hiding, the extra 180 degrees move the goal behind the target, so the enemy
            // passes it unseen; otherwise the goal lies within 45 degrees of the enemy's own side.
            const float angle =
                CurrentHiddingState ? float(Random::Range(-45, 45)) - 180.0f : float(Random::Range(-45, 45));
            nextMoveToPos = PointNearTarget(angle);
        } else if (WalkingType == EnemyWalkingType::UFO) {
            nextMoveToPos = BrainFlat(PointNearTarget(float(Random::Range(-45, 45))));
        }
    }
    // The wait for the next hiding stands still while the target is out of range, so an enemy far
    // away does not use it up.
    if (CurrentDistanceType != R::Out) nextHiddingTimeLeft -= MorvaEngine::Time::get_deltaTime();
}

// The goal offset is added to the target's present position, so the goal moves along with the
// target between two draws. NINJA moves at a fixed speed of 1, or 2 while hiding. UFO speed grows
// with the remaining way: 2 units give 7, and from 10 units on it stays at 35.
Vector3 EnemyBrain::GetNextMoveToVelocity() {
    if (WalkingType != EnemyWalkingType::NINJA && WalkingType != EnemyWalkingType::UFO) return Vector3{};
    if (!currentTarget || !enemyBody) return Vector3{};
    const Vector3 v =
        currentTarget->get_transform()->get_position() + nextMoveToPos - enemyBody->get_transform()->get_position();
    if (WalkingType == EnemyWalkingType::NINJA) return Vector3::Normalize(v) * (CurrentHiddingState ? 2.0f : 1.0f);
    return Vector3::ClampMagnitude(v, 10.0f) * 3.5f;
}

// SideBlur is an angle in degrees about the vertical axis, so the approach veers to one side by
// the amount SetSideBlur last drew.
Vector3 EnemyBrain::GetTargetDirectSideBlur() {
    return Quaternion::AngleAxis(SideBlur, Vector3{0, 1, 0}) * TargetDirect;
}

// Width is the full spread, hence the half: a width of 20 gives an angle between -10 and 10
// degrees.
void EnemyBrain::SetSideBlur(float width) { SideBlur = Random::Range(-width, width) * 0.5f; }

// Picks a side with even odds and stores a rotation, not a direction; it still has to be applied
// to a vector. At 90 degrees the result is a pure sidestep, and towards 120 it also leads
// backwards.
void EnemyBrain::UpdateSideMoveDirection() {
    IsSideMoveRight = Random::Range(0.0f, 1.0f) < 0.5f;
    const float r = Random::Range(90.0f, 120.0f);
    SideMoveDir = Quaternion::AngleAxis(IsSideMoveRight ? -r : r, Vector3{0, 1, 0});
}

// The enemy type is not checked here; get_CanHiddingTime does that and should be asked first. The
// large time keeps the countdown from falling below 0 during the hiding, and HiddingRelease draws
// a real one again.
bool EnemyBrain::HiddingStart() {
    if (CurrentHiddingState) return false;
    CurrentHiddingState = true;
    nextHiddingTimeLeft = 99999;
    if (hiddingShadowIns) hiddingShadowIns->SetActive(true);
    return true;
}

// Returns true just for the call that ends a hiding, so a caller can tie one-off effects to it.
// The next hiding is then 2 to 4 seconds of in-range time away.
bool EnemyBrain::HiddingRelease() {
    if (!IsHiddingNinjaType || !CurrentHiddingState) return false;
    CurrentHiddingState = false;
    nextHiddingTimeLeft = Random::Range(2.0f, 4.0f);
    if (hiddingShadowIns) hiddingShadowIns->SetActive(false);
    return true;
}

bool EnemyBrain::get_CanHiddingTime() const {
    return IsHiddingNinjaType && !CurrentHiddingState && nextHiddingTimeLeft < 0;
}

// An attack's class is its farthest reach, so it also counts for nearer classes. For ZK_0009, with
// attack 1 at Long and attack 2 at Short, a target at Middle leaves attack 1, one at Close leaves
// both, and one at Out leaves none.
EnemyBrain::RangeAndAttack* EnemyBrain::GetOnsideAttackRangeNumber() {
    auto* usable = managed::New<RangeList>();
    for (int32_t i = 0; i < attackRanges->Count(); ++i)
        if ((*attackRanges)[i]->range >= CurrentDistanceType) usable->Add((*attackRanges)[i]);
    if (usable->Count() == 0) return nullptr;
    // The integer Range has to leave out its upper bound, as Count() is one past the last index.
    return (*usable)[Random::Range(0, usable->Count())];
}

float EnemyBrain::GetRangeRadius(RangeRadiusType type) const { return rangeRadiuses[std::clamp(int32_t(type), 0, 4)]; }

// The distance as a share of the class radius: 3 with a radius of 6 gives 0.5, and anything beyond
// the radius gives 1. A radius that is zero, negative or not a number also gives 1, which avoids
// the division.
float EnemyBrain::GetDistanceRateByRangeType(RangeRadiusType type) const {
    const float radius = GetRangeRadius(type);
    if (!(radius > 0)) return 1.0f;
    return std::clamp(TargetDistance / radius, 0.0f, 1.0f);
}

}  // namespace Vantor::Games::QuestBattle::Characters

MORVA_BIND(Vantor::Games::QuestBattle::Characters::GuardStatus) {
    MORVA_FIELD(initCount);
    MORVA_FIELD(leftCount);
    MORVA_FIELD(recoveryTimeInit);
    MORVA_FIELD(nextRecoveryTime);
    // Getters are listed by property name; the class method behind this entry is
    // get_IsEnableGuard.
    MORVA_GETTER(IsEnableGuard);
    MORVA_METHOD(GuardKezuri);
    MORVA_METHOD(CheckRecovery);
}

MORVA_BIND(Vantor::Games::QuestBattle::Characters::EnemyBrain::RangeAndAttack) {
    MORVA_FIELD(attackNumber);
    MORVA_FIELD(range);
}

MORVA_BIND(Vantor::Games::QuestBattle::Characters::EnemyBrain) {
    MORVA_FIELD(isBossAi);
    MORVA_FIELD(enemyBody);
    MORVA_FIELD(currentTarget);
    MORVA_FIELD(attackRanges);
    MORVA_FIELD(nextMoveToPos);
    MORVA_FIELD(currentKeepDistance);
    MORVA_FIELD(walkingTypeInterval);
    MORVA_FIELD(walkingTypeTimeLeft);
    MORVA_FIELD(nextHiddingTimeLeft);
    MORVA_FIELD(GuardSts);
    MORVA_FIELD(hiddingShadowIns);
    MORVA_FIELD(_rushAttackState);
    MORVA_FIELD(IsShootGuard);
    MORVA_FIELD(IsFightGuard);
    MORVA_FIELD(IsBackStep);
    MORVA_FIELD(IsSideStep);
    MORVA_FIELD(IsRushAttack);
    MORVA_FIELD(IsRushForwardMove);
    MORVA_FIELD(IsHiddingNinjaType);
    MORVA_FIELD(IsSideMove);
    MORVA_FIELD(EnemyActionType);
    MORVA_FIELD(IsStepShake);
    MORVA_FIELD(SideMoveDir);
    MORVA_FIELD(IsSideMoveRight);
    MORVA_METHOD(SetKeepRangeTypeForBoss).Params("type");
    MORVA_METHOD(SetBehaviorType).Params("type");
    MORVA_METHOD(SetDistanceAttacks).Params("keep, attack1, attack2, attack3");
    MORVA_METHOD(SetWalkingStates).Params("type, interval");
    MORVA_METHOD(SetIsBackStep).Params("stepShake");
    MORVA_METHOD(SetIsSideStep);
    MORVA_METHOD(SetIsFightGuard);
    MORVA_METHOD(SetIsShootGuard);
    MORVA_METHOD(SetIsSideMove);
    MORVA_METHOD(SetIsRushAttack).Params("stateHash, forwardMove");
    MORVA_METHOD(SetIsHeavyBlow);
    MORVA_METHOD(SetIsHiddingType);
    MORVA_METHOD(UpdateTarget).Params("target");
    MORVA_METHOD(RefleshForFixedUpdate);
    MORVA_METHOD(GetNextMoveToVelocity);
    MORVA_METHOD(GetTargetDirectSideBlur);
    MORVA_METHOD(SetSideBlur).Params("width");
    MORVA_METHOD(UpdateSideMoveDirection);
    MORVA_METHOD(HiddingStart);
    MORVA_METHOD(HiddingRelease);
    MORVA_GETTER(CanHiddingTime);
    MORVA_GETTER(IsDistanceOverRange);
    MORVA_GETTER(IsActiveTarget);
    MORVA_METHOD(GetOnsideAttackRangeNumber);
    MORVA_METHOD(GetDistanceRateByRangeType).Params("type");
    MORVA_METHOD(GetRushAttackState);
    MORVA_METHOD(DrawDebugGizmos);
    MORVA_GETTER(TargetDistance);
    MORVA_GETTER(TargetDirect);
    MORVA_GETTER(SideBlur);
    MORVA_GETTER(CurrentDistanceType);
    MORVA_GETTER(KeepDistanceType);
    MORVA_GETTER(DistanceState);
    MORVA_GETTER(CurrentHiddingState);
    MORVA_GETTER(WalkingType);
    MORVA_PROPERTY(IsHeavyBlow);
    MORVA_GETTER(CurrentTarget);
    MORVA_GETTER(AttackRanges);
}
