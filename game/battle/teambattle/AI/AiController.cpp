/*
 * Chooses what computer-controlled characters do in a team battle. Each character gets an
 * AiController, which owns a state machine, weighted tables for drawing the next state, attack or
 * soul bomb reaction, and the movement helpers that chase or flee the target. GrobalAiController
 * keeps the list of these controllers, ticks them together and interrupts them by force when a
 * soul bomb appears or is taken, or when a teammate inherits a state. It finds a controller by its
 * character, so only those made through CreateAiController take part.
 */
#include "game/battle/teambattle/AI/AiController.h"

#include <algorithm>
#include <limits>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/teambattle/SoulBombs.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/common/GameConstant.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::TeamBattleCore::AI {

using Character::BattleTactics;
using Character::Team;
using Common::Character::Attack::AttackBehaviourType;
using MorvaEngine::Vector3;
using ::Vantor::Common::GameConstant;
using ::Vantor::Games::Common::LotteryWeight;

namespace aicontroller {
// The weighted draw over a map's entries in their insertion order; the key 0 when every weight is 0.
template <class K>
K Draw(managed::Dictionary<K, int32_t>* weights) {
    // The draw goes over the keys and looks up each weight as it is needed, so entries added or
    // removed since the last draw count at the next one.
    auto* keys = weights->get_Keys();
    return LotteryWeight::Check<K>(*keys, [weights](K key) { return weights->get_Item(key); });
}
// Works on the ground plane only; any y part is ignored.
float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.z * b.z; }
}  // namespace aicontroller
using namespace aicontroller;

// The states receive this controller before Owner and StateMachine are assigned, so a state's
// constructor must not read either. The state table has to be complete before the machine is built
// from it, and the weight maps must exist before SetupLotteryWeights clears and fills them.
AiController::AiController(TeamCharacter* owner) {
    auto* table = managed::New<AiStateMachine::StateDictionary>();
    table->Add(AiStateType::None, managed::New<AiStateNone>(this));
    table->Add(AiStateType::Wait, managed::New<AiStateWait>(this));
    table->Add(AiStateType::StandardAttack, managed::New<AiStateStandardAttack>(this));
    table->Add(AiStateType::ExSkill, managed::New<AiStateExSkill>(this));
    table->Add(AiStateType::MakeSpace, managed::New<AiStateMakeSpace>(this));
    table->Add(AiStateType::GetSoulBomb, managed::New<AiStateGetSoulBomb>(this));
    Owner = owner;
    StateMachine = managed::New<AiStateMachine>(this, table);
    // These limits are copied from the game constants once, so a constant that changes later does
    // not reach controllers that already exist.
    WaitTime = GameConstant::TeamBattleAiWaitStateTime;
    UseHealSkillHpRate = GameConstant::TeamBattleAiUseHealSkillHpRate;
    MaxAttackMakeSpaceCount = float(GameConstant::TeamBattleAiMaxAttackMakeSpaceCount);
    StatusBehaviourMakeSpaceRange = GameConstant::TeamBattleAiStatusBehaviourMakeSpaceRange;
    stateLotteryWeights = managed::New<managed::Dictionary<AiStateType, int32_t>>();
    attackLotteryWeights = managed::New<managed::Dictionary<AiAttackType, int32_t>>();
    getSoulBombLotteryWeights = managed::New<managed::Dictionary<AiGetSoulBombType, int32_t>>();
    // The controller starts out in None and stays there until StartBattle or a forced change moves
    // it.
    StateMachine->ChangeState(AiStateType::None, false);
    SetupLotteryWeights(owner->get_Tactics());
}

