#include "game/menus/gacha-result/GachaResultMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using GachaResultMenuClassesList = managed::ClassList<>;
static_assert(GachaResultMenuClassesList::kCount == GachaResultMenuClasses::kClassCount,
              "GachaResultMenuClasses.h counts the folder's list");
}  // namespace

void GachaResultMenuClasses::Register(managed::Image* image) { GachaResultMenuClassesList::Register(image); }
}  // namespace Vantor
