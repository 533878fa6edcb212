// The plug-in configuration's hooks and defaults, the bundle family and its pre-processor, and the
// path filters of the bundle gatherers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/AssetBundleGatherers.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/assetbundle/tests/AssetHostDouble.h"
#include "game/resources/core/Config.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace resourcestest {
namespace {
using namespace Pellings;
using namespace Pellings::PluginAssetBundle;
using RM = Pellings::ResourceManager;

// Copies element by element into a new managed array, so the source vector may be a temporary.
ByteArray* ManagedBytes(const std::vector<uint8_t>& data) {
    auto* bytes = ByteArray::New(int32_t(data.size()));
    for (size_t i = 0; i < data.size(); ++i) (*bytes)[int32_t(i)] = data[i];
    return bytes;
}

// Null becomes an empty vector, so a comparison cannot tell a null array from an empty one.
std::vector<uint8_t> NativeBytes(ByteArray* bytes) {
    return bytes != nullptr ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

// Steps an enumerator to its end (the default hooks finish in their first step).
void RunToEnd(System::Collections::IEnumerator* routine) {
    // Yielded values are ignored, and an error raised in a step passes straight out to the caller.
    while (routine->MoveNext()) {
    }
}

class PluginConfigTest : public ResourcesTest {};

// Runs the bundle and the texture address builder through the same hook cases, then gives them
// different hooks to show that they are independent.
TEST_F(PluginConfigTest, UrlBuildersPutTheVersionFolderBeforeTheName) {
    RM::set_UrlPrefix(S("https://host/ab/4.5/Common/"));
    RM::set_TextureUrlPrefix(S("https://host/ab/4.5/Common/"));
    auto* twelve =
        managed::NewDelegate<OptionalIntProvider>([](System::String*) { return managed::Nullable<int32_t>(12); });
    // An installed hook that answers without a value must give the same address as no hook at all:
    // no version folder.
    auto* none =
        managed::NewDelegate<OptionalIntProvider>([](System::String*) { return managed::Nullable<int32_t>(); });
    const struct {
        OptionalIntProvider* hook;
        const char* url;
    } cases[] = {
        {nullptr, "https://host/ab/4.5/Common/chars"},
        {none, "https://host/ab/4.5/Common/chars"},
        {twelve, "https://host/ab/4.5/Common/12/chars"},
    };
    // Both hooks get the same delegate in each round, so one expected address serves both
    // builders.
    for (const auto& c : cases) {
        RM::set_VersionProviderFunc(c.hook);
        RM::set_TextureVersionProviderFunc(c.hook);
        EXPECT_EQ(U(Config::ResolveUrl(S("chars"))), c.url);
        EXPECT_EQ(U(Config::TextureUrlProviderFunc(S("chars"))), c.url);
    }
    RM::set_VersionProviderFunc(twelve);
    // With 12 left on the bundle hook alone, a texture builder that read the wrong hook would put
    // 12/ before bg.png.
    RM::set_TextureVersionProviderFunc(nullptr);
    EXPECT_EQ(U(Config::TextureUrlProviderFunc(S("bg.png"))), "https://host/ab/4.5/Common/bg.png")
        << "each builder reads its own version hook";
    // The version hook still answers 12 here, so the 1 shows that this default does not ask it.
    EXPECT_EQ(Config::AssetBundleVersionCheck(S("anything")), managed::Nullable<int32_t>(1));
}

TEST_F(PluginConfigTest, LifetimesInSeconds) {
    // Lifetimes 0 to 3 have a finite span. The others, including the negative number, give -1. The
    // numbers are cast to the enum, so values can be tried without naming an enumerator.
    const struct {
        int32_t lifetime;
        float seconds;
    } cases[] = {{0, 0.1f}, {1, 15.0f}, {2, 60.0f}, {3, 300.0f}, {4, -1.0f}, {5, -1.0f}, {7, -1.0f}, {-1, -1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(Config::LifetimeToSec(static_cast<LifeTimeEnum>(c.lifetime)), c.seconds) << c.lifetime;
}

TEST_F(PluginConfigTest, DefaultDecryptionIsDesWithTheKeyAsIv) {
    // Exactly one cipher block of eight bytes. Padding then adds a whole further block, which is
    // why 16 bytes are expected below.
    const std::vector<uint8_t> plain = {'e', 'i', 'g', 'h', 't', ' ', 'b', 'y'};
    const std::vector<uint8_t> cipher = DesEncipher(plain, Config::DefaultKey);
    ASSERT_EQ(cipher.size(), 16u);
    std::vector<std::vector<uint8_t>> got;
    // The callback stores a native copy, so the list shows both how often it ran and with which
    // bytes.
    auto* callback = managed::NewDelegate<BytesCallback>([&got](ByteArray* b) { got.push_back(NativeBytes(b)); });
    System::Collections::IEnumerator* routine = Config::Decrypt(ManagedBytes(cipher), S("ignored"), callback);
    EXPECT_FALSE(routine->MoveNext()) << "all the work in the first step, nothing yielded";
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{plain}));

    // A length that is no multiple of 8, or another key's bytes: the error leaves the step, no callback.
    got.clear();
    // The first input fails by its length of 15. The second has a valid length of 16 and can fail
    // only once it has been decrypted with the wrong key and its padding is checked.
    for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(15, 1), DesEncipher(plain, "otherkey")}) {
        System::Exception* raised =
            managed::CatchManaged([&] { RunToEnd(Config::Decrypt(ManagedBytes(bad), S("x"), callback)); });
        // The cast of a null exception is null as well, so this also fails when nothing was
        // raised.
        EXPECT_NE(dynamic_cast<System::Security::Cryptography::CryptographicException*>(raised), nullptr);
        EXPECT_EQ(Message(raised).find(Config::DefaultKey), std::string::npos) << "never the key";
    }
    EXPECT_TRUE(got.empty());
}