// Fills the three maps for one tactic. Clearing them first allows a repeated call, since the Add
// calls below would otherwise meet keys that are already present. It also discards entries made
// through AddStateLotteryWeight.
void AiController::SetupLotteryWeights(BattleTactics tactic) {
    stateLotteryWeights->Clear();
    attackLotteryWeights->Clear();
    getSoulBombLotteryWeights->Clear();
    int32_t normal = 0, heavy = 0, get = 0, throwWeight = 0;
    // The master's tactic rows are named "heavy", "exskill" and "critical".
    switch (tactic) {
        case BattleTactics::Attack:
            normal = GameConstant::TeamBattleAiHeavyTacticsNormalAttackWeight;
            heavy = GameConstant::TeamBattleAiHeavyTacticsHeavyAttackWeight;
            get = GameConstant::TeamBattleAiHeavyTacticsGetSoulBombWeight;
            // Getting and throwing share 100: a get weight of 30 leaves 70 for throwing. The
            // constant has to stay within 0 to 100, or one of the two weights turns negative.
            throwWeight = 100 - get;
            break;
        case BattleTactics::Hp:
            normal = GameConstant::TeamBattleAiExSkillTacticsNormalAttackWeight;
            heavy = GameConstant::TeamBattleAiExSkillTacticsHeavyAttackWeight;
            get = GameConstant::TeamBattleAiExSkillTacticsGetSoulBombWeight;
            throwWeight = 100 - get;
            break;
        case BattleTactics::Critical:
            normal = GameConstant::TeamBattleAiCriticalTacticsNormalAttackWeight;
            heavy = GameConstant::TeamBattleAiCriticalTacticsHeavyAttackWeight;
            get = GameConstant::TeamBattleAiCriticalTacticsGetSoulBombWeight;
            throwWeight = 100 - get;
            break;
        // Any other tactic leaves all four weights at 0, so the attack and soul bomb draws fall
        // back to key 0. The state draw still works, because its weights do not depend on the
        // tactic.
        default:
            break;
    }
    // Only these three states are drawn by default. ExSkill and GetSoulBomb are left out because
    // the coordinator forces them when a soul bomb gives the occasion.
    stateLotteryWeights->Add(AiStateType::Wait, GameConstant::TeamBattleAiWaitStateWeight);
    stateLotteryWeights->Add(AiStateType::StandardAttack, GameConstant::TeamBattleAiAttackStateWeight);
    stateLotteryWeights->Add(AiStateType::MakeSpace, GameConstant::TeamBattleAiMakeSpaceStateWeight);
    attackLotteryWeights->Add(AiAttackType::Normal, normal);
    attackLotteryWeights->Add(AiAttackType::Heavy, heavy);
    getSoulBombLotteryWeights->Add(AiGetSoulBombType::Throw, throwWeight);
    getSoulBombLotteryWeights->Add(AiGetSoulBombType::Get, get);
}

// Starting asks for the change without force, while ending and dying force None whatever state is
// running.
void AiController::StartBattle() { ChangeState(AiStateType::StandardAttack, false); }
void AiController::EndBattle() { ChangeState(AiStateType::None, true); }

// The machine hears of the death first, while the state that was running is still current.
// ShiftCurrentStateForRandom reads that same state, so a handover has to come before this call;
// afterwards it would pass on None.
void AiController::OnDead() {
    StateMachine->OnDead();
    ChangeState(AiStateType::None, true);
}

// While the owner performs an ex skill or is frozen, the current state gets no tick, so anything
// it counts per update pauses and resumes where it stood.
void AiController::Update() {
    TeamCharacter* owner = Owner.Get();
    if (owner->get_CurrentAttackType() == Common::Character::Attack::AttackType::ExSkill) return;
    if (owner->get_IsFreeze()) return;
    StateMachine->Update();
}

bool AiController::ChangeState(AiStateType type, bool force) { return StateMachine->ChangeState(type, force); }
// Draws first and then asks the machine, so the result tells whether the change was accepted, not
// which state was drawn.
bool AiController::LotteryNextAndChangeState(bool force) { return ChangeState(LotteryStateType(), force); }
AiStateType AiController::LotteryStateType() { return Draw(stateLotteryWeights.Get()); }
AiAttackType AiController::LotteryAttackType() { return Draw(attackLotteryWeights.Get()); }
AiGetSoulBombType AiController::LotteryGetSoulBombType() { return Draw(getSoulBombLotteryWeights.Get()); }

// This adds and does not overwrite. To change the weight of a type already in the map, such as
// Wait, remove it first.
void AiController::AddStateLotteryWeight(AiStateType type, int32_t weight) { stateLotteryWeights->Add(type, weight); }
bool AiController::RemoveStateLotteryWeight(AiStateType type) { return stateLotteryWeights->Remove(type); }

