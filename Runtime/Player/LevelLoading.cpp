/*
 * Replaces, adds or starts levels on the main thread and keeps the state that says which level is
 * loaded. GetLevelPaths turns a name or index into files, and the load functions then take a queue
 * of objects already read. LoadLevel marks what must survive, calls UnloadLevel, then registers
 * and awakens the queue through IntegrateLevelObjects, cleans up and tells the game. Additive and
 * first-level loads reuse parts of that chain. Memory freed by a load goes back to the system on a
 * separate thread, coordinated by two counters under a mutex.
 */
#include "Runtime/Player/LevelLoading.h"

#include <malloc.h>
#include <pthread.h>
#include <time.h>

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "Runtime/Core/Managers/CallbackArray.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/CoreSupport.h"
#include "Runtime/Core/Objects/HierarchyQueries.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/ObjectCopy.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Time/TimeManager.h"

namespace {
LevelState s_LevelState;

// The trimming thread: asks are counted, and the thread trims until it has answered the last one.
struct AllocatorTrimmer {
    std::mutex mutex;
    std::condition_variable changed;
    std::thread thread;
    // Both counters are guarded by the mutex and only grow; the thread is idle while they are
    // equal.
    uint64_t asked = 0;
    uint64_t done = 0;

    void Run() {
#if defined(__GLIBC__)
        pthread_setname_np(pthread_self(), "AllocatorTrim");
#endif
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return asked != done; });
            // The count is taken before the lock is released, so asks made during the trim stay
            // unanswered. If 1 is taken and two more asks arrive, done becomes 1 while asked is 3;
            // the loop runs again and one trim answers both.
            const uint64_t answering = asked;
            // malloc_trim runs without the lock, so a caller of RequestAllocatorTrim does not wait
            // for it.
            lock.unlock();
#if defined(__GLIBC__)
            malloc_trim(0);
#endif
            lock.lock();
            done = answering;
            changed.notify_all();
        }
    }
};

// Never destroyed: its thread waits for asks until the process ends.
AllocatorTrimmer& Trimmer() {
    // Destroying a std::thread that is still joinable ends the process, which a plain static
    // object would do at exit.
    static AllocatorTrimmer* trimmer = new AllocatorTrimmer();
    return *trimmer;
}
LevelLoadingHooks s_Hooks;
constexpr int kDontSaveFlag = kDontSave;

void CallLevelLoadingHook(void (*hook)()) {
    if (hook != nullptr) hook();
}

// The level managers of the queue's manager bucket take the level slots.
void AwakeManagerBucket(void* queue) {
    AwakeAfterLoadQueue& awake = *static_cast<AwakeAfterLoadQueue*>(queue);
    // These managers are awakened while the global manager table is rebuilt. Emptying the bucket
    // afterwards keeps the later AwakeQueue call from meeting them again.
    awake.AwakeBucketSortedByID(AwakeAfterLoadQueue::kManagerBucket, 3);
    awake.ClearBucket(AwakeAfterLoadQueue::kManagerBucket);
}

// The closing steps shared by a full level load and the first level; an additive load does not run
// them.
void AfterLoadCommon() {
    CallLevelLoadingHook(s_Hooks.reawakePhysics);
    if (DelayedCallManager* delayed = GetDelayedCallManagerPtr()) delayed->Update(kAfterLoadingCompleted);
    if (Morva::QualitySettings* quality = GetQualitySettingsPtr()) quality->ApplySettings();
}
}  // namespace

LevelState& GetLevelState() { return s_LevelState; }
LevelLoadingHooks& GetLevelLoadingHooks() { return s_Hooks; }

// The engine clock, so a run on a stepped clock prints the same timings every time.
double MonotonicMilliseconds() { return GetTimeSinceStartup() * 1000.0; }

void LevelState::Reset(int index) {
    keepList.clear();
    loadedLevelIndex = index;
    streamedLevel = false;
    loadedLevelName.clear();
    pendingLevelName.clear();
}

