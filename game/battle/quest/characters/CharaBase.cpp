/*
 * Drives the battle behaviour characters share: animator states and root motion, knockback,
 * layers, hit shapes, status damage, effects and sounds fired by animation events, and the skill
 * cut-in. BaseResourceSetup has to run before BaseCommonSetup, which checks and reads the
 * animator, renderer and motion setting found there. BaseUpdate then follows the animator each
 * frame, while BaseFixedUpdate fades the velocities and ticks buffs and bad status. Animation
 * events enter through the On... handlers, which fill currentAttack; bullets and the cut-in code
 * read it afterwards. ExCreateWithPositionControl stops game time once a cut-in exists, and
 * ExFinishWithPositionControl starts it again, so the two belong together.
 */
#include "game/battle/quest/characters/CharaBase.h"

#include <cmath>
#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/logging/DebugFacade.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/GameManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/BulletControl.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/ExAnimTimeShifter.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/characters/EffectStrings.h"
#include "game/common/GameConstant.h"
#include "game/common/I18n.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterElementType.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringBuilder.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Light.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"

namespace Vantor::Games::QuestBattle::Characters {
namespace {
using MorvaEngine::Animator;
using MorvaEngine::Vector3;

System::String* Str(const std::string& text) { return System::String::New(text); }
// A null managed name becomes an empty string, so callers can join it into log lines or compare it
// without a check of their own.
std::string Name(MorvaEngine::Object* object) {
    System::String* name = object->get_name();
    return name == nullptr ? std::string() : name->ToUTF8();
}
// The number as the managed ToString writes it.
System::String* FloatText(float value) {
    auto* text = managed::New<System::Text::StringBuilder>();
    text->Append(value);
    return text->ToString();
}
// Takes the path with its layer, such as "Base Layer.Idle"; the result is compared with the
// animator's get_nameHash, and a bare "Idle" would give a different number.
int32_t Hash(const char* fullPath) { return Animator::StringToHash(System::String::New(fullPath)); }

// One set of layer numbers for all characters. As a function-local static it is built on first
// use, so it does not depend on the initialization order of other files.
CharaBase::MapLayers& Layers() {
    static CharaBase::MapLayers layers;
    return layers;
}
// Until the game manager's Awake has given its layer numbers (no battle scene), nothing is on the evade or
// invisible layer.
const CharaBase::MapLayers& LayersInUse() { return Layers(); }

// Ties a state's hash field to its short name through a pointer to member, so one table can both
// fill the fields and turn a hash back into a name.
struct StateName {
    int32_t CharaBase::*field;
    const char* name;
};
// The constructor and HashToStateName both walk this table, so a state added here is known to
// both. The short name is also the key used to find a state's events in the motion setting, so it
// has to match there as well.
constexpr StateName kStateNames[] = {
    {&CharaBase::stateAttack1, "Attack1"}, {&CharaBase::stateAttack2, "Attack2"}, {&CharaBase::stateAttack3, "Attack3"},
    {&CharaBase::stateAttack4, "Attack4"}, {&CharaBase::stateSp1, "Sp1"},         {&CharaBase::stateSp2, "Sp2"},
    {&CharaBase::stateSp3, "Sp3"},         {&CharaBase::stateIdle, "Idle"},       {&CharaBase::stateRun, "Run"},
    {&CharaBase::stateClear, "Clear"},     {&CharaBase::stateDash, "Dash"},       {&CharaBase::stateDamage, "Damage"},
    {&CharaBase::stateDamage2, "Damage2"}, {&CharaBase::stateDead, "Dead"},       {&CharaBase::stateSkill, "Skill"},
};
}  // namespace

// Changes the numbers for all characters at once, but not a myLayer already stored, since that was
// read from the game object itself.
void CharaBase::SetMapLayers(const MapLayers& layers) { Layers() = layers; }
const CharaBase::MapLayers& CharaBase::GetMapLayers() { return Layers(); }

CharaBase::CharaBase() {
    // "Attack1" is hashed as "Base Layer.Attack1", so these states are expected on the animator
    // layer named "Base Layer".
    for (const StateName& state : kStateNames)
        this->*state.field = Hash(("Base Layer." + std::string(state.name)).c_str());
    currentAttackReadyString = MORVA_LITERAL("no state");
    // The lists exist from construction on because the event handlers clear and fill them without
    // a null check.
    hittedList = managed::New<GameObjectList>();
    allNormalAttacks = managed::New<AttackList>();
    allHeavyAttacks = managed::New<AttackList>();
    allExAttacks = managed::New<AttackList>();
    keepableFxs = managed::New<GameObjectList>();
}

// Finds the animator and mesh among the children and stores the setting. Either component may be
// missing: the fields that depend on it are then left alone, and BaseCommonSetup logs the lack.
void CharaBase::BaseResourceSetup(Animations::MotionSetting* setting) {
    animator = GetComponentInChildren<Animator>();
    // The bones must keep moving off screen too, because ApplyRootMotion derives the character's
    // movement from the animated center node.
    if (animator) animator->set_cullingMode(MorvaEngine::AnimatorCullingMode::AlwaysAnimate);
    baseAnimator = animator.Get();
    MeshRenderer = GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    if (MeshRenderer) {
        modelTrn = MeshRenderer->get_transform();
        MeshRenderer->set_receiveShadows(false);
        // EmergeMeshRenderer puts the mesh back on this layer, so it must be read before
        // HideMeshRenderer is first called.
        renderlerObjDefaultLayer = MeshRenderer->get_gameObject()->get_layer();
    }
    _setting = setting;
    // Measured from the bounds at this moment, so it reflects the pose and scale at setup and does
    // not follow later changes.
    if (MeshRenderer) ModelHeight = MeshRenderer->get_bounds().get_size().y;
}

void CharaBase::BaseCommonSetup() {
    const std::string name = Name(this);
    if (!animator) Debug::LogError(Str("No Animator data. " + name));
    if (!MeshRenderer) Debug::LogError(Str("No Renderer data. " + name));
    CenterNode = get_transform()->Find(MORVA_LITERAL("Root/center"));
    // Gives the first ApplyRootMotion a valid starting position; without it the first difference
    // would be measured from a stale value.
    if (CenterNode) centerNodePosBefore = CenterNode->get_localPosition();
    // Passing true includes inactive children. The whole hierarchy is walked without an early
    // exit, so if two nodes share a name the later one is kept.
    auto* all = GetComponentsInChildren<Transform>(true);
    for (int32_t i = 0; i < all->Length(); ++i) {
        Transform* node = (*all)[i];
        const std::string nodeName = Name(node);
        if (nodeName == "Spine_01")
            nodeSpine_01 = node;
        else if (nodeName == "Spine_02")
            nodeSpine_02 = node;
        else if (nodeName == "Head")
            nodeHead = node;
        else if (nodeName == "Hip")
            nodeHip = node;
    }
    // A missing node is logged but does not stop the setup, because the get_Node... getters fall
    // back to the character's own transform.
    if (!nodeSpine_01) Debug::LogError(Str("No Spine_01 node. " + name));
    if (!nodeSpine_02) Debug::LogError(Str("No Spine_02 node. " + name));
    if (!nodeHead) Debug::LogError(Str("No Head node. " + name));
    if (!nodeHip) Debug::LogError(Str("No Hip node. " + name));
    // Attached effects are parented to this extra node rather than to a bone, so they can follow
    // the hip's position without taking on its animated rotation; BaseUpdate moves it.
    auto* root = managed::New<GameObject>(MORVA_LITERAL("Effect Root"));
    effectRootNode = root->get_transform();
    effectRootNode->set_parent(get_transform());
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_drag(5);
    // Remembered as the layer BackFromEvade returns to, so this has to run while the character is
    // still on its normal layer.
    myLayer = get_gameObject()->get_layer();
    const MapLayers& layers = Layers();
    // Without a game manager (no battle scene) there are no layers to check against.
    if (layers.Playable >= 0 && myLayer != layers.Playable && myLayer != layers.Enemy) {
        Debug::LogWarning(Str("Layer set not yet? layer=" + std::to_string(myLayer) + "/name=" + name));
    }
    if (GameObject* container = GameObject::Find(MORVA_LITERAL("DamagesUI")))
        damagesContainer = container->get_transform();
    // Depends on _setting from BaseResourceSetup; with neither setting present it returns without
    // changing anything.
    GetTimeOnExPreActionFinished();
}

// Takes one animator sample at the start and uses its hash for the death check, the speed choice
// and the root motion, so these steps agree on the state. Without an animator the sample stays
// empty and those steps find no matching state.
void CharaBase::BaseUpdate(float rootMotionRate) {
    MorvaEngine::AnimatorStateInfo current{};
    bool inTransition = false;
    if (animator) {
        current = animator->GetCurrentAnimatorStateInfo(0);
        inTransition = animator->IsInTransition(0);
    }
    const int32_t hash = current.get_nameHash();
    // A normalized time of 1 means the clip has played through once. The damage states count as
    // well, so a character that dies in a damage animation also completes, and the flag keeps this
    // to a single time.
    if (IsDead && (hash == stateDead || hash == stateDamage2 || hash == stateDamage) &&
        current.get_normalizedTime() >= 1 && !IsDeadAnimComplete) {
        Debug::LogWarning(Str("死亡アニメ完了/" + Name(this)));
        IsDeadAnimComplete = true;
    }
    // Position comes from the hip but rotation from the character, so effects stay level while the
    // hip tilts.
    if (effectRootNode) {
        if (nodeHip) effectRootNode->set_position(nodeHip->get_position());
        effectRootNode->set_rotation(get_transform()->get_rotation());
    }
    UI::StateEffectSingle* effect = CharacterStatus ? CharacterStatus->StateEffect.Get() : nullptr;
    if (animator) {
        // A freezing status stops the animation and running follows the status's speed rate, but a
        // dead character always gets 1, so that a freeze cannot hold up the death animation.
        float speed = 1;
        if (!IsDead && effect != nullptr && effect->get_IsAnimFreezeType())
            speed = 0;
        else if (!IsDead && hash == stateRun && CharacterStatus)
            speed = CharacterStatus->GetAnimationSpeedRate();
        animator->set_speed(speed);
    }
    if (IsDead && effect != nullptr) effect->Finish();
    // Comes after the effect root has been moved, so a shift applied here reaches that node
    // through its parent now and through the hip on the next update.
    ApplyRootMotion(hash, inTransition, rootMotionRate);
    CheckFaceMotion();
    if (effect != nullptr) effect->TransformUpdate();
    // Written only in the dead state, so it holds its last value in other states.
    if (hash == stateDead) DeadAnimationProgress = current.get_normalizedTime();
}

// Moves the character by the distance the center node travelled in its local space since the last
// call, scaled by rootMotionRate.
void CharaBase::ApplyRootMotion(int32_t currentStateHash, bool inTransition, float rootMotionRate) {
    if (!CenterNode) return;
    const Vector3 local = CenterNode->get_localPosition();
    // The node jumps when clips blend or change, so movement counts only outside transitions and
    // when the state is the same as in the last call. Idle, dash and cutout are left out entirely.
    if (!inTransition && currentStateHash != stateIdle && currentStateHash != stateDash && !IsInCutout &&
        currentStateHash == beforeAnimationStateHash) {
        // The local step is turned to the character's heading. With a yaw of 90 degrees, a step of
        // (0, 0, 0.2) and a rate of 0.5, the character moves 0.1 along world x.
        Transform* self = get_transform();
        self->set_position(self->get_position() +
                           self->get_rotation() * (local - centerNodePosBefore) * rootMotionRate);
    }
    // Stored even when no movement was applied; otherwise the skipped distance would be added in
    // one jump on the next valid frame.
    centerNodePosBefore = local;
    beforeAnimationStateHash = currentStateHash;
}

// Fades both velocities toward zero and advances bad status and buffs. The velocities are only
// reduced here, not applied to the position.
void CharaBase::BaseFixedUpdate() {
    if (velocityMove.get_magnitude() > 0.1f) {
        if (isPlayableSide && !IsDashMoving) {
            // Emits on counts 0, 8, 16 and so on, so the first puff comes with the first moving
            // step. The count starts over once the speed falls to 0.1 or less, and holds still
            // during a dash.
            if (walkFrameCount % 8 == 0) {
                if (auto* effects = Managers::EffectManager::get_Instance()) {
                    Transform* self = get_transform();
                    effects->EmitWalkingSmork(self->get_position() - self->get_forward() * 0.4f);
                }
            }
            ++walkFrameCount;
        }
    } else {
        walkFrameCount = 0;
    }
    const float step = MorvaEngine::Time::get_deltaTime();
    // With a step of 0.02 the move velocity loses 0.02 * 20 = 40% per call and the knockback 0.02
    // * 7 = 14%, so knockback lasts clearly longer. A caller that wants steady walking has to set
    // velocityMove again and again.
    velocityMove = Vector3::Lerp(velocityMove, Vector3{}, step * 20);
    velocityKnockback = Vector3::Lerp(velocityKnockback, Vector3{}, step * 7);
    UpdateBadStatus();
    // TimeUpdate returning true is the signal to remove the visible buff effect; the buff's own
    // timing stays with CharacterStatus.
    if (CharacterStatus && CharacterStatus->Buff && CharacterStatus->Buff->TimeUpdate()) DeleteCurrentBuffEffect();
}

// Counts down in game time, so it stands still while a cut-in holds the time scale at 0. The clamp
// keeps the count from going below zero.
void CharaBase::InvincibleRoutine() {
    invincibleCount -= MorvaEngine::Time::get_deltaTime();
    if (invincibleCount < 0) invincibleCount = 0;
}

// These state getters read animator layer 0 and use the animator without a null check, so callers
// need to know that one was found, as CheckFaceMotion does.
MorvaEngine::AnimatorStateInfo CharaBase::get_CurrentBaseState() { return animator->GetCurrentAnimatorStateInfo(0); }
MorvaEngine::AnimatorStateInfo CharaBase::get_NextBaseState() { return animator->GetNextAnimatorStateInfo(0); }
bool CharaBase::get_IsInTransitionCurrentAnimator() { return animator->IsInTransition(0); }
bool CharaBase::CheckCurrentBaseState(int32_t hash) { return get_CurrentBaseState().get_nameHash() == hash; }
bool CharaBase::CheckCurrentBaseStateIdleOrRunNonTransition() {
    const int32_t hash = get_CurrentBaseState().get_nameHash();
    return (hash == stateRun || hash == stateIdle) && !get_IsInTransitionCurrentAnimator();
}

// Returns an empty string for a hash that is not in the table, including 0; IsSoundOfPlayingStates
// relies on that to recognize unknown states.
System::String* CharaBase::HashToStateName(int32_t hash) const {
    for (const StateName& state : kStateNames)
        if (this->*state.field == hash) return System::String::New(state.name);
    return System::String::Empty();
}

void CharaBase::SetAnimatorStateRunning(bool running) {
    // While a skill is played by the separate model, changes to the running state are ignored.
    if (IsExAttacking && IsExCharaShift) return;
    if (!CharacterStatus) Debug::LogError(Str(" Error     " + Name(this)));
    if (CharacterStatus->IsPlayableCharacterModel) {
        animator->SetBool(MORVA_LITERAL("IsRunning"), running);
        if (running) {
            // The animator may already be on its way back to idle; this turns that blend into a
            // run, unless an attack action is still going on.
            if (!IsAttackActionState && get_NextBaseState().get_nameHash() == stateIdle)
                animator->CrossFade(stateRun, 0.1f, -1);
            // Clear and skill poses are left at once by starting Idle at time 0, without a blend.
            if (CheckCurrentBaseState(stateClear) || CheckCurrentBaseState(stateSkill))
                animator->Play(MORVA_LITERAL("Idle"), -1, 0.0f);
        }
    } else {
        // Models not flagged as playable are blended straight to a state by name and do not use
        // the IsRunning parameter.
        animator->CrossFade(running ? MORVA_LITERAL("Run") : MORVA_LITERAL("Idle"), 0.1f);
    }
}

void CharaBase::HideMeshRenderer() {
    // Only the mesh object's layer changes and the renderer stays enabled. The culling mode is set
    // so that the animation, and the movement taken from it, go on while the mesh is hidden.
    MeshRenderer->get_gameObject()->set_layer(LayersInUse().Invisible);
    animator->set_cullingMode(MorvaEngine::AnimatorCullingMode::AlwaysAnimate);
}

void CharaBase::EmergeMeshRenderer() {
    GameObject* meshObject = MeshRenderer->get_gameObject();
    // A mesh that was not hidden is left alone, so its culling mode changes only after a real
    // hide.
    if (meshObject->get_layer() == renderlerObjDefaultLayer) return;
    meshObject->set_layer(renderlerObjDefaultLayer);
    animator->set_cullingMode(MorvaEngine::AnimatorCullingMode::BasedOnRenderers);
}

bool CharaBase::get_IsMyLayer() { return get_gameObject()->get_layer() == myLayer; }
bool CharaBase::get_IsEvadeLayer() { return get_gameObject()->get_layer() == LayersInUse().Evade; }

// Moves the character only from its own layer to the evade layer. Calling it again while evading
// does nothing, and a character on a third layer stays there with a warning, so hiding is not
// undone by an evade.
void CharaBase::ShiftToEvade() {
    const int32_t evade = LayersInUse().Evade;
    GameObject* self = get_gameObject();
    if (get_IsMyLayer()) {
        self->set_layer(evade);
    } else if (self->get_layer() != evade) {
        Debug::LogWarning(Str("ShiftToEvade: the layer stays " + std::to_string(self->get_layer()) +
                              ", neither its own nor the evade layer / " + Name(this)));
        Debug::LogWarning(Str("MyLayer = " + std::to_string(myLayer) + "/ EvadeLayer = " + std::to_string(evade)));
    }
}

// The counterpart of ShiftToEvade: only a character on the evade layer goes back to myLayer, and
// one that is already back is left without a warning.
void CharaBase::BackFromEvade() {
    const int32_t evade = LayersInUse().Evade;
    GameObject* self = get_gameObject();
    if (self->get_layer() == evade) {
        self->set_layer(myLayer);
    } else if (!get_IsMyLayer()) {
        // A hidden character (a cut-in's) is on neither layer: a warning, worded as what it is.
        Debug::LogWarning(Str("BackFromEvade: the layer stays " + std::to_string(self->get_layer()) +
                              ", neither its own nor the evade layer"));
        Debug::LogWarning(Str("MyLayer = " + std::to_string(myLayer) + "/ EvadeLayer = " + std::to_string(evade)));
    }
}

// Ends the attack state and the hit window together and forgets the targets listed so far, so none
// of them carry over to the next attack.
void CharaBase::ClearAttackHitState() {
    IsAttackActionState = false;
    IsAtkHitJudgeActive = false;
    hittedList->Clear();
}

// Replaces any earlier knockback instead of adding to it, and cancels walking. Height is dropped
// and the direction is not normalized, so its horizontal length scales the push: (0, 2, 1) counts
// as (0, 0, 1).
void CharaBase::SetKnockBackVelocity(Vector3 direction, float power) {
    velocityMove = Vector3{};
    velocityKnockback = Vector3{direction.x, 0, direction.z} * power * KnockBackBasePower * impactVelocityRatio;
}

void CharaBase::LookAtPoint(Vector3 point) {
    Transform* self = get_transform();
    // Aims at the point's x and z but at the character's own height, so it turns without tilting
    // up or down.
    self->LookAt(Vector3{point.x, self->get_position().y, point.z});
}

void CharaBase::AttackConfuseRandomDirection() {
    float yaw = MorvaEngine::Random::Range(0.0f, 360.0f);
    if (yaw >= 360.0f) yaw = 0;  // the range includes its top end; a full turn is the same as none
    get_transform()->set_localEulerAngles(Vector3{0, yaw, 0});
}

// Gives a point one unit above the character's position, shifted toward the attacker by at most
// 0.5 so that the effect appears on the side that was hit.
Vector3 CharaBase::GetPosForHitEffect(Vector3 attackerPosition) {
    const Vector3 own = get_transform()->get_position();
    const Vector3 d = attackerPosition - own;
    // s is the squared distance less 0.5. With a collisionSize of 1, an attacker 2 away gives s =
    // 3.5, above 0.4, so the shift is 0.5; at 0.9 away s = 0.31 is itself the shift; at 0.5 away s
    // is negative and there is no shift.
    const float s = d.get_sqrMagnitude() - 0.5f;
    float k = 0;
    if (s - 0.4f * collisionSize > 0)
        k = 0.5f;
    else if (s >= 0)
        k = s;
    return own + Vector3::Normalize(d) * k + Vector3{0, 1, 0};
}

void CharaBase::CreateDamageUI(Utils::DamageInfoDetail* detail) {
    if (auto* patterns = Utils::DamageUIPatterns::get_Instance()) patterns->EmitDamageUI(get_transform(), detail);
}

void CharaBase::UpdateBadStatus() {
    if (!CharacterStatus) return;
    // Advances the state effects and returns the damage due now; zero or less means no number and
    // no flash.
    const int32_t damage = CharacterStatus->UpdateStateEffects();
    if (damage <= 0) return;
    auto* detail = managed::New<Utils::DamageInfoDetail>();
    detail->IsBadStDamage = true;
    detail->LastDamage = damage;
    // The effect may no longer be set after the update, so the type is filled in only if it is
    // still there.
    if (CharacterStatus->StateEffect) detail->BadStType = CharacterStatus->StateEffect->StateType;
    CreateDamageUI(detail);
    // Starts the flash at full strength; BodyFlashColorRoutine shows it and fades it out.
    damageBodyColorIntensity = 1;
}

void CharaBase::AddEx() { CharacterStatus->set_EX(CharacterStatus->get_EX() + 1); }

// Fills the gauge once; the flag stays set until ClearPowerUps.
void CharaBase::ExLimitBreak() {
    isExLimitBreak = true;
    CharacterStatus->set_EX(CharacterStatus->get_EXMax());
}

void CharaBase::RecoveryAbsorb(int32_t amount) {
    CharacterStatus->set_HP(CharacterStatus->get_HP() + amount);
    Debug::LogError(Str("体力吸収攻撃によって体力回復しました。" + std::to_string(amount) + " （未実装）"));
}

void CharaBase::RecoveryFull() { CharacterStatus->RecoveryHp(); }
void CharaBase::SetHp(int32_t hp) { CharacterStatus->set_HP(hp); }

void CharaBase::UltraPowerUp(float rate) {
    CharacterStatus->AtkAdjustRate = rate;
    Debug::Log(System::String::Concat(Str("UltraPowerUp " + Name(this) + " "), FloatText(rate)));
}

void CharaBase::UltraPowerDown() {
    CharacterStatus->AtkAdjustRate = 0.01f;
    Debug::Log(
        System::String::Concat(Str("UltraPowerDown " + Name(this) + " "), FloatText(CharacterStatus->AtkAdjustRate)));
}

void CharaBase::UltraDefenceUp() {
    CharacterStatus->DefAdjustRate = 0.01f;
    Debug::Log(
        System::String::Concat(Str("UltraDefenceUp " + Name(this) + " "), FloatText(CharacterStatus->DefAdjustRate)));
}

// Sets the rates back to 1 whatever changed them. PlayerWalkSpeedRate belongs to GameConstant and
// not to this character, so the reset reaches everything that reads it.
void CharaBase::ClearPowerUps() {
    CharacterStatus->AtkAdjustRate = 1.0f;
    CharacterStatus->DefAdjustRate = 1.0f;
    Vantor::Common::GameConstant::PlayerWalkSpeedRate = 1.0f;
    isExLimitBreak = false;
}

// Compares the target's distance from the line along the attacker's forward with half the width:
// for a width of 2, a target 0.9 off the line passes and one exactly 1 off does not. The line has
// no ends, so neither length nor side is tested.
bool CharaBase::CheckHitShapeBelt(Transform* attacker, Transform* target, float width) {
    const auto ray = MorvaEngine::Ray::Make(attacker->get_position(), attacker->get_forward());
    return DistanceToLine(ray, target->get_position()) < width * 0.5f;
}

// Same test as the belt shape, with the line running through two given points; "to" sets only the
// direction, not an end.
bool CharaBase::CheckHitShapeTail(Transform* target, Vector3 from, Vector3 to, float width) {
    const auto ray = MorvaEngine::Ray::Make(from, to - from);
    return DistanceToLine(ray, target->get_position()) < width * 0.5f;
}

// Works in the attacker's own axes, x to the side and z forward, and does not test height. A width
// of 2 and a length of 3 accept x = 0.5, z = 2. A negative length covers the area behind: -3
// accepts z between -3 and 0. A length of 0 accepts nothing.
bool CharaBase::CheckBeltHitRect(Transform* attacker, Vector3 targetPosition, float width, float length) {
    const Vector3 d = attacker->InverseTransformDirection(targetPosition - attacker->get_position());
    if (!(std::fabs(d.x) < width * 0.5f)) return false;
    return length > 0 ? (0 < d.z && d.z < length) : (length < d.z && d.z < 0);
}

float CharaBase::DistanceToLine(MorvaEngine::Ray ray, Vector3 point) {
    // The size of the cross product equals the distance to the line only when the ray's direction
    // has length 1. Height differences count too, as all three axes take part.
    return Vector3::Cross(ray.get_direction(), point - ray.get_origin()).get_magnitude();
}

// These four getters never return an unset node: if setup did not find it, the character's own
// transform stands in, and the point is then at its origin.
CharaBase::Transform* CharaBase::get_NodeSpine_01() { return nodeSpine_01 ? nodeSpine_01.Get() : get_transform(); }
CharaBase::Transform* CharaBase::get_NodeSpine_02() { return nodeSpine_02 ? nodeSpine_02.Get() : get_transform(); }
CharaBase::Transform* CharaBase::get_NodeHead() { return nodeHead ? nodeHead.Get() : get_transform(); }
CharaBase::Transform* CharaBase::get_NodeHip() { return nodeHip ? nodeHip.Get() : get_transform(); }

void CharaBase::ChangeFace(int32_t index) {
    // Stored before the early returns, so CheckFaceMotion knows the requested face even when there
    // is no mesh to show it on.
    currentFaceIndex = index;
    if (!MeshRenderer) return;
    // The offset goes into the shared material, so other renderers that use the same material
    // change their face too.
    MorvaEngine::Material* material = MeshRenderer->get_sharedMaterial();
    if (material == nullptr) return;
    material->SetTextureOffset(MORVA_LITERAL("_MainTex2"), Common::AnimationEventUtility::GetChangeFaceTexcoord(
                                                               static_cast<Common::FaceType>(index)));
}

// Events set a face during an action and nothing there resets it; this brings back face 1 once the
// character is in idle or run. The first check avoids writing the material every frame.
void CharaBase::CheckFaceMotion() {
    if (currentFaceIndex == 1 || !animator) return;
    const int32_t hash = get_CurrentBaseState().get_nameHash();
    if (hash == stateIdle || hash == stateRun) ChangeFace(1);
}

// Runs when a buff ends, before a new buff effect is stored and before a cut-in, so finding
// nothing to remove is a normal case and is only logged.
void CharaBase::DeleteCurrentBuffEffect() {
    if (currentBuffEffect) {
        Debug::Log(Str("現在のバフエフェクトを消します。" + Name(this) + " " + Name(currentBuffEffect.Get())));
        // The effect goes back through the resource manager and is not destroyed directly; the
        // reference is dropped so it cannot be returned twice.
        Pellings::ResourceManager::Unspawn(currentBuffEffect.Get());
        currentBuffEffect = nullptr;
    } else {
        Debug::Log(Str("____バフエフェクト無いよー____" + Name(this)));
    }
}

void CharaBase::EraseKeepableFxs() {
    for (int32_t i = 0; i < keepableFxs->Count(); ++i) {
        GameObject* fx = (*keepableFxs)[i];
        // An effect may have ended by its own life time since it was added, so destroyed or
        // inactive entries are skipped and only the list entry goes.
        if (managed::IsAlive(fx) && fx->get_activeSelf()) Pellings::ResourceManager::Unspawn(fx);
    }
    keepableFxs->Clear();
}

// Looks up when the skill's pre-action ends, using the skill's own setting if there is one and the
// normal setting otherwise. The stored time reflects the settings at the moment of the call, and
// stays unchanged if no event matches.
void CharaBase::GetTimeOnExPreActionFinished() {
    Animations::MotionSetting* setting = ex_Setting ? ex_Setting.Get() : _setting.Get();
    if (setting == nullptr) return;
    Animations::MotionSetting::EventList* events = setting->GetMotionEventByState(MORVA_LITERAL("Skill"));
    if (events == nullptr || events->Count() == 0) return;
    bool found = false;
    for (int32_t i = 0; i < events->Count(); ++i) {
        Animations::MotionEvent* e = (*events)[i];
        // Matches a part of the function name, and the search goes on after a hit, so the last
        // matching event decides the time.
        if (e->Function != nullptr && e->Function->ToUTF8().find("OnExPreActionFinished") != std::string::npos) {
            exSkillPreActionFinishTime = e->Time;
            found = true;
        }
    }
    if (found)
        Debug::Log(System::String::Concat(Str("OnExPreActionFinished + " + Name(this) + "="),
                                          FloatText(exSkillPreActionFinishTime)));
}

// Closes the whole attack: input is open again and the normal attack chain restarts at index 0.
void CharaBase::OnFinishedInput(MorvaEngine::AnimationEvent*) {
    IsAttackActionState = false;
    IsAbleToAttack = true;
    IsHeavyAttacking = false;
    normalAttackCurrentIndex = 0;
}

void CharaBase::OnStartedHitJudge(MorvaEngine::AnimationEvent* e) {
    IsAtkHitJudgeActive = true;
    // Each hit window starts with an empty list, so an attack with several windows does not carry
    // targets from one to the next.
    hittedList->Clear();
    // Cleared before the event's string is read, so that the previous window's name does not
    // remain if the string supplies none.
    currentAttack.Name = System::String::Empty();
    EffectStrings::FillUniqueHitFromEffectString(currentAttack, e->get_stringParameter());
    currentAttack.isShorFixedBlow = e->get_floatParameter() > 0;
}

// Opens input while the attack action is still marked as running, unlike OnFinishedInput, which
// also ends the action and resets the chain.
void CharaBase::OnStartedInput(MorvaEngine::AnimationEvent*) { IsAbleToAttack = true; }

void CharaBase::OnChangedFace(MorvaEngine::AnimationEvent* e) { ChangeFace(e->get_intParameter()); }

void CharaBase::OnEffect(MorvaEngine::AnimationEvent* e) {
    System::String* text = e->get_stringParameter();
    // A projectile takes its hit values from the effect's string, and they must be in
    // currentAttack before the next call passes it on to the bullet.
    if (currentAttack.RangeType == Vantor::Model::Orvels::AttackRangeType::Projectile)
        EffectStrings::FillUniqueHitFromEffectString(currentAttack, text);
    DisplayEffectFromString(text);
}

// Turns an event string into a placed effect. Unreadable text or a prefab that does not load ends
// the call before anything of the character's has changed.
void CharaBase::DisplayEffectFromString(System::String* text) {
    EffectStrings::EffectStringFields fields;
    if (!EffectStrings::ReadEffectString(text, fields)) return;
    GameObject* effect = Managers::EffectManager::LoadGameObject(fields.prefabPath);
    if (effect == nullptr) return;
    Transform* self = get_transform();
    Transform* at = effect->get_transform();
    // A camera effect is set at the camera's look-at point with no rotation; the offset, rotation
    // and attach fields are not used for its placement.
    if (fields.atCamera) {
        auto* camera = Cameras::FollowPlayable::get_Instance();
        if (camera != nullptr) at->set_position(camera->get_PointToLookAtSmooth());
        at->set_rotation(MorvaEngine::Quaternion::get_identity());
    } else {
        const MorvaEngine::Quaternion rotation = self->get_rotation();
        // The offset is in the character's axes, so an effect placed one unit ahead stays ahead
        // whichever way the character faces.
        at->set_position(self->get_position() + rotation * fields.offset);
        at->set_rotation(rotation * MorvaEngine::Quaternion::Euler(fields.rotation));
        if (fields.attach) at->set_parent(effectRootNode.Get());
    }
    if (fields.buff) {
        // The old effect has to go before the reference is overwritten, or nothing would be left
        // to remove it by.
        DeleteCurrentBuffEffect();
        currentBuffEffect = effect;
    }
    if (fields.bullet) {
        // The bullet ends itself.
        ShootBullet(effect, currentAttack, fields.bulletOption);
        return;
    }
    // An effect may already carry this component, so one is added only when none is found, and the
    // existing one gets the new time.
    auto* lifeTime = effect->GetComponent<EffectLifeTime>();
    if (lifeTime == nullptr) lifeTime = effect->AddComponent<EffectLifeTime>();
    if (fields.buff) {
        // A buff ignores the life time in the string and gets a fixed 60; DeleteCurrentBuffEffect
        // usually ends it earlier.
        lifeTime->lifeTime = 60.0f;
    } else {
        lifeTime->lifeTime = fields.lifeTime;
        // Only attached effects that are not buffs are listed, so EraseKeepableFxs can end them
        // before their time runs out.
        if (fields.attach && !fields.bullet) keepableFxs->Add(effect);
    }
}

// The attack is taken by value, so the parameter is separate from currentAttack, which later
// events refill. The null check covers callers other than DisplayEffectFromString, which has
// already tested the effect.
void CharaBase::ShootBullet(GameObject* effect, Battle::Attack attack, bool isLaser) {
    if (effect == nullptr) managed::ThrowNullReference();
    effect->AddComponent<Battle::BulletControl>()->SetUp(attack, isLaser);
}

namespace {
bool SettingHasSound(Animations::MotionSetting* setting, System::String* state, System::String* soundName, float time) {
    if (setting == nullptr) return false;
    Animations::MotionSetting::EventList* events = setting->GetMotionEventByState(state);
    if (events == nullptr) return false;
    for (int32_t i = 0; i < events->Count(); ++i) {
        Animations::MotionEvent* e = (*events)[i];
        // Times are compared for exact equality, so the caller has to pass the animation event's
        // own time and not one it has calculated or rounded.
        if (e->Time == time && e->BankEvent != nullptr && e->BankEvent->Equals(soundName)) return true;
    }
    return false;
}
}  // namespace

// Decides whether a sound event belongs to a state that is playing. It passes if the motion
// setting lists the same sound at the same time for one of the candidate states.
bool CharaBase::IsSoundOfPlayingStates(System::String* soundName, float time, int32_t current, int32_t next,
                                       bool inTransition) {
    int32_t candidates[2] = {current, next};
    int32_t count = 1;
    // During a blend both states may sound, except on the way into death, where only the dead
    // state counts. Going from Run to Dead, a footstep listed only under Run is refused.
    if (inTransition) {
        if (next == stateDead)
            candidates[0] = stateDead;
        else
            count = 2;
    }
    System::String* names[2] = {};
    for (int32_t i = 0; i < count; ++i) {
        names[i] = HashToStateName(candidates[i]);
        // A state missing from the table cannot be checked, so its sound is let through.
        if (System::String::IsNullOrEmpty(names[i])) return true;
    }
    // The skill's own setting is consulted only while the current state is the skill; the normal
    // setting is tried first for each name.
    Animations::MotionSetting* exSetting = current == stateSkill ? ex_Setting.Get() : nullptr;
    for (int32_t i = 0; i < count; ++i) {
        if (SettingHasSound(_setting.Get(), names[i], soundName, time)) return true;
        if (SettingHasSound(exSetting, names[i], soundName, time)) return true;
    }
    return false;
}

void CharaBase::OnSound(MorvaEngine::AnimationEvent* e) {
    System::String* soundName = EffectStrings::ReadSoundString(e->get_stringParameter());
    if (soundName == nullptr) return;
    int32_t current = 0, next = 0;
    bool inTransition = false;
    // Without an animator the hash stays 0, which has no name, so the filter lets the sound pass.
    if (animator) {
        current = animator->GetCurrentAnimatorStateInfo(0).get_nameHash();
        inTransition = animator->IsInTransition(0);
        if (inTransition) next = animator->GetNextAnimatorStateInfo(0).get_nameHash();
    }
    if (!IsSoundOfPlayingStates(soundName, e->get_time(), current, next, inTransition)) return;
    // Sounds with "VOX" in their name also switch to face 3, which stays until CheckFaceMotion or
    // another event changes it.
    if (soundName->ToUTF8().find("VOX") != std::string::npos) ChangeFace(3);
    Vantor::Common::SoundManager::get_Instance()->Play(soundName, get_gameObject());
}

void CharaBase::SetExResourceParam(Vantor::Model::Orvels::MCharacter* master, GameObject* exModel, bool isExCharaShift,
                                   Animations::MotionSetting* exSetting) {
    // A missing master record leaves the earlier skill setup untouched, while a null model throws
    // further down, after the reference name has already been replaced.
    if (master == nullptr) {
        Debug::LogError(Str("charaModelがNULLなので必殺技設定ができません。" + Name(this)));
        return;
    }
    // The cut-in id is used as it stands. Failing that, the attack id is taken, then the plain
    // resource id, and these two lose each "_mdl" part: "abc_mdl" becomes "abc".
    if (!System::String::IsNullOrEmpty(master->get_ExCutinResource3DId())) {
        ex_CharaRefName = master->get_ExCutinResource3DId();
    } else {
        System::String* id = System::String::IsNullOrEmpty(master->get_ExAtkResource3DId())
                                 ? master->get_Resource3DId()
                                 : master->get_ExAtkResource3DId();
        std::string text = id == nullptr ? std::string() : id->ToUTF8();
        // The search starts from the beginning after each removal, so a "_mdl" formed by joining
        // the two sides is removed as well.
        for (size_t at = text.find("_mdl"); at != std::string::npos; at = text.find("_mdl")) text.erase(at, 4);
        ex_CharaRefName = Str(text);
    }
    if (exModel == nullptr) managed::ThrowNullReference();
    ex_CharaModel = exModel;
    ex_CharaAnimator = exModel->GetComponentInChildren<Animator>();
    ex_CharaRenderer = exModel->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    if (ex_CharaAnimator) ex_CharaAnimator->set_cullingMode(MorvaEngine::AnimatorCullingMode::AlwaysAnimate);
    ex_Setting = exSetting;
    IsExCharaShift = isExCharaShift;
    // A separate skill model waits inactive until DisableMainCharaObj switches it on.
    if (isExCharaShift) exModel->SetActive(false);
    Debug::LogWarning(
        Str("EXキャラをセット " + Name(exModel) + "/" + (ex_CharaRefName ? ex_CharaRefName->ToUTF8() : "")));
}

// Prepares the skill's start and end points, takes the character off the field and starts the
// cut-in. Returns null if there is none; time and update modes are then unchanged.
CharaBase::GameObject* CharaBase::ExCreateWithPositionControl() {
    DeleteCurrentBuffEffect();
    // All motion is stopped first, so no leftover speed moves the character during or after the
    // skill.
    if (auto* body = GetComponent<MorvaEngine::Rigidbody>()) body->set_velocity(Vector3{});
    velocityMove = Vector3{};
    velocityKnockback = Vector3{};
    Transform* self = get_transform();
    exMoveStartPoint = self->get_position();
    // A tail-shaped skill moves the character, so its end point is found now; the ray needs the
    // real position and has to be cast before the character is moved away.
    if (currentAttack.ShapeType == Vantor::Model::Orvels::ShapeType::Tail) {
        exMoveEndPoint = GetForwardRayHitPoint(currentAttack.ShapeLength);
        Debug::Log(System::String::Concat(
            System::String::Concat(MORVA_LITERAL("移動系必殺技の終点を設定しました "), exMoveEndPoint.ToString()),
            System::String::Concat(MORVA_LITERAL("/ Length = "), FloatText(currentAttack.ShapeLength))));
    }
    self->set_position(Vector3{-1000, 0, -1000});
    auto* effects = Managers::EffectManager::get_Instance();
    GameObject* cutIn = effects != nullptr ? effects->CreateSkillEffect(ex_CharaRefName) : nullptr;
    if (cutIn == nullptr) {
        // No cut-in: the skill plays where the character stood, in game time.
        self->set_position(exMoveStartPoint);
        return nullptr;
    }
    cutIn->AddComponent<ExAnimTimeShifter>();
    // The time scale is about to become 0, which would stop animators that run on game time, so
    // both are switched to unscaled time.
    if (animator) animator->set_updateMode(MorvaEngine::AnimatorUpdateMode::UnscaledTime);
    if (ex_CharaAnimator) ex_CharaAnimator->set_updateMode(MorvaEngine::AnimatorUpdateMode::UnscaledTime);
    MorvaEngine::Time::set_timeScale(0);
    IsSkillCutInView = true;
    // Taken from the real-time clock because game time stands still during the cut-in.
    exAttackStartTime = MorvaEngine::Time::get_realtimeSinceStartup();
    return cutIn;
}

// Does nothing without a game manager or with the camera already off, so it can be repeated;
// RecoveryMainCameraForEx turns the camera on again.
void CharaBase::DisableMainCameraForEx() {
    Managers::GameManager* game = Managers::GameManager::get_Instance();
    MorvaEngine::Camera* camera = game != nullptr ? game->get_MainCamera() : nullptr;
    if (camera != nullptr && camera->get_enabled()) camera->set_enabled(false);
}

void CharaBase::RecoveryMainCameraForEx() {
    Managers::GameManager* game = Managers::GameManager::get_Instance();
    MorvaEngine::Camera* camera = game != nullptr ? game->get_MainCamera() : nullptr;
    if (camera != nullptr && !camera->get_enabled()) camera->set_enabled(true);
}

void CharaBase::SetRealTimeLightEnabled(bool enabled) {
    Managers::GameManager* game = Managers::GameManager::get_Instance();
    if (game != nullptr && game->RealTimeLight) game->RealTimeLight->set_enabled(enabled);
}

namespace {
// Leaves the renderer as it is when the shader is null, which is what PlayersShader gives without
// a players manager. The shared material is changed, so the new shader shows on everything using
// it.
void SetRendererShader(MorvaEngine::Renderer* renderer, MorvaEngine::Shader* shader) {
    if (renderer == nullptr || shader == nullptr) return;
    if (MorvaEngine::Material* material = renderer->get_sharedMaterial()) material->set_shader(shader);
}
MorvaEngine::Shader* PlayersShader(bool movie) {
    Managers::PlayablesManager* players = Managers::PlayablesManager::get_Instance();
    if (players == nullptr) return nullptr;
    return movie ? players->ToonShaderMovie.Get() : players->ToonShader.Get();
}
}  // namespace

// Swaps in the separate skill model with the movie shader. The main character is hidden by its
// renderer alone, so its object stays active and keeps its layer and scripts.
void CharaBase::DisableMainCharaObj() {
    if (!IsExCharaShift) return;
    if (ex_CharaModel) ex_CharaModel->SetActive(true);
    SetRendererShader(ex_CharaRenderer.Get(), PlayersShader(true));
    if (MeshRenderer && MeshRenderer->get_enabled()) MeshRenderer->set_enabled(false);
}

// Swaps the models back, with an effect and a sound at the character's position. The skill model's
// shader is not restored here; RecoveryExCharacterShader does that.
void CharaBase::RecoveryMainCharaObj() {
    if (!IsExCharaShift) return;
    if (ex_CharaModel) ex_CharaModel->SetActive(false);
    if (auto* effect = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(PlayableChangeEffectPrefabPath))) {
        effect->get_transform()->set_position(get_transform()->get_position());
        MorvaEngine::Object::Destroy(effect, 1.0f);
    }
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::PlaySeUiCharaChange,
                                                         get_gameObject());
    if (MeshRenderer && !MeshRenderer->get_enabled()) MeshRenderer->set_enabled(true);
}

