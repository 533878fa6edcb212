#pragma once
// The component base of every quest-battle character (the player's characters and the enemies): model,
// animator and bones, state hashes, the attack cycle's flags, layers, invincibility and velocities; the
// model set-up, the frame and fixed-step base steps (root motion from the model's center node, death
// completion, animator speed, walking dust, velocity decay, bad-status ticks, buff end), the evade and hide
// layer switches, knock-back, the status and debug operations and the melee hit tests.
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "game/battle/quest/Attack.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {
class AnimationEvent;
class GameObject;
class Shader;
class SkinnedMeshRenderer;
class Transform;
struct Ray;
}  // namespace MorvaEngine
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Common {
enum class CharacterElementType : int32_t;
}
namespace Vantor::Model::Orvels {
class MCharacter;
}
namespace Vantor::Games::QuestBattle::Animations {
class MotionSetting;
}
namespace Vantor::Games::QuestBattle::UI {
class CharacterStatus;
}
namespace Vantor::Games::QuestBattle::Utils {
class DamageInfoDetail;
}

namespace Vantor::Games::QuestBattle::Characters {

class CharaBase : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.QuestBattle.Characters", CharaBase, MorvaEngine::MonoBehaviour)
  public:
    using Vector3 = MorvaEngine::Vector3;
    using Transform = MorvaEngine::Transform;
    using GameObject = MorvaEngine::GameObject;
    using AttackList = System::Collections::Generic::List<Battle::Attack>;
    using GameObjectList = System::Collections::Generic::List<GameObject*>;

    static constexpr const char* DamagePrefabPath = "QuestBattle/UI/DamageUI";
    static constexpr const char* PlayableChangeEffectPrefabPath = "Effects/Game/Common/Battle/FX_CMN/FX_CMN_010";
    static constexpr float KnockBackBasePower = 6.0f;

    // The map's layer numbers. The map manager sets them when it starts; until then they are -1.
    struct MapLayers {
        int32_t Playable = -1;
        int32_t Enemy = -1;
        int32_t Evade = -1;
        int32_t Invisible = -1;
        int32_t Default = -1;
        int32_t Box = -1;  // the map boxes (projectiles break them)
    };
    static void SetMapLayers(const MapLayers& layers);
    static const MapLayers& GetMapLayers();

    CharaBase();

    // Set-up, in the managers' order.
    void BaseResourceSetup(Animations::MotionSetting* setting);
    void BaseCommonSetup();

    // Steps the derived classes call.
    void BaseUpdate(float rootMotionRate);
    void BaseFixedUpdate();
    void InvincibleRoutine();
    // The root-motion part of the frame step: the center node's local motion since the previous frame of
    // the same state, turned by the character's rotation; always records the node and the state.
    void ApplyRootMotion(int32_t currentStateHash, bool inTransition, float rootMotionRate);

    // Animator queries on layer 0.
    MorvaEngine::AnimatorStateInfo get_CurrentBaseState();
    MorvaEngine::AnimatorStateInfo get_NextBaseState();
    bool get_IsInTransitionCurrentAnimator();
    bool CheckCurrentBaseState(int32_t hash);
    bool CheckCurrentBaseStateIdleOrRunNonTransition();
    // The short state name of a hash; empty for one that is none of the states.
    System::String* HashToStateName(int32_t hash) const;
    void SetAnimatorStateRunning(bool running);

    // Layers and visibility.
    void HideMeshRenderer();
    void EmergeMeshRenderer();
    void ShiftToEvade();
    void BackFromEvade();
    bool get_IsMyLayer();
    bool get_IsEvadeLayer();
    int32_t get_MyLayer() const { return myLayer; }

    // Combat.
    void ClearAttackHitState();
    void SetKnockBackVelocity(Vector3 direction, float power);
    void LookAtPoint(Vector3 point);
    void AttackConfuseRandomDirection();
    Vector3 GetPosForHitEffect(Vector3 attackerPosition);
    void CreateDamageUI(Utils::DamageInfoDetail* detail);
    void UpdateBadStatus();
    bool get_IsInvincible() const { return invincibleCount > 0; }

    // Status and debug operations.
    void AddEx();
    void ExLimitBreak();
    void RecoveryAbsorb(int32_t amount);
    void RecoveryFull();
    void SetHp(int32_t hp);
    void UltraPowerUp(float rate);
    void UltraPowerDown();
    void UltraDefenceUp();
    void ClearPowerUps();
    void SetInputLock() { IsInputLock = true; }

