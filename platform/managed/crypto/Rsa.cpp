/*
 * Turns an RSAKeyValue document, or a raw modulus and exponent, into an OpenSSL public key and
 * encrypts single messages under it. FromXmlString decodes the two Base64 fields and hands them to
 * FromParameters, where both routes meet and the size and parity checks are made. The finished
 * object owns the EVP_PKEY and keeps the trimmed big-endian numbers beside it, so ToXmlString can
 * write them back without asking OpenSSL. Failures come back as null or false, with a message
 * through `error`.
 */
#include "platform/managed/crypto/Rsa.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <pugixml.hpp>

#include "platform/managed/crypto/OpenSslContext.h"

namespace managed::crypto {
using detail::SetError;
namespace {

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Stops before the last byte, so a number made only of zeros keeps one: 00 00 gives 1, and 00 C1
// gives 1 as well.
size_t SkipLeadingZeros(ByteView v) {
    size_t i = 0;
    while (i + 1 < v.size() && v[i] == 0) ++i;
    return i;
}

}  // namespace

namespace detail {

// Collects four 6-bit digits in `acc` and splits the 24 bits into three bytes. "AQAB" has the
// digits 0, 16, 0, 1, so acc is 0x010001 and the bytes are 01 00 01. Empty text succeeds with no
// bytes; on failure `out` may hold the groups decoded so far.
bool DecodeBase64(std::string_view text, Bytes& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int count = 0;
    int padding = 0;
    bool finished = false;
    for (char c : text) {
        if (IsSpace(c)) continue;
        if (finished) return false;  // only white space may follow the padded group
        if (c == '=') {
            ++padding;
            if (padding > 2) return false;
            // Padding counts as a zero digit, so the group still reaches four and the shifts below
            // stay the same. "AQ==" gives acc 0x010000, of which only the top byte is kept.
            ++count;
            acc <<= 6;
        } else {
            int v = Base64Value(c);
            if (v < 0 || padding > 0) return false;  // nothing but padding after the first "="
            acc = (acc << 6) | static_cast<uint32_t>(v);
            ++count;
        }
        if (count == 4) {
            out.push_back(static_cast<uint8_t>(acc >> 16));
            if (padding < 2) out.push_back(static_cast<uint8_t>(acc >> 8));
            if (padding < 1) out.push_back(static_cast<uint8_t>(acc));
            acc = 0;
            count = 0;
            finished = padding > 0;
        }
    }
    // A group left open, as in "AQA" without its "=", makes the text invalid.
    return count == 0;
}

std::string EncodeBase64(ByteView data) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t v = (uint32_t(data[i]) << 16) | (uint32_t(data[i + 1]) << 8) | data[i + 2];
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += kAlphabet[(v >> 6) & 63];
        text += kAlphabet[v & 63];
    }
    // One or two bytes are left. They sit at the top of the 24 bits, as in a full group: the
    // single byte 01 gives the digits 0 and 16, hence "AQ==".
    if (i < data.size()) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (i + 1 < data.size()) v |= uint32_t(data[i + 1]) << 8;
        text += kAlphabet[v >> 18];
        text += kAlphabet[(v >> 12) & 63];
        text += i + 1 < data.size() ? kAlphabet[(v >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

}  // namespace detail

std::unique_ptr<RsaPublicKey> RsaPublicKey::FromXmlString(std::string_view xml, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        SetError(error, std::string("The RSA key is not well-formed XML: ") + parsed.description());
        return nullptr;
    }
    pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "RSAKeyValue") {
        SetError(error, "The RSA key's root element is not RSAKeyValue.");
        return nullptr;
    }
    pugi::xml_node modulusNode = root.child("Modulus");
    pugi::xml_node exponentNode = root.child("Exponent");
    if (!modulusNode || !exponentNode) {
        SetError(error, "The RSA key lacks its Modulus or Exponent.");
        return nullptr;
    }
    Bytes modulus, exponent;
    // An empty element decodes to no bytes and passes here; FromParameters then refuses it by
    // size.
    if (!detail::DecodeBase64(modulusNode.child_value(), modulus) ||
        !detail::DecodeBase64(exponentNode.child_value(), exponent)) {
        SetError(error, "The RSA key's Modulus or Exponent is not valid Base64.");
        return nullptr;
    }
    return FromParameters(modulus, exponent, error);
}

