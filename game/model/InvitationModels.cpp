/*
 * Handles both directions of inviting friends. The first half reads the server's invitation
 * answers and builds the text for each channel, raising FormatException where a needed entry is
 * absent. The second half reads a Facebook friend list leniently, leaving out what does not fit,
 * and writes it back as the JSON body of an update request. A friend list therefore passes from
 * FromJsonValue through the UpdateFacebookFriendsRequest constructor to ToJsonString.
 */
#include "game/model/InvitationModels.h"

#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/records/MInvite.h"
#include "game/masterdata/records/MInviteMessage.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Common::Api {
namespace {
using System::String;

managed::StaticRoot<Pinwale::ILogger> s_invitationUriLogger{managed::StaticImage::Game};

// The logger is fetched on first use and kept in the static root, so later calls return the same
// one.
Pinwale::ILogger* InvitationUriLogger() {
    if (!s_invitationUriLogger) s_invitationUriLogger = Pinwale::Logger::Get<FriendsInvitationUriResponse>();
    return s_invitationUriLogger;
}

// Looks up a required entry: a null map and an absent key both raise, with the key in the message.
// V is a message id for one map and a link text for the other. The check is for the key alone, so
// a null stored under it is returned as it is.
template <class V>
V InvitationEntry(System::Collections::Generic::Dictionary<String*, V>* map, const char* key) {
    V value{};
    if (map == nullptr || !map->TryGetValue(String::New(key), &value))
        managed::RaiseException("System", "FormatException", "Invitation answer lacks \"%s\"", key);
    return value;
}
}  // namespace

// Absent numbers do not fail here: both fall back to -1. For the invited users this keeps "not
// sent" apart from a real count of 0; for the campaign, -1 is the key then looked up.
FriendsInvitationInfoResponse* FriendsInvitationInfoResponse::CreateFromJson(JsonReader* json) {
    if (json == nullptr || json->IsNull()) managed::RaiseException("System", "FormatException", "No invitation info");
    auto* r = managed::New<FriendsInvitationInfoResponse>();
    r->InvitedUserNumber = json->GetInt(MORVA_LITERAL("invited_user_number"), -1);
    r->Invite = Model::Orvels::MInvite::LoadFromPK(json->GetInt(MORVA_LITERAL("campaign"), -1));
    return r;
}

// The text takes two lookups: the id finds the message row, and the row's InviteMessage is then
// translated into the current language. An id without a row raises before the row is read.
String* FriendsInvitationUriResponse::LoadMessage(int32_t id) {
    Model::Orvels::MInviteMessage* row = Model::Orvels::MInviteMessage::LoadFromPK(id);
    if (row == nullptr) managed::RaiseException("System", "FormatException", "No invitation message %d", id);
    return Model::Orvels::MDictionary::GetTranslatedText(row->get_InviteMessage(), I18n::get_CurrentLanguage());
}

String* FriendsInvitationUriResponse::ReplaceUri(String* messageTemplate, String* uri) {
    Pinwale::ILogger* log = InvitationUriLogger();
    // Null and empty arguments look the same in this log line, since both print as empty text.
    log->Debug(String::Concat(String::Concat(MORVA_LITERAL("FriendsInvitationUriResponse.ReplaceUri("),
                                             messageTemplate != nullptr ? messageTemplate : String::Empty()),
                              String::Concat(MORVA_LITERAL(", "), uri != nullptr ? uri : String::Empty())));
    // A null template comes back as null and an empty one as empty; neither reaches the second log
    // line.
    if (String::IsNullOrEmpty(messageTemplate)) return messageTemplate;
    // A null uri counts as empty text, so the placeholder is removed and does not stay visible in
    // the message.
    String* result = managed::StringOps::Replace(messageTemplate, MORVA_LITERAL(INVITE_URI_HOLDER),
                                                 uri != nullptr ? uri : String::Empty());
    log->Debug(String::Concat(MORVA_LITERAL("return: "), result));
    return result;
}

