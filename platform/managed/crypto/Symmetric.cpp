/*
 * Encrypts and decrypts with Rijndael and DES behind one streaming interface. SymmetricAlgorithm
 * holds the settings, key and IV, and its Make checks them and picks an engine: OpenSSL for DES
 * and 16-byte Rijndael blocks, RijndaelCore for larger ones. The CryptoTransform base does the
 * buffering and padding and passes whole blocks to the engine's Process, which carries the CBC
 * chain from call to call. TransformFinalBlock ends a message and rewinds to the IV, so one
 * transform can serve several messages in turn, though not interleaved ones.
 */
#include "platform/managed/crypto/Symmetric.h"

#include <openssl/evp.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/managed/crypto/OpenSslContext.h"
#include "platform/managed/crypto/RijndaelCore.h"

namespace managed::crypto {
using detail::SetError;
namespace {

constexpr const char* kIncompleteBlock = "The input data is not a complete block.";
constexpr const char* kBadEncryptLength = "Length of the data to encrypt is invalid.";
constexpr const char* kBadPadding = "Padding is invalid and cannot be removed.";
constexpr const char* kBadKeySize = "Specified key is not a valid size for this algorithm.";
constexpr const char* kBadIVSize =
    "Specified initialization vector (IV) does not match the block size for this algorithm.";
constexpr const char* kBadBlockSize = "Specified block size is not valid for this algorithm.";
constexpr const char* kWeakDesKey = "Specified key is a known weak key for 'DES' and cannot be used.";

// The general Rijndael, for the 192- and 256-bit blocks.
class RijndaelTransform final : public CryptoTransform {
  public:
    RijndaelTransform(bool encrypt, CipherMode mode, PaddingMode padding, size_t blockBytes)
        : CryptoTransform(blockBytes, encrypt, padding), mode_(mode), block_(blockBytes) {}
    ~RijndaelTransform() override { SecureZero(chain_, sizeof(chain_)); }

    // Must succeed before any block is processed. In CBC mode `iv` must be one block long, which
    // Make has checked; in ECB mode it is empty and iv_ stays unused.
    bool Init(ByteView key, ByteView iv) {
        if (!core_.Init(key.data(), key.size(), block_)) return false;
        if (!iv.empty()) std::memcpy(iv_, iv.data(), block_);
        Restart();
        return true;
    }

  protected:
    bool Process(const uint8_t* in, uint8_t* out, size_t blocks) override {
        const size_t b = block_;
        if (mode_ == CipherMode::ECB) {
            for (size_t i = 0; i < blocks; ++i) {
                if (Encrypting()) {
                    core_.EncryptBlock(in + i * b, out + i * b);
                } else {
                    core_.DecryptBlock(in + i * b, out + i * b);
                }
            }
            return true;
        }
        // In CBC, `chain_` holds the previous ciphertext block, or the IV at the start of a
        // message. It outlives the call, so a message may arrive in pieces of any number of
        // blocks.
        uint8_t tmp[32];
        for (size_t i = 0; i < blocks; ++i) {
            const uint8_t* src = in + i * b;
            uint8_t* dst = out + i * b;
            if (Encrypting()) {
                // The XOR goes into `tmp` because `in` is const and must not be altered.
                for (size_t k = 0; k < b; ++k) tmp[k] = src[k] ^ chain_[k];
                core_.EncryptBlock(tmp, dst);
                std::memcpy(chain_, dst, b);
            } else {
                std::memcpy(tmp, src, b);  // `src` may be overwritten when in == out
                core_.DecryptBlock(src, dst);
                for (size_t k = 0; k < b; ++k) dst[k] ^= chain_[k];
                // The next block chains on this block's ciphertext, which `dst` no longer holds,
                // so the saved copy is used.
                std::memcpy(chain_, tmp, b);
            }
        }
        return true;
    }
    void Restart() override { std::memcpy(chain_, iv_, sizeof(chain_)); }

  private:
    RijndaelCore core_;
    CipherMode mode_;
    size_t block_;
    uint8_t iv_[32] = {};
    uint8_t chain_[32] = {};
};

// OpenSSL's AES (128-bit block) and DES, with OpenSSL's own padding off: padding is done above so that
// every cipher pads alike.
class EvpTransform final : public CryptoTransform {
  public:
    EvpTransform(bool encrypt, PaddingMode padding, size_t blockBytes)
        : CryptoTransform(blockBytes, encrypt, padding) {}
    ~EvpTransform() override { EVP_CIPHER_CTX_free(ctx_); }

