// Bundles from a loopback asset host through the manager: download into the cache folder, plain
// bundles through the engine's cache, ".byte" bundles deciphered from the indexed file, versions,
// failed transfers, and asset loads that wait for their bundle.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "framework/network/PartFile.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/AssetBundleGatherers.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/assetbundle/tests/AssetHostDouble.h"
#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/raw/GathererRawImageAsync.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/net/WebClient.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/web/WWW.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using namespace Pellings::PluginAssetBundle;
using RM = Pellings::ResourceManager;

// Any stat failure reads as "not there", and a directory would pass as a file, so callers give the
// full path of the file they mean.
bool FileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The cache folder's path holds a space ("Application Support"): the engine's requests take it escaped.
std::string EscapedUri(const std::string& path) {
    std::string uri = "file://";
    for (char c : path) uri += c == ' ' ? std::string("%20") : std::string(1, c);
    return uri;
}

// The hooks set here look into host_, versions_ and sizes_ at the moment the manager calls them. A
// test therefore changes what the next load sees by editing those members, without setting a hook
// again.
class BundleWebTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        rmi_ = AssembleManagerOnEmptyCache();
        // The address ends in "bundles/" plus the bundle's name. PutSecret and PutPlain store
        // under that same key and Requests counts by it, so the three have to change together.
        RM::set_UrlProviderFunc(managed::NewDelegate<UrlFunc>(
            [this](System::String* name) { return System::String::New(host_.Url("bundles/" + U(name))); }));
        // A name missing from the map answers with an empty Nullable, which is not the same as
        // version 0: the manager is told that no version is known.
        RM::set_VersionProviderFunc(managed::NewDelegate<OptionalIntProvider>([this](System::String* name) {
            auto found = versions_.find(U(name));
            return found != versions_.end() ? managed::Nullable<int32_t>(found->second) : managed::Nullable<int32_t>();
        }));
        // Bundles stored with PutPlain have no entry here, so their size is answered as unknown.
        RM::set_SizeProviderFunc(managed::NewDelegate<OptionalLongProvider>([this](System::String* name) {
            auto found = sizes_.find(U(name));
            return found != sizes_.end() ? managed::Nullable<int64_t>(found->second) : managed::Nullable<int64_t>();
        }));
    }

    // A ".byte" bundle enciphered as the default hook deciphers, with its download size known.
    void PutSecret(const std::string& name, const std::string& text) {
        std::vector<uint8_t> cipher = DesEncipher(TextBundleStream("CAB-" + name, "hero", text), Config::DefaultKey);
        // The size is that of the enciphered bytes, since those are what travels. It has to be
        // read before the move below, after which the vector's size can't be relied on.
        sizes_[name] = int64_t(cipher.size());
        host_.Put("bundles/" + name, std::move(cipher));
    }
    // The asset inside is named "hero" whatever the bundle is called, because TextOf looks it up
    // by that name.
    void PutPlain(const std::string& name, const std::string& text) {
        host_.Put("bundles/" + name, TextBundleStream("CAB-" + name, "hero", text));
    }

    // Requests the bundle and runs frames until its request ended (delivered or failed).
    std::vector<std::string> LoadBundle(const std::string& name) {
        // The callback holds a reference to this local, so the request has to end before the
        // function returns. A failed load shows up as an empty result.
        std::vector<std::string> delivered;
        auto* callback = managed::NewDelegate<LoadCallback>(
            [&delivered](System::Type*, System::String* path) { delivered.push_back(U(path)); });
        // The "[AB]" prefix belongs to the request path and comes back in the delivered one. The
        // database and the file index use the bare name: "[AB]chars.byte" is delivered,
        // "chars.byte" is looked up.
        RM::AddLoadRequest<AssetBundleCache>(S(("[AB]" + name).c_str()), PriorityEnum::Asynchronous,
                                             LifeTimeEnum::Never, callback);
        RunUntil([&] { return rmi_->scheduler->asyncQueue->Count() == 0; });
        return delivered;
    }

    // The frames move the manager's work on, and the sleeps give the transfer real time to
    // progress. 400 rounds allow at least 800 ms of real time and 8 units of frame time. The
    // condition is tested before the first frame, so one that already holds costs no frame.
    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            Frame(0.02);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The condition is asked once more, so success on the last frame still counts. A fatal
        // assertion leaves just this helper: the calling test continues with the failure recorded.
        ASSERT_TRUE(done()) << "timed out";
    }

    std::string TextOf(const std::string& bundle) {
        AssetBundleCache* entry = rmi_->Get<AssetBundleCache>(S(bundle.c_str()));
        if (entry == nullptr || entry->get_AssetBundle() == nullptr) return "<none>";
        auto* text = managed::As<MorvaEngine::TextAsset*>(entry->get_AssetBundle()->Load(S("hero")));
        return text != nullptr ? U(text->get_text()) : "<no asset>";
    }

    // Takes the entry out of the database and leaves the cached file and its index record alone,
    // so the next load has to start from the disk cache. A name that isn't loaded is ignored.
    void Unload(const std::string& bundle) {
        IItem* item = rmi_->DB->Get(S(bundle.c_str()));
        if (item != nullptr) rmi_->DB->Remove(item);
    }

    // Callers add ".part" to the name to look for the file a running transfer writes.
    std::string Local(const std::string& name) { return U(FileSystem::get_FSPath()) + "/" + name; }

    AssetHostDouble host_;
    std::map<std::string, int32_t> versions_;
    std::map<std::string, int64_t> sizes_;
    ResourceManagerImpl* rmi_ = nullptr;
};

