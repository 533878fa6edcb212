/*
 * Carries out a fighter's decisions one Update at a time, measuring the squared distance to the
 * target, asking the controller or character to act and moving the state's phase on. An attack
 * state picks its attack on entry, and the ranges it later tests depend on that pick. Dashes and
 * attacks can be refused, so the phase usually advances on an accepted call and otherwise the same
 * request is made again on the next Update. Dashes and ex skills report their end through
 * delegates, which set the phase that the next Update acts on. The state machine passes battle
 * events to whichever state is current, and the blocks at the end register the classes with the
 * managed runtime.
 */
#include "game/battle/teambattle/AI/AiStates.h"

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/teambattle/AI/AiController.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::TeamBattleCore::AI {

using Common::Character::Attack::AttackBehaviourType;
using System::String;

namespace aistates {
// Splits attacks by how they approach: these two kinds run until the target is in reach, while the
// others, heals among them, want distance and never run in.
bool IsDamage(AttackBehaviourType t) {
    return t == AttackBehaviourType::Fighting || t == AttackBehaviourType::Projectile;
}
// A missing attack or behaviour counts as Fighting, so callers can switch on the result without
// null checks.
AttackBehaviourType BehaviourOf(AttackInfo* info) {
    return info != nullptr && info->get_Behaviour() != nullptr ? info->get_Behaviour()->get_Type()
                                                               : AttackBehaviourType::Fighting;
}
}  // namespace aistates
using namespace aistates;

String* AiState::StatePhaseString() { return String::Empty(); }
String* AiStateNone::StatePhaseString() { return MORVA_LITERAL("None"); }

// ---- wait ----

AiStateWait::AiStateWait(AiController* owner) : AiState(owner), counter(managed::New<Common::FloatCounter>()) {}

void AiStateWait::Enter() {
    completed = false;
    counter->Stop();
    counter->Start(0.0f, Owner->get_WaitTime(), 0.0f,
                   managed::NewDelegate<Common::FloatCounter::CompletedAction>(this, &AiStateWait::OnCompleted));
}

// The wait is driven from here, so it progresses while the machine keeps updating this state.
void AiStateWait::Update() { counter->Update(MorvaEngine::Time::get_deltaTime()); }

void AiStateWait::Exit() {
    completed = false;
    counter->Stop();
}

String* AiStateWait::StatePhaseString() { return completed ? MORVA_LITERAL("Complete") : MORVA_LITERAL("Waiting"); }

void AiStateWait::OnCompleted(float) {
    // CanExit returns this flag, so it must be set before the unforced change below is asked for.
    completed = true;
    Owner->ChangeState(AiStateType::StandardAttack, false);
}

// ---- the attack phases ----

void AiStateAttackBase::Enter() {
    continuousMakeSpaceCount = 0;
    // The pick must be made before the first Update, because the approach phase takes both its
    // branch and its ranges from attackInfo.
    DesideAttack();
    // The state object is reused, so a phase left at Complete by the last entry would end this one
    // before it attacked.
    StatePhase = Phase::Approach;
}

void AiStateAttackBase::Update() {
    // On false the state has already been asked to change to None, so no phase work may follow.
    if (!CheckAndFindTarget()) return;
    switch (StatePhase) {
        case Phase::Approach:
            UpdatePhaseApproach();
            break;
        case Phase::MakeSpace:
            UpdatePhaseMakeSpace();
            break;
        case Phase::Attack:
            UpdatePhaseAttack();
            break;
        case Phase::Complete:
            UpdatePhaseComplete();
            break;
    }
}

void AiStateAttackBase::Exit() {
    attackInfo = nullptr;
    continuousMakeSpaceCount = 0;
}

String* AiStateAttackBase::StatePhaseString() {
    switch (StatePhase) {
        case Phase::Approach:
            return MORVA_LITERAL("Approach");
        case Phase::MakeSpace:
            return MORVA_LITERAL("MakeSpace");
        case Phase::Attack:
            return MORVA_LITERAL("Attack");
        case Phase::Complete:
            return MORVA_LITERAL("Complete");
    }
    return String::Empty();
}

// The count is cleared on Enter, so the limit covers all the dashes made for one chosen attack.
bool AiStateAttackBase::get_CanContinuousMakeSpace() {
    return float(continuousMakeSpaceCount) < Owner->get_MaxAttackMakeSpaceCount();
}

// Searches only when the current target is missing or dead, so a fighter otherwise keeps its
// target. With none found the change is forced, because CanExit is false in every phase but
// Complete.
bool AiStateAttackBase::CheckAndFindTarget() {
    if (Owner->get_IsTargetNullOrDead()) Owner->FindTarget();
    if (Owner->get_Target() == nullptr) {
        Owner->ChangeState(AiStateType::None, true);
        return false;
    }
    return true;
}

void AiStateAttackBase::UpdatePhaseApproach() {
    if (IsDamage(BehaviourOf(attackInfo.Get()))) {
        UpdatePhaseApproachDamageBehaviour();
    } else {
        UpdatePhaseApproachStatusBehaviour();
    }
}

// Both limits are squared distances. For a Fighting attack of range 2 against a target that isn't
// swinging they are 4 and 1.5: at 9 the fighter runs, at 3 it attacks, and at 1 it backs off until
// its dashes are used up, then attacks anyway. That last branch keeps a cornered fighter from
// dashing for ever.
void AiStateAttackBase::UpdatePhaseApproachDamageBehaviour() {
    const float d2 = Owner->CalculateTargetDistance().get_sqrMagnitude();
    if (d2 > GetApproachRange()) {
        Owner->ApproachByRunning();
    } else if (d2 > GetMakeSpaceRange()) {
        GotoPhaseAttack();
    } else if (get_CanContinuousMakeSpace()) {
        GotoPhaseMakeSpace();
    } else {
        GotoPhaseAttack();
    }
}

// Here being far away is the good case. With a make-space range of 3 the limit is 9: at 16 the
// attack starts at once, while at 4 the fighter first dashes away, if it has dashes left.
void AiStateAttackBase::UpdatePhaseApproachStatusBehaviour() {
    const float d2 = Owner->CalculateTargetDistance().get_sqrMagnitude();
    if (d2 > GetSqrStatusBehaviourMakeSpaceRange()) {
        GotoPhaseAttack();
    } else if (get_CanContinuousMakeSpace()) {
        GotoPhaseMakeSpace();
    } else {
        GotoPhaseAttack();
    }
}

void AiStateAttackBase::UpdatePhaseMakeSpace() {
    // The delegate captures the controller and not the state, since the dash can end after this
    // state has changed phase or been left.
    AiController* controller = Owner;
    const bool accepted = controller->MakeSpaceByDash(managed::NewDelegate<System::Action>([controller] {
        // The target is read when the dash ends, not when it starts, because it may have changed
        // or gone by then.
        Common::MapObject* target = controller->get_Target();
        if (target != nullptr) controller->get_Owner()->LookAt(target->get_transform()->get_position());
    }));
    // A refused dash uses up none of the allowance and leaves the phase alone, so the next Update
    // tries again.
    if (!accepted) return;
    ++continuousMakeSpaceCount;
    // Doesn't wait for the dash to end. The next Update measures the distance again and decides
    // from that whether to dash, run or attack.
    GotoPhaseApproach();
}

// The phase is Complete here, so CanExit agrees and no force is needed. If the change is turned
// down the phase stays as it is and the next Update draws again.
void AiStateAttackBase::UpdatePhaseComplete() { Owner->LotteryNextAndChangeState(false); }

// Without an attack the range is 0.
float AiStateAttackBase::GetSqrAttackCollisionRange() {
    const float r = attackInfo ? attackInfo->get_CollisionRange() : 0.0f;
    return r * r;
}

float AiStateAttackBase::GetSqrStatusBehaviourMakeSpaceRange() {
    const float r = Owner->get_StatusBehaviourMakeSpaceRange();
    return r * r;
}

// The limit grows only when both sides are in melee: this fighter's attack is Fighting and the
// target is in its Attack state with a Fighting attack. The factor is drawn anew on each call, so
// the limit varies a little from one Update to the next while the target swings.
float AiStateAttackBase::GetApproachRange() {
    float factor = 1.0f;
    if (BehaviourOf(attackInfo.Get()) == AttackBehaviourType::Fighting) {
        Common::MapObject* target = Owner->get_Target();
        if (target != nullptr && target->get_MapObjectType() == Common::MapObjectType::TeamBattleCharacter) {
            // The type test above is what makes this cast valid, as a target can also be some
            // other map object, such as a soul bomb.
            auto* character = static_cast<TeamCharacter*>(target);
            AttackInfo* swing = character->get_CurrentAttackInfo();
            // The state is tested as well as the attack info, so the info alone doesn't widen the
            // range.
            if (character->get_CurrentStateType() == Common::Character::StateType::Attack && swing != nullptr &&
                swing->get_Behaviour() != nullptr &&
                swing->get_Behaviour()->get_Type() == AttackBehaviourType::Fighting) {
                factor = MorvaEngine::Random::Range(MeleeApproachFactorMin, MeleeApproachFactorMax);
            }
        }
    }
    return factor * GetSqrAttackCollisionRange();
}

// The melee limit is a constant that ignores the attack's own reach, while the projectile limit
// scales with it. Both are squared, like the distance they are compared with.
float AiStateAttackBase::GetMakeSpaceRange() {
    switch (BehaviourOf(attackInfo.Get())) {
        case AttackBehaviourType::Fighting:
            return FightingMakeSpaceRange;
        case AttackBehaviourType::Projectile:
            return ProjectileMakeSpaceFactor * GetSqrAttackCollisionRange();
        default:
            return GetSqrAttackCollisionRange();
    }
}

// ---- standard attack ----

void AiStateStandardAttack::DesideAttack() {
    TeamCharacter* owner = Owner->get_Owner();
    const AiAttackType drawn = Owner->LotteryAttackType();
    // The first normal attack is set as the default, so every path that finds no usable heavy
    // attack leaves attackInfo and attackType agreeing on the normal combo.
    attackInfo = owner->FindNormalAttackInfoByNo(1);
    attackType = AiAttackType::Normal;
    if (drawn != AiAttackType::Heavy) return;
    auto* heals = managed::New<managed::List<AttackInfo*>>();
    auto* others = managed::New<managed::List<AttackInfo*>>();
    // Heavy attacks are numbered from 1, so a count of 3 checks numbers 1, 2 and 3.
    for (int32_t n = 1; n <= owner->get_HeavyAttackCount(); ++n) {
        Common::Character::Attack::AttackCoolTime* cool = owner->GetHeavyAttackCoolTime(n);
        // An attack without a cool time entry is left out, just like one that can't be used yet.
        if (cool == nullptr || !cool->get_CanAttack()) continue;
        AttackInfo* info = owner->FindHeavyAttackInfoByNo(n);
        if (info == nullptr) continue;
        (BehaviourOf(info) == AttackBehaviourType::Heal ? heals : others)->Add(info);
    }
    // With nothing ready the heavy draw falls back to the normal combo.
    if (others->get_Count() > 0) {
        attackInfo = others->get_Item(MorvaEngine::Random::Range(0, others->get_Count()));
        attackType = AiAttackType::Heavy;
    }
    auto* status = owner->get_Status();
    // A maximum of 0 would divide by zero, so it gives a rate of 0, which reads as low health. The
    // casts keep the fraction: 40 of 100 gives 0.4.
    const float hpRate = status->get_HpMax() == 0 ? 0.0f : float(status->get_Hp()) / float(status->get_HpMax());
    // Runs after the attack pick so that a heal replaces it. With a threshold of 0.5, a fighter at
    // 49 of 100 heals if a heal is ready, while one at exactly 50 keeps the attack, because the
    // comparison is strict.
    if (heals->get_Count() > 0 && hpRate < Owner->get_UseHealSkillHpRate()) {
        attackInfo = heals->get_Item(MorvaEngine::Random::Range(0, heals->get_Count()));
        attackType = AiAttackType::Heavy;
    }
}

void AiStateStandardAttack::UpdatePhaseAttack() {
    if (attackType == AiAttackType::Heavy) {
        UpdateHeavyAttack();
    } else {
        UpdateNormalAttack();
    }
}

void AiStateStandardAttack::UpdateNormalAttack() {
    TeamCharacter* owner = Owner->get_Owner();
    // The combo is asked for on every Update and the phase ends only when a call is accepted and
    // the combo check passes for the full count, so one Attack phase carries the whole combo. The
    // check isn't made after a refused call. Distance isn't measured again in this phase.
    if (owner->NormalAttack(nullptr, nullptr) &&
        owner->CheckLastContinuousNormalAttack(owner->get_ContinuousNormalAttackCount()))
        GotoPhaseComplete();
}

void AiStateStandardAttack::UpdateHeavyAttack() {
    // One accepted call ends the phase. A refused one leaves it in Attack, to be tried again on
    // the next Update.
    if (attackInfo && Owner->get_Owner()->AttackById(attackInfo->get_Id(), nullptr, nullptr)) GotoPhaseComplete();
}

// ---- ex skill ----

void AiStateExSkill::DesideAttack() {
    // Only the first ex skill is used. A missing list and an empty one both leave attackInfo null,
    // which Update takes as the sign to give up the state.
    auto* infos = Owner->get_Owner()->get_ExSkillAttackInfos();
    attackInfo = infos != nullptr && infos->get_Count() > 0 ? infos->get_Item(0) : nullptr;
}

void AiStateExSkill::Update() {
    // Handed an ex skill it does not have (a teammate's death passed it on): back to plain attacks.
    if (!attackInfo) {
        // The phase is still Approach here, so the change has to be forced. The test comes before
        // the base Update, which would treat a null attack as a Fighting one with range 0.
        Owner->ChangeState(AiStateType::StandardAttack, true);
        return;
    }
    AiStateAttackBase::Update();
}

// Starts the skill on the transition rather than in UpdatePhaseAttack, which runs on every Update
// and would ask for it repeatedly.
void AiStateExSkill::GotoPhaseAttack() {
    Owner->get_Owner()->StartExSkill(
        nullptr, managed::NewDelegate<System::Action>(this, &AiStateExSkill::OnCompletedExSkillAttack));
    StatePhase = Phase::Attack;
}

// UpdatePhaseAttack is empty for this state, so the phase waits in Attack until this delegate
// runs.
void AiStateExSkill::OnCompletedExSkillAttack() { StatePhase = Phase::Complete; }

// Goes straight to the standard attack instead of drawing from the lottery as the base does.
void AiStateExSkill::UpdatePhaseComplete() { Owner->ChangeState(AiStateType::StandardAttack, false); }

// Hands the ex-skill state to another fighter, so that the turn to use it isn't lost with this
// one.
void AiStateExSkill::OnDead() { GrobalAiController::get_Instance()->ShiftCurrentStateForRandom(Owner); }

// ---- make space ----

void AiStateMakeSpace::Update() {
    // A target gone meanwhile is looked for again; with none the character stops, as the attack states do.
    if (Owner->get_IsTargetNullOrDead()) Owner->FindTarget();
    if (Owner->get_Target() == nullptr) {
        Owner->ChangeState(AiStateType::None, true);
        return;
    }
    switch (StatePhase) {
        case Phase::Start:
            // The phase moves to Dash only if the dash is accepted, so a refusal keeps Start and
            // asks again.
            if (Owner->MakeSpaceByDash(
                    managed::NewDelegate<System::Action>(this, &AiStateMakeSpace::OnCompletedMakeSpaceByDash)))
                StatePhase = Phase::Dash;
            break;
        // The dash's delegate ends this phase. Staying in Start instead would ask for a new dash
        // on every Update.
        case Phase::Dash:
            break;
        case Phase::Complete:
            Owner->ChangeState(AiStateType::StandardAttack, false);
            break;
    }
}

void AiStateMakeSpace::OnCompletedMakeSpaceByDash() { StatePhase = Phase::Complete; }

String* AiStateMakeSpace::StatePhaseString() {
    switch (StatePhase) {
        case Phase::Start:
            return MORVA_LITERAL("Start");
        case Phase::Dash:
            return MORVA_LITERAL("Dash");
        case Phase::Complete:
            return MORVA_LITERAL("Complete");
    }
    return String::Empty();
}

// ---- soul bomb ----

void AiStateGetSoulBomb::Enter() {
    TeamCharacter* owner = Owner->get_Owner();
    // The old target has to be saved before the bomb takes its place, because Exit puts it back.
    cacheTarget = owner->get_Target();
    owner->set_Target(GrobalAiController::get_Instance()->get_TargetSoulBomb());
    normalAttackInfo = owner->FindNormalAttackInfoByNo(1);
    StatePhase = Phase::Start;
}

float AiStateGetSoulBomb::SqrNormalRange() {
    const float r = normalAttackInfo ? normalAttackInfo->get_CollisionRange() : 0.0f;
    return r * r;
}

void AiStateGetSoulBomb::UpdateStart() {
    // The comparison is strict: with an attack range of 2, a squared distance of 4 goes straight
    // to Attack, while 9 asks for a dash first.
    if (SqrNormalRange() < Owner->CalculateTargetDistance().get_sqrMagnitude()) {
        // No delegate is needed, because the Approach phase measures the distance itself and
        // covers by running whatever the dash left.
        if (Owner->ApproachByDash(nullptr)) StatePhase = Phase::Approach;
    } else {
        StatePhase = Phase::Attack;
    }
}

void AiStateGetSoulBomb::UpdateApproach() {
    if (SqrNormalRange() < Owner->CalculateTargetDistance().get_sqrMagnitude()) {
        Owner->ApproachByRunning();
    } else {
        StatePhase = Phase::Attack;
    }
}

void AiStateGetSoulBomb::Update() {
    // Complete is excluded so that the switch below is reached. Otherwise a missing bomb would
    // return here on every Update and the change to the standard attack would never be asked for.
    if (StatePhase != Phase::Complete && Owner->get_IsTargetNullOrDead()) {
        // Taken by someone else, or gone.
        StatePhase = Phase::Complete;
        return;
    }
    switch (StatePhase) {
        case Phase::Start:
            UpdateStart();
            break;
        case Phase::Approach:
            UpdateApproach();
            break;
        case Phase::Attack:
            // Repeated until OnSuccessCollision reports a soul bomb hit or the target is gone,
            // since an accepted swing may still miss.
            Owner->get_Owner()->NormalAttack(nullptr, nullptr);
            break;
        case Phase::Complete:
            Owner->ChangeState(AiStateType::StandardAttack, false);
            break;
    }
}

// The restored target may have died meanwhile; the attack state checks for that at the start of
// its Update.
void AiStateGetSoulBomb::Exit() { Owner->get_Owner()->set_Target(cacheTarget.Get()); }

void AiStateGetSoulBomb::OnSuccessCollision(Common::MapObject* hit) {
    // The hit is judged by its type, so striking a fighter on the way doesn't end the state. This
    // applies in every phase, so a hit during the approach completes it too.
    if (hit != nullptr && hit->get_MapObjectType() == Common::MapObjectType::TeamBattleSoulBomb)
        StatePhase = Phase::Complete;
}

String* AiStateGetSoulBomb::StatePhaseString() {
    switch (StatePhase) {
        case Phase::Start:
            return MORVA_LITERAL("Start");
        case Phase::Approach:
            return MORVA_LITERAL("Approach");
        case Phase::Attack:
            return MORVA_LITERAL("Attack");
        case Phase::Complete:
            return MORVA_LITERAL("Complete");
    }
    return String::Empty();
}

// ---- the machine ----

AiState* AiStateMachine::GetAiState(AiStateType type) {
    AiState* state = nullptr;
    if (!stateDictionary->TryGetValue(type, &state))
        managed::ThrowNew<System::Exception>("AiStateMachine.GetAiState() : 指定の状態が登録されていません");
    return state;
}

// Looked up anew for each event, so one that arrives after a change goes to the new state.
AiState* AiStateMachine::Current() { return GetAiState(get_CurrentStateType()); }

// AiStateExSkill is the one state here that overrides this; for the others a death does nothing.
void AiStateMachine::OnDead() { Current()->OnDead(); }
void AiStateMachine::OnCollisionAttack(Common::Character::Attack::AttackAction* arg) {
    Current()->OnCollisionAttack(arg);
}
void AiStateMachine::OnSuccessCollision(Common::MapObject* hit) { Current()->OnSuccessCollision(hit); }
void AiStateMachine::OnStartedHitJudge(AnimationEvent* arg) { Current()->OnStartedHitJudge(arg); }
void AiStateMachine::OnFinishedHitJudge(AnimationEvent* arg) { Current()->OnFinishedHitJudge(arg); }
void AiStateMachine::OnStartedInput(AnimationEvent* arg) { Current()->OnStartedInput(arg); }
void AiStateMachine::OnFinishedInput(AnimationEvent* arg) { Current()->OnFinishedInput(arg); }
void AiStateMachine::OnChangedFace(AnimationEvent* arg) { Current()->OnChangedFace(arg); }
void AiStateMachine::OnStartedBack(AnimationEvent* arg) { Current()->OnStartedBack(arg); }
void AiStateMachine::OnExFinished(AnimationEvent* arg) { Current()->OnExFinished(arg); }
void AiStateMachine::OnExPreActionFinished(AnimationEvent* arg) { Current()->OnExPreActionFinished(arg); }

}  // namespace Vantor::Games::TeamBattleCore::AI

