// The generic binding cache, the animator's writes into other components' properties and the
// override controller's clip substitution.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorOverrideController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/kinetra/AnimationSet.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/ValueArrayOps.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

// Builds small clips and controllers in memory, binds them against a two-object scene and checks
// which component fields the animator ends up writing. PropertyBinding and LensTransformBinding
// describe curves, PropertyClip and CurveClip turn them into clips, and OneStateController wraps a
// clip for an animator on the root. Some tests call the binding cache directly; others assign a
// controller, call Update and read the camera's depth or the transform back. Clips and controllers
// are registered with Keep and outlive the scene they were bound to. Controllers refer to clips by
// instance ID, so a clip has to exist before its controller is made.
constexpr int kPropertyCameraClassID = 20;

// An empty path is stored as 0 instead of being hashed and stands for the object that carries the
// animator. The attribute is stored only as a hash, so it has to match the field's serialized name
// exactly, spaces included, as in "far clip plane". Class ID and custom type are narrowed to 16
// and 8 bits.
GenericBinding PropertyBinding(const char* path, const char* attribute, int classID, bool reference = false,
                               int customType = 0) {
    GenericBinding binding;
    binding.path = path[0] != 0 ? kinetra::HashName(path) : 0;
    binding.attribute = kinetra::HashName(attribute);
    binding.classID = uint16_t(classID);
    binding.isPPtrCurve = reference ? 1 : 0;
    binding.customType = uint8_t(customType);
    return binding;
}

