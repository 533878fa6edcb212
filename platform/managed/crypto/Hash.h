#pragma once
// Digests, keyed digests (HMAC), constant-time comparison and the cryptographic random source of the
// class library. Failures come back as false with a message for the managed layer to raise.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace managed::crypto {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

enum class HashAlgorithm : uint8_t { MD5, RIPEMD160, SHA1, SHA256, SHA384, SHA512 };

// Digest length in bytes (16, 20, 20, 32, 48, 64).
size_t HashSize(HashAlgorithm algorithm);

// One-shot digest of `data` into `out` (replaced).
bool ComputeHash(HashAlgorithm algorithm, ByteView data, Bytes& out, std::string* error = nullptr);

// Incremental digest for data that arrives in pieces (files, streams).
class HashContext {
  public:
    static std::unique_ptr<HashContext> Create(HashAlgorithm algorithm, std::string* error = nullptr);
    ~HashContext();
    HashContext(const HashContext&) = delete;
    HashContext& operator=(const HashContext&) = delete;

    bool Append(ByteView data);
    // Writes the digest and starts over, so the context can be reused.
    bool Finish(Bytes& out);
    HashAlgorithm Algorithm() const { return algorithm_; }

  private:
    HashContext(HashAlgorithm algorithm, void* ctx) : algorithm_(algorithm), ctx_(ctx) {}
    HashAlgorithm algorithm_;
    void* ctx_;
};

// HMAC (RFC 2104). A key is always required: there is deliberately no keyless form that would make up a
// random key, since a MAC under a key nobody knows cannot be checked. An empty key is an ordinary key.
class Hmac {
  public:
    static std::unique_ptr<Hmac> Create(HashAlgorithm algorithm, ByteView key, std::string* error = nullptr);
    ~Hmac();
    Hmac(const Hmac&) = delete;
    Hmac& operator=(const Hmac&) = delete;

    bool Append(ByteView data);
    // Writes the MAC and restarts under the same key.
    bool Finish(Bytes& out);
    HashAlgorithm Algorithm() const { return algorithm_; }

    static bool Compute(HashAlgorithm algorithm, ByteView key, ByteView data, Bytes& out, std::string* error = nullptr);

  private:
    Hmac(HashAlgorithm algorithm, void* ctx) : algorithm_(algorithm), ctx_(ctx) {}
    HashAlgorithm algorithm_;
    void* ctx_;
};

// Compares without an early exit, so the time taken does not reveal where a forged MAC or signature
// first differs. Lengths are not secret: different lengths are unequal at once.
bool FixedTimeEquals(ByteView a, ByteView b);
// The same over texts (signature headers travel as Base64 or hexadecimal text).
inline bool FixedTimeEquals(std::string_view a, std::string_view b) { return FixedTimeEquals(AsBytes(a), AsBytes(b)); }

// Lower-case hexadecimal, two digits per byte, no separators.
std::string ToHexLower(ByteView data);

// Fills `out` from the kernel's cryptographic source; false only when no such source answers.
bool FillRandom(std::span<uint8_t> out);
// `count` cryptographically random bytes; empty when the source failed (and count > 0).
Bytes RandomBytes(size_t count);

// Overwrites secret bytes in a way the optimiser keeps.
void SecureZero(void* data, size_t size);

}  // namespace managed::crypto
