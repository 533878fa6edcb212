/*
 * Registers the gold shop's enum and classes with a managed image in one call, driven by a
 * compile-time list that also gives the count checked below.
 */
#include "game/menus/gold-shop/GoldShopMenuClasses.h"

#include "game/menus/gold-shop/GoldPopup.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::GoldShop;
using GoldShopMenuClassesList =
    managed::ClassList<ShopState, PurchaseCommands, DefaultPurchaseCommands, GoldPopupViewModel, GoldPopupModel,
                       GoldPopupCommand, GoldShopItemView, GoldPopupView, GoldPopupScene>;
// Adding a class to the list without raising kClassCount stops the build here.
static_assert(GoldShopMenuClassesList::kCount == GoldShopMenuClasses::kClassCount,
              "GoldShopMenuClasses.h counts the folder's list");
}  // namespace

void GoldShopMenuClasses::Register(managed::Image* image) { GoldShopMenuClassesList::Register(image); }
}  // namespace Vantor
