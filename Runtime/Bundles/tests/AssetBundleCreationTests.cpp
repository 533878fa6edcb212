/*
 * Tests how asset bundles are created from streams held in memory and from the download cache, and
 * how unsuitable ones are refused. The fixture installs RunOperationNow as the preload queue, so a
 * request is done by the time its constructor returns and the tests need no player loop. Request
 * collects operations and bundles for TearDown, while CapturedReports lets a test count messages
 * by a part of their text. Loaded file names are shared state: a name stays taken while its bundle
 * is loaded, so the tests build names from a prefix of their own.
 */
#include <gtest/gtest.h>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AssetBundleCreation.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/FileStream.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/tests/BundleTestSupport.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"

using namespace bundletest;

namespace {

// Numbers the name prefix of each test. The persistent manager is created only when there is none
// and so outlives a test, which makes distinct names necessary.
int gFileCounter = 0;

class BundleCreationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsurePlayerObjectModelForTests();
        if (GetPersistentManager() == nullptr) CreatePathNamePersistentManager(2);
        SetPreloadQueueFunction(&RunOperationNow);
        m_Prefix = "CAB-creation-" + std::to_string(++gFileCounter);
    }
    void TearDown() override {
        // Bundles are remembered by instance ID rather than by pointer, so one that has already
        // been destroyed is looked up as null and skipped.
        for (int32_t id : m_Bundles)
            if (Morva::AssetBundle* bundle = dynamic_object_cast<Morva::AssetBundle>(FindObjectFromInstanceID(id)))
                UnloadRejectedAssetBundle(bundle);
        for (Morva::AsyncOperation* operation : m_Operations) operation->Release();
        // Both hooks are global; leaving them set would let one test's script lookup or queue act
        // on the next.
        SetPreloadQueueFunction(nullptr);
        SetScriptClassHashLookup(nullptr);
    }

    // Callers mostly pass a temporary vector that is gone after the statement, while the request
    // lives until TearDown. Operations a test creates itself must be added to m_Operations or
    // released by hand.
    Morva::AssetBundleCreateRequest* Request(const std::vector<uint8_t>& bytes) {
        Morva::AssetBundleCreateRequest* request = new Morva::AssetBundleCreateRequest(bytes.data(), bytes.size());
        m_Operations.push_back(request);
        if (Morva::AssetBundle* bundle = request->GetAssetBundle()) m_Bundles.push_back(bundle->GetInstanceID());
        return request;
    }

    std::string m_Prefix;
    std::vector<int32_t> m_Bundles;
    std::vector<Morva::AsyncOperation*> m_Operations;
};

// CreateFromMemory: the stream's file is registered, the bundle object is read from it, and a
// lookup loads the asset from the stream's blocks.
TEST_F(BundleCreationTest, CreateFromMemoryFindsTheBundleAndItsAssets) {
    // Runs both body formats through the memory decoders. The suffixes keep the names apart,
    // because the first bundle is still loaded when the second is created.
    for (bool compressed : {true, false}) {
        const std::string name = m_Prefix + (compressed ? "-lzma" : "-raw");
        Morva::AssetBundleCreateRequest* request = Request(SingleFileStream(HeroBundleFile(), name, compressed));
        ASSERT_TRUE(request->IsDone());
        EXPECT_FLOAT_EQ(1.0f, request->GetProgress());
        Morva::AssetBundle* bundle = request->GetAssetBundle();
        ASSERT_NE(nullptr, bundle);
        EXPECT_EQ(request->GetStream(), bundle->GetStream());
        AssetTypeQuery anyObject;
        // The upper-case name finds the asset that the cached test asks for as "hero", so the
        // lookup must ignore case.
        Morva::Object* hero = bundle->LoadAsset("HERO", anyObject);
        ASSERT_NE(nullptr, hero);
        EXPECT_STREQ("hero asset", hero->GetName());
        EXPECT_EQ(hero, bundle->GetMainAsset());
        // One stream gives one bundle.
        EXPECT_EQ(bundle, CreateAssetBundleFromWebStream(request->GetStream(), "<unknown>", true));
    }
}

