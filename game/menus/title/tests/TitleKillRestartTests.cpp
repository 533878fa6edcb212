// The game killed outright (SIGKILL) at named points of its account steps, a draw, a quest's finish and the write of
// the battle's progress, then started again against the same sample server: the next start signs in as the title
// does, nothing is granted twice, the finish sent again is answered without a second reward, and the stores read
// back. The game runs in a child process of this suite (a disabled case); the parent holds the server and checks
// what the server and the stores were left with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "framework/accounts/AccountValues.h"
#include "framework/network/HTTPRequest.h"
#include "game/api/BaseApiRequest.h"
#include "game/api/GachaApi.h"
#include "game/api/JsonReader.h"
#include "game/api/PresentBoxApi.h"
#include "game/api/QuestBattleApi.h"
#include "game/api/ShopApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/World.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/menus/title/TitleScene.h"
#include "game/menus/title/tests/KillRestartServerTest.h"
#include "game/menus/title/tests/SampleSignIn.h"
#include "game/model/PlayerModel.h"
#include "game/model/PresentModels.h"
#include "game/model/QuestBattleResponses.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/KeyStore.h"
#include "platform/ios/KillPoints.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WWW.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ChildProcess.h"
#include "tools/sample-server/PlayerStore.h"
#include "tools/sample-server/SampleServer.h"

namespace title_kill_restart_tests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::HTTPResponseWrapper;
using Vantor::Common::Api::BaseApiRequest;
using Vantor::Common::Api::QuestBattleApi;
using Prefs = Vantor::Common::PlayerPrefsManager;
using Records = Vantor::Menus::Quest::QuestRecords;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// --- The game's side, run in a child process.
class TitleKillChild : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        home_ = Env("MORVA_KILL_TEST_HOME");
        if (home_.empty()) GTEST_SKIP() << "run by TitleKillRestartTest";
        ApiWorldTest::SetUp();
        // The stores of the installation both runs share, and what the world's set-up put in the preferences it
        // started with.
        ios::SetStandardUserDefaultsPath(home_ + "/UserDefaults.prefs");
        ios::SetDefaultKeyStorePath(home_ + "/KeyStore.items");
        SetDeviceLanguage("en");
        Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);
        SetWebRequestCertificateAuthorities(Env("MORVA_KILL_TEST_CA"));
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", Env("MORVA_KILL_TEST_API"));
        SetDeployment(deployment);
    }
    void TearDown() override {
        if (!home_.empty()) ApiWorldTest::TearDown();
    }
    // The title's account steps: the registration only while no account a login can name is stored, then the login.
    void Start(const std::function<void()>& beforeLogin = {}) {
        const bool signUp = Vantor::Menus::Title::TitleCommand::PrepareSignUp();
        const std::string failed = titletest::SignInToSampleServer(
            signUp, [this](const std::function<bool()>& done) { Pump(done); }, beforeLogin);
        ASSERT_EQ(failed, "");
        Settle(5);
    }
    // A signed request with these fields; its text once answered.
    std::string SendPlain(const char* path, const std::vector<std::pair<const char*, std::string>>& fields) {
        int heard = 0;
        std::string text;
        auto* api = managed::New<BaseApiRequest>();
        Pinwale::Network::HTTPRequest* request = api->CreateApiRequest(
            S(path), managed::NewDelegate<BaseApiRequest::SuccessCallback>([&](System::String* t) {
                ++heard;
                text = U(t);
            }),
            managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper*) { ++heard; }), true, 0, false,
            false);
        for (const auto& [key, value] : fields) request->AddBody(S(key), S(value.c_str()));
        request->Send();
        Pump([&] { return heard > 0; });
        return text;
    }
    // The battle's progress as the quest battle saves it after a block.
    static void SaveProgress(int combo) {
        Records::get_Instance()->Reset();
        Records::get_Instance()->SetComboCount(combo);
        Prefs::SetBinaryString(S(Prefs::PrefsQuestRecordSnapshot), Records::get_Instance()->ToJson());
        Prefs::Save();
    }
    // The progress stored, read back as the resume reads it: its highest combo, or -1 for none.
    static int StoredProgress() {
        System::String* text = Prefs::GetBinaryString(S(Prefs::PrefsQuestRecordSnapshot), nullptr);
        if (text == nullptr) return -1;
        Records::get_Instance()->Reset();
        return Records::get_Instance()->CreateFromJson(text)->get_ComboMax();
    }
    int Finish(int playLogId) {
        int heard = 0;
        Records::get_Instance()->Reset();
        managed::New<QuestBattleApi>()->GetQuestBattleFinish(
            managed::NewDelegate<QuestBattleApi::FinishCallback>(
                [&](Vantor::Model::QuestBattleFinishResponse*) { ++heard; }),
            managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper*) { heard += 100; }), playLogId,
            true, managed::New<QuestBattleApi::EnemyList>(), managed::New<QuestBattleApi::BossList>(), 42.0f, S("Main"),
            false);
        Pump([&] { return heard > 0; });
        Settle(5);
        return heard;
    }
    // The ids in the present box, as its list request answers.
    std::vector<int64_t> PresentIds() {
        std::vector<int64_t> ids;
        int heard = 0;
        managed::New<Vantor::Common::Api::PresentBoxApi>()->GetList(
            managed::NewDelegate<Pinwale::Action<Vantor::Model::PresentGetListResponse*>>(
                [&](Vantor::Model::PresentGetListResponse* response) {
                    ++heard;
                    for (auto& entry : *response->get_PresentDict())
                        for (int32_t i = 0; entry.value != nullptr && i < entry.value->get_Count(); ++i)
                            ids.push_back(entry.value->get_Item(i)->get_Id());
                }),
            managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper*) { ++heard; }));
        Pump([&] { return heard > 0; });
        return ids;
    }
    void Play();
    std::string home_;
};

