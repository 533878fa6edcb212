#include "game/menus/data-linking/DataLinkingCommand.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/social/GameService.h"
#include "game/api/DataLinkingApi.h"
#include "game/api/FriendApis.h"
#include "game/common/CommonPopup.h"
#include "game/common/GameAccountManager.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/model/DataLinkModel.h"
#include "game/model/InvitationModels.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"

namespace Vantor::Menus::DataLinking {
namespace {
using Common::Api::DataLinkingApi;
using Pinwale::Social::GameService::GameServiceError;
using Pinwale::Social::GameService::PlatformGameService;
using System::String;
using FailHandler = Common::GameAccountManager::FailAuthenticationHandler;

String* BoolText(bool value) { return value ? MORVA_LITERAL("True") : MORVA_LITERAL("False"); }
String* Joined(const char* prefix, String* value) {
    return String::Concat(String::New(prefix), value != nullptr ? value : String::Empty());
}
String* Joined(const char* prefix, int32_t value) { return String::New(prefix + std::to_string(value)); }

// The platform game service is up and signed in (it is made on first use, unstarted).
bool GameServiceSignedIn() {
    PlatformGameService* service = PlatformGameService::get_Instance();
    return service != nullptr && service->get_IsInitialized() && service->IsSignedIn();
}
String* GameServicePlayerId() {
    PlatformGameService* service = PlatformGameService::get_Instance();
    return service != nullptr && service->get_IsInitialized() ? service->PlayerIdentifier() : nullptr;
}

Model::DataLinkModel* LinkRecord() {
    Model::DataLinkModel* link = Common::User::get_DataLink();
    if (link == nullptr) {
        link = managed::New<Model::DataLinkModel>();
        Common::User::set_DataLink(link);
    }
    return link;
}

void OpenPopup(const char* titleKey, const char* messageKey, Common::PopupButton* button) {
    Common::CommonPopup::get_Instance()->Open(I18n::GetMessage(titleKey), I18n::GetMessage(messageKey), button, true);
}

// The OK button: closes the popup, then runs the follow-up.
Common::PopupButton* OkThen(System::Action* then) {
    return Common::PopupButton::Ok(managed::NewDelegate<System::Action>([then] {
        Common::CommonPopup::get_Instance()->Close();
        if (then != nullptr) then->Invoke();
    }));
}

void OpenWithCommand(Common::Scenes scene, DataLinkingCommand* command) {
    Model::SceneParameter* bag = Model::SceneParameter::Of(scene);
    bag->Set("command", static_cast<System::Object*>(command));
    Common::SceneManager::get_Instance()->NextScene(scene, bag, nullptr, true);
}
}  // namespace

// --- DataLinkingServiceTypeUtility ---

String* DataLinkingServiceTypeUtility::GetName(DataLinkingServiceType type) {
    switch (type) {
        case DataLinkingServiceType::GameCenter:
            return I18n::GetMessage("common_game_center");
        case DataLinkingServiceType::GooglePlayGameService:
            return I18n::GetMessage("common_google_play_game_services");
        case DataLinkingServiceType::Facebook:
            return I18n::GetMessage("common_facebook");
        case DataLinkingServiceType::VilkorId:
            return I18n::GetMessage("common_vilkor_id");
    }
    return nullptr;
}

String* DataLinkingServiceTypeUtility::GetSpriteName(DataLinkingServiceType type) {
    switch (type) {
        case DataLinkingServiceType::GameCenter:
            return MORVA_LITERAL("ico_connect_apple");
        case DataLinkingServiceType::GooglePlayGameService:
            return MORVA_LITERAL("ico_connect_google");
        case DataLinkingServiceType::Facebook:
            return MORVA_LITERAL("ico_connect_facebook");
        case DataLinkingServiceType::VilkorId:
            return MORVA_LITERAL("ico_connect_vilkor");
    }
    return nullptr;
}

// --- GameCenterDataLinkingCommand ---

void GameCenterDataLinkingCommand::Ctor() {
    logger = Pinwale::Logger::Get<GameCenterDataLinkingCommand>();
    Common::GameAccountManager::Initialize();
    logger->Debug(MORVA_LITERAL("initialize"));
}

bool GameCenterDataLinkingCommand::IsSignedIn() {
    if (!GameServiceSignedIn()) return false;
    Model::DataLinkModel* link = Common::User::get_DataLink();
    return link != nullptr && String::Equals(GameServicePlayerId(), link->get_AppleGameCenterId());
}

void GameCenterDataLinkingCommand::Authenticate(System::Action* onSuccess, AuthError* onError) {
    const bool signedIn = GameServiceSignedIn();
    logger->Debug(Joined("Initialize : ", BoolText(signedIn)));
    if (signedIn) {
        id = GameServicePlayerId();
        if (onSuccess != nullptr) onSuccess->Invoke();
        return;
    }
    // A failed sign-in holds for the rest of the run: asking again would only fail silently.
    if (Common::GameAccountManager::get_HasGameCenterLocked()) {
        if (onError != nullptr) onError->Invoke(true);
        return;
    }
    logger->Debug(Joined("Authenticate : ", BoolText(signedIn)));
    _OnAuthSuccess = onSuccess;
    _OnAuthError = onError;
    Unsubscribe();
    GameCenterDataLinkingCommand* self = this;
    signInHandler = managed::NewDelegate<System::Action>([self] { self->OnAuthSuccess(); });
    auto* fail = managed::NewDelegate<FailHandler>([self](GameServiceError* error) { self->OnAuthError(error); });
    failHandler = fail;
    Common::GameAccountManager::add_SignInEvent(signInHandler);
    Common::GameAccountManager::add_FailAuthenticationEvent(fail);
    PlatformGameService::get_Instance()->Authenticate();
}

void GameCenterDataLinkingCommand::Unsubscribe() {
    if (signInHandler != nullptr) Common::GameAccountManager::remove_SignInEvent(signInHandler);
    if (failHandler != nullptr)
        Common::GameAccountManager::remove_FailAuthenticationEvent(static_cast<FailHandler*>(failHandler));
    signInHandler = nullptr;
    failHandler = nullptr;
}

void GameCenterDataLinkingCommand::OnAuthSuccess() {
    logger->Debug(MORVA_LITERAL("auth success"));
    Unsubscribe();
    id = GameServicePlayerId();
    if (_OnAuthSuccess != nullptr) _OnAuthSuccess->Invoke();
}

void GameCenterDataLinkingCommand::OnAuthError(GameServiceError*) {
    logger->Debug(MORVA_LITERAL("auth error"));
    Unsubscribe();
    Common::GameAccountManager::set_HasGameCenterLocked(true);
    if (_OnAuthError != nullptr) _OnAuthError->Invoke(false);
}

void GameCenterDataLinkingCommand::Link(LinkSuccess* onSuccess, LinkError* onError) {
    logger->Debug(MORVA_LITERAL("link"));
    managed::New<DataLinkingApi>()->LinkWithGameCenter(id, onSuccess, onError);
}

void GameCenterDataLinkingCommand::Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess,
                                            LinkError* onError) {
    logger->Debug(MORVA_LITERAL("transfer"));
    managed::New<DataLinkingApi>()->TransferWithGameCenter(id, onSuccess, onError, deletePlayer);
}

