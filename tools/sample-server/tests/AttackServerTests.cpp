// The attacks an outsider can try against the API, each replayed through the real server on loopback: keys guessed
// from what is public (the seed, a user id, a counter), signed requests sent again (after many others, after a
// restart), and receipts the store never issued. None may take an account over or grant anything twice or for free.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tools/sample-server/AccountCrypto.h"
#include "tools/sample-server/ApiRoad.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/SampleServer.h"
#include "tools/sample-server/tests/ClientSide.h"

namespace {

using namespace SampleServerTest;
using MorvaSampleServer::SampleServer;
using MorvaSampleServer::SampleServerOptions;

rapidjson::Document Json(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    return document;
}

// The player's gold and coins as a signed answer carrying the player (or the wallet's amount) reads them; -1 for an
// answer without them.
struct Wallet {
    int gold = -1;
    int coin = -1;
    bool operator==(const Wallet&) const = default;
};
Wallet WalletOf(const HttpAnswer& answer) {
    const rapidjson::Document json = Json(answer.body);
    if (!json.IsObject()) return {};
    if (json.HasMember("player")) return {json["player"]["gold"].GetInt(), json["player"]["coin"].GetInt()};
    if (json.HasMember("gold") && json.HasMember("coin")) return {json["gold"].GetInt(), json["coin"].GetInt()};
    return {};
}

std::string Id(unsigned n) {
    std::string hex = std::to_string(n);
    return std::string(32 - hex.size(), 'a') + hex;
}

class AttackServer : public ::testing::Test {
  protected:
    void StartServer() {
        std::string error;
        ASSERT_TRUE(server_.Start(options_, error)) << error;
    }
    void SetUp() override {
        options_ = ServerOptionsIn(dir_);
        options_.accountKind = MorvaSampleServer::AccountKind::Ready;  // 200 gold, 1500 coins
        StartServer();
        player_ = std::make_unique<SampleClient>(server_, PublicKeyIn(options_));
        ASSERT_EQ(player_->Register().Header("X-ERROR-CODE"), "");
        player_->Login();
        ASSERT_EQ(player_->lastLoginError, "");
    }
    void Restart() {
        server_.Stop();
        StartServer();
        player_->UseServer(server_);
    }
    Wallet PlayerWallet(unsigned id) {
        return WalletOf(player_->Signed("wallet_history/get_wallet_amount", "", Id(id)));
    }