TEST_F(BundleWebTest, EncipheredBundleStaysIndexedAndLoadsAgainWithoutNetwork) {
    PutSecret("chars.byte", "hero one");
    // The version has to be in the map before the load, because it is stored in the index together
    // with the file and read back below.
    versions_["chars.byte"] = 4;
    EXPECT_EQ(LoadBundle("chars.byte"), (std::vector<std::string>{"[AB]chars.byte"}));
    EXPECT_EQ(TextOf("chars.byte"), "hero one");
    EXPECT_TRUE(rmi_->Filesystem->Contains(S("chars.byte")));
    EXPECT_EQ(rmi_->Filesystem->GetVersion(S("chars.byte")), 4);
    EXPECT_TRUE(FileExists(Local("chars.byte")));
    // The part file has become "chars.byte", so nothing may remain under the temporary name.
    EXPECT_FALSE(FileExists(Local("chars.byte.part")));

    // With the database entry gone but file and index kept, the second load can't be answered from
    // memory. The request count below then shows whether it used the disk or the network.
    Unload("chars.byte");
    EXPECT_EQ(LoadBundle("chars.byte"), (std::vector<std::string>{"[AB]chars.byte"}));
    EXPECT_EQ(TextOf("chars.byte"), "hero one");
    EXPECT_EQ(host_.Requests("bundles/chars.byte"), 1) << "the second load deciphers the cached file";

    // A new version deletes the old file and downloads again.
    Unload("chars.byte");
    // This replaces both the bytes on the host and the size the hook reports. A size left over
    // from the first bundle could fail the length check.
    PutSecret("chars.byte", "hero two");
    versions_["chars.byte"] = 5;
    LoadBundle("chars.byte");
    EXPECT_EQ(TextOf("chars.byte"), "hero two");
    EXPECT_EQ(host_.Requests("bundles/chars.byte"), 2);
    EXPECT_EQ(rmi_->Filesystem->GetVersion(S("chars.byte")), 5);
    EXPECT_TRUE(TakeLoggerErrors().empty());
}

TEST_F(BundleWebTest, PlainBundleMovesIntoTheEngineCache) {
    // The engine's cache outlives the process: a name of this run's own.
    const std::string name = "maps-" + std::to_string(::getpid());
    // Without the ".byte" ending the bundle takes the other route: it is downloaded to the folder,
    // handed to the engine's cache, and then dropped from folder and index.
    PutPlain(name, "town");
    RM::set_VersionProviderFunc(nullptr);  // every bundle is version 1
    LoadBundle(name);
    EXPECT_EQ(TextOf(name), "town");
    EXPECT_EQ(host_.Requests("bundles/" + name), 1);
    EXPECT_FALSE(rmi_->Filesystem->Contains(S(name.c_str()))) << "the index entry is dropped";
    EXPECT_FALSE(FileExists(Local(name)));
    // The engine's cache is keyed by the escaped file address of the local path together with the
    // version. The key still works after the file itself is gone, which is how the second load
    // finds the bundle.
    EXPECT_TRUE(MorvaEngine::Caching::IsVersionCached(S(EscapedUri(Local(name)).c_str()), 1));

    Unload(name);
    LoadBundle(name);
    EXPECT_EQ(TextOf(name), "town");
    EXPECT_EQ(host_.Requests("bundles/" + name), 1) << "served by the engine cache";
    EXPECT_FALSE(rmi_->Filesystem->Contains(S(name.c_str()))) << "the index was not touched";
}

