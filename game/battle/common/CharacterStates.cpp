// The shared character's state machine and its eight states: the guards, the one-shot actions the
// character's operations attach, and each state's timeline.
#include <cmath>
#include <limits>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/ExAnimTimeShifter.h"
#include "game/common/GameConstant.h"
#include "game/common/SoundManager.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::Common::Character {
namespace {
using MorvaEngine::Time;
using String = System::String;

// Turns a state into text for the exception thrown by GetCharacterState(). kNames is indexed by
// the enum's numeric value, so its order must follow StateType; a value outside 0 to 8 yields an
// empty string instead of reading past the table.
const char* StateName(StateType type) {
    static constexpr const char* kNames[] = {"Idle",   "Run",     "Dash", "ReadyToAttack", "Attack",
                                             "Damage", "ExSkill", "Dead", "Clear"};
    const auto i = static_cast<int32_t>(type);
    return i >= 0 && i < 9 ? kNames[i] : "";
}

// Wraps a dash member function as the float action that EventCounter takes, so the timeline in
// Enter() can list its callbacks briefly.
Pinwale::Action<float>* Event(CharacterStateDash* self, void (CharacterStateDash::*m)(float)) {
    return managed::NewDelegate<Pinwale::Action<float>>(self, m);
}

// Empties the slot before invoking. An action that itself triggers a state change or attaches
// another action therefore can't run twice, and whatever it stores in the slot survives for the
// next time. An empty slot is skipped.
void RunOnce(managed::Ptr<System::Action>& slot) {
    System::Action* pending = slot.Get();
    if (pending == nullptr) return;
    slot = nullptr;
    pending->Invoke();
}
}  // namespace

// ---- CharacterState ----

void CharacterState::Enter() { RunOnce(OnEnter); }
// The derived states call the base Enter() first and the base Exit() last. An attached enter
// action thus runs before the state sets itself up, and an attached exit action runs after the
// state has cleaned up.
void CharacterState::Exit() { RunOnce(OnExit); }

MORVA_BIND(CharacterState) {
    MORVA_FIELD(OnEnter);
    MORVA_FIELD(OnExit);
    MORVA_METHOD(FixedUpdate, managed::kVirtualMethod);
    MORVA_METHOD(OnSound, managed::kVirtualMethod);
    MORVA_METHOD(OnEffect, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedHitJudge, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedHitJudge, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedInput, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedInput, managed::kVirtualMethod);
    MORVA_METHOD(OnChangedFace, managed::kVirtualMethod);
    MORVA_METHOD(OnStartedBack, managed::kVirtualMethod);
    MORVA_METHOD(OnExFinished, managed::kVirtualMethod);
    MORVA_METHOD(OnExPreActionFinished, managed::kVirtualMethod);
}

// ---- Idle ----

void CharacterStateIdle::Enter() {
    CharacterState::Enter();
    Owner->ChangeFace(FaceType::Default);
    Owner->CrossFadeAnimation(Owner->get_IdleAnimationState(), 0, 0);
    Owner->ClearMove();
}
MORVA_BIND(CharacterStateIdle) {}

// ---- Run ----

bool CharacterStateRun::CanEnter() { return Owner->get_CurrentStateType() != StateType::Dash; }
// Playback speed comes from the active status effect, so a slowing effect also slows the run
// cycle. It is read once on entry, and Exit() puts the speed back to 1 so that it doesn't carry
// into the next animation.
void CharacterStateRun::Enter() {
    CharacterState::Enter();
    Owner->ChangeFace(FaceType::Default);
    Owner->SetAnimationBool(AnimationState::get_RunBoolFlagHash(), true);
    Owner->CrossFadeAnimation(MORVA_LITERAL("Run"), 0.05f, 0);
    Owner->SetAnimationSpeed(Owner->get_StatusEffectAction()->get_Speed());
    emitSmokeCount = 0;
}
void CharacterStateRun::Update() {
    // The absolute value makes movement in either direction count; the character falls back to
    // Idle once the factor drops below the threshold.
    if (std::fabs(Owner->get_MoveFactor()) < Character::RunToIdleMoveSpeedThreshold) Owner->Idle();
}
void CharacterStateRun::FixedUpdate() {
    // Emits on the first fixed step and then on each eighth one: counts 0, 8, 16 and so on.
    // Enter() zeroes the count, so a new run starts with a puff straight away, placed 0.4 units
    // behind the character.
    if (emitSmokeCount % 8 == 0) {
        if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance()) {
            Transform* t = Owner->get_transform();
            effects->EmitWalkingSmork(t->get_position() - t->get_forward() * 0.4f);
        }
    }
    ++emitSmokeCount;
}
void CharacterStateRun::Exit() {
    Owner->SetAnimationBool(AnimationState::get_RunBoolFlagHash(), false);
    Owner->SetAnimationSpeed(1);
    CharacterState::Exit();
}
MORVA_BIND(CharacterStateRun) { MORVA_FIELD(emitSmokeCount); }

