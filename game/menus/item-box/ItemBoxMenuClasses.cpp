#include "game/menus/item-box/ItemBoxMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ItemBoxMenuClassesList = managed::ClassList<>;
static_assert(ItemBoxMenuClassesList::kCount == ItemBoxMenuClasses::kClassCount,
              "ItemBoxMenuClasses.h counts the folder's list");
}  // namespace

void ItemBoxMenuClasses::Register(managed::Image* image) { ItemBoxMenuClassesList::Register(image); }
}  // namespace Vantor
