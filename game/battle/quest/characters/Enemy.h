#pragma once
// An enemy of the quest battle (bosses derive from it): set from its master row with its brain, gauge and
// pre-decided drops; each frame it tracks the controlled character and runs one of 13 action modes
// (standing, walking up, wandering, the attack's wind-up, the attack, dash, EX skill, flinch, getting up,
// guard, back step, dying, stopped). Its attacks, hit windows and EX sequence, and the damage it takes with
// guard, super armour, death and removal belong to it too.
#include <cstdint>

#include "game/battle/quest/characters/CharaBase.h"
#include "game/battle/quest/characters/EnemyBrain.h"
#include "game/model/PreDrawnDrops.h"

namespace Vantor::Model::Orvels {
class MEnemy;
}
namespace Vantor::Games::QuestBattle::UI {
class GaugeUI;
}
namespace Vantor::Games::QuestBattle {
class EnemyGroupController;
}
namespace Vantor::Games::QuestBattle::Battle {
class DropItem;
class DropCharacter;
class DropSoulpiece;
}  // namespace Vantor::Games::QuestBattle::Battle
namespace Vantor::Games::QuestBattle::Characters {
class BossAiPatternControl;
class BossAiDetails;
class EnemyAI;
class Playable;
}  // namespace Vantor::Games::QuestBattle::Characters

namespace Vantor::Games::QuestBattle::Characters {

class Enemy : public CharaBase {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", Enemy, CharaBase)
  public:
    enum class EnemyActionBaseMode : int32_t {
        Stay = 0,
        Walk = 1,
        Around = 2,
        Ready = 3,
        Beat = 4,
        Dash = 5,
        Ex = 6,
        Damage = 7,
        GetUp = 8,
        Guard = 9,
        BackStep = 10,
        Dead = 11,
        NoMove = 12,
    };
    enum class EnemyActionAiType : int32_t {
        Fighter1 = 1,
        Fighter2 = 2,
        Fighter3 = 3,
        Shooter1 = 101,
        Shooter2 = 102,
        Shooter3 = 103,
    };
    using Mode = EnemyActionBaseMode;
    using EnemyHandler = Pinwale::Action<Enemy*>;
    using EnemyList = System::Collections::Generic::List<Enemy*>;
    using PlayableList = System::Collections::Generic::List<Playable*>;

    static constexpr const char* DefaultGaugePrefabPath = "QuestBattle/UI/EnemyGaugeUI";

    Enemy();

    // The players' side as the enemies see it: the controlled character (their target) and every character
    // their hits may reach. The players' manager publishes them.
    static void SetPlayableTargets(Playable* controlled, PlayableList* targets);
    static Playable* get_targetPlayer();
    static Transform* get_targetPlayableTransform();
    static PlayableList* GetPlayableTargetsList();

    // Set-up, in the enemies manager's order.
    void InitSetFromEnemyModel(Vantor::Model::Orvels::MEnemy* row);
    void SetEnemyStatus();
    // A variation's body texture from the cached bundles, else requested and set when its bundle arrives.
    void SetupTextureVariation(System::String* modelId, System::String* variation);
    // The loaded variation texture as the body material's main texture; logged either way.
    void ReplaceVariationTexture(System::String* path);
    Vantor::Model::PreEnemyDroppedContents get_PreEnemyDroppedContents() const { return preEnemyDroppedContents; }
    void set_PreEnemyDroppedContents(Vantor::Model::PreEnemyDroppedContents value);
    Vantor::Model::PreDroppedSoulpieces get_PreDroppedSoulpieces() const { return preDroppedSoulpieces; }
    void set_PreDroppedSoulpieces(Vantor::Model::PreDroppedSoulpieces value);
    void Initialize();
    void StartEnemyBossCommon();
    void SetGaugeUI();
    void ShiftToHasFoundTarget();

    // Engine messages.
    virtual void Awake();
    virtual void Start();
    virtual void Update();
    virtual void StopEnemy();
    virtual void FixedUpdate();
    Vantor::Common::CharacterElementType GetCharacterElementType() override;

