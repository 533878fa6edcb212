#include "game/menus/coin-shop/CoinShopMenuClasses.h"

#include "game/menus/coin-shop/CoinPopup.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::CoinShop;
using CoinShopMenuClassesList = managed::ClassList<CurrencyPurchaseContext, CoinPopupViewModel, CoinPopupModel,
                                                   CoinPopupCommand, CoinShopItemView, CoinPopupView, CoinPopupScene>;
static_assert(CoinShopMenuClassesList::kCount == CoinShopMenuClasses::kClassCount,
              "CoinShopMenuClasses.h counts the folder's list");
}  // namespace

void CoinShopMenuClasses::Register(managed::Image* image) { CoinShopMenuClassesList::Register(image); }
}  // namespace Vantor
