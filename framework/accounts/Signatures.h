#pragma once
// The keyed signatures of the account scheme and the mask data. A signature is Base64 of the ASCII
// lower-case hexadecimal HMAC (SHA-1 unless Config.HmacFactory says otherwise) of parts joined by "-":
// the login's with the common key over identity, counter and body; a signed request's with the session
// key over URI, request id and body; a signed answer's with the session key over request id and body.
// The mask data is Base64 of the random string RSA-encrypted under the server's public key (the XML
// key form; PKCS #1 v1.5 unless Config.UseRsaOaepPadding). None of these values is ever logged.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace Pinwale::Accounts {

using ByteArray = managed::Array<uint8_t>;
class AuthCount;
class CommonKey;
class RandomString;
class RequestId;
class SessionKey;

// Marks the classes that compute keyed digests (the operations below are extensions over it).
class IHashHmacSupport {
    MORVA_INTERFACE("Pinwale.Accounts", IHashHmacSupport)
  protected:
    ~IHashHmacSupport() = default;
};

class HashHmacSupport {
  public:
    // The HMAC of data under key from Config.HmacFactory, released also when hashing fails, as lower-case
    // hexadecimal. `self` is not read.
    static System::String* HashHmac(IHashHmacSupport* self, ByteArray* key, System::String* data);  // UTF-8
    static System::String* HashHmac(IHashHmacSupport* self, ByteArray* key, ByteArray* data);
};

class AuthRequestSignature : public System::Object, public IHashHmacSupport {
    MORVA_CLASS("Pinwale.Accounts", AuthRequestSignature, System::Object)
  public:
    explicit AuthRequestSignature(System::String* value) : value_(value) {}

    // Over "identity-counter-body" with the common key; the identity is the user id in decimal or the
    // device id. A missing key or counter raises NullReferenceException.
    static AuthRequestSignature* Create(CommonKey* commonKey, int32_t userId, AuthCount* authCount,
                                        System::String* requestBody);
    static AuthRequestSignature* Create(CommonKey* commonKey, System::String* deviceId, AuthCount* authCount,
                                        System::String* requestBody);
    bool Equals(AuthRequestSignature* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override { return value_; }

  private:
    static AuthRequestSignature* CreateCore(CommonKey* commonKey, System::String* identity, AuthCount* authCount,
                                            System::String* requestBody);
    System::String* value_;
};

class RequestSignature : public System::Object, public IHashHmacSupport {
    MORVA_CLASS("Pinwale.Accounts", RequestSignature, System::Object)
  public:
    explicit RequestSignature(System::String* value) : value_(value) {}

    // Over "url-requestId-body" with the session key.
    static RequestSignature* Create(SessionKey* sessionKey, System::String* url, RequestId* requestId,
                                    System::String* requestBody);
    bool Equals(RequestSignature* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override { return value_; }

  private:
    System::String* value_;
};

class ResponseSignature : public System::Object, public IHashHmacSupport {
    MORVA_CLASS("Pinwale.Accounts", ResponseSignature, System::Object)
  public:
    ResponseSignature() { Ctor(); }  // the empty text
    explicit ResponseSignature(System::String* value) { Ctor(value); }
    explicit ResponseSignature(managed::NoConstructorTag) {}
    void Ctor();
    void Ctor(System::String* value);

    // Over "requestId-responseText" with the session key.
    static ResponseSignature* Create(SessionKey* sessionKey, RequestId* requestId, System::String* responseText);
    // Exact, case-sensitive equality with a received header, in time that does not depend on where the
    // texts differ; false for none.
    bool Equals(System::String* xSignature);
    bool Equals(ResponseSignature* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override { return value_; }

  private:
    System::String* value_ = nullptr;
};

// Marks the classes that encrypt under the server's public key.
class IRsaEncryptSupport {
    MORVA_INTERFACE("Pinwale.Accounts", IRsaEncryptSupport)
  protected:
    ~IRsaEncryptSupport() = default;
};

// RSA encryption under a public key in the XML key form. The key object is made with Config.RsaKeySize
// bits (the loaded key fixes the size that counts, so the `keySize` forms ignore theirs) and released
// also on failure. A key text that is no key, or a plaintext longer than the key takes (117 bytes for
// 1024 bits with PKCS #1 v1.5), raises CryptographicException. `self` is not read.
class RsaEncryptSupport {
  public:
    static ByteArray* RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey, ByteArray* rawData);
    static ByteArray* RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey, System::String* rawString);
    static ByteArray* RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey, ByteArray* rawData,
                                 int32_t keySize);
    static ByteArray* RsaEncrypt(IRsaEncryptSupport* self, System::String* publicKey, System::String* rawString,
                                 int32_t keySize);
    static System::String* RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                    ByteArray* rawData);
    static System::String* RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                    System::String* rawString);
    static System::String* RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                    ByteArray* rawData, int32_t keySize);
    static System::String* RsaEncryptedBase64String(IRsaEncryptSupport* self, System::String* publicKey,
                                                    System::String* rawString, int32_t keySize);
};

class MaskData : public System::Object, public IRsaEncryptSupport {
    MORVA_CLASS("Pinwale.Accounts", MaskData, System::Object)
  public:
    explicit MaskData(System::String* value) : value_(value) {}

    static MaskData* Create(System::String* publicKey, RandomString* randomString);
    static MaskData* Create(System::String* publicKey, System::String* rawString);
    bool Equals(MaskData* that);
    bool Equals(System::Object* other) override;
    int32_t GetHashCode() override;
    System::String* ToString() override { return value_; }

  private:
    System::String* value_;
};

}  // namespace Pinwale::Accounts