// One batch mixes three kinds of failure with a good bundle placed last, so the good one arrives
// only if the failures before it don't stop the queue.
TEST_F(BundleWebTest, FailedTransfersLeaveNothingAndTheOthersGoOn) {
    PutSecret("good.byte", "fine");
    PutSecret("cut.byte", "x");
    host_.SetMode("bundles/cut.byte", AssetHostDouble::Mode::Cut);
    PutSecret("wrong.byte", "x");
    // The host sends this file whole, but the size hook now promises 32 bytes more. The transfer
    // itself ends well and it is the length comparison that rejects it.
    sizes_["wrong.byte"] += 32;
    // Nothing is stored for this name; the mode alone decides the answer.
    host_.SetMode("bundles/missing.byte", AssetHostDouble::Mode::NotFound);
    RM::AddLoadRequest<AssetBundleCache>(Paths({"[AB]cut.byte", "[AB]wrong.byte", "[AB]missing.byte", "[AB]good.byte"}),
                                         PriorityEnum::Asynchronous, LifeTimeEnum::Never);
    RunUntil([&] { return rmi_->scheduler->asyncQueue->Count() == 0; });
    EXPECT_EQ(TextOf("good.byte"), "fine");
    // A failure has to be undone in four places: index, final file, part file and database. A
    // leftover in the index or the folder could be taken for a cached bundle by a later load.
    for (const char* name : {"cut.byte", "wrong.byte", "missing.byte"}) {
        EXPECT_FALSE(rmi_->Filesystem->Contains(S(name))) << name;
        EXPECT_FALSE(FileExists(Local(name))) << name;
        EXPECT_FALSE(FileExists(Local(std::string(name) + ".part"))) << name;
        EXPECT_FALSE(rmi_->DB->Contains(S(name))) << name;
    }
    const Texts errors = TakeLoggerErrors();
    ASSERT_EQ(errors.size(), 3u);
    // Searching backwards from position 0 finds a match only at the start of the line, so this is
    // a prefix test. The prefix stops at "http" because the rest depends on the host's address and
    // the bundle.
    for (const std::string& line : errors)
        EXPECT_EQ(line.rfind(
                      "Pellings.PluginAssetBundle.GathererAssetBundleWWW|Failed downloading asset bundle from http", 0),
                  0u)
            << line;

    // Without an address (no master record) the transfer is a failure too.
    RM::set_UrlProviderFunc(managed::NewDelegate<UrlFunc>([](System::String*) -> System::String* { return nullptr; }));
    EXPECT_TRUE(LoadBundle("unknown.byte").empty());
    EXPECT_FALSE(rmi_->Filesystem->Contains(S("unknown.byte")));
    // One line and not four, because the earlier call already took the first three out of the log.
    EXPECT_EQ(TakeLoggerErrors().size(), 1u);
}