// Each test gets a Root with a child Lens and a camera on both, so a binding that lands on the
// wrong object shows up as the wrong target pointer. The fixture keeps raw pointers: a test that
// destroys one of these components itself must not use its pointer afterwards.
class PropertyBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartAnimationEngine();
        // A function-local static runs its initializer once per process, so the null device is
        // installed by the first test and reused by the later ones. The comma expression only
        // gives the static a value to hold.
        static bool s_PropertyDevice = (InstallNullGfxDevice(), true);
        (void)s_PropertyDevice;
        root = Morva::CreateGameObjectWithTransform("Root");
        lens = Morva::CreateGameObjectWithTransform("Lens");
        lens->GetTransform()->SetParent(root->GetTransform(), false);
        std::string error;
        rootCamera = static_cast<Morva::Camera*>(AddComponentByName(*root, "Camera", &error));
        lensCamera = static_cast<Morva::Camera*>(AddComponentByName(*lens, "Camera", &error));
        ASSERT_NE(lensCamera, nullptr) << error;
    }
    void TearDown() override {
        // The scene goes before the assets, so the animator on the root is gone before the
        // controllers, clips and avatars it was bound to are destroyed.
        DestroyObjectImmediate(root, false);
        for (Morva::Object* object : assets) DestroyObjectImmediate(object, false);
    }
    template <class T>
    T* Keep(T* object) {
        // Registering an object here hands its destruction to TearDown. A test must not destroy a
        // kept object itself, or the list would hold a dangling pointer.
        assets.push_back(object);
        return object;
    }

    // A generic clip of two dense frames over one second: one curve per binding, from start to end.
    Morva::AnimationClip* PropertyClip(const char* name, const std::vector<GenericBinding>& bindings,
                                       const std::vector<float>& start, const std::vector<float>& end) {
        Morva::AnimationClip* clip = Keep(CreateObject<Morva::AnimationClip>());
        clip->SetName(name);
        clip->SetAnimationType(Morva::AnimationClip::kGeneric);
        uint32_t curves = 0;
        for (const GenericBinding& binding : bindings) {
            clip->GetBindingConstant().genericBindings.push_back(binding);
            // Counts floats, not bindings: a transform rotation (class 4, attribute 2) takes four
            // curves, the other transform attributes three, and a property of another class one. A
            // position, a rotation and a camera depth together would give 3 + 4 + 1 = 8.
            curves += binding.classID == 4 ? (binding.attribute == 2 ? 4 : 3) : 1;
        }
        // The muscle constant and its curve data come from the clip's own allocator, so they
        // belong to the clip and nothing here frees them.
        kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
        kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
        testsupport::ClipTable table;
        table.denseFrames = 2;
        table.denseCurves = curves;
        table.sampleRate = 1.0f;
        table.denseSamples = start;
        // Samples are stored frame by frame: all curves of the first frame, then all curves of the
        // second. Both vectors must therefore hold one value per curve. Position {0, 0, 0} to {4,
        // 0, 0} becomes 0, 0, 0, 4, 0, 0.
        table.denseSamples.insert(table.denseSamples.end(), end.begin(), end.end());
        muscle->m_Clip = testsupport::BuildClip(table, memory);
        // Two frames at one sample per second put the second frame at time 1, which is also where
        // the clip stops.
        muscle->m_StopTime = 1.0f;
        clip->SetMuscleClip(muscle, 1024);
        return clip;
    }

    // A generic clip of two dense frames over one second for the varying bindings, followed by the
    // constant curves of the constant bindings.
    Morva::AnimationClip* CurveClip(const char* name, const std::vector<GenericBinding>& varying,
                                    const std::vector<float>& start, const std::vector<float>& end,
                                    const std::vector<GenericBinding>& constant, const std::vector<float>& constants) {
        Morva::AnimationClip* clip = PropertyClip(name, varying, start, end);
        // Bindings claim curves in list order, and the constant curves follow the dense ones, so
        // the constant bindings have to be appended after the varying ones. In the wrong order a
        // rotation would read the floats meant for a position.
        for (const GenericBinding& binding : constant) clip->GetBindingConstant().genericBindings.push_back(binding);
        kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
        // PropertyClip has already set a muscle constant without constant curves; this second one
        // repeats its dense part, adds the constants and takes its place.
        kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
        testsupport::ClipTable table;
        table.denseFrames = 2;
        // The size of the start vector gives the dense curve count directly. With no varying
        // bindings it is 0, and the clip consists of constant curves alone.
        table.denseCurves = uint32_t(start.size());
        table.sampleRate = 1.0f;
        table.denseSamples = start;
        table.denseSamples.insert(table.denseSamples.end(), end.begin(), end.end());
        table.constants = constants;
        muscle->m_Clip = testsupport::BuildClip(table, memory);
        muscle->m_StopTime = 1.0f;
        clip->SetMuscleClip(muscle, 1024);
        return clip;
    }

    // One state playing one clip.
    AnimatorController* OneStateController(Morva::AnimationClip* clip) {
        // The "Play" in the leaf is a label in the table, not the clip's name: tests pass clips
        // called "Depth" or "Walk". The clip itself enters through the reference list set below.
        testsupport::ControllerTable table;
        testsupport::StateMachineRow machine;
        testsupport::StateRow state;
        state.name = "Play";
        testsupport::BlendNodeRow leaf;
        leaf.clip = "Play";
        state.motionSets = {{leaf}};
        machine.states = {state};
        table.machines = {machine};
        table.layers = {testsupport::LayerRow{}};
        AnimatorController* controller = Keep(testsupport::MakeController(table));
        controller->SetAnimationClips({AnimationClipReference{clip->GetInstanceID()}});
        // Has to follow SetAnimationClips, since the set is derived from the bindings of the clips
        // in that list.
        controller->RebuildAnimationSetBindings();
        return controller;
    }

    // The animator sits on the root, so binding paths are relative to it: "Lens" means the child
    // and "" the root itself. EXPECT is used because the ASSERT macros return without a value and
    // do not compile in a function that returns a pointer.
    Morva::Animator* AddAnimator() {
        std::string error;
        Morva::Animator* animator = static_cast<Morva::Animator*>(
            AddComponentByClassID(*root, Morva::Animator::kClassID, nullptr, nullptr, &error));
        EXPECT_NE(animator, nullptr) << error;
        return animator;
    }

    Morva::GameObject* root = nullptr;
    Morva::GameObject* lens = nullptr;
    Morva::Camera* rootCamera = nullptr;
    Morva::Camera* lensCamera = nullptr;
    std::vector<Morva::Object*> assets;
};

