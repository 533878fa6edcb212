// The soak: one installation plays many starts against one sample server, each start killed outright at a random
// named point and met by a random fault mode of the server, and started again as a player would (no kill, no fault)
// when it did not end by itself. A start signs in as the title does, lets the billing step finish what the store
// still holds, and buys a gold pack. At the end the server's records are compared with what the store saw: nothing
// paid for lost, nothing granted twice, every store readable, no start stuck. One line sums it up. The runs'
// number comes from MORVA_SOAK_RUNS (scripts/soak.sh), else a short form; MORVA_SOAK_SEED repeats a soak.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/World.h"
#include "game/menus/gold-shop/PurchaseCommands.h"
#include "game/menus/gold-shop/tests/GoldShopWorld.h"
#include "game/menus/title/TitleScene.h"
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
#include "tools/sample-server/FaultPlan.h"
#include "tools/sample-server/PlayerStore.h"

namespace soak_tests {
namespace {
using gametest::S;

constexpr const char* kProduct = goldshoptest::kSampleGoldProduct;
constexpr int kPackGold = goldshoptest::kSampleGoldPack;
constexpr int kStartGold = 200;
constexpr const char* kDeliverPath = "apple_feature_delivery/deliver";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// --- One start of the game, in a child process.
class SoakChild : public goldshoptest::GoldShopTest {
  protected:
    void SetUp() override {
        home_ = Env("MORVA_SOAK_HOME");
        if (home_.empty()) GTEST_SKIP() << "run by SoakKillRestartTest";
        GoldShopTest::SetUp();
        UseSampleServerInstallation(home_, Env("MORVA_SOAK_API"), Env("MORVA_SOAK_CA"), 9999999);
    }
    void TearDown() override {
        if (home_.empty()) return;
        // The world's clean-up empties the store it points at: not the installation's.
        ios::SetStoreStatePath(Folder() + "/StoreQueue.json");
        ios::Store::Default().RestartForTests();
        GoldShopTest::TearDown();
    }
    // Frames until done or the bound; false at the bound.
    template <class F>
    bool Within(int frames, F done) {
        return FramesUntil(
            [&] {
                StoreTurns();
                return done();
            },
            frames);
    }
    // Whatever a fault left on screen: the player answers it, retrying when offered.
    void AnswerPopups() {
        for (int i = 0; i < 6 && Popup().shown; ++i) {
            PressLeftOrMiddle();
            Idle(30);
        }
    }
    void Play();
    std::string home_;
};

void SoakChild::Play() {
    const std::string failed =
        titletest::SignInToSampleServer(Vantor::Menus::Title::TitleCommand::PrepareSignUp(),
                                        [this](const std::function<bool()>& done) { Within(3000, done); });
    ASSERT_EQ(failed, "");
    Settle(5);
    // The title's billing step: what the store still holds is delivered first.
    StartRun();
    Within(600, [] { return OpenTransactions() == 0u; });
    AnswerPopups();
    if (Env("MORVA_SOAK_BUY") != "yes") {
        Idle(20);
        ASSERT_EQ(OpenTransactions(), 0u) << "a paid purchase is still owed after a start without faults";
        return;
    }
    OpenPopup();
    ASSERT_TRUE(Within(600, [&] { return State() == ::ShopState::Select; })) << "the gold popup never opened";
    command_->BillingConfirm(1);
    Within(900, [&] { return Popup().shown || OpenTransactions() == 0u; });
    Idle(30);
    AnswerPopups();
    std::printf("soak: the purchase %s\n", OpenTransactions() == 0u ? "ended" : "is still owed");
}

TEST_F(SoakChild, DISABLED_Run) {
    System::Exception* e = managed::CatchManaged([&] { Play(); });
    ASSERT_EQ(e, nullptr) << gametest::U(e->get_Message());
}

}  // namespace

// --- The parent: the server, the starts, and the comparison.

// Watches the installation's store queue while a start runs (its file is replaced whole, so each read is one state
// of it): every transaction it ever shows as purchased was paid for.
class PaidWatcher {
  public:
    PaidWatcher(std::string queue, std::set<std::string>& paid)
        : queue_(std::move(queue)), paid_(paid), thread_([this] { Watch(); }) {}
    ~PaidWatcher() {
        stop_ = true;
        thread_.join();
        Look();
    }

