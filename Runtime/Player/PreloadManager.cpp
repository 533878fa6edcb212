/*
 * Loads levels and assets on a background thread and finishes them on the main thread. An
 * operation waits in m_Queue, is run by ThreadLoop, passes through m_Integrating if the main
 * thread has work to do for it, and ends in m_Completed, where its coroutine is resumed and the
 * queue's reference released. m_QueueMutex guards these hand-over fields, while m_PreloadingLock
 * is held as long as the thread is loading. The thread is started by UpdateStep, so queued work
 * moves only while the main thread keeps calling UpdatePreloading or one of the waiting functions.
 * InstallLoadingSeams connects all this to the player.
 */
#include "Runtime/Player/PreloadManager.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <set>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"

namespace {
PreloadManager* s_PreloadManager = nullptr;
// Optional hooks, each tested for null: captureDomain runs on the thread that starts the loader,
// the attach and detach hooks on the loading thread itself.
PreloadThreadHooks s_ThreadHooks;
constexpr size_t kLoadingThreadStackSize = 524288;
// The loading thread's temporary-memory stack: larger than other threads' for file reads.
constexpr size_t kLoadingThreadTempBlockSize = 262144;
// Device generations with a single processor, where the main thread yields to the loading thread.
constexpr int kSingleCoreGenerationA = 3;
constexpr int kSingleCoreGenerationB = 8;
}  // namespace

PreloadThreadHooks& GetPreloadThreadHooks() { return s_ThreadHooks; }

// --- PreloadManager ---------------------------------------------------------------------------------

void WaitForLoadingThreadHandOver(double seconds) {
    if (s_PreloadManager != nullptr) s_PreloadManager->WaitForThreadHandOver(seconds);
}

PreloadManager& PreloadQueueInstance() {
    if (s_PreloadManager == nullptr) s_PreloadManager = new PreloadManager();
    return *s_PreloadManager;
}

// Deleting runs Stop, so this blocks until the operation in progress has ended. The pointer is
// nulled so that the next PreloadQueueInstance call builds a fresh queue.
void DestroyPreloadManager() {
    delete s_PreloadManager;
    s_PreloadManager = nullptr;
}

void StopPreloadManager() {
    if (s_PreloadManager != nullptr) s_PreloadManager->Stop();
}

PreloadManager::PreloadManager() { m_Thread.SetName("MorvaPreload"); }

PreloadManager::~PreloadManager() { Stop(); }

// Maps the loading thread's priority to the milliseconds the main thread may spend on integrating
// objects in one step: the more urgent the loading, the longer the frame may be held up.
int PreloadManager::IntegrationBudgetMs(int threadPriority) {
    switch (threadPriority) {
        case Thread::kLowPriority:
            return 2;
        case Thread::kBelowNormalPriority:
            return 4;
        case Thread::kNormalPriority:
            return 10;
        case Thread::kHighPriority:
            return 50;
        default:
            return 4;
    }
}

// Takes a reference for the queue, on top of the caller's own. FinishCompletedOperations releases
// it, or Stop does for operations that were not started.
void PreloadManager::AddToQueue(PreloadManagerOperation* operation) {
    operation->Retain();
    AddRetainedToQueue(operation);
}

// The caller's reference passes to the queue here, so the caller must not release it as well.
void PreloadManager::AddRetainedToQueue(PreloadManagerOperation* operation) {
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    m_Queue.push_back(operation);
    // Wakes a thread that is already waiting. If none is running, the operation stays queued until
    // the next UpdateStep starts one.
    m_QueueWake.notify_one();
}

void PreloadManager::UpdatePreloading() {
    bool mustComplete = false;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // One urgent operation is enough to drain the whole queue in this frame, including
        // operations that could have waited.
        for (PreloadManagerOperation* operation : m_Queue) mustComplete |= operation->MustCompleteNextFrame();
        if (m_Current != nullptr) mustComplete |= m_Current->MustCompleteNextFrame();
    }
    // The mutex has been released by now, which is necessary because both branches lock it again.
    if (mustComplete)
        WaitForAllOperations();
    else
        UpdateStep(false);
}

