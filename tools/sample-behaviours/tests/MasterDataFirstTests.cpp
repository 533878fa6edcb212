// The gate of a level started on its own: the behaviour it holds back starts only once the master database
// has come from the server, and stays asleep, with one warning, when it cannot come.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "testsupport/LoopbackHttpServer.h"
#include "tools/sample-behaviours/SceneStandIns.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {
using gametest::S;
using gametest::U;
using Vantor::Database::MasterSqliteClient;
using Vantor::Database::MasterSqliteService;

// Goes into both the deployment settings and the encipherment in Publish; the two must agree for
// the downloaded file to be readable.
constexpr const char* kGateKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

// Counts its starts: what the gate holds back.
class StartCounter : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("SampleTest", StartCounter, MorvaEngine::MonoBehaviour)
  public:
    int32_t starts = 0;
    bool masterOnStart = false;  // the database was on the device when it started
    void Start() {
        ++starts;
        masterOnStart = MasterSqliteClient::get_FileExists();
    }
};
MORVA_BIND(StartCounter) { MORVA_METHOD(Start); }

// The flag exists for its initializer, which hands over the class registration during static
// initialization, before any test runs.
[[maybe_unused]] const bool g_gateClasses = [] {
    gametest::RegisterGameWorldClasses([](managed::Image* image) {
        Sample::RegisterSceneStandInClasses();
        managed::ClassList<StartCounter>::Register(image);
    });
    return true;
}();

// Gives the test a home folder and a loopback server of its own, with the deployment settings
// pointing at that server.
class MasterDataFirstTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        // A home of the test's own, so no other suite's master database is found.
        environment_.SetHomeDirectory(Folder());
        ios::SetAppEnvironment(&environment_);
        // Comes after the new environment is set and before the persistent path is asked for, so
        // that the path follows the test's home folder.
        Pinwale::IosPlatform::ResetCachedValues();
        std::filesystem::create_directories(U(Pinwale::Platform::GetPersistentDirectoryPath(S(""))));
        ios::DeploymentSettings deployment;
        deployment.SetString("apiHost", server_.Url("/"));
        deployment.SetString("masterDatabaseKey", kGateKey);
        SetDeployment(deployment);
        Reset();
    }
    void TearDown() override {
        Reset();
        // The environment is a member of the fixture, so the global pointer to it is withdrawn
        // before the fixture goes away.
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        GameWorldTest::TearDown();
    }
    // Drops what the master data classes keep in static state; without this, one case could see
    // the database of the case before it.
    static void Reset() {
        MasterSqliteService::RefreshHash();
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        MasterSqliteClient::ClearFileExists();
    }
    // The server announces and serves a small enciphered database.
    void Publish() {
        // One table with one row is enough here; the row's description is null.
        const SampleData::MasterTable constants{"m_constant",
                                                {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                                                {{"db.version", "1", std::nullopt}}};
        std::vector<uint8_t> plain, file;
        std::string error;
        // ASSERT_TRUE returns from the function it stands in, which is why this helper returns
        // void and hands its results on through the server.
        ASSERT_TRUE(SampleData::BuildMasterDatabase({constants}, plain, error)) << error;
        ASSERT_TRUE(SampleData::EncipherBlocks256(plain, kGateKey, file));
        testsupport::LoopbackReply announced;
        announced.contentType = "application/json";
        announced.body =
            R"({"hash":")" + SampleData::Md5Hex(file) + R"(","url":")" + server_.Url("/master/master.db") + R"("})";
        server_.Script("/master/get_current_master_data", announced);
        testsupport::LoopbackReply body;
        body.contentType = "application/octet-stream";
        body.body.assign(file.begin(), file.end());
        server_.Script("/master/master.db", body);
    }

    ios::RecordingAppEnvironment environment_;
    testsupport::LoopbackHttpServer server_;
};

// Runs the gate twice in one world. With the database published, the wait ends at the held
// behaviour's first start; with the announcement answered by status 500, it ends at the warning,
// with no start and the behaviour still disabled.
TEST_F(MasterDataFirstTest, TheHeldBehaviourStartsOnlyWithTheMasterDatabase) {
    struct Case {
        bool published;
        int32_t starts;
        bool warned;
    };
    for (const Case c : {Case{true, 1, false}, Case{false, 0, true}}) {
        SCOPED_TRACE(c.published ? "published" : "not published");
        Reset();
        // The first case leaves its download on the device, and the second must not find it.
        // Removing the folder takes the folder itself away too, so it is made again.
        std::filesystem::remove_all(U(Pinwale::Platform::GetPersistentDirectoryPath(S(""))));
        std::filesystem::create_directories(U(Pinwale::Platform::GetPersistentDirectoryPath(S(""))));
        if (c.published) {
            Publish();
        } else {
            testsupport::LoopbackReply refused;
            refused.status = 500;
            server_.Script("/master/get_current_master_data", refused);
        }
        auto* level = managed::New<MorvaEngine::GameObject>(S("QuestBattle"));
        auto* held = level->AddComponent<StartCounter>();
        // Disabled before any frame runs, so it cannot start by itself; a start can then only
        // follow from something enabling it.
        held->set_enabled(false);
        auto* gate = level->AddComponent<Sample::MasterDataFirst>();
        gate->waiting = held;
        // Empties the log of earlier lines, so that only warnings from this case count.
        TakeEngineLog();
        bool warned = false;
        // Either outcome ends the wait, so a wrong one shows up in the checks below and not as a
        // timeout. The flag is kept with "or" because each look takes the lines out of the log,
        // and a warning seen once would be gone at the next look.
        EXPECT_TRUE(FramesUntil([this, held, &warned] {
            for (const std::string& line : TakeEngineLog())
                warned = warned || line.find("Master data: not on the device") != std::string::npos;
            return held->starts > 0 || warned;
        }));
        // A few more frames give a second start, or a start after the warning, time to show in the
        // count.
        Frames(5);
        EXPECT_EQ(held->starts, c.starts);
        EXPECT_EQ(held->get_enabled(), c.starts > 0);
        // The flag is set only in Start, so it says nothing about a behaviour that never started.
        if (c.starts > 0) {
            EXPECT_TRUE(held->masterOnStart);
        }
        EXPECT_EQ(warned, c.warned);
        MorvaEngine::Object::Destroy(level);
        // Destroy takes effect at the end of a frame, so one is run before the next case builds
        // its own level.
        Frames(1);
        TakeLoggerLines();
    }
}

}  // namespace
