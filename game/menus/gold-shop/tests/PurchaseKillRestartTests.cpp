// A gold purchase killed outright (SIGKILL) at each moment that matters and started again against the same sample
// server: after the delivery's answer arrived but before it was handled, and at each write of the store's
// transaction queue. The game runs in a child process of this suite (a disabled case); the parent holds the server,
// kills nothing itself and checks what is left: the gold credited once or not at all, no transaction left open, the
// store's queue file readable, and the delivery sent again only where the first run had not finished it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/World.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "game/menus/gold-shop/tests/GoldShopWorld.h"
#include "game/menus/title/tests/KillRestartServerTest.h"
#include "game/menus/title/tests/SampleSignIn.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/Store.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Exception.h"
#include "testsupport/ChildProcess.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/SampleServer.h"

namespace purchase_kill_restart_tests {
namespace {
using gametest::S;

constexpr const char* kProduct = goldshoptest::kSampleGoldProduct;
constexpr int kPackGold = goldshoptest::kSampleGoldPack;
constexpr const char* kDeliverPath = "apple_feature_delivery/deliver";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The gold shop's world signed in to a sample server: the installation's stores in `home`, the sample server's
// 12,000 gold pack in the store and the master.
class SampleServerGoldShopTest : public goldshoptest::GoldShopTest {
  protected:
    void Connect(const std::string& home, const std::string& apiHost, const std::string& authorityFile) {
        home_ = home;
        UseSampleServerInstallation(home_, apiHost, authorityFile, 999999,
                                    {{"error_exception_fault_5601", "The receipt was refused"}});
    }
    void TearDown() override {
        if (!home_.empty()) {
            // The world's clean-up empties the store it points at: not the installation's.
            ios::SetStoreStatePath(Folder() + "/StoreQueue.json");
            ios::Store::Default().RestartForTests();
        }
        GoldShopTest::TearDown();
    }
    void SignIn(bool registerFirst) {
        const std::string failed =
            titletest::SignInToSampleServer(registerFirst, [this](const std::function<bool()>& done) { Until(done); });
        ASSERT_EQ(failed, "");
        Settle(5);
    }
    std::string home_;
};

// --- The game's side, run in a child process: signs in, buys (first run) or starts again (second run).
class PurchaseKillChild : public SampleServerGoldShopTest {
  protected:
    void SetUp() override {
        if (Env("MORVA_KILL_TEST_HOME").empty()) GTEST_SKIP() << "run by PurchaseKillRestartTest";
        GoldShopTest::SetUp();
        Connect(Env("MORVA_KILL_TEST_HOME"), Env("MORVA_KILL_TEST_API"), Env("MORVA_KILL_TEST_CA"));
    }
    void Play();
};

TEST_F(PurchaseKillChild, DISABLED_Run) {
    System::Exception* e = managed::CatchManaged([&] { Play(); });
    ASSERT_EQ(e, nullptr) << gametest::U(e->get_Message());
}

void PurchaseKillChild::Play() {
    if (Env("MORVA_KILL_TEST_PHASE") == "first") {
        SignIn(true);
        if (HasFatalFailure()) return;
        StartRun();
        OpenPopup();
        Until([&] { return State() == ::ShopState::Select; });
        command_->BillingConfirm(1);
        // The kill point ends the process before this gives up.
        Idle(900);
        FAIL() << "the kill point " << Env("MORVA_KILL_AT") << " was not reached";
    }
    // The next start: the title signs in and its billing step resumes what the store still holds.
    SignIn(false);
    if (HasFatalFailure()) return;
    ClearPopups();
    StartRun();
    Idle(30);
    Until([&] { return OpenTransactions() == 0u; });
    Idle(20);
    EXPECT_EQ(OpenTransactions(), 0u);
    if (Env("MORVA_KILL_TEST_DELIVERED") == "yes") {
        EXPECT_EQ(Popup().message, "You got 12,000 pieces of gold");
    }
}

// --- The parent: the sample server, the two runs, and what they leave.
class PurchaseKillRestartTest : public gametest::KillRestartServerTest {
  protected:
    PurchaseKillRestartTest() : KillRestartServerTest("morva-kill-purchase") {}
    // A fresh server state and installation; the rule only counts the deliveries (it waits a millisecond).
    void StartServer() { StartServerWithFaults(std::string(kDeliverPath) + ":delay=1"); }
    gametest::ChildEnvironment Environment(const std::string& home, const char* phase, const std::string& killAt,
                                           bool delivered) {
        return {{"MORVA_KILL_TEST_HOME", home},
                {"MORVA_KILL_TEST_API", server_.ApiHost()},
                {"MORVA_KILL_TEST_CA", server_.CaFile()},
                {"MORVA_KILL_TEST_PHASE", phase},
                {"MORVA_KILL_TEST_DELIVERED", delivered ? "yes" : "no"},
                {"MORVA_KILL_AT", killAt}};
    }
    int64_t Deliveries() const { return server_.FaultMatches().at(0); }
    // The player's gold as the server keeps it.
    int ServerGold() {
        MorvaSampleServer::PlayerStore store;
        std::string error;
        if (!store.Open(root_ + "/state.sqlite", false, error)) return -1;
        // The state holds the one account the runs signed up.
        const std::optional<MorvaSampleServer::Account> account = store.FindByUserId(store.NextUserId() - 1);
        if (!account) return -2;
        const std::optional<MorvaSampleServer::Player> player = store.LoadPlayer(account->userId);
        return player ? player->gold : -3;
    }
};

TEST_F(PurchaseKillRestartTest, AKillAtAnyStepOfAPurchaseCreditsItOnceOrNotAtAllAndLeavesNothingOpen) {
    const struct {
        const char* name;
        std::string killAt;     // what follows the installation's folder for a store write
        bool storeWrite;        // the kill point names the queue file
        int64_t firstDelivery;  // deliveries the first run sent
        int64_t deliveries;     // both runs
        bool credited;
    } cases[] = {
        // The server credited the gold; its answer never reached the purchase: the next start sends the receipt
        // again, the server answers without a second credit, and the transaction is finished.
        {"answer arrived, not handled", std::string("api-answer:") + kDeliverPath, false, 1, 2, true},
        // The payment's first record never reached the disk: the store took nothing, there is nothing to credit.
        {"the payment's first write", "#1", true, 0, 0, false},
        // Paid, but the queue on disk still says purchasing: the next start hears the store's answer and delivers.
        {"the purchased state's write", "#2", true, 0, 1, true},
        // Credited, but the finish never reached the disk: delivered again, credited once, finished.
        {"the finish's write", "#3", true, 1, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer();
        const std::string home = root_ + "/home-" + std::to_string(&c - cases);
        std::filesystem::create_directories(home);
        const std::string killAt = c.storeWrite ? "store-write:" + home + "/StoreQueue.json" + c.killAt : c.killAt;
        const gametest::ChildRun first =
            gametest::RunTestInChild("PurchaseKillChild.DISABLED_Run", Environment(home, "first", killAt, false));
        ASSERT_TRUE(first.KilledOutright()) << gametest::TailOf(first.output);
        EXPECT_NE(first.output.find("kill point reached: "), std::string::npos);
        EXPECT_EQ(Deliveries(), c.firstDelivery);
        EXPECT_EQ(ServerGold(), 200 + (c.firstDelivery > 0 ? kPackGold : 0));

        const gametest::ChildRun again =
            gametest::RunTestInChild("PurchaseKillChild.DISABLED_Run", Environment(home, "again", "", c.credited));
        EXPECT_TRUE(again.Passed()) << gametest::TailOf(again.output);
        EXPECT_EQ(Deliveries(), c.deliveries);
        EXPECT_EQ(ServerGold(), 200 + (c.credited ? kPackGold : 0));
        // The queue file reads back, empty; nothing was set aside as damaged.
        std::ifstream in(home + "/StoreQueue.json");
        std::stringstream text;
        text << in.rdbuf();
        ios::StoreQueueState queue;
        std::string why;
        if (c.firstDelivery > 0 || c.deliveries > 0) {
            EXPECT_TRUE(ios::ParseStoreQueue(text.str(), queue, &why)) << why;
            EXPECT_TRUE(queue.transactions.empty());
        }
        EXPECT_FALSE(std::filesystem::exists(home + "/StoreQueue.json.damaged"));
        EXPECT_FALSE(std::filesystem::exists(home + "/KeyStore.items.damaged"));
    }
}

// A store purchase whose delivery meets the sample server's faults: lost answers the player retries, a lost
// connection the player gives up on, a refused receipt, a spoilt signature and cut JSON. The gold is credited
// once, at the latest at the next start; the transaction stays open until the server has confirmed it.
class PurchaseServerFaultsTest : public SampleServerGoldShopTest {
  protected:
    void SetUp() override {
        GoldShopTest::SetUp();
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = Folder() + "/server-data";
        options.certsDir = Folder() + "/server-certs";
        options.statePath = Folder() + "/server-state.sqlite";
        options.accountKind = MorvaSampleServer::AccountKind::Ready;
        // The installation's store signs the receipts with the key pair it makes beside its queue.
        options.storeKeyFile = Folder() + "/install/StoreSigningKey.pub.pem";
        std::filesystem::create_directories(options.dataDir);
        std::string error;
        ASSERT_TRUE(server_.Start(options, error)) << error;
        std::filesystem::create_directories(Folder() + "/install");
        Connect(Folder() + "/install", server_.ApiHost(), server_.CaFile());
        SignIn(true);
    }
    void TearDown() override {
        server_.Stop();
        SampleServerGoldShopTest::TearDown();
    }
    int ServerGold() {
        MorvaSampleServer::PlayerStore store;
        std::string error;
        if (!store.Open(Folder() + "/server-state.sqlite", false, error)) return -1;
        const std::optional<MorvaSampleServer::Player> player = store.LoadPlayer(store.NextUserId() - 1);
        return player ? player->gold : -2;
    }
    MorvaSampleServer::SampleServer server_;
};

TEST_F(PurchaseServerFaultsTest, ADeliveryMeetingFaultsCreditsTheGoldOnceAndFinishesOnlyOnceConfirmed) {
    const struct {
        const char* mode;
        const char* popup;  // the message of the popup that comes up ("" none)
        bool retry;         // the player retries (else gives up or closes it)
        bool open;          // the purchase may still be open after the run: the next start finishes it
        int64_t sent;       // deliveries the server saw, the next start's included
    } cases[] = {
        // Handled, the answers lost until the transport gave up; the player's retry gets the kept answer.
        {"drop-after@first=4", "No connection", true, false, 5},
        // Never read until the player's retry.
        {"drop-before@first=4", "No connection", true, false, 5},
        {"http=503@first=4", "Server error", true, false, 5},
        // A server error the player gives up on: named as one; the next start delivers the purchase.
        {"http=500@first=4", "Server error", false, true, 5},
        // The player gives up: the transaction stays open and the next start delivers it.
        {"drop-before@first=4", "No connection", false, true, 5},
        // Handled, the answer lost, the player gives up: the next start's delivery is answered without a credit.
        {"drop-after@first=4", "No connection", false, true, 5},
        // A refused receipt: the server's message, then the purchase's failure (either may be the one showing, as
        // the answer's handling and the failure's popup take their frames); the purchase stays open and is
        // delivered again.
        {"code=5601@once", "The receipt was refused|The purchase failed", false, true, 2},
        // A spoilt signature or cut JSON after the server credited it: not a success, so the purchase is delivered
        // again and the server answers without a second credit.
        {"bad-signature@once", "", false, true, 2},
        {"malformed-json@once", "", false, true, 2},
    };
    int gold = ServerGold();
    ASSERT_GE(gold, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ClearPopups();
        std::vector<MorvaSampleServer::FaultRule> rules;
        std::string error;
        ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec(std::string(kDeliverPath) + ":" + c.mode, rules, error));
        server_.SetFaults(rules);
        StartRun();
        OpenPopup();
        Until([&] { return State() == ::ShopState::Select; });
        command_->BillingConfirm(1);
        Until([&] { return Popup().shown || OpenTransactions() == 0u; });
        Idle(60);
        if (*c.popup) {
            ASSERT_TRUE(Popup().shown);
            const std::string expected = c.popup;
            if (expected.find('|') == std::string::npos)
                EXPECT_EQ(Popup().message, expected);
            else
                EXPECT_NE(("|" + expected + "|").find("|" + Popup().message + "|"), std::string::npos)
                    << Popup().message;
            if (c.retry) {
                EXPECT_EQ(Popup().left, "Retry");
                PressLeftOrMiddle();
            } else if (!Popup().right.empty()) {
                EXPECT_EQ(Popup().right, "Give up");
                PressRight();
            } else {
                PressLeftOrMiddle();  // close
            }
            Idle(30);
            // The failure that may follow the server's message.
            for (int i = 0; i < 2 && Popup().shown; ++i) {
                PressLeftOrMiddle();
                Idle(30);
            }
        }
        if (!c.open) {
            EXPECT_EQ(OpenTransactions(), 0u);
            EXPECT_EQ(ServerGold(), gold + kPackGold);
        }
        // The next start finishes what is still open.
        ClearPopups();
        Restart();
        Until([&] { return OpenTransactions() == 0u; });
        Idle(20);
        EXPECT_EQ(OpenTransactions(), 0u);
        EXPECT_EQ(server_.FaultMatches(), std::vector<int64_t>{c.sent});
        gold += kPackGold;
        EXPECT_EQ(ServerGold(), gold) << "credited once";
        EndRun();
    }
}

}  // namespace
}  // namespace purchase_kill_restart_tests