Common::MapObject* AiController::get_Target() { return Owner->get_Target(); }
AiStateType AiController::get_CurrentStateType() { return StateMachine->get_CurrentStateType(); }
// A reference can outlive its engine object, so the alive check comes before get_IsDead, which
// would otherwise be asked of a destroyed object.
bool AiController::get_IsTargetNullOrDead() {
    Common::MapObject* target = get_Target();
    return target == nullptr || !managed::IsAlive(target) || target->get_IsDead();
}
// Summed afresh on each call, so it follows added and removed weights; an empty map gives 0.
int32_t AiController::get_TotalStateLotteryWeight() {
    int32_t total = 0;
    for (auto&& entry : *stateLotteryWeights) total += entry.value;
    return total;
}

// The result is stored even when it is null, so a failed search also clears the previous target.
bool AiController::FindTarget() {
    TeamCharacter* target = GrobalAiController::FindTarget(Owner.Get());
    Owner->set_Target(target);
    return target != nullptr;
}

// Returns a vector, not a length, and it points from the target to the owner. With the owner at
// (3, 0, 0) and the target at (1, 0, 0) it is (2, 0, 0), the direction of flight that
// MakeSpaceByDash uses. Without a living target it is zero.
Vector3 AiController::CalculateTargetDistance() {
    Common::MapObject* target = get_Target();
    if (target == nullptr || !managed::IsAlive(target)) return Vector3{0, 0, 0};
    return Owner->get_transform()->get_position() - target->get_transform()->get_position();
}

// Runs towards the target with a limited turn per call. The wished velocity w is used when it lies
// close enough to the current velocity v; otherwise v is turned by one fixed angle towards the
// target, which gives a curved path instead of a sudden reversal.
bool AiController::ApproachByRunning() {
    TeamCharacter* owner = Owner.Get();
    Common::MapObject* target = get_Target();
    if (target == nullptr) return false;
    const Vector3 own = owner->get_transform()->get_position();
    const Vector3 to = target->get_transform()->get_position();
    const Vector3 v = owner->get_MoveVelocity();
    // The offset drops the height, but the distance below includes it, so a target at another
    // height makes the wished ground speed smaller than the move speed.
    const Vector3 d{to.x - own.x, 0.0f, to.z - own.z};
    const float dist = Vector3::Magnitude(to - own);
    Vector3 w{0, 0, 0};
    // Standing exactly on the target would divide by zero, so w stays zero there. Otherwise w has
    // the move speed: an offset of (3, 0, 4) at speed 10 gives k = 2 and w = (6, 0, 8).
    if (dist > std::numeric_limits<float>::denorm_min()) {
        const float k = owner->get_MoveSpeed() / dist;
        w = Vector3{d.x * k, 0.0f, d.z * k};
    }
    // p and m are the current velocity turned by the same angle to either side. Both have the same
    // dot product with v, so comparing against p alone is enough to see whether w lies beyond the
    // turn limit.
    const Vector3 p{v.x * TurnCos - v.z * TurnSin, 0.0f, v.x * TurnSin + v.z * TurnCos};
    const Vector3 m{v.x * TurnCos + v.z * TurnSin, 0.0f, -v.x * TurnSin + v.z * TurnCos};
    Vector3 next = w;
    // At rest both products are 0, so the character sets off straight along w. When a turn is
    // needed, the side leaning more towards the target wins, and a target directly behind is a tie
    // that goes to p.
    if (Dot(v, w) < Dot(v, p)) next = Dot(p, d) >= Dot(m, d) ? p : m;
    // A limited turn keeps the current speed, while the direct course takes the speed of w, so the
    // speed has to be read from the chosen vector.
    const float speed = std::sqrt(next.x * next.x + next.z * next.z);
    const Vector3 direction = Vector3::Normalize(Vector3{next.x, 0.0f, next.z});
    return owner->Run(speed, direction, true);
}

// Without a living target the direction stays zero and Dash is still asked, so its result and the
// callback remain in the hands of the character. Unlike running, the direction keeps any height
// difference.
bool AiController::ApproachByDash(System::Action* onCompleted) {
    Common::MapObject* target = get_Target();
    Vector3 direction{0, 0, 0};
    if (target != nullptr && managed::IsAlive(target))
        direction =
            Vector3::Normalize(target->get_transform()->get_position() - Owner->get_transform()->get_position());
    return Owner->Dash(direction, true, onCompleted);
}

