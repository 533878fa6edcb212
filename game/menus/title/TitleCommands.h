#pragma once
// The server work of the title's start-up, one command per step: account creation, login, the player's
// data set with its warning, the warning's acknowledgement and the Game Center sign-in. Each reports once
// through the start-up callback (ok, failure message); answers the central error handling takes end the
// command without it. Credentials never reach a log.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"

namespace System {
class String;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Pinwale::Network {
class HTTPRequest;
}
namespace Vantor::Database {
class MasterData;
}
namespace Vantor::Menus::Initialize {
class InitializeFailureMessage;
}

namespace Vantor::Common {}

namespace Vantor::Menus::DataLinking {
class DataLinkingCommand;
}

namespace Vantor::Menus::Title {

// The client's common code, never the menus' own Common namespace.
namespace Common = ::Vantor::Common;

class TitleView;
using StepCallback = Pinwale::Action<bool, Initialize::InitializeFailureMessage*>;

// The seven headers of registration (the client locale only there) and login, in their order.
void SetStartupHeaders(Pinwale::Network::HTTPRequest* request, bool withClientLocale);
// The text field `key` of the installation data's JSON object; "" for empty, unreadable or non-text data.
System::String* InstallationField(System::String* installationJson, const char* key);

class AuthenticationCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Title", AuthenticationCommand, System::Object)
  public:
    static constexpr const char* RegisterApi = "player_authentication/register";
    // A registration that passes the central handling but is no success reports "register error: <code>".
    static void CreateUser(System::String* publicKey, StepCallback* next);
};

class LoginCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Title", LoginCommand, System::Object)
  public:
    static constexpr const char* LoginApi = "player_authentication/login";
    static constexpr int32_t AuthCountError = 4102;

    explicit LoginCommand(TitleView* titleView) : view(titleView) {}
    // The send data on a pool worker, the answer read there too, every result on the main thread. 4102
    // with the server's counter logs in again with the same callback; without a counter it fails.
    void Login(System::String* publicKey, StepCallback* next);

    Database::MasterData* get_masterData() const { return masterData_.Get(); }
    // Tests: a login's answer as if it had come.
    void set_masterData(Database::MasterData* value) { masterData_ = value; }

    managed::Ref<TitleView> view;

  private:
    managed::Ptr<Database::MasterData> masterData_;
};

class InitUserCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Title", InitUserCommand, System::Object)
  public:
    static constexpr const char* parseObjectIdKey = "objectId";
    static constexpr const char* parseDeviceTokenKey = "deviceToken";

    explicit InitUserCommand(TitleView* titleView) : view(titleView) {}
    void Init(StepCallback* next);
    System::String* GetParseObjectId(System::String* installationJson);
    System::String* GetParseDeviceToken(System::String* installationJson);

    managed::Ref<TitleView> view;
};

class PlayerWarningCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Title", PlayerWarningCommand, System::Object)
  public:
    static constexpr const char* parseObjectIdKey = "objectId";
    static constexpr const char* parseDeviceTokenKey = "deviceToken";

    // "playerWarning/accept" with "message_id"; next (when given) once answered.
    void Accept(int32_t warningId, StepCallback* next);
    System::String* GetParseObjectId(System::String* installationJson);
    System::String* GetParseDeviceToken(System::String* installationJson);
};

class GameServiceCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.Title", GameServiceCommand, System::Object)
  public:
    // DataLinkingServiceType's values.
    static constexpr int32_t GameCenter = 0;

    explicit GameServiceCommand(TitleView* titleView) : view(titleView) {}
    // Never fails the start-up: a declined, active or failed sign-in all end in next(true).
    void Login(StepCallback* next);
    void OnAcceptLoginGameService(int32_t type);
    void OnDeceptLoginGameService();
    void OnLoginGameServiceSuccess(bool restarting);
    void OnLoginGameServiceError(bool restarting);

    managed::Ref<TitleView> view;

  private:
    void Finish();
    managed::Ptr<StepCallback> next;
    managed::Ptr<DataLinking::DataLinkingCommand> dataLinking;  // the sign-in and link of an accepted service
};

}  // namespace Vantor::Menus::Title
