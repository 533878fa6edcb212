#include "game/menus/team-battle/TeamBattleMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TeamBattleMenuClassesList = managed::ClassList<>;
static_assert(TeamBattleMenuClassesList::kCount == TeamBattleMenuClasses::kClassCount,
              "TeamBattleMenuClasses.h counts the folder's list");
}  // namespace

void TeamBattleMenuClasses::Register(managed::Image* image) { TeamBattleMenuClassesList::Register(image); }
}  // namespace Vantor
