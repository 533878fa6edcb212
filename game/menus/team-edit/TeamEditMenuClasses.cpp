#include "game/menus/team-edit/TeamEditMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TeamEditMenuClassesList = managed::ClassList<>;
static_assert(TeamEditMenuClassesList::kCount == TeamEditMenuClasses::kClassCount,
              "TeamEditMenuClasses.h counts the folder's list");
}  // namespace

void TeamEditMenuClasses::Register(managed::Image* image) { TeamEditMenuClassesList::Register(image); }
}  // namespace Vantor
