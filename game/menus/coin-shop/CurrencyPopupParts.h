/*
 * Implements the popups' common behaviour as templates over the command, view and row types, which
 * only need members of the expected names. BindView connects the view model to the view,
 * RebuildRows creates the rows, FillRow gives each its content, and RunPurchaseDialogue takes a
 * tapped product through to the request. One CurrencyPurchaseContext per dialogue links the
 * buttons and the request's callbacks. Callbacks that touch a view or a row check that it is still
 * alive, because it may be destroyed while a dialogue or a load is pending.
 */
#pragma once
// What the coin and soul-ticket popups share: the purchase dialogue (payment check, cap on the base
// quantity, confirmation, one "shop/purchase"), the mask and hand-over coroutines' bodies and the row
// content. Included by the two popups' units only. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/ShopApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/masterdata/records/MFundsResource.h"
#include "game/masterdata/records/MProduct.h"
#include "game/masterdata/records/MProductBonus.h"
#include "game/menus/coin-shop/CoinPopup.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::CoinShop::Parts {

using Model::Orvels::MProduct;
using System::String;

inline String* Text(const char* key) { return I18n::GetMessage(String::New(key), nullptr); }
// Digits without separators: 12500 gives "12500", where Grouped gives "12,500".
inline String* Plain(int64_t value) { return String::New(std::to_string(value)); }
inline String* Grouped(int64_t value) { return managed::corlib::FormatString(u"{0:#,0}", value); }
// Fills up to three positions; a null pattern or argument counts as empty text, so callers can
// pass unresolved texts.
inline String* Fill(String* pattern, String* a, String* b = nullptr, String* c = nullptr) {
    return managed::corlib::FormatString(pattern != nullptr ? pattern->View() : std::u16string_view(),
                                         a != nullptr ? a : String::Empty(), b != nullptr ? b : String::Empty(),
                                         c != nullptr ? c : String::Empty());
}
// A null text matches no literal.
inline bool Is(String* text, const char* literal) { return text != nullptr && text->ToUTF8() == literal; }
// The text with its named placeholders turned into positions.
inline String* Positional(const char* key, std::initializer_list<std::pair<const char*, const char*>> names) {
    // Each name is replaced by a position, for example "capital" by "{0}". The text is thus
    // resolved once and kept, and Fill completes it for each product.
    auto* positions = managed::New<managed::Dictionary<String*, String*>>();
    for (auto [name, position] : names) positions->set_Item(String::New(name), String::New(position));
    return I18n::GetMessage(String::New(key), positions);
}
// A missing or unreadable constant counts as 0: a cap of 0 refuses every purchase.
inline int64_t ConstantOrZero(const char* id) {
    int32_t value = 0;
    bool found = false;
    // A value that is no 32-bit decimal reads as 0 too.
    if (managed::CatchManaged([&] { found = ::Vantor::Common::TryMasterConstantInt(id, value); }) != nullptr) return 0;
    return found ? value : 0;
}
// Without a current player a new, unfilled model stands in, so callers can read balances with no
// null check.
inline Model::PlayerModel* Player() {
    Model::PlayerModel* player = ::Vantor::Common::User::get_Player();
    return player != nullptr ? player : managed::New<Model::PlayerModel>();
}

// How one popup differs in its dialogue.
struct DialogueTraits {
    // The id of the master constant that limits the value below; ConstantOrZero reads it.
    const char* capConstant;                             // "player.coin_max", "player.ap_max"
    int32_t (Model::PlayerModel::*playerValue)() const;  // what the product adds to
};

