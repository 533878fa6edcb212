/*
 * Value objects for account identity and keys, together with the places they are kept. DeviceId
 * and AuthCount live in the preferences, CommonKey in the key store and SessionKey in the
 * application cache, while RequestId and RandomString are made fresh and not stored here. The keys
 * build on each other: the bytes of a RandomString unmask the server's key into a CommonKey, and
 * that key with a random string unmasks the SessionKey. CommonKey reads may also move a key from
 * the preferences into the key store. The bindings at the end expose the classes to the managed
 * side.
 */
#include "framework/accounts/AccountValues.h"

#include <span>
#include <string>

#include "framework/accounts/AccountsConfig.h"
#include "framework/core/caching/Caches.h"
#include "framework/core/platform/Platform.h"
#include "platform/ios/KeyStore.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/Guid.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace Pinwale::Accounts {
namespace {
using MorvaEngine::PlayerPrefs;

[[noreturn]] void ThrowStoreArgumentNull(const char* parameter) {
    managed::corlib::ThrowManaged(managed::corlib::ArgumentNullError("Value cannot be null.", parameter));
}

System::String* AccountText(const std::string& text) { return System::String::New(text); }

// 32-bit FNV-1a over the contents, in unsigned arithmetic so that the multiplication wraps. Null
// and empty arrays both give the starting value.
int32_t AccountBytesHash(ByteArray* bytes) {
    uint32_t h = 2166136261u;
    if (bytes != nullptr)
        for (uint8_t b : *bytes) h = (h ^ b) * 16777619u;
    return static_cast<int32_t>(h);
}

bool SameText(System::String* a, System::String* b) { return System::String::Equals(a, b); }

// data[i] XOR key[i mod key length]; the caller refuses an empty key.
void XorInPlace(ByteArray* data, ByteArray* key) {
    // The key repeats over longer data: with a 3-byte key, data[4] is combined with key[1]. A
    // longer key leaves its tail unused. XOR undoes itself, so the same call both masks and
    // unmasks.
    const int32_t keyLength = key->Length();
    for (int32_t i = 0; i < data->Length(); ++i) (*data)[i] = static_cast<uint8_t>((*data)[i] ^ (*key)[i % keyLength]);
}

// Gives the bytes to unmask with, or throws. Refusing an empty array here is what allows
// XorInPlace to take a remainder by the key length.
ByteArray* RandomBytesOf(RandomString* randomString, const char* what) {
    if (randomString == nullptr) managed::ThrowArgumentNull("randomString");
    ByteArray* bytes = randomString->ToBytes();
    if (bytes->Length() == 0) managed::ThrowNew<System::ArgumentException>("%s was empty", what);
    return bytes;
}

// --- the common key's place in the key store ---

std::string KeyStoreService() {
    System::String* bundle = Platform::GetBundleIdentifier();
    // Without a bundle identifier the items are filed under an empty service name. Reads, writes
    // and deletes all use this function, so they agree on the service.
    return bundle != nullptr ? bundle->ToUTF8() : std::string();
}

[[noreturn]] void ThrowKeyStoreUnreadable() {
    managed::ThrowNew<System::InvalidOperationException>("The key store could not be read");
}

// The key stored under the store key: the key store's item, else a key an earlier client kept in the
// preferences, moved into the key store (and out of the preferences once the key store holds it).
std::string ReadStoredCommonKey(System::String* storeKey) {
    // An empty result means that no key is stored. The value is returned as it was stored, in
    // base64 text.
    ios::KeyStore& store = ios::KeyStore::Default();
    const std::string service = KeyStoreService();
    const std::string account = storeKey->ToUTF8();
    std::string value;
    switch (store.Read(service, account, value)) {
        case ios::KeyStoreStatus::Success:
            return value;
        case ios::KeyStoreStatus::ItemNotFound:
            break;
        default:
            // Any other status must not pass for a missing key, or callers would act as if the
            // account had none while the key is still in the store.
            ThrowKeyStoreUnreadable();
    }
    if (!PlayerPrefs::HasKey(storeKey)) return std::string();
    value = PlayerPrefs::GetString(storeKey)->ToUTF8();
    // An empty preference counts as no key and is not moved.
    if (value.empty()) return value;
    // The preference is deleted only after the key store has accepted the key. If the write fails,
    // the key is still returned, the old copy stays, and the next read tries the move again.
    if (store.Write(service, account, value) == ios::KeyStoreStatus::Success) {
        PlayerPrefs::DeleteKey(storeKey);
        PlayerPrefs::Save();
    }
    return value;
}
}  // namespace

