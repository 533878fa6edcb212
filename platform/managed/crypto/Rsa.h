#pragma once
// RSA encryption under a public key given in the platform's XML key form:
// <RSAKeyValue><Modulus>…</Modulus><Exponent>…</Exponent></RSAKeyValue>, each the Base64 of the big-endian
// number. Private parts in the document are ignored: the client only ever encrypts.
#include <memory>
#include <string>
#include <string_view>

#include "platform/managed/crypto/Hash.h"

namespace managed::crypto {

enum class RsaPadding : uint8_t { Pkcs1, OaepSha1 };

class RsaPublicKey {
  public:
    // Moduli from 384 to 16384 bits; the exponent must be odd and above 1.
    static std::unique_ptr<RsaPublicKey> FromXmlString(std::string_view xml, std::string* error = nullptr);
    static std::unique_ptr<RsaPublicKey> FromParameters(ByteView modulus, ByteView exponent,
                                                        std::string* error = nullptr);
    ~RsaPublicKey();
    RsaPublicKey(const RsaPublicKey&) = delete;
    RsaPublicKey& operator=(const RsaPublicKey&) = delete;

    int KeySize() const { return bits_; }
    // The most plaintext one block carries: key bytes − 11 for PKCS #1 v1.5, − 42 for OAEP with SHA-1.
    size_t MaxPlaintext(RsaPadding padding) const;
    // Random padding, so the same plaintext encrypts differently each time. `out` is replaced with
    // exactly key-size bytes.
    bool Encrypt(ByteView plaintext, RsaPadding padding, Bytes& out, std::string* error = nullptr) const;
    std::string ToXmlString() const;

  private:
    RsaPublicKey(void* pkey, int bits, Bytes modulus, Bytes exponent)
        : pkey_(pkey), bits_(bits), modulus_(std::move(modulus)), exponent_(std::move(exponent)) {}
    void* pkey_;
    int bits_;
    Bytes modulus_;
    Bytes exponent_;
};

namespace detail {
// Base64 as the key documents carry it, without raising (the class library's Base64 raises managed
// format errors); white space is skipped.
bool DecodeBase64(std::string_view text, Bytes& out);
std::string EncodeBase64(ByteView data);
}  // namespace detail

}  // namespace managed::crypto
