// Assets of the downloaded bundles by short name: paths through the asset map and the path cache, the
// synchronous wrappers' failures, caching with dependencies and the staggered bulk caching, the tag download's
// reports and the name filter; the localizer's downloaded-bundle load on top of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/I18n.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/Downloader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace loadertest {
namespace {
using gametest::S;
using gametest::U;
using Pellings::CategoryEnum;
using Pellings::LifeTimeEnum;
using Vantor::Common::AssetBundleLoader;
using Bridge = Vantor::Common::ResourceManagerBridge;
using RM = Pellings::ResourceManager;
using StringList = AssetBundleLoader::StringList;
using SampleData::MasterTable;

// Builds a managed list in the order given and keeps repeats, which the name filter's test relies
// on when it passes "Hero" twice.
StringList* Names(std::initializer_list<const char*> names) {
    auto* list = managed::New<StringList>();
    for (const char* name : names) list->Add(S(name));
    return list;
}

// Gives each test its own home folder, a master database built from the rows below and a freshly
// activated bridge. No server is started, so the tests see what the loader decides from records
// and cache state, and a bundle counts as loaded only when MarkCached says so.
class AssetBundleLoaderTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        gametest::GameWorldTest::SetUp();
        // The process id keeps parallel runs apart and the serial keeps tests of one process
        // apart: process 4242 uses loader-4242-1, then loader-4242-2.
        root_ = (std::filesystem::temp_directory_path() /
                 ("loader-" + std::to_string(::getpid()) + "-" + std::to_string(++serial_)))
                    .string();
        std::filesystem::create_directories(root_);
        environment_ = std::make_unique<ios::RecordingAppEnvironment>();
        environment_->SetHomeDirectory(root_);
        ios::SetAppEnvironment(environment_.get());
        // The platform keeps its paths once read. Without this reset, after the new environment is
        // in place, the persistent path below could still point into the previous test's folder.
        Pinwale::IosPlatform::ResetCachedValues();
        const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::filesystem::create_directories(files);
        // The record caches and the remembered file check outlive a test, so both are dropped
        // before this test's database is written.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        ios::DeploymentSettings settings;
        // Must be set before Bridge::Activate below, which reads the asset host once and keeps it.
        settings.SetString("assetHost", "https://assets.example/");
        ios::SetMainDeploymentSettings(settings);