TEST_F(BundleCreationTest, RefusalsAndTheirTexts) {
    CapturedReports reports;
    Morva::AssetBundleCreateRequest* first = Request(SingleFileStream(HeroBundleFile(), m_Prefix));
    ASSERT_NE(nullptr, first->GetAssetBundle());
    // The first bundle is still loaded and owns the file name, so identical bytes are refused
    // here.
    EXPECT_EQ(nullptr, Request(SingleFileStream(HeroBundleFile(), m_Prefix))->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("The asset bundle '<unknown>' can't be loaded because another asset bundle with the "
                                "same files are already loaded"));

    EXPECT_EQ(nullptr, Request(SingleFileStream(HeroBundleFile(), "level0"))->GetAssetBundle());
    // "CAB-" occurs in this name but not at its start, which is not enough. The count of 2 below
    // covers this request and the "level0" one.
    EXPECT_EQ(nullptr, Request(SingleFileStream(HeroBundleFile(), "xCAB-" + m_Prefix))->GetAssetBundle());
    EXPECT_EQ(2u, reports.Count("The morva3d file is not a valid asset bundle."));

    // The stream itself is well formed and decodes; only the contained file is unreadable, so the
    // refusal comes from a later step than a stream error would.
    EXPECT_EQ(nullptr, Request(SingleFileStream({1, 2, 3, 4, 5, 6, 7, 8}, m_Prefix + "-junk"))->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("can't be loaded because it was not built with the right version or build target."));

    std::vector<uint8_t> bytes = SingleFileStream(HeroBundleFile(), m_Prefix + "-head");
    // Either signature takes 9 bytes with its terminator, so 10 bytes end inside the version
    // field: the header is incomplete, not invalid.
    Morva::AssetBundleCreateRequest* incomplete = Request(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10));
    EXPECT_TRUE(incomplete->IsDone());
    EXPECT_FLOAT_EQ(1.0f, incomplete->GetProgress());
    EXPECT_EQ(nullptr, incomplete->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("Asset bundle is incomplete"));
    std::vector<uint8_t> notAStream(100, 'x');
    // The zero ends the signature after six letters. Without it the parser would find no
    // terminator and call the header incomplete instead of unknown.
    notAStream[6] = 0;
    EXPECT_EQ(nullptr, Request(notAStream)->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("Error parsing asset bundle"));

    // A stream that failed (here cut short) never registers its files.
    bytes.resize(bytes.size() - 20);
    bytes[bytes.size() - 1] ^= 0xFF;
    Morva::AssetBundleCreateRequest* broken = Request(bytes);
    EXPECT_TRUE(broken->GetStream()->HasFailed());
    EXPECT_EQ(nullptr, broken->GetAssetBundle());
    EXPECT_FALSE(GetPersistentManager()->IsLoadedStreamPath(m_Prefix + "-head"));
}

