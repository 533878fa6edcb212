/*
 * Fetches digest, MAC and cipher objects from OpenSSL on first request and hands out the same
 * pointers from then on. Each lookup function holds its results in a function-local static, so the
 * first caller pays for the fetch and C++ makes concurrent first calls wait for it. A fetch that
 * fails is remembered as null for the life of the process, so callers have to check the pointer
 * they get. The objects are shared and not freed here, so callers must not free them either.
 */
#include "platform/managed/crypto/OpenSslContext.h"

#include <openssl/err.h>
#include <openssl/provider.h>

#include <array>

namespace managed::crypto::detail {
namespace {

// Slots follow the numeric values of HashAlgorithm, because the index is cast to the enum here and
// back in Digest. Reordering the enum is harmless, but a seventh digest needs a larger array.
struct Digests {
    std::array<EVP_MD*, 6> md{};
    Digests() {
        for (size_t i = 0; i < md.size(); ++i) {
            md[i] = EVP_MD_fetch(nullptr, DigestName(static_cast<HashAlgorithm>(i)), nullptr);
            if (!md[i] && i == static_cast<size_t>(HashAlgorithm::RIPEMD160)) {
                // Older 3.0 releases keep RIPEMD-160 in the legacy provider only.
                md[i] = EVP_MD_fetch(nullptr, "RIPEMD160", "provider=legacy");
            }
        }
        // Failed fetches leave entries in this thread's error queue, which LastError would
        // otherwise attach to an unrelated failure.
        ERR_clear_error();
    }
};

// The legacy provider (DES) in a context of its own, with the default provider beside it for the
// helpers it needs.
struct LegacyCiphers {
    OSSL_LIB_CTX* ctx = nullptr;
    EVP_CIPHER* desCbc = nullptr;
    EVP_CIPHER* desEcb = nullptr;
    LegacyCiphers() {
        ctx = OSSL_LIB_CTX_new();
        if (!ctx) return;
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(ctx, "legacy");
        OSSL_PROVIDER* base = OSSL_PROVIDER_load(ctx, "default");
        // Both providers must load, otherwise both pointers stay null and DesCipher returns null
        // for either mode.
        if (legacy && base) {
            desCbc = EVP_CIPHER_fetch(ctx, "DES-CBC", nullptr);
            desEcb = EVP_CIPHER_fetch(ctx, "DES-ECB", nullptr);
        }
        ERR_clear_error();
    }
};

struct AesCiphers {
    std::array<EVP_CIPHER*, 6> cipher{};
    AesCiphers() {
        static const char* const kNames[6] = {"AES-128-ECB", "AES-192-ECB", "AES-256-ECB",
                                              "AES-128-CBC", "AES-192-CBC", "AES-256-CBC"};
        for (size_t i = 0; i < cipher.size(); ++i) cipher[i] = EVP_CIPHER_fetch(nullptr, kNames[i], nullptr);
        ERR_clear_error();
    }
};

}  // namespace

const char* DigestName(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::MD5:
            return "MD5";
        case HashAlgorithm::RIPEMD160:
            return "RIPEMD160";
        case HashAlgorithm::SHA1:
            return "SHA1";
        case HashAlgorithm::SHA256:
            return "SHA256";
        case HashAlgorithm::SHA384:
            return "SHA384";
        case HashAlgorithm::SHA512:
            return "SHA512";
    }
    return "SHA256";
}

const EVP_MD* Digest(HashAlgorithm algorithm) {
    static const Digests digests;
    auto index = static_cast<size_t>(algorithm);
    return index < digests.md.size() ? digests.md[index] : nullptr;
}

EVP_MAC* HmacMac() {
    static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    return mac;
}

const EVP_CIPHER* DesCipher(bool cbc) {
    static const LegacyCiphers legacy;
    return cbc ? legacy.desCbc : legacy.desEcb;
}

const EVP_CIPHER* AesCipher(size_t keyBytes, bool cbc) {
    static const AesCiphers aes;
    size_t index;
    switch (keyBytes) {
        case 16:
            index = 0;
            break;
        case 24:
            index = 1;
            break;
        case 32:
            index = 2;
            break;
        default:
            return nullptr;
    }
    // ECB entries come first and CBC entries three later: a 32-byte key in CBC mode gives 2 + 3 =
    // 5, AES-256-CBC.
    return aes.cipher[index + (cbc ? 3 : 0)];
}

std::string LastError(const char* what) {
    std::string text(what);
    unsigned long code = ERR_get_error();
    // With an empty queue the result is just `what`, without a colon.
    if (code != 0) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof(buffer));
        text += ": ";
        text += buffer;
    }
    ERR_clear_error();
    return text;
}

}  // namespace managed::crypto::detail