// The return value of WriteBoundFloat says whether the stored value changed, so writing 3.5 twice
// gives true and then false.
TEST(AnimationBindingValueTest, FloatAndBooleanWritesReportChanges) {
    float value = 2.0f;
    BoundProperty floatField;
    floatField.address = &value;
    floatField.kind = kBoundFloatField;
    EXPECT_TRUE(WriteBoundFloat(floatField, 3.5f));
    EXPECT_EQ(value, 3.5f);
    EXPECT_FALSE(WriteBoundFloat(floatField, 3.5f));
    EXPECT_EQ(ReadBoundFloat(floatField), 3.5f);

    uint8_t flag = 1;
    BoundProperty boolField;
    boolField.address = &flag;
    boolField.kind = kBoundBoolField;
    struct Row {
        float written;
        uint8_t stored;
        bool changed;
    };
    // The rows run in order against one flag that starts at 1, so each expected change depends on
    // the row before. A float counts as true by magnitude with a small tolerance: 0.0005 stores 0,
    // while -0.002 stores 1 despite its sign.
    const Row rows[] = {{1.0f, 1, false}, {0.0005f, 0, true}, {-0.002f, 1, true}, {0.0f, 0, true}, {0.0f, 0, false}};
    for (const Row& row : rows) {
        EXPECT_EQ(WriteBoundFloat(boolField, row.written), row.changed) << row.written;
        EXPECT_EQ(flag, row.stored) << row.written;
    }
    EXPECT_EQ(ReadBoundFloat(boolField), 0.0f);
    // A default property has no field behind it; the write must report no change and touch no
    // address.
    EXPECT_FALSE(WriteBoundFloat(BoundProperty(), 1.0f));
}

// BindFloat is handed the transform the path leads to. It returns the value type and fills in the
// property with the target component and the kind of write.
TEST_F(PropertyBindingTest, TheCacheBindsClassFieldsTheActiveStateAndNothingElse) {
    AnimationBindingCache cache;
    BoundProperty property;
    EXPECT_EQ(
        cache.BindFloat(PropertyBinding("Lens", "m_Depth", kPropertyCameraClassID), *lens->GetTransform(), property),
        kFloatValueType);
    EXPECT_EQ(property.kind, kBoundFloatField);
    EXPECT_EQ(property.target, lensCamera);
    EXPECT_TRUE(WriteBoundFloat(property, 7.0f));
    EXPECT_EQ(lensCamera->GetDepth(), 7.0f);
    // The second camera shares the table the first one built.
    BoundProperty other;
    EXPECT_EQ(
        cache.BindFloat(PropertyBinding("", "far clip plane", kPropertyCameraClassID), *root->GetTransform(), other),
        kFloatValueType);
    EXPECT_EQ(other.target, rootCamera);
    EXPECT_EQ(cache.GetClassTableCount(), 1u);

    struct Row {
        const char* what;
        GenericBinding binding;
        Morva::GameObject* at;
        int32_t result;
        int32_t kind;
    };
    // Result and kind are checked separately because they can disagree. The animator curve has a
    // float value but no component field to write, so it returns the float type with kind none.
    // The refused rows return unbound and leave the kind at none.
    const Row rows[] = {
        {"m_IsActive on the root", PropertyBinding("", "m_IsActive", 1), root, kUnboundValue, kBoundNone},
        {"m_IsActive on a child", PropertyBinding("Lens", "m_IsActive", 1), lens, kBoolValueType,
         kBoundGameObjectActive},
        {"a reference curve on a float field", PropertyBinding("Lens", "m_Depth", kPropertyCameraClassID, true), lens,
         kUnboundValue, kBoundNone},
        {"a field the class lacks", PropertyBinding("Lens", "m_Nothing", kPropertyCameraClassID), lens, kUnboundValue,
         kBoundNone},
        {"a field built from a copy", PropertyBinding("Lens", "orthographic", kPropertyCameraClassID), lens,
         kUnboundValue, kBoundNone},
        {"a class the object lacks", PropertyBinding("Lens", "m_Depth", 108), lens, kUnboundValue, kBoundNone},
        {"an animator curve", PropertyBinding("", "Speed", 95), root, kFloatValueType, kBoundNone},
        {"an unregistered custom type", PropertyBinding("Lens", "m_Enabled", 25, false, 21), lens, kUnboundValue,
         kBoundNone},
    };
    for (const Row& row : rows) {
        // Declared inside the loop so that each row starts unbound; otherwise a failed bind could
        // show the kind left by the row before.
        BoundProperty bound;
        EXPECT_EQ(cache.BindFloat(row.binding, *row.at->GetTransform(), bound), row.result) << row.what;
        EXPECT_EQ(bound.kind, row.kind) << row.what;
    }
    // A field found through a base class in one concrete class is not looked for at its offset in
    // another: an object whose first behaviour is an animator has no camera depth.
    constexpr int kBehaviourClassID = 8;
    BoundProperty throughBase;
    EXPECT_EQ(
        cache.BindFloat(PropertyBinding("Lens", "m_Depth", kBehaviourClassID), *lens->GetTransform(), throughBase),
        kFloatValueType);
    EXPECT_EQ(throughBase.target, lensCamera);
    // Solo gets no camera, and the bind repeats the class ID and attribute that just succeeded on
    // Lens. Only the concrete class of the component found can make the result differ.
    Morva::GameObject* solo = Morva::CreateGameObjectWithTransform("Solo");
    solo->GetTransform()->SetParent(root->GetTransform(), false);
    std::string error;
    ASSERT_NE(AddComponentByClassID(*solo, Morva::Animator::kClassID, nullptr, nullptr, &error), nullptr) << error;
    BoundProperty sibling;
    EXPECT_EQ(cache.BindFloat(PropertyBinding("Solo", "m_Depth", kBehaviourClassID), *solo->GetTransform(), sibling),
              kUnboundValue);
    EXPECT_EQ(sibling.kind, kBoundNone);

    BoundProperty active;
    cache.BindFloat(PropertyBinding("Lens", "m_IsActive", 1), *lens->GetTransform(), active);
    // A write to the active state returns false even though the object is switched off, so for
    // this kind the return value does not tell whether anything changed. The test reads IsActive
    // instead.
    EXPECT_FALSE(WriteBoundFloat(active, 0.0f));
    EXPECT_FALSE(lens->IsActive());
    WriteBoundFloat(active, 1.0f);
    EXPECT_TRUE(lens->IsActive());
}

