/*
 * Sends the friend-list, invitation and Facebook friend requests and brings their answers back
 * through the callers' callbacks. Actions on one friend or demand go through SendTextRequest and
 * return the answer as unparsed text, while lists, details and invitation data are read into typed
 * records through ApiSuccess. Each call builds its own request, fills the body and sends it, so
 * the calls need no set order among themselves. The state shared between calls is a logger,
 * created on first use for the invitation statistics.
 */
#include "game/api/FriendApis.h"

#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/ApiCall.h"
#include "game/model/InvitationModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"

namespace Vantor::Common::Api {
namespace {
using Menus::Friend::FriendListResponse;
using Menus::Friend::FriendTeamInfoResponse;
using Pinwale::Network::HTTPRequest;
using System::String;

String* FriendDecimal(int32_t value) { return String::New(std::to_string(value)); }

// Hands the answer's text on without reading it, so its format is the caller's concern. The
// delegate is built even for a null callback, and the test inside it lets the answer arrive with
// nobody listening.
BaseApiRequest::SuccessCallback* FriendTextSuccess(FriendApi::TextCallback* onSuccess) {
    return managed::NewDelegate<BaseApiRequest::SuccessCallback>([onSuccess](String* text) {
        if (onSuccess != nullptr) onSuccess->Invoke(text);
    });
}

managed::StaticRoot<Pinwale::ILogger> s_invitationApiLogger{managed::StaticImage::Game};

// Creates the logger on the first call and returns the same one afterwards, which keeps logger
// creation out of static initialization.
Pinwale::ILogger* InvitationApiLogger() {
    if (!s_invitationApiLogger) s_invitationApiLogger = Pinwale::Logger::Get<FriendsInvitationApi>();
    return s_invitationApiLogger;
}
}  // namespace

// Common path of the five actions that name one id and choose a response type. The id's field name
// is a parameter because the endpoints differ: "demand_id", "player_id" or "friend_id".
void FriendApi::SendTextRequest(const char* path, const char* idField, String* id, ResponseType responseType,
                                TextCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    HTTPRequest* request = CreateApiRequest(String::New(path), FriendTextSuccess(onSuccessCallback),
                                            ApiError(onErrorCallback), true, 3, false, true);
    // A null id is sent as empty text, so the field is present in every request. Only RefuseDemand
    // can bring a null here, since the other callers convert a number.
    request->AddBody(String::New(idField), id != nullptr ? id : String::Empty());
    // The response type goes out as its name, not as its enum number.
    request->AddBody(MORVA_LITERAL(ParamNameResponseType), Menus::Friend::ResponseTypeName(responseType));
    request->Send();
}

// Needs no body fields. The answer is parsed into a FriendListResponse before the caller hears it.
void FriendApi::GetLists(ListCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success =
        ApiSuccess<FriendListResponse>(logger, onSuccessCallback, onErrorCallback, &FriendListResponse::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("friend_list/get_lists"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void FriendApi::AllowDemand(int32_t id, ResponseType responseType, TextCallback* onSuccessCallback,
                            ErrorCallback* onErrorCallback) {
    SendTextRequest("friend_list/allow_demand", ParamNameDemandId, FriendDecimal(id), responseType, onSuccessCallback,
                    onErrorCallback);
}

void FriendApi::SendDemand(int32_t id, ResponseType responseType, TextCallback* onSuccessCallback,
                           ErrorCallback* onErrorCallback) {
    // Addresses the other player by "player_id", whereas allowing, refusing and cancelling name a
    // demand by "demand_id".
    SendTextRequest("friend_list/send_demand", ParamNamePlayerId, FriendDecimal(id), responseType, onSuccessCallback,
                    onErrorCallback);
}

void FriendApi::RefuseDemand(String* id, ResponseType responseType, TextCallback* onSuccessCallback,
                             ErrorCallback* onErrorCallback) {
    SendTextRequest("friend_list/refuse_demand", ParamNameDemandId, id, responseType, onSuccessCallback,
                    onErrorCallback);
}

// Takes no id, as it covers all received demands at once. Its answer is read by the same parser as
// that of GetLists, so the caller gets a list record rather than text.
void FriendApi::RefuseAllReceiveDemand(ListCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success =
        ApiSuccess<FriendListResponse>(logger, onSuccessCallback, onErrorCallback, &FriendListResponse::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("friend_list/refuse_all_receive_demand"), success, ApiError(onErrorCallback), true,
                     3, false, true)
        ->Send();
}

void FriendApi::CancelDemand(int32_t id, ResponseType responseType, TextCallback* onSuccessCallback,
                             ErrorCallback* onErrorCallback) {
    SendTextRequest("friend_list/cancel_demand", ParamNameDemandId, FriendDecimal(id), responseType, onSuccessCallback,
                    onErrorCallback);
}

// Uses a parser of its own, SearchResponseCreateFromJson, in place of the one the other list calls
// share; the callback still receives a FriendListResponse.
void FriendApi::SearchFriend(String* type, String* param, ListCallback* onSuccessCallback,
                             ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<FriendListResponse>(logger, onSuccessCallback, onErrorCallback,
                                                              &FriendListResponse::SearchResponseCreateFromJson);
    HTTPRequest* request = CreateApiRequest(MORVA_LITERAL("friend_list/friend_search"), success,
                                            ApiError(onErrorCallback), true, 3, false, true);
    // The two fields treat missing values differently: a null type is sent as empty text, but a
    // null or empty param is left out. A search with type "x" and an empty param therefore sends
    // only "type".
    request->AddBody(MORVA_LITERAL(ParamNameSearchType), type != nullptr ? type : String::Empty());
    if (!String::IsNullOrEmpty(param)) request->AddBody(MORVA_LITERAL(ParamNameSearch), param);
    request->Send();
}

void FriendApi::RemoveFriend(int32_t id, ResponseType responseType, TextCallback* onSuccessCallback,
                             ErrorCallback* onErrorCallback) {
    SendTextRequest("friend_list/remove_friend", ParamNameFriendId, FriendDecimal(id), responseType, onSuccessCallback,
                    onErrorCallback);
}

// Does not use SendTextRequest, because the endpoint gets no response type and the answer is
// parsed into a team record.
void FriendApi::DetailFriend(int32_t id, DetailCallback* onSuccessCallback, ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<FriendTeamInfoResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                  &FriendTeamInfoResponse::CreateFromJson);
    HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("friend_list/detail"), success, ApiError(onErrorCallback), true, 3, false, true);
    request->AddBody(MORVA_LITERAL(ParamNameFriendId), FriendDecimal(id));
    request->Send();
}

void FriendsInvitationApi::CreateUri(Pinwale::Action<FriendsInvitationUriResponse*>* onSuccessCallback,
                                     ErrorCallback* onErrorCallback) {
    SuccessCallback* success = ApiSuccess<FriendsInvitationUriResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                        &FriendsInvitationUriResponse::CreateFromJson);
    CreateApiRequest(MORVA_LITERAL("invite/create_url"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

void FriendsInvitationApi::GetInfo(Pinwale::Action<FriendsInvitationInfoResponse*>* onSuccessCallback,
                                   ErrorCallback* onErrorCallback) {
    SuccessCallback* build = ApiSuccess<FriendsInvitationInfoResponse>(logger, onSuccessCallback, onErrorCallback,
                                                                       &FriendsInvitationInfoResponse::CreateFromJson);
    // Wraps the parsing delegate so that the text is logged before it is read. If parsing then
    // fails, the answer that caused it is already in the debug log.
    auto* success = managed::NewDelegate<SuccessCallback>([build](String* text) {
        InvitationApiLogger()->Debug(String::Concat(MORVA_LITERAL("invite/get_info: "), text));
        build->Invoke(text);
    });
    CreateApiRequest(MORVA_LITERAL("invite/get_info"), success, ApiError(onErrorCallback), true, 3, false, true)
        ->Send();
}

// Only joins text and sends nothing. "en" gives "static/contents/en/invite/redirect.html"; a null
// or empty language leaves that segment empty, giving "static/contents//invite/redirect.html". The
// result is a relative path, so the caller has to supply the host.
String* FriendsInvitationApi::CreateFirstLaunchUriString(String* lang) {
    return String::Concat(String::Concat(MORVA_LITERAL("static/contents/"), lang != nullptr ? lang : String::Empty()),
                          MORVA_LITERAL("/invite/redirect.html"));
}

void FacebookApi::UpdateFacebookFriends(Pinwale::Action<String*>* onErrorCallback,
                                        Model::UpdateFacebookFriendsRequest* requestData) {
    // Checked before the request is created, since the body is built from requestData further
    // down. A null therefore raises an exception to the caller and never reaches either callback
    // path.
    if (requestData == nullptr) managed::RaiseException("System", "ArgumentNullException", "requestData");
    // The caller's one callback takes the success answer; errors stay with the central handling.
    auto* success = managed::NewDelegate<SuccessCallback>([onErrorCallback](String* text) {
        if (onErrorCallback != nullptr) onErrorCallback->Invoke(text);
    });
    HTTPRequest* request =
        CreateApiRequest(MORVA_LITERAL("facebook/update_facebook_friends"), success, nullptr, true, 3, false, true);
    // The whole friend record travels as JSON text inside one body field.
    request->AddBody(MORVA_LITERAL("friends_info"), requestData->ToJsonString());
    request->Send();
}

// SendTextRequest is left out of the registration because it is a private helper. The parameter
// names follow the header's declarations, not the longer names used in the definitions.
MORVA_BIND(FriendApi) {
    MORVA_METHOD(GetLists).Params("onSuccess, onError");
    MORVA_METHOD(AllowDemand).Params("id, responseType, onSuccess, onError");
    MORVA_METHOD(SendDemand).Params("id, responseType, onSuccess, onError");
    MORVA_METHOD(RefuseDemand).Params("id, responseType, onSuccess, onError");
    MORVA_METHOD(RefuseAllReceiveDemand).Params("onSuccess, onError");
    MORVA_METHOD(CancelDemand).Params("id, responseType, onSuccess, onError");
    MORVA_METHOD(SearchFriend).Params("type, param, onSuccess, onError");
    MORVA_METHOD(RemoveFriend).Params("id, responseType, onSuccess, onError");
    MORVA_METHOD(DetailFriend).Params("id, onSuccess, onError");
}

MORVA_BIND(FriendsInvitationApi) {
    MORVA_METHOD(CreateUri).Params("onSuccess, onError");
    MORVA_METHOD(GetInfo).Params("onSuccess, onError");
    MORVA_METHOD(CreateFirstLaunchUriString, managed::MethodAttr::Public | managed::MethodAttr::Static).Params("lang");
}

MORVA_BIND(FacebookApi) { MORVA_METHOD(UpdateFacebookFriends).Params("onError, requestData"); }

}  // namespace Vantor::Common::Api
