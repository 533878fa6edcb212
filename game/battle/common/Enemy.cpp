/*
 * Turns enemy and boss master rows into attack lists and spawn figures, and builds a live opponent
 * from them. A row becomes a list of EnemyAttackMaster, EnemyMaster carries that list together
 * with speed and size, and Enemy::SetUp makes one EnemyAttackInfo per entry. From then on
 * BaseUpdate ticks the state machine, whose states act on the Enemy through their EnemyOwner
 * pointer: they start clips, run the current attack action and ask for Idle when they are done.
 * SetUp has to run before BaseUpdate, because it creates the objects that BaseUpdate uses without
 * a null check.
 */
#include "game/battle/common/Enemy.h"

#include <cmath>

#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/managers/EffectManager.h"
#include "game/common/SceneGraphUtils.h"
#include "game/masterdata/records/MAttackCollision.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"

namespace Vantor::Games::Common::Character::Status {
namespace {
// One attack's columns in a shape that both row types can fill, so MakeAttack and Sequence need no
// knowledge of where the figures came from. The magnification must already be in its final scale
// here, since nothing later converts it.
struct AttackColumns {
    int32_t collisionId;
    int32_t reach;
    int32_t weapon;
    float magnification;
    System::String* statusEffect;
    int32_t probability;
    int32_t time;
};

// The index counts from 1 and must stay within 1 to 3: it is used unchecked, less one, as a
// subscript into kStates.
EnemyAttackMaster* MakeAttack(int32_t index, const AttackColumns& c) {
    static constexpr const char* kStates[] = {"Attack1", "Attack2", "Attack3"};
    auto* m = managed::New<EnemyAttackMaster>();
    m->Index = index;
    // Relies on the enemy normal attack types having consecutive enum values. Index 1 gives
    // EnemyNormal1 itself and index 3 gives the value two above it, so putting another enumerator
    // in between would shift the later attacks.
    m->AttackType = static_cast<Attack::AttackType>(static_cast<int32_t>(Attack::AttackType::EnemyNormal1) + index - 1);
    // EnemyStateAttack::Enter fades to this name, so the animator needs states called exactly
    // Attack1, Attack2 and Attack3 for the attacks in use.
    m->AnimatorStateName = System::String::New(kStates[index - 1]);
    m->MAttackCollisionId = c.collisionId;
    m->EffectiveRange = static_cast<RangeRadiusType>(c.reach);
    // The weapon attribute does double duty: it becomes the effect type here, and Sequence reads
    // the same column as the end marker.
    m->EffectType = static_cast<Attack::EffectType>(c.weapon);
    m->AttackMagnification = c.magnification;
    m->StatusEffectType = StatusEffectUtility::ParseType(c.statusEffect);
    m->EffectProbability = c.probability;
    m->StatusEffectTime = c.time;
    return m;
}

// Attack 1 always; a zero weapon attribute for attack 2 or 3 ends the list there.
EnemyAttackMaster::Masters* Sequence(const AttackColumns (&columns)[3]) {
    auto* list = managed::New<EnemyAttackMaster::Masters>();
    list->Add(MakeAttack(1, columns[0]));
    for (int32_t i = 1; i < 3; ++i) {
        // Stops instead of skipping, so the list has no gaps and the entry at position n carries
        // Index n + 1. Weapon attributes of 4, 0 and 5 give a list with attack 1 alone; attack 3
        // is dropped although its column is filled.
        if (columns[i].weapon == 0) break;
        list->Add(MakeAttack(i + 1, columns[i]));
    }
    return list;
}
}  // namespace

// The braces fill AttackColumns by position, and several neighbouring fields are plain integers,
// so reordering the struct would swap values without a compile error. The magnification column is
// a percentage: 150 is stored as 1.5. The cast comes before the division, which keeps the
// fraction.
EnemyAttackMaster::Masters* EnemyAttackMaster::Create(Vantor::Model::Orvels::MEnemy* e) {
    const AttackColumns columns[3] = {
        {e->get_MAttackCollisionId1(), e->get_AtkType1(), e->get_WeaponAttribute1(),
         static_cast<float>(e->get_AtkMagnification1()) / 100.0f, e->get_AtkStatusEffect1(),
         e->get_AtkStatusEffect1Probability(), e->get_AtkStatusEffect1Time()},
        {e->get_MAttackCollisionId2(), e->get_AtkType2(), e->get_WeaponAttribute2(),
         static_cast<float>(e->get_AtkMagnification2()) / 100.0f, e->get_AtkStatusEffect2(),
         e->get_AtkStatusEffect2Probability(), e->get_AtkStatusEffect2Time()},
        {e->get_MAttackCollisionId3(), e->get_AtkType3(), e->get_WeaponAttribute3(),
         static_cast<float>(e->get_AtkMagnification3()) / 100.0f, e->get_AtkStatusEffect3(),
         e->get_AtkStatusEffect3Probability(), e->get_AtkStatusEffect3Time()},
    };
    return Sequence(columns);
}

// Scale differs from the enemy overload: a column value of 2 stays 2.0 here, where the same 2 in
// an enemy row would become 0.02. Apart from that the field order and the end-of-list rule are
// shared.
EnemyAttackMaster::Masters* EnemyAttackMaster::Create(Vantor::Model::Orvels::MBossAi* b) {
    const AttackColumns columns[3] = {
        {b->get_MAttackCollisionIdAttack1(), b->get_Attack1Type(), b->get_Attack1WeaponAttribute(),
         static_cast<float>(b->get_Attack1Magnification()), b->get_Attack1StatusEffect(),
         b->get_Attack1StatusEffectProbability(), b->get_Attack1StatusEffectTime()},
        {b->get_MAttackCollisionIdAttack2(), b->get_Attack2Type(), b->get_Attack2WeaponAttribute(),
         static_cast<float>(b->get_Attack2Magnification()), b->get_Attack2StatusEffect(),
         b->get_Attack2StatusEffectProbability(), b->get_Attack2StatusEffectTime()},
        {b->get_MAttackCollisionIdAttack3(), b->get_Attack3Type(), b->get_Attack3WeaponAttribute(),
         static_cast<float>(b->get_Attack3Magnification()), b->get_Attack3StatusEffect(),
         b->get_Attack3StatusEffectProbability(), b->get_Attack3StatusEffectTime()},
    };
    return Sequence(columns);
}

Vantor::Model::Orvels::MAttackCollision* EnemyAttackMaster::get_CollisionMaster() {
    // A row that was found is kept for the life of this object, so changing MAttackCollisionId
    // afterwards does not reload it. A null result is not remembered, and the next call looks the
    // row up again.
    if (collisionMaster == nullptr)
        collisionMaster = Vantor::Model::Orvels::MAttackCollision::LoadFromPK(MAttackCollisionId);
    return collisionMaster;
}

Attack::AttackBehaviourType EnemyAttackMaster::get_AttackBehaviourType() {
    Vantor::Model::Orvels::MAttackCollision* row = get_CollisionMaster();
    // The null test comes first, so an id without a row is treated as a projectile attack and does
    // not crash here.
    return row != nullptr && row->get_RangeType() == 1 ? Attack::AttackBehaviourType::Fighting
                                                       : Attack::AttackBehaviourType::Projectile;
}

MORVA_BIND(EnemyAttackMaster) {
    MORVA_OVERLOAD(Create, (Masters * (Vantor::Model::Orvels::MEnemy*)));
    MORVA_OVERLOAD(Create, (Masters * (Vantor::Model::Orvels::MBossAi*)));
    MORVA_GETTER(CollisionMaster);
    MORVA_GETTER(AttackBehaviourType);
    MORVA_FIELD(Index);
    MORVA_FIELD(AttackType);
    MORVA_FIELD(AnimatorStateName);
    MORVA_FIELD(MAttackCollisionId);
    MORVA_FIELD(EffectiveRange);
    MORVA_FIELD(EffectType);
    MORVA_FIELD(AttackMagnification);
    MORVA_FIELD(StatusEffectType);
    MORVA_FIELD(EffectProbability);
    MORVA_FIELD(StatusEffectTime);
}

// Speed is stored in hundredths: a column of 350 becomes 3.5. The resource id gets the model
// suffix here, so an id of "abc" is held as "abc_mdl" and users of the field must not add it
// again.
EnemyMaster::EnemyMaster(Vantor::Model::Orvels::MEnemy* enemy)
    : Resource3DId(System::String::Concat(enemy->get_Resource3DId(), MORVA_LITERAL("_mdl"))),
      MovementSpeed(static_cast<float>(enemy->get_MovementSpeed()) * 0.01f),
      CollisionSize(enemy->get_CollisionSize()),
      AttackWaitTime(enemy->get_AtkWaitTime()),
      AttackWaitTimeBlur(enemy->get_AtkWaitTimeBlur()),
      AttackMasters(EnemyAttackMaster::Create(enemy)) {}

// A boss is put together from two rows: the model and size come from the boss row, the speed and
// attacks from its AI row. The two wait times are not set here and keep their default of 0.
EnemyMaster::EnemyMaster(Vantor::Model::Orvels::MBoss* boss, Vantor::Model::Orvels::MBossAi* bossAi)
    : Resource3DId(System::String::Concat(boss->get_Resource3DId(), MORVA_LITERAL("_mdl"))),
      MovementSpeed(static_cast<float>(bossAi->get_MovementSpeed()) * 0.01f),
      CollisionSize(boss->get_CollisionSize()),
      AttackMasters(EnemyAttackMaster::Create(bossAi)) {}

MORVA_BIND(EnemyMaster) {
    MORVA_FIELD(Resource3DId);
    MORVA_FIELD(MovementSpeed);
    MORVA_FIELD(CollisionSize);
    MORVA_FIELD(AttackWaitTime);
    MORVA_FIELD(AttackWaitTimeBlur);
    MORVA_FIELD(AttackMasters);
}

}  // namespace Vantor::Games::Common::Character::Status

