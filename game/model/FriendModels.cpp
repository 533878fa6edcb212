/*
 * Parses the friend screens' answers into friend lists, search results and the detail of one
 * friend. Each list element goes through SetValueToFriendObject, which takes optional keys when
 * present and then demands six required ones. The number and boolean converters raise a
 * FormatException naming the offending key, so one bad friend fails the whole answer instead of
 * being skipped. The detail factory has its own friend reader with a different set of keys, and
 * takes league id and rank from the parsed profile, which must therefore be read first.
 */
#include "game/model/FriendModels.h"

#include "game/api/JsonReader.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/RequiredJson.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/object/Transform.h"

namespace Vantor::Menus::Friend {
namespace {
using Common::Api::JsonReader;
using JsonObject = FriendListResponse::JsonObject;
using System::String;

// Does not return, which lets callers go on using the checked value without a fallback. A bad
// level gives: Friend answer: not a number: "level".
[[noreturn]] void FriendUnreadable(const char* what, const char* key) {
    managed::RaiseException("System", "FormatException", "Friend answer: %s \"%s\"", what, key);
}

// Tests presence only: a key that holds null still counts as present and goes on to the converter.
// Use the value only after a true result.
bool FriendHas(JsonObject* dict, const char* key, System::Object*& value) {
    return dict->TryGetValue(String::New(key), &value);
}

int32_t FriendInt(System::Object* value, const char* key) {
    int32_t result = 0;
    if (!managed::json::TextFormToInt32(value, result)) FriendUnreadable("not a number:", key);
    return result;
}

// Accepts a flag as a JSON boolean, a number or text. Numbers follow the nonzero rule, so 1 and
// 0.5 are true and 0 is false; any other kind goes through its text form and fails if that cannot
// be read as a boolean.
bool FriendBool(System::Object* value, const char* key) {
    switch (managed::json::KindOf(value)) {
        case managed::json::Kind::Boolean:
            return managed::Unbox<bool>(value);
        case managed::json::Kind::Integer:
            return managed::json::IntegerValue(value) != 0;
        case managed::json::Kind::Double:
            return managed::Unbox<double>(value) != 0.0;
        default:
            break;
    }
    bool result = false;
    if (!managed::json::TextFormToBoolean(value, result)) FriendUnreadable("not a boolean:", key);
    return result;
}

// Unlike the number and boolean converters this one does not reject a value: one without a text
// form becomes the empty string, so friend texts set from here are not null.
String* FriendText(System::Object* value) {
    String* text = managed::json::TextForm(value);
    return text != nullptr ? text : String::Empty();
}

System::Object* FriendRequired(JsonObject* dict, const char* key) {
    System::Object* value = nullptr;
    if (!FriendHas(dict, key, value)) FriendUnreadable("missing", key);
    return value;
}

// The six keys every friend object carries.
void ReadRequiredFriendKeys(JsonObject* dict, Friend* f) {
    // The key appears twice because the second one only names the field in the error message; the
    // two have to stay equal.
    f->set_PlayerId(FriendInt(FriendRequired(dict, "player_id"), "player_id"));
    f->set_PlayerName(FriendText(FriendRequired(dict, "name")));
    f->set_PlayerComment(FriendText(FriendRequired(dict, "comment")));
    f->set_LeaderCharacterId(FriendInt(FriendRequired(dict, "leader_id"), "leader_id"));
    f->set_Level(FriendInt(FriendRequired(dict, "level"), "level"));
    f->set_LastLogin(FriendInt(FriendRequired(dict, "last_login"), "last_login"));
}

// A list key: absent gives an empty list; null, no list or an element that is no object fails.
FriendListResponse::FriendList_t* ReadFriendList(JsonReader* json, const char* key) {
    auto* friends = managed::New<FriendListResponse::FriendList_t>();
    if (!json->HasField(String::New(key))) return friends;
    JsonReader::ObjectList* list = json->GetList(String::New(key));
    if (list == nullptr) FriendUnreadable("no list under", key);
    for (int32_t i = 0; i < list->Count(); ++i) {
        System::Object* element = (*list)[i];
        // This test has to come before the cast below, since static_cast does not check the type
        // and another kind of value would be read as a dictionary.
        if (managed::json::KindOf(element) != managed::json::Kind::Object) FriendUnreadable("no object in", key);
        friends->Add(FriendListResponse::SetValueToFriendObject(static_cast<JsonObject*>(element)));
    }
    return friends;
}

// The lenient counterpart of FriendInt: a null dictionary or an absent key gives 0, and the
// conversion's success flag is ignored, so an unreadable value raises nothing here.
int32_t FriendDictInt(JsonObject* dict, const char* key) {
    System::Object* value = nullptr;
    int32_t result = 0;
    if (dict != nullptr && FriendHas(dict, key, value)) managed::json::TextFormToInt32(value, result);
    return result;
}
}  // namespace

String* ResponseTypeName(ResponseType type) {
    switch (type) {
        case ResponseType::ListAll:
            return MORVA_LITERAL("ListAll");
        case ResponseType::FriendList:
            return MORVA_LITERAL("FriendList");
        case ResponseType::Detail:
            return MORVA_LITERAL("Detail");
    }
    // Reached by a value outside the named cases, which is then shown as its decimal digits
    // instead of failing.
    return String::New(std::to_string(int32_t(type)));
}

String* SearchTypeName(SearchType type) {
    switch (type) {
        case SearchType::Simple:
            return MORVA_LITERAL("Simple");
        case SearchType::Name:
            return MORVA_LITERAL("Name");
        case SearchType::Id:
            return MORVA_LITERAL("Id");
    }
    return String::New(std::to_string(int32_t(type)));
}

// All five lists exist from the start, so a response that fills only one, such as a search, still
// hands out empty lists for the rest and not null.
FriendListResponse::FriendListResponse() {
    FriendList = managed::New<FriendList_t>();
    SNSFriendList = managed::New<FriendList_t>();
    SendDemandFriendList = managed::New<FriendList_t>();
    ReceiveDemandFriendList = managed::New<FriendList_t>();
    SearchFriendList = managed::New<FriendList_t>();
}

Friend* FriendListResponse::SetValueToFriendObject(JsonObject* dict) {
    if (dict == nullptr) FriendUnreadable("no object for", "friend");
    auto* f = managed::New<Friend>();
    System::Object* value = nullptr;
    // Optional keys: an absent one leaves the field at what a new Friend starts with. The shared
    // value variable is reused by each lookup, so each converter has to run inside its own check.
    if (FriendHas(dict, "id", value)) f->set_Id(FriendInt(value, "id"));
    if (FriendHas(dict, "allow_limit", value)) f->set_AllowLimit(FriendInt(value, "allow_limit"));
    if (FriendHas(dict, "status", value)) f->set_Status(FriendText(value));
    if (FriendHas(dict, "facebook_name", value)) f->set_SNSName(FriendText(value));
    if (FriendHas(dict, "is_npc", value)) f->set_IsNpc(FriendBool(value, "is_npc"));
    if (FriendHas(dict, "is_new", value)) f->set_IsNew(FriendBool(value, "is_new"));
    if (FriendHas(dict, "facebook_picture_url", value)) f->set_SNSImagePath(FriendText(value));
    if (FriendHas(dict, "approval_time", value)) f->set_ApprovalTime(FriendText(value));
    ReadRequiredFriendKeys(dict, f);
    return f;
}

FriendListResponse::FriendList_t* FriendListResponse::CreateFromJsonToSnsList(JsonReader* json) {
    if (json == nullptr || json->IsNull()) FriendUnreadable("no object for", "sns_friends");
    return ReadFriendList(json, "facebook");
}

FriendListResponse* FriendListResponse::CreateFromJson(JsonReader* json) {
    if (json == nullptr || json->IsNull()) FriendUnreadable("no object for", "friend list");
    auto* r = managed::New<FriendListResponse>();
    r->FriendList = ReadFriendList(json, "friend");
    // Unlike the other lists, the "sns_friends" object must be there; only the list inside it may
    // be absent.
    r->SNSFriendList = CreateFromJsonToSnsList(Model::RequiredJsonReader(json, "sns_friends"));
    r->SendDemandFriendList = ReadFriendList(json, "send_demand");
    r->ReceiveDemandFriendList = ReadFriendList(json, "receive_demand");
    // One new received demand is enough to raise the flag: is_new values of false, true, false
    // give true. Demands sent by the player do not count towards it.
    for (int32_t i = 0; i < r->ReceiveDemandFriendList->Count(); ++i)
        if ((*r->ReceiveDemandFriendList)[i]->get_IsNew()) r->isNewFriend = true;
    r->SearchFriendList = ReadFriendList(json, "search_result");
    r->sendDemandResultId = json->GetInt(MORVA_LITERAL("demand_result_id"), 0);
    return r;
}

FriendListResponse* FriendListResponse::SearchResponseCreateFromJson(JsonReader* json) {
    if (json == nullptr || json->IsNull()) FriendUnreadable("no object for", "search");
    auto* r = managed::New<FriendListResponse>();
    r->SearchFriendList = ReadFriendList(json, "search_result");
    return r;
}

// Same required keys as the list reader, but a FriendRecord result and fewer optional keys: the
// is_new flag, Facebook name, picture and approval time are not read here.
FriendRecord* FriendTeamInfoResponse::SetValueToFriendObject(JsonObject* dict) {
    if (dict == nullptr) FriendUnreadable("no object for", "friend");
    auto* f = managed::New<FriendRecord>();
    System::Object* value = nullptr;
    // The order matters: with "id" 5 and "demand_id" 9 the second call replaces 5 by 9. An "id"
    // that is present must still be a number, even when it is about to be replaced.
    if (FriendHas(dict, "id", value)) f->set_Id(FriendInt(value, "id"));
    // The detail names the request's id "demand_id"; it wins over "id".
    if (FriendHas(dict, "demand_id", value)) f->set_Id(FriendInt(value, "demand_id"));
    if (FriendHas(dict, "allow_limit", value)) f->set_AllowLimit(FriendInt(value, "allow_limit"));
    if (FriendHas(dict, "status", value)) f->set_Status(FriendText(value));
    if (FriendHas(dict, "is_npc", value)) f->set_IsNpc(FriendBool(value, "is_npc"));
    ReadRequiredFriendKeys(dict, f);
    return f;
}

int32_t FriendTeamInfoResponse::GetLeagueId(JsonObject* dict) { return FriendDictInt(dict, "league_id"); }
int32_t FriendTeamInfoResponse::GetLeagueRank(JsonObject* dict) { return FriendDictInt(dict, "rank"); }

FriendTeamInfoResponse* FriendTeamInfoResponse::CreateFromJson(JsonReader* json) {
    if (json == nullptr || json->IsNull()) FriendUnreadable("no object for", "friend detail");
    auto* r = managed::New<FriendTeamInfoResponse>();
    JsonObject* friendObject = json->GetDictionaryStringObject(MORVA_LITERAL("friend"));
    r->Friend = SetValueToFriendObject(friendObject);
    r->Team = Model::TeamModel::CreateFromJson(Model::RequiredJsonReader(json, "team"), 0);
    r->Profile = Model::PlayerProfileResponse::CreateFromJson(Model::RequiredJsonReader(json, "profile"));
    // Both values are copied out of the profile, so they depend on the line above; the rank is the
    // profile's previous ranking, not a value read from a "rank" key.
    r->leagueId = r->Profile->get_LeagueId();
    r->rank = r->Profile->get_PrevRanking();
    return r;
}

MORVA_BIND(Friend) {
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(PlayerId);
    MORVA_PROPERTY(PlayerName);
    MORVA_PROPERTY(PlayerComment);
    MORVA_PROPERTY(LeaderCharacterId);
    MORVA_PROPERTY(Level);
    MORVA_PROPERTY(LastLogin);
    MORVA_PROPERTY(ApprovalTime);
    MORVA_PROPERTY(AllowLimit);
    MORVA_PROPERTY(Status);
    MORVA_PROPERTY(SNSName);
    MORVA_PROPERTY(SNSImagePath);
    MORVA_PROPERTY(IsNpc);
    // The friend readers above do not set it, so after parsing it still has the value a new Friend
    // starts with.
    MORVA_PROPERTY(GridItem);
    MORVA_PROPERTY(IsNew);
}

MORVA_BIND(FriendListResponse) {
    constexpr uint32_t kStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
    MORVA_METHOD(CreateFromJson, kStatic).Params("json");
    MORVA_METHOD(SearchResponseCreateFromJson, kStatic).Params("json");
    MORVA_METHOD(CreateFromJsonToSnsList, kStatic).Params("json");
    MORVA_METHOD(SetValueToFriendObject, kStatic).Params("dict");
    MORVA_FIELD(FriendList);
    MORVA_FIELD(SNSFriendList);
    MORVA_FIELD(SendDemandFriendList);
    MORVA_FIELD(ReceiveDemandFriendList);
    MORVA_FIELD(SearchFriendList);
    MORVA_FIELD(sendDemandResultId);
    MORVA_FIELD(isNewFriend);
}

MORVA_BIND(FriendTeamInfoResponse) {
    constexpr uint32_t kStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
    MORVA_METHOD(CreateFromJson, kStatic).Params("json");
    // Same bound name as in FriendListResponse, where it returns a Friend instead of a
    // FriendRecord.
    MORVA_METHOD(SetValueToFriendObject, kStatic).Params("dict");
    MORVA_METHOD(GetLeagueId, kStatic).Params("dict");
    MORVA_METHOD(GetLeagueRank, kStatic).Params("dict");
    MORVA_FIELD(Friend);
    MORVA_FIELD(Team);
    MORVA_FIELD(Profile);
    MORVA_FIELD(leagueId);
    MORVA_FIELD(rank);
}

}  // namespace Vantor::Menus::Friend
