/*
 * Runs a gacha purchase button from tap to result. Initialize creates a view model and a command
 * that shares it, then binds a handler to each of four view model values, so the command's
 * outcomes come back as value changes and not as return values. OnClickBuy reads the player's gold
 * and box space and picks one of three ways: the gold popup, the confirmation, or the box-limit
 * scene. During the tutorial it skips all of these and purchases directly. Initialize has to run
 * before the other entry points, because they use the command and view model it creates.
 */
#include "game/menus/shop/ShopItemView.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/ButtonController.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopTexts.h"
#include "game/model/GachaModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::Shop {
namespace {
using namespace ShopTexts;
using System::String;
using Vantor::Common::PopupButton;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

PopupButton* Button(String* label, System::Action* action) {
    return managed::New<PopupButton>(label, action, Vantor::Common::ButtonSoundType::Default);
}
}  // namespace

// N0 groups the digits and drops decimals: 12000 reads as 12,000 where the comma is the group
// separator.
String* ShopItemView::PriceText(int32_t price) { return managed::corlib::FormatString(u"{0:N0}", price); }

// The handlers are bound before SetModel runs on the last line, so a value the command writes into
// the view model from then on finds its handler in place. A second call would build a new view
// model and command; to show another item, use ChangeItemModel, which keeps the bindings.
void ShopItemView::Initialize(Model::ShopItemModel* item) {
    shopItem = item;
    viewModel = managed::New<ShopItemViewModel>();
    command = managed::New<ShopItemCommand>(viewModel.Get());
    // The lambdas hold a plain pointer to the view and do not test whether it is alive. Each
    // handler must therefore do so itself before it touches a widget.
    ShopItemView* self = this;
    viewModel->get_ShopItemModel()->Bind(managed::NewDelegate<Pinwale::BindableObject<Model::ShopItemModel*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<Model::ShopItemModel*>* e) {
            self->OnUpdateShopItemModel(e->get_NewValue());
        }));
    viewModel->get_GachaResult()->Bind(managed::NewDelegate<Pinwale::BindableObject<DrawList*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<DrawList*>* e) {
            self->BuyGachaSucceed(e->get_NewValue());
        }));
    viewModel->get_PurchasedContent()->Bind(
        managed::NewDelegate<Pinwale::BindableObject<Model::ContentPurchasedInfo*>::Handler>(
            [self](System::Object*, Pinwale::PropertyChangedEventArgs<Model::ContentPurchasedInfo*>* e) {
                self->OpenPurchasedContentSucceed(e->get_NewValue());
            }));
    viewModel->get_FailedMessage()->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<String*>* e) {
            self->BuyFailed(e->get_NewValue());
        }));
    command->SetModel(item);
}

// Keeps the view model and command, so no handler is bound twice. Needs an earlier Initialize,
// which creates the command.
void ShopItemView::ChangeItemModel(Model::ShopItemModel* item) {
    shopItem = item;
    command->SetModel(item);
}

void ShopItemView::OnUpdateShopItemModel(Model::ShopItemModel* item) {
    // The binding can fire once the button has been destroyed, so the liveness test comes before
    // the label is read.
    if (item == nullptr || !managed::IsAlive(this) || !Price) return;
    if (!IsTutorial()) {
        Price->set_text(PriceText(item->get_Price()));
        return;
    }
    // In the tutorial the price comes from the text dictionary and not from the item; an item with
    // id 0 takes the dummy text.
    String* text = Text(item->get_Id() != 0 ? "tutorial_shop_gacha_price" : "tutorial_shop_gacha_dummy_price");
    int32_t value = 0;
    // A text that parses as a whole number is formatted like a normal price, so "3000" is grouped
    // like any other amount; other text is shown as it stands.
    Price->set_text(managed::corlib::TryParseInt32(text, value) ? PriceText(value) : text);
}

// Passing true to GetComponentsInChildren includes inactive children, so a button hidden at the
// moment gets the same state. The early return lets BuyFailed call this after the view is gone.
void ShopItemView::SetButtonsEnabled(bool enabled) {
    if (!managed::IsAlive(this)) return;
    auto* buttons = get_gameObject()->GetComponentsInChildren<Vantor::Common::ButtonController>(true);
    for (int32_t i = 0; i < buttons->Length(); ++i) buttons->Get()[i]->set_Enable(enabled);
}

