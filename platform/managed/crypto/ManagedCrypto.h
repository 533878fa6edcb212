#pragma once
// The cryptography classes as managed code sees them, over byte arrays and strings: digests, HMACs,
// block ciphers with their transforms, RSA under an XML public key, and the random source. Failures
// raise System.Security.Cryptography.CryptographicException (argument faults the usual argument
// exceptions).
//
//   auto* hmac = managed::New<System::Security::Cryptography::HMACSHA1>(keyBytes);   // a key is required
//   managed::Array<uint8_t>* mac = hmac->ComputeHash(data);
//   auto* rj = managed::New<System::Security::Cryptography::RijndaelManaged>();
//   rj->set_BlockSize(256); rj->set_Mode(CipherMode::ECB); rj->set_Padding(PaddingMode::None);
//   managed::Array<uint8_t>* plain = rj->CreateDecryptor(key, nullptr)->TransformFinalBlock(data, 0, data->Length());
#include <cstdint>
#include <memory>

#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/crypto/Hash.h"

namespace managed::crypto {
class CryptoTransform;
class SymmetricAlgorithm;
class RsaPublicKey;
}  // namespace managed::crypto

namespace System {
class String;
namespace Security::Cryptography {

using ByteArray = managed::Array<uint8_t>;

MORVA_DECLARE_EXCEPTION("System.Security.Cryptography", CryptographicException, SystemException)

enum class CipherMode : int32_t { CBC = 1, ECB = 2 };
enum class PaddingMode : int32_t { None = 1, PKCS7 = 2, Zeros = 3 };

class HashAlgorithm : public Object {
    MORVA_CLASS("System.Security.Cryptography", HashAlgorithm, System::Object)

  public:
    ByteArray* ComputeHash(ByteArray* buffer);
    ByteArray* ComputeHash(ByteArray* buffer, int32_t offset, int32_t count);
    // The last digest computed (a copy).
    ByteArray* get_Hash() const;
    int32_t get_HashSize() const;  // bits
    void Clear() {}
    void Dispose() {}

  protected:
    explicit HashAlgorithm(managed::crypto::HashAlgorithm algorithm) : algorithm_(algorithm) {}
    virtual bool Compute(managed::crypto::ByteView data, managed::crypto::Bytes& out, std::string& error);
    managed::crypto::HashAlgorithm algorithm_;

  private:
    ByteArray* hash_ = nullptr;
};

class MD5 final : public HashAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", MD5, HashAlgorithm)

  public:
    MD5() : HashAlgorithm(managed::crypto::HashAlgorithm::MD5) {}
    static MD5* Create();
};
class SHA1 final : public HashAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", SHA1, HashAlgorithm)

  public:
    SHA1() : HashAlgorithm(managed::crypto::HashAlgorithm::SHA1) {}
    static SHA1* Create();
};
class SHA256 final : public HashAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", SHA256, HashAlgorithm)

  public:
    SHA256() : HashAlgorithm(managed::crypto::HashAlgorithm::SHA256) {}
    static SHA256* Create();
};

// HMAC over one of the digests. There is no keyless constructor: a MAC under a key made up on the
// spot could never be checked, so a null key is refused with ArgumentNullException.
class HMAC : public HashAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", HMAC, HashAlgorithm)

  public:
    ByteArray* get_Key() const;  // a copy
    void set_Key(ByteArray* key);

  protected:
    HMAC(managed::crypto::HashAlgorithm algorithm, ByteArray* key);
    bool Compute(managed::crypto::ByteView data, managed::crypto::Bytes& out, std::string& error) override;

  private:
    ByteArray* key_ = nullptr;
};

#define MORVA_DECLARE_HMAC(Name, Algorithm)                                                     \
    class Name final : public HMAC {                                                            \
        MORVA_CLASS("System.Security.Cryptography", Name, HMAC)                                 \
                                                                                                \
      public:                                                                                   \
        explicit Name(ByteArray* key) : HMAC(managed::crypto::HashAlgorithm::Algorithm, key) {} \
    };
MORVA_DECLARE_HMAC(HMACMD5, MD5)
MORVA_DECLARE_HMAC(HMACRIPEMD160, RIPEMD160)
MORVA_DECLARE_HMAC(HMACSHA1, SHA1)
MORVA_DECLARE_HMAC(HMACSHA256, SHA256)
MORVA_DECLARE_HMAC(HMACSHA384, SHA384)
MORVA_DECLARE_HMAC(HMACSHA512, SHA512)
#undef MORVA_DECLARE_HMAC

// An encryptor or decryptor (ICryptoTransform).
class CryptoTransform final : public Object {
    MORVA_CLASS("System.Security.Cryptography", CryptoTransform, System::Object)

