/*
 * Gathers the shop's types in one compile-time list and registers them with the given image in a
 * single call.
 */
#include "game/menus/shop/ShopMenuClasses.h"

#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopItemView.h"
#include "game/menus/shop/ShopListViews.h"
#include "game/menus/shop/ShopTicketViews.h"
#include "game/menus/shop/ShopViews.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Shop;
// In registration order: a base before the classes that derive from it.
using ShopMenuClassesList =
    managed::ClassList<ShopSceneState, ShopViewModel, ShopItemViewModel, ShopTicketViewModel, ShopTicketItemViewModel,
                       ShopBannerViewModel, ShopCommand, ShopItemCommand, ShopItemView, ShopTicketItemView,
                       ShopTicketView, ShopBannerView, ShopGachaListView, ShopView, ShopScene,
                       ShopList::ShopListItemViewListType, ShopList::ShopListItemView, ShopList::ShopListView>;
// Stops the build when a type is added to or removed from the list without changing kClassCount.
// The enum ShopListItemViewListType takes a place too, so it is part of the 18.
static_assert(ShopMenuClassesList::kCount == ShopMenuClasses::kClassCount,
              "ShopMenuClasses.h counts the folder's list");
}  // namespace

void ShopMenuClasses::Register(managed::Image* image) { ShopMenuClassesList::Register(image); }
}  // namespace Vantor