        MasterTable bundles = SampleData::AssetBundleTableColumns();
        auto bundle = [&](const char* id, const char* name, const char* version, const char* tag, const char* deps) {
            // Dependencies are one string of bundle names joined by "&", empty for none. Of the
            // numbers, 128 is the one ProvideSize returns in the download list test.
            bundles.rows.push_back({id, name, version, tag, deps, "100", "128", "0", "0", "2020-01-01 00:00:00"});
        };
        bundle("1", "heroes", "2", "TOP_DL", "shared1&shared2");
        bundle("2", "shared1", "1", "TOP_DL", "");
        bundle("3", "shared2", "1", "", "");
        bundle("4", "a", "1", "SET", "");
        bundle("5", "b", "1", "SET", "");
        bundle("6", "c", "1", "SET", "");
        // Version 0 keeps this bundle out of downloads by tag, though a request by its name still
        // lists it.
        bundle("7", "old", "0", "SET", "");
        MasterTable map = SampleData::AssetMapTableColumns();
        map.rows.push_back({"1", "heroes", "Prefabs/Hero", std::nullopt});
        // The "1" marks the asset as localized, so its root is chosen by language; the rows with
        // no value use the default root.
        map.rows.push_back({"2", "heroes", "Texts/hero_lines", std::optional<std::string>("1")});
        map.rows.push_back({"3", "a", "Prefabs/A", std::nullopt});
        map.rows.push_back({"4", "b", "Prefabs/B", std::nullopt});
        map.rows.push_back({"5", "c", "Prefabs/C", std::nullopt});
        // The apostrophe would end a quoted SQL string early, so this row shows that the filter
        // handles such names.
        map.rows.push_back({"6", "heroes", "Prefabs/it's", std::nullopt});
        map.rows.push_back({"7", "heroes", "Raw", std::nullopt});  // a type without a folder finds it
        MasterTable images = SampleData::RawImageTableColumns();
        images.rows.push_back({"1", "TITLE", "bg/title.pb", "2", "96", "2020-01-01 00:00:00"});
        // Version 0 again: left out by tag, kept when asked for by name.
        images.rows.push_back({"2", "TITLE", "bg/none.pb", "0", "96", "2020-01-01 00:00:00"});
        MasterTable constants{"m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
        // The record caches take their size from this constant, so the database has to carry it.
        constants.rows.push_back({"db.common_cache_number", "100", ""});
        std::vector<uint8_t> bytes;
        std::string error;
        // A fatal failure here skips the test body but still runs TearDown, which therefore does
        // not touch rmi_.
        ASSERT_TRUE(SampleData::BuildMasterDatabase({bundles, map, images, constants}, bytes, error)) << error;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything opens it.
        std::ofstream(files + "/_master.db", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // The path cache is static; stopping it here and in TearDown keeps paths found in one test
        // out of the next.
        AssetBundleLoader::CacheStop();
        Bridge::Activate();
        rmi_ = Pellings::ResourceManagerImpl::get_Instance();
        ASSERT_TRUE(managed::IsAlive(rmi_));
        // The file index belongs to the manager and can outlive a test's folder. Entries such as
        // "a" at version 1, left by the tag test, would otherwise pass for downloaded bundles.
        rmi_->Filesystem->mapFiles->Clear();
    }
    void TearDown() override {
        AssetBundleLoader::CacheStop();
        // Activate installs its hooks only once, so the activation must be forgotten for the next
        // SetUp to install them again.
        Bridge::ResetForTests();
        RM::ResetHooks();
        ios::SetMainDeploymentSettings(ios::DeploymentSettings());
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        Pinwale::IosPlatform::ResetCachedValues();
        // The platform holds a plain pointer to the environment, so it is cleared before the
        // object is destroyed.
        ios::SetAppEnvironment(nullptr);
        environment_.reset();
        std::error_code error;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail the test.
        std::filesystem::remove_all(root_, error);
        gametest::GameWorldTest::TearDown();
    }

    // A bundle as loaded: its cache entry in the manager's database.
    void MarkCached(const char* bundle) {
        // The entry carries only its path and no engine bundle: enough for checks of what is
        // cached, not for loading an asset from it.
        auto* entry = managed::New<Pellings::PluginAssetBundle::AssetBundleCache>();
        entry->set_Path(S(bundle));
        rmi_->DB->Add(static_cast<Pellings::IItem*>(entry));
    }
    std::string root_;
    std::unique_ptr<ios::RecordingAppEnvironment> environment_;
    Pellings::ResourceManagerImpl* rmi_ = nullptr;
    // Static because the test framework makes a new fixture object for each test; a plain member
    // would start at 0 every time.
    static inline int serial_ = 0;
};

TEST_F(AssetBundleLoaderTest, PathsComeFromTheAssetMapAndTheCacheKeepsTheFirstPerName) {
    struct Case {
        const char* name;
        System::Type* type;
        const char* expected;
    };
    // An expected path is the bundle, a bar, the root and the mapped path. The type supplies the
    // folder: "Hero" as a game object becomes "Prefabs/Hero", which the map places in heroes,
    // while as a string it finds no row.
    const Case cases[] = {
        {"Hero", Bridge::get_GameObjectType(), "heroes|Default/Prefabs/Hero"},
        {"hero_lines", Bridge::get_StringType(), "heroes|Default/Texts/hero_lines"},  // i18n: the language's root
        {"Nobody", Bridge::get_GameObjectType(), "<null>"},
        {"Hero", Bridge::get_StringType(), "<null>"},  // no text of that name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(U(AssetBundleLoader::GetAssetPath(S(c.name), c.type)), c.expected);
    }
    // Until this call nothing is remembered, which is why the cases above could ask for "Hero"
    // under two types and get two answers.
    AssetBundleLoader::CacheStart();
    EXPECT_EQ(U(AssetBundleLoader::GetAssetPath(S("Hero"), Bridge::get_GameObjectType())),
              "heroes|Default/Prefabs/Hero");
    // The cache is keyed by the name alone: the same name as a text gives the prefab's path.
    EXPECT_EQ(U(AssetBundleLoader::GetAssetPath(S("Hero"), Bridge::get_StringType())), "heroes|Default/Prefabs/Hero");
    // Stopping also empties the cache: the same question goes back to the map and finds no text.
    AssetBundleLoader::CacheStop();
    EXPECT_EQ(U(AssetBundleLoader::GetAssetPath(S("Hero"), Bridge::get_StringType())), "<null>");
}

TEST_F(AssetBundleLoaderTest, AnUnmappedNameLoadsNothingAndAnUnsupportedTypeRaises) {
    // Drains lines logged during SetUp, so the exact comparison below sees only the two failed
    // loads.
    TakeLoggerLines();
    EXPECT_EQ(AssetBundleLoader::LoadGameObject(S("Nobody"), nullptr, CategoryEnum::Default, LifeTimeEnum::Short),
              nullptr);
    EXPECT_EQ(
        AssetBundleLoader::Load<MorvaEngine::Texture2D>(S("Nothing"), CategoryEnum::Default, LifeTimeEnum::Immediate),
        nullptr);
    const std::vector<std::string> errors = TakeLoggerLines("Error");
    EXPECT_EQ(errors, (std::vector<std::string>{"Vantor.Common.AssetBundleLoader: Failed to load: Nobody",
                                                "Vantor.Common.AssetBundleLoader: Failed to load: Nothing"}));
    std::vector<std::string> failures;
    // The callback form hands over the message and the name as two arguments, and does so before
    // the call returns, as no frame is run.
    AssetBundleLoader::LoadAssetBundle<MorvaEngine::GameObject>(
        S("Nobody"), nullptr, CategoryEnum::Default, Pellings::PriorityEnum::Asynchronous, LifeTimeEnum::Short, nullptr,
        managed::NewDelegate<AssetBundleLoader::Failure>(
            [&](System::String* message, System::String* where) { failures.push_back(U(message) + " " + U(where)); }));
    EXPECT_EQ(failures, std::vector<std::string>{"assetMap not found Nobody"});

    System::Exception* unsupported = managed::CatchManaged([] {
        // The map does hold "Raw", so the path lookup succeeds and it is the type that is refused,
        // by an exception and not through the failure callback.
        AssetBundleLoader::LoadAssetBundle<MorvaEngine::Mesh>(S("Raw"), nullptr, CategoryEnum::Default,
                                                              Pellings::PriorityEnum::Asynchronous, LifeTimeEnum::Short,
                                                              nullptr, nullptr);
    });
    ASSERT_NE(unsupported, nullptr);
    EXPECT_TRUE(managed::Is<System::NotImplementedException*>(unsupported));
    EXPECT_EQ(U(unsupported->get_Message()), "unsupported type: MorvaEngine.Mesh");
}

TEST_F(AssetBundleLoaderTest, ABundleIsCachedAfterItsDependenciesReport) {
    std::vector<std::string> calls;
    auto* callback = managed::NewDelegate<AssetBundleLoader::CacheCallback>(
        [&calls](System::String* name, bool ok) { calls.push_back(U(name) + (ok ? " true" : " false")); });
    // One dependency is loaded, the other is not: the main bundle waits.
    MarkCached("shared1");
    // "Hero" lives in heroes, which needs shared1 and shared2. Only shared1 is present and no
    // frame is run, so no answer can come yet.
    AssetBundleLoader::CacheAssetBundle<MorvaEngine::GameObject>(S("Hero"), LifeTimeEnum::Short, callback);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(rmi_->DB->Contains<Pellings::PluginAssetBundle::AssetBundleCache>(S("heroes")));
    // With both dependencies and the bundle loaded, the callback comes at once.
    MarkCached("shared2");
    MarkCached("heroes");
    AssetBundleLoader::CacheAssetBundle<MorvaEngine::GameObject>(S("Hero"), LifeTimeEnum::Short, callback);
    // Exactly one answer: the earlier call still waits for shared2, since an entry put straight
    // into the database does not wake it.
    EXPECT_EQ(calls, std::vector<std::string>{"Hero true"});
    AssetBundleLoader::CacheAssetBundle<MorvaEngine::GameObject>(S("Nobody"), LifeTimeEnum::Short, callback);
    EXPECT_EQ(calls.back(), "Nobody false");
    EXPECT_TRUE(AssetBundleLoader::IsCachedAssetbundle<MorvaEngine::GameObject>(S("Hero")));
    // "A" is mapped but its bundle is not loaded, while "Nobody" is not mapped at all; both count
    // as not cached.
    EXPECT_FALSE(AssetBundleLoader::IsCachedAssetbundle<MorvaEngine::GameObject>(S("A")));
    EXPECT_FALSE(AssetBundleLoader::IsCachedAssetbundle<MorvaEngine::GameObject>(S("Nobody")));
}

TEST_F(AssetBundleLoaderTest, BulkCachingRequestsTheMainBundlesThreeFramesApart) {
    // With the bundles already present no loading time is involved, so the frame counts below show
    // the spacing alone.
    for (const char* bundle : {"a", "b", "c"}) MarkCached(bundle);
    std::vector<std::string> calls;
    std::vector<float> progress;
    AssetBundleLoader::CacheAssetBundleAll<MorvaEngine::GameObject>(
        Names({"A", "B", "C"}), LifeTimeEnum::Short,
        managed::NewDelegate<AssetBundleLoader::CacheCallback>(
            [&calls](System::String* name, bool ok) { calls.push_back(U(name) + (ok ? " true" : " false")); }),
        managed::NewDelegate<AssetBundleLoader::CacheProgress>([&progress](float p) { progress.push_back(p); }));
    std::vector<size_t> reportsAtFrame;
    for (int frame = 1; frame <= 10; ++frame) {
        Frame();
        // Keeps the running total after each frame, so a step in the list marks the frame in which
        // a report came.
        reportsAtFrame.push_back(progress.size());
    }
    // Reported at frames 3, 6 and 9.
    EXPECT_EQ(reportsAtFrame, (std::vector<size_t>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3}));
    ASSERT_EQ(progress.size(), 3u);
    // Progress is a percentage of the bundles done: 1 of 3 gives 33.33, 2 of 3 gives 66.67.
    EXPECT_NEAR(progress[0], 33.33f, 0.01f);
    EXPECT_NEAR(progress[1], 66.67f, 0.01f);
    EXPECT_FLOAT_EQ(progress[2], 100.0f);
    // The callback comes once for the whole list and names the last bundle with its "[AB]" prefix,
    // not the asset "C".
    EXPECT_EQ(calls, std::vector<std::string>{"[AB]c true"});

