#include "game/battle/hud/BattleHudClasses.h"

#include "game/battle/hud/CharacterStatus.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using BattleHudClassesList = managed::ClassList<Games::QuestBattle::UI::CharacterStatus>;
static_assert(BattleHudClassesList::kCount == BattleHudClasses::kClassCount,
              "BattleHudClasses.h counts the folder's list");
}  // namespace

void BattleHudClasses::Register(managed::Image* image) { BattleHudClassesList::Register(image); }
}  // namespace Vantor
