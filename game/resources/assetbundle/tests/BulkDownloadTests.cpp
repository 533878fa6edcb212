// Bulk bundle downloads over a loopback asset host: at most MaxTransfers at once with one more per completion,
// short or failed transfers counted with their missing bytes and never indexed, the speed window, and the
// facade's download list and bundle caching.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/ResourceManagerExtAssetBundle.h"
#include "game/resources/assetbundle/WebClientDownloader.h"
#include "game/resources/assetbundle/tests/AssetHostDouble.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using namespace Pellings::PluginAssetBundle;
using RM = Pellings::ResourceManager;

// One progress report as the downloader raised it.
struct Report {
    int64_t speed, done, total;
    int32_t failed;
};

class BulkDownloadTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        rmi_ = AssembleManagerOnEmptyCache();
        RM::MaxTransfers = 3;
        RM::set_UrlProviderFunc(managed::NewDelegate<UrlFunc>([this](System::String* name) -> System::String* {
            if (U(name) == "nourl") return nullptr;
            return System::String::New(host_.Url("bundles/" + U(name)));
        }));
        RM::set_VersionProviderFunc(managed::NewDelegate<OptionalIntProvider>([this](System::String* name) {
            auto found = versions_.find(U(name));
            return found != versions_.end() ? managed::Nullable<int32_t>(found->second) : managed::Nullable<int32_t>();
        }));
        RM::set_SizeProviderFunc(managed::NewDelegate<OptionalLongProvider>([this](System::String* name) {
            auto found = sizes_.find(U(name));
            return found != sizes_.end() ? managed::Nullable<int64_t>(found->second) : managed::Nullable<int64_t>();
        }));
    }
    void TearDown() override {
        host_.Hold(false);
        managed::corlib::Clock::SetClock(nullptr);
        RM::ResetHooks();
        ResourcesTest::TearDown();
    }

    void Put(const std::string& name, size_t size, int32_t version = 1) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(i * 7 + name.size());
        host_.Put("bundles/" + name, bytes);
        sizes_[name] = int64_t(size);
        versions_[name] = version;
    }

    WebClientDownloader* Make(std::initializer_list<const char*> names) {
        auto* downloader = managed::New<WebClientDownloader>(rmi_, Paths(names));
        downloader->add_OnProgressChange(managed::NewDelegate<DownloadProgressCallback>(
            [this](int64_t speed, int64_t done, int64_t total, int32_t failed) {
                std::lock_guard<std::mutex> lock(reportsMutex_);
                reports_.push_back({speed, done, total, failed});
            }));
        return downloader;
    }

    // Real time passes: the transfers run on their own threads.
    void WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(done()) << "timed out";
    }
    bool AllFinished(WebClientDownloader* d, std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (d->StatusOf(S(name)) != DownloadStatus::Finished) return false;
        return true;
    }
    std::vector<Report> Reports() {
        std::lock_guard<std::mutex> lock(reportsMutex_);
        return reports_;
    }
    bool Indexed(const char* name) { return rmi_->Filesystem->Contains(S(name)); }
    bool OnDisk(const char* name) { return std::filesystem::exists(U(FileSystem::get_FSPath()) + "/" + name); }

    AssetHostDouble host_;
    std::map<std::string, int32_t> versions_;
    std::map<std::string, int64_t> sizes_;
    ResourceManagerImpl* rmi_ = nullptr;
    std::mutex reportsMutex_;
    std::vector<Report> reports_;
};

TEST_F(BulkDownloadTest, AtMostMaxTransfersRunAndEachCompletionStartsOneMore) {
    for (const char* name : {"a", "b", "c", "d", "e"}) Put(name, 3000);
    host_.Hold(true);
    WebClientDownloader* downloader = Make({"a", "b", "c", "d", "e"});
    EXPECT_EQ(downloader->get_TotalFinalBytes(), 15000);
    downloader->DownloadBundles();
    WaitFor([&] { return host_.Arrived() == 3; });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(host_.Arrived(), 3);
    EXPECT_EQ(downloader->StatusOf(S("d")), DownloadStatus::Pending);
    host_.Hold(false);
    WaitFor([&] { return AllFinished(downloader, {"a", "b", "c", "d", "e"}); });
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        EXPECT_TRUE(Indexed(name)) << name;
        EXPECT_EQ(rmi_->Filesystem->GetVersion(S(name)), 1);
        EXPECT_EQ(host_.Requests(std::string("bundles/") + name), 1) << name;
    }
    EXPECT_EQ(downloader->get_TotalCurrentBytes(), 15000);
    EXPECT_EQ(downloader->get_FailedBundles(), 0);
    const std::vector<Report> reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().done, 15000);
    EXPECT_EQ(reports.back().total, 15000);
}