    // Modes.
    EnemyActionBaseMode get_ActionMode() const { return _mode; }
    void set_ActionMode(EnemyActionBaseMode mode);
    bool get_CheckIsCurrentModeFirst();
    void ActionModeShiftCheck();
    void UpdateActionIntervalLeftTime();
    void UpdateBeatCoolTime();
    void ShiftToStayAction();
    void UnStopEnemy();
    void StayRoutine();
    void WalkRoutine();
    void AroundRoutine();
    void NoMoveRoutine();

    // Movement.
    void SmoothTurning(Vector3 direction, float rate);
    void LookAtPointLinear(Vector3 point);
    void LookAtTargetRoutine(Transform* target);
    void LookAtPointSmoothly(Vector3 point);
    float GetAngleFromTarget(Transform* target);
    void NururiControl();
    // The separation step over the given enemies (the enemies manager's list).
    void NururiControl(EnemyList* enemies);
    void LockPhysicsMove();
    void UnlockPhysicsMove();
    void HiddingStart(bool withEffect);
    void HiddingRelease(bool withEffect);
    void DebugGuideRingCreate() {}
    void StartAnimationToAttackReadyN() {}

    // Attacks.
    void SetEnemyAttackInfo();
    void ActionShiftCheckToAttack();
    void AttackStartAiControl();
    void RandomizeAttackActionForZakoEnemy();
    void RandomizeAttackActionForCharaBoss();
    void RandomizeAttackActionForZakoBoss();
    void StartAttackAnimation(System::String* state);
    void StartAttackSettings();
    void ChainNormalAttackForCharaBoss();
    void ReadyRoutine();
    void BeatRoutine();
    void DashRoutine();
    void BackStepRoutine();
    void ExRoutine();
    void CheckCollisionRoutine();
    // The hit shapes over the given characters (the players' manager's target list).
    void CheckCollisionRoutine(PlayableList* targets);
    void OnStartedHitJudge(MorvaEngine::AnimationEvent* e) override;
    void OnFinishedHitJudge(MorvaEngine::AnimationEvent* e) override;
    void OnFinishedInput(MorvaEngine::AnimationEvent* e) override;
    void OnShootingTime();
    void OnExPreActionFinished(MorvaEngine::AnimationEvent* e) override;
    void OnExFinished() override;
    static void ChangeCullingMaskForEnemy(GameObject* skill);

    // Damage, guard, death and removal.
    void GetDamage(Battle::Attack attack);
    bool CurrentSuperArmor(bool normalAttack);
    void StartDamageAction(float normalizedTime);
    void StepBack(Vector3 direction);
    void DamageRoutine();
    void GetUpRoutine();
    void GuardRoutine();
    void DeadRoutine();
    void DyingStart();
    void DestroyEnemy() { DyingStart(); }
    void DestroyAndShowDefaultEffectEnemy();
    void DestroyAndShowEffectDuz();
    void TwinkleComplete();

    Vantor::Model::Orvels::MEnemy* get_EnemyModel() const { return enemyInfo; }
    // The group the enemies manager put it in; none for a free or boss enemy.
    QuestBattle::EnemyGroupController* get_EnemyGroupController() const { return enemyGroupController.Get(); }
    void set_EnemyGroupController(QuestBattle::EnemyGroupController* value) { enemyGroupController = value; }
    bool get_IsBoeeTypeEnemy() const;
    int32_t get_CoinsAmount() const { return CoinsAmount; }
    void set_CoinsAmount(int32_t value) { CoinsAmount = value; }
    bool get_isDuz() const { return isDuz; }
    void set_isDuz(bool value) { isDuz = value; }
    EnemyBrain* get_Brain() const { return brain; }
    // The path follower's speed (row movement speed x 0.01), which the modes move at.
    float get_AiSpeed() const { return aiSpeed; }