// One round of main-thread work: start the loader if needed, integrate loaded objects within the
// budget, finish a handed-over operation and resume completed ones. With force set, an operation
// that is holding back its scene activation is integrated too.
void PreloadManager::UpdateStep(bool force) {
    if (int (*generation)() = GetPlayerSeams().deviceGeneration) {
        const int code = generation();
        // On these devices both threads share one processor; a sleep of 1 ms lets the loader run.
        if (code == kSingleCoreGenerationA || code == kSingleCoreGenerationB) Thread::Sleep(0.001);
    }
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // The quit flag is tested so that the steps Stop makes cannot start a new thread for
        // operations still queued.
        start = !m_Thread.IsRunning() && !m_Queue.empty() && !m_QuitRequested;
    }
    if (start) {
        if (s_ThreadHooks.captureDomain != nullptr) s_ThreadHooks.captureDomain();
        // The thread takes its first operation under the queue's lock, so holding it here means the
        // operation (and the streams it makes) sees the lowered priority, never the start value.
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        if (m_Thread.Run(&PreloadManager::ThreadEntry, this, kLoadingThreadStackSize))
            m_Thread.SetPriority(Thread::kBelowNormalPriority);
    }
    if (void (*upload)() = GetPlayerSeams().uploadPendingTextures) upload();
    {
        const PlayerSeams& seams = GetPlayerSeams();
        if (seams.proceduralBatchBusy != nullptr && seams.proceduralBatchBusy() &&
            seams.updateProceduralQueue != nullptr)
            seams.updateProceduralQueue(force);
    }
    if (PersistentManager* manager = GetPersistentManager()) {
        // Converts the budget to seconds: 4 ms for below-normal priority becomes 0.004.
        float budget = float(IntegrationBudgetMs(m_Thread.GetPriority())) / 1000.0f;
        manager->IntegrateThreadedObjects(budget);
    }
    PreloadManagerOperation* integrating = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // A finished load whose activation is not yet allowed stays in m_Integrating and is looked
        // at again in each step, while the loading thread waits.
        if (m_Integrating != nullptr && (m_Integrating->GetAllowSceneActivation() || force))
            integrating = m_Integrating;
    }
    if (integrating != nullptr) {
        // Runs without the mutex, because integration may queue further operations and would
        // otherwise block on itself. The loading thread is waiting meanwhile, so m_Integrating
        // cannot change.
        integrating->IntegrateMainThread();
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // Cleared before the signal, since null is the condition the loading thread waits for.
        m_Integrating = nullptr;
        m_IntegrationDone.notify_one();
    }
    FinishCompletedOperations();
}

void PreloadManager::FinishCompletedOperations() {
    std::vector<PreloadManagerOperation*> completed;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        // Swapped out so that coroutines run without the lock and may queue new work. Operations
        // completed in the meantime are picked up by the next call.
        completed.swap(m_Completed);
    }
    for (PreloadManagerOperation* operation : completed) {
        operation->InvokeCoroutine();
        // Comes after the coroutine because it may drop the last reference.
        operation->Release();
    }
}

void* PreloadManager::ThreadEntry(void* self) {
    pthread_setname_np(pthread_self(), "MorvaPreload");
    static_cast<PreloadManager*>(self)->ThreadLoop();
    return nullptr;
}

void PreloadManager::ThreadLoop() {
    // The block size and the attach hook apply to the current thread, so they are set here and not
    // by the code that starts it.
    GetMemoryManager().SetThreadTempBlockSize(kLoadingThreadTempBlockSize);
    if (s_ThreadHooks.attachThread != nullptr) s_ThreadHooks.attachThread();
    for (;;) {
        std::unique_lock<std::mutex> lock(m_QueueMutex);
        // The wake-up is a condition: a signal sent before the wait is never lost.
        m_QueueWake.wait(lock, [this] { return m_QuitRequested || !m_Queue.empty(); });
        // Quitting takes precedence over waiting work: what is still in m_Queue is left for Stop
        // to drop.
        if (m_QuitRequested) break;
        // The highest priority wins, and the strict comparison keeps the earliest among equals:
        // with priorities 0, 5, 5 the second entry is taken.
        auto best = m_Queue.begin();
        for (auto it = m_Queue.begin(); it != m_Queue.end(); ++it)
            if ((*it)->GetPriority() > (*best)->GetPriority()) best = it;
        PreloadManagerOperation* operation = *best;
        m_Queue.erase(best);
        // Set under the same lock as the removal, so the operation is at no moment missing from
        // both places; otherwise IsLoadingOrQueued could report an idle queue.
        m_Current = operation;
        lock.unlock();

        // Taken with m_QueueMutex released. The loop takes the preloading lock first and the queue
        // mutex second; taking them the other way round elsewhere could deadlock.
        m_PreloadingLock.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread()) {
            lock.lock();
            m_Integrating = operation;
            // Opened during integration so that main-thread code may call LockPreloading. The
            // operation remains m_Current and still counts as loading.
            m_PreloadingLock.Unlock();
            // Waiters compare this counter with a value noted earlier, so a hand-over that happens
            // before they start waiting is not missed.
            ++m_MainWakes;
            m_MainWake.notify_all();
            // Stop clears m_Integrating itself after integrating with force.
            m_IntegrationDone.wait(lock, [this] { return m_Integrating == nullptr; });
            lock.unlock();
            m_PreloadingLock.Lock();
        }
        lock.lock();
        m_Completed.push_back(operation);
        m_Current = nullptr;
        lock.unlock();
        m_PreloadingLock.Unlock();
        // The wake-up comes after m_PreloadingLock is free. A main thread woken sooner could find
        // the lock still taken in IsLoadingOrQueued and wait another round for nothing.
        lock.lock();
        ++m_MainWakes;
        m_MainWake.notify_all();
        lock.unlock();
    }
    if (s_ThreadHooks.detachThread != nullptr) s_ThreadHooks.detachThread();
}

