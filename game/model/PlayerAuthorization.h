#pragma once
// Vantor.Model.PlayerAuthorization: the installation's login credentials. The device id lives in the
// preferences ("device-id"); the common key in the account store under the empty id. Nothing here
// logs a credential. Main thread.
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace Pinwale::Accounts {
class CommonKey;
class SessionKey;
}  // namespace Pinwale::Accounts

namespace Vantor::Model {

class PlayerAuthorization : public System::Object {
    MORVA_CLASS("Vantor.Model", PlayerAuthorization, System::Object)
  public:
    static constexpr const char* DeviceIdPreferenceKey = "device-id";

    // The stored device id, or null on a fresh installation.
    static System::String* get_AuthorizedDeviceId();
    // A non-empty common key is stored for the empty id.
    static bool get_HasSignedUp();
    // Null until signed up.
    static Pinwale::Accounts::CommonKey* get_AuthorizedCommonKey();
    // Once, when the account is created: the key (not saved yet), the device id, then one save.
    static void Update(Pinwale::Accounts::CommonKey* commonKey, System::String* deviceID);
    // After every successful login: the stored counter + 1 (saved), then the session key.
    static void LoggedIn(Pinwale::Accounts::SessionKey* sessKey);
    // The counter the server sent back, stored and saved.
    static void UpdateAuthCount(int32_t value);
};

}  // namespace Vantor::Model