TEST_F(BulkDownloadTest, ShortFailedAndUnstartableBundlesCountTheirMissingBytesAndAreNotIndexed) {
    Put("good", 2000);
    Put("short", 2000);
    host_.SetMode("bundles/short", AssetHostDouble::Mode::OneByteShort);
    Put("gone", 1000);
    host_.SetMode("bundles/gone", AssetHostDouble::Mode::NotFound);
    Put("noversion", 500);
    versions_.erase("noversion");
    Put("nourl", 700);
    // The last two start from completions, on transfer threads, where their errors stay. The host holds the first
    // three until the first starts are made: a transfer that ended sooner would have the call itself start
    // "noversion" in its place and raise its error.
    WebClientDownloader* downloader = Make({"good", "short", "gone", "noversion", "nourl"});
    host_.Hold(true);
    downloader->DownloadBundles();
    host_.Hold(false);
    WaitFor([&] { return AllFinished(downloader, {"noversion", "good", "short", "gone", "nourl"}); });
    EXPECT_TRUE(Indexed("good"));
    EXPECT_TRUE(OnDisk("good"));
    for (const char* name : {"short", "gone", "noversion", "nourl"}) {
        EXPECT_FALSE(Indexed(name)) << name;
        EXPECT_FALSE(OnDisk(name)) << name;
        EXPECT_FALSE(std::filesystem::exists(U(FileSystem::get_FSPath()) + "/" + name + ".part")) << name;
    }
    EXPECT_EQ(downloader->get_FailedBundles(), 4);
    // Bytes done reach the total although four bundles failed.
    EXPECT_EQ(downloader->get_TotalCurrentBytes(), downloader->get_TotalFinalBytes());
    EXPECT_EQ(downloader->get_TotalFinalBytes(), 2000 + 2000 + 1000 + 500 + 700);
    const std::vector<Report> reports = Reports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().failed, 4);
    EXPECT_EQ(reports.back().speed, 0);
    // "good" and "nourl" wait for no lock of the failed ones: every request reached the host once at most.
    EXPECT_EQ(host_.Requests("bundles/noversion"), 0);
    EXPECT_EQ(host_.Requests("bundles/nourl"), 0);
    // A completion that ends while the first starts are still being made never starts one of them again.
    for (const char* name : {"good", "short", "gone"})
        EXPECT_EQ(host_.Requests(std::string("bundles/") + name), 1) << name;
}

// A transfer that brings more bytes than the record announces is not the enciphered file the record names: it
// fails like a short one and is not indexed. A record size of 0 keeps the lenient check.
TEST_F(BulkDownloadTest, ABundleLongerThanItsRecordFailsAndIsNotIndexed) {
    Put("long", 2000);
    sizes_["long"] = 1984;
    Put("exact", 1500);
    Put("unsized", 600);
    sizes_["unsized"] = 0;
    WebClientDownloader* downloader = Make({"long", "exact", "unsized"});
    downloader->DownloadBundles();
    WaitFor([&] { return AllFinished(downloader, {"long", "exact", "unsized"}); });
    EXPECT_FALSE(Indexed("long"));
    EXPECT_FALSE(OnDisk("long"));
    EXPECT_TRUE(Indexed("exact"));
    EXPECT_TRUE(Indexed("unsized"));
    EXPECT_EQ(downloader->get_FailedBundles(), 1);
    // Every received byte counts: the failed one comes back to its record's size, the unsized one's bytes are
    // on top of a total that has none of them.
    EXPECT_EQ(downloader->get_TotalCurrentBytes(), downloader->get_TotalFinalBytes() + 600);
}

