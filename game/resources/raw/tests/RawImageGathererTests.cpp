// Raw images from a loopback asset host through the manager: filters, versions, the cached copy served
// without network, paths with spaces, enciphered ".pb" images through the texture hook, and a batch
// in which one download fails.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/resources/assetbundle/tests/AssetHostDouble.h"
#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/raw/GathererRawImageAsync.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using Pellings::PluginRaw::GathererRawImageAsync;
using RM = Pellings::ResourceManager;

class RawImageTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // Starting from an empty cache makes the first load of each image go to the host.
        rmi_ = AssembleManagerOnEmptyCache();
        // As the game's bridge does: the built-in resources' gatherer keeps away from file names.
        RM::set_GathererLocalPathConstraintsProviderFunc(managed::NewDelegate<PathConstraintsFunc>(
            [](System::String* path, System::Type*) { return path->View().find(u'.') == std::u16string_view::npos; }));
        // Only the address is escaped. The name itself keeps its spaces, and that is how it
        // appears in the cache index.
        RM::set_TextureUrlProviderFunc(managed::NewDelegate<UrlFunc>(
            [this](System::String* name) { return System::String::New(host_.Url("raw/" + Escaped(U(name)))); }));
        // The map is read at each call, so a test can publish a new version simply by changing
        // versions_. A name without an entry gives no value, which the gatherer treats as version
        // 1.
        RM::set_TextureVersionProviderFunc(managed::NewDelegate<OptionalIntProvider>([this](System::String* name) {
            auto found = versions_.find(U(name));
            return found != versions_.end() ? managed::Nullable<int32_t>(found->second) : managed::Nullable<int32_t>();
        }));
    }
    // Replaces spaces and nothing else: "a b/first.png" becomes "a%20b/first.png".
    static std::string Escaped(const std::string& path) {
        std::string out;
        for (char c : path) out += c == ' ' ? std::string("%20") : std::string(1, c);
        return out;
    }
    void Put(const std::string& name, std::vector<uint8_t> bytes) { host_.Put("raw/" + name, std::move(bytes)); }

    // Requests the images and runs frames until the request ended; (path, width x height) per delivery.
    std::vector<std::string> Load(std::initializer_list<const char*> paths) {
        std::vector<std::string> delivered;
        // The callback writes to a local list by reference, so the loop below runs the queue empty
        // before Load returns.
        auto* callback = managed::NewDelegate<LoadCallback>([&delivered](System::Type*, System::String* path) {
            auto* texture = RM::Get<MorvaEngine::Texture2D>(path);
            delivered.push_back(
                U(path) + " " +
                (texture != nullptr ? std::to_string(texture->get_width()) + "x" + std::to_string(texture->get_height())
                                    : std::string("none")));
        });
        RM::AddLoadRequest<MorvaEngine::Texture2D>(Paths(paths), PriorityEnum::Asynchronous, LifeTimeEnum::Never,
                                                   callback);
        // At most 400 rounds of 0.02 seconds, 8 seconds of game time, so a request that never ends
        // fails the check below instead of blocking the run.
        for (int i = 0; i < 400 && rmi_->scheduler->asyncQueue->Count() != 0; ++i) {
            Frame(0.02);
            // Downloads advance in real time on their own thread, so the frames alone could be
            // used up before the host has answered.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(rmi_->scheduler->asyncQueue->Count(), 0) << "timed out";
        return delivered;
    }
    // Removes the loaded item but not the file in the cache folder, so the next Load has to pass
    // through the gatherer again. Does nothing for a path that is not loaded.
    void Forget(const char* path) {
        if (IItem* item = rmi_->DB->Get(S(path))) rmi_->DB->Remove(item);
    }

    AssetHostDouble host_;
    std::map<std::string, int32_t> versions_;
    ResourceManagerImpl* rmi_ = nullptr;
};