// The lock covers the time spent loading; m_Current covers the gap during integration, when the
// lock is open. Completed operations that still await their coroutine are not counted.
bool PreloadManager::IsLoadingOrQueued() {
    if (m_PreloadingLock.IsLocked()) return true;
    std::lock_guard<std::mutex> lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

// Blocks until the main thread has something to do or the time is up, but does none of that work
// itself. With 0.005 seconds and no signal it waits in slices of about 2, 2 and 1 ms.
void PreloadManager::WaitForThreadHandOver(double seconds) {
    const auto until =
        std::chrono::steady_clock::now() +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    for (;;) {
        // Objects read for the main thread to integrate are handed over without a signal: looked for every 2 ms.
        PersistentManager* manager = GetPersistentManager();
        if (manager != nullptr && manager->HasObjectsToIntegrate()) return;
        std::unique_lock<std::mutex> lock(m_QueueMutex);
        // Either nothing is being loaded, or something is already waiting for the main thread;
        // sleeping would only delay it.
        if (m_Current == nullptr || m_Integrating != nullptr || !m_Completed.empty()) return;
        const auto now = std::chrono::steady_clock::now();
        if (now >= until) return;
        // Read under the mutex that wait_until gives up atomically, so no increment can slip in
        // between.
        const uint64_t wakes = m_MainWakes;
        if (m_MainWake.wait_until(lock, std::min(until, now + std::chrono::milliseconds(2)),
                                  [&] { return m_MainWakes != wakes; }))
            return;
    }
}

// Returns with the preloading lock held by the caller. It keeps stepping instead of blocking,
// because the loading thread may itself be waiting for the main thread to integrate its objects.
void PreloadManager::LockPreloading() {
    while (!m_PreloadingLock.TryLock()) {
        UpdateStep(false);
        Thread::Sleep(0.004);
    }
}

void PreloadManager::WaitForAllOperations() {
    while (IsLoadingOrQueued()) {
        // The counter is noted before the step, so a hand-over during the step makes the wait
        // below return immediately.
        uint64_t wakes = 0;
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            wakes = m_MainWakes;
        }
        UpdateStep(false);
        PersistentManager* manager = GetPersistentManager();
        // While loaded objects are left over from this step's budget, the next step follows
        // without a pause.
        if (manager == nullptr || !manager->HasObjectsToIntegrate()) {
            // At most the 20 ms poll, but no longer than until the loading thread hands something over: a
            // synchronous load's frame waited up to 20 ms at each of its hand-overs, on nothing.
            std::unique_lock<std::mutex> lock(m_QueueMutex);
            m_MainWake.wait_for(lock, std::chrono::milliseconds(20), [&] { return m_MainWakes != wakes; });
        }
    }
    // The last operation's completion is handed over after the thread left it.
    FinishCompletedOperations();
}

