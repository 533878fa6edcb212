#include "game/battle/result/BattleResultClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using BattleResultClassesList = managed::ClassList<>;
static_assert(BattleResultClassesList::kCount == BattleResultClasses::kClassCount,
              "BattleResultClasses.h counts the folder's list");
}  // namespace

void BattleResultClasses::Register(managed::Image* image) { BattleResultClassesList::Register(image); }
}  // namespace Vantor
