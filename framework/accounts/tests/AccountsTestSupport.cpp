/*
 * Gives the account tests a throwaway installation and a second, independent implementation of the
 * cryptography to check against. A FreshInstallation points the preferences and the key store at
 * files in a temporary folder; Restart drops the state in memory but keeps those files, so what a
 * test still finds afterwards was really saved. TestRsaKey plays the server, publishing its key as
 * XML and decrypting what the client encrypted. The remaining helpers go straight to OpenSSL and
 * the file system, so an error in the account code is not mirrored in the expected values.
 */
#include "framework/accounts/tests/AccountsTestSupport.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rsa.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/accounts/AccountsConfig.h"
#include "framework/core/platform/Platform.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/UserDefaults.h"

namespace accountstest {

FreshInstallation::FreshInstallation(const std::string& bundleIdentifier) {
    // A writable array, because mkdtemp replaces the six X characters in place with the name it
    // created.
    char pattern[] = "/tmp/morva-accounts-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    // Read before it is overwritten, so that the destructor can put it back for the tests that
    // follow.
    previousBundleIdentifier_ = ios::CurrentAppEnvironment().MainBundleInfo("CFBundleIdentifier");
    ios::SetMainBundleInfo("CFBundleIdentifier", bundleIdentifier);
    Restart();
}

FreshInstallation::~FreshInstallation() {
    Pinwale::Accounts::SessionKey::Delete();
    Pinwale::Accounts::Config::ResetForTests();
    ios::SetMainBundleInfo("CFBundleIdentifier", previousBundleIdentifier_);
    // Has to follow the identifier's restoration, or the test's identifier could stay cached.
    Pinwale::IosPlatform::ResetCachedValues();
    const std::string command = "rm -rf '" + folder_ + "'";
    // A destructor must not throw, so a folder that cannot be removed ends the test run.
    if (std::system(command.c_str()) != 0) std::abort();
}

// Sets the same two paths again so that both stores start over from their files. Cached platform
// values, configuration and the session key live in memory and are dropped, as at the end of a
// process.
void FreshInstallation::Restart() {
    ios::SetStandardUserDefaultsPath(PreferencesPath());
    ios::SetDefaultKeyStorePath(KeyStorePath());
    Pinwale::IosPlatform::ResetCachedValues();
    Pinwale::Accounts::Config::ResetForTests();
    Pinwale::Accounts::SessionKey::Delete();
}

namespace {
// Big-endian without leading zero bytes, the form that the XML key takes. The usual exponent 65537
// is the bytes 1, 0, 1 and becomes "AQAB".
std::string NumberBase64(const BIGNUM* n) {
    std::vector<unsigned char> bytes(static_cast<size_t>(BN_num_bytes(n)));
    BN_bn2bin(n, bytes.data());
    return B64(std::string(bytes.begin(), bytes.end()));
}
}  // namespace

TestRsaKey::TestRsaKey() {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    // Each successful call allocates its number, which this constructor then owns and frees once
    // the XML is built.
    if (key == nullptr || EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &n) != 1 ||
        EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_E, &e) != 1)
        throw std::runtime_error("no test RSA key");
    publicXml_ = "<RSAKeyValue><Modulus>" + NumberBase64(n) + "</Modulus><Exponent>" + NumberBase64(e) +
                 "</Exponent></RSAKeyValue>";
    BN_free(n);
    BN_free(e);
    key_ = key;
}

const TestRsaKey& TestRsaKey::Get() {
    // Generated on first use and shared by the whole process, since making an RSA key is slow. It
    // is never deleted.
    static const TestRsaKey* key = new TestRsaKey;
    return *key;
}

// Returns false with plain left empty when the text is not Base64 or a step of the decryption
// fails.
bool TestRsaKey::Decrypt(const std::string& base64, bool oaep, std::string& plain) const {
    plain.clear();
    const std::string cipher = UnB64(base64);
    if (cipher.empty()) return false;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(key_), nullptr);
    // Each later step is skipped once ok is false, so the single free below serves success and
    // failure alike.
    bool ok = ctx != nullptr && EVP_PKEY_decrypt_init(ctx) == 1 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, oaep ? RSA_PKCS1_OAEP_PADDING : RSA_PKCS1_PADDING) == 1;
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.data());
    size_t length = 0;
    // Without an output buffer this call reports an upper bound, 128 bytes for a 1024-bit key. The
    // second call sets the true length, to which the text is then cut.
    ok = ok && EVP_PKEY_decrypt(ctx, nullptr, &length, in, cipher.size()) == 1;
    std::string out(length, '\0');
    ok = ok && EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length, in, cipher.size()) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (!ok) return false;
    out.resize(length);
    plain = out;
    return true;
}

std::string B64(const std::string& bytes) {
    // Four characters for each started group of three bytes, plus the terminating zero that
    // EVP_EncodeBlock writes. Five bytes need 8 + 1.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string UnB64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return std::string();
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::string();
    size_t size = static_cast<size_t>(n);
    // EVP_DecodeBlock counts padding as zero bytes. "YQ==" decodes to 3, and the two signs reduce
    // that to the one real byte.
    if (text.back() == '=') --size;
    if (text[text.size() - 2] == '=') --size;
    out.resize(size);
    return out;
}

std::string XorBytes(const std::string& data, const std::string& key) {
    std::string out = data;
    // Repeats the key over longer data. The key must not be empty unless the data is, because of
    // the modulo.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

std::string ReferenceSignature(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    static const char kEmpty = 0;
    // An empty key is passed as a valid pointer with length 0, so the placeholder byte is not
    // read.
    HMAC(EVP_sha1(), key.empty() ? &kEmpty : key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    // High half first, so 0x2f gives "2f". The 20 bytes of SHA-1 become 40 digits, and Base64 of
    // that text has 56 characters.
    for (unsigned int i = 0; i < length; ++i) hex += {kHex[digest[i] >> 4], kHex[digest[i] & 15]};
    return B64(hex);
}

std::string FileBytes(const std::string& path) {
    // A file that cannot be opened yields an empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace accountstest
