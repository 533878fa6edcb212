#include "game/menus/coin-shop/CoinShopMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using CoinShopMenuClassesList = managed::ClassList<>;
static_assert(CoinShopMenuClassesList::kCount == CoinShopMenuClasses::kClassCount,
              "CoinShopMenuClasses.h counts the folder's list");
}  // namespace

void CoinShopMenuClasses::Register(managed::Image* image) { CoinShopMenuClassesList::Register(image); }
}  // namespace Vantor