// --- DeviceId --------------------------------------------------------------------------------------

DeviceId* DeviceId::Resolve() {
    // The first call makes a GUID in its 36-character hyphenated form and saves it at once, so
    // later calls and later launches get the same id. An empty stored value is treated as a
    // missing one.
    System::String* key = Config::get_DeviceIdStoreKey();
    System::String* value = PlayerPrefs::GetString(key);
    if (System::String::IsNullOrEmpty(value)) {
        value = AccountText(managed::corlib::Guid::NewGuid().ToAscii('D'));
        PlayerPrefs::SetString(key, value);
        PlayerPrefs::Save();
    }
    return managed::New<DeviceId>(value);
}

// The next Resolve after this makes a new id, so the device then counts as a different one.
void DeviceId::Delete() {
    PlayerPrefs::DeleteKey(Config::get_DeviceIdStoreKey());
    PlayerPrefs::Save();
}

bool DeviceId::Equals(DeviceId* that) { return that != nullptr && SameText(value_, that->value_); }
// The cast gives null for null and for objects of another type, and the typed overload answers
// false for it. The other classes here use the same pattern.
bool DeviceId::Equals(System::Object* other) { return Equals(dynamic_cast<DeviceId*>(other)); }
int32_t DeviceId::GetHashCode() { return value_ != nullptr ? value_->GetHashCode() : 0; }
System::String* DeviceId::ToString() { return value_; }

// --- AuthCount -------------------------------------------------------------------------------------

AuthCount* AuthCount::Create(int32_t newValue) { return managed::New<AuthCount>(newValue); }

AuthCount* AuthCount::Resolve() {
    return managed::New<AuthCount>(PlayerPrefs::GetInt(Config::get_AuthCountStoreKey()));
}

// With isImmediate false the new count is set but not saved here, so it reaches the disk with a
// later Save.
void AuthCount::Store(AuthCount* authCount, bool isImmediate) {
    if (authCount == nullptr) ThrowStoreArgumentNull("authCount was null");
    PlayerPrefs::SetInt(Config::get_AuthCountStoreKey(), authCount->value_);
    if (isImmediate) PlayerPrefs::Save();
}

void AuthCount::Delete(bool isImmediate) {
    PlayerPrefs::DeleteKey(Config::get_AuthCountStoreKey());
    if (isImmediate) PlayerPrefs::Save();
}

// Leaves this object unchanged and returns a new one, which the caller must Store to keep. The
// unsigned addition makes 2,147,483,647 wrap to -2,147,483,648 instead of overflowing a signed
// integer.
AuthCount* AuthCount::Increment() { return managed::New<AuthCount>(static_cast<int32_t>(uint32_t(value_) + 1u)); }

bool AuthCount::Equals(AuthCount* that) { return that != nullptr && value_ == that->value_; }
bool AuthCount::Equals(System::Object* other) { return Equals(dynamic_cast<AuthCount*>(other)); }
int32_t AuthCount::GetHashCode() { return value_; }
System::String* AuthCount::ToString() { return AccountText(std::to_string(value_)); }

// --- CommonKey -------------------------------------------------------------------------------------

CommonKey* CommonKey::Create(System::String* authorizationKey, RandomString* randomString) {
    // The decoded array is unmasked in place below and then encoded again, since a CommonKey holds
    // base64 text and ToBytes decodes it on demand.
    ByteArray* key = managed::corlib::Managed::FromBase64String(authorizationKey);
    // An empty random string would leave the key as the server masked it (and divide by zero).
    XorInPlace(key, RandomBytesOf(randomString, "randomString"));
    return managed::New<CommonKey>(managed::corlib::Managed::ToBase64String(key));
}

