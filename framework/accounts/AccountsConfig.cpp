/*
 * Keeps the account settings in file-level statics and fills them on first use. Each getter and
 * setter first goes through AccountsConfigState, which derives the defaults and copies them into
 * the current settings. Managed settings exist twice, as default and as current value, so a setter
 * given nothing usable can copy the default back. Signatures.cpp reads the HMAC factory, key size
 * and padding from here at each call.
 */
#include "framework/accounts/AccountsConfig.h"

#include <string>

#include "framework/core/platform/Platform.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/crypto/ManagedCrypto.h"

namespace Pinwale::Accounts {
namespace {
// Plain values only; the managed references are in the roots below. `filled` covers both groups,
// so the roots are not to be read before it is true.
struct AccountsConfigValues {
    bool filled = false;
    int32_t rsaKeySize = Config::DefaultRsaKeySize;
    bool useRsaOaepPadding = Config::DefaultUseRsaOaepPadding;
};
AccountsConfigValues s_accountsConfig;
managed::StaticRoot<HmacFactory> s_defaultHmacFactory{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_defaultAuthCountStoreKey{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_defaultCommonKeyStoreKeyPrefix{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_defaultDeviceIdStoreKey{managed::StaticImage::Game};
managed::StaticRoot<HmacFactory> s_hmacFactory{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_authCountStoreKey{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_commonKeyStoreKeyPrefix{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_deviceIdStoreKey{managed::StaticImage::Game};

System::Security::Cryptography::HMAC* NewHmacSha1(ByteArray* key) {
    return managed::New<System::Security::Cryptography::HMACSHA1>(key);
}

System::String* Joined(System::String* head, const char* tail) {
    return managed::StringOps::Concat({head, System::String::New(tail)});
}

// The class's static initialisation, on first use: the defaults from the bundle identifier, then the
// settings from the defaults.
AccountsConfigValues& AccountsConfigState() {
    if (!s_accountsConfig.filled) {
        System::String* bundle = Platform::GetBundleIdentifier();
        if (bundle == nullptr) bundle = System::String::Empty();
        s_defaultHmacFactory = managed::NewDelegate<HmacFactory>(&NewHmacSha1);
        // Identifier and suffix are joined before hashing. The common-key prefix stays unhashed:
        // "com.example.app" gives "com.example.app_CommonKey". Changing a suffix or either form
        // makes the client look under another key, and values already stored are no longer found.
        s_defaultAuthCountStoreKey = HashText(Joined(bundle, Config::AuthCountStoreKeySuffix));
        s_defaultCommonKeyStoreKeyPrefix = Joined(bundle, Config::CommonKeyStoreKeySuffix);
        s_defaultDeviceIdStoreKey = HashText(Joined(bundle, Config::DeviceIdStoreKeySuffix));
        s_hmacFactory = s_defaultHmacFactory.Get();
        s_authCountStoreKey = s_defaultAuthCountStoreKey.Get();
        s_commonKeyStoreKeyPrefix = s_defaultCommonKeyStoreKeyPrefix.Get();
        s_deviceIdStoreKey = s_defaultDeviceIdStoreKey.Get();
        s_accountsConfig.rsaKeySize = Config::DefaultRsaKeySize;
        s_accountsConfig.useRsaOaepPadding = Config::DefaultUseRsaOaepPadding;
        // Set last: should a step above throw, the next use repeats the fill instead of reading
        // half-set values.
        s_accountsConfig.filled = true;
    }
    return s_accountsConfig;
}

// `fallback` is passed as the root, not as its value, because the default may not exist until
// AccountsConfigState has run. That call must also come before the write to `slot`, or a later
// first fill would replace the value just set.
void SetStoreKey(managed::StaticRoot<System::String>& slot, System::String* value,
                 managed::StaticRoot<System::String>& fallback) {
    AccountsConfigState();
    slot = managed::StringOps::IsNullOrWhiteSpace(value) ? fallback.Get() : value;
}
}  // namespace

// Unsigned arithmetic wraps, where signed overflow would be undefined. "abc" runs 97, 97 × 31 + 98
// = 3105, 3105 × 31 + 99 = 96354. From 2^31 up the text turns negative: 4294967295 becomes "-1".
// Null gives "0".
System::String* HashText(System::String* text) {
    uint32_t h = 0;
    if (text != nullptr)
        for (char16_t c : text->View()) h = h * 31u + static_cast<uint32_t>(c);
    return System::String::New(std::to_string(static_cast<int32_t>(h)));
}

HmacFactory* Config::get_DefaultHmacFactory() {
    AccountsConfigState();
    return s_defaultHmacFactory.Get();
}
System::String* Config::get_DefaultAuthCountStoreKey() {
    AccountsConfigState();
    return s_defaultAuthCountStoreKey.Get();
}
System::String* Config::get_DefaultCommonKeyStoreKeyPrefix() {
    AccountsConfigState();
    return s_defaultCommonKeyStoreKeyPrefix.Get();
}
System::String* Config::get_DefaultDeviceIdStoreKey() {
    AccountsConfigState();
    return s_defaultDeviceIdStoreKey.Get();
}

HmacFactory* Config::get_HmacFactory() {
    AccountsConfigState();
    return s_hmacFactory.Get();
}
void Config::set_HmacFactory(HmacFactory* value) {
    AccountsConfigState();
    s_hmacFactory = value != nullptr ? value : s_defaultHmacFactory.Get();
}
int32_t Config::get_RsaKeySize() { return AccountsConfigState().rsaKeySize; }
// The returned reference is to the static itself, so the assignment lasts. The number is kept as
// given and reaches the RSA provider at the next RsaEncrypt.
void Config::set_RsaKeySize(int32_t value) { AccountsConfigState().rsaKeySize = value; }
bool Config::get_UseRsaOaepPadding() { return AccountsConfigState().useRsaOaepPadding; }
void Config::set_UseRsaOaepPadding(bool value) { AccountsConfigState().useRsaOaepPadding = value; }

System::String* Config::get_AuthCountStoreKey() {
    AccountsConfigState();
    return s_authCountStoreKey.Get();
}
void Config::set_AuthCountStoreKey(System::String* value) {
    SetStoreKey(s_authCountStoreKey, value, s_defaultAuthCountStoreKey);
}
System::String* Config::get_CommonKeyStoreKeyPrefix() {
    AccountsConfigState();
    return s_commonKeyStoreKeyPrefix.Get();
}
void Config::set_CommonKeyStoreKeyPrefix(System::String* value) {
    SetStoreKey(s_commonKeyStoreKeyPrefix, value, s_defaultCommonKeyStoreKeyPrefix);
}
System::String* Config::get_DeviceIdStoreKey() {
    AccountsConfigState();
    return s_deviceIdStoreKey.Get();
}
void Config::set_DeviceIdStoreKey(System::String* value) {
    SetStoreKey(s_deviceIdStoreKey, value, s_defaultDeviceIdStoreKey);
}

// Clears only the flag; the roots keep their old objects until the next accessor call refills them
// all, current settings included.
void Config::ResetForTests() { s_accountsConfig.filled = false; }

MORVA_BIND(Config) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Abstract and sealed together are how .NET metadata marks a static class. ResetForTests is
    // not among the members bound here.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_GETTER(DefaultHmacFactory, kStatic);
    MORVA_GETTER(DefaultAuthCountStoreKey, kStatic);
    MORVA_GETTER(DefaultCommonKeyStoreKeyPrefix, kStatic);
    MORVA_GETTER(DefaultDeviceIdStoreKey, kStatic);
    MORVA_PROPERTY(HmacFactory, kStatic);
    MORVA_PROPERTY(RsaKeySize, kStatic);
    MORVA_PROPERTY(UseRsaOaepPadding, kStatic);
    MORVA_PROPERTY(AuthCountStoreKey, kStatic);
    MORVA_PROPERTY(CommonKeyStoreKeyPrefix, kStatic);
    MORVA_PROPERTY(DeviceIdStoreKey, kStatic);
}

}  // namespace Pinwale::Accounts
