#pragma once
// A character of the player's party in the quest battle: assembled from the player's character and its
// master rows (status with the soul-tree bonuses, the five attack groups, the chained-dash allowance, the
// dash charge attack), its frame, late and fixed steps, movement, turning, dash, normal, heavy and EX
// attacks with the EX presentation, control taken away and given back, damage, its own melee hits,
// healing, revival and the resume snapshot.
#include <cstdint>

#include "game/battle/quest/characters/CharaBase.h"

namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}
namespace Vantor::Model {
class CharacterModel;
}
namespace Vantor::Model::Orvels {
class MCharacterAttack;
}
namespace Vantor::Games::QuestBattle {
class EnhanceData;
}
namespace Vantor::Games::QuestBattle::Battle {
class CoolTime;
}
namespace Vantor::Games::QuestBattle::UI {
class GaugeUI;
class FriendName;
}  // namespace Vantor::Games::QuestBattle::UI

namespace Vantor::Games::QuestBattle::Characters {

class PlayableAI;
class AutoModeAI;

enum class DashType : int32_t { Normal = 0, Skelto = 1, Halvin = 2, Mordel = 3, CommonDash = 4 };
MORVA_ENUM("Vantor.Games.QuestBattle.Characters", DashType, Normal, Skelto, Halvin, Mordel, CommonDash)

class Playable : public CharaBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", Playable, CharaBase)
  public:
    using PlayableList = System::Collections::Generic::List<Playable*>;
    using AttackRowList = System::Collections::Generic::List<Vantor::Model::Orvels::MCharacterAttack*>;
    using Snapshot = System::Collections::Generic::Dictionary<System::String*, System::Object*>;

    static constexpr float StepBackRadius = 2.5f;
    static constexpr const char* KeyAtkAdjustRate = "atk_adjust_rate";
    static constexpr const char* KeyDefAdjustRate = "def_adjust_rate";
    static constexpr const char* KeyHp = "hp";
    static constexpr const char* KeyStateEffect = "state_effect";
    static constexpr int32_t DashChargeAttackCollisionId = 360275;
    static constexpr float DashMovingTime = 0.2f;
    static constexpr float DashTime = 0.5f;
    static constexpr float ExSkipWaitTime = 0.3f;
    static constexpr float RecoveryInvincibleTime = 3.0f;

    Playable();

    // Set-up, in the creators' order.
    void Awake();
    void Start();
    // The dash style the master names; Normal for a text that names none.
    static Characters::DashType ParseDashType(System::String* text);
    void SetCharacterStatus(int32_t index);
    // One query for the five groups' attacks and one for their hit areas.
    void RegisterAllAttacks();
    void RegisterAttack(AttackRowList* rows, System::String* name, AttackList* target,
                        Battle::AttackButtonType buttonType, Vantor::Model::Orvels::MCharacter* master);
    void SetAvailableMotions();
    void CharacterUniqueStatusSet();
    void CreateFriendGaugeUI();
    void CharacterHasChanged();
    void SetChainDashAbleNum(int32_t number) { chainDashAbleNum = number; }
    void PlayAnimation(System::String* state, float transition);
    Vantor::Common::CharacterElementType GetCharacterElementType() override;

    // Frame, late and fixed steps.
    void Update();
    void LateUpdate();
    void FixedUpdate();

    // Movement, turning, dash and attacks.
    void SetMovingDirection(Vector3 direction) { MovingDirection = direction; }
    void Rotate();
    void Move(Vector3 direction);
    bool DashStart(Vector3 direction);
    void DashRoutine();
    bool NormalAttack();
    bool Attack(bool heavy, int32_t index);
    bool HeavyAttack(int32_t number);
    void AutoTurningOnAttack(Vector3 direction);
    GameObject* AutoAttackTuraningTarget();
    bool StartExAttack();
    void CancelExPreAction();
    void OnExPreActionFinished(MorvaEngine::AnimationEvent* e) override;
    void OnExFinished() override;
    void StopCharacter(System::String* state, float transition);
    void UnstopCharacter();
    void SetShootingAttack(GameObject* shot, const Battle::Attack& attack);

    // Damage, melee hits, healing, revival and the snapshot.
    void GetDamage(Battle::Attack attack);
    // The soul-tree bonus notice for this character's master record (nothing without the notice container).
    void PushEnhanceNotice(EnhanceData* data);
    void CheckCollisionRoutine();
    // The shape filter over the candidates, then the hit-once filter of this hit window.
    GameObjectList* IsEligibleAsTarget(GameObjectList* candidates);
    float GetAngleFromTarget(Transform* target);
    void ShiftToDamageAction(float startTime);
    void StunnedRoutine();
    void Heal();
    void HealMySelf();
    void HealAllCharacters();
    void GetHealing(Battle::Attack attack);
    void ReviveCharacter();
    void StartRecoveryInvincible();
    Snapshot* ToDictionary();
    // False, with the character as it was, when an entry does not read.
    bool Resume(Snapshot* data);

    // The component on the object when none was handed over.
    AutoModeAI* get_AutoModeAI();
    void set_AutoModeAI(AutoModeAI* value) { autoModeAI = value; }
    GameObject* get_TargetEnemy() const { return closestEnemy.Get(); }
    GameObject* get_TargetBox() const { return closestBoxObject.Get(); }

    System::Action* OnDead = nullptr;
    System::Action* OnStartMoving = nullptr;
    System::Action* OnStopMoving = nullptr;
    System::Action* OnStartDash = nullptr;
    bool IsEnabled = true;
    float MovingSpeed = 8.0f;
    Vantor::Model::CharacterModel* CharacterModel = nullptr;
    managed::Ptr<PlayableList> Playables;
    managed::Ptr<PlayableList> Friends;
    managed::Ref<UI::FriendName> FriendName;
    int32_t prevStateHash = 0;
    bool didHitEnemy = false;
    bool wasInTransition = false;
    float stunnedTime = 0.6f;
    float stunnedCount = 0;
    float dashTimeCount = 0;
    float exDebugCount = 0;
    bool IsFriend = false;
    bool IsControllable = true;
    Vector3 MovingDirection{};
    float Speed = 0;
    Battle::CoolTime* CoolTime = nullptr;
    Characters::DashType DashType = Characters::DashType::Normal;
    Vector3 beforePosition{};
    managed::Ref<GameObject> closestEnemy;
    managed::Ref<GameObject> closestBoxObject;
    Battle::Attack dashChargeAttack{};
    managed::Ref<UI::GaugeUI> friendGaugeUI;
    managed::Ref<PlayableAI> ai;
    managed::Ref<AutoModeAI> autoModeAI;
    int32_t chainDashNum = 0;
    int32_t chainDashAbleNum = 1;
    System::String* charaIdsMultiDash = nullptr;

  private:
    // The player controller and the HUD follow a player's own character being stopped and given back.
    void SetPlayerControl(bool on);
    // The part of the cut-in's end that does not depend on the cut-in (also run at once without one).
    void FinishExPreAction();
    // The players' manager's normal shader back on the model.
    void RestoreToonShader();
    void HitTargets(GameObjectList* targets);
};

}  // namespace Vantor::Games::QuestBattle::Characters