// ---- Dash ----

CharacterStateDash::CharacterStateDash(Character* owner)
    : CharacterState(owner), eventCounter(managed::New<EventCounter>()) {}

// Starts a half-second timeline: movement and hiding end at 0.2 s, invincibility ends at the
// configured time, and OnCompleted() returns to Idle at 0.5 s. isInvincible and isHideMesh record
// which changes are still in force, so that Exit() can undo just those if the dash is cut short.
void CharacterStateDash::Enter() {
    CharacterState::Enter();
    Owner->SetInvincible(true);
    isInvincible = true;
    if (Owner->get_DashType() != DashType::Normal) {
        Owner->HideMeshRenderer();
        // With its renderers hidden, an animator culled by visibility could stop advancing, so it
        // is told to animate regardless until the mesh is shown again.
        Owner->SetAnimatorCullingMode(MorvaEngine::AnimatorCullingMode::AlwaysAnimate);
        isHideMesh = true;
        if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance()) {
            effects->EmitDashEffect(Owner->get_transform());
        }
    }
    completed = false;
    isMoving = true;
    // The same counter serves every dash of this state, so the events of the previous dash are
    // removed before the two for this one are added.
    eventCounter->ClearEventList();
    eventCounter->AddEvent(0.2f, Event(this, &CharacterStateDash::OnFinishedHideMesh));
    eventCounter->AddEvent(Vantor::Common::GameConstant::DashMutekiTimeForTeamBattle,
                           Event(this, &CharacterStateDash::OnFinishedInvincible));
    eventCounter->Start(0.0f, 0.5f, Time::get_deltaTime(), Event(this, &CharacterStateDash::OnCompleted));
    Owner->CrossFadeAnimation(MORVA_LITERAL("Dash"), 0, 0);
}
void CharacterStateDash::Update() {
    // Movement is applied before the counter advances, so the frame that reaches the 0.2 s event
    // still moves the character; later frames of the dash don't.
    if (isMoving) Owner->Move(Owner->get_DashSpeed(), false);
    eventCounter->Update(Time::get_deltaTime());
}
// Ends the moving part for all dash types, but touches the renderers and the culling mode just for
// the types that hid them in Enter().
void CharacterStateDash::OnFinishedHideMesh(float) {
    isMoving = false;
    if (Owner->get_DashType() != DashType::Normal) {
        Owner->ShowMeshRenderer();
        Owner->SetAnimatorCullingMode(MorvaEngine::AnimatorCullingMode::BasedOnRenderers);
        isHideMesh = false;
    }
}
void CharacterStateDash::OnFinishedInvincible(float) {
    Owner->SetInvincible(false);
    isInvincible = false;
}
void CharacterStateDash::OnCompleted(float) {
    // Set before Idle() is requested, so whatever looks at the flag during that change already
    // sees the dash as complete.
    completed = true;
    Owner->Idle();
}
// Handles both a finished dash and an interrupted one. If the timeline events have already run,
// the flags are false and nothing is restored twice; if the dash is left at 0.1 s, for example,
// invincibility is dropped and a hidden mesh is shown here.
void CharacterStateDash::Exit() {
    if (isInvincible) {
        Owner->SetInvincible(false);
        isInvincible = false;
    }
    if (Owner->get_DashType() != DashType::Normal && isHideMesh) {
        Owner->ShowMeshRenderer();
        Owner->SetAnimatorCullingMode(MorvaEngine::AnimatorCullingMode::BasedOnRenderers);
        isHideMesh = false;
    }
    isMoving = false;
    CharacterState::Exit();
}
MORVA_BIND(CharacterStateDash) {
    MORVA_FIELD(completed);
    MORVA_FIELD(isMoving);
    MORVA_FIELD(isInvincible);
    MORVA_FIELD(isHideMesh);
    MORVA_FIELD(eventCounter);
    MORVA_METHOD(OnFinishedHideMesh);
    MORVA_METHOD(OnFinishedInvincible);
    MORVA_METHOD(OnCompleted);
}

