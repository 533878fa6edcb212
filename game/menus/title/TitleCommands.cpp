/*
 * Runs the account steps of the start-up: sign-up, login, loading the player, accepting a warning
 * and the Game Center link. Each step answers through a callback, with true, or with false and a
 * failure message. Sign-up comes before login, because it stores the device id without which login
 * refuses to send anything. In both, a reply that the central error handling takes over ends there
 * and the callback is not called. The Game Center step differs from the rest: whatever the player
 * or the service decides, it reports true.
 */
#include "game/menus/title/TitleCommands.h"

#include <string>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/platform/Platform.h"
#include "framework/network/AccountRequests.h"
#include "framework/network/HTTPResponse.h"
#include "framework/plugins/ClientPlugin.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/JsonReader.h"
#include "game/api/LoginApi.h"
#include "game/api/PlayerApis.h"
#include "game/common/AchievementService.h"
#include "game/common/CommonPopup.h"
#include "game/common/Config.h"
#include "game/common/FriendsInvitationManager.h"
#include "game/common/Game.h"
#include "game/common/GameAccountManager.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/NoticePopups.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SimpleThread.h"
#include "game/common/User.h"
#include "game/common/World.h"
#include "game/masterdata/store/MasterData.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/menus/title/TitleScene.h"
#include "game/model/InitResponse.h"
#include "game/model/PlayerAuthorization.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerSettingModels.h"
#include "platform/ios/CrashReports.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"