TEST_F(BundleCreationTest, CompatibilityChecks) {
    CapturedReports reports;
    // The 0 makes this file one that the runtime refuses as too old; the cases below pass 1 to get
    // past that check.
    EXPECT_EQ(nullptr, Request(SingleFileStream(HeroBundleFile(0), m_Prefix + "-old"))->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("could not be loaded because it is not compatible with this newer version of the "
                                "Morva runtime. Rebuild the AssetBundle to fix this error."));
    EXPECT_FALSE(GetPersistentManager()->IsLoadedStreamPath(m_Prefix + "-old")) << "a rejected bundle is unloaded";

    // Without an AssetBundle object: rejected when checked, an empty bundle when not.
    EXPECT_EQ(nullptr, Request(SingleFileStream(HeroBundleFile(1, false), m_Prefix + "-none"))->GetAssetBundle());
    // Reports add up over the test: one is from the "-old" bundle above, the second from this one.
    EXPECT_EQ(2u, reports.Count("newer version of the Morva runtime"));
    const std::vector<uint8_t> none = SingleFileStream(HeroBundleFile(1, false), m_Prefix + "-unchecked");
    // The stream is driven by hand because the last argument of CreateAssetBundleFromWebStream has
    // to be false here, while Request goes through the checked path that has just refused the same
    // content.
    WebStream* stream = new WebStream(nullptr, 0, 0);
    stream->Retain();
    stream->FeedData(none.data(), none.size(), true);
    stream->WaitForCompletion();
    Morva::AssetBundle* empty = CreateAssetBundleFromWebStream(stream, "<unknown>", false);
    ASSERT_NE(nullptr, empty);
    m_Bundles.push_back(empty->GetInstanceID());
    EXPECT_TRUE(empty->m_Container.empty());
    stream->Release();

    // Scripts: a known class with another hash fails; an unknown one does not.
    SetScriptClassHashLookup([](const AssetBundleScriptInfo& script, std::string* name, uint32_t* hash) {
        // Answering false marks the class as unknown, for which no hash is compared.
        if (script.className != "HeroController") return false;
        *name = script.className;
        *hash = 0x1234;
        return true;
    });
    // The lookup answers 0x1234 and the file carries 0x9999; the message prints both as eight
    // hexadecimal digits. The same file with 0x1234 loads below.
    EXPECT_EQ(nullptr,
              Request(SingleFileStream(HeroBundleFile(1, true, 0x9999), m_Prefix + "-script"))->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("AssetBundle loading failed because the HeroController script serialization hash "
                                "does not match. Supported: 00001234, loading: 00009999"));
    EXPECT_EQ(1u, reports.Count("references scripts that are not compatible with the currently loaded ones."));
    EXPECT_NE(nullptr,
              Request(SingleFileStream(HeroBundleFile(1, true, 0x1234), m_Prefix + "-script2"))->GetAssetBundle());
}

TEST_F(BundleCreationTest, OperationsCountReferencesAndResumeCoroutines) {
    struct Probe {
        int resumed = 0;
        int cleaned = 0;
    } probe;
    Morva::AssetBundle* behaviour = CreateObject<Morva::AssetBundle>();
    // No bytes at all still give a finished request, which is enough to exercise counting and
    // callbacks without a bundle. It is not put into m_Operations, so the test releases it itself.
    Morva::AssetBundleCreateRequest* request = new Morva::AssetBundleCreateRequest(nullptr, 0);
    EXPECT_TRUE(request->IsDone());
    request->SetCoroutineCallback([](Morva::Object*, void* p) { ++static_cast<Probe*>(p)->resumed; }, behaviour, &probe,
                                  [](void* p) { ++static_cast<Probe*>(p)->cleaned; });
    request->Retain();
    // A new operation starts with one reference, so a single Retain makes two. The two Release
    // calls further down balance them.
    EXPECT_EQ(2, request->GetReferenceCount());
    request->InvokeCoroutine();
    // The second call must do nothing: the callback and its clean-up are used up by the first.
    request->InvokeCoroutine();
    EXPECT_EQ(1, probe.resumed);
    EXPECT_EQ(1, probe.cleaned);

    // A behaviour that is gone is not resumed; the clean-up still runs.
    request->SetCoroutineCallback([](Morva::Object*, void* p) { ++static_cast<Probe*>(p)->resumed; }, behaviour, &probe,
                                  [](void* p) { ++static_cast<Probe*>(p)->cleaned; });
    // Destroyed after the callback was set, so the operation has to find out at the time of the
    // call that its target is gone.
    DestroySingleObject(behaviour);
    request->InvokeCoroutine();
    EXPECT_EQ(1, probe.resumed);
    EXPECT_EQ(2, probe.cleaned);
    request->Release();
    request->Release();

    // Without a preload queue the request fails loudly and finishes without a bundle.
    SetPreloadQueueFunction(nullptr);
    CapturedReports reports;
    // The request still goes into m_Operations and is released by TearDown, although it never ran.
    Morva::AssetBundleCreateRequest* orphan = Request(SingleFileStream(HeroBundleFile(), m_Prefix + "-orphan"));
    EXPECT_TRUE(orphan->IsDone());
    EXPECT_EQ(nullptr, orphan->GetAssetBundle());
    EXPECT_EQ(1u, reports.Count("No preload queue is running"));
}