void GameCenterDataLinkingCommand::Unlink(LinkSuccess*, LinkError*) {
    logger->Debug(MORVA_LITERAL("unlink"));
    managed::ThrowNew<System::InvalidOperationException>("unlink is not supported");
}

void GameCenterDataLinkingCommand::UpdateLogInState(bool signedIn) {
    Common::GameAccountManager::UpdateGameServiceState(signedIn);
    LinkRecord()->set_AppleGameCenterId(signedIn ? id : nullptr);
}

// --- GooglePlayDataLinkingCommand ---

void GooglePlayDataLinkingCommand::Ctor() {
    logger = Pinwale::Logger::Get<GooglePlayDataLinkingCommand>();
    Common::GameAccountManager::Initialize();
    logger->Debug(MORVA_LITERAL("initialize"));
}

bool GooglePlayDataLinkingCommand::IsSignedIn() {
    if (!GameServiceSignedIn()) return false;
    Model::DataLinkModel* link = Common::User::get_DataLink();
    return link != nullptr && String::Equals(GameServicePlayerId(), link->get_GpgsId());
}

void GooglePlayDataLinkingCommand::Authenticate(System::Action* onSuccess, AuthError* onError) {
    const bool signedIn = GameServiceSignedIn();
    logger->Debug(Joined("Initialize : ", BoolText(signedIn)));
    Unsubscribe();
    GooglePlayDataLinkingCommand* self = this;
    signInHandler = managed::NewDelegate<System::Action>([self] { self->OnAuthSuccess(); });
    auto* fail = managed::NewDelegate<FailHandler>([self](GameServiceError* error) { self->OnAuthError(error); });
    failHandler = fail;
    Common::GameAccountManager::add_SignInEvent(signInHandler);
    Common::GameAccountManager::add_FailAuthenticationEvent(fail);
    _OnAuthSuccess = managed::NewDelegate<System::Action>([self, onSuccess, onError] {
        self->logger->Debug(MORVA_LITERAL("_auth success"));
        self->_OnAuthSuccess = nullptr;
        self->_OnAuthError = nullptr;
        self->OnSetupIdSuccess = managed::NewDelegate<System::Action>([self, onSuccess] {
            self->OnSetupIdSuccess = nullptr;
            self->OnSetupIdFail = nullptr;
            if (onSuccess != nullptr) onSuccess->Invoke();
        });
        self->OnSetupIdFail = managed::NewDelegate<System::Action>([self, onError] {
            self->OnSetupIdSuccess = nullptr;
            self->OnSetupIdFail = nullptr;
            if (onError != nullptr) onError->Invoke(false);
        });
        self->SetUpId();
    });
    _OnAuthError = managed::NewDelegate<System::Action>([self, onError] {
        self->logger->Debug(MORVA_LITERAL("_auth error"));
        self->_OnAuthSuccess = nullptr;
        self->_OnAuthError = nullptr;
        if (onError != nullptr) onError->Invoke(false);
    });
    if (signedIn) {
        OnAuthSuccess();
        return;
    }
    logger->Debug(Joined("Authenticate : ", BoolText(signedIn)));
    PlatformGameService::get_Instance()->Authenticate();
}