    // Hit tests: plain geometry on the character's transforms.
    static bool CheckHitShapeBelt(Transform* attacker, Transform* target, float width);
    static bool CheckHitShapeTail(Transform* target, Vector3 from, Vector3 to, float width);
    static bool CheckBeltHitRect(Transform* attacker, Vector3 targetPosition, float width, float length);
    static float DistanceToLine(MorvaEngine::Ray ray, Vector3 point);

    // Bones by name; the character's own transform when the model lacks one.
    Transform* get_NodeSpine_01();
    Transform* get_NodeSpine_02();
    Transform* get_NodeHead();
    Transform* get_NodeHip();
    AttackList* get_AllNormalAttacks() const { return allNormalAttacks.Get(); }
    AttackList* get_AllHeavyAttacks() const { return allHeavyAttacks.Get(); }
    AttackList* get_AllExAttacks() const { return allExAttacks.Get(); }
    Vector3 get_ExMoveDif() const { return exMoveEndPoint - exMoveStartPoint; }

    // Animation events.
    void OnStartedInput(MorvaEngine::AnimationEvent* e);
    void OnChangedFace(MorvaEngine::AnimationEvent* e);
    // A projectile attack in progress first takes its unique hit effect and sound from the string.
    void OnEffect(MorvaEngine::AnimationEvent* e);
    // An effect string of fewer than 3 fields shows nothing; 3 to 8 fields, or a field that does not
    // read, stops with its error before anything is loaded.
    void DisplayEffectFromString(System::String* text);
    // The effect flies as a projectile with its own copy of the attack (the option: drawn as a laser).
    void ShootBullet(GameObject* effect, Battle::Attack attack, bool isLaser);
    // A sound string of three fields plays when its state's motion setting has it at this time (a voice
    // turns to face 3).
    void OnSound(MorvaEngine::AnimationEvent* e);
    // Whether a sound event belongs to the playing states: the current one, and while blending also the
    // next (only Dead when blending into Dead); any state outside the list passes.
    bool IsSoundOfPlayingStates(System::String* soundName, float time, int32_t current, int32_t next,
                                bool inTransition);

    // Body flashes: the outline and emission colours of the model's materials, decaying each frame.
    void StartDamageBodyFlash() { damageBodyColorIntensity = 1; }
    void StartOutlineFlash() { outlineFlashColorIntensity = 1; }
    void SetAdditveBodyColorOnAttackStart();
    void BodyFlashColorRoutine();

    // EX presentation: the EX model and cut-in name, the cut-in that stops game time while the character
    // waits out of the map, and its end.
    void SetExResourceParam(Vantor::Model::Orvels::MCharacter* master, GameObject* exModel, bool isExCharaShift,
                            Animations::MotionSetting* exSetting);
    // Null when no cut-in can be made: the character is back where it stood and the time scale unchanged.
    GameObject* ExCreateWithPositionControl();
    void ExFinishWithPositionControl();
    // The map's main camera off while an EX cut-in shows (its own cameras draw it), and on again after.
    static void DisableMainCameraForEx();
    static void RecoveryMainCameraForEx();
    // The block's real-time light, off during a player's EX cut-in.
    static void SetRealTimeLightEnabled(bool enabled);
    // With a separate EX model: it shows in the players' manager's EX shader while the main mesh hides, and
    // goes again with the change effect and sound.
    void DisableMainCharaObj();
    void RecoveryMainCharaObj();
    // The EX model's material back on the players' manager's normal shader.
    void RecoveryExCharacterShader();
    // The model's material on the shader; a scene without the shader keeps the material's own.
    void SetCharacterShader(MorvaEngine::Shader* shader);
    // Where a ray ahead (from 1 above the feet, the default layer only) meets something, at own height;
    // else the point `length` ahead.
    Vector3 GetForwardRayHitPoint(float length);

    // Faces and the buff and attached effects.
    void ChangeFace(int32_t index);
    void CheckFaceMotion();
    void DeleteCurrentBuffEffect();
    void EraseKeepableFxs();
    void GetTimeOnExPreActionFinished();

    // Overridden by the derived classes; the animation-event bodies come with the event handlers.
    virtual void OnFinishedInput(MorvaEngine::AnimationEvent* e);
    virtual void OnStartedHitJudge(MorvaEngine::AnimationEvent* e);
    virtual Vantor::Common::CharacterElementType GetCharacterElementType();
    virtual void OnFinishedHitJudge(MorvaEngine::AnimationEvent* e);
    virtual void OnExPreActionFinished(MorvaEngine::AnimationEvent*) {}
    virtual void OnExFinished() {}

