/*
 * Plays a character without input by splitting the work between two loops. Update chooses a target
 * for the path follower and starts attacks, while FixedUpdate copies the follower's direction and
 * speed into the character and moves it. Both pass through IsAbleToContinue first, and the
 * routines behind it rely on its null checks of the character and the follower. An EX press is
 * only recorded as a flag, which the seeking routine acts on later. For friends, a second
 * component rewrites the mode every frame and supplies the offset used when following the leader.
 */
#include "game/battle/quest/characters/AutoModeAI.h"

#include <cmath>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/UIController.h"
#include "game/battle/managers/BossManager.h"
#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EnemiesManager.h"
#include "game/battle/managers/EventsManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/Attack.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/BombStock.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/EnemyGroupController.h"
#include "game/battle/quest/PlayerController.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/AstarAI.h"
#include "game/battle/quest/characters/Playable.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Games::QuestBattle::Characters {

namespace {
using MorvaEngine::GameObject;
using MorvaEngine::Quaternion;
using MorvaEngine::Time;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;

int32_t EngineDraw(int32_t count) { return MorvaEngine::Random::Range(0, count); }

// Exact comparison without a tolerance, so even a tiny displacement counts as moving.
bool IsZero(Vector3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// The scene's managers are found by their objects' names, as the scene lays them out.
template <class M>
M* FindManager(const char* name) {
    // Null when the object is absent or lacks the component. The users of these references test
    // them first, so a scene without, say, a box manager still runs.
    GameObject* go = GameObject::Find(System::String::New(name));
    return go != nullptr ? go->GetComponent<M>() : nullptr;
}

// A HUD that is missing or only partly built reads as auto mode off.
bool HudAutoMode(UI::UIController* hud) {
    if (hud == nullptr || !hud->OptionsUI || !hud->OptionsUI->AutoModeButton) return false;
    return hud->OptionsUI->AutoModeButton->get_IsAutoMode();
}

// Maps the zero-based index of the draw to the one-based cool time getters; any other index gives
// null, which the caller treats as not available.
Battle::AttackCoolTime* HeavyCoolTime(Battle::CoolTime* coolTime, int32_t index) {
    if (coolTime == nullptr) return nullptr;
    switch (index) {
        case 0:
            return coolTime->get_HeavyAttackCT1();
        case 1:
            return coolTime->get_HeavyAttackCT2();
        case 2:
            return coolTime->get_HeavyAttackCT3();
        default:
            return nullptr;
    }
}
}  // namespace

// Static, so replacing it changes the draws of all characters at once.
AutoModeAI::DrawFunction AutoModeAI::Draw = &EngineDraw;

// Looked up lazily and then cached. The lookup repeats on each call while nothing has been found,
// because this can run before the character reference is set. The result can still be null.
PlayableAI* AutoModeAI::Follower() {
    if (!ai && playable) ai = playable->ai.Get();
    if (!ai) ai = GetComponent<PlayableAI>();
    return ai.Get();
}

// Both copies have to be cleared: AutoModeMoveToTarget overwrites the character's direction with
// the follower's, so clearing the character's alone would not last past the next fixed step.
void AutoModeAI::StopMoving() {
    if (PlayableAI* follower = Follower()) follower->MovingDirection = Vector3{};
    if (playable) playable->MovingDirection = Vector3{};
}

void AutoModeAI::set_IsEnabled(bool value) {
    isEnabled = value;
    PlayableAI* follower = Follower();
    if (follower != nullptr) follower->IsActive = value;
    // Switching off ends here: the direction, the speed and a reserved EX keep their values, and
    // IsAbleToContinue keeps both loops from using them.
    if (!value) return;
    if (follower != nullptr) follower->FindPathToTarget();
    StopMoving();
    // Temporary, since the next AutoModeMoveToTarget copies the follower's speed back in.
    if (playable) playable->Speed = 0;
    waitingForEx = false;
}

void AutoModeAI::Start() {
    enemiesManager = FindManager<Managers::EnemiesManager>("EnemiesManager");
    boxManager = FindManager<Managers::BoxManager>("BoxManager");
    bossManager = FindManager<Managers::BossManager>("BossManager");
    eventsManager = FindManager<Managers::EventsManager>("EventsManager");
    uiController = UI::UIController::get_Instance();
    playablesManager = Managers::PlayablesManager::get_Instance();
    playable = GetComponent<Playable>();
    friendsAi = GetComponent<FriendsAI>();
    // Replaces the follower's default speed of 2; AutoModeMoveToTarget passes this value on to the
    // character.
    if (PlayableAI* follower = Follower()) follower->Speed = TopSpeed;
    const bool isFriend = playable && playable->IsFriend;
    // Friends do not listen to the EX button, so a press reserves an EX for the party's own
    // character. Combine adds the handler to those already attached instead of replacing them.
    if (!isFriend && uiController && uiController->AttackUI) {
        UI::AttackUI* attack = uiController->AttackUI.Get();
        attack->OnEXButtonPressed =
            managed::Combine(attack->OnEXButtonPressed,
                             managed::NewDelegate<UI::AttackUI::ExHandler>(this, &AutoModeAI::ExButtonPressed));
    }
    // A quest that ends drops a reservation that has not been carried out.
    if (QuestBattleController* controller = QuestBattleController::get_Instance()) {
        controller->OnQuestFinish = managed::Combine(
            controller->OnQuestFinish, managed::NewDelegate<System::Action>(this, &AutoModeAI::QuestFinished));
    }
}

void AutoModeAI::OnEnable() {
    // Resolved here as well as in Start, because the code below needs these references even if
    // Start has not run yet.
    if (!playable) playable = GetComponent<Playable>();
    if (!friendsAi) friendsAi = GetComponent<FriendsAI>();
    // Friends always play by themselves; the HUD's button is the party's.
    const bool isFriend = friendsAi || (playable && playable->IsFriend);
    set_IsEnabled(isFriend ? true : HudAutoMode(UI::UIController::get_Instance()));
    if (playable && !subscribedToEx) {
        // Once: the events outlive a disable and enable of this component.
        subscribedToEx = true;
        playable->OnExAnimationStart = managed::Combine(
            playable->OnExAnimationStart, managed::NewDelegate<System::Action>(this, &AutoModeAI::ExAnimationStart));
        playable->OnExAnimationFinished =
            managed::Combine(playable->OnExAnimationFinished,
                             managed::NewDelegate<System::Action>(this, &AutoModeAI::ExAnimationFinished));
    }
    // Does nothing if the attacks are not there yet; IsAbleToContinue then tries again.
    RegisterAttackRange();
}

// Example: a first normal attack of range 4 and heavy attacks of 2, 6 and 12 give 4 for normal, 12
// for heavy and min(10, max(4, 12)) = 10 overall. An early return leaves the three ranges as they
// were and registeredAttacks false, so a later call can still fill them in.
void AutoModeAI::RegisterAttackRange() {
    if (!playable) return;
    auto* normals = playable->get_AllNormalAttacks();
    if (normals == nullptr || normals->Count() == 0) return;
    longestNormalAttackRange = (*normals)[0].get_AttackRange();
    // Starting at the minimum covers a character with no heavy attacks, and one whose longest is
    // shorter than 3.
    float heavy = MinHeavyAttackRange;
    auto* heavies = playable->get_AllHeavyAttacks();
    for (int32_t i = 0; heavies != nullptr && i < heavies->Count(); ++i)
        heavy = std::fmax(heavy, (*heavies)[i].get_AttackRange());
    longestHeavyAttackRange = heavy;
    longestAttackRange = std::fmin(MaxAttackDistance, std::fmax(longestNormalAttackRange, longestHeavyAttackRange));
    registeredAttacks = true;
}

// The gate of both loops, and more than a test: it also switches the follower on or off, halts a
// dashing character and registers missing ranges. The null checks come first because everything
// after them, here and in the routines, dereferences the character and the follower.
bool AutoModeAI::IsAbleToContinue(bool fromFixedUpdate) {
    if (!isEnabled) return false;
    PlayerController* player = PlayerController::get_Instance();
    if (player == nullptr || !player->IsEnabled) return false;
    PlayableAI* follower = Follower();
    if (!playable || follower == nullptr) return false;
    if (Time::get_timeScale() == 0) return false;
    if (!playable->IsEnabled) {
        follower->IsActive = false;
        return false;
    }
    if (playable->IsDoingDash) {
        StopMoving();
        follower->IsActive = false;
        // During a dash Update stops here, so no target is chosen and no attack begins. The fixed
        // step carries on to the checks below and can still reach Move, now with a zero direction.
        if (!fromFixedUpdate) return false;
    } else {
        // Also undoes the false that AutoModeMoveToTarget writes during an attack, which is why
        // that method has to write it again on each fixed step.
        follower->IsActive = isEnabled;
    }
    if (!registeredAttacks) {
        RegisterAttackRange();
        // Ends this call even when the registration succeeded; the routines start on a later call,
        // once the flag is set.
        return false;
    }
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller != nullptr && controller->get_IsControllableOnQuest()) return true;
    // Outside the controllable part of a quest nothing moves the character from here, so the
    // running animation is turned off to keep it from running on the spot.
    if (playable->animator && playable->CharacterStatus) playable->SetAnimatorStateRunning(false);
    return false;
}

