/*
 * Drives one battle character. SetUp builds its status link, collider, states and attack lists;
 * after that, requests such as Run, NormalAttack or KnockBack store their data and ask the state
 * machine for a change of state, which may be refused. BaseUpdate and BaseFixedUpdate then carry
 * the stored values out, and animation events flow back through the On... handlers to the state
 * machine. The smaller classes further down hold the EX skill model, copy values into the quest
 * battle's own character type for damage calculation, and load models with their animation events.
 * SetUp has to come first, because later methods use stateMachine and statusEffectAction without a
 * null check.
 */
#include "game/battle/common/Character.h"

#include <algorithm>
#include <string>

#include "framework/async/ReadyOperations.h"
#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/ProjectileBullet.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/quest/AttackSoundManager.h"
#include "game/battle/quest/EffectLifeTime.h"
#include "game/battle/quest/GameCalculation.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/StatusEffects.h"
#include "game/battle/quest/characters/CharaBase.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterAttack.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"

namespace Vantor::Games::Common::Character {
namespace {
using Attack::AttackInfo;
using Attack::AttackInfoUtility;
using Attack::AttackType;
using MorvaEngine::Time;
using String = System::String;

// Paths of the animation clips that have already been given their events. It is shared by all
// characters rather than kept per model, and stays null until get_CompletedLoadAnimationClipList
// creates the list on first use.
managed::StaticRoot<managed::List<String*>> s_completedClips{managed::StaticImage::Game};

// Turns a lambda into a managed Action. The lambdas passed in capture by value, because the action
// can run long after the method that built it has returned; a reference to a local would dangle by
// then.
template <class F>
System::Action* Act(F f) {
    return managed::NewDelegate<System::Action>(f);
}

// Can be null. Callers test for that and use -1 as the layer number, which they then treat as "no
// such layer" and skip the work.
LayerManager* Layers() { return LayerManager::get_Instance(); }

// Blends all four channels, alpha included. The weight is clamped first, so 0.25 between 0 and 1
// gives 0.25, while a weight of 1.5 gives b exactly instead of overshooting it.
Color LerpColor(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Writes one colour property on each material of the renderer. A null renderer is accepted because
// a character without a skinned mesh leaves meshRenderer empty, and empty material slots are
// skipped.
void SetMaterialsColor(MorvaEngine::SkinnedMeshRenderer* renderer, const char* property, Color color) {
    if (renderer == nullptr) return;
    String* name = String::New(property);
    for (MorvaEngine::Material* m : *renderer->get_materials()) {
        if (m != nullptr) m->SetColor(name, color);
    }
}
}  // namespace

// ---- Character ----

Character::Character() : idleAnimationState(MORVA_LITERAL("Idle")) {}

// Derived from the HP on each call, so there is no separate flag to keep in step. Before SetUp has
// assigned a status the answer is false.
bool Character::get_IsDead() { return status && status->get_Hp() <= 0; }

Vector3 Character::get_EmitHitEffectPosition() { return get_NodeSpine02()->get_position(); }

void Character::OnSuccessCollision(Attack::AttackAction* attackAction, MapObject* collision) {
    CharaBaseBridgeUtility::EmitHitEffectAndPlaySeBridge(attackAction, collision);
}

StateType Character::get_CurrentStateType() { return stateMachine->get_CurrentStateType(); }

// Returns None when no attack is running, so callers can switch on the result without first
// testing for an attack.
Attack::AttackType Character::get_CurrentAttackType() {
    AttackInfo* info = get_CurrentAttackInfo();
    return info != nullptr ? info->get_Type() : AttackType::None;
}

// Null between attacks: currentAttackAction is filled by the enter callback of AttackByInfo or
// StartExSkill and emptied by their exit callback.
AttackInfo* Character::get_CurrentAttackInfo() {
    return currentAttackAction ? currentAttackAction->get_CurrentAttackInfo() : nullptr;
}

bool Character::get_HasExSkill() { return get_ExSkillAttackCount() > 0; }

// One-time construction, and the order of the steps matters. Fields that later steps read, such as
// motionSetting, status and the object's layer, are set first; the attack lists and the EX skill
// model come last.
void Character::SetUp(MotionSetting* setting, Vantor::Model::CharacterModel* characterModel,
                      Status::CharacterStatus* characterStatus, int32_t layer) {
    characterIdentityId = characterModel->get_CharaIdentityId();
    motionSetting = setting;
    status = characterStatus;
    // Combining keeps handlers that were already on the status, where a plain assignment would
    // drop them. Damage and ForceDead depend on this link, since they just write the HP and leave
    // the dying to DeadHp. Running SetUp twice on the same status would add the handler twice.
    status->set_OnDead(managed::Combine(
        status->get_OnDead(), managed::NewDelegate<Status::CharacterStatus::HpHandler>(this, &Character::DeadHp)));
    // "No effect" is represented by an action object, not by null. Run and BaseUpdate call
    // straight through this pointer, so whoever ends an effect must put the none action back.
    statusEffectAction = Status::StatusEffectUtility::get_NoneAction();
    statusBufferAction = managed::New<Status::StatusBufferAction>();
    charaBase = managed::New<CharaBaseBridge>();
    charaBase->Setup(this, characterModel);
    Vantor::Model::Orvels::MCharacter* master = characterModel->get_Master();
    // A character without a master record passes null here, which DecodeDashType turns into
    // DashType::Normal.
    dashType = EnumUtility::DecodeDashType(master != nullptr ? master->get_DashType() : nullptr);
    if (setting != nullptr) {
        String* path = setting->get_CharacterAssetBundlePath();
        // The object is named after the last part of the bundle path with each "_mdl" removed:
        // "a/b_mdl" becomes "b". A path without a slash is used whole, and a null path gives an
        // empty name.
        std::string name = path != nullptr ? path->ToUTF8() : std::string();
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) name = name.substr(slash + 1);
        for (size_t at = name.find("_mdl"); at != std::string::npos; at = name.find("_mdl")) name.erase(at, 4);
        get_gameObject()->set_name(String::New(name.c_str()));
    }
    auto* animatorComponent = GetComponentInChildren<MorvaEngine::Animator>();
    // Current is the animator that animation calls go to, and Before is the state hash seen on the
    // last frame. Starting at 0 means UpdatePositionFromCenterNode sees a change of state on its
    // first pass and applies no movement.
    animator = managed::New<CacheBeforeState<MorvaEngine::Animator*, int32_t>>(animatorComponent, 0);
    meshRenderer = GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    // Kept apart from animator->Current because ChangeExSkillCharacter points Current at the EX
    // model and needs this one to switch back.
    baseAnimator = animatorComponent;
    // The layer must be applied before the defaults are read below. SetInvincible(false) and
    // ShowMeshRenderer restore those defaults, so reading them earlier would bring back the layers
    // the prefab came with.
    Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), layer);
    defaultGameObjectLayer = get_gameObject()->get_layer();
    if (meshRenderer) {
        defaultMeshRendererLayer = meshRenderer->get_gameObject()->get_layer();
        meshRenderer->set_receiveShadows(false);
    }
    currentFaceType = FaceType::Default;
    GrayOutWhenDied = true;
    childEffectList = managed::New<managed::List<GameObject*>>();
    // Runs before SetupExSkill, which can parent a second model under this transform. The bone
    // search walks all children, inactive ones too, so with the EX model already there it could
    // pick up that model's bones instead. The animator and renderer lookups above come early for
    // the same reason.
    SetupTransform();
    capsuleCollider = get_gameObject()->AddComponent<MorvaEngine::CapsuleCollider>();
    // Half the height of 1.5 is 0.75, so a centre at 0.75 makes the capsule reach from the feet at
    // y = 0 up to y = 1.5.
    capsuleCollider->set_center(Vector3{0, 0.75f, 0});
    capsuleCollider->set_radius(0.5f);
    capsuleCollider->set_height(1.5f);
    rigidBody = get_gameObject()->AddComponent<MorvaEngine::Rigidbody>();
    rigidBody->set_constraints(static_cast<MorvaEngine::RigidbodyConstraints>(84));
    rigidBody->set_freezeRotation(true);
    // Gravity is not wanted because BaseFixedUpdate holds the body at y = 0 and replaces its
    // velocity on each step.
    rigidBody->set_useGravity(false);
    rigidBody->set_drag(5);
    rigidBody->set_angularDrag(20);
    rigidBody->set_collisionDetectionMode(MorvaEngine::CollisionDetectionMode::ContinuousDynamic);
    SetupStateMachine();
    SetupAttackInfos(characterModel);
    SetupExSkill(characterModel);
}

// Finds the nodes other methods rely on and creates the parent for effects that follow the
// character. A missing bone is allowed: the getters for the named bones fall back to the root
// transform, and UpdatePositionFromCenterNode does nothing without a centre node.
void Character::SetupTransform() {
    Transform* center = get_transform()->Find(MORVA_LITERAL("Root/center"));
    // Before starts at the node's present local position, so the first difference taken from it is
    // not a jump from the origin.
    centerNode = managed::New<CacheBeforeState<Transform*, Vector3>>(
        center, center != nullptr ? center->get_localPosition() : Vector3{});
    // Names are compared exactly, and the loop does not stop at a match, so if two nodes share a
    // name the later one in the walk is kept.
    for (Transform* t : *GetComponentsInChildren<Transform>(true)) {
        const std::string name = t->get_name()->ToUTF8();
        if (name == "Spine_01") nodeSpine01 = t;
        if (name == "Spine_02") nodeSpine02 = t;
        if (name == "Head") nodeHead = t;
        if (name == "Hip") nodeHip = t;
    }
    // Created under the character without keeping its world pose, so it sits at the character's
    // own origin. EmitEffect attaches movable effects to it.
    auto* root = managed::New<GameObject>(MORVA_LITERAL("Effect Root"));
    root->get_transform()->SetParent(get_transform(), false);
    effectRootNode = root->get_transform();
}