// Dashes away from the target, with the world origin taken as the centre of the field. For an
// owner at (10, 0, 0) and a target at (8, 0, 0), flight points to (1, 0, 0) and the centre lies
// along (-1, 0, 0). Their product is -1, so if the squared distance of 100 exceeds the limit, the
// dash goes to the centre.
bool AiController::MakeSpaceByDash(System::Action* onCompleted) {
    const Vector3 own = Owner->get_transform()->get_position();
    const Vector3 c = Vector3{0, 0, 0} - own;
    const Vector3 cn = Vector3::Normalize(c);
    // Without a target this is zero. Its product with the centre direction is then 0, not
    // negative, so the centre does not replace it.
    Vector3 chosen = Vector3::Normalize(CalculateTargetDistance());
    // Far from the centre, a flight that leads further out heads for the centre instead.
    if (c.get_sqrMagnitude() > MakeSpaceCentreSqrRange && Dot(cn, chosen) < 0.0f) chosen = cn;
    return Owner->Dash(Vector3::Normalize(chosen), true, onCompleted);
}

// This and the following handlers pass hit and animation events straight to the state machine. The
// controller neither filters nor stores them, so the reaction to an event belongs in the machine
// and its states.
void AiController::OnSuccessCollision(Common::MapObject* hit) { StateMachine->OnSuccessCollision(hit); }
void AiController::OnCollisionAttack(Common::Character::Attack::AttackAction* arg) {
    StateMachine->OnCollisionAttack(arg);
}
void AiController::OnStartedHitJudge(AnimationEvent* arg) { StateMachine->OnStartedHitJudge(arg); }
void AiController::OnFinishedHitJudge(AnimationEvent* arg) { StateMachine->OnFinishedHitJudge(arg); }
void AiController::OnStartedInput(AnimationEvent* arg) { StateMachine->OnStartedInput(arg); }
void AiController::OnFinishedInput(AnimationEvent* arg) { StateMachine->OnFinishedInput(arg); }
void AiController::OnChangedFace(AnimationEvent* arg) { StateMachine->OnChangedFace(arg); }
void AiController::OnStartedBack(AnimationEvent* arg) { StateMachine->OnStartedBack(arg); }
void AiController::OnExFinished(AnimationEvent* arg) { StateMachine->OnExFinished(arg); }
void AiController::OnExPreActionFinished(AnimationEvent* arg) { StateMachine->OnExPreActionFinished(arg); }

// ---- the coordinator ----

bool GrobalAiController::OnInitialize() {
    // This puts a new, empty list in place, so controllers registered before it are no longer
    // updated or found.
    aiControlers = managed::New<ControllerList>();
    return false;
}

AiController* GrobalAiController::CreateAiController(TeamCharacter* owner) {
    auto* controller = managed::New<AiController>(owner);
    // The list is also made on demand, so a controller can be created before OnInitialize has run.
    if (!aiControlers) aiControlers = managed::New<ControllerList>();
    aiControlers->Add(controller);
    return controller;
}

TeamCharacter* GrobalAiController::FindTarget(AiController* controller) { return FindTarget(controller->get_Owner()); }

// Picks whom a character should attack. With the Critical tactic the first living target that its
// element strikes for more than normal wins, in list order and not by distance. Every other
// tactic, and a Critical character without such a target, takes the nearest member of the other
// team. Null means there is no battle, character or team to search.
TeamCharacter* GrobalAiController::FindTarget(TeamCharacter* character) {
    TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
    if (core == nullptr || character == nullptr) return nullptr;
    if (character->get_Tactics() == BattleTactics::Critical) {
        const auto own = character->get_Status()->get_ElementType();
        for (TeamCharacter* candidate : *core->FindAliveTargets(character->get_IsMine())) {
            // The comparison is strict: a magnification of 1.5 is taken at once, while a neutral
            // 1.0 is passed over.
            if (QuestBattle::Battle::CharacterElementMagnification::GetAttackMagnification(
                    own, candidate->get_Status()->get_ElementType()) > 1.0f)
                return candidate;
        }
    }
    Team* other = character->get_IsMine() ? core->get_OpponentTeam() : core->get_MyTeam();
    if (other == nullptr) return nullptr;
    return other->FindNearestFromTarget(character->get_transform(), false);
}

// Compares characters by identity and returns the first match. A null character is accepted, so
// callers can pass in the result of a nearest search without checking it.
AiController* GrobalAiController::FindAiController(TeamCharacter* character) {
    if (character == nullptr || !aiControlers) return nullptr;
    for (AiController* controller : *aiControlers) {
        if (controller->get_Owner() == character) return controller;
    }
    return nullptr;
}