// ---- Attack ----

bool CharacterStateAttack::CanEnter() { return !Owner->EqualAnimationState(MORVA_LITERAL("Damage")); }
void CharacterStateAttack::Enter() {
    CharacterState::Enter();
    canContinuousAttack = false;
    canNextState = false;
    // Remembers the entry frame. The cross-fade requested below may not show in the animator until
    // later, so an idle check in the same frame could see the previous Idle animation and end the
    // attack at once.
    cacheFrameCount = Time::get_frameCount();
    if (Attack::AttackAction* action = Owner->get_CurrentAttackAction()) action->Start(Owner);
    if (Attack::AttackInfo* info = Owner->get_CurrentAttackInfo()) {
        Owner->CrossFadeAnimation(info->get_AnimatorStateName(), 0.05f, 0);
    }
}
// The attack has no timer of its own: it ends when the animator has come back to either idle
// animation. The check waits until the entry frame is over and no blend is running, because during
// a blend the current animation can still be the one being left.
void CharacterStateAttack::Update() {
    if (Attack::AttackAction* action = Owner->get_CurrentAttackAction()) action->Update(Owner);
    if (Time::get_frameCount() == cacheFrameCount || Owner->IsInTransitionAnimation()) return;
    const int32_t hash = Owner->GetCurrentAnimationStateHash();
    if (hash == AnimationState::get_IdleHash() || hash == AnimationState::get_Idle2Hash()) ForceGotoIdle();
}
void CharacterStateAttack::OnEffect(AnimationEvent* e) {
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnEffect(Owner, e);
}
void CharacterStateAttack::OnStartedHitJudge(AnimationEvent* e) {
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnStartedHitJudge(Owner, e);
}
void CharacterStateAttack::OnFinishedHitJudge(AnimationEvent* e) {
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnFinishedHitJudge(Owner, e);
}
// The input events open the attack in two steps: the start event permits a follow-up attack and
// the finish event permits the next state. Each flag is set before the attack action is told, so
// the action already finds it changed.
void CharacterStateAttack::OnStartedInput(AnimationEvent* e) {
    canContinuousAttack = true;
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnStartedInput(Owner, e);
}
void CharacterStateAttack::OnFinishedInput(AnimationEvent* e) {
    canNextState = true;
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnFinishedInput(Owner, e);
}
// Raises canNextState first, since an animation that returned to idle without sending its
// finish-input event would otherwise leave the flag false while Idle() is requested.
void CharacterStateAttack::ForceGotoIdle() {
    canNextState = true;
    Owner->Idle();
}
void CharacterStateAttack::Exit() {
    // Ends the action that Enter() started, however the attack was left, and does so before the
    // attached exit action runs.
    if (auto* action = Owner->get_CurrentAttackAction()) action->End(Owner);
    CharacterState::Exit();
}
MORVA_BIND(CharacterStateAttack) {
    MORVA_FIELD(canContinuousAttack);
    MORVA_FIELD(canNextState);
    MORVA_FIELD(cacheFrameCount);
    MORVA_METHOD(ForceGotoIdle);
}

// ---- Damage ----

CharacterStateDamage::CharacterStateDamage(Character* owner)
    : CharacterState(owner), knockBackCounter(managed::New<EventCounter>()) {}

// Restarts the knock-back counter and gives the character one push whose strength and direction
// are read from the owner at this moment. The state lasts KnockBackTime seconds of scaled time,
// not the length of the Damage animation.
void CharacterStateDamage::Enter() {
    CharacterState::Enter();
    knockBackcompleted = false;
    knockBackCounter->ClearEventList();
    knockBackCounter->Start(
        0.0f, KnockBackTime, Time::get_deltaTime(),
        managed::NewDelegate<Pinwale::Action<float>>(this, &CharacterStateDamage::OnCompletedKnockBack));
    Owner->Move(Owner->get_KnockBackSpeed(), Owner->get_MoveDirection(), KnockBackMoveAttenuationWeight, false);
    Owner->CrossFadeAnimation(MORVA_LITERAL("Damage"), 0, 0);
}
void CharacterStateDamage::Update() { knockBackCounter->Update(Time::get_deltaTime()); }
void CharacterStateDamage::OnCompletedKnockBack(float) {
    knockBackcompleted = true;
    Owner->Idle();
}
void CharacterStateDamage::Exit() {
    // Being hit breaks a chain of normal attacks, so the chain count is cleared whichever way this
    // state ends.
    Owner->ResetContinuousNormalAttackCount();
    CharacterState::Exit();
}
MORVA_BIND(CharacterStateDamage) {
    MORVA_FIELD(knockBackcompleted);
    MORVA_FIELD(knockBackCounter);
    MORVA_METHOD(OnCompletedKnockBack);
}

