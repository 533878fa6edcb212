/*
 * Tests how PersistentManager reads objects ahead on a loading thread and hands them over to the
 * main thread. Each fixture test writes files to a temporary folder, destroys the source nodes and
 * loads them again through a new manager. Loaded objects first wait in a queue, where a search by
 * instance ID does not find them; integrating them, taking a single entry or moving the queue out
 * publishes them. AwakeLog is shared by the test classes and shows which objects were activated
 * and in what order, so SetUp clears it. Many tests call the threaded functions directly, without
 * starting a thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/File.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/TransferFlags.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

// A node that resolves its reference while it is read on the loading thread, as script fields do.
class EagerNode : public NamedObject {
  public:
    static constexpr int kClassID = 237;
    static constexpr const char* kClassName = "EagerNode";
    typedef NamedObject Super;
    EagerNode(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(EagerNode), &ProduceObject<EagerNode>,
                           false);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    PPtr<Morva::Object> m_Other;
    // Holds the result of the nested read made in Transfer. It is not serialized and stays null
    // when the object is read without the loading-thread flag or its reference is null.
    Morva::Object* m_Resolved = nullptr;
};

// The nested read has to come after the transfer of m_Other, because only then does the reference
// hold the instance ID from the file. It makes reading re-entrant: the manager is called again
// while this object is still incomplete.
template <class TransferFunction>
void EagerNode::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Other, "m_Other", kStrongPPtrMask);
    // Decided at compile time, so writing and describing the type never start a read.
    if constexpr (TransferFunction::kIsReading) {
        if ((transfer.GetFlags() & kLoadingOnLoadingThread) != 0 && m_Other.GetInstanceID() != 0)
            m_Resolved = GetPersistentManager()->ReadObjectThreaded(m_Other.GetInstanceID());
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(EagerNode)

namespace {

class ThreadedLoadingTest : public ::testing::Test {
  protected:
    // The manager must exist before IDs are reserved in it, and the base folder must be set before
    // a test loads a file by its bare name.
    void SetUp() override {
        EnsureSerializationTestClasses();
        AwakeLog().clear();
        CreatePathNamePersistentManager(2);
        SetBaseFolder(m_Folder.Path());
        // Objects other suites left alive must not share IDs with this test's files.
        std::vector<int32_t> live;
        FindInstanceIDsOfClass(Morva::Object::kClassID, &live, true);
        // Takes the last ID in the list as the highest and leaves a gap above it. With a live
        // object at 500, new IDs start beyond 10500.
        if (!live.empty() && live.back() > 0) GetPersistentManager()->ReserveInstanceIDsBelow(live.back() + 10000);
        // Remembered after the reservation, so a test can state expected IDs relative to it.
        m_Base = GetPersistentManager()->GetRemapper().GetHighestInstanceID();
    }
    int32_t m_Base = 0;
    // The nodes go first, while the manager still exists. Only TestNode objects are collected, so
    // a test that loads another class has to destroy those objects itself.
    void TearDown() override {
        std::vector<int32_t> ids;
        FindInstanceIDsOfClass(TestNode::kClassID, &ids, false);
        DestroyObjectsByInstanceID(ids.data(), int(ids.size()));
        DestroyPersistentManager();
        ClearBaseFolder();
    }
    // Node i gets the value i + 1. Without a list, path ID 0 is passed and the writer numbers the
    // objects from 1, so value and path ID then agree. A given list needs at least count entries.
    void WriteFile(const std::string& name, int count, const std::vector<int32_t>& pathIDs = {}) {
        SerializedFileWriter writer;
        std::vector<TestNode*> nodes;
        for (int i = 0; i < count; ++i) {
            nodes.push_back(MakeTestNode(i + 1));
            writer.AddObject(*nodes.back(), pathIDs.empty() ? 0 : pathIDs[size_t(i)]);
        }
        ASSERT_TRUE(writer.WriteToFile(m_Folder.File(name), SerializedFileWriteOptions()));
        // With the sources gone, a node found later can only have come from the file.
        for (TestNode* node : nodes) DestroySingleObject(node);
    }
    // As a member it is created before SetUp and removed after TearDown, so the folder exists for
    // as long as the manager uses it.
    TemporaryFolder m_Folder{"threaded"};
};

// Reported progress is scale * processed / total, capped at the scale. Two of four items at scale
// 0.9 give 0.45, and seven of four still give 0.9. With nothing to count, the first item reports
// 1.0.
TEST(LoadProgressCounterTest, CountsScaledAndNeverPastTheTotal) {
    float out = -1;
    LoadProgressCounter empty;
    empty.output = &out;
    empty.ItemProcessed();
    EXPECT_FLOAT_EQ(out, 1.0f);
    LoadProgressCounter counter;
    counter.output = &out;
    counter.scale = 0.9f;
    counter.total = 4;
    counter.ItemProcessed();
    counter.ItemProcessed();
    EXPECT_FLOAT_EQ(out, 0.45f);
    for (int i = 0; i < 5; ++i) counter.ItemProcessed();
    EXPECT_FLOAT_EQ(out, 0.9f);
}

// Runs WaitForIntegration on a second thread, as the loading thread does, until the queue is empty.
class IntegrationWaiter {
  public:
    // Returns once integration is allowed or the wait is already over. The second condition
    // matters with an empty queue, where the permission may come and go before this loop sees it.
    explicit IntegrationWaiter(PersistentManager& manager)
        : m_Thread([&manager, this] {
              manager.WaitForIntegration();
              m_Finished = true;
          }) {
        while (!manager.IsIntegrationAllowed() && !m_Finished) Thread::Sleep(0.0005);
    }
    // Joining blocks until WaitForIntegration returns, so the queue must be drained before the
    // waiter goes out of scope.
    ~IntegrationWaiter() { m_Thread.join(); }
    bool Finished() const { return m_Finished; }

  private:
    // Written by the thread and polled by the constructor, hence atomic. It must stay declared
    // before m_Thread: members are initialised in order, and the thread may set it at once.
    std::atomic<bool> m_Finished{false};
    std::thread m_Thread;
};

TEST_F(ThreadedLoadingTest, IntegrationNeedsPermissionAndAZeroBudgetStillActivatesOne) {
    WriteFile("sharedassets0.assets", 4);
    PersistentManager& manager = *GetPersistentManager();
    std::vector<int32_t> ids(4);
    // False means success here; a missing file gives true. Null path IDs with a count of -1 ask
    // for the whole file.
    ASSERT_FALSE(manager.LoadWholeFileThreaded("sharedassets0.assets", nullptr, nullptr, -1, false, nullptr));
    for (int i = 0; i < 4; ++i) {
        ids[size_t(i)] = manager.InstanceIDForPathAndPathID("sharedassets0.assets", i + 1);
        EXPECT_EQ(FindObjectFromInstanceID(ids[size_t(i)]), nullptr);  // not published yet
        EXPECT_TRUE(manager.IsQueuedOrBeingLoaded(ids[size_t(i)]));
    }
    // Not allowed outside WaitForIntegration: nothing happens even with a generous budget.
    manager.IntegrateThreadedObjects(10.0f);
    EXPECT_TRUE(AwakeLog().empty());

    // Declared after the manager is set up and destroyed at the end of the test body, so its
    // thread has ended before TearDown destroys the manager.
    IntegrationWaiter waiter(manager);
    // A call that finds the loading thread polling the queue (holding its lock) leaves the work to
    // the next one; every call that gets in activates at least one object despite the zero budget.
    size_t productive = 0;
    // The deadline turns a queue that never empties into a failed check instead of an endless
    // loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (manager.HasObjectsToIntegrate() && std::chrono::steady_clock::now() < until) {
        const size_t before = AwakeLog().size();
        manager.IntegrateThreadedObjects(0.0f);
        if (AwakeLog().size() > before) ++productive;
    }
    EXPECT_GE(productive, 1u);
    // Each productive call activates at least one of four objects, so there can be at most four
    // such calls. There may be fewer, as one call can activate several.
    EXPECT_LE(productive, 4u);
    ASSERT_EQ(AwakeLog().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(AwakeLog()[size_t(i)].instanceID, ids[size_t(i)]);  // queue order
        EXPECT_EQ(AwakeLog()[size_t(i)].mode, 3);
        EXPECT_NE(FindObjectFromInstanceID(ids[size_t(i)]), nullptr);
    }
}

TEST_F(ThreadedLoadingTest, BatchSkipsNullAliveAndQueuedObjectsButCountsThem) {
    WriteFile("sharedassets0.assets", 3);
    PersistentManager& manager = *GetPersistentManager();
    int32_t alive = manager.InstanceIDForPathAndPathID("sharedassets0.assets", 1);
    int32_t queued = manager.InstanceIDForPathAndPathID("sharedassets0.assets", 2);
    // Loaded in the ordinary way, so this object is alive and published before the batch starts.
    ASSERT_NE(ResolveObjectReference(alive), nullptr);
    ASSERT_NE(manager.ReadObjectThreaded(queued), nullptr);
    float progress = 0;
    LoadProgressCounter counter;
    counter.output = &progress;
    counter.total = 3;
    int32_t ids[] = {0, alive, queued};
    manager.LoadObjectsThreaded(ids, 3, &counter);
    // The skipped entries count too; otherwise the progress of a batch with such entries would
    // stop short of 1.0.
    EXPECT_FLOAT_EQ(counter.processed, 3.0f);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    manager.MoveQueueToAwakeQueue(queue);
    EXPECT_EQ(queue.GetItemCount(), 1u);  // only the earlier threaded read
    // Publishes the waiting node so that the search in TearDown can find and destroy it.
    queue.RegisterAllInstanceIDs();
}

// Instance IDs of a scene file are computed from its path IDs. With the highest ID at base +
// 10010, path ID p becomes base + 10012 + 2p: 1 gives 10014, 3 gives 10018 and 7 gives 10026.
TEST_F(ThreadedLoadingTest, SceneFileIDsFollowFromPathIDsWithoutRemapperEntries) {
    WriteFile("level1", 3, {1, 3, 7});
    PersistentManager& manager = *GetPersistentManager();
    // Relative to the start so that leftovers of other suites do not matter.
    const int32_t base = m_Base + (m_Base % 2);  // 0 when run alone: the highest ID is then 10010
    manager.ReserveInstanceIDsBelow(base + 10010);
    size_t mappingsBefore = manager.GetRemapper().GetMappingCount();
    int32_t pathIDs[] = {1, 3, 7};
    int32_t ids[3] = {};
    ASSERT_FALSE(manager.LoadWholeFileThreaded("level1", pathIDs, ids, 3, true, nullptr));
    EXPECT_EQ(ids[0], base + 10014);
    EXPECT_EQ(ids[1], base + 10018);
    EXPECT_EQ(ids[2], base + 10026);
    // The IDs came from arithmetic, so no mapping was added, and the range is released once the
    // load has ended.
    EXPECT_EQ(manager.GetRemapper().GetMappingCount(), mappingsBefore);
    EXPECT_EQ(manager.GetRemapper().GetRangeFile(), -1);
    AwakeAfterLoadQueue queue(MemoryLabel::BaseObject);
    manager.MoveQueueToAwakeQueue(queue);
    EXPECT_EQ(queue.GetItemCount(), 3u);
    queue.RegisterAllInstanceIDs();
    // Registration comes before this call, so that objects awakening can already be found by their
    // IDs.
    PersistentManager::AwakeQueue(queue);
    TestNode* last = dynamic_object_cast<TestNode>(FindObjectFromInstanceID(base + 10026));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Value, 3);
    EXPECT_FALSE(last->IsPersistent());
    WriteFile("other", 1);
    // The next file continues after the highest ID of the scene, 10026, although the gaps between
    // the scene's IDs were not used.
    EXPECT_EQ(manager.InstanceIDForPathAndPathID("other", 1), base + 10028);
    EXPECT_TRUE(manager.LoadWholeFileThreaded("missing", nullptr, nullptr, -1, false, nullptr));
}

// Doubling 0x40000000 gives 0x80000000, one more than a signed 32-bit ID can hold. The load must
// fail and leave no trace: nothing queued, the highest ID unchanged and no range active.
TEST_F(ThreadedLoadingTest, SceneFilePathIDsBeyondTheInstanceIDRangeAreRefused) {
    WriteFile("level2", 1, {0x40000000});
    PersistentManager& manager = *GetPersistentManager();
    int32_t highest = manager.GetRemapper().GetHighestInstanceID();
    int32_t pathIDs[] = {0x40000000};
    int32_t ids[1] = {};
    EXPECT_TRUE(manager.LoadWholeFileThreaded("level2", pathIDs, ids, 1, true, nullptr));
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
    EXPECT_EQ(manager.GetRemapper().GetHighestInstanceID(), highest);
    EXPECT_EQ(manager.GetRemapper().GetRangeFile(), -1);
}

// Two objects that resolve each other while they are read: the reference back finds the object still being
// read instead of reading it again (which recursed until the loading thread's stack ran out).
TEST_F(ThreadedLoadingTest, ObjectsResolvingEachOtherWhileReadAreReadOnce) {
    RegisterTestClass(EagerNode::kClassID, &EagerNode::RegisterClass);
    {
        auto* a = CreateObject<EagerNode>();
        auto* b = CreateObject<EagerNode>();
        a->m_Other = PPtr<Morva::Object>(b);
        b->m_Other = PPtr<Morva::Object>(a);
        SerializedFileWriter writer;
        // Fixed path IDs let the two instance IDs be looked up below without asking the writer.
        writer.AddObject(*a, 1);
        writer.AddObject(*b, 2);
        ASSERT_TRUE(writer.WriteToFile(m_Folder.File("sharedassets0.assets"), SerializedFileWriteOptions()));
        DestroySingleObject(a);
        DestroySingleObject(b);
    }
    PersistentManager& manager = *GetPersistentManager();
    const int32_t first = manager.InstanceIDForPathAndPathID("sharedassets0.assets", 1);
    const int32_t second = manager.InstanceIDForPathAndPathID("sharedassets0.assets", 2);
    // Reading the first object reads the second from inside its Transfer, and the second asks for
    // the first again. That request gets the unfinished object, so both pointers close the circle.
    auto* a = static_cast<EagerNode*>(manager.ReadObjectThreaded(first));
    ASSERT_NE(a, nullptr);
    auto* b = static_cast<EagerNode*>(a->m_Resolved);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetInstanceID(), second);
    EXPECT_EQ(b->m_Resolved, a);
    // Asking again for an object that is read but not yet taken returns the same pointer and not a
    // second copy.
    EXPECT_EQ(manager.ReadObjectThreaded(second), b);
    EXPECT_EQ(manager.TakeCompletedEntry(first), a);
    EXPECT_EQ(manager.TakeCompletedEntry(second), b);
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
    // These are EagerNode objects, which TearDown does not collect.
    int32_t ids[] = {first, second};
    DestroyObjectsByInstanceID(ids, 2);
}

TEST_F(ThreadedLoadingTest, TakingAQueuedObjectOnTheMainThreadActivatesItOnce) {
    WriteFile("sharedassets0.assets", 2);
    PersistentManager& manager = *GetPersistentManager();
    int32_t first = manager.InstanceIDForPathAndPathID("sharedassets0.assets", 1);
    Morva::Object* threaded = manager.ReadObjectThreaded(first);
    ASSERT_NE(threaded, nullptr);
    // Looking up a queued object leaves it in the queue; the next call removes, publishes and
    // activates it.
    EXPECT_EQ(manager.FindQueuedObject(first), threaded);
    EXPECT_EQ(manager.TakeCompletedEntry(first), threaded);
    EXPECT_EQ(FindObjectFromInstanceID(first), threaded);
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
    // The entry is gone after the first take, so a repeated call yields null and cannot awaken the
    // object twice.
    EXPECT_EQ(manager.TakeCompletedEntry(first), nullptr);
    EXPECT_EQ(AwakeLog().size(), 1u);
}

}  // namespace