// Not a pure query: it goes through ReadStoredCommonKey, so it may move an old key into the key
// store, and it throws when the key store cannot be read.
bool CommonKey::Exists(System::String* keySuffix) { return !ReadStoredCommonKey(StoreKey(keySuffix)).empty(); }

// With nothing stored this returns a CommonKey with empty text rather than null, and
// SessionKey::Create refuses such a key. Exists tells the two cases apart.
CommonKey* CommonKey::Resolve(System::String* keySuffix) {
    return managed::New<CommonKey>(AccountText(ReadStoredCommonKey(StoreKey(keySuffix))));
}

void CommonKey::Store(CommonKey* commonKey, System::String* keySuffix, bool isImmediate) {
    if (commonKey == nullptr) ThrowStoreArgumentNull("commonKey was null");
    System::String* storeKey = StoreKey(keySuffix);
    // A null value is written as an empty one, which Exists then reports as no key.
    const std::string value = commonKey->value_ != nullptr ? commonKey->value_->ToUTF8() : std::string();
    // The write comes first, so a failure throws before the preferences are touched and an older
    // copy there survives.
    if (ios::KeyStore::Default().Write(KeyStoreService(), storeKey->ToUTF8(), value) != ios::KeyStoreStatus::Success)
        managed::ThrowNew<System::InvalidOperationException>("The common key could not be written to the key store");
    // A copy an earlier client kept in the preferences goes: the key store holds the key now.
    if (PlayerPrefs::HasKey(storeKey)) {
        PlayerPrefs::DeleteKey(storeKey);
        if (isImmediate) PlayerPrefs::Save();
    }
}

void CommonKey::Delete(System::String* keySuffix, bool isImmediate) {
    System::String* storeKey = StoreKey(keySuffix);
    const ios::KeyStoreStatus status = ios::KeyStore::Default().Delete(KeyStoreService(), storeKey->ToUTF8());
    // An item that is not there is fine: the key may exist in the preferences alone, or may have
    // been deleted already.
    if (status != ios::KeyStoreStatus::Success && status != ios::KeyStoreStatus::ItemNotFound)
        managed::ThrowNew<System::InvalidOperationException>("The common key could not be deleted from the key store");
    // The old copy has to go too, or the next read would find it and move it back into the key
    // store.
    PlayerPrefs::DeleteKey(storeKey);
    if (isImmediate) PlayerPrefs::Save();
}

ByteArray* CommonKey::ToBytes() { return managed::corlib::Managed::FromBase64String(value_); }

// Each suffix gets an entry of its own, so several common keys can exist side by side; a null
// suffix gives the same entry as an empty one. Changing the prefix or the hashing would leave keys
// that are already stored out of reach.
System::String* CommonKey::StoreKey(System::String* keySuffix) {
    System::String* prefix = Config::get_CommonKeyStoreKeyPrefix();
    return HashText(keySuffix != nullptr ? System::String::Concat(prefix, keySuffix) : prefix);
}

bool CommonKey::Equals(CommonKey* that) { return that != nullptr && SameText(value_, that->value_); }
bool CommonKey::Equals(System::Object* other) { return Equals(dynamic_cast<CommonKey*>(other)); }
int32_t CommonKey::GetHashCode() { return value_ != nullptr ? value_->GetHashCode() : 0; }
System::String* CommonKey::ToString() { return value_; }

// --- SessionKey ------------------------------------------------------------------------------------

SessionKey* SessionKey::Create(System::String* xSessionKey, CommonKey* commonKey, RandomString* randomString) {
    ByteArray* key = managed::corlib::Managed::FromBase64String(xSessionKey);
    if (commonKey == nullptr) managed::ThrowArgumentNull("commonKey");
    ByteArray* common = commonKey->ToBytes();
    // This is the case of a CommonKey resolved when nothing was stored. It would otherwise become
    // a remainder by zero in XorInPlace.
    if (common->Length() == 0) managed::ThrowNew<System::ArgumentException>("commonKey was empty");
    ByteArray* random = RandomBytesOf(randomString, "randomString");
    // Both inputs have been checked by now, so the key is never left half unmasked. The two steps
    // can go in either order: 0x5A with 0x0F gives 0x55, and that with 0x30 gives 0x65, the same
    // as when 0x30 comes first.
    XorInPlace(key, common);
    XorInPlace(key, random);
    return managed::New<SessionKey>(key);
}

