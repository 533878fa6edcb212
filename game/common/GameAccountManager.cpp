/*
 * Ties the game to outside accounts and wipes downloaded data for recovery. Game-service results
 * arrive in static callbacks, which pass them to the handlers combined in two static events. A
 * social-network sign-in runs as a chain: Authenticate hooks the plug-in's events, logs out and
 * opens the login; the opened session leads to a profile request, whose result fills the id and
 * token, stores the id and ends in the caller's callback. The stored id seeds later instances, and
 * IsSignedIn compares an instance's id with the account's linked one. The recovery steps share no
 * state with the sign-in code.
 */
#include "game/common/GameAccountManager.h"

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/plugins/SocialNetwork.h"
#include "framework/social/GameService.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/User.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/model/DataLinkModel.h"
#include "game/model/InvitationModels.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Vantor::Common {
namespace {
using Pinwale::Social::GameService::FailureAuthenticationDelegate;
using Pinwale::Social::GameService::GameServiceError;
using Pinwale::Social::GameService::PlatformGameService;
using Pinwale::Social::GameService::SuccessAuthenticationDelegate;
using SocialNetworkPlugin::FacebookBinding;
using SocialNetworkPlugin::FacebookManager;

managed::StaticRoot<System::Action> s_signInEvent{managed::StaticImage::Game};
managed::StaticRoot<GameAccountManager::FailAuthenticationHandler> s_failAuthenticationEvent{
    managed::StaticImage::Game};
managed::StaticRoot<SuccessAuthenticationDelegate> s_onSignIn{managed::StaticImage::Game};
managed::StaticRoot<FailureAuthenticationDelegate> s_onFailAuthentication{managed::StaticImage::Game};
bool s_hasGameCenterLocked = false;

Pinwale::ILogger* AccountLogger() { return Pinwale::Logger::Get<GameAccountManager>(); }

System::String* Pref(const char* key) { return System::String::New(key); }

System::String* BoolText(bool value) { return value ? MORVA_LITERAL("True") : MORVA_LITERAL("False"); }

System::String* Joined(const char* prefix, System::String* value) {
    return System::String::Concat(System::String::New(prefix), value);
}
}  // namespace

// --- GameAccountManager ----------------------------------------------------------------------------

void GameAccountManager::Initialize() {
    PlatformGameService* service = PlatformGameService::get_Instance();
    // Once the service reports itself initialized, further calls return here; until then a
    // repeated call passes the same two kept delegates again.
    if (service->get_IsInitialized()) return;
    if (s_onSignIn.Get() == nullptr) s_onSignIn = managed::NewDelegate<SuccessAuthenticationDelegate>(&OnSignIn);
    if (s_onFailAuthentication.Get() == nullptr)
        s_onFailAuthentication = managed::NewDelegate<FailureAuthenticationDelegate>(&OnFailAuthentication);
    service->Initialize(s_onSignIn.Get(), s_onFailAuthentication.Get(), true);
}

void GameAccountManager::OnSignIn() {
    AccountLogger()->Debug(MORVA_LITERAL("Sign In"));
    if (System::Action* handlers = s_signInEvent.Get()) handlers->Invoke();
}

void GameAccountManager::OnFailAuthentication(GameServiceError* error) {
    AccountLogger()->Debug(MORVA_LITERAL("Fail authentication"));
    if (FailAuthenticationHandler* handlers = s_failAuthenticationEvent.Get()) handlers->Invoke(error);
}

void GameAccountManager::add_SignInEvent(System::Action* handler) {
    // Delegates are immutable: Combine returns a new one, which has to be stored back. A handler
    // added twice runs twice, and one removal takes away only one of the two.
    s_signInEvent = managed::Combine(s_signInEvent.Get(), handler);
}
void GameAccountManager::remove_SignInEvent(System::Action* handler) {
    s_signInEvent = managed::Remove(s_signInEvent.Get(), handler);
}
void GameAccountManager::add_FailAuthenticationEvent(FailAuthenticationHandler* handler) {
    s_failAuthenticationEvent = managed::Combine(s_failAuthenticationEvent.Get(), handler);
}
void GameAccountManager::remove_FailAuthenticationEvent(FailAuthenticationHandler* handler) {
    s_failAuthenticationEvent = managed::Remove(s_failAuthenticationEvent.Get(), handler);
}