void GooglePlayDataLinkingCommand::Unsubscribe() {
    if (signInHandler != nullptr) Common::GameAccountManager::remove_SignInEvent(signInHandler);
    if (failHandler != nullptr)
        Common::GameAccountManager::remove_FailAuthenticationEvent(static_cast<FailHandler*>(failHandler));
    signInHandler = nullptr;
    failHandler = nullptr;
}

void GooglePlayDataLinkingCommand::OnAuthSuccess() {
    logger->Debug(MORVA_LITERAL("auth success"));
    Unsubscribe();
    if (_OnAuthSuccess != nullptr) _OnAuthSuccess->Invoke();
}

void GooglePlayDataLinkingCommand::OnAuthError(GameServiceError*) {
    logger->Debug(MORVA_LITERAL("auth error"));
    Unsubscribe();
    if (_OnAuthError != nullptr) _OnAuthError->Invoke();
}

void GooglePlayDataLinkingCommand::SetUpId() {
    id = GameServicePlayerId();
    // The id is not logged: it names the player's outside account.
    logger->Debug(Joined("setup id : ", String::IsNullOrEmpty(id) ? MORVA_LITERAL("none") : MORVA_LITERAL("set")));
    // Nothing else would ever end the set-up: it ends here, with the id or without one.
    System::Action* next = !String::IsNullOrEmpty(id) ? OnSetupIdSuccess : OnSetupIdFail;
    if (next != nullptr) next->Invoke();
}

void GooglePlayDataLinkingCommand::Link(LinkSuccess* onSuccess, LinkError* onError) {
    logger->Debug(MORVA_LITERAL("link"));
    managed::New<DataLinkingApi>()->LinkWithGooglePlayGameServices(id, pass, onSuccess, onError);
}

void GooglePlayDataLinkingCommand::Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess,
                                            LinkError* onError) {
    logger->Debug(MORVA_LITERAL("transfer"));
    managed::New<DataLinkingApi>()->TransferWithGooglePlayGameServices(id, pass, onSuccess, onError, deletePlayer);
}