TEST_F(PropertyBindingTest, AnimatorsWriteOtherComponentsFloatProperties) {
    Morva::AnimationClip* clip =
        PropertyClip("Depth", {PropertyBinding("Lens", "m_Depth", kPropertyCameraClassID)}, {2.0f}, {6.0f});
    Morva::Animator* animator = AddAnimator();
    animator->SetRuntimeAnimatorController(OneStateController(clip));
    ASSERT_TRUE(animator->IsValid());
    const AnimatorControllerBinding* binding = animator->GetControllerBinding();
    ASSERT_NE(binding, nullptr);
    ASSERT_EQ(binding->m_FloatPropertyCount, 1u);
    EXPECT_EQ(binding->m_FloatProperties[0].target, lensCamera);
    // Depth runs from 2 to 6 over one second. At 0.25 it is 2 + 4 * 0.25 = 3; the next update adds
    // 0.5, and at 0.75 it is 5.
    animator->Update(0.25f);
    EXPECT_NEAR(lensCamera->GetDepth(), 3.0f, 1e-5f);
    animator->Update(0.5f);
    EXPECT_NEAR(lensCamera->GetDepth(), 5.0f, 1e-5f);

    // The camera goes: its slot empties and the animator plays on.
    DestroyObjectImmediate(lensCamera, false);
    lensCamera = nullptr;
    // The slot stays in the array and only its kind is cleared, so the remaining indices keep
    // their meaning. The binding pointer taken before the camera was destroyed is still the one in
    // use.
    EXPECT_EQ(binding->m_FloatProperties[0].kind, kBoundNone);
    animator->Update(0.1f);
}