void CharaBase::RecoveryExCharacterShader() { SetRendererShader(ex_CharaRenderer.Get(), PlayersShader(false)); }

void CharaBase::SetCharacterShader(MorvaEngine::Shader* shader) { SetRendererShader(MeshRenderer.Get(), shader); }

void CharaBase::ExFinishWithPositionControl() {
    // currentAttack must keep the shape it had when the cut-in was created, because exMoveEndPoint
    // is set there only for the tail shape.
    get_transform()->set_position(currentAttack.ShapeType == Vantor::Model::Orvels::ShapeType::Tail ? exMoveEndPoint
                                                                                                    : exMoveStartPoint);
    if (animator) animator->set_updateMode(MorvaEngine::AnimatorUpdateMode::Normal);
    if (ex_CharaAnimator) ex_CharaAnimator->set_updateMode(MorvaEngine::AnimatorUpdateMode::Normal);
    IsSkillCutInView = false;
    // The scale goes back to 1 outright, not to the value it had before the skill.
    MorvaEngine::Time::set_timeScale(1);
}

// Finds how far the character can move ahead: with a length of 5 and an obstacle 3 ahead it
// returns the point 3 ahead, otherwise the one 5 ahead.
Vector3 CharaBase::GetForwardRayHitPoint(float length) {
    Transform* self = get_transform();
    const Vector3 own = self->get_position();
    const Vector3 forward = self->get_forward();
    // A layer number not yet given is negative and cannot be used as a shift, so layer 0 takes its
    // place. Layer 3, for example, gives the mask 1 << 3 = 8.
    const int32_t defaultLayer = Layers().Default < 0 ? 0 : Layers().Default;
    MorvaEngine::RaycastHit hit{};
    // The ray starts one unit up so that it does not run along the ground; the result goes back to
    // the character's own height.
    if (MorvaEngine::Physics::Raycast(own + Vector3{0, 1, 0}, forward, &hit, length, 1 << defaultLayer)) {
        const Vector3 p = hit.get_point();
        return Vector3{p.x, own.y, p.z};
    }
    return own + forward * length;
}

