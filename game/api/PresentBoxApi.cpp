/*
 * Sends the present box's requests and turns their JSON answers into response objects. GetList and
 * Receive hand ApiSuccess a static parse function together with the caller's callbacks, then build
 * the request, fill its body and send it. Receive also passes a step that copies the answer's
 * player, characters and items into the shared User state. Parsing is strict about presents and
 * received ids: a malformed one raises a FormatException, so no partly read answer is returned.
 * HandleErrorCode singles out expired presents and leaves other codes to the base class.
 */
#include "game/api/PresentBoxApi.h"

#include <string>

#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/JsonReader.h"
#include "game/common/SimpleRequest.h"
#include "game/common/User.h"
#include "game/model/PresentModels.h"
#include "game/model/ReceiveAnswerParts.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"

namespace Vantor::Common::Api {
namespace {
using managed::json::JsonArray;
using managed::json::JsonObject;
using managed::json::Kind;
using Model::Present;
using Model::PresentGetListResponse;
using Model::PresentReceiveBulkResponse;
using Model::PresentReceiveResponse;

// Does not return, so the readers below carry on after a failed check without an else branch. The
// key goes into the message, for example: present "amount": not an integer.
[[noreturn]] void BadPresent(const char* key, const char* what) {
    managed::RaiseException("System", "FormatException", "present \"%s\": %s", key, what);
}

// Tells a missing key from a JSON null: the first raises here, the second comes back as a value
// whose kind the caller judges.
System::Object* PresentValue(JsonObject* entry, const char* key) {
    System::Object* value = nullptr;
    if (!entry->TryGetValue(System::String::Intern(key), &value)) BadPresent(key, "missing");
    return value;
}

// A JSON null or a quoted number such as "5" is refused, as only the Integer kind passes.
int64_t PresentInteger(JsonObject* entry, const char* key) {
    System::Object* value = PresentValue(entry, key);
    if (managed::json::KindOf(value) != Kind::Integer) BadPresent(key, "not an integer");
    return managed::json::IntegerValue(value);
}

// Null is a valid text and becomes nullptr. So "expiration": null is accepted, while an entry
// without the key "expiration" fails in PresentValue.
System::String* PresentText(JsonObject* entry, const char* key) {
    System::Object* value = PresentValue(entry, key);
    const Kind kind = managed::json::KindOf(value);
    if (kind == Kind::Null) return nullptr;
    if (kind != Kind::String) BadPresent(key, "not a text");
    return static_cast<System::String*>(value);
}

// Reads the keys one by one and stops at the first bad one, so with several bad keys the exception
// names the one read first here.
Present* ReadPresent(System::Object* element) {
    if (managed::json::KindOf(element) != Kind::Object) BadPresent("presents", "an element is not an object");
    auto* entry = static_cast<JsonObject*>(element);
    auto* present = managed::New<Present>();
    present->set_Id(PresentInteger(entry, "id"));
    present->set_PlayerId(static_cast<int32_t>(PresentInteger(entry, "player_id")));
    present->set_Description(PresentText(entry, "description"));
    // Three cases: an object is copied member by member, a null adds no parameters, and any other
    // kind fails the present.
    System::Object* params = PresentValue(entry, "description_params");
    const Kind paramsKind = managed::json::KindOf(params);
    if (paramsKind == Kind::Object) {
        // Member values are handed over as they are, with no check of their kind.
        for (auto& member : *static_cast<JsonObject*>(params))
            present->get_DescriptionParams()->Add(member.key, member.value);
    } else if (paramsKind != Kind::Null) {
        BadPresent("description_params", "not an object");
    }
    present->set_ContentType(PresentText(entry, "content_type"));
    present->set_ContentId(static_cast<int32_t>(PresentInteger(entry, "content_id")));
    present->set_Amount(static_cast<int32_t>(PresentInteger(entry, "amount")));
    present->set_Created(PresentText(entry, "created"));
    present->set_Expiration(PresentText(entry, "expiration"));
    return present;
}

// Joins ids with commas and no spaces: 5, 7 and 9 give "5,7,9". A null list ends the loop at once
// and gives the same empty text as an empty list.
System::String* JoinedIds(PresentBoxApi::IdList* ids) {
    std::string text;
    for (int32_t i = 0; ids != nullptr && i < ids->Count(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string((*ids)[i]);
    }
    return System::String::New(text);
}

// A template, so it fits any record with a Player field and these two list getters. Player may be
// null; the lists may not, as their Count is read directly. An empty list is skipped and leaves
// what User holds untouched.
template <class Record>
void ApplyPresentReceive(Record* record) {
    if (record->Player != nullptr) Common::User::UpdatePlayer(record->Player);
    if (record->get_Characters()->Count() > 0) Common::User::set_Characters(record->get_Characters());
    if (record->get_Items()->Count() > 0) Common::User::set_Items(record->get_Items());
}
}  // namespace

void PresentBoxApi::GetList(Pinwale::Action<PresentGetListResponse*>* onSuccessCallback,
                            ErrorCallback* onErrorCallback) {
    // No apply step is passed here, unlike in Receive: listing presents only fills the response.
    SuccessCallback* success =
        ApiSuccess<PresentGetListResponse>(logger, onSuccessCallback, onErrorCallback, &ParseGetList);
    Pinwale::Network::HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("present/get_list"), success, ApiError(onErrorCallback), true, 3, false, true);
    // Asks for everything in one page, starting at 0 and holding at most 10000 entries; no second
    // page is requested.
    request->AddBody(MORVA_LITERAL("offset"), MORVA_LITERAL("0"));
    request->AddBody(MORVA_LITERAL("limit"), MORVA_LITERAL("10000"));
    request->Send();
}

void PresentBoxApi::Receive(IdList* presentIds, Pinwale::Action<PresentReceiveBulkResponse*>* onSuccessCallback,
                            ErrorCallback* onErrorCallback) {
    // ApplyPresentReceive is instantiated for the bulk response, since the template itself cannot
    // be passed as a function pointer.
    SuccessCallback* success =
        ApiSuccess<PresentReceiveBulkResponse>(logger, onSuccessCallback, onErrorCallback, &ParseReceiveBulk,
                                               &ApplyPresentReceive<PresentReceiveBulkResponse>);
    Pinwale::Network::HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("present/receive_bulk"), success,
                                                              ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL("present_ids"), JoinedIds(presentIds));
    request->Send();
}