  public:
    explicit CryptoTransform(std::unique_ptr<managed::crypto::CryptoTransform> transform);
    ~CryptoTransform();
    int32_t get_InputBlockSize() const;
    int32_t get_OutputBlockSize() const { return get_InputBlockSize(); }
    // Whole blocks into `outputBuffer` at `outputOffset`; returns the bytes written.
    int32_t TransformBlock(ByteArray* inputBuffer, int32_t inputOffset, int32_t inputCount, ByteArray* outputBuffer,
                           int32_t outputOffset);
    ByteArray* TransformFinalBlock(ByteArray* inputBuffer, int32_t inputOffset, int32_t inputCount);
    void Dispose();

  private:
    std::unique_ptr<managed::crypto::CryptoTransform> transform_;
};

// Settings and key material of a block cipher. A key or IV asked for before being set is made from
// the cryptographic random source.
class SymmetricAlgorithm : public Object {
    MORVA_CLASS("System.Security.Cryptography", SymmetricAlgorithm, System::Object)

  public:
    ~SymmetricAlgorithm();
    int32_t get_BlockSize() const;
    void set_BlockSize(int32_t bits);
    int32_t get_KeySize() const;
    void set_KeySize(int32_t bits);
    ByteArray* get_Key();  // a copy
    void set_Key(ByteArray* key);
    ByteArray* get_IV();
    void set_IV(ByteArray* iv);
    CipherMode get_Mode() const;
    void set_Mode(CipherMode mode);
    PaddingMode get_Padding() const;
    void set_Padding(PaddingMode padding);
    void GenerateKey();
    void GenerateIV();
    CryptoTransform* CreateEncryptor();
    CryptoTransform* CreateDecryptor();
    // A null IV is allowed in ECB mode only.
    CryptoTransform* CreateEncryptor(ByteArray* key, ByteArray* iv);
    CryptoTransform* CreateDecryptor(ByteArray* key, ByteArray* iv);
    void Clear() {}
    void Dispose() {}

  protected:
    explicit SymmetricAlgorithm(std::unique_ptr<managed::crypto::SymmetricAlgorithm> algorithm);

  private:
    CryptoTransform* Make(bool encrypt, ByteArray* key, ByteArray* iv, bool current);
    std::unique_ptr<managed::crypto::SymmetricAlgorithm> algorithm_;
};

// Rijndael with 128-, 192- or 256-bit blocks.
class RijndaelManaged final : public SymmetricAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", RijndaelManaged, SymmetricAlgorithm)

  public:
    RijndaelManaged();
};
// AES: Rijndael with the block fixed at 128 bits.
class AesManaged final : public SymmetricAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", AesManaged, SymmetricAlgorithm)

  public:
    AesManaged();
};
class DESCryptoServiceProvider final : public SymmetricAlgorithm {
    MORVA_CLASS("System.Security.Cryptography", DESCryptoServiceProvider, SymmetricAlgorithm)

  public:
    DESCryptoServiceProvider();
};

// RSA encryption under a public key loaded from its XML form. The client holds no key pair of its
// own, so encrypting before FromXmlString raises CryptographicException instead of making one up.
class RSACryptoServiceProvider final : public Object {
    MORVA_CLASS("System.Security.Cryptography", RSACryptoServiceProvider, System::Object)

  public:
    explicit RSACryptoServiceProvider(int32_t dwKeySize = 1024);
    ~RSACryptoServiceProvider();
    void FromXmlString(String* xmlString);
    String* ToXmlString(bool includePrivateParameters);
    // PKCS #1 v1.5 padding, or OAEP with SHA-1 when `fOAEP`.
    ByteArray* Encrypt(ByteArray* rgb, bool fOAEP);
    int32_t get_KeySize() const;
    void Clear() {}
    void Dispose() {}

  private:
    int32_t requestedKeySize_;
    std::unique_ptr<managed::crypto::RsaPublicKey> key_;
};

class RandomNumberGenerator : public Object {
    MORVA_CLASS("System.Security.Cryptography", RandomNumberGenerator, System::Object)

  public:
    static RandomNumberGenerator* Create();
    void GetBytes(ByteArray* data);
    void GetNonZeroBytes(ByteArray* data);
    void Dispose() {}
};
class RNGCryptoServiceProvider final : public RandomNumberGenerator {
    MORVA_CLASS("System.Security.Cryptography", RNGCryptoServiceProvider, RandomNumberGenerator)
};

// Comparisons of MACs and signatures that take the same time wherever the inputs differ.
struct CryptographicOperations {
    // False when either is null or the lengths differ.
    static bool FixedTimeEquals(ByteArray* left, ByteArray* right);
    // Over the UTF-16 code units of two texts (a received signature header against the expected one).
    static bool FixedTimeEquals(String* left, String* right);
};

}  // namespace Security::Cryptography
}  // namespace System

namespace managed {
// Registers the cryptography classes with the core library image; the runtime calls it at start-up.
void RegisterCryptographyClasses();
}  // namespace managed