void GooglePlayDataLinkingCommand::Unlink(LinkSuccess* onSuccess, LinkError* onError) {
    logger->Debug(MORVA_LITERAL("unlink"));
    Model::DataLinkModel* link = Common::User::get_DataLink();
    GooglePlayDataLinkingCommand* self = this;
    auto* done = managed::NewDelegate<LinkSuccess>([self, onSuccess](Model::DataLinkingResponse* response) {
        self->id = nullptr;
        self->pass = nullptr;
        if (onSuccess != nullptr) onSuccess->Invoke(response);
    });
    managed::New<DataLinkingApi>()->UnlinkWithGooglePlayGameServices(link != nullptr ? link->get_GpgsId() : nullptr,
                                                                     done, onError);
}

void GooglePlayDataLinkingCommand::UpdateLogInState(bool signedIn) {
    Common::GameAccountManager::UpdateGameServiceState(signedIn);
    LinkRecord()->set_GpgsId(signedIn ? id : nullptr);
}

// --- FacebookDataLinkingCommand ---

void FacebookDataLinkingCommand::Ctor() {
    logger = Pinwale::Logger::Get<FacebookDataLinkingCommand>();
    facebook = managed::New<Common::FacebookApiCommand>();
}

bool FacebookDataLinkingCommand::IsSignedIn() { return facebook->IsSignedIn(); }

void FacebookDataLinkingCommand::Authenticate(System::Action* onSuccess, AuthError* onError) {
    facebook->Authenticate(onSuccess, onError);
}

void FacebookDataLinkingCommand::Link(LinkSuccess* onSuccess, LinkError* onError) {
    logger->Debug(MORVA_LITERAL("link"));
    managed::New<DataLinkingApi>()->LinkWithFacebook(facebook->get_Id(), facebook->get_AccessToken(), onSuccess,
                                                     onError);
    UploadFriends();
}

void FacebookDataLinkingCommand::UploadFriends() {
    auto* parameters = managed::New<System::Collections::Generic::Dictionary<String*, System::Object*>>();
    parameters->set_Item(MORVA_LITERAL("limit"), managed::Box<int32_t>(50));
    parameters->set_Item(MORVA_LITERAL("fields"), MORVA_LITERAL("picture.redirect(false),name"));
    facebook->GetFacebookFriends(
        parameters,
        managed::NewDelegate<Common::FacebookApiCommand::FriendsCompletion>(
            [log = logger](String* error, System::Object* result) {
                if (error != nullptr) return;
                auto* friends = managed::As<Model::FacebookApiFriendsResult*>(result);
                if (friends == nullptr) return;
                // The upload is a side errand of the link: a list it cannot write (a friend without picture
                // data) is left unsent, as the title's upload does, rather than ending the answer's delivery.
                if (System::Exception* failed = managed::CatchManaged([friends] {
                        managed::New<Common::Api::FacebookApi>()->UpdateFacebookFriends(
                            managed::NewDelegate<Pinwale::Action<String*>>([](String*) {}),
                            managed::New<Model::UpdateFacebookFriendsRequest>(friends));
                    })) {
                    log->Warn(String::Concat(MORVA_LITERAL("friends not uploaded: "), failed->get_Message()));
                }
            }));
}

void FacebookDataLinkingCommand::Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess,
                                          LinkError* onError) {
    logger->Debug(MORVA_LITERAL("transfer"));
    auto* done = managed::NewDelegate<LinkSuccess>([onSuccess](Model::DataLinkingResponse* response) {
        Common::GameAccountManager::UpdateGameServiceState(false);
        if (onSuccess != nullptr) onSuccess->Invoke(response);
    });
    managed::New<DataLinkingApi>()->TransferWithFacebook(facebook->get_Id(), facebook->get_AccessToken(), done, onError,
                                                         deletePlayer);
}

void FacebookDataLinkingCommand::Unlink(LinkSuccess* onSuccess, LinkError* onError) {
    logger->Debug(MORVA_LITERAL("unlink"));
    Common::FacebookApiCommand* session = facebook;
    auto* done = managed::NewDelegate<LinkSuccess>([session, onSuccess](Model::DataLinkingResponse* response) {
        session->Logout();
        if (onSuccess != nullptr) onSuccess->Invoke(response);
    });
    managed::New<DataLinkingApi>()->UnlinkWithFacebook(facebook->get_Id(), done, onError);
}

void FacebookDataLinkingCommand::UpdateLogInState(bool signedIn) {
    logger->Debug(Joined("UpdateLogInState:", BoolText(signedIn)));
    if (!signedIn) facebook->set_Id(nullptr);
    LinkRecord()->set_FacebookId(facebook->get_Id());
}