// Returns false for an expired present without running the base handling; for other codes the
// base's result is passed on.
bool PresentBoxApi::HandleErrorCode(HTTPResponseWrapper* response) {
    if (ApiErrorCode(response->get_ErrorCode()) == ApiErrorCode::PresentExpiredException) return false;
    return BaseApiRequest::HandleErrorCode(response);
}

// Expects "presents" to be an object of group name to array. For example, a group "a" with two
// presents and a group "b" with none give a table holding only "a", with two entries in their sent
// order.
PresentGetListResponse* PresentBoxApi::ParseGetList(JsonReader* reader) {
    auto* response = managed::New<PresentGetListResponse>();
    auto* groups = managed::New<PresentGetListResponse::PresentTable>();
    JsonObject* presents = reader->GetDictionaryStringObject(MORVA_LITERAL("presents"));
    if (presents == nullptr) BadPresent("presents", "not an object");
    for (auto& group : *presents) {
        if (managed::json::KindOf(group.value) != Kind::Array) BadPresent("presents", "a group is not a list");
        auto* list = static_cast<JsonArray*>(group.value);
        for (int32_t i = 0; i < list->Count(); ++i) {
            Present* present = ReadPresent((*list)[i]);
            PresentGetListResponse::PresentList* into = nullptr;
            // The group's list is created when its first present has been read, which is why an
            // empty group gets no entry. Later presents of the group find that list and join it.
            if (!groups->TryGetValue(group.key, &into)) {
                into = managed::New<PresentGetListResponse::PresentList>();
                groups->Add(group.key, into);
            }
            into->Add(present);
        }
    }
    response->set_PresentDict(groups);
    return response;
}

PresentReceiveBulkResponse* PresentBoxApi::ParseReceiveBulk(JsonReader* reader) {
    auto* response = managed::New<PresentReceiveBulkResponse>();
    auto* ids = managed::New<PresentReceiveBulkResponse::IdList>();
    auto* raw = reader->GetList(MORVA_LITERAL("received_ids"));
    if (raw == nullptr) managed::RaiseException("System", "FormatException", "Key \"received_ids\": not a list");
    for (int32_t i = 0; i < raw->Count(); ++i) {
        // The id is brought to text so that TryParseInt32 does the range check: 2147483647 is
        // accepted, 2147483648 raises.
        System::String* text = managed::json::TextForm((*raw)[i]);
        if (text == nullptr) managed::RaiseException("System", "FormatException", "Key \"received_ids\": a null");
        // An id past 32 bits names no present the box holds: the answer is refused whole, as a malformed one.
        int32_t id = 0;
        if (!managed::corlib::TryParseInt32(text->View(), id))
            managed::RaiseException("System", "FormatException", "Key \"received_ids\": \"%s\" is no 32-bit id",
                                    text->ToUTF8().c_str());
        ids->Add(id);
    }
    response->ReceivedIds = ids;
    // Only the value 1 means overflow; 0 is the fallback and gives false.
    response->set_IsOverflow(reader->GetInt(MORVA_LITERAL("over_flow"), 0) == 1);
    response->Player = Model::ReadAnswerPlayer(reader);
    response->set_Characters(Model::ReadAnswerCharacters(reader));
    response->set_Items(Model::ReadAnswerItems(reader));
    auto* contents = reader->GetJsonReaderList(MORVA_LITERAL("receive_contents"));
    auto* received = managed::New<PresentReceiveBulkResponse::ReceiveList>(contents->Count());
    for (int32_t i = 0; i < contents->Count(); ++i)
        received->Add(PresentReceiveBulkResponse::CreateFromJson((*contents)[i]));
    response->set_RecieveItems(received);
    return response;
}

// Reads the answer for a single present. The id falls back to -1 here, whereas ParseReceiveBulk
// raises on a bad id list.
PresentReceiveResponse* PresentBoxApi::ParseReceive(JsonReader* reader) {
    auto* response = managed::New<PresentReceiveResponse>();
    response->ReceivedId = reader->GetInt(MORVA_LITERAL("received_id"), -1);
    response->Player = Model::ReadAnswerPlayer(reader);
    response->set_Characters(Model::ReadAnswerCharacters(reader));
    response->set_Items(Model::ReadAnswerItems(reader));
    return response;
}

// The parameter names follow the header's declarations (onSuccess), not the definitions above
// (onSuccessCallback). The helpers of the unnamed namespace are not bound.
MORVA_BIND(PresentBoxApi) {
    MORVA_METHOD(GetList).Params("onSuccess, onError");
    MORVA_METHOD(Receive).Params("presentIds, onSuccess, onError");
    MORVA_METHOD(HandleErrorCode).Params("response");
    MORVA_METHOD(ParseGetList).Params("reader");
    MORVA_METHOD(ParseReceiveBulk).Params("reader");
    MORVA_METHOD(ParseReceive).Params("reader");
}

}  // namespace Vantor::Common::Api