// Sends at most one character per team after the bomb: the nearest one, and only if its own draw
// says Get. Any other outcome leaves that team's states alone. Called with null, it falls back to
// the bomb that is currently alive.
void GrobalAiController::OnAppearSoulBomb(Item::SoulBomb* bomb) {
    if (bomb == nullptr) bomb = SoulBombsManager::get_Instance()->GetAliveSoulBomb();
    if (bomb == nullptr) return;
    // Stored before any state is changed, so a GetSoulBomb state entered below can already read
    // which bomb is meant.
    TargetSoulBomb = bomb;
    TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
    if (core == nullptr) return;
    for (Team* team : {core->get_MyTeam(), core->get_OpponentTeam()}) {
        if (team == nullptr) continue;
        TeamCharacter* nearest = team->FindNearestFromTarget(bomb->get_transform(), false);
        AiController* controller = FindAiController(nearest);
        if (controller != nullptr && controller->LotteryGetSoulBombType() == AiGetSoulBombType::Get)
            controller->ChangeState(AiStateType::GetSoulBomb, true);
    }
}

// A null taker means nobody collected the bomb, so no ex skill follows.
void GrobalAiController::OnDisappearSoulBomb(Item::SoulBomb*, TeamCharacter* taker) {
    // The player fires his own side's ex skills from the HUD.
    if (taker == nullptr || taker->get_IsMine()) return;
    DesideUseExSkill(taker->get_OwnTeam());
}

// Chooses one living member to use an ex skill, narrowing in steps: those whose ex skill suits the
// team's tactic, or else anyone who has one; then the highest rarity; then chance. Rarities of 3,
// 5 and 5 leave the two fives to draw between.
void GrobalAiController::DesideUseExSkill(Team* team) {
    if (team == nullptr) return;
    auto* alive = team->FindAlives();
    // The tactic is copied into the lambda once. A tactic outside the three cases matches no
    // behaviour, so the choice passes to the wider search below.
    auto wants = [tactic = team->get_BattleTactics()](AttackBehaviourType type) {
        switch (tactic) {
            case BattleTactics::Attack:
                return type == AttackBehaviourType::Fighting || type == AttackBehaviourType::Projectile;
            case BattleTactics::Hp:
                return type == AttackBehaviourType::Heal;
            case BattleTactics::Critical:
                return type == AttackBehaviourType::Buffer;
        }
        return false;
    };
    auto* candidates = managed::New<managed::List<TeamCharacter*>>();
    for (TeamCharacter* c : *alive) {
        auto* infos = c->get_ExSkillAttackInfos();
        if (infos == nullptr) continue;
        for (auto* info : *infos) {
            if (info != nullptr && info->get_Behaviour() != nullptr && wants(info->get_Behaviour()->get_Type())) {
                candidates->Add(c);
                // One fitting attack is enough. Without the break, a character with two fitting
                // attacks would be listed twice and have double the chance in the draw.
                break;
            }
        }
    }
    // The wider search runs only when nobody suits the tactic, so a suitable character of low
    // rarity is preferred to an unsuitable one of high rarity.
    if (candidates->get_Count() == 0) {
        for (TeamCharacter* c : *alive) {
            if (c->get_HasExSkill()) candidates->Add(c);
        }
    }
    if (candidates->get_Count() == 0) return;
    // Starting from the smallest integer lets the first candidate set the maximum whatever its
    // rarity, so at least one candidate ends up in the best list.
    int32_t top = std::numeric_limits<int32_t>::min();
    for (TeamCharacter* c : *candidates) top = std::max(top, c->get_Status()->get_Rarity());
    auto* best = managed::New<managed::List<TeamCharacter*>>();
    for (TeamCharacter* c : *candidates) {
        if (c->get_Status()->get_Rarity() == top) best->Add(c);
    }
    // The upper bound of the integer Range is exclusive, so the count itself is not a possible
    // index. A single candidate is taken without using up a random number.
    TeamCharacter* chosen =
        best->get_Count() == 1 ? best->get_Item(0) : best->get_Item(MorvaEngine::Random::Range(0, best->get_Count()));
    if (AiController* controller = FindAiController(chosen); controller != nullptr)
        controller->ChangeState(AiStateType::ExSkill, true);
}

