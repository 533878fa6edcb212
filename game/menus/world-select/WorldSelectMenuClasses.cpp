#include "game/menus/world-select/WorldSelectMenuClasses.h"

#include "game/menus/world-select/WorldSelectScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::WorldSelect;
using WorldSelectMenuClassesList = managed::ClassList<WorldSelectScene>;
static_assert(WorldSelectMenuClassesList::kCount == WorldSelectMenuClasses::kClassCount,
              "WorldSelectMenuClasses.h counts the folder's list");
}  // namespace

void WorldSelectMenuClasses::Register(managed::Image* image) { WorldSelectMenuClassesList::Register(image); }
}  // namespace Vantor