// The routines choose targets, turn and attack; the displacement itself is left to FixedUpdate.
void AutoModeAI::Update() {
    if (!IsAbleToContinue(false)) return;
    if (Mode == AutoModeAiMode::SeekAndDestroy) SeekAndDestroyRoutine();
    if (Mode == AutoModeAiMode::FollowLeader) FollowLeaderRoutine();
}

void AutoModeAI::FixedUpdate() {
    if (IsAbleToContinue(true)) AutoModeMoveToTarget();
}

void AutoModeAI::AutoModeMoveToTarget() {
    PlayableAI* follower = Follower();
    const bool hasAnimator = bool(playable->animator);
    // Has to come before the copy below, so that the zero direction reaches the character in this
    // same step and it does not slide while its animation changes.
    if (hasAnimator && playable->get_IsInTransitionCurrentAnimator()) StopMoving();
    playable->MovingDirection = follower->MovingDirection;
    playable->Speed = follower->Speed;
    // Move gets a direction of unit length, for example (3, 0, 4) becomes (0.6, 0, 0.8); the pace
    // is handed over separately in Speed.
    playable->Move(playable->MovingDirection.get_normalized());
    if (hasAnimator && playable->CharacterStatus) playable->SetAnimatorStateRunning(!IsZero(playable->MovingDirection));
    // While an attack runs or none is allowed, the walking direction must not turn the character,
    // or it would undo the facing that the attack chose.
    if (playable->IsAttackActionState || !playable->IsAbleToAttack) {
        follower->IsActive = false;
    } else {
        // The point lies one displacement ahead, so the character turns to where it walks. With a
        // zero direction the point is its own position and the facing stays.
        LookAtPointLinear(playable->get_transform()->get_position() + playable->MovingDirection, 6.0f);
    }
}

