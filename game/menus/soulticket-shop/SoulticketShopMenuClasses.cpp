/*
 * Gathers the classes of this folder in one ClassList and registers them with a managed image in
 * the order listed.
 */
#include "game/menus/soulticket-shop/SoulticketShopMenuClasses.h"

#include "game/menus/soulticket-shop/SoulticketPopup.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::SoulticketShop;
using SoulticketShopMenuClassesList =
    managed::ClassList<SoulticketPopupViewModel, SoulticketPopupModel, SoulticketPopupCommand, SoulticketShopItemView,
                       SoulticketPopupView, SoulticketPopupScene>;
static_assert(SoulticketShopMenuClassesList::kCount == SoulticketShopMenuClasses::kClassCount,
              "SoulticketShopMenuClasses.h counts the folder's list");
}  // namespace

// The list type sits in the unnamed namespace, so other source files reach it only through this
// function.
void SoulticketShopMenuClasses::Register(managed::Image* image) { SoulticketShopMenuClassesList::Register(image); }
}  // namespace Vantor
