#include "game/battle/coop/CoopBattleClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CoopBattleClassesList = managed::ClassList<>;
static_assert(CoopBattleClassesList::kCount == CoopBattleClasses::kClassCount,
              "CoopBattleClasses.h counts the folder's list");
}  // namespace

void CoopBattleClasses::Register(managed::Image* image) { CoopBattleClassesList::Register(image); }
}  // namespace Vantor