// Creates one state object per StateType that the methods here ask for. A new state type needs an
// entry here before ChangeState can be asked for it. Each state gets this character as its owner,
// and the machine starts in Idle.
void Character::SetupStateMachine() {
    auto* states = managed::New<CharacterStateMachine::StateDictionary>();
    states->Add(StateType::Idle, managed::New<CharacterStateIdle>(this));
    states->Add(StateType::Run, managed::New<CharacterStateRun>(this));
    states->Add(StateType::Dash, managed::New<CharacterStateDash>(this));
    states->Add(StateType::Attack, managed::New<CharacterStateAttack>(this));
    states->Add(StateType::ExSkill, managed::New<CharacterStateExSkill>(this));
    states->Add(StateType::Damage, managed::New<CharacterStateDamage>(this));
    states->Add(StateType::Dead, managed::New<CharacterStateDead>(this));
    states->Add(StateType::Clear, managed::New<CharacterStateClear>(this));
    stateMachine = managed::New<CharacterStateMachine>(this, states);
    stateMachine->Setup(StateType::Idle);
}

// ---- movement ----

void Character::Move(float factor, Vector3 direction, float attenuationWeight, bool lookAtDirection) {
    // Records the request without moving anything; BaseFixedUpdate turns these three values into
    // velocity and fades the factor. The shorter overloads below fill the arguments they lack from
    // the values stored by the previous call.
    moveFactor = factor;
    moveDirection = direction;
    moveAttenuationWeight = attenuationWeight;
    if (lookAtDirection) LookAt(get_transform()->get_position() + direction);
}
void Character::Move(float factor, Vector3 direction, bool lookAtDirection) {
    Move(factor, direction, moveAttenuationWeight, lookAtDirection);
}
void Character::Move(float factor, bool lookAtDirection) {
    Move(factor, moveDirection, moveAttenuationWeight, lookAtDirection);
}
void Character::Move(Vector3 direction, bool lookAtDirection) {
    Move(moveFactor, direction, moveAttenuationWeight, lookAtDirection);
}
// The attenuation weight is left as it was, so a later short Move overload still fades at the
// previous rate.
void Character::ClearMove() {
    moveFactor = 0;
    moveDirection = Vector3{};
}
void Character::ClearMove(Vector3 direction) {
    LookAt(get_transform()->get_position() + direction);
    ClearMove();
}
// ClearMove alone takes effect at the next BaseFixedUpdate. Zeroing the body's velocity as well
// stops it at once; a kinematic body is left alone, as it also is in BaseFixedUpdate.
void Character::ForceStop() {
    ClearMove();
    if (rigidBody && !rigidBody->get_isKinematic()) rigidBody->set_velocity(Vector3{});
}
// The order counts. The change to Idle comes first so that whatever that state does to the
// animation is overridden afterwards; then the speed goes to 0 and the requested clip is placed at
// normalizedTime. With 0.5, for example, the character holds the middle of the clip until
// WakeUpFromFreeze.
void Character::Freeze(String* stateName, float normalizedTime) {
    stateMachine->ChangeState(StateType::Idle, true);
    SetAnimationSpeed(0);
    PlayAnimation(stateName, normalizedTime);
    ForceStop();
}
// The speed has to be raised from 0 again, otherwise the new clip would stand still on its first
// frame.
void Character::WakeUpFromFreeze(String* stateName) {
    SetAnimationSpeed(1);
    PlayAnimation(stateName, 0);
}
void Character::WakeUpFromFreeze() { WakeUpFromFreeze(idleAnimationState); }

bool Character::Run(float factor, Vector3 direction, bool lookAtDirection) {
    const float speed = factor * statusEffectAction->get_Speed();
    System::Action* action =
        Act([self = this, speed, direction, lookAtDirection] { self->Move(speed, direction, 20, lookAtDirection); });
    // When the character is already running, the move is applied here directly, so new input takes
    // hold whatever the state machine answers to a change into the state it is in.
    if (get_CurrentStateType() == StateType::Run) action->Invoke();
    return stateMachine->ChangeState(StateType::Run, action, nullptr, false);
}

// The speed goes into dashSpeed and not into moveFactor, which BaseFixedUpdate fades on each step.
// The values are written inside the callback, so asking for a dash does not by itself disturb the
// movement in progress.
bool Character::Dash(float speed, Vector3 direction, bool lookAtDirection, System::Action* onCompleted) {
    System::Action* action = Act([self = this, speed, direction, lookAtDirection] {
        self->dashSpeed = speed;
        self->moveDirection = direction;
        self->moveAttenuationWeight = 20;
        if (lookAtDirection) self->LookAt(self->get_transform()->get_position() + direction);
    });
    return stateMachine->ChangeState(StateType::Dash, action, onCompleted, false);
}

void Character::Idle() { stateMachine->ChangeState(StateType::Idle, nullptr, nullptr, false); }

// Changes which clip counts as idle, which WakeUpFromFreeze also uses. Without immediate the new
// clip waits until the idle animation is next started.
void Character::SetFirstIdleAnimation(bool immediate) {
    idleAnimationState = MORVA_LITERAL("Idle");
    if (immediate) Idle();
}
// Does nothing for a character whose motion setting has no "Idle2" state, so the animator is not
// pointed at a clip it lacks.
void Character::SetSecondIdleAnimation(bool immediate) {
    if (!get_HasIdle2()) return;
    idleAnimationState = MORVA_LITERAL("Idle2");
    if (immediate) Idle();
}
bool Character::WinnerPose(bool forceChange) {
    return stateMachine->ChangeState(StateType::Clear, nullptr, nullptr, forceChange);
}
// The target height is replaced by the character's own, which limits the turn to the vertical
// axis. Looking from (0, 0, 0) at (3, 5, 0) aims at (3, 0, 0), with no backward tilt.
void Character::LookAt(Vector3 point) {
    Transform* t = get_transform();
    t->LookAt(Vector3{point.x, t->get_position().y, point.z});
}

// ---- attacks ----

void Character::SetupAttackInfoForeach(int32_t groupId, AttackRowAction* action) {
    // Passes each row of an attack group to the callback with an index counted from 0. An unknown
    // group that loads as null leaves the callback uncalled.
    auto* rows = Vantor::Model::Orvels::MCharacterAttack::LoadFromGroupId(groupId);
    if (rows == nullptr) return;
    int32_t index = 0;
    for (Vantor::Model::Orvels::MCharacterAttack* row : *rows) action->Invoke(row, index++);
}

// Fills the three attack lists from the master record. The lists and the cool time table are
// created before the null test, so a character without a master record ends up with empty lists
// and a count of 0.
void Character::SetupAttackInfos(Vantor::Model::CharacterModel* model) {
    Vantor::Model::Orvels::MCharacter* master = model->get_Master();
    continuousNormalAttackCount = 0;
    attackCoolTimes = managed::New<managed::Dictionary<int32_t, Attack::AttackCoolTime*>>();
    NormalAttackInfos = managed::New<NormalInfoList>();
    HeavyAttackInfos = managed::New<HeavyInfoList>();
    ExSkillAttackInfos = managed::New<ExInfoList>();
    if (master == nullptr) return;
    // An unset group id becomes 0 and is looked up like any other. Rows are numbered from 1 here,
    // because NormalAttack asks for continuousNormalAttackCount + 1: a count of 0 looks for attack
    // 1.
    SetupAttackInfoForeach(master->get_MCharacterAttackGroupIdNormal().GetValueOrDefault(),
                           managed::NewDelegate<AttackRowAction>(
                               [self = this, model](Vantor::Model::Orvels::MCharacterAttack* row, int32_t i) {
                                   auto* info = managed::New<Attack::NormalAttackInfo>(self);
                                   info->Setup(model, row, i + 1);
                                   self->NormalAttackInfos->Add(info);
                               }));
    // Unlike the normal attacks, the number comes from the group and not from the row. If group 2
    // held two rows, both infos would be given number 2 and FindHeavyAttackInfoByNo would return
    // the first.
    const managed::Nullable<int32_t> heavyGroups[] = {master->get_MCharacterAttackGroupIdHeavy1(),
                                                      master->get_MCharacterAttackGroupIdHeavy2(),
                                                      master->get_MCharacterAttackGroupIdHeavy3()};
    for (int32_t k = 1; k <= 3; ++k) {
        SetupAttackInfoForeach(heavyGroups[k - 1].GetValueOrDefault(),
                               managed::NewDelegate<AttackRowAction>(
                                   [self = this, model, k](Vantor::Model::Orvels::MCharacterAttack* row, int32_t) {
                                       auto* info = managed::New<Attack::HeavyAttackInfo>(self);
                                       info->Setup(model, row, k);
                                       self->HeavyAttackInfos->Add(info);
                                       auto* coolTime = managed::New<Attack::AttackCoolTime>();
                                       coolTime->Setup(info->get_CoolTime());
                                       // Keyed by attack id, not by heavy number, which is why
                                       // GetHeavyAttackCoolTime has to find the info first.
                                       // set_Item overwrites, so a repeated id keeps the last
                                       // entry instead of failing.
                                       self->attackCoolTimes->set_Item(info->get_Id(), coolTime);
                                   }));
    }
    SetupAttackInfoForeach(master->get_MCharacterAttackGroupIdEx().GetValueOrDefault(),
                           managed::NewDelegate<AttackRowAction>(
                               [self = this, model](Vantor::Model::Orvels::MCharacterAttack* row, int32_t) {
                                   auto* info = managed::New<Attack::ExSkillAttackInfo>(self);
                                   info->Setup(model, row);
                                   self->ExSkillAttackInfos->Add(info);
                               }));
}

