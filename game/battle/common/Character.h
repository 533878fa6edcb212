/*
 * Declares a character whose behaviour depends on one current state, and on guards that each state
 * answers about entering, leaving and re-entering. A request on the character aims at a StateType;
 * the machine looks the state object up in a dictionary, and the state's flags decide whether a
 * plain change may go through. Clip events have receivers of the same names on the character, the
 * machine and the state, and the state base ignores those a state does not override. State objects
 * are kept and reused, so their flags carry over from one entry to the next unless reset. The
 * character also holds the shared movement, flash, cooldown and current attack data that its
 * states and the damage bridge work with.
 */
#pragma once
// The battle character the team battle and the co-operative battle share: a behaviour on the model
// object that owns the state machine and its eight states, the attack lists, the EX skill, a body moved
// on the ground plane, the renderer parameters that flash, hide or grey it, and the receivers of its
// clips' events; the battle mode calls its operations, each answering whether the machine accepted the
// change. Beside it the bridge that carries its figures into the quest battle's damage formula.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/StateMachine.h"
#include "game/battle/quest/Attack.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
// Forward declarations are enough for types used through pointers or managed wrappers.
// QuestBattle::Battle::Attack is different: CharaBaseBridge holds it by value, so its header has
// to be included above.
class AnimationEvent;
class CapsuleCollider;
class GameObject;
class Rigidbody;
class Shader;
class SkinnedMeshRenderer;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Model::Orvels {
class MCharacterAttack;
}
namespace Vantor::Games::QuestBattle::Animations {
class MotionSetting;
class MotionEvent;
}  // namespace Vantor::Games::QuestBattle::Animations
namespace Vantor::Games::QuestBattle::Characters {
class CharaBase;
}
namespace Vantor::Games::QuestBattle::Utils {
class DamageInfoDetail;
}
namespace Vantor::Games::Common {
class EventCounter;
class FloatCounter;
class SoundEventInfo;
class EffectEventInfo;
// Declaring the enum with its underlying type makes it complete, so Character can store a FaceType
// by value without the enumerators being known here. The underlying type has to agree with the
// full definition.
enum class FaceType : int32_t;
}  // namespace Vantor::Games::Common
namespace Vantor::Games::Common::Character::Attack {
class AttackInfo;
class NormalAttackInfo;
class HeavyAttackInfo;
class ExSkillAttackInfo;
class AttackAction;
class AttackCoolTime;
enum class AttackType : int32_t;
}  // namespace Vantor::Games::Common::Character::Attack
namespace Vantor::Games::Common::Character::Status {
class CharacterStatus;
class StatusEffectAction;
class StatusBufferAction;
class StatusEffectInfo;
enum class StatusEffectType : int32_t;
}  // namespace Vantor::Games::Common::Character::Status

namespace Vantor::Games::Common::Character {

using AnimationEvent = MorvaEngine::AnimationEvent;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;

// There are nine values but only eight state classes: none below returns ReadyToAttack. Looking
// that value up in the machine throws unless a state has been registered under it.
enum class StateType : int32_t {
    Idle = 0,
    Run = 1,
    Dash = 2,
    ReadyToAttack = 3,
    Attack = 4,
    Damage = 5,
    ExSkill = 6,
    Dead = 7,
    Clear = 8,
};
// The macro takes the enumerators by name, so a value added to the enum has to be added to this
// list as well.
MORVA_ENUM("Vantor.Games.Common.Character", StateType, Idle, Run, Dash, ReadyToAttack, Attack, Damage, ExSkill, Dead,
           Clear)

enum class DashType : int32_t { Normal = 0, Skelto = 1, Halvin = 2, Mordel = 3, CommonDash = 4 };
// EnumUtility::DecodeDashType turns text into one of these values, and Character starts out with
// Normal.
MORVA_ENUM("Vantor.Games.Common.Character", DashType, Normal, Skelto, Halvin, Mordel, CommonDash)

class Character;
using CharacterStateBase = ::State<Character*, StateType>;
using CharacterStateMachineBase = ::StateMachine<Character*, StateType>;

// ---- states ----

class CharacterState : public CharacterStateBase {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterState, CharacterStateBase)
  public:
    // The owner is the character the state acts on. Dash, Damage and ExSkill, which each keep a
    // counter or timer object, declare their own constructor; the other states inherit this one.
    explicit CharacterState(Character* owner) : State(owner) {}

