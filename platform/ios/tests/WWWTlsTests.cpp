// Requests over TLS keep certificate and host verification: a server is trusted only through an
// authority the application names, and only under the names its certificate carries.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "Runtime/Core/Threads/Thread.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/WWW.h"

namespace {

// A self-signed certificate for the given subject-alternative name, written as PEM files.
bool WriteSelfSignedCertificate(const std::string& altName, const std::string& certPath, const std::string& keyPath) {
    // Either allocation can fail and return null, so both results are checked together before use.
    // The function has one exit, and the frees at the end accept null, so a failure at any step
    // still releases whatever was made.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key != nullptr && cert != nullptr;
    if (ok) {
        // The version field counts from zero, so 2 means X.509 v3, the version that may carry the
        // extensions added below.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Validity starts a minute in the past and ends an hour ahead, so a certificate made just
        // before the handshake is already valid when it is checked.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("morva test"), -1,
                                   -1, 0);
        // Using the subject as the issuer makes the certificate its own signer. That is why one
        // PEM file can serve both as the server's certificate and as the authority a test names.
        X509_set_issuer_name(cert, name);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate is passed as both issuer and subject, in keeping with the self-signing.
        X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, altName.c_str());
        X509_EXTENSION* ca = X509V3_EXT_conf_nid(nullptr, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        // The chain stops at the first failure. Signing has to come last because the signature
        // covers the extensions, and one added afterwards would invalidate it. X509_add_ext stores
        // a copy, so both extensions are still owned here and are freed whether or not they were
        // added.
        ok = san != nullptr && ca != nullptr && X509_add_ext(cert, san, -1) == 1 && X509_add_ext(cert, ca, -1) == 1 &&
             X509_sign(cert, key, EVP_sha256()) > 0;
        X509_EXTENSION_free(san);
        X509_EXTENSION_free(ca);
    }
    if (ok) {
        FILE* c = std::fopen(certPath.c_str(), "w");
        FILE* k = std::fopen(keyPath.c_str(), "w");
        // The null cipher leaves the private key unencrypted, so the server can load it without a
        // passphrase. Each file is closed on its own check, so one failed open does not leak the
        // other handle.
        ok = c != nullptr && k != nullptr && PEM_write_X509(c, cert) == 1 &&
             PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (c) std::fclose(c);
        if (k) std::fclose(k);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

// Gives each test its own certificate folder and at most one running server. A test calls Serve(),
// then Fetch(), then Stop(); a second Serve() must wait for Stop(), because assigning over a
// thread that is still joinable terminates the process.
class WWWTlsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Thread::SetMainThreadID();
        // mkdtemp replaces the X characters in place, so this has to be a writable array, and it
        // holds the real folder name only after the call.
        char pattern[] = "/tmp/morva-tls-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(WriteSelfSignedCertificate("IP:127.0.0.1", dir_ + "/ip.pem", dir_ + "/ip.key"));
        ASSERT_TRUE(WriteSelfSignedCertificate("DNS:elsewhere.example", dir_ + "/other.pem", dir_ + "/other.key"));
        // Long enough for a handshake on a loaded machine under the sanitizers; the refusals are immediate.
        SetWebRequestTimeouts(30.0, 30.0);
    }
    void TearDown() override {
        // The authorities and timeouts are set through free functions and outlive the fixture, so
        // they are put back for the tests that run next.
        SetWebRequestCertificateAuthorities("");
        SetWebRequestTimeouts(60.0, 60.0);
        // rmdir removes only an empty folder, so the files go first. A test that adds more entries
        // has to delete them itself before this point.
        for (const char* f : {"/ip.pem", "/ip.key", "/other.pem", "/other.key"}) std::remove((dir_ + f).c_str());
        ::rmdir(dir_.c_str());
    }
    // Serves "secret" over TLS with the named certificate; returns the URL.
    std::string Serve(const std::string& certName) {
        server_ = std::make_unique<httplib::SSLServer>((dir_ + "/" + certName + ".pem").c_str(),
                                                       (dir_ + "/" + certName + ".key").c_str());
        server_->Get("/",
                     [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        // The connection closes after its single reply, so no idle kept-alive connection occupies
        // the server when Stop() runs.
        server_->set_keep_alive_max_count(1);
        // Binding happens on the test's thread, before the listener starts, so the port the system
        // chose is known for the URL. listen_after_bind() then blocks its own thread until stop()
        // is called.
        int port = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return "https://127.0.0.1:" + std::to_string(port) + "/";
    }
    // stop() makes listen_after_bind() return, which lets the join finish. In the opposite order
    // the join would wait forever.
    void Stop() {
        server_->stop();
        thread_.join();
    }
    // Returns the error text, or an empty string when the request reports none. The body is
    // written only if the request has data, so a caller's string stays unchanged after a refusal
    // without data.
    static std::string Fetch(const std::string& url, std::string* body) {
        WWW* request = WWW::Create(url.c_str(), nullptr, -1, WWWHeaders());
        // The 60-second limit is longer than the 30-second timeouts from SetUp(), so a request can
        // end by its own timeout before this loop gives up.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!request->IsDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The error and the data are copied out before Release(), since the pointers come from the
        // request and are not used after it.
        std::string error = request->GetError() != nullptr ? request->GetError() : "";
        if (body != nullptr && request->GetData() != nullptr)
            body->assign(reinterpret_cast<const char*>(request->GetData()), request->GetSize());
        request->Release();
        return error;
    }

    std::string dir_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
};

TEST_F(WWWTlsTest, UntrustedCertificateIsRefused) {
    std::string url = Serve("ip");
    EXPECT_EQ(Fetch(url, nullptr), "An SSL error has occurred and a secure connection to the server cannot be made.");
    Stop();
}

TEST_F(WWWTlsTest, NamedAuthorityIsTrustedForTheNamesItsCertificateCarries) {
    SetWebRequestCertificateAuthorities(dir_ + "/ip.pem");
    std::string url = Serve("ip");
    std::string body;
    EXPECT_EQ(Fetch(url, &body), "");
    EXPECT_EQ(body, "secret");
    Stop();

    // Trusted signer, wrong host: the host check refuses it.
    SetWebRequestCertificateAuthorities(dir_ + "/other.pem");
    url = Serve("other");
    EXPECT_EQ(Fetch(url, nullptr), "An SSL error has occurred and a secure connection to the server cannot be made.");
    Stop();
}

// The bundle's deployment settings name the authority: the launch hands it to web requests. A name
// that leaves the data folder is not used, and the system's authorities (which do not know the server)
// stay in force: nothing is trusted without a check.
TEST_F(WWWTlsTest, TheBundlesDeploymentSettingsNameTheTrustedAuthority) {
    const std::string bundle = dir_ + "/bundle";
    ASSERT_EQ(::mkdir(bundle.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((bundle + "/Data").c_str(), 0700), 0);
    // The same authority inside the data folder and just outside it.
    ASSERT_EQ(::link((dir_ + "/ip.pem").c_str(), (bundle + "/Data/ca.pem").c_str()), 0);
    // These are hard links to one file, so both names lead to the same valid certificate and only
    // the location differs between the cases. Removing the links later leaves the original for
    // TearDown().
    ASSERT_EQ(::link((dir_ + "/ip.pem").c_str(), (bundle + "/ip.pem").c_str()), 0);
    const std::string previousBundle = ios::BundleFolder();
    ios::SetBundleFolder(bundle);
    struct Case {
        const char* caFile;
        bool trusted;
    };
    // The second name climbs out of Data to the link beside it, which exists, so its refusal
    // cannot be put down to a missing file.
    for (const Case& c : {Case{"ca.pem", true}, Case{"../ip.pem", false}}) {
        // Clears what the previous case applied. Otherwise the authority accepted for "ca.pem"
        // could still be in force when "../ip.pem" is tried.
        SetWebRequestCertificateAuthorities("");
        ios::DeploymentSettings settings;
        settings.SetString("caFile", c.caFile);
        FILE* file = std::fopen(ios::DeploymentSettingsPath().c_str(), "w");
        ASSERT_NE(file, nullptr);
        const std::string text = ios::WriteDeploymentSettings(settings);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        // The order matters: the file is written and closed, then read again, then applied.
        // Applying without the reload would use the settings read earlier.
        ios::ReloadMainDeploymentSettings();
        ios::ApplyDeploymentSettings();
        std::string url = Serve("ip");
        std::string body;
        // Error and body are checked separately, so a refused server must both report an error and
        // deliver none of its text.
        EXPECT_EQ(Fetch(url, &body).empty(), c.trusted) << c.caFile;
        EXPECT_EQ(body == "secret", c.trusted) << c.caFile;
        Stop();
    }
    // The folder is restored before the reload, so the settings are read from the earlier bundle
    // and not from the one about to be deleted.
    ios::SetBundleFolder(previousBundle);
    ios::ReloadMainDeploymentSettings();
    for (const char* f : {"/Data/ca.pem", "/Data/deployment.json", "/ip.pem"}) std::remove((bundle + f).c_str());
    ::rmdir((bundle + "/Data").c_str());
    ::rmdir(bundle.c_str());
}

}  // namespace