namespace Vantor::Games::Common::Character::Attack {

EnemyAttackInfo::EnemyAttackInfo(Character* attackOwner, Status::EnemyAttackMaster* master) : AttackInfo(attackOwner) {
    // The master's Index goes into both id and No, so AttackById and FindEnemyAttackInfoByNo are
    // given the same numbers, 1 to 3.
    id = master->Index;
    No = master->Index;
    type = master->AttackType;
    animatorStateName = master->AnimatorStateName;
    behaviour = AttackInfoUtility::CreateBehavior(master);
    magnification = master->AttackMagnification;
    effectType = master->EffectType;
    // Knock-back is the same for all enemy attacks; no master column feeds it.
    knockBackType = KnockBackType::Normal;
    knockBackWeight = 0;
    statusEffectInfo = Status::StatusEffectUtility::CreateInfo(master->StatusEffectType, master->EffectProbability,
                                                               master->StatusEffectTime);
}

MORVA_BIND(EnemyAttackInfo) {
    MORVA_FIELD(type);
    MORVA_FIELD(No);
    MORVA_GETTER(No);
}

void EnemyNormalAttackAction::Setup(AttackInfo* attackInfo) {
    // Stored before the base Setup runs, so base code that asks for the current attack through the
    // virtual getter already gets the new one.
    currentAttackInfo = managed::Cast<EnemyAttackInfo*>(attackInfo);
    AttackAction::Setup(attackInfo);
}

MORVA_BIND(EnemyNormalAttackAction) {
    MORVA_FIELD(currentAttackInfo);
    MORVA_METHOD(CheckAndResetLastContinuousAttackCount);
}

}  // namespace Vantor::Games::Common::Character::Attack