    // Runs the pending entry actions once.
    void Enter() override;
    // Empty by default, as is FixedUpdate, so a state overrides only the steps it has work in.
    void Update() override {}
    // Runs the pending exit actions once.
    void Exit() override;
    virtual void FixedUpdate() {}
    // The receivers do nothing by default, so an event from a clip that is still blending out is
    // harmless in a state that has no use for it. For example, a hit-judge event arriving in Idle
    // ends here. Among the states below only Attack and ExSkill override any of them.
    virtual void OnSound(AnimationEvent*) {}
    virtual void OnEffect(AnimationEvent*) {}
    virtual void OnStartedHitJudge(AnimationEvent*) {}
    virtual void OnFinishedHitJudge(AnimationEvent*) {}
    virtual void OnStartedInput(AnimationEvent*) {}
    virtual void OnFinishedInput(AnimationEvent*) {}
    virtual void OnChangedFace(AnimationEvent*) {}
    virtual void OnStartedBack(AnimationEvent*) {}
    virtual void OnExFinished(AnimationEvent*) {}
    virtual void OnExPreActionFinished(AnimationEvent*) {}

    // Run by CharacterState::Enter. An overriding Enter has to reach the base version, or the
    // caller's action stays pending on the state object.
    managed::Ptr<System::Action> OnEnter;
    // Run by CharacterState::Exit, which is why Idle, Dead and Clear still forward to it although
    // they have nothing of their own to undo. On Dead, whose CanExit is false, it waits for a
    // change that gets past that guard.
    managed::Ptr<System::Action> OnExit;
};

// The state with no conditions: all three guards answer true, which makes it the natural place to
// return to. Whether Idle can be reached still depends on the CanExit of the state being left.
class CharacterStateIdle : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateIdle, CharacterState)
  public:
    using CharacterState::CharacterState;
    StateType get_StateType() override { return StateType::Idle; }
    void Enter() override;
    void Update() override {}
    void Exit() override { CharacterState::Exit(); }
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    // Idle is the only state that may unconditionally be entered again from itself, so a second
    // request can run Enter afresh, for instance after the idle animation has been switched.
    bool CanReEnter() override { return true; }
};

// Can be left at any moment, but entry is decided by a check and re-entry is refused, so repeated
// run requests do not start the state over.
class CharacterStateRun : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateRun, CharacterState)
  public:
    using CharacterState::CharacterState;
    StateType get_StateType() override { return StateType::Run; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override;
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
    // Run is the only state with work in the fixed physics step; the others inherit the empty
    // version.
    void FixedUpdate() override;

    // Belongs to the reused state object, so the count survives leaving Run unless it is reset.
    int32_t emitSmokeCount = 0;
};

// A dash has to finish before a plain change may replace it. Hiding the mesh, invincibility and
// the dash as a whole each have their own flag and their own finishing callback, so they can end
// at different times.
class CharacterStateDash : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateDash, CharacterState)
  public:
    explicit CharacterStateDash(Character* owner);
    StateType get_StateType() override { return StateType::Dash; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    // While completed is false, a request such as Run or Attack is turned down by this guard even
    // if the target state would accept it.
    bool CanExit() override { return completed; }
    bool CanReEnter() override { return false; }
    void OnFinishedHideMesh(float time);
    void OnFinishedInvincible(float time);
    void OnCompleted(float time);

    // Has to be false again at the start of each dash. Left true from the previous one, it would
    // let the new dash be broken off at once.
    bool completed = false;
    bool isMoving = false;
    bool isInvincible = false;
    bool isHideMesh = false;
    managed::Ptr<EventCounter> eventCounter;
};

// Two separate flags steer an attack: canContinuousAttack answers for attacking again from within
// the state, canNextState for going to another one. With the initial values, true and false, a
// follow-up attack is allowed while a change to Run is refused.
class CharacterStateAttack : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateAttack, CharacterState)
  public:
    using CharacterState::CharacterState;
    StateType get_StateType() override { return StateType::Attack; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override;
    bool CanExit() override { return canNextState; }
    bool CanReEnter() override { return canContinuousAttack; }
    void OnEffect(AnimationEvent* e) override;
    void OnStartedHitJudge(AnimationEvent* e) override;
    void OnFinishedHitJudge(AnimationEvent* e) override;
    // The input window is opened and closed by events in the clip, so its timing lies in the
    // motion data and not in a constant here.
    void OnStartedInput(AnimationEvent* e) override;
    void OnFinishedInput(AnimationEvent* e) override;
    // CanExit refuses while canNextState is false, so a return to Idle from here has to open that
    // guard or use a forced change.
    void ForceGotoIdle();

    bool canContinuousAttack = true;
    bool canNextState = false;
    int32_t cacheFrameCount = 0;
};