// Both routines share this one counter. It restarts at zero and drops the excess: 0.48 plus a
// frame of 0.04 gives 0.52, a path is asked for, and the next one waits another full 0.5 seconds.
void AutoModeAI::AIPathRefreshRateRoutine() {
    aiPathRefreshCount += Time::get_deltaTime();
    if (aiPathRefreshCount < PathRefreshRate) return;
    aiPathRefreshCount = 0;
    if (PlayableAI* follower = Follower()) follower->FindPathToTarget();
}

void AutoModeAI::SeekAndDestroyRoutine() {
    // A reserved EX takes precedence: the player's routine is tried again each frame until it
    // reports true, and until then no target is chosen and no other attack starts.
    if (waitingForEx) {
        PlayerController* player = PlayerController::get_Instance();
        if (player != nullptr && player->ExRoutine()) waitingForEx = false;
        return;
    }
    PlayableAI* follower = Follower();
    AIPathRefreshRateRoutine();
    // FollowLeaderRoutine may have left a slot offset behind, which would make the path end beside
    // the enemy or box.
    follower->TargetOffset = Vector3{};
    // A missing manager counts as not done, so the walk to the main event box below needs all
    // three managers present and finished.
    const bool enemiesDone = enemiesManager && enemiesManager->AllEnemiesKilled;
    const bool bossesDone = bossManager && bossManager->get_AllBossesHasBeenKilled();
    const bool boxesDone = boxManager && boxManager->AllBoxesHasBeenOpened;
    GameObject* mainEvent = eventsManager ? eventsManager->get_MainEventBox() : nullptr;
    if (enemiesDone && boxesDone && bossesDone && mainEvent != nullptr) {
        follower->Target = mainEvent->get_transform();
        return;
    }
    const Vector3 own = playable->get_transform()->get_position();
    // With only bosses left every one of them is fair game; otherwise enemies another character holds count
    // as farther away.
    GameObject* enemy = enemiesDone && !bossesDone ? Managers::EnemiesManager::GetClosestEnemy(own)
                                                   : Managers::EnemiesManager::GetClosestEnemy(playable.Get(), own);
    GameObject* box = Managers::BoxManager::GetClosestBox(own);
    Games::QuestBattle::EnemyGroupController* group = enemiesManager ? enemiesManager->get_CurrentGroup() : nullptr;
    // Once the current group has found a target the fight comes first, and boxes drop out of the
    // choice.
    if (group != nullptr && group->HasFoundTarget) box = nullptr;
    GameObject* chosen = nullptr;
    // Friends leave boxes alone. Without an enemy they fall back to the leader, which also
    // replaces the follower's target.
    if (friendsAi || playable->IsFriend) {
        if (enemy == nullptr) {
            FollowLeaderRoutine();
            return;
        }
        chosen = enemy;
    } else {
        // Either entry may be null, and GetClosestObject skips it. The box goes in first, so it
        // wins at exactly equal distance.
        auto* candidates = managed::New<GameObjectList>();
        candidates->Add(box);
        candidates->Add(enemy);
        chosen = GetClosestObject(candidates);
        if (chosen == nullptr) return;
    }
    // Set before any attack, since RotateCharacterToTargetDirection takes the facing from it.
    closestObject = chosen;
    follower->Target = chosen->get_transform();
    const float distance = Vector3::Distance(own, chosen->get_transform()->get_position());
    if (distance < longestAttackRange) {
        if (chosen == box) {
            // Boxes take normal attacks only.
            if (distance < longestNormalAttackRange) {
                playable->LookAtPoint(chosen->get_transform()->get_position());
                playable->NormalAttack();
            }
            return;
        }
        // An even choice between heavy and normal, drawn anew each frame within range. With a
        // normal range of 3 and an overall range of 10, a target at 7 can be hit by a heavy attack
        // only; on the other draw the character just keeps approaching.
        if (Draw(2) == 1) {
            CheckRangeAndExecuteHeavyAttack(distance);
        } else if (distance < longestNormalAttackRange) {
            ExecuteNormalAttack();
        }
    }
    if ((playable->IsAttackActionState || !playable->IsAbleToAttack) && playable->animator &&
        playable->get_IsInTransitionCurrentAnimator())
        StopMoving();
}

