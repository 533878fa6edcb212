/*
 * Runs a bundle request as a small state machine over two sub-requests, a cache load and a
 * download. Poll is where one is exchanged for the other, and the pointer that is still set at the
 * end tells ExtractAssetBundle where the bundle comes from. An error ends the request through
 * m_Error and m_Done. The blocking calls step the preload queue themselves, so that a cache load
 * can finish while the main thread waits.
 */
#include "Runtime/Resources/CachedBundleDownload.h"

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AssetBundleCreation.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Player/AssetBundleUnloading.h"
#include "Runtime/Player/PreloadManager.h"

namespace {
BundleDownloadFactory s_DownloadFactory = nullptr;
const char* const kDataAccessMessage = "WWWCached data can only be accessed using the assetBundle property!";
constexpr double kBlockingStepSeconds = 0.05;

void StepPreloadQueue() { PreloadQueueInstance().UpdatePreloading(); }

// A download that could not start: finished at once with its reason.
class FailedDownload : public BundleDownloadRequest {
  public:
    // Done, not stored and with an error text, it leads the next Poll into the ordinary failure
    // branch, so a missing download layer needs no case of its own.
    explicit FailedDownload(std::string error) : m_Error(std::move(error)) {}
    bool IsDone() override { return true; }
    bool IsStoredInCache() const override { return false; }
    const char* GetError() const override { return m_Error.c_str(); }
    bool HasDecoderError() const override { return false; }
    float GetProgress() const override { return 1.0f; }
    double GetETA() const override { return 0.0; }
    bool IsDataAccessible() override { return false; }
    void BlockUntilDone() override {}
    void Cancel() override {}
    void SetThreadPriority(int) override {}
    Morva::AssetBundle* GetAssetBundle() override { return nullptr; }
    // Deletes itself, so it may only be created with new.
    void Release() override { delete this; }

  private:
    std::string m_Error;
};
}  // namespace

void SetBundleDownloadFactory(BundleDownloadFactory factory) { s_DownloadFactory = factory; }

WWWCached::WWWCached(const std::string& url, int version, uint32_t crc) : m_Url(url), m_Version(version), m_Crc(crc) {
    GetBundleCacheRegistry();  // created and set up on first use
    StartCacheLoad();
}

WWWCached::~WWWCached() {
    ReleaseCacheLoad();
    ReleaseDownload();
}

// The count starts at 1 for the creator. The destructor is private, which makes this the way to
// end the object.
void WWWCached::Release() {
    if (--m_RefCount == 0) delete this;
}

void WWWCached::ReleaseDownload() {
    if (m_Download != nullptr) m_Download->Release();
    // Poll reads these pointers as its state, so a released request must also be set to null.
    m_Download = nullptr;
}

void WWWCached::ReleaseCacheLoad() {
    if (m_CacheLoad != nullptr) m_CacheLoad->Release();
    m_CacheLoad = nullptr;
}

void WWWCached::StartCacheLoad() {
    ReleaseCacheLoad();
    m_CacheLoad = new AsyncCachedMorvaWebStream(m_Url, m_Version, m_Crc);
    // Without a queue the operation stays not done; the error was reported by the queue call.
    if (!QueuePreloadOperation(m_CacheLoad)) {
        m_Error = "The bundle cache cannot be read: no preload queue is running";
        m_Done = true;
        // Never queued, it would never finish: Cancel and ExtractAssetBundle must not wait for it.
        ReleaseCacheLoad();
    }
}

void WWWCached::StartDownload(bool storeInCache) {
    ReleaseDownload();
    PrintToConsole("starting www download: %s\n", StripUrlQuery(m_Url).c_str());
    if (s_DownloadFactory != nullptr) m_Download = s_DownloadFactory(m_Url, storeInCache, m_Version, m_Crc);
    // Covers both a missing factory and one that returns null, so m_Download is never null after
    // this function.
    if (m_Download == nullptr) m_Download = new FailedDownload("Downloading is not available in this player: " + m_Url);
    m_Download->SetThreadPriority(m_ThreadPriority);
}

