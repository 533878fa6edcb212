#include "game/battle/common/BattleCommonClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using BattleCommonClassesList = managed::ClassList<>;
static_assert(BattleCommonClassesList::kCount == BattleCommonClasses::kClassCount,
              "BattleCommonClasses.h counts the folder's list");
}  // namespace

void BattleCommonClasses::Register(managed::Image* image) { BattleCommonClassesList::Register(image); }
}  // namespace Vantor
