// The bundle downloads a list of typed assets needs: each holding bundle once, then their dependencies.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/resources/bridge/Downloader.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace bundlerequesttest {
namespace {
using Vantor::Common::Downloader;

// Sets up a private home folder and clears the record caches, but never activates the bridge:
// building a request list needs only the master records. Each test writes its own tables through
// WriteMasterDatabase.
class BundleRequestTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        root_ = (std::filesystem::temp_directory_path() / ("bundle-requests-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root_);
        environment_.SetHomeDirectory(root_);
        ios::SetAppEnvironment(&environment_);
        // Cached platform paths are dropped after the environment is set and before files_ is
        // read, so files_ lies under this test's root_.
        Pinwale::IosPlatform::ResetCachedValues();
        files_ = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::filesystem::create_directories(files_);
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
    }
    void TearDown() override {
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        // The environment is a member of the fixture, so the platform's pointer to it is cleared
        // before the fixture goes away.
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        std::error_code error;
        std::filesystem::remove_all(root_, error);
        GameWorldTest::TearDown();
    }
    // Uses files_, so it can be called only after SetUp, and must run before the first record is
    // read, since the caches were emptied for this file.
    void WriteMasterDatabase(const std::vector<SampleData::MasterTable>& tables) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
        std::ofstream(files_ + "/_master.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::string root_;
    std::string files_;
    ios::RecordingAppEnvironment environment_;
};

TEST_F(BundleRequestTest, HoldingBundlesOnceThenTheirDependencies) {
    SampleData::MasterTable bundles = SampleData::AssetBundleTableColumns();
    // The dependency string lists shared.byte before fx.byte, and the expected result keeps that
    // order.
    bundles.rows.push_back({"1", "chars.byte", "3", "", "shared.byte&fx.byte", "10", "10", "10", "10", ""});
    bundles.rows.push_back({"2", "shared.byte", "1", "", "", "10", "10", "10", "10", ""});
    bundles.rows.push_back({"3", "fx.byte", "1", "", "", "10", "10", "10", "10", ""});
    SampleData::MasterTable map = SampleData::AssetMapTableColumns();
    // Both prefabs sit in the same bundle, which is what could make it appear twice in the list.
    map.rows.push_back({"1", "chars.byte", "Prefabs/Characters/a", "0"});
    map.rows.push_back({"2", "chars.byte", "Prefabs/Characters/b", "0"});
    // The record caches read their size from the constants.
    SampleData::MasterTable constants{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
    constants.rows.push_back({"db.common_cache_number", "100", ""});
    WriteMasterDatabase({bundles, map, constants});

    auto* paths = managed::New<Downloader::StringList>();
    // Names are relative to the type's folder: for a game object "Characters/a" is looked up as
    // "Prefabs/Characters/a".
    paths->Add(System::String::New("Characters/a"));
    paths->Add(System::String::New("Characters/b"));
    // Has no row in the map; it is left out without an error and without disturbing the other
    // names.
    paths->Add(System::String::New("Characters/unknown"));
    Downloader::AssetList* list = Downloader::CreateAssetBundleRequests<MorvaEngine::GameObject>(paths);
    std::vector<std::string> names;
    for (int32_t i = 0; i < list->Count(); ++i) names.push_back((*list)[i]->ProvidePath()->ToUTF8());
    // "a" and "b" both lead to chars.byte, listed once, and its two dependencies follow: three
    // requests from three names, one of them unknown.
    EXPECT_EQ(names, (std::vector<std::string>{"chars.byte", "shared.byte", "fx.byte"}));
    EXPECT_EQ((*list)[0]->ProvideVersion(), 3);
}

}  // namespace
}  // namespace bundlerequesttest
