#include "tools/sample-server/AccountCrypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace MorvaSampleServer {

std::string Base64Encode(std::string_view bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return out;
}

bool Base64Decode(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool alphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        // Padding only in the last two places, and nothing but padding after it.
        const bool padding = c == '=' && i + 2 >= text.size() && (i + 1 == text.size() || text[i + 1] == '=');
        if (!alphabet && !padding) return false;
    }
    if (text.empty()) return true;
    std::string out(text.size() / 4 * 3, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) return false;
    size_t size = static_cast<size_t>(length);
    // EVP_DecodeBlock counts the padding as zero bytes.
    if (text.back() == '=') --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
    out.resize(size);
    bytes = std::move(out);
    return true;
}

std::string HexLower(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::string SchemeSignature(std::string_view key, std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // HMAC takes a non-null key pointer even for an empty key.
    static const char kEmpty = 0;
    HMAC(EVP_sha1(), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    return Base64Encode(HexLower(std::string_view(reinterpret_cast<const char*>(digest), length)));
}

bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return a.empty() || CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string XorMask(std::string_view data, std::string_view key) {
    std::string out(data);
    if (key.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

std::string DerivedSecret(std::string_view seed, std::string_view label, size_t length) {
    std::string out;
    for (uint32_t block = 0; out.size() < length; ++block) {
        std::string message(label);
        message.push_back('\0');
        for (int shift = 24; shift >= 0; shift -= 8) message.push_back(static_cast<char>(block >> shift));
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        static const char kEmpty = 0;
        HMAC(EVP_sha256(), seed.empty() ? &kEmpty : seed.data(), static_cast<int>(seed.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
        out.append(reinterpret_cast<const char*>(digest), size);
    }
    out.resize(length);
    return out;
}

std::string RandomBytes(size_t length) {
    std::string out(length, '\0');
    if (length > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(length)) != 1)
        throw std::runtime_error("the system's random source failed");
    return out;
}

std::string Sha256(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

bool AesCbcDecrypt(std::string_view key, std::string_view iv, std::string_view cipher, std::string& plain) {
    plain.clear();
    if (key.size() != 32 || iv.size() != 16 || cipher.empty() || cipher.size() % 16 != 0) return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) return false;
    std::string out(cipher.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    const bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()),
                          static_cast<int>(cipher.size())) == 1 &&
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    out.resize(static_cast<size_t>(written + tail));
    plain = std::move(out);
    return true;
}

bool AesCbcEncrypt(std::string_view key, std::string_view iv, std::string_view plain, std::string& cipher) {
    cipher.clear();
    if (key.size() != 32 || iv.size() != 16) return false;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    if (ctx == nullptr) return false;
    std::string out(plain.size() + 16, '\0');
    int written = 0;
    int tail = 0;
    const bool ok =
        EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
        EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return false;
    out.resize(static_cast<size_t>(written + tail));
    cipher = std::move(out);
    return true;
}

bool FileMd5Hex(const std::string& path, std::string& hex) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    bool ok = md && EVP_DigestInit_ex(md, EVP_md5(), nullptr) == 1;
    std::vector<unsigned char> buffer(1 << 16);
    while (ok) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
        if (n > 0) ok = EVP_DigestUpdate(md, buffer.data(), n) == 1;
        if (n < buffer.size()) {
            ok = ok && !std::ferror(file);
            break;
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    ok = ok && EVP_DigestFinal_ex(md, digest, &length) == 1;
    EVP_MD_CTX_free(md);
    std::fclose(file);
    if (ok) hex = HexLower(std::string_view(reinterpret_cast<const char*>(digest), length));
    return ok;
}

struct StoreReceiptKey::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

StoreReceiptKey::StoreReceiptKey() = default;
StoreReceiptKey::~StoreReceiptKey() = default;

bool StoreReceiptKey::Load() {
    if (key_) return true;
    if (path_.empty()) return false;
    FILE* file = std::fopen(path_.c_str(), "rb");
    if (!file) return false;
    EVP_PKEY* pkey = PEM_read_PUBKEY(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!pkey || EVP_PKEY_get_base_id(pkey) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(pkey);
        return false;
    }
    key_ = std::make_unique<Key>();
    key_->pkey = pkey;
    return true;
}

bool StoreReceiptKey::Verify(std::string_view text, std::string_view signature) {
    std::string bytes;
    if (!Load() || !Base64Decode(signature, bytes) || bytes.size() != 64) return false;
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    const bool ok = md && EVP_DigestVerifyInit(md, nullptr, nullptr, nullptr, key_->pkey) == 1 &&
                    EVP_DigestVerify(md, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                     reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1;
    EVP_MD_CTX_free(md);
    return ok;
}

struct MaskKey::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

MaskKey::MaskKey() = default;
MaskKey::~MaskKey() = default;

bool MaskKey::LoadPem(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    EVP_PKEY* pkey = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    if (!pkey || EVP_PKEY_get_base_id(pkey) != EVP_PKEY_RSA) {
        EVP_PKEY_free(pkey);
        return false;
    }
    key_ = std::make_unique<Key>();
    key_->pkey = pkey;
    return true;
}

bool MaskKey::IsLoaded() const { return key_ != nullptr; }

bool MaskKey::Open(std::string_view maskData, std::string& plain) const {
    plain.clear();
    std::string cipher;
    if (!key_ || !Base64Decode(maskData, cipher) || cipher.empty()) return false;
    // One RSA block exactly: the client encrypts a 32-character text.
    if (cipher.size() != static_cast<size_t>(EVP_PKEY_get_size(key_->pkey))) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key_->pkey, nullptr);
    bool ok = ctx && EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
    size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
    ok = ok && EVP_PKEY_decrypt(ctx, nullptr, &length, in, cipher.size()) == 1;
    std::string out(length, '\0');
    ok = ok && EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length, in, cipher.size()) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    out.resize(length);
    plain = std::move(out);
    return true;
}

}  // namespace MorvaSampleServer