// ---- ExSkill ----

CharacterStateExSkill::CharacterStateExSkill(Character* owner)
    : CharacterState(owner), cancelCutInTimer(managed::New<FloatCounter>()) {}

bool CharacterStateExSkill::CanEnter() { return Owner->get_CanUseExSkill(); }

// Sets up the cut-in: the character moves to a stage position, the skill effect is placed there,
// and the game clock stops. OnExPreActionFinished() reverses this when the cut-in part of the
// animation ends, and OnExFinished() closes the skill.
void CharacterStateExSkill::Enter() {
    CharacterState::Enter();
    canNextState = false;
    Owner->SetRenderingParameter(CharacterUtility::get_ExSkillCutInShader());
    if (auto* action = Owner->get_CurrentAttackAction()) action->Start(Owner);
    Transform* t = Owner->get_transform();
    // Saved before the move to the cut-in position, because OnExPreActionFinished() uses it to put
    // the character back.
    startPosition = t->get_position();
    t->set_position(get_ExSkillPosition());
    Owner->UnspawnChildEffects();
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    effectGameObject = effects != nullptr ? effects->CreateSkillEffect(Owner->get_ExSkill()->get_Name()) : nullptr;
    if (effectGameObject) {
        Transform* et = effectGameObject->get_transform();
        // Copied after the character has been moved, so the effect lines up with the cut-in
        // position and not with the place on the battlefield.
        et->set_position(t->get_position());
        et->set_rotation(t->get_rotation());
        // Adds the time-shifting component just when the object lacks one, so an effect object
        // that already carries it doesn't get a second.
        if (effectGameObject->GetComponent<QuestBattle::Characters::ExAnimTimeShifter>() == nullptr) {
            effectGameObject->AddComponent<QuestBattle::Characters::ExAnimTimeShifter>();
        }
    }
    skipCutInDelay = false;
    // Runs on unscaled time because timeScale is set to 0 below; a scaled delta would be zero and
    // the skip would never unlock. Despite its name, skipCutInDelay being true means that the
    // delay has passed.
    cancelCutInTimer->Start(
        0.0f, CanCancelCutInDelay, Time::get_unscaledDeltaTime(),
        managed::NewDelegate<Pinwale::Action<float>>([self = this](float) { self->skipCutInDelay = true; }));
    Owner->ChangeExSkillCharacter(true);
    // Must go together with the zero timeScale: an animator on normal update mode would stand
    // still along with the rest of the game, and the Skill animation whose events end the cut-in
    // wouldn't advance.
    Owner->SetAnimatorUpdateMode(MorvaEngine::AnimatorUpdateMode::UnscaledTime);
    Time::set_timeScale(0);
    // Pausing hides the status effect object as well as holding its counter. For freeze and
    // paralysis it also wakes the owner, which is why it comes before the Skill animation is
    // started.
    Owner->get_StatusEffectAction()->Pause(Owner);
    Owner->get_StatusBufferAction()->Pause(true);
    Owner->StopFlashBodyColor();
    Owner->StopFlashOutlineColor();
    Owner->ForceStop();
    Owner->CrossFadeAnimation(MORVA_LITERAL("Skill"), 0, 0);
}

void CharacterStateExSkill::Update() {
    if (auto* action = Owner->get_CurrentAttackAction()) action->Update(Owner);
    if (get_CanSkipCutIn() && MorvaEngine::Input::GetMouseButtonDown(0)) CancelCutIn();
    cancelCutInTimer->Update(Time::get_unscaledDeltaTime());
}

// Skipping needs both the player's option, which counts as off when nothing is stored, and the
// initial delay to have passed.
bool CharacterStateExSkill::get_CanSkipCutIn() {
    return MorvaEngine::PlayerPrefs::GetInt(MORVA_LITERAL("option_ex_cut_in_skip"), 0) != 0 && skipCutInDelay;
}

