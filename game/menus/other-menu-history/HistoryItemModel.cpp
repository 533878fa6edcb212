/*
 * Turns one wallet record from the server's JSON into a managed object, and lists its members for
 * the class binding. Each value is read by its key with a default, so a partial record still gives
 * a usable object; only a record that is absent altogether raises.
 */
#include "game/menus/other-menu-history/HistoryItemModel.h"

#include "game/api/JsonReader.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace Vantor::Menus::OtherMenuHistory {
namespace {
using System::String;
using Vantor::Common::Api::JsonReader;

// A missing key gives String::Empty(), so the header's nullptr does not remain in a parsed
// record's text fields.
String* Text(JsonReader* json, const char* key) {
    return json->GetValue<String*>(String::Intern(key), String::Empty());
}
int32_t Int(JsonReader* json, const char* key) { return json->GetValue<int32_t>(String::Intern(key), 0); }
}  // namespace

HistoryItemModel* HistoryItemModel::CreateFromJson(JsonReader* json) {
    // A JSON null is refused in the same way as a null reader.
    if (json == nullptr || json->IsNull()) managed::RaiseException("System", "FormatException", "No wallet record");
    auto* record = managed::New<HistoryItemModel>();
    record->PlayerId = Int(json, "player_id");
    record->ChargedCoin = Int(json, "charged_coin");
    record->CommonCoin = Int(json, "common_coin");
    record->Coin = Int(json, "coin");
    record->ChargedGold = Int(json, "charged_gold");
    record->CommonGold = Int(json, "common_gold");
    record->Gold = Int(json, "gold");
    record->Reason = Text(json, "reason");
    // Read as 64 bits, without the Int helper, because seconds since 1970 outgrow int32_t in 2038.
    record->RequestTime = json->GetValue<int64_t>(MORVA_LITERAL("request_time"), 0);
    record->Created = Text(json, "created");
    record->PaymentType = Text(json, "payment_type");
    record->ChargeNameDictKey = Text(json, "charge_name_dict_key");
    // Without the key the field stays null, and the row's name lookup passes that on as no
    // arguments.
    if (json->HasField(MORVA_LITERAL("charge_name_dict_param")))
        record->ChargeNameDictParam = json->GetDictionaryStringString(MORVA_LITERAL("charge_name_dict_param"));
    record->Yen = Text(json, "yen");
    return record;
}

// Lists each field the header declares, in the same order.
MORVA_BIND(HistoryItemModel) {
    using namespace managed;
    MORVA_METHOD(CreateFromJson, MethodAttr::Public | MethodAttr::Static).Params("json");
    MORVA_FIELD(PlayerId);
    MORVA_FIELD(ChargedCoin);
    MORVA_FIELD(CommonCoin);
    MORVA_FIELD(Coin);
    MORVA_FIELD(ChargedGold);
    MORVA_FIELD(CommonGold);
    MORVA_FIELD(Gold);
    MORVA_FIELD(Reason);
    MORVA_FIELD(RequestTime);
    MORVA_FIELD(Created);
    MORVA_FIELD(PaymentType);
    MORVA_FIELD(ChargeNameDictKey);
    MORVA_FIELD(ChargeNameDictParam);
    MORVA_FIELD(Yen);
}

}  // namespace Vantor::Menus::OtherMenuHistory
