/*
 * Builds the records for sales, serial codes and wallet history from JSON answers, in static
 * factories that create the record, fill it field by field and return it. A list or required
 * object of the wrong shape raises a FormatException inside the factory, so the caller gets no
 * half-read record. Plain numbers and dictionary keys are lenient instead and fall back to 0 or
 * empty text when absent. The wallet record has two factories, one for the balance and one for a
 * history page, and each leaves the other's fields at their initial values.
 */
#include "game/model/EconomyRecords.h"

#include <string>

#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/menus/other-menu-history/HistoryItemModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/RequiredJson.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
using Common::Api::JsonReader;

// The strict list: null or another value than a list is a malformed answer; absent is empty.
JsonReader::List<JsonReader*>* SoldEntries(JsonReader* json, const char* key) {
    System::String* name = System::String::Intern(key);
    // The check applies only to a present key, so an absent one passes on to the conversion below
    // and comes back as an empty list that callers can count without a null test.
    if (json->HasField(name) && json->GetList(name) == nullptr)
        managed::RaiseException("System", "FormatException", "Key \"%s\": not a list", key);
    return json->GetJsonReaderList(name);
}

System::String* DictionaryText(JsonReader* json, const char* key) {
    System::String* dictKey = json->GetValue<System::String*>(System::String::Intern(key), System::String::Empty());
    if (System::String::IsNullOrEmpty(dictKey)) return System::String::Empty();
    return I18n::GetMessage(dictKey, nullptr);
}
}  // namespace

SellResponse* SellResponse::CreateFromJson(JsonReader* json, SellType sellType) {
    auto* response = managed::New<SellResponse>();
    // SellType::Items matches neither branch: both lists stay null and only the player is read.
    if (sellType == SellType::SoulPieces) {
        auto* entries = SoldEntries(json, "items");
        response->items_ = managed::New<ItemList>(entries->Count());
        for (int32_t i = 0; i < entries->Count(); ++i)
            response->items_->Add(BaseItemModel::CreateFromJson((*entries)[i]));
    } else if (sellType == SellType::Characters) {
        auto* entries = SoldEntries(json, "characters");
        response->characters_ = managed::New<CharacterList>(entries->Count());
        // The index goes along as the character's place, so the order of the answer has to be
        // kept.
        for (int32_t i = 0; i < entries->Count(); ++i)
            response->characters_->Add(CharacterModel::CreateFromJson((*entries)[i], 0, i));
    }
    // Read for every sell type, and after the lists, so a malformed list is reported before a
    // missing player.
    response->player_ = PlayerModel::CreateFromJson(RequiredJsonReader(json, "player"));
    return response;
}

SerialCodeRegisterResponse* SerialCodeRegisterResponse::CreateFromJson(JsonReader* json) {
    auto* response = managed::New<SerialCodeRegisterResponse>();
    response->playerPresentCount_ = json->GetValue<int32_t>(MORVA_LITERAL(PlayerPresentCountKey), 0);
    response->title_ = DictionaryText(json, TitleDictionaryIdKey);
    response->description_ = DictionaryText(json, DescriptionDictionaryIdKey);
    return response;
}

System::String* SampleInfoResponse::ToString() {
    std::string text = "Id: " + std::to_string(id_) + ", PlayerId: " + std::to_string(playerId_) + ", Title: ";
    // A null text prints as nothing, so a fresh record gives "Id: 0, PlayerId: 0, Title: ,
    // Description: ".
    text += title_ != nullptr ? managed::ToUTF8(title_) : "";
    text += ", Description: ";
    text += description_ != nullptr ? managed::ToUTF8(description_) : "";
    return System::String::New(text);
}

// Gives a new record an empty list, which CreateFromJsonHistory adds to without a null test and
// which a balance-only record keeps.
void WalletHistoryListResponse::Ctor() { historyList = managed::New<HistoryList>(); }

WalletHistoryListResponse* WalletHistoryListResponse::CreateFromJsonAmount(JsonReader* json) {
    if (json == nullptr) managed::RaiseException("System", "FormatException", "No wallet object");
    auto* response = managed::New<WalletHistoryListResponse>();
    response->amount = Menus::OtherMenuHistory::HistoryItemModel::CreateFromJson(json);
    return response;
}

WalletHistoryListResponse* WalletHistoryListResponse::CreateFromJsonHistory(JsonReader* json) {
    auto* response = managed::New<WalletHistoryListResponse>();
    // The strict read still refuses a history that is null or no list.
    auto* entries = json->GetJsonReaderList(MORVA_LITERAL(HistoryKey));
    for (int32_t i = 0; i < entries->Count(); ++i)
        response->historyList->Add(Menus::OtherMenuHistory::HistoryItemModel::CreateFromJson((*entries)[i]));
    // Absent paging values read as 0, so a page count of 0 can mean either no pages or no key.
    response->page = json->GetValue<int32_t>(MORVA_LITERAL("page"), 0);
    response->pageCount = json->GetValue<int32_t>(MORVA_LITERAL("page_count"), 0);
    return response;
}

MORVA_BIND(WalletHistoryListResponse) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_CTOR();
    MORVA_METHOD(CreateFromJsonAmount, kStatic).Params("json");
    MORVA_METHOD(CreateFromJsonHistory, kStatic).Params("json");
    MORVA_FIELD(amount);
    MORVA_FIELD(historyList);
    MORVA_FIELD(page);
    MORVA_FIELD(pageCount);
}

MORVA_BIND(SellResponse) {
    MORVA_METHOD(CreateFromJson).Params("json, sellType");
    MORVA_GETTER(Characters);
    MORVA_GETTER(Items);
    MORVA_GETTER(Player);
}

MORVA_BIND(SerialCodeRegisterResponse) {
    MORVA_METHOD(CreateFromJson).Params("json");
    MORVA_PROPERTY(PlayerPresentCount);
    MORVA_PROPERTY(Title);
    MORVA_PROPERTY(Description);
    // Bound for callers, though CreateFromJson does not fill it; it stays null until set_Rewards
    // is called.
    MORVA_PROPERTY(Rewards);
}

MORVA_BIND(SampleInfoResponse) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(PlayerId);
    MORVA_PROPERTY(Title);
    MORVA_PROPERTY(Description);
    MORVA_METHOD(ToString, managed::MethodAttr::Public | managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Model