void TitleKillChild::Play() {
    const std::string scenario = Env("MORVA_KILL_TEST_CASE");
    const bool first = Env("MORVA_KILL_TEST_PHASE") == "first";
    // Where the parent wants the kill, armed once the steps before it are done.
    const std::string armAt = Env("MORVA_KILL_TEST_AT");
    if (scenario == "reinstall") {
        // Each run signs in as the title does; between them the parent takes away what a reinstall takes.
        Start();
        return;
    }
    if (first && scenario == "progress") {
        SaveProgress(5);
        ios::SetKillPointForTests(armAt);
        SaveProgress(9);  // killed while it is written
    } else if (first && scenario == "start") {
        ios::SetKillPointForTests(armAt);
        Start();
    } else if (first && scenario == "login") {
        Start([&armAt] { ios::SetKillPointForTests(armAt); });
    } else if (first) {
        Start();
        if (HasFatalFailure()) return;
        ios::SetKillPointForTests(armAt);
        if (scenario == "draw") {
            int heard = 0;
            managed::New<Vantor::Common::Api::GachaApi>(5)->GachaPlay(
                managed::NewDelegate<Pinwale::Action<Vantor::Model::GachaPlayResponse*>>(
                    [&](Vantor::Model::GachaPlayResponse*) { ++heard; }),
                managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper*) { ++heard; }));
            Pump([&] { return heard > 0; });
        } else if (scenario == "present") {
            ios::SetKillPointForTests("");
            const std::vector<int64_t> ids = PresentIds();
            ASSERT_FALSE(ids.empty());
            Prefs::SetInt(S("kill-test-present"), int32_t(ids.front()));
            Prefs::Save();
            ios::SetKillPointForTests(armAt);
            int heard = 0;
            auto* receive = managed::New<Vantor::Common::Api::PresentBoxApi::IdList>();
            receive->Add(ids.front());
            managed::New<Vantor::Common::Api::PresentBoxApi>()->Receive(
                receive,
                managed::NewDelegate<Pinwale::Action<Vantor::Model::PresentReceiveBulkResponse*>>(
                    [&](Vantor::Model::PresentReceiveBulkResponse*) { ++heard; }),
                managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper*) { ++heard; }));
            Pump([&] { return heard > 0; });
        } else if (scenario == "coins") {
            int heard = 0;
            managed::New<Vantor::Common::Api::ShopApi>()->ContentPurchase(
                1,
                managed::NewDelegate<Pinwale::Action<Vantor::Model::PlayerResponse*>>(
                    [&](Vantor::Model::PlayerResponse*) { ++heard; }),
                managed::NewDelegate<BaseApiRequest::ErrorCallback>([&](HTTPResponseWrapper*) { ++heard; }));
            Pump([&] { return heard > 0; });
        } else if (scenario == "finish") {
            const std::string play =
                SendPlain("main_quest/play", {{"quest_id", "6"}, {"team_id", "1"}, {"level", "0"}});
            const int playLogId =
                managed::New<Vantor::Common::Api::JsonReader>(S(play.c_str()))->GetInt(S("play_log_id"), 0);
            ASSERT_GT(playLogId, 0);
            ios::SetKillPointForTests("");
            Prefs::SetInt(S("kill-test-play"), playLogId);
            SaveProgress(5);
            ios::SetKillPointForTests(armAt);
            Finish(playLogId);
        }
    } else {
        // The next start.
        Start();
        if (HasFatalFailure()) return;
        if (scenario == "finish") {
            // The finish never reached the battle, so its progress stays for the resume, which finishes the same
            // play again.
            EXPECT_EQ(StoredProgress(), 5);
            EXPECT_EQ(Finish(Prefs::GetInt(S("kill-test-play"), 0)), 1);
        } else if (scenario == "progress") {
            EXPECT_EQ(StoredProgress(), 5);
        } else if (scenario == "present") {
            // The box the next start shows no longer holds the present received.
            const std::vector<int64_t> ids = PresentIds();
            EXPECT_EQ(std::count(ids.begin(), ids.end(), int64_t(Prefs::GetInt(S("kill-test-present"), 0))), 0);
        }
        return;
    }
    ADD_FAILURE() << "the kill point " << armAt << " was not reached";
}