TEST_F(PropertyBindingTest, WithoutAHierarchyPropertiesBindOnlyThroughSkeletonNodes) {
    // "Lens" is a node of the avatar's skeleton; "Ghost" has a camera but no node.
    Morva::GameObject* ghost = Morva::CreateGameObjectWithTransform("Ghost");
    ghost->GetTransform()->SetParent(root->GetTransform(), false);
    std::string error;
    Morva::Camera* ghostCamera = static_cast<Morva::Camera*>(AddComponentByName(*ghost, "Camera", &error));
    ASSERT_NE(ghostCamera, nullptr) << error;
    testsupport::AvatarTable table;
    // Each row is a node name and its parent's index, with -1 for the root. Leaving Ghost out is
    // what makes its path unresolvable, although the object exists in the scene.
    table.skeleton = {{"", -1}, {"Lens", 0}};
    Avatar* avatar = Keep(testsupport::MakeAvatar(table));
    Morva::AnimationClip* clip = PropertyClip("Depths",
                                              {PropertyBinding("Lens", "m_Depth", kPropertyCameraClassID),
                                               PropertyBinding("Ghost", "m_Depth", kPropertyCameraClassID)},
                                              {2.0f, 2.0f}, {6.0f, 6.0f});
    Morva::Animator* animator = AddAnimator();
    // Flag and avatar are set before the controller, so the binding read below is made with both
    // in place.
    animator->SetHasTransformHierarchy(false);
    animator->SetAvatar(avatar);
    animator->SetRuntimeAnimatorController(OneStateController(clip));
    ASSERT_TRUE(animator->IsValid());
    const AnimatorControllerBinding* binding = animator->GetControllerBinding();
    ASSERT_NE(binding, nullptr);
    // A property that finds no target still takes a slot, which keeps the properties parallel to
    // the float bindings of the set.
    ASSERT_EQ(binding->m_FloatPropertyCount, 2u);
    const kinetra::AnimationSet& set = *binding->m_Constants.m_AnimationSet;
    for (uint32_t i = 0; i < 2; ++i) {
        // The order of the two bindings in the set is not assumed; the path hash tells which slot
        // belongs to Lens.
        const bool lensPath = set.m_FloatBindings[i].path == kinetra::HashName("Lens");
        EXPECT_EQ(binding->m_FloatProperties[i].target, lensPath ? lensCamera : nullptr) << i;
    }
    // Recorded before the update, since the clip would move Ghost's depth along the same 2 to 6
    // curve if it were bound.
    const float ghostDepth = ghostCamera->GetDepth();
    animator->Update(0.25f);
    EXPECT_NEAR(lensCamera->GetDepth(), 3.0f, 1e-5f);
    EXPECT_EQ(ghostCamera->GetDepth(), ghostDepth);
}

TEST_F(PropertyBindingTest, OverrideControllersPlayTheirReplacementClips) {
    const GenericBinding depth = PropertyBinding("Lens", "m_Depth", kPropertyCameraClassID);
    // Start and end are equal in all three clips, so the depth identifies the clip whatever the
    // time: 1 for the original, 9 for the replacement, 4 for the one that must not play.
    Morva::AnimationClip* original = PropertyClip("Original", {depth}, {1.0f}, {1.0f});
    Morva::AnimationClip* replacement = PropertyClip("Replacement", {depth}, {9.0f}, {9.0f});
    Morva::AnimationClip* unused = PropertyClip("Unused", {depth}, {4.0f}, {4.0f});
    AnimatorController* base = OneStateController(original);
    Morva::AnimatorOverrideController* override = Keep(CreateObject<Morva::AnimatorOverrideController>());
    EXPECT_EQ(override->GetAnimationSetBindings(), nullptr);  // no base yet
    override->SetController(base);
    const AnimationClipReference originalRef{original->GetInstanceID()};
    const AnimationClipReference replacementRef{replacement->GetInstanceID()};
    // The first pair naming a clip wins.
    override->SetClips({{originalRef, replacementRef}, {originalRef, {unused->GetInstanceID()}}});
    ASSERT_EQ(override->GetAnimationClips().size(), 1u);
    EXPECT_EQ(override->GetAnimationClips()[0], replacementRef);
    // The override shares the base's controller constant; what it substitutes is the clip list.
    EXPECT_EQ(override->GetAsset(), base->GetAsset());

    Morva::Animator* animator = AddAnimator();
    animator->SetRuntimeAnimatorController(override);
    ASSERT_TRUE(animator->IsValid());
    animator->Update(0.1f);
    EXPECT_NEAR(lensCamera->GetDepth(), 9.0f, 1e-5f);

    // A missing override plays the original clip and links no dependency.
    override->SetClips({{originalRef, {0}}});
    // The controller is not assigned again: the animator has to pick up the changed pairs by
    // itself.
    ASSERT_TRUE(animator->IsValid());
    animator->Update(0.1f);
    EXPECT_NEAR(lensCamera->GetDepth(), 1.0f, 1e-5f);
    // GetAnimationClips gives the resolved list, with the original filled in, while
    // GetDependentClips keeps the override as it was set, here ID 0.
    EXPECT_EQ(override->GetAnimationClips()[0], originalRef);
    EXPECT_EQ(override->GetDependentClips()[0].instanceID, 0);
    EXPECT_EQ(override->GetDependencyList().GetCount(), 0u);

    // A clip the base names twice is replaced in both places.
    AnimationClipReferences twice = {originalRef, originalRef};
    base->SetAnimationClips(twice);
    override->SetClips({{originalRef, replacementRef}});
    EXPECT_EQ(override->GetAnimationClips(), (AnimationClipReferences{replacementRef, replacementRef}));

    // A clip changing releases the override's set and its animators rebind to the new one.
    const kinetra::AnimationSet* before = override->GetAnimationSetBindings();
    ASSERT_NE(before, nullptr);
    replacement->NotifyChanged();
    EXPECT_TRUE(animator->IsValid());

    // Without a base the pairs are dropped when the set is asked for.
    override->SetController(nullptr);
    // This call has to come before the check on GetClips, because asking for the set is what
    // empties the pairs.
    EXPECT_EQ(override->GetAnimationSetBindings(), nullptr);
    EXPECT_TRUE(override->GetClips().empty());
    EXPECT_EQ(override->StringFromID(1), "");
    EXPECT_FALSE(animator->IsValid());
}

