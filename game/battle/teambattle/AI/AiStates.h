/*
 * Splits a fighter's behaviour into state objects with common hooks: Enter prepares a state,
 * Update moves its phase, Exit cleans up, and the CanEnter, CanExit and CanReEnter answers say
 * when a change suits it. The objects sit in the machine's dictionary and are entered again and
 * again, so Enter has to reset what an earlier run left behind. Events go through the machine to
 * the current state, whose base gives every event an empty body. Each state holds the controller
 * as Owner and reaches the character, its target and its movement through it.
 */
#pragma once
// A team-battle character's behaviour: six states keyed by their type, the current one fed the battle's
// events. The attack-like states share a phase machine: approach until the chosen attack reaches, back off
// with short dashes when too close, attack, then let the controller's lottery choose what comes next.
#include <cstdint>

#include "game/battle/common/StateMachine.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
}
namespace MorvaEngine {
class AnimationEvent;
}
namespace Vantor::Games::Common {
class MapObject;
class FloatCounter;
}  // namespace Vantor::Games::Common
namespace Vantor::Games::Common::Character::Attack {
class AttackAction;
class AttackInfo;
}  // namespace Vantor::Games::Common::Character::Attack

namespace Vantor::Games::TeamBattleCore::AI {

class AiController;

// These values are the keys of the machine's dictionary. A new one also has to be listed in the
// MORVA_ENUM below and given a state object, or GetAiState throws when it is asked for.
enum class AiStateType : int32_t {
    None = 0,
    Wait = 1,
    StandardAttack = 2,
    ExSkill = 3,
    MakeSpace = 4,
    GetSoulBomb = 5
};
MORVA_ENUM("Vantor.Games.TeamBattleCore.AI", AiStateType, None, Wait, StandardAttack, ExSkill, MakeSpace, GetSoulBomb)
enum class AiAttackType : int32_t { Normal = 0, Heavy = 1 };
MORVA_ENUM("Vantor.Games.TeamBattleCore.AI", AiAttackType, Normal, Heavy)
enum class AiGetSoulBombType : int32_t { Throw = 0, Get = 1 };
MORVA_ENUM("Vantor.Games.TeamBattleCore.AI", AiGetSoulBombType, Throw, Get)

using AiStateBase = ::State<AiController*, AiStateType>;
using AiStateMachineBase = ::StateMachine<AiController*, AiStateType>;
using AttackInfo = Common::Character::Attack::AttackInfo;
using MorvaEngine::AnimationEvent;

// Event handlers do nothing by default, so a state overrides just those it needs: the ex-skill
// state listens for its fighter's death and the soul-bomb state for a successful hit.
class AiState : public AiStateBase {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiState, AiStateBase)
  public:
    explicit AiState(AiController* owner) : AiStateBase(owner) {}

    // A description for debugging; nothing reads it.
    virtual System::String* StatePhaseString();
    virtual void OnDead() {}
    virtual void OnCollisionAttack(Common::Character::Attack::AttackAction*) {}
    virtual void OnSuccessCollision(Common::MapObject*) {}
    virtual void OnStartedHitJudge(AnimationEvent*) {}
    virtual void OnFinishedHitJudge(AnimationEvent*) {}
    virtual void OnStartedInput(AnimationEvent*) {}
    virtual void OnFinishedInput(AnimationEvent*) {}
    virtual void OnChangedFace(AnimationEvent*) {}
    virtual void OnStartedBack(AnimationEvent*) {}
    virtual void OnExFinished(AnimationEvent*) {}
    virtual void OnExPreActionFinished(AnimationEvent*) {}
};

// The idle state, entered by force when a search finds no target. Its Update is empty, so a
// fighter stays here until something outside the state changes it.
class AiStateNone : public AiState {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateNone, AiState)
  public:
    explicit AiStateNone(AiController* owner) : AiState(owner) {}
    AiStateType get_StateType() override { return AiStateType::None; }
    void Enter() override {}
    void Update() override {}
    void Exit() override {}
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
    System::String* StatePhaseString() override;
};

class AiStateWait : public AiState {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateWait, AiState)
  public:
    explicit AiStateWait(AiController* owner);
    AiStateType get_StateType() override { return AiStateType::Wait; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    // False until the counter finishes, so an unforced change can't cut the wait short.
    bool CanExit() override { return completed; }
    bool CanReEnter() override { return false; }
    System::String* StatePhaseString() override;
    void OnCompleted(float value);

    // Created once in the constructor and restarted by each Enter.
    managed::Ptr<Common::FloatCounter> counter;
    bool completed = false;
};