void CharaBase::SetAdditveBodyColorOnAttackStart() {
    if (!Vantor::Common::GameConstant::IsEnemyAttackAlertBodyFlash) return;
    // Red above 1 with negative green and blue pushes the body toward red when it is added to
    // whatever colour is already there.
    additiveBodyColor = MorvaEngine::Color{2, -0.2f, -0.2f, 1};
    additiveBodyColorIntensity = 1;
}

// Builds the outline and emission colours from the bad status colour, the two flashes and the
// blink, writes them to the materials, then fades the intensities for the next call.
void CharaBase::BodyFlashColorRoutine() {
    MorvaEngine::Color base{0, 0, 0, 0};
    if (CharacterStatus && CharacterStatus->StateEffect) base = CharacterStatus->StateEffect->GetBadStatusColor();
    MorvaEngine::Color outline = MorvaEngine::Color::Lerp(base, outlineFlashColor, outlineFlashColorIntensity);
    MorvaEngine::Color emission = MorvaEngine::Color::Lerp(base, damageBodyFlashColor, damageBodyColorIntensity);
    // The fade only approaches zero, so this limit is what ends the blink. The outline blinks at
    // full strength until then, while the emission weakens with the intensity.
    if (additiveBodyColorIntensity > 0.1f) {
        // A sawtooth from 0 up to 1, ten times a second: at time 2.37 the remainder is 0.07, which
        // gives 0.7.
        const float blink = MorvaEngine::Mathf::Repeat(MorvaEngine::Time::get_time(), 0.1f) * 10;
        outline = outline + additiveBodyColor * blink;
        emission = emission + additiveBodyColor * (additiveBodyColorIntensity * blink);
    }
    // Comes after the mixing so that it overrides all flashes for the length of a cut-in.
    if (IsSkillCutInView) outline = emission = MorvaEngine::Color{0, 0, 0, 1};
    if (MeshRenderer) {
        auto* materials = MeshRenderer->get_sharedMaterials();
        for (int32_t i = 0; materials != nullptr && i < materials->Length(); ++i) {
            MorvaEngine::Material* material = (*materials)[i];
            if (material == nullptr) continue;
            // The property ids are looked up once, on the first material found, and kept for later
            // calls.
            if (!bodyFlashPropertiesFound) {
                outlineColorPropertyID = MorvaEngine::Shader::PropertyToID(MORVA_LITERAL("_OutlineColor"));
                emissionPropertyID = MorvaEngine::Shader::PropertyToID(MORVA_LITERAL("_Emission"));
                bodyFlashPropertiesFound = true;
            }
            material->SetColor(outlineColorPropertyID, outline);
            material->SetColor(emissionPropertyID, emission);
        }
    }
    // With a frame time of 0.02 the flashes lose 12% per call and the alert 8%. During a cut-in
    // the time is 0, so the intensities hold.
    const float dt = MorvaEngine::Time::get_deltaTime();
    outlineFlashColorIntensity = MorvaEngine::Mathf::Lerp(outlineFlashColorIntensity, 0, dt * 6);
    damageBodyColorIntensity = MorvaEngine::Mathf::Lerp(damageBodyColorIntensity, 0, dt * 6);
    additiveBodyColorIntensity = MorvaEngine::Mathf::Lerp(additiveBodyColorIntensity, 0, dt * 4);
}