    managed::Ptr<UI::CharacterStatus> CharacterStatus;
    System::Action* OnExAnimationStart = nullptr;
    System::Action* OnExAnimationFinished = nullptr;
    int32_t stateAttack1 = 0, stateAttack2 = 0, stateAttack3 = 0, stateAttack4 = 0;
    int32_t stateSp1 = 0, stateSp2 = 0, stateSp3 = 0;
    int32_t stateIdle = 0, stateRun = 0, stateClear = 0, stateDash = 0, stateDamage = 0, stateDamage2 = 0;
    int32_t stateDead = 0, stateSkill = 0;
    bool isCompleteStart = false;
    bool isPlayableSide = false;
    managed::Ref<Transform> CenterNode;
    managed::Ref<MorvaEngine::SkinnedMeshRenderer> MeshRenderer;
    Vector3 centerNodePosBefore{};
    managed::Ref<Transform> nodeSpine_01;
    managed::Ref<Transform> nodeSpine_02;
    managed::Ref<Transform> nodeHead;
    managed::Ref<Transform> nodeHip;
    managed::Ref<Transform> effectRootNode;
    managed::Ref<GameObject> currentBuffEffect;
    managed::Ref<MorvaEngine::Animator> animator;
    managed::Ref<MorvaEngine::Animator> baseAnimator;
    int32_t beforeAnimationStateHash = 0;
    managed::Ref<Transform> modelTrn;
    int32_t renderlerObjDefaultLayer = -1;
    managed::Ptr<Animations::MotionSetting> _setting;
    managed::Ptr<Animations::MotionSetting> ex_Setting;
    System::String* ex_CharaRefName = nullptr;
    managed::Ref<GameObject> ex_CharaModel;
    managed::Ref<MorvaEngine::Animator> ex_CharaAnimator;
    managed::Ref<MorvaEngine::SkinnedMeshRenderer> ex_CharaRenderer;
    bool IsExCharaShift = false;
    float exAttackStartTime = 0;
    bool IsSkillCutInView = false;
    int32_t myLayer = -1;
    Battle::Attack currentAttack{};
    managed::Ptr<GameObjectList> hittedList;
    managed::Ptr<AttackList> allNormalAttacks;
    managed::Ptr<AttackList> allHeavyAttacks;
    managed::Ptr<AttackList> allExAttacks;
    bool IsAttackActionState = false;
    bool IsAtkHitJudgeActive = false;
    bool IsCancelAbleTiming = false;
    bool IsDoingDash = false;
    bool IsDashMoving = false;
    bool IsStunned = false;
    bool IsLayingDown = false;
    bool IsAbleToAttack = true;
    bool IsDead = false;
    bool IsDeadAnimComplete = false;
    bool IsInCutout = false;
    int32_t normalAttackCurrentIndex = 0;
    float DeadAnimationProgress = 0;
    int32_t comboAttackIndex = 0;
    bool isComboAttack = false;
    bool isAttackLastBlow = false;
    System::String* currentAttackReadyString = nullptr;
    bool IsExAttacking = false;
    bool IsHeavyAttacking = false;
    managed::Ref<GameObject> skillInstance;
    float invincibleCount = 0;
    bool IsInputLock = false;
    float ModelHeight = 0;
    Vector3 velocityMove{};
    Vector3 velocityKnockback{};
    float impactVelocityRatio = 1.0f;
    Vector3 backStepSpeed{};
    float collisionSize = 1.0f;
    float outlineFlashColorIntensity = 0;
    float damageBodyColorIntensity = 0;
    float additiveBodyColorIntensity = 0;
    MorvaEngine::Color outlineFlashColor{1, 1, 1, 1};
    MorvaEngine::Color damageBodyFlashColor{1, 0, 0, 1};
    MorvaEngine::Color additiveBodyColor{1, 0, 0, 1};
    // The body flash's two colour properties by id, looked up by name at the first flash: each frame's two sets a
    // material by name looked both names up again.
    bool bodyFlashPropertiesFound = false;
    int32_t outlineColorPropertyID = 0;
    int32_t emissionPropertyID = 0;
    managed::Ptr<GameObjectList> keepableFxs;
    managed::Ref<Transform> damagesContainer;
    float exSkillPreActionFinishTime = 0;
    bool isExLimitBreak = false;
    int32_t currentFaceIndex = 1;
    int32_t walkFrameCount = 0;
    Vector3 exMoveStartPoint{};
    Vector3 exMoveEndPoint{};
};

}  // namespace Vantor::Games::QuestBattle::Characters
