#include "game/battle/teambattle/TeamBattleClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TeamBattleClassesList = managed::ClassList<>;
static_assert(TeamBattleClassesList::kCount == TeamBattleClasses::kClassCount,
              "TeamBattleClasses.h counts the folder's list");
}  // namespace

void TeamBattleClasses::Register(managed::Image* image) { TeamBattleClassesList::Register(image); }
}  // namespace Vantor