// Holds the character until the knock-back is over. A new hit does not re-enter the state through
// the guards, so a running knock-back is not restarted; Character::KnockBack has a forceChange
// argument for callers that must get past them.
class CharacterStateDamage : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateDamage, CharacterState)
  public:
    static constexpr float KnockBackTime = 0.6f;
    // The same kind of value as the attenuationWeight argument of Character::Move.
    static constexpr float KnockBackMoveAttenuationWeight = 7.0f;

    explicit CharacterStateDamage(Character* owner);
    StateType get_StateType() override { return StateType::Damage; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override { return true; }
    bool CanExit() override { return knockBackcompleted; }
    bool CanReEnter() override { return false; }
    void OnCompletedKnockBack(float time);

    // Reused like the dash's completed flag: if it were still true on the next entry, CanExit
    // would let the character go before the new knock-back had run.
    bool knockBackcompleted = false;
    managed::Ptr<EventCounter> knockBackCounter;
};

// Has the same canNextState exit guard as Attack but no re-entry, so an EX skill cannot be chained
// into itself through the guards.
class CharacterStateExSkill : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateExSkill, CharacterState)
  public:
    static constexpr float CanCancelCutInDelay = 0.3f;
    static constexpr const char* BankEventSeStopExSkill = "Stop_SE_SKILL";
    // A place far from the battle's origin. Single-precision coordinates near 10000 are about
    // 0.001 units apart, which is still fine enough for animation there. A character moved to it
    // needs its former place kept, and startPosition can hold one.
    static Vector3 get_ExSkillPosition() { return Vector3{10000, 0, 0}; }

    explicit CharacterStateExSkill(Character* owner);
    StateType get_StateType() override { return StateType::ExSkill; }
    void Enter() override;
    void Update() override;
    void Exit() override;
    bool CanEnter() override;
    bool CanExit() override { return canNextState; }
    bool CanReEnter() override { return false; }
    void OnEffect(AnimationEvent* e) override;
    void OnStartedHitJudge(AnimationEvent* e) override;
    void OnFinishedHitJudge(AnimationEvent* e) override;
    // Only the finishing input event is handled here; the starting one falls through to the empty
    // base version.
    void OnFinishedInput(AnimationEvent* e) override;
    // This state alone handles OnExFinished and OnExPreActionFinished. If the machine has already
    // moved on when they arrive, they do nothing.
    void OnExFinished(AnimationEvent* e) override;
    void OnExPreActionFinished(AnimationEvent* e) override;
    // Ask this before CancelCutIn, which returns nothing and so cannot tell the caller that the
    // cut-in was not yet skippable.
    bool get_CanSkipCutIn();
    void CancelCutIn();

    managed::Ref<GameObject> effectGameObject;
    bool skipCutInDelay = false;
    bool canNextState = false;
    managed::Ptr<FloatCounter> cancelCutInTimer;
    Vector3 startPosition{};
};

// The end of the line: it can be entered from a state that lets go, but neither left nor
// re-entered through the guards. Bringing a character back takes a forced change.
class CharacterStateDead : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateDead, CharacterState)
  public:
    // Both phases lie inside one state, so the machine reports StateType::Dead from the start of
    // the death animation, not just once Phase::Dead is reached. Code that must wait for the
    // animation has to look at CurrentPhase.
    enum class Phase : int32_t { Animation = 0, Dead = 1 };

    using CharacterState::CharacterState;
    StateType get_StateType() override { return StateType::Dead; }
    void Enter() override;
    void Update() override;
    void Exit() override { CharacterState::Exit(); }
    bool CanEnter() override { return true; }
    bool CanExit() override { return false; }
    bool CanReEnter() override { return false; }

    Phase CurrentPhase = Phase::Animation;
};

// Unlike Dead, this state does not hold the machine: CanExit is true, so a later request whose
// target accepts entry can replace it.
class CharacterStateClear : public CharacterState {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateClear, CharacterState)
  public:
    using CharacterState::CharacterState;
    StateType get_StateType() override { return StateType::Clear; }
    void Enter() override;
    void Update() override {}
    void Exit() override { CharacterState::Exit(); }
    bool CanEnter() override { return true; }
    bool CanExit() override { return true; }
    bool CanReEnter() override { return false; }
};

