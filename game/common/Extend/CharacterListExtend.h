#pragma once
// Buying more room with gold: a larger character box (CharacterListExtend) or one more team (TeamExtend).
// Each opens the quantity confirmation with the price and the gold before and after; too little gold opens
// the dialog that leads to the gold shop instead. The products come from the master data, found on first
// use. Main thread only.
#include <cstdint>

#include "game/common/QuantityConfirmPopup.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model {
class PurchaseMaxCharacterResponse;
class TeamListRequest;
class TeamListResponse;
}  // namespace Vantor::Model
namespace Vantor::Model::Orvels {
class MProduct;
}
namespace Vantor::Common {
class HTTPResponseWrapper;
}

namespace Vantor::Common::Extend {

class CharacterListExtend : public System::Object {
    MORVA_CLASS("Vantor.Common.Extend", CharacterListExtend, System::Object)
  public:
    using UseItemType = QuantityConfirmPopup::UseItemType;
    using SuccessCallback = Pinwale::Action<Model::PurchaseMaxCharacterResponse*>;
    using ErrorCallback = Pinwale::Action<HTTPResponseWrapper*>;
    using CancelCallback = Pinwale::Action<System::String*>;

    // The first "max_charas" product: its gold price and quantity. teamRequestData may be null.
    static void ShowDialog(Model::TeamListRequest* teamRequestData, SuccessCallback* success, ErrorCallback* error);
    // Stores the cancel listener first (it then hears "end" on every later cancel until replaced).
    static void ShowDialog(Model::TeamListRequest* teamRequestData, SuccessCallback* success, ErrorCallback* error,
                           CancelCallback* callBack);
    // The error popup at the master limit, the not-enough dialog, or the confirmation.
    static void ShowDialog(UseItemType type, int32_t price, int32_t quantity, Model::TeamListRequest* teamRequestData,
                           SuccessCallback* success, ErrorCallback* error);
    static void ShowNotEnoughDialog(int32_t price);

    static Model::Orvels::MProduct* get_DefaultProduct();
    static CancelCallback* get_CallBack();
    // Tests: the product is looked up again and the listener forgotten.
    static void ResetForTests();
};

class TeamExtend : public System::Object {
    MORVA_CLASS("Vantor.Common.Extend", TeamExtend, System::Object)
  public:
    using UseItemType = QuantityConfirmPopup::UseItemType;
    using SuccessCallback = Pinwale::Action<Model::TeamListResponse*>;
    using ErrorCallback = Pinwale::Action<HTTPResponseWrapper*>;

    // The first "max_teams" product's gold price.
    static void ShowDialog(Model::TeamListRequest* teamRequestData, SuccessCallback* success, ErrorCallback* error);
    static void ShowDialog(UseItemType type, int32_t price, Model::TeamListRequest* teamRequestData,
                           SuccessCallback* success, ErrorCallback* error);
    static void ShowNotEnoughDialog(int32_t price);
    // The Yes button's purchase: the shop's team request, with the team edits when there are any.
    static void Purchase(Model::TeamListRequest* teamRequestData, SuccessCallback* success, ErrorCallback* error);

    static Model::Orvels::MProduct* get_DefaultProduct();
    static void ResetForTests();
};

}  // namespace Vantor::Common::Extend