// Algorithms 1 to 3 of the popups: the dialogue of one product of `items`.
template <class Command, class View>
void RunPurchaseDialogue(Command* command, View* view, managed::List<MProduct*>* items, int32_t productId,
                         String* productWord, const DialogueTraits& traits) {
    using ::Vantor::Common::ButtonSoundType;
    using ::Vantor::Common::PopupButton;
    using UseItemType = ::Vantor::Common::QuantityConfirmPopup::UseItemType;
    // A new context for every dialogue, so the sent flag of one purchase does not block the next.
    auto* context = managed::New<CurrencyPurchaseContext>();
    context->productId = productId;
    context->command = command;
    // Stops at the first product with the id; a null list is treated as an empty one.
    for (int32_t i = 0; items != nullptr && i < items->get_Count() && context->item == nullptr; ++i)
        if (items->get_Item(i)->get_Id() == productId) context->item = items->get_Item(i);
    // Thrown before the mask or any popup is touched, so an unknown id leaves the screen as it
    // was.
    if (context->item == nullptr) managed::ThrowNew<System::ArgumentNullException>("item");
    MProduct* item = context->item;
    // The product's name is itself a text key and has to be resolved before it goes into the
    // message.
    String* productName = I18n::GetMessage(item->get_Name(), nullptr);
    String* message = String::Empty();
    Model::PlayerModel* player = Player();
    // Only the base quantity counts against the cap; 64 bits, so no sum wraps.
    context->afterPurchase = int64_t(item->get_ContentQuantity().GetValueOrDefault()) + (player->*traits.playerValue)();
    // With a cap of 9999 and 9950 owned, a base quantity of 49 gives 9999 and passes, while 50
    // gives 10000 and is refused. The comparison waits until the purchase button is pressed.
    context->max = ConstantOrZero(traits.capConstant);
    UseItemType kind = UseItemType::None;
    int64_t possessed = 0;
    int64_t remaining = 0;
    // Closes the shortage notice and flips the mask back after 0.1 s, which pairs with the 0.0f
    // flip made when the notice opened.
    auto* backToList = managed::NewDelegate<System::Action>([view] {
        ::Vantor::Common::CommonPopup::get_Instance()->Close();
        if (managed::IsAlive(view)) view->CallSwitchMask(0.1f);
    });
    if (Is(item->get_PaymentMethod(), Command::ProductTypeFriendpoint)) {
        message = Fill(command->subjectMessageFriend, Plain(item->get_Price()), productName);
        possessed = player->get_FriendPoint();
        // Computed in 64 bits and signed, so a shortage shows as a negative number: 250 owned at a
        // price of 300 leaves -50. A remainder of 0 is enough to buy.
        remaining = possessed - item->get_Price();
        if (remaining < 0) {
            view->CallSwitchMask(0.0f);
            ::Vantor::Common::CommonPopup::get_Instance()->Open(
                Text("ui_common_purchase_confirm_caption"), Text("error_exception_not-enough-friend-point"),
                managed::New<PopupButton>(Text("ui_close"), backToList, ButtonSoundType::Default), false);
            // Leaves before the highlights are switched off, which is why backToList has none to
            // restore.
            return;
        }
        kind = UseItemType::FriendPoint;
    } else if (Is(item->get_PaymentMethod(), Command::ProductTypeGold)) {
        message = Fill(command->subjectMessageGold, Plain(item->get_Price()), productName);
        possessed = player->get_Gold();
        remaining = possessed - item->get_Price();
        if (remaining < 0) {
            view->CallSwitchMask(0.0f);
            // "OnClickGem" is the method name that HandOver sends to the menu header once the
            // view's wait is over.
            auto* toGold = managed::NewDelegate<System::Action>([view] {
                ::Vantor::Common::CommonPopup::get_Instance()->Close();
                if (managed::IsAlive(view)) view->CallChangePopup(MORVA_LITERAL("OnClickGem"));
            });
            ::Vantor::Common::CommonPopup::get_Instance()->Open(
                Text("ui_common_purchase_confirm_caption"), Text("error_exception_not-enough-gold"),
                managed::New<PopupButton>(Text("ui_cancel"), backToList, ButtonSoundType::None),
                managed::New<PopupButton>(Text("ui_quest_prepare_goto-gold-purchase_button"), toGold,
                                          ButtonSoundType::None),
                false, false);
            return;
        }
        kind = UseItemType::Gold;
    }
    // The requires test drops the call for a view type without this method, so the template also
    // compiles for popups that have no highlights.
    if constexpr (requires { view->ControlEffectOff(); }) view->ControlEffectOff();
    view->CallSwitchMask(0.0f);
    // Undoes the two steps just taken, the mask and the highlights. The confirmation is closed
    // before the check, so it goes away even if the view is already gone.
    auto* back = managed::NewDelegate<System::Action>([view] {
        ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
        if (!managed::IsAlive(view)) return;
        view->CallSwitchMask(0.1f);
        if constexpr (requires { view->ControlEffectOn(); }) view->ControlEffectOn();
    });
    // Captures the context instead of the command, so the request's callbacks share the same
    // product and sent flag.
    auto* buy = managed::NewDelegate<System::Action>([context, productWord] {
        auto* owner = static_cast<Command*>(context->command);
        if (context->sent) return;
        // Uses the sum taken when the dialogue opened. On overflow nothing is sent, and the whole
        // popup closes after the notice is opened.
        if (context->afterPurchase > context->max) {
            ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
            ::Vantor::Common::CommonPopup::get_Instance()->Open(
                owner->overflowCaption, Fill(owner->overflowMessage, productWord), ButtonSoundType::Default);
            owner->ClosePopup();
            return;
        }
        // Set before the request goes out, so a second press while the answer is pending already
        // returns at the check above.
        context->sent = true;
        auto* onSuccess = managed::NewDelegate<::Vantor::Common::Api::ShopApi::PlayerCallback>(
            [context, productWord](Model::PlayerResponse*) {
                auto* done = static_cast<Command*>(context->command);
                ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                // The message shows the product's total quantity, whereas the cap was checked
                // against the base quantity alone.
                MProduct* bought = context->item;
                ::Vantor::Common::CommonPopup::get_Instance()->Open(
                    Text("ui_common_purchase_success_caption"),
                    Fill(done->successMessage, productWord, Grouped(bought->GetTotalQuantity()), bought->GetUnit()),
                    ButtonSoundType::Default);
                // Set before ClosePopup, so handlers bound to PurchasedContent are told before the
                // scene is left.
                done->viewModel->get_PurchasedContent()->set_Value(done->GetContentInfo(context->productId));
                done->ClosePopup();
            });
        auto* onFailure = managed::NewDelegate<::Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [context](::Vantor::Common::HTTPResponseWrapper* r) {
                auto* failed = static_cast<Command*>(context->command);
                // Both the response and its text may be null; the log line then ends after its
                // prefix.
                String* text = r != nullptr && r->get_Text() != nullptr ? r->get_Text() : String::Empty();
                if (failed->logger != nullptr)
                    failed->logger->Fatal(String::Concat(MORVA_LITERAL("purchase error: "), text));
                ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                ::Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), failed->failedMessage,
                                                                    ButtonSoundType::Default);
            });
        managed::New<::Vantor::Common::Api::ShopApi>()->ContentPurchase(context->productId, onSuccess, onFailure);
    });
    ::Vantor::Common::QuantityConfirmPopup::get_Instance()->Open(
        command->confirmCaption, message, kind, static_cast<int32_t>(possessed), static_cast<int32_t>(remaining),
        managed::New<PopupButton>(Text("ui_return"), back, ButtonSoundType::No),
        managed::New<PopupButton>(Text("ui_purchase"), buy, ButtonSoundType::Buy), false);
}

