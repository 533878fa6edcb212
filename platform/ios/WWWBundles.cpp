/*
 * Connects web requests and the bundle cache in both directions: one adapter shows a cached
 * download as a WWW, the other shows a WWW as a download the cache can drive. The cache gets the
 * second kind through the factory that InstallWebBundleDownloads hands over, which starts an
 * ordinary request whose stream decoder builds up the bundle as bytes arrive.
 * GetAssetBundleFromWWW is the common exit: it takes either kind of request and turns to the
 * cached download or to the decoder by the request's type. Each adapter holds one reference on
 * what it wraps and gives it back at its own end.
 */
#include "platform/ios/WWWBundles.h"

#include <mutex>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AssetBundleCreation.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Resources/CachedBundleDownload.h"
#include "platform/ios/WWW.h"

namespace {

const char* const kNotABundle = "The morva3d file is not a valid asset bundle.";

// The cached download seen through the web request's interface; only its bundle is readable.
class WWWCachedRequest : public WWW {
  public:
    explicit WWWCachedRequest(WWWCached* cached) : WWW(false, 0, 0), m_Cached(cached) {}

    const uint8_t* GetData() override { return m_Cached->GetData(); }
    size_t GetSize() override { return m_Cached->GetSize(); }
    double GetETA() override { return m_Cached->GetETA(); }
    void Cancel() override { m_Cached->Cancel(); }
    float GetProgress() override {
        // Pumps first, so the progress answered takes in what has arrived since the last frame.
        UpdateWebRequests();
        return m_Cached->GetProgress();
    }
    float GetUploadProgress() override { return m_Cached->GetUploadProgress(); }
    const char* GetError() override { return m_Cached->GetError(); }
    std::string GetUrl() override { return m_Cached->GetUrl(); }
    int GetType() const override { return kCachedDownload; }
    bool IsRequestDone() override {
        UpdateWebRequests();
        return m_Cached->IsDone();
    }
    bool IsDataAccessible() override { return m_Cached->IsDataAccessible(); }
    void BlockUntilDone() override { m_Cached->BlockUntilDone(); }
    void SetThreadPriority(int priority) override {
        WWW::SetThreadPriority(priority);
        m_Cached->SetThreadPriority(priority);
    }
    WWWCached& GetCached() { return *m_Cached; }

  protected:
    ~WWWCachedRequest() override { m_Cached->Release(); }

  private:
    WWWCached* m_Cached;
};

// A bundle cache download carried by a web request.
class WebBundleDownload : public BundleDownloadRequest {
  public:
    explicit WebBundleDownload(WWW* request) : m_Request(request) {}
    bool IsDone() override { return m_Request->IsDone(); }
    bool IsStoredInCache() const override { return m_Request->UsesCache(); }
    // The order matters: a transfer error hides a decoder error, and the missing stream is judged
    // last, only on a done request, because before that a null stream may just mean that too few
    // bytes have arrived.
    const char* GetError() const override {
        if (const char* error = m_Request->GetError()) return error;
        WebStream* stream = m_Request->GetWebStream();
        if (stream != nullptr && stream->HasFailed()) return stream->GetError().c_str();
        // A finished download that was no bundle stream has nothing to store or load.
        if (stream == nullptr && m_Request->IsRequestDone()) return kNotABundle;
        return nullptr;
    }
    bool HasDecoderError() const override {
        WebStream* stream = m_Request->GetWebStream();
        return stream != nullptr && stream->HasFailed();
    }
    float GetProgress() const override { return m_Request->GetProgress(); }
    double GetETA() const override { return m_Request->GetETA(); }
    bool IsDataAccessible() override { return m_Request->IsDataAccessible(); }
    void BlockUntilDone() override { m_Request->BlockUntilDone(); }
    void Cancel() override { m_Request->Cancel(); }
    void SetThreadPriority(int priority) override { m_Request->SetThreadPriority(priority); }
    Morva::AssetBundle* GetAssetBundle() override { return GetAssetBundleFromWWW(*m_Request); }
    // There is no count here: one call gives up the request and the wrapper together, so the
    // holder must not touch the download afterwards.
    void Release() override {
        m_Request->Release();
        delete this;
    }

  private:
    WWW* m_Request;
};

BundleDownloadRequest* StartWebBundleDownload(const std::string& url, bool storeInCache, int version, uint32_t crc) {
    // Null data with length -1 makes this a GET. The new request's first reference passes to the
    // wrapper, whose Release returns it.
    return new WebBundleDownload(WWW::Create(url.c_str(), nullptr, -1, WWWHeaders(), storeInCache, version, crc));
}

}  // namespace

WWW* CreateCachedWWW(const char* url, int version, uint32_t crc) {
    return new WWWCachedRequest(new WWWCached(url != nullptr ? url : "", version, crc));
}

Morva::AssetBundle* GetAssetBundleFromWWW(WWW& request) {
    if (!request.IsDone()) return nullptr;
    if (!request.IsDataAccessible()) return nullptr;
    request.BlockUntilDone();
    // The cast relies on kCachedDownload being answered by WWWCachedRequest alone; another class
    // answering that type would be read as the wrong object.
    if (request.GetType() == WWW::kCachedDownload)
        return static_cast<WWWCachedRequest&>(request).GetCached().ExtractAssetBundle();
    WebStream* stream = request.GetWebStream();
    if (stream == nullptr) {
        ErrorString(kNotABundle);
        return nullptr;
    }
    stream->WaitForCompletion();
    // A second read answers the bundle the stream already made.
    return CreateAssetBundleFromWebStream(stream, request.GetUrl(), true);
}

void InstallWebBundleDownloads() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { SetBundleDownloadFactory(&StartWebBundleDownload); });
}
