/*
 * Drives WWWCached through its two routes, a bundle already in the disk cache and one that must be
 * downloaded first, without using the network. The fixture points the cache at a fresh temp folder
 * and installs a factory whose fake downloads take their outcome from one shared global, which
 * also counts them. A fake that was asked to store writes the bundle bytes into the real cache
 * when it is first polled, so the request can go on to read them back. Each test ends by releasing
 * its request.
 */
#include <gtest/gtest.h>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AssetBundleCreation.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/tests/BundleTestSupport.h"
#include "Runtime/Core/Utilities/ApplicationFolders.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Resources/CachedBundleDownload.h"
#include "Runtime/Serialization/PersistentManager.h"

using namespace bundletest;

namespace {

// Stores the bytes in the download cache, as a finished download does.
void StoreInCache(const std::string& url, int version, const std::vector<uint8_t>& bytes) {
    // Retain is paired with the Release at the end, which keeps the stream alive through the wait
    // and the error check. The wait means that callers can go straight on to look for the entry.
    WebStream* stream = new WebStream(url.c_str(), version, 0);
    stream->Retain();
    stream->FeedData(bytes.data(), bytes.size(), true);
    stream->WaitForCompletion();
    EXPECT_FALSE(stream->HasFailed()) << stream->GetError();
    stream->Release();
}

// A test never holds a fake itself, so it sets the outcome and reads the counters here. An empty
// error stands for success. SetUp replaces the whole struct, which puts the counts back to zero
// for each test.
struct FakeDownloads {
    int started = 0;
    int storedRequests = 0;
    std::string error;
    std::vector<uint8_t> bytes;
};
FakeDownloads g_Downloads;

class FakeDownload : public BundleDownloadRequest {
  public:
    FakeDownload(std::string url, bool store, int version)
        : m_Url(std::move(url)), m_Store(store), m_Version(version) {}
    bool IsDone() override {
        // The store is done once, inside the first poll, with m_Finished blocking repeats. With an
        // error set nothing is stored, so a failed download leaves no cache entry behind.
        if (!m_Finished && m_Store && g_Downloads.error.empty()) StoreInCache(m_Url, m_Version, g_Downloads.bytes);
        m_Finished = true;
        return true;
    }
    bool IsStoredInCache() const override { return m_Store; }
    // Success is answered with null rather than an empty string. The pointer otherwise looks into
    // the global's string, so it lasts only until that string changes.
    const char* GetError() const override { return g_Downloads.error.empty() ? nullptr : g_Downloads.error.c_str(); }
    bool HasDecoderError() const override { return false; }
    // Differs on purpose from the 1.0 the tests expect of a finished request, so a value passed
    // through from the download would be noticed.
    float GetProgress() const override { return 0.5f; }
    double GetETA() const override { return 1.0; }
    bool IsDataAccessible() override { return true; }
    void BlockUntilDone() override {}
    void Cancel() override {}
    void SetThreadPriority(int) override {}
    Morva::AssetBundle* GetAssetBundle() override { return nullptr; }
    // The factory creates the fake with new and hands it over; it must not be touched after this
    // call.
    void Release() override { delete this; }

  private:
    std::string m_Url;
    bool m_Store;
    int m_Version;
    bool m_Finished = false;
};

// Not reset between tests, so every SetUp gets a bundle name and URL that no earlier test in the
// process has used.
int g_Counter = 0;

class CachedBundleDownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsurePlayerObjectModelForTests();
        if (GetPersistentManager() == nullptr) CreatePathNamePersistentManager(2);
        SetPreloadQueueFunction(&RunOperationNow);
        m_Root = MakeTempFolder("wwwcached");
        // The cache is redirected before Setup runs, and the folder scan is waited for so that it
        // does not overlap with what a test stores.
        SetUserCachesPath(m_Root);
        GetBundleCacheRegistry().Setup();
        GetBundleCacheRegistry().GetFolder()->WaitForScan();
        m_Name = "CAB-wwwcached-" + std::to_string(++g_Counter);
        m_Url = "http://cdn.example/packs/" + m_Name + ".morva3d";
        g_Downloads = FakeDownloads();
        g_Downloads.bytes = SingleFileStream(HeroBundleFile(), m_Name, false);
        SetBundleDownloadFactory(
            [](const std::string& url, bool store, int version, uint32_t) -> BundleDownloadRequest* {
                ++g_Downloads.started;
                if (store) ++g_Downloads.storedRequests;
                return new FakeDownload(url, store, version);
            });
    }
    void TearDown() override {
        // Bundles read from the cache are unloaded before their folder is deleted. They are
        // gathered into a vector first, so unloading does not disturb the search; bundles without
        // cached files are left alone.
        std::vector<Morva::Object*> bundles;
        FindObjectsOfClass(Morva::AssetBundle::kClassID, &bundles, false);
        for (Morva::Object* object : bundles) {
            Morva::AssetBundle* bundle = static_cast<Morva::AssetBundle*>(object);
            if (bundle->GetCachedFiles() != nullptr) UnloadRejectedAssetBundle(bundle);
        }
        SetBundleDownloadFactory(nullptr);
        SetPreloadQueueFunction(nullptr);
        GetBundleCacheRegistry().GetFolder()->WaitForScan();
        DeleteFileOrDirectory(m_Root);
    }
    std::string m_Root, m_Name, m_Url;
};

