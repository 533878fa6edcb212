// The sample deployment's keys: the same bytes on every run, a server certificate that verifies
// against the sample CA for 127.0.0.1 and nothing else, and an account key whose published public
// half encrypts what its private half opens.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sample-server/SampleCertificates.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using SampleServerTest::ReadFileText;
using SampleServerTest::TempDir;

X509* ReadCertificate(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "r");
    X509* cert = file ? PEM_read_X509(file, nullptr, nullptr, nullptr) : nullptr;
    if (file) std::fclose(file);
    return cert;
}

// Verifies cert against the CA alone, as a client with the extra CA file does, for the given IP or host.
bool VerifiesFor(X509* ca, X509* cert, const char* ip, const char* host) {
    X509_STORE* store = X509_STORE_new();
    X509_STORE_add_cert(store, ca);
    X509_STORE_CTX* ctx = X509_STORE_CTX_new();
    X509_STORE_CTX_init(ctx, store, cert, nullptr);
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx);
    if (ip) X509_VERIFY_PARAM_set1_ip_asc(param, ip);
    if (host) X509_VERIFY_PARAM_set1_host(param, host, 0);
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const bool ok = X509_verify_cert(ctx) == 1;
    X509_STORE_CTX_free(ctx);
    X509_STORE_free(store);
    return ok;
}

TEST(SampleCertificates, AreWrittenWithTheSameBytesOnEveryRunAndKeysOnlyOwnerReadable) {
    TempDir first, second;
    ASSERT_TRUE(WriteSampleCertificates(first / "certs"));
    ASSERT_TRUE(WriteSampleAccountKey(first / "certs"));
    ASSERT_TRUE(WriteSampleCertificates(second.Path()));
    ASSERT_TRUE(WriteSampleAccountKey(second.Path()));
    for (const char* name : {kSampleCaFile, kSampleServerCertFile, kSampleServerKeyFile, kSampleAccountKeyFile,
                             kSampleAccountPublicKeyFile}) {
        const std::string bytes = ReadFileText(first / "certs/" + name);
        EXPECT_FALSE(bytes.empty()) << name;
        EXPECT_EQ(bytes, ReadFileText(second / name)) << name;
    }
    EXPECT_EQ(ReadFileText(first / "certs/account-public.xml"), SampleAccountPublicKeyXml());
    for (const char* key : {kSampleServerKeyFile, kSampleAccountKeyFile}) {
        struct stat info {};
        ASSERT_EQ(stat((second / key).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u) << key;
    }
}

// The generator and a server writing one certificate folder at once: every write succeeds and what stays is one
// whole set that verifies, with no temporary file beside it.
TEST(SampleCertificates, TwoWritersAtOnceEachPutWholeFilesInPlace) {
    TempDir dir;
    constexpr int kRounds = 60;
    pid_t children[2];
    for (pid_t& child : children) {
        child = ::fork();
        ASSERT_GE(child, 0);
        if (child != 0) continue;
        for (int round = 0; round < kRounds; ++round)
            if (!WriteSampleCertificates(dir.Path())) _exit(1);
        _exit(0);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    X509* ca = ReadCertificate(dir / kSampleCaFile);
    X509* server = ReadCertificate(dir / kSampleServerCertFile);
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(VerifiesFor(ca, server, "127.0.0.1", nullptr));
    X509_free(ca);
    X509_free(server);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{kSampleCaFile, kSampleServerKeyFile, kSampleServerCertFile}));
}

TEST(SampleCertificates, ServerCertificateVerifiesAgainstTheCaForTheLoopbackAddressOnly) {
    TempDir dir;
    ASSERT_TRUE(WriteSampleCertificates(dir.Path()));
    X509* ca = ReadCertificate(dir / kSampleCaFile);
    X509* server = ReadCertificate(dir / kSampleServerCertFile);
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_TRUE(VerifiesFor(ca, server, "127.0.0.1", nullptr));
    EXPECT_FALSE(VerifiesFor(ca, server, "127.0.0.2", nullptr));
    EXPECT_FALSE(VerifiesFor(ca, server, nullptr, "localhost"));
    // The server's certificate cannot vouch for others: it is no CA.
    EXPECT_FALSE(VerifiesFor(server, server, "127.0.0.1", nullptr));
    X509_free(ca);
    X509_free(server);
}

TEST(SampleCertificates, AccountPublicKeyEncryptsWhatThePrivateKeyOpens) {
    TempDir dir;
    ASSERT_TRUE(WriteSampleAccountKey(dir.Path()));
    const std::string random = "abcdefghijklmnopqrstuvwxyz012345";
    const std::string mask = SampleServerTest::ClientMaskData(ReadFileText(dir / kSampleAccountPublicKeyFile), random);
    // A 1024-bit key: one 128-byte block, 172 characters of Base64, as the client's mask data.
    EXPECT_EQ(mask.size(), 172u);
    const std::string cipher = SampleServerTest::UnB64(mask);
    FILE* file = std::fopen((dir / kSampleAccountKeyFile).c_str(), "r");
    ASSERT_NE(file, nullptr);
    EVP_PKEY* key = PEM_read_PrivateKey(file, nullptr, nullptr, nullptr);
    std::fclose(file);
    ASSERT_NE(key, nullptr);
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    ASSERT_EQ(EVP_PKEY_decrypt_init(ctx), 1);
    EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING);
    std::string plain(256, '\0');
    size_t length = plain.size();
    ASSERT_EQ(EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(plain.data()), &length,
                               reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()),
              1);
    plain.resize(length);
    EXPECT_EQ(plain, random);
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
}

}  // namespace
