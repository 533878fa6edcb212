// Sound-bank rows: the banks a download group still has to fetch (latest versions above the recorded id,
// groups in order, unsafe file paths left out), the recorded ids in the preferences, and the addresses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SoundManager.h"
#include "game/masterdata/records/MSoundBank.h"
#include "game/masterdata/records/SoundBankLocalIdManager.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace soundbanktest {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Model::Orvels::MSoundBank;
using Vantor::Model::Orvels::SoundBankLocalIdManager;

struct BankRow {
    int id;
    const char* path;
    int version;
    int flag;
};

class SoundBankRecordTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        ios::DeploymentSettings deployment;
        deployment.SetString("assetHost", "https://assets.test/");
        SetDeployment(deployment);
        SoundBankLocalIdManager::ClearCache();
    }
    void TearDown() override {
        SoundBankLocalIdManager::ClearCache();
        MasterGameWorldTest::TearDown();
    }
    void WriteBanks(const std::vector<BankRow>& rows) {
        SampleData::MasterTable table = SampleData::SoundBankTableColumns();
        for (const BankRow& r : rows)
            table.rows.push_back({std::to_string(r.id), r.path, std::to_string(r.version), "100", "2015-07-01",
                                  std::to_string(r.flag), "1"});
        WriteMasterDatabase({table});
    }
    static std::string Ids(const char* tag) {
        std::string ids;
        for (MSoundBank* bank : *MSoundBank::GetUpdatingRequired(tag ? S(tag) : nullptr))
            ids += (ids.empty() ? "" : ",") + std::to_string(bank->get_Id());
        return ids;
    }
};

TEST_F(SoundBankRecordTest, DownloadGroupsTakeTheLatestVersionsAboveTheRecordedIds) {
    WriteBanks({{1, "a.bnk", 1, 0},
                {2, "b.bnk", 1, 0},
                {3, "a.bnk", 2, 0},  // a's newer version: row 1 is never fetched
                {4, "t.bnk", 1, 1},
                {5, "../up.bnk", 1, 0},
                {6, "/abs.bnk", 1, 0},
                {7, "win\\dir.bnk", 1, 0}});
    struct Case {
        const char* tag;
        const char* ids;
    };
    for (const Case& c :
         {Case{"TOP_DL", "2,3,4"}, Case{"TUTORIAL_DL", "4"}, Case{"first_tutorial", "4"}, Case{nullptr, "2,3,4"}})
        EXPECT_EQ(Ids(c.tag), c.ids) << (c.tag ? c.tag : "null");

    SoundBankLocalIdManager::Save(0, 7);
    EXPECT_EQ(Ids("TOP_DL"), "4");
    SoundBankLocalIdManager::Save(1, 4);
    EXPECT_EQ(Ids("TOP_DL"), "");
    // A row added past the recorded id is fetched alone; a recorded id past the table fetches nothing.
    WriteBanks({{1, "a.bnk", 1, 0}, {3, "a.bnk", 2, 0}, {4, "t.bnk", 1, 1}, {7, "b.bnk", 1, 0}, {8, "b.bnk", 2, 0}});
    EXPECT_EQ(Ids("TOP_DL"), "8");
    SoundBankLocalIdManager::Save(0, 50);
    EXPECT_EQ(Ids("TOP_DL"), "");
}

// The title's download check looks the banks up on a worker thread while the main thread goes on allocating, so a
// collection stops the worker anywhere in the look-up: both groups' banks stay held until they are handed back.
TEST_F(SoundBankRecordTest, BothGroupsSurviveCollectionsFromAnotherThreadDuringTheLookUp) {
    std::vector<std::string> paths;
    std::vector<BankRow> rows;
    std::string expected;
    for (int id = 1; id <= 24; ++id) paths.push_back("bank" + std::to_string(id) + ".bnk");
    for (int id = 1; id <= 24; ++id) {
        rows.push_back({id, paths[size_t(id - 1)].c_str(), 1, id > 12 ? 1 : 0});
        expected += (expected.empty() ? "" : ",") + std::to_string(id);
    }
    WriteBanks(rows);
    EXPECT_EQ(
        masterdatatest::WrongAnswersUnderCollectionsFromAnotherThread([] { return Ids("TOP_DL"); }, expected, 1000), 0);
}

TEST_F(SoundBankRecordTest, RecordedIdsLiveInThePreferencesAndAreReadAgainAfterASave) {
    EXPECT_EQ(SoundBankLocalIdManager::Get(0), 0);
    EXPECT_EQ(SoundBankLocalIdManager::Get(2), 0);
    EXPECT_EQ(U(SoundBankLocalIdManager::ResolvePrefsKey(0)), "sound_bank_default_flag_last_id");
    EXPECT_EQ(U(SoundBankLocalIdManager::ResolvePrefsKey(1)), "sound_bank_tutorial_flag_last_id");
    EXPECT_EQ(U(SoundBankLocalIdManager::ResolvePrefsKey(2)), "");
    SoundBankLocalIdManager::Save(1, 9);
    EXPECT_EQ(Vantor::Common::PlayerPrefsManager::GetInt(S("sound_bank_tutorial_flag_last_id"), -1), 9);
    EXPECT_EQ(SoundBankLocalIdManager::Get(1), 9);
    // Loaded once: a preference written behind its back is seen only after the next clear.
    Vantor::Common::PlayerPrefsManager::SetInt(S("sound_bank_tutorial_flag_last_id"), 11);
    EXPECT_EQ(SoundBankLocalIdManager::Get(1), 9);
    SoundBankLocalIdManager::ClearCache();
    EXPECT_EQ(SoundBankLocalIdManager::Get(1), 11);
}

TEST_F(SoundBankRecordTest, AddressesOfABankAndPathsThatCouldLeaveTheFolder) {
    auto bank = [](const char* path, int version) {
        return managed::New<MSoundBank>(1, path ? S(path) : nullptr, version, 100, S(""), 0, 1);
    };
    MSoundBank* plain = bank("bgm.bnk", 3);
    EXPECT_EQ(U(plain->get_Url()), "https://assets.test/Audio/iOS/v3/bgm.bnk");
    EXPECT_EQ(U(plain->get_LocalPath()), U(Vantor::Common::SoundManager::GetSoundBankDirectoryPath()) + "bgm.bnk");
    EXPECT_EQ(U(bank("se/ui.bnk", 1)->get_Url()), "https://assets.test/Audio/iOS/v1/se/ui.bnk");
    for (const char* unsafe :
         {"../bgm.bnk", "se/../../x.bnk", "/etc/bgm.bnk", "se\\bgm.bnk", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(unsafe ? unsafe : "null");
        EXPECT_EQ(bank(unsafe, 1)->get_LocalPath(), nullptr);
        EXPECT_EQ(bank(unsafe, 1)->get_Url(), nullptr);
    }
    auto* withNul = managed::New<MSoundBank>(1, System::String::New(std::string("a\0b.bnk", 7)), 1, 100, S(""), 0, 1);
    EXPECT_EQ(withNul->get_LocalPath(), nullptr);
}

}  // namespace
}  // namespace soundbanktest