// Each refused case breaks one condition: an unsupported ending, no ending, a type other than
// Texture2D, and no type.
TEST_F(RawImageTest, TakesTexturesOfTheSupportedEndingsOnly) {
    auto* gatherer = managed::New<GathererRawImageAsync>(rmi_);
    System::Type* texture = managed::TypeOf<MorvaEngine::Texture2D>();
    const struct {
        const char* path;
        System::Type* type;
        bool taken;
    } cases[] = {
        {"bg/title.png", texture, true},  {"bg/title.jpg", texture, true},
        {"bg/title.pb", texture, true},   {"bg/title.gif", texture, false},
        {"bg/title", texture, false},     {"bg/title.jpg", managed::TypeOf<MorvaEngine::GameObject>(), false},
        {"bg/title.png", nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(gatherer->CanProcessPath(S(c.path), c.type), c.taken) << c.path;
    // An empty array is not the same as a missing one: the loop over the endings runs zero times
    // and the path is refused.
    RM::set_GathererRawImageSupportsExt(managed::Array<System::String*>::New(0));
    EXPECT_FALSE(gatherer->CanProcessPath(S("bg/title.png"), texture)) << "an empty extension list takes nothing";
}

TEST_F(RawImageTest, CachedVersionIsServedOfflineAndANewOneDownloaded) {
    // The image size serves as a mark of the content: 4x2 is the first upload and 8x8 the second,
    // so each delivery shows which file was loaded.
    Put("bg/title.png", PngImage(4, 2));
    versions_["bg/title.png"] = 2;
    EXPECT_EQ(Load({"bg/title.png"}), (std::vector<std::string>{"bg/title.png 4x2"}));
    EXPECT_EQ(rmi_->Filesystem->GetVersion(S("bg/title.png")), 2);
    Forget("bg/title.png");
    EXPECT_EQ(Load({"bg/title.png"}), (std::vector<std::string>{"bg/title.png 4x2"}));
    EXPECT_EQ(host_.Requests("raw/bg/title.png"), 1) << "from the cache folder";

    Forget("bg/title.png");
    Put("bg/title.png", PngImage(8, 8));
    // The new version is what triggers the download: 2 is in the index and 3 is wanted, so the
    // entry is dropped and the host is asked a second time.
    versions_["bg/title.png"] = 3;
    EXPECT_EQ(Load({"bg/title.png"}), (std::vector<std::string>{"bg/title.png 8x8"}));
    EXPECT_EQ(host_.Requests("raw/bg/title.png"), 2);
    EXPECT_EQ(rmi_->Filesystem->GetVersion(S("bg/title.png")), 3);
    EXPECT_TRUE(TakeLoggerErrors().empty());
}

TEST_F(RawImageTest, SpacesEncipheredImagesAndAFailedDownloadInOneBatch) {
    RM::set_TextureVersionProviderFunc(nullptr);  // every image is version 1
    Put("a b/first.png", PngImage(2, 2));
    host_.SetMode("raw/second.png", AssetHostDouble::Mode::NotFound);
    // This ending takes the hook's branch of the gatherer, so a delivered 64x32 texture shows that
    // the bytes were deciphered on the way.
    Put("third.pb", DesEncipher(PngImage(64, 32), Config::DefaultKey));
    // The second image fails between two good ones: the batch goes on, and the deliveries keep the
    // order of the request.
    EXPECT_EQ(Load({"a b/first.png", "second.png", "third.pb"}),
              (std::vector<std::string>{"a b/first.png 2x2", "third.pb 64x32"}));
    // With no version hook the default of 1 is what gets recorded.
    EXPECT_EQ(rmi_->Filesystem->GetVersion(S("a b/first.png")), 1);
    EXPECT_FALSE(rmi_->Filesystem->Contains(S("second.png"))) << "fetched again next time";
    EXPECT_TRUE(TakeLoggerErrors().empty()) << "a failed download is neither delivered nor logged";
}

}  // namespace
}  // namespace resourcestest
