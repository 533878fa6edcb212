/*
 * Tests the helpers that loading relies on, each by itself: the mapping between file positions and
 * instance IDs, the queue that awakens loaded objects, copying and reference collection, the blob
 * writer, and the table of renamed fields. The queue and copy tests read AwakeLog, a record shared
 * by the whole program, and clear it just before the step whose awake calls they count. Objects
 * made here belong to the test, which destroys them itself; the queue only refers to them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/BlobWriter.h"
#include "Runtime/Serialization/ObjectCopy.h"
#include "Runtime/Serialization/Remapper.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

namespace {

// Ordinary IDs come from a counter that goes up by two. A preallocated range instead computes the
// ID as its first value plus twice the path ID.
TEST(InstanceIDRemapperTest, GivesEvenIDsInSequenceAndHonoursTheSceneRange) {
    InstanceIDRemapper remapper;
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({0, 10}), 2);
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({0, 11}), 4);
    // Asking again gives the ID already assigned and does not advance the counter.
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({0, 10}), 2);
    // A negative file index names no file and yields the null ID 0.
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({-1, 10}), 0);
    ObjectFileIdentity identity;
    ASSERT_TRUE(remapper.InstanceIDToFileAndPathID(4, identity));
    EXPECT_EQ(identity, (ObjectFileIdentity{0, 11}));
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(6, identity));
    // A failed lookup also overwrites the output, so the identity found before does not linger in
    // it.
    EXPECT_EQ(identity, (ObjectFileIdentity{-1, 0}));

    remapper.SetHighestInstanceID(10010);
    remapper.SetPreallocatedRange(5, 10012, 10026);
    // 10012 + 2 * 3 = 10018. The upper bound belongs to the range: path ID 7 gives 10026, while 8
    // would give 10028 and is refused.
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({5, 3}), 10018);
    EXPECT_EQ(remapper.GetMappingCount(), 2u);  // the range touches no map
    ASSERT_TRUE(remapper.InstanceIDToFileAndPathID(10018, identity));
    EXPECT_EQ(identity, (ObjectFileIdentity{5, 3}));
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({5, 7}), 10026);
    // Path IDs come from the file: outside the range, or negative, they name nothing.
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({5, 8}), 0);
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({5, -1}), 0);
    // Twice INT32_MIN does not fit in 32 bits, so this path ID must be refused without relying on
    // the doubled value.
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({5, INT32_MIN}), 0);
    // The range does not move the counter, which continues from the 10010 set above.
    EXPECT_EQ(remapper.InstanceIDForFileAndPathID({1, 7}), 10012);  // another file goes on counting
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(10028, identity));
    remapper.ClearPreallocatedRange();
    // IDs from the range were computed and not stored, so they stop resolving once the range is
    // gone.
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(10018, identity));
}

TEST(InstanceIDRemapperTest, RemovesOneFileOrOneID) {
    InstanceIDRemapper remapper;
    int32_t keepA = remapper.InstanceIDForFileAndPathID({1, 7});
    // Outside a preallocated range a negative path ID is valid and gets an ID like any other.
    int32_t goneA = remapper.InstanceIDForFileAndPathID({2, -5});
    int32_t goneB = remapper.InstanceIDForFileAndPathID({2, 900});
    int32_t keepB = remapper.InstanceIDForFileAndPathID({3, 0});
    std::vector<int32_t> removed;
    remapper.RemoveFile(2, removed);
    EXPECT_EQ(removed, (std::vector<int32_t>{goneA, goneB}));
    ObjectFileIdentity identity;
    EXPECT_TRUE(remapper.InstanceIDToFileAndPathID(keepA, identity));
    EXPECT_TRUE(remapper.InstanceIDToFileAndPathID(keepB, identity));
    EXPECT_FALSE(remapper.InstanceIDToFileAndPathID(goneB, identity));
    remapper.RemoveInstanceID(keepA);
    // An ID that was never assigned is ignored. Of four mappings two left with file 2 and one with
    // keepA, so one remains.
    remapper.RemoveInstanceID(12345);
    EXPECT_EQ(remapper.GetMappingCount(), 1u);
    // A removed ID is not handed out again for the same object, so an old reference to it cannot
    // start to resolve again.
    EXPECT_NE(remapper.InstanceIDForFileAndPathID({1, 7}), keepA);
}

TEST(AwakeAfterLoadQueueTest, BucketsFollowClassOrderEvenForUnbuiltClasses) {
    EnsureSerializationTestClasses();
    struct Case {
        int classID;
        int bucket;
    } cases[] = {{95, 5}, {114, 7}, {156, 6}, {50, 2}, {54, 2},  {1, 4},  {223, 3},
                 {4, 4},  {206, 4}, {209, 0}, {6, 0},  {204, 1}, {28, 1}, {1000, 1}};
    // The class ID goes into the message because a failure does not stop the loop.
    for (const Case& c : cases) EXPECT_EQ(AwakeAfterLoadQueue::BucketForClass(c.classID), c.bucket) << c.classID;
}

TEST(AwakeAfterLoadQueueTest, AwakensManagersThenAssetsThenComponentsAndSkipsDestroyedObjects) {
    EnsureSerializationTestClasses();
    AwakeLog().clear();
    TestComponent* component = CreateObject<TestComponent>();
    // The second asset is made before the first, so assetA has the lower ID and is expected ahead
    // of assetB.
    TestNode* assetB = MakeTestNode(2);
    TestNode* assetA = MakeTestNode(1);
    TestSettingsManager* manager = CreateObject<TestSettingsManager>();
    TestNode* doomed = MakeTestNode(3);
    AwakeAfterLoadQueue queue(MemoryLabel::Serialization);
    // Five objects are added, one more than reserved, so the reservation is not a limit.
    queue.Reserve(4);
    for (Morva::Object* object : std::vector<Morva::Object*>{component, assetA, doomed, assetB, manager})
        queue.Add(*object);
    // The queue still has an entry for this object and must pass over it when awakening.
    DestroySingleObject(doomed);
    queue.AwakeAllSortedByID(3);
    // Run-time IDs count down: within a bucket the lower ID (made later) comes first.
    std::vector<int32_t> order;
    for (const AwakeRecord& record : AwakeLog()) order.push_back(record.instanceID);
    EXPECT_EQ(order, (std::vector<int32_t>{manager->GetInstanceID(), assetA->GetInstanceID(), assetB->GetInstanceID(),
                                           component->GetInstanceID()}));
    // The mode given to the queue reaches each object unchanged.
    for (const AwakeRecord& record : AwakeLog()) EXPECT_EQ(record.mode, 3);

    AwakeLog().clear();
    // Awakening does not empty the queue, so the four living objects awaken a second time. The
    // manager was added last and still comes first: bucket order stands above insertion order.
    queue.AwakeInScriptOrder(1);  // insertion order outside the script bucket
    ASSERT_EQ(AwakeLog().size(), 4u);
    EXPECT_EQ(AwakeLog()[0].instanceID, manager->GetInstanceID());
    queue.Clear();
    EXPECT_EQ(queue.GetItemCount(), 0u);
    for (Morva::Object* object : std::vector<Morva::Object*>{component, assetA, assetB, manager})
        DestroySingleObject(object);
}

TEST(AwakeAfterLoadQueueTest, RegisteredObjectsDestroyedAfterQueueingAreSkipped) {
    // The queue uses its pointers as they are only while no object is released: each object here
    // goes after being queued, before the awakening or during it, and is then not awakened.
    EnsureSerializationTestClasses();
    struct Case {
        const char* what;
        bool destroyBefore;   // destroyed between queueing and awakening
        bool destroyByAwake;  // destroyed by the awake call of an object before it
    } cases[] = {{"before", true, false}, {"by an awake", false, true}, {"both", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AwakeLog().clear();
        TestNode* last = MakeTestNode(1);  // run-time IDs count down: the last made awakens first
        TestNode* doomedByAwake = MakeTestNode(2);
        TestNode* doomedBefore = MakeTestNode(3);
        TestNode* first = MakeTestNode(4);
        // The IDs are kept because these two objects may be gone when the expected order is built.
        const int32_t doomedByAwakeID = doomedByAwake->GetInstanceID();
        const int32_t doomedBeforeID = doomedBefore->GetInstanceID();
        // This node awakens first, so the one it destroys is still waiting in the queue at that
        // moment.
        if (c.destroyByAwake) first->m_DestroyOnAwake = doomedByAwakeID;
        AwakeAfterLoadQueue queue(MemoryLabel::Serialization);
        // Added in the reverse of the awakening order, so the result depends on the sort and not
        // on insertion.
        for (TestNode* node : {last, doomedByAwake, doomedBefore, first}) queue.AddRegistered(*node);
        if (c.destroyBefore) DestroySingleObject(doomedBefore);
        queue.AwakeAllSortedByID(4);
        std::vector<int32_t> order;
        for (const AwakeRecord& record : AwakeLog()) order.push_back(record.instanceID);
        // In the first case the order is first, doomedByAwake, last; when both are destroyed it is
        // first, last.
        std::vector<int32_t> expected{first->GetInstanceID()};
        if (!c.destroyBefore) expected.push_back(doomedBeforeID);
        if (!c.destroyByAwake) expected.push_back(doomedByAwakeID);
        expected.push_back(last->GetInstanceID());
        EXPECT_EQ(order, expected);
        // Destroys by ID because some of the four are already gone, and their pointers must not be
        // used.
        for (int32_t id : {last->GetInstanceID(), doomedByAwakeID, doomedBeforeID, first->GetInstanceID()})
            DestroyObjectByInstanceID(id);
    }
}

TEST(AwakeAfterLoadQueueTest, PublishesUnregisteredObjectsInOneStep) {
    EnsureSerializationTestClasses();
    Morva::Object* object =
        CreateObjectOfClass(TestNode::kClassID, 77770, MemoryLabel::BaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(object, nullptr);
    // An object created with the non-main-thread flag is not found by its ID until the queue
    // registers it.
    EXPECT_EQ(FindObjectFromInstanceID(77770), nullptr);
    AwakeAfterLoadQueue queue(MemoryLabel::Serialization);
    queue.Add(*object);
    queue.RegisterAllInstanceIDs();
    EXPECT_EQ(FindObjectFromInstanceID(77770), object);
    DestroySingleObject(object);
}

TEST(ObjectCopyTest, CopiesSerializedStateAndRefusesOtherClasses) {
    TestNode* source = MakeTestNode(4);
    source->m_Numbers = {5, 6};
    source->SetName("source");
    TestNode* destination = MakeTestNode(0);
    AwakeLog().clear();
    EXPECT_TRUE(CopySerializedObject(*source, *destination));
    EXPECT_EQ(destination->m_Value, 4);
    EXPECT_EQ(destination->m_Numbers, source->m_Numbers);
    EXPECT_STREQ(destination->GetName(), "source");
    // Only the destination awakens, and it does so once, with mode 4.
    ASSERT_EQ(AwakeLog().size(), 1u);
    EXPECT_EQ(AwakeLog()[0].mode, 4);

    // Copying needs two objects of the same class; with a node and a component it returns false
    // and logs one message.
    TestComponent* other = CreateObject<TestComponent>();
    CapturedLog log;
    destination->m_Value = 1;
    EXPECT_FALSE(CopySerializedObject(*source, *other));
    EXPECT_EQ(log.Count("Source and Destination Types do not match"), 1u);

    // Starts with more content than the object needs, to show that the write replaces it instead
    // of appending and gives back the spare capacity.
    std::vector<uint8_t> buffer(1000, 1);
    WriteObjectToBuffer(*source, buffer, 0);
    std::vector<uint8_t> expected;
    WriteObjectToVector(*source, expected, 0);
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(buffer.capacity(), buffer.size());
    DestroySingleObject(source);
    DestroySingleObject(destination);
    DestroySingleObject(other);
}

// Node a refers to b, and b back to a and on to c, so the walk must stop at IDs it has already
// collected. The starting object is in the result. The ID without an object is left out, and so is
// d, which only a weak reference reaches.
TEST(ObjectCopyTest, CollectsFollowedReferencesOnceAndNotWeakOnes) {
    TestNode* a = MakeTestNode(1);
    TestNode* b = MakeTestNode(2);
    TestNode* c = MakeTestNode(3);
    TestNode* d = MakeTestNode(4);
    a->m_Strong = PPtr<Morva::Object>(b);
    b->m_Children = {PPtr<Morva::Object>(a), PPtr<Morva::Object>(c), PPtr<Morva::Object>(-999999)};
    c->m_Weak = PPtr<Morva::Object>(d);
    std::set<int32_t> ids;
    CollectReferencedIDs(*a, ids);
    EXPECT_EQ(ids, (std::set<int32_t>{a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID()}));
    for (TestNode* node : {a, b, c, d}) DestroySingleObject(node);
}

// A blob structure: one int and one offset pointer to another of the same kind.
struct Link {
    int32_t value;
    const Link* next;
};

// Opens a block of its own only when a push is pending, as it is after a pointer was announced;
// otherwise the fields would go into the caller's block. The block takes 8 bytes plus the pointer,
// so 12 or 16. The next link is written straight after its pointer so that its block becomes that
// pointer's target. The chain must end in null, since the recursion has no other stop.
void TransferLink(BlobWriter& writer, const Link& link) {
    bool push = writer.IsPushPending();
    if (push) writer.Push(8 + writer.OffsetPtrSize(), &link, 16);
    writer.Transfer(link.value);
    writer.Transfer(int32_t(0));  // keeps the pointer 8-byte aligned in every layout
    writer.TransferOffsetPtr(link.next != nullptr, 8);
    if (link.next != nullptr) TransferLink(writer, *link.next);
    if (push) writer.Pop();
}

TEST(BlobWriterTest, LaysOutOffsetPointersForTheTarget) {
    struct Root {
        const Link* link;
    };
    {
        std::vector<uint8_t> blob;
        BlobWriter writer(blob, 0, -2);
        Root root{nullptr};
        writer.Push(writer.OffsetPtrSize(), &root, 16);
        writer.TransferOffsetPtr(false, 8);
        writer.Pop();
        // The null pointer is stored as zero, and the block is filled up to its alignment of 16.
        EXPECT_EQ(blob, std::vector<uint8_t>(16, 0));
    }
    {
        // A pointer at 24 whose target lands at 48 holds 24.
        std::vector<uint8_t> blob;
        BlobWriter writer(blob, 0, 19);
        Link target{7, nullptr};
        // The size covers what is written straight into the block: 24 bytes of ints, an 8-byte
        // pointer and two 8-byte integers.
        writer.Push(48, nullptr, 16);
        for (int i = 0; i < 6; ++i) writer.Transfer(int32_t(i));
        writer.TransferOffsetPtr(true, 16);
        writer.Transfer(int64_t(0));
        writer.Transfer(int64_t(0));
        TransferLink(writer, target);
        writer.Pop();
        int64_t offset;
        std::memcpy(&offset, &blob[24], 8);
        // Offsets count from the pointer's own position, not from the start of the blob: 48 - 24 =
        // 24.
        EXPECT_EQ(offset, 24);
        int32_t value;
        std::memcpy(&value, &blob[48], 4);
        EXPECT_EQ(value, 7);
    }
    {
        // Swapped 32-bit target: the offset 24 is stored big-endian.
        std::vector<uint8_t> blob;
        BlobWriter writer(blob, kSwapEndianess, 9);
        EXPECT_FALSE(writer.Uses64BitOffsets());
        writer.Push(24, nullptr, 16);
        writer.Transfer(int64_t(0));
        // The pointer sits at byte 8. The 24-byte block is filled up to 32, where the next block
        // starts, so the offset is 32 - 8 = 24. The target is pushed after the pop here, so a
        // pending pointer outlives its own block.
        writer.TransferOffsetPtr(true, 16);
        writer.Pop();
        writer.Push(4, nullptr, 16);
        writer.Pop();
        EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 8, blob.begin() + 12), (std::vector<uint8_t>{0, 0, 0, 24}));
    }
    {
        // Equal data behind two pointers is written twice.
        std::vector<uint8_t> blob;
        BlobWriter writer(blob, 0, -2);
        Link shared{5, nullptr};
        Link second{1, &shared};
        Link first{0, &shared};
        (void)second;
        writer.Push(2 * writer.OffsetPtrSize(), nullptr, 16);
        writer.TransferOffsetPtr(true, 8);
        TransferLink(writer, first);
        // TransferLink has closed its blocks by now, so this pointer goes into the root block next
        // to the first one.
        writer.TransferOffsetPtr(true, 8);
        TransferLink(writer, shared);
        writer.Pop();
        size_t fives = 0;
        // Blocks and fields lie on multiples of four, so an offset cannot be 5 and be counted by
        // mistake.
        for (size_t i = 0; i + 4 <= blob.size(); i += 4) {
            int32_t v;
            std::memcpy(&v, &blob[i], 4);
            if (v == 5) ++fives;
        }
        EXPECT_EQ(fives, 2u);
    }
}

TEST(AllowNameConversionTableTest, KeepsEachRenameOnce) {
    CreateAllowNameConversionTable();
    RegisterEngineFieldRenames();
    RegisterAllowNameConversion("Camera", "is ortho graphic", "orthographic");
    // Lookup goes from the class and the current field name to the set of older names, and this
    // set holds a single name after the registration above.
    const auto* names = FindAllowedNameConversions("Camera", "orthographic");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->size(), 1u);
    const auto* skinned = FindAllowedNameConversions("SkinnedMeshRenderer", "m_Mesh");
    ASSERT_NE(skinned, nullptr);
    EXPECT_EQ(skinned->count("m_LodMesh"), 1u);
    EXPECT_EQ(FindAllowedNameConversions("Camera", "m_Other"), nullptr);
    // Adding renames for a further class and field to the engine's list changes this count.
    EXPECT_EQ(GetAllowNameConversionTable()->size(), 22u);
    DestroyAllowNameConversionTable();
    // Without a table a lookup finds nothing and returns null.
    EXPECT_EQ(FindAllowedNameConversions("Camera", "orthographic"), nullptr);
}

}  // namespace
