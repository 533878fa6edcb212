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

// The sample server's 12,000 gold pack, sold by the master's row 1.
constexpr const char* kProduct = "com.vantor.sample.gold_12000";
constexpr int kPackGold = 12000;
constexpr const char* kDeliverPath = "apple_feature_delivery/deliver";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// --- The game's side, run in a child process: signs in, buys (first run) or starts again (second run).
class PurchaseKillChild : public goldshoptest::GoldShopTest {
  protected:
    void SetUp() override {
        home_ = Env("MORVA_KILL_TEST_HOME");
        if (home_.empty()) GTEST_SKIP() << "run by PurchaseKillRestartTest";
        GoldShopTest::SetUp();
        // The stores of the installation both runs share.
        ios::SetStandardUserDefaultsPath(home_ + "/UserDefaults.prefs");
        ios::SetDefaultKeyStorePath(home_ + "/KeyStore.items");
        ios::SetStoreStatePath(home_ + "/StoreQueue.json");
        ios::Store::Default().RestartForTests();
        // What the world's set-up put in the preferences it started with, and the bundle's version the title's
        // requests name (the shop world's device knows none).
        SetDeviceLanguage("en");
        if (auto* device = dynamic_cast<ios::RecordingAppEnvironment*>(&ios::CurrentAppEnvironment()))
            device->SetBundleInfo("CFBundleVersion", "1.2.0");
        Pinwale::IosPlatform::ResetCachedValues();
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
        ios::Store::Default().SetProducts({{kProduct, "12,000 gold", "A chest", "9800", "ja_JP"}});
        WriteGoldMaster({goldshoptest::Pack(1, kProduct, kPackGold, 0, 9800)}, 999999, 50000);
        SetWebRequestCertificateAuthorities(Env("MORVA_KILL_TEST_CA"));
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", Env("MORVA_KILL_TEST_API"));
        SetDeployment(deployment);
        Vantor::Common::PlayerPrefsManager::SetBool(S("age_confirm_key"), true);
        Vantor::Common::PlayerPrefsManager::Save();
    }
    void TearDown() override {
        if (home_.empty()) return;
        // The world's clean-up empties the store it points at: not the installation's.
        ios::SetStoreStatePath(Folder() + "/StoreQueue.json");
        ios::Store::Default().RestartForTests();
        GoldShopTest::TearDown();
    }
    void SignIn(bool registerFirst) {
        const std::string failed =
            titletest::SignInToSampleServer(registerFirst, [this](const std::function<bool()>& done) { Until(done); });
        ASSERT_EQ(failed, "");
        Settle(5);
    }
    void Play();
    std::string home_;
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
class PurchaseKillRestartTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-kill-purchase-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        server_.Stop();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // A fresh server state and installation; the rule only counts the deliveries (it waits a millisecond).
    void StartServer() {
        server_.Stop();
        MorvaSampleServer::SampleServerOptions options;
        options.dataDir = root_ + "/server-data";
        options.certsDir = root_ + "/certs";
        options.statePath = root_ + "/state.sqlite";
        options.reset = true;
        options.accountKind = MorvaSampleServer::AccountKind::Ready;
        std::string error;
        ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec(std::string(kDeliverPath) + ":delay=1", options.faults, error));
        std::filesystem::create_directories(options.dataDir);
        ASSERT_TRUE(server_.Start(options, error)) << error;
    }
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

    std::string root_;
    MorvaSampleServer::SampleServer server_;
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

}  // namespace
}  // namespace purchase_kill_restart_tests