Attack::NormalAttackInfo* Character::FindNormalAttackInfoByNo(int32_t no) {
    if (!NormalAttackInfos) return nullptr;
    for (Attack::NormalAttackInfo* info : *NormalAttackInfos) {
        if (info->get_No() == no) return info;
    }
    return nullptr;
}
Attack::HeavyAttackInfo* Character::FindHeavyAttackInfoByNo(int32_t no) {
    if (!HeavyAttackInfos) return nullptr;
    for (Attack::HeavyAttackInfo* info : *HeavyAttackInfos) {
        if (info->get_No() == no) return info;
    }
    return nullptr;
}
// Returns null for an unknown id. Cool times are registered for heavy attacks alone, so the ids of
// other attacks normally find nothing.
Attack::AttackCoolTime* Character::GetAttackCoolTime(int32_t attackId) {
    Attack::AttackCoolTime* coolTime = nullptr;
    if (attackCoolTimes) attackCoolTimes->TryGetValue(attackId, &coolTime);
    return coolTime;
}
Attack::AttackCoolTime* Character::GetHeavyAttackCoolTime(int32_t no) {
    Attack::HeavyAttackInfo* info = FindHeavyAttackInfoByNo(no);
    return info != nullptr ? GetAttackCoolTime(info->get_Id()) : nullptr;
}
int32_t Character::get_NormalAttackCount() { return NormalAttackInfos ? NormalAttackInfos->get_Count() : 0; }
int32_t Character::get_HeavyAttackCount() { return HeavyAttackInfos ? HeavyAttackInfos->get_Count() : 0; }
int32_t Character::get_ExSkillAttackCount() { return ExSkillAttackInfos ? ExSkillAttackInfos->get_Count() : 0; }

// Common path of normal and heavy attacks. The combo number and the cool time are checked by the
// callers, not here; the result says whether the state machine accepted the change.
bool Character::AttackByInfo(AttackInfo* attackInfo, System::Action* onSucceed, System::Action* onCompleted) {
    // The action is created when the state machine runs this callback, so merely asking for an
    // attack does not overwrite the one in progress.
    System::Action* enter = Act([self = this, attackInfo, onSucceed] {
        self->currentAttackAction = Attack::AttackActionFactory::Create(attackInfo);
        if (onSucceed != nullptr) onSucceed->Invoke();
    });
    // The caller's callback runs before the field is cleared, so it can still read which attack
    // has just ended through get_CurrentAttackInfo.
    System::Action* exit = Act([self = this, onCompleted] {
        if (onCompleted != nullptr) onCompleted->Invoke();
        self->currentAttackAction = nullptr;
    });
    return stateMachine->ChangeState(StateType::Attack, enter, exit, false);
}

bool Character::NormalAttack(System::Action* onSucceed, System::Action* onCompleted) {
    // Past the last step of the combo no info has the wanted number, and the method returns false
    // without touching the state machine. With three normal attacks, a count of 3 looks for number
    // 4.
    Attack::NormalAttackInfo* info = FindNormalAttackInfoByNo(continuousNormalAttackCount + 1);
    if (info == nullptr) return false;
    return AttackByInfo(info, onSucceed, onCompleted);
}

bool Character::HeavyAttack(int32_t no, System::Action* onSucceed, System::Action* onCompleted) {
    Attack::HeavyAttackInfo* info = FindHeavyAttackInfoByNo(no);
    if (info == nullptr) return false;
    // A heavy attack with no cool time entry is treated as ready; one that has an entry must
    // report that it can attack.
    if (Attack::AttackCoolTime* coolTime = GetHeavyAttackCoolTime(no);
        coolTime != nullptr && !coolTime->get_CanAttack()) {
        return false;
    }
    return AttackByInfo(info, onSucceed, onCompleted);
}

// Uses the id to find out the kind of attack and then goes through the method for that kind, so
// the combo and cool time rules above still apply. The lists are searched in the order normal,
// heavy, EX, and the first match wins.
bool Character::AttackById(int32_t attackId, System::Action* onSucceed, System::Action* onCompleted) {
    AttackInfo* found = nullptr;
    auto search = [&](auto* list) {
        if (found != nullptr || list == nullptr) return;
        for (auto* info : *list) {
            if (info->get_Id() == attackId) {
                found = info;
                return;
            }
        }
    };
    search(NormalAttackInfos.Get());
    search(HeavyAttackInfos.Get());
    search(ExSkillAttackInfos.Get());
    if (found == nullptr) return false;
    const AttackType type = found->get_Type();
    if (AttackInfoUtility::IsNormalAttack(type)) return NormalAttack(onSucceed, onCompleted);
    if (!AttackInfoUtility::IsHeavyAttack(type)) return StartExSkill(onSucceed, onCompleted, false);
    // The cast holds because an info of a heavy type was found, and heavy infos are created as
    // HeavyAttackInfo in SetupAttackInfos.
    return HeavyAttack(static_cast<Attack::HeavyAttackInfo*>(found)->get_No(), onSucceed, onCompleted);
}

// Plays the first EX info; further rows of the EX group are stored but not used here. The count
// test also protects get_Item(0) from an empty list. The callbacks follow the same pattern as in
// AttackByInfo, and forceChange is passed on to the state machine.
bool Character::StartExSkill(System::Action* onSucceed, System::Action* onCompleted, bool forceChange) {
    if (get_ExSkillAttackCount() == 0) return false;
    Attack::ExSkillAttackInfo* info = ExSkillAttackInfos->get_Item(0);
    System::Action* enter = Act([self = this, info, onSucceed] {
        self->currentAttackAction = Attack::AttackActionFactory::Create(info);
        if (onSucceed != nullptr) onSucceed->Invoke();
    });
    System::Action* exit = Act([self = this, onCompleted] {
        if (onCompleted != nullptr) onCompleted->Invoke();
        self->currentAttackAction = nullptr;
    });
    return stateMachine->ChangeState(StateType::ExSkill, enter, exit, forceChange);
}

// Decides which body performs the EX skill. Without an EX resource id it is the character itself.
// With one, a second model is loaded under the character, and if that fails the character's own
// body is used after all. isShift is true just when the second model exists, which ExSkillInfo
// relies on.
void Character::SetupExSkill(Vantor::Model::CharacterModel* model) {
    exSkill = managed::New<ExSkillInfo>();
    Vantor::Model::Orvels::MCharacter* master = model->get_Master();
    String* exId = master != nullptr ? master->get_ExAtkResource3DId() : nullptr;
    MotionSetting* setting = nullptr;
    GameObject* modelObject = nullptr;
    String* name = nullptr;
    bool isShift = false;
    if (exId == nullptr || exId->Length() == 0) {
        setting = motionSetting.Get();
        modelObject = get_gameObject();
        name = master != nullptr ? master->get_Resource3DId() : String::Empty();
    } else {
        setting = AnimationEventUtility::LoadMotionSetting(exId);
        modelObject = setting != nullptr ? CharacterUtility::InstantiateGameObject(setting, get_transform()) : nullptr;
        name = exId;
        if (modelObject != nullptr) {
            // The new model arrives with its own layers, so it takes over the character's current
            // one. SetUp has assigned that layer by now.
            Vantor::Utils::LayersUtils::SetLayerRecursively(modelObject, get_gameObject()->get_layer());
            // The EX model has its own animator, so its animation events arrive on that object.
            // The relay passes them to this character's handlers, where they reach the same state
            // machine as events from the normal body.
            auto* relay = modelObject->AddComponent<MotionEventDelegate>();
            using Handler = MotionEventDelegate::EventHandler;
            relay->OnReceiveSound = managed::NewDelegate<Handler>(this, &Character::OnSound);
            relay->OnReceiveEffect = managed::NewDelegate<Handler>(this, &Character::OnEffect);
            relay->OnReceiveStartedInput = managed::NewDelegate<Handler>(this, &Character::OnStartedInput);
            relay->OnReceiveFinishedInput = managed::NewDelegate<Handler>(this, &Character::OnFinishedInput);
            relay->OnReceiveStartedHitJudge = managed::NewDelegate<Handler>(this, &Character::OnStartedHitJudge);
            relay->OnReceiveFinishedHitJudge = managed::NewDelegate<Handler>(this, &Character::OnFinishedHitJudge);
            relay->OnReceiveChangedFace = managed::NewDelegate<Handler>(this, &Character::OnChangedFace);
            relay->OnReceiveExPreActionFinished =
                managed::NewDelegate<Handler>(this, &Character::OnExPreActionFinished);
            relay->OnReceiveExFinished = managed::NewDelegate<Handler>(this, &Character::OnExFinished);
            isShift = true;
        } else {
            // The EX model did not load: the skill plays on the character's own body.
            modelObject = get_gameObject();
        }
    }
    // Stays 0 when there is no motion setting, no "Skill" state or no matching event.
    float cutInEnd = 0;
    if (setting != nullptr) {
        if (auto* events = setting->GetMotionEventByState(MORVA_LITERAL("Skill"))) {
            // Takes the time of the first event whose function name contains
            // "OnExPreActionFinished". If that event sits at 1.2, the cut-in end time becomes 1.2,
            // and later matches are ignored.
            for (QuestBattle::Animations::MotionEvent* e : *events) {
                if (e->Function != nullptr &&
                    e->Function->ToUTF8().find("OnExPreActionFinished") != std::string::npos) {
                    cutInEnd = e->Time;
                    break;
                }
            }
        }
    }
    exSkill->Setup(modelObject, name, isShift, cutInEnd);
    // Keeps a freshly loaded EX model out of sight until ChangeExSkillCharacter(true). When the
    // character uses its own body, Hide does nothing.
    exSkill->Hide();
}