// The completion handlers are called directly with hand-built arguments, so each outcome is
// reached without a network or frames.
TEST_F(BundleWebTest, TransferCompletionRecordsTheOutcomeBeforeClearingTheFlag) {
    // The handlers of both gatherers: an error's message, the cancellation text over an error, and a
    // finished transfer whose size is right or wrong; only a whole file takes the name, and the part
    // file's claim ends in every case.
    struct Case {
        const char* name;
        bool error, cancelled;
        // The length the file should have; -1 means it is unknown and any length is accepted.
        int64_t expected;
        // An empty message stands for a transfer that has to succeed, and the checks below derive
        // the expected error flag from it.
        const char* message;
        bool kept;
    };
    // The part file always holds the four bytes "abcd". So "short.byte", expecting 9, fails,
    // "whole.byte", expecting 4, passes, and "any.byte" passes with no length to compare.
    // "cancel.byte" sets both error and cancellation, to show which text wins.
    const Case cases[] = {
        {"err.byte", true, false, -1, "broken pipe", false},
        {"cancel.byte", true, true, -1, "WebClient download was cancelled", false},
        {"short.byte", false, false, 9, "downloaded 4 bytes, expected 9", false},
        {"whole.byte", false, false, 4, "", true},
        {"any.byte", false, false, -1, "", true},
    };
    for (const Case& c : cases) {
        for (bool raw : {false, true}) {
            const std::string file = Local(c.name);
            // The part file the transfer was started with, claimed as its start claims it.
            const std::string partPath = Pinwale::Network::ClaimPartFile(file);
            std::FILE* part = std::fopen(partPath.c_str(), "wb");
            ASSERT_NE(part, nullptr);
            std::fputs("abcd", part);
            std::fclose(part);
            System::Exception* error =
                c.error ? managed::New<System::Exception>(S("broken pipe")) : static_cast<System::Exception*>(nullptr);
            // The event arguments carry the state as a plain object. It is the handler's one
            // source for the paths, as the sender passed below is null.
            System::Object* state;
            if (raw) {
                auto* rawState = managed::New<PluginRaw::GathererRawImageAsync::DownloadState>();
                rawState->localPath = S(file.c_str());
                rawState->partPath = S(partPath.c_str());
                state = rawState;
            } else {
                auto* bundleState = managed::New<GathererAssetBundleWWW::DownloadState>();
                bundleState->localPath = S(file.c_str());
                bundleState->partPath = S(partPath.c_str());
                bundleState->expectedSize = c.expected;
                state = bundleState;
            }
            auto* args = managed::New<System::ComponentModel::AsyncCompletedEventArgs>(error, c.cancelled, state);
            if (raw) {
                PluginRaw::GathererRawImageAsync::WebClientDownloadFileCompleted(nullptr, args);
                auto* done = managed::As<PluginRaw::GathererRawImageAsync::DownloadState*>(state);
                EXPECT_FALSE(done->get_Downloading());
                // The "short.byte" and "whole.byte" rows differ in expected size alone, which the
                // image state can't hold, so for images their messages aren't compared. The flag,
                // the part file and the claim are still checked.
                if (c.expected < 0) {  // images carry no expected size
                    EXPECT_EQ(done->get_HasError(), *c.message != 0) << c.name;
                    if (done->get_HasError()) {
                        EXPECT_EQ(U(done->ErrorMessage), c.message) << c.name;
                    }
                }
            } else {
                GathererAssetBundleWWW::WebClientDownloadFileCompleted(nullptr, args);
                auto* done = managed::As<GathererAssetBundleWWW::DownloadState*>(state);
                EXPECT_FALSE(done->get_Downloading());
                EXPECT_EQ(done->get_HasError(), *c.message != 0) << c.name;
                if (done->get_HasError()) {
                    EXPECT_EQ(U(done->ErrorMessage), c.message) << c.name;
                }
                EXPECT_EQ(FileExists(file), c.kept) << c.name;
            }
            EXPECT_FALSE(FileExists(partPath)) << c.name;
            // The claim is kept apart from the file, so a deleted part file doesn't prove that it
            // has ended. A claim left behind would keep the name taken for later transfers.
            EXPECT_FALSE(Pinwale::Network::IsPartFileClaimed(partPath)) << c.name << ": the claim ends either way";
            // Kept files would otherwise still be there when the second handler runs the same case
            // under the same name. For the failed cases there is nothing to remove and the call
            // has no effect.
            std::remove(file.c_str());
        }
    }
}