// The eight texts of a command, the product word aside.
template <class Command>
void ResolveTexts(Command* command) {
    command->confirmCaption = Text("ui_common_purchase_confirm_caption");
    // The positions must follow the argument order of the Fill call in onSuccess: product word,
    // amount, unit.
    command->successMessage =
        Positional("ui_shop_purchase_success", {{"product", "{0}"}, {"amount", "{1}"}, {"unit", "{2}"}});
    command->failedMessage = Text("shop_purchase_failed");
    // Filled with the ungrouped price first and the product's name second. Swapping the positions
    // here without changing the Fill calls would exchange the two in the message.
    command->subjectMessageGold = Positional("shop_purchase_subject_gold", {{"capital", "{0}"}, {"product", "{1}"}});
    command->subjectMessageFriend =
        Positional("shop_purchase_subject_friend", {{"capital", "{0}"}, {"product", "{1}"}});
    command->overflowCaption = Text("shop_purchase_overflow_caption");
    // The only position takes the product word, such as the coin popup's productNameCoin, not the
    // name of the single product.
    command->overflowMessage = Positional("shop_purchase_overflow", {{"product", "{0}"}});
}

// Toggles from activeInHierarchy, which also counts the parents: under an inactive parent it reads
// false, so the mask's own flag is set to true whatever it was before.
inline void FlipMask(MorvaEngine::GameObject* mask) {
    if (mask != nullptr) mask->SetActive(!mask->get_activeInHierarchy());
}

