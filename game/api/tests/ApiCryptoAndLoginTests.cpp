// The session-key ciphers (AES-256-CBC against the published vectors, lengths, padding, the IV checked
// before the key; Rijndael-256 with zero padding), the installation's credentials, and the login
// request's wire form against a loopback server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "game/api/AesCrypt.h"
#include "game/api/LoginApi.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/ios/KeyStore.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "testsupport/LoopbackHttpServer.h"
#include "tools/sample-server/SampleCertificates.h"

namespace apitest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::AesCrypt;
using Vantor::Common::AESHelper;
using Vantor::Model::PlayerAuthorization;
namespace Acc = Pinwale::Accounts;
using Bytes = managed::Array<uint8_t>;

// Turns each pair of digits into one byte, so "68656c6c6f" gives five bytes. The array length is
// the text length halved, which drops the last digit of an odd-length text.
Bytes* Hex(const std::string& hex) {
    auto* out = Bytes::New(int32_t(hex.size() / 2));
    for (size_t i = 0; i < hex.size() / 2; ++i) out->Get()[i] = uint8_t(std::stoi(hex.substr(i * 2, 2), nullptr, 16));
    return out;
}
Bytes* Filled(int32_t length, uint8_t value) {
    auto* out = Bytes::New(length);
    for (int32_t i = 0; i < length; ++i) out->Get()[i] = value;
    return out;
}
// Writes the high half of each byte first, in lower case, two digits per byte. One 16-byte block
// therefore fills 32 characters, which is why the cipher tests compare substr(0, 32).
std::string ToHex(Bytes* bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int32_t i = 0; i < bytes->Length(); ++i) {
        out.push_back(digits[bytes->Get()[i] >> 4]);
        out.push_back(digits[bytes->Get()[i] & 15]);
    }
    return out;
}
std::string Message(System::Exception* e) { return e != nullptr ? U(e->get_Message()) : "<none>"; }

class CryptoTest : public gametest::GameWorldTest {};