class CharacterStateMachine : public CharacterStateMachineBase {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterStateMachine, CharacterStateMachineBase)
  public:
    using StateDictionary = managed::Dictionary<StateType, CharacterState*>;

    // Keeps the dictionary it is given instead of copying it, so the caller can go on filling it.
    // The states have to be registered before the first lookup of their type.
    CharacterStateMachine(Character* owner, StateDictionary* states) : StateMachine(owner), stateDictionary(states) {}

    bool Setup(StateType startStateType) override { return StateMachine::Setup(startStateType); }
    // Lookups made through the base machine also end in GetCharacterState, so they throw for an
    // unregistered type instead of yielding null.
    StateOf* GetState(StateType stateType) override { return GetCharacterState(stateType); }
    // Throws for a type that is not registered.
    CharacterState* GetCharacterState(StateType stateType);
    // The actions are attached before the guards are asked and stay pending when the change is refused.
    bool ChangeState(StateType nextStateType, System::Action* onEnter, System::Action* onExit, bool forceChange);
    using StateMachine::ChangeState;
    // Gives the current state as a CharacterState, the type that declares FixedUpdate and the clip
    // event receivers.
    CharacterState* get_CurrentCharacterState();
    // From here on the methods mirror the receivers of CharacterState one for one. A new clip
    // event needs a method in the state base, in this class and in Character.
    void FixedUpdate();
    void OnSound(AnimationEvent* e);
    void OnEffect(AnimationEvent* e);
    void OnStartedHitJudge(AnimationEvent* e);
    void OnFinishedHitJudge(AnimationEvent* e);
    void OnStartedInput(AnimationEvent* e);
    void OnFinishedInput(AnimationEvent* e);
    void OnChangedFace(AnimationEvent* e);
    void OnStartedBack(AnimationEvent* e);
    void OnExFinished(AnimationEvent* e);
    void OnExPreActionFinished(AnimationEvent* e);

    managed::Ptr<StateDictionary> stateDictionary;
};

// ---- EX skill and the bridge ----

class ExSkillInfo : public System::Object {
    // Describes a second model with its own animator and renderer, beside the pair the character
    // uses normally. Show and Hide act on that model, and Character::ChangeExSkillCharacter takes
    // a flag for switching to it or back.
    MORVA_CLASS("Vantor.Games.Common.Character", ExSkillInfo, System::Object)
  public:
    ExSkillInfo();
    void Setup(GameObject* modelObject, System::String* resourceId, bool isShift, float cutInEndTime);
    void Show();
    void Hide();
    System::String* get_Name() const { return name; }
    GameObject* get_ModelObject() const { return modelObject.Get(); }
    MorvaEngine::Animator* get_ModelAnimator() const { return modelAnimator.Get(); }
    MorvaEngine::SkinnedMeshRenderer* get_ModelRenderer() const { return modelRenderer.Get(); }
    bool get_IsShift() const { return isShift; }
    float get_CutInEndTime() const { return cutInEndTime; }

    System::String* name = nullptr;
    managed::Ref<GameObject> modelObject;
    managed::Ref<MorvaEngine::Animator> modelAnimator;
    managed::Ref<MorvaEngine::SkinnedMeshRenderer> modelRenderer;
    bool isShift = false;
    float cutInEndTime = 0;
};

class CharaBaseBridge : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character", CharaBaseBridge, System::Object)
  public:
    void SetupGameObject(Transform* parentTransform);
    // The player side. The model is what the overload below does without, and it is the source for
    // the enhancement that overload leaves out.
    void Setup(Character* parent, Vantor::Model::CharacterModel* model);
    // The enemy side: no soul-tree enhancement, character type Enemy.
    void Setup(Character* parent);
    // Takes no arguments, so it works from the parent and charaBase already stored. It has to come
    // after one of the Setup overloads.
    void ApplyCalclateDamageParameter();
    QuestBattle::Characters::CharaBase* get_CharaBase() const { return charaBase.Get(); }
    // Returns a copy, so changing the result does not alter the attack held by the bridge.
    QuestBattle::Battle::Attack get_CurrentAttack() const { return currentAttack; }

    managed::Ref<QuestBattle::Characters::CharaBase> charaBase;
    QuestBattle::Battle::Attack currentAttack{};
    managed::Ref<GameObject> hideObject;
    // The character holds the bridge and the bridge points back at the character, so the two refer
    // to each other.
    managed::Ptr<Character> parent;
};

class CharaBaseBridgeUtility : public System::Object {
    // Registered under Vantor.Games.Common, one level above its C++ namespace and unlike the other
    // classes here. A lookup by managed name has to use that shorter namespace.
    MORVA_CLASS("Vantor.Games.Common", CharaBaseBridgeUtility, System::Object)
  public:
    // The two battles number their attack and status types in separate enums. Convert through
    // these functions; a plain cast would assume that the numbers agree.
    static QuestBattle::Battle::AttackButtonType ConvertAttackType(Attack::AttackType attackType);
    static QuestBattle::Battle::StateEffectType ConvertStatusEffectType(Status::StatusEffectType type);
    // The receiver is a MapObject, so the hit effect is not limited to characters.
    static void EmitHitEffectAndPlaySeBridge(Attack::AttackAction* attackAction, MapObject* receiver);
};

