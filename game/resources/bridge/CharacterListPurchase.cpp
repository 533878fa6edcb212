#include "game/resources/bridge/CharacterListPurchase.h"

#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SimpleRequest.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Extend {

void CharacterListPurchase::OnConfirm() {
    // The player's limit and the purchase request wait for the user state and the shop's request; until
    // then nothing is sent and no success follows.
    ReportPendingHook(PendingHook::CharacterSlotPurchase);
    QuantityConfirmPopup::get_Instance()->Close();
}

System::String* CharacterListPurchase::SuccessMessage(int32_t gained) {
    using TextMap = System::Collections::Generic::Dictionary<System::String*, System::String*>;
    auto* quantity = managed::New<TextMap>();
    quantity->set_Item(MORVA_LITERAL("quantity"), System::String::New(std::to_string(gained)));
    System::String* label = I18n::GetMessage(MORVA_LITERAL("ui_extend_character_label"), quantity);
    auto* product = managed::New<TextMap>();
    product->set_Item(MORVA_LITERAL("product"), label);
    return I18n::GetMessage(MORVA_LITERAL("shop_item_purchase_success"), product);
}

void CharacterListPurchase::OnSuccess(int32_t maxCharacter, System::Object* response) {
    System::String* message = SuccessMessage(maxCharacter - beforeMaxCharacter);
    auto* close = managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); });
    CommonPopup::get_Instance()->Open(
        I18n::GetMessage(MORVA_LITERAL("ui_common_purchase_success_caption"), nullptr), message,
        managed::New<PopupButton>(I18n::GetMessage(MORVA_LITERAL("ui_close"), nullptr), close, ButtonSoundType::None),
        false);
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
