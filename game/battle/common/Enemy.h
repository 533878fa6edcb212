/*
 * Declares the chain from master row to live attack, and the states that play it.
 * EnemyAttackMaster and EnemyMaster are plain data filled once from rows; EnemyAttackInfo is the
 * per-enemy copy that an attack action works on. Each state points back to its Enemy and answers
 * CanEnter, CanExit and CanReEnter, which is how a state holds off a change. Two flags do the
 * holding: canNextState during an attack and knockBackcompleted during a hit reaction.
 */
#pragma once
// The shared character as a computer-driven opponent of the co-operative battle: its figures and up to
// three attacks from the enemy or boss master rows, a five-state machine of its own, and the operations
// an outside controller calls (run, turn, attack by id).
#include <cstdint>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace Vantor::Model::Orvels {
// Pointers are all this header needs, so the record headers are included by the source file that
// reads the columns.
class MEnemy;
class MBoss;
class MBossAi;
class MAttackCollision;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Games::Common::Character::Status {

// The numbers are data: MakeAttack casts the attack type column straight to this enum, so a 3 in a
// row means Long. Renumbering would change the meaning of existing rows.
enum class RangeRadiusType : int32_t { Close = 0, Short = 1, Middle = 2, Long = 3, Out = 4 };
MORVA_ENUM("Vantor.Games.Common.Character.Status", RangeRadiusType, Close, Short, Middle, Long, Out)

// One attack of an enemy or boss; its hit-area row is read on first use.
class EnemyAttackMaster : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", EnemyAttackMaster, System::Object)
  public:
    using Masters = managed::List<EnemyAttackMaster*>;

    // Attack 1 always; a weapon attribute of 0 for attack 2 or 3 ends the list there.
    static Masters* Create(Vantor::Model::Orvels::MEnemy* enemy);
    // The same over the boss's columns; its magnifications are whole numbers, kept undivided.
    static Masters* Create(Vantor::Model::Orvels::MBossAi* bossAi);

    Vantor::Model::Orvels::MAttackCollision* get_CollisionMaster();
    // Melee for a row of range type 1, else a projectile.
    Attack::AttackBehaviourType get_AttackBehaviourType();

    // Filled by get_CollisionMaster. Null means either not asked for yet or not found, so read it
    // through the getter.
    Vantor::Model::Orvels::MAttackCollision* collisionMaster = nullptr;
    // Counts from 1 in the order of the row's columns, and later serves as the attack's id and
    // number.
    int32_t Index = 0;
    Attack::AttackType AttackType = Attack::AttackType::None;
    // Animator state that is faded to when the attack starts.
    System::String* AnimatorStateName = nullptr;
    int32_t MAttackCollisionId = 0;
    RangeRadiusType EffectiveRange = RangeRadiusType::Close;
    Attack::EffectType EffectType{};
    // A plain factor, where 1.5 means one and a half times. Enemy percentages are already divided
    // by the time they get here.
    float AttackMagnification = 0;
    Vantor::Games::Common::Character::Status::StatusEffectType StatusEffectType =
        Vantor::Games::Common::Character::Status::StatusEffectType::None;
    // Taken over from the column unscaled, as is the time below; both are handed on when the
    // status effect info is created.
    int32_t EffectProbability = 0;
    int32_t StatusEffectTime = 0;
};

// One enemy or boss as it is spawned.
class EnemyMaster : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character.Status", EnemyMaster, System::Object)
  public:
    // The row is read without a null test, so it must exist.
    explicit EnemyMaster(Vantor::Model::Orvels::MEnemy* enemy);
    // Both rows are needed, and both are read at once without a null test.
    EnemyMaster(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* bossAi);

    // Already includes the "_mdl" suffix.
    System::String* Resource3DId = nullptr;
    // The row's speed column divided by 100.
    float MovementSpeed = 0;
    // Scales the capsule collider: the width equals this value and the height is one and a half
    // times it.
    double CollisionSize = 0;
    // Stays 0 for a boss, as does the blur, because the boss constructor does not set them.
    int32_t AttackWaitTime = 0;
    int32_t AttackWaitTimeBlur = 0;
    managed::Ptr<EnemyAttackMaster::Masters> AttackMasters;
};

}  // namespace Vantor::Games::Common::Character::Status

namespace Vantor::Games::Common::Character::Attack {

// An attack bound to one owner. All its figures are copied from the master at construction, so
// changing the master's own fields later does not alter them.
class EnemyAttackInfo : public AttackInfo {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", EnemyAttackInfo, AttackInfo)
  public:
    EnemyAttackInfo(Character* attackOwner, Status::EnemyAttackMaster* master);
    AttackType get_Type() override { return type; }
    int32_t get_No() const { return No; }

    // Backs the get_Type override, and is None until the constructor body copies the master's
    // type.
    AttackType type = AttackType::None;
    int32_t No = 0;
};

// Keeps the attack under its enemy type, so code holding this action can read the enemy-specific
// fields without a cast.
class EnemyNormalAttackAction : public AttackAction {
    MORVA_CLASS("Vantor.Games.Common.Character.Attack", EnemyNormalAttackAction, AttackAction)
  public:
    // Null until Setup has been called.
    AttackInfo* get_CurrentAttackInfo() override { return currentAttackInfo.Get(); }
    void Setup(AttackInfo* attackInfo) override;
    // An enemy keeps no combo.
    static void CheckAndResetLastContinuousAttackCount(Character*) {}

    managed::Ptr<EnemyAttackInfo> currentAttackInfo;
};

}  // namespace Vantor::Games::Common::Character::Attack