TEST_F(PropertyBindingTest, OverrideControllersRoundTripAndSurviveNamingEachOther) {
    Morva::AnimationClip* original = PropertyClip("Original", {}, {}, {});
    AnimatorController* base = OneStateController(original);
    Morva::AnimatorOverrideController* first = Keep(CreateObject<Morva::AnimatorOverrideController>());
    first->SetController(base);
    // The ID 1234 belongs to no clip made here, so the round trip has to carry the number itself
    // and cannot depend on finding an object for it.
    first->SetClips({{{original->GetInstanceID()}, {1234}}});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*first, bytes, 0));
    Morva::AnimatorOverrideController* read = Keep(CreateObject<Morva::AnimatorOverrideController>());
    ASSERT_TRUE(ReadObjectFromVector(*read, bytes, 0));
    read->AwakeAfterLoad(0);
    EXPECT_EQ(read->GetController(), base);
    ASSERT_EQ(read->GetClips().size(), 1u);
    EXPECT_EQ(read->GetClips()[0].m_OverrideClip.instanceID, 1234);
    // Equal constants show that the reloaded override reaches the base, beyond having stored a
    // reference to it.
    EXPECT_EQ(read->GetAsset(), base->GetAsset());

    // Two overrides naming each other have no constant, and messages between them end.
    Morva::AnimatorOverrideController* second = Keep(CreateObject<Morva::AnimatorOverrideController>());
    second->SetController(first);
    // This closes the ring; until here second still reached base through first. From now on a
    // lookup that simply followed the controllers would never finish.
    first->SetController(second);
    EXPECT_EQ(first->GetAsset(), nullptr);
    EXPECT_EQ(second->GetAnimationSetBindings(), nullptr);
    // Nothing is asserted after this call: the check is that it returns.
    first->ReleaseBindingSet();
}

// Transform attributes are small numbers, not name hashes as in PropertyBinding: 1 is position, 2
// rotation and 3 scale.
GenericBinding LensTransformBinding(uint32_t attribute) {
    GenericBinding binding;
    binding.path = kinetra::HashName("Lens");
    binding.attribute = attribute;
    binding.classID = 4;
    return binding;
}

