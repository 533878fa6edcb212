/*
 * Sells character storage and team capacity for gold. The short ShowDialog overloads take the
 * price from a product found in the master data and pass it to the longest overload, which checks
 * the player's gold and opens a confirmation popup; the purchase starts only from its Yes button.
 * A player short of gold gets a popup leading to the gold shop instead. The products found and the
 * cancel callback live in statics, so they outlast the call that set them.
 */
#include "game/common/Extend/CharacterListExtend.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/api/ShopApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MProduct.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "game/resources/bridge/CharacterListPurchase.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"

namespace Vantor::Common::Extend {
namespace {
using Model::Orvels::MProduct;
using TextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;

managed::StaticRoot<MProduct> s_characterProduct{managed::StaticImage::Game};
managed::StaticRoot<MProduct> s_teamProduct{managed::StaticImage::Game};
managed::StaticRoot<CharacterListExtend::CancelCallback> s_cancelCallBack{managed::StaticImage::Game};
// Separate flags are needed because null is also a possible search result: testing the pointer
// alone would scan all products again on every call when the master data has no such product.
bool s_characterProductRead = false;
bool s_teamProductRead = false;

// Returns the first row, in load order, whose content type equals the given one, or null when none
// does. Rows that are null or have no content type are passed over.
MProduct* FirstProductOf(const char* contentType) {
    MProduct* found = nullptr;
    managed::ForEach<MProduct*>(MProduct::LoadAll(System::String::Empty())->GetEnumerator(), [&](MProduct* row) {
        if (row != nullptr && row->get_ContentType() != nullptr && row->get_ContentType()->EqualsUtf8(contentType)) {
            found = row;
            // False ends the iteration, so a later row of the same type cannot replace the first
            // match.
            return false;
        }
        return true;
    });
    return found;
}

// Fetches a message that has a single named place and fills that place with the value.
System::String* Localized(const char* key, const char* name, System::String* value) {
    auto* args = managed::New<TextMap>();
    args->set_Item(System::String::New(name), value);
    return I18n::GetMessage(System::String::New(key), args);
}

namespace Widgets = ::Vantor::Common::Widgets;

// "shop_purchase_subject_gold" with its capital and product places, as a composite format of the price and
// the product's label.
System::String* PurchaseMessage(int32_t price, System::String* productLabel) {
    // The text is built in two passes. The named places first become {0} and {1}, which turns the
    // translated message into a format string; the price and label are filled in afterwards. A
    // translation may therefore name the product before the price and still get each value in its
    // right place.
    auto* places = managed::New<TextMap>();
    places->set_Item(MORVA_LITERAL("capital"), MORVA_LITERAL("{0}"));
    places->set_Item(MORVA_LITERAL("product"), MORVA_LITERAL("{1}"));
    System::String* format = I18n::GetMessage(MORVA_LITERAL("shop_purchase_subject_gold"), places);
    // The order here must match the numbers above: price is {0}, label is {1}. The label goes in
    // as an argument, so braces inside it are not read as format items.
    const managed::corlib::FormatArg args[] = {managed::corlib::FormatArg(price),
                                               managed::corlib::FormatArg(productLabel)};
    return managed::corlib::FormatStringComposite(format->View(), args);
}

// The gold shop is the menu header's purchase; a screen without a header has none to open.
void NotEnoughDialog(int32_t price, const char* messageKey) {
    auto* closeOnly = managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
    auto* toGoldShop = managed::NewDelegate<System::Action>([] {
        CommonPopup::get_Instance()->Close();
        if (Menus::Common::Command::MenuHeaderCommand* header =
                Menus::Common::Command::MenuHeaderCommand::get_Instance())
            header->BuyGoldAsync(nullptr);
    });
    // The message shows the full price, not the amount missing: with 300 gold and a price of 1500
    // it names 1500. The n0 format adds group separators and no decimals.
    System::String* message = Localized(messageKey, "gold_value", managed::corlib::FormatString(u"{0:n0}", price));
    CommonPopup::get_Instance()->Open(
        I18n::GetMessage("ui_common_purchase_confirm_caption"), message,
        managed::New<PopupButton>(I18n::GetMessage("ui_cancel"), closeOnly, ButtonSoundType::None),
        managed::New<PopupButton>(I18n::GetMessage("ui_quest_prepare_goto-gold-purchase_button"), toGoldShop,
                                  ButtonSoundType::None),
        false, false);
}
}  // namespace

// --- CharacterListExtend ---------------------------------------------------------------------------

MProduct* CharacterListExtend::get_DefaultProduct() {
    // The search runs once, and its result, null included, is returned from then on until
    // ResetForTests.
    if (!s_characterProductRead) {
        s_characterProduct = FirstProductOf(MProduct::ContentTypeMaxCharas);
        s_characterProductRead = true;
    }
    return s_characterProduct.Get();
}

CharacterListExtend::CancelCallback* CharacterListExtend::get_CallBack() { return s_cancelCallBack.Get(); }

// Sells the default product at its master data price. A product without a content quantity is
// offered with a quantity of 0.
void CharacterListExtend::ShowDialog(Model::TeamListRequest* teamRequestData, SuccessCallback* success,
                                     ErrorCallback* error) {
    managed::Ptr<MProduct> product = get_DefaultProduct();
    ShowDialog(UseItemType::Gold, product->get_Price(), product->get_ContentQuantity().GetValueOrDefault(),
               teamRequestData, success, error);
}

void CharacterListExtend::ShowDialog(Model::TeamListRequest* teamRequestData, SuccessCallback* success,
                                     ErrorCallback* error, CancelCallback* callBack) {
    // Stored before the dialog opens, because the cancel button reads the callback from this
    // static and does not receive it as an argument.
    s_cancelCallBack = callBack;
    ShowDialog(teamRequestData, success, error);
}

// The capacity test comes before the gold test, so a player already at the limit is told so and is
// not sent to buy gold that could not be used here.
void CharacterListExtend::ShowDialog(UseItemType type, int32_t price, int32_t quantity,
                                     Model::TeamListRequest* teamRequestData, SuccessCallback* success,
                                     ErrorCallback* error) {
    // The constructor takes the success callback before the request data, unlike the ShowDialog
    // overloads.
    auto* purchase = managed::New<CharacterListPurchase>(success, teamRequestData, error);
    managed::Ptr<Model::PlayerModel> player = User::get_Player();
    // A largest capacity that cannot be read is taken as reached: nothing is bought past it.
    int32_t limit = 0;
    const bool known = TryMasterConstantInt("player.max_characters", limit, "no character storage is sold");
    // Reaching the limit is enough to refuse: with a limit of 200, a player at 200 gets the error
    // and one at 199 goes on.
    if (!known || player->get_MaxCharacter() >= limit) {
        CommonPopup::get_Instance()->Open(I18n::GetMessage("ui_error"),
                                          I18n::GetMessage("error_exception_exceed-max-character"),
                                          ButtonSoundType::Default);
        return;
    }
    const int32_t gold = player->get_Gold();
    // In 64 bits: no price from the data can wrap the remainder.
    const int64_t after = int64_t(gold) - int64_t(price);
    // Spending the last gold is allowed: 500 gold at a price of 500 leaves 0 and passes, while 300
    // gold leaves -200 and is turned away.
    if (after < 0) {
        ShowNotEnoughDialog(price);
        return;
    }
    System::String* message =
        PurchaseMessage(price, Localized("ui_extend_character_label", "quantity", Widgets::Decimal(quantity)));
    // The listener is looked up when the button is pressed, not when the dialog opens, and may be
    // null. It runs after the call to close the popup and receives the text "end".
    auto* cancel = managed::NewDelegate<System::Action>([] {
        QuantityConfirmPopup::get_Instance()->Close();
        if (CancelCallback* listener = s_cancelCallBack.Get()) listener->Invoke(MORVA_LITERAL("end"));
    });
    // The purchase object carries the request data and both callbacks until the player confirms.
    // This handler does not close the popup itself, unlike the team one.
    auto* confirm = managed::NewDelegate<System::Action>([purchase] { purchase->OnConfirm(); });
    // The remainder is not negative here and, for a price of zero or more, not above the gold
    // held, so narrowing it to 32 bits keeps its value: 800 gold less 300 is shown as 500.
    QuantityConfirmPopup::get_Instance()->Open(I18n::GetMessage("ui_common_purchase_confirm_caption"), message, type,
                                               gold, int32_t(after), PopupButton::No(cancel), PopupButton::Yes(confirm),
                                               false);
}

void CharacterListExtend::ShowNotEnoughDialog(int32_t price) {
    NotEnoughDialog(price, "ui_character-extend_not-enough_gold");
}

// The flag has to be cleared together with the product; otherwise the next read would return the
// null pointer without searching.
void CharacterListExtend::ResetForTests() {
    s_characterProduct = nullptr;
    s_characterProductRead = false;
    s_cancelCallBack = nullptr;
}

// --- TeamExtend ------------------------------------------------------------------------------------

MProduct* TeamExtend::get_DefaultProduct() {
    // Same read-once rule as for the character product, with a pointer and flag of its own, so
    // loading one product does not mark the other as read.
    if (!s_teamProductRead) {
        s_teamProduct = FirstProductOf(MProduct::ContentTypeMaxTeams);
        s_teamProductRead = true;
    }
    return s_teamProduct.Get();
}

void TeamExtend::ShowDialog(Model::TeamListRequest* teamRequestData, SuccessCallback* success, ErrorCallback* error) {
    managed::Ptr<MProduct> product = get_DefaultProduct();
    ShowDialog(UseItemType::Gold, product->get_Price(), teamRequestData, success, error);
}

// Works like the character sale but tests gold alone, and its cancel button informs no listener.
void TeamExtend::ShowDialog(UseItemType type, int32_t price, Model::TeamListRequest* teamRequestData,
                            SuccessCallback* success, ErrorCallback* error) {
    managed::Ptr<Model::PlayerModel> player = User::get_Player();
    const int32_t gold = player->get_Gold();
    const int64_t after = int64_t(gold) - int64_t(price);
    if (after < 0) {
        ShowNotEnoughDialog(price);
        return;
    }
    // The label's quantity is fixed at 1; the product's content quantity is not read on this path.
    System::String* message =
        PurchaseMessage(price, Localized("ui_extend_team_label", "quantity", Widgets::Decimal(1)));
    auto* cancel = managed::NewDelegate<System::Action>([] { QuantityConfirmPopup::get_Instance()->Close(); });
    // Purchase is called before the popup closes, so an exception thrown by it would leave the
    // popup open.
    auto* confirm = managed::NewDelegate<System::Action>([teamRequestData, success, error] {
        Purchase(teamRequestData, success, error);
        QuantityConfirmPopup::get_Instance()->Close();
    });
    QuantityConfirmPopup::get_Instance()->Open(I18n::GetMessage("ui_common_purchase_confirm_caption"), message, type,
                                               gold, int32_t(after), PopupButton::No(cancel), PopupButton::Yes(confirm),
                                               false);
}

// Request data is optional: when null, the ShopApi overload without it is used. Both callbacks are
// handed on unchanged.
void TeamExtend::Purchase(Model::TeamListRequest* teamRequestData, SuccessCallback* success, ErrorCallback* error) {
    auto* shop = managed::New<Api::ShopApi>();
    if (teamRequestData != nullptr) {
        shop->PurchaseMaxTeam(success, error, teamRequestData);
    } else {
        shop->PurchaseMaxTeam(success, error);
    }
}

void TeamExtend::ShowNotEnoughDialog(int32_t price) { NotEnoughDialog(price, "ui_team-extend_not-enough_gold"); }

void TeamExtend::ResetForTests() {
    s_teamProduct = nullptr;
    s_teamProductRead = false;
}

// ShowDialog is overloaded, so each registration spells out its signature to pick one; a changed
// parameter list must be changed here too, along with the names in Params.
MORVA_BIND(CharacterListExtend) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_OVERLOAD(ShowDialog, (void(Model::TeamListRequest*, SuccessCallback*, ErrorCallback*)), kStatic)
        .Params("teamRequestData, success, error");
    MORVA_OVERLOAD(ShowDialog, (void(Model::TeamListRequest*, SuccessCallback*, ErrorCallback*, CancelCallback*)),
                   kStatic)
        .Params("teamRequestData, success, error, callBack");
    MORVA_OVERLOAD(ShowDialog,
                   (void(UseItemType, int32_t, int32_t, Model::TeamListRequest*, SuccessCallback*, ErrorCallback*)),
                   kStatic)
        .Params("type, price, quantity, teamRequestData, success, error");
    MORVA_METHOD(ShowNotEnoughDialog, kStatic).Params("price");
    MORVA_GETTER(DefaultProduct, kStatic);
    MORVA_GETTER(CallBack, kStatic);
}

// Purchase and ResetForTests are not registered here, so this binding exposes just the dialogs and
// the product getter.
MORVA_BIND(TeamExtend) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_OVERLOAD(ShowDialog, (void(Model::TeamListRequest*, SuccessCallback*, ErrorCallback*)), kStatic)
        .Params("teamRequestData, success, error");
    MORVA_OVERLOAD(ShowDialog, (void(UseItemType, int32_t, Model::TeamListRequest*, SuccessCallback*, ErrorCallback*)),
                   kStatic)
        .Params("type, price, teamRequestData, success, error");
    MORVA_METHOD(ShowNotEnoughDialog, kStatic).Params("price");
    MORVA_GETTER(DefaultProduct, kStatic);
}

}  // namespace Vantor::Common::Extend
