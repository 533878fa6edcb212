#include "game/menus/gold-shop/GoldShopMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using GoldShopMenuClassesList = managed::ClassList<>;
static_assert(GoldShopMenuClassesList::kCount == GoldShopMenuClasses::kClassCount,
              "GoldShopMenuClasses.h counts the folder's list");
}  // namespace

void GoldShopMenuClasses::Register(managed::Image* image) { GoldShopMenuClassesList::Register(image); }
}  // namespace Vantor
