#pragma once
// Block ciphers of the class library: Rijndael with 128-, 192- and 256-bit blocks (AES is Rijndael with
// the 128-bit block) and DES, in CBC or ECB mode, with PKCS #7, zero or no padding.
#include <memory>
#include <string>

#include "platform/managed/crypto/Hash.h"

namespace managed::crypto {

enum class CipherAlgorithm : uint8_t { Rijndael, DES };
enum class CipherMode : uint8_t { CBC, ECB };
enum class PaddingMode : uint8_t { None, PKCS7, Zeros };

// An encryptor or decryptor with fixed settings. Whole blocks go through TransformBlock; the rest, and
// the padding, through TransformFinalBlock, after which the transform starts again from the IV.
class CryptoTransform {
  public:
    virtual ~CryptoTransform();
    size_t BlockBytes() const { return blockBytes_; }
    bool Encrypting() const { return encrypt_; }

    // `input` must be a whole number of blocks. Appends to `out`. A decryptor that removes padding keeps
    // the last block back until the final call, so the bytes appended may lag one block behind.
    bool TransformBlock(ByteView input, Bytes& out, std::string* error = nullptr);
    // Any length on encryption (padding decides what is allowed); a whole number of blocks on
    // decryption. Appends to `out`.
    bool TransformFinalBlock(ByteView input, Bytes& out, std::string* error = nullptr);

  protected:
    CryptoTransform(size_t blockBytes, bool encrypt, PaddingMode padding)
        : blockBytes_(blockBytes), encrypt_(encrypt), padding_(padding) {}
    // Whole blocks in the transform's mode, chaining across calls; `in` may equal `out`.
    virtual bool Process(const uint8_t* in, uint8_t* out, size_t blocks) = 0;
    // Back to the IV for the next message.
    virtual void Restart() = 0;

  private:
    bool ProcessInto(ByteView input, Bytes& out);
    void Finish();

    size_t blockBytes_;
    bool encrypt_;
    PaddingMode padding_;
    Bytes held_;  // decryption with padding: the last block, kept back until the final call
};

// Settings and key material, with key and IV made from the cryptographic random source when asked for
// before being set. Defaults: CBC, PKCS #7; Rijndael 128-bit block and 256-bit key; DES 64/64.
class SymmetricAlgorithm {
  public:
    static std::unique_ptr<SymmetricAlgorithm> Create(CipherAlgorithm algorithm);
    // AES: Rijndael whose block size is fixed at 128 bits.
    static std::unique_ptr<SymmetricAlgorithm> CreateAes();
    ~SymmetricAlgorithm();

    CipherAlgorithm Algorithm() const { return algorithm_; }
    int BlockSize() const { return blockBits_; }
    // Rijndael: 128, 192 or 256 (only 128 for AES); DES: 64. Drops an IV of the old size.
    bool SetBlockSize(int bits, std::string* error = nullptr);
    int KeySize() const { return keyBits_; }
    // Drops a key of the old size, so the next use makes a new random one.
    bool SetKeySize(int bits, std::string* error = nullptr);

    CipherMode Mode() const { return mode_; }
    void SetMode(CipherMode mode) { mode_ = mode; }
    PaddingMode Padding() const { return padding_; }
    void SetPadding(PaddingMode padding) { padding_ = padding; }

    // The key's length must be a legal key size; the key size follows it.
    bool SetKey(ByteView key, std::string* error = nullptr);
    // The current key, made from the random source first when none was set.
    const Bytes& Key();
    bool SetIV(ByteView iv, std::string* error = nullptr);
    const Bytes& IV();
    bool GenerateKey();
    bool GenerateIV();

    std::unique_ptr<CryptoTransform> CreateEncryptor(std::string* error = nullptr);
    std::unique_ptr<CryptoTransform> CreateDecryptor(std::string* error = nullptr);
    std::unique_ptr<CryptoTransform> CreateEncryptor(ByteView key, ByteView iv, std::string* error = nullptr);
    std::unique_ptr<CryptoTransform> CreateDecryptor(ByteView key, ByteView iv, std::string* error = nullptr);

    // One-shot helpers over the current key and IV; `out` is replaced.
    bool Encrypt(ByteView input, Bytes& out, std::string* error = nullptr);
    bool Decrypt(ByteView input, Bytes& out, std::string* error = nullptr);

    bool IsLegalKeySize(int bits) const;
    bool IsLegalBlockSize(int bits) const;

  private:
    SymmetricAlgorithm(CipherAlgorithm algorithm, bool fixedBlock);
    std::unique_ptr<CryptoTransform> Make(bool encrypt, ByteView key, ByteView iv, std::string* error);

    CipherAlgorithm algorithm_;
    bool fixedBlock_;
    int blockBits_;
    int keyBits_;
    CipherMode mode_ = CipherMode::CBC;
    PaddingMode padding_ = PaddingMode::PKCS7;
    Bytes key_;
    Bytes iv_;
};

}  // namespace managed::crypto