TEST_F(TitleKillChild, DISABLED_Run) {
    System::Exception* e = managed::CatchManaged([&] { Play(); });
    ASSERT_EQ(e, nullptr) << U(e->get_Message());
}

// --- The parent: the sample server, the two runs, and what they leave.
class TitleKillRestartTest : public gametest::KillRestartServerTest {
  protected:
    TitleKillRestartTest() : KillRestartServerTest("morva-kill-title") {}
    // A fresh server state; the rules only count the requests that matter (each waits a millisecond).
    void StartServer() {
        StartServerWithFaults("player_authentication/register:delay=1,gacha/play:delay=1,main_quest/finish:delay=1");
    }
    struct Left {
        int64_t registrations = 0, draws = 0, finishes = 0;
        size_t drawn = 0, presents = 0;
        int coin = 0, gold = 0;
    };
    // What the server holds for the last account signed up.
    Left ServerState() {
        Left out;
        const std::vector<int64_t> matched = server_.FaultMatches();
        out.registrations = matched.at(0);
        out.draws = matched.at(1);
        out.finishes = matched.at(2);
        MorvaSampleServer::PlayerStore store;
        std::string error;
        if (!store.Open(root_ + "/state.sqlite", false, error)) return out;
        const int64_t playerId = store.NextUserId() - 1;
        out.drawn = store.DrawnCharacters(playerId).size();
        if (const std::optional<MorvaSampleServer::Player> player = store.LoadPlayer(playerId)) {
            out.coin = player->coin;
            out.gold = player->gold;
        }
        out.presents = store.Presents(playerId, {}).size();
        return out;
    }
};