// Ends the loading thread and empties the queue. The operation in progress is carried through to
// its end; those not yet started are dropped. If no thread is running, only the dropping remains.
void PreloadManager::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        m_QuitRequested = true;
        m_QueueWake.notify_one();
    }
    while (m_Thread.IsRunning()) {
        // Stepping with force is what lets the thread leave: it may be waiting for an integration
        // whose activation is held back.
        UpdateStep(true);
        {
            std::lock_guard<std::mutex> lock(m_QueueMutex);
            m_QueueWake.notify_one();
        }
        Thread::Sleep(0.01);
    }
    m_Thread.WaitForExit(true);
    // Operations that did finish still get their coroutine resumed, unlike the queued ones below.
    FinishCompletedOperations();
    std::vector<PreloadManagerOperation*> queued;
    {
        std::lock_guard<std::mutex> lock(m_QueueMutex);
        queued.swap(m_Queue);
        m_Completed.clear();
        // A stopped queue starts its thread again on the next queued operation.
        m_QuitRequested = false;
    }
    for (PreloadManagerOperation* operation : queued) {
        // The load did not happen, so the coroutine is cleaned up and not resumed; afterwards the
        // queue's reference goes.
        operation->CleanCoroutine();
        operation->Release();
    }
}

// --- Operations -------------------------------------------------------------------------------------

PreloadLevelOperation::PreloadLevelOperation() = default;

// The returned operation carries the caller's reference besides the one the queue takes, so the
// caller has to release it, as LoadFirstLevelSeam does.
PreloadLevelOperation* PreloadLevelOperation::LoadLevel(const std::string& levelPath,
                                                        const std::string& sharedAssetsPath, int levelIndex,
                                                        int loadMode, bool mustCompleteNextFrame) {
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_SharedAssetsPath = sharedAssetsPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_LoadMode = loadMode;
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    // Comes after the fields are filled in, because a running loading thread may take the
    // operation immediately.
    PreloadQueueInstance().AddToQueue(operation);
    return operation;
}

// Runs on the loading thread in two stages: it first gathers the IDs to load, from the
// shared-assets file and the level file, and then reads them. Objects of a level are not activated
// here but collected in m_AwakeQueue for IntegrateMainThread.
void PreloadLevelOperation::Perform() {
    if (void (*beginBatch)() = GetPlayerSeams().beginProceduralBatch) beginBatch();
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) {
        ErrorString("The preload queue ran an operation without a persistent manager");
        Complete();
        return;
    }
    if (!m_SharedAssetsPath.empty()) {
        // The shared-assets file's first object lists what must be read before the level.
        int32_t id = manager->InstanceIDForPathAndPathID(m_SharedAssetsPath, 1);
        // An object already in memory is reused; only a missing one is read from the file.
        Morva::Object* object = FindObjectFromInstanceID(id);
        if (object == nullptr) object = manager->ReadObjectThreaded(id);
        // If the first object is of another type, the preload list stays as it was.
        if (PreloadData* preload = dynamic_object_cast<PreloadData>(object)) {
            m_PreloadList.clear();
            for (const PPtr<Morva::Object>& asset : preload->m_Assets) m_PreloadList.push_back(asset.GetInstanceID());
        }
    }
    std::vector<int32_t> pathIDs;
    if (!m_LevelPath.empty()) {
        // Held for as long as the file pointer is in use.
        manager->Lock();
        SerializedFile* file = manager->SerializedFileOfPath(m_LevelPath);
        if (file == nullptr) {
            // The reader has said why; an empty level must not replace the loaded one.
            manager->Unlock();
            ErrorString(FormatString("The level file '%s' could not be opened: the level was not loaded.",
                                     m_LevelPath.c_str()));
            // Set before Complete, with release ordering, so a thread that sees the flag through
            // an acquiring read also sees what was written before it.
            m_Failed.store(true, std::memory_order_release);
            manager->WaitForIntegration();
            Complete();
            return;
        }
        {
            std::vector<int32_t> all;
            file->CollectCreatablePathIDs(all);
            bool additive = m_LoadMode == kLoadLevelAdditive || m_LoadMode == kLoadAdditiveStream;
            for (int32_t pathID : all) {
                int classID = file->GetClassID(pathID);
                // A level file's copies of global managers are never loaded.
                if (IsDerivedFrom(classID, GlobalGameManager::kClassID)) continue;
                // An additive load keeps the level managers of the running level and takes only
                // the lightmap settings from the new file. A plain load takes them all.
                if (additive && IsDerivedFrom(classID, LevelGameManager::kClassID) &&
                    !IsDerivedFrom(classID, kLightmapSettingsClassID))
                    continue;
                pathIDs.push_back(pathID);
            }
        }
        manager->Unlock();
    }

    float progress = 0.0f;
    LoadProgressCounter counter;
    counter.output = &progress;
    // Reading accounts for progress up to 0.9, the value a level load publishes at its end; the
    // rest belongs to the main thread. With 40 preload IDs and 160 level objects the total is 200.
    counter.scale = 0.9f;
    counter.total = float(m_PreloadList.size() + pathIDs.size());
    auto publish = [&]() { SetProgress(progress); };

    manager->LoadObjectsThreaded(m_PreloadList.data(), int(m_PreloadList.size()), &counter);
    publish();
    if (!m_LevelPath.empty()) {
        if (!m_SharedAssetsPath.empty()) {
            manager->LoadWholeFileThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false, &counter);
            publish();
        }
        // The shared objects are integrated before the level's objects are read.
        manager->WaitForIntegration();
        // The lock spans both the read and the move, so the level's objects reach m_AwakeQueue
        // together.
        manager->Lock();
        std::vector<int32_t> instanceIDs(pathIDs.size(), 0);
        // An empty level has nothing to read, but the queue is still moved and the load goes on.
        if (!pathIDs.empty())
            manager->LoadWholeFileThreaded(m_LevelPath, pathIDs.data(), instanceIDs.data(), int(pathIDs.size()), true,
                                           &counter);
        manager->MoveQueueToAwakeQueue(m_AwakeQueue);
        manager->Unlock();
        // The load stays open until its procedural materials are generated.
        if (auto wait = GetPlayerSeams().waitForProceduralBatch) wait(&counter);
        SetProgress(0.9f);
    } else {
        // Without a level there is nothing to activate, so the operation completes on the loading
        // thread once its objects are integrated.
        manager->WaitForIntegration();
        if (auto wait = GetPlayerSeams().waitForProceduralBatch) wait(&counter);
        Complete();
    }
}