// --- DummyDataLinkingCommand ---

void DummyDataLinkingCommand::Ctor() {
    const ios::DeploymentSettings& settings = ios::MainDeploymentSettings();
    id = String::New(settings.GetString(AccountIdSetting, DefaultAccountId));
    const std::string secret = settings.GetString(AccountPassSetting);
    pass = secret.empty() ? nullptr : String::New(secret);
}

bool DummyDataLinkingCommand::IsSignedIn() {
    Model::DataLinkModel* link = Common::User::get_DataLink();
    return link != nullptr && String::Equals(link->get_GpgsId(), id);
}

void DummyDataLinkingCommand::Authenticate(System::Action* onSuccess, AuthError*) {
    if (onSuccess != nullptr) onSuccess->Invoke();
}

void DummyDataLinkingCommand::Link(LinkSuccess* onSuccess, LinkError* onError) {
    managed::New<DataLinkingApi>()->LinkWithGooglePlayGameServices(id, pass, onSuccess, onError);
}

void DummyDataLinkingCommand::Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess, LinkError* onError) {
    managed::New<DataLinkingApi>()->TransferWithGooglePlayGameServices(id, pass, onSuccess, onError, deletePlayer);
}

void DummyDataLinkingCommand::Unlink(LinkSuccess* onSuccess, LinkError* onError) {
    managed::New<DataLinkingApi>()->UnlinkWithGooglePlayGameServices(id, onSuccess, onError);
}

void DummyDataLinkingCommand::UpdateLogInState(bool signedIn) {
    Common::GameAccountManager::UpdateGameServiceState(signedIn);
    LinkRecord()->set_GpgsId(signedIn ? id : nullptr);
}

// --- DataLinkingCommand ---

DataLinkingCommand::DataLinkingCommand(DataLinkingServiceType serviceType, System::Action* onReady)
    : logger(Pinwale::Logger::Get<DataLinkingCommand>()), ServiceType(serviceType) {
    const MorvaEngine::RuntimePlatform platform = MorvaEngine::Application::get_platform();
    switch (serviceType) {
        case DataLinkingServiceType::GameCenter:
            if (platform == MorvaEngine::RuntimePlatform::IPhonePlayer)
                platformCommand = managed::New<GameCenterDataLinkingCommand>();
            else
                platformCommand = managed::New<DummyDataLinkingCommand>();
            break;
        case DataLinkingServiceType::GooglePlayGameService:
            if (platform == MorvaEngine::RuntimePlatform::Android)
                platformCommand = managed::New<GooglePlayDataLinkingCommand>();
            else
                platformCommand = managed::New<DummyDataLinkingCommand>();
            if (onReady != nullptr) onReady->Invoke();
            break;
        case DataLinkingServiceType::Facebook:
            platformCommand = managed::New<FacebookDataLinkingCommand>();
            break;
        case DataLinkingServiceType::VilkorId:
            platformCommand = managed::New<DummyDataLinkingCommand>();
            break;
    }
}

IPlatformDataLinkingCommand* DataLinkingCommand::get_PlatformCommand() const {
    return platformCommand != nullptr ? managed::InterfaceCast<IPlatformDataLinkingCommand>(platformCommand) : nullptr;
}

bool DataLinkingCommand::IsSignIn() {
    logger->Debug(MORVA_LITERAL("IsSignIn"));
    IPlatformDataLinkingCommand* platform = get_PlatformCommand();
    return platform != nullptr && platform->IsSignedIn();
}

void DataLinkingCommand::Initialize(System::Action* onSuccess, System::Action* onError) {
    Common::Loading::get_Instance()->Show();
    logger->Debug(MORVA_LITERAL("Initialize"));
    DataLinkingCommand* self = this;
    auto* signedIn = managed::NewDelegate<System::Action>([onSuccess] {
        Common::Loading::get_Instance()->Hide();
        if (onSuccess != nullptr) onSuccess->Invoke();
    });
    auto* failed = managed::NewDelegate<AuthError>([self, onError](bool locked) {
        Common::Loading::get_Instance()->Hide();
        self->OnFailInitialization(locked, onError);
    });
    get_PlatformCommand()->Authenticate(signedIn, failed);
}