bool GameAccountManager::get_HasGameCenterLocked() { return s_hasGameCenterLocked; }
void GameAccountManager::set_HasGameCenterLocked(bool value) { s_hasGameCenterLocked = value; }

bool GameAccountManager::IsGameServiceActive() {
    System::String* key = Pref(PlayerPrefsManager::PrefsGameServiceActivationState);
    // A player who has not answered has no key, so this and IsGameServiceIgnore are then both
    // false; they are not opposites. A stored 2 makes this one true, a stored 1 the other.
    return PlayerPrefsManager::HasKey(key) && PlayerPrefsManager::GetInt(key, 0) == GameServiceActive;
}

bool GameAccountManager::IsGameServiceIgnore() {
    System::String* key = Pref(PlayerPrefsManager::PrefsGameServiceActivationState);
    return PlayerPrefsManager::HasKey(key) && PlayerPrefsManager::GetInt(key, 0) == GameServiceIgnored;
}

void GameAccountManager::UpdateGameServiceState(bool active) {
    PlayerPrefsManager::SetInt(Pref(PlayerPrefsManager::PrefsGameServiceActivationState),
                               active ? GameServiceActive : GameServiceIgnored);
    PlayerPrefsManager::Save();
}

System::String* GameAccountManager::get_FacebookId() {
    return MorvaEngine::PlayerPrefs::GetString(Pref(PlayerPrefsManager::PrefsFacebookID), nullptr);
}

void GameAccountManager::UpdateFacebookId(System::String* id) {
    PlayerPrefsManager::SetString(Pref(PlayerPrefsManager::PrefsFacebookID), id);
    PlayerPrefsManager::Save();
}

// --- FacebookApiCommand ----------------------------------------------------------------------------

void FacebookApiCommand::Ctor() {
    logger = Pinwale::Logger::Get<FacebookApiCommand>();
    FacebookBinding::init();
    // The id comes from preferences, not from a session, so an instance can hold an id while
    // nobody is logged in; IsSignedIn therefore tests the session as well.
    Id = GameAccountManager::get_FacebookId();
}

void FacebookApiCommand::Authenticate(System::Action* onSuccess, ErrorCallback* onError) {
    logger->Debug(Joined("FacebookAPiCommand.Authenticate : ", BoolText(FacebookBinding::isSessionValid())));
    _OnAuthSuccess = onSuccess;
    // Wraps the caller's bool callback in a plain action, so login and profile failures share one
    // path and both report false. The wrapper is made even for a null onError, which it then
    // skips.
    _OnAuthError = managed::NewDelegate<System::Action>([onError] {
        if (onError != nullptr) onError->Invoke(false);
    });
    // A second sign-in replaces the first one's handlers rather than adding a second pair.
    RemoveAuthHandlers();
    // The two handler fields are about to be overwritten; the old pair had to come off first,
    // because removal needs the very delegates that were added.
    FacebookApiCommand* self = this;
    sessionOpenedHandler = managed::NewDelegate<System::Action>([self] { self->OnAuthSuccess(); });
    loginFailedHandler = managed::NewDelegate<SocialNetworkPlugin::FacebookErrorHandler>(
        [self](System::String* error) { self->OnAuthError(error); });
    // Both events are hooked before the login starts, so an answer that comes quickly still finds
    // its handler.
    FacebookManager::add_sessionOpenedEvent(sessionOpenedHandler);
    FacebookManager::add_loginFailedEvent(loginFailedHandler);
    // Closes an open session and clears this instance's id and token, so a failed login does not
    // leave the previous values behind here.
    Logout();
    auto* permissions = managed::Array<System::String*>::New(2);
    permissions->Get()[0] = MORVA_LITERAL("public_profile");
    permissions->Get()[1] = MORVA_LITERAL("user_friends");
    FacebookBinding::loginWithReadPermissions(permissions);
}