void ShopItemView::OnClickBuy() {
    // The tutorial draw checks neither gold nor box space and asks for no confirmation. The
    // buttons are switched off to stop further taps, and BuyFailed switches them on again if the
    // draw fails.
    if (IsTutorial()) {
        command->Purchase(shopItem.Get());
        SetButtonsEnabled(false);
        return;
    }
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    // A missing player counts as 0 gold and a missing item as price 0, so the arithmetic below
    // needs no null checks.
    const int32_t gold = player != nullptr ? player->get_Gold() : 0;
    const int32_t price = shopItem ? shopItem->get_Price() : 0;
    // Widened: a price near the 32-bit bound must not wrap into a passing check.
    const int64_t after = static_cast<int64_t>(gold) - price;
    // The popup callbacks capture this pointer and not the view, so they keep using the command
    // that was current at the tap, even if the field is replaced while a popup is open.
    ShopItemCommand* itemCommand = command.Get();
    // Gold 200 against price 300 gives -100 and ends in the gold popup; gold equal to the price
    // gives 0 and goes on.
    if (after < 0) {
        auto* close =
            managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
        auto* buy = managed::NewDelegate<System::Action>([itemCommand] {
            Vantor::Common::CommonPopup::get_Instance()->Close();
            itemCommand->GoldPurchase(nullptr);
        });
        Vantor::Common::CommonPopup::get_Instance()->Open(
            Text("ui_common_purchase_confirm_caption"), Text("error_exception_not-enough-gold"),
            Button(Text("ui_close"), close), Button(Text("ui_purchase"), buy), false, false);
        return;
    }
    Vantor::Common::User::CharacterList* characters = Vantor::Common::User::get_Characters();
    const int32_t count = characters != nullptr ? characters->get_Count() : 0;
    // With a limit of 100, 99 characters pass and 100 do not. A missing character list counts as
    // 0, while a missing player takes the box-limit route below.
    if (player != nullptr && count < player->get_MaxCharacter()) {
        auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
        values->set_Item(MORVA_LITERAL("amount"), String::New(std::to_string(price)));
        // Taken when the popup opens, so the item bought is the one whose price was shown, even if
        // ChangeItemModel runs before the tap on OK.
        Model::ShopItemModel* item = shopItem.Get();
        auto* cancel =
            managed::NewDelegate<System::Action>([] { Vantor::Common::QuantityConfirmPopup::get_Instance()->Close(); });
        auto* ok = managed::NewDelegate<System::Action>([itemCommand, item] {
            // Only the tap that finds the popup open draws: a second tap during its fade-out sends nothing.
            if (!Vantor::Common::QuantityConfirmPopup::get_Instance()->get_IsShowPopup()) return;
            Vantor::Common::Loading::get_Instance()->Show();
            Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
            itemCommand->Purchase(item);
        });
        // For a price of 0 or more, the remaining gold lies between 0 and the current gold here,
        // so the cast back to 32 bits loses nothing.
        Vantor::Common::QuantityConfirmPopup::get_Instance()->Open(
            Text("shop_gacha_purchase_title"), I18n::GetMessage(MORVA_LITERAL("shop_gacha_purchase_confirm"), values),
            Vantor::Common::QuantityConfirmPopup::UseItemType::Gold, gold, static_cast<int32_t>(after),
            Button(Text("ui_cancel"), cancel), Button(Text("ui_ok"), ok), false);
        return;
    }
    SceneManager* scenes = SceneManager::get_Instance();
    // NextScene gets a null parameter, so the flag travels in the stored one; it must be set and
    // stored before the scene change.
    Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharactersLimitConfirmPopup);
    parameter->Set("isLimitedCharacters", true);
    scenes->StoreParameter(Scenes::CharactersLimitConfirmPopup, parameter);
    scenes->NextScene(Scenes::CharactersLimitConfirmPopup, nullptr, nullptr, true);
}

