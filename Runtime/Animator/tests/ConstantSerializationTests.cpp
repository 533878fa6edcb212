/*
 * Checks the stored form of avatars and animator controllers by writing assets to bytes, reading
 * bytes back and comparing the results. Plain expected streams are put together word by word with
 * StreamWords, while richer assets start as tables of rows that the builder turns into constants.
 * The fixture starts the engine before each test, and the tests make and destroy their own
 * objects. Beyond round trips, the tests cover relocated blobs, type trees, older layouts, wrong
 * size hints and the passing on of clip changes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/ConstantTransfer.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace testsupport;

// Little-endian stream words, written the way the binary transfers lay them out.
struct StreamWords {
    // Grows by four bytes for each word. Nothing pads it, so a caller of Bytes has to supply the
    // alignment itself, as in U(1) followed by Bytes({'a', 0, 0, 0}) for a string of one
    // character.
    std::vector<uint8_t> bytes;
    StreamWords& U(uint32_t v) {
        uint8_t b[4];
        // The copy takes the host's byte order, so the words come out little-endian only on a
        // little-endian host.
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
        return *this;
    }
    StreamWords& I(int32_t v) { return U(uint32_t(v)); }
    StreamWords& F(float v) {
        // The bit pattern is copied, not the number: 0.5f has to reach the stream as 0x3F000000,
        // while a conversion to uint32_t would make it 0.
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return U(w);
    }
    StreamWords& Repeat(int count, int32_t v) {
        for (int i = 0; i < count; ++i) I(v);
        return *this;
    }
    // Twelve floats, 48 bytes: t is (0, 0, 0, 0), q is (0, 0, 0, 1) and s is (1, 1, 1, 1).
    StreamWords& Identity() { return F(0).F(0).F(0).F(0).F(0).F(0).F(0).F(1).F(1).F(1).F(1).F(1); }
    StreamWords& Bytes(std::initializer_list<uint8_t> list) {
        bytes.insert(bytes.end(), list);
        return *this;
    }
};

// The default human as written: hands and the three 24-entry tables with their full counts.
StreamWords& DefaultHuman(StreamWords& w, int boneIndexCount = 24) {
    // The calls have to follow the order in which the fields are written. An array is its count
    // followed by its entries, so an empty one is a single zero word. Only the bone index table
    // follows boneIndexCount; the mass table and the last table stay at 24.
    w.Identity();
    w.U(0).U(0).U(0);        // m_Skeleton: nodes, IDs, axes
    w.U(0);                  // m_SkeletonPose
    w.U(15).Repeat(15, -1);  // m_LeftHand
    w.U(15).Repeat(15, -1);  // m_RightHand
    w.U(0).U(0);             // handles, colliders
    w.U(uint32_t(boneIndexCount)).Repeat(boneIndexCount, -1);
    const float* masses = kinetra::GetDefaultHumanBoneMasses();
    w.U(24);
    for (int i = 0; i < 24; ++i) w.F(masses[i]);
    w.U(24).Repeat(24, -1);
    w.F(1).F(0.5f).F(0.5f).F(0.5f).F(0.5f).F(0.05f).F(0.05f).F(0);
    w.Bytes({0, 0, 0, 0});  // the two hand flags, then the record's alignment
    return w;
}

// The name table's count has to stay the last word, because the duplicate ID test cuts off the
// final four bytes and appends a table of its own.
StreamWords FactoryAvatarBytes(int boneIndexCount = 24) {
    StreamWords w;
    w.U(0);                           // m_Name ""
    w.U(0);                           // m_AvatarSize
    w.U(0).U(0).U(0);                 // m_AvatarSkeleton
    w.U(0);                           // m_AvatarSkeletonPose
    w.U(0);                           // m_DefaultPose
    w.U(0);                           // m_SkeletonNameIDArray
    DefaultHuman(w, boneIndexCount);  // m_Human
    w.U(0).U(0);                      // human skeleton index arrays
    w.I(-1);                          // m_RootMotionBoneIndex
    w.Identity();                     // m_RootMotionBoneX
    w.U(0).U(0).U(0);                 // m_RootMotionSkeleton
    w.U(0);                           // m_RootMotionSkeletonPose
    w.U(0);                           // m_RootMotionSkeletonIndexArray
    w.U(0);                           // m_TOS
    return w;
}

// Rows refer to each other by position: a transition's destination is an index into
// machine.states, so 1 is Move and 2 is Strafe. The rows are copied when they are put into a list,
// so each one has to be complete before that.
ControllerTable TwoLayerTable() {
    ControllerTable table;
    table.parameters = {{"Speed", kinetra::kFloatType, 0.5f},
                        {"Jump", kinetra::kTriggerType, 0},
                        {"Grounded", kinetra::kBoolType, 1},
                        {"Mode", kinetra::kIntType, 3}};
    StateRow idle;
    idle.name = "Idle";
    idle.loop = true;
    idle.tag = "Calm";
    idle.motionSets = {{BlendNodeRow{}}};
    idle.motionSets[0][0].clip = "idle";
    TransitionRow toMove;
    toMove.destination = 1;
    toMove.conditions = {{3, "Speed", 0.1f, 0}, {2, "Grounded", 0, 0}};
    toMove.name = "Idle -> Move";
    idle.transitions = {toMove};
    StateRow move;
    move.name = "Move";
    BlendNodeRow root;
    root.parameter = "Speed";
    // Children are positions in the same motion set, where root itself is entry 0, so 1, 2 and 3
    // are walk, jog and run. Thresholds pair with the children by order: walk at 0, jog at 0.5,
    // run at 1.
    root.children = {1, 2, 3};
    root.thresholds = {0, 0.5f, 1};
    BlendNodeRow walk, jog, run;
    walk.clip = "walk";
    jog.clip = "jog";
    run.clip = "run";
    move.motionSets = {{root, walk, jog, run}};
    StateRow strafe;
    strafe.name = "Strafe";
    BlendNodeRow plane;
    plane.type = kinetra::kFreeformCartesian2D;
    plane.parameter = "Speed";
    plane.parameterY = "Speed";
    plane.children = {1, 2};
    plane.positions = {Vector2f(0, 1), Vector2f(1, 0)};
    BlendNodeRow left, right;
    left.clip = "left";
    right.clip = "right";
    strafe.motionSets = {{plane, left, right}};
    StateMachineRow machine;
    machine.states = {idle, move, strafe};
    TransitionRow jump;
    jump.destination = 2;
    jump.conditions = {{1, "Jump", 0, 0}};
    machine.anyState = {jump};
    table.machines = {machine};
    LayerRow base;
    LayerRow upper;
    upper.weight = 0.5f;
    upper.blendingMode = 1;
    upper.mask = {{"Hips/Spine", 1.0f}};
    table.layers = {base, upper};
    return table;
}

// The second number of a skeleton row is its parent's index. The human skeleton leaves out Tail,
// so it has four nodes against the avatar's five. Each humanBones pair is a human bone followed by
// its node in humanSkeleton: bone 7 sits at node 2, Spine.
AvatarTable HumanTable() {
    AvatarTable table;
    table.skeleton = {{"Root", -1}, {"Hips", 0}, {"Spine", 1}, {"Head", 2}, {"Tail", 1}};
    table.pose.resize(5);
    table.pose[1].t = kinetra::float4(0, 1, 0, 0);
    table.human = true;
    table.humanSkeleton = {{"Root", -1}, {"Hips", 0}, {"Spine", 1}, {"Head", 2}};
    table.humanBones = {{0, 1}, {7, 2}, {10, 3}};
    table.rootMotionBone = 1;
    return table;
}

class AnimationConstantSerializationTest : public ::testing::Test {
  protected:
    // Runs before each test, so the engine start has to bear being repeated within one process.
    void SetUp() override { StartAnimationEngine(); }
    template <class T>
    void Destroy(T* object) {
        if (object != nullptr) DestroySingleObject(object);
    }
};

TEST_F(AnimationConstantSerializationTest, FactoryMadeAssetsWriteTheirDefaultConstantsByteForByte) {
    Avatar* avatar = MakeEmptyAvatar();
    // These checks have to come before WriteAsset, since writing is what creates the default
    // constant.
    EXPECT_EQ(avatar->GetAsset(), nullptr);
    EXPECT_FALSE(avatar->IsHuman());
    std::vector<uint8_t> bytes = WriteAsset(*avatar);
    EXPECT_EQ(HexOf(bytes), HexOf(FactoryAvatarBytes().bytes));
    // Writing made the defaults and left them in the avatar's blob.
    ASSERT_NE(avatar->GetStoredConstant(), nullptr);
    EXPECT_FALSE(avatar->GetStoredConstant()->m_Human.IsNull());
    Destroy(avatar);

    AnimatorController* controller = MakeEmptyController();
    EXPECT_EQ(controller->GetAsset(), nullptr);
    // Name, size hint, layer and state machine counts, value constants, six default sections,
    // the name table and the clip list: all zero.
    EXPECT_EQ(HexOf(WriteAsset(*controller)), HexOf(std::vector<uint8_t>(13 * 4, 0)));
    Destroy(controller);
}

TEST_F(AnimationConstantSerializationTest, BuiltConstantsRoundTripByteForByte) {
    AnimatorController* controller = MakeController(TwoLayerTable(), "Locomotion");
    ASSERT_NE(controller->GetAsset(), nullptr) << "the builder makes consistent constants";
    controller->SetAnimationClips({{0}});
    std::vector<uint8_t> written = WriteAsset(*controller);
    AnimatorController* read = ReadController(written);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetAsset(), nullptr);
    // Equal bytes after a second write show that nothing was lost on reading. They can't show a
    // mistake that writing and reading share, which is why single fields are checked against the
    // table below.
    EXPECT_EQ(WriteAsset(*read), written);
    EXPECT_EQ(read->StringFromID(NameID("Speed")), "Speed");
    EXPECT_EQ(read->StringFromID(12345), "");
    const kinetra::ControllerConstant& constant = *read->GetAsset();
    EXPECT_EQ(constant.m_LayerCount, 2u);
    EXPECT_EQ(constant.m_LayerArray[1]->m_LayerBlendingMode, 1);
    EXPECT_EQ(constant.m_LayerArray[1]->m_SkeletonMask->m_Count, 1u);
    const kinetra::StateConstant& move = *constant.m_StateMachineArray[0]->m_StateConstantArray[1];
    // The root and its three clips make four nodes, and only the three clips count as leaves.
    EXPECT_EQ(move.m_BlendTreeConstantArray[0]->m_NodeCount, 4u);
    EXPECT_EQ(move.m_LeafInfoArray[0].m_Count, 3u);
    EXPECT_FLOAT_EQ(constant.m_DefaultValues->m_FloatValues[0], 0.5f);
    // Each value type has an array of its own. Mode is the fourth parameter but the first int, so
    // its 3 is at index 0, just as Speed's 0.5 is the first float.
    EXPECT_EQ(constant.m_DefaultValues->m_IntValues[0], 3);
    Destroy(read);
    Destroy(controller);

    Avatar* avatar = MakeAvatar(HumanTable(), "Hero");
    ASSERT_TRUE(avatar->IsHuman());
    std::vector<uint8_t> avatarBytes = WriteAsset(*avatar);
    Avatar* readAvatar = ReadAvatar(avatarBytes);
    ASSERT_NE(readAvatar, nullptr);
    EXPECT_TRUE(readAvatar->IsHuman());
    EXPECT_EQ(WriteAsset(*readAvatar), avatarBytes);
    const kinetra::Skeleton* skeleton = readAvatar->GetAsset()->m_AvatarSkeleton.Get();
    EXPECT_EQ(kinetra::FindSkeletonNodeIndex(skeleton, NameID("Hips/Spine")), 2);
    // A node is looked up by the ID of its path, and paths leave out the root's name. The root's
    // own path is therefore the empty string, and Spine under Hips is "Hips/Spine".
    EXPECT_EQ(kinetra::FindSkeletonNodeIndex(skeleton, NameID("")), 0);
    EXPECT_EQ(kinetra::FindSkeletonNodeIndex(skeleton, NameID("Nowhere")), -1);
    EXPECT_EQ(readAvatar->GetTOS().at(NameID("Hips/Spine/Head")), "Hips/Spine/Head");
    Destroy(readAvatar);
    Destroy(avatar);
}

TEST_F(AnimationConstantSerializationTest, BlobCopiesAreRelocatableCopiesOfTheConstant) {
    AnimatorController* controller = MakeController(TwoLayerTable());
    kinetra::ControllerConstant& original = const_cast<kinetra::ControllerConstant&>(*controller->GetAsset());
    std::vector<uint8_t> blob = BlobOfController(original);
    // The running system's layout is the records' own: the copy reads as the same constant.
    std::vector<uint8_t> moved(blob.size() + 16);
    // Moves up to the next 16-byte boundary. An address ending in 8 gives (16 - 8) % 16 = 8, and
    // the outer remainder turns 16 into 0 for an address already aligned. At most 15 bytes are
    // skipped, which the 16 extra bytes cover.
    uint8_t* start = moved.data() + (16 - reinterpret_cast<uintptr_t>(moved.data()) % 16) % 16;
    std::memcpy(start, blob.data(), blob.size());
    AnimatorController* copy = MakeEmptyController();
    // The name is part of the written stream, so without this the comparison would fail even for
    // equal constants.
    copy->SetName(controller->GetName());
    copy->SetControllerConstant(reinterpret_cast<kinetra::ControllerConstant*>(start), controller->GetTOS(), 0);
    ASSERT_NE(copy->GetAsset(), nullptr);
    EXPECT_EQ(WriteAsset(*copy), WriteAsset(*controller));
    // The constant lives in the local vector, so the controller has to let go of it before it is
    // destroyed.
    copy->SetControllerConstant(nullptr, {}, 0);
    Destroy(copy);

    // 32-bit offsets on another target shrink every pointer to 4 bytes.
    std::vector<uint8_t> narrow = BlobOfController(original, 9);
    // Only the sizes are compared, and the narrow blob is never read as a constant here. The check
    // counts on a host whose own offsets take more than 4 bytes.
    EXPECT_LT(narrow.size(), blob.size());
    Destroy(controller);
}

TEST_F(AnimationConstantSerializationTest, TypeTreesNameTheStoredTypes) {
    AnimatorController* controller = MakeEmptyController();
    TypeTree tree;
    GenerateTypeTree(*controller, tree, 0);
    EXPECT_EQ(tree.m_Type, "AnimatorController");
    EXPECT_EQ(tree.m_Version, 2);
    // The first "data" is the array's element, an offset pointer, and the second is the record it
    // points to. Arrays that hold their elements directly, such as m_ChildPositionArray below,
    // need only one.
    const TypeTree* layers = FindTypeTreeChildByPath(tree, "m_Controller.m_LayerArray.Array.data.data");
    ASSERT_NE(layers, nullptr);
    EXPECT_EQ(layers->m_Type, "LayerConstant");
    // The cast is part of the field's name in the tree, so the lookup has to spell it out.
    EXPECT_NE(FindTypeTreeChildByPath(*layers, "(int&)m_LayerBlendingMode"), nullptr);
    const TypeTree* node =
        FindTypeTreeChildByPath(tree,
                                "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data."
                                "m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Version, 2);
    // The type name is compared as stored: the 1D blend data carries this name in the tree, so
    // changing it changes the type tree.
    EXPECT_EQ(FindTypeTreeChildByPath(*node, "m_Blend1dData.data")->m_Type, "Blend2dDataConstant");
    EXPECT_EQ(FindTypeTreeChildByPath(*node, "m_Blend2dData.data.m_ChildPositionArray.Array.data")->m_Type, "Vector2f");
    const TypeTree* tos = FindTypeTreeChildByPath(tree, "m_TOS.Array.data");
    ASSERT_NE(tos, nullptr);
    EXPECT_EQ(tos->m_Type, "pair");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_AnimationClips.Array.data")->m_Type, "PPtr<AnimationClip>");
    Destroy(controller);

    Avatar* avatar = MakeEmptyAvatar();
    // The same tree is filled again, so every lookup in the controller's tree has to be done by
    // now.
    GenerateTypeTree(*avatar, tree, 0);
    const TypeTree* constant = FindTypeTreeChildByPath(tree, "m_Avatar");
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(constant->m_Version, 3);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Avatar.m_RootMotionBoneX.q.w")->m_Type, "float");
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Avatar.m_Human.data.m_HumanBoneIndex")->m_Type, "staticvector");
    Destroy(avatar);
}

TEST_F(AnimationConstantSerializationTest, StoredTablesKeepWhatOlderFilesRelyOn) {
    // A 30-entry human bone table keeps 24 entries and reads on after all 30.
    Avatar* avatar = ReadAvatar(FactoryAvatarBytes(30).bytes);
    ASSERT_NE(avatar, nullptr);
    ASSERT_NE(avatar->GetStoredConstant(), nullptr);
    EXPECT_EQ(avatar->GetStoredConstant()->m_RootMotionBoneIndex, -1);
    // Had reading stopped after 24 entries, the next word, a -1, would have been taken for the
    // count of the mass table. Writing back gives the normal 24-entry stream, so the extra six are
    // dropped for good.
    EXPECT_EQ(HexOf(WriteAsset(*avatar)), HexOf(FactoryAvatarBytes().bytes));
    Destroy(avatar);

    // Duplicate IDs in the name table: the first text wins.
    StreamWords tos = FactoryAvatarBytes();
    // Takes off the zero count of the empty name table. The new table has count 2, then twice the
    // ID 5 with a one-character text padded to four bytes.
    tos.bytes.resize(tos.bytes.size() - 4);
    tos.U(2).U(5).U(1).Bytes({'a', 0, 0, 0}).U(5).U(1).Bytes({'b', 0, 0, 0});
    avatar = ReadAvatar(tos.bytes);
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->GetTOS().size(), 1u);
    EXPECT_EQ(avatar->GetTOS().at(5), "a");
    Destroy(avatar);

    // Fields renamed since older files are found under their former names.
    CreateAllowNameConversionTable();
    RegisterEngineFieldRenames();
    // Each row holds the type, the field's present name and a former name that has to be among the
    // conversions found for it.
    const char* const renames[][3] = {{"AvatarConstant", "m_AvatarSkeleton", "m_Skeleton"},
                                      {"AvatarConstant", "m_AvatarSkeletonPose", "m_SkeletonPose"},
                                      {"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
                                      {"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                                      {"StateConstant", "m_PathID", "m_ID"}};
    for (const auto& rename : renames) {
        const auto* old = FindAllowedNameConversions(rename[0], rename[1]);
        ASSERT_NE(old, nullptr) << rename[1];
        EXPECT_EQ(old->count(rename[2]), 1u) << rename[1];
    }
}

TEST_F(AnimationConstantSerializationTest, WrongSizeHintsStillLoadTheWholeConstant) {
    // The empty name keeps the stream's start fixed: its length fills bytes 0 to 3 and the size
    // hint bytes 4 to 7. A longer name would move the hint away from the place overwritten below.
    AnimatorController* controller = MakeController(TwoLayerTable(), "");
    std::vector<uint8_t> written = WriteAsset(*controller);
    for (uint32_t hint : {0u, 64u, 1u << 20, 0xFFFFFFFFu}) {
        std::vector<uint8_t> bytes = written;
        std::memcpy(&bytes[4], &hint, 4);  // after the empty name
        AnimatorController* read = ReadController(bytes);
        ASSERT_NE(read, nullptr) << hint;
        ASSERT_NE(read->GetAsset(), nullptr) << hint;
        std::vector<uint8_t> again = WriteAsset(*read);
        // The comparison starts at byte 8, so the hint itself is left out and everything after it
        // has to match.
        EXPECT_EQ(std::vector<uint8_t>(again.begin() + 8, again.end()),
                  std::vector<uint8_t>(written.begin() + 8, written.end()));
        if (hint == 64) {
            // 64 bytes can't hold this constant, so the allocator has to add blocks while reading
            // instead of failing.
            EXPECT_GT(read->GetBlobAllocator().GetBlockCount(), 1u);
        }
        // An absurd hint reserves nothing beyond what the stream could fill.
        EXPECT_LT(read->GetBlobAllocator().GetReservedBytes(), size_t(1) << 21) << hint;
        Destroy(read);
    }
    Destroy(controller);
}

TEST_F(AnimationConstantSerializationTest, ControllersPassClipChangesOnToTheirUsers) {
    // A clip's "OnDidModifyMotion" reaches the controller, which tells its own users.
    EXPECT_TRUE(GetMessageHandlers().HasMessageCallback(AnimatorController::kClassID, kDidModifyMotion.messageID));
    EXPECT_FALSE(GetMessageHandlers().HasMessageCallback(Avatar::kClassID, kDidModifyMotion.messageID));
    EXPECT_TRUE(IsDerivedFrom(AnimatorController::kClassID, Morva::RuntimeAnimatorController::kClassID));
    AnimatorController* controller = MakeController(TwoLayerTable());
    MessageData data;
    EXPECT_TRUE(GetMessageHandlers().DispatchMessage(controller, AnimatorController::kClassID,
                                                     kDidModifyMotion.messageID, data));
    // Factory-made and never read: no constant, so no bindings are asked for on load.
    AnimatorController* empty = MakeEmptyController();
    empty->AwakeAfterLoad(0);
    EXPECT_EQ(empty->GetAnimationSetBindings(), nullptr);
    DestroySingleObject(empty);
    DestroySingleObject(controller);
}

}  // namespace