  private:
    void Watch() {
        while (!stop_) {
            Look();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    }
    void Look() {
        std::ifstream in(queue_);
        std::stringstream text;
        text << in.rdbuf();
        ios::StoreQueueState state;
        if (!ios::ParseStoreQueue(text.str(), state)) return;
        std::lock_guard<std::mutex> lock(mutex_);
        for (const ios::StoredTransaction& t : state.transactions)
            if (t.transaction.state == ios::TransactionState::Purchased)
                paid_.insert(t.transaction.transactionIdentifier);
    }
    std::string queue_;
    std::set<std::string>& paid_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What the server and the installation were left with.
struct SoakRecords {
    int64_t paid = 0;      // transactions the store showed as purchased
    int64_t owed = 0;      // paid and not finished yet
    int64_t lost = 0;      // paid, finished and never credited
    int64_t credited = 0;  // transactions the server credited
    int64_t grants = 0;    // gold credits in the server's ledger
    int64_t gold = -1;     // the player's gold
    int64_t unreadable = 0;
    std::string why;
    int64_t Doubled() const { return grants - credited; }
    bool GoldAdds() const { return gold == kStartGold + grants * kPackGold; }
};

std::set<std::string> Texts(const std::string& database, const char* query) {
    std::set<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK)
            while (sqlite3_step(statement) == SQLITE_ROW)
                out.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return out;
}

int64_t CountRows(const std::string& database, const char* query) {
    sqlite3* db = nullptr;
    int64_t count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int64(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

SoakRecords ReadSoakRecords(const std::string& state, const std::string& home, const std::set<std::string>& paid) {
    SoakRecords out;
    std::set<std::string> owed;
    // The installation's stores read back, nothing set aside as damaged. A queue never written (its first write
    // killed before the rename) holds nothing, as the store reads it: what was paid is still checked below.
    const std::string queuePath = home + "/StoreQueue.json";
    std::ifstream in(queuePath);
    std::stringstream text;
    text << in.rdbuf();
    ios::StoreQueueState queue;
    if (!std::filesystem::exists(queuePath) || ios::ParseStoreQueue(text.str(), queue, &out.why)) {
        for (const ios::StoredTransaction& t : queue.transactions)
            if (t.transaction.state == ios::TransactionState::Purchased)
                owed.insert(t.transaction.transactionIdentifier);
    } else {
        ++out.unreadable;
    }
    for (const char* damaged : {"/StoreQueue.json.damaged", "/KeyStore.items.damaged", "/UserDefaults.prefs.damaged"})
        if (std::filesystem::exists(home + damaged)) {
            ++out.unreadable;
            out.why += std::string(" ") + damaged;
        }
    ios::KeyStore keys;
    keys.Open(home + "/KeyStore.items");
    std::string value;
    if (keys.Read("", "a name no item has", value) == ios::KeyStoreStatus::ReadFailed) ++out.unreadable;
    const std::set<std::string> credited = Texts(state, "SELECT transaction_id FROM store_transactions");
    out.paid = int64_t(paid.size());
    out.owed = int64_t(owed.size());
    for (const std::string& id : paid)
        if (credited.count(id) == 0 && owed.count(id) == 0) ++out.lost;
    out.credited = CountRows(state, "SELECT count(*) FROM store_transactions");
    out.grants = CountRows(state, "SELECT count(*) FROM wallet_entries WHERE kind = 'charge'");
    out.gold = CountRows(state, "SELECT gold FROM players ORDER BY player_id DESC LIMIT 1");
    return out;
}

class SoakKillRestartTest : public gametest::KillRestartServerTest {
  protected:
    SoakKillRestartTest() : KillRestartServerTest("morva-soak") {}
    gametest::ChildEnvironment Environment(const std::string& killAt, bool buy) {
        return {{"MORVA_SOAK_HOME", Home()},
                {"MORVA_SOAK_API", server_.ApiHost()},
                {"MORVA_SOAK_CA", server_.CaFile()},
                {"MORVA_SOAK_BUY", buy ? "yes" : "no"},
                {"MORVA_KILL_AT", killAt}};
    }
    std::string Home() const { return root_ + "/home"; }
    std::string State() const { return root_ + "/state.sqlite"; }
    void SetFaults(const std::string& spec) {
        std::vector<MorvaSampleServer::FaultRule> rules;
        std::string error;
        ASSERT_TRUE(MorvaSampleServer::ParseFaultSpec(spec, rules, error)) << spec << ": " << error;
        server_.SetFaults(rules);
    }
};

// The comparison's own check: a grant doubled on purpose (a second credit of a transaction the server had
// credited) and a payment whose credit went missing are both caught.
TEST_F(SoakKillRestartTest, TheComparisonCatchesADoubledGrantAndALostPayment) {
    StartServerWithFaults("");
    std::filesystem::create_directories(Home());
    std::set<std::string> paid;
    {
        PaidWatcher watching(Home() + "/StoreQueue.json", paid);
        const gametest::ChildRun run = gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment("", true));
        ASSERT_TRUE(run.Passed()) << gametest::TailOf(run.output);
    }
    server_.Stop();
    SoakRecords clean = ReadSoakRecords(State(), Home(), paid);
    EXPECT_EQ(clean.paid, 1);
    EXPECT_EQ(clean.lost, 0);
    EXPECT_EQ(clean.Doubled(), 0);
    EXPECT_TRUE(clean.GoldAdds()) << clean.gold;

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(State().c_str(), &db), SQLITE_OK);
    const char* doubled =
        "INSERT INTO wallet_entries (player_id, kind, reason, gold, coin, request_time, created, yen) "
        "SELECT player_id, kind, reason, gold, coin, request_time, created, yen FROM wallet_entries "
        "WHERE kind = 'charge' LIMIT 1; UPDATE players SET gold = gold + 12000;";
    ASSERT_EQ(sqlite3_exec(db, doubled, nullptr, nullptr, nullptr), SQLITE_OK);
    SoakRecords twice = ReadSoakRecords(State(), Home(), paid);
    EXPECT_EQ(twice.Doubled(), 1);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM store_transactions; DELETE FROM wallet_entries WHERE kind = 'charge';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    SoakRecords lost = ReadSoakRecords(State(), Home(), paid);
    EXPECT_EQ(lost.lost, 1);
}

// The first purchase of an installation killed as its queue is first written beside its place, the delivery's
// answer lost too: the store never took the payment, the queue was never written, and the next start comes
// through with nothing lost and nothing owed. An empty queue file is still caught as unreadable.
TEST_F(SoakKillRestartTest, AFirstPurchaseKilledBeforeItsQueueIsWrittenLosesNothing) {
    StartServerWithFaults("");
    std::filesystem::create_directories(Home());
    const std::string queue = Home() + "/StoreQueue.json";
    std::set<std::string> paid;
    {
        PaidWatcher watching(queue, paid);
        const gametest::ChildRun signUp = gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment("", false));
        ASSERT_TRUE(signUp.Passed()) << gametest::TailOf(signUp.output);
        ASSERT_FALSE(std::filesystem::exists(queue));
        SetFaults(std::string(kDeliverPath) + ":drop-after@once");
        const gametest::ChildRun killed =
            gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment("store-write:" + queue + "#1", true));
        ASSERT_TRUE(killed.KilledOutright()) << gametest::TailOf(killed.output);
        SetFaults("");
        const gametest::ChildRun again = gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment("", false));
        EXPECT_TRUE(again.Passed()) << gametest::TailOf(again.output);
    }
    server_.Stop();
    EXPECT_FALSE(std::filesystem::exists(queue));
    const SoakRecords left = ReadSoakRecords(State(), Home(), paid);
    EXPECT_EQ(left.paid, 0);
    EXPECT_EQ(left.lost, 0);
    EXPECT_EQ(left.owed, 0);
    EXPECT_EQ(left.Doubled(), 0);
    EXPECT_EQ(left.unreadable, 0) << left.why;
    EXPECT_TRUE(left.GoldAdds()) << left.gold;
    std::ofstream(queue).flush();
    EXPECT_EQ(ReadSoakRecords(State(), Home(), paid).unreadable, 1);
}