// The session key is kept in the application cache alone; nothing here writes it to the
// preferences or the key store.
bool SessionKey::Exists() { return ApplicationCache::get_Instance()->Contains(System::String::New(CacheKey)); }

SessionKey* SessionKey::Resolve() {
    return ApplicationCache::get_Instance()->Get<SessionKey*>(System::String::New(CacheKey));
}

void SessionKey::Store(SessionKey* sessionKey) {
    if (sessionKey == nullptr) ThrowStoreArgumentNull("sessionKey was null");
    ApplicationCache::get_Instance()->Set<SessionKey*>(System::String::New(CacheKey), sessionKey);
}

void SessionKey::Delete() { ApplicationCache::get_Instance()->Remove(System::String::New(CacheKey)); }

// Compares the contents in a time that does not depend on where the first difference is. Arrays of
// different lengths are unequal.
bool SessionKey::Equals(SessionKey* that) {
    return that != nullptr &&
           System::Security::Cryptography::CryptographicOperations::FixedTimeEquals(value_, that->value_);
}
bool SessionKey::Equals(System::Object* other) { return Equals(dynamic_cast<SessionKey*>(other)); }
// Hashes the contents, not the array's identity, so that two equal keys in separate arrays get the
// same hash.
int32_t SessionKey::GetHashCode() { return AccountBytesHash(value_); }
// The text is the complete key in base64, not a shortened or masked form.
System::String* SessionKey::ToString() { return managed::corlib::Managed::ToBase64String(value_); }

// --- RequestId -------------------------------------------------------------------------------------

void RequestId::Ctor() { value_ = AccountText(managed::corlib::Guid::NewGuid().ToAscii('N')); }

// Compares the text. Ctor draws a new GUID for every object, so two ids built separately are not
// expected to match.
bool RequestId::Equals(RequestId* that) { return that != nullptr && SameText(value_, that->value_); }
bool RequestId::Equals(System::Object* other) { return Equals(dynamic_cast<RequestId*>(other)); }
int32_t RequestId::GetHashCode() { return value_ != nullptr ? value_->GetHashCode() : 0; }
System::String* RequestId::ToString() { return value_; }

// --- RandomString ----------------------------------------------------------------------------------

RandomString* RandomString::Create(int32_t length) {
    std::u16string text;
    if (length > 0) text.reserve(static_cast<size_t>(length));
    // Bytes below 252 (7 × 36) map evenly onto the alphabet; the rest are drawn again.
    constexpr uint8_t kEvenLimit = 252;
    // A length of zero or less skips the loop and gives an empty string, which RandomBytesOf later
    // refuses as a key.
    while (static_cast<int32_t>(text.size()) < length) {
        // On average 63 of 64 bytes (252 of 256) are usable, so short strings usually need one
        // draw and longer ones go round again.
        const managed::crypto::Bytes bytes = managed::crypto::RandomBytes(64);
        // Without this check a failing source would keep the loop running forever, as the text
        // would never grow.
        if (bytes.empty())
            managed::ThrowNew<System::Security::Cryptography::CryptographicException>(
                "The cryptographic random source failed.");
        for (uint8_t b : bytes) {
            // 251 maps to index 35, the last of the alphabet. Taking 252 to 255 as well would map
            // them to indexes 0 to 3 and make those four characters more likely than the others.
            if (b >= kEvenLimit) continue;
            text.push_back(static_cast<char16_t>(Seed[b % 36]));
            if (static_cast<int32_t>(text.size()) == length) break;
        }
    }
    return managed::New<RandomString>(System::String::NewUtf16(text));
}

// Returns the UTF-8 bytes of the text itself; the text is not decoded. A null value gives an empty
// array.
ByteArray* RandomString::ToBytes() {
    return managed::corlib::Managed::GetBytes(managed::corlib::Encoding::UTF8(),
                                              value_ != nullptr ? value_ : System::String::Empty());
}

