#include "tools/sample-server/SampleCertificates.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/ios/OwnerOnlyFile.h"

namespace {

// The free function is a template argument, so the deleter holds no state. It must return void,
// which is why BioPtr uses BIO_free_all and not BIO_free, which returns int.
template <typename T, void (*Free)(T*)>
struct OsslDeleter {
    void operator()(T* p) const { Free(p); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, OsslDeleter<EVP_PKEY, EVP_PKEY_free>>;
using X509Ptr = std::unique_ptr<X509, OsslDeleter<X509, X509_free>>;
using BnPtr = std::unique_ptr<BIGNUM, OsslDeleter<BIGNUM, BN_free>>;
using BnCtxPtr = std::unique_ptr<BN_CTX, OsslDeleter<BN_CTX, BN_CTX_free>>;
using BioPtr = std::unique_ptr<BIO, OsslDeleter<BIO, BIO_free_all>>;

// Fixed validity, so the certificates do not depend on the day they are made.
constexpr const char* kNotBefore = "20240101000000Z";
// 2049 is the last year X.509 stores with two digits; ASN1_TIME_set_string_X509 accepts this
// four-digit form and converts it.
constexpr const char* kNotAfter = "20491231235959Z";

// SHA-256 of a label and a block counter: the byte stream every sample key is derived from.
std::vector<uint8_t> DerivedBytes(const std::string& label, size_t count) {
    std::vector<uint8_t> out;
    // Each block adds 32 bytes, so a 32-byte seed takes one round and a 64-byte prime candidate
    // two. The counter is laid out high byte first by hand, so the stream is the same on any host;
    // changing its layout or a label changes the keys.
    for (uint32_t block = 0; out.size() < count; ++block) {
        const uint8_t counter[4] = {uint8_t(block >> 24), uint8_t(block >> 16), uint8_t(block >> 8), uint8_t(block)};
        uint8_t digest[32];
        unsigned int length = 0;
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_DigestInit_ex(md, EVP_sha256(), nullptr);
        EVP_DigestUpdate(md, label.data(), label.size());
        EVP_DigestUpdate(md, counter, sizeof(counter));
        EVP_DigestFinal_ex(md, digest, &length);
        EVP_MD_CTX_free(md);
        out.insert(out.end(), digest, digest + length);
    }
    out.resize(count);
    return out;
}

// Any 32 bytes are a valid Ed25519 private key, so the derived bytes need no search or adjustment.
PkeyPtr Ed25519FromLabel(const std::string& label) {
    const std::vector<uint8_t> seed = DerivedBytes(label, 32);
    return PkeyPtr(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed.data(), seed.size()));
}

// The first -1 has OpenSSL measure the string, the second appends the entry, so the order of calls
// is the order in the name.
bool AddNameEntry(X509_NAME* name, const char* field, const char* value) {
    return X509_NAME_add_entry_by_txt(name, field, MBSTRING_ASC, reinterpret_cast<const unsigned char*>(value), -1, -1,
                                      0) == 1;
}

bool AddExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value);
    if (!ext) return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding succeeded.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A version 3 certificate for subject's key, signed by issuerKey (Ed25519 signatures are deterministic).
X509Ptr MakeCertificate(long serial, const char* commonName, EVP_PKEY* subjectKey, X509* issuer, EVP_PKEY* issuerKey,
                        bool isCa) {
    X509Ptr cert(X509_new());
    if (!cert) return nullptr;
    X509* x = cert.get();
    // X.509 counts versions from zero, so 2 means version 3, which extensions require.
    bool ok = X509_set_version(x, 2) == 1 && ASN1_INTEGER_set(X509_get_serialNumber(x), serial) == 1 &&
              ASN1_TIME_set_string_X509(X509_getm_notBefore(x), kNotBefore) == 1 &&
              ASN1_TIME_set_string_X509(X509_getm_notAfter(x), kNotAfter) == 1 && X509_set_pubkey(x, subjectKey) == 1;
    // This pointer belongs to the certificate: entries are added in place and it must not be
    // freed.
    X509_NAME* name = X509_get_subject_name(x);
    ok = ok && AddNameEntry(name, "O", "Morva sample deployment") && AddNameEntry(name, "CN", commonName);
    ok = ok && X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name) == 1;
    if (!ok) return nullptr;