// Makes at most one transition per call. A poll that records an error usually still answers false,
// and the next one returns true through m_Done. The two successful ends do not set m_Done: they
// answer true again because the finished sub-request is kept.
bool WWWCached::Poll() {
    if (m_Done) return true;
    if (m_Download != nullptr) {
        if (!m_Download->IsDone()) return false;
        bool stored = m_Download->IsStoredInCache();
        const char* error = m_Download->GetError();
        if (stored && error == nullptr) {
            // Stays set for the rest of the request. If the bundle just stored cannot be found
            // again, the next download is made without storing, which prevents an endless round of
            // download, store and miss.
            m_LoadingFromCache = true;
            PrintToConsole("loading from cache: %s\n", StripUrlQuery(m_Url).c_str());
            StartCacheLoad();
            ReleaseDownload();
            return false;
        }
        // The download is kept alive, because ExtractAssetBundle takes the bundle from it.
        if (error == nullptr) return true;  // not stored: the bundle comes from the download
        // The error arose while decoding for the cache, so the download is tried once more without
        // storing.
        if (stored && m_Download->HasDecoderError()) {
            StartDownload(false);
            return false;
        }
        // The text is copied before the release, as the pointer may lead into the download's own
        // memory.
        m_Error = error;
        m_Done = true;
        ReleaseDownload();
        return false;
    }
    if (m_CacheLoad != nullptr) {
        if (!m_CacheLoad->IsDone()) return false;
        if (int32_t bundleID = m_CacheLoad->GetBundleInstanceID()) {
            Morva::AssetBundle* bundle = dynamic_object_cast<Morva::AssetBundle>(ResolveObjectReference(bundleID));
            if (bundle == nullptr) {
                // The cache produced a bundle that is gone: say so instead of finishing without one.
                m_Error = FormatString("The asset bundle '%s' loaded from the cache no longer exists", m_Url.c_str());
                m_Done = true;
                return true;
            }
            // On success the cache load is kept, since ExtractAssetBundle reads the bundle ID from
            // it.
            if (CheckAssetBundleCompatibility(*bundle, m_Url, &m_Error)) return true;
            m_Done = true;
            return false;
        }
        // A version missing from the cache also comes back with a text; only a cached version that
        // could not be loaded (or a name clash) is a failure.
        bool failed =
            !m_CacheLoad->GetError().empty() && (m_CacheLoad->IsNameClash() || IsVersionCached(m_Url, m_Version));
        if (failed) {
            m_Error = m_CacheLoad->GetError();
            m_Done = true;
        } else {
            BundleCacheFolder* folder = GetBundleCacheRegistry().GetFolder();
            // On a first miss with a scanned cache folder this is StartDownload(true). A miss
            // after reading back a stored bundle, a missing folder or an unfinished scan gives
            // StartDownload(false).
            StartDownload(!m_LoadingFromCache && folder != nullptr && folder->IsScanFinished());
        }
        ReleaseCacheLoad();
        return false;
    }
    return false;
}

// Reading back from the cache counts as complete. While the first cache lookup is running there is
// no download yet and the answer is 0.
float WWWCached::GetProgress() const {
    if (m_LoadingFromCache) return 1.0f;
    if (m_CacheLoad != nullptr && m_CacheLoad->IsDone() && m_CacheLoad->GetBundleInstanceID() != 0) return 1.0f;
    return m_Download != nullptr ? m_Download->GetProgress() : 0.0f;
}

double WWWCached::GetETA() const {
    if (m_LoadingFromCache) return 0.0;
    if (m_CacheLoad != nullptr && m_CacheLoad->IsDone() && m_CacheLoad->GetBundleInstanceID() != 0) return 0.0;
    return m_Download != nullptr ? m_Download->GetETA() : 0.0;
}

const char* WWWCached::GetError() const {
    // The request's own error takes precedence. Otherwise the text belongs to the download and is
    // valid only as long as that lives.
    if (!m_Error.empty()) return m_Error.c_str();
    return m_Download != nullptr ? m_Download->GetError() : nullptr;
}

bool WWWCached::IsDataAccessible() {
    if (const char* error = GetError()) {
        ErrorString(
            FormatString("You are trying to load data from a www stream which had the following error when "
                         "downloading.\n%s",
                         error));
        return false;
    }
    return m_Download != nullptr ? m_Download->IsDataAccessible() : true;
}

void WWWCached::BlockUntilDone() {
    while (!Poll()) {
        // A download can block by itself; a cache load advances only when the preload queue is
        // stepped. Poll then decides whether another stage follows.
        if (m_Download != nullptr)
            m_Download->BlockUntilDone();
        else if (m_CacheLoad != nullptr)
            StepPreloadQueue();
        Thread::Sleep(kBlockingStepSeconds);
    }
}

Morva::AssetBundle* WWWCached::ExtractAssetBundle() {
    BlockUntilDone();
    if (m_Download != nullptr && !m_Download->IsStoredInCache()) return m_Download->GetAssetBundle();
    if (m_CacheLoad == nullptr) return nullptr;
    // From here on the caller has the bundle, and Cancel must not unload it.
    m_BundleTaken = true;
    int32_t id = m_CacheLoad->GetBundleInstanceID();
    return id != 0 ? dynamic_object_cast<Morva::AssetBundle>(ResolveObjectReference(id)) : nullptr;
}

void WWWCached::Cancel() {
    if (m_Download != nullptr) m_Download->Cancel();
    if (m_CacheLoad != nullptr && !m_BundleTaken) {
        // The load is run to its end rather than dropped, because it may still produce a bundle
        // that nobody would hold.
        while (!m_CacheLoad->IsDone()) {
            StepPreloadQueue();
            Thread::Sleep(kBlockingStepSeconds);
        }
        if (m_CacheLoad->GetBundleInstanceID() != 0) {
            m_Done = true;  // ExtractAssetBundle must not wait on a state that will not move
            // Extracting also sets m_BundleTaken, so a second Cancel does not unload the bundle
            // again.
            if (Morva::AssetBundle* bundle = ExtractAssetBundle()) UnloadAssetBundleFiles(bundle, true);
        }
    }
    m_Done = true;
}

void WWWCached::SetThreadPriority(int priority) {
    if (m_Download != nullptr) m_Download->SetThreadPriority(priority);
}

const uint8_t* WWWCached::GetData() {
    ErrorString(kDataAccessMessage);
    return nullptr;
}
const uint8_t* WWWCached::GetPartialData() {
    ErrorString(kDataAccessMessage);
    return nullptr;
}
size_t WWWCached::GetSize() {
    ErrorString(kDataAccessMessage);
    return 0;
}
size_t WWWCached::GetPartialSize() {
    ErrorString(kDataAccessMessage);
    return 0;
}
