#include "game/battle/common/BattleCommonClasses.h"

#include "game/battle/common/CollisionShapes.h"
#include "game/battle/common/Counters.h"
#include "game/battle/common/MotionSetting.h"
#include "game/battle/common/StateMachine.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace common = Games::Common;
namespace attack = Games::Common::Character::Attack;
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
    Games::Common::Character::MotionEventDelegate>;
static_assert(BattleCommonClassesList::kCount == BattleCommonClasses::kClassCount,
              "BattleCommonClasses.h counts the folder's list");
}  // namespace

void BattleCommonClasses::Register(managed::Image* image) { BattleCommonClassesList::Register(image); }
}  // namespace Vantor