// Swaps between the normal body and the EX model. It returns false, changing nothing, when the
// skill is played on the character's own body. Hiding goes through the renderer's enabled flag,
// which is separate from the layer that HideMeshRenderer uses, so the two do not undo each other.
bool Character::ChangeExSkillCharacter(bool enable) {
    if (!exSkill->get_IsShift()) return false;
    if (enable) {
        exSkill->Show();
        if (meshRenderer) meshRenderer->set_enabled(false);
        // From here on the animation methods act on the EX model, because they all go through
        // CurrentAnimator.
        animator->Current = exSkill->get_ModelAnimator();
        return true;
    }
    exSkill->Hide();
    if (meshRenderer) meshRenderer->set_enabled(true);
    animator->Current = baseAnimator.Get();
    // The effect and the sound belong to the way back alone; switching to the EX model returns
    // earlier. The effect is handed back to the resource manager after one second.
    GameObject* effect = Vantor::Common::AssetBundleLoader::LoadGameObject(
        MORVA_LITERAL(CharacterUtility::ChangeExSkillEffectPrefabPath), get_transform(),
        Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
    Vantor::Common::SoundManager::get_Instance()->PlaySe(Vantor::Common::SeEvent::PlaySeUiCharaChange, nullptr);
    if (effect != nullptr) {
        MorvaOps::MorvaAsync::InvokeAfterDelay::Call(1.0f,
                                                     Act([effect] { Pellings::ResourceManager::Unspawn(effect); }));
    }
    return true;
}

// ---- damage, healing, status ----

void Character::Damage(DamageInfoDetail* detail, bool isFlash) {
    // An invincible target ignores the hit completely, flash included. Otherwise HP 100 with a
    // LastDamage of 30 writes 70. Death is not tested here; it arrives through the status handler
    // DeadHp.
    if (get_IsInvincible()) return;
    if (isFlash) FlashBodyColor(CharacterUtility::get_DamageBodyFlashColor());
    status->set_Hp(status->get_Hp() - detail->LastDamage);
}

// Speed and direction are stored before the change of state is requested, so the damage state
// finds them in place. They stay stored even if the change is refused.
bool Character::KnockBack(float speed, Vector3 direction, bool forceChange) {
    knockBackSpeed = speed;
    moveDirection = direction;
    return stateMachine->ChangeState(StateType::Damage, nullptr, nullptr, forceChange);
}

// At 0 HP ordinary healing is ignored, so a heal that lands late does not bring a fallen character
// back. With isRecovery set, a heal of 50 at 0 HP writes 50.
void Character::Heal(int32_t heal, bool isRecovery) {
    if (!isRecovery && status->get_Hp() == 0) return;
    status->set_Hp(status->get_Hp() + heal);
}

// Writes the HP directly and so skips the invincibility test that Damage makes.
void Character::ForceDead() { status->set_Hp(0); }

// Listeners are told before the state changes, so they can still see the state in which the
// character died. Both HP values are ignored.
void Character::DeadHp(int32_t, int32_t) {
    if (OnDead) OnDead->Invoke(this);
    stateMachine->ChangeState(StateType::Dead, true);
}

// An effect that is still active is not replaced or extended: the request returns false until that
// effect has ended or been cleared. A true result means the new effect has started.
bool Character::CheckChangeStatusEffect(Status::StatusEffectInfo* info, System::Action* onFinished) {
    if (statusEffectAction && statusEffectAction->info &&
        statusEffectAction->get_Type() != Status::StatusEffectType::None) {
        return false;
    }
    Status::StatusEffectAction* action = Status::StatusEffectUtility::CreateAction(info, 1.0f);
    // Puts the none action back when the effect finishes, which also opens the way for the next
    // effect. The caller's callback runs first and so still sees the old effect type.
    System::Action* done = Act([self = this, onFinished] {
        if (onFinished != nullptr) onFinished->Invoke();
        self->statusEffectAction = Status::StatusEffectUtility::get_NoneAction();
    });
    // The field is assigned only after Start succeeds, so a refused effect leaves the none action
    // in place.
    if (!action->Start(this, done)) return false;
    statusEffectAction = action;
    return true;
}

// The none action is set before Stop, so code called from there already sees a character without
// an effect, and again afterwards, so that anything Stop writes to the field does not stay.
void Character::ClearStatusEffect() {
    Status::StatusEffectAction* current = statusEffectAction.Get();
    statusEffectAction = Status::StatusEffectUtility::get_NoneAction();
    if (current != nullptr) current->Stop(this);
    statusEffectAction = Status::StatusEffectUtility::get_NoneAction();
}

Status::StatusEffectType Character::get_CurrentStatusEffectType() {
    return statusEffectAction ? statusEffectAction->get_Type() : Status::StatusEffectType::None;
}

// Two different effects count as frozen here, Frz and Par; callers that need to tell them apart
// must read the effect type.
bool Character::get_IsFreeze() {
    const Status::StatusEffectType t = get_CurrentStatusEffectType();
    return t == Status::StatusEffectType::Frz || t == Status::StatusEffectType::Par;
}

// Turns an emitted effect into a bullet. The effect must have exactly one child, which carries the
// visible part; that child is moved to a new object, and the outer shell is destroyed.
void Character::ShotBullet(GameObject* effect, bool isLaser) {
    Transform* t = effect->get_transform();
    if (t->get_childCount() != 1) {
        LogError(MORVA_LITERAL("Character"), MORVA_LITERAL("ShotBullet"),
                 managed::corlib::FormatString(u"No Child. ERROR FX Style? {0}/ ChildCount = {1}", effect->get_name(),
                                               t->get_childCount()));
        return;
    }
    Transform* child = t->GetChild(0);
    auto* bulletObject = managed::New<GameObject>(effect->get_name());
    Transform* bt = bulletObject->get_transform();
    // The new object takes the child's world pose before the child is attached, so the bullet
    // starts where the effect was showing.
    bt->set_position(child->get_position());
    bt->set_rotation(child->get_rotation());
    // Has to happen before the effect is destroyed, because destroying an object takes its
    // children with it.
    child->SetParent(bt, true);
    MorvaEngine::Object::Destroy(effect);
    auto* bullet = bulletObject->AddComponent<ProjectileBullet>();
    if (!bullet->Setup(this, isLaser)) {
        MorvaEngine::Object::Destroy(bulletObject);
        LogError(MORVA_LITERAL("Character"), MORVA_LITERAL("ShotBullet"), MORVA_LITERAL("cannot setup bullet."));
    }
}

// Finds where a straight move would end, stopping at the map. From (0, 0, 0) along (0, 0, 1) with
// distance 5, a wall at z = 3 gives (0, 0, 3), and no wall gives (0, 0, 5). The direction should
// have length 1, or the second result is scaled by its length.
Vector3 Character::CalculateRayHitPoint(Vector3 direction, float distance) {
    const Vector3 position = get_transform()->get_position();
    // The ray starts one unit above the feet so that it does not run along the ground, while the
    // result keeps the character's own height.
    const Vector3 origin = position + Vector3{0, 1, 0};
    const int32_t mapLayer = Layers() != nullptr ? Layers()->get_LayerMap() : -1;
    MorvaEngine::RaycastHit hit{};
    // The mask holds the single map layer, so other characters do not block the ray. Layer -1 is
    // tested first, as shifting by a negative number is undefined.
    if (mapLayer >= 0 && MorvaEngine::Physics::Raycast(origin, direction, &hit, distance, 1 << mapLayer)) {
        const Vector3 p = hit.get_point();
        return Vector3{p.x, position.y, p.z};
    }
    return position + direction * distance;
}

// ---- frame steps ----

void Character::BaseUpdate() {
    // The state machine runs first, so the steps after it work with this frame's state;
    // UpdatePositionFromCenterNode, for one, asks whether the state is ExSkill.
    stateMachine->Update();
    UpdatePositionFromCenterNode();
    UpdateFlashColor();
    UpdateAttackCoolTime();
    statusEffectAction->Update(this);
    statusBufferAction->Update();
}

void Character::BaseFixedUpdate() {
    // Fades the move a little on each step, so a single Move call dies away unless it is repeated.
    // With a weight of 20 and a step of 0.02 s the factor loses 40 percent each time: 5 becomes 3,
    // then 1.8. The fade is applied before the velocity is computed.
    moveFactor = MorvaEngine::Mathf::Lerp(moveFactor, 0, Time::get_deltaTime() * moveAttenuationWeight);
    const Vector3 v = moveDirection * moveFactor;
    if (!rigidBody) return;
    Vector3 p = rigidBody->get_position();
    // Battles take place on the plane y = 0, so both the body and the transform are pulled back to
    // it, whatever a collision or an animation did to the height.
    p.y = 0;
    rigidBody->set_position(p);
    Transform* t = get_transform();
    Vector3 tp = t->get_position();
    if (tp.y != 0) {
        tp.y = 0;
        t->set_position(tp);
    }
    if (!rigidBody->get_isKinematic()) {
        // Velocity is overwritten, not added to, so pushes from collisions do not build up and the
        // stored move alone decides the speed.
        rigidBody->set_angularVelocity(Vector3{});
        rigidBody->set_velocity(v);
    }
}

void Character::UpdateAttackCoolTime() {
    if (!attackCoolTimes) return;
    for (auto& entry : *attackCoolTimes) entry.value->Update();
}

// Carries movement that the clip puts on the centre node over to the character itself, so it
// really travels with its attack or damage animation. Without this step the visible body would
// leave the transform behind.
void Character::UpdatePositionFromCenterNode() {
    MorvaEngine::Animator* a = CurrentAnimator();
    Transform* center = centerNode ? centerNode->Current : nullptr;
    if (a == nullptr || center == nullptr || !managed::IsAlive(center)) return;
    const int32_t hash = a->GetCurrentAnimatorStateInfo(0).get_nameHash();
    // Movement is skipped during a blend, in the idle and dash clips, and in the EX skill state.
    // The hash must also equal last frame's: on the first frame of a new clip the node jumps to
    // that clip's start, and that jump is not travel.
    if (!a->IsInTransition(0) && hash != AnimationState::get_IdleHash() && hash != AnimationState::get_Idle2Hash() &&
        hash != AnimationState::get_DashHash() && get_CurrentStateType() != StateType::ExSkill &&
        hash == animator->Before) {
        Transform* t = get_transform();
        // If the node went from (0, 1, 0) to (0, 1, 0.2) since the last frame, the character moves
        // 0.2 along its own forward axis, since the difference is turned by its rotation.
        t->set_position(t->get_position() + t->get_rotation() * (center->get_localPosition() - centerNode->Before));
    }
    // Stored on skipped frames as well. Otherwise the distance gathered while skipping would be
    // applied in one leap as soon as movement is allowed again.
    centerNode->Before = center->get_localPosition();
    animator->Before = hash;
}

void Character::UpdateFlashColor() {
    UpdateFlashColorImpl(outlineFlashColorIntensity, outlineFlashColor, "_OutlineColor");
    UpdateFlashColorImpl(bodyFlashColorIntensity, bodyFlashColor, "_Emission");
}

// Draws first and fades afterwards, so a new flash shows at full strength for one frame. At a
// frame time of 1/60 s the rate of 6 removes a tenth per frame: 1, 0.9, 0.81. The intensity is a
// reference, so the fade is written back to the matching field.
void Character::UpdateFlashColorImpl(float& intensity, Color color, const char* propertyName) {
    Color base = Color::get_black();
    // The colour to fade back to is that of the active status effect, or black when the effect is
    // paused. This keeps a tint visible after a hit flash has died down.
    if (statusEffectAction && !statusEffectAction->get_IsPause()) base = statusEffectAction->get_Color();
    SetMaterialsColor(meshRenderer.Get(), propertyName, LerpColor(base, color, intensity));
    intensity = MorvaEngine::Mathf::Lerp(intensity, 0, Time::get_deltaTime() * 6);
}

// ---- animation ----

MorvaEngine::Animator* Character::CurrentAnimator() {
    // The single gate for animation calls. It returns null before SetUp and once the engine object
    // has been destroyed, and the methods below then do nothing or return a neutral value such as
    // 0 or false.
    if (!animator) return nullptr;
    MorvaEngine::Animator* a = animator->Current;
    return a != nullptr && managed::IsAlive(a) ? a : nullptr;
}

void Character::CrossFadeAnimation(String* stateName, float transitionDuration, float normalizedTime) {
    if (auto* a = CurrentAnimator())
        a->CrossFade(MorvaEngine::Animator::StringToHash(stateName), transitionDuration, -1, normalizedTime);
}
void Character::PlayAnimation(String* stateName, float normarizedTime) {
    if (auto* a = CurrentAnimator()) a->Play(stateName, -1, normarizedTime);
}
void Character::SetAnimationSpeed(float speed) {
    if (auto* a = CurrentAnimator()) a->set_speed(speed);
}
float Character::GetAnimationSpeed() {
    auto* a = CurrentAnimator();
    return a != nullptr ? a->get_speed() : 0;
}
void Character::SetAnimationBool(String* stateName, bool isActive) {
    if (auto* a = CurrentAnimator()) a->SetBool(stateName, isActive);
}
void Character::SetAnimationBool(int32_t stateNameHash, bool isActive) {
    if (auto* a = CurrentAnimator()) a->SetBool(stateNameHash, isActive);
}
bool Character::GetAnimationBool(String* stateName) {
    auto* a = CurrentAnimator();
    return a != nullptr && a->GetBool(stateName);
}
bool Character::GetAnimationBool(int32_t stateNameHash) {
    auto* a = CurrentAnimator();
    return a != nullptr && a->GetBool(stateNameHash);
}
bool Character::IsInTransitionAnimation() {
    auto* a = CurrentAnimator();
    return a != nullptr && a->IsInTransition(0);
}
// Without an animator a default-constructed state is returned, so the comparisons built on it
// still have something to read.
MorvaEngine::AnimatorStateInfo Character::GetCurrentAnimatorStateInfo() {
    auto* a = CurrentAnimator();
    return a != nullptr ? a->GetCurrentAnimatorStateInfo(0) : MorvaEngine::AnimatorStateInfo{};
}
int32_t Character::GetCurrentAnimationStateHash() { return GetCurrentAnimatorStateInfo().get_nameHash(); }
bool Character::EqualAnimationState(int32_t stateNameHash) { return GetCurrentAnimationStateHash() == stateNameHash; }
bool Character::EqualAnimationState(String* stateName) { return GetCurrentAnimatorStateInfo().IsName(stateName); }
MorvaEngine::AnimatorCullingMode Character::GetAnimatorCullingMode() {
    auto* a = CurrentAnimator();
    return a != nullptr ? a->get_cullingMode() : MorvaEngine::AnimatorCullingMode::AlwaysAnimate;
}
void Character::SetAnimatorCullingMode(MorvaEngine::AnimatorCullingMode cullingMode) {
    if (auto* a = CurrentAnimator()) a->set_cullingMode(cullingMode);
}
void Character::SetAnimatorUpdateMode(MorvaEngine::AnimatorUpdateMode updateMode) {
    if (auto* a = CurrentAnimator()) a->set_updateMode(updateMode);
}
void Character::SetSkinnnedMeshRenderUpdateWhenOffscreen(bool updateWhenOffscreen) {
    if (meshRenderer) meshRenderer->set_updateWhenOffscreen(updateWhenOffscreen);
}
// Asks the motion setting and not the animator, so the answer does not depend on which body is
// being shown.
bool Character::ContainsStateName(String* stateName) {
    if (!motionSetting) return false;
    auto* names = motionSetting->get_StateNames();
    for (String* n : *names) {
        if (String::Equals(n, stateName)) return true;
    }
    return false;
}
bool Character::get_HasIdle2() { return ContainsStateName(MORVA_LITERAL("Idle2")); }

// ---- rendering ----

void Character::SetColor(Color color) { SetMaterialsColor(meshRenderer.Get(), "_Color", color); }
// Sets the colour and full intensity; the drawing and the fading happen in UpdateFlashColor. A
// second flash during the first restarts it with the new colour.
void Character::FlashBodyColor(Color color) {
    bodyFlashColor = color;
    bodyFlashColorIntensity = 1;
}
void Character::FlashOutlineColor(Color color) {
    outlineFlashColor = color;
    outlineFlashColorIntensity = 1;
}
// With the intensity at 0 the next UpdateFlashColor draws the base colour at once, with no fade.
void Character::StopFlashBodyColor() {
    bodyFlashColor = Color::get_black();
    bodyFlashColorIntensity = 0;
}
void Character::StopFlashOutlineColor() {
    outlineFlashColor = Color::get_black();
    outlineFlashColorIntensity = 0;
}
void Character::SetRenderingParameter(MorvaEngine::Shader* shader) {
    if (meshRenderer && meshRenderer->get_material() != nullptr) meshRenderer->get_material()->set_shader(shader);
}
// Faces share one texture, and a change of face just shifts the offset of "_MainTex2" to another
// part of it.
void Character::ChangeFace(FaceType changeFaceType) {
    if (!meshRenderer || meshRenderer->get_material() == nullptr) return;
    meshRenderer->get_material()->SetTextureOffset(MORVA_LITERAL("_MainTex2"),
                                                   AnimationEventUtility::GetChangeFaceTexcoord(changeFaceType));
}
// Invincibility is stored as the object's layer, with no flag beside it. Switching it off restores
// the layer recorded in SetUp, so code that changes the layer in another way also changes what
// get_IsInvincible reports. Without a layer manager, switching it on has no effect.
void Character::SetInvincible(bool flag) {
    const int32_t invincible = Layers() != nullptr ? Layers()->get_LayerInvincible() : -1;
    const int32_t layer = flag ? invincible : defaultGameObjectLayer;
    if (layer >= 0) get_gameObject()->set_layer(layer);
}
bool Character::get_IsInvincible() {
    const int32_t invincible = Layers() != nullptr ? Layers()->get_LayerInvincible() : -1;
    return invincible >= 0 && get_gameObject()->get_layer() == invincible;
}
// Hides the mesh by moving its object to the hidden layer. The renderer stays enabled, and
// ShowMeshRenderer puts back the layer recorded in SetUp.
void Character::HideMeshRenderer() {
    const int32_t hidden = Layers() != nullptr ? Layers()->get_LayerHide() : -1;
    if (meshRenderer && hidden >= 0) meshRenderer->get_gameObject()->set_layer(hidden);
}
void Character::ShowMeshRenderer() {
    if (meshRenderer) meshRenderer->get_gameObject()->set_layer(defaultMeshRendererLayer);
}
bool Character::get_IsShowMesh() { return get_gameObject()->get_layer() == defaultGameObjectLayer; }

// ---- bones ----

Transform* Character::get_CenterNode() { return centerNode ? centerNode->Current : nullptr; }
// The bone getters fall back to the root transform, so callers can use the result without a null
// test; a missing head bone then simply gives the character's own position.
Transform* Character::get_NodeSpine01() { return nodeSpine01 ? nodeSpine01.Get() : get_transform(); }
Transform* Character::get_NodeSpine02() { return nodeSpine02 ? nodeSpine02.Get() : get_transform(); }
Transform* Character::get_NodeHead() { return nodeHead ? nodeHead.Get() : get_transform(); }
Transform* Character::get_NodeHip() { return nodeHip ? nodeHip.Get() : get_transform(); }
// A difference between two world positions, not turned into the character's own axes. Without a
// centre node the zero vector is subtracted, and the result is the head's world position.
Vector3 Character::get_LocalHeadPosition() {
    Transform* center = get_CenterNode();
    const Vector3 c = center != nullptr ? center->get_position() : Vector3{};
    return get_NodeHead()->get_position() - c;
}

// ---- animation events ----

void Character::OnSound(AnimationEvent* e) {
    // The state machine sees the event first, so the current state can react before the sound
    // starts. An event that does not decode to sound data plays nothing; OnEffect works the same
    // way.
    stateMachine->OnSound(e);
    if (SoundEventInfo* info = AnimationEventUtility::DecodeSoundEvent(e)) PlaySound(info);
}
void Character::OnEffect(AnimationEvent* e) {
    stateMachine->OnEffect(e);
    if (EffectEventInfo* info = AnimationEventUtility::DecodeEffectEvent(e)) EmitEffect(info);
}
void Character::OnChangedFace(AnimationEvent* e) {
    stateMachine->OnChangedFace(e);
    ChangeFace(AnimationEventUtility::DecodeChangeFaceEvent(e));
}
void Character::OnStartedHitJudge(AnimationEvent* e) { stateMachine->OnStartedHitJudge(e); }
void Character::OnFinishedHitJudge(AnimationEvent* e) { stateMachine->OnFinishedHitJudge(e); }
void Character::OnStartedInput(AnimationEvent* e) { stateMachine->OnStartedInput(e); }
void Character::OnFinishedInput(AnimationEvent* e) { stateMachine->OnFinishedInput(e); }
void Character::OnStartedBack(AnimationEvent* e) { stateMachine->OnStartedBack(e); }
void Character::OnExFinished(AnimationEvent* e) { stateMachine->OnExFinished(e); }
void Character::OnExPreActionFinished(AnimationEvent* e) { stateMachine->OnExPreActionFinished(e); }

void Character::PlaySound(SoundEventInfo* eventInfo) {
    // Some sounds carry a face change with them, so no separate face event is needed for it.
    if (eventInfo->get_IsChangeFace()) ChangeFace(FaceType::Angry);
    Vantor::Common::SoundManager::get_Instance()->Play(eventInfo->get_BunkName(), get_gameObject());
}

// Creates the effect at the origin and then decides three things from the event data: where it
// goes, how long it lives and who cleans it up.
void Character::EmitEffect(EffectEventInfo* eventInfo) {
    Managers::EffectManager* effects = Managers::EffectManager::get_Instance();
    GameObject* effect = effects != nullptr ? effects->EmitFromAB(eventInfo->get_PrefabPath(), Vector3{}) : nullptr;
    if (effect == nullptr) return;
    Transform* t = get_transform();
    // An effect that ignores the character's forward direction stays where it was created and is
    // not attached. Otherwise the offset is turned with the character, so an effect placed in
    // front stays in front whichever way the character faces.
    if (!eventInfo->get_IgnoreForward()) {
        Transform* et = effect->get_transform();
        et->set_position(t->get_position() + t->get_rotation() * eventInfo->get_Position());
        et->set_rotation(t->get_rotation() * MorvaEngine::Quaternion::Euler(eventInfo->get_Rotation()));
        if (eventInfo->get_IsMovable()) et->set_parent(effectRootNode.Get());
    }
    float lifeTime = 2.0f;
    // Buff effects are handed to the buffer action, which takes part in managing them, and get 60
    // seconds in place of 2, so that the timer does not cut them short.
    if (eventInfo->get_IsBuffEffect()) {
        statusBufferAction->OnEmitEffect(effect);
        lifeTime = 60.0f;
    }
    // Leaves early because ShotBullet takes the effect apart and destroys its outer object, so a
    // life time component added to it would be lost.
    if (eventInfo->get_IsProjectile()) {
        ShotBullet(effect, eventInfo->get_IsLaser());
        return;
    }
    // An existing component is reused, so an effect that already carries one does not end up with
    // two timers.
    auto* life = effect->GetComponent<QuestBattle::EffectLifeTime>();
    if (life == nullptr) life = effect->AddComponent<QuestBattle::EffectLifeTime>();
    life->lifeTime = lifeTime;
    // Records the short-lived effects that follow the character, so UnspawnChildEffects can end
    // them ahead of time. Buff effects are left out and so survive that call.
    if (!eventInfo->get_IsBuffEffect() && eventInfo->get_IsMovable()) childEffectList->Add(effect);
}

// Entries may already have ended through their own life time, so destroyed or inactive objects are
// skipped instead of being returned a second time. The list is emptied afterwards, because it must
// not hold objects that have been given back.
void Character::UnspawnChildEffects() {
    if (!childEffectList) return;
    for (GameObject* fx : *childEffectList) {
        if (managed::IsAlive(fx) && fx->get_activeSelf()) Pellings::ResourceManager::Unspawn(fx);
    }
    childEffectList->Clear();
}

MORVA_BIND(Character) {
    MORVA_GETTER(CurrentStateType);
    MORVA_GETTER(StateMachine);
    MORVA_GETTER(CurrentAttackType);
    MORVA_GETTER(CurrentAttackInfo);
    MORVA_GETTER(CurrentAttackAction);
    MORVA_GETTER(CanUseExSkill);
    MORVA_GETTER(HasExSkill);
    MORVA_METHOD(SetUp, managed::kVirtualMethod);
    MORVA_METHOD(SetupStateMachine, managed::kVirtualMethod);
    // Overloaded names need their signature spelled out, since the name alone would not say which
    // function is meant. A changed parameter list must therefore be changed here too.
    MORVA_OVERLOAD(Move, (void(float, Vector3, float, bool)), managed::kVirtualMethod);
    MORVA_OVERLOAD(Move, (void(float, Vector3, bool)), managed::kVirtualMethod);
    MORVA_OVERLOAD(Move, (void(float, bool)), managed::kVirtualMethod);
    MORVA_OVERLOAD(Move, (void(Vector3, bool)), managed::kVirtualMethod);
    MORVA_OVERLOAD(ClearMove, (void()), managed::kVirtualMethod);
    MORVA_OVERLOAD(ClearMove, (void(Vector3)), managed::kVirtualMethod);
    MORVA_METHOD(ForceStop, managed::kVirtualMethod);
    MORVA_METHOD(Freeze, managed::kVirtualMethod);
    MORVA_OVERLOAD(WakeUpFromFreeze, (void(String*)), managed::kVirtualMethod);
    MORVA_OVERLOAD(WakeUpFromFreeze, (void()), managed::kVirtualMethod);
    MORVA_METHOD(Run, managed::kVirtualMethod);
    MORVA_METHOD(Dash, managed::kVirtualMethod);
    MORVA_METHOD(Idle, managed::kVirtualMethod);
    MORVA_METHOD(SetFirstIdleAnimation, managed::kVirtualMethod);
    MORVA_METHOD(SetSecondIdleAnimation, managed::kVirtualMethod);
    MORVA_METHOD(WinnerPose, managed::kVirtualMethod);
    MORVA_METHOD(LookAt, managed::kVirtualMethod);
    MORVA_METHOD(AttackById, managed::kVirtualMethod);
    MORVA_METHOD(AttackByInfo, managed::kVirtualMethod);
    MORVA_METHOD(NormalAttack, managed::kVirtualMethod);
    MORVA_METHOD(HeavyAttack, managed::kVirtualMethod);
    MORVA_METHOD(StartExSkill, managed::kVirtualMethod);
    MORVA_METHOD(Damage, managed::kVirtualMethod);
    MORVA_METHOD(Heal, managed::kVirtualMethod);
    MORVA_METHOD(HealForTeam, managed::kVirtualMethod);
    MORVA_METHOD(ForceDead, managed::kVirtualMethod);
    MORVA_METHOD(CheckChangeStatusEffect, managed::kVirtualMethod);
    MORVA_METHOD(KnockBack, managed::kVirtualMethod);
    MORVA_METHOD(ShotBullet, managed::kVirtualMethod);
    MORVA_METHOD(ShowMeshRenderer, managed::kVirtualMethod);
    MORVA_METHOD(HideMeshRenderer, managed::kVirtualMethod);
    MORVA_METHOD(FindNormalAttackInfoByNo, managed::kVirtualMethod);
    MORVA_METHOD(FindHeavyAttackInfoByNo, managed::kVirtualMethod);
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
    MORVA_METHOD(DeadHp, managed::kVirtualMethod);
    MORVA_METHOD(BaseUpdate, managed::kVirtualMethod);
    MORVA_METHOD(BaseFixedUpdate, managed::kVirtualMethod);
    MORVA_METHOD(UpdateFlashColor, managed::kVirtualMethod);
    MORVA_METHOD(ClearStatusEffect);
    MORVA_METHOD(CalculateRayHitPoint);
    MORVA_METHOD(EmitEffect);
    MORVA_METHOD(PlaySound);
    MORVA_METHOD(UnspawnChildEffects);
    MORVA_METHOD(SetInvincible);
    MORVA_GETTER(IsInvincible);
    MORVA_GETTER(Status);
    MORVA_GETTER(CurrentStatusEffectType);
    MORVA_GETTER(ExSkill);
    MORVA_PROPERTY(MoveSpeed);
    MORVA_PROPERTY(GrayOutWhenDied);
    MORVA_PROPERTY(OnDead);
}

// ---- ExSkillInfo ----

ExSkillInfo::ExSkillInfo() : name(String::Empty()) {}

// The stored name drops each "_mdl", so "b_mdl" becomes "b"; a null id becomes an empty name.
// Animator and renderer stay unset when there is no model.
void ExSkillInfo::Setup(GameObject* model, String* resourceId, bool shift, float endTime) {
    modelObject = model;
    name = managed::StringOps::Replace(resourceId != nullptr ? resourceId : String::Empty(), MORVA_LITERAL("_mdl"),
                                       String::Empty());
    if (model != nullptr) {
        // Only a separate EX model is renamed. Without a shift the model is the character's own
        // object, which SetUp has already named.
        if (shift) model->set_name(name);
        modelAnimator = model->GetComponent<MorvaEngine::Animator>();
        modelRenderer = model->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    }
    isShift = shift;
    cutInEndTime = endTime;
}

// Brings in the EX model with the cut-in shader. modelObject needs no null test here, because
// SetupExSkill sets isShift only after a model has loaded.
void ExSkillInfo::Show() {
    if (!isShift) return;
    modelObject->SetActive(true);
    if (modelRenderer && modelRenderer->get_material() != nullptr) {
        modelRenderer->get_material()->set_shader(CharacterUtility::get_ExSkillCutInShader());
    }
}

void ExSkillInfo::Hide() {
    // This test is essential: without a shift modelObject is the character itself, and
    // deactivating it would switch off the whole character.
    if (!isShift) return;
    modelObject->SetActive(false);
    if (modelRenderer && modelRenderer->get_material() != nullptr) {
        // Returns the model to the default shader, undoing what Show did, so the cut-in look does
        // not carry over.
        modelRenderer->get_material()->set_shader(CharacterUtility::get_DefaultShader());
    }
}

MORVA_BIND(ExSkillInfo) {
    MORVA_METHOD(Setup);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_GETTER(Name);
    MORVA_GETTER(ModelObject);
    MORVA_GETTER(ModelAnimator);
    MORVA_GETTER(ModelRenderer);
    MORVA_GETTER(IsShift);
    MORVA_GETTER(CutInEndTime);
}

// ---- CharaBaseBridge ----

void CharaBaseBridge::SetupGameObject(Transform* parentTransform) {
    hideObject = managed::New<GameObject>(MORVA_LITERAL("CharaBaseBridge"));
    hideObject->get_transform()->SetParent(parentTransform, false);
    // Deactivated before CharaBase is added, so the component is attached to an object that is
    // already inactive. It serves as a holder of values for the damage calculation, not as a
    // second visible character.
    hideObject->SetActive(false);
    charaBase = hideObject->AddComponent<QuestBattle::Characters::CharaBase>();
    charaBase->CharacterStatus = managed::New<QuestBattle::UI::CharacterStatus>();
}

// The version for players: besides marking the proxy as a player, it passes on the character's
// skills. The enemy version below takes no model and has no skills to pass.
void CharaBaseBridge::Setup(Character* owner, Vantor::Model::CharacterModel* model) {
    SetupGameObject(owner->get_transform());
    QuestBattle::UI::CharacterStatus* proxy = charaBase->CharacterStatus.Get();
    if (proxy->StEnhance) {
        // Copies a skill array into the list type that StEnhance expects. A null array gives an
        // empty list, so Setup is still called.
        auto toList = [](Vantor::Model::BaseCharacterModel::SkillArray* skills) {
            auto* list = managed::New<managed::List<Vantor::Model::CharacterSkillModel*>>();
            if (skills != nullptr) {
                for (int32_t i = 0; i < skills->Length(); ++i) list->Add((*skills)[i]);
            }
            return list;
        };
        // The flag tells the two calls apart: true goes with the unlocked skills, false with the
        // activated ones.
        proxy->StEnhance->Setup(toList(model->get_UnlockedSkills()), true);
        proxy->StEnhance->Setup(toList(model->get_ActivatedSkills()), false);
    }
    proxy->CharaType = QuestBattle::Battle::CharacterType::Player;
    parent = owner;
}

void CharaBaseBridge::Setup(Character* owner) {
    SetupGameObject(owner->get_transform());
    charaBase->CharacterStatus->CharaType = QuestBattle::Battle::CharacterType::Enemy;
    parent = owner;
}

// Copies the present values into the proxy and into currentAttack. These are snapshots, so it has
// to be called again before a calculation whenever status, buffs or the running attack may have
// changed.
void CharaBaseBridge::ApplyCalclateDamageParameter() {
    QuestBattle::UI::CharacterStatus* proxy = charaBase->CharacterStatus.Get();
    Status::CharacterStatus* s = parent->get_Status();
    proxy->Attack = s->get_Attack();
    proxy->Defence = s->get_Defence();
    proxy->Critical = s->get_Critical();
    proxy->Sp = s->get_Sp();
    // Both adjust rates are set to the neutral 1; the changes from buffs travel separately through
    // Buff.
    proxy->AtkAdjustRate = 1;
    proxy->DefAdjustRate = 1;
    if (proxy->Buff) {
        proxy->Buff->atk = parent->get_StatusBufferAction()->get_AttackRate();
        proxy->Buff->def = parent->get_StatusBufferAction()->get_DefenceRate();
        proxy->Buff->cri = parent->get_StatusBufferAction()->get_CriticalRate();
    }
    proxy->set_CharacterElementType(s->get_ElementType());
    currentAttack.Attacker = charaBase.Get();
    AttackInfo* info = parent->get_CurrentAttackInfo();
    // Outside an attack the magnification is a neutral 1 and the type None is converted to the
    // Normal button, so the record is complete even then.
    currentAttack.Magnification = info != nullptr ? info->get_Magnification() : 1.0f;
    currentAttack.AttackButtonType = CharaBaseBridgeUtility::ConvertAttackType(parent->get_CurrentAttackType());
}

MORVA_BIND(CharaBaseBridge) {
    MORVA_METHOD(SetupGameObject);
    MORVA_OVERLOAD(Setup, (void(Character*, Vantor::Model::CharacterModel*)));
    MORVA_OVERLOAD(Setup, (void(Character*)));
    MORVA_METHOD(ApplyCalclateDamageParameter);
    MORVA_GETTER(CharaBase);
    MORVA_GETTER(CurrentAttack);
}

// ---- CharaBaseBridgeUtility ----

QuestBattle::Battle::AttackButtonType CharaBaseBridgeUtility::ConvertAttackType(AttackType attackType) {
    using B = QuestBattle::Battle::AttackButtonType;
    // The three heavy attacks map to SP1 to SP3. None and any type not listed fall through to
    // Normal.
    switch (attackType) {
        case AttackType::Heavy1:
            return B::SP1;
        case AttackType::Heavy2:
            return B::SP2;
        case AttackType::Heavy3:
            return B::SP3;
        case AttackType::ExSkill:
            return B::Ex;
        default:
            return B::Normal;
    }
}

// Values 1 to 6 are carried over by number, so both enums must keep the same numbering in that
// range. A 3 stays 3, while 0 or 7 gives none.
QuestBattle::Battle::StateEffectType CharaBaseBridgeUtility::ConvertStatusEffectType(Status::StatusEffectType type) {
    const auto v = static_cast<int32_t>(type);
    return v >= 1 && v <= 6 ? static_cast<QuestBattle::Battle::StateEffectType>(v)
                            : QuestBattle::Battle::StateEffectType::none;
}

// Builds a temporary attack record for the effect and sound managers, which take the quest
// battle's own type. The receiver is the object that was hit: the effect appears at its hit
// position, and the sound plays on its game object.
void CharaBaseBridgeUtility::EmitHitEffectAndPlaySeBridge(Attack::AttackAction* attackAction, MapObject* receiver) {
    if (attackAction == nullptr) {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("アクション情報がありません"));
        return;
    }
    QuestBattle::Battle::Attack record{};
    Attack::AttackHitInfo* hit = attackAction->get_Behaviour()->get_HitInfo();
    record.UniqueHitFxPath = hit->get_EffectPrefabPath();
    record.UniqueHitSound = hit->get_SoundBankName();
    AttackInfo* info = attackAction->get_CurrentAttackInfo();
    // Coarser than ConvertAttackType: whatever is not a normal attack counts as Ex here, heavy
    // attacks and a missing info included.
    record.AttackButtonType = info != nullptr && AttackInfoUtility::IsNormalAttack(info->get_Type())
                                  ? QuestBattle::Battle::AttackButtonType::Normal
                                  : QuestBattle::Battle::AttackButtonType::Ex;
    // Without an info the field keeps the zero value given by the braces above.
    if (info != nullptr) record.EffectType = static_cast<QuestBattle::Battle::AttackEffectType>(info->get_EffectType());
    if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance()) {
        effects->EmitHitEffectFx(receiver->get_EmitHitEffectPosition(), record);
    }
    QuestBattle::AttackSoundManager::get_Instance()->PlayAttackSE(record, receiver->get_gameObject());
}