TEST_F(PropertyBindingTest, TransformValuesConstantInEveryClipAreListedLastWithTheirConstants) {
    // Position varies; rotation holds one value in both clips; scale holds a different value in each.
    const GenericBinding position = LensTransformBinding(1), rotation = LensTransformBinding(2),
                         scale = LensTransformBinding(3);
    // Walk's curves are position 0 to 2, rotation 3 to 6 and scale 7 to 9. Idle lists scale before
    // rotation, so the shared rotation has to be recognised by its binding and not by its curve
    // index.
    Morva::AnimationClip* walk =
        CurveClip("Walk", {position}, {0, 0, 0}, {4, 0, 0}, {rotation, scale}, {0, 0.6f, 0, 0.8f, 2, 2, 2});
    Morva::AnimationClip* idle = CurveClip("Idle", {}, {}, {}, {scale, rotation}, {3, 3, 3, 0, 0.6f, 0, 0.8f});
    AnimatorController* controller = OneStateController(walk);
    controller->SetAnimationClips(
        {AnimationClipReference{walk->GetInstanceID()}, AnimationClipReference{idle->GetInstanceID()}});
    // The helper built the set for Walk alone; it has to be rebuilt once Idle is in the list, as
    // constancy is judged over both clips.
    controller->RebuildAnimationSetBindings();
    const kinetra::AnimationSet* set = controller->GetAnimationSetBindings();
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->m_TransformBindingCount, 3u);
    // Position and scale count as animated: scale is constant within each clip, but 2 in one and 3
    // in the other.
    EXPECT_EQ(set->m_AnimatedTransformCount, 2u);
    const uint32_t attributes[3] = {1, 3, 2};  // varying by attribute, then the constant one
    // Entries come in twos with the attribute second, so the loop reads indices 1, 3 and 5.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(set->m_TransformBindings[2 * i + 1], attributes[i]) << i;
    ASSERT_EQ(set->m_ConstantValueCount, 4u);
    // The four constants are the rotation's x, y, z and w, which puts 0.6 at index 1 and 0.8 at
    // index 3.
    EXPECT_EQ(set->m_ConstantValues[1], 0.6f);
    EXPECT_EQ(set->m_ConstantValues[3], 0.8f);
    const kinetra::ValueArrayConstant& values = *set->m_DynamicFullValuesConstant;
    ASSERT_EQ(values.m_Count, 3u);
    EXPECT_EQ(values.m_ValueArray[2].m_Type, uint32_t(kinetra::kQuaternionType));
    // Walk samples only its position curves; Idle samples nothing (its scale varies across clips,
    // so its scale curves are sampled: they come first in Idle).
    EXPECT_EQ(set->m_ClipConstant[0].m_TotalUsedOptimizedCurveCount, 3u + 4u + 3u);
    EXPECT_EQ(set->m_ClipConstant[1].m_TotalUsedOptimizedCurveCount, 3u);
    // A clip that does not animate a value has no curve for it.
    EXPECT_EQ(set->m_ClipConstant[1].m_PositionIndex[0], -1);
    // The constant rotation keeps its curve index although it lies past the sampled range: it
    // starts right after Idle's three scale curves.
    EXPECT_EQ(set->m_ClipConstant[1].m_QuaternionIndex[0], 3);
}

TEST_F(PropertyBindingTest, AnimatorsDropConstantTransformValuesTheirTransformsAlreadyHold) {
    const GenericBinding position = LensTransformBinding(1), rotation = LensTransformBinding(2);
    const Quaternionf turned(0, 0.6f, 0, 0.8f);
    struct Row {
        const char* name;
        Quaternionf held;  // the lens's rotation when the animator binds
        bool dropped;
    };
    const Row rows[] = {{"already turned", turned, true}, {"at rest", Quaternionf(0, 0, 0, 1), false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rotation is compared when the animator binds, so it has to be set before the
        // controller is assigned.
        lens->GetTransform()->SetLocalRotation(row.held);
        Morva::AnimationClip* clip =
            CurveClip("Turn", {position}, {0, 0, 0}, {4, 0, 0}, {rotation}, {turned.x, turned.y, turned.z, turned.w});
        Morva::Animator* animator = AddAnimator();
        animator->SetRuntimeAnimatorController(OneStateController(clip));
        ASSERT_TRUE(animator->IsValid());
        const AnimatorControllerBinding* binding = animator->GetControllerBinding();
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->m_AllConstantsDropped, row.dropped);
        // Position always remains. The rotation is the second value and the second transform
        // entry, and both disappear when Lens already holds it.
        EXPECT_EQ(binding->m_Constants.m_OutputConstant->m_Count, row.dropped ? 1u : 2u);
        EXPECT_EQ(binding->m_TransformCount, row.dropped ? 1u : 2u);
        // The constant rotation is not sampled (only the position curves are) yet reaches the lens.
        const kinetra::ClipMemory* memory = animator->GetMemorySet().m_AnimationSetMemory->m_ClipMemory[0];
        ASSERT_NE(memory, nullptr);
        EXPECT_EQ(memory->m_ConstantCurveCount, 0);
        // Halfway through the clip x is 4 * 0.5 = 2. The rotation must read the same in both rows:
        // in the first it was there already, in the second the animator writes it.
        animator->Update(0.5f);
        EXPECT_NEAR(lens->GetTransform()->GetLocalPosition().x, 2.0f, 1e-5f);
        const Quaternionf& q = lens->GetTransform()->GetLocalRotation();
        EXPECT_NEAR(q.y, 0.6f, 1e-5f);
        EXPECT_NEAR(q.w, 0.8f, 1e-5f);
        // Both rows share the root, so the animator is removed before the next row adds its own;
        // two of them would drive the same transform.
        DestroyObjectImmediate(animator, false);
    }
}

}  // namespace