// The hand-over's body once its 0.1 s are over: the view under its key for the gold popup's completion,
// then the header's button by name.
inline void HandOver(System::Object* view, const char* key, String* action) {
    ::Vantor::Common::SceneManager* scenes = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* parameter = scenes->GetParameter(::Vantor::Common::Scenes::GoldPopup);
    parameter->Set<System::Object*>(key, view);
    // Stored before the message is sent, so the view can already be found under its key when the
    // header's method runs.
    scenes->StoreParameter(::Vantor::Common::Scenes::GoldPopup, parameter);
    // The header's controller sits on the object named "MenuHeader"; without one nothing is sent.
    if (MorvaEngine::GameObject* header = MorvaEngine::GameObject::Find(MORVA_LITERAL("MenuHeader")))
        header->SendMessage(action, nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
}

// Destroys the grid's rows and spawns one per product; onRow sees each built row.
template <class Row, class OnRow>
void RebuildRows(UIGrid* grid, UIScrollView* scrollView, managed::List<MProduct*>* items, const char* prefabPath,
                 Pinwale::Action<int32_t>* onClicked, OnRow&& onRow) {
    // A missing grid is tolerated: no rows are removed, and the new ones are built without a
    // parent.
    if (grid != nullptr) {
        UIGrid::TransformList* children = grid->GetChildList();
        for (int32_t i = 0; children != nullptr && i < children->get_Count(); ++i)
            LiroTools::Destroy(children->get_Item(i)->get_gameObject());
    }
    for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i) {
        auto* object = I18n::ResourcesLoad<MorvaEngine::GameObject>(String::New(prefabPath));
        Row* row = object != nullptr ? object->GetComponent<Row>() : nullptr;
        // A prefab that does not load or lacks the row component skips this product only; the loop
        // goes on with the next.
        if (row == nullptr) continue;
        row->Initialize(items->get_Item(i), onClicked);
        if (grid != nullptr) grid->AddChild(object->get_transform());
        // Set after AddChild, so any scale the row took on when it got its parent is replaced by
        // 1.
        object->get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
        // Called after Initialize, so the callback sees a row that already has its product and
        // content.
        onRow(row, items->get_Item(i));
    }
    // The grid lays out the rows first, so the scroll view is reset against the finished layout.
    if (grid != nullptr) grid->Reposition();
    if (scrollView != nullptr) scrollView->ResetPosition();
}