// The shared loop for attacking. Approach and MakeSpace alternate until the distance suits the
// attack or the dashes run out, then come Attack and Complete. A derived state supplies the pick
// through DesideAttack and its own way of launching the attack.
class AiStateAttackBase : public AiState {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateAttackBase, AiState)
  public:
    enum class Phase : int32_t { Approach = 0, MakeSpace = 1, Attack = 2, Complete = 3 };
    // A melee attacker meeting a melee swing starts from this much farther (a factor on the squared range).
    static constexpr float MeleeApproachFactorMin = 1.1f;
    // Distances grow by the square root of the factor, so 1.1 and 1.2 lengthen the reach by about
    // 5 and 10 percent.
    static constexpr float MeleeApproachFactorMax = 1.2f;
    // A melee attacker backs off inside this squared distance.
    static constexpr float FightingMakeSpaceRange = 1.5f;
    // Applied to the squared range too: a range of 10 gives limits of 100 and 75, so the fighter
    // shoots from between about 8.66 and 10 units and backs off when closer.
    static constexpr float ProjectileMakeSpaceFactor = 0.75f;

    explicit AiStateAttackBase(AiController* owner) : AiState(owner) {}
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    // Holds the fighter to its chosen attack, so leaving earlier takes a forced change.
    bool CanExit() override { return StatePhase == Phase::Complete; }
    System::String* StatePhaseString() override;

    virtual void UpdatePhaseApproach();
    virtual void UpdatePhaseMakeSpace();
    // Empty by default. A derived state must either do its attack here and move to Complete, or
    // start it in GotoPhaseAttack and have a delegate set the phase.
    virtual void UpdatePhaseAttack() {}
    virtual void UpdatePhaseComplete();
    virtual void UpdatePhaseApproachDamageBehaviour();
    virtual void UpdatePhaseApproachStatusBehaviour();
    virtual void GotoPhaseApproach() { StatePhase = Phase::Approach; }
    virtual void GotoPhaseMakeSpace() { StatePhase = Phase::MakeSpace; }
    // Virtual so that a state can launch its attack at the moment of the transition, as the
    // ex-skill state does.
    virtual void GotoPhaseAttack() { StatePhase = Phase::Attack; }
    virtual void GotoPhaseComplete() { StatePhase = Phase::Complete; }
    virtual float GetSqrAttackCollisionRange();
    virtual float GetSqrStatusBehaviourMakeSpaceRange();
    virtual float GetApproachRange();
    virtual float GetMakeSpaceRange();
    virtual bool CheckAndFindTarget();
    // Called by Enter before the phase is set. It must set attackInfo, and may set it to null when
    // there is nothing to use.
    virtual void DesideAttack() = 0;

    bool get_CanContinuousMakeSpace();
    Phase get_StatePhase() const { return StatePhase; }

    // Set on Enter and dropped on Exit. It can be null in between, which the range methods and
    // BehaviourOf allow for.
    managed::Ptr<AttackInfo> attackInfo;
    // Counts accepted dashes since Enter. Going back to Approach doesn't clear it, or the limit
    // would never be reached.
    int32_t continuousMakeSpaceCount = 0;
    Phase StatePhase = Phase::Approach;
};

class AiStateStandardAttack : public AiStateAttackBase {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateStandardAttack, AiStateAttackBase)
  public:
    explicit AiStateStandardAttack(AiController* owner) : AiStateAttackBase(owner) {}
    AiStateType get_StateType() override { return AiStateType::StandardAttack; }
    // The lottery that follows an attack may draw this same state, and entering it again is what
    // picks the next attack.
    bool CanReEnter() override { return true; }
    void DesideAttack() override;
    void UpdatePhaseAttack() override;
    void UpdateNormalAttack();
    void UpdateHeavyAttack();

    // The kind that will be carried out, not the one drawn: a Heavy draw with nothing suitable
    // ready is stored as Normal.
    AiAttackType attackType = AiAttackType::Normal;
};

// Uses the base's approach but fires a single skill and then returns to the standard attack. If
// its fighter dies while this state is current, the state is passed on.
class AiStateExSkill : public AiStateAttackBase {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateExSkill, AiStateAttackBase)
  public:
    explicit AiStateExSkill(AiController* owner) : AiStateAttackBase(owner) {}
    AiStateType get_StateType() override { return AiStateType::ExSkill; }
    bool CanReEnter() override { return false; }
    void Update() override;
    void DesideAttack() override;
    void GotoPhaseAttack() override;
    // Nothing to do on each Update, because the skill was started on the transition and reports
    // its own end.
    void UpdatePhaseAttack() override {}
    void UpdatePhaseComplete() override;
    void OnCompletedExSkillAttack();
    void OnDead() override;
};