// Twitter, Line and Email need an entry in both maps, a message id and a link, which ReplaceUri
// joins. Facebook and Other take the bare link. One absent entry fails the whole answer; the image
// link alone is optional and falls back to empty text.
FriendsInvitationUriResponse* FriendsInvitationUriResponse::CreateFromJson(JsonReader* json) {
    if (json == nullptr || json->IsNull()) managed::RaiseException("System", "FormatException", "No invitation urls");
    auto* messages = json->GetDictionaryStringInt(MORVA_LITERAL("invitation_messages"));
    auto* urls = json->GetDictionaryStringString(MORVA_LITERAL("invitation_url"));
    auto* r = managed::New<FriendsInvitationUriResponse>();
    r->Facebook = InvitationEntry(urls, FACEBOOK);
    // C++ leaves the order of the two arguments open, so if both entries are absent, either one
    // may be named in the exception.
    r->Twitter = ReplaceUri(LoadMessage(InvitationEntry(messages, TWITTER)), InvitationEntry(urls, TWITTER));
    r->Line = ReplaceUri(LoadMessage(InvitationEntry(messages, LINE)), InvitationEntry(urls, LINE));
    r->Email = ReplaceUri(LoadMessage(InvitationEntry(messages, EMAIL)), InvitationEntry(urls, EMAIL));
    r->Other = InvitationEntry(urls, OTHER);
    r->ImgUrl = json->GetString(MORVA_LITERAL(IMGURL), String::Empty());
    return r;
}

MORVA_BIND(FriendsInvitationInfoResponse) {
    MORVA_METHOD(CreateFromJson, managed::MethodAttr::Public | managed::MethodAttr::Static).Params("json");
    MORVA_PROPERTY(InvitedUserNumber);
    MORVA_PROPERTY(Invite);
}

// The bound parameter name "template" is a reserved word in C++, so the method itself calls it
// messageTemplate.
MORVA_BIND(FriendsInvitationUriResponse) {
    constexpr uint32_t kStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
    MORVA_METHOD(CreateFromJson, kStatic).Params("json");
    MORVA_METHOD(LoadMessage, kStatic).Params("id");
    MORVA_METHOD(ReplaceUri, kStatic).Params("template, uri");
    MORVA_GETTER(Facebook);
    MORVA_GETTER(Twitter);
    MORVA_GETTER(Line);
    MORVA_GETTER(Email);
    MORVA_GETTER(Other);
    MORVA_GETTER(ImgUrl);
}

}  // namespace Vantor::Common::Api