namespace Vantor::Games::Common::Character {
namespace {
using MorvaEngine::Time;
}

// ---- states ----

EnemyStateIdle::EnemyStateIdle(Enemy* owner) : CharacterState(owner), EnemyOwner(owner) {}
// The Run, Attack and Damage states all finish by calling Idle() on the owner, so movement is
// cleared on entry here and not separately in each of them.
void EnemyStateIdle::Enter() {
    CharacterState::Enter();
    EnemyOwner->CrossFadeAnimation(MORVA_LITERAL("Idle"), 0, 0);
    EnemyOwner->ClearMove();
}
MORVA_BIND(EnemyStateIdle) { MORVA_FIELD(EnemyOwner); }

EnemyStateRun::EnemyStateRun(Enemy* owner) : CharacterState(owner), EnemyOwner(owner) {}
bool EnemyStateRun::CanEnter() { return EnemyOwner->get_CurrentStateType() != StateType::Dash; }
void EnemyStateRun::Enter() {
    CharacterState::Enter();
    EnemyOwner->CrossFadeAnimation(MORVA_LITERAL("Run"), 0, 0);
    // Restarting at zero makes the first FixedUpdate of each run emit a puff at once.
    emitSmokeCount = 0;
}
void EnemyStateRun::Update() {
    // The absolute value is compared, so a negative factor of large size still counts as running.
    if (std::fabs(EnemyOwner->get_MoveFactor()) < Character::RunToIdleMoveSpeedThreshold) EnemyOwner->Idle();
}
void EnemyStateRun::FixedUpdate() {
    // Emits on steps 0, 8, 16 and so on. The count is in FixedUpdate calls, so the spacing follows
    // the physics step and not the frame rate.
    if (emitSmokeCount % 8 == 0) {
        if (Managers::EffectManager* effects = Managers::EffectManager::get_Instance()) {
            Transform* t = EnemyOwner->get_transform();
            // Subtracting the forward vector puts the puff 0.4 units behind the character's
            // position.
            effects->EmitWalkingSmork(t->get_position() - t->get_forward() * 0.4f);
        }
    }
    // Counts on even when there is no effect manager, so the rhythm does not depend on it.
    ++emitSmokeCount;
}
void EnemyStateRun::Exit() {
    // Resets the playback speed, so a rate set during the run does not carry over into the next
    // state's clip.
    EnemyOwner->SetAnimationSpeed(1);
    CharacterState::Exit();
}
MORVA_BIND(EnemyStateRun) {
    MORVA_FIELD(EnemyOwner);
    MORVA_FIELD(emitSmokeCount);
}

EnemyStateAttack::EnemyStateAttack(Enemy* owner) : CharacterState(owner), EnemyOwner(owner) {}
// Looks at the animation and not at the state type: an attack is refused for as long as the Damage
// clip is the one playing.
bool EnemyStateAttack::CanEnter() { return !EnemyOwner->EqualAnimationState(MORVA_LITERAL("Damage")); }
void EnemyStateAttack::Enter() {
    CharacterState::Enter();
    // Closes CanExit. It opens again in OnFinishedInput or ForceGotoIdle, so an attack whose clip
    // sends no such event is released by the idle check in Update.
    canNextState = false;
    // The action is started before its clip is requested, so animation events from that clip reach
    // an action that has already begun. Action and info are tested separately, and either may be
    // null.
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->Start(EnemyOwner.Get());
    if (auto* info = EnemyOwner->get_CurrentAttackInfo()) {
        EnemyOwner->CrossFadeAnimation(info->get_AnimatorStateName(), 0.05f, 0);
    }
}
void EnemyStateAttack::Update() {
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->Update(EnemyOwner.Get());
    // During a cross-fade the animator can still report the state being left. An attack started
    // from Idle would then match the idle hash below and end before its clip had begun.
    if (EnemyOwner->IsInTransitionAnimation()) return;
    // Being back in the idle animation is the sign that the attack clip has played out.
    if (EnemyOwner->GetCurrentAnimationStateHash() == AnimationState::get_IdleHash()) ForceGotoIdle();
}
void EnemyStateAttack::Exit() {
    // Ends the action however the state is left, which pairs with the Start call in Enter.
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->End(EnemyOwner.Get());
    CharacterState::Exit();
}
void EnemyStateAttack::ForceGotoIdle() {
    // The flag has to be set before Idle() is called, because CanExit returns it and would still
    // say no to the change.
    canNextState = true;
    EnemyOwner->Idle();
}
void EnemyStateAttack::OnEffect(AnimationEvent* e) {
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->OnEffect(EnemyOwner.Get(), e);
}
void EnemyStateAttack::OnStartedInput(AnimationEvent* e) {
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->OnStartedInput(EnemyOwner.Get(), e);
}
void EnemyStateAttack::OnFinishedInput(AnimationEvent* e) {
    // From this event on another state may take over although the clip is still playing. The flag
    // is set before the event is passed on, so the action's handler already finds the state open.
    canNextState = true;
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->OnFinishedInput(EnemyOwner.Get(), e);
}
void EnemyStateAttack::OnStartedHitJudge(AnimationEvent* e) {
    // The hit window belongs to the action. This state just passes both ends of it on, and neither
    // affects canNextState.
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->OnStartedHitJudge(EnemyOwner.Get(), e);
}
void EnemyStateAttack::OnFinishedHitJudge(AnimationEvent* e) {
    if (auto* action = EnemyOwner->get_CurrentAttackAction()) action->OnFinishedHitJudge(EnemyOwner.Get(), e);
}
MORVA_BIND(EnemyStateAttack) {
    MORVA_FIELD(EnemyOwner);
    MORVA_FIELD(canNextState);
    MORVA_METHOD(ForceGotoIdle);
}
MORVA_BIND(EnemyStateReadyToAttack) {}

EnemyStateDamage::EnemyStateDamage(Enemy* owner)
    : CharacterState(owner), EnemyOwner(owner), knockBackCounter(managed::New<EventCounter>()) {}
void EnemyStateDamage::Enter() {
    CharacterState::Enter();
    knockBackcompleted = false;
    // The counter object is reused for each hit, so callbacks registered by an earlier entry are
    // removed before a new one is added.
    knockBackCounter->ClearEventList();
    knockBackCounter->Start(
        0.0f, 0.6f, Time::get_deltaTime(),
        managed::NewDelegate<Pinwale::Action<float>>(this, &EnemyStateDamage::OnCompletedKnockBack));
    // Pushes the enemy along its current move direction at the knock-back speed. Both are read
    // from the owner, so they must be set before this state is entered.
    EnemyOwner->Move(EnemyOwner->get_KnockBackSpeed(), EnemyOwner->get_MoveDirection(), 7.0f, false);
    EnemyOwner->CrossFadeAnimation(MORVA_LITERAL("Damage"), 0, 0);
}
// The counter advances just through this call, so the knock-back timer stands still whenever the
// state is not updated.
void EnemyStateDamage::Update() { knockBackCounter->Update(Time::get_deltaTime()); }
void EnemyStateDamage::OnCompletedKnockBack(float) {
    // Set first, because CanExit returns this flag and the Idle request that follows depends on
    // it.
    knockBackcompleted = true;
    EnemyOwner->Idle();
}
void EnemyStateDamage::Exit() {
    // Being hit breaks a chain of normal attacks, so the next one counts from the start.
    EnemyOwner->ResetContinuousNormalAttackCount();
    CharacterState::Exit();
}
MORVA_BIND(EnemyStateDamage) {
    MORVA_FIELD(EnemyOwner);
    MORVA_FIELD(knockBackcompleted);
    MORVA_FIELD(knockBackCounter);
    MORVA_METHOD(OnCompletedKnockBack);
}

EnemyStateDead::EnemyStateDead(Enemy* owner) : CharacterState(owner), EnemyOwner(owner) {}
void EnemyStateDead::Enter() {
    CharacterState::Enter();
    // Status effects are removed on death, before the clip starts, so they do not stay on a body
    // that never leaves this state.
    EnemyOwner->ClearStatusEffect();
    EnemyOwner->CrossFadeAnimation(MORVA_LITERAL("Dead"), 0, 0);
}
void EnemyStateDead::Update() {
    // A normalized time of 1.0 means that the clip has played through once, so the body turns grey
    // after the fall and not during it. The colour is then set again on each update, as CanExit
    // stays false.
    if (EnemyOwner->GetCurrentAnimatorStateInfo().get_normalizedTime() >= 1.0f) {
        EnemyOwner->SetColor(MorvaEngine::Color::get_grey());
    }
}
MORVA_BIND(EnemyStateDead) { MORVA_FIELD(EnemyOwner); }

// ---- the enemy ----

void Enemy::SetUp(Status::EnemyMaster* enemyMaster, Status::CharacterStatus* characterStatus, MotionSetting*,
                  int32_t layer) {
    // The order below matters: the status must be in place before its handler is attached, and the
    // renderer must be found before its layer is read.
    status = characterStatus;
    // Combining keeps the handlers that are already registered; a plain assignment would drop
    // them. Running SetUp twice on one status would register DeadHp twice.
    status->set_OnDead(managed::Combine(
        status->get_OnDead(), managed::NewDelegate<Status::CharacterStatus::HpHandler>(this, &Enemy::DeadHp)));
    GrayOutWhenDied = true;
    childEffectList = managed::New<managed::List<GameObject*>>();
    // A do-nothing action stands in for null, since BaseUpdate calls Update on this member without
    // testing it.
    statusEffectAction = Status::StatusEffectUtility::get_NoneAction();
    statusBufferAction = managed::New<Status::StatusBufferAction>();
    charaBase = managed::New<CharaBaseBridge>();
    charaBase->Setup(this);
    MoveSpeed = enemyMaster->MovementSpeed;
    auto* animatorComponent = GetComponentInChildren<MorvaEngine::Animator>();
    // The animator component is kept both inside the caching wrapper and bare in baseAnimator, so
    // the two members must be replaced together.
    animator = managed::New<CacheBeforeState<MorvaEngine::Animator*, int32_t>>(animatorComponent, 0);
    baseAnimator = animatorComponent;
    meshRenderer = GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>();
    // A model without a skinned mesh is accepted: the shadow setting and the renderer's default
    // layer are then left alone.
    if (meshRenderer) meshRenderer->set_receiveShadows(false);
    // Applied to the whole hierarchy before the two default layers are recorded. In the other
    // order they would hold the layers the model was loaded with.
    Vantor::Utils::LayersUtils::SetLayerRecursively(get_gameObject(), layer);
    defaultGameObjectLayer = get_gameObject()->get_layer();
    if (meshRenderer) defaultMeshRendererLayer = meshRenderer->get_gameObject()->get_layer();
    SetupTransform();
    const float size = static_cast<float>(enemyMaster->CollisionSize);
    capsuleCollider = get_gameObject()->AddComponent<MorvaEngine::CapsuleCollider>();
    // The centre lies at half the height, so the capsule's bottom rests on the object's origin. A
    // size of 2 gives centre 1.5, radius 1 and height 3.
    capsuleCollider->set_center(Vector3{0, 0.75f * size, 0});
    capsuleCollider->set_radius(0.5f * size);
    capsuleCollider->set_height(1.5f * size);
    rigidBody = get_gameObject()->AddComponent<MorvaEngine::Rigidbody>();
    // With the Y position frozen, rotation frozen and gravity off, physics can push the enemy
    // across the ground but not lift, drop or tip it.
    rigidBody->set_constraints(MorvaEngine::RigidbodyConstraints::FreezePositionY);
    rigidBody->set_freezeRotation(true);
    rigidBody->set_useGravity(false);
    rigidBody->set_angularDrag(20);
    // Sweeps the body between physics steps, so a fast move does not pass through thin walls or
    // other moving bodies.
    rigidBody->set_collisionDetectionMode(MorvaEngine::CollisionDetectionMode::ContinuousDynamic);
    SetupStateMachine();
    SetupAttackInfos(enemyMaster->AttackMasters.Get());
}

void Enemy::SetupStateMachine() {
    // Each key has to match the get_StateType of its state. A further state for enemies must be
    // added here before the machine can enter it.
    auto* states = managed::New<CharacterStateMachine::StateDictionary>();
    states->Add(StateType::Idle, managed::New<EnemyStateIdle>(this));
    states->Add(StateType::Run, managed::New<EnemyStateRun>(this));
    states->Add(StateType::Attack, managed::New<EnemyStateAttack>(this));
    states->Add(StateType::Damage, managed::New<EnemyStateDamage>(this));
    states->Add(StateType::Dead, managed::New<EnemyStateDead>(this));
    stateMachine = managed::New<CharacterStateMachine>(this, states);
    stateMachine->Setup(StateType::Idle);
}

void Enemy::SetupAttackInfos(Status::EnemyAttackMaster::Masters* attackMasters) {
    // The list is created before the null test, so an enemy without attack masters ends up with an
    // empty list and lookups simply find nothing. Calling this again replaces the earlier list.
    normalAttackList = managed::New<EnemyAttackInfos>();
    if (attackMasters == nullptr) return;
    for (Status::EnemyAttackMaster* master : *attackMasters) {
        normalAttackList->Add(managed::New<Attack::EnemyAttackInfo>(this, master));
    }
}

bool Enemy::Run(float factor, Vector3 direction, bool lookAtDirection) {
    return Character::Run(factor, direction, lookAtDirection);
}

void Enemy::SmoothTurning(Vector3 point, float power) {
    LookAt(Vector3::Lerp(point, get_transform()->get_forward(), Time::get_deltaTime() * power));
}

Attack::EnemyAttackInfo* Enemy::FindEnemyAttackInfoByNo(int32_t no) {
    // Covers calls made before SetUp, when no list exists yet.
    if (!normalAttackList) return nullptr;
    for (Attack::EnemyAttackInfo* info : *normalAttackList) {
        if (info->get_No() == no) return info;
    }
    return nullptr;
}

bool Enemy::AttackById(int32_t attackId, System::Action* onSucceed, System::Action* onCompleted) {
    Attack::EnemyAttackInfo* found = nullptr;
    if (normalAttackList) {
        for (Attack::EnemyAttackInfo* info : *normalAttackList) {
            if (info->get_Id() == attackId) {
                found = info;
                break;
            }
        }
    }
    // An unknown id, or a call before the list exists, returns false without invoking either
    // callback. Otherwise the result is whatever AttackByInfo reports.
    if (found == nullptr) return false;
    return AttackByInfo(found, onSucceed, onCompleted);
}

// The state machine goes first, so the position, flash and status-effect steps work with the state
// chosen in this frame.
void Enemy::BaseUpdate() {
    stateMachine->Update();
    UpdatePositionFromCenterNode();
    UpdateFlashColor();
    statusEffectAction->Update(this);
    statusBufferAction->Update();
}

MORVA_BIND(Enemy) {
    MORVA_FIELD(normalAttackList);
    MORVA_OVERLOAD(SetUp, (void(Status::EnemyMaster*, Status::CharacterStatus*, MotionSetting*, int32_t)),
                   managed::kVirtualMethod);
    MORVA_METHOD(SetupAttackInfos);
    MORVA_METHOD(SmoothTurning);
    // Registered under a different name from the C++ method. Callers that look it up by name
    // depend on the string, so renaming the method must leave it as it is.
    MORVA_METHOD_AS(FindEnemyAttackInfoByNo, "FindNormalAttackInfoByNo");
    MORVA_GETTER(NormalAttackList);
}

}  // namespace Vantor::Games::Common::Character