// The inputs are enciphered because CreateTexture decrypts them before it decodes the image. The
// width and height differ so that swapped dimensions would show.
TEST_F(PluginConfigTest, DefaultTextureTakesTheDecodedImageSize) {
    std::vector<MorvaEngine::Texture2D*> got;
    auto* callback = managed::NewDelegate<TextureCallback>([&got](MorvaEngine::Texture2D* t) { got.push_back(t); });
    RunToEnd(Config::CreateTexture(ManagedBytes(DesEncipher(PngImage(64, 32), Config::DefaultKey)), S("bg"), callback));
    // Bytes that are no image still call back, with the texture as the failed load left it.
    RunToEnd(Config::CreateTexture(ManagedBytes(DesEncipher({1, 2, 3}, Config::DefaultKey)), S("bad"), callback));
    // Two entries mean that the undecodable input called back too. The assertion stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]->get_width(), 64);
    EXPECT_EQ(got[0]->get_height(), 32);
    EXPECT_NE(got[1], nullptr);
}

TEST_F(PluginConfigTest, ConfigureInstallsTheDefaultsAndLeavesTheProviders) {
    // The delegate is kept in a variable so that the check after assembly can compare identity,
    // not just the answer.
    auto* version =
        managed::NewDelegate<OptionalIntProvider>([](System::String*) { return managed::Nullable<int32_t>(3); });
    RM::set_VersionProviderFunc(version);
    // The value before assembly is checked first, so the 3 below is known to come from assembling
    // the manager.
    EXPECT_EQ(RM::MaxTransfers, 4);
    AssembleManager();
    EXPECT_EQ(RM::MaxTransfers, 3);
    EXPECT_EQ(RM::get_VersionProviderFunc(), version);
    EXPECT_EQ(U(RM::get_EncryptedTextureExt()), ".pb");
    managed::Array<System::String*>* exts = RM::get_GathererRawImageSupportsExt();
    ASSERT_EQ(exts->Length(), 3);
    // Joining the entries checks all three extensions and their order in one comparison.
    EXPECT_EQ(U((*exts)[0]) + U((*exts)[1]) + U((*exts)[2]), ".png.jpg.pb");
}

// --- The family -------------------------------------------------------------------------------------

class BundleFamilyTest : public ResourcesTest {
  protected:
    // Builds a job the way the tests queue it: the gatherer is set first, then Prepare turns the
    // paths into the job's items. Each job gets its own parameters, so none are shared between
    // jobs.
    JobAsynchronous* Job(IGatherer* gatherer, std::initializer_list<const char*> paths) {
        auto* job = managed::New<JobAsynchronous>();
        job->set_Gatherer(gatherer);
        job->Prepare(Paths(paths), managed::New<SchedulerJobParams>());
        return job;
    }
    // Keeps the order of the items, so one comparison with an expected list shows missing,
    // repeated and misplaced entries.
    std::vector<std::string> PathsOf(JobAsynchronous* job) {
        std::vector<std::string> paths;
        for (int32_t i = 0; i < job->AsyncItems->Count(); ++i) paths.push_back(U((*job->AsyncItems)[i]->get_A()));
        return paths;
    }
};

