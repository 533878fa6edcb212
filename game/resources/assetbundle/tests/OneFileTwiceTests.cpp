// One bundle fetched twice at once into the cache folder, by two of the downloaders or twice by one (two requests
// of one address): each transfer writes a part file of its own, so both end well, the file is whole and indexed,
// and no part file is left or held.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/network/PartFile.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/WebClientDownloader.h"
#include "game/resources/assetbundle/tests/AssetHostDouble.h"
#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/download/WebClientExt.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using namespace Pellings::PluginAssetBundle;
using RM = Pellings::ResourceManager;

// The three ways a bundle reaches the cache folder.
enum class Way { BundleDownloader, WebGatherer, BatchDownloader };
// The names go into the trace of a failing case. The switch has no default, so a compiler can warn
// when a new way isn't named; the "?" covers values outside the enum.
const char* NameOf(Way way) {
    switch (way) {
        case Way::BundleDownloader:
            return "the bundle downloader";
        case Way::WebGatherer:
            return "the web gatherer";
        case Way::BatchDownloader:
            return "the batch downloader";
    }
    return "?";
}

// The ".byte" ending matters: such a bundle stays in the folder and the index as it was
// downloaded, so the file can be compared with the bytes served. A plain one would move into the
// engine's cache.
constexpr const char* kBundle = "chars.byte";

class OneFileTwiceTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        rmi_ = AssembleManagerOnEmptyCache();
        // These bytes serve three ends: the host sends them, their length is the size given to the
        // downloaders, and the finished file is compared with them.
        cipher_ = DesEncipher(TextBundleStream(std::string("CAB-") + kBundle, "hero", "hero one"), Config::DefaultKey);
        host_.Put(std::string("bundles/") + kBundle, cipher_);
        RM::set_UrlProviderFunc(managed::NewDelegate<UrlFunc>(
            [this](System::String* name) { return System::String::New(host_.Url("bundles/" + U(name))); }));
        // A constant version keeps a version change from being the reason for a download, so the
        // cases differ just in who fetches.
        RM::set_VersionProviderFunc(
            managed::NewDelegate<OptionalIntProvider>([](System::String*) { return managed::Nullable<int32_t>(1); }));
        const int64_t size = int64_t(cipher_.size());
        RM::set_SizeProviderFunc(managed::NewDelegate<OptionalLongProvider>(
            [size](System::String*) { return managed::Nullable<int64_t>(size); }));
    }
    void TearDown() override {
        // A fatal assertion can end the test while the host still holds its answers, so they are
        // released first. The hooks go next, since the address hook points into this fixture.
        host_.Hold(false);
        RM::ResetHooks();
        ResourcesTest::TearDown();
    }

    std::string Local(const std::string& suffix = "") { return U(FileSystem::get_FSPath()) + "/" + kBundle + suffix; }

    // Begins a transfer and returns without waiting. What was started is remembered in the members
    // that AllDone reads, so a new way needs a branch here and a check there.
    void Start(Way way) {
        switch (way) {
            case Way::BundleDownloader: {
                auto* downloader = managed::New<WebClientDownloader>(rmi_, Paths({kBundle}));
                // The handle keeps the downloader reachable after this function returns, for the
                // status check and the failure count.
                bundleDownloaders_.push_back(managed::Handle<WebClientDownloader>(downloader));
                downloader->DownloadBundles();
                break;
            }
            case Way::WebGatherer: {
                // The callback runs in a later frame, after Start has returned, so it writes to a
                // member and not to a local.
                auto* callback = managed::NewDelegate<LoadCallback>(
                    [this](System::Type*, System::String* path) { delivered_.push_back(U(path)); });
                RM::AddLoadRequest<AssetBundleCache>(S((std::string("[AB]") + kBundle).c_str()),
                                                     PriorityEnum::Asynchronous, LifeTimeEnum::Never, callback);
                gathering_ = true;
                break;
            }
            case Way::BatchDownloader: {
                auto* batch = managed::New<WebClientExt::FileDownloader>();
                // No second attempt: a transfer spoilt by the other one would be hidden by a retry.
                batch->set_RetryCountPerDownload(0);
                batch->AddItem(managed::New<WebClientExt::FileDownloadItem>(
                    S(host_.Url(std::string("bundles/") + kBundle).c_str()), S(Local().c_str()),
                    int64_t(cipher_.size())));
                batches_.push_back(managed::Handle<WebClientExt::FileDownloader>(batch));
                batch->Start();
                break;
            }
        }
    }

    // Ways not started in this case count as done: their lists are empty or the flag is false. For
    // the batch and the gatherer, done means ended, not succeeded, so the test checks their
    // results afterwards.
    bool AllDone() {
        for (auto& downloader : bundleDownloaders_)
            if (downloader->StatusOf(S(kBundle)) != DownloadStatus::Finished) return false;
        for (auto& batch : batches_)
            if (!batch->get_HasCompleted()) return false;
        return !gathering_ || rmi_->scheduler->asyncQueue->Count() == 0;
    }

    // Frames run while waiting: the gatherer's coroutines need them.
    template <class Done>
    bool RunUntil(Done done) {
        // Up to 2000 rounds, at least 4 seconds of real time. The result is returned and not
        // asserted here, so that an assertion in the test body ends the test itself.
        for (int i = 0; i < 2000 && !done(); ++i) {
            Frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    bool BothArrived() { return host_.Arrived() >= 2; }

    // A missing file gives an empty vector, which differs from the bundle and so fails the
    // comparison. The stream buffer iterators take the bytes as they are, whitespace included.
    std::vector<uint8_t> OnDisk() {
        std::ifstream in(Local(), std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> PartFilesLeft() {
        std::vector<std::string> left;
        std::error_code ec;
        // The error code form gives an empty list when the folder can't be opened, where the other
        // form would throw. The search matches ".part" anywhere in the path, so numbered names
        // such as ".2.part" are found too.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(U(FileSystem::get_FSPath()), ec))
            if (entry.path().string().find(".part") != std::string::npos) left.push_back(entry.path().string());
        return left;
    }

    AssetHostDouble host_;
    std::vector<uint8_t> cipher_;
    ResourceManagerImpl* rmi_ = nullptr;
    std::vector<managed::Handle<WebClientDownloader>> bundleDownloaders_;
    std::vector<managed::Handle<WebClientExt::FileDownloader>> batches_;
    std::vector<std::string> delivered_;
    bool gathering_ = false;
};

TEST_F(OneFileTwiceTest, TwoDownloadsOfOneBundleAtOnceBothEndWithTheWholeFile) {
    // The first three cases pair each two of the three ways once; the last starts the batch
    // downloader twice for one address, so batches_ then holds two entries.
    const struct {
        Way first, second;
    } cases[] = {{Way::BundleDownloader, Way::WebGatherer},
                 {Way::BatchDownloader, Way::BundleDownloader},
                 {Way::WebGatherer, Way::BatchDownloader},
                 {Way::BatchDownloader, Way::BatchDownloader}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.first)) + " and " + NameOf(c.second));
        // The host's count runs on through the cases, so each one compares with its own starting
        // value: exactly two more means neither download was spared by the other.
        const int before = host_.Requests(std::string("bundles/") + kBundle);
        // Both transfers have made their part files before either gets its answer.
        host_.Hold(true);
        Start(c.first);
        Start(c.second);
        ASSERT_TRUE(RunUntil([this] { return BothArrived(); }));
        host_.Hold(false);
        ASSERT_TRUE(RunUntil([this] { return AllDone(); }));
        EXPECT_EQ(host_.Requests(std::string("bundles/") + kBundle), before + 2);

        for (auto& downloader : bundleDownloaders_) EXPECT_EQ(downloader->get_FailedBundles(), 0);
        for (auto& batch : batches_) {
            EXPECT_EQ(batch->get_CompletedDownloadingCount(), 1);
            EXPECT_EQ(batch->get_FailedDownloadingCount(), 0);
        }
        // True for the first and third case. The gatherer has to deliver once and log no error
        // although another transfer finished the same file.
        if (gathering_) {
            EXPECT_EQ(delivered_, std::vector<std::string>{std::string("[AB]") + kBundle});
            EXPECT_EQ(TakeLoggerErrors(), Texts{});
        }
        EXPECT_TRUE(OnDisk() == cipher_) << "the cached file is the whole bundle";
        EXPECT_EQ(PartFilesLeft(), std::vector<std::string>{});
        // Claims are asked for by name, apart from the search for files above, because a claim can
        // outlast its file and would make later transfers avoid that name.
        for (const char* suffix : {".part", ".2.part", ".part.part", ".2.part.part"})
            EXPECT_FALSE(Pinwale::Network::IsPartFileClaimed(Local(suffix))) << suffix;

        // The next case starts from an empty cache.
        bundleDownloaders_.clear();
        batches_.clear();
        delivered_.clear();
        gathering_ = false;
        // The database entry would answer the gatherer from memory, and the index entry could
        // answer it from disk. Either would keep the second request from reaching the host, and
        // the wait for two arrivals would run out.
        IItem* item = rmi_->DB->Get(S(kBundle));
        if (item != nullptr) rmi_->DB->Remove(item);
        if (rmi_->Filesystem->Contains(S(kBundle))) rmi_->Filesystem->RemoveEntry(S(kBundle));
        // Removing a file that is already gone isn't an error here, so this works whether or not
        // the index entry took the file with it.
        std::filesystem::remove(Local());
    }
}

}  // namespace
}  // namespace resourcestest