    EnemyHandler* OnDead = nullptr;
    EnemyHandler* OnFinishedFalling = nullptr;
    EnemyHandler* OnDestroyed = nullptr;
    Vantor::Model::PreEnemyDroppedContents preEnemyDroppedContents{};
    Vantor::Model::PreDroppedSoulpieces preDroppedSoulpieces{};
    managed::Ref<CharaBase> AttackerStock;
    managed::Ref<QuestBattle::EnemyGroupController> enemyGroupController;
    Vantor::Model::Orvels::MEnemy* enemyInfo = nullptr;
    EnemyBrain* brain = nullptr;
    bool IsTargetable = true;
    bool IsHasFoundTarget = false;
    System::String* gaugePrefabPath = nullptr;
    System::String* gaugeLabel = nullptr;
    managed::Ref<UI::GaugeUI> gaugeUI;
    float stunnedTimeNormal = 0;
    float stunnedTimeStrong = 0;
    bool isDestroyable = true;
    float delayBeforeTwinkle = 0;
    bool isSuperArmor = false;
    float targetSeekingProgress = 1.5f;
    float targetSeekingRefreshRate = 1.5f;
    float targetSeekingRefreshRateExtra = 0;
    Vector3 targetDirectionRotation{};
    int32_t stateAttack = 0, stateImpulseDamage = 0, stateLaying_L = 0, stateGetUp = 0, stateDead_L = 0;
    int32_t stateAttack1Ready = 0, stateAttack1ReadyLoop = 0, stateAttack2Ready = 0, stateAttack2ReadyLoop = 0;
    int32_t stateAttack3Ready = 0, stateAttack3ReadyLoop = 0, stateGuard = 0, stateBackStep = 0;
    float distanceReflectionRate = 1.0f;
    float stunnedTimeLeft = 0;
    bool isOnsideInto = false;
    float turningSpeed = 5.0f;
    managed::Ref<Transform> gaugesContainer;
    managed::Ref<GameObject> gaugeUIInstance;
    float actionIntervalTimeLeft = 0;
    float beatActionCoolTime = 0;
    bool isAttackReadyFlash = false;
    bool hasSentFinishedFallingEvent = false;
    EnemyActionBaseMode _mode = EnemyActionBaseMode::Stay;
    EnemyActionBaseMode beforeEnamyActionMode = EnemyActionBaseMode::Stay;
    float findPathCoolTimeLeft = 0;
    float attackReadyTimeLeft = 0;
    float urouroDirection = 0;
    Vector3 urouroVec{};
    bool isCurrentModeFirstAction = false;
    float modeTimeCount = 0;
    bool poppedCircleSmork = false;
    BossAiPatternControl* bossAiPatternControl = nullptr;
    BossAiDetails* currentBapmForBoss = nullptr;
    int32_t comboAttackIndex = 0;
    EnemyBrain::RangeAndAttack* currentRAAforZako = nullptr;
    int32_t CoinsAmount = 0;
    bool isDuz = false;
    Battle::DropItem* DropItem = nullptr;
    Battle::DropCharacter* DropCharacter = nullptr;
    Battle::DropSoulpiece* DropSoulpiece = nullptr;
    managed::Ref<EnemyAI> ai;
    // The path follower's speed (also handed to it) and switch; the modes move at this speed.
    float aiSpeed = 0;
    bool aiActive = false;

  protected:
    // Whether the motion setting has a state of that short name.
    bool HasState(System::String* state) const;
    void PlayState(System::String* state, float normalizedTime);
    void SetAiActive(bool active);
};

// Inside the namespace, so the class list finds the bindings of the nested enumerations by argument lookup.
MORVA_ENUM_NAMED("Vantor.Games.QuestBattle.Characters", Enemy::EnemyActionBaseMode, "Enemy/EnemyActionBaseMode", Stay,
                 Walk, Around, Ready, Beat, Dash, Ex, Damage, GetUp, Guard, BackStep, Dead, NoMove)
MORVA_ENUM_NAMED("Vantor.Games.QuestBattle.Characters", Enemy::EnemyActionAiType, "Enemy/EnemyActionAiType", Fighter1,
                 Fighter2, Fighter3, Shooter1, Shooter2, Shooter3)

}  // namespace Vantor::Games::QuestBattle::Characters