// ---- the character ----

class Character : public MapObject {
    MORVA_CLASS("Vantor.Games.Common.Character", Character, MapObject)
  public:
    using MotionSetting = QuestBattle::Animations::MotionSetting;
    using DamageInfoDetail = QuestBattle::Utils::DamageInfoDetail;
    using NormalInfoList = managed::List<Attack::NormalAttackInfo*>;
    using HeavyInfoList = managed::List<Attack::HeavyAttackInfo*>;
    using ExInfoList = managed::List<Attack::ExSkillAttackInfo*>;
    using DeadHandler = Pinwale::Action<Character*>;
    using AttackRowAction = Pinwale::Action<Vantor::Model::Orvels::MCharacterAttack*, int32_t>;
    static constexpr float RunToIdleMoveSpeedThreshold = 0.1f;

    Character();

    // MapObject
    bool get_IsDead() override;
    Vector3 get_EmitHitEffectPosition() override;
    void OnSuccessCollision(Attack::AttackAction* attackAction, MapObject* collision) override;
    // Deliberately does nothing, so a freshly created component is not ready for use. SetUp has to
    // be called with the motion setting, model, status and layer first.
    void Awake() override {}
    // The per-frame work sits in BaseUpdate, so a derived class can override Update and still call
    // the shared part where it needs it. FixedUpdate is split in the same way.
    void Update() override { BaseUpdate(); }
    void FixedUpdate() override { BaseFixedUpdate(); }

    virtual StateType get_CurrentStateType();
    virtual CharacterStateMachine* get_StateMachine() { return stateMachine.Get(); }
    virtual Attack::AttackType get_CurrentAttackType();
    virtual Attack::AttackInfo* get_CurrentAttackInfo();
    virtual Attack::AttackAction* get_CurrentAttackAction() { return currentAttackAction.Get(); }
    // By default, owning an EX skill is enough to use it. A derived class can add conditions here
    // without changing what get_HasExSkill reports.
    virtual bool get_CanUseExSkill() { return get_HasExSkill(); }
    virtual bool get_HasExSkill();
    virtual void SetUp(MotionSetting* setting, Vantor::Model::CharacterModel* characterModel,
                       Status::CharacterStatus* characterStatus, int32_t layer);
    virtual void SetupStateMachine();
    // Pass all four arguments when a weight is wanted. Move(0.5f, direction, 7.0f) compiles, but
    // it picks the three-argument overload, where 7.0f becomes lookAtDirection = true and the
    // weight is lost.
    virtual void Move(float factor, Vector3 direction, float attenuationWeight, bool lookAtDirection);
    virtual void Move(float factor, Vector3 direction, bool lookAtDirection);
    virtual void Move(float factor, bool lookAtDirection);
    virtual void Move(Vector3 direction, bool lookAtDirection);
    virtual void ClearMove();
    virtual void ClearMove(Vector3 direction);
    virtual void ForceStop();
    virtual void Freeze(System::String* stateName, float normalizedTime);
    virtual void WakeUpFromFreeze(System::String* stateName);
    virtual void WakeUpFromFreeze();
    virtual bool Run(float factor, Vector3 direction, bool lookAtDirection);
    virtual bool Dash(float speed, Vector3 direction, bool lookAtDirection, System::Action* onCompleted);
    // Returns nothing, unlike Run and Dash. A caller that needs to know whether the character
    // really went idle, for example in the middle of a dash, has to check get_CurrentStateType
    // afterwards.
    virtual void Idle();
    virtual void SetFirstIdleAnimation(bool immediate);
    virtual void SetSecondIdleAnimation(bool immediate);
    virtual bool WinnerPose(bool forceChange);
    virtual void LookAt(Vector3 point);
    virtual bool AttackById(int32_t attackId, System::Action* onSucceed, System::Action* onCompleted);
    virtual bool AttackByInfo(Attack::AttackInfo* attackInfo, System::Action* onSucceed, System::Action* onCompleted);
    virtual bool NormalAttack(System::Action* onSucceed, System::Action* onCompleted);
    virtual bool HeavyAttack(int32_t no, System::Action* onSucceed, System::Action* onCompleted);
    virtual bool StartExSkill(System::Action* onSucceed, System::Action* onCompleted, bool forceChange);
    virtual void Damage(DamageInfoDetail* detail, bool isFlash);
    virtual void Heal(int32_t heal, bool isRecovery);
    // Empty here, so a call has an effect only on a derived class that overrides it. Heal is the
    // general version.
    virtual void HealForTeam(int32_t, bool) {}
    virtual void ForceDead();
    virtual bool CheckChangeStatusEffect(Status::StatusEffectInfo* info, System::Action* onFinished);
    virtual bool KnockBack(float speed, Vector3 direction, bool forceChange);
    virtual void ShotBullet(GameObject* effect, bool isLaser);
    virtual void ShowMeshRenderer();
    virtual void HideMeshRenderer();
    virtual Attack::NormalAttackInfo* FindNormalAttackInfoByNo(int32_t no);
    virtual Attack::HeavyAttackInfo* FindHeavyAttackInfoByNo(int32_t no);
    virtual void OnSound(AnimationEvent* e);
    virtual void OnEffect(AnimationEvent* e);
    virtual void OnStartedHitJudge(AnimationEvent* e);
    virtual void OnFinishedHitJudge(AnimationEvent* e);
    virtual void OnStartedInput(AnimationEvent* e);
    virtual void OnFinishedInput(AnimationEvent* e);
    virtual void OnChangedFace(AnimationEvent* e);
    virtual void OnStartedBack(AnimationEvent* e);
    virtual void OnExFinished(AnimationEvent* e);
    virtual void OnExPreActionFinished(AnimationEvent* e);
    virtual void DeadHp(int32_t current, int32_t max);
    virtual void BaseUpdate();
    virtual void BaseFixedUpdate();
    virtual void UpdateFlashColor();

