/*
 * Computes an HMAC over a byte array and returns it as lower-case hexadecimal text. The named hash
 * methods differ just in the factory they pass to HashWith, which wraps it in a delegate and calls
 * the general Hash, so creation, disposal and formatting are written once.
 */
#include "framework/core/security/Hmac.h"

#include <span>

#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/ManagedCrypto.h"

namespace Pinwale {
namespace {
using System::Security::Cryptography::HMAC;
using System::Security::Cryptography::HMACMD5;
using System::Security::Cryptography::HMACRIPEMD160;
using System::Security::Cryptography::HMACSHA1;
using System::Security::Cryptography::HMACSHA256;
using System::Security::Cryptography::HMACSHA384;
using System::Security::Cryptography::HMACSHA512;

// Turns a plain function pointer into the delegate type that Hash accepts from outside callers.
System::String* HashWith(HMAC* (*factory)(Hmac::ByteArray*), Hmac::ByteArray* key, Hmac::ByteArray* data) {
    return Hmac::Hash(managed::NewDelegate<Hmac::HmacFactory>(factory), key, data);
}
}  // namespace

System::String* Hmac::Hash(HmacFactory* hmacFactory, ByteArray* key, ByteArray* data) {
    if (!hmacFactory) managed::ThrowArgumentNull("hmacFactory");
    HMAC* hmac = hmacFactory->Invoke(key);
    // A factory supplied by a caller may return null; this raises a managed exception before the
    // object is used.
    if (!hmac)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    ByteArray* digest = nullptr;
    // The exception is held back so that Dispose runs on both paths, and is thrown again
    // afterwards. The digest is read only when there was no error.
    System::Exception* error = managed::CatchManaged([&] { digest = hmac->ComputeHash(data); });
    hmac->Dispose();  // also when hashing failed
    if (error) managed::Throw(error);
    return System::String::New(
        managed::crypto::ToHexLower(std::span<const uint8_t>(digest->begin(), static_cast<size_t>(digest->Length()))));
}

System::String* Hmac::Md5Hash(ByteArray* key, ByteArray* data) { return HashWith(&Md5Factory, key, data); }
System::String* Hmac::Ripemd160Hash(ByteArray* key, ByteArray* data) { return HashWith(&Ripemd160Factory, key, data); }
System::String* Hmac::Sha1Hash(ByteArray* key, ByteArray* data) { return HashWith(&Sha1Factory, key, data); }
System::String* Hmac::Sha256Hash(ByteArray* key, ByteArray* data) { return HashWith(&Sha256Factory, key, data); }
System::String* Hmac::Sha384Hash(ByteArray* key, ByteArray* data) { return HashWith(&Sha384Factory, key, data); }
System::String* Hmac::Sha512Hash(ByteArray* key, ByteArray* data) { return HashWith(&Sha512Factory, key, data); }

// Each factory returns a new object for one call; Hash disposes of it, so a factory must not hand
// out a shared instance.
HMAC* Hmac::Md5Factory(ByteArray* key) { return managed::New<HMACMD5>(key); }
HMAC* Hmac::Ripemd160Factory(ByteArray* key) { return managed::New<HMACRIPEMD160>(key); }
HMAC* Hmac::Sha1Factory(ByteArray* key) { return managed::New<HMACSHA1>(key); }
HMAC* Hmac::Sha256Factory(ByteArray* key) { return managed::New<HMACSHA256>(key); }
HMAC* Hmac::Sha384Factory(ByteArray* key) { return managed::New<HMACSHA384>(key); }
HMAC* Hmac::Sha512Factory(ByteArray* key) { return managed::New<HMACSHA512>(key); }

}  // namespace Pinwale