// A bundle in the download cache loads through the cached operation; a second bundle holding a
// file of the same name reports the clash.
TEST_F(BundleCreationTest, CachedBundlesLoadAndClash) {
    const std::string root = MakeTempFolder("cached");
    // The cache is pointed at a temporary folder before the registry is set up, so the test works
    // on a folder it can delete.
    SetUserCachesPath(root);
    GetBundleCacheRegistry().Setup();
    const std::string url = "http://cdn.example/packs/" + m_Prefix + ".morva3d?sig=1";
    const std::vector<uint8_t> bytes = SingleFileStream(HeroBundleFile(), m_Prefix + "-cached");
    // The non-empty key selects a disk-cache decoder, so completing this stream fills the cache
    // entry that the rest of the test loads.
    WebStream* stream = new WebStream(url.c_str(), 1, 0);
    stream->Retain();
    stream->FeedData(bytes.data(), bytes.size(), true);
    stream->WaitForCompletion();
    ASSERT_FALSE(stream->HasFailed()) << stream->GetError();
    // Drops the only reference and destroys the stream, so the bundle loaded below comes from the
    // cache and not from this object.
    stream->Release();
    ASSERT_TRUE(IsVersionCached(url, 1));

    AsyncCachedMorvaWebStream* cached = new AsyncCachedMorvaWebStream(url, 1, 0);
    m_Operations.push_back(cached);
    ASSERT_TRUE(QueuePreloadOperation(cached));
    ASSERT_TRUE(cached->IsDone());
    EXPECT_EQ("", cached->GetError());
    Morva::AssetBundle* bundle = cached->GetAssetBundle();
    ASSERT_NE(nullptr, bundle);
    m_Bundles.push_back(bundle->GetInstanceID());
    ASSERT_NE(nullptr, bundle->GetCachedFiles());
    EXPECT_EQ((std::vector<std::string>{m_Prefix + "-cached"}), bundle->GetCachedFiles()->names);
    AssetTypeQuery anyObject;
    EXPECT_NE(nullptr, bundle->LoadAsset("hero", anyObject));

    // Same URL and version while the first bundle is still loaded: its contained file name is
    // taken, so the operation ends with an error and no bundle.
    AsyncCachedMorvaWebStream* again = new AsyncCachedMorvaWebStream(url, 1, 0);
    m_Operations.push_back(again);
    ASSERT_TRUE(QueuePreloadOperation(again));
    EXPECT_TRUE(again->IsNameClash());
    EXPECT_EQ("Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.",
              again->GetError());
    EXPECT_EQ(nullptr, again->GetAssetBundle());
    // The folder scan has to end before the folder it reads is deleted.
    GetBundleCacheRegistry().GetFolder()->WaitForScan();
    DeleteFileOrDirectory(root);
}

// Bundle names are download URLs: messages carry them without their query strings.
TEST_F(BundleCreationTest, MessagesDropTheUrlQuery) {
    CapturedReports reports;
    // Uses the refused kind of file on purpose, since a message containing the bundle's name is
    // needed.
    const std::vector<uint8_t> bytes = SingleFileStream(HeroBundleFile(0), m_Prefix + "-url");
    WebStream* stream = new WebStream(nullptr, 0, 0);
    stream->Retain();
    stream->FeedData(bytes.data(), bytes.size(), true);
    stream->WaitForCompletion();
    EXPECT_EQ(nullptr, CreateAssetBundleFromWebStream(stream, "http://cdn.example/hero.morva3d?token=SECRET", true));
    stream->Release();
    EXPECT_EQ(1u, reports.Count("The asset bundle 'http://cdn.example/hero.morva3d' could not be loaded"));
    // Searches the captured reports as a whole, so the query may not slip into a second message
    // either.
    EXPECT_EQ(0u, reports.Count("SECRET"));
}

}  // namespace