    // When no name is mapped there is nothing to space out: the callback answers false before any
    // frame, and a null progress delegate is accepted.
    AssetBundleLoader::CacheAssetBundleAll<MorvaEngine::GameObject>(
        Names({"Nobody"}), LifeTimeEnum::Short,
        managed::NewDelegate<AssetBundleLoader::CacheCallback>(
            [&calls](System::String* name, bool ok) { calls.push_back(U(name) + (ok ? " true" : " false")); }),
        nullptr);
    EXPECT_EQ(calls.back(), " false");
}

TEST_F(AssetBundleLoaderTest, ACurrentTagReportsAllDoneAndSuccessOnceOnTheMainThread) {
    // Version 1 matches the records of a, b and c, and "old" is not wanted at version 0, so
    // nothing is left to transfer.
    for (const char* bundle : {"a", "b", "c"}) rmi_->Filesystem->AddEntry(S(bundle), 1);
    std::vector<std::string> events;
    AssetBundleLoader::DownloadAssetBundleByTag(
        S("SET"), managed::NewDelegate<System::Action>([&events] { events.push_back("success"); }),
        managed::NewDelegate<AssetBundleLoader::TagProgress>([&events](int64_t done, int64_t total) {
            events.push_back(std::to_string(done) + "/" + std::to_string(total));
        }),
        managed::NewDelegate<System::Action>([&events] { events.push_back("failure"); }));
    EXPECT_TRUE(events.empty()) << "reports wait for the main thread's dispatch";
    Frames(3);
    // With nothing to fetch the progress still reads 1/1, not 0/0, so a caller computing a ratio
    // never divides by zero.
    EXPECT_EQ(events, (std::vector<std::string>{"1/1", "success"}));
}