    // Set-up steps.
    void SetupTransform();
    void SetupAttackInfos(Vantor::Model::CharacterModel* model);
    // Static, because it depends only on the group id. The caller's action receives the rows, so
    // the same walk can fill different attack lists.
    static void SetupAttackInfoForeach(int32_t groupId, AttackRowAction* action);
    void SetupExSkill(Vantor::Model::CharacterModel* model);
    bool ChangeExSkillCharacter(bool enable);

    // Attack bookkeeping.
    Attack::AttackCoolTime* GetAttackCoolTime(int32_t attackId);
    // Takes the number within the heavy attacks, while GetAttackCoolTime takes the attack id. Both
    // are int32_t, so the compiler does not notice when one is passed for the other.
    Attack::AttackCoolTime* GetHeavyAttackCoolTime(int32_t no);
    int32_t get_NormalAttackCount();
    int32_t get_HeavyAttackCount();
    int32_t get_ExSkillAttackCount();
    int32_t get_ContinuousNormalAttackCount() const { return continuousNormalAttackCount; }
    // Counts without an upper limit. Ending the chain is up to the code that asks
    // CheckLastContinuousNormalAttack and then resets the count.
    void CountUpContinuousNormalAttack() { ++continuousNormalAttackCount; }
    void ResetContinuousNormalAttackCount() { continuousNormalAttackCount = 0; }
    // Numbers run from 1. With three normal attacks, 2 gives false and 3 gives true; 4 also gives
    // true, so an overrun still ends the chain. With a count of 0 even number 0 counts as last.
    bool CheckLastContinuousNormalAttack(int32_t no) { return no >= get_NormalAttackCount(); }
    // Only drops the reference and does not stop the action itself. From then on
    // get_CurrentAttackAction returns null, which callers have to expect.
    void ClearCurrentAttackAction() { currentAttackAction = nullptr; }
    void ClearStatusEffect();
    void UpdateAttackCoolTime();
    // The first map hit along the direction within the distance, at own height; else the point that far.
    Vector3 CalculateRayHitPoint(Vector3 direction, float distance);

    // Animation.
    void CrossFadeAnimation(System::String* stateName, float transitionDuration, float normalizedTime);
    void PlayAnimation(System::String* stateName, float normarizedTime);
    void SetAnimationSpeed(float speed);
    float GetAnimationSpeed();
    void SetAnimationBool(System::String* stateName, bool isActive);
    // The hash overloads here and below let a caller work out the hash once and reuse it instead
    // of passing the name each time.
    void SetAnimationBool(int32_t stateNameHash, bool isActive);
    bool GetAnimationBool(System::String* stateName);
    bool GetAnimationBool(int32_t stateNameHash);
    bool IsInTransitionAnimation();
    MorvaEngine::AnimatorStateInfo GetCurrentAnimatorStateInfo();
    int32_t GetCurrentAnimationStateHash();
    bool EqualAnimationState(int32_t stateNameHash);
    bool EqualAnimationState(System::String* stateName);
    MorvaEngine::AnimatorCullingMode GetAnimatorCullingMode();
    void SetAnimatorCullingMode(MorvaEngine::AnimatorCullingMode cullingMode);
    void SetAnimatorUpdateMode(MorvaEngine::AnimatorUpdateMode updateMode);
    void SetSkinnnedMeshRenderUpdateWhenOffscreen(bool updateWhenOffscreen);
    bool ContainsStateName(System::String* stateName);
    void UpdatePositionFromCenterNode();