namespace Vantor::Model {
namespace {
using System::String;
using JsonObject = managed::json::JsonObject;

// The member when it is an object, else null.
JsonObject* SocialObject(JsonObject* parent, const char* key) {
    System::Object* value = nullptr;
    // A null parent is accepted, so the result of one lookup can be passed straight into the next.
    if (parent == nullptr || !parent->TryGetValue(String::New(key), &value)) return nullptr;
    // The kind is tested first because static_cast would accept any object without checking it.
    return managed::json::KindOf(value) == managed::json::Kind::Object ? static_cast<JsonObject*>(value) : nullptr;
}

// Null means the key is absent or there is no parent. Unlike the two neighbours this tests no
// kind: any value found goes to TextForm.
String* SocialText(JsonObject* parent, const char* key) {
    System::Object* value = nullptr;
    if (parent == nullptr || !parent->TryGetValue(String::New(key), &value)) return nullptr;
    return managed::json::TextForm(value);
}

// Only a JSON boolean can give true; a number 1 or the text "true" reads as false, as does an
// absent key.
bool SocialFlag(JsonObject* parent, const char* key) {
    System::Object* value = nullptr;
    bool flag = false;
    if (parent != nullptr && parent->TryGetValue(String::New(key), &value) &&
        managed::json::KindOf(value) == managed::json::Kind::Boolean)
        flag = managed::Unbox<bool>(value);
    return flag;
}

Pinwale::ILogger* FacebookRequestLogger() { return Pinwale::Logger::Get<UpdateFacebookFriendsRequest>(); }
}  // namespace

// The list exists from the start, so FromJsonValue can add to it directly, and a result without
// friends has an empty list, not null.
FacebookApiFriendsResult::FacebookApiFriendsResult() { data = managed::New<FriendList>(); }

// Null is returned only when the value itself is no object. An object without a "data" array still
// gives a result, with its paging and an empty list.
FacebookApiFriendsResult* FacebookApiFriendsResult::FromJsonValue(System::Object* value) {
    if (managed::json::KindOf(value) != managed::json::Kind::Object) return nullptr;
    auto* root = static_cast<JsonObject*>(value);
    auto* result = managed::New<FacebookApiFriendsResult>();
    result->paging = SocialObject(root, "paging");
    System::Object* list = nullptr;
    if (!root->TryGetValue(MORVA_LITERAL("data"), &list) || managed::json::KindOf(list) != managed::json::Kind::Array)
        return result;
    auto* entries = static_cast<managed::json::JsonArray*>(list);
    for (int32_t i = 0; i < entries->Count(); ++i) {
        System::Object* entry = (*entries)[i];
        // Entries that are no objects are skipped, so the list can be shorter than the array: two
        // objects and a number give two friends.
        if (managed::json::KindOf(entry) != managed::json::Kind::Object) continue;
        auto* object = static_cast<JsonObject*>(entry);
        auto* f = managed::New<FacebookApiFriend>();
        f->name = SocialText(object, "name");
        f->id = SocialText(object, "id");
        // Each level is created only if the JSON has it. No "picture" object leaves picture null;
        // a "picture" without a "data" object gives a picture whose data is not filled in here.
        if (JsonObject* picture = SocialObject(object, "picture")) {
            f->picture = managed::New<FacebookApiPicture>();
            if (JsonObject* pictureData = SocialObject(picture, "data")) {
                f->picture->data = managed::New<FacebookApiPictureData>();
                f->picture->data->url = SocialText(pictureData, "url");
                f->picture->data->is_silhouette = SocialFlag(pictureData, "is_silhouette");
            }
        }
        result->data->Add(f);
    }
    return result;
}

// Gives the number of friends, not their contents, and counts a null list as 0. The request's
// constructor logs this text.
String* FacebookApiFriendsResult::ToString() {
    return String::New("FacebookApiFriendsResult(" + std::to_string(data != nullptr ? data->Count() : 0) + " friends)");
}

// A null result is accepted and logged as "null"; it is ToJsonString that then raises.
UpdateFacebookFriendsRequest::UpdateFacebookFriendsRequest(FacebookApiFriendsResult* result) : friends_result(result) {
    FacebookRequestLogger()->Debug(String::Concat(MORVA_LITERAL("friends_result: "),
                                                  result != nullptr ? result->ToString() : MORVA_LITERAL("null")));
}

String* UpdateFacebookFriendsRequest::ToJsonString() {
    auto* friends = managed::New<managed::json::JsonArray>();
    // Raised by hand because reading through a null pointer is undefined in C++ and promises no
    // exception.
    if (friends_result == nullptr)
        managed::RaiseException("System", "NullReferenceException",
                                "Object reference not set to an instance of an object");
    FacebookApiFriendsResult::FriendList* list = friends_result->data;
    // A null list is treated like an empty one: the request is still written, with an empty "data"
    // array.
    for (int32_t i = 0; list != nullptr && i < list->Count(); ++i) {
        FacebookApiFriend* f = (*list)[i];
        auto* entry = managed::New<JsonObject>();
        entry->Add(MORVA_LITERAL("id"), f->id);
        entry->Add(MORVA_LITERAL("name"), f->name);
        entry->Add(MORVA_LITERAL("picture_url"), f->picture->data->url);
        friends->Add(entry);
    }
    // The friends sit under "data", as in the list that was read, but each entry is flat: the
    // nested picture link becomes "picture_url", and is_silhouette and paging are not sent.
    auto* root = managed::New<JsonObject>();
    root->Add(MORVA_LITERAL("data"), friends);
    String* text = managed::json::WriteString(root);
    FacebookRequestLogger()->Debug(String::Concat(MORVA_LITERAL("request json: "), text));
    return text;
}

// These records expose plain public members, so they are bound as fields, under the same names as
// the JSON keys that FromJsonValue reads.
MORVA_BIND(FacebookApiPictureData) {
    MORVA_FIELD(url);
    MORVA_FIELD(is_silhouette);
}
MORVA_BIND(FacebookApiPicture) { MORVA_FIELD(data); }
MORVA_BIND(FacebookApiFriend) {
    MORVA_FIELD(name);
    MORVA_FIELD(id);
    MORVA_FIELD(picture);
}
MORVA_BIND(FacebookApiFriendsResult) {
    MORVA_METHOD(FromJsonValue, managed::MethodAttr::Public | managed::MethodAttr::Static).Params("value");
    MORVA_FIELD(data);
    MORVA_FIELD(paging);
}
MORVA_BIND(UpdateFacebookFriendsRequest) {
    MORVA_METHOD(ToJsonString);
    MORVA_FIELD(friends_result);
}

}  // namespace Vantor::Model