    bool Init(const EVP_CIPHER* cipher, ByteView key, ByteView iv) {
        ctx_ = EVP_CIPHER_CTX_new();
        if (!ctx_ || EVP_CipherInit_ex(ctx_, cipher, nullptr, key.data(), iv.empty() ? nullptr : iv.data(),
                                       Encrypting() ? 1 : 0) != 1) {
            return false;
        }
        // With padding on, a decrypting context would hold back the last block, and Process would
        // see fewer bytes written than it passed in.
        EVP_CIPHER_CTX_set_padding(ctx_, 0);
        if (!iv.empty()) std::memcpy(iv_, iv.data(), iv.size());
        return true;
    }

  protected:
    bool Process(const uint8_t* in, uint8_t* out, size_t blocks) override {
        size_t total = blocks * BlockBytes();
        while (total > 0) {
            // EVP_CipherUpdate takes an int length, so large input goes through in pieces. 1 << 30
            // is a multiple of both 8 and 16, so no piece splits a block: 3 GiB takes three calls.
            int chunk = static_cast<int>(std::min<size_t>(total, size_t(1) << 30));
            int written = 0;
            if (EVP_CipherUpdate(ctx_, out, &written, in, chunk) != 1 || written != chunk) return false;
            in += chunk;
            out += chunk;
            total -= static_cast<size_t>(chunk);
        }
        return true;
    }
    // Null cipher and key keep those already set, and -1 keeps the direction; only the IV and the
    // chaining state are reset.
    void Restart() override { EVP_CipherInit_ex(ctx_, nullptr, nullptr, nullptr, iv_, -1); }