// Uses no widget of this view, which is what lets it serve draws made after the button is gone.
// ToArray gives the animation its own array, so later changes to the list do not reach it.
void ShopItemView::BuyGachaSucceed(DrawList* list) {
    if (list == nullptr) return;
    auto* parameter = managed::New<Model::SceneParameter>(Scenes::CharaGachaAnimation);
    parameter->Set<System::Object*>(Model::GachaDrawInfo::DrawnGachaInfos, list->ToArray());
    parameter->Set<System::Object*>("shopCommand", command.Get());
    SceneManager::get_Instance()->NextScene(Scenes::CharaGachaAnimation, parameter, nullptr, false);
}

// Ignoring the empty text matters: the close button below writes an empty string into
// FailedMessage, and that change arrives here again.
void ShopItemView::BuyFailed(String* message) {
    if (message == nullptr || message->Length() == 0) return;
    ShopItemViewModel* model = viewModel.Get();
    auto* close = managed::NewDelegate<System::Action>([model] {
        // Clearing the value makes the next failure count as a change even when its text is the
        // same; otherwise the binding would stay silent and no popup would open.
        model->get_FailedMessage()->set_Value(String::Empty());
        Vantor::Common::CommonPopup::get_Instance()->Close();
    });
    Vantor::Common::CommonPopup::get_Instance()->Open(String::Empty(), message, Button(Text("ui_yes"), close), false);
    // Undoes the switch-off OnClickBuy made for the tutorial, so the player can try again.
    if (IsTutorial()) SetButtonsEnabled(true);
}

// A null info is no purchase and shows nothing. The three values fill the named places in the
// success text, with an empty string standing in for a missing product name.
void ShopItemView::OpenPurchasedContentSucceed(Model::ContentPurchasedInfo* info) {
    if (info == nullptr) return;
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    values->set_Item(MORVA_LITERAL("product"), info->get_ContentName() ? info->get_ContentName() : String::Empty());
    values->set_Item(MORVA_LITERAL("amount"), String::New(std::to_string(info->get_Amount())));
    values->set_Item(MORVA_LITERAL("unit"), info->GetUnit());
    auto* close = managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
    Vantor::Common::CommonPopup::get_Instance()->Open(
        Text("ui_shop_purchase_success"), I18n::GetMessage(MORVA_LITERAL("ui_shop_purchase_success"), values),
        Button(Text("ui_ok"), close), false);
}

// Greys inactive child sprites as well as visible ones. SetButtonsEnabled(true) would bring back
// the taps but not the colours, which no method here restores.
void ShopItemView::Disable() {
    SetButtonsEnabled(false);
    const MorvaEngine::Color grey{0.4f, 0.4f, 0.4f, 1.0f};
    auto* sprites = get_gameObject()->GetComponentsInChildren<UISprite>(true);
    for (int32_t i = 0; i < sprites->Length(); ++i) sprites->Get()[i]->set_color(grey);
    if (Price) Price->set_color(grey);
}

// The new command reports into the same view model, so its results reach the handlers bound in
// Initialize without binding again.
void ShopItemView::OnBuyTimeBuffItemButtonClicked() {
    command = managed::New<ShopItemCommand>(viewModel.Get());
    command->BuyTimeBuffItemAsync();
}

// Members are named directly, so one renamed in the class must be renamed here too.
// SetButtonsEnabled and PriceText are left out of the list.
MORVA_BIND(ShopItemView) {
    MORVA_FIELD(Price);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(shopItem, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("item");
    MORVA_METHOD(ChangeItemModel).Params("item");
    MORVA_METHOD(OnClickBuy);
    MORVA_METHOD(Disable);
    MORVA_METHOD(OnBuyTimeBuffItemButtonClicked);
    MORVA_METHOD(OnUpdateShopItemModel).Params("item");
    MORVA_METHOD(BuyGachaSucceed).Params("list");
    MORVA_METHOD(OpenPurchasedContentSucceed).Params("info");
    MORVA_METHOD(BuyFailed).Params("message");
}

}  // namespace Vantor::Menus::Shop