TEST_F(SoakKillRestartTest, ManyStartsKilledAndFaultedLoseNothingAndGrantNothingTwice) {
    const int runs = Env("MORVA_SOAK_RUNS").empty() ? 2 : std::max(1, std::atoi(Env("MORVA_SOAK_RUNS").c_str()));
    const unsigned seed =
        Env("MORVA_SOAK_SEED").empty() ? std::random_device{}() : unsigned(std::stoul(Env("MORVA_SOAK_SEED")));
    std::mt19937 random(seed);
    const std::string queue = Home() + "/StoreQueue.json";
    // Where a start may be killed: the answers and writes of a purchase, the login and the stores.
    const std::vector<std::string> kills = {"",
                                            "",
                                            std::string("api-answer:") + kDeliverPath,
                                            "api-answer:player_authentication/login",
                                            "store-write:" + queue + "#1",
                                            "store-write:" + queue + "#2",
                                            "store-write:" + queue + "#3",
                                            "defaults-write#2",
                                            "keystore-write#1"};
    const std::vector<std::string> faults = {"",
                                             std::string(kDeliverPath) + ":drop-after@once",
                                             std::string(kDeliverPath) + ":drop-before@first=4",
                                             std::string(kDeliverPath) + ":http=503@once",
                                             std::string(kDeliverPath) + ":bad-signature@once",
                                             std::string(kDeliverPath) + ":malformed-json@once",
                                             std::string(kDeliverPath) + ":code=5601@once",
                                             "*:delay=30@every=3"};
    StartServerWithFaults("");
    std::filesystem::create_directories(Home());
    int kills_ = 0, faulted = 0, stuck = 0;
    std::set<std::string> paid;
    auto watching = std::make_unique<PaidWatcher>(queue, paid);
    for (int i = 0; i < runs; ++i) {
        const std::string killAt = kills[random() % kills.size()];
        const std::string fault = faults[random() % faults.size()];
        SCOPED_TRACE("start " + std::to_string(i) + " (seed " + std::to_string(seed) + "): kill at '" + killAt +
                     "', faults '" + fault + "'");
        SetFaults(fault);
        if (!fault.empty()) ++faulted;
        const gametest::ChildRun run =
            gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment(killAt, true), 120);
        if (run.KilledOutright()) ++kills_;
        EXPECT_FALSE(run.timedOut) << gametest::TailOf(run.output);
        if (run.Passed()) continue;
        // Killed, or a fault the player gave up on: the player starts the game again.
        SetFaults("");
        const gametest::ChildRun again =
            gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment("", false), 120);
        if (!again.Passed()) {
            ++stuck;
            ADD_FAILURE() << "the next start did not come through:\n" << gametest::TailOf(again.output);
        }
    }
    // A last start without faults finishes whatever is still owed.
    SetFaults("");
    const gametest::ChildRun last = gametest::RunTestInChild("SoakChild.DISABLED_Run", Environment("", false), 120);
    if (!last.Passed()) ++stuck;
    EXPECT_TRUE(last.Passed()) << gametest::TailOf(last.output);
    server_.Stop();
    watching.reset();
    const SoakRecords left = ReadSoakRecords(State(), Home(), paid);
    const int64_t losses = left.lost + left.Doubled() + left.unreadable + stuck + (left.GoldAdds() ? 0 : 1);
    std::printf("soak: %d runs, %d kills, %d faults, %lld losses (seed %u; %lld paid, %lld credited, %lld owed)\n",
                runs, kills_, faulted, static_cast<long long>(losses), seed, static_cast<long long>(left.paid),
                static_cast<long long>(left.credited), static_cast<long long>(left.owed));
    EXPECT_EQ(left.lost, 0) << "paid and never credited";
    EXPECT_EQ(left.Doubled(), 0) << "credited twice";
    EXPECT_EQ(left.owed, 0);
    EXPECT_EQ(left.unreadable, 0) << left.why;
    EXPECT_TRUE(left.GoldAdds()) << left.gold;
    EXPECT_EQ(losses, 0);
}

}  // namespace soak_tests