TEST_F(CryptoTest, Aes256MatchesThePublishedCbcVectorAndPadsEveryLength) {
    Bytes* key = Hex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    Bytes* iv = Hex("000102030405060708090a0b0c0d0e0f");
    // In CBC the first ciphertext block depends on the key, the IV and the first plaintext block
    // alone. The padding block that follows cannot disturb the comparison with the vector.
    Bytes* cipher = AesCrypt::Encrypt256(iv, key, Hex("6bc1bee22e409f96e93d7e117393172a"));
    ASSERT_EQ(cipher->Length(), 32);  // the vector's block, then a whole block of padding
    EXPECT_EQ(ToHex(cipher).substr(0, 32), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    // The padded length is (n / 16 + 1) * 16: 15 bytes give 16, while 16 bytes give 32. An exact
    // multiple still gains a block, and empty input gives one block made of padding.
    for (auto [in, out] : {std::pair{0, 16}, {15, 16}, {16, 32}, {17, 32}}) {
        EXPECT_EQ(AesCrypt::Encrypt256(iv, key, Filled(in, 7))->Length(), out) << in;
    }
    // Five bytes come back as 16: ten hex digits of text and 22 zeros make 32 digits. The result
    // keeps the ciphertext's length with zeros where the padding was, so a caller has to know the
    // real length itself.
    Bytes* five = AesCrypt::Decrypt256(iv, key, AesCrypt::Encrypt256(iv, key, Hex("68656c6c6f")));
    EXPECT_EQ(ToHex(five), "68656c6c6f" + std::string(22, '0'));
}

TEST_F(CryptoTest, TheIvIsCheckedBeforeTheKeyAndKeysAndIvsAreFreshRandomBytes) {
    // In the first row both lengths are wrong and the IV's message must win, which fixes the order
    // of the two checks. The last two rows have a good IV and so get as far as the key, once too
    // short and once too long.
    const struct {
        int iv, key;
        const char* message;
    } cases[] = {{15, 31, "Invalid IV Length"},
                 {17, 32, "Invalid IV Length"},
                 {16, 16, "Invalid Key Length"},
                 {16, 33, "Invalid Key Length"}};
    for (const auto& c : cases) {
        Bytes* iv = Filled(c.iv, 1);
        Bytes* key = Filled(c.key, 2);
        EXPECT_EQ(Message(managed::CatchManaged([&] { AesCrypt::Encrypt256(iv, key, Filled(3, 0)); })), c.message);
        // Sixteen bytes are a whole block, so the ciphertext's own length gives no reason to fail.
        // What is thrown comes from the IV or key check, with the same text as for encryption.
        EXPECT_EQ(Message(managed::CatchManaged([&] { AesCrypt::Decrypt256(iv, key, Filled(16, 0)); })), c.message);
    }
    Bytes* a = AesCrypt::CreateIV();
    Bytes* b = AesCrypt::CreateIV();
    EXPECT_EQ(a->Length(), 16);
    // Two IVs in a row must differ. A constant or a reused buffer would pass the length check
    // above but fail here.
    EXPECT_NE(ToHex(a), ToHex(b));
    EXPECT_EQ(AesCrypt::Create256Key()->Length(), 32);
    // A ciphertext that is no whole block, or whose padding is wrong, fails with the cipher's error.
    EXPECT_NE(managed::CatchManaged([&] { AesCrypt::Decrypt256(a, Filled(32, 1), Filled(15, 0)); }), nullptr);
}

TEST_F(CryptoTest, Rijndael256PadsWithZerosAndKeepsThemOnTheWayBack) {
    // Key and IV go in as text here, not as byte arrays, and both are 32 characters long.
    System::String* key = S("0123456789abcdef0123456789abcdef");
    System::String* iv = S("fedcba9876543210fedcba9876543210");
    System::String* cipher = AESHelper::EncryptRJ256(key, iv, S("hello"));
    // Zero padding fills up a started block and adds nothing to a full one: 5 bytes give 32, 32
    // stay 32, and 33 give 64. This differs from the AES helper above, which adds a block to an
    // exact multiple.
    EXPECT_EQ(AESHelper::EncryptRJ256Byte(key, iv, Filled(5, 'a'))->Length(), 32);
    EXPECT_EQ(AESHelper::EncryptRJ256Byte(key, iv, Filled(32, 'a'))->Length(), 32);
    EXPECT_EQ(AESHelper::EncryptRJ256Byte(key, iv, Filled(33, 'a'))->Length(), 64);
    // Five letters and 27 zeros make up the 32-byte block. Zero padding leaves no mark of where
    // the text ended, so the zeros stay in the string and count towards its length.
    EXPECT_EQ(U(AESHelper::DecryptRJ256(key, iv, cipher)), std::string("hello") + std::string(27, '\0'));
    // Not AES: the 256-bit block gives another ciphertext than the 128-bit one.
    EXPECT_NE(ToHex(AESHelper::EncryptRJ256Byte(key, iv, Filled(16, 'a'))).substr(0, 32),
              ToHex(AesCrypt::Encrypt256(Filled(16, 'f'), Filled(32, '0'), Filled(16, 'a'))).substr(0, 32));
}

// Gives each test an installation that has never signed up, by wiping the key store before and
// after it. The session key is deleted as well on the way out, so a login in one test leaves
// nothing for the next.
class CredentialsTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        // The base world comes up before the store is touched, and TearDown goes the other way
        // round, cleaning up while that world still stands.
        GameWorldTest::SetUp();
        ios::KeyStore::Default().Wipe();
    }
    void TearDown() override {
        ios::KeyStore::Default().Wipe();
        Acc::SessionKey::Delete();
        GameWorldTest::TearDown();
    }
    // Builds a new object on each call, so a stored key has to be compared with Equals and not by
    // pointer.
    static Acc::CommonKey* Key() { return managed::New<Acc::CommonKey>(S("MDEyMzQ1Njc4OWFiY2RlZg==")); }
};

TEST_F(CredentialsTest, TheCredentialsReadFreshThenDeviceOnlyThenSignedUp) {
    // With nothing stored, the id and the key read as null and do not throw. Callers can test for
    // a fresh installation this way.
    EXPECT_EQ(PlayerAuthorization::get_AuthorizedDeviceId(), nullptr);
    EXPECT_FALSE(PlayerAuthorization::get_HasSignedUp());
    EXPECT_EQ(PlayerAuthorization::get_AuthorizedCommonKey(), nullptr);

    // Writes the id alone, straight into the preferences. An id without a common key must not
    // count as signed up.
    Vantor::Common::PlayerPrefsManager::SetString(S("device-id"), S("dev-9"));
    EXPECT_EQ(U(PlayerAuthorization::get_AuthorizedDeviceId()), "dev-9");
    EXPECT_FALSE(PlayerAuthorization::get_HasSignedUp());
    EXPECT_EQ(PlayerAuthorization::get_AuthorizedCommonKey(), nullptr);

    // Update stores both halves together: dev-10 replaces dev-9, and the key's presence turns
    // HasSignedUp to true.
    PlayerAuthorization::Update(Key(), S("dev-10"));
    EXPECT_EQ(U(PlayerAuthorization::get_AuthorizedDeviceId()), "dev-10");
    EXPECT_TRUE(PlayerAuthorization::get_HasSignedUp());
    ASSERT_NE(PlayerAuthorization::get_AuthorizedCommonKey(), nullptr);
    EXPECT_TRUE(PlayerAuthorization::get_AuthorizedCommonKey()->Equals(Key()));
}

