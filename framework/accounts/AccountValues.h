#pragma once
// The values of the account scheme, each holding one value, never changed after construction and
// compared by value: the device id and the login counter (preferences), the common key (the key
// store), the session key (the application cache, memory only), the request id and the random string
// (per request). None of them is ever logged. Main thread, except where a class says otherwise.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace Pinwale::Accounts {

using ByteArray = managed::Array<uint8_t>;
class RandomString;

class DeviceId : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", DeviceId, System::Object)
  public:
    explicit DeviceId(System::String* value) : value_(value) {}

    // The stored id; on first use a new random GUID (8-4-4-4-12 lower-case digits), stored and saved.
    static DeviceId* Resolve();
    static void Delete();  // saved at once

    bool Equals(DeviceId* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;

  private:
    System::String* value_;
};

class AuthCount : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", AuthCount, System::Object)
  public:
    explicit AuthCount(int32_t value) : value_(value) {}

    static AuthCount* Create(int32_t newValue);  // not stored
    static AuthCount* Resolve();                 // 0 when none is stored
    // ArgumentNullException "authCount was null" for none (nothing stored).
    static void Store(AuthCount* authCount, bool isImmediate);
    static void Delete(bool isImmediate);
    // value + 1; this counter and the store stay as they are.
    AuthCount* Increment();
    int32_t get_Value() const { return value_; }

    bool Equals(AuthCount* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;  // decimal

  private:
    int32_t value_;
};

// The key shared with the server since account creation, the account's lasting secret: it lives in the
// key store (service: the bundle identifier, account: the store key of its suffix), never in the
// preferences. A key an earlier client left in the preferences under the same store key moves into the
// key store on first use. A key store that cannot be read raises InvalidOperationException rather than
// passing for an installation without an account.
class CommonKey : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", CommonKey, System::Object)
  public:
    explicit CommonKey(System::String* value) : value_(value) {}

    // The server's masked key (Base64) unmasked with the request's random string: byte i XOR random
    // byte (i mod its length). FormatException for text that is not Base64; ArgumentException for an
    // empty random string.
    static CommonKey* Create(System::String* authorizationKey, RandomString* randomString);
    static bool Exists(System::String* keySuffix);         // a non-empty key is stored
    static CommonKey* Resolve(System::String* keySuffix);  // the empty key when none is stored
    // ArgumentNullException "commonKey was null" for none. The key store writes at once whatever
    // `isImmediate` says; a write it refuses raises InvalidOperationException.
    static void Store(CommonKey* commonKey, System::String* keySuffix, bool isImmediate);
    static void Delete(System::String* keySuffix, bool isImmediate);

    ByteArray* ToBytes();  // FormatException when the text is not Base64

    bool Equals(CommonKey* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;  // the Base64 text

  private:
    static System::String* StoreKey(System::String* keySuffix);
    System::String* value_;
};

// The key of the current login, in the application cache only: lost when the application ends.
class SessionKey : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", SessionKey, System::Object)
  public:
    static constexpr const char* CacheKey = "Pinwale.Accounts.SessionKey";

    explicit SessionKey(ByteArray* value) : value_(value) {}

    // The login answer's masked key: each byte XOR the common key's byte (i mod its length), then XOR
    // the login's random string's byte (i mod its length). FormatException for text that is not
    // Base64; ArgumentException for an empty common key or random string.
    static SessionKey* Create(System::String* xSessionKey, CommonKey* commonKey, RandomString* randomString);
    static bool Exists();
    static SessionKey* Resolve();  // none before the first login of the run
    // ArgumentNullException "sessionKey was null" for none.
    static void Store(SessionKey* sessionKey);
    static void Delete();

    ByteArray* ToBytes() { return value_; }  // the stored array itself

    bool Equals(SessionKey* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;  // Base64

  private:
    ByteArray* value_;
};

class RequestId : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", RequestId, System::Object)
  public:
    // A new random GUID as 32 lower-case hexadecimal digits.
    RequestId() { Ctor(); }
    // An id known beforehand (a request being checked again, fuzzing); not a managed constructor.
    explicit RequestId(System::String* value) : value_(value) {}
    explicit RequestId(managed::NoConstructorTag) {}
    void Ctor();

    bool Equals(RequestId* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;

  private:
    System::String* value_ = nullptr;
};

// The client's secret for one exchange: it unmasks the keys the server hands over, so it is drawn from
// the kernel's random source, uniformly over the 36 characters of Seed. Any thread.
class RandomString : public System::Object {
    MORVA_CLASS("Pinwale.Accounts", RandomString, System::Object)
  public:
    static constexpr const char* Seed = "0123456789abcdefghijklmnopqrstuvwxyz";

    explicit RandomString(System::String* value) : value_(value) {}

    // `length` characters of Seed (none for 0 or less).
    static RandomString* Create(int32_t length);
    ByteArray* ToBytes();  // UTF-8: one byte per character

    bool Equals(System::String* randomString);
    bool Equals(RandomString* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override;

  private:
    System::String* value_;
};

}  // namespace Pinwale::Accounts