// Resource and bundle loads fall through to the default case, as their objects need no level
// activation. Pending textures are uploaded before any level object is brought in.
void PreloadLevelOperation::IntegrateMainThread() {
    if (void (*upload)() = GetPlayerSeams().uploadPendingTextures) upload();
    switch (m_LoadMode) {
        case kLoadLevel:
            GetLevelState().LoadLevel(m_LevelIndex, m_LevelPath, m_AwakeQueue);
            break;
        case kLoadLevelAdditive:
        case kLoadAdditiveStream:
            LoadLevelAdditive(m_LevelPath, m_AwakeQueue);
            break;
        case kLoadMainData:
            LoadFirstLevelObjects(m_AwakeQueue);
            break;
        default:
            break;
    }
    m_PreloadList.clear();
    // The operation can outlive its load as long as someone holds a reference, so the list's
    // memory is given back now.
    m_PreloadList.shrink_to_fit();
    m_AwakeQueue.Clear();
    Complete();
}

void UnloadUnusedAssetsOperation::IntegrateMainThread() {
    UnloadUnusedAssets(true);
    // Set before the done mark, so code that polls for completion finds the progress already at 1.
    SetProgress(1.0f);
    MarkDone();
}

// Gives callers an operation that is already done when there is nothing to load. It does not pass
// through the queue and has only its creator's reference.
PreloadLevelOperation* CreateCompletedLevelOperation() {
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->Complete();
    return operation;
}

// The unload takes its turn in the queue, so it does not run in the middle of another operation's
// load.
PreloadManagerOperation* UnloadUnusedAssetsAsync() {
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    PreloadQueueInstance().AddToQueue(operation);
    return operation;
}

PreloadManagerOperation* LoadResourceAsync(const std::string& path) {
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr) return CreateCompletedLevelOperation();
    // An empty path selects all entries. Others are lowered first: "Textures/Wall" is looked up as
    // "textures/wall".
    ResourceManager::Range range = path.empty() ? resources->GetAllEntries() : resources->GetPathRange(ToLower(path));
    if (range.first == range.second) return CreateCompletedLevelOperation();
    std::set<int32_t> ids;
    for (auto it = range.first; it != range.second; ++it) {
        int32_t id = it->second.GetInstanceID();
        // Dependencies are collected only for IDs not seen before. If entry 11 depends on 12 and
        // 12 is an entry too, 12 is already in the set and its dependencies are not walked twice.
        if (ids.insert(id).second) resources->CollectDependencies(id, ids);
    }
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->SetLoadMode(PreloadLevelOperation::kLoadResources);
    // Copied from a set, so the IDs are unique and in ascending order.
    operation->GetPreloadList().assign(ids.begin(), ids.end());
    PreloadQueueInstance().AddToQueue(operation);
    return operation;
}

// --- Player seams -----------------------------------------------------------------------------------

