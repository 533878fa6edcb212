#pragma once
// PreloadManager: the one queue of background loads and its loading thread "MorvaPreload". The
// thread performs the queued operation of highest priority (queue order among equals); an operation
// with main-thread work parks the thread until the player loop has run IntegrateMainThread.
// Objects read on the thread are integrated within a per-frame budget.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"

// Filled by the managed bridge: the loading thread attaches itself to the runtime while it runs.
struct PreloadThreadHooks {
    void (*captureDomain)() = nullptr;  // main thread, before the thread starts
    void (*attachThread)() = nullptr;   // loading thread, at its start
    void (*detachThread)() = nullptr;   // loading thread, at its end
};
PreloadThreadHooks& GetPreloadThreadHooks();

class PreloadManager {
  public:
    PreloadManager();
    ~PreloadManager();

    // Takes one reference for the queue.
    void AddToQueue(PreloadManagerOperation* operation);
    // The caller already took the queue's reference (the bundles' queue hook).
    void AddRetainedToQueue(PreloadManagerOperation* operation);
    // Each frame from the player loop.
    void UpdatePreloading();
    void UpdateStep(bool force);
    void WaitForAllOperations();
    bool IsLoadingOrQueued();
    // While the loading thread performs an operation and has handed nothing to the main thread (nothing to
    // integrate, nothing finished), waits until it hands something over, at most `seconds`; returns at once
    // otherwise.
    void WaitForThreadHandOver(double seconds);
    void LockPreloading();
    void UnlockPreloading() { m_PreloadingLock.Unlock(); }
    // Runs the queued operations' release functions (never their callbacks) and joins the thread.
    void Stop();

    // Integration budget in milliseconds for a thread priority.
    static int IntegrationBudgetMs(int threadPriority);
    // The loading thread's priority: normal until it starts, below normal while it runs.
    int GetThreadPriority() const { return m_Thread.GetPriority(); }

  private:
    static void* ThreadEntry(void* self);
    void ThreadLoop();
    void FinishCompletedOperations();

    Thread m_Thread;
    std::mutex m_QueueMutex;
    std::condition_variable m_QueueWake;        // signalled under m_QueueMutex
    std::condition_variable m_IntegrationDone;  // signalled under m_QueueMutex
    // The loading thread has left something for the main thread (an operation to integrate or one finished): a
    // main thread waiting for the loads wakes then, not at the end of its poll.
    std::condition_variable m_MainWake;  // signalled under m_QueueMutex
    uint64_t m_MainWakes = 0;            // counts those signals, under m_QueueMutex
    Mutex m_PreloadingLock;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Completed;
    PreloadManagerOperation* m_Current = nullptr;
    PreloadManagerOperation* m_Integrating = nullptr;
    bool m_QuitRequested = false;
};

PreloadManager& PreloadQueueInstance();
// The queue's WaitForThreadHandOver, when there is a queue: a stepped frame clock's wait.
void WaitForLoadingThreadHandOver(double seconds);
void DestroyPreloadManager();
void StopPreloadManager();

class PreloadLevelOperation : public PreloadManagerOperation {
  public:
    enum LoadMode {
        kLoadLevel = 0,
        kLoadLevelAdditive = 1,
        kLoadMainData = 2,
        kLoadAssetBundle = 3,
        kLoadAdditiveStream = 5,
        kLoadResources = 6
    };

    PreloadLevelOperation();
    // Queued; the caller owns one reference.
    static PreloadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& sharedAssetsPath,
                                            int levelIndex, int loadMode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow); }
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return !m_LevelPath.empty() && !HasFailed(); }
    bool MustCompleteNextFrame() const override { return m_MustCompleteNextFrame; }

    std::vector<int32_t>& GetPreloadList() { return m_PreloadList; }
    void SetLoadMode(int mode) { m_LoadMode = mode; }
    // True once done when the level's file could not be opened: the loaded level was left alone.
    bool HasFailed() const { return m_Failed.load(std::memory_order_acquire); }
    void Complete() {
        SetProgress(1.0f);
        MarkDone();
    }

  private:
    std::atomic<bool> m_AllowSceneActivation{true};
    std::atomic<bool> m_Failed{false};
    std::vector<int32_t> m_PreloadList;
    int m_LevelIndex = -1;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    int m_LoadMode = kLoadLevel;
    bool m_MustCompleteNextFrame = false;
    AwakeAfterLoadQueue m_AwakeQueue{MemoryLabel::BaseObject};
};

class UnloadUnusedAssetsOperation : public PreloadManagerOperation {
  public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() const override { return true; }
};

// Done at once (progress 1); never queued.
PreloadLevelOperation* CreateCompletedLevelOperation();
PreloadManagerOperation* UnloadUnusedAssetsAsync();
// The resources whose path equals the lower-cased path (every resource for ""), with their
// dependencies, read in the background.
PreloadManagerOperation* LoadResourceAsync(const std::string& path);

// Fills the player's loading seams that are still empty (a program may install its own first).
void InstallLoadingSeams();

namespace Morva {
class AssetBundle;
}
// The asset of the bundle's container entry (the main asset for "") with its preload range, read in
// the background; done at once when there is no entry, the asset is loaded or the range is empty.
PreloadManagerOperation* LoadAssetBundleAssetAsync(Morva::AssetBundle& bundle, const std::string& assetName);
// The synchronous twin: the same preload range resolved now.
void LoadAssetBundleAssetDependencies(Morva::AssetBundle& bundle, const std::string& assetName);
