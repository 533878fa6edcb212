/*
 * Fills the fixed shop menu and sends each tap to its purchase popup. ShopListView::Initialize
 * hands one shared click delegate to its entries; each entry looks up its title and picture from
 * its own type. A tap passes that type back through the delegate to OnClickItem, which chooses the
 * popup, so the type alone links an entry's looks to its action. Pictures arrive later through
 * loader callbacks, which check that their targets still exist.
 */
#include "game/menus/shop/ShopListViews.h"

#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::Shop::ShopList {
namespace {
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using ListType = ShopListItemViewListType;

struct Entry {
    const char* nameKey;
    const char* picture;  // null: none
};
// The entry of each type; another type value has no name and no picture.
Entry EntryOf(ListType type) {
    // There is no default label, so compilers that warn about unhandled enumerators can point here
    // when a type is added. A value outside the enum falls through to the empty entry below.
    switch (type) {
        case ListType::Gold:
            return {"shop_productname_gold", "Items/1101/thumb"};
        case ListType::Coin:
            return {"shop_productname_coin", "Items/1201/thumb"};
        case ListType::Ap:
            return {"shop_productname_soulticket", "Items/1401/thumb"};
        case ListType::TimeBuff:
            return {"shop_productname_timebuff", "Items/1501/thumb"};
        case ListType::Character:
            // With no picture, Initialize starts no load and the entry's textures keep what they
            // already show.
            return {"shop_productname_character-list-extend", nullptr};
    }
    return {nullptr, nullptr};
}
}  // namespace

// The type field must hold its final value before this runs, since the title and picture are
// chosen from it once. A null delegate is accepted; OnClickList then does nothing.
void ShopListItemView::Initialize(ClickAction* clicked) {
    onClicked = clicked;
    const Entry entry = EntryOf(type);
    String* name = entry.nameKey != nullptr ? I18n::GetMessage(String::New(entry.nameKey), nullptr) : String::Empty();
    if (entry.picture != nullptr) ApplyImageAsync(String::New(entry.picture));
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    // The title takes two lookups: the product name is translated first, then put in the "type"
    // place of the shared title text. An unknown type leaves that place empty.
    values->set_Item(MORVA_LITERAL("type"), name);
    if (listTitleLabel) listTitleLabel->set_text(I18n::GetMessage(MORVA_LITERAL("ui_shop_list-item_title"), values));
    CheckSale();
}

void ShopListItemView::OnClickList() {
    if (onClicked) onClicked->Invoke(type);
}

// The load may finish after the entry is destroyed, so the callback tests the view before reading
// its array. It then tests each widget, so one that is gone does not keep the others from getting
// the texture.
void ShopListItemView::ApplyImageAsync(String* path) {
    ShopListItemView* self = this;
    Vantor::Common::RawImageLoader::LoadAsync(path, managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                        [self](String*, MorvaEngine::Texture2D* texture) {
                                                            if (!managed::IsAlive(self) || !self->textures) return;
                                                            for (int32_t i = 0; i < self->textures->Length(); ++i)
                                                                if (managed::IsAlive(self->textures->Get()[i]))
                                                                    self->textures->Get()[i]->set_mainTexture(texture);
                                                        }));
}

void ShopListItemView::CheckSale() {
    if (saleDescriptionLabel) saleDescriptionLabel->set_text(String::Empty());
}

void ShopListView::Initialize() {
    // The callback captures the texture widget and not the view, so its single liveness test
    // covers all it touches.
    UITexture* stand = shopStandTexture.Get();
    Vantor::Common::RawImageLoader::LoadAsync(MORVA_LITERAL(ShopStandPath),
                                              managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                  [stand](String*, MorvaEngine::Texture2D* texture) {
                                                      if (managed::IsAlive(stand)) stand->set_mainTexture(texture);
                                                  }));
    ShopListView* self = this;
    auto* clicked =
        managed::NewDelegate<ShopListItemView::ClickAction>([self](ListType type) { self->OnClickItem(type); });
    // A null list ends the loop before its first pass, and destroyed entries are skipped. The
    // surviving ones share the same delegate and differ only in the type they pass to it.
    for (int32_t i = 0; itemList && i < itemList->Length(); ++i)
        if (managed::IsAlive(itemList->Get()[i])) itemList->Get()[i]->Initialize(clicked);
}

// Gold, coins and tickets need the menu header, and their taps do nothing while there is none.
// Time-buff items and the character box work without it. A new type needs a case here as well as
// one in EntryOf, or its entry would show a title but ignore taps.
void ShopListView::OnClickItem(ListType type) {
    using Vantor::Menus::Common::Command::MenuHeaderCommand;
    MenuHeaderCommand* header = MenuHeaderCommand::get_Instance();
    switch (type) {
        case ListType::Gold:
            if (header != nullptr) header->BuyGoldAsync(nullptr);
            break;
        case ListType::Coin:
            if (header != nullptr) header->BuyCoinAsync(nullptr);
            break;
        case ListType::Ap:
            if (header != nullptr) header->BuyTicketAsync(nullptr);
            break;
        case ListType::TimeBuff:
            BuyTimeBuffItemAsync();
            break;
        case ListType::Character:
            Vantor::Common::Extend::CharacterListExtend::ShowDialog(nullptr, nullptr, nullptr);
            break;
    }
}

void ShopListView::BuyTimeBuffItemAsync() { ::Vantor::Menus::TimeBuffItem::OpenTimeBuffItemPopup(nullptr); }

MORVA_BIND(ShopListItemView) {
    MORVA_FIELD(onClicked, managed::FieldAttr::Private);
    MORVA_FIELD(type);
    MORVA_FIELD(listTitleLabel);
    MORVA_FIELD(textures);
    MORVA_FIELD(saleDescriptionLabel);
    // The registered parameter name is separate from the C++ one: the function calls it clicked,
    // the binding onClicked.
    MORVA_METHOD(Initialize).Params("onClicked");
    MORVA_METHOD(OnClickList);
    MORVA_METHOD(ApplyImageAsync).Params("path");
    MORVA_METHOD(CheckSale);
}

MORVA_BIND(ShopListView) {
    MORVA_FIELD(itemList);
    MORVA_FIELD(shopStandTexture);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(BuyTimeBuffItemAsync);
    MORVA_METHOD(OnClickItem).Params("type");
}

}  // namespace Vantor::Menus::Shop::ShopList