// A bundle that cannot start among the first transfers stops the call with its error, counted as failed.
TEST_F(BulkDownloadTest, AFirstStartWithoutAVersionRaisesToTheCaller) {
    Put("noversion", 500);
    versions_.erase("noversion");
    Put("good", 800);
    WebClientDownloader* downloader = Make({"noversion", "good"});
    System::Exception* error = managed::CatchManaged([&] { downloader->DownloadBundles(); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(Message(error), "No version number for noversion");
    EXPECT_EQ(downloader->StatusOf(S("noversion")), DownloadStatus::Finished);
    EXPECT_EQ(downloader->get_FailedBundles(), 1);
    EXPECT_EQ(downloader->get_TotalCurrentBytes(), 500);
    EXPECT_EQ(host_.Requests("bundles/noversion"), 0);
}

// A new version that arrives short is thrown away before it replaces anything: the copy already in the
// cache stays on disk and in the index with its version.
TEST_F(BulkDownloadTest, AShortNewVersionKeepsTheEarlierCachedCopy) {
    const std::string path = U(FileSystem::get_FSPath()) + "/kept";
    std::filesystem::create_directories(U(FileSystem::get_FSPath()));
    FILE* old = std::fopen(path.c_str(), "wb");
    ASSERT_NE(old, nullptr);
    std::fputs("earlier copy", old);
    std::fclose(old);
    rmi_->Filesystem->AddEntry(S("kept"), 1);
    Put("kept", 3000, 2);
    host_.SetMode("bundles/kept", AssetHostDouble::Mode::OneByteShort);
    WebClientDownloader* downloader = Make({"kept"});
    downloader->DownloadBundles();
    WaitFor([&] { return AllFinished(downloader, {"kept"}); });
    EXPECT_EQ(downloader->get_FailedBundles(), 1);
    EXPECT_EQ(rmi_->Filesystem->GetVersion(S("kept")), 1);
    EXPECT_EQ(std::filesystem::file_size(path), std::string("earlier copy").size());
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(BulkDownloadTest, ARepeatedNameOrAMissingSizeFailsTheConstructor) {
    Put("a", 10);
    System::Exception* repeated = managed::CatchManaged([&] { Make({"a", "a"}); });
    ASSERT_NE(repeated, nullptr);
    EXPECT_TRUE(managed::Is<System::ArgumentException*>(repeated));
    System::Exception* unsized = managed::CatchManaged([&] { Make({"a", "unknown"}); });
    ASSERT_NE(unsized, nullptr);
    EXPECT_EQ(Message(unsized), "No size for unknown");
}

TEST_F(BulkDownloadTest, TheSpeedNeedsTwoSamplesAWholeSecondApartAndTheWindowDropsItsOldest) {
    managed::corlib::ManualClock clock(
        managed::corlib::DateTime(2020, 1, 1, 0, 0, 0, managed::corlib::DateTimeKind::Utc));
    managed::corlib::Clock::SetClock(&clock);
    RM::MaxSpeedSamples = 3;
    WebClientDownloader* downloader = Make({});
    int64_t total = 0;
    auto sample = [&](int64_t bytes) {
        const int64_t delta = bytes - total;
        total = bytes;
        return downloader->AddSpeedSample(delta);
    };
    const managed::corlib::TimeSpan second =
        managed::corlib::TimeSpan::FromTicks(managed::corlib::TimeSpan::TicksPerSecond);
    const managed::corlib::TimeSpan half =
        managed::corlib::TimeSpan::FromTicks(managed::corlib::TimeSpan::TicksPerSecond / 2);
    EXPECT_EQ(sample(100), 0);  // one sample
    clock.Advance(half);
    EXPECT_EQ(sample(400), 0);  // half a second later: not sampled
    clock.Advance(half);
    EXPECT_EQ(sample(1100), 1000);  // (1100 - 100) / 1 s
    clock.Advance(second);
    EXPECT_EQ(sample(2100), 1000);  // (2100 - 100) / 2 s
    clock.Advance(second);
    // The window holds three: the first sample goes, (3600 - 1100) / 2 s.
    EXPECT_EQ(sample(3600), 1250);
    RM::MaxSpeedSamples = 10;
}

TEST_F(BulkDownloadTest, CurrentBundlesAreNotDownloadedAndTheReportSaysAllDoneAtOnce) {
    Put("cur", 100, 4);
    Put("old", 100, 4);
    rmi_->Filesystem->AddEntry(S("cur"), 4);
    rmi_->Filesystem->AddEntry(S("old"), 3);
    PathList* listed = RM::CleanupDownloadList(Paths({"cur", "old"}));
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->Count(), 1);
    EXPECT_EQ(U((*listed)[0]), "old");

    std::vector<Report> reports;
    RM::DownloadAssetBundles(Paths({"cur"}),
                             managed::NewDelegate<DownloadProgressFunc>(
                                 [&reports](int64_t speed, int64_t done, int64_t total, int32_t failed) {
                                     reports.push_back({speed, done, total, failed});
                                 }));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].speed, 0);
    EXPECT_EQ(reports[0].done, 1);
    EXPECT_EQ(reports[0].total, 1);
    EXPECT_EQ(reports[0].failed, 0);
    EXPECT_EQ(host_.Requests("bundles/cur"), 0);

    versions_.erase("old");
    System::Exception* error = managed::CatchManaged([&] { RM::CleanupDownloadList(Paths({"cur", "old"})); });
    EXPECT_EQ(Message(error), "Couldn't get version for old");
}

TEST_F(BulkDownloadTest, CachedBundlesCallBackAtOnceWithTheFormOfTheirRequest) {
    auto* cached = managed::New<AssetBundleCache>();
    cached->set_Path(S("N"));
    rmi_->DB->Add(static_cast<IItem*>(cached));
    std::vector<std::string> byLifetime, byCategory;
    RM::CacheAssetBundle(Paths({"N"}), LifeTimeEnum::Short,
                         managed::NewDelegate<LoadCallback>(
                             [&](System::Type*, System::String* path) { byLifetime.push_back(U(path)); }));
    RM::CacheAssetBundle(Paths({"N"}), CategoryEnum::QuestEffect,
                         managed::NewDelegate<LoadCallback>(
                             [&](System::Type*, System::String* path) { byCategory.push_back(U(path)); }));
    EXPECT_EQ(byLifetime, std::vector<std::string>{"[AB]N"});
    EXPECT_EQ(byCategory, std::vector<std::string>{"N"});
    // An already cached bundle keeps its category.
    EXPECT_EQ(cached->get_Category(), CategoryEnum::Default);
}

}  // namespace
}  // namespace resourcestest
