/*
 * Wraps OpenSSL's digest and MAC functions, the kernel's random source and a few helpers for
 * handling secret bytes. One-shot calls take all the data at once, while HashContext and Hmac own
 * an OpenSSL context that is created, fed through Append and read by Finish, after which it can
 * take the next message. HashSize sizes the output buffers, and a result of any other length
 * counts as a failure. Errors come back as false, null or an empty buffer, with a message where
 * the caller passed a string for it.
 */
#include "platform/managed/crypto/Hash.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/random.h>

#include <cerrno>

#include "platform/managed/crypto/OpenSslContext.h"

namespace managed::crypto {
using detail::SetError;
namespace {}  // namespace

size_t HashSize(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::MD5:
            return 16;
        case HashAlgorithm::RIPEMD160:
            return 20;
        case HashAlgorithm::SHA1:
            return 20;
        case HashAlgorithm::SHA256:
            return 32;
        case HashAlgorithm::SHA384:
            return 48;
        case HashAlgorithm::SHA512:
            return 64;
    }
    // Reached only by a value outside the enumeration. There is no default case, so a compiler can
    // warn when a new enumerator is not handled above.
    return 0;
}

bool ComputeHash(HashAlgorithm algorithm, ByteView data, Bytes& out, std::string* error) {
    const EVP_MD* md = detail::Digest(algorithm);
    if (!md) {
        SetError(error, std::string("Hash algorithm not available: ") + detail::DigestName(algorithm));
        return false;
    }
    // EVP_Digest is not told how large the buffer is, so the buffer must have the full digest size
    // before the call.
    out.resize(HashSize(algorithm));
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1 || length != out.size()) {
        SetError(error, detail::LastError("Digest failed"));
        out.clear();
        return false;
    }
    return true;
}

std::unique_ptr<HashContext> HashContext::Create(HashAlgorithm algorithm, std::string* error) {
    const EVP_MD* md = detail::Digest(algorithm);
    EVP_MD_CTX* ctx = md ? EVP_MD_CTX_new() : nullptr;
    // One branch covers an unavailable digest, a failed allocation and a failed start;
    // EVP_MD_CTX_free accepts null, so the cleanup fits all three.
    if (!ctx || EVP_DigestInit_ex2(ctx, md, nullptr) != 1) {
        EVP_MD_CTX_free(ctx);
        SetError(error, detail::LastError("Hash algorithm not available"));
        return nullptr;
    }
    // The constructor is private, which rules out make_unique. From here on the HashContext owns
    // ctx and frees it in its destructor.
    return std::unique_ptr<HashContext>(new HashContext(algorithm, ctx));
}

HashContext::~HashContext() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

bool HashContext::Append(ByteView data) {
    return EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), data.data(), data.size()) == 1;
}

bool HashContext::Finish(Bytes& out) {
    auto* ctx = static_cast<EVP_MD_CTX*>(ctx_);
    out.resize(HashSize(algorithm_));
    unsigned int length = 0;
    bool ok = EVP_DigestFinal_ex(ctx, out.data(), &length) == 1 && length == out.size();
    // A null digest type restarts the context with the one it already has. The call stands before
    // "&& ok" so that it runs even when finalising failed; the other way round, the context would
    // not be restarted after an error.
    ok = EVP_DigestInit_ex2(ctx, nullptr, nullptr) == 1 && ok;
    if (!ok) out.clear();
    return ok;
}