using namespace Vantor::Games::TeamBattleCore::AI;

// Members are listed by hand in these blocks, so a new field or method isn't registered until it
// gets a line of its own.
MORVA_BIND(AiState) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_METHOD(StatePhaseString, managed::kVirtualMethod);
    MORVA_METHOD(OnDead, managed::kVirtualMethod);
    MORVA_METHOD(OnSuccessCollision, managed::kVirtualMethod);
}
MORVA_BIND(AiStateNone) { MORVA_METHOD(StatePhaseString, managed::kVirtualMethod); }
MORVA_BIND(AiStateWait) {
    MORVA_FIELD(counter);
    MORVA_FIELD(completed);
    MORVA_METHOD(OnCompleted);
}
MORVA_BIND(AiStateAttackBase) {
    b.ClassFlags(managed::kAbstractClass);
    MORVA_FIELD(attackInfo);
    MORVA_FIELD(continuousMakeSpaceCount);
    MORVA_FIELD(StatePhase);
    // The getter is named without the get_ prefix that its C++ method carries.
    MORVA_GETTER(CanContinuousMakeSpace);
    MORVA_METHOD(CheckAndFindTarget, managed::kVirtualMethod);
    MORVA_METHOD(GetApproachRange, managed::kVirtualMethod);
    MORVA_METHOD(GetMakeSpaceRange, managed::kVirtualMethod);
}
MORVA_BIND(AiStateStandardAttack) {
    MORVA_FIELD(attackType);
    MORVA_METHOD(DesideAttack, managed::kVirtualMethod);
}
MORVA_BIND(AiStateExSkill) {
    MORVA_METHOD(DesideAttack, managed::kVirtualMethod);
    MORVA_METHOD(OnCompletedExSkillAttack);
}
MORVA_BIND(AiStateMakeSpace) {
    MORVA_FIELD(StatePhase);
    MORVA_METHOD(OnCompletedMakeSpaceByDash);
}
MORVA_BIND(AiStateGetSoulBomb) {
    MORVA_FIELD(cacheTarget);
    MORVA_FIELD(normalAttackInfo);
    MORVA_FIELD(StatePhase);
}
MORVA_BIND(AiStateMachine) {
    MORVA_FIELD(stateDictionary);
    MORVA_METHOD(GetAiState);
    MORVA_METHOD(OnDead);
    MORVA_METHOD(OnSuccessCollision);
}