    // Rendering.
    void SetColor(Color color);
    void FlashBodyColor(Color color);
    void FlashOutlineColor(Color color);
    void StopFlashBodyColor();
    void StopFlashOutlineColor();
    void SetRenderingParameter(MorvaEngine::Shader* shader);
    void ChangeFace(FaceType changeFaceType);
    void SetInvincible(bool flag);
    bool get_IsInvincible();
    bool get_IsShowMesh();

    // Sounds and effects.
    void PlaySound(SoundEventInfo* eventInfo);
    void EmitEffect(EffectEventInfo* eventInfo);
    void UnspawnChildEffects();

    // Properties.
    System::String* get_CharacterIdentityId() const { return characterIdentityId; }
    Status::CharacterStatus* get_Status() const { return status.Get(); }
    Status::StatusEffectAction* get_StatusEffectAction() const { return statusEffectAction.Get(); }
    Status::StatusBufferAction* get_StatusBufferAction() const { return statusBufferAction.Get(); }
    Status::StatusEffectType get_CurrentStatusEffectType();
    CharaBaseBridge* get_CharaBase() const { return charaBase.Get(); }
    MorvaEngine::SkinnedMeshRenderer* get_MeshRenderer() const { return meshRenderer.Get(); }
    FaceType get_CurrentFaceType() const { return currentFaceType; }
    System::String* get_IdleAnimationState() const { return idleAnimationState; }
    bool get_HasIdle2();
    bool get_IsFreeze();
    DashType get_DashType() const { return dashType; }
    float get_DashSpeed() const { return dashSpeed; }
    float get_KnockBackSpeed() const { return knockBackSpeed; }
    Vector3 get_MoveDirection() const { return moveDirection; }
    float get_MoveFactor() const { return moveFactor; }
    float get_MoveAttenuationWeight() const { return moveAttenuationWeight; }
    // Direction times factor, without the attenuation weight. Direction (0, 0, 1) with factor 3
    // gives (0, 0, 3), but (0, 0, 2) gives (0, 0, 6), so a direction that is not of unit length
    // changes the speed.
    Vector3 get_MoveVelocity() const { return moveDirection * moveFactor; }
    Transform* get_CenterNode();
    Transform* get_NodeSpine01();
    Transform* get_NodeSpine02();
    Transform* get_NodeHead();
    Transform* get_NodeHip();
    Vector3 get_LocalHeadPosition();
    ExSkillInfo* get_ExSkill() const { return exSkill.Get(); }
    DeadHandler* get_OnDead() const { return OnDead.Get(); }
    // Replaces the current handler instead of adding to it. A second caller displaces the first
    // unless it combines the two itself.
    void set_OnDead(DeadHandler* v) { OnDead = v; }
    bool get_GrayOutWhenDied() const { return GrayOutWhenDied; }
    void set_GrayOutWhenDied(bool v) { GrayOutWhenDied = v; }
    float get_MoveSpeed() const { return MoveSpeed; }
    void set_MoveSpeed(float v) { MoveSpeed = v; }
    NormalInfoList* get_NormalAttackInfos() const { return NormalAttackInfos.Get(); }
    HeavyInfoList* get_HeavyAttackInfos() const { return HeavyAttackInfos.Get(); }
    ExInfoList* get_ExSkillAttackInfos() const { return ExSkillAttackInfos.Get(); }