std::unique_ptr<RsaPublicKey> RsaPublicKey::FromParameters(ByteView modulusIn, ByteView exponentIn,
                                                           std::string* error) {
    // Leading zeros go first, so the size limits apply to the number itself and a sign byte in
    // front of the modulus does no harm.
    ByteView modulus = modulusIn.subspan(modulusIn.empty() ? 0 : SkipLeadingZeros(modulusIn));
    ByteView exponent = exponentIn.subspan(exponentIn.empty() ? 0 : SkipLeadingZeros(exponentIn));
    // 2048 bytes match the 16384-bit ceiling below and keep the casts to int in range.
    if (modulus.empty() || modulus.size() > 2048 || exponent.empty() || exponent.size() > 8) {
        SetError(error, "The RSA key's size is not supported.");
        return nullptr;
    }
    BIGNUM* n = BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr);
    BIGNUM* e = BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr);
    const int bits = n ? BN_num_bits(n) : 0;
    std::unique_ptr<RsaPublicKey> key;
    if (!n || !e) {
        SetError(error, detail::LastError("RSA key import failed"));
    } else if (bits < 384 || bits > 16384 || !BN_is_odd(n)) {
        SetError(error, "The RSA key's size is not supported.");
    } else if (!BN_is_odd(e) || BN_is_one(e)) {
        SetError(error, "The RSA key's exponent is not valid.");
    } else {
        OSSL_PARAM_BLD* builder = OSSL_PARAM_BLD_new();
        OSSL_PARAM* params = nullptr;
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
        EVP_PKEY* pkey = nullptr;
        // The builder refers to `n` and `e` until OSSL_PARAM_BLD_to_param has run, so both are
        // freed only at the end of the function. The chain stops at the first failure, leaving
        // later pointers null, which the free calls accept.
        if (builder && ctx && OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_N, n) &&
            OSSL_PARAM_BLD_push_BN(builder, OSSL_PKEY_PARAM_RSA_E, e) &&
            (params = OSSL_PARAM_BLD_to_param(builder)) != nullptr && EVP_PKEY_fromdata_init(ctx) == 1 &&
            EVP_PKEY_fromdata(ctx, &pkey, EVP_PKEY_PUBLIC_KEY, params) == 1) {
            // The new object takes over `pkey`, and its destructor frees it.
            key.reset(new RsaPublicKey(pkey, bits, Bytes(modulus.begin(), modulus.end()),
                                       Bytes(exponent.begin(), exponent.end())));
        } else {
            SetError(error, detail::LastError("RSA key import failed"));
        }
        OSSL_PARAM_free(params);
        OSSL_PARAM_BLD_free(builder);
        EVP_PKEY_CTX_free(ctx);
    }
    BN_free(n);
    BN_free(e);
    return key;
}

RsaPublicKey::~RsaPublicKey() { EVP_PKEY_free(static_cast<EVP_PKEY*>(pkey_)); }

size_t RsaPublicKey::MaxPlaintext(RsaPadding padding) const {
    // Rounds up to whole bytes. A 2048-bit key has k = 256 and carries 245 bytes with PKCS #1 or
    // 214 with OAEP; a 384-bit key carries 37 or 6.
    const size_t k = static_cast<size_t>((bits_ + 7) / 8);
    const size_t overhead = padding == RsaPadding::Pkcs1 ? 11 : 2 * 20 + 2;
    return k > overhead ? k - overhead : 0;
}

bool RsaPublicKey::Encrypt(ByteView plaintext, RsaPadding padding, Bytes& out, std::string* error) const {
    out.clear();
    if (plaintext.size() > MaxPlaintext(padding)) {
        SetError(error, "The data to encrypt is too long for the RSA key.");
        return false;
    }
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, static_cast<EVP_PKEY*>(pkey_), nullptr);
    bool ok = ctx && EVP_PKEY_encrypt_init(ctx) == 1;
    if (ok && padding == RsaPadding::OaepSha1) {
        // The padding mode must be set before the two hash names, which OpenSSL accepts only once
        // OAEP is chosen.
        ok = EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_OAEP_PADDING) == 1 &&
             EVP_PKEY_CTX_set_rsa_oaep_md_name(ctx, "SHA1", nullptr) == 1 &&
             EVP_PKEY_CTX_set_rsa_mgf1_md_name(ctx, "SHA1", nullptr) == 1;
    } else if (ok) {
        ok = EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1;
    }
    size_t length = 0;
    // OpenSSL rejects a null input pointer even for an empty message.
    static const unsigned char kEmpty = 0;
    const unsigned char* in = plaintext.empty() ? &kEmpty : plaintext.data();
    // The first call, without an output buffer, only asks for the size; the second encrypts and
    // sets `length` to the bytes written. On failure `out` ends up empty.
    ok = ok && EVP_PKEY_encrypt(ctx, nullptr, &length, in, plaintext.size()) == 1;
    if (ok) {
        out.resize(length);
        ok = EVP_PKEY_encrypt(ctx, out.data(), &length, in, plaintext.size()) == 1;
        out.resize(ok ? length : 0);
    }
    if (!ok) SetError(error, detail::LastError("RSA encryption failed"));
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

// Writes the numbers as trimmed on import, so the text can differ from the document read in,
// though the key is the same.
std::string RsaPublicKey::ToXmlString() const {
    return "<RSAKeyValue><Modulus>" + detail::EncodeBase64(modulus_) + "</Modulus><Exponent>" +
           detail::EncodeBase64(exponent_) + "</Exponent></RSAKeyValue>";
}

}  // namespace managed::crypto