TEST_F(BundleWebTest, CorruptCachedBundleIsFetchedAgain) {
    PutSecret("broken.byte", "whole");
    LoadBundle("broken.byte");
    Unload("broken.byte");
    // The cached file damaged on disk: it fails to open, leaves the index, and the next load downloads it.
    {
        // Mode "r+b" overwrites in place: the first eight bytes change while the length and the
        // index record stay as they were. The damage therefore shows when the file is deciphered
        // and opened, not earlier.
        FILE* file = std::fopen(Local("broken.byte").c_str(), "r+b");
        ASSERT_NE(file, nullptr);
        std::fputs("garbage!", file);
        std::fclose(file);
    }
    // The load that meets the damaged file fails outright; it does not download within the same
    // request. It does clear the index entry, which lets the following load fetch the bundle.
    EXPECT_TRUE(LoadBundle("broken.byte").empty());
    EXPECT_FALSE(rmi_->Filesystem->Contains(S("broken.byte")));
    TakeEngineLog();
    EXPECT_EQ(TakeLoggerErrors(),
              (Texts{"Pellings.PluginAssetBundle.GathererAssetBundleWWW|GathererAssetBundleWWW.Acquire "
                     "Shouldn't happen. Decrypting error: broken.byte"}));
    LoadBundle("broken.byte");
    EXPECT_EQ(TextOf("broken.byte"), "whole");
    // Two requests for three loads: the first and the last went to the host, the failed one in
    // between did not.
    EXPECT_EQ(host_.Requests("bundles/broken.byte"), 2);
}

TEST_F(BundleWebTest, AssetLoadsShareOneDownloadAndShortenTheBundleAfterTheLast) {
    PutSecret("chars.byte", "hero");
    std::vector<std::string> delivered;
    auto* callback = managed::NewDelegate<LoadCallback>(
        [&delivered](System::Type*, System::String* path) { delivered.push_back(U(path)); });
    // No frame runs between this request and the next one, so all three asset loads are waiting
    // before the bundle can arrive. That is what makes them share one download.
    RM::AddLoadRequest<MorvaEngine::TextAsset>(S("chars.byte"), S("hero"), LifeTimeEnum::Short, callback);
    RM::AddLoadRequest<MorvaEngine::TextAsset>(Paths({"chars.byte|hero", "chars.byte|nothing"}),
                                               PriorityEnum::Asynchronous, LifeTimeEnum::Short, callback);
    RunUntil([&] { return rmi_->scheduler->asyncQueue->Count() == 0; });
    EXPECT_EQ(host_.Requests("bundles/chars.byte"), 1);
    // "hero" was asked for twice and is delivered twice, while "nothing" isn't in the bundle and
    // raises no callback.
    EXPECT_EQ(delivered, (std::vector<std::string>{"chars.byte|hero", "chars.byte|hero"}))
        << "a path already on its way joins the first load, each request's callback raised";
    EXPECT_TRUE(rmi_->DB->Contains(S("chars.byte|hero")));
    AssetBundleCache* entry = rmi_->Get<AssetBundleCache>(S("chars.byte"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->get_LifeTime(), LifeTimeEnum::Short) << "the last load ended";
    // An empty count means that no asset load still holds a bundle, including the load whose asset
    // was not found.
    EXPECT_EQ(GathererAssetBundleAsync::get_usageCount()->Count(), 0);
    EXPECT_EQ(TakeLoggerErrors(),
              (Texts{"Pellings.PluginAssetBundle.GathererAssetBundleAsync|GathererAssetBundle.Acquire "
                     "AssetBundle doesn't contains path=chars.byte|nothing"}));

    // An asset of a bundle that cannot be fetched ends through the missing-entry path.
    delivered.clear();
    host_.SetMode("bundles/lost.byte", AssetHostDouble::Mode::NotFound);
    RM::AddLoadRequest<MorvaEngine::TextAsset>(S("lost.byte"), S("hero"), LifeTimeEnum::Short, callback);
    RunUntil([&] { return rmi_->scheduler->asyncQueue->Count() == 0; });
    EXPECT_TRUE(delivered.empty());
    const Texts errors = TakeLoggerErrors();
    // The failed transfer logs the first line and the asset load waiting for it the second, which
    // is why the text is compared at index 1.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1],
              "Pellings.PluginAssetBundle.GathererAssetBundleAsync|Asset bundle hasn't been cached: lost.byte");
    EXPECT_EQ(GathererAssetBundleAsync::get_usageCount()->Count(), 0) << "the use was given back";
}

}  // namespace
}  // namespace resourcestest