    TempDir dir_;
    SampleServerOptions options_;
    SampleServer server_;
    std::unique_ptr<SampleClient> player_;
};

TEST_F(AttackServer, NothingPublicYieldsAnAccountsKeys) {
    // What the first server derived every secret from: its seed (in the README) and the user id.
    SampleClient guesser(server_, PublicKeyIn(options_));
    guesser.userId = player_->userId;
    guesser.commonKey = MorvaSampleServer::DerivedSecret(options_.seed, "common key " + player_->userId, 32);
    guesser.authCount = player_->authCount;
    const std::string seedDevice = MorvaSampleServer::HexLower(
        MorvaSampleServer::DerivedSecret(options_.seed, "device id " + player_->userId, 16));
    EXPECT_NE(player_->deviceId.substr(0, 8), seedDevice.substr(0, 8));
    EXPECT_NE(player_->commonKey, guesser.commonKey);
    // A login with the guessed key under the real device id is refused, and so is a signed request with the session
    // key the first server derived for the player's login.
    guesser.deviceId = player_->deviceId;
    guesser.Login("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Id(1));
    EXPECT_NE(guesser.lastLoginError, "");
    guesser.sessionKey = MorvaSampleServer::DerivedSecret(
        options_.seed,
        "session key " + player_->userId + " " + std::to_string(player_->authCount) + " " + player_->commonKey, 32);
    EXPECT_EQ(guesser.Signed("shop/purchase", "product_id=1", Id(2)).Header("X-ERROR-CODE"), "4101");
    EXPECT_EQ(PlayerWallet(3), (Wallet{200, 1500}));

    // Another server with the same seed hands out other keys; each login another session key.
    TempDir otherDir;
    SampleServerOptions other = ServerOptionsIn(otherDir);
    SampleServer second;
    std::string error;
    ASSERT_TRUE(second.Start(other, error)) << error;
    SampleClient twin(second, PublicKeyIn(other));
    ASSERT_EQ(twin.Register().Header("X-ERROR-CODE"), "");
    EXPECT_EQ(twin.userId, player_->userId);
    EXPECT_NE(twin.commonKey, player_->commonKey);
    EXPECT_NE(twin.deviceId, player_->deviceId);
    const std::string firstSession = player_->sessionKey;
    player_->Login("bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", Id(4));
    ASSERT_EQ(player_->lastLoginError, "");
    EXPECT_NE(player_->sessionKey, firstSession);
    EXPECT_EQ(player_->sessionKey.size(), 32u);

    // The keys live in the state: after a restart the same common key logs in and the session goes on.
    Restart();
    EXPECT_EQ(PlayerWallet(5), (Wallet{200, 1500}));
    player_->Login("cccccccccccccccccccccccccccccccc", Id(6));
    EXPECT_EQ(player_->lastLoginError, "");
}

TEST_F(AttackServer, ASignedRequestIsCarriedOutOnceWhateverCameBetweenAndAcrossRestarts) {
    const std::string purchase = Id(100);
    const HttpAnswer first = player_->Signed("shop/purchase", "product_id=1", purchase);
    ASSERT_EQ(first.Header("X-ERROR-CODE"), "");
    EXPECT_EQ(WalletOf(first), (Wallet{190, 2500}));
    // The client's resend of the same request gets the same answer, and nothing is bought again.
    const HttpAnswer resent = player_->Signed("shop/purchase", "product_id=1", purchase);
    EXPECT_EQ(resent.body, first.body);
    EXPECT_TRUE(player_->AnswerSignedFor(resent, purchase));
    // Many requests later, after a restart, and after both: the same id and body are the stored answer, another body
    // under that id is refused; the wallet never moves.
    for (unsigned i = 0; i < 40; ++i) ASSERT_EQ(PlayerWallet(200 + i), (Wallet{190, 2500})) << i;
    EXPECT_EQ(player_->Signed("shop/purchase", "product_id=1", purchase).body, first.body);
    EXPECT_EQ(player_->Signed("shop/purchase", "product_id=2", purchase).Header("X-ERROR-CODE"), "1002");
    Restart();
    EXPECT_EQ(player_->Signed("shop/purchase", "product_id=1", purchase).body, first.body);
    EXPECT_EQ(player_->Signed("shop/purchase", "product_id=1&x=1", purchase).Header("X-ERROR-CODE"), "1002");
    EXPECT_EQ(PlayerWallet(300), (Wallet{190, 2500}));
    // A refused request changed nothing, so its id may be sent again and then carried out.
    const std::string refused = Id(400);
    EXPECT_EQ(player_->Signed("shop/purchase", "product_id=99", refused).Header("X-ERROR-CODE"), "5900");
    EXPECT_EQ(player_->Signed("shop/purchase", "product_id=99", refused).Header("X-ERROR-CODE"), "5900");
}

TEST_F(AttackServer, OldRequestIdsGoByTimeWithTheSessionsThatCouldSignThem) {
    ASSERT_EQ(WalletOf(player_->Signed("shop/purchase", "product_id=1", Id(1))), (Wallet{190, 2500}));
    for (unsigned i = 0; i < 30; ++i) PlayerWallet(10 + i);
    const SampleClient captured = *player_;  // what an eavesdropper kept: the request and its session's signature
    // Two days on, the purchase's answer is gone but its id is kept (so it is refused, whatever the number of ids);
    // eight days on the ids are pruned, and the session that signed them has ended with them.
    struct Case {
        int64_t later;
        const char* replayCode;
        int64_t idsKept;  // after one more request, with a fresh id
    } const cases[] = {{2 * 24 * 3600, "1002", 32}, {8 * 24 * 3600, "9003", 1}};
    unsigned fresh = 1000;
    for (const Case& c : cases) {
        options_.fixedTime = 1700000000 + c.later;
        Restart();
        EXPECT_EQ(player_->Signed("shop/purchase", "product_id=1", Id(1)).Header("X-ERROR-CODE"), c.replayCode)
            << c.later;
        PlayerWallet(++fresh);
        server_.Stop();
        MorvaSampleServer::PlayerStore store;
        std::string error;
        ASSERT_TRUE(store.Open(options_.statePath, false, error)) << error;
        EXPECT_EQ(store.CountSignedRequests(1), c.idsKept) << c.later;
        store.Close();
        StartServer();
        player_->UseServer(server_);
    }
    // A new login signs anew; the captured purchase, signed with the ended session, buys nothing.
    player_->Login("dddddddddddddddddddddddddddddddd", Id(2));
    ASSERT_EQ(player_->lastLoginError, "");
    SampleClient replayer = captured;
    replayer.UseServer(server_);
    EXPECT_EQ(replayer.Signed("shop/purchase", "product_id=1", Id(1)).Header("X-ERROR-CODE"), "4101");
    EXPECT_EQ(PlayerWallet(3), (Wallet{190, 2500}));
}

TEST_F(AttackServer, OnlyReceiptsTheStoreSignedCreditGoldAndEachTransactionOnce) {
    const ReceiptSigner& store = ReceiptSigner::Tests();
    const ReceiptSigner forger;
    std::string altered = store.Receipt("com.vantor.sample.gold_100", "t-altered");
    altered.replace(altered.find("gold_100"), 8, "gold_12000");
    std::string redated = store.Receipt("com.vantor.sample.gold_100", "t-redated", 1700000000000);
    redated.replace(redated.find("1700000000000"), 13, "1700000000001");
    struct Case {
        const char* what;
        std::string receipt;
        const char* code;
        Wallet after;
    } const cases[] = {
        {"unsigned",
         R"({"bundleId":"b","purchase":{"productId":"com.vantor.sample.gold_12000","transactionId":"t-9"}})",
         "5601",
         {200, 1500}},
        {"signed by another key", forger.Receipt("com.vantor.sample.gold_12000", "t-forged"), "5601", {200, 1500}},
        {"product altered", altered, "5601", {200, 1500}},
        {"date altered", redated, "5601", {200, 1500}},
        {"signature of another entry",
         [&] {
             std::string text = store.Receipt("com.vantor.sample.gold_12000", "t-12000");
             const std::string other = store.Receipt("com.vantor.sample.gold_12000", "t-other");
             const size_t at = text.find("\"signature\":\""), from = other.find("\"signature\":\"");
             return text.substr(0, at) + other.substr(from);
         }(),
         "5601",
         {200, 1500}},
        {"the store's", store.Receipt("com.vantor.sample.gold_100", "t-1"), "", {300, 1500}},
        {"the store's, delivered again", store.Receipt("com.vantor.sample.gold_100", "t-1"), "", {300, 1500}},
        {"a product the store does not sell", store.Receipt("com.other.product", "t-2"), "5601", {300, 1500}},
    };
    unsigned id = 0;
    for (const Case& c : cases) {
        const HttpAnswer answer =
            player_->Signed("apple_feature_delivery/deliver", "receipt=" + ReceiptField(c.receipt), Id(++id));
        EXPECT_EQ(answer.Header("X-ERROR-CODE"), c.code) << c.what;
        EXPECT_EQ(PlayerWallet(100 + id), c.after) << c.what;
    }
    // Another account sending the player's receipt gets nothing.
    SampleClient thief(server_, PublicKeyIn(options_));
    ASSERT_EQ(thief.Register("0123456789abcdefghijklmnopqrstuw").Header("X-ERROR-CODE"), "");
    thief.Login();
    ASSERT_EQ(thief.lastLoginError, "");
    const HttpAnswer stolen =
        thief.Signed("apple_feature_delivery/deliver",
                     "receipt=" + ReceiptField(store.Receipt("com.vantor.sample.gold_100", "t-1")), Id(500));
    EXPECT_EQ(stolen.Header("X-ERROR-CODE"), "5601");
    EXPECT_EQ(WalletOf(thief.Signed("wallet_history/get_wallet_amount", "", Id(501))), (Wallet{200, 1500}));
}

TEST_F(AttackServer, FormBodiesAreReadUpToTheApisOwnLimit) {
    // The HTTP layer's own form reading stops at 8 KiB; the API's figure is kMaxApiBodyBytes.
    struct Case {
        size_t bytes;
        long status;
        const char* code;
    } const cases[] = {{9 * 1024, 200, ""},
                       {240 * 1024, 200, ""},
                       {MorvaSampleServer::kMaxApiBodyBytes, 200, ""},
                       {MorvaSampleServer::kMaxApiBodyBytes + 1, 413, "9005"}};
    unsigned id = 0;
    for (const Case& c : cases) {
        const std::string body = "XXX=" + std::string(c.bytes - 4, 'x');
        const HttpAnswer answer = player_->Signed("sample/info", body, Id(++id));
        EXPECT_EQ(answer.status, c.status) << c.bytes;
        EXPECT_EQ(answer.Header("X-ERROR-CODE"), c.code) << c.bytes;
    }
}

TEST_F(AttackServer, AnOlderStateFileMovesOverAndItsLoggedInPlayersGoOn) {
    // A state of the first version: keys derived from the seed, no session keys or request ids kept.
    server_.Stop();
    TempDir oldDir;
    SampleServerOptions old = ServerOptionsIn(oldDir);
    old.fixedKeysForTests = true;  // the first version's keys
    old.accountKind = MorvaSampleServer::AccountKind::Ready;
    SampleServer first;
    std::string error;
    ASSERT_TRUE(first.Start(old, error)) << error;
    SampleClient veteran(first, PublicKeyIn(old));
    ASSERT_EQ(veteran.Register().Header("X-ERROR-CODE"), "");
    veteran.Login();
    ASSERT_EQ(veteran.lastLoginError, "");
    first.Stop();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(old.statePath.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "ALTER TABLE accounts DROP COLUMN session_key; ALTER TABLE accounts DROP COLUMN "
                           "session_started; DROP TABLE signed_requests; UPDATE meta SET value = '1' WHERE key = "
                           "'schema';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    old.fixedKeysForTests = false;
    ASSERT_TRUE(first.Start(old, error)) << error;
    veteran.UseServer(first);
    // The session the player holds goes on, a replay of its request is refused, and the next login is random.
    const HttpAnswer bought = veteran.Signed("shop/purchase", "product_id=1", Id(1));
    EXPECT_EQ(WalletOf(bought), (Wallet{190, 2500}));
    EXPECT_EQ(veteran.Signed("shop/purchase", "product_id=1", Id(1)).body, bought.body);
    const std::string derived = veteran.sessionKey;
    veteran.Login("eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee", Id(2));
    ASSERT_EQ(veteran.lastLoginError, "");
    EXPECT_NE(veteran.sessionKey, derived);
    EXPECT_EQ(WalletOf(veteran.Signed("wallet_history/get_wallet_amount", "", Id(3))), (Wallet{190, 2500}));
}

}  // namespace
