/*
 * Drives the preload queue, level loading, bundle loading and the unused-asset collection against
 * real files in a temporary folder. The fixture builds a fresh persistent manager for each test,
 * and the test asset logs its instance ID when it awakes, so the log shows which objects a load
 * brought in. Most loads follow one path: write objects to a file, delete the originals, queue an
 * operation, step or drain the queue on the main thread, then look the objects up by instance ID.
 * An operation stays referenced by the test until its own Release, so its state can be read after
 * the queue is done with it.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Player/PreloadData.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Player/tests/PlayerTestSupport.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// Log shared by every asset and test: AwakeAfterLoad appends to it and SetUp empties it, so its
// size is the number of test assets awakened since the test began or last cleared it.
std::vector<int32_t>& AwakenedIDs() {
    static std::vector<int32_t> ids;
    return ids;
}

// An asset with one followed reference, on an ID the engine leaves free.
class LoadTestAsset : public NamedObject {
  public:
    static constexpr int kClassID = 227;
    typedef NamedObject Super;
    LoadTestAsset(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int mode) override {
        (void)mode;
        AwakenedIDs().push_back(GetInstanceID());
    }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, "LoadTestAsset", sizeof(LoadTestAsset),
                           &ProduceObject<LoadTestAsset>, false);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    int32_t m_Value = 0;
    PPtr<Morva::Object> m_Ref;
};

// The collector reaches m_Ref through this transfer, because no fast path is installed here for
// the class. Without the m_Ref line the reference would neither survive a file nor keep its target
// from being collected.
template <class TransferFunction>
void LoadTestAsset::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Value, "m_Value");
    transfer.Transfer(m_Ref, "m_Ref", kStrongPPtrMask);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(LoadTestAsset)

LoadTestAsset* MakeAsset(int32_t value, Morva::Object* ref = nullptr) {
    LoadTestAsset* asset = CreateObject<LoadTestAsset>();
    asset->m_Value = value;
    // The reference holds an instance ID and not a pointer; a null target becomes ID 0.
    asset->m_Ref = PPtr<Morva::Object>(ref != nullptr ? ref->GetInstanceID() : 0);
    return asset;
}

// Gives each test its own folder, persistent manager and empty awake log. TearDown destroys
// leftover test assets and global managers, but a test must itself destroy the game objects,
// bundles and preload lists it leaves alive.
class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsurePlayerObjectModelForTests();
        RegisterTestClass(LoadTestAsset::kClassID, &LoadTestAsset::RegisterClass);
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/morva-loading-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        // With the folder as base, tests can load by bare name: WriteFile("level1", ...) and a
        // later load of "level1" meet at the same file.
        SetBaseFolder(m_Folder);
        CreatePathNamePersistentManager(2);
        // Objects other suites left alive must not share IDs with this test's files.
        std::vector<int32_t> live;
        FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
        // The last ID found is taken as the highest. If it is 40, everything below 42 is reserved
        // and objects from this test's files get later IDs; an empty list or a last ID that is not
        // positive needs no reservation.
        if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 2);
        AwakenedIDs().clear();
    }
    void TearDown() override {
        // The queue goes first, so that no operation is still working when the objects and the
        // persistent manager it loads through are destroyed.
        DestroyPreloadManager();
        std::vector<int32_t> ids;
        FindInstanceIDsOfClass(LoadTestAsset::kClassID, &ids, false);
        DestroyObjectsByInstanceID(ids.data(), int(ids.size()));
        // Slots without a manager are skipped.
        for (int slot = 0; slot < kManagerCount; ++slot)
            if (Morva::Object* manager = GlobalManagerAt(slot)) DestroySingleObject(manager);
        DestroyPersistentManager();
        // The folder goes last, after the manager that reads its files is gone.
        DeleteFileOrDirectory(m_Folder);
    }
    // Writes the objects to a file of the folder and deletes the originals.
    void WriteFile(const std::string& name, const std::vector<Morva::Object*>& objects) {
        // The order of the vector matters: tests look objects up by path ID and count on the first
        // one added having 1, the second 2, and so on.
        SerializedFileWriter writer;
        for (Morva::Object* object : objects) writer.AddObject(*object);
        ASSERT_TRUE(writer.WriteToFile(m_Folder + "/" + name, SerializedFileWriteOptions()));
        // With the originals gone, finding an object later proves that it was read from the file.
        for (Morva::Object* object : objects) DestroySingleObject(object);
    }
    std::string m_Folder;
};

// Records the order in which the loading thread performs operations.
std::vector<int>& PerformOrder() {
    // Filled by Perform on the loading thread and read by the test after WaitForAllOperations, so
    // the two do not touch it at the same time. The test clears it before use.
    static std::vector<int> order;
    return order;
}

// An operation that finishes entirely inside Perform: it reports full progress and marks itself
// done there, and declares that it has no main-thread half.
class RecordingOperation : public PreloadManagerOperation {
  public:
    explicit RecordingOperation(int tag) : m_Tag(tag) {}
    void Perform() override {
        PerformOrder().push_back(m_Tag);
        SetProgress(1.0f);
        MarkDone();
    }
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }

  private:
    int m_Tag;
};

TEST_F(LoadingTest, HigherPriorityRunsFirstThenQueueOrder) {
    PerformOrder().clear();
    PreloadManager& queue = PreloadQueueInstance();
    struct Item {
        int tag;
        int priority;
    };
    // Expected order: the two items of priority 5 in queue order (3, 5), then priority 2 (6), then
    // the three of priority 0 in queue order (1, 2, 4).
    const Item items[] = {{1, 0}, {2, 0}, {3, 5}, {4, 0}, {5, 5}, {6, 2}};
    std::vector<RecordingOperation*> operations;
    for (const Item& item : items) {
        RecordingOperation* operation = new RecordingOperation(item.tag);
        // The priority is set before the operation enters the queue, so its place is settled
        // before anything is performed.
        operation->SetPriority(item.priority);
        queue.AddToQueue(operation);
        operations.push_back(operation);
    }
    int completions = 0;
    for (RecordingOperation* operation : operations)
        operation->SetCoroutineCallback([](Morva::Object*, void* count) { ++*static_cast<int*>(count); }, nullptr,
                                        &completions, nullptr);
    queue.WaitForAllOperations();
    EXPECT_EQ(PerformOrder(), (std::vector<int>{3, 5, 6, 1, 2, 4}));
    // No behaviour waits (instance ID 0), so no callback runs; every continuation is consumed.
    EXPECT_EQ(completions, 0);
    for (RecordingOperation* operation : operations) {
        EXPECT_TRUE(operation->IsDone());
        EXPECT_FALSE(operation->HasCoroutineCallback());
        // A count of 1 is the reference the test got from creating the operation; the queue has
        // given up its own. The Release below drops the last one.
        EXPECT_EQ(operation->GetReferenceCount(), 1);
        operation->Release();
    }
    EXPECT_FALSE(queue.IsLoadingOrQueued());
}

// A stepped frame's wait for the loading thread: at once with nothing performing; up to its bound while an operation
// is being performed; no longer than until the thread hands the operation back, however long the bound.
TEST_F(LoadingTest, AFrameWaitsForTheLoadingThreadOnlyWhileItPerformsAndNotPastItsHandOver) {
    // An operation the test can hold inside Perform. started tells the main thread that Perform
    // was entered, open lets it finish; both are atomic because two threads use them.
    struct GatedOperation : PreloadManagerOperation {
        std::atomic<bool> started{false};
        std::atomic<bool> open{false};
        void Perform() override {
            started = true;
            while (!open) Thread::Sleep(0.001);
            SetProgress(1.0f);
            MarkDone();
        }
        void IntegrateMainThread() override {}
        bool HasIntegrateMainThread() const override { return false; }
    };
    using Clock = std::chrono::steady_clock;
    auto secondsOf = [](Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); };
    PreloadManager& queue = PreloadQueueInstance();
    Clock::time_point from = Clock::now();
    // The bound is 30 seconds and the check allows 5, so a slow machine still passes while a wait
    // that runs to its bound fails.
    WaitForLoadingThreadHandOver(30.0);
    EXPECT_LT(secondsOf(from), 5.0) << "waited with nothing being loaded";

    GatedOperation* operation = new GatedOperation();
    // Stepping the queue is what gets the operation going, so the loop keeps stepping until
    // Perform is seen to run.
    queue.AddToQueue(operation);
    while (!operation->started) queue.UpdatePreloading();
    from = Clock::now();
    // The gate is still closed, so no hand-over can cut this wait short and it has to last its
    // full 0.03 seconds.
    WaitForLoadingThreadHandOver(0.03);
    EXPECT_GE(secondsOf(from), 0.03) << "returned while the thread still performed, nothing handed over";

    // Opens the gate from a third thread about 20 milliseconds later, while the main thread is
    // blocked in the wait below. The wait must then end with the hand-over and not at its
    // 30-second bound.
    std::thread opener([operation] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        operation->open = true;
    });
    from = Clock::now();
    WaitForLoadingThreadHandOver(30.0);
    EXPECT_LT(secondsOf(from), 5.0) << "waited past the operation's hand-over";
    // The thread uses the operation through a captured pointer, so it is joined before the
    // operation is released.
    opener.join();
    queue.WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    // Finished and handed over: nothing is performing, so no wait.
    from = Clock::now();
    WaitForLoadingThreadHandOver(30.0);
    EXPECT_LT(secondsOf(from), 5.0);
    operation->Release();
}

TEST_F(LoadingTest, StopReleasesQueuedOperationsWithoutCallingThem) {
    PreloadManager& queue = PreloadQueueInstance();
    RecordingOperation* operation = new RecordingOperation(7);
    queue.AddToQueue(operation);  // never stepped: the thread has not started
    int released = 0;
    int called = 0;
    // Both callbacks receive this one pointer as user data, so each can raise its own counter.
    struct Counts {
        int* released;
        int* called;
    } counts{&released, &called};
    // The first function is the continuation, the last one the cleanup of its user data. Stopping
    // the queue must run the cleanup exactly once and the continuation not at all.
    operation->SetCoroutineCallback([](Morva::Object*, void* c) { ++*static_cast<Counts*>(c)->called; }, nullptr,
                                    &counts, [](void* c) { ++*static_cast<Counts*>(c)->released; });
    queue.Stop();
    EXPECT_EQ(released, 1);
    EXPECT_EQ(called, 0);
    // The queue dropped its reference to the operation it never performed, which leaves the test's
    // own.
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    operation->Release();
}

TEST_F(LoadingTest, SceneActivationHoldsTheLoadAtNineTenthsUntilAllowed) {
    // Three assets, so the activated load has to awaken exactly three objects.
    WriteFile("level1", {MakeAsset(1), MakeAsset(2), MakeAsset(3)});
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("level1", "", 1, PreloadLevelOperation::kLoadLevelAdditive, false);
    operation->SetAllowSceneActivation(false);
    PreloadManager& queue = PreloadQueueInstance();
    // Bounded polling: up to 2000 steps with a millisecond's sleep between them. A load that never
    // gets to 0.9 fails the assertion below and does not hang the test.
    for (int i = 0; i < 2000 && operation->GetProgress() < 0.9f; ++i) {
        queue.UpdatePreloading();
        Thread::Sleep(0.001);
    }
    ASSERT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    // Twenty more steps show that the load is held at 0.9 and was not just caught passing through
    // it.
    for (int i = 0; i < 20; ++i) queue.UpdatePreloading();
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 0.9f);
    // While activation is withheld no asset has awakened, and the queue still counts as loading.
    EXPECT_TRUE(AwakenedIDs().empty());
    EXPECT_TRUE(queue.IsLoadingOrQueued());

    // Activation has to be allowed before the wait, since the held operation would otherwise not
    // finish.
    operation->SetAllowSceneActivation(true);
    queue.WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(AwakenedIDs().size(), 3u);
    for (int32_t id : AwakenedIDs()) EXPECT_NE(FindObjectFromInstanceID(id), nullptr);
    operation->Release();
}

TEST_F(LoadingTest, TheSharedAssetsPreloadListIsReadBeforeTheLevel) {
    WriteFile("extra", {MakeAsset(9)});
    // An instance ID can be obtained for an object that is not loaded, from its file and path ID.
    // The preload list can therefore name the asset of "extra" although WriteFile has deleted the
    // original.
    int32_t extra = GetPersistentManager()->InstanceIDForPathAndPathID("extra", 1);
    PreloadData* preload = CreateObject<PreloadData>();
    preload->m_Assets.push_back(PPtr<Morva::Object>(extra));
    // The preload list is added first and takes path ID 1, so the asset beside it is found under
    // path ID 2 further down.
    WriteFile("sharedassets1.assets", {preload, MakeAsset(2)});
    WriteFile("level1", {MakeAsset(1)});
    PreloadLevelOperation* operation = PreloadLevelOperation::LoadLevel(
        "level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevelAdditive, false);
    PreloadQueueInstance().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(FindObjectFromInstanceID(extra), nullptr);  // only the preload list names it
    int32_t shared = GetPersistentManager()->InstanceIDForPathAndPathID("sharedassets1.assets", 2);
    EXPECT_NE(FindObjectFromInstanceID(shared), nullptr);
    // Three awakened: the asset from "extra", the one in the shared file and the one in the level.
    // The preload list is of another class and does not write to the log.
    EXPECT_EQ(AwakenedIDs().size(), 3u);
    operation->Release();
    // TearDown looks for the test asset's class, so the loaded preload list has to be destroyed
    // here.
    std::vector<int32_t> ids;
    FindInstanceIDsOfClass(PreloadData::kClassID, &ids, false);
    DestroyObjectsByInstanceID(ids.data(), int(ids.size()));
}

TEST_F(LoadingTest, StopIntegratesALoadThatWaitsForActivation) {
    WriteFile("level1", {MakeAsset(1)});
    PreloadLevelOperation* operation =
        PreloadLevelOperation::LoadLevel("level1", "", 1, PreloadLevelOperation::kLoadLevelAdditive, false);
    operation->SetAllowSceneActivation(false);
    PreloadManager& queue = PreloadQueueInstance();
    // Steps until the load is held at 0.9, the state in which its file has been read but nothing
    // has awakened.
    for (int i = 0; i < 2000 && operation->GetProgress() < 0.9f; ++i) {
        queue.UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // Stopping completes a load in this state, even though activation was never allowed: its asset
    // awakens and the operation is done. An operation that was never started is instead released
    // without being performed.
    queue.Stop();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(AwakenedIDs().size(), 1u);
    operation->Release();
}

TEST_F(LoadingTest, IsLoadingWhileAnotherThreadHoldsThePreloadingLock) {
    PreloadManager& queue = PreloadQueueInstance();
    EXPECT_FALSE(queue.IsLoadingOrQueued());
    // Handshake between the two threads: 0 at the start, 1 once the holder has the lock, 2 when
    // the test lets it go.
    std::atomic<int> stage{0};
    Thread holder;
    // Lives on this stack frame and is used by the holder thread, so WaitForExit has to come
    // before the test returns.
    struct Args {
        PreloadManager* queue;
        std::atomic<int>* stage;
    } args{&queue, &stage};
    holder.Run(
        [](void* data) -> void* {
            Args& a = *static_cast<Args*>(data);
            a.queue->LockPreloading();
            *a.stage = 1;
            while (*a.stage != 2) Thread::Sleep(0.001);
            a.queue->UnlockPreloading();
            return nullptr;
        },
        &args);
    while (stage != 1) Thread::Sleep(0.001);
    // Nothing is queued; the lock held elsewhere is enough to report loading. The call must also
    // not block on that lock, since the holder waits for stage 2, which is set only after it
    // returns.
    EXPECT_TRUE(queue.IsLoadingOrQueued());
    stage = 2;
    holder.WaitForExit();
    EXPECT_FALSE(queue.IsLoadingOrQueued());
}

TEST_F(LoadingTest, BundleAssetsLoadInTheBackgroundUnlessAlreadyLoaded) {
    WriteFile("CAB-assets", {MakeAsset(1), MakeAsset(2)});
    PersistentManager& manager = *GetPersistentManager();
    int32_t hero = manager.InstanceIDForPathAndPathID("CAB-assets", 1);
    int32_t dependency = manager.InstanceIDForPathAndPathID("CAB-assets", 2);
    Morva::AssetBundle* bundle = CreateObject<Morva::AssetBundle>();
    // The table names both objects, so loading "hero" also brings in the second one, which hero
    // itself does not reference.
    bundle->m_PreloadTable = {PPtr<Morva::Object>(hero), PPtr<Morva::Object>(dependency)};
    AssetInfo info;
    info.asset = PPtr<Morva::Object>(hero);
    // Start 0 and size 5 cover entries 0 to 4 of a table that has two, so entries 0 and 1 are
    // loaded.
    info.preloadIndex = 0;
    info.preloadSize = 5;  // past the table: clipped
    bundle->m_Container.emplace("hero", info);

    // An unknown name still yields an operation, one that is already done. The caller owns a
    // reference to it and must release it like any other.
    PreloadManagerOperation* missing = LoadAssetBundleAssetAsync(*bundle, "nobody");
    EXPECT_TRUE(missing->IsDone());
    missing->Release();
    PreloadManagerOperation* operation = LoadAssetBundleAssetAsync(*bundle, "hero");
    // Hero is not loaded yet, so the work waits in the queue and the operation stays open until
    // the queue is drained.
    EXPECT_FALSE(operation->IsDone());
    PreloadQueueInstance().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_NE(FindObjectFromInstanceID(hero), nullptr);
    EXPECT_NE(FindObjectFromInstanceID(dependency), nullptr);
    operation->Release();
    // Loaded now: done at once, nothing queued.
    PreloadManagerOperation* again = LoadAssetBundleAssetAsync(*bundle, "hero");
    EXPECT_TRUE(again->IsDone());
    EXPECT_FALSE(PreloadQueueInstance().IsLoadingOrQueued());
    again->Release();
    DestroySingleObject(bundle);
}

// --- Level loading ----------------------------------------------------------------------------------

TEST_F(LoadingTest, ReplacingLoadKeepsObjectsMarkedToSurviveAndWhatTheyReference) {
    CapturedReports reports;
    Morva::GameObject* kept = Morva::CreateGameObjectWithTransform("Kept");
    Morva::GameObject* child = Morva::CreateGameObjectWithTransform("KeptChild");
    // The child is not put on the keep list; it has to survive through its parent alone.
    child->GetTransform()->SetParent(kept->GetTransform());
    Morva::GameObject* dropped = Morva::CreateGameObjectWithTransform("Dropped");
    Morva::GameObject* gameDontSave = Morva::CreateGameObjectWithTransform("GameDontSave");
    gameDontSave->SetHideFlags(kDontSave);
    Morva::GameObject* deadKept = Morva::CreateGameObjectWithTransform("DeadKept");
    // The IDs are taken now because some of these objects are destroyed below, and their pointers
    // cannot be used afterwards.
    int32_t keptID = kept->GetInstanceID(), childID = child->GetInstanceID();
    int32_t droppedID = dropped->GetInstanceID(), deadID = deadKept->GetInstanceID();
    AddToKeepList(kept);
    AddToKeepList(nullptr);
    AddToKeepList(gameDontSave);
    AddToKeepList(deadKept);
    // Destroyed after it was listed, so the load meets an entry whose object no longer exists.
    DestroyObjectImmediate(deadKept);

    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    // Calls the level state directly, without the preload queue, so the whole replacement runs
    // within this call.
    GetLevelState().LoadLevel(2, "level2", queue);

    EXPECT_NE(FindObjectFromInstanceID(keptID), nullptr);
    EXPECT_NE(FindObjectFromInstanceID(childID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(droppedID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(deadID), nullptr);
    EXPECT_EQ(kept->GetHideFlags() & kDontSave, 0);          // the load's own mark is taken back
    EXPECT_NE(gameDontSave->GetHideFlags() & kDontSave, 0);  // the game's own flag stays
    // Four entries were added: kept, null, gameDontSave and deadKept. The first and third remain.
    EXPECT_EQ(GetLevelState().keepList.size(), 2u);          // the dead and null entries are dropped
    EXPECT_EQ(GetLoadedLevelIndex(), 2);
    EXPECT_EQ(reports.Count("UnloadTime:"), 0u);  // a console line, not a report
    // The survivors are game objects, which TearDown does not look for, so they are destroyed
    // here.
    DestroyObjectImmediate(kept);
    DestroyObjectImmediate(gameDontSave);
    GetLevelState().Reset(-1);
}

std::vector<std::string>& AfterLoadSteps() {
    static std::vector<std::string> steps;
    return steps;
}

// A finished load hands back what the old level left: the cache steps in their order whatever the
// order they were installed in, then the device's state, then the managed heap; the first level's
// load leaves the level state to the start-up's reset.
TEST_F(LoadingTest, AFinishedLoadEmptiesTheCachesResetsTheDeviceAndCollectsInThatOrder) {
    // A copy, not a reference: the hooks are global, and the copy puts them back at the end so
    // that other tests do not run these steps.
    LevelLoadingHooks saved = GetLevelLoadingHooks();
    LevelLoadingHooks& hooks = GetLevelLoadingHooks();
    hooks = LevelLoadingHooks();
    // Installed in the reverse of the expected order, so the result shows that the step value
    // decides and not the order of installation.
    hooks.afterLevelLoadedCaches.Install(AfterLevelLoadedStep::kReleaseUnusedRenderTextures,
                                         [] { AfterLoadSteps().push_back("render textures"); });
    hooks.afterLevelLoadedCaches.Install(AfterLevelLoadedStep::kClearTextMeshGeneratorCache,
                                         [] { AfterLoadSteps().push_back("text meshes"); });
    // The collection records whether the device had been invalidated exactly once by then, which
    // turns the order of these two steps into a string the test can compare.
    hooks.collectScriptingGarbage = [] {
        const bool invalidated = static_cast<NullGfxDevice&>(GetGfxDevice()).GetInvalidateCount() == 1;
        AfterLoadSteps().push_back(invalidated ? "collect after the device" : "collect before the device");
    };
    auto* device = new NullGfxDevice();
    SetGfxDevice(device);
    AfterLoadSteps().clear();

    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    GetLevelState().LoadLevel(3, "level3", queue);
    const std::vector<std::string> expected{"text meshes", "render textures", "collect after the device"};
    EXPECT_EQ(AfterLoadSteps(), expected);
    EXPECT_EQ(device->GetInvalidateCount(), 1);

    // Level index 5 is set by hand before the first level's load, and must still be 5 after it.
    GetLevelState().Reset(5);
    AfterLoadSteps().clear();
    AwakeAfterLoadQueue first(MemoryLabel::BaseObject);
    LoadFirstLevelObjects(first);
    EXPECT_EQ(AfterLoadSteps(), std::vector<std::string>{});  // the first level has no predecessor to hand back
    EXPECT_EQ(GetLoadedLevelIndex(), 5);

    DestroyGfxDevice();
    hooks = saved;
    GetLevelState().Reset(-1);
}

// The trim after a load runs on a thread of its own, and every ask is answered by a trim that began after it.
TEST_F(LoadingTest, AFinishedLoadTrimsTheAllocatorOnAThreadOfItsOwn) {
    // The value returned is used as a running count of trims. Waiting first settles trims asked
    // for earlier, so they are not credited to this load.
    const uint64_t before = WaitForAllocatorTrims();
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    GetLevelState().LoadLevel(3, "level3", queue);
    EXPECT_GT(WaitForAllocatorTrims(), before) << "the load asked for a trim";

    for (int i = 0; i < 50; ++i) RequestAllocatorTrim();
    const uint64_t answered = WaitForAllocatorTrims();
    // With before at 4, the load's trim makes 5. The fifty asks add at least one trim and at most
    // one each, so the count ends between 6 and 55.
    EXPECT_GT(answered, before + 1);
    EXPECT_LE(answered, before + 51) << "asks made while one waits share its trim";

#if defined(__GLIBC__)
    // On Linux every thread of the process has a directory under /proc/self/task whose comm file
    // holds its name. Names are cut to 15 characters there; this one has 13 and compares whole.
    // Entries without a readable comm file fail getline and are passed over.
    bool named = false;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* task = readdir(tasks)) {
            std::ifstream comm(std::string("/proc/self/task/") + task->d_name + "/comm");
            std::string name;
            if (std::getline(comm, name) && name == "AllocatorTrim") named = true;
        }
        closedir(tasks);
    }
    EXPECT_TRUE(named) << "the trim is not the loading thread's";
#endif
    GetLevelState().Reset(-1);
}

TEST_F(LoadingTest, AnUnknownLevelReportsAndLoadsNothing) {
    CapturedReports reports;
    std::string levelPath, sharedPath;
    // Starts at 7 so that the -1 expected below can only have been written by the call.
    int index = 7;
    EXPECT_FALSE(GetLevelPaths("Nowhere", -1, levelPath, sharedPath, index));
    EXPECT_TRUE(levelPath.empty());
    EXPECT_EQ(index, -1);
    EXPECT_EQ(reports.Count("Level 'Nowhere' (-1) couldn't be loaded because it has not been added to the build "
                            "settings."),
              1u);
    EXPECT_EQ(GetLoadedLevelName(), "");
}

// A bundle file's game object whose only component entry is no transform: the transform the repair
// adds belongs to the file, so destroying the file's objects leaves nothing behind, and the file
// loads again on a clean heap.
TEST_F(LoadingTest, UnloadingAFileTakesTheObjectsItsRepairAddedAndItLoadsAgainCleanly) {
    auto* gameObject = static_cast<Morva::GameObject*>(CreateObjectOfClass(1, 0, MemoryLabel::BaseObject, 0));
    gameObject->Reset();
    gameObject->SetName("Repaired");
    auto* component = static_cast<Morva::Component*>(CreateObjectOfClass(2, 0, MemoryLabel::BaseObject, 0));
    component->Reset();
    gameObject->AppendComponentEntry(component);
    // The entry now claims the class of a transform while the object behind it is a plain
    // component. On loading, no transform is found and the repair has to add one.
    gameObject->GetComponentContainerInternal()[0].first = Morva::Transform::kClassID;
    WriteFile("CAB-repaired", {gameObject, component});

    PersistentManager& manager = *GetPersistentManager();
    // Counted after WriteFile has deleted the originals, so it is the level each round must return
    // to.
    const size_t liveBefore = GetLiveObjectCount();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CapturedReports reports;
        int32_t gameObjectID = manager.InstanceIDForPathAndPathID("CAB-repaired", 1);
        auto* loaded = dynamic_object_cast<Morva::GameObject>(manager.ReadObject(gameObjectID));
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(reports.Count("Transform component could not be found on game object. Adding one!"), 1u);
        Morva::Transform* transform = loaded->GetTransform();
        ASSERT_NE(transform, nullptr);
        EXPECT_EQ(transform->GetGameObjectPtr(), loaded);
        // Three more than before: the game object, its component and the transform the repair
        // added.
        EXPECT_EQ(GetLiveObjectCount(), liveBefore + 3);

        // The objects go first and the file's stream after them. The second round then reads the
        // file anew and must meet the same report and the same counts.
        DestroyObjectsOfFile("CAB-repaired");
        manager.UnloadStream("CAB-repaired");
        EXPECT_EQ(GetLiveObjectCount(), liveBefore);
        EXPECT_EQ(FindObjectFromInstanceID(gameObjectID), nullptr);
        MemoryManager& memory = GetMemoryManager();
        for (int i = 0; i < memory.GetAllocatorCount(); ++i) {
            // A slot may hold no allocator, in which case there is nothing to check.
            if (BaseAllocator* heap = memory.GetAllocator(i)) {
                EXPECT_TRUE(heap->CheckIntegrity()) << i;
            }
        }
    }
}

// A level file that is cut short on disk is refused with its path and the reason, once, and the
// load fails without replacing the loaded level.
TEST_F(LoadingTest, ALevelFileTheReaderRefusesFailsTheLoadAndIsReportedOnce) {
    WriteFile("level1", {MakeAsset(1), MakeAsset(2)});
    WriteFile("level2", {MakeAsset(3)});
    // Leaves 12 bytes of the file, which the reader refuses as too short for a header.
    ASSERT_EQ(truncate((m_Folder + "/level2").c_str(), 12), 0);
    PreloadLevelOperation* first =
        PreloadLevelOperation::LoadLevel("level1", "", 1, PreloadLevelOperation::kLoadLevelAdditive, true);
    PreloadQueueInstance().WaitForAllOperations();
    ASSERT_TRUE(first->IsDone());
    EXPECT_FALSE(first->HasFailed());
    first->Release();
    // A snapshot of the log: the failed loads must add nothing to it, and the objects it names
    // must still exist at the end.
    std::vector<int32_t> loaded = AwakenedIDs();
    ASSERT_EQ(loaded.size(), 2u);

    CapturedReports reports;
    // Two attempts separate the two reports: the reader's reason for refusing the file appears
    // once in total, the load's failure once for each attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        PreloadLevelOperation* operation =
            PreloadLevelOperation::LoadLevel("level2", "", 2, PreloadLevelOperation::kLoadLevel, true);
        PreloadQueueInstance().WaitForAllOperations();
        EXPECT_TRUE(operation->IsDone());
        EXPECT_TRUE(operation->HasFailed());
        // A failed load also ends as done with full progress, so code that waits for either is not
        // left waiting; HasFailed tells the outcomes apart.
        EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
        operation->Release();
    }
    EXPECT_EQ(reports.Count("The file 'level2' could not be read: the file is too short to hold a header."), 1u);
    EXPECT_EQ(reports.Count("The level file 'level2' could not be opened: the level was not loaded."), 2u);
    EXPECT_EQ(AwakenedIDs(), loaded);
    for (int32_t id : loaded) EXPECT_NE(FindObjectFromInstanceID(id), nullptr);
}

// --- Unused-asset collection ------------------------------------------------------------------------

TEST_F(LoadingTest, UnusedAssetsAreCollectedAndReferencedOnesKept) {
    // Run twice over fresh objects: the tables of one collection leave nothing behind.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        LoadTestAsset* texture = MakeAsset(1);
        LoadTestAsset* material = MakeAsset(2, texture);  // orphan: it and its texture go
        LoadTestAsset* keptLeaf = MakeAsset(3);
        LoadTestAsset* kept = MakeAsset(4, keptLeaf);
        kept->SetHideFlags(kDontSave);  // a root
        Morva::GameObject* scene = Morva::CreateGameObjectWithTransform("Scene");
        int32_t textureID = texture->GetInstanceID(), materialID = material->GetInstanceID();
        int32_t keptLeafID = keptLeaf->GetInstanceID(), keptID = kept->GetInstanceID();
        int32_t sceneID = scene->GetInstanceID();

        UnusedAssetsResult first = UnloadUnusedAssets(true);
        // Four assets, one of them a root: the root keeps itself and its leaf. The other two go,
        // because a reference from an object that is itself unreached does not count.
        EXPECT_EQ(first.unloadedCount, 2);
        EXPECT_EQ(FindObjectFromInstanceID(textureID), nullptr);
        EXPECT_EQ(FindObjectFromInstanceID(materialID), nullptr);
        EXPECT_NE(FindObjectFromInstanceID(keptLeafID), nullptr);
        EXPECT_NE(FindObjectFromInstanceID(keptID), nullptr);
        EXPECT_NE(FindObjectFromInstanceID(sceneID), nullptr);  // scene objects are never candidates

        // A second collection with nothing changed finds nothing more to delete, which shows that
        // the first was complete.
        UnusedAssetsResult second = UnloadUnusedAssets(true);
        EXPECT_EQ(second.unloadedCount, 0);
        DestroyObjectImmediate(scene);
        // The hide flag keeps this asset and its leaf through every collection, so they are
        // destroyed by hand before the next run.
        DestroySingleObject(kept);
        DestroySingleObject(keptLeaf);
    }
}

TEST_F(LoadingTest, ManagedWalkKeepsWhatItReaches) {
    LoadTestAsset* held = MakeAsset(1);
    LoadTestAsset* heldRef = MakeAsset(2);
    held->m_Ref = PPtr<Morva::Object>(heldRef->GetInstanceID());
    int32_t heldID = held->GetInstanceID(), heldRefID = heldRef->GetInstanceID();
    // Static because the hooks are plain function pointers: a lambda converts to one only without
    // captures, but it can still use static variables.
    static int32_t s_StaticTarget;
    s_StaticTarget = heldID;
    UnusedAssetsScriptingHooks& hooks = GetUnusedAssetsScriptingHooks();
    UnusedAssetsScriptingHooks saved = hooks;
    struct Walk {
        UnusedAssetsScriptingHooks::MarkFunction mark;
        void* user;
    };
    static Walk s_Walk;
    // Keeps the mark function and its user data for the walk. The returned pointer must not be
    // null, since null means that no walk is possible.
    hooks.beginWalk = [](size_t, UnusedAssetsScriptingHooks::MarkFunction mark, void* user) -> void* {
        s_Walk = Walk{mark, user};
        return &s_Walk;
    };
    // Reports a single ID, that of held. heldRef is never reported and has to be reached through
    // held's own m_Ref.
    hooks.walkStatics = [](void* walk) {
        Walk& w = *static_cast<Walk*>(walk);
        w.mark(&s_StaticTarget, 1, w.user);
    };
    hooks.endWalk = [](void*) {};
    UnloadUnusedAssets(true);
    EXPECT_NE(FindObjectFromInstanceID(heldID), nullptr);
    EXPECT_NE(FindObjectFromInstanceID(heldRefID), nullptr);
    // Without the managed heap the same assets are unused.
    UnloadUnusedAssets(false);
    // The hooks are still installed, but includeManaged is false, so the static no longer counts
    // as a root and both assets go.
    EXPECT_EQ(FindObjectFromInstanceID(heldID), nullptr);
    EXPECT_EQ(FindObjectFromInstanceID(heldRefID), nullptr);
    hooks = saved;
}

// What the loading thread sees of itself while it performs an operation.
struct LoadingThreadView {
    std::atomic<uint64_t> tempStackBytes{0};
    std::atomic<int> priorityForStreams{-1};
};
LoadingThreadView g_LoadingThreadView;
int g_GenerationQueries = 0;
int g_TextureUploads = 0;

class ThreadViewOperation : public PreloadManagerOperation {
  public:
    void Perform() override {
        // Read inside Perform so that the values are those of the loading thread. Zero bytes
        // stands for a thread without a temporary stack.
        StackAllocator* stack = g_ThreadTempStack;
        g_LoadingThreadView.tempStackBytes = stack != nullptr ? stack->GetReservedBytes() : 0;
        g_LoadingThreadView.priorityForStreams = GetLoadingThreadPriority();
        SetProgress(1.0f);
        MarkDone();
    }
    void IntegrateMainThread() override {}
    bool HasIntegrateMainThread() const override { return false; }
};

TEST_F(LoadingTest, TheLoadingThreadTakesItsOwnTempStackAndStreamsFollowItsPriority) {
    // Engine threads get temporary stacks once the main thread attached, as the player's start does.
    GetMemoryManager().AttachThread(0);
    InstallLoadingSeams();
    // Before any operation is queued there is no loading thread to ask, and the normal priority is
    // given.
    EXPECT_EQ(GetLoadingThreadPriority(), Thread::kNormalPriority);  // not started yet
    PlayerSeams& seams = GetPlayerSeams();
    g_GenerationQueries = g_TextureUploads = 0;
    seams.deviceGeneration = [] {
        ++g_GenerationQueries;
        return 3;  // a single-processor generation
    };
    seams.uploadPendingTextures = [] { ++g_TextureUploads; };
    ThreadViewOperation* operation = new ThreadViewOperation();
    PreloadQueueInstance().AddToQueue(operation);
    PreloadQueueInstance().WaitForAllOperations();
    EXPECT_TRUE(operation->IsDone());
    // 262144 bytes are 256 KiB, the size reserved for the loading thread's stack.
    EXPECT_EQ(g_LoadingThreadView.tempStackBytes.load(), 262144u);
    EXPECT_EQ(g_LoadingThreadView.priorityForStreams.load(), Thread::kBelowNormalPriority);
    EXPECT_EQ(PreloadQueueInstance().GetThreadPriority(), Thread::kBelowNormalPriority);
    // Every step asks for the generation and lets the textures read on the thread reach the device.
    EXPECT_GT(g_GenerationQueries, 0);
    // Equal counts mean that every generation query is matched by one upload call.
    EXPECT_EQ(g_TextureUploads, g_GenerationQueries);
    // On a single-processor generation each step yields a millisecond to the loading thread.
    const double start = GetTimeSinceStartup();
    // Nothing is queued any more, so the time measured here comes from the step's own yield.
    PreloadQueueInstance().UpdateStep(false);
    EXPECT_GE(GetTimeSinceStartup() - start, 0.001);
    operation->Release();
    // The seams are global; clearing both keeps later tests from calling these lambdas.
    seams.deviceGeneration = nullptr;
    seams.uploadPendingTextures = nullptr;
}

}  // namespace