void CharacterStateExSkill::CancelCutIn() {
    const float length = Owner->GetCurrentAnimatorStateInfo().get_length();
    // PlayAnimation() is given a normalised time, so seconds are divided by the clip length: a
    // cut-in ending at 2.01 s in a 4 s clip gives (2.01 - 0.01) / 4 = 0.5. Landing 0.01 s early
    // leaves an event placed at the end of the cut-in still ahead. A zero length yields 0 instead
    // of dividing by it.
    const float t = length > 0 ? (Owner->get_ExSkill()->get_CutInEndTime() - 0.01f) / length : 0.0f;
    // In effect a test for a positive time: denorm_min() is the smallest positive float. With no
    // usable cut-in end time neither the jump nor the stop sound happens.
    if (t > std::numeric_limits<float>::denorm_min()) {
        Owner->PlayAnimation(MORVA_LITERAL("Skill"), t);
        Vantor::Common::SoundManager::get_Instance()->Play(MORVA_LITERAL(BankEventSeStopExSkill), nullptr);
    }
    // Cleared even when no jump was made, so the click is used up.
    skipCutInDelay = false;
}

void CharacterStateExSkill::OnEffect(AnimationEvent* e) {
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnEffect(Owner, e);
}
void CharacterStateExSkill::OnStartedHitJudge(AnimationEvent* e) {
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnStartedHitJudge(Owner, e);
}
void CharacterStateExSkill::OnFinishedHitJudge(AnimationEvent* e) {
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnFinishedHitJudge(Owner, e);
}
void CharacterStateExSkill::OnFinishedInput(AnimationEvent* e) {
    canNextState = true;
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnFinishedInput(Owner, e);
}
// Returns the game from the cut-in to the battle: shader, effect, animator mode, clock, paused
// effects and position are all put back before the attack action is told, so the action's own work
// starts on the battlefield with time running.
void CharacterStateExSkill::OnExPreActionFinished(AnimationEvent* e) {
    Owner->SetRenderingParameter(CharacterUtility::get_DefaultShader());
    if (effectGameObject) Pellings::ResourceManager::Unspawn(effectGameObject.Get());
    effectGameObject = nullptr;
    Owner->SetAnimatorUpdateMode(MorvaEngine::AnimatorUpdateMode::Normal);
    Time::set_timeScale(1);
    Owner->get_StatusEffectAction()->Resume(Owner);
    Owner->get_StatusBufferAction()->Resume();
    Owner->get_transform()->set_position(startPosition);
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnExPreActionFinished(Owner, e);
}
// The action hears of the finish before canNextState is raised and Idle() is requested, so its
// OnExFinished() comes ahead of the End() call in Exit().
void CharacterStateExSkill::OnExFinished(AnimationEvent* e) {
    Owner->ChangeExSkillCharacter(false);
    if (auto* action = Owner->get_CurrentAttackAction()) action->OnExFinished(Owner, e);
    canNextState = true;
    Owner->Idle();
}
void CharacterStateExSkill::Exit() {
    // In the normal course OnExPreActionFinished() has already returned the effect and nulled the
    // reference, so this does nothing; it matters when the state is left with the effect still
    // showing.
    if (effectGameObject) {
        Pellings::ResourceManager::Unspawn(effectGameObject.Get());
        effectGameObject = nullptr;
    }
    Owner->SetRenderingParameter(CharacterUtility::get_DefaultShader());
    Owner->ChangeExSkillCharacter(false);
    skipCutInDelay = false;
    if (auto* action = Owner->get_CurrentAttackAction()) action->End(Owner);
    CharacterState::Exit();
}
MORVA_BIND(CharacterStateExSkill) {
    MORVA_FIELD(effectGameObject);
    MORVA_FIELD(skipCutInDelay);
    MORVA_FIELD(canNextState);
    MORVA_FIELD(cancelCutInTimer);
    MORVA_FIELD(startPosition);
    MORVA_GETTER(CanSkipCutIn);
    MORVA_METHOD(CancelCutIn);
}

// ---- Dead ----

void CharacterStateDead::Enter() {
    CharacterState::Enter();
    Owner->ClearStatusEffect();
    CurrentPhase = Phase::Animation;
    Owner->CrossFadeAnimation(MORVA_LITERAL("Dead"), 0, 0);
}
// The phase makes this a one-time step: once the Dead animation has played through (normalised
// time 1), the phase moves on and later frames return early, so the grey tint is applied at most
// once per death.
void CharacterStateDead::Update() {
    if (CurrentPhase != Phase::Animation) return;
    if (Owner->GetCurrentAnimatorStateInfo().get_normalizedTime() >= 1.0f) {
        CurrentPhase = Phase::Dead;
        if (Owner->get_GrayOutWhenDied()) Owner->SetColor(MorvaEngine::Color::get_grey());
    }
}
MORVA_BIND(CharacterStateDead) {}