TEST_F(CredentialsTest, ALoginCountsUpAndKeepsTheSessionKeyAndAServerCountReplacesOurs) {
    // The count is set outright to the given value, whereas LoggedIn below adds one to whatever is
    // stored: 7 becomes 8.
    PlayerAuthorization::UpdateAuthCount(7);
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 7);
    auto* session = managed::New<Acc::SessionKey>(Filled(32, 3));
    PlayerAuthorization::LoggedIn(session);
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 8);
    EXPECT_TRUE(Acc::SessionKey::Resolve()->Equals(session));
    EXPECT_NE(
        Message(managed::CatchManaged([] { PlayerAuthorization::LoggedIn(nullptr); })).find("sessionKey was null"),
        std::string::npos);
}

// Builds on the credentials fixture because a login reads the stored count and common key, so each
// test needs to start from a known state of both.
class LoginApiTest : public CredentialsTest {
  protected:
    // The sample account key's public half, as the client holds it.
    static System::String* PublicKey() { return S(SampleAccountPublicKeyXml().c_str()); }
    // Prepares and sends the login, then runs frames until the server has counted one more request
    // than was taken so far. CreateSendData has to come before Send. Each call returns the next
    // request, index 0 and then 1.
    testsupport::LoopbackRequest SendAndTake(Pinwale::Network::LoginApi* login) {
        login->CreateSendData();
        login->Send();
        EXPECT_TRUE(FramesUntil([&] { return server_.RequestCount("/login") > taken_; }));
        return server_.Requests()[taken_++];
    }
    testsupport::LoopbackHttpServer server_;
    // Counts the logins already handed out and doubles as the index of the next one. That works
    // because these tests send the server nothing but logins.
    size_t taken_ = 0;
};

TEST_F(LoginApiTest, TheLoginSendsTheCountPlusOneADummyBodyAndItsOwnRequestId) {
    server_.Script("/login", testsupport::LoopbackReply{});
    PlayerAuthorization::Update(Key(), S("dev-1"));
    PlayerAuthorization::UpdateAuthCount(7);
    auto* login = managed::New<Pinwale::Network::LoginApi>(S(server_.Url("/login").c_str()), PublicKey(), S("dev-1"));
    // This id is set before the send data is made, and the login's own id still replaces it, as
    // the check against get_RequestId shows.
    login->SetHeader(S("X-REQUEST-ID"), S("callers-own-id"));
    const testsupport::LoopbackRequest sent = SendAndTake(login);
    EXPECT_EQ(sent.Header("X-DEVICE-ID"), "dev-1");
    EXPECT_FALSE(sent.HasHeader("X-USER-ID"));
    // The header carries the stored 7 plus one. Sending does not touch the stored value, so a
    // login that fails does not move the count.
    EXPECT_EQ(sent.Header("X-AUTH-COUNT"), "8");
    EXPECT_EQ(Acc::AuthCount::Resolve()->get_Value(), 7);  // stored only once the login succeeds
    EXPECT_EQ(sent.Header("X-REQUEST-ID"), U(login->get_RequestId()->ToString()));
    // With no fields added, a placeholder field stands in for the body. The second login below
    // adds a field, and the placeholder disappears.
    EXPECT_EQ(sent.body, "dummy=dummy");
    EXPECT_FALSE(sent.Header("X-AUTHORIZATION").empty());
    EXPECT_FALSE(sent.Header("X-MASK-DATA").empty());
    EXPECT_EQ(U(login->get_RandomString()->ToString()).size(), 32u);

    // By user id, with a field of the caller's own: no dummy, the user id header, a new request id.
    auto* byUser = managed::New<Pinwale::Network::LoginApi>(S(server_.Url("/login").c_str()), PublicKey(), 12345);
    byUser->AddBody(S("name"), S("x"));
    const testsupport::LoopbackRequest second = SendAndTake(byUser);
    EXPECT_EQ(second.Header("X-USER-ID"), "12345");
    EXPECT_FALSE(second.HasHeader("X-DEVICE-ID"));
    EXPECT_EQ(second.body, "name=x");
    EXPECT_NE(second.Header("X-REQUEST-ID"), sent.Header("X-REQUEST-ID"));
}

// The two refusals come at different moments. An empty device id is refused by the constructor,
// while a missing common key passes the constructor and CreateSendData and is refused in Send.
TEST_F(LoginApiTest, ALoginWithoutIdentityOrCommonKeyIsRefusedAndSendsNothing) {
    server_.Script("/login", testsupport::LoopbackReply{});
    System::String* url = S(server_.Url("/login").c_str());
    EXPECT_EQ(
        Message(managed::CatchManaged([&] { managed::New<Pinwale::Network::LoginApi>(url, PublicKey(), S("")); })),
        "expected arguments userId or deviceId");
    auto* login = managed::New<Pinwale::Network::LoginApi>(url, PublicKey(), S("dev-1"));
    login->CreateSendData();
    EXPECT_EQ(Message(managed::CatchManaged([&] { login->Send(); })), "common key was not set");
    // Gives a request that slipped out some frames to arrive. A count of zero read straight after
    // Send would prove nothing.
    Frames(10);
    EXPECT_EQ(server_.RequestCount("/login"), 0u);
}

}  // namespace
}  // namespace apitest
