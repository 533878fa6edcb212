#pragma once
// What the account suites share: a fresh installation (preferences and key store in a folder of the
// test's own, a fixed bundle identifier, the account settings computed again, no session key), the
// test's RSA key pair (the server's half of the mask data), and the scheme computed independently of
// the code under test with OpenSSL.

#include <string>

namespace accountstest {

inline constexpr const char* kTestBundleIdentifier = "com.morva.accounts.test";

class FreshInstallation {
  public:
    explicit FreshInstallation(const std::string& bundleIdentifier = kTestBundleIdentifier);
    ~FreshInstallation();
    FreshInstallation(const FreshInstallation&) = delete;
    FreshInstallation& operator=(const FreshInstallation&) = delete;

    const std::string& Folder() const { return folder_; }
    std::string PreferencesPath() const { return folder_ + "/UserDefaults.prefs"; }
    std::string KeyStorePath() const { return folder_ + "/KeyStore.items"; }
    // The next run of the application: the preferences and the key store read again from their files
    // (unsaved preference changes are lost), the application cache's session key gone.
    void Restart();

  private:
    std::string folder_;
    std::string previousBundleIdentifier_;
};

// An RSA-1024 key pair made once per process.
class TestRsaKey {
  public:
    static const TestRsaKey& Get();
    // <RSAKeyValue><Modulus>…</Modulus><Exponent>…</Exponent></RSAKeyValue>
    const std::string& PublicXml() const { return publicXml_; }
    // Opens Base64 mask data; false when it does not decrypt with that padding.
    bool Decrypt(const std::string& base64, bool oaep, std::string& plain) const;

  private:
    TestRsaKey();
    void* key_ = nullptr;
    std::string publicXml_;
};

std::string B64(const std::string& bytes);
std::string UnB64(const std::string& text);  // empty for text that is not Base64
// data[i] XOR key[i mod key length]
std::string XorBytes(const std::string& data, const std::string& key);
// Base64 of the lower-case hexadecimal HMAC-SHA1 of text under key.
std::string ReferenceSignature(const std::string& key, const std::string& text);
// The file's bytes (empty when it cannot be read).
std::string FileBytes(const std::string& path);

}  // namespace accountstest
