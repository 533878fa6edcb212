#pragma once
// The session-key ciphers of the server requests: AES-256 in CBC mode with PKCS#7 padding and a fresh
// 16-byte IV per message (AesCrypt), and Rijndael with 256-bit blocks and zero padding over text keys
// (AESHelper). Keys and IVs come from the kernel's random source. No shared state: any thread.
#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System::Security::Cryptography {
class SymmetricAlgorithm;
}

namespace Vantor::Common {

using ByteArray = managed::Array<uint8_t>;

class AesCrypt : public System::Object {
    MORVA_CLASS("Vantor.Common", AesCrypt, System::Object)
  public:
    static System::Security::Cryptography::SymmetricAlgorithm* Aes256();
    static ByteArray* CreateIV();
    static ByteArray* Create256Key();
    // CryptographicException "Invalid IV Length" (checked first), then "Invalid Key Length".
    static ByteArray* Encrypt256(ByteArray* iv, ByteArray* key, ByteArray* value);
    // As long as the ciphertext: the plaintext, then zero bytes.
    static ByteArray* Decrypt256(ByteArray* iv, ByteArray* key, ByteArray* value);
};

class AESHelper : public System::Object {
    MORVA_CLASS("Vantor.Common", AESHelper, System::Object)
  public:
    static System::String* EncryptRJ256(System::String* prm_key, System::String* prm_iv,
                                        System::String* prm_text_to_encrypt);
    static ByteArray* EncryptRJ256Byte(System::String* prm_key, System::String* prm_iv, ByteArray* toEncrypt);
    // The zero padding stays in the text.
    static System::String* DecryptRJ256(System::String* prm_key, System::String* prm_iv,
                                        System::String* prm_text_to_decrypt);
    static ByteArray* DecryptRJ256Byte(System::String* prm_key, System::String* prm_iv, ByteArray* sEncrypted);
};

}  // namespace Vantor::Common
