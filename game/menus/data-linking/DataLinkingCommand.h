#pragma once
// Account linking: one command per outside service (Game Center, Google Play game services, the social
// network, the maker's own account) that signs in through the service's platform command, sends the
// link, transfer or unlink request, decides from the link answer which confirmation comes next, and
// shows the result, failure and sign-out popups. Main thread only.
#include <cstdint>

#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Pinwale::Social::GameService {
class GameServiceError;
}
namespace Vantor::Common {
class FacebookApiCommand;
class HTTPResponseWrapper;
}  // namespace Vantor::Common
namespace Vantor::Model {
class DataLinkingResponse;
class PlayerModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::DataLinking {

enum class DataLinkingServiceType : int32_t { GameCenter = 0, GooglePlayGameService = 1, Facebook = 2, VilkorId = 3 };
MORVA_ENUM("Vantor.Menus.DataLinking", DataLinkingServiceType, GameCenter, GooglePlayGameService, Facebook, VilkorId)

// Which popup of the link flow is open; the command keeps no state of its own.
enum class DataLinkingState : int32_t {
    Start = 0,
    LinkConfirm = 1,
    LinkAccept = 2,
    LinkDecept = 3,
    TransferConfirm = 4,
    TransferReconfirm = 5,
    TransferAccept = 6,
    TransferDecept = 7
};
MORVA_ENUM("Vantor.Menus.DataLinking", DataLinkingState, Start, LinkConfirm, LinkAccept, LinkDecept, TransferConfirm,
           TransferReconfirm, TransferAccept, TransferDecept)

class DataLinkingServiceTypeUtility : public System::Object {
    MORVA_CLASS("Vantor.Menus.DataLinking", DataLinkingServiceTypeUtility, System::Object)
  public:
    // The localised display name; null for a value outside the enumeration.
    static System::String* GetName(DataLinkingServiceType type);
    // "ico_connect_apple", "…_google", "…_facebook", "…_vilkor"; null outside the enumeration.
    static System::String* GetSpriteName(DataLinkingServiceType type);
};

using LinkSuccess = Pinwale::Action<Model::DataLinkingResponse*>;
using LinkError = Pinwale::Action<Vantor::Common::HTTPResponseWrapper*>;
using AuthError = Pinwale::Action<bool>;
using ActivateCallback = Pinwale::Action<bool>;

class IPlatformDataLinkingCommand {
    MORVA_INTERFACE("Vantor.Menus.DataLinking", IPlatformDataLinkingCommand)
  public:
    // The outside sign-in is active and is the one linked to this account.
    virtual bool IsSignedIn() = 0;
    // onError(true): the platform sign-in is locked until the game restarts.
    virtual void Authenticate(System::Action* onSuccess, AuthError* onError) = 0;
    virtual void Link(LinkSuccess* onSuccess, LinkError* onError) = 0;
    // deletePlayer: the player whose data goes, or null.
    virtual void Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess, LinkError* onError) = 0;
    virtual void Unlink(LinkSuccess* onSuccess, LinkError* onError) = 0;
    // Records locally whether the service is now linked.
    virtual void UpdateLogInState(bool signedIn) = 0;
    virtual ~IPlatformDataLinkingCommand() = default;
};

class GameCenterDataLinkingCommand : public System::Object, public IPlatformDataLinkingCommand {
    MORVA_CLASS("Vantor.Menus.DataLinking", GameCenterDataLinkingCommand, System::Object)
  public:
    GameCenterDataLinkingCommand() : GameCenterDataLinkingCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit GameCenterDataLinkingCommand(managed::NoConstructorTag) {}
    void Ctor();

    bool IsSignedIn() override;
    void Authenticate(System::Action* onSuccess, AuthError* onError) override;
    void Link(LinkSuccess* onSuccess, LinkError* onError) override;
    void Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess, LinkError* onError) override;
    // Refused: raises InvalidOperationException "unlink is not supported" and sends nothing.
    void Unlink(LinkSuccess* onSuccess, LinkError* onError) override;
    void UpdateLogInState(bool signedIn) override;

    void OnAuthSuccess();
    void OnAuthError(Pinwale::Social::GameService::GameServiceError* error);

  private:
    void Unsubscribe();

    System::String* id = nullptr;
    System::Action* _OnAuthSuccess = nullptr;
    AuthError* _OnAuthError = nullptr;
    Pinwale::ILogger* logger = nullptr;
    // The handlers given to the account manager's events, kept to remove them by identity.
    System::Action* signInHandler = nullptr;
    System::Object* failHandler = nullptr;
};

class GooglePlayDataLinkingCommand : public System::Object, public IPlatformDataLinkingCommand {
    MORVA_CLASS("Vantor.Menus.DataLinking", GooglePlayDataLinkingCommand, System::Object)
  public:
    static constexpr const char* SNAPSHOT_NAME = "default";

    GooglePlayDataLinkingCommand() : GooglePlayDataLinkingCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit GooglePlayDataLinkingCommand(managed::NoConstructorTag) {}
    void Ctor();

