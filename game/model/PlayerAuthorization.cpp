#include "game/model/PlayerAuthorization.h"

#include <string>

#include "framework/accounts/AccountValues.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/MaintenanceInfo.h"
#include "platform/ios/KeyStore.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace Vantor::Model {
namespace {
// The device id's copy in the key store, beside the common key: a reinstalled application finds its
// preferences gone but the key store kept, and the two together still name the account.
constexpr const char* kDeviceIdKeyStoreItem = "Vantor.Model.PlayerAuthorization.device-id";

std::string KeyStoreService() {
    System::String* bundle = Pinwale::Platform::GetBundleIdentifier();
    return bundle != nullptr ? bundle->ToUTF8() : std::string();
}

std::string KeptDeviceId() {
    std::string value;
    if (ios::KeyStore::Default().Read(KeyStoreService(), kDeviceIdKeyStoreItem, value) != ios::KeyStoreStatus::Success)
        return {};
    return value;
}

void KeepDeviceId(System::String* deviceID) {
    if (System::String::IsNullOrEmpty(deviceID)) return;
    const std::string value = deviceID->ToUTF8();
    if (KeptDeviceId() == value) return;
    // Without the copy the account still works; only a reinstall would lose it, so the start goes on.
    if (ios::KeyStore::Default().Write(KeyStoreService(), kDeviceIdKeyStoreItem, value) != ios::KeyStoreStatus::Success)
        Pinwale::Logger::Get("Vantor.Model.PlayerAuthorization")
            ->Warn(MORVA_LITERAL("the device id could not be kept in the key store"));
}
}  // namespace

System::String* PlayerAuthorization::get_AuthorizedDeviceId() {
    // GetString's default is only returned for an absent key, so null marks "nothing stored".
    if (System::String* stored = Common::PlayerPrefsManager::GetString(MORVA_LITERAL("device-id"), nullptr))
        return stored;
    const std::string kept = KeptDeviceId();
    if (kept.empty()) return nullptr;
    System::String* restored = System::String::New(kept);
    Common::PlayerPrefsManager::SetString(MORVA_LITERAL("device-id"), restored);
    Common::PlayerPrefsManager::Save();
    return restored;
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
    KeepDeviceId(deviceID);
    Pinwale::Accounts::CommonKey::Store(commonKey, System::String::Empty(), false);
}

void PlayerAuthorization::LoggedIn(Pinwale::Accounts::SessionKey* sessKey) {
    Pinwale::Accounts::AuthCount::Store(Pinwale::Accounts::AuthCount::Resolve()->Increment(), true);
    Pinwale::Accounts::SessionKey::Store(sessKey);
    // An installation signed up before the copy was kept gets it now.
    KeepDeviceId(get_AuthorizedDeviceId());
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