void FacebookApiCommand::RemoveAuthHandlers() {
    if (sessionOpenedHandler != nullptr) FacebookManager::remove_sessionOpenedEvent(sessionOpenedHandler);
    if (loginFailedHandler != nullptr) FacebookManager::remove_loginFailedEvent(loginFailedHandler);
    // Nulling the fields marks the pair as gone, so calling this again, or before a first sign-in,
    // does nothing.
    sessionOpenedHandler = nullptr;
    loginFailedHandler = nullptr;
}

void FacebookApiCommand::OnAuthSuccess() {
    logger->Debug(MORVA_LITERAL("auth success"));
    // The handlers come off before the next step, so a callback that starts a new sign-in keeps
    // the pair it adds.
    RemoveAuthHandlers();
    // The callbacks go along as arguments and are captured there, so a later Authenticate that
    // replaces the fields does not redirect this profile request.
    GetMe(_OnAuthSuccess, _OnAuthError);
}

// The plug-in's error text is dropped: the caller learns only that the sign-in failed.
void FacebookApiCommand::OnAuthError(System::String*) {
    logger->Debug(MORVA_LITERAL("auth error"));
    RemoveAuthHandlers();
    if (_OnAuthError != nullptr) _OnAuthError->Invoke();
}

void FacebookApiCommand::GetMe(System::Action* onSuccess, System::Action* onError) {
    FacebookApiCommand* self = this;
    SocialNetworkPlugin::Facebook::get_instance()->getMe(managed::NewDelegate<SocialNetworkPlugin::FacebookMeHandler>(
        [self, onSuccess, onError](System::String* error, SocialNetworkPlugin::FacebookMeResult* result) {
            // A missing result counts as a failure even without an error text; the log line then
            // ends after its prefix, since Concat treats null as empty. Id and token keep their
            // earlier values.
            if (error != nullptr || result == nullptr) {
                self->logger->Debug(Joined("getme error:", error));
                if (onError != nullptr) onError->Invoke();
                return;
            }
            // The id, the token and the stored id are all in place before onSuccess runs, so the
            // caller can read them at once.
            self->Id = result->id;
            self->AccessToken = FacebookBinding::getAccessToken();
            GameAccountManager::UpdateFacebookId(self->Id);
            // The token is a credential: only the id is logged.
            self->logger->Debug(Joined("getme success:", self->Id));
            if (onSuccess != nullptr) onSuccess->Invoke();
        }));
}

void FacebookApiCommand::GetFacebookFriends(
    System::Collections::Generic::Dictionary<System::String*, System::Object*>* parameters,
    FriendsCompletion* completionHandler) {
    // The request is sent even without a completion handler; the answer is then dropped.
    SocialNetworkPlugin::Facebook::get_instance()->graphRequest(
        MORVA_LITERAL("me/friends"), MORVA_LITERAL("GET"), parameters,
        managed::NewDelegate<SocialNetworkPlugin::FacebookGraphHandler>(
            [completionHandler](System::String* error, System::Object* answer) {
                if (completionHandler == nullptr) return;
                // Exactly one of the two arguments is non-null in each call, so the handler can
                // tell a failure by the error alone.
                if (error != nullptr) {
                    completionHandler->Invoke(error, nullptr);
                    return;
                }
                // An answer that is no JSON object is a failure, not an empty list.
                Model::FacebookApiFriendsResult* friends = Model::FacebookApiFriendsResult::FromJsonValue(answer);
                if (friends == nullptr) {
                    completionHandler->Invoke(MORVA_LITERAL("friend list not decoded"), nullptr);
                    return;
                }
                completionHandler->Invoke(nullptr, friends);
            }));
}

void FacebookApiCommand::Logout() {
    // Only the plug-in's session and this instance are cleared; the id in preferences stays and
    // seeds the next instance.
    FacebookBinding::logout();
    Id = nullptr;
    AccessToken = nullptr;
}

bool FacebookApiCommand::IsSignedIn() {
    const bool valid = FacebookBinding::isSessionValid();
    logger->Debug(System::String::Concat(Joined("IsSignedIn : session : ", BoolText(valid)), Joined(", id : ", Id)));
    if (!valid || Id == nullptr) return false;
    // Before login there is no link record: not signed in as the linked account.
    Model::DataLinkModel* link = User::get_DataLink();
    if (link == nullptr) return false;
    // All conditions must hold together: with id "100" and linked id "200" the session is valid
    // but belongs to another account, so the answer is false.
    return System::String::Equals(Id, link->get_FacebookId());
}

