#pragma once
// Keyed digests (HMAC, RFC 2104) of byte arrays as lower-case hexadecimal text. A key is always
// required: a null key fails with ArgumentNullException, since a code made under a key nobody knows
// could never be checked. An empty key is an ordinary key.

#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Array.h"

namespace System {
class String;
namespace Security::Cryptography {
class HMAC;
}
}  // namespace System

namespace Pinwale {

class Hmac {
  public:
    using ByteArray = managed::Array<uint8_t>;
    // Makes an HMAC object keyed with its argument.
    using HmacFactory = Func<ByteArray*, System::Security::Cryptography::HMAC*>;

    // The HMAC of the whole of `data` under `key`, made by `hmacFactory`, two digits per byte.
    static System::String* Hash(HmacFactory* hmacFactory, ByteArray* key, ByteArray* data);
    static System::String* Md5Hash(ByteArray* key, ByteArray* data);        // 32 digits
    static System::String* Ripemd160Hash(ByteArray* key, ByteArray* data);  // 40
    static System::String* Sha1Hash(ByteArray* key, ByteArray* data);       // 40
    static System::String* Sha256Hash(ByteArray* key, ByteArray* data);     // 64
    static System::String* Sha384Hash(ByteArray* key, ByteArray* data);     // 96
    static System::String* Sha512Hash(ByteArray* key, ByteArray* data);     // 128

  private:
    static System::Security::Cryptography::HMAC* Md5Factory(ByteArray* key);
    static System::Security::Cryptography::HMAC* Ripemd160Factory(ByteArray* key);
    static System::Security::Cryptography::HMAC* Sha1Factory(ByteArray* key);
    static System::Security::Cryptography::HMAC* Sha256Factory(ByteArray* key);
    static System::Security::Cryptography::HMAC* Sha384Factory(ByteArray* key);
    static System::Security::Cryptography::HMAC* Sha512Factory(ByteArray* key);
};

}  // namespace Pinwale
