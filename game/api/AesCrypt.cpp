/*
 * Encrypts and decrypts byte arrays and texts with two CBC ciphers, each built anew for the call,
 * and registers the methods of both classes with the managed runtime. AesCrypt works on raw bytes
 * and checks the IV and key sizes before a cipher is made. AESHelper takes key and IV as text and
 * passes their UTF-8 bytes to the cipher as they are; its string methods wrap the byte methods,
 * with Base64 around the ciphertext. Both decrypting byte methods end in AesPaddedTo, so their
 * result is as long as the ciphertext. A null byte input counts as empty.
 */
#include "game/api/AesCrypt.h"

#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/ManagedTextTime.h"
#include "platform/managed/crypto/ManagedCrypto.h"

namespace Vantor::Common {
namespace {
namespace Crypto = System::Security::Cryptography;

// A null array fails the same way as one of the wrong length. 16 bytes is one AES block and 32
// bytes is a 256-bit key.
void AesCheckSizes(ByteArray* iv, ByteArray* key) {
    if (iv == nullptr || iv->Length() != 16) managed::ThrowNew<Crypto::CryptographicException>("Invalid IV Length");
    if (key == nullptr || key->Length() != 32) managed::ThrowNew<Crypto::CryptographicException>("Invalid Key Length");
}

// Block and key are both 256 bits, so the IV must be 32 bytes and data goes through in 32-byte
// blocks. The Zeros mode set here serves encryption; decryption replaces it on its own instance.
Crypto::SymmetricAlgorithm* AesRijndael256() {
    auto* rj = managed::New<Crypto::RijndaelManaged>();
    rj->set_BlockSize(256);
    rj->set_KeySize(256);
    rj->set_Mode(Crypto::CipherMode::CBC);
    rj->set_Padding(Crypto::PaddingMode::Zeros);
    return rj;
}

// A null text gives no bytes, just like an empty one, so callers need no check of their own.
ByteArray* AesUtf8Bytes(System::String* text) {
    return managed::corlib::Managed::GetBytes(managed::corlib::Encoding::UTF8(),
                                              text != nullptr ? text : System::String::Empty());
}

ByteArray* AesEmpty() { return ByteArray::New(0); }

// A result as long as the input, the transform's output at its start.
ByteArray* AesPaddedTo(ByteArray* plain, int32_t length) {
    // Nothing here writes past the first n bytes, so the zero tail is that of the new array. A
    // 16-byte ciphertext holding 5 bytes of text gives n = 5 and 11 zeros after them.
    auto* result = ByteArray::New(length);
    const int32_t n = plain->Length() < length ? plain->Length() : length;
    if (n > 0) std::memcpy(result->Data(), plain->Data(), size_t(n));
    return result;
}
}  // namespace

Crypto::SymmetricAlgorithm* AesCrypt::Aes256() {
    auto* aes = managed::New<Crypto::AesManaged>();
    aes->set_KeySize(256);
    aes->set_Mode(Crypto::CipherMode::CBC);
    aes->set_Padding(Crypto::PaddingMode::PKCS7);
    return aes;
}

// The IV comes from a cipher made only for this, so its length follows the AES block: the 16 bytes
// AesCheckSizes asks for.
ByteArray* AesCrypt::CreateIV() {
    auto* aes = Aes256();
    aes->GenerateIV();
    return aes->get_IV();
}

// The length follows the KeySize set in Aes256: 256 bits, or 32 bytes.
ByteArray* AesCrypt::Create256Key() {
    auto* aes = Aes256();
    aes->GenerateKey();
    return aes->get_Key();
}

ByteArray* AesCrypt::Encrypt256(ByteArray* iv, ByteArray* key, ByteArray* value) {
    AesCheckSizes(iv, key);
    if (value == nullptr) value = AesEmpty();
    // PKCS#7 adds 1 to 16 bytes: 5 bytes become 16, 16 become 32, and an empty value still gives
    // one block of 16.
    return Aes256()->CreateEncryptor(key, iv)->TransformFinalBlock(value, 0, value->Length());
}

ByteArray* AesCrypt::Decrypt256(ByteArray* iv, ByteArray* key, ByteArray* value) {
    AesCheckSizes(iv, key);
    if (value == nullptr) value = AesEmpty();
    ByteArray* plain = Aes256()->CreateDecryptor(key, iv)->TransformFinalBlock(value, 0, value->Length());
    // The transform has already taken the padding off; the zeros bring the array back to the
    // ciphertext's length, so that length does not tell where the plaintext ends.
    return AesPaddedTo(plain, value->Length());
}

System::String* AESHelper::EncryptRJ256(System::String* prm_key, System::String* prm_iv,
                                        System::String* prm_text_to_encrypt) {
    return managed::corlib::Managed::ToBase64String(
        EncryptRJ256Byte(prm_key, prm_iv, AesUtf8Bytes(prm_text_to_encrypt)));
}

ByteArray* AESHelper::EncryptRJ256Byte(System::String* prm_key, System::String* prm_iv, ByteArray* toEncrypt) {
    if (toEncrypt == nullptr) toEncrypt = AesEmpty();
    return AesRijndael256()
        ->CreateEncryptor(AesUtf8Bytes(prm_key), AesUtf8Bytes(prm_iv))
        ->TransformFinalBlock(toEncrypt, 0, toEncrypt->Length());
}

System::String* AESHelper::DecryptRJ256(System::String* prm_key, System::String* prm_iv,
                                        System::String* prm_text_to_decrypt) {
    ByteArray* plain =
        DecryptRJ256Byte(prm_key, prm_iv, managed::corlib::Managed::FromBase64String(prm_text_to_decrypt));
    return managed::corlib::Managed::GetString(managed::corlib::Encoding::UTF8(), plain);
}

ByteArray* AESHelper::DecryptRJ256Byte(System::String* prm_key, System::String* prm_iv, ByteArray* sEncrypted) {
    if (sEncrypted == nullptr) sEncrypted = AesEmpty();
    // Zero padding cannot be told from the text, so the decryptor keeps every byte.
    auto* rj = AesRijndael256();
    // Set before CreateDecryptor, which takes the cipher's settings as they are then.
    rj->set_Padding(Crypto::PaddingMode::None);
    ByteArray* plain = rj->CreateDecryptor(AesUtf8Bytes(prm_key), AesUtf8Bytes(prm_iv))
                           ->TransformFinalBlock(sEncrypted, 0, sEncrypted->Length());
    return AesPaddedTo(plain, sEncrypted->Length());
}

MORVA_BIND(AesCrypt) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Aes256, kStatic);
    MORVA_METHOD(CreateIV, kStatic);
    MORVA_METHOD(Create256Key, kStatic);
    MORVA_METHOD(Encrypt256, kStatic).Params("iv, key, value");
    MORVA_METHOD(Decrypt256, kStatic).Params("iv, key, value");
}

MORVA_BIND(AESHelper) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(EncryptRJ256, kStatic).Params("prm_key, prm_iv, prm_text_to_encrypt");
    MORVA_METHOD(EncryptRJ256Byte, kStatic).Params("prm_key, prm_iv, toEncrypt");
    MORVA_METHOD(DecryptRJ256, kStatic).Params("prm_key, prm_iv, prm_text_to_decrypt");
    MORVA_METHOD(DecryptRJ256Byte, kStatic).Params("prm_key, prm_iv, sEncrypted");
}

}  // namespace Vantor::Common