MORVA_BIND(CharaBaseBridgeUtility) {
    MORVA_METHOD(ConvertAttackType);
    MORVA_METHOD(ConvertStatusEffectType);
    MORVA_METHOD(EmitHitEffectAndPlaySeBridge);
}

// ---- CharacterUtility ----

MorvaEngine::Shader* CharacterUtility::get_DefaultShader() {
    return MorvaEngine::Shader::Find(MORVA_LITERAL("VANTOR/Characters/Character One Light One Material"));
}
MorvaEngine::Shader* CharacterUtility::get_ExSkillCutInShader() {
    return MorvaEngine::Shader::Find(MORVA_LITERAL("VANTOR/Characters/Character One Light Movie"));
}
// Creates the list on first use, so callers never receive null.
managed::List<String*>* CharacterUtility::get_CompletedLoadAnimationClipList() {
    if (s_completedClips.Get() == nullptr) s_completedClips = managed::New<managed::List<String*>>();
    return s_completedClips.Get();
}
// Swaps in a new list instead of emptying the old one, so code still holding the old list keeps
// its entries. After this call the clips count as untouched, and loading a model adds their events
// again.
void CharacterUtility::ClearCompletedLoadAnimationClipList() {
    s_completedClips = managed::New<managed::List<String*>>();
}

