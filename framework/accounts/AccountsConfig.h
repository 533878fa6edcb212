#pragma once
// The account scheme's process-wide settings: the HMAC every signature uses, the RSA key size and
// padding of the mask data, and the store keys of the device id, the login counter and the common key.
// The store-key defaults come from the bundle identifier, computed once on first use; a blank key
// restores its default. Main thread.

#include <cstdint>

#include "framework/core/security/Hmac.h"
#include "platform/managed/ManagedClass.h"

namespace Pinwale::Accounts {

using ByteArray = managed::Array<uint8_t>;
using HmacFactory = Pinwale::Hmac::HmacFactory;

// The store key of a text: h = h × 31 + each UTF-16 unit, modulo 2^32, read as a signed 32-bit number in
// decimal ("abc" gives "96354"). Keys stored by earlier clients are only found again through this hash.
System::String* HashText(System::String* text);

class Config : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", Config, System::Object)
  public:
    static constexpr int32_t DefaultRsaKeySize = 1024;
    static constexpr bool DefaultUseRsaOaepPadding = false;
    static constexpr const char* AuthCountStoreKeySuffix = "_AuthCount";
    static constexpr const char* CommonKeyStoreKeySuffix = "_CommonKey";
    static constexpr const char* DeviceIdStoreKeySuffix = "_DeviceId";

    // A new HMAC-SHA1 under the key; a null key raises ArgumentNullException (a MAC under a key made up
    // on the spot could never be checked).
    static HmacFactory* get_DefaultHmacFactory();
    static System::String* get_DefaultAuthCountStoreKey();
    static System::String* get_DefaultCommonKeyStoreKeyPrefix();
    static System::String* get_DefaultDeviceIdStoreKey();

    static HmacFactory* get_HmacFactory();
    static void set_HmacFactory(HmacFactory* value);  // null restores the default
    static int32_t get_RsaKeySize();
    static void set_RsaKeySize(int32_t value);
    static bool get_UseRsaOaepPadding();
    static void set_UseRsaOaepPadding(bool value);
    // Null, empty or blank restores the default; anything else is kept as given (not trimmed).
    static System::String* get_AuthCountStoreKey();
    static void set_AuthCountStoreKey(System::String* value);
    static System::String* get_CommonKeyStoreKeyPrefix();
    static void set_CommonKeyStoreKeyPrefix(System::String* value);
    static System::String* get_DeviceIdStoreKey();
    static void set_DeviceIdStoreKey(System::String* value);

    // Tests: forgets every setting and the defaults, so the next use computes them again from the
    // bundle identifier then current.
    static void ResetForTests();
};

}  // namespace Pinwale::Accounts