    X509V3_CTX ctx;
    // The extensions below read from this context: "hash" needs the subject's public key already
    // set, and "keyid:always" needs the issuer to carry its own key identifier, which the CA gets
    // on the next line.
    X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
    ok = AddExtension(x, &ctx, NID_subject_key_identifier, "hash");
    if (isCa) {
        ok = ok && AddExtension(x, &ctx, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(x, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Clients that connect by address match it against the IP entry of the alternative name,
        // so the common name alone would not do.
        ok = ok && AddExtension(x, &ctx, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExtension(x, &ctx, NID_key_usage, "critical,digitalSignature") &&
             AddExtension(x, &ctx, NID_ext_key_usage, "serverAuth") &&
             AddExtension(x, &ctx, NID_subject_alt_name, "IP:127.0.0.1") &&
             AddExtension(x, &ctx, NID_authority_key_identifier, "keyid:always");
    }
    // Signing comes last because the signature covers every field above. The digest is null
    // because Ed25519 does its own hashing.
    if (!ok || X509_sign(x, issuerKey, nullptr) <= 0) return nullptr;
    return cert;
}

std::string BioText(BIO* bio) {
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    // The data still belongs to the BIO, so it is copied before the caller's BioPtr frees it.
    return length > 0 ? std::string(data, static_cast<size_t>(length)) : std::string();
}

std::string CertificatePem(X509* cert) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) return {};
    return BioText(bio.get());
}

std::string PrivateKeyPem(EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) return {};
    return BioText(bio.get());
}

// Writes the whole text or nothing, with the given mode.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text, unsigned mode) {
    // Empty text is how the PEM and XML helpers report failure; stopping here keeps an existing
    // file from being replaced by an empty one.
    if (text.empty()) return false;
    std::string why;
    if (ios::ReplaceWholeFile(path.string(), text, mode, {}, why)) return true;
    std::fprintf(stderr, "sample certificates: %s\n", why.c_str());
    return false;
}

bool EnsureDirectory(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // create_directories returns false for a directory that already exists, so the outcome is
    // judged by what is there afterwards.
    return std::filesystem::is_directory(dir, error);
}

// A 512-bit prime from the derived byte stream: the first prime at or above a candidate with its two
// top bits set (so two of them make a 1024-bit modulus), whose p - 1 is prime to the exponent 65537.
BnPtr DerivedPrime(const std::string& label, BN_CTX* ctx) {
    std::vector<uint8_t> bytes = DerivedBytes(label, 64);
    // With both top bits set a prime is at least 0.75 * 2^512, so a product of two is at least
    // 0.5625 * 2^1024 and fills 1024 bits. The low bit makes the candidate odd, and steps of 2
    // keep it so.
    bytes[0] |= 0xC0;
    bytes[63] |= 0x01;
    BnPtr p(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
    if (!p) return nullptr;
    for (int step = 0; step < 100000; ++step) {
        // A remainder of 1 means 65537 divides p - 1, and then the private exponent would not
        // exist. This cheap test runs before the costly primality check.
        if (BN_mod_word(p.get(), 65537) != 1 && BN_check_prime(p.get(), ctx, nullptr) == 1) return p;
        if (BN_add_word(p.get(), 2) != 1) return nullptr;
    }
    return nullptr;
}

PkeyPtr SampleAccountKey() {
    BnCtxPtr ctx(BN_CTX_new());
    BnPtr p = DerivedPrime("morva sample account key p", ctx.get());
    BnPtr q = DerivedPrime("morva sample account key q", ctx.get());
    if (!ctx || !p || !q || BN_cmp(p.get(), q.get()) == 0) return nullptr;
    // Swapped before anything is derived, because iqmp is q's inverse modulo the larger p and the
    // exponents must match their factors.
    if (BN_cmp(p.get(), q.get()) < 0) std::swap(p, q);
    BnPtr e(BN_new()), n(BN_new()), d(BN_new()), p1(BN_new()), q1(BN_new()), phi(BN_new());
    BnPtr dmp1(BN_new()), dmq1(BN_new()), iqmp(BN_new());
    // The chain stops at the first failure, so no null number is used. In small numbers, p = 11, q
    // = 5, e = 3 give n = 55, phi = 40, d = 27, dmp1 = 27 mod 10 = 7, dmq1 = 27 mod 4 = 3 and iqmp
    // = 9, as 5 * 9 = 45 = 4 * 11 + 1.
    bool ok = e && n && d && p1 && q1 && phi && dmp1 && dmq1 && iqmp && BN_set_word(e.get(), 65537) == 1 &&
              BN_mul(n.get(), p.get(), q.get(), ctx.get()) == 1 && BN_sub(p1.get(), p.get(), BN_value_one()) == 1 &&
              BN_sub(q1.get(), q.get(), BN_value_one()) == 1 && BN_mul(phi.get(), p1.get(), q1.get(), ctx.get()) == 1 &&
              BN_mod_inverse(d.get(), e.get(), phi.get(), ctx.get()) != nullptr &&
              BN_mod(dmp1.get(), d.get(), p1.get(), ctx.get()) == 1 &&
              BN_mod(dmq1.get(), d.get(), q1.get(), ctx.get()) == 1 &&
              BN_mod_inverse(iqmp.get(), q.get(), p.get(), ctx.get()) != nullptr;
    if (!ok) return nullptr;

    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    ok = build && OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_D, d.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_FACTOR1, p.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_FACTOR2, q.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_EXPONENT1, dmp1.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_EXPONENT2, dmq1.get()) &&
         OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_COEFFICIENT1, iqmp.get());
    // The builder only refers to the numbers until this call copies them, so they must live to
    // here; afterwards the builder can go.
    OSSL_PARAM* params = ok ? OSSL_PARAM_BLD_to_param(build) : nullptr;
    OSSL_PARAM_BLD_free(build);
    EVP_PKEY_CTX* keyCtx = params ? EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr) : nullptr;
    EVP_PKEY* key = nullptr;
    // On failure key stays null, and so does the returned pointer.
    if (keyCtx && EVP_PKEY_fromdata_init(keyCtx) == 1) EVP_PKEY_fromdata(keyCtx, &key, EVP_PKEY_KEYPAIR, params);
    EVP_PKEY_CTX_free(keyCtx);
    OSSL_PARAM_free(params);
    return PkeyPtr(key);
}

