#pragma once
// Outside accounts the game account can be linked to, and the title screen's data recovery: the one start
// of the platform game service with its two sign-in events and the player's consent in preferences; the
// social-network session (sign-in with read permissions, own profile, friend list, whether the open
// session is the linked account's); and the deletion of everything downloaded. Main thread only.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
class Action;
namespace Collections::Generic {
template <class K, class V>
class Dictionary;
}
}  // namespace System
namespace Pinwale {
class ILogger;
template <class... A>
class Action;
}  // namespace Pinwale
namespace Pinwale::Social::GameService {
class GameServiceError;
}
namespace SocialNetworkPlugin {
class FacebookErrorHandler;
}

namespace Vantor::Common {

class GameAccountManager : public System::Object {
    MORVA_CLASS("Vantor.Common", GameAccountManager, System::Object)
  public:
    using FailAuthenticationHandler = Pinwale::Action<Pinwale::Social::GameService::GameServiceError*>;
    // "GameServiceActivationState": absent = not asked yet.
    static constexpr int32_t GameServiceIgnored = 1;
    static constexpr int32_t GameServiceActive = 2;

    // Starts the platform game service once, with callbacks made once and kept.
    static void Initialize();
    static void add_SignInEvent(System::Action* handler);
    static void remove_SignInEvent(System::Action* handler);
    static void add_FailAuthenticationEvent(FailAuthenticationHandler* handler);
    static void remove_FailAuthenticationEvent(FailAuthenticationHandler* handler);
    // Not stored: set after a failed Game Center sign-in, for the rest of the run.
    static bool get_HasGameCenterLocked();
    static void set_HasGameCenterLocked(bool value);

    static bool IsGameServiceActive();
    static bool IsGameServiceIgnore();
    // Stores the player's answer and saves the preferences at once.
    static void UpdateGameServiceState(bool active);
    // The id last read from the social-network profile; the empty text when none is stored (the engine's
    // store answers a missing key so even for a null default).
    static System::String* get_FacebookId();
    static void UpdateFacebookId(System::String* id);

    // The game service's answers.
    static void OnSignIn();
    static void OnFailAuthentication(Pinwale::Social::GameService::GameServiceError* error);
};

// One social-network session per instance: its own id (seeded from the stored one) and token.
class FacebookApiCommand : public System::Object {
    MORVA_CLASS("Vantor.Common", FacebookApiCommand, System::Object)
  public:
    using ErrorCallback = Pinwale::Action<bool>;
    using FriendsCompletion = Pinwale::Action<System::String*, System::Object*>;

    FacebookApiCommand() : FacebookApiCommand(managed::NoConstructorTag{}) { Ctor(); }
    explicit FacebookApiCommand(managed::NoConstructorTag) {}
    // Starts the plug-in and seeds the id from the stored one; the token starts null.
    void Ctor();

    // Logs out first, then logs in with "public_profile" and "user_friends"; onSuccess after the profile
    // has arrived, onError(false) on a failed or cancelled login or profile request.
    void Authenticate(System::Action* onSuccess, ErrorCallback* onError);
    void GetMe(System::Action* onSuccess, System::Action* onError);
    // "me/friends" (GET) with the parameters; the handler gets (error, null) or (null, friend list).
    void GetFacebookFriends(System::Collections::Generic::Dictionary<System::String*, System::Object*>* parameters,
                            FriendsCompletion* completionHandler);
    void Logout();
    // A session is open, an id is known and it is the account's linked one.
    bool IsSignedIn();

    // The plug-in's events during a sign-in.
    void OnAuthSuccess();
    void OnAuthError(System::String* error);

    System::String* get_Id() const { return Id; }
    void set_Id(System::String* value) { Id = value; }
    System::String* get_AccessToken() const { return AccessToken; }
    void set_AccessToken(System::String* value) { AccessToken = value; }

  private:
    void RemoveAuthHandlers();

    Pinwale::ILogger* logger = nullptr;
    System::Action* _OnAuthSuccess = nullptr;
    System::Action* _OnAuthError = nullptr;
    System::String* Id = nullptr;
    System::String* AccessToken = nullptr;
    // The handlers added to the plug-in's events, so they can be removed by identity.
    System::Action* sessionOpenedHandler = nullptr;
    SocialNetworkPlugin::FacebookErrorHandler* loginFailedHandler = nullptr;
};

class DataRecoveryManager : public System::Object {
    MORVA_CLASS("Vantor.Common", DataRecoveryManager, System::Object)
  public:
    // The three steps in order; a failing step propagates and the later ones do not run.
    static void DataRecovery();
    static void ClearAssetBundle();
    static void ClearSqlite();
    static void ClearSoundBankLastId();
};

}  // namespace Vantor::Common
