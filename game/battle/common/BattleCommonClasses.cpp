/*
 * Gathers the shared battle classes into one compile-time type list and registers that list with a
 * managed image in a single call. The list is only a type alias, so nothing happens at start-up
 * until BattleCommonClasses::Register is called with an image. The long run of includes is needed
 * because the alias names the classes of the battle headers, while the matching header
 * forward-declares managed::Image and exposes just a count and one function. Code that triggers
 * registration therefore does not have to include the battle headers. A new class needs its header
 * included here, an entry in the list and a higher count.
 */
#include "game/battle/common/BattleCommonClasses.h"

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/common/CharacterStatus.h"
#include "game/battle/common/CollisionShapes.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/DropItemView.h"
#include "game/battle/common/Enemy.h"
#include "game/battle/common/MapObjects.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/ProjectileBullet.h"
#include "game/battle/common/ResourceLoader.h"
#include "game/battle/common/StateMachine.h"
#include "game/battle/common/WarmUpCameraHold.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace common = Games::Common;
namespace attack = Games::Common::Character::Attack;
namespace chara = Games::Common::Character;
namespace status = Games::Common::Character::Status;
// In registration order: a base before the classes that derive from it.
using BattleCommonClassesList = managed::ClassList<
    ::StateMachineDefinition, ::StateDefinition, common::CacheBeforeStateDefinition, common::ValueIndexPairDefinition,
    common::CounterDefinition, common::IntegerCounter, common::FloatCounter, common::IntegerTimer, common::FloatTimer,
    common::EventCounter, common::EventCounter::EventInfo, common::EventTimer, common::EventTimer::EventInfo,
    common::ElementAttribute, common::LotteryWeight, attack::CollisionShape, attack::CollisionShapeFan,
    attack::CollisionShapeBelt, attack::CollisionShapeCircle, attack::CollisionShapeTail,
    attack::ICollisionShapeFactory, attack::CollisionShapeFanFactory, attack::CollisionShapeBeltFactory,
    attack::CollisionShapeCircleFactory, attack::CollisionShapeTailFactory, attack::CollisionUtility,
    common::ICollision, common::Collision2dXZ, common::CollisionCircle2dXZ, Games::QuestBattle::Animations::MotionEvent,
    Games::QuestBattle::Animations::MotionSetting, common::FaceType, common::SoundEventInfo, common::EffectEventInfo,
    common::AnimationEventUtility, Games::Common::Character::AnimationState,
    Games::Common::Character::MotionEventDelegate,
    // The shared battle core: layers, map objects, the shared character, its status and attacks.
    common::LayerManager, common::MapObjectType, common::MapObject, common::MapObjectContainerDefinition,
    chara::ParameterCalculator, status::CharacterStatus, status::StatusEffectType, status::StatusEffectInfo,
    status::StatusEffectAction, status::StatusEffectNoneAction, status::StatusEffectConfusionAction,
    status::StatusEffectFreezeAction, status::StatusEffectParalyzeAction, status::StatusEffectBurnAction,
    status::StatusEffectPoisonAction, status::StatusEffectSpeedDownAction, status::StatusEffectUtility,
    status::StatusBufferAction, attack::AttackType, attack::AttackBehaviourType, attack::EffectType,
    attack::KnockBackType, attack::HealTarget, attack::AttackBehaviourInfo, attack::AttackBehaviourHealInfo,
    attack::AttackBehaviourFightingInfo, attack::AttackBehaviourProjectileInfo, attack::AttackBehaviourBufferInfo,
    attack::AttackBehaviourTypeExtension, attack::AttackInfo, attack::NormalAttackInfo, attack::HeavyAttackInfo,
    attack::ExSkillAttackInfo, attack::AttackInfoUtility, attack::AttackHitInfo, attack::FightingCollider,
    attack::ActionBehaviour, attack::ActionBehaviourFighting, attack::ActionBehaviourHeal,
    attack::ActionBehaviourProjectile, attack::ActionBehaviourBuffer, attack::ActionBehaviourFactory,
    attack::AttackAction, attack::NormalAttackAction, attack::HeavyAttackAction, attack::ExSkillAttackAction,
    attack::AttackActionFactory, attack::AttackCoolTime, chara::StateType, chara::DashType, chara::Character,
    chara::CharacterState, chara::CharacterStateIdle, chara::CharacterStateRun, chara::CharacterStateDash,
    chara::CharacterStateAttack, chara::CharacterStateDamage, chara::CharacterStateExSkill, chara::CharacterStateDead,
    chara::CharacterStateClear, chara::CharacterStateMachine, chara::ExSkillInfo, chara::CharaBaseBridge,
    chara::CharaBaseBridgeUtility, chara::CharacterUtility, chara::EnumUtility, common::QuestBattleDropItemBaseView,
    chara::ProjectileBullet, status::RangeRadiusType, status::EnemyAttackMaster, status::EnemyMaster,
    attack::EnemyAttackInfo, attack::EnemyNormalAttackAction, chara::Enemy, chara::EnemyStateIdle, chara::EnemyStateRun,
    chara::EnemyStateAttack, chara::EnemyStateReadyToAttack, chara::EnemyStateDamage, chara::EnemyStateDead,
    common::ResourceLoader, common::WarmUpCameraHold>;
// Stops the build when the list and the published count drift apart. With kClassCount at 119,
// adding one class without touching the header gives 120 == 119, and removing one gives 118 ==
// 119; both fail to compile. The check compares numbers alone: swapping one class for another, or
// moving an entry ahead of its base, still compiles, so the order has to be kept by hand.
static_assert(BattleCommonClassesList::kCount == BattleCommonClasses::kClassCount,
              "BattleCommonClasses.h counts the folder's list");
}  // namespace

// Forwards to the list, which sits in an unnamed namespace and so cannot be named from other
// source files; this function is the way in for them. The image pointer is handed on as received,
// and no state is kept here, so this wrapper does not remember whether it has already run.
void BattleCommonClasses::Register(managed::Image* image) { BattleCommonClassesList::Register(image); }
}  // namespace Vantor