TEST_F(AssetBundleLoaderTest, OnlyNamesTheAssetMapListsPassTheFilterQuotesIncluded) {
    StringList* found = AssetBundleLoader::FilterByExistsAssets(Names({"Hero", "Nobody", "it's", "A", "Hero"}));
    std::vector<std::string> names;
    for (int32_t i = 0; i < found->Count(); ++i) names.push_back(U((*found)[i]));
    // Sorted because the test makes no claim about the order of the result, only that the repeated
    // "Hero" comes back once.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "Hero", "it's"}));
}

TEST_F(AssetBundleLoaderTest, DownloadListsFollowTagsVersionsAndTheImageExtension) {
    auto paths = [](Vantor::Common::Downloader::AssetList* list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < list->Count(); ++i) out.push_back(U((*list)[i]->ProvidePath()));
        return out;
    };
    EXPECT_EQ(paths(Vantor::Common::Downloader::CreateAssetBundleRequestsByTag(S("SET"))),
              (std::vector<std::string>{"a", "b", "c"}));  // "old" has version 0
    EXPECT_EQ(paths(Vantor::Common::Downloader::CreateRawImageRequestsByTag(S("TITLE"))),
              std::vector<std::string>{"bg/title.pb"});
    // A name without the extension gets ".pb" and one that has it is left alone. "bg/none.pb"
    // stays despite version 0, and "bg/x" drops out because it has no record.
    EXPECT_EQ(paths(Vantor::Common::Downloader::CreateRawImageRequests(Names({"bg/title", "bg/none.pb", "bg/x"}))),
              (std::vector<std::string>{"bg/title.pb", "bg/none.pb"}));
    // The names are looked up among the bundle records, where "old" exists and "missing" does not.
    EXPECT_EQ(paths(Vantor::Common::Downloader::CreateTextureRequests(Names({"old", "missing"}))),
              std::vector<std::string>{"old"});
    // Rows keep their table order, so the first entry of this tag is heroes, with version 2 and
    // size 128.
    auto* asset = (*Vantor::Common::Downloader::CreateAssetBundleRequestsByTag(S("TOP_DL")))[0];
    EXPECT_EQ(asset->ProvideVersion(), 2);
    EXPECT_EQ(asset->ProvideSize(), 128);
    EXPECT_NE(Vantor::Common::Downloader::Create(), nullptr);
}

TEST_F(AssetBundleLoaderTest, TheLocalizerHandsDownloadedBundleLoadsToTheLoader) {
    std::vector<std::string> results;
    Vantor::I18n::LoadAssetBundle<MorvaEngine::GameObject>(
        S("Nobody"), managed::NewDelegate<Pinwale::Action<System::String*, bool, MorvaEngine::GameObject*>>(
                         [&results](System::String* text, bool ok, MorvaEngine::GameObject* asset) {
                             results.push_back(U(text) + (ok ? " true" : " false") + (asset ? " asset" : " none"));
                         }));
    // Only the failure's message reaches this callback, without the name, together with false and
    // a null asset.
    EXPECT_EQ(results, std::vector<std::string>{"assetMap not found false none"});
}

}  // namespace
}  // namespace loadertest
