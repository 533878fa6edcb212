#pragma once
// Automatic play of a party character and the friends' AI. With the HUD's auto button on, the controlled
// character seeks the nearest enemy or box along a path, picks normal or heavy attacks by range and cool
// time and runs an EX the player reserved; friends always play this way, switching between following the
// leader and attacking, each in its own slot beside the leader.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class GameObject;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Managers {
class BossManager;
class BoxManager;
class EnemiesManager;
class EventsManager;
class PlayablesManager;
}  // namespace Vantor::Managers
namespace Vantor::Games::QuestBattle::UI {
class ChargeExButton;
class UIController;
}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::QuestBattle::Characters {

class Playable;
class PlayableAI;
class FriendsAI;

enum class AutoModeAiMode : int32_t { FollowLeader = 0, SeekAndDestroy = 1 };
MORVA_ENUM("Vantor.Games.QuestBattle.Characters", AutoModeAiMode, FollowLeader, SeekAndDestroy)

class AutoModeAI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", AutoModeAI, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using GameObject = MorvaEngine::GameObject;
    using GameObjectList = System::Collections::Generic::List<GameObject*>;

    static constexpr float LowestHpHealPercentage = 80.0f;
    static constexpr float MaxAttackDistance = 10.0f;
    static constexpr float MinHeavyAttackRange = 3.0f;
    static constexpr float PathRefreshRate = 0.5f;
    static constexpr float LeaderStopDistance = 2.0f;
    static constexpr float TopSpeed = 8.0f;

    // The draws of the attack choice: a value in [0, count). The engine's random by default; tests that need
    // a known sequence put their own here.
    using DrawFunction = int32_t (*)(int32_t count);
    static DrawFunction Draw;

    bool get_IsEnabled() const { return isEnabled; }
    // Mirrored into the path follower; switching on asks for a path, stands the character still and drops a
    // reserved EX.
    void set_IsEnabled(bool value);

    void Start();
    void OnEnable();
    void Update();
    void FixedUpdate();

    // Only once the character has a normal attack: the first normal attack's range, the heavy attacks'
    // longest (at least 3) and the larger of the two capped at 10.
    void RegisterAttackRange();
    float GetLongestNormalAttackRange() const { return longestNormalAttackRange; }
    float GetLongestHeavyAttackRange() const { return longestHeavyAttackRange; }
    float GetLongestAttackRange() const { return longestAttackRange; }

    void ExButtonPressed(UI::ChargeExButton* button);
    void QuestFinished() { waitingForEx = false; }
    void DeleteExReserve() { waitingForEx = false; }
    void ExAnimationStart() { waitingForEx = false; }
    void ExAnimationFinished() { waitingForEx = false; }

    bool IsAbleToContinue(bool fromFixedUpdate);
    void SeekAndDestroyRoutine();
    void FollowLeaderRoutine();
    void AutoModeMoveToTarget();
    void AIPathRefreshRateRoutine();
    // A heavy attack chosen by a draw of its index: false when that one is missing, cooling down or out of
    // range (a healing one ignores the range and needs HP below 80 %).
    bool CheckRangeAndExecuteHeavyAttack(float distance);
    // -1 when the drawn index has no cool time or is still charging.
    int32_t GetAvailableHeavyAttackIndex();
    bool ExecuteHeavyAttackIndex(int32_t index);
    bool ExecuteNormalAttack();
    void RotateCharacterToTargetDirection();
    // The nearest of the candidates from the character (absent ones skipped, the first of equals kept).
    GameObject* GetClosestObject(GameObjectList* candidates);
    // Turn toward the point by at most frame time x rate radians, keeping only the yaw.
    void LookAtPointLinear(Vector3 point, float rate);
    // Yaw only, a spherical step of frame time x 8 from the old facing to the new.
    void LookAtPointSmoothly(Vector3 point);

    AutoModeAiMode Mode = AutoModeAiMode::SeekAndDestroy;
    bool isEnabled = false;
    managed::Ref<Playable> playable;
    managed::Ref<PlayableAI> ai;
    managed::Ref<Managers::PlayablesManager> playablesManager;
    managed::Ref<Managers::EnemiesManager> enemiesManager;
    managed::Ref<Managers::BoxManager> boxManager;
    managed::Ref<Managers::BossManager> bossManager;
    managed::Ref<Managers::EventsManager> eventsManager;
    managed::Ref<UI::UIController> uiController;
    managed::Ref<FriendsAI> friendsAi;
    Vector3 targetDirectionRotation{};
    managed::Ref<GameObject> closestObject;
    float aiPathRefreshCount = 0;
    bool waitingForEx = false;
    bool registeredAttacks = false;
    float longestNormalAttackRange = 3.0f;
    float longestHeavyAttackRange = 3.0f;
    float longestAttackRange = 3.0f;

    // The path follower: the character's, else the one on this object.
    PlayableAI* Follower();

  private:
    void StopMoving();
    bool subscribedToEx = false;
};

class FriendsAI : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", FriendsAI, MorvaEngine::MonoBehaviour)
  public:
    void Start();
    // Attacking while the group in play has found the party or the block holds a boss, following otherwise.
    void Update();
    // From the leader's facing: slot 0 ahead and to the right, slot 1 ahead and to the left.
    MorvaEngine::Vector3 GetCharacterPositionOffset();

    int32_t Index = 0;
    managed::Ref<Playable> playable;
    managed::Ref<AutoModeAI> autoModeAi;
    managed::Ref<Managers::EnemiesManager> enemiesManager;
    managed::Ref<Managers::BossManager> bossManager;
    managed::Ref<Managers::PlayablesManager> playablesManager;
};

}  // namespace Vantor::Games::QuestBattle::Characters