// One dash away from the target as a state of its own. Unlike the MakeSpace phase of an attack, it
// waits for the dash to finish before moving on.
class AiStateMakeSpace : public AiState {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateMakeSpace, AiState)
  public:
    enum class Phase : int32_t { Start = 0, Dash = 1, Complete = 2 };

    explicit AiStateMakeSpace(AiController* owner) : AiState(owner) {}
    AiStateType get_StateType() override { return AiStateType::MakeSpace; }
    void Enter() override { StatePhase = Phase::Start; }
    void Update() override;
    void Exit() override {}
    bool CanEnter() override { return true; }
    bool CanExit() override { return StatePhase == Phase::Complete; }
    bool CanReEnter() override { return false; }
    System::String* StatePhaseString() override;
    void OnCompletedMakeSpaceByDash();

    Phase StatePhase = Phase::Start;
};

// Borrows the character's target slot: the bomb fills it from Enter to Exit, so the controller's
// distance and movement calls work on the bomb without knowing about it.
class AiStateGetSoulBomb : public AiState {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateGetSoulBomb, AiState)
  public:
    enum class Phase : int32_t { Start = 0, Approach = 1, Attack = 2, Complete = 3 };

    explicit AiStateGetSoulBomb(AiController* owner) : AiState(owner) {}
    AiStateType get_StateType() override { return AiStateType::GetSoulBomb; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    bool CanExit() override { return StatePhase == Phase::Complete; }
    bool CanReEnter() override { return false; }
    System::String* StatePhaseString() override;
    void OnSuccessCollision(Common::MapObject* hit) override;

    // The target to give back on Exit; it may have died by then.
    managed::Ref<Common::MapObject> cacheTarget;
    // The first attack of the normal combo, whose range decides when the bomb is close enough to
    // strike.
    managed::Ptr<AttackInfo> normalAttackInfo;
    Phase StatePhase = Phase::Start;

  private:
    void UpdateStart();
    void UpdateApproach();
    float SqrNormalRange();
};

class AiStateMachine : public AiStateMachineBase {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.AI", AiStateMachine, AiStateMachineBase)
  public:
    using StateDictionary = managed::Dictionary<AiStateType, AiState*>;

    // The dictionary needs an entry for every type that becomes current, None included, since each
    // event looks the current state up in it.
    AiStateMachine(AiController* owner, StateDictionary* states) : AiStateMachineBase(owner), stateDictionary(states) {}
    // Lets the base machine find its states in this dictionary, with the same exception for an
    // unregistered type.
    StateOf* GetState(AiStateType type) override { return GetAiState(type); }
    AiState* GetAiState(AiStateType type);

    void OnDead();
    void OnCollisionAttack(Common::Character::Attack::AttackAction* arg);
    void OnSuccessCollision(Common::MapObject* hit);
    void OnStartedHitJudge(AnimationEvent* arg);
    void OnFinishedHitJudge(AnimationEvent* arg);
    void OnStartedInput(AnimationEvent* arg);
    void OnFinishedInput(AnimationEvent* arg);
    void OnChangedFace(AnimationEvent* arg);
    void OnStartedBack(AnimationEvent* arg);
    void OnExFinished(AnimationEvent* arg);
    void OnExPreActionFinished(AnimationEvent* arg);

    managed::Ptr<StateDictionary> stateDictionary;

  private:
    AiState* Current();
};

// Nested enums are registered under the managed name, with a slash where C++ writes a double
// colon, which also keeps the three Phase enums apart.
MORVA_ENUM_NAMED("Vantor.Games.TeamBattleCore.AI", AiStateAttackBase::Phase, "AiStateAttackBase/Phase", Approach,
                 MakeSpace, Attack, Complete)
MORVA_ENUM_NAMED("Vantor.Games.TeamBattleCore.AI", AiStateMakeSpace::Phase, "AiStateMakeSpace/Phase", Start, Dash,
                 Complete)
MORVA_ENUM_NAMED("Vantor.Games.TeamBattleCore.AI", AiStateGetSoulBomb::Phase, "AiStateGetSoulBomb/Phase", Start,
                 Approach, Attack, Complete)

}  // namespace Vantor::Games::TeamBattleCore::AI
