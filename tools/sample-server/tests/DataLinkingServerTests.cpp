// The sample server's data linking and its error-code fault mode, as the client sends them: links
// recorded per outside id (the same account twice, another account), transfers answering the linked
// account's players under both worlds, the account given up checked, unlinks of the signer's own links,
// the Game Center id opened with the session key; and any path answered with a chosen code, message
// and custom values.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <rapidjson/document.h>

#include <memory>
#include <string>

#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

// Runs a real sample server and checks what two registered clients, a_ and b_, get back from it,
// mainly through the X-ERROR-CODE header, where an empty value means success. The fixture starts
// the server and logs both accounts in; Send then signs each request under a new id. Within a test
// the steps build on each other: a link made by b_ is what the later transfers, refusals and
// unlinks meet, so their order matters. The helpers at the top play the client's part for an
// encrypted id: encrypt, Base64, then escape for the form. The fault test uses no fixture and
// sends plain, unsigned requests to a server of its own.
rapidjson::Document JsonOf(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document;
}

// The client's encryption of an outside id: AES-256-CBC, PKCS#7, under the session key.
std::string Encrypted(const std::string& key, const std::string& iv, const std::string& plain) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // PKCS#7 adds 1 to 16 bytes, so 16 spare bytes are enough: an 11-byte id encrypts to 16 bytes
    // in a buffer of 27.
    std::string out(plain.size() + 16, '\0');
    int written = 0, tail = 0;
    // OpenSSL reads 32 key bytes and 16 IV bytes from these pointers whatever the strings' sizes,
    // so callers must pass strings of just those lengths.
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       reinterpret_cast<const unsigned char*>(iv.data()));
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                      reinterpret_cast<const unsigned char*>(plain.data()), int(plain.size()));
    // The padded last block goes behind what the update wrote. For an 11-byte id the update writes
    // 0 bytes and this call writes all 16.
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(size_t(written + tail));
    return out;
}

std::string Decrypted(const std::string& key, const std::string& iv, const std::string& cipher) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string out(cipher.size() + 16, '\0');
    int written = 0, tail = 0;
    // The chain stops at the first failing step. A wrong key usually shows only in the final call,
    // where the padding is checked.
    const bool ok =
        EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           reinterpret_cast<const unsigned char*>(iv.data())) == 1 &&
        EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &written,
                          reinterpret_cast<const unsigned char*>(cipher.data()), int(cipher.size())) == 1 &&
        EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + written, &tail) == 1;
    // Freed before the result is looked at, so both returns below release the context.
    EVP_CIPHER_CTX_free(ctx);
    // A marker no test uses as an id, so a failed decryption appears as a readable mismatch in the
    // caller's comparison.
    if (!ok) return "(does not open)";
    out.resize(size_t(written + tail));
    return out;
}