void AddToKeepList(Morva::Object* object) {
    // A null object is stored as 0, and LoadLevel drops entries that no longer resolve. An object
    // added twice takes two entries, which fold into one in LoadLevel's set.
    s_LevelState.keepList.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

int GetLoadedLevelIndex() { return s_LevelState.loadedLevelIndex; }

int GetLevelCount() {
    BuildSettings* settings = GetBuildSettingsPtr();
    return settings != nullptr ? settings->GetLevelCount() : 0;
}

std::string GetLoadedLevelName() {
    // A negative index means either a streamed level or none at all; streamedLevel tells the two
    // apart.
    if (s_LevelState.loadedLevelIndex >= 0) {
        BuildSettings* settings = GetBuildSettingsPtr();
        return settings != nullptr ? settings->GetLevelShortName(s_LevelState.loadedLevelIndex) : std::string();
    }
    return s_LevelState.streamedLevel ? s_LevelState.loadedLevelName : std::string();
}

bool IsStreamedLevel(const std::string& name) {
    PersistentManager* manager = GetPersistentManager();
    return manager != nullptr && manager->IsLoadedStreamPath("BuildPlayer-" + name);
}

bool GetLevelPaths(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                   int& outIndex) {
    levelPath.clear();
    sharedAssetsPath.clear();
    outIndex = -1;
    BuildSettings* settings = GetBuildSettingsPtr();
    if (index == -1) {
        // A loaded stream wins over a build-settings level of the same name. For "Cave" the paths
        // are "BuildPlayer-Cave" and "BuildPlayer-Cave.sharedAssets", and outIndex stays -1.
        // LoadLevel later sees that negative index and takes the name from pendingLevelName.
        if (IsStreamedLevel(name)) {
            levelPath = "BuildPlayer-" + name;
            sharedAssetsPath = FormatString("BuildPlayer-%s.sharedAssets", name.c_str());
            s_LevelState.pendingLevelName = name;
            return true;
        }
        index = settings != nullptr ? settings->GetLevelIndexByName(name) : -1;
    }
    // An unknown name (-1), an index past the list and a missing file all end in the error below,
    // with both paths empty. Index 3 with an existing file gives "sharedassets3.assets".
    std::string path;
    if (settings != nullptr && index >= 0 && size_t(index) < settings->levelFiles.size())
        path = settings->levelFiles[size_t(index)];
    PersistentManager* manager = GetPersistentManager();
    if (!path.empty() && manager != nullptr && FileExists(manager->ResolveDiskPath(path))) {
        levelPath = path;
        outIndex = index;
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    ErrorString(
        FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                     "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                     name.c_str(), index));
    return false;
}

void LevelState::LoadLevel(int levelIndex, const std::string& levelPath, AwakeAfterLoadQueue& queue) {
    CallLevelLoadingHook(s_Hooks.hideKeyboard);
    // Kept objects and everything they reference survive the unload.
    std::set<int32_t> keep;
    for (size_t i = 0; i < keepList.size();) {
        Morva::Object* object = ResolveObjectReference(keepList[i]);
        if (object == nullptr) {
            // The last entry fills the gap and i stays put so that it is checked too: with 7 gone,
            // [7, 8, 9] becomes [9, 8] and index 0 is looked at again.
            keepList[i] = keepList.back();
            keepList.pop_back();
            continue;
        }
        // Inserts the kept object itself; a prior insert would stop its traversal.
        CollectReferencedIDs(*object, keep);
        ++i;
    }
    std::vector<int32_t> marked;
    // UnloadLevel spares objects with the don't-save flag, so the flag is lent to the kept ones
    // for that call. Objects that already have it are left out of marked, or the clean-up would
    // strip a flag they had before.
    for (int32_t id : keep) {
        Morva::Object* object = ResolveObjectReference(id);
        if (object == nullptr || (object->GetHideFlags() & kDontSaveFlag) != 0) continue;
        object->SetHideFlags(object->GetHideFlags() | kDontSaveFlag);
        marked.push_back(id);
    }
    CallLevelLoadingHook(s_Hooks.pauseVideoTextures);
    UnloadLevel();
    // Flags the game set itself stay; only the ones set above are cleared.
    for (int32_t id : marked)
        if (Morva::Object* object = FindObjectFromInstanceID(id))
            object->SetHideFlags(object->GetHideFlags() & ~kDontSaveFlag);

    // The level state changes after the old level is gone and before the new objects awaken, so
    // code running in their awake calls sees the new index and name.
    loadedLevelIndex = levelIndex;
    streamedLevel = false;
    if (levelIndex < 0) {
        streamedLevel = true;
        loadedLevelName = pendingLevelName;
        pendingLevelName.clear();
    }
    IntegrateLevelObjects(levelPath, queue);
    // Sent after the new objects are awake, so they hear it as well as the kept ones. For a
    // streamed level the value is the negative index.
    MessageData data;
    data.type = kMessageIntParameter;
    data.data.intValue = levelIndex;
    Morva::SendMessageToActiveGameObjects(kLevelWasLoaded, data);
    GetGlobalCallbacks()[kAfterLevelLoaded].Invoke();
    if (Morva::Object* time = GlobalManagerAt(kTimeManager)) static_cast<TimeManager*>(time)->MarkLevelLoaded();
}

void UnloadLevel() {
    double start = MonotonicMilliseconds();
    // IDs are gathered instead of pointers because destroying one object may take others with it;
    // each is looked up again just before use.
    std::vector<int32_t> all;
    FindInstanceIDsOfClass(Morva::GameObject::kClassID, &all, false);
    std::vector<int32_t> ids;
    for (int32_t id : all) {
        Morva::Object* object = FindObjectFromInstanceID(id);
        uint32_t flags = object != nullptr ? object->GetFlagsWord() : 0;
        bool dontSave = ((flags >> Morva::Object::kHideFlagsShift) & kDontSaveFlag) != 0;
        // Persistent objects belong to a file rather than to the running level, so they are
        // skipped along with the flagged ones.
        if (object != nullptr && !dontSave && (flags & Morva::Object::kPersistentBit) == 0) ids.push_back(id);
    }
    // The first pass destroys roots and objects without a transform. The second takes whatever is
    // left, such as a child whose parent is spared.
    for (int32_t id : ids) {
        Morva::GameObject* go = dynamic_object_cast<Morva::GameObject>(FindObjectFromInstanceID(id));
        if (go == nullptr) continue;
        Morva::Transform* transform = go->GetTransform();
        if (transform == nullptr || transform->GetParent() == nullptr) DestroyObjectImmediate(go);
    }
    for (int32_t id : ids)
        if (Morva::Object* object = FindObjectFromInstanceID(id)) DestroyObjectImmediate(object);
    // The level's managers go after its game objects, so they still exist while those are being
    // destroyed.
    std::vector<int32_t> managers;
    CollectLevelManagerIDs(managers);
    for (int32_t id : managers)
        if (Morva::Object* manager = FindObjectFromInstanceID(id)) DestroyObjectImmediate(manager);
    GetGlobalCallbacks()[kAfterLevelUnloaded].Invoke();
    PrintToConsole("UnloadTime: %f ms\n", double(float(MonotonicMilliseconds() - start)));
}

void IntegrateLevelObjects(const std::string& levelPath, AwakeAfterLoadQueue& queue) {
    // Registration comes first, so that an object awakened early can already look up the others by
    // ID. The managers follow, ahead of the ordinary objects.
    queue.RegisterAllInstanceIDs();
    RebuildGlobalManagerTable(&AwakeManagerBucket, &queue);
    AwakeLevelObjects(levelPath, queue);
    AfterLevelLoaded();
}

// Used by full, additive and first-level loads. A path that is a loaded stream stays open here;
// UnloadAssetBundleFiles closes the streams of a bundle.
void AwakeLevelObjects(const std::string& levelPath, AwakeAfterLoadQueue& queue) {
    PersistentManager* manager = GetPersistentManager();
    // A level file's objects are all in memory now and are never read again.
    if (manager != nullptr && !manager->IsLoadedStreamPath(levelPath)) manager->UnloadStream(levelPath);
    PersistentManager::AwakeQueue(queue);
}

void AfterLevelLoaded() {
    // The trim request below comes after the unused assets, the caches and the managed heap have
    // been dealt with, since a trim can return only memory that is already free.
    UnloadUnusedAssets(true);
    // What the previous level left in the caches and the managed heap is handed back before the next
    // screen settles.
    s_Hooks.afterLevelLoadedCaches();
    if (IsGfxDevice()) GetGfxDevice().InvalidateState();
    CallLevelLoadingHook(s_Hooks.collectScriptingGarbage);
    // The C allocator keeps what the old level freed in its arenas; it goes back to the system from here.
    RequestAllocatorTrim();
    CallLevelLoadingHook(s_Hooks.updateParticles);
    AfterLoadCommon();
}

void RequestAllocatorTrim() {
    AllocatorTrimmer& trimmer = Trimmer();
    std::lock_guard<std::mutex> lock(trimmer.mutex);
    // The ask is counted before the thread starts, so its first wait ends at once. Starting it
    // under the mutex keeps two callers from each creating one.
    ++trimmer.asked;
    if (!trimmer.thread.joinable()) trimmer.thread = std::thread([&trimmer] { trimmer.Run(); });
    trimmer.changed.notify_all();
}

uint64_t WaitForAllocatorTrims() {
    AllocatorTrimmer& trimmer = Trimmer();
    std::unique_lock<std::mutex> lock(trimmer.mutex);
    // Asks made after this point do not prolong the wait. The test is >= because one trim can
    // answer several asks and move done from 0 straight to 3. With no asks made, it returns 0 at
    // once and starts no thread.
    const uint64_t asked = trimmer.asked;
    trimmer.changed.wait(lock, [&trimmer, asked] { return trimmer.done >= asked; });
    return trimmer.done;
}

// The current level stays: nothing is unloaded, the manager table is not rebuilt, the loaded index
// is unchanged and no level message is sent.
void LoadLevelAdditive(const std::string& levelPath, AwakeAfterLoadQueue& queue) {
    queue.RegisterAllInstanceIDs();
    AwakeLevelObjects(levelPath, queue);
    if (s_Hooks.mergeLightmapSettings != nullptr) s_Hooks.mergeLightmapSettings(queue);
}

void LoadFirstLevelObjects(AwakeAfterLoadQueue& queue) {
    // There is no earlier level to unload, but level managers may already exist; they are
    // destroyed before the table is rebuilt from the queue.
    std::vector<int32_t> managers;
    CollectLevelManagerIDs(managers);
    for (int32_t id : managers)
        if (Morva::Object* manager = FindObjectFromInstanceID(id)) DestroyObjectImmediate(manager);
    queue.RegisterAllInstanceIDs();
    RebuildGlobalManagerTable(&AwakeManagerBucket, &queue);
    AwakeLevelObjects("mainData", queue);
    AfterLoadCommon();
}

void DestroyObjectsOfFile(const std::string& path) {
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr) return;
    std::set<int32_t> ids;
    manager->CollectLoadedInstanceIDsOfPath(path, ids);
    {
        // The IDs are collected before the lock is taken, and the unlocked lookup is used because
        // this scope already holds it. An ID whose object is gone by its turn is skipped.
        ObjectCreationLock lock;
        for (int32_t id : ids)
            if (Morva::Object* object = FindObjectFromInstanceIDUnlocked(id)) DeleteObjectInternal(object);
    }
    manager->ForgetPathIDsOfPath(path);
}
