#include "game/battle/managers/BattleManagerClasses.h"

#include "game/battle/managers/BoxManager.h"
#include "game/battle/managers/EffectManager.h"
#include "game/battle/managers/PlayablesManager.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using BattleManagerClassesList =
    managed::ClassList<Managers::AmbientEffectType, Managers::ParticleEffectType, Managers::WalkingDustFxType,
                       Managers::EffectManager, Managers::PlayablesManager, Managers::BoxManager>;
static_assert(BattleManagerClassesList::kCount == BattleManagerClasses::kClassCount,
              "BattleManagerClasses.h counts the folder's list");
}  // namespace

void BattleManagerClasses::Register(managed::Image* image) { BattleManagerClassesList::Register(image); }
}  // namespace Vantor