// Closes the hit window but keeps hittedList, which is emptied when the next window opens or by
// ClearAttackHitState.
void CharaBase::OnFinishedHitJudge(MorvaEngine::AnimationEvent*) {
    IsAtkHitJudgeActive = false;
    if (Vantor::Common::GameConstant::IsAbleDashCancel) IsCancelAbleTiming = true;
}

// Has no answer at this level and always throws, so a derived class has to override it before
// anyone asks for the element.
Vantor::Common::CharacterElementType CharaBase::GetCharacterElementType() {
    managed::Throw(
        managed::New<MorvaEngine::MorvaException>(MORVA_LITERAL("GetCharacterElement methos hasn't implemented.")));
}

}  // namespace Vantor::Games::QuestBattle::Characters

// The entries use the members' own identifiers, unusual spellings such as renderlerObjDefaultLayer
// included, so renaming a member means changing its entry here too.
MORVA_BIND(Vantor::Games::QuestBattle::Characters::CharaBase) {
    MORVA_FIELD(CharacterStatus);
    MORVA_FIELD(OnExAnimationStart);
    MORVA_FIELD(OnExAnimationFinished);
    MORVA_FIELD(stateAttack1);
    MORVA_FIELD(stateAttack2);
    MORVA_FIELD(stateAttack3);
    MORVA_FIELD(stateAttack4);
    MORVA_FIELD(stateSp1);
    MORVA_FIELD(stateSp2);
    MORVA_FIELD(stateSp3);
    MORVA_FIELD(stateIdle);
    MORVA_FIELD(stateRun);
    MORVA_FIELD(stateClear);
    MORVA_FIELD(stateDash);
    MORVA_FIELD(stateDamage);
    MORVA_FIELD(stateDamage2);
    MORVA_FIELD(stateDead);
    MORVA_FIELD(stateSkill);
    MORVA_FIELD(isCompleteStart);
    MORVA_FIELD(isPlayableSide);
    MORVA_FIELD(CenterNode);
    MORVA_FIELD(MeshRenderer);
    MORVA_FIELD(centerNodePosBefore);
    MORVA_FIELD(nodeSpine_01);
    MORVA_FIELD(nodeSpine_02);
    MORVA_FIELD(nodeHead);
    MORVA_FIELD(nodeHip);
    MORVA_FIELD(effectRootNode);
    MORVA_FIELD(currentBuffEffect);
    MORVA_FIELD(animator);
    MORVA_FIELD(baseAnimator);
    MORVA_FIELD(beforeAnimationStateHash);
    MORVA_FIELD(modelTrn);
    MORVA_FIELD(renderlerObjDefaultLayer);
    MORVA_FIELD(_setting);
    MORVA_FIELD(ex_Setting);
    MORVA_FIELD(ex_CharaRefName);
    MORVA_FIELD(ex_CharaModel);
    MORVA_FIELD(ex_CharaAnimator);
    MORVA_FIELD(ex_CharaRenderer);
    MORVA_FIELD(IsExCharaShift);
    MORVA_FIELD(exAttackStartTime);
    MORVA_FIELD(IsSkillCutInView);
    MORVA_FIELD(myLayer);
    MORVA_FIELD(currentAttack);
    MORVA_FIELD(hittedList);
    MORVA_FIELD(allNormalAttacks);
    MORVA_FIELD(allHeavyAttacks);
    MORVA_FIELD(allExAttacks);
    MORVA_FIELD(IsAttackActionState);
    MORVA_FIELD(IsAtkHitJudgeActive);
    MORVA_FIELD(IsCancelAbleTiming);
    MORVA_FIELD(IsDoingDash);
    MORVA_FIELD(IsDashMoving);
    MORVA_FIELD(IsStunned);
    MORVA_FIELD(IsLayingDown);
    MORVA_FIELD(IsAbleToAttack);
    MORVA_FIELD(IsDead);
    MORVA_FIELD(IsDeadAnimComplete);
    MORVA_FIELD(IsInCutout);
    MORVA_FIELD(normalAttackCurrentIndex);
    MORVA_FIELD(DeadAnimationProgress);
    MORVA_FIELD(comboAttackIndex);
    MORVA_FIELD(isComboAttack);
    MORVA_FIELD(isAttackLastBlow);
    MORVA_FIELD(currentAttackReadyString);
    MORVA_FIELD(IsExAttacking);
    MORVA_FIELD(IsHeavyAttacking);
    MORVA_FIELD(skillInstance);
    MORVA_FIELD(invincibleCount);
    MORVA_FIELD(IsInputLock);
    MORVA_FIELD(ModelHeight);
    MORVA_FIELD(velocityMove);
    MORVA_FIELD(velocityKnockback);
    MORVA_FIELD(impactVelocityRatio);
    MORVA_FIELD(backStepSpeed);
    MORVA_FIELD(collisionSize);
    // The property ids that BodyFlashColorRoutine looks up are not listed among the fields; it
    // finds them itself on its first run with a material.
    MORVA_FIELD(outlineFlashColorIntensity);
    MORVA_FIELD(damageBodyColorIntensity);
    MORVA_FIELD(additiveBodyColorIntensity);
    MORVA_FIELD(outlineFlashColor);
    MORVA_FIELD(damageBodyFlashColor);
    MORVA_FIELD(additiveBodyColor);
    MORVA_FIELD(keepableFxs);
    MORVA_FIELD(damagesContainer);
    MORVA_FIELD(exSkillPreActionFinishTime);
    MORVA_FIELD(isExLimitBreak);
    MORVA_FIELD(currentFaceIndex);
    MORVA_FIELD(walkFrameCount);
    MORVA_FIELD(exMoveStartPoint);
    MORVA_FIELD(exMoveEndPoint);
    MORVA_CTOR();
    // Methods meant to be overridden carry the virtual flag here, and the parameter names are
    // given as one comma-separated string in the order of the signature.
    MORVA_METHOD(OnFinishedInput, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnStartedHitJudge, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(GetCharacterElementType, managed::kVirtualMethod);
    MORVA_METHOD(OnFinishedHitJudge, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnExPreActionFinished, managed::kVirtualMethod).Params("e");
    MORVA_METHOD(OnExFinished, managed::kVirtualMethod);
    MORVA_METHOD(BaseResourceSetup).Params("setting");
    MORVA_METHOD(BaseCommonSetup);
    MORVA_METHOD(BaseUpdate).Params("rootMotionRate");
    MORVA_METHOD(BaseFixedUpdate);
    MORVA_METHOD(InvincibleRoutine);
    MORVA_GETTER(CurrentBaseState);
    MORVA_GETTER(NextBaseState);
    MORVA_GETTER(IsInTransitionCurrentAnimator);
    MORVA_METHOD(CheckCurrentBaseState).Params("hash");
    MORVA_METHOD(CheckCurrentBaseStateIdleOrRunNonTransition);
    MORVA_METHOD(HashToStateName).Params("hash");
    MORVA_METHOD(SetAnimatorStateRunning).Params("running");
    MORVA_METHOD(HideMeshRenderer);
    MORVA_METHOD(EmergeMeshRenderer);
    MORVA_METHOD(ShiftToEvade);
    MORVA_METHOD(BackFromEvade);
    MORVA_GETTER(IsMyLayer);
    MORVA_GETTER(IsEvadeLayer);
    MORVA_GETTER(MyLayer);
    MORVA_METHOD(ClearAttackHitState);
    MORVA_METHOD(SetKnockBackVelocity).Params("direction, power");
    MORVA_METHOD(LookAtPoint).Params("point");
    MORVA_METHOD(AttackConfuseRandomDirection);
    MORVA_METHOD(GetPosForHitEffect).Params("attackerPosition");
    MORVA_METHOD(CreateDamageUI).Params("detail");
    MORVA_METHOD(UpdateBadStatus);
    MORVA_GETTER(IsInvincible);
    MORVA_METHOD(AddEx);
    MORVA_METHOD(ExLimitBreak);
    MORVA_METHOD(RecoveryAbsorb).Params("amount");
    MORVA_METHOD(RecoveryFull);
    MORVA_METHOD(SetHp).Params("hp");
    MORVA_METHOD(UltraPowerUp).Params("rate");
    MORVA_METHOD(UltraPowerDown);
    MORVA_METHOD(UltraDefenceUp);
    MORVA_METHOD(ClearPowerUps);
    MORVA_METHOD(SetInputLock);
    MORVA_METHOD(CheckHitShapeBelt).Params("attacker, target, width");
    MORVA_METHOD(CheckHitShapeTail).Params("target, from, to, width");
    MORVA_METHOD(CheckBeltHitRect).Params("attacker, targetPosition, width, length");
    MORVA_METHOD(DistanceToLine).Params("ray, point");
    MORVA_GETTER(NodeSpine_01);
    MORVA_GETTER(NodeSpine_02);
    MORVA_GETTER(NodeHead);
    MORVA_GETTER(NodeHip);
    MORVA_GETTER(AllNormalAttacks);
    MORVA_GETTER(AllHeavyAttacks);
    MORVA_GETTER(AllExAttacks);
    MORVA_GETTER(ExMoveDif);
    MORVA_METHOD(OnStartedInput).Params("e");
    MORVA_METHOD(OnChangedFace).Params("e");
    MORVA_METHOD(OnEffect).Params("e");
    MORVA_METHOD(DisplayEffectFromString).Params("text");
    MORVA_METHOD(ShootBullet).Params("effect, attack, isLaser");
    MORVA_METHOD(OnSound).Params("e");
    MORVA_METHOD(IsSoundOfPlayingStates).Params("soundName, time, current, next, inTransition");
    MORVA_METHOD(StartDamageBodyFlash);
    MORVA_METHOD(StartOutlineFlash);
    MORVA_METHOD(SetAdditveBodyColorOnAttackStart);
    MORVA_METHOD(BodyFlashColorRoutine);
    MORVA_METHOD(SetExResourceParam).Params("master, exModel, isExCharaShift, exSetting");
    MORVA_METHOD(ExCreateWithPositionControl);
    MORVA_METHOD(ExFinishWithPositionControl);
    MORVA_METHOD(DisableMainCameraForEx);
    MORVA_METHOD(RecoveryMainCameraForEx);
    MORVA_METHOD(SetRealTimeLightEnabled);
    MORVA_METHOD(DisableMainCharaObj);
    MORVA_METHOD(RecoveryMainCharaObj);
    MORVA_METHOD(RecoveryExCharacterShader);
    MORVA_METHOD(SetCharacterShader).Params("shader");
    MORVA_METHOD(GetForwardRayHitPoint).Params("length");
    MORVA_METHOD(ChangeFace).Params("index");
    MORVA_METHOD(CheckFaceMotion);
    MORVA_METHOD(DeleteCurrentBuffEffect);
    MORVA_METHOD(EraseKeepableFxs);
    MORVA_METHOD(GetTimeOnExPreActionFinished);
}