TEST_F(CachedBundleDownloadTest, ACachedBundleNeverStartsADownload) {
    StoreInCache(m_Url, 1, g_Downloads.bytes);
    WWWCached* request = new WWWCached(m_Url, 1, 0);
    // Already complete before the first Poll, because the cache load ran while the request was
    // being constructed.
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_TRUE(request->Poll());
    EXPECT_EQ(request->GetError(), nullptr);
    Morva::AssetBundle* bundle = request->ExtractAssetBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(bundle->GetCachedFiles(), nullptr);
    EXPECT_EQ(g_Downloads.started, 0);
    request->Release();
}

TEST_F(CachedBundleDownloadTest, AMissingBundleIsDownloadedStoredAndReadBackFromTheCache) {
    CapturedReports reports;
    WWWCached* request = new WWWCached(m_Url, 1, 0);
    // Each Poll moves the request on. The limit of ten makes a request that never finishes fail
    // the expectations below instead of hanging the test.
    for (int i = 0; i < 10 && !request->Poll(); ++i) {
    }
    EXPECT_TRUE(request->IsLoadingFromCache());
    EXPECT_EQ(g_Downloads.started, 1);
    EXPECT_EQ(g_Downloads.storedRequests, 1);
    EXPECT_FLOAT_EQ(request->GetProgress(), 1.0f);
    EXPECT_NE(request->ExtractAssetBundle(), nullptr);
    // Raw data never comes out of a cached request.
    EXPECT_EQ(request->GetData(), nullptr);
    EXPECT_EQ(request->GetSize(), 0u);
    // One report comes from GetData and one from GetSize.
    EXPECT_EQ(reports.Count("WWWCached data can only be accessed using the assetBundle property!"), 2u);
    request->Release();
}

TEST_F(CachedBundleDownloadTest, AFailedDownloadBecomesTheRequestsError) {
    CapturedReports reports;
    g_Downloads.error = "Could not resolve host";
    WWWCached* request = new WWWCached(m_Url, 1, 0);
    for (int i = 0; i < 10 && !request->Poll(); ++i) {
    }
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_STREQ(request->GetError(), "Could not resolve host");
    EXPECT_FALSE(request->IsDataAccessible());
    // Counted before the extraction below, so a report made by that call would not be included.
    EXPECT_EQ(reports.Count("You are trying to load data from a www stream which had the following error"), 1u);
    EXPECT_EQ(request->ExtractAssetBundle(), nullptr);
    request->Release();
}

TEST_F(CachedBundleDownloadTest, ABundleThatCannotBeResolvedReportsAnError) {
    StoreInCache(m_Url, 1, g_Downloads.bytes);
    WWWCached* request = new WWWCached(m_Url, 1, 0);  // the cache load ran at once
    std::vector<Morva::Object*> bundles;
    FindObjectsOfClass(Morva::AssetBundle::kClassID, &bundles, false);
    // Unloads the bundle behind the request's back. The request must still report itself done, but
    // with an error in place of the bundle.
    for (Morva::Object* object : bundles)
        if (static_cast<Morva::AssetBundle*>(object)->GetCachedFiles() != nullptr)
            UnloadRejectedAssetBundle(static_cast<Morva::AssetBundle*>(object));
    EXPECT_TRUE(request->Poll());
    ASSERT_NE(request->GetError(), nullptr);
    EXPECT_NE(std::string(request->GetError()).find("no longer exists"), std::string::npos);
    request->Release();
}

TEST_F(CachedBundleDownloadTest, CancelUnloadsTheBundleTheCacheLoadProduced) {
    StoreInCache(m_Url, 1, g_Downloads.bytes);
    WWWCached* request = new WWWCached(m_Url, 1, 0);
    request->Cancel();
    std::vector<Morva::Object*> bundles;
    FindObjectsOfClass(Morva::AssetBundle::kClassID, &bundles, false);
    for (Morva::Object* object : bundles)
        EXPECT_EQ(static_cast<Morva::AssetBundle*>(object)->GetCachedFiles(), nullptr);
    // A cancelled request still counts as done, so a caller that loops on Poll gets out.
    EXPECT_TRUE(request->Poll());
    request->Release();
}

}  // namespace