AutoModeAI::GameObject* AutoModeAI::GetClosestObject(GameObjectList* candidates) {
    const Vector3 own = get_transform()->get_position();
    GameObject* best = nullptr;
    float bestDistance = 0;
    for (int32_t i = 0; candidates != nullptr && i < candidates->Count(); ++i) {
        GameObject* candidate = (*candidates)[i];
        // Skips null entries and objects that have been destroyed.
        if (!managed::IsAlive(candidate)) continue;
        const float d = Vector3::Distance(own, candidate->get_transform()->get_position());
        // The null test makes the first live candidate the best so far, so the initial distance of
        // 0 is never compared.
        if (best == nullptr || d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

// One draw without a second try: if only the attack at index 1 is ready, a draw of 0 or 2 gives
// -1, and the next attempt draws again.
int32_t AutoModeAI::GetAvailableHeavyAttackIndex() {
    const int32_t index = Draw(3);
    Battle::AttackCoolTime* coolTime = HeavyCoolTime(playable->CoolTime, index);
    return coolTime != nullptr && !coolTime->get_IsCharging() ? index : -1;
}

bool AutoModeAI::CheckRangeAndExecuteHeavyAttack(float distance) {
    const int32_t index = GetAvailableHeavyAttackIndex();
    auto* heavies = playable->get_AllHeavyAttacks();
    // The draw covers three indices whatever the character has, so with two heavy attacks a drawn
    // 2 is turned away here.
    if (index < 0 || heavies == nullptr || index >= heavies->Count()) return false;
    const Battle::Attack& attack = (*heavies)[index];
    if (attack.HealType == Vantor::Model::HealType::None) {
        if (distance >= attack.get_AttackRange()) return false;
    } else {
        UI::CharacterStatus* status = playable->CharacterStatus.Get();
        // Below 80 % of the maximum, compared without a division so that 800 of 1000 is not below.
        if (status == nullptr ||
            float(status->get_HP()) * 100.0f >= LowestHpHealPercentage * float(status->get_HPMax()))
            return false;
    }
    return ExecuteHeavyAttackIndex(index);
}

bool AutoModeAI::ExecuteHeavyAttackIndex(int32_t index) {
    if (index < 0 || index > 2) return false;
    // HeavyAttack and the cool time count from 1, the draw and the list from 0. The attack must be
    // accepted first; a refused one neither turns the character nor starts a cool time.
    if (!playable->HeavyAttack(index + 1)) return false;
    RotateCharacterToTargetDirection();
    if (playable->CoolTime != nullptr) playable->CoolTime->ChargeHeavyAttackByIndex(index + 1);
    return true;
}

bool AutoModeAI::ExecuteNormalAttack() {
    // A refused attack leaves the facing untouched.
    if (!playable->NormalAttack()) return false;
    RotateCharacterToTargetDirection();
    return true;
}

void AutoModeAI::RotateCharacterToTargetDirection() {
    UI::CharacterStatus* status = playable->CharacterStatus.Get();
    UI::StateEffectSingle* effect = status != nullptr ? status->StateEffect.Get() : nullptr;
    Transform* self = playable->get_transform();
    if (effect != nullptr && effect->get_IsConfuseNow()) {
        // Confused: the attack goes the opposite way.
        self->set_rotation(self->get_rotation() * Quaternion::Euler(0, 180, 0));
        return;
    }
    // If the target is gone by now, the character keeps its facing.
    if (closestObject) playable->LookAtPoint(closestObject->get_transform()->get_position());
}

void AutoModeAI::FollowLeaderRoutine() {
    Managers::PlayablesManager* manager =
        playablesManager ? playablesManager.Get() : Managers::PlayablesManager::get_Instance();
    Playable* leader = manager != nullptr ? manager->get_Playable() : nullptr;
    PlayableAI* follower = Follower();
    if (leader == nullptr || follower == nullptr) return;
    follower->Target = leader->get_transform();
    // A character without the friends' component heads for the leader itself.
    follower->TargetOffset = friendsAi ? friendsAi->GetCharacterPositionOffset() : Vector3{};
    const Vector3 at = leader->get_transform()->get_position();
    // Measured to the leader and not to the slot. Nearer than 2 the character stands and turns to
    // the leader; the stop is repeated each frame because the follower may have set a new
    // direction.
    if (Vector3::Distance(playable->get_transform()->get_position(), at) >= LeaderStopDistance) {
        AIPathRefreshRateRoutine();
        return;
    }
    StopMoving();
    LookAtPointSmoothly(at);
}

// Reserves the EX without starting it. Only the character now being played reacts, and only in
// auto mode. All checks come before the button is disabled, so a rejected press leaves it usable.
// The stock is checked here but not spent; SeekAndDestroyRoutine carries out the reservation.
void AutoModeAI::ExButtonPressed(UI::ChargeExButton* button) {
    Managers::PlayablesManager* manager = Managers::PlayablesManager::get_Instance();
    if (manager == nullptr || manager->get_Playable() != playable.Get() || !isEnabled) return;
    Battle::BombStock* stock = manager->get_BombStock();
    if (stock == nullptr || !stock->CheckEnough(1)) return;
    QuestBattleController* controller = QuestBattleController::get_Instance();
    if (controller != nullptr && controller->get_IsExLock()) return;
    if (button != nullptr) button->set_IsEnabled(false);
    waitingForEx = true;
}

void AutoModeAI::LookAtPointLinear(Vector3 point, float rate) {
    Transform* self = playable->get_transform();
    Vector3 to = point - self->get_position();
    // Height is ignored, so a target on a slope does not tilt the character. A point straight
    // above or below leaves no direction to turn to.
    to.y = 0;
    if (IsZero(to)) return;
    // At a rate of 6 and a frame of 0.02 seconds the turn is at most 0.12 radians, about 6.9
    // degrees.
    const Vector3 forward = Vector3::RotateTowards(self->get_forward(), to, Time::get_deltaTime() * rate, 0);
    // A vertical facing has no yaw to keep.
    if (IsZero(Vector3{forward.x, 0, forward.z})) return;
    const float yaw = Quaternion::LookRotation(forward).get_eulerAngles().y;
    self->set_rotation(Quaternion::Euler(0, yaw, 0));
}

void AutoModeAI::LookAtPointSmoothly(Vector3 point) {
    Transform* self = playable->get_transform();
    Vector3 to = point - self->get_position();
    to.y = 0;
    if (IsZero(to)) return;
    const Quaternion from = Quaternion::Euler(0, self->get_eulerAngles().y, 0);
    const Quaternion goal = Quaternion::Euler(0, Quaternion::LookRotation(to).get_eulerAngles().y, 0);
    // The step is a share of the angle still left, so the turn slows toward its end: with frames
    // of 0.02 seconds the share is 0.16, and 90 degrees shrink by 14.4, then by about 12.1.
    self->set_rotation(Quaternion::Slerp(from, goal, Time::get_deltaTime() * 8.0f));
}

// ---- FriendsAI

void FriendsAI::Start() {
    playable = GetComponent<Playable>();
    autoModeAi = GetComponent<AutoModeAI>();
    playablesManager = Managers::PlayablesManager::get_Instance();
    if (playable) {
        // Takes the friend out of the player's control and hands the character the component that
        // plays it instead.
        playable->IsControllable = false;
        playable->set_AutoModeAI(autoModeAi.Get());
    }
    if (autoModeAi) {
        autoModeAi->set_IsEnabled(true);
        // Replaces the default mode, which is seeking, until the first Update decides.
        autoModeAi->Mode = AutoModeAiMode::FollowLeader;
    }
    enemiesManager = FindManager<Managers::EnemiesManager>("EnemiesManager");
    bossManager = FindManager<Managers::BossManager>("BossManager");
}

// The mode is worked out afresh each frame, so a value set elsewhere does not last. A boss in the
// block is enough to attack, even before the group has found a target; with neither, the starting
// value of following stands.
void FriendsAI::Update() {
    if (!autoModeAi) return;
    const bool enemiesDone = enemiesManager && enemiesManager->AllEnemiesKilled;
    const bool bossesDone = bossManager && bossManager->get_AllBossesHasBeenKilled();
    const bool containBoss = bossManager && bossManager->get_ContainBoss();
    AutoModeAiMode mode = AutoModeAiMode::FollowLeader;
    // Tested first because a cleared block may still report a boss or a group, and the friends
    // should then return to the leader.
    if (enemiesDone && bossesDone) {
        mode = AutoModeAiMode::FollowLeader;
    } else if (EnemyGroupController* group = enemiesManager ? enemiesManager->get_CurrentGroup() : nullptr) {
        if (group->HasFoundTarget || containBoss) mode = AutoModeAiMode::SeekAndDestroy;
    } else if (containBoss) {
        mode = AutoModeAiMode::SeekAndDestroy;
    }
    autoModeAi->Mode = mode;
}

MorvaEngine::Vector3 FriendsAI::GetCharacterPositionOffset() {
    Managers::PlayablesManager* manager =
        playablesManager ? playablesManager.Get() : Managers::PlayablesManager::get_Instance();
    Playable* leader = manager != nullptr ? manager->get_Playable() : nullptr;
    // Without a leader the offset is zero, so the caller needs no check of its own.
    if (leader == nullptr) return Vector3{};
    Transform* t = leader->get_transform();
    const Vector3 f = t->get_forward();
    const Vector3 r = t->get_right();
    // For a leader facing +z with +x to its right, slot 0 is at (2, 0, 1), slot 1 at (-2, 0, 1)
    // and any other index straight ahead at (0, 0, 1). The two side slots are about 2.24 from the
    // leader.
    if (Index == 0) return f + r * 2.0f;
    if (Index == 1) return f - r * 2.0f;
    return f;
}

}  // namespace Vantor::Games::QuestBattle::Characters

// The binding is narrower than the C++ class: members that are public there, such as playable or
// SeekAndDestroyRoutine, are marked private here. Draw, Follower, StopMoving and subscribedToEx
// are not bound at all.
MORVA_BIND(Vantor::Games::QuestBattle::Characters::AutoModeAI) {
    MORVA_PROPERTY(IsEnabled);
    MORVA_FIELD(Mode);
    MORVA_FIELD(isEnabled, managed::FieldAttr::Private);
    MORVA_FIELD(playable, managed::FieldAttr::Private);
    MORVA_FIELD(ai, managed::FieldAttr::Private);
    MORVA_FIELD(playablesManager, managed::FieldAttr::Private);
    MORVA_FIELD(enemiesManager, managed::FieldAttr::Private);
    MORVA_FIELD(boxManager, managed::FieldAttr::Private);
    MORVA_FIELD(bossManager, managed::FieldAttr::Private);
    MORVA_FIELD(eventsManager, managed::FieldAttr::Private);
    MORVA_FIELD(uiController, managed::FieldAttr::Private);
    MORVA_FIELD(friendsAi, managed::FieldAttr::Private);
    MORVA_FIELD(targetDirectionRotation, managed::FieldAttr::Private);
    MORVA_FIELD(closestObject, managed::FieldAttr::Private);
    MORVA_FIELD(aiPathRefreshCount, managed::FieldAttr::Private);
    MORVA_FIELD(waitingForEx, managed::FieldAttr::Private);
    MORVA_FIELD(registeredAttacks, managed::FieldAttr::Private);
    MORVA_FIELD(longestNormalAttackRange, managed::FieldAttr::Private);
    MORVA_FIELD(longestHeavyAttackRange, managed::FieldAttr::Private);
    MORVA_FIELD(longestAttackRange, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(Update);
    MORVA_METHOD(FixedUpdate);
    MORVA_METHOD(RegisterAttackRange);
    MORVA_METHOD(GetLongestNormalAttackRange);
    MORVA_METHOD(GetLongestHeavyAttackRange);
    MORVA_METHOD(GetLongestAttackRange);
    MORVA_METHOD(ExButtonPressed).Params("button");
    MORVA_METHOD(QuestFinished);
    MORVA_METHOD(DeleteExReserve);
    MORVA_METHOD(ExAnimationStart);
    MORVA_METHOD(ExAnimationFinished);
    MORVA_METHOD(IsAbleToContinue, managed::MethodAttr::Private).Params("fromFixedUpdate");
    MORVA_METHOD(SeekAndDestroyRoutine, managed::MethodAttr::Private);
    MORVA_METHOD(FollowLeaderRoutine, managed::MethodAttr::Private);
    MORVA_METHOD(AutoModeMoveToTarget, managed::MethodAttr::Private);
    MORVA_METHOD(AIPathRefreshRateRoutine, managed::MethodAttr::Private);
    MORVA_METHOD(CheckRangeAndExecuteHeavyAttack, managed::MethodAttr::Private).Params("distance");
    MORVA_METHOD(GetAvailableHeavyAttackIndex, managed::MethodAttr::Private);
    MORVA_METHOD(ExecuteHeavyAttackIndex, managed::MethodAttr::Private).Params("index");
    MORVA_METHOD(ExecuteNormalAttack, managed::MethodAttr::Private);
    MORVA_METHOD(RotateCharacterToTargetDirection, managed::MethodAttr::Private);
    MORVA_METHOD(GetClosestObject, managed::MethodAttr::Private).Params("candidates");
    MORVA_METHOD(LookAtPointLinear, managed::MethodAttr::Private).Params("point, rate");
    MORVA_METHOD(LookAtPointSmoothly, managed::MethodAttr::Private).Params("point");
}

// Index is the one field bound without the private attribute; the references that Start fills in
// all carry it.
MORVA_BIND(Vantor::Games::QuestBattle::Characters::FriendsAI) {
    MORVA_FIELD(Index);
    MORVA_FIELD(playable, managed::FieldAttr::Private);
    MORVA_FIELD(autoModeAi, managed::FieldAttr::Private);
    MORVA_FIELD(enemiesManager, managed::FieldAttr::Private);
    MORVA_FIELD(bossManager, managed::FieldAttr::Private);
    MORVA_FIELD(playablesManager, managed::FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(Update);
    MORVA_METHOD(GetCharacterPositionOffset);
}