// Hands the state of a dying character to a random living teammate, so that a task such as
// fetching the soul bomb is not lost. The dead controller must still be in that state. Null means
// there was nobody to take it over.
AiController* GrobalAiController::ShiftCurrentStateForRandom(AiController* dead) {
    if (dead == nullptr || !aiControlers) return nullptr;
    const bool isMine = dead->get_Owner()->get_IsMine();
    const AiStateType type = dead->get_CurrentStateType();
    auto* candidates = managed::New<ControllerList>();
    for (AiController* controller : *aiControlers) {
        TeamCharacter* owner = controller->get_Owner();
        // The dying controller is excluded by identity as well, which holds even if its owner does
        // not count as dead yet.
        if (controller == dead || owner->get_IsMine() != isMine || owner->get_IsDead()) continue;
        // An ex skill goes only to a teammate who has one.
        if (type == AiStateType::ExSkill && !owner->get_HasExSkill()) continue;
        candidates->Add(controller);
    }
    if (candidates->get_Count() == 0) return nullptr;
    AiController* chosen = candidates->get_Item(MorvaEngine::Random::Range(0, candidates->get_Count()));
    // The change is forced, so it interrupts whatever the teammate was doing. The teammate is
    // returned whether or not the machine accepted the change.
    chosen->ChangeState(type, true);
    return chosen;
}

// Ticks the controllers of both teams in the order they were created. The cut-in stops all of them
// here, while freezing and a character's own ex skill are checked one by one in
// AiController::Update.
void GrobalAiController::Update() {
    if (!aiControlers) return;
    TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
    // Everyone stands still while an ex skill's cut-in plays.
    if (core != nullptr && core->get_IsExSkillCutIn()) return;
    for (AiController* controller : *aiControlers) controller->Update();
}

}  // namespace Vantor::Games::TeamBattleCore::AI

using namespace Vantor::Games::TeamBattleCore::AI;

// Members are bound under the identifiers written here, so renaming one in the class also changes
// the name it is reached by from outside.
MORVA_BIND(AiController) {
    MORVA_FIELD(stateLotteryWeights);
    MORVA_FIELD(attackLotteryWeights);
    MORVA_FIELD(getSoulBombLotteryWeights);
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(EndBattle);
    MORVA_METHOD(OnDead);
    MORVA_METHOD(Update);
    MORVA_METHOD(ChangeState);
    MORVA_METHOD(LotteryNextAndChangeState);
    MORVA_METHOD(LotteryStateType);
    MORVA_METHOD(LotteryAttackType);
    MORVA_METHOD(LotteryGetSoulBombType);
    MORVA_METHOD(AddStateLotteryWeight);
    MORVA_METHOD(RemoveStateLotteryWeight);
    MORVA_METHOD(FindTarget);
    MORVA_METHOD(ApproachByRunning);
    MORVA_METHOD(ApproachByDash);
    MORVA_METHOD(MakeSpaceByDash);
    MORVA_METHOD(CalculateTargetDistance);
    MORVA_METHOD(OnSuccessCollision);
    MORVA_GETTER(Owner);
    MORVA_GETTER(StateMachine);
    MORVA_GETTER(Target);
    MORVA_GETTER(CurrentStateType);
    MORVA_GETTER(IsTargetNullOrDead);
    MORVA_GETTER(TotalStateLotteryWeight);
    MORVA_GETTER(WaitTime);
    MORVA_GETTER(UseHealSkillHpRate);
    MORVA_GETTER(MaxAttackMakeSpaceCount);
    MORVA_GETTER(StatusBehaviourMakeSpaceRange);
}

MORVA_BIND(GrobalAiController) {
    MORVA_FIELD(aiControlers);
    MORVA_FIELD(TargetSoulBomb);
    MORVA_METHOD(CreateAiController);
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(EndBattle);
    // The two overloads share a name, so each binding has to spell out its signature for the
    // compiler to choose between them.
    MORVA_OVERLOAD(FindTarget, (TeamCharacter * (AiController*)));
    MORVA_OVERLOAD(FindTarget, (TeamCharacter * (TeamCharacter*)));
    MORVA_METHOD(FindAiController);
    MORVA_METHOD(OnAppearSoulBomb);
    MORVA_METHOD(OnDisappearSoulBomb);
    MORVA_METHOD(DesideUseExSkill);
    MORVA_METHOD(ShiftCurrentStateForRandom);
    MORVA_METHOD(Update);
    MORVA_GETTER(TargetSoulBomb);
}
