#pragma once
// The server's half of the client's account scheme: Base64, the keyed signatures (Base64 of the
// lower-case hexadecimal HMAC-SHA1 digest), the XOR masks that carry the common and session keys,
// the RSA key that opens the mask data, the system's random bytes for secrets and the seed's derived bytes.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace MorvaSampleServer {

std::string Base64Encode(std::string_view bytes);
// Strict standard Base64 with "=" padding and no white space; false for anything else.
bool Base64Decode(std::string_view text, std::string& bytes);

std::string HexLower(std::string_view bytes);

// The signature of the account scheme over text, keyed with key: Base64 of the ASCII bytes of the
// lower-case hexadecimal HMAC-SHA1 digest (56 characters).
std::string SchemeSignature(std::string_view key, std::string_view text);

// Equality that takes the same time wherever the texts differ (signatures, passwords).
bool ConstantTimeEquals(std::string_view a, std::string_view b);

// data[i] XOR key[i mod key length]; key must not be empty.
std::string XorMask(std::string_view data, std::string_view key);

// length bytes derived from the seed for one purpose (HMAC-SHA256 of the label in counter mode): what is drawn, never
// a secret but under the test-only fixed keys.
std::string DerivedSecret(std::string_view seed, std::string_view label, size_t length);

// length bytes of the system's random source; throws when it fails (no secret is made from anything weaker).
std::string RandomBytes(size_t length);

// SHA-256 of the bytes (32 bytes).
std::string Sha256(std::string_view bytes);

// AES-256-CBC with PKCS#7 padding, as the client encrypts the outside-account secrets with the session
// key; false for a key other than 32 bytes, an IV other than 16, or a ciphertext that does not open.
bool AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher, std::string& plain);
// The same cipher the other way, as the server hands the client's linked Game Center id back; false for a key other
// than 32 bytes or an IV other than 16.
bool AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain, std::string& cipher);

// MD5 of a file's bytes as 32 lower-case hexadecimal digits; false when it cannot be read.
bool FileMd5Hex(const std::string& path, std::string& hex);

// The store's public key (Ed25519, PEM) that receipts are verified with, as a real store's servers publish theirs.
// It is read from its file when first needed (the store's set-up may make it after the server starts) and kept.
class StoreReceiptKey {
  public:
    StoreReceiptKey();
    ~StoreReceiptKey();
    StoreReceiptKey(const StoreReceiptKey&) = delete;
    StoreReceiptKey& operator=(const StoreReceiptKey&) = delete;

    void SetPath(std::string path) { path_ = std::move(path); }
    const std::string& Path() const { return path_; }
    // Whether the signature (Base64) is the key's over text; false without a key.
    bool Verify(std::string_view text, std::string_view signature);

  private:
    bool Load();
    struct Key;
    std::unique_ptr<Key> key_;
    std::string path_;
};

// The RSA private key that opens the client's mask data (PKCS#1 v1.5 padding, the client's default).
class MaskKey {
  public:
    MaskKey();
    ~MaskKey();
    MaskKey(const MaskKey&) = delete;
    MaskKey& operator=(const MaskKey&) = delete;

    bool LoadPem(const std::string& path);
    bool IsLoaded() const;
    // The plaintext of Base64 mask data; false when it is not Base64 or does not decrypt.
    bool Open(std::string_view maskData, std::string& plain) const;

  private:
    struct Key;
    std::unique_ptr<Key> key_;
};

}  // namespace MorvaSampleServer