// One parameters object goes through a refusal and then an acceptance, so the setup callback is
// seen to appear only with the accepted type.
TEST_F(BundleFamilyTest, TakesOnlyBundleRequestsAsBackgroundJobs) {
    auto* family = managed::New<FamilyAssetBundle>();
    auto* parameters = managed::New<SchedulerJobParams>();
    parameters->type = managed::TypeOf<MorvaEngine::GameObject>();
    EXPECT_EQ(family->CreateJob(parameters), nullptr);
    EXPECT_EQ(parameters->onSetupNewItems, nullptr) << "parameters left alone";
    parameters->type = managed::TypeOf<AssetBundleCache>();
    // Even the synchronous priority must yield an asynchronous job, since a bundle request has no
    // other form here.
    parameters->priority = PriorityEnum::Synchronous;
    EXPECT_TRUE(managed::Is<JobAsynchronous*>(family->CreateJob(parameters)));
    EXPECT_NE(parameters->onSetupNewItems, nullptr);

    // Data accepts only the cache's own value type. A string is refused with an error that names
    // the setter.
    System::Exception* raised = managed::CatchManaged([&] { managed::New<AssetBundleCache>()->set_Data(S("text")); });
    EXPECT_EQ(Message(raised), "AssetBundleCache.Data.set Trying to set a different type to AssetBundleCache value");
}

// Feeds a load for the bundle chars to the pre-processor against different queues. The outcome
// depends on whether that bundle is being downloaded and on which asset load comes first in the
// queue.
TEST_F(BundleFamilyTest, PreprocessorMergesWaitsOrClears) {
    auto* family = managed::New<FamilyAssetBundle>();
    // The gatherer is made from the tag instead of a manager, which this test never assembles.
    auto* download = Job(managed::New<GathererAssetBundleWWW>(managed::NoConstructorTag{}), {"[AB]chars"});
    // These jobs are shared by several cases, and a merge changes the job it merges into. Just one
    // case merges into this one, so its item list can be checked once after the loop.
    auto* sameFirst = Job(managed::New<GathererAssetBundleAsync>(), {"chars|hero"});
    auto* otherFirst = Job(managed::New<GathererAssetBundleAsync>(), {"maps|town"});
    struct Case {
        const char* name;
        std::vector<JobAsynchronous*> queue;
        JobPreprocessStatusEnum status;
    };
    // A queued load of the same bundle is not enough: without a matching download the job is clear
    // to run. With the download present, only the first queued load counts, so the same two loads
    // give Wait in one order and Merged in the other.
    const Case cases[] = {
        {"nothing downloading", {sameFirst}, JobPreprocessStatusEnum::Clear},
        {"another bundle downloading",
         {Job(managed::New<GathererAssetBundleWWW>(managed::NoConstructorTag{}), {"[AB]maps"}), otherFirst},
         JobPreprocessStatusEnum::Clear},
        {"downloading, no queued load", {download}, JobPreprocessStatusEnum::Clear},
        {"downloading, another bundle's load first", {download, otherFirst, sameFirst}, JobPreprocessStatusEnum::Wait},
        {"downloading, its load first", {download, sameFirst, otherFirst}, JobPreprocessStatusEnum::Merged},
    };
    for (const Case& c : cases) {
        auto* queue = managed::New<JobList>();
        for (JobAsynchronous* job : c.queue) queue->Add(job);
        // A new incoming job for each case keeps an earlier merge from affecting the next one. Its
        // two items also show that a merge moves more than the first.
        auto* incoming = Job(managed::New<GathererAssetBundleAsync>(), {"chars|cape", "chars|sword"});
        EXPECT_EQ(family->SchedulerPreprocess(incoming, queue), c.status) << c.name;
    }
    // The queued job starts with hero, and the merged case appends cape and sword in their order.
    // A merge in any other case would have added the pair again.
    EXPECT_EQ(PathsOf(sameFirst), (std::vector<std::string>{"chars|hero", "chars|cape", "chars|sword"}))
        << "the merged job's items joined the queued load, once";
    // This load stood first in the waiting case, and it must not have taken over another bundle's
    // items.
    EXPECT_EQ(PathsOf(otherFirst), (std::vector<std::string>{"maps|town"}));
    EXPECT_EQ(family->SchedulerPreprocess(download, managed::New<JobList>()), JobPreprocessStatusEnum::Clear)
        << "only asset loads are looked at";
}