// Loads the model and completes it before handing it out: controller and animation events first,
// then the shaders. Null means the bundle gave no object, and SetupExSkill then stays with the
// character's own body.
GameObject* CharacterUtility::InstantiateGameObject(QuestBattle::Animations::MotionSetting* setting,
                                                    Transform* parent) {
    GameObject* go = Vantor::Common::AssetBundleLoader::LoadGameObject(setting->get_CharacterAssetBundlePath(), parent,
                                                                       Pellings::CategoryEnum::Default,
                                                                       Pellings::LifeTimeEnum::Immediate);
    if (go == nullptr) return nullptr;
    AddAnimationEventsFromMotionSetting(setting, go);
    ReAttachShader(go);
    return go;
}

void CharacterUtility::AddAnimationEventsFromMotionSetting(QuestBattle::Animations::MotionSetting* setting,
                                                           GameObject* target) {
    auto* animatorComponent = target->GetComponentInChildren<MorvaEngine::Animator>();
    if (animatorComponent != nullptr) {
        // The animator controller comes from a bundle of its own, named by the motion setting, and
        // is assigned on each call, while the clips below are handled once per path.
        animatorComponent->set_runtimeAnimatorController(
            Vantor::Common::AssetBundleLoader::Load<MorvaEngine::RuntimeAnimatorController>(
                setting->get_AnimatorControllerAssetBundlePath(), Pellings::CategoryEnum::Default,
                Pellings::LifeTimeEnum::Immediate));
    }
    managed::List<String*>* done = get_CompletedLoadAnimationClipList();
    for (String* state : *setting->get_StateNames()) {
        String* path = setting->GetClipPathByState(state);
        // Events are added to the clip itself and not to this model. Doing it again for a second
        // character with the same clip would make each event fire twice, so known paths are
        // skipped.
        if (done->Contains(path)) continue;
        // Noted before the load, so two states that share a clip are handled once, and a clip that
        // does not load is not tried again until the list is cleared.
        done->Add(path);
        auto* clip = Vantor::Common::AssetBundleLoader::Load<MorvaEngine::AnimationClip>(
            path, Pellings::CategoryEnum::Default, Pellings::LifeTimeEnum::Immediate);
        if (clip == nullptr) continue;
        if (auto* events = setting->GetMotionEventByState(state)) {
            for (QuestBattle::Animations::MotionEvent* e : *events)
                clip->AddEvent(CreateAnimationEventFromMotionEvent(e));
        }
    }
}