std::unique_ptr<Hmac> Hmac::Create(HashAlgorithm algorithm, ByteView key, std::string* error) {
    EVP_MAC* mac = detail::HmacMac();
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    if (!ctx) {
        SetError(error, detail::LastError("HMAC not available"));
        return nullptr;
    }
    // The digest is chosen by name; a length of 0 tells OpenSSL to measure the string itself. The
    // cast is needed because the parameter structure takes a non-const pointer.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(detail::DigestName(algorithm)), 0),
        OSSL_PARAM_construct_end()};
    // OpenSSL refuses a null key pointer, so an empty key points at a dummy byte with length 0.
    static const unsigned char kEmpty = 0;
    const unsigned char* keyData = key.empty() ? &kEmpty : key.data();
    if (EVP_MAC_init(ctx, keyData, key.size(), params) != 1) {
        // No Hmac object exists yet to own ctx, so it has to be freed here.
        EVP_MAC_CTX_free(ctx);
        SetError(error, detail::LastError("HMAC initialisation failed"));
        return nullptr;
    }
    return std::unique_ptr<Hmac>(new Hmac(algorithm, ctx));
}

Hmac::~Hmac() { EVP_MAC_CTX_free(static_cast<EVP_MAC_CTX*>(ctx_)); }

bool Hmac::Append(ByteView data) {
    return EVP_MAC_update(static_cast<EVP_MAC_CTX*>(ctx_), data.data(), data.size()) == 1;
}

bool Hmac::Finish(Bytes& out) {
    auto* ctx = static_cast<EVP_MAC_CTX*>(ctx_);
    out.resize(HashSize(algorithm_));
    size_t length = 0;
    // Unlike the plain digest call, EVP_MAC_final is given the buffer size and reports the length
    // it wrote.
    bool ok = EVP_MAC_final(ctx, out.data(), &length, out.size()) == 1 && length == out.size();
    // Re-initialising without a key keeps the key and restarts the MAC.
    ok = EVP_MAC_init(ctx, nullptr, 0, nullptr) == 1 && ok;
    if (!ok) out.clear();
    return ok;
}

bool Hmac::Compute(HashAlgorithm algorithm, ByteView key, ByteView data, Bytes& out, std::string* error) {
    auto hmac = Create(algorithm, key, error);
    if (!hmac) return false;
    if (!hmac->Append(data) || !hmac->Finish(out)) {
        SetError(error, detail::LastError("HMAC failed"));
        return false;
    }
    return true;
}

bool FixedTimeEquals(ByteView a, ByteView b) {
    if (a.size() != b.size()) return false;
    // An empty view may hold a null pointer, so two empty inputs are settled before the comparison
    // call.
    if (a.empty()) return true;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string ToHexLower(ByteView data) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text(data.size() * 2, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        // The high four bits come first, so the byte 0xAF is written as "af".
        text[2 * i] = kDigits[data[i] >> 4];
        text[2 * i + 1] = kDigits[data[i] & 0xF];
    }
    return text;
}

bool FillRandom(std::span<uint8_t> out) {
    size_t filled = 0;
    while (filled < out.size()) {
        // getrandom may deliver fewer bytes than requested, so the loop continues from the filled
        // part until nothing is left.
        ssize_t got = getrandom(out.data() + filled, out.size() - filled, 0);
        if (got > 0) {
            filled += static_cast<size_t>(got);
        } else if (got < 0 && errno == EINTR) {
            // A signal interrupted the call before any bytes arrived; nothing was lost, so it is
            // simply tried again.
            continue;
        } else {
            // No getrandom (very old kernels or seccomp): OpenSSL's generator, seeded from the OS.
            size_t rest = out.size() - filled;
            // RAND_bytes takes its length as an int, so a larger remainder is refused instead of
            // being cut by the cast.
            if (rest > static_cast<size_t>(INT32_MAX)) return false;
            return RAND_bytes(out.data() + filled, static_cast<int>(rest)) == 1;
        }
    }
    return true;
}

Bytes RandomBytes(size_t count) {
    Bytes bytes(count);
    // On failure the buffer is emptied, so a caller cannot mistake its initial zeros for random
    // data.
    if (!FillRandom(bytes)) bytes.clear();
    return bytes;
}

void SecureZero(void* data, size_t size) {
    if (data && size) OPENSSL_cleanse(data, size);
}

}  // namespace managed::crypto
