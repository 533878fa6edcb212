// The gatherers' path filters and their loads: built-in resources at once and in the background,
// and textures from a loopback web server.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "game/resources/core/Gatherers.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace resourcestest {
namespace {
using namespace Pellings;

TEST(PellingsUtility, IsValidPathRefusesBundleAndPooledFormsAndUrls) {
    EnsureResourcesWorld();
    // Refused paths carry the mark of another kind of item: the "[AB]" prefix, a bar, an
    // exclamation mark or a URL scheme. The empty path passes while null does not, so a valid path
    // need not lead to a resource.
    const struct {
        const char* path;
        bool valid;
    } cases[] = {
        {"Prefabs/Effects/hit", true},
        {"[BC]Prefabs/Effects/hit", true},  // the bucket prefix is not tested
        {"", true},
        {"[AB]characters", false},
        {"characters|hero", false},
        {"Prefabs/hit!0123", false},
        {"http://host/a.png", false},
        {"file:///tmp/a", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Utility::IsValidPath(S(c.path)), c.valid) << c.path;
    EXPECT_FALSE(Utility::IsValidPath(nullptr));
}

// Lets tests call gatherers directly and supply the callbacks themselves.
class GathererTest : public ResourcesTest {
  protected:
    // The items of one request, with its parameters.
    AsyncItemList* Items(std::initializer_list<const char*> paths, System::Type* type = nullptr) {
        // The items of one call share this object and therefore the requested type. To mix types,
        // make two lists and join them, as the web test does.
        auto* parameters = managed::New<SchedulerJobParams>();
        parameters->type = type;
        auto* items = managed::New<AsyncItemList>();
        for (const char* path : paths) items->Add(managed::New<AsyncItem>(S(path), parameters));
        return items;
    }
};

TEST_F(GathererTest, LocalGatherersTakeValidPathsTheHookAllows) {
    auto* sync = managed::New<GathererLocalSync>();
    auto* async = managed::New<GathererLocalAsync>();
    EXPECT_EQ(sync->get_Priority(), PriorityEnum::Synchronous);
    EXPECT_EQ(async->get_Priority(), PriorityEnum::Asynchronous);
    for (IGatherer* gatherer : std::initializer_list<IGatherer*>{sync, async}) {
        EXPECT_TRUE(gatherer->CanProcessPath(S("ui/icon"), nullptr));
        EXPECT_FALSE(gatherer->CanProcessPath(S("bundle|icon"), nullptr));
    }
    Texts asked;
    // Set on the facade and not on a gatherer, so one hook serves both of them. It narrows the
    // path check and cannot widen it.
    Pellings::ResourceManager::set_GathererLocalPathConstraintsProviderFunc(
        managed::NewDelegate<PathConstraintsFunc>([&asked](System::String* path, System::Type* type) {
            asked.push_back(U(path) + (type != nullptr ? "+type" : ""));
            return path->View().substr(0, 3) != u"dl/";
        }));
    EXPECT_TRUE(sync->CanProcessPath(S("ui/icon"), managed::TypeOf<MorvaEngine::GameObject>()));
    EXPECT_FALSE(async->CanProcessPath(S("dl/icon"), nullptr));
    EXPECT_FALSE(async->CanProcessPath(S("dl|icon"), nullptr)) << "the hook is not asked for an invalid path";
    EXPECT_EQ(asked, (Texts{"ui/icon+type", "dl/icon"}));

    // "dl/a" is refused by the hook and "x|y" by the path check. "ui/a" and "ui/b" remain, in the
    // order of the request.
    PathGroups* groups = sync->PreprocessPaths(Paths({"dl/a", "ui/a", "x|y", "ui/b"}), nullptr);
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->Count(), 1) << "one group, one job";
    EXPECT_EQ(groups->get_Item(0)->Count(), 2);
    EXPECT_EQ(U(groups->get_Item(0)->get_Item(1)), "ui/b");
    EXPECT_EQ(sync->PreprocessPaths(Paths({"dl/a", "x|y"}), nullptr), nullptr) << "no result, not an empty group";
    // The callbacks are fields of the gatherer, so jobs sharing one object would overwrite each
    // other's; a clone has to be a separate object.
    EXPECT_NE(sync->Clone(), static_cast<IGatherer*>(sync));
}

TEST_F(GathererTest, SynchronousLoadsDeliverFoundPathsAndReportTheRest) {
    MorvaEngine::GameObject* prefab = AddPrefab("fx/a");
    auto* gatherer = managed::New<GathererLocalSync>();
    Texts delivered;
    int finished = 0;
    // Both callbacks must be set before Acquire, which calls them before it returns.
    gatherer->onDataAcquired = managed::NewDelegate<PathDataAction>([&](System::String* path, System::Object* data) {
        delivered.push_back(U(path) + (data == prefab ? "=prefab" : "=?"));
    });
    gatherer->onAcquireFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
    gatherer->Acquire(Paths({"fx/a", "fx/missing"}), nullptr);
    EXPECT_EQ(delivered, (Texts{"fx/a=prefab"}));
    EXPECT_EQ(finished, 1);
    // A missing path is logged and not delivered with null data, and the finish callback still
    // comes once for the whole request.
    EXPECT_EQ(TakeLoggerErrors(), (Texts{"Pellings.GathererLocalSync|GathererLocal could not acquire \"fx/missing\""}));
}

TEST_F(GathererTest, BackgroundLoadsAreDeliveredOnceInTheOrderTheyFinish) {
    AddPrefab("fx/a");
    AddText("texts/b", "b");
    auto* gatherer = managed::New<GathererLocalAsync>();
    Texts delivered;
    int finished = 0;
    // This gatherer hands over the item, where the synchronous one hands over the bare path.
    gatherer->onDataAcquired = managed::NewDelegate<ItemDataAction>(
        [&delivered](AsyncItem* item, System::Object*) { delivered.push_back(U(item->get_A())); });
    gatherer->onAcquireFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });

    // No items: finished in the first step, before anything is yielded.
    System::Collections::IEnumerator* empty = gatherer->Acquire(Items({}), JobPreprocessStatusEnum::Clear);
    EXPECT_FALSE(empty->MoveNext());
    // The counter is not reset: it stays 1 through the first steps of the routine below and
    // becomes 2 at its end.
    EXPECT_EQ(finished, 1);

    // Holds back the two loads that will succeed. Otherwise they might complete before the first
    // step is examined, and the check for an empty list would depend on timing.
    HoldBackgroundLoads();
    System::Collections::IEnumerator* routine =
        gatherer->Acquire(Items({"fx/a", "fx/missing", "texts/b"}), JobPreprocessStatusEnum::Clear);
    EXPECT_TRUE(routine->MoveNext());
    // The routine polls: it yields until the end of the frame and looks at its loads again at the
    // next step.
    EXPECT_TRUE(managed::Is<MorvaEngine::WaitForEndOfFrame*>(routine->get_Current()));
    // The missing path is done at once and reported before the others.
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(TakeLoggerErrors(),
              (Texts{"Pellings.GathererLocalAsync|GathererLocalAsync can't find asset: fx/missing"}));
    ReleaseBackgroundLoads();
    // Both loads are complete after this wait, so a single step delivers the two together.
    PreloadQueueInstance().WaitForAllOperations();
    EXPECT_TRUE(routine->MoveNext());
    EXPECT_EQ(delivered, (Texts{"fx/a", "texts/b"}));
    EXPECT_EQ(finished, 1) << "finished at the next step, after the end of the frame";
    // The last step delivers nothing more; it calls the finish callback and ends the routine.
    EXPECT_FALSE(routine->MoveNext());
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(TakeLoggerErrors().empty());
}