void DataLinkingCommand::OnFailInitialization(bool locked, System::Action* onFinish) {
    if (locked)
        OpenPopup("ui_datalink_reboot_gamecenter_caption", "ui_game_center_reboot", OkThen(onFinish));
    else
        OpenPopup("ui_datalink_fail-auth_caption", "ui_fail_authentication", OkThen(onFinish));
}

void DataLinkingCommand::Link(ActivateCallback* onSuccess, ActivateCallback* onFail) {
    OnActivateSuccess = onSuccess;
    OnActivateFail = onFail;
    logger->Debug(MORVA_LITERAL("link"));
    DataLinkingCommand* self = this;
    get_PlatformCommand()->Link(
        managed::NewDelegate<LinkSuccess>([self](Model::DataLinkingResponse* r) { self->OnLinkSuccess(r); }),
        managed::NewDelegate<LinkError>([self](Common::HTTPResponseWrapper* e) { self->OnLinkError(e); }));
}

void DataLinkingCommand::OnLinkSuccess(Model::DataLinkingResponse* response) {
    logger->Debug(MORVA_LITERAL("data-link success"));
    CurrentPlayer = Common::User::get_Player();
    LinkResponse = response;
    Model::PlayerModel* destination = response != nullptr ? response->get_DestinationPlayer() : nullptr;
    Model::PlayerModel* anotherWorld = response != nullptr ? response->get_AnotherWorldPlayer() : nullptr;
    const bool destinationIsSelf =
        destination == nullptr || (CurrentPlayer != nullptr && destination->get_Id() == CurrentPlayer->get_Id());
    if (destinationIsSelf) {
        if (anotherWorld == nullptr)
            FinishLinking();
        else
            OpenWithCommand(Common::Scenes::DataLinkingUnavailableConfirmPopup, this);
        return;
    }
    OpenWithCommand(anotherWorld == nullptr ? Common::Scenes::DataLinkingSingleConfirmPopup
                                            : Common::Scenes::DataLinkingDoubleConfirmPopup,
                    this);
}

void DataLinkingCommand::FinishLinking() {
    if (Managers::TutorialManager::get_Instance()->get_IsTutorial())
        Common::SceneManager::get_Instance()
            ->GetParameter(Common::Scenes::DataLinkingGuidancePopup)
            ->Set("isFinishDataLink", true);
    FinishActivate(false);
}

void DataLinkingCommand::FinishActivate(bool transfer) {
    get_PlatformCommand()->UpdateLogInState(true);
    DataLinkingCommand* self = this;
    auto* done = managed::NewDelegate<System::Action>([self, transfer] {
        if (self->OnActivateSuccess != nullptr) self->OnActivateSuccess->Invoke(transfer);
        self->OnActivateSuccess = nullptr;
        self->OnActivateFail = nullptr;
        if (transfer) self->Restart();
    });
    OpenPopup("ui_datalink_finish_caption", transfer ? "ui_transfer" : "ui_signed_in", OkThen(done));
}

void DataLinkingCommand::ReconfirmTransfer() { OpenWithCommand(Common::Scenes::DataLinkingReconfirmPopup, this); }

void DataLinkingCommand::AcceptTransfer() {
    if (LinkResponse == nullptr) managed::ThrowNew<System::InvalidOperationException>("no link answer to transfer");
    Model::PlayerModel* deletePlayer = LinkResponse->get_DeleteCurrentUser() ? CurrentPlayer : nullptr;
    DataLinkingCommand* self = this;
    get_PlatformCommand()->Transfer(
        deletePlayer,
        managed::NewDelegate<LinkSuccess>([self](Model::DataLinkingResponse* r) { self->OnTransferSuccess(r); }),
        managed::NewDelegate<LinkError>([self](Common::HTTPResponseWrapper* e) { self->OnTransferError(e); }));
}

void DataLinkingCommand::DeceptTransfer() { FailActivate(false); }

void DataLinkingCommand::FailActivate(bool transfer) {
    get_PlatformCommand()->UpdateLogInState(false);
    // The caller's flow (the title's login, the sign-in rows) goes on only through this callback.
    ActivateCallback* fail = OnActivateFail;
    OnActivateSuccess = nullptr;
    OnActivateFail = nullptr;
    if (fail != nullptr) fail->Invoke(transfer);
}