std::string FormEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Base64 text can hold '+', '/' and '=', which have meanings of their own in a form or
        // URL, so they are escaped. The cast is needed because isalnum is undefined for negative
        // char values.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') {
            out.push_back(c);
        } else {
            char hex[4];
            // Fills hex exactly: '%', two digits and the terminator. Without the cast a negative
            // char would widen to FFFFFFxx and be cut to "%FF".
            std::snprintf(hex, sizeof(hex), "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

// GoogleTest builds a new fixture for each test, so each one begins with its own server and two
// fresh accounts.
class DataLinkingServer : public ::testing::Test {
  protected:
    void SetUp() override {
        options_ = ServerOptionsIn(dir_);
        std::string error;
        ASSERT_TRUE(server_.Start(options_, error)) << error;
        // The list holds pointers to the members, so the assignment fills a_ and b_ themselves and
        // not copies.
        for (auto* client : {&a_, &b_}) {
            *client = std::make_unique<SampleClient>(server_, PublicKeyIn(options_));
        }
        ASSERT_EQ(a_->Register("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa").Header("X-ERROR-CODE"), "");
        a_->Login();
        ASSERT_EQ(b_->Register("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb").Header("X-ERROR-CODE"), "");
        // b_ logs in with values of its own where a_ takes the defaults.
        b_->Login("cccccccccccccccccccccccccccccccc", "22223333444455556666777788889999");
        ASSERT_EQ(a_->lastLoginError + b_->lastLoginError, "");
    }
    // A signed request with a new request id; the answer's code ("" for success).
    HttpAnswer Send(SampleClient& client, const std::string& path, const std::string& body,
                    const std::vector<std::string>& headers = {}) {
        char id[33];
        // The counter serves both clients and is raised first, so the first id ends in 1 and none
        // repeats within a test. 32 digits and the terminator fill the buffer.
        std::snprintf(id, sizeof(id), "%032x", ++requests_);
        // The fixed first field is why the bodies passed in start with '&', or are empty.
        HttpAnswer answer = client.Signed(path, "XXX=XXX" + body, id, headers);
        // Only successful answers have their signature checked against the request id; refusals
        // are returned as they came.
        if (answer.Header("X-ERROR-CODE").empty()) {
            EXPECT_TRUE(client.AnswerSignedFor(answer, id)) << path;
        }
        return answer;
    }

    // Members are destroyed in reverse order: the clients go first, then the server, and this
    // directory last.
    TempDir dir_;
    SampleServerOptions options_;
    SampleServer server_;
    std::unique_ptr<SampleClient> a_, b_;
    unsigned requests_ = 0;
};

TEST_F(DataLinkingServer, LinksTransfersAndUnlinksFollowWhoseIdItIs) {
    const std::string link = "data_linking/link_with_facebook";
    const std::string token = "&access_token=AAAA";
    const std::string vector = "X-VECTOR: MDEyMzQ1Njc4OWFiY2RlZg==";
    EXPECT_EQ(Send(*b_, link, "&facebook_id=fb-1" + token, {vector}).Header("X-ERROR-CODE"), "");
    // 5505 is the same account linking its id again; 5506, next, is another account asking for an
    // id already taken.
    EXPECT_EQ(Send(*b_, link, "&facebook_id=fb-1" + token, {vector}).Header("X-ERROR-CODE"), "5505");
    EXPECT_EQ(Send(*a_, link, "&facebook_id=fb-1" + token, {vector}).Header("X-ERROR-CODE"), "5506");
    EXPECT_EQ(Send(*a_, link, "&facebook_id=fb-2" + token).Header("X-ERROR-CODE"), "1002");  // token without IV

    const std::string transfer = "data_linking/transfer_with_facebook";
    EXPECT_EQ(Send(*a_, transfer, "&facebook_id=fb-9").Header("X-ERROR-CODE"), "5501");
    // The account given up must be the signer's own: a_ naming b_ is refused with 5502.
    EXPECT_EQ(Send(*a_, transfer, "&facebook_id=fb-1&delete_user_id=" + b_->userId).Header("X-ERROR-CODE"), "5502");
    const HttpAnswer moved =
        Send(*a_, transfer, "&facebook_id=fb-1&delete_user_id=" + a_->userId + "&delete_gold=0&delete_coin=0");
    // Fatal on purpose, since the lines below index into the JSON, which a refusal need not have.
    ASSERT_EQ(moved.Header("X-ERROR-CODE"), "");
    const rapidjson::Document answer = JsonOf(moved.body);
    EXPECT_TRUE(answer["updated"].GetBool());
    EXPECT_TRUE(answer["delete_current_user"].GetBool());
    EXPECT_EQ(std::to_string(answer["destination_users"]["jp"]["id"].GetInt64()), b_->userId);
    EXPECT_EQ(std::to_string(answer["destination_users"]["gl"]["id"].GetInt64()), b_->userId);

    const std::string unlink = "data_linking/unlink_with_facebook";
    // The transfer left the link with b_: a_ still cannot remove it, b_ can, and afterwards fb-1
    // is as unknown (5501) as fb-9 was.
    EXPECT_EQ(Send(*a_, unlink, "&facebook_id=fb-1").Header("X-ERROR-CODE"), "5503");
    EXPECT_EQ(Send(*b_, unlink, "&facebook_id=fb-1").Header("X-ERROR-CODE"), "");
    EXPECT_EQ(Send(*a_, transfer, "&facebook_id=fb-1").Header("X-ERROR-CODE"), "5501");
}

TEST_F(DataLinkingServer, TheGameCenterIdIsOpenedWithTheSendersSessionKey) {
    const std::string id = "G:123456789";
    // Encrypts under the given client's key, which need not be the sender's; the refusal further
    // down relies on that.
    auto gameCenter = [&](SampleClient& client, const std::string& iv) {
        return "&apple_game_center_id=" + FormEscaped(B64(Encrypted(client.sessionKey, iv, id)));
    };
    const std::string ivB = "0123456789abcdef";
    const std::string ivA = "fedcba9876543210";
    EXPECT_EQ(Send(*b_, "data_linking/link_with_game_center", gameCenter(*b_, ivB), {"X-VECTOR: " + B64(ivB)})
                  .Header("X-ERROR-CODE"),
              "");
    // Another IV, another key: the same id, found for the other account.
    const HttpAnswer moved =
        Send(*a_, "data_linking/transfer_with_game_center", gameCenter(*a_, ivA), {"X-VECTOR: " + B64(ivA)});
    ASSERT_EQ(moved.Header("X-ERROR-CODE"), "");
    // The two requests carried different cipher texts of one id, so finding b_ shows that links
    // are matched on the decrypted id.
    EXPECT_EQ(std::to_string(JsonOf(moved.body)["destination_users"]["gl"]["id"].GetInt64()), b_->userId);
    // Encrypted with someone else's key, or with no IV: it does not open.
    EXPECT_EQ(Send(*a_, "data_linking/link_with_game_center", gameCenter(*b_, ivA), {"X-VECTOR: " + B64(ivA)})
                  .Header("X-ERROR-CODE"),
              "1002");
    EXPECT_EQ(Send(*a_, "data_linking/link_with_game_center", gameCenter(*a_, ivA)).Header("X-ERROR-CODE"), "1002");
}

// The start-up answer tells a device what its account is linked to, so the next start does not link again (which
// the server refuses with 5505): the Game Center id under the signer's session key and a fresh IV, the others plain.
TEST_F(DataLinkingServer, TheStartUpAnswerCarriesTheSignersLinks) {
    // Each call makes a new start-up request. The member is deep-copied into the result's own
    // allocator because the parsed document ends with the lambda.
    auto dataLink = [&](SampleClient& client) {
        const HttpAnswer init = Send(client, "init/index", "");
        EXPECT_EQ(init.Header("X-ERROR-CODE"), "");
        rapidjson::Document document = JsonOf(init.body);
        rapidjson::Document link;
        link.CopyFrom(document["data_link"], link.GetAllocator());
        return link;
    };
    // Without links data_link is still present, as an empty object.
    EXPECT_EQ(dataLink(*b_).MemberCount(), 0u);
    const std::string id = "G:987654321";
    const std::string iv = "0123456789abcdef";
    ASSERT_EQ(
        Send(*b_, "data_linking/link_with_game_center",
             "&apple_game_center_id=" + FormEscaped(B64(Encrypted(b_->sessionKey, iv, id))), {"X-VECTOR: " + B64(iv)})
            .Header("X-ERROR-CODE"),
        "");
    ASSERT_EQ(
        Send(*b_, "data_linking/link_with_facebook", "&facebook_id=fb-7&access_token=AAAA", {"X-VECTOR: " + B64(iv)})
            .Header("X-ERROR-CODE"),
        "");
    const rapidjson::Document link = dataLink(*b_);
    ASSERT_TRUE(link.HasMember("apple_game_center_id") && link.HasMember("initialization_vector"));
    const std::string sentIv = UnB64(link["initialization_vector"].GetString());
    const std::string cipher = UnB64(link["apple_game_center_id"].GetString());
    EXPECT_EQ(sentIv.size(), 16u);
    // Opened with the IV from the answer, not the one the link was made with.
    EXPECT_EQ(Decrypted(b_->sessionKey, sentIv, cipher), id);
    EXPECT_STREQ(link["facebook_id"].GetString(), "fb-7");
    // A service that is not linked is left out rather than sent empty.
    EXPECT_FALSE(link.HasMember("gpgs_id"));
    // Another account's start-up names none of them.
    EXPECT_EQ(dataLink(*a_).MemberCount(), 0u);
}

TEST(SampleServerFaults, AnyPathAnswersItsChosenCodeWithMessageAndCustomValues) {
    TempDir dir;
    SampleServerOptions options = ServerOptionsIn(dir);
    // 5505 otherwise comes from linking; here an unrelated path returns it, so the code is not
    // tied to the path.
    options.apiFaults = {{"init/index", 9001}, {"sample/info", 5505}};
    SampleServer server;
    std::string error;
    ASSERT_TRUE(server.Start(options, error)) << error;
    const HttpAnswer maintenance = Https(server.ApiHost() + "init/index", server.CaFile(), {}, std::string("XXX=XXX"));
    // The fault travels in the header; the HTTP status stays 200.
    EXPECT_EQ(maintenance.status, 200);
    EXPECT_EQ(maintenance.Header("X-ERROR-CODE"), "9001");
    const rapidjson::Document body = JsonOf(maintenance.body);
    ASSERT_TRUE(body.IsObject());
    // The window began ten minutes before the server's (fixed) clock and ends fifty minutes after it.
    EXPECT_STREQ(body["custom_message"]["message"].GetString(),
                 "The sample server is under maintenance from 2023-11-14 22:03 to 2023-11-14 23:03 (UTC).");
    // The clock stands at 22:13:20, so the window runs from 22:03:20 to 23:03:20; the message
    // shows it without the seconds.
    EXPECT_EQ(body["maint_start_time"].GetInt64(), 1700000000 - 600);
    EXPECT_EQ(body["maint_end_time"].GetInt64(), 1700000000 + 3000);
    EXPECT_EQ(std::string(body["custom_message"]["official_site"].GetString()), server.ApiHost() + "page/official");
    EXPECT_EQ(
        Https(server.ApiHost() + "sample/info", server.CaFile(), {}, std::string("XXX=XXX")).Header("X-ERROR-CODE"),
        "5505");
    // Other paths answer as before.
    EXPECT_EQ(Https(server.ApiHost() + "nowhere", server.CaFile(), {}, std::string("XXX=XXX")).Header("X-ERROR-CODE"),
              "1001");
}

}  // namespace
