#pragma once
// Vantor.Menus.OtherMenuHistory.HistoryItemModel: one wallet record as the server writes it, also the
// balance. Missing keys read as their defaults, so a short record still shows.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Vantor::Common::Api {
class JsonReader;
}
namespace System::Collections::Generic {
template <class K, class V>
class Dictionary;
}

namespace Vantor::Menus::OtherMenuHistory {

class HistoryItemModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", HistoryItemModel, System::Object)
  public:
    using Params = System::Collections::Generic::Dictionary<System::String*, System::String*>;

    // FormatException for a null reader (no object where a record stands).
    static HistoryItemModel* CreateFromJson(Vantor::Common::Api::JsonReader* json);

    int32_t PlayerId = 0;
    int32_t ChargedCoin = 0;
    int32_t CommonCoin = 0;
    int32_t Coin = 0;
    int32_t ChargedGold = 0;
    int32_t CommonGold = 0;
    int32_t Gold = 0;
    System::String* Reason = nullptr;
    int64_t RequestTime = 0;  // seconds since 1970 UTC
    System::String* Created = nullptr;
    System::String* PaymentType = nullptr;
    System::String* ChargeNameDictKey = nullptr;
    Params* ChargeNameDictParam = nullptr;  // null when the record names no arguments
    System::String* Yen = nullptr;
};

}  // namespace Vantor::Menus::OtherMenuHistory