bool RandomString::Equals(System::String* randomString) {
    return randomString != nullptr && SameText(value_, randomString);
}
bool RandomString::Equals(RandomString* that) { return that != nullptr && SameText(value_, that->value_); }
bool RandomString::Equals(System::Object* other) {
    // A plain string is tried first, so a RandomString equals a string with the same text as well
    // as another RandomString.
    if (auto* text = dynamic_cast<System::String*>(other)) return Equals(text);
    return Equals(dynamic_cast<RandomString*>(other));
}
// This is the text's own hash, which keeps it in line with the equality to plain strings above.
int32_t RandomString::GetHashCode() { return value_ != nullptr ? value_->GetHashCode() : 0; }
System::String* RandomString::ToString() { return value_; }

// --- bindings --------------------------------------------------------------------------------------

namespace {
constexpr uint32_t kAccountsStatic = managed::MethodAttr::Public | managed::MethodAttr::Static;
// Used for CommonKey::StoreKey, which stays private on the managed side as well.
constexpr uint32_t kAccountsPrivateStatic = managed::MethodAttr::Private | managed::MethodAttr::Static;
}  // namespace

MORVA_BIND(DeviceId) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    // The field is bound as "value", without the C++ underscore, and as init-only, in keeping with
    // the methods above, which return new objects instead of changing one.
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Resolve, kAccountsStatic);
    MORVA_METHOD(Delete, kAccountsStatic);
    // Equals is overloaded, so each binding spells out its signature to pick one; the Object
    // version alone is marked virtual.
    MORVA_OVERLOAD(Equals, (bool(DeviceId*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(AuthCount) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Create, kAccountsStatic).Params("newValue");
    MORVA_METHOD(Resolve, kAccountsStatic);
    MORVA_METHOD(Store, kAccountsStatic).Params("authCount, isImmediate");
    MORVA_METHOD(Delete, kAccountsStatic).Params("isImmediate");
    MORVA_METHOD(Increment);
    MORVA_OVERLOAD(Equals, (bool(AuthCount*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(CommonKey) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Create, kAccountsStatic).Params("authorizationKey, randomString");
    MORVA_METHOD(Exists, kAccountsStatic).Params("keySuffix");
    MORVA_METHOD(Resolve, kAccountsStatic).Params("keySuffix");
    MORVA_METHOD(Store, kAccountsStatic).Params("commonKey, keySuffix, isImmediate");
    MORVA_METHOD(Delete, kAccountsStatic).Params("keySuffix, isImmediate");
    MORVA_METHOD(StoreKey, kAccountsPrivateStatic).Params("keySuffix");
    MORVA_METHOD(ToBytes);
    MORVA_OVERLOAD(Equals, (bool(CommonKey*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(SessionKey) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Create, kAccountsStatic).Params("xSessionKey, commonKey, randomString");
    MORVA_METHOD(Exists, kAccountsStatic);
    MORVA_METHOD(Resolve, kAccountsStatic);
    MORVA_METHOD(Store, kAccountsStatic).Params("sessionKey");
    MORVA_METHOD(Delete, kAccountsStatic);
    MORVA_METHOD(ToBytes);
    MORVA_OVERLOAD(Equals, (bool(SessionKey*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(RequestId) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    // RequestId is the one class here that binds a constructor, as its Ctor fills in the value
    // itself. The others are obtained through their static Create or Resolve.
    MORVA_CTOR();
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_OVERLOAD(Equals, (bool(RequestId*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

MORVA_BIND(RandomString) {
    using namespace managed;
    b.ClassFlags(kSealedClass);
    MORVA_FIELD_AS(value_, "value", FieldAttr::Private | FieldAttr::InitOnly);
    MORVA_METHOD(Create, kAccountsStatic).Params("length");
    MORVA_METHOD(ToBytes);
    // Three Equals overloads are bound here, because this class can also be compared with a plain
    // string.
    MORVA_OVERLOAD(Equals, (bool(System::String*))).Params("randomString");
    MORVA_OVERLOAD(Equals, (bool(RandomString*))).Params("that");
    MORVA_OVERLOAD(Equals, (bool(System::Object*)), kVirtualMethod).Params("obj");
    MORVA_METHOD(GetHashCode, kVirtualMethod);
    MORVA_METHOD(ToString, kVirtualMethod);
}

}  // namespace Pinwale::Accounts
