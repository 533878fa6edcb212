#pragma once
// AsyncOperation: the handle for work that finishes later. Loading-thread work derives from
// PreloadManagerOperation and runs through the preload queue: Perform on the loading thread,
// IntegrateMainThread on the main thread, then the waiting coroutine resumes.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Morva {
class Object;
}
namespace Morva {
class AssetBundle;
}
class WebStream;

namespace Morva {
class AsyncOperation {
  public:
    typedef void (*Continuation)(Morva::Object* behaviour, void* userData);
    typedef void (*Cleanup)(void* userData);

    AsyncOperation() = default;
    virtual ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    void Retain();
    // Destroys the operation when the count reaches 0.
    void Release();
    int GetReferenceCount() const { return m_ReferenceCount.load(); }

    virtual bool IsDone() const = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() const { return 0; }
    virtual void SetPriority(int priority) { (void)priority; }
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool allow) { (void)allow; }

    void SetCoroutineCallback(Continuation continuation, Morva::Object* behaviour, void* userData, Cleanup cleanup);
    bool HasCoroutineCallback() const { return m_Continuation != nullptr; }
    // Resumes the waiting behaviour (when it still exists), then runs the clean-up.
    void InvokeCoroutine();
    // The queue stopped with the operation in it: only the clean-up runs.
    void CleanCoroutine();

  private:
    std::atomic<int> m_ReferenceCount{1};
    Continuation m_Continuation = nullptr;
    Cleanup m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_BehaviourInstanceID = 0;
};
}  // namespace Morva

class PreloadManagerOperation : public Morva::AsyncOperation {
  public:
    bool IsDone() const override { return m_IsDone.load(std::memory_order_acquire); }
    float GetProgress() override { return m_Progress.load(std::memory_order_acquire); }
    int GetPriority() const override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    virtual void Perform() = 0;
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() const = 0;
    virtual bool MustCompleteNextFrame() const { return false; }

  protected:
    // Written last, with release: a reader that sees it also sees the results and progress.
    void MarkDone() { m_IsDone.store(true, std::memory_order_release); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }

  private:
    int m_Priority = 0;
    std::atomic<bool> m_IsDone{false};
    std::atomic<float> m_Progress{0.0f};
};

// Where preload operations are queued: the preload manager installs it. The queue holds one
// reference while the operation is in it.
typedef void (*PreloadQueueFunction)(PreloadManagerOperation* operation);
void SetPreloadQueueFunction(PreloadQueueFunction queue);
// False, with an error reported, when no preload queue is installed.
bool QueuePreloadOperation(PreloadManagerOperation* operation);
// The loading thread's current priority (Thread priority steps), which stream workers feeding it
// follow; the preload manager installs it. Without one: normal priority.
typedef int (*LoadingThreadPriorityFunction)();
void SetLoadingThreadPriorityFunction(LoadingThreadPriorityFunction priority);
int GetLoadingThreadPriority();

namespace Morva {
// AssetBundle.CreateFromMemory: the bytes are copied into a web stream at construction; the
// bundle is made on the main thread once the stream is decoded.
class AssetBundleCreateRequest : public PreloadManagerOperation {
  public:
    AssetBundleCreateRequest(const uint8_t* data, size_t length);
    ~AssetBundleCreateRequest() override;

    float GetProgress() override;
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }

    // Null while no bundle exists (or it is gone).
    AssetBundle* GetAssetBundle() const;
    // Effective only before IntegrateMainThread.
    void DisableCompatibilityChecks() { m_CheckCompatibility = false; }
    WebStream* GetStream() const { return m_Stream; }

  private:
    WebStream* m_Stream = nullptr;
    int32_t m_BundleInstanceID = 0;
    bool m_CheckCompatibility = true;
};
}  // namespace Morva

// WWW.LoadFromCacheOrDownload served from the download cache.
class AsyncCachedMorvaWebStream : public PreloadManagerOperation {
  public:
    AsyncCachedMorvaWebStream(const std::string& url, int version, uint32_t crc);
    ~AsyncCachedMorvaWebStream() override;

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }

    int32_t GetBundleInstanceID() const { return m_BundleInstanceID; }
    Morva::AssetBundle* GetAssetBundle() const;
    const std::string& GetError() const { return m_Error; }
    bool IsNameClash() const { return m_NameClash; }

  private:
    int32_t m_BundleInstanceID = 0;
    Morva::AssetBundle* m_Bundle = nullptr;
    bool m_BundleNeedsInstanceID = false;
    std::string m_Url;
    std::string m_Error;
    int32_t m_Version;
    uint32_t m_Crc;
    bool m_NameClash = false;
};
