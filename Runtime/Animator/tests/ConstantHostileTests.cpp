/*
 * Feeds damaged controllers and avatars to the loader and checks how far each one gets. A test
 * builds an asset from a table, spoils either its written bytes or its constant before writing,
 * and reads it back. A stream that cannot be read gives no object at all; one that reads but holds
 * bad indices gives an object whose GetAsset is null. GetStoredConstant still returns such a
 * constant, and the tests also use it to reach the data they damage. The rest covers failed
 * allocations, repair of a human index table, node lookup and clip references.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/CacheReaderBase.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace testsupport;

// A consistent controller: states 0 and 1, one machine, one layer, one motion set with blend nodes
// 0 to 2. The out-of-range values below are chosen against these counts, so growing this table can
// turn a bad index into a good one.
ControllerTable HostileBaseTable() {
    ControllerTable table;
    table.parameters = {{"Speed", kinetra::kFloatType, 1}, {"Go", kinetra::kBoolType, 0}};
    StateRow a;
    a.name = "A";
    BlendNodeRow root;
    root.parameter = "Speed";
    root.children = {1, 2};
    root.thresholds = {0, 1};
    BlendNodeRow one, two;
    one.clip = "one";
    two.clip = "two";
    a.motionSets = {{root, one, two}};
    TransitionRow go;
    go.destination = 1;
    go.conditions = {{1, "Go", 0, 0}};
    a.transitions = {go};
    StateRow b;
    b.name = "B";
    StateMachineRow machine;
    machine.states = {a, b};
    table.machines = {machine};
    table.layers = {LayerRow{}};
    return table;
}

// Parents are listed before their children, as a consistent skeleton needs. The human skeleton has
// a fourth node, Chest, that the avatar skeleton lacks, which the repair test depends on.
AvatarTable HostileAvatarTable() {
    AvatarTable table;
    table.skeleton = {{"Root", -1}, {"Hips", 0}, {"Spine", 1}};
    table.human = true;
    table.humanSkeleton = {{"Root", -1}, {"Hips", 0}, {"Spine", 1}, {"Chest", 2}};
    table.humanBones = {{0, 1}};
    return table;
}

class AnimationConstantHostileTest : public ::testing::Test {
  protected:
    void SetUp() override { StartAnimationEngine(); }
};

TEST_F(AnimationConstantHostileTest, TruncatedStreamsLoadNoConstantAtAll) {
    AnimatorController* controller = MakeController(HostileBaseTable(), "");
    std::vector<uint8_t> bytes = WriteAsset(*controller);
    DestroySingleObject(controller);
    // Cuts at every 4 bytes, from an empty stream to the last step short of the whole. EXPECT lets
    // the loop go on after a failure, so an object that did load is released.
    for (size_t size = 0; size < bytes.size(); size += 4) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
        AnimatorController* read = ReadController(cut);
        EXPECT_EQ(read, nullptr) << "truncated at " << size;
        if (read != nullptr) DestroySingleObject(read);
    }
    Avatar* avatar = MakeAvatar(HostileAvatarTable(), "");
    bytes = WriteAsset(*avatar);
    DestroySingleObject(avatar);
    for (size_t size = 0; size < bytes.size(); size += 4) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + size);
        Avatar* read = ReadAvatar(cut);
        EXPECT_EQ(read, nullptr) << "truncated at " << size;
        if (read != nullptr) DestroySingleObject(read);
    }
}

TEST_F(AnimationConstantHostileTest, HugeAndDisagreeingCountsFailTheReadBeforeAllocating) {
    AnimatorController* controller = MakeController(HostileBaseTable(), "");
    std::vector<uint8_t> bytes = WriteAsset(*controller);
    DestroySingleObject(controller);
    // Empty name, size hint, then the layer count.
    for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x40000000u, 1000u}) {
        std::vector<uint8_t> patched = bytes;
        // The name length takes bytes 0 to 3 and the size hint 4 to 7, which puts the layer count
        // at byte 8. 0x40000000 elements of 4 bytes come to 2^32, which is 0 in 32-bit arithmetic;
        // 1000 is an ordinary number that the stream still cannot fill.
        std::memcpy(&patched[8], &count, 4);
        AnimatorController* read = ReadController(patched);
        EXPECT_EQ(read, nullptr) << count;
        if (read != nullptr) DestroySingleObject(read);
    }

    // A skeleton whose ID array disagrees with its node array's count.
    Avatar* avatar = MakeAvatar(HostileAvatarTable(), "");
    bytes = WriteAsset(*avatar);
    DestroySingleObject(avatar);
    uint32_t nodes;
    std::memcpy(&nodes, &bytes[8], 4);  // empty name, size hint
    ASSERT_EQ(nodes, 3u);
    uint32_t fewer = 2;
    // The node count is at byte 8 and the 3 nodes of 8 bytes start at 12, so the ID count is at 12
    // + 24 = 36. The assert above guards this layout.
    std::memcpy(&bytes[12 + 8 * nodes], &fewer, 4);
    EXPECT_EQ(ReadAvatar(bytes), nullptr);
}

struct InconsistencyCase {
    const char* name;
    std::function<void(kinetra::ControllerConstant&)> damage;
};

TEST_F(AnimationConstantHostileTest, OutOfRangeIndicesLoadButNeverBind) {
    // A destination of 7 and a child of 9 are far out; default state 2 is just past the two
    // states. Child 0 under node 0 is within range but names the node itself, and a walk down the
    // tree would never end, so children must come after their parent.
    const InconsistencyCase cases[] = {
        {"transition destination",
         [](kinetra::ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 7;
         }},
        {"default state", [](kinetra::ControllerConstant& c) { c.m_StateMachineArray[0]->m_DefaultState = 2; }},
        {"layer state machine", [](kinetra::ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 3; }},
        {"motion set", [](kinetra::ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineMotionSetIndex = 1; }},
        {"blend child",
         [](kinetra::ControllerConstant& c) {
             c.m_StateMachineArray[0]
                 ->m_StateConstantArray[0]
                 ->m_BlendTreeConstantArray[0]
                 ->m_NodeArray[0]
                 ->m_ChildIndices[1] = 9;
         }},
        {"blend child before its parent",
         [](kinetra::ControllerConstant& c) {
             c.m_StateMachineArray[0]
                 ->m_StateConstantArray[0]
                 ->m_BlendTreeConstantArray[0]
                 ->m_NodeArray[0]
                 ->m_ChildIndices[0] = 0;
         }},
        {"blend tree index",
         [](kinetra::ControllerConstant& c) {
             c.m_StateMachineArray[0]->m_StateConstantArray[0]->m_BlendTreeConstantIndexArray[0] = 4;
         }},
        {"value index", [](kinetra::ControllerConstant& c) { c.m_Values->m_ValueArray[1].m_Index = 5; }},
    };
    for (const InconsistencyCase& entry : cases) {
        AnimatorController* controller = MakeController(HostileBaseTable(), "");
        ASSERT_NE(controller->GetAsset(), nullptr);
        // The accessor gives a const view; the cast changes the live constant, and WriteAsset then
        // writes a well-formed stream with one wrong index in it.
        entry.damage(const_cast<kinetra::ControllerConstant&>(*controller->GetStoredConstant()));
        std::vector<uint8_t> bytes = WriteAsset(*controller);
        DestroySingleObject(controller);
        AnimatorController* read = ReadController(bytes);
        ASSERT_NE(read, nullptr) << entry.name;
        EXPECT_NE(read->GetStoredConstant(), nullptr) << entry.name;
        EXPECT_FALSE(read->IsConstantConsistent()) << entry.name;
        EXPECT_EQ(read->GetAsset(), nullptr) << entry.name;
        DestroySingleObject(read);
    }

    // Some values are in range and still wrong: node 1 with parent 2 breaks the rule that parents
    // come first. Human skeleton index 3 is just past the three avatar nodes, 0 to 2.
    const std::pair<const char*, std::function<void(kinetra::AvatarConstant&)>> avatarCases[] = {
        {"parent after child", [](kinetra::AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[1].m_ParentId = 2; }},
        {"axes", [](kinetra::AvatarConstant& c) { c.m_AvatarSkeleton->m_Node[1].m_AxesId = 0; }},
        {"human bone", [](kinetra::AvatarConstant& c) { c.m_Human->m_HumanBoneIndex[3] = 99; }},
        {"root motion bone", [](kinetra::AvatarConstant& c) { c.m_RootMotionBoneIndex = 40; }},
        {"human skeleton index", [](kinetra::AvatarConstant& c) { c.m_HumanSkeletonIndexArray[0] = 3; }},
        {"hand bone", [](kinetra::AvatarConstant& c) { c.m_Human->m_LeftHand->m_HandBoneIndex[2] = 4; }},
    };
    for (const auto& entry : avatarCases) {
        Avatar* avatar = MakeAvatar(HostileAvatarTable(), "");
        ASSERT_NE(avatar->GetAsset(), nullptr);
        entry.second(const_cast<kinetra::AvatarConstant&>(*avatar->GetStoredConstant()));
        std::vector<uint8_t> bytes = WriteAsset(*avatar);
        DestroySingleObject(avatar);
        Avatar* read = ReadAvatar(bytes);
        ASSERT_NE(read, nullptr) << entry.first;
        EXPECT_EQ(read->GetAsset(), nullptr) << entry.first;
        EXPECT_FALSE(read->IsHuman()) << entry.first;
        DestroySingleObject(read);
    }
}

// Triggers share the booleans' section: a trigger after two bools (index 2 of three) is consistent, as the animator
// reads it; an index past the shared section is not.
TEST_F(AnimationConstantHostileTest, TriggersIndexTheSectionTheyShareWithBooleans) {
    ControllerTable table = HostileBaseTable();
    table.parameters.push_back({"Held", kinetra::kBoolType, 0});
    table.parameters.push_back({"Tap", kinetra::kTriggerType, 0});
    AnimatorController* controller = MakeController(table, "");
    EXPECT_TRUE(controller->IsConstantConsistent());
    ASSERT_NE(controller->GetAsset(), nullptr);
    // Value 3 is Tap, after Speed, Go and Held. Its index counts within the shared section: Go 0,
    // Held 1, Tap 2, so 3 is the first index past it.
    const kinetra::ValueConstant& tap = controller->GetAsset()->m_Values->m_ValueArray[3];
    ASSERT_EQ(tap.m_Type, uint32_t(kinetra::kTriggerType));
    EXPECT_EQ(tap.m_Index, 2u);
    const_cast<kinetra::ValueConstant&>(tap).m_Index = 3;
    std::vector<uint8_t> bytes = WriteAsset(*controller);
    DestroySingleObject(controller);
    AnimatorController* read = ReadController(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsConstantConsistent());
    DestroySingleObject(read);
}

// An allocator that gives a fixed number of allocations and then fails.
class RationedAllocator : public kinetra::memory::Allocator {
  public:
    explicit RationedAllocator(int ration) : m_Ration(ration), m_Blocks(64) {}
    void* Allocate(size_t size, size_t alignment) override {
        // Tests before it decrements: a ration of 2 serves two calls and fails from the third on.
        // Failed calls are not counted in used.
        if (m_Ration-- <= 0) return nullptr;
        ++used;
        return m_Blocks.Allocate(size, alignment);
    }
    int used = 0;
    void Deallocate(void*) override {}

  private:
    int m_Ration;
    kinetra::memory::ChainedAllocator m_Blocks;
};

TEST_F(AnimationConstantHostileTest, AFailedAllocationFailsTheWholeRead) {
    AnimatorController* controller = MakeController(HostileBaseTable(), "");
    kinetra::ControllerConstant& constant = const_cast<kinetra::ControllerConstant&>(*controller->GetAsset());
    std::vector<uint8_t> bytes;
    {
        // Written by hand rather than with WriteAsset, so that the stream holds the bare constant
        // and the read below can choose its allocator. The bytes are used only after
        // CompleteWriting.
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer;
        transfer.SetWriter(writer);
        transfer.SetAllocator(&controller->GetBlobAllocator());
        transfer.Transfer(constant, "m_Controller");
        writer.CompleteWriting();
    }
    DestroySingleObject(controller);
    // The read with memory enough, then with every smaller ration: each of those fails as a whole.
    auto readWith = [&bytes](RationedAllocator& allocator) {
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        BinaryReadTransfer transfer;
        transfer.SetReader(reader);
        transfer.SetAllocator(&allocator);
        kinetra::ControllerConstant read;
        transfer.Transfer(read, "m_Controller");
        // A failed allocation shows up as the reader being out of bounds, the same state as a
        // short stream, and is noted before End closes the reader.
        bool failed = reader.IsOutOfBounds();
        reader.End();
        return !failed;
    };
    RationedAllocator plenty(1 << 20);
    ASSERT_TRUE(readWith(plenty));
    ASSERT_GT(plenty.used, 10);
    // used is the number of allocations a full read needs, so with N of them the rations 0 to N -
    // 1 make each one fail in turn, from the first to the last.
    for (int ration = 0; ration < plenty.used; ++ration) {
        RationedAllocator allocator(ration);
        EXPECT_FALSE(readWith(allocator)) << "ration " << ration;
    }
}

TEST_F(AnimationConstantHostileTest, AvatarRepairsAShortHumanIndexTableByNodeID) {
    AvatarTable table = HostileAvatarTable();
    table.fillHumanIndexArray = false;
    Avatar* avatar = MakeAvatar(table, "");
    EXPECT_EQ(avatar->GetAsset(), nullptr);  // not yet repaired
    std::vector<uint8_t> bytes = WriteAsset(*avatar);
    DestroySingleObject(avatar);
    Avatar* read = ReadAvatar(bytes);
    ASSERT_NE(read, nullptr);
    read->CheckConsistency();
    ASSERT_NE(read->GetAsset(), nullptr);
    const kinetra::AvatarConstant& constant = *read->GetAsset();
    // One entry per human node after the repair. Root, Hips and Spine find avatar nodes 0 to 2; -1
    // for Chest is an accepted entry, since GetAsset still returns the constant.
    ASSERT_EQ(constant.m_HumanSkeletonIndexCount, 4u);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[0], 0);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[1], 1);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[2], 2);
    EXPECT_EQ(constant.m_HumanSkeletonIndexArray[3], -1);  // "Hips/Spine/Chest" is not an avatar node
    EXPECT_TRUE(read->IsHuman());
    DestroySingleObject(read);
}

TEST_F(AnimationConstantHostileTest, DuplicateNodeIDsFindTheLowerIndex) {
    AvatarTable table;
    // Both A nodes hang under Root and so share one path and one ID; the lookup settles on node 1,
    // not 2.
    table.skeleton = {{"Root", -1}, {"A", 0}, {"A", 0}};
    Avatar* avatar = MakeAvatar(table, "");
    EXPECT_EQ(kinetra::FindSkeletonNodeIndex(avatar->GetAsset()->m_AvatarSkeleton.Get(), NameID("A")), 1);
    kinetra::Skeleton empty;
    EXPECT_EQ(kinetra::FindSkeletonNodeIndex(&empty, NameID("A")), -1);
    DestroySingleObject(avatar);
}

TEST_F(AnimationConstantHostileTest, ControllersLinkOnlyTheClipsThatResolve) {
    // Motion is the abstract base every clip derives from.
    EXPECT_EQ(CreateObjectOfClass(207, 0, MemoryLabel::BaseObject, 0), nullptr);
    EXPECT_TRUE(IsDerivedFrom(74, 207));
    AnimatorController* controller = MakeController(HostileBaseTable(), "");
    Avatar* notAClip = MakeEmptyAvatar();
    // Three references that do not lead to a clip: the null ID, an ID expected to name no object,
    // and a live object of another class. The avatar has to stay alive until the dependencies are
    // updated.
    controller->SetAnimationClips({{0}, {123456}, {notAClip->GetInstanceID()}});
    controller->UpdateClipDependencies();
    EXPECT_EQ(controller->GetDependencyList().GetCount(), 0u);
    DestroySingleObject(notAClip);
    DestroySingleObject(controller);
}

}  // namespace