// The asset host: a picture, a text and a missing file.
class WebGathererTest : public GathererTest {
  protected:
    void SetUp() override {
        GathererTest::SetUp();
        server_.Get("/tex.png", [](const httplib::Request&, httplib::Response& res) {
            // Two pixels of four bytes each, an opaque red and a half transparent blue one, so a
            // row takes 2 * 4 = 8 bytes.
            const uint8_t rgba[2 * 4] = {255, 0, 0, 255, 0, 0, 255, 128};
            ImageReference picture(2, 1, 8, kTexFormatRGBA32, const_cast<uint8_t*>(rgba));
            std::vector<uint8_t> png;
            EncodeImageToPNG(picture, png);
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server_.Get("/missing.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        // Closes a connection after one response, so that no idle one is left when the server is
        // stopped.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, which avoids clashes with other programs. Binding apart
        // from listening makes the port known before the thread starts.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Listening blocks until the server is stopped, hence the thread. The wait that follows
        // keeps a test from sending requests before the server is running.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void TearDown() override {
        // Stopping must come before the join, because the thread ends only when listening returns.
        server_.stop();
        thread_.join();
        GathererTest::TearDown();
    }
    // Usable only after SetUp, which picks the port.
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Frames until done, at most 20 seconds.
    void RunUntil(const bool& done) {
        // The flag is taken by reference because a callback sets it during a frame. On timeout the
        // method returns without an error, so the caller must test the flag itself.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done && std::chrono::steady_clock::now() < end) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

TEST_F(WebGathererTest, TexturesAtAbsoluteUrlsOnly) {
    // Both conditions must hold, a well-formed absolute URL and a texture type: the same URL is
    // refused without a type or with GameObject.
    auto* gatherer = managed::New<GathererWWW>();
    System::Type* texture = managed::TypeOf<MorvaEngine::Texture2D>();
    const std::string url = Url("/tex.png");
    EXPECT_TRUE(gatherer->CanProcessPath(S(url.c_str()), texture));
    EXPECT_FALSE(gatherer->CanProcessPath(S(url.c_str()), nullptr));
    EXPECT_FALSE(gatherer->CanProcessPath(S(url.c_str()), managed::TypeOf<MorvaEngine::GameObject>()));
    // With the right type, these fail on the address alone: a relative path, a local path, a raw
    // space, a broken percent escape and an empty string.
    for (const char* path : {"tex.png", "/tmp/tex.png", "http://host/a b.png", "http://host/%zz", ""})
        EXPECT_FALSE(gatherer->CanProcessPath(S(path), texture)) << path;
}

TEST_F(WebGathererTest, APictureBecomesATextureAndAFailedRequestDeliversNothing) {
    ResourceManagerImpl* rmi = AssembleManager();
    auto* gatherer = managed::New<GathererWWW>();
    Texts delivered;
    bool finished = false;
    gatherer->onDataAcquired =
        managed::NewDelegate<ItemDataAction>([&delivered](AsyncItem* item, System::Object* data) {
            std::string kind = data == nullptr ? "null" : managed::Is<MorvaEngine::Texture2D*>(data) ? "texture" : "?";
            delivered.push_back(U(item->get_A()) + "=" + kind);
        });
    gatherer->onAcquireFinished = managed::NewDelegate<System::Action>([&finished] { finished = true; });
    const std::string picture = Url("/tex.png"), missing = Url("/missing.png");
    AsyncItemList* items = Items({picture.c_str(), missing.c_str()}, managed::TypeOf<MorvaEngine::Texture2D>());
    // The same picture asked for as another type is fetched but delivers no data.
    items->AddRange(Items({picture.c_str()}, managed::TypeOf<MorvaEngine::GameObject>()));
    // A coroutine needs a live component to run on, here the manager. It advances with the frames
    // that RunUntil runs.
    rmi->StartCoroutine(gatherer->Acquire(items, JobPreprocessStatusEnum::Clear));
    RunUntil(finished);
    ASSERT_TRUE(finished);
    // Three items give two deliveries: the 404 is left out entirely, while the picture asked for
    // as a GameObject arrives with null. A receiver must therefore be ready for null data.
    EXPECT_EQ(delivered, (Texts{picture + "=texture", picture + "=null"}));
}
}  // namespace
}  // namespace resourcestest
