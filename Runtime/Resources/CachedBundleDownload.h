#pragma once
// WWWCached: the request behind loading a bundle "from cache or download". It first asks the bundle
// download cache (a cache load on the preload queue); when the version is not cached it downloads,
// storing into the cache when the cache has finished its scan, then reads the stored bundle back.
// Only the bundle can be taken from it, never the raw bytes. Main thread only.

#include <cstdint>
#include <string>

namespace Morva {
class AssetBundle;
}
class AsyncCachedMorvaWebStream;

// The shell's web request as the cached download drives it.
class BundleDownloadRequest {
  public:
    virtual ~BundleDownloadRequest() = default;
    virtual bool IsDone() = 0;
    virtual bool IsStoredInCache() const = 0;
    // Null when there is no error.
    virtual const char* GetError() const = 0;
    // The stream decoder reported its own error (a corrupt download being stored).
    virtual bool HasDecoderError() const = 0;
    virtual float GetProgress() const = 0;
    virtual double GetETA() const = 0;
    virtual bool IsDataAccessible() = 0;
    virtual void BlockUntilDone() = 0;
    virtual void Cancel() = 0;
    virtual void SetThreadPriority(int priority) = 0;
    virtual Morva::AssetBundle* GetAssetBundle() = 0;
    virtual void Release() = 0;
};
typedef BundleDownloadRequest* (*BundleDownloadFactory)(const std::string& url, bool storeInCache, int version,
                                                        uint32_t crc);
// Installed by the shell's web layer; without it a download fails with an error text.
void SetBundleDownloadFactory(BundleDownloadFactory factory);

class WWWCached {
  public:
    WWWCached(const std::string& url, int version, uint32_t crc);
    WWWCached(const WWWCached&) = delete;
    WWWCached& operator=(const WWWCached&) = delete;

    void Retain() { ++m_RefCount; }
    void Release();

    // Drives the state machine; true once finished (with or without an error).
    bool Poll();
    bool IsDone() { return Poll(); }
    float GetProgress() const;
    double GetETA() const;
    float GetUploadProgress() const { return 0.0f; }
    // Null when there is none.
    const char* GetError() const;
    void SetError(const std::string& error) { m_Error = error; }
    const std::string& GetUrl() const { return m_Url; }
    int GetRequestType() const { return 2; }
    bool IsDataAccessible();
    void BlockUntilDone();
    void Cancel();
    void SetThreadPriority(int priority);
    Morva::AssetBundle* ExtractAssetBundle();

    // Raw data is not available from a cached request: each logs and answers nothing.
    const uint8_t* GetData();
    const uint8_t* GetPartialData();
    size_t GetSize();
    size_t GetPartialSize();

    bool IsLoadingFromCache() const { return m_LoadingFromCache; }
    bool HasDownload() const { return m_Download != nullptr; }
    bool HasCacheLoad() const { return m_CacheLoad != nullptr; }

  private:
    ~WWWCached();
    void StartDownload(bool storeInCache);
    void StartCacheLoad();
    void ReleaseDownload();
    void ReleaseCacheLoad();

    int m_RefCount = 1;
    std::string m_Url;
    int m_Version;
    uint32_t m_Crc;
    int m_ThreadPriority = 2;
    std::string m_Error;
    bool m_LoadingFromCache = false;
    bool m_Done = false;
    bool m_BundleTaken = false;
    BundleDownloadRequest* m_Download = nullptr;
    AsyncCachedMorvaWebStream* m_CacheLoad = nullptr;
};