namespace Vantor::Menus::Title {
namespace {
using Initialize::InitializeFailureMessage;
using System::String;
namespace Net = Pinwale::Network;
using Model::PlayerAuthorization;

InitializeFailureMessage* Failure(String* text) { return managed::New<InitializeFailureMessage>(text); }
InitializeFailureMessage* Failure(const std::string& text) { return Failure(String::New(text)); }
InitializeFailureMessage* NotConnected() {
    return Failure(I18n::GetMessage(MORVA_LITERAL("error_not_connection"), nullptr));
}

// The host is read at each call, so a request goes to the one the configuration names at that
// moment.
String* ApiUrl(const char* path) { return String::New(Common::Config::get_CurrentApiHost()->ToUTF8() + path); }

// Central handling first: maintenance, bans, store updates and the like open their own popups.
bool TakenCentrally(Common::HTTPResponseWrapper* wrapper) {
    // The second handler is asked only if the first did not take the reply. On true the caller has
    // to return without calling its callback; otherwise the start-up would go on, or show a second
    // failure, behind the popup.
    return Common::Api::ApiErrorHandler::BeforeHandleErrorCode(wrapper) ||
           Common::Api::ApiErrorHandler::HandleErrorCode(wrapper);
}

// Null when there is no client object. InstallationField turns that into empty strings, so the
// requests still go out without the data.
String* InstallationData() {
    Common::Plugin::VantorClientObject* client = Common::Game::get_VantorClientObject();
    return client != nullptr ? client->GetParseInstallationData() : nullptr;
}

// Gives a string in every case, so callers can convert it directly: the reply's own text, else its
// code in digits, else an empty string when there is no reply object.
String* ErrorTextOf(Common::HTTPResponseWrapper* error) {
    if (error == nullptr) return String::Empty();
    if (String* text = error->get_ErrorText(); !String::IsNullOrEmpty(text)) return text;
    return String::New(std::to_string(error->get_ErrorCode()));
}
}  // namespace

// Shared by sign-up and login. The request id is made new at each call, so a login that starts
// over carries a different one. A world without a key is sent as an empty header. Sign-up alone
// passes true and adds the device's locale.
void SetStartupHeaders(Net::HTTPRequest* request, bool withClientLocale) {
    request->SetHeader(MORVA_LITERAL("User-Agent"), Common::UserAgent::Resolve(false)->ToString());
    String* world = Common::World::GetKey(Common::World::get_SelectedWorld());
    request->SetHeader(MORVA_LITERAL("X-WORLD"), world != nullptr ? world : String::Empty());
    request->SetHeader(MORVA_LITERAL("X-REQUEST-ID"), managed::New<Pinwale::Accounts::RequestId>()->ToString());
    request->SetHeader(MORVA_LITERAL("X-LANGUAGE"), I18n::get_CurrentLanguageString());
    request->SetHeader(MORVA_LITERAL("X-PLATFORM"), Common::Platform::get_ServerCurrent());
    request->SetHeader(MORVA_LITERAL("X-BUNDLE-VERSION"), Pinwale::Platform::GetBundleVersion());
    if (withClientLocale)
        request->SetHeader(MORVA_LITERAL("X-CLIENT-LOCALE"), Pinwale::Platform::GetLocaleIdentifier());
}

// Reads one text field and falls back to an empty string for missing data or a missing field. A
// managed exception from the reader, as broken JSON may cause, is caught and leaves value null, so
// bad installation data costs the field but does not stop the start-up.
String* InstallationField(String* installationJson, const char* key) {
    if (String::IsNullOrEmpty(installationJson)) return String::Empty();
    String* value = nullptr;
    managed::CatchManaged([&] {
        auto* reader = managed::New<Common::Api::JsonReader>(installationJson);
        value = reader->GetString(String::New(key), String::Empty());
    });
    return value != nullptr ? value : String::Empty();
}

// --- registration ---------------------------------------------------------------------------------------

void AuthenticationCommand::CreateUser(String* publicKey, StepCallback* next) {
    // Registers publicKey and keeps the account the server returns. A refusal ends the step with
    // false and the code, a request that gets no proper answer with the connection message. Both
    // handlers are set before Send, as the answer arrives through them later.
    auto* request = managed::New<Net::CreateAccountRequest>(ApiUrl(RegisterApi), publicKey);
    SetStartupHeaders(request, true);
    request->AddBody(MORVA_LITERAL("platform"), Common::Platform::get_ServerCurrent());
    request->AddBody(MORVA_LITERAL("name"), MORVA_LITERAL("name"));
    request->set_ResponseHandler(
        managed::NewDelegate<Net::ResponseDelegate>([request, next](Net::HTTPRequest*, Net::HTTPResponse* response) {
            auto* wrapper = managed::New<Common::HTTPResponseWrapper>(response);
            if (TakenCentrally(wrapper)) return;
            // The answer is read with the random string of the request that asked for it, which is
            // why the handler holds on to that request and does not build a new one.
            auto* created = managed::New<Net::CreateAccountResponse>(response, request->get_RandomString());
            if (!created->get_IsSuccess()) {
                // Not settled by the protocol: a refusal nobody handled still ends the step, with its code.
                next->Invoke(false, Failure("register error: " + std::to_string(created->get_ErrorCode())));
                return;
            }
            // Stored before the callback runs: the login that follows reads the device id from
            // PlayerAuthorization.
            PlayerAuthorization::Update(created->get_CommonKey(), created->get_DeviceId());
            next->Invoke(true, nullptr);
        }));
    request->set_ErrorHandler(managed::NewDelegate<Net::ErrorDelegate>(
        [next](Net::HTTPRequest*, Net::HTTPResponse*) { next->Invoke(false, NotConnected()); }));
    request->Send();
}

// --- login ----------------------------------------------------------------------------------------------

void LoginCommand::Login(String* publicKey, StepCallback* next) {
    String* deviceId = PlayerAuthorization::get_AuthorizedDeviceId();
    if (String::IsNullOrEmpty(deviceId)) {
        // Nothing names the account (the sign-up step makes one whenever this is so): the retry popup, not a request
        // that cannot be built.
        next->Invoke(false, Failure("login error: no account on this device"));
        return;
    }
    // Login needs both the public key and the device id stored at sign-up. The request is set up
    // here in full, handlers included, before the worker at the end prepares its data.
    auto* request = managed::New<Net::LoginApi>(ApiUrl(LoginApi), publicKey, deviceId);
    SetStartupHeaders(request, false);
    LoginCommand* self = this;
    request->set_ResponseHandler(managed::NewDelegate<Net::ResponseDelegate>(
        [self, request, publicKey, next](Net::HTTPRequest*, Net::HTTPResponse* response) {
            // Wrapping reads the body as JSON: on a worker; everything after it on the main thread.
            auto* holder = managed::New<managed::List<Common::HTTPResponseWrapper*>>();
            // The one-element list carries the wrapper from the worker's delegate to the main
            // thread's, which run one after the other and so do not touch it at the same time.
            Common::SimpleThread::Call(
                managed::NewDelegate<System::Action>(
                    [holder, response] { holder->Add(managed::New<Common::HTTPResponseWrapper>(response)); }),
                managed::NewDelegate<System::Action>([self, request, publicKey, next, holder, response] {
                    // If the worker added nothing, an empty wrapper takes its place, so the checks
                    // below have an object to work on.
                    Common::HTTPResponseWrapper* wrapper =
                        holder->Count() > 0 ? holder->get_Item(0) : managed::New<Common::HTTPResponseWrapper>();
                    if (TakenCentrally(wrapper)) return;
                    // The stored common key is passed only if one exists, otherwise null. The
                    // random string and request id come from the request that was sent, so they
                    // belong to this answer; after a restart the new request brings its own.
                    auto* read =
                        managed::New<Net::LoginResponse>(response,
                                                         Pinwale::Accounts::CommonKey::Exists(String::Empty())
                                                             ? PlayerAuthorization::get_AuthorizedCommonKey()
                                                             : nullptr,
                                                         request->get_RandomString(), request->get_RequestId());
                    if (read->get_IsSuccess()) {
                        // The session is recorded before anything else, and the user is
                        // initialized before the player from the answer is put in. The callback
                        // comes last, so the next step finds session, player and master data in
                        // place.
                        PlayerAuthorization::LoggedIn(read->get_SessionKey());
                        if (String* device = PlayerAuthorization::get_AuthorizedDeviceId())
                            ios::crashreports::SetExtraData("DeviceId", device->ToUTF8());
                        Common::User::Initialize();
                        // The JSON already read by the worker is used again; the body is parsed a
                        // second time only if the wrapper has none.
                        Common::Api::JsonReader* json = wrapper->get_Json();
                        if (json == nullptr) json = managed::New<Common::Api::JsonReader>(response->get_Text());
                        if (Common::Api::JsonReader* player = json->GetJsonReader(MORVA_LITERAL("player")))
                            Common::User::UpdatePlayer(Model::PlayerModel::CreateFromJson(player));
                        // An answer without master data gives an empty object in its place, so
                        // masterData_ is set after each successful login and its users need no
                        // special case for a missing section.
                        Common::Api::JsonReader* master = json->GetJsonReader(MORVA_LITERAL("master_data"));
                        self->masterData_ = managed::New<Database::MasterData>(
                            master != nullptr ? master : managed::New<Common::Api::JsonReader>(MORVA_LITERAL("{}")));
                        next->Invoke(true, nullptr);
                        return;
                    }
                    // The server expects another authentication count than the one stored. Its
                    // number is taken over and the login starts again from the top with a new
                    // request: with 7 stored and 9 expected, 9 is saved and the next attempt uses
                    // it. If the answer names no count, there is nothing to correct and the step
                    // fails below.
                    if (read->get_ErrorCode() == AuthCountError && read->get_ExpectedAuthCount() != nullptr) {
                        PlayerAuthorization::UpdateAuthCount(read->get_ExpectedAuthCount()->get_Value());
                        self->Login(publicKey, next);
                        return;
                    }
                    next->Invoke(false, Failure("login error: " + std::to_string(read->get_ErrorCode())));
                }));
        }));
    request->set_ErrorHandler(managed::NewDelegate<Net::ErrorDelegate>(
        [next](Net::HTTPRequest*, Net::HTTPResponse*) { next->Invoke(false, NotConnected()); }));
    // The signature and the encrypted mask are the dear part: built on a worker, sent from the main thread.
    Common::SimpleThread::Call(managed::NewDelegate<System::Action>([request] { request->CreateSendData(); }),
                               managed::NewDelegate<System::Action>([request] { request->Send(); }));
}

// --- user initialization ----------------------------------------------------------------------------------

String* InitUserCommand::GetParseObjectId(String* installationJson) {
    // Empty, not null, when the installation data lacks the field; the same holds for the token
    // below.
    return InstallationField(installationJson, parseObjectIdKey);
}
String* InitUserCommand::GetParseDeviceToken(String* installationJson) {
    return InstallationField(installationJson, parseDeviceTokenKey);
}

void InitUserCommand::Init(StepCallback* next) {
    // Read once and used for both the object id and the device token of the request below. Either
    // may be empty.
    String* installation = InstallationData();
    auto* onSuccess = managed::NewDelegate<Pinwale::Action<Model::InitResponse*>>([next](Model::InitResponse* answer) {
        // Player, teams and characters are stored before the callback runs, so the step after this
        // one already works with the new data.
        Common::User::UpdatePlayer(answer->get_Player());
        Common::User::set_Teams(answer->get_Teams());
        Common::User::set_Characters(answer->get_Characters());
        // Crash reports are tied to the player from here on; without a player in the answer the
        // identifier is left as it was.
        if (Model::PlayerModel* player = answer->get_Player())
            ios::crashreports::SetUserIdentifier(std::to_string(player->get_Id()));
        Model::PlayerWarningMessageModel* warning = answer->get_PlayerWarning();
        // When there is a warning to show, the callback is handed to the popup and not called
        // here. Calling it in both places would carry the start-up on twice, the first time behind
        // the open popup.
        if (warning != nullptr && warning->get_ShowPopup())
            Common::WarningPopup::get_Instance()->Open(warning, Common::ButtonSoundType::Yes, next);
        else
            next->Invoke(true, nullptr);
        // The stored invitation, campaign and share values are dropped only when the answer's
        // invite status is set. Otherwise they stay and are still there at a later start.
        if (answer->get_InviteStatus()) {
            using Prefs = Common::PlayerPrefsManager;
            Prefs::DeleteKey(String::New(Prefs::PrefsInvitationCode));
            Prefs::DeleteKey(String::New(Prefs::PrefsCampaignID));
            Prefs::DeleteKey(String::New(Prefs::PrefsShareType));
        }
    });
    auto* onError =
        managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([next](Common::HTTPResponseWrapper* error) {
            next->Invoke(false, Failure("init failed: " + ErrorTextOf(error)->ToUTF8()));
        });
    managed::New<Common::Api::InitApi>()->Init(onSuccess, onError, GetParseObjectId(installation),
                                               GetParseDeviceToken(installation));
}

// --- the warning's acknowledgement ----------------------------------------------------------------------

String* PlayerWarningCommand::GetParseObjectId(String* installationJson) {
    return InstallationField(installationJson, parseObjectIdKey);
}
String* PlayerWarningCommand::GetParseDeviceToken(String* installationJson) {
    return InstallationField(installationJson, parseDeviceTokenKey);
}

// Reports to the server that the player accepted this warning. Unlike in Init, the callback may be
// null, for a caller that does not wait for the outcome, so both handlers check it. The text of
// the answer is ignored; its arrival alone counts as success.
void PlayerWarningCommand::Accept(int32_t warningId, StepCallback* next) {
    String* installation = InstallationData();
    auto* onSuccess = managed::NewDelegate<Common::Api::TextCallback>([next](String*) {
        if (next != nullptr) next->Invoke(true, nullptr);
    });
    auto* onError =
        managed::NewDelegate<Common::Api::BaseApiRequest::ErrorCallback>([next](Common::HTTPResponseWrapper* error) {
            if (next != nullptr) next->Invoke(false, Failure("init failed: " + ErrorTextOf(error)->ToUTF8()));
        });
    managed::New<Common::Api::PlayerWarningApi>()->Accept(onSuccess, onError, warningId, GetParseObjectId(installation),
                                                          GetParseDeviceToken(installation));
}

// --- Game Center ----------------------------------------------------------------------------------------

void GameServiceCommand::Login(StepCallback* callback) {
    // Kept in a field because popups and the sign-in may lie between here and Finish, which calls
    // it. Only one login can be under way: a second one would replace the callback, and the first
    // would not be called.
    next = callback;
    if (Common::AchievementService* achievements = Common::Game::get_AchievementService()) achievements->Initialize();
    // Three cases: an ignored service ends the step at once, an active one signs in without
    // asking, and in the remaining case the popup below lets the player choose. The achievement
    // service is initialized before the choice, so this happens in all three.
    if (Common::GameAccountManager::IsGameServiceIgnore()) {
        Finish();
        return;
    }
    if (Common::GameAccountManager::IsGameServiceActive()) {
        OnAcceptLoginGameService(GameCenter);
        return;
    }
    // Supplies the value for the name "service" in the popup's text, so one message can serve for
    // different services.
    auto* values = managed::New<managed::Dictionary<String*, String*>>();
    values->set_Item(MORVA_LITERAL("service"), DataLinking::DataLinkingServiceTypeUtility::GetName(
                                                   DataLinking::DataLinkingServiceType::GameCenter));
    GameServiceCommand* self = this;
    Common::CommonPopup* popup = Common::CommonPopup::get_Instance();
    // Both buttons close the popup before they go on, since the linking that may follow opens
    // popups of its own.
    auto* no = managed::New<Common::PopupButton>(StaticResource::Message::get_No(),
                                                 managed::NewDelegate<System::Action>([self] {
                                                     Common::CommonPopup::get_Instance()->Close();
                                                     self->OnDeceptLoginGameService();
                                                 }),
                                                 Common::ButtonSoundType::No);
    auto* yes = managed::New<Common::PopupButton>(StaticResource::Message::get_Yes(),
                                                  managed::NewDelegate<System::Action>([self] {
                                                      Common::CommonPopup::get_Instance()->Close();
                                                      self->OnAcceptLoginGameService(GameCenter);
                                                  }),
                                                  Common::ButtonSoundType::Yes);
    popup->Open(I18n::GetMessage(MORVA_LITERAL("ui_confirm_title"), nullptr),
                I18n::GetMessage(MORVA_LITERAL("ui_use_service"), values), no, yes, true, false);
}

// The refusal is recorded for the game and for the achievement service, then the start-up
// continues. It ends with Finish like the other paths, so saying no is not reported as a failure.
void GameServiceCommand::OnDeceptLoginGameService() {
    Common::GameAccountManager::UpdateGameServiceState(false);
    if (Common::AchievementService* achievements = Common::Game::get_AchievementService())
        achievements->UpdateLogInState(false);
    Finish();
}

void GameServiceCommand::OnAcceptLoginGameService(int32_t type) {
    // The account-linking command signs in to the service and links it (its own popups on the way); a sign-in
    // already linked to this account only makes the choice stick.
    using DataLinking::DataLinkingCommand;
    auto* linking = managed::New<DataLinkingCommand>(DataLinking::DataLinkingServiceType(type), nullptr);
    dataLinking = linking;
    GameServiceCommand* self = this;
    // One of two outcomes of Initialize below, the other being failed. Where a link is still
    // needed, Link again answers through one of two callbacks. Each of these ways leads to Finish,
    // except when the linking reports a restart.
    auto* ready = managed::NewDelegate<System::Action>([self, linking] {
        if (linking->IsSignIn()) {
            Common::GameAccountManager::UpdateGameServiceState(true);
            if (Common::AchievementService* achievements = Common::Game::get_AchievementService())
                achievements->UpdateLogInState(true);
            self->Finish();
            return;
        }
        linking->Link(managed::NewDelegate<DataLinking::ActivateCallback>(
                          [self](bool restarting) { self->OnLoginGameServiceSuccess(restarting); }),
                      managed::NewDelegate<DataLinking::ActivateCallback>(
                          [self](bool restarting) { self->OnLoginGameServiceError(restarting); }));
    });
    // A sign-in that could not be prepared is treated just like a no from the player: the state is
    // set to false in both places and the start-up goes on.
    auto* failed = managed::NewDelegate<System::Action>([self] {
        Common::GameAccountManager::UpdateGameServiceState(false);
        if (Common::AchievementService* achievements = Common::Game::get_AchievementService())
            achievements->UpdateLogInState(false);
        self->Finish();
    });
    linking->Initialize(ready, failed);
}

// With restarting set, the callback is not called and this start-up goes no further from here.
// Calling it would carry on with steps that the restart is going to run again.
void GameServiceCommand::OnLoginGameServiceSuccess(bool restarting) {
    if (!restarting) Finish();
}
// A failed link ends the step in the same way as a successful one, and the receiver of the
// callback cannot tell them apart.
void GameServiceCommand::OnLoginGameServiceError(bool restarting) {
    if (!restarting) Finish();
}

void GameServiceCommand::Finish() {
    // The field is emptied before the call. A second Finish then finds null and does nothing, and
    // if the callback starts a new Login, the callback stored by that one is not wiped afterwards.
    // The result is true on each path, so Game Center cannot hold up the start-up.
    StepCallback* callback = next.Get();
    next = nullptr;
    if (callback != nullptr) callback->Invoke(true, nullptr);
}

MORVA_BIND(AuthenticationCommand) { MORVA_METHOD(CreateUser).Params("publicKey, next"); }

// masterData_ is filled by a successful login and is listed with the view because it too refers to
// a managed object.
MORVA_BIND(LoginCommand) {
    MORVA_FIELD(view);
    MORVA_FIELD(masterData_, managed::FieldAttr::Private);
    MORVA_METHOD(Login).Params("publicKey, next");
}

MORVA_BIND(InitUserCommand) {
    MORVA_FIELD(view);
    MORVA_METHOD(Init).Params("next");
    MORVA_METHOD(GetParseObjectId).Params("installationJson");
    MORVA_METHOD(GetParseDeviceToken).Params("installationJson");
}

MORVA_BIND(PlayerWarningCommand) {
    MORVA_METHOD(Accept).Params("warningId, next");
    MORVA_METHOD(GetParseObjectId).Params("installationJson");
    MORVA_METHOD(GetParseDeviceToken).Params("installationJson");
}

// The text in Params is a plain string that the compiler does not compare with the signature:
// Login is listed with next, while its definition calls the parameter callback. When a parameter
// is added or removed, the string has to be changed by hand.
MORVA_BIND(GameServiceCommand) {
    MORVA_FIELD(view);
    MORVA_FIELD(next, managed::FieldAttr::Private);
    MORVA_FIELD(dataLinking, managed::FieldAttr::Private);
    MORVA_METHOD(Login).Params("next");
    MORVA_METHOD(OnAcceptLoginGameService).Params("type");
    MORVA_METHOD(OnDeceptLoginGameService);
    MORVA_METHOD(OnLoginGameServiceSuccess).Params("restarting");
    MORVA_METHOD(OnLoginGameServiceError).Params("restarting");
}

}  // namespace Vantor::Menus::Title