void DataLinkingCommand::OnLinkError(Common::HTTPResponseWrapper* error) {
    const int32_t code = error != nullptr ? error->get_ErrorCode() : 0;
    logger->Debug(Joined("data-link error : ", code));
    DataLinkingCommand* self = this;
    HandleError(code, managed::NewDelegate<System::Action>([self] { self->FailActivate(false); }));
}

void DataLinkingCommand::OnTransferSuccess(Model::DataLinkingResponse*) { FinishActivate(true); }

void DataLinkingCommand::OnTransferError(Common::HTTPResponseWrapper* error) {
    const int32_t code = error != nullptr ? error->get_ErrorCode() : 0;
    logger->Debug(Joined("transfer error : ", code));
    DataLinkingCommand* self = this;
    HandleError(code, managed::NewDelegate<System::Action>([self] {
                    self->FailActivate(false);
                    self->Restart();
                }));
}

void DataLinkingCommand::HandleError(int32_t, System::Action* onFinish) {
    auto* close = managed::NewDelegate<System::Action>([onFinish] {
        Common::CommonPopup::get_Instance()->Close();
        if (onFinish != nullptr) onFinish->Invoke();
    });
    OpenPopup("ui_datalink_default-error_caption", "error_exception_data-link-authentication-failed",
              managed::New<Common::PopupButton>(I18n::GetMessage("ui_close"), close, Common::ButtonSoundType::Default));
}

void DataLinkingCommand::Unlink(System::Action* onSuccess, System::Action* onFail) {
    logger->Debug(MORVA_LITERAL("unlink"));
    DataLinkingCommand* self = this;
    get_PlatformCommand()->Unlink(managed::NewDelegate<LinkSuccess>([self, onSuccess](Model::DataLinkingResponse*) {
                                      self->get_PlatformCommand()->UpdateLogInState(false);
                                      self->FinishDeactivate(onSuccess);
                                  }),
                                  managed::NewDelegate<LinkError>([self, onFail](Common::HTTPResponseWrapper* error) {
                                      const int32_t code = error != nullptr ? error->get_ErrorCode() : 0;
                                      self->logger->Debug(Joined("data-link error : ", code));
                                      self->FailDeactivate(code, onFail);
                                  }));
}

void DataLinkingCommand::FinishDeactivate(System::Action* onFinish) {
    get_PlatformCommand()->UpdateLogInState(false);
    OpenPopup("ui_datalink_signed-out_caption", "ui_signed_out", OkThen(onFinish));
}

void DataLinkingCommand::FailDeactivate(int32_t errorCode, System::Action* onFinish) {
    get_PlatformCommand()->UpdateLogInState(false);
    HandleError(errorCode, onFinish);
}

void DataLinkingCommand::Restart() {
    Common::User::Clear();
    Common::SceneManager::get_Instance()->NextScene(Common::Scenes::Intro, nullptr, nullptr, true);
}

// --- Registration ---

MORVA_BIND(DataLinkingServiceTypeUtility) {
    MORVA_METHOD(GetName).Params("type");
    MORVA_METHOD(GetSpriteName).Params("type");
}

MORVA_BIND(IPlatformDataLinkingCommand) {
    MORVA_METHOD(IsSignedIn);
    MORVA_METHOD(Authenticate).Params("onSuccess, onError");
    MORVA_METHOD(Link).Params("onSuccess, onError");
    MORVA_METHOD(Transfer).Params("deletePlayer, onSuccess, onError");
    MORVA_METHOD(Unlink).Params("onSuccess, onError");
    MORVA_METHOD(UpdateLogInState).Params("signedIn");
}

#define MORVA_PLATFORM_COMMAND_METHODS()                                                        \
    b.Interface<IPlatformDataLinkingCommand>();                                                 \
    MORVA_METHOD(IsSignedIn, managed::kVirtualMethod);                                          \
    MORVA_METHOD(Authenticate, managed::kVirtualMethod).Params("onSuccess, onError");           \
    MORVA_METHOD(Link, managed::kVirtualMethod).Params("onSuccess, onError");                   \
    MORVA_METHOD(Transfer, managed::kVirtualMethod).Params("deletePlayer, onSuccess, onError"); \
    MORVA_METHOD(Unlink, managed::kVirtualMethod).Params("onSuccess, onError");                 \
    MORVA_METHOD(UpdateLogInState, managed::kVirtualMethod).Params("signedIn")