namespace Vantor::Games::Common::Character {

// The states hold pointers to Enemy and are declared before it, hence this forward declaration.
class Enemy;

// The resting state, open for entry and exit at any time. It has no work per frame, so leaving it
// is up to outside calls such as Run or AttackById.
class EnemyStateIdle : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", EnemyStateIdle, CharacterState)
  public:
    explicit EnemyStateIdle(Enemy* owner);
    StateType get_StateType() override { return StateType::Idle; }
    void Enter() override;
    void Update() override {}
    void Exit() override { CharacterState::Exit(); }
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    // Refusing re-entry means that repeated requests while idle need not restart the clip.
    bool CanReEnter() override { return false; }

    managed::Ptr<Enemy> EnemyOwner;
};

// Can be left at any time, and ends by itself once the move factor falls below the run-to-idle
// threshold.
class EnemyStateRun : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", EnemyStateRun, CharacterState)
  public:
    explicit EnemyStateRun(Enemy* owner);
    StateType get_StateType() override { return StateType::Run; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override;
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
    void FixedUpdate() override;

    managed::Ptr<Enemy> EnemyOwner;
    // FixedUpdate calls since the run began; every eighth one emits smoke.
    int32_t emitSmokeCount = 0;
};

// Plays one attack by forwarding frame updates and animation events to the owner's current attack
// action. That action is fetched anew on each call and not stored, so it must not be swapped while
// the state is active.
class EnemyStateAttack : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", EnemyStateAttack, CharacterState)
  public:
    explicit EnemyStateAttack(Enemy* owner);
    StateType get_StateType() override { return StateType::Attack; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override;
    bool CanExit() override { return canNextState; }
    bool CanReEnter() override { return false; }
    void OnEffect(AnimationEvent* e) override;
    void OnStartedInput(AnimationEvent* e) override;
    void OnFinishedInput(AnimationEvent* e) override;
    void OnStartedHitJudge(AnimationEvent* e) override;
    void OnFinishedHitJudge(AnimationEvent* e) override;
    // Opens the state and requests Idle in one step, whatever stage the attack has reached.
    void ForceGotoIdle();

    managed::Ptr<Enemy> EnemyOwner;
    // False from Enter until the input-finished event or ForceGotoIdle.
    bool canNextState = false;
};

// Reserved: behaves as the attack state; the enemy's machine does not register it.
class EnemyStateReadyToAttack : public EnemyStateAttack {
    MORVA_CLASS("Vantor.Games.Common.Character", EnemyStateReadyToAttack, EnemyStateAttack)
  public:
    using EnemyStateAttack::EnemyStateAttack;
    // The type is the sole difference; entry rules, events and the exit flag are inherited.
    StateType get_StateType() override { return StateType::ReadyToAttack; }
};

// Hit reaction that stays closed until its counter fires the completion callback.
class EnemyStateDamage : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", EnemyStateDamage, CharacterState)
  public:
    explicit EnemyStateDamage(Enemy* owner);
    StateType get_StateType() override { return StateType::Damage; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    bool CanExit() override { return knockBackcompleted; }
    bool CanReEnter() override { return false; }
    // Has the signature that the counter's delegate needs; the time itself is not used.
    void OnCompletedKnockBack(float time);

    managed::Ptr<Enemy> EnemyOwner;
    bool knockBackcompleted = false;
    // Created once with the state and restarted on each entry.
    managed::Ptr<EventCounter> knockBackCounter;
};

// The end state: it accepts entry from anywhere and refuses exit.
class EnemyStateDead : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", EnemyStateDead, CharacterState)
  public:
    explicit EnemyStateDead(Enemy* owner);
    StateType get_StateType() override { return StateType::Dead; }
    void Enter() override;
    void Update() override;
    void Exit() override { CharacterState::Exit(); }
    bool CanEnter() override { return true; }
    bool CanExit() override { return false; }
    bool CanReEnter() override { return false; }

    managed::Ptr<Enemy> EnemyOwner;
};

class Enemy : public Character {
    MORVA_CLASS("Vantor.Games.Common.Character", Enemy, Character)
  public:
    using EnemyAttackInfos = managed::List<Attack::EnemyAttackInfo*>;

    MapObjectType get_MapObjectType() override { return MapObjectType::Enemy; }
    // The per-frame work sits in BaseUpdate, which a derived class can override or call without
    // going through this callback.
    void Update() override { BaseUpdate(); }
    void FixedUpdate() override { BaseFixedUpdate(); }
    void SetupStateMachine() override;
    bool Run(float factor, Vector3 direction, bool lookAtDirection) override;
    bool AttackById(int32_t attackId, System::Action* onSucceed, System::Action* onCompleted) override;
    void BaseUpdate() override;
    // `motionSetting` is accepted and not used.
    virtual void SetUp(Status::EnemyMaster* enemyMaster, Status::CharacterStatus* characterStatus,
                       MotionSetting* motionSetting, int32_t layer);
    using Character::SetUp;

    void SetupAttackInfos(Status::EnemyAttackMaster::Masters* attackMasters);
    void SmoothTurning(Vector3 point, float power);
    // The enemy's FindNormalAttackInfoByNo: null for a number no attack carries.
    Attack::EnemyAttackInfo* FindEnemyAttackInfoByNo(int32_t no);
    // Null before SetUp; afterwards a list, which may be empty.
    EnemyAttackInfos* get_NormalAttackList() const { return normalAttackList.Get(); }

    // Holds the attacks in master order, created by SetupAttackInfos.
    managed::Ptr<EnemyAttackInfos> normalAttackList;
};

}  // namespace Vantor::Games::Common::Character
