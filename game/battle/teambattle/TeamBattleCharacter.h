#pragma once
// The fighter of a team battle: the shared battle character with a side and a team, a spinning foot
// ring, an AI controller, a target, ex skills paid with the side's soul bombs and filmed with the
// cameras switched, no friendly fire, strong hits knocking back six times their weight, the map's
// limits, and removal 2.5 s after death. The factory builds one from a start record's fighter.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/common/Character.h"
#include "game/battle/teambattle/Constants.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"

namespace MorvaEngine {
class Material;
class MeshRenderer;
}  // namespace MorvaEngine
namespace Vantor::Model {
class CharacterModel;
class TeamBattleCharacterModel;
}  // namespace Vantor::Model
namespace Vantor::Games::TeamBattleCore::AI {
class AiController;
}

namespace Vantor::Games::TeamBattleCore::Character {

class Team;
class CharacterCircle;
using Common::MapObject;
using Common::MapObjectType;
using Common::Character::StateType;
using MorvaEngine::AnimationEvent;
using MorvaEngine::Vector3;

class Character : public Common::Character::Character {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Character", Character, Common::Character::Character)
  public:
    using Base = Common::Character::Character;
    using CollidedAttackEvent = Pinwale::Action<Character*, bool>;
    using StatusEffectEvent = Pinwale::Action<Common::Character::Status::StatusEffectType>;

    Character();

    // Overrides of the shared core, in its slot order.
    MapObjectType get_MapObjectType() override { return MapObjectType::TeamBattleCharacter; }
    MapObjectList* FindAttackTargetList() override;
    void OnCollisionAttack(AttackAction* attackAction) override;
    void OnSuccessCollision(AttackAction* attackAction, MapObject* collision) override;
    void Awake() override { Base::Awake(); }
    void Update() override;
    void FixedUpdate() override { Base::FixedUpdate(); }
    bool get_CanUseExSkill() override;
    bool Run(float factor, Vector3 direction, bool lookAtDirection) override;
    bool NormalAttack(System::Action* onSucceed, System::Action* onCompleted) override;
    bool HeavyAttack(int32_t no, System::Action* onSucceed, System::Action* onCompleted) override;
    void Damage(DamageInfoDetail* detail, bool isFlash) override;
    void HealForTeam(int32_t heal, bool isRecovery) override;
    void ShowMeshRenderer() override;
    void HideMeshRenderer() override;
    void OnSound(AnimationEvent* e) override;
    void OnExFinished(AnimationEvent* e) override { Base::OnExFinished(e); }
    void OnExPreActionFinished(AnimationEvent* e) override;
    void DeadHp(int32_t current, int32_t max) override;
    // The team battle's dash: the shared one at the tuning's dash speed.
    virtual bool Dash(Vector3 direction, bool lookAtDirection, System::Action* onCompleted);
    using Base::Dash;

    void SetUp(MotionSetting* setting, Model::TeamBattleCharacterModel* teamBattleModel, Team* team, bool isMine,
               bool isLeader, BattleTactics tactics);
    using Base::SetUp;
    void StartBattle();
    void EndBattle();
    // Forced unless the character is dead.
    bool StartExSkill(System::Action* onStarted, System::Action* onCompleted);
    using Base::StartExSkill;
    void OnClickThumnail(Model::CharacterModel* characterModel);
    void LookAtTarget();
    // The map limits, unless an ex skill is running or its cut-in plays.
    void ClampToMapLimits();
    // Hidden at once; the object goes 2.5 s later (real time) while IsDisappear holds then.
    void Disappear(float delay);
    void BroadcastExSkillCutInStart();
    void BroadcastExSkillCutInEnd();
    static void ChangeMainCameraEnabled(bool on);
    static void ChangeUiCameraEnable(bool on);

    Model::CharacterModel* get_Model() const { return model; }
    BattleTactics get_Tactics() const { return tactics; }
    bool get_IsMine() const { return isMine; }
    bool get_IsLeader() const { return isLeader; }
    Team* get_OwnTeam() const { return ownTeam.Get(); }
    CharacterCircle* get_FootCircle() const { return footCircle.Get(); }
    MapObject* get_Target() const { return Target.Get(); }
    void set_Target(MapObject* target) { Target = target; }
    bool get_IsDisappear() const { return IsDisappear; }
    void set_IsDisappear(bool v) { IsDisappear = v; }
    AI::AiController* get_AiController() const { return AiController.Get(); }
    void set_AiController(AI::AiController* controller) { AiController = controller; }
    void add_OnCollidedAttack(CollidedAttackEvent* handler);
    void add_OnStartStatusEffect(StatusEffectEvent* handler);
    void add_OnFinishStatusEffect(System::Action* handler);
    void add_OnDead(DeadHandler* handler);

    Model::CharacterModel* model = nullptr;
    BattleTactics tactics = BattleTactics::Attack;
    bool isMine = true;
    bool isLeader = false;
    managed::Ref<CharacterCircle> footCircle;
    managed::Ref<Team> ownTeam;
    managed::Ptr<CollidedAttackEvent> OnCollidedAttack;
    managed::Ptr<StatusEffectEvent> OnStartStatusEffect;
    managed::Ptr<System::Action> OnFinishStatusEffect;
    bool IsDisappear = true;
    managed::Ptr<AI::AiController> AiController;
    managed::Ref<MapObject> Target;

  private:
    void OnExSkillStarted(System::Action* onStarted);
    void OnExSkillCompleted(System::Action* onCompleted);
    void RestoreSideLayer();
    void RaiseFinishStatusEffect();
};

// The ring under a fighter's feet, blue for the player's side and red for the opponent's.
class CharacterCircle : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Character", CharacterCircle, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* PrefabPath = "Default/Prefabs/TeamBattle/Core/CharacterCircle";
    static constexpr float Scaling = 1.5f;

    static CharacterCircle* Create(Character* character, bool isMine);
    void Awake();
    void Update();
    void Show();
    void Hide();
    MorvaEngine::Color get_Color() const { return color; }
    void set_Color(MorvaEngine::Color value);

    managed::Ref<MorvaEngine::MeshRenderer> renderer;
    managed::Ref<MorvaEngine::Material> material;
    MorvaEngine::Color color = MorvaEngine::Color::get_white();
    float VelocityRotationY = 0;
};

class CharacterFactory : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Character", CharacterFactory, System::Object)
  public:
    static Character* Create(Model::TeamBattleCharacterModel* model, Team* team, bool isMine, bool isLeader,
                             BattleTactics tactics);
};

}  // namespace Vantor::Games::TeamBattleCore::Character