// --- DataRecoveryManager ---------------------------------------------------------------------------

void DataRecoveryManager::DataRecovery() {
    ClearAssetBundle();
    ClearSqlite();
    ClearSoundBankLastId();
}

void DataRecoveryManager::ClearAssetBundle() {
    ResourceManagerBridge::Activate();
    // The bridge stays activated when its manager is gone; without one the format would delete nothing.
    Pellings::ResourceManager::EnsureCreation();
    Pellings::ResourceManager::FormatFilesystem();
}

void DataRecoveryManager::ClearSqlite() {
    // The quit-time clean-up deletes only the decrypted copy; recovery removes the encrypted one
    // as well, so a new download is needed.
    Database::MasterSqliteService::DeleteDecryptedFile();
    Database::MasterSqliteService::DeleteEncryptedFile();
    // The kept hash would still name the deleted file, and the title would then see no need to download
    // the master data again.
    Database::MasterSqliteService::RefreshHash();
}

void DataRecoveryManager::ClearSoundBankLastId() {
    // The two markers are deleted rather than set to zero, so a reader finds no key at all.
    MorvaEngine::PlayerPrefs::DeleteKey(Pref(PlayerPrefsManager::PrefsSoundBankDefaultFlagLastId));
    MorvaEngine::PlayerPrefs::DeleteKey(Pref(PlayerPrefsManager::PrefsSoundBankTutorialFlagLastId));
}

// Some parameter names differ from the C++ ones here: the event handlers are bound as "value" and
// the flag of UpdateGameServiceState as "isServiceActive".
MORVA_BIND(GameAccountManager) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Initialize, kStatic);
    MORVA_METHOD(add_SignInEvent, kStatic).Params("value");
    MORVA_METHOD(remove_SignInEvent, kStatic).Params("value");
    MORVA_METHOD(add_FailAuthenticationEvent, kStatic).Params("value");
    MORVA_METHOD(remove_FailAuthenticationEvent, kStatic).Params("value");
    MORVA_PROPERTY(HasGameCenterLocked, kStatic);
    MORVA_METHOD(IsGameServiceActive, kStatic);
    MORVA_METHOD(IsGameServiceIgnore, kStatic);
    MORVA_METHOD(UpdateGameServiceState, kStatic).Params("isServiceActive");
    MORVA_GETTER(FacebookId, kStatic);
    MORVA_METHOD(UpdateFacebookId, kStatic).Params("id");
    MORVA_METHOD(OnSignIn, MethodAttr::Private | MethodAttr::Static);
    MORVA_METHOD(OnFailAuthentication, MethodAttr::Private | MethodAttr::Static).Params("error");
}

MORVA_BIND(FacebookApiCommand) {
    using namespace managed;
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_FIELD(_OnAuthSuccess, FieldAttr::Private);
    MORVA_FIELD(_OnAuthError, FieldAttr::Private);
    MORVA_PROPERTY(Id);
    MORVA_PROPERTY(AccessToken);
    MORVA_CTOR();
    MORVA_METHOD(Authenticate).Params("onSuccess, onError");
    MORVA_METHOD(GetMe).Params("onSuccess, onError");
    MORVA_METHOD(GetFacebookFriends).Params("parameters, completionHandler");
    MORVA_METHOD(Logout);
    MORVA_METHOD(IsSignedIn);
    MORVA_METHOD(OnAuthSuccess, MethodAttr::Private);
    MORVA_METHOD(OnAuthError, MethodAttr::Private).Params("error");
}

MORVA_BIND(DataRecoveryManager) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(DataRecovery, kStatic);
    MORVA_METHOD(ClearAssetBundle, kStatic);
    MORVA_METHOD(ClearSqlite, kStatic);
    MORVA_METHOD(ClearSoundBankLastId, kStatic);
}

}  // namespace Vantor::Common
