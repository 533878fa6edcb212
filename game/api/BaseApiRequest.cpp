/*
 * Builds requests to the game server and routes what comes back to success, failure or the
 * lost-connection popup. CreateApiRequest stores the callbacks and the loading flag on the object,
 * and the answer handlers read them from there later, so a second request built before the first
 * answer would take over its callbacks. On success the class-wide bookkeeping step is started,
 * then the caller's callback runs; signed answers also hand over achieved missions. On a server
 * error two virtual hooks are asked in turn, and onError is called if neither takes it. A lost
 * connection calls neither callback and leaves the choice to the player.
 */
#include "game/api/BaseApiRequest.h"

#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/SignatureRequest.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/ApiScreens.h"
#include "game/api/JsonReader.h"
#include "game/api/SampleApi.h"
#include "game/common/AppTime.h"
#include "game/common/CommonPopup.h"
#include "game/common/Config.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/common/MissionManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SimpleThread.h"
#include "game/common/World.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/ios/KillPoints.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/logging/Debug.h"

namespace Vantor::Common::Api {
namespace {
using Pinwale::Network::HTTPRequest;
using Pinwale::Network::HTTPResponse;

// Empty until SuccessStep first runs; from then on all requests share the delegate held here.
managed::StaticRoot<BaseApiRequest::SuccessCallback> s_successStep{managed::StaticImage::Game};

// A key without a text gives the empty string, so the popups below are not handed null.
System::String* ApiMessage(const char* key) {
    System::String* text = I18n::GetMessage(System::String::New(key), nullptr);
    return text != nullptr ? text : System::String::Empty();
}

System::String* ApiOrEmpty(System::String* text) { return text != nullptr ? text : System::String::Empty(); }

System::String* ApiDecimal(int32_t value) { return System::String::New(std::to_string(value)); }

// The answer's server clock and maintenance window, on the main thread.
void ApplyBookkeeping(JsonReader* reader) {
    // Without a readable answer the clock and the maintenance window keep their earlier values.
    if (reader == nullptr || reader->IsNull()) return;
    // 0 doubles as the mark for a missing time: an answer without "request_time" leaves the server
    // clock alone.
    const int64_t t = reader->GetLong(MORVA_LITERAL("request_time"), 0);
    if (t != 0) {
        // A time outside the calendar's range is no time: the clock keeps its anchor.
        managed::CatchManaged([t] { AppTime::set_ServerTime(AppTime::FromUnixTime(t, true)); });
    }
    Model::MaintenanceInfo* info = Game::get_MaintenanceInfo();
    // Unlike the clock, the window is written from each readable answer. One that lacks these keys
    // sets both times to 0, replacing what an earlier answer gave.
    info->set_MaintStartTime(reader->GetLong(MORVA_LITERAL("maint_start_time"), 0));
    info->set_MaintEndTime(reader->GetLong(MORVA_LITERAL("maint_end_time"), 0));
}

// Parses on a pool thread, then runs `then` with the reader on the main thread in a later frame.
void ParseThen(System::String* text, void (*then)(JsonReader*)) {
    // The one-element array is the box both delegates share: the first stores the reader in it,
    // the second takes it out. A local variable could not serve, because ParseThen has returned by
    // the time they run. If nothing was stored, `then` gets null, which is why both functions
    // passed to it check for null first.
    auto* slot = managed::Array<System::Object*>::New(1);
    SimpleThread::Call(
        managed::NewDelegate<System::Action>([slot, text] { slot->Get()[0] = managed::New<JsonReader>(text); }),
        managed::NewDelegate<System::Action>([slot, then] { then(static_cast<JsonReader*>(slot->Get()[0])); }));
}

// Runs for signed answers, as SignatureRequestResponse is its one caller. An answer without
// "clear_missions" ends here quietly, before the mission manager is asked for.
void HandOverMissions(JsonReader* reader) {
    if (reader == nullptr || reader->IsNull()) return;
    JsonReader* clearMissions = reader->GetJsonReader(MORVA_LITERAL("clear_missions"));
    if (clearMissions == nullptr) return;
    MissionManager* manager = MissionManager::get_Instance();
    if (manager == nullptr) return;  // the banner prefab's load has reported why
    // Id lists that are not numbers are the server's fault: the answer itself still counts.
    if (System::Exception* failure = managed::CatchManaged([&] { manager->SetAchievedMissions(clearMissions); })) {
        Pinwale::Logger::Get<BaseApiRequest>()->Error(
            System::String::Concat(MORVA_LITERAL("clear_missions unreadable: "), failure->get_Message()));
    }
}
}  // namespace

// The logger is looked up under the base type, so derived requests that use this field log under
// BaseApiRequest too.
BaseApiRequest::BaseApiRequest() : logger(Pinwale::Logger::Get<BaseApiRequest>()) {}

// Builds the shared delegate on first use; it captures nothing, so one instance fits every
// request. The delegate just starts the parse and returns. The caller's callback, next in the
// chain, therefore runs before the clock and the maintenance window of the same answer are
// applied, and must not count on them.
BaseApiRequest::SuccessCallback* BaseApiRequest::SuccessStep() {
    if (s_successStep.Get() == nullptr) {
        s_successStep =
            managed::NewDelegate<SuccessCallback>([](System::String* text) { ParseThen(text, &ApplyBookkeeping); });
    }
    return s_successStep.Get();
}

// Prepares the object first, then the request, and returns it unsent so that the caller can still
// add body fields. The loading indicator goes up here rather than at Send; the answer handlers and
// OnConnectionLost take it down again.
HTTPRequest* BaseApiRequest::CreateApiRequest(System::String* url, SuccessCallback* onSuccessCallback,
                                              ErrorCallback* onErrorCallback, bool authentication, int32_t retryCount,
                                              bool secure, bool showLoading) {
    // The connection-loss closure learns the request once it exists.
    auto* requestSlot = managed::Array<System::Object*>::New(1);
    // Must be set before SetActiveLoading, which reads it. With showLoading false, both the show
    // here and the later hide do nothing.
    loading = showLoading;
    SetActiveLoading(true);
    // The order of the two matters: the bookkeeping step is started first, then the caller's
    // callback runs.
    onSuccess = managed::Combine<SuccessCallback>(SuccessStep(), onSuccessCallback);
    onError = onErrorCallback;
    // `secure` picks the host and nothing else; signing depends on `authentication`. Host and path
    // are joined as they are, and paths such as "character/get_all" have no leading slash, so the
    // separator has to come from the configured host.
    System::String* host = secure ? Config::get_CurrentApiSslHost() : Config::get_CurrentApiHost();
    System::String* address = System::String::Concat(ApiOrEmpty(host), ApiOrEmpty(url));
    HTTPRequest* request = nullptr;
    Pinwale::Network::ResponseDelegate* handler = nullptr;
    // Request type and handler are chosen as a pair: SignatureRequestResponse needs the id that a
    // SignatureRequest carries, while PostRequestResponse looks at a response header instead.
    if (authentication) {
        request = managed::New<Pinwale::Network::SignatureRequest>(
            address, Model::PlayerAuthorization::get_AuthorizedDeviceId());
        handler =
            managed::NewDelegate<Pinwale::Network::ResponseDelegate>(this, &BaseApiRequest::SignatureRequestResponse);
    } else {
        request = managed::New<Pinwale::Network::Post>(address);
        handler = managed::NewDelegate<Pinwale::Network::ResponseDelegate>(this, &BaseApiRequest::PostRequestResponse);
    }
    requestSlot->Get()[0] = request;
    // Combined rather than assigned, so a handler already on the request would be kept and run
    // before this one. The error handler below is added the same way.
    request->set_ResponseHandler(managed::Combine(request->get_ResponseHandler(), handler));
    SetHeader(request);
    request->set_RetryCount(retryCount);
    request->AddBody(MORVA_LITERAL("XXX"), MORVA_LITERAL("XXX"));
    BaseApiRequest* self = this;
    // The closure ignores the request it is handed and takes the one from the slot, so the popup's
    // retry resends the request built here.
    auto* lost = managed::NewDelegate<Pinwale::Network::ErrorDelegate>(
        [self, requestSlot](HTTPRequest*, HTTPResponse* response) {
            self->OnConnectionLost(static_cast<HTTPRequest*>(requestSlot->Get()[0]), response);
        });
    request->set_ErrorHandler(managed::Combine(request->get_ErrorHandler(), lost));
    return request;
}

void BaseApiRequest::SetHeader(HTTPRequest* request) {
    request->SetHeader(MORVA_LITERAL("User-Agent"), UserAgent::Resolve(false)->ToString());
    request->SetHeader(MORVA_LITERAL("X-WORLD"), World::GetKey(World::get_SelectedWorld()));
    // The hash may be null, as may the bundle version below; either is then sent as an empty
    // value.
    request->SetHeader(MORVA_LITERAL("X-MASTER-HASH"), ApiOrEmpty(Database::MasterSqliteService::GetHash()));
    request->SetHeader(MORVA_LITERAL("X-LANGUAGE"), I18n::get_CurrentLanguageString());
    request->SetHeader(MORVA_LITERAL("X-PLATFORM"), Platform::get_ServerCurrent());
    request->SetHeader(MORVA_LITERAL("X-BUNDLE-VERSION"), ApiOrEmpty(Pinwale::Platform::GetBundleVersion()));
    // While retryable is true, the id is made once and reused: two requests built on one object
    // carry the same X-REQUEST-ID. With retryable false, each call makes a new one. The popup's
    // retry sends the finished request again without coming through here, so it makes no new id
    // either way.
    if (!retryable || System::String::IsNullOrEmpty(requestId)) {
        requestId = managed::New<Pinwale::Accounts::RequestId>()->ToString();
    }
    request->SetHeader(MORVA_LITERAL("X-REQUEST-ID"), requestId);
}

namespace {
// A test's kill point: the answer is here and nothing of it is handled yet.
void AnswerArrived(HTTPRequest* request) {
    if (!ios::KillPointArmed("api-answer")) return;
    // A missing request or address is passed on as an empty string, so the kill point is still
    // reached.
    System::Uri* uri = request != nullptr ? request->get_Uri() : nullptr;
    ios::ReachKillPoint("api-answer", uri != nullptr ? HTTPRequest::UriText(uri)->ToUTF8() : std::string());
}
}  // namespace

// Handles the answer to a signed request. The indicator is taken down before the check, so it goes
// away on success and failure alike.
void BaseApiRequest::SignatureRequestResponse(HTTPRequest* request, HTTPResponse* response) {
    AnswerArrived(request);
    SetActiveLoading(false);
    // A request of another type gives null here, and the check then runs with a null id instead of
    // the cast failing.
    auto* signedRequest = managed::As<Pinwale::Network::SignatureRequest*>(request);
    auto* check = managed::New<Pinwale::Network::SignatureResponse>(
        response, signedRequest != nullptr ? signedRequest->get_RequestId() : nullptr);
    if (check->get_IsFailure()) {
        HandleFailure(response);
        return;
    }
    System::String* text = ApiOrEmpty(response->get_Text());
    // The caller's callback runs at once, while the missions are parsed separately and follow in a
    // later frame. By then the callback has finished its own changes.
    if (onSuccess != nullptr) onSuccess->Invoke(text);
    ParseThen(text, &HandOverMissions);
}

// Handles the answer to an unsigned request. It differs from the signed path in three ways: a
// response header decides on failure, the body is written to the debug log, and no missions are
// handed over.
void BaseApiRequest::PostRequestResponse(HTTPRequest* request, HTTPResponse* response) {
    AnswerArrived(request);
    SetActiveLoading(false);
    // A non-empty error code is what makes this a failure; the HTTP status is not looked at here.
    System::String* code = response->GetHeader(MORVA_LITERAL("X-ERROR-CODE"), nullptr);
    if (!System::String::IsNullOrEmpty(code)) {
        HandleFailure(response);
        return;
    }
    System::String* text = ApiOrEmpty(response->get_Text());
    logger->Debug(text);
    if (onSuccess != nullptr) onSuccess->Invoke(text);
}

// The first hook to return true ends the handling, so onError does not hear of codes that were
// dealt with centrally. A feature that wants to see them all overrides both hooks to return false,
// as ChatApi does.
void BaseApiRequest::HandleFailure(HTTPResponse* response) {
    auto* wrapper = managed::New<HTTPResponseWrapper>(response);
    if (BeforeHandleErrorCode(wrapper)) return;
    if (HandleErrorCode(wrapper)) return;
    logger->Debug(System::String::Concat(MORVA_LITERAL("not handled:"), ApiDecimal(wrapper->get_ErrorCode())));
    if (onError != nullptr) onError->Invoke(wrapper);
}

// Clears the loading indicator and the fade before opening the popup. Neither onSuccess nor
// onError is called from here: the player either resends the request or goes back to the Intro
// scene.
void BaseApiRequest::OnConnectionLost(HTTPRequest* request, HTTPResponse* response) {
    SetActiveLoading(false);
    ApiScreens::HideFadeIfShown();
    // A server that answered with a server error (5xx) is no bad signal: the player is told what happened.
    const int32_t status = response != nullptr ? static_cast<int32_t>(response->get_Status()) : 0;
    System::String* message = ApiMessage(status >= 500 && status <= 599 ? "error_server" : "error_not_connection");
    auto* giveUp = managed::New<PopupButton>(ApiMessage("ui_request_give_up"), managed::NewDelegate<System::Action>([] {
                                                 CommonPopup::get_Instance()->Close();
                                                 ApiScreens::ForceChangeScene(Scenes::Intro);
                                             }),
                                             ButtonSoundType::None);
    // A request that must not be repeated gets a popup with the give-up button alone.
    if (!retryable) {
        CommonPopup::get_Instance()->Open(System::String::Empty(), message, giveUp, false);
        return;
    }
    // Resends the same request object, with its body, headers and handlers unchanged, so the
    // answer arrives at the same callbacks.
    auto* retry =
        managed::New<PopupButton>(ApiMessage("ui_request_retry"), managed::NewDelegate<System::Action>([request] {
                                      request->Send();
                                      CommonPopup::get_Instance()->Close();
                                  }),
                                  ButtonSoundType::None);
    CommonPopup::get_Instance()->Open(ApiMessage("ui_error"), message, retry, giveUp, false, false);
}

// A request made without the indicator leaves it alone in both directions, so its answer cannot
// hide an indicator that another request has put up.
void BaseApiRequest::SetActiveLoading(bool active) {
    if (!loading) return;
    if (active) {
        ApiScreens::ShowLoading();
    } else {
        ApiScreens::HideLoading();
    }
}

// First hook of HandleFailure. Returning true means the failure is dealt with: HandleErrorCode and
// onError are then skipped.
bool BaseApiRequest::BeforeHandleErrorCode(HTTPResponseWrapper* response) {
    return ApiErrorHandler::BeforeHandleErrorCode(response);
}

// Second hook, asked when the first returned false. Returning false here passes the failure on to
// onError.
bool BaseApiRequest::HandleErrorCode(HTTPResponseWrapper* response) {
    return ApiErrorHandler::HandleErrorCode(response);
}

// Takes message keys, not finished texts; the button key is fixed to "ui_ok".
void BaseApiRequest::OpenCommonPopup(System::String* titleKey, System::String* messageKey) {
    ApiErrorHandler::OpenCommonPopup(titleKey, messageKey, MORVA_LITERAL("ui_ok"));
}

void BaseApiRequest::OpenCommonPopupScreenTransition(System::String* titleKey, System::String* messageKey,
                                                     Scenes scenes) {
    ApiErrorHandler::OpenCommonPopupScreenTransition(titleKey, messageKey, scenes);
}

void BaseApiRequest::OpenCommonPopupOtherPage(System::String* titleKey, System::String* messageKey,
                                              System::String* url) {
    // This shortcut leaves no choice of scene: Scenes::None is passed every time.
    ApiErrorHandler::OpenCommonPopupOtherPage(titleKey, messageKey, url, Scenes::None);
}

// Each click creates a new SampleApi, so quick clicks do not overwrite each other's callbacks.
void ApiRequestSample::OnClickSample() {
    MorvaEngine::Debug::Log(MORVA_LITERAL(">> start: sample request"));
    auto* onSuccess =
        managed::NewDelegate<Pinwale::Action<Model::SampleInfoResponse*>>([](Model::SampleInfoResponse* record) {
            MorvaEngine::Debug::Log(System::String::Concat(MORVA_LITERAL(">> success: "), record->ToString()));
        });
    auto* onFailure = managed::NewDelegate<BaseApiRequest::ErrorCallback>([](HTTPResponseWrapper* response) {
        MorvaEngine::Debug::Log(System::String::Concat(MORVA_LITERAL(">> error: "), response->ToString()));
    });
    managed::New<SampleApi>()->GetSampleInfo(onSuccess, onFailure);
}

// Registers members by name, with parameter names in the order of the declarations, so a changed
// signature has to be changed here too. The private helpers and the logger field are left out.
// Both hooks carry the Virtual attribute to match the class.
MORVA_BIND(BaseApiRequest) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(BeforeHandleErrorCode, MethodAttr::Public | MethodAttr::Virtual).Params("response");
    MORVA_METHOD(HandleErrorCode, MethodAttr::Public | MethodAttr::Virtual).Params("response");
    MORVA_METHOD(CreateApiRequest).Params("url, onSuccess, onError, authentication, retryCount, secure, loading");
    MORVA_METHOD(SetHeader).Params("request");
    MORVA_METHOD(SignatureRequestResponse).Params("request, response");
    MORVA_METHOD(PostRequestResponse).Params("request, response");
    MORVA_METHOD(SetActiveLoading).Params("active");
    MORVA_METHOD(OpenCommonPopup, kStatic).Params("titleKey, messageKey");
    MORVA_METHOD(OpenCommonPopupScreenTransition, kStatic).Params("titleKey, messageKey, scenes");
    MORVA_METHOD(OpenCommonPopupOtherPage, kStatic).Params("titleKey, messageKey, url");
    MORVA_FIELD(onSuccess);
    MORVA_FIELD(onError);
    MORVA_FIELD(retryable);
    MORVA_FIELD(requestId);
    MORVA_FIELD(loading);
}

MORVA_BIND(ApiRequestSample) { MORVA_METHOD(OnClickSample); }

}  // namespace Vantor::Common::Api
