#pragma once
// The tests' client: HTTPS through libcurl with the sample CA and every check on, the account scheme
// computed as the client's framework computes it (independently of the server's code), and a raw
// TLS exchange for requests no well-behaved client library sends.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-server/SampleServer.h"

namespace SampleServerTest {

// A folder under /tmp removed with everything in it.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// Options for a server in dir: its data folder ("data", created), certificates, state, a fixed clock.
MorvaSampleServer::SampleServerOptions ServerOptionsIn(const TempDir& dir);
// The account key's public half as the client holds it.
std::string PublicKeyIn(const MorvaSampleServer::SampleServerOptions& options);

// A store's key pair for receipts (Ed25519 from the system's random source), as the store stand-in makes its own:
// the tests' store (Tests()), whose public half ServerOptionsIn gives the server, or another one (a forger's).
class ReceiptSigner {
  public:
    ReceiptSigner();
    ~ReceiptSigner();
    ReceiptSigner(const ReceiptSigner&) = delete;
    ReceiptSigner& operator=(const ReceiptSigner&) = delete;
    static const ReceiptSigner& Tests();

    std::string PublicPem() const;
    // Base64 of the key's signature of text.
    std::string Sign(const std::string& text) const;
    // A transaction's own receipt as the store issues it (the JSON text, not yet Base64), its entry signed.
    std::string Receipt(const std::string& product, const std::string& transaction, int64_t dateMs = 1700000000000,
                        const std::string& bundle = "b") const;

  private:
    struct Key;
    std::unique_ptr<Key> key_;
};
// The lines a receipt entry's signature covers (computed here as the store stand-in computes them).
std::string ReceiptSignedText(const std::string& bundle, const std::string& product, const std::string& transaction,
                              int quantity, int64_t dateMs);
// The "receipt" form field of a receipt's text: Base64 with '+', '/' and '=' escaped.
std::string ReceiptField(const std::string& receiptJson);

std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

struct HttpAnswer {
    int curlCode = 0;  // CURLE_OK is 0
    long status = 0;
    std::map<std::string, std::string> headers;  // names upper-cased
    std::string body;
    std::string Header(const std::string& upperName) const {
        const auto found = headers.find(upperName);
        return found == headers.end() ? std::string() : found->second;
    }
};

// A GET (no body) or POST to url, trusting caFile only ("" trusts nothing), with the given
// "Name: value" header lines.
HttpAnswer Https(const std::string& url, const std::string& caFile, const std::vector<std::string>& headers,
                 const std::optional<std::string>& postBody);

// Sends request text as is over TLS to 127.0.0.1:port (verified against caFile) and returns the answer
// (head and body) that comes back.
std::string RawTlsExchange(int port, const std::string& caFile, const std::string& request);

// The client's side of the account scheme.
std::string B64(const std::string& bytes);
std::string UnB64(const std::string& text);
std::string XorBytes(const std::string& data, const std::string& key);
// Base64 of the lower-case hexadecimal HMAC-SHA1 of text keyed with key.
std::string ClientSignature(const std::string& key, const std::string& text);
// The text RSA-encrypted (PKCS#1 v1.5) under a public key in the XML "RSAKeyValue" form, in Base64.
std::string ClientMaskData(const std::string& publicKeyXml, const std::string& text);

// One installation of the game as the account scheme sees it.
class SampleClient {
  public:
    SampleClient(const MorvaSampleServer::SampleServer& server, const std::string& publicKeyXml)
        : api_(server.ApiHost()), ca_(server.CaFile()), publicKey_(publicKeyXml) {}

    // Sign-up with the given random string; keeps the ids and the unmasked common key on success.
    HttpAnswer Register(const std::string& random = "0123456789abcdefghijklmnopqrstuv");
    // Login by device id with the stored counter + 1 and the body "dummy=dummy"; keeps the session key
    // and the counter when the answer's signature checks out.
    HttpAnswer Login(const std::string& random = "zyxwvutsrqponmlkjihgfedcba987654",
                     const std::string& requestId = "0123456789abcdef0123456789abcdef");
    // A signed request to pathAndQuery (relative to the API host) with the form body.
    HttpAnswer Signed(const std::string& pathAndQuery, const std::string& body, const std::string& requestId,
                      const std::vector<std::string>& extraHeaders = {});
    // True when the answer's "X-SIGNATURE" is the session key's signature of request id and body.
    bool AnswerSignedFor(const HttpAnswer& answer, const std::string& requestId) const;

    void UseServer(const MorvaSampleServer::SampleServer& server) {
        api_ = server.ApiHost();
        ca_ = server.CaFile();
    }

    std::string deviceId;
    std::string userId;
    std::string commonKey;  // bytes
    int authCount = 0;
    std::string sessionKey;  // bytes
    std::string lastLoginError;

  private:
    std::string api_;
    std::string ca_;
    std::string publicKey_;
};

// A running server with one device signed up and logged in: the base of the suites that send signed
// requests (combined with the test class: `class X : public ::testing::Test, protected SignedInServer`).
class SignedInServer {
  protected:
    // Starts the server in a fresh folder (an account of the given kind, or the options' default) and signs
    // the device with that random string up and in.
    ::testing::AssertionResult StartSignedIn(const std::string& random,
                                             std::optional<MorvaSampleServer::AccountKind> kind = std::nullopt);
    // A signed request; the answer's JSON (its text in *text when asked), or a document holding the error
    // code as a text. An answer not signed for its request fails the test.
    rapidjson::Document Send(const std::string& path, const std::string& body = "", std::string* text = nullptr);

    TempDir dir_;
    bool earlierWalletHistory_ = false;  // the sample's older wallet entries; off so the suites count the ledger's
    bool fullPresentBox_ = false;        // the main job's box of 75 presents; off so the suites count the welcome ones
    MorvaSampleServer::SampleServerOptions options_;
    MorvaSampleServer::SampleServer server_;
    std::unique_ptr<SampleClient> client_;
    unsigned requests_ = 0;
};

}  // namespace SampleServerTest