MORVA_BIND(GameCenterDataLinkingCommand) {
    MORVA_PLATFORM_COMMAND_METHODS();
    MORVA_CTOR();
    MORVA_FIELD(id, managed::FieldAttr::Private);
    MORVA_FIELD(_OnAuthSuccess, managed::FieldAttr::Private);
    MORVA_FIELD(_OnAuthError, managed::FieldAttr::Private);
    MORVA_METHOD(OnAuthSuccess);
    MORVA_METHOD(OnAuthError).Params("error");
}

MORVA_BIND(GooglePlayDataLinkingCommand) {
    MORVA_PLATFORM_COMMAND_METHODS();
    MORVA_CTOR();
    MORVA_FIELD(savedGameClient, managed::FieldAttr::Private);
    MORVA_FIELD(id, managed::FieldAttr::Private);
    MORVA_FIELD(pass, managed::FieldAttr::Private);
    MORVA_FIELD(_OnAuthSuccess, managed::FieldAttr::Private);
    MORVA_FIELD(_OnAuthError, managed::FieldAttr::Private);
    MORVA_FIELD(OnSetupIdSuccess, managed::FieldAttr::Private);
    MORVA_FIELD(OnSetupIdFail, managed::FieldAttr::Private);
    MORVA_METHOD(OnLogIn);
    MORVA_METHOD(OnLogOut);
    MORVA_METHOD(OnAuthSuccess);
    MORVA_METHOD(OnAuthError).Params("error");
    MORVA_METHOD(SetUpId);
}

MORVA_BIND(FacebookDataLinkingCommand) {
    MORVA_PLATFORM_COMMAND_METHODS();
    MORVA_CTOR();
    MORVA_FIELD(facebook, managed::FieldAttr::Private);
}

MORVA_BIND(DummyDataLinkingCommand) {
    MORVA_PLATFORM_COMMAND_METHODS();
    MORVA_CTOR();
    MORVA_FIELD(id, managed::FieldAttr::Private);
    MORVA_FIELD(pass, managed::FieldAttr::Private);
}

#undef MORVA_PLATFORM_COMMAND_METHODS

MORVA_BIND(DataLinkingCommand) {
    MORVA_FIELD(platformCommand, managed::FieldAttr::Private);
    MORVA_FIELD(OnActivateSuccess, managed::FieldAttr::Private);
    MORVA_FIELD(OnActivateFail, managed::FieldAttr::Private);
    MORVA_FIELD(CurrentPlayer, managed::FieldAttr::Private);
    MORVA_FIELD(LinkResponse, managed::FieldAttr::Private);
    MORVA_FIELD(ServiceType, managed::FieldAttr::Private);
    MORVA_PROPERTY(LinkResponse);
    MORVA_GETTER(CurrentPlayer);
    MORVA_GETTER(ServiceType);
    MORVA_GETTER(ServiceName);
    MORVA_METHOD(IsSignIn);
    MORVA_METHOD(Initialize).Params("onSuccess, onError");
    MORVA_METHOD(OnFailInitialization).Params("locked, onFinish");
    MORVA_METHOD(Link).Params("onSuccess, onFail");
    MORVA_METHOD(OnLinkSuccess).Params("response");
    MORVA_METHOD(FinishLinking);
    MORVA_METHOD(FinishActivate).Params("transfer");
    MORVA_METHOD(ReconfirmTransfer);
    MORVA_METHOD(AcceptTransfer);
    MORVA_METHOD(DeceptTransfer);
    MORVA_METHOD(FailActivate).Params("transfer");
    MORVA_METHOD(OnLinkError).Params("error");
    MORVA_METHOD(OnTransferSuccess).Params("response");
    MORVA_METHOD(OnTransferError).Params("error");
    MORVA_METHOD(HandleError).Params("errorCode, onFinish");
    MORVA_METHOD(Unlink).Params("onSuccess, onFail");
    MORVA_METHOD(FinishDeactivate).Params("onFinish");
    MORVA_METHOD(FailDeactivate).Params("errorCode, onFinish");
    MORVA_METHOD(Restart);
}

}  // namespace Vantor::Menus::DataLinking