// Algorithm 6 of the popups without the highlight: name, bonus line, picture of the total, plate, price.
template <class Row>
void FillRow(Row* row, MProduct* product, const char* platePath) {
    int64_t quantity = product->get_ContentQuantity().GetValueOrDefault();
    if (row->productLabel) row->productLabel->set_text(I18n::GetMessage(product->get_Name(), nullptr));
    // Hidden first and shown again only for a positive bonus, so every path without one ends with
    // the line off.
    if (row->discountLabel) row->discountLabel->get_gameObject()->SetActive(false);
    const auto bonusId = product->get_MProductBonusId();
    // An id of 0 means no bonus, just like a missing id.
    if (bonusId.get_HasValue() && bonusId.get_Value() != 0) {
        // A missing bonus row counts as no bonus; the period is not looked at here.
        Model::Orvels::MProductBonus* bonusRow = nullptr;
        managed::CatchManaged([&] { bonusRow = Model::Orvels::MProductBonus::LoadFromPK(bonusId.get_Value()); });
        const int64_t bonus = bonusRow != nullptr ? bonusRow->get_ContentQuantity().GetValueOrDefault() : 0;
        if (bonus > 0) {
            if (row->discountLabel) {
                // Must run before the bonus is added: with a base of 100 and a bonus of 20 the
                // line receives "100" and "20".
                row->discountLabel->set_text(Fill(row->bonusDescription.Get(), Grouped(quantity), Grouped(bonus)));
                row->discountLabel->get_gameObject()->SetActive(true);
            }
            // From here on the quantity is the total, 120 in that example, and the picture is
            // chosen by it.
            quantity += bonus;
        }
    }
    // The picture callbacks hold this pointer and may run after a rebuild has destroyed the row,
    // so they test IsAlive before reading its fields.
    Row* self = row;
    String* imageId = nullptr;
    // A product without its picture row keeps the picture as laid out.
    managed::CatchManaged([&] {
        // The quantity is passed ungrouped, as "1200" and not "1,200", because it serves as a
        // lookup value here. If the lookup throws, imageId stays null and no picture is requested.
        imageId = Model::Orvels::MFundsResource::GetItemResource2dID(product->get_ContentType(), Plain(quantity));
    });
    if (imageId != nullptr)
        ::Vantor::Common::ItemImage::GetImage(
            imageId,
            managed::NewDelegate<::Vantor::Common::ItemImage::TextureCallback>([self](MorvaEngine::Texture* t) {
                if (managed::IsAlive(self) && self->thumbnail) self->thumbnail->set_mainTexture(t);
            }));
    ::Vantor::Common::RawImageLoader::LoadAsync(
        String::New(platePath),
        managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>([self](String*, MorvaEngine::Texture2D* t) {
            if (managed::IsAlive(self) && self->seat) self->seat->set_mainTexture(t);
        }));
    // A price of 1200 reads "1200" in friend points and "1,200" in gold. Any other payment method
    // leaves the caption and the icon as laid out.
    if (Is(product->get_PaymentMethod(), Row::ProductTypeFriendpoint)) {
        if (row->buyButtonCaption) row->buyButtonCaption->set_text(Plain(product->get_Price()));
        if (row->buyButtonIcon) row->buyButtonIcon->set_spriteName(MORVA_LITERAL("icon-friend"));
    } else if (Is(product->get_PaymentMethod(), Row::ProductTypeGold)) {
        if (row->buyButtonCaption) row->buyButtonCaption->set_text(Grouped(product->get_Price()));
        if (row->buyButtonIcon) row->buyButtonIcon->set_spriteName(MORVA_LITERAL("icon-gem"));
    }
}

// The popup view's bindings: the product list (each edit rebuilds the rows through the view's
// CreateCoinItemList) and the wallet labels (gold grouped, friend points over their maximum).
template <class View, class ViewModel, class ProductList>
void BindView(View* self, ViewModel* viewModel, typename ViewModel::Items* list) {
    list->Bind(managed::NewDelegate<typename ViewModel::Items::Handler>(
        [self, list](System::Object* sender, typename ViewModel::Items::Args* e) {
            // Reacts only to an Edit of this very list; other kinds of change do not rebuild the
            // rows.
            if (sender != list || e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
            // The rows are built from a plain copy, because CreateCoinItemList takes an ordinary
            // list and not the bindable one.
            auto* items = managed::New<ProductList>();
            for (int32_t i = 0; i < list->get_Count(); ++i) items->Add(list->get_Item(i));
            self->CreateCoinItemList(items);
        }));
    viewModel->get_Gold()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            // The label is tested when the event arrives, not when binding, so a view without it
            // simply shows no balance.
            if (self->goldLabel) self->goldLabel->set_text(Grouped(e->get_NewValue()));
        }));
    viewModel->get_FriendPoint()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (!self->friendPointLabel) return;
            // The maximum is read again at every change; 120 points with a maximum of 500 show as
            // "120/500", and a missing constant shows as "120/0".
            self->friendPointLabel->set_text(String::New(std::to_string(e->get_NewValue()) + "/" +
                                                         std::to_string(ConstantOrZero("player.friend_point_max"))));
        }));
}

}  // namespace Vantor::Menus::CoinShop::Parts
