#pragma once
// What an enemy's action modes decide on: the distance and direction to its target with the range class
// it falls in, the keep-distance class and where the target stands against it, which attacks may be used
// from which class, the behaviour flags of the enemy type (read once from the object's name), the walking
// type's goal point, the approach's side blur, the side-move direction, hiding and the guard counter.
#include <cstdint>
#include <string>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Games::QuestBattle::Characters {

class CharaBase;
class Enemy;

enum class RangeRadiusType : int32_t { Close = 0, Short = 1, Middle = 2, Long = 3, Out = 4 };
MORVA_ENUM("Vantor.Games.QuestBattle.Characters", RangeRadiusType, Close, Short, Middle, Long, Out)

enum class KeepDistanceState : int32_t { INSIDE = 0, ONSIDE = 1, OUTSIDE = 2 };
MORVA_ENUM("Vantor.Games.QuestBattle.Characters", KeepDistanceState, INSIDE, ONSIDE, OUTSIDE)

enum class EnemyWalkingType : int32_t { NORMAL = 0, FROG = 1, UFO = 2, NINJA = 3 };
MORVA_ENUM("Vantor.Games.QuestBattle.Characters", EnemyWalkingType, NORMAL, FROG, UFO, NINJA)

// The guards of an enemy that can guard: used up by heavy hits, restored some seconds after a break.
class GuardStatus : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", GuardStatus, System::Object)
  public:
    GuardStatus(int32_t count, float recoveryTime);

    bool get_IsEnableGuard() const { return leftCount > 0; }
    // One guard used up; true when that broke the guard (the count goes on below 0 until recovery).
    bool GuardKezuri();
    void CheckRecovery();

    int32_t initCount = 2;
    int32_t leftCount = 2;
    float recoveryTimeInit = 5.0f;
    float nextRecoveryTime = 5.0f;
};

class EnemyBrain : public System::Object {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", EnemyBrain, System::Object)
  public:
    using Vector3 = MorvaEngine::Vector3;

    class RangeAndAttack : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Games.QuestBattle.Characters", RangeAndAttack, "EnemyBrain/RangeAndAttack",
                          System::Object)
      public:
        RangeAndAttack(int32_t number, RangeRadiusType r) : attackNumber(number), range(r) {}
        int32_t attackNumber = 0;
        RangeRadiusType range = RangeRadiusType::Out;
    };
    using RangeList = System::Collections::Generic::List<RangeAndAttack*>;

    static constexpr const char* TypeIdPattern = "[A-Z]{2}_\\d{4}";

    EnemyBrain(Enemy* body, float collisionSize);

    void SetKeepRangeTypeForBoss(RangeRadiusType type);
    void SetBehaviorType(int32_t type) { EnemyActionType = type; }
    void SetDistanceAttacks(RangeRadiusType keep, RangeRadiusType attack1, RangeRadiusType attack2,
                            RangeRadiusType attack3);
    void SetWalkingStates(EnemyWalkingType type, float interval);
    void SetIsBackStep(bool stepShake);
    void SetIsSideStep() { IsSideStep = true; }
    void SetIsFightGuard() { IsFightGuard = true; }
    void SetIsShootGuard() { IsShootGuard = true; }
    void SetIsSideMove() { IsSideMove = true; }
    void SetIsRushAttack(int32_t stateHash, bool forwardMove);
    void SetIsHeavyBlow() { IsHeavyBlow = true; }
    void SetIsHiddingType();

    void UpdateTarget(CharaBase* target);
    void RefleshForFixedUpdate();
    Vector3 GetNextMoveToVelocity();
    Vector3 GetTargetDirectSideBlur();
    void SetSideBlur(float width);
    void UpdateSideMoveDirection();
    bool HiddingStart();
    bool HiddingRelease();
    bool get_CanHiddingTime() const;
    bool get_IsDistanceOverRange() const { return CurrentDistanceType == RangeRadiusType::Out; }
    bool get_IsActiveTarget() const;
    // A usable attack for the target's class, drawn uniformly; null when there is none.
    RangeAndAttack* GetOnsideAttackRangeNumber();
    float GetDistanceRateByRangeType(RangeRadiusType type) const;
    int32_t GetRushAttackState() const { return _rushAttackState; }
    float GetRangeRadius(RangeRadiusType type) const;
    void DrawDebugGizmos() {}

    float get_TargetDistance() const { return TargetDistance; }
    Vector3 get_TargetDirect() const { return TargetDirect; }
    float get_SideBlur() const { return SideBlur; }
    RangeRadiusType get_CurrentDistanceType() const { return CurrentDistanceType; }
    RangeRadiusType get_KeepDistanceType() const { return KeepDistanceType; }
    KeepDistanceState get_DistanceState() const { return DistanceState; }
    bool get_CurrentHiddingState() const { return CurrentHiddingState; }
    EnemyWalkingType get_WalkingType() const { return WalkingType; }
    bool get_IsHeavyBlow() const { return IsHeavyBlow; }
    void set_IsHeavyBlow(bool value) { IsHeavyBlow = value; }
    CharaBase* get_CurrentTarget() const;
    RangeList* get_AttackRanges() const { return attackRanges; }
    GuardStatus* get_GuardSts() const { return GuardSts; }

    float rangeRadiuses[5] = {};
    bool isBossAi = false;
    managed::Ref<Enemy> enemyBody;
    managed::Ref<CharaBase> currentTarget;
    RangeList* attackRanges = nullptr;
    Vector3 nextMoveToPos{};
    float currentKeepDistance = 0;
    float walkingTypeInterval = 1.0f;
    float walkingTypeTimeLeft = 1.0f;
    float nextHiddingTimeLeft = 5.0f;
    GuardStatus* GuardSts = nullptr;
    managed::Ref<MorvaEngine::GameObject> hiddingShadowIns;
    int32_t _rushAttackState = 0;
    float TargetDistance = 0;
    Vector3 TargetDirect{};
    float SideBlur = 0;
    RangeRadiusType CurrentDistanceType = RangeRadiusType::Close;
    RangeRadiusType KeepDistanceType = RangeRadiusType::Close;
    KeepDistanceState DistanceState = KeepDistanceState::INSIDE;
    bool CurrentHiddingState = false;
    EnemyWalkingType WalkingType = EnemyWalkingType::NORMAL;
    bool IsHeavyBlow = false;
    bool IsShootGuard = false;
    bool IsFightGuard = false;
    bool IsBackStep = false;
    bool IsSideStep = false;
    bool IsRushAttack = false;
    bool IsRushForwardMove = false;
    bool IsHiddingNinjaType = false;
    bool IsSideMove = false;
    int32_t EnemyActionType = 0;
    bool IsStepShake = false;
    MorvaEngine::Quaternion SideMoveDir = MorvaEngine::Quaternion::get_identity();
    bool IsSideMoveRight = false;

  private:
    void ApplyTypeTable(const std::u16string& typeId);
    Vector3 PointNearTarget(float angle);
};

}  // namespace Vantor::Games::QuestBattle::Characters