TEST_F(BundleFamilyTest, CacheCompletionOrsCategoriesIntoTheEntry) {
    ResourceManagerImpl* rmi = AssembleManager();
    auto* entry = managed::New<AssetBundleCache>();
    // The entry is stored under the bare name, while the completions below receive it with the
    // [AB] prefix. They find it only because the prefix is taken off before the lookup.
    entry->set_Path(S("chars"));
    rmi->DB->Add(entry);
    std::vector<std::string> calls;
    auto* callback =
        managed::NewDelegate<LoadCallback>([&calls](System::Type*, System::String* path) { calls.push_back(U(path)); });
    FamilyAssetBundle::CacheAssetBundleCompletion(rmi, CategoryEnum::Theater, callback)
        ->Invoke(nullptr, S("[AB]chars"));
    // A null callback is allowed: the category is still merged into the entry, and nobody is told.
    FamilyAssetBundle::CacheAssetBundleCompletion(rmi, CategoryEnum::SceneManager, nullptr)
        ->Invoke(nullptr, S("[AB]chars"));
    FamilyAssetBundle::CacheAssetBundleCompletion(rmi, CategoryEnum::Default, callback)
        ->Invoke(nullptr, S("[AB]chars"));
    // The value holds the categories of the calls together. Plain assignment would have left only
    // the last one, Default.
    EXPECT_EQ(static_cast<int32_t>(entry->get_Category()), 7);
    // No entry has this name, so the completion must end quietly, without an error and without a
    // call.
    FamilyAssetBundle::CacheAssetBundleCompletion(rmi, CategoryEnum::Theater, callback)->Invoke(nullptr, S("[AB]gone"));
    // The two calls come from the first and third completions, the second having had no callback.
    // Both carry the name without its prefix.
    EXPECT_EQ(calls, (std::vector<std::string>{"chars", "chars"})) << "nothing for a vanished entry";
}

// Compares which path forms each of the three gatherers accepts, then checks how the asynchronous
// one groups a mixed list by bundle.
TEST_F(BundleFamilyTest, GatherersSplitAssetPathsAtOneBar) {
    ResourceManagerImpl* rmi = AssembleManager();
    auto* async = managed::New<GathererAssetBundleAsync>();
    auto* sync = managed::New<GathererAssetBundleSync>();
    // The synchronous gatherer needs the database because it accepts a path only when the bundle
    // is already there: chars|hero passes, while maps|town has the right form but no entry.
    sync->set_Database(rmi->DB);
    auto* loaded = managed::New<AssetBundleCache>();
    loaded->set_Path(S("chars"));
    rmi->DB->Add(loaded);
    auto* www = managed::New<GathererAssetBundleWWW>(rmi);
    // A single bar marks an asset load, and two bars or none are refused. The [AB] prefix marks a
    // download only at the very start of the path. A lone bar passes the asynchronous check, so
    // empty names on both sides are not refused there.
    const struct {
        const char* path;
        bool async, sync, www;
    } cases[] = {
        {"chars|hero", true, true, false}, {"maps|town", true, false, false}, {"a|b|c", false, false, false},
        {"chars", false, false, false},    {"[AB]chars", false, false, true}, {"x[AB]chars", false, false, false},
        {"|", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(async->CanProcessPath(S(c.path), nullptr), c.async) << c.path;
        EXPECT_EQ(sync->CanProcessPath(S(c.path), nullptr), c.sync) << c.path;
        EXPECT_EQ(www->CanProcessPath(S(c.path), nullptr), c.www) << c.path;
    }
    // Groups follow the first appearance of their bundle, so b stays ahead of a, and paths keep
    // their order inside a group. The entries x and a|b|c do not have exactly one bar and are left
    // out.
    PathGroups* groups = async->PreprocessPaths(Paths({"b|1", "a|1", "x", "b|2", "a|b|c", "a|2"}), nullptr);
    ASSERT_NE(groups, nullptr);
    std::vector<std::vector<std::string>> got;
    // The managed groups are copied into nested vectors so that the grouping and both orders can
    // be compared at once.
    for (int32_t g = 0; g < groups->Count(); ++g) {
        got.emplace_back();
        for (int32_t i = 0; i < (*groups)[g]->Count(); ++i) got.back().push_back(U((*(*groups)[g])[i]));
    }
    EXPECT_EQ(got, (std::vector<std::vector<std::string>>{{"b|1", "b|2"}, {"a|1", "a|2"}}));
    // When no path is usable the result is null, not an empty list, so a caller has to test for
    // null before it counts the groups.
    EXPECT_EQ(async->PreprocessPaths(Paths({"x", "y"}), nullptr), nullptr);
}

}  // namespace
}  // namespace resourcestest