    bool IsSignedIn() override;
    void Authenticate(System::Action* onSuccess, AuthError* onError) override;
    void Link(LinkSuccess* onSuccess, LinkError* onError) override;
    void Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess, LinkError* onError) override;
    void Unlink(LinkSuccess* onSuccess, LinkError* onError) override;
    void UpdateLogInState(bool signedIn) override;
    void OnLogIn() { UpdateLogInState(true); }
    void OnLogOut() { UpdateLogInState(false); }

    void OnAuthSuccess();
    void OnAuthError(Pinwale::Social::GameService::GameServiceError* error);
    // Takes the signed-in player's id and ends at once: success with an id, failure without one.
    void SetUpId();

  private:
    void Unsubscribe();

    System::Object* savedGameClient = nullptr;
    System::String* id = nullptr;
    System::String* pass = nullptr;
    System::Action* _OnAuthSuccess = nullptr;
    System::Action* _OnAuthError = nullptr;
    Pinwale::ILogger* logger = nullptr;
    System::Action* OnSetupIdSuccess = nullptr;
    System::Action* OnSetupIdFail = nullptr;
    System::Action* signInHandler = nullptr;
    System::Object* failHandler = nullptr;
};

class FacebookDataLinkingCommand : public System::Object, public IPlatformDataLinkingCommand {
    MORVA_CLASS("Vantor.Menus.DataLinking", FacebookDataLinkingCommand, System::Object)
  public:
    FacebookDataLinkingCommand() : FacebookDataLinkingCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit FacebookDataLinkingCommand(managed::NoConstructorTag) {}
    void Ctor();

    bool IsSignedIn() override;
    void Authenticate(System::Action* onSuccess, AuthError* onError) override;
    // The link request, then the friend list's upload (its errors are not shown).
    void Link(LinkSuccess* onSuccess, LinkError* onError) override;
    void Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess, LinkError* onError) override;
    void Unlink(LinkSuccess* onSuccess, LinkError* onError) override;
    void UpdateLogInState(bool signedIn) override;

    Vantor::Common::FacebookApiCommand* get_Facebook() const { return facebook; }

  private:
    void UploadFriends();

    Vantor::Common::FacebookApiCommand* facebook = nullptr;
    Pinwale::ILogger* logger = nullptr;
};

// The maker's own account everywhere, and the platform services where the platform lacks them: the
// Google Play requests with a development account from the deployment settings.
class DummyDataLinkingCommand : public System::Object, public IPlatformDataLinkingCommand {
    MORVA_CLASS("Vantor.Menus.DataLinking", DummyDataLinkingCommand, System::Object)
  public:
    static constexpr const char* AccountIdSetting = "developmentLinkAccountId";
    static constexpr const char* AccountPassSetting = "developmentLinkAccountPass";
    static constexpr const char* DefaultAccountId = "vilkor-development";

    DummyDataLinkingCommand() : DummyDataLinkingCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit DummyDataLinkingCommand(managed::NoConstructorTag) {}
    void Ctor();

    bool IsSignedIn() override;
    void Authenticate(System::Action* onSuccess, AuthError* onError) override;
    void Link(LinkSuccess* onSuccess, LinkError* onError) override;
    void Transfer(Model::PlayerModel* deletePlayer, LinkSuccess* onSuccess, LinkError* onError) override;
    void Unlink(LinkSuccess* onSuccess, LinkError* onError) override;
    void UpdateLogInState(bool signedIn) override;

  private:
    System::String* id = nullptr;
    System::String* pass = nullptr;  // none unless the settings give one
};

class DataLinkingCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.DataLinking", DataLinkingCommand, System::Object)
  public:
    DataLinkingCommand(DataLinkingServiceType serviceType, System::Action* onReady);
    explicit DataLinkingCommand(managed::NoConstructorTag) {}

    bool IsSignIn();
    void Initialize(System::Action* onSuccess, System::Action* onError);
    void OnFailInitialization(bool locked, System::Action* onFinish);
    // The callbacks hear the transfer flag: onSuccess once the activation finished, onFail when the
    // player declined or the link failed (always false there).
    void Link(ActivateCallback* onSuccess, ActivateCallback* onFail);
    void OnLinkSuccess(Model::DataLinkingResponse* response);
    void FinishLinking();
    void FinishActivate(bool transfer);
    void ReconfirmTransfer();
    void AcceptTransfer();
    void DeceptTransfer();
    void FailActivate(bool transfer);
    void OnLinkError(Vantor::Common::HTTPResponseWrapper* error);
    void OnTransferSuccess(Model::DataLinkingResponse* response);
    void OnTransferError(Vantor::Common::HTTPResponseWrapper* error);
    void HandleError(int32_t errorCode, System::Action* onFinish);
    void Unlink(System::Action* onSuccess, System::Action* onFail);
    void FinishDeactivate(System::Action* onFinish);
    void FailDeactivate(int32_t errorCode, System::Action* onFinish);
    void Restart();

    DataLinkingServiceType get_ServiceType() const { return ServiceType; }
    System::String* get_ServiceName() { return DataLinkingServiceTypeUtility::GetName(ServiceType); }
    Model::PlayerModel* get_CurrentPlayer() const { return CurrentPlayer; }
    Model::DataLinkingResponse* get_LinkResponse() const { return LinkResponse; }
    void set_LinkResponse(Model::DataLinkingResponse* value) { LinkResponse = value; }
    // The service's platform command (null for a value outside the enumeration).
    IPlatformDataLinkingCommand* get_PlatformCommand() const;

  private:
    Pinwale::ILogger* logger = nullptr;
    System::Object* platformCommand = nullptr;
    ActivateCallback* OnActivateSuccess = nullptr;
    ActivateCallback* OnActivateFail = nullptr;
    Model::PlayerModel* CurrentPlayer = nullptr;
    Model::DataLinkingResponse* LinkResponse = nullptr;
    DataLinkingServiceType ServiceType = DataLinkingServiceType::GameCenter;
};

}  // namespace Vantor::Menus::DataLinking
