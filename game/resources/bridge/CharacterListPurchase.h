#pragma once
// The two callbacks behind the character-list extension dialog: the confirmation sends the purchase and closes
// the quantity popup at once; the success tells the player how many slots were gained and hands the answer back
// to the screen that asked. One object per dialog keeps what the dialog captured.

#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"

namespace Vantor::Common {
class HTTPResponseWrapper;
}
namespace Vantor::Model {
class PurchaseMaxCharacterResponse;
class TeamListRequest;
}  // namespace Vantor::Model

namespace Vantor::Common::Extend {

class CharacterListPurchase : public System::Object {
    MORVA_CLASS("Vantor.Common.Extend", CharacterListPurchase, System::Object)
  public:
    using ErrorCallback = Pinwale::Action<HTTPResponseWrapper*>;
    using SuccessCallback = Pinwale::Action<Model::PurchaseMaxCharacterResponse*>;

    CharacterListPurchase(SuccessCallback* success, Model::TeamListRequest* teamRequestData, ErrorCallback* error)
        : success(success), teamRequestData(teamRequestData), error(error) {}

    // The confirm button: the limit before, the request (with the team edits when there are any), the quantity
    // popup closed without waiting for the answer.
    void OnConfirm();
    // The answer's new limit: the success popup with the slots gained, then the caller's continuation with the
    // answer.
    void OnSuccess(Model::PurchaseMaxCharacterResponse* response);
    // "ui_extend_character_label" with its quantity inside "shop_item_purchase_success".
    static System::String* SuccessMessage(int32_t gained);

    SuccessCallback* success = nullptr;
    Model::TeamListRequest* teamRequestData = nullptr;
    ErrorCallback* error = nullptr;
    int32_t beforeMaxCharacter = 0;
};

}  // namespace Vantor::Common::Extend
