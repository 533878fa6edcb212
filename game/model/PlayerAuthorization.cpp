#include "game/model/PlayerAuthorization.h"

#include "framework/accounts/AccountValues.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/MaintenanceInfo.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Model {

System::String* PlayerAuthorization::get_AuthorizedDeviceId() {
    // GetString's default is only returned for an absent key, so null marks "nothing stored".
    return Common::PlayerPrefsManager::GetString(MORVA_LITERAL("device-id"), nullptr);
}

bool PlayerAuthorization::get_HasSignedUp() { return Pinwale::Accounts::CommonKey::Exists(System::String::Empty()); }

Pinwale::Accounts::CommonKey* PlayerAuthorization::get_AuthorizedCommonKey() {
    if (!get_HasSignedUp()) return nullptr;
    return Pinwale::Accounts::CommonKey::Resolve(System::String::Empty());
}

void PlayerAuthorization::Update(Pinwale::Accounts::CommonKey* commonKey, System::String* deviceID) {
    // The device id reaches the disk before the common key: a kill between the two then leaves no common key, so
    // the next start registers again, where the other order left a key whose device id was lost and no login could
    // ever succeed (the title registers only while no common key is stored).
    Common::PlayerPrefsManager::SetString(MORVA_LITERAL("device-id"), deviceID);
    Common::PlayerPrefsManager::Save();
    Pinwale::Accounts::CommonKey::Store(commonKey, System::String::Empty(), false);
}

void PlayerAuthorization::LoggedIn(Pinwale::Accounts::SessionKey* sessKey) {
    Pinwale::Accounts::AuthCount::Store(Pinwale::Accounts::AuthCount::Resolve()->Increment(), true);
    Pinwale::Accounts::SessionKey::Store(sessKey);
}

void PlayerAuthorization::UpdateAuthCount(int32_t value) {
    Pinwale::Accounts::AuthCount::Store(Pinwale::Accounts::AuthCount::Create(value), true);
}

MORVA_BIND(PlayerAuthorization) {
    MORVA_GETTER(AuthorizedDeviceId);
    MORVA_GETTER(HasSignedUp);
    MORVA_GETTER(AuthorizedCommonKey);
    MORVA_METHOD(Update).Params("commonKey, deviceID");
    MORVA_METHOD(LoggedIn).Params("sessKey");
    MORVA_METHOD(UpdateAuthCount).Params("value");
}

MORVA_BIND(MaintenanceInfo) {
    MORVA_PROPERTY(MaintStartTime);
    MORVA_PROPERTY(MaintEndTime);
}

}  // namespace Vantor::Model
