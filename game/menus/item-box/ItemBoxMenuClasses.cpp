/*
 * Registers the managed classes of the item box, the character limit popup and the evolution
 * controller with an image, from one ordered type list whose length is checked at compile time.
 */
#include "game/menus/item-box/ItemBoxMenuClasses.h"

#include "game/menus/item-box/CharactersLimitConfirmPopup.h"
#include "game/menus/item-box/ItemBox.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ItemBoxMenuClassesList = managed::ClassList<
    Menus::CharactersLimitConfirmPopup::CharactersLimitConfirmPopupCommand,
    Menus::CharactersLimitConfirmPopup::CharactersLimitConfirmPopupView,
    Menus::CharactersLimitConfirmPopup::CharactersLimitConfirmPopupScene, Menus::Evolution::EvolutionController,
    Menus::ItemBox::ItemBoxViewModel, Menus::ItemBox::ItemBoxCommand, Menus::ItemBox::ItemBoxScene,
    Menus::ItemBox::CharacterListItemView, Menus::ItemBox::SoulPieceListItemView, Menus::ItemBox::ItemBoxView,
    Menus::ItemBox::CharactersSellConfirmScene, Menus::ItemBox::SoulPieceSellConfirmScene>;
// Adding or removing a class without changing kClassCount stops the build here; both stand at 12.
static_assert(ItemBoxMenuClassesList::kCount == ItemBoxMenuClasses::kClassCount,
              "ItemBoxMenuClasses.h counts the folder's list");
}  // namespace

// Hands the image to the list, which registers its classes in the order written above.
void ItemBoxMenuClasses::Register(managed::Image* image) { ItemBoxMenuClassesList::Register(image); }
}  // namespace Vantor