// Packs the motion data into the few parameters an animation event can carry. The Decode functions
// used by OnSound, OnEffect and OnChangedFace read them back, so both sides must agree on the
// format.
MorvaEngine::AnimationEvent* CharacterUtility::CreateAnimationEventFromMotionEvent(
    QuestBattle::Animations::MotionEvent* motionEvent) {
    auto* e = managed::New<MorvaEngine::AnimationEvent>();
    e->set_time(motionEvent->Time);
    e->set_functionName(motionEvent->Function);
    // Number 0 means that no face is given, and the integer parameter keeps its default.
    if (motionEvent->FaceNumber != 0) {
        e->set_intParameter(AnimationEventUtility::EncodeChangeFaceNumberParamater(motionEvent));
    }
    // The name must match "OnSound" exactly. Any other function, a null name included, gets its
    // text in the effect format.
    const bool isSound = motionEvent->Function != nullptr && motionEvent->Function->ToUTF8() == "OnSound";
    e->set_stringParameter(isSound ? AnimationEventUtility::EncodeSoundStringParameter(motionEvent)
                                   : AnimationEventUtility::EncodeEffectStringParameter(motionEvent));
    return e;
}

// Replaces each material's shader by the one that Shader::Find returns for the same name. Inactive
// children are covered as well. If the name is not found, the material keeps the shader it came
// with.
void CharacterUtility::ReAttachShader(GameObject* target) {
    for (Transform* t : *target->GetComponentsInChildren<Transform>(true)) {
        auto* renderer = t->get_gameObject()->GetComponent<MorvaEngine::Renderer>();
        if (renderer == nullptr) continue;
        for (MorvaEngine::Material* m : *renderer->get_sharedMaterials()) {
            if (m == nullptr || m->get_shader() == nullptr) continue;
            if (MorvaEngine::Shader* shader = MorvaEngine::Shader::Find(m->get_shader()->get_name()))
                m->set_shader(shader);
        }
    }
}