TEST_F(TitleKillRestartTest, AKilledGameStartsAgainSignedInWithNothingGrantedTwiceAndItsStoresReadable) {
    const struct {
        const char* name;
        const char* scenario;
        const char* killAt;
        int64_t registrations;  // both runs
        int64_t draws, finishes;
        size_t drawn;
        int coin;      // the account's coins at the end (1,500 at sign-up; quest 6's first clear adds 1,100)
        int gold;      // its gold (200 at sign-up)
        int presents;  // what its box holds (three at the first look); -1: not looked at
    } cases[] = {
        // The draw was made and its answer never handled: the next start signs in and draws nothing more.
        {"a draw's answer", "draw", "api-answer:gacha/play", 1, 1, 0, 1, 1500, 200, -1},
        // The same for 1,000 coins bought with 10 gold, and for a present received.
        {"a coin purchase's answer", "coins", "api-answer:shop/purchase", 1, 0, 0, 0, 2500, 190, -1},
        {"a present's answer", "present", "api-answer:present/receive_bulk", 1, 0, 0, 0, -1, -1, 2},
        // The finish was credited, its answer never handled: the progress stays, and the finish sent again for the
        // same play is answered without a second reward.
        {"a finish's answer", "finish", "api-answer:main_quest/finish", 1, 0, 2, 0, 2600, 200, -1},
        // Killed while the next block's progress is written: the block before it is what the next start finds.
        {"the progress's write", "progress", "defaults-write", 1, 0, 0, 0, 1500, 200, -1},
        // Killed while the registration's credentials are written (the device id's copy, then the common key): the
        // next start registers again.
        {"the device id's copy", "start", "keystore-write#1", 2, 0, 0, 0, 1500, 200, -1},
        {"the common key's write", "start", "keystore-write#2", 2, 0, 0, 0, 1500, 200, -1},
        {"the device id's write", "start", "defaults-write", 2, 0, 0, 0, 1500, 200, -1},
        // Killed once the server took the login but before its counter was kept: the next login's stale counter
        // is answered with the server's, which the login keeps and signs in with.
        {"the login counter's write", "login", "defaults-write", 1, 0, 0, 0, 1500, 200, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer();
        const std::string home = root_ + "/home-" + std::to_string(&c - cases);
        std::filesystem::create_directories(home);
        gametest::ChildEnvironment environment = {
            {"MORVA_KILL_TEST_HOME", home},           {"MORVA_KILL_TEST_API", server_.ApiHost()},
            {"MORVA_KILL_TEST_CA", server_.CaFile()}, {"MORVA_KILL_TEST_CASE", c.scenario},
            {"MORVA_KILL_TEST_PHASE", "first"},       {"MORVA_KILL_TEST_AT", c.killAt}};
        const gametest::ChildRun first = gametest::RunTestInChild("TitleKillChild.DISABLED_Run", environment);
        ASSERT_TRUE(first.KilledOutright()) << gametest::TailOf(first.output);
        environment[4].second = "again";
        environment[5].second = "";
        const gametest::ChildRun again = gametest::RunTestInChild("TitleKillChild.DISABLED_Run", environment);
        EXPECT_TRUE(again.Passed()) << gametest::TailOf(again.output);
        const Left left = ServerState();
        EXPECT_EQ(left.registrations, c.registrations);
        EXPECT_EQ(left.draws, c.draws);
        EXPECT_EQ(left.finishes, c.finishes);
        EXPECT_EQ(left.drawn, c.drawn);
        if (c.coin >= 0) {
            EXPECT_EQ(left.coin, c.coin);
        }
        if (c.gold >= 0) {
            EXPECT_EQ(left.gold, c.gold);
        }
        if (c.presents >= 0) {
            EXPECT_EQ(left.presents, size_t(c.presents));
        }
        // Both stores read back: nothing was set aside as damaged, and a second start signs in without registering.
        EXPECT_FALSE(std::filesystem::exists(home + "/KeyStore.items.damaged"));
        environment[3].second = "start";
        const gametest::ChildRun third = gametest::RunTestInChild("TitleKillChild.DISABLED_Run", environment);
        EXPECT_TRUE(third.Passed()) << gametest::TailOf(third.output);
        EXPECT_EQ(ServerState().registrations, c.registrations);
        for (const char* complaint : {"damaged", "not in a known form", "was not read"})
            EXPECT_EQ(third.output.find(complaint), std::string::npos) << complaint;
        // What the kill left half-written beside a store went with the next write of it.
        for (const auto& entry : std::filesystem::directory_iterator(home))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }
}

// What a reinstall leaves: the preferences file gone or emptied, the key store kept. The next start logs in to the
// same account from the key store's copy of the device id; a key store holding only the common key (no copy) makes
// the device sign up afresh instead of stopping on the title.
TEST_F(TitleKillRestartTest, AReinstalledDeviceSignsInAgainFromItsKeyStore) {
    const struct {
        const char* name;
        bool emptied;   // the preferences file left empty, else removed
        bool dropCopy;  // the key store's copy of the device id removed too
        int64_t registrations;
    } cases[] = {
        {"the preferences removed", false, false, 1},
        {"the preferences emptied", true, false, 1},
        {"a key store with the common key alone", false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartServer();
        const std::string home = root_ + "/reinstall-" + std::to_string(&c - cases);
        std::filesystem::create_directories(home);
        const gametest::ChildEnvironment environment = {
            {"MORVA_KILL_TEST_HOME", home},           {"MORVA_KILL_TEST_API", server_.ApiHost()},
            {"MORVA_KILL_TEST_CA", server_.CaFile()}, {"MORVA_KILL_TEST_CASE", "reinstall"},
            {"MORVA_KILL_TEST_PHASE", "first"},       {"MORVA_KILL_TEST_AT", ""}};
        const gametest::ChildRun first = gametest::RunTestInChild("TitleKillChild.DISABLED_Run", environment);
        ASSERT_TRUE(first.Passed()) << gametest::TailOf(first.output);
        const std::string prefs = home + "/UserDefaults.prefs";
        ASSERT_TRUE(std::filesystem::exists(prefs));
        std::filesystem::remove(prefs);
        if (c.emptied) std::ofstream(prefs).flush();
        if (c.dropCopy) {
            // The key store as an earlier client left it: the copy's item taken out of the file.
            const std::string keys = home + "/KeyStore.items";
            std::ifstream in(keys);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ios::KeyStoreItems items;
            size_t skipped = 0;
            ASSERT_TRUE(ios::ParseKeyStoreText(text, items, skipped));
            ASSERT_EQ(std::erase_if(items,
                                    [](const auto& item) {
                                        return item.first.second == "Vantor.Model.PlayerAuthorization.device-id";
                                    }),
                      1u);
            std::ofstream(keys, std::ios::trunc) << ios::WriteKeyStoreText(items);
        }
        const gametest::ChildRun again = gametest::RunTestInChild("TitleKillChild.DISABLED_Run", environment);
        EXPECT_TRUE(again.Passed()) << gametest::TailOf(again.output);
        EXPECT_EQ(again.output.find("ArgumentException"), std::string::npos);
        EXPECT_EQ(ServerState().registrations, c.registrations);
        // And the start after that signs in without registering.
        const gametest::ChildRun third = gametest::RunTestInChild("TitleKillChild.DISABLED_Run", environment);
        EXPECT_TRUE(third.Passed()) << gametest::TailOf(third.output);
        EXPECT_EQ(ServerState().registrations, c.registrations);
    }
}

}  // namespace
}  // namespace title_kill_restart_tests