  private:
    EVP_CIPHER_CTX* ctx_ = nullptr;
    uint8_t iv_[16] = {};
};

bool IsWeakDesKey(ByteView key) {
    static const uint64_t kWeak[] = {
        0x0101010101010101ull, 0xFEFEFEFEFEFEFEFEull, 0xE0E0E0E0F1F1F1F1ull, 0x1F1F1F1F0E0E0E0Eull,
        0x01FE01FE01FE01FEull, 0xFE01FE01FE01FE01ull, 0x1FE01FE00EF10EF1ull, 0xE01FE01FF10EF10Eull,
        0x01E001E001F101F1ull, 0xE001E001F101F101ull, 0x1FFE1FFE0EFE0EFEull, 0xFE1FFE1FFE0EFE0Eull,
        0x011F011F010E010Eull, 0x1F011F010E010E01ull, 0xE0FEE0FEF1FEF1FEull, 0xFEE0FEE0FEF1FEF1ull,
    };
    if (key.size() != 8) return false;
    uint64_t value = 0;
    // DES ignores the lowest bit of each key byte, so it is cleared both here and in the table
    // entry. A key of eight FF bytes becomes eight FE bytes and matches the second entry.
    for (uint8_t byte : key) value = (value << 8) | (byte & 0xFE);  // parity bits do not count
    for (uint64_t weak : kWeak) {
        if (value == (weak & 0xFEFEFEFEFEFEFEFEull)) return true;
    }
    return false;
}

}  // namespace

CryptoTransform::~CryptoTransform() { SecureZero(held_.data(), held_.size()); }

// Appends the processed blocks to `out`, or restores its old length on failure. `input` must be
// whole blocks and must not point into `out`, since the resize may move that buffer.
bool CryptoTransform::ProcessInto(ByteView input, Bytes& out) {
    if (input.empty()) return true;
    size_t old = out.size();
    out.resize(old + input.size());
    if (!Process(input.data(), out.data() + old, input.size() / blockBytes_)) {
        out.resize(old);
        return false;
    }
    return true;
}

// Ends the message: wipes the held block and rewinds the chain, so nothing carries over into the
// next one.
void CryptoTransform::Finish() {
    SecureZero(held_.data(), held_.size());
    held_.clear();
    Restart();
}

bool CryptoTransform::TransformBlock(ByteView input, Bytes& out, std::string* error) {
    // A bad length is refused before anything changes, so the message can go on with a correct
    // call. A cipher failure below ends it.
    if (input.size() % blockBytes_ != 0) {
        SetError(error, kIncompleteBlock);
        return false;
    }
    if (input.empty()) return true;
    bool ok = true;
    if (!encrypt_ && padding_ == PaddingMode::PKCS7) {
        // The held block comes before `input` in the message, so it is decrypted first, both for
        // the output order and for the CBC chain, and before held_ is overwritten. With 16-byte
        // blocks, a first call of 32 bytes outputs 16 and holds 16; a second call of 16 outputs
        // the held block and holds the new one.
        ok = ProcessInto(held_, out);
        held_.assign(input.end() - static_cast<ptrdiff_t>(blockBytes_), input.end());
        ok = ok && ProcessInto(input.first(input.size() - blockBytes_), out);
    } else {
        ok = ProcessInto(input, out);
    }
    if (!ok) {
        SetError(error, detail::LastError("Cipher failed"));
        Finish();
    }
    return ok;
}

bool CryptoTransform::TransformFinalBlock(ByteView input, Bytes& out, std::string* error) {
    const size_t b = blockBytes_;
    if (encrypt_) {
        size_t whole = input.size() / b * b;
        size_t rest = input.size() - whole;
        // Room for the largest block, 32 bytes. lastBytes stays 0 when no extra block is needed,
        // and ProcessInto then does nothing.
        uint8_t last[32] = {};
        size_t lastBytes = 0;
        switch (padding_) {
            case PaddingMode::None:
                if (rest != 0) {
                    SetError(error, kBadEncryptLength);
                    Finish();
                    return false;
                }
                break;
            case PaddingMode::PKCS7:
                if (rest != 0) std::memcpy(last, input.data() + whole, rest);
                // Each pad byte holds the pad's length. With 16-byte blocks, 5 left-over bytes are
                // followed by 11 bytes of 0B; with none left over, a whole block of 10 hex is
                // added, so that decryption always finds a pad to remove.
                std::memset(last + rest, static_cast<int>(b - rest), b - rest);
                lastBytes = b;
                break;
            case PaddingMode::Zeros:
                // Nothing is added when the data already ends on a block boundary.
                if (rest != 0) {
                    std::memcpy(last, input.data() + whole, rest);
                    lastBytes = b;
                }
                break;
        }
        bool ok = ProcessInto(input.first(whole), out) && ProcessInto(ByteView(last, lastBytes), out);
        SecureZero(last, sizeof(last));
        if (!ok) SetError(error, detail::LastError("Cipher failed"));
        Finish();
        return ok;
    }

    if (input.size() % b != 0) {
        SetError(error, kIncompleteBlock);
        Finish();
        return false;
    }
    const size_t start = out.size();
    // The block held back by TransformBlock goes first. When `input` is empty it is the last block
    // of the message and carries the padding.
    bool ok = ProcessInto(held_, out) && ProcessInto(input, out);
    if (!ok) {
        SetError(error, detail::LastError("Cipher failed"));
        out.resize(start);
        Finish();
        return false;
    }
    // Only PKCS7 is removed: with Zeros the added zeros stay in the output, as nothing marks where
    // the data ended. A message with no blocks at all succeeds with no output.
    if (padding_ == PaddingMode::PKCS7 && out.size() > start) {
        // Checked without branching on the pad bytes, so a padding oracle learns as little as possible.
        const uint8_t* tail = out.data() + out.size() - b;
        const uint8_t n = tail[b - 1];
        // The last byte gives the pad length n, which must be from 1 to b. The loop visits the
        // whole block and compares only its last n bytes: with b = 16 and n = 3, inPad is 1 for i
        // = 13, 14 and 15.
        unsigned bad = (n == 0) | (n > b);
        for (size_t i = 0; i < b; ++i) {
            unsigned inPad = (b - i) <= n;
            bad |= inPad & (tail[i] != n);
        }
        if (bad) {
            // Covers what this call appended; plaintext returned by earlier TransformBlock calls
            // is already with the caller.
            SecureZero(out.data() + start, out.size() - start);
            out.resize(start);
            SetError(error, kBadPadding);
            Finish();
            return false;
        }
        out.resize(out.size() - n);
    }
    Finish();
    return true;
}

SymmetricAlgorithm::SymmetricAlgorithm(CipherAlgorithm algorithm, bool fixedBlock)
    : algorithm_(algorithm),
      fixedBlock_(fixedBlock),
      blockBits_(algorithm == CipherAlgorithm::DES ? 64 : 128),
      keyBits_(algorithm == CipherAlgorithm::DES ? 64 : 256) {}

SymmetricAlgorithm::~SymmetricAlgorithm() { SecureZero(key_.data(), key_.size()); }

std::unique_ptr<SymmetricAlgorithm> SymmetricAlgorithm::Create(CipherAlgorithm algorithm) {
    return std::unique_ptr<SymmetricAlgorithm>(new SymmetricAlgorithm(algorithm, false));
}

std::unique_ptr<SymmetricAlgorithm> SymmetricAlgorithm::CreateAes() {
    return std::unique_ptr<SymmetricAlgorithm>(new SymmetricAlgorithm(CipherAlgorithm::Rijndael, true));
}

bool SymmetricAlgorithm::IsLegalKeySize(int bits) const {
    if (algorithm_ == CipherAlgorithm::DES) return bits == 64;
    return bits == 128 || bits == 192 || bits == 256;
}

bool SymmetricAlgorithm::IsLegalBlockSize(int bits) const {
    if (algorithm_ == CipherAlgorithm::DES) return bits == 64;
    if (fixedBlock_) return bits == 128;
    return bits == 128 || bits == 192 || bits == 256;
}

bool SymmetricAlgorithm::SetBlockSize(int bits, std::string* error) {
    if (!IsLegalBlockSize(bits)) {
        SetError(error, kBadBlockSize);
        return false;
    }
    // An IV must be one block long, so the old one cannot serve a new size; IV() makes another
    // unless SetIV comes first. Setting the same size keeps it.
    if (bits != blockBits_) iv_.clear();
    blockBits_ = bits;
    return true;
}

bool SymmetricAlgorithm::SetKeySize(int bits, std::string* error) {
    if (!IsLegalKeySize(bits)) {
        SetError(error, kBadKeySize);
        return false;
    }
    if (bits != keyBits_) {
        SecureZero(key_.data(), key_.size());
        key_.clear();
    }
    keyBits_ = bits;
    return true;
}

bool SymmetricAlgorithm::SetKey(ByteView key, std::string* error) {
    // The limit of 64 bytes comes before the cast, which could otherwise wrap: 2^29 + 16 bytes are
    // 2^32 + 128 bits, and as an int that would read as a legal 128.
    if (key.size() > 64 || !IsLegalKeySize(static_cast<int>(key.size() * 8))) {
        SetError(error, kBadKeySize);
        return false;
    }
    SecureZero(key_.data(), key_.size());
    key_.assign(key.begin(), key.end());
    keyBits_ = static_cast<int>(key.size() * 8);
    return true;
}

bool SymmetricAlgorithm::SetIV(ByteView iv, std::string* error) {
    // The block size must be set before the IV, since the length is checked against the current
    // one.
    if (iv.size() * 8 != static_cast<size_t>(blockBits_)) {
        SetError(error, kBadIVSize);
        return false;
    }
    iv_.assign(iv.begin(), iv.end());
    return true;
}

// Draws a key of the current size, and for DES draws again while the result is weak. RandomBytes
// reports failure by an empty result, which ends the loop and leaves the old key in place.
bool SymmetricAlgorithm::GenerateKey() {
    Bytes key = RandomBytes(static_cast<size_t>(keyBits_ / 8));
    while (!key.empty() && algorithm_ == CipherAlgorithm::DES && IsWeakDesKey(key)) {
        key = RandomBytes(key.size());
    }
    if (key.empty()) return false;
    SecureZero(key_.data(), key_.size());
    key_ = std::move(key);
    return true;
}

bool SymmetricAlgorithm::GenerateIV() {
    Bytes iv = RandomBytes(static_cast<size_t>(blockBits_ / 8));
    if (iv.empty()) return false;
    iv_ = std::move(iv);
    return true;
}

// The generated key is stored, so an encryptor and a decryptor made later from this object share
// it. The result is empty if the random source failed.
const Bytes& SymmetricAlgorithm::Key() {
    if (key_.empty()) GenerateKey();
    return key_;
}

const Bytes& SymmetricAlgorithm::IV() {
    if (iv_.empty()) GenerateIV();
    return iv_;
}

// The single place where transforms are built, for stored and explicit keys alike. The transform
// takes its settings by value, so later changes to this object do not reach it.
std::unique_ptr<CryptoTransform> SymmetricAlgorithm::Make(bool encrypt, ByteView key, ByteView iv, std::string* error) {
    if (key.size() > 64 || !IsLegalKeySize(static_cast<int>(key.size() * 8))) {
        SetError(error, kBadKeySize);
        return nullptr;
    }
    const size_t blockBytes = static_cast<size_t>(blockBits_ / 8);
    if (mode_ == CipherMode::CBC && iv.size() != blockBytes) {
        SetError(error, kBadIVSize);
        return nullptr;
    }
    // ECB has no chain, so an IV of any length is accepted and dropped.
    if (mode_ == CipherMode::ECB) iv = {};
    if (algorithm_ == CipherAlgorithm::DES) {
        // SetKey takes a weak DES key without complaint; it is refused only here, when a transform
        // is asked for.
        if (IsWeakDesKey(key)) {
            SetError(error, kWeakDesKey);
            return nullptr;
        }
        const EVP_CIPHER* cipher = detail::DesCipher(mode_ == CipherMode::CBC);
        if (!cipher) {
            SetError(error, "DES is not available: OpenSSL's legacy provider could not be loaded.");
            return nullptr;
        }
        auto transform = std::make_unique<EvpTransform>(encrypt, padding_, blockBytes);
        if (!transform->Init(cipher, key, iv)) {
            SetError(error, detail::LastError("DES set-up failed"));
            return nullptr;
        }
        return transform;
    }
    // Goes by block size, not by how the object was created: plain Rijndael with a 128-bit block
    // also takes this path. Blocks of 24 and 32 bytes go on to RijndaelTransform.
    if (blockBytes == 16) {
        const EVP_CIPHER* cipher = detail::AesCipher(key.size(), mode_ == CipherMode::CBC);
        auto transform = std::make_unique<EvpTransform>(encrypt, padding_, blockBytes);
        if (!cipher || !transform->Init(cipher, key, iv)) {
            SetError(error, detail::LastError("AES set-up failed"));
            return nullptr;
        }
        return transform;
    }
    auto transform = std::make_unique<RijndaelTransform>(encrypt, mode_, padding_, blockBytes);
    if (!transform->Init(key, iv)) {
        SetError(error, kBadKeySize);
        return nullptr;
    }
    return transform;
}

std::unique_ptr<CryptoTransform> SymmetricAlgorithm::CreateEncryptor(std::string* error) {
    const Bytes& key = Key();
    // The IV is made and required in ECB mode too, although Make then drops it.
    const Bytes& iv = IV();
    if (key.empty() || iv.empty()) {
        SetError(error, "The cryptographic random source failed.");
        return nullptr;
    }
    return Make(true, key, iv, error);
}

std::unique_ptr<CryptoTransform> SymmetricAlgorithm::CreateDecryptor(std::string* error) {
    const Bytes& key = Key();
    const Bytes& iv = IV();
    if (key.empty() || iv.empty()) {
        SetError(error, "The cryptographic random source failed.");
        return nullptr;
    }
    return Make(false, key, iv, error);
}

std::unique_ptr<CryptoTransform> SymmetricAlgorithm::CreateEncryptor(ByteView key, ByteView iv, std::string* error) {
    return Make(true, key, iv, error);
}

std::unique_ptr<CryptoTransform> SymmetricAlgorithm::CreateDecryptor(ByteView key, ByteView iv, std::string* error) {
    return Make(false, key, iv, error);
}

// Treats `input` as a complete message, with a new transform starting from the stored IV. The IV
// is not written to `out`, so the caller must keep it for decryption. `input` must not point into
// `out`, which is cleared first, even when no transform could be made.
bool SymmetricAlgorithm::Encrypt(ByteView input, Bytes& out, std::string* error) {
    auto transform = CreateEncryptor(error);
    out.clear();
    return transform && transform->TransformFinalBlock(input, out, error);
}

// Needs the same key, IV, mode, padding and block size as the encryption. On failure it returns
// false with `out` empty.
bool SymmetricAlgorithm::Decrypt(ByteView input, Bytes& out, std::string* error) {
    auto transform = CreateDecryptor(error);
    out.clear();
    return transform && transform->TransformFinalBlock(input, out, error);
}

}  // namespace managed::crypto