// ---- Clear ----

void CharacterStateClear::Enter() {
    CharacterState::Enter();
    // White removes a tint such as the grey that the Dead state may have left, and the flashes are
    // stopped so that they don't colour the character again during the Clear animation.
    Owner->SetColor(MorvaEngine::Color::get_white());
    Owner->StopFlashBodyColor();
    Owner->StopFlashOutlineColor();
    Owner->ClearStatusEffect();
    Owner->ChangeFace(FaceType::Default);
    Owner->CrossFadeAnimation(MORVA_LITERAL("Clear"), 0, 0);
}
MORVA_BIND(CharacterStateClear) {}

// ---- machine ----

CharacterState* CharacterStateMachine::GetCharacterState(StateType stateType) {
    // Does not return null: a missing dictionary, an unregistered type and a null entry all end in
    // the exception below, so callers may use the result directly.
    CharacterState* state = nullptr;
    if (stateDictionary && stateDictionary->TryGetValue(stateType, &state) && state != nullptr) return state;
    managed::ThrowNew<System::Exception>(
        "CharacterStateMachine.GetCharacterState() : 指定の状態が登録されていません [%s]", StateName(stateType));
}

bool CharacterStateMachine::ChangeState(StateType nextStateType, System::Action* onEnter, System::Action* onExit,
                                        bool forceChange) {
    // Looked up first, so an unregistered type throws before any action is attached. Both actions
    // belong to the state being entered: onExit runs when that state is left later, not when the
    // current one is.
    CharacterState* next = GetCharacterState(nextStateType);
    // Combined with what is already waiting and not written over it, so several callers can attach
    // actions to the same state. This precedes the change because Enter() is what consumes
    // OnEnter.
    next->OnEnter = managed::Combine(next->OnEnter.Get(), onEnter);
    next->OnExit = managed::Combine(next->OnExit.Get(), onExit);
    return StateMachine::ChangeState(nextStateType, forceChange);
}

CharacterState* CharacterStateMachine::get_CurrentCharacterState() {
    // The cast is unchecked, so the machine must hold nothing but CharacterState objects. A null
    // current state stays null, and the callers below test for it.
    return static_cast<CharacterState*>(CurrentState.Get());
}

void CharacterStateMachine::FixedUpdate() {
    if (auto* s = get_CurrentCharacterState()) s->FixedUpdate();
}
// Generates one forwarder per animation event. The event goes to whichever state is current when
// it arrives, not to the one that started the animation, and is dropped if there is none.
#define VANTOR_RELAY(Name)                                     \
    void CharacterStateMachine::Name(AnimationEvent* e) {      \
        if (auto* s = get_CurrentCharacterState()) s->Name(e); \
    }
VANTOR_RELAY(OnSound)
VANTOR_RELAY(OnEffect)
VANTOR_RELAY(OnStartedHitJudge)
VANTOR_RELAY(OnFinishedHitJudge)
VANTOR_RELAY(OnStartedInput)
VANTOR_RELAY(OnFinishedInput)
VANTOR_RELAY(OnChangedFace)
VANTOR_RELAY(OnStartedBack)
VANTOR_RELAY(OnExFinished)
VANTOR_RELAY(OnExPreActionFinished)
#undef VANTOR_RELAY

MORVA_BIND(CharacterStateMachine) {
    MORVA_FIELD(stateDictionary);
    MORVA_METHOD(GetCharacterState);
    MORVA_OVERLOAD(ChangeState, (bool(StateType, System::Action*, System::Action*, bool)));
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(OnSound);
    MORVA_METHOD(OnEffect);
    MORVA_METHOD(OnStartedHitJudge);
    MORVA_METHOD(OnFinishedHitJudge);
    MORVA_METHOD(OnStartedInput);
    MORVA_METHOD(OnFinishedInput);
    MORVA_METHOD(OnChangedFace);
    MORVA_METHOD(OnStartedBack);
    MORVA_METHOD(OnExFinished);
    MORVA_METHOD(OnExPreActionFinished);
}

}  // namespace Vantor::Games::Common::Character
