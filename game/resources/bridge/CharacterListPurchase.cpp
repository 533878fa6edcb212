/*
 * Sends the purchase that raises the player's character limit and shows a popup telling how much
 * was gained. OnConfirm stores the limit before the request, and OnSuccess subtracts it from the
 * limit in the answer, so the two depend on the same object and on that order. The success and
 * error callbacks are fields that have to be set before OnConfirm runs.
 */
#include "game/resources/bridge/CharacterListPurchase.h"

#include <string>

#include "game/api/ShopApi.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Extend {

void CharacterListPurchase::OnConfirm() {
    // No player yet is a NullReferenceException before anything is sent.
    managed::Ptr<Model::PlayerModel> player = User::get_Player();
    // Read before the request goes out, because the gain is worked out against the old limit.
    beforeMaxCharacter = player->get_MaxCharacter();
    CharacterListPurchase* self = this;
    auto* onSuccess = managed::NewDelegate<Api::ShopApi::MaxCharacterCallback>(
        [self](Model::PurchaseMaxCharacterResponse* response) { self->OnSuccess(response); });
    auto* shop = managed::New<Api::ShopApi>();
    // Team data is optional; without it the overload that sends none is used.
    if (teamRequestData != nullptr) {
        shop->PurchaseMaxCharacter(onSuccess, error, teamRequestData);
    } else {
        shop->PurchaseMaxCharacter(onSuccess, error);
    }
    // Closes right after sending, without waiting for the answer. A later error reaches only the
    // error callback.
    QuantityConfirmPopup::get_Instance()->Close();
}

// Built in two steps: the gain fills "quantity" in the label text, and the finished label fills
// "product" in the purchase message.
System::String* CharacterListPurchase::SuccessMessage(int32_t gained) {
    using TextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    auto* quantity = managed::New<TextMap>();
    quantity->set_Item(MORVA_LITERAL("quantity"), System::String::New(std::to_string(gained)));
    System::String* label = I18n::GetMessage(MORVA_LITERAL("ui_extend_character_label"), quantity);
    auto* product = managed::New<TextMap>();
    product->set_Item(MORVA_LITERAL("product"), label);
    return I18n::GetMessage(MORVA_LITERAL("shop_item_purchase_success"), product);
}

void CharacterListPurchase::OnSuccess(Model::PurchaseMaxCharacterResponse* response) {
    managed::Ptr<Model::PurchaseMaxCharacterResponse> answer = response;
    // With a limit of 100 before and 110 in the answer, the message speaks of 10.
    System::String* message = SuccessMessage(answer->get_MaxCharacter() - beforeMaxCharacter);
    auto* close = managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
    CommonPopup::get_Instance()->Open(
        I18n::GetMessage(MORVA_LITERAL("ui_common_purchase_success_caption"), nullptr), message,
        managed::New<PopupButton>(I18n::GetMessage(MORVA_LITERAL("ui_close"), nullptr), close, ButtonSoundType::None),
        false);
    // Called as soon as the popup has been opened, not when the player closes it; the button's
    // action only closes the popup.
    if (success != nullptr) success->Invoke(response);
}

MORVA_BIND(CharacterListPurchase) {
    MORVA_FIELD(success);
    MORVA_FIELD(teamRequestData);
    MORVA_FIELD(error);
    MORVA_FIELD(beforeMaxCharacter);
    MORVA_METHOD(OnConfirm);
    MORVA_METHOD(OnSuccess);
    MORVA_METHOD(SuccessMessage, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

}  // namespace Vantor::Common::Extend
