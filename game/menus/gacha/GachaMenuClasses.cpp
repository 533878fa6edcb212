#include "game/menus/gacha/GachaMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using GachaMenuClassesList = managed::ClassList<>;
static_assert(GachaMenuClassesList::kCount == GachaMenuClasses::kClassCount,
              "GachaMenuClasses.h counts the folder's list");
}  // namespace

void GachaMenuClasses::Register(managed::Image* image) { GachaMenuClassesList::Register(image); }
}  // namespace Vantor