std::string Base64OfNumber(const BIGNUM* number) {
    std::vector<uint8_t> bytes(static_cast<size_t>(BN_num_bytes(number)));
    BN_bn2bin(number, bytes.data());
    // Four characters for every three bytes begun, plus the zero byte EVP_EncodeBlock appends: a
    // 128-byte modulus needs 4 * 43 + 1 = 173, cut to 172 below. The exponent's bytes 01 00 01
    // become "AQAB".
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
    out.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return out;
}

std::string PublicKeyXml(EVP_PKEY* key) {
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    std::string xml;
    if (EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) == 1 &&
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) == 1) {
        xml = "<RSAKeyValue><Modulus>" + Base64OfNumber(n) + "</Modulus><Exponent>" + Base64OfNumber(e) +
              "</Exponent></RSAKeyValue>";
    }
    // EVP_PKEY_get_bn_param allocated these for the caller; BN_free accepts null if a lookup
    // failed.
    BN_free(n);
    BN_free(e);
    return xml;
}

}  // namespace

bool WriteSampleCertificates(const std::string& dir) {
    if (!EnsureDirectory(dir)) return false;
    PkeyPtr caKey = Ed25519FromLabel("morva sample CA key");
    PkeyPtr serverKey = Ed25519FromLabel("morva sample server key");
    if (!caKey || !serverKey) return false;
    X509Ptr ca = MakeCertificate(1, "Morva Sample CA", caKey.get(), nullptr, caKey.get(), true);
    if (!ca) return false;
    X509Ptr server = MakeCertificate(2, "127.0.0.1", serverKey.get(), ca.get(), caKey.get(), false);
    if (!server) return false;
    const std::filesystem::path root(dir);
    // Each file is replaced on its own and the first failure ends the chain, so false can leave
    // earlier files written. Only the private key is limited to its owner.
    return WriteFileAtomically(root / kSampleCaFile, CertificatePem(ca.get()), 0644) &&
           WriteFileAtomically(root / kSampleServerCertFile, CertificatePem(server.get()), 0644) &&
           WriteFileAtomically(root / kSampleServerKeyFile, PrivateKeyPem(serverKey.get()), 0600);
}

bool WriteSampleAccountKey(const std::string& dir) {
    if (!EnsureDirectory(dir)) return false;
    PkeyPtr key = SampleAccountKey();
    if (!key) return false;
    const std::filesystem::path root(dir);
    return WriteFileAtomically(root / kSampleAccountKeyFile, PrivateKeyPem(key.get()), 0600) &&
           WriteFileAtomically(root / kSampleAccountPublicKeyFile, PublicKeyXml(key.get()), 0644);
}

std::string SampleAccountPublicKeyXml() {
    // Runs the whole prime search again on each call, and works before WriteSampleAccountKey has
    // written anything.
    PkeyPtr key = SampleAccountKey();
    return key ? PublicKeyXml(key.get()) : std::string();
}
