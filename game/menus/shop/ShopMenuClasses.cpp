#include "game/menus/shop/ShopMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ShopMenuClassesList = managed::ClassList<>;
static_assert(ShopMenuClassesList::kCount == ShopMenuClasses::kClassCount,
              "ShopMenuClasses.h counts the folder's list");
}  // namespace

void ShopMenuClasses::Register(managed::Image* image) { ShopMenuClassesList::Register(image); }
}  // namespace Vantor