MORVA_BIND(CharacterUtility) {
    MORVA_GETTER(DefaultShader);
    MORVA_GETTER(ExSkillCutInShader);
    MORVA_GETTER(AttackOutlineFlashColor);
    MORVA_GETTER(DamageBodyFlashColor);
    MORVA_GETTER(CompletedLoadAnimationClipList);
    MORVA_METHOD(InstantiateGameObject);
    MORVA_METHOD(AddAnimationEventsFromMotionSetting);
    MORVA_METHOD(CreateAnimationEventFromMotionEvent);
    MORVA_METHOD(ReAttachShader);
    MORVA_METHOD(ClearCompletedLoadAnimationClipList);
}

// Turns the text from the master data into the enum. The comparison is exact, upper and lower case
// included; null or unknown text gives Normal.
DashType EnumUtility::DecodeDashType(String* value) {
    if (value == nullptr) return DashType::Normal;
    // The position in this array is the enum value: "Halvin" is at index 2 and becomes DashType 2.
    // A new type must take the same place in both, and the loop bound of 5 must grow with it.
    static constexpr const char* kNames[] = {"Normal", "Skelto", "Halvin", "Mordel", "CommonDash"};
    const std::string text = value->ToUTF8();
    for (int32_t i = 0; i < 5; ++i) {
        if (text == kNames[i]) return static_cast<DashType>(i);
    }
    return DashType::Normal;
}
MORVA_BIND(EnumUtility) { MORVA_METHOD(DecodeDashType); }

}  // namespace Vantor::Games::Common::Character