namespace {
void UpdatePreloadingSeam() {
    // Updating does not create a queue: without one there is nothing to load.
    if (s_PreloadManager != nullptr) s_PreloadManager->UpdatePreloading();
}

// Level 0 is read from the main data file with its shared assets, through the queue, and waited for.
bool LoadFirstLevelSeam() {
    // mainData is the build's level 0: scripts asking for the loaded level see its index and name.
    GetLevelState().Reset(0);
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel("mainData", "sharedassets0.assets", 0,
                                                                        PreloadLevelOperation::kLoadMainData, true);
    PreloadQueueInstance().WaitForAllOperations();
    // Read before Release, which may free the operation.
    bool done = operation->IsDone();
    operation->Release();
    return done;
}
}  // namespace

static void QueueFromBundles(PreloadManagerOperation* operation) {
    // The bundle code hands over its own reference, so no further one is taken.
    PreloadQueueInstance().AddRetainedToQueue(operation);
}

static int LoadingThreadPriorityForStreams() { return PreloadQueueInstance().GetThreadPriority(); }

// Only empty seams are filled, so functions the program installed earlier stay in force. The two
// bundle functions are set regardless.
void InstallLoadingSeams() {
    SetPreloadQueueFunction(&QueueFromBundles);
    SetLoadingThreadPriorityFunction(&LoadingThreadPriorityForStreams);
    PlayerSeams& seams = GetPlayerSeams();
    if (seams.updatePreloading == nullptr) seams.updatePreloading = &UpdatePreloadingSeam;
    if (seams.loadFirstLevel == nullptr) seams.loadFirstLevel = &LoadFirstLevelSeam;
    if (seams.stopPreloadManager == nullptr) seams.stopPreloadManager = &StopPreloadManager;
    if (seams.destroyPreloadManager == nullptr) seams.destroyPreloadManager = &DestroyPreloadManager;
}

// --- Asset-bundle assets ----------------------------------------------------------------------------

namespace {
const AssetInfo* FindBundleEntry(Morva::AssetBundle& bundle, const std::string& assetName) {
    // An empty name stands for the bundle's main asset. If several entries share a name, the first
    // is used. The pointer refers into the bundle, so it is valid only while the bundle keeps that
    // entry.
    if (assetName.empty()) return &bundle.m_MainAsset;
    auto range = bundle.GetPathRange(assetName);
    return range.first == range.second ? nullptr : &range.first->second;
}

// The preload range clipped to the table: counts come from the bundle's file.
void CollectPreloadRange(const Morva::AssetBundle& bundle, const AssetInfo& info, std::vector<int32_t>& out) {
    // Computed in 64 bits so that index plus size cannot overflow. With a table of 10, index 8 and
    // size 5 give entries 8 and 9; index -2 with size 5 gives 0 to 2; a negative size gives none.
    int64_t size = int64_t(bundle.m_PreloadTable.size());
    int64_t first = std::max<int64_t>(0, info.preloadIndex);
    int64_t last = std::min<int64_t>(size, int64_t(info.preloadIndex) + std::max<int32_t>(0, info.preloadSize));
    for (int64_t i = first; i < last; ++i) out.push_back(bundle.m_PreloadTable[size_t(i)].GetInstanceID());
}
}  // namespace

PreloadManagerOperation* LoadAssetBundleAssetAsync(Morva::AssetBundle& bundle, const std::string& assetName) {
    const AssetInfo* info = FindBundleEntry(bundle, assetName);
    // An unknown name, an asset already in memory and an empty preload range all yield a finished
    // operation, so the caller can wait on the result in the same way.
    if (info == nullptr || FindObjectFromInstanceID(info->asset.GetInstanceID()) != nullptr || info->preloadSize == 0)
        return CreateCompletedLevelOperation();
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->SetLoadMode(PreloadLevelOperation::kLoadAssetBundle);
    CollectPreloadRange(bundle, *info, operation->GetPreloadList());
    PreloadQueueInstance().AddToQueue(operation);
    return operation;
}

// The blocking counterpart of the function above: each ID is resolved on the calling thread,
// without the queue. An empty range resolves nothing.
void LoadAssetBundleAssetDependencies(Morva::AssetBundle& bundle, const std::string& assetName) {
    const AssetInfo* info = FindBundleEntry(bundle, assetName);
    if (info == nullptr || FindObjectFromInstanceID(info->asset.GetInstanceID()) != nullptr) return;
    std::vector<int32_t> ids;
    CollectPreloadRange(bundle, *info, ids);
    for (int32_t id : ids) ResolveObjectReference(id);
}