    System::String* characterIdentityId = nullptr;
    managed::Ptr<MotionSetting> motionSetting;
    managed::Ptr<Status::CharacterStatus> status;
    managed::Ptr<Status::StatusEffectAction> statusEffectAction;
    managed::Ptr<Status::StatusBufferAction> statusBufferAction;
    managed::Ptr<CharacterStateMachine> stateMachine;
    managed::Ptr<CharaBaseBridge> charaBase;
    managed::Ptr<CacheBeforeState<MorvaEngine::Animator*, int32_t>> animator;
    managed::Ref<MorvaEngine::Animator> baseAnimator;
    managed::Ref<MorvaEngine::SkinnedMeshRenderer> meshRenderer;
    // -1 is not a valid layer, so it can mean that no layer has been recorded yet. The renderer's
    // field below starts at 0, which is a real layer, and cannot be read that way.
    int32_t defaultGameObjectLayer = -1;
    int32_t defaultMeshRendererLayer = 0;
    Color outlineFlashColor = Color::get_black();
    Color bodyFlashColor = Color::get_black();
    // Outline and body each have their own colour and intensity, so an attack flash and a damage
    // flash can run at once and be stopped separately. Both start at zero.
    float outlineFlashColorIntensity = 0;
    float bodyFlashColorIntensity = 0;
    // Initialised by number because the enumerators are not known here, only the underlying type.
    FaceType currentFaceType{1};
    System::String* idleAnimationState = nullptr;
    // Keeps the effects that belong to this character together, so that UnspawnChildEffects can
    // find them.
    managed::Ptr<managed::List<GameObject*>> childEffectList;
    managed::Ptr<Attack::AttackAction> currentAttackAction;
    managed::Ptr<managed::Dictionary<int32_t, Attack::AttackCoolTime*>> attackCoolTimes;
    int32_t continuousNormalAttackCount = 0;
    managed::Ptr<ExSkillInfo> exSkill;
    managed::Ptr<CacheBeforeState<Transform*, Vector3>> centerNode;
    managed::Ref<Transform> nodeSpine01;
    managed::Ref<Transform> nodeSpine02;
    managed::Ref<Transform> nodeHead;
    managed::Ref<Transform> nodeHip;
    managed::Ref<Transform> effectRootNode;
    DashType dashType = DashType::Normal;
    Vector3 moveDirection{};
    float moveFactor = 0;
    float moveAttenuationWeight = 0;
    float dashSpeed = 0;
    float knockBackSpeed = 0;
    managed::Ref<MorvaEngine::CapsuleCollider> capsuleCollider;
    managed::Ref<MorvaEngine::Rigidbody> rigidBody;
    managed::Ptr<DeadHandler> OnDead;
    bool GrayOutWhenDied = false;
    managed::Ptr<NormalInfoList> NormalAttackInfos;
    managed::Ptr<HeavyInfoList> HeavyAttackInfos;
    managed::Ptr<ExInfoList> ExSkillAttackInfos;
    float MoveSpeed = 0;

  private:
    // The intensity is taken by reference so that the helper can write the new value back into the
    // caller's field. Together with the property name, this lets one routine serve both outline
    // and body.
    void UpdateFlashColorImpl(float& intensity, Color color, const char* propertyName);
    // The class can reach more than one animator: the cached one, baseAnimator and the one on the
    // EX skill model. Code that needs the one in use should ask here instead of picking a field.
    MorvaEngine::Animator* CurrentAnimator();
};

class CharacterUtility : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character", CharacterUtility, System::Object)
  public:
    static constexpr const char* ChangeExSkillEffectPrefabPath = "Effects/Game/Common/Battle/FX_CMN/FX_CMN_010";
    static MorvaEngine::Shader* get_DefaultShader();
    static MorvaEngine::Shader* get_ExSkillCutInShader();
    // The attack flash is a white outline and the damage flash a red body, so the two stay
    // distinguishable when they overlap.
    static Color get_AttackOutlineFlashColor() { return Color::get_white(); }
    static Color get_DamageBodyFlashColor() { return Color::get_red(); }
    // One list for the whole program, not one per character, so its entries outlive the characters
    // that caused them. ClearCompletedLoadAnimationClipList empties it.
    static managed::List<System::String*>* get_CompletedLoadAnimationClipList();

    static GameObject* InstantiateGameObject(QuestBattle::Animations::MotionSetting* motionSetting, Transform* parent);
    static void AddAnimationEventsFromMotionSetting(QuestBattle::Animations::MotionSetting* motionSetting,
                                                    GameObject* target);
    static MorvaEngine::AnimationEvent* CreateAnimationEventFromMotionEvent(
        QuestBattle::Animations::MotionEvent* motionEvent);
    static void ReAttachShader(GameObject* target);
    static void ClearCompletedLoadAnimationClipList();
};

class EnumUtility : public System::Object {
    MORVA_CLASS("Vantor.Games.Common.Character", EnumUtility, System::Object)
  public:
    // DashType has no value for unknown text, so the result alone cannot tell a caller that the
    // string was not recognised.
    static DashType DecodeDashType(System::String* value);
};

}  // namespace Vantor::Games::Common::Character
