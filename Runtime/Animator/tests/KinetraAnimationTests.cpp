// The animation module the skinned mesh renderer reaches through GetIAnimation: bone mapping,
// bone matrices before and after evaluation, the skinning job and the avatar-root search.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animation/tests/LegacyAnimationTestSupport.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/KinetraAnimation.h"
#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "testsupport/AnimationConstantBuilder.h"

using namespace legacyanimtest;

namespace {

// Gives a test a fresh "Root" object with an Animator, plus a three-node avatar. SetUp leaves the
// two unconnected, so a test can query the animator without an avatar first and call SetAvatar
// when it wants one. Objects a test creates outside the root's hierarchy are its own to destroy.
class KinetraAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::StartAnimationEngine();
        root = Morva::CreateGameObjectWithTransform("Root");
        std::string error;
        animator = static_cast<Morva::Animator*>(
            AddComponentByClassID(*root, Morva::Animator::kClassID, nullptr, nullptr, &error));
        // A fatal failure in SetUp makes gtest skip the test body, yet TearDown still runs, with
        // avatar still null.
        ASSERT_NE(animator, nullptr) << error;
        testsupport::AvatarTable table;
        // A row is a name and a parent index, with parents listed before their children. The tests
        // use the resulting node numbers directly: 0 is the unnamed root, 1 is Hips, 2 is Spine.
        table.skeleton = {{"", -1}, {"Hips", 0}, {"Spine", 1}};
        // These transforms are relative to the parent node. Hips is 1 up, and Spine is a further
        // 0.5 up and 0.25 forward, so Spine stands at (0, 1.5, 0.25) from the object; later
        // position checks rest on that sum.
        table.pose = {
            kinetra::xform(),
            kinetra::xform(kinetra::float4(0, 1, 0, 0), kinetra::float4(0, 0, 0, 1), kinetra::float4(1, 1, 1, 1)),
            kinetra::xform(kinetra::float4(0, 0.5f, 0.25f, 0), kinetra::float4(0, 0, 0, 1),
                           kinetra::float4(1, 1, 1, 1))};
        avatar = testsupport::MakeAvatar(table, "Skinny");
    }
    void TearDown() override {
        // The root goes first and takes the animator with it, so the animator is gone before the
        // avatar it may still refer to.
        DestroyObjectImmediate(root, false);
        DestroyObjectImmediate(avatar, false);
    }
    Morva::GameObject* root = nullptr;
    Morva::Animator* animator = nullptr;
    Avatar* avatar = nullptr;
};

// Mapping turns bone name IDs into avatar node numbers. With a transform hierarchy it declines
// quietly, leaving the output and the log untouched; without one, a bone that cannot be found is
// an error that gets logged.
TEST_F(KinetraAnimationTest, BonesMapToAvatarNodesOnlyWithoutATransformHierarchy) {
    IAnimation* module = GetIAnimation();
    ASSERT_NE(module, nullptr) << "installed with the Animator class";
    animator->SetAvatar(avatar);
    // The IDs are made from the full path below the root, hence "Hips/Spine" and not "Spine". The
    // unknown ID stands in the middle so that the slots before, at and after the miss can be told
    // apart.
    const uint32_t ids[3] = {testsupport::NameID("Hips"), 12345u, testsupport::NameID("Hips/Spine")};
    // 777 is neither a node number of this skeleton nor the 0xFFFF written for a miss, so a slot
    // still holding it was not written.
    uint16_t out[3] = {777, 777, 777};
    ScopedLogCapture logs;
    animator->SetHasTransformHierarchy(true);
    EXPECT_FALSE(module->MapBonesToSkeleton(*animator, ids, 3, out));
    EXPECT_EQ(CapturedLogs().size(), 0u);
    EXPECT_EQ(out[0], 777);

    animator->SetHasTransformHierarchy(false);
    EXPECT_FALSE(module->MapBonesToSkeleton(*animator, ids, 3, out));
    EXPECT_EQ(out[0], 1);
    // A miss is marked in the output before the call returns false, so after a failure the array
    // is partly filled: here {1, 0xFFFF, 777}.
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[2], 777);  // the search stops at the first miss
    // The message carries the avatar's name, "Skinny" from SetUp, and appears once for the failed
    // call.
    EXPECT_EQ(logs.Count("The input bones do not match the skeleton of the Avatar(Skinny).\nPlease check if the "
                         "Avatar is generated in optimized mode"),
              1);
    // Spine is asked for before Hips to show that the output follows the order of the request, not
    // of the skeleton: {2, 1}.
    const uint32_t good[2] = {testsupport::NameID("Hips/Spine"), testsupport::NameID("Hips")};
    EXPECT_TRUE(module->MapBonesToSkeleton(*animator, good, 2, out));
    EXPECT_EQ(out[0], 2);
    EXPECT_EQ(out[1], 1);
    // An empty request succeeds, since no bone can be missing from it.
    EXPECT_TRUE(module->MapBonesToSkeleton(*animator, good, 0, out));
}

// No Update runs in this test. The matrices must therefore be built from the avatar's default pose
// and the object's current transform.
TEST_F(KinetraAnimationTest, BoneMatricesBeforeTheFirstEvaluationComeFromTheDefaultPoseAtTheObject) {
    IAnimation* module = GetIAnimation();
    ASSERT_NE(module, nullptr);
    animator->SetHasTransformHierarchy(false);
    Matrix4x4f out[2];
    // Output slots follow this list: out[0] is Spine (node 2) and out[1] is the skeleton root
    // (node 0).
    const uint16_t nodes[2] = {2, 0};
    // No avatar: no skeleton to place bones by.
    EXPECT_FALSE(module->GetWorldSpaceBoneMatrices(*animator, nodes, 2, out));
    animator->SetAvatar(avatar);
    root->GetTransform()->SetPosition(Vector3f(1, 2, 3));
    // A quaternion holds the sine and cosine of half the angle, so a quarter pi here is a rotation
    // of 90 degrees.
    root->GetTransform()->SetRotation(Quaternionf(0, std::sin(0.25f * float(M_PI)), 0, std::cos(0.25f * float(M_PI))));
    // The null pose proves that no evaluated output exists yet, so the success on the next line
    // must come from the default pose.
    EXPECT_EQ(module->GetGlobalSpaceSkeletonPose(*animator), nullptr);
    ASSERT_TRUE(module->GetWorldSpaceBoneMatrices(*animator, nodes, 2, out));
    // Spine sits 1.5 up and 0.25 forward of the object; a quarter turn about y takes +z to +x.
    const Vector3f spine = out[0].GetPosition();
    // Spine's offset (0, 1.5, 0.25) turns into (0.25, 1.5, 0), and adding the object's position
    // (1, 2, 3) gives (1.25, 3.5, 3).
    EXPECT_NEAR(spine.x, 1.25f, 1e-5f);
    EXPECT_NEAR(spine.y, 3.5f, 1e-5f);
    EXPECT_NEAR(spine.z, 3.0f, 1e-5f);
    EXPECT_NEAR(out[1].GetPosition().x, 1.0f, 1e-6f);
}

// Calls the job function directly and compares it with the same product worked out through
// Matrix4x4f. Rotations, an uneven scale and a scaled base are mixed in so that a wrong order of
// multiplication would change the result.
TEST(KinetraSkinningJobTest, EachBoneIsBaseTimesPoseTimesBindPose) {
    kinetra::memory::ChainedAllocator allocator(4096);
    kinetra::Skeleton* skeleton = testsupport::BuildSkeleton({{"", -1}, {"A", 0}, {"B", 1}}, allocator, nullptr);
    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(*skeleton, allocator);
    // The pose entries count as already global: the expected matrix for node 2 does not multiply
    // in its parent, node 1.
    pose->m_X[1] =
        kinetra::xform(kinetra::float4(1, 2, 3, 0), kinetra::QuatAxisAngle(0, 0, 1, 0.5f), kinetra::float4(2, 2, 2, 1));
    // Not quite unit: the job normalises the rotation.
    pose->m_X[2] = kinetra::xform(kinetra::float4(-1, 0, 4, 0), kinetra::QuatAxisAngle(1, 0, 0, 1.0f) * 1.01f,
                                  kinetra::float4(1, 3, 1, 1));
    // The node number selects only the pose entry. Bind poses and outputs go by position in this
    // list, so bind[0] belongs to node 2 and bind[1] to node 1.
    const uint16_t nodes[2] = {2, 1};
    Matrix4x4f bind[2];
    bind[0].SetTRS(Vector3f(0, 1, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    bind[1].SetTRS(Vector3f(0, 0, -2), Quaternionf(0, std::sin(0.3f), 0, std::cos(0.3f)), Vector3f(1, 1, 1));
    Matrix4x4f out[2];
    // The job holds pointers to the pose, nodes, bind poses and output, so these must outlive the
    // call. The base matrix is held by value and is filled in on the next line.
    BoneJob job{pose, nodes, Matrix4x4f(), 2, bind, out};
    job.baseMatrix.SetTRS(Vector3f(5, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(kinetra::SkinningJob(&job), nullptr);
    for (int i = 0; i < 2; ++i) {
        const kinetra::xform& x = pose->m_X[nodes[i]];
        // Repeats the normalisation expected of the job. For node 2 the quaternion has length
        // 1.01, and without this step the two results would differ in scale.
        const kinetra::float4 q = x.q * (1.0f / std::sqrt(kinetra::Dot4(x.q, x.q)));
        Matrix4x4f trs;
        trs.SetTRS(Vector3f(x.t.x, x.t.y, x.t.z), Quaternionf(q.x, q.y, q.z, q.w), Vector3f(x.s.x, x.s.y, x.s.z));
        // The rightmost factor acts first: bind pose, then bone, then base. The base halves and
        // then shifts by 5 in x, so node 2's own position (-1, 0, 4) lands at (4.5, 0, 2).
        const Matrix4x4f expected = job.baseMatrix * trs * bind[i];
        for (int e = 0; e < 16; ++e) EXPECT_NEAR(out[i][e], expected[e], 1e-5f) << i << " " << e;
    }
}

// The search scores candidate transforms by how much of the skeleton they match below them. The
// hierarchy only grows during the test, so later expectations also take in the children added
// earlier.
TEST_F(KinetraAnimationTest, AvatarRootSearchPrefersTheBestAndEarliestMatch) {
    kinetra::memory::ChainedAllocator allocator(4096);
    kinetra::Skeleton* skeleton = testsupport::BuildSkeleton({{"", -1}, {"Hips", 0}, {"Spine", 1}}, allocator, nullptr);
    auto child = [](Morva::GameObject* parent, const char* name) {
        Morva::GameObject* object = Morva::CreateGameObjectWithTransform(name);
        object->GetTransform()->SetParent(parent->GetTransform(), false);
        return object;
    };
    Morva::Transform& top = *root->GetTransform();
    // Nothing matches: no root found (the animator keeps its own).
    child(root, "Other");
    EXPECT_EQ(kinetra::FindAvatarRoot(*skeleton, nullptr, top, true), nullptr);
    // Two partial matches tie: the earlier in pre-order wins; a fuller match later beats both.
    Morva::GameObject* first = child(root, "First");
    child(first, "Hips");
    Morva::GameObject* second = child(root, "Second");
    child(second, "Hips");
    // First and Second both match Hips alone. The tie goes to First because it was added earlier
    // and so comes earlier in the walk.
    EXPECT_EQ(kinetra::FindAvatarRoot(*skeleton, nullptr, top, true), first->GetTransform());
    Morva::GameObject* full = child(root, "Armature");
    // Armature matches Hips and, below it, Spine. That beats the single matches although Armature
    // comes last.
    child(child(full, "Hips"), "Spine");
    EXPECT_EQ(kinetra::FindAvatarRoot(*skeleton, nullptr, top, true), full->GetTransform());
    // Without a hierarchy, children are matched by name against the skeleton's name IDs.
    const uint32_t names[3] = {0, testsupport::NameID("Hips"), testsupport::NameID("Spine")};
    // The name array is indexed by skeleton node and holds IDs of bare names: "Spine" here, not
    // the path "Hips/Spine" used for bone mapping. Only direct children count in this mode, so
    // Armature loses its lead, ties with First and Second on Hips, and First wins as the earliest.
    EXPECT_EQ(kinetra::FindAvatarRoot(*skeleton, names, top, false), first->GetTransform());
    // Armature's Spine is a grandchild, so only Hips is counted.
    EXPECT_EQ(kinetra::CountChildNameMatches(*full->GetTransform(), *skeleton, names), 1);
}

}  // namespace

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"

namespace {

// A human clip that walks 2 units along z per second (looping over 1 s) and holds its body root.
Morva::AnimationClip* MakeWalkingHumanClip() {
    // The caller owns the returned clip and destroys it after the controller that refers to it.
    Morva::AnimationClip* clip = CreateObject<Morva::AnimationClip>();
    clip->SetName("Walk");
    clip->SetAnimationType(Morva::AnimationClip::kHumanoid);
    // The muscle data is built in the clip's own allocator, so its storage belongs to the clip
    // rather than to this function.
    kinetra::memory::ChainedAllocator& memory = clip->GetMuscleClipMemory();
    kinetra::ClipMuscleConstant* muscle = memory.Construct<kinetra::ClipMuscleConstant>();
    testsupport::ClipTable table;
    // Two frames at one sample per second cover exactly one second. The 14 curves are two sets of
    // a translation (3 values) and a quaternion (4 values).
    table.denseFrames = 2;
    table.denseCurves = 14;
    table.sampleRate = 1;
    for (float z : {0.0f, 2.0f}) {
        // Motion t and q, then body root t and q.
        for (float v : {0.0f, 0.0f, z, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, z, 0.0f, 0.0f, 0.0f, 1.0f})
            table.denseSamples.push_back(v);
    }
    muscle->m_Clip = testsupport::BuildClip(table, memory);
    // The curves were written in the order of the first 14 entries of the index array, so entry i
    // simply points at curve i.
    for (int i = 0; i < 14; ++i) muscle->m_IndexArray[i] = i;
    muscle->m_StartTime = 0;
    muscle->m_StopTime = 1;
    muscle->m_LoopTime = true;
    // This stop position, the start height and the delta below repeat what the samples contain: z
    // ends at 2, the body starts 1 up, and start minus stop is -2. Change them together with the
    // samples, or motion across the loop no longer adds up.
    muscle->m_MotionStopX.t = kinetra::float4(0, 0, 2, 0);
    muscle->m_StartX.t = kinetra::float4(0, 1, 0, 0);
    muscle->m_DeltaPose.m_RootX.t = kinetra::float4(0, 0, -2, 0);
    clip->SetMuscleClip(muscle, 1024);
    return clip;
}

// A controller of one looping state that plays the walk clip.
AnimatorController* MakeWalkController(Morva::AnimationClip* walk) {
    // Builds the smallest controller that plays something: one layer, one machine, one state and a
    // single leaf node. The caller owns it.
    testsupport::ControllerTable controllerTable;
    testsupport::StateMachineRow machine;
    testsupport::StateRow state;
    state.name = "Walk";
    state.loop = true;
    testsupport::BlendNodeRow leaf;
    leaf.clip = "Walk";
    state.motionSets = {{leaf}};
    machine.states = {state};
    controllerTable.machines = {machine};
    controllerTable.layers = {testsupport::LayerRow{}};
    AnimatorController* controller = testsupport::MakeController(controllerTable);
    // The controller refers to the clip by instance ID, so the clip has to stay alive while the
    // controller is in use.
    controller->SetAnimationClips({AnimationClipReference{walk->GetInstanceID()}});
    // The bindings are rebuilt after the clip list is set, because they have to reflect the clips
    // now in it.
    controller->RebuildAnimationSetBindings();
    return controller;
}

// Checks that the object moves at the clip's 2 units per second frame by frame, including the
// frame in which the clip time jumps back to the start.
TEST_F(KinetraAnimationTest, HumanRootMotionAccumulatesOverFramesAndAcrossTheLoop) {
    testsupport::AvatarTable table;
    table.skeleton = {{"", -1}, {"Hips", 0}, {"Spine", 1}};
    table.human = true;
    table.humanSkeleton = {{"", -1}, {"Hips", 0}, {"Spine", 1}};
    // Pairs a human bone with its node number in the human skeleton: Hips is node 1 and Spine is
    // node 2.
    table.humanBones = {{kinetra::kHips, 1}, {kinetra::kSpine, 2}};
    Avatar* human = testsupport::MakeAvatar(table, "Human");
    Morva::AnimationClip* walk = MakeWalkingHumanClip();
    AnimatorController* controller = MakeWalkController(walk);

    animator->SetHasTransformHierarchy(false);
    animator->SetApplyRootMotion(true);
    animator->SetAvatar(human);
    animator->SetRuntimeAnimatorController(controller);
    // Starting at x = 1 shows that root motion is added to the object's position and does not
    // replace it; x must still be 1 at the end.
    root->GetTransform()->SetPosition(Vector3f(1, 0, 0));
    // The z values are running totals at 2 units per second: after 0.25, 0.5, 0.8 and 1.1 s. In
    // the last frame clip time goes from 0.8 to 0.1, where the sampled z falls from 1.6 to 0.2;
    // the loop's 2 units must be added to turn that -1.4 into +0.6.
    const struct {
        float dt, z;
    } frames[] = {{0.25f, 0.5f}, {0.25f, 1.0f}, {0.3f, 1.6f}, {0.3f, 2.2f}};  // the last one wraps the loop
    for (const auto& frame : frames) {
        animator->Update(frame.dt);
        const Vector3f p = root->GetTransform()->GetPosition();
        EXPECT_NEAR(p.x, 1.0f, 1e-4f);
        EXPECT_NEAR(p.z, frame.z, 1e-3f) << frame.dt;
        // The delta covers this frame alone, for example 0.6 for a step of 0.3 s, also when the
        // loop wraps.
        EXPECT_NEAR(animator->GetDeltaPosition().z, 2.0f * frame.dt, 1e-3f);
    }
    // The skeleton pose output exists for the skinned meshes and is placed at the object.
    const kinetra::SkeletonPose* pose = GetIAnimation()->GetGlobalSpaceSkeletonPose(*animator);
    ASSERT_NE(pose, nullptr);
    // The root node carries the object's final z, so the pose is in world space and already
    // includes the last frame's movement.
    EXPECT_NEAR(pose->m_X[0].t.z, 2.2f, 1e-3f);
    for (uint32_t i = 0; i < pose->m_Count; ++i) EXPECT_TRUE(std::isfinite(pose->m_X[i].t.y));
    DestroyObjectImmediate(controller, false);
    DestroyObjectImmediate(walk, false);
    DestroyObjectImmediate(human, false);
}

// A human of Hips and Spine whose spine leans forward in its default pose.
Avatar* MakeLeaningHumanAvatar() {
    // Uses the same bone offsets as the fixture's avatar but turns Spine by 0.3 about x, so that
    // rotations have something to show as well. The caller owns the avatar.
    testsupport::AvatarTable table;
    table.skeleton = {{"", -1}, {"Hips", 0}, {"Spine", 1}};
    table.pose = {kinetra::xform(),
                  kinetra::xform(kinetra::float4(0, 1, 0, 0), kinetra::float4(0, 0, 0, 1), kinetra::float4(1, 1, 1, 1)),
                  kinetra::xform(kinetra::float4(0, 0.5f, 0.25f, 0), kinetra::QuatAxisAngle(1, 0, 0, 0.3f),
                                 kinetra::float4(1, 1, 1, 1))};
    table.human = true;
    // Sharing one table keeps node numbers identical in the avatar and human skeletons, so the
    // indices in humanBones hold for both.
    table.humanSkeleton = table.skeleton;
    table.humanBones = {{kinetra::kHips, 1}, {kinetra::kSpine, 2}};
    return testsupport::MakeAvatar(table, "Human");
}

// Compares the transforms written into a hierarchy with two references: the animator's own local
// pose and the global pose of a twin that has no hierarchy.
TEST_F(KinetraAnimationTest, HumanBonesOfAHierarchyTakeTheSkeletonPose) {
    Avatar* human = MakeLeaningHumanAvatar();
    Morva::AnimationClip* walk = MakeWalkingHumanClip();
    AnimatorController* controller = MakeWalkController(walk);

    // The animator with a hierarchy drives Hips and Spine; its twin without one computes the same
    // skeleton pose into its output only.
    Morva::GameObject* hips = Morva::CreateGameObjectWithTransform("Hips");
    hips->GetTransform()->SetParent(root->GetTransform(), false);
    Morva::GameObject* spine = Morva::CreateGameObjectWithTransform("Spine");
    spine->GetTransform()->SetParent(hips->GetTransform(), false);
    // Position (7, 7, 7) is far from what the avatar's pose gives, so a bone the animator failed
    // to write would stand out.
    hips->GetTransform()->SetLocalPosition(Vector3f(7, 7, 7));
    spine->GetTransform()->SetLocalPosition(Vector3f(7, 7, 7));
    // The twin is left where it was created, as is the root. Both animators get the same avatar,
    // controller and time steps, so their world positions can be compared directly.
    Morva::GameObject* twin = Morva::CreateGameObjectWithTransform("Twin");
    std::string error;
    auto* twinAnimator = static_cast<Morva::Animator*>(
        AddComponentByClassID(*twin, Morva::Animator::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(twinAnimator, nullptr) << error;
    twinAnimator->SetHasTransformHierarchy(false);
    for (Morva::Animator* a : {animator, twinAnimator}) {
        a->SetAvatar(human);
        a->SetRuntimeAnimatorController(controller);
    }
    for (float dt : {0.25f, 0.25f, 0.3f}) {
        animator->Update(dt);
        twinAnimator->Update(dt);
        // The bones' locals are the animator's own skeleton pose output...
        const kinetra::SkeletonPose* local = animator->GetMemorySet().m_AvatarOutput->m_SkeletonPoseOutput;
        ASSERT_NE(local, nullptr);
        // Indexed by skeleton node. Slot 0 stays null because node 0 has no bone object here, and
        // the loops start at 1.
        Morva::Transform* bones[3] = {nullptr, hips->GetTransform(), spine->GetTransform()};
        for (int n = 1; n < 3; ++n) {
            const kinetra::xform& x = local->m_X[n];
            const Vector3f p = bones[n]->GetLocalPosition();
            EXPECT_NEAR(p.x, x.t.x, 1e-5f);
            EXPECT_NEAR(p.y, x.t.y, 1e-5f);
            EXPECT_NEAR(p.z, x.t.z, 1e-5f);
            const Quaternionf q = bones[n]->GetLocalRotation();
            // Opposite quaternions describe the same rotation, so the absolute value of the dot
            // product is compared with 1. Dividing by the length of the pose's quaternion allows
            // for one that is not unit length.
            const float dot =
                std::fabs(q.x * x.q.x + q.y * x.q.y + q.z * x.q.z + q.w * x.q.w) / std::sqrt(kinetra::Dot4(x.q, x.q));
            EXPECT_NEAR(dot, 1.0f, 1e-5f) << n;
        }
        // ...and in the world they stand where the twin's global pose puts its nodes.
        const kinetra::SkeletonPose* global = twinAnimator->GetSkeletonPoseOutput();
        ASSERT_NE(global, nullptr);
        for (int n = 1; n < 3; ++n) {
            // World positions pass through the parent chain, which adds rounding, so the tolerance
            // is wider than for the local values.
            const Vector3f p = bones[n]->GetPosition();
            EXPECT_NEAR(p.x, global->m_X[n].t.x, 1e-4f) << n;
            EXPECT_NEAR(p.y, global->m_X[n].t.y, 1e-4f) << n;
            EXPECT_NEAR(p.z, global->m_X[n].t.z, 1e-4f) << n;
        }
    }
    EXPECT_LT(hips->GetTransform()->GetLocalPosition().x, 6.0f) << "the pose replaced the starting values";

    // A destroyed bone leaves its slot empty and the others written.
    DestroyObjectImmediate(spine, false);
    animator->Update(0.1f);
    // Node 1 is still evaluated and written to Hips although the Spine transform bound beside it
    // is gone.
    EXPECT_NEAR(hips->GetTransform()->GetLocalPosition().y,
                animator->GetMemorySet().m_AvatarOutput->m_SkeletonPoseOutput->m_X[1].t.y, 1e-5f);
    DestroyObjectImmediate(twin, false);
    DestroyObjectImmediate(controller, false);
    DestroyObjectImmediate(walk, false);
    DestroyObjectImmediate(human, false);
}

// Runs two equal groups through the same steps, one without a scheduler and one with it, and
// requires bit-identical bones.
TEST_F(KinetraAnimationTest, HumanAnimatorsOnJobWorkersWriteTheSameBonesAsOnTheMainThread) {
    Avatar* human = MakeLeaningHumanAvatar();
    Morva::AnimationClip* walk = MakeWalkingHumanClip();
    AnimatorController* controller = MakeWalkController(walk);
    // Two groups of identical humans, each with its own hierarchy: one updated inline, one with
    // every stage's jobs on the workers.
    constexpr int kPerGroup = 6;
    // Collects the top objects for clean-up; Hips and Spine hang below them and go with them.
    std::vector<Morva::GameObject*> objects;
    std::vector<Morva::Animator*> groups[2];
    std::vector<Morva::Transform*> spines[2];
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < kPerGroup; ++i) {
            Morva::GameObject* object = Morva::CreateGameObjectWithTransform("Walker");
            Morva::GameObject* hips = Morva::CreateGameObjectWithTransform("Hips");
            hips->GetTransform()->SetParent(object->GetTransform(), false);
            Morva::GameObject* spine = Morva::CreateGameObjectWithTransform("Spine");
            spine->GetTransform()->SetParent(hips->GetTransform(), false);
            std::string error;
            auto* walker = static_cast<Morva::Animator*>(
                AddComponentByClassID(*object, Morva::Animator::kClassID, nullptr, nullptr, &error));
            ASSERT_NE(walker, nullptr) << error;
            // Both groups share one avatar and one controller, so the animators differ only in
            // their own state and their own hierarchy.
            walker->SetAvatar(human);
            walker->SetRuntimeAnimatorController(controller);
            objects.push_back(object);
            groups[g].push_back(walker);
            // Keeping Spine alone is enough for the position check: its world position also
            // depends on Hips, so an error in either bone shows.
            spines[g].push_back(spine->GetTransform());
        }
    for (float dt : {0.25f, 0.3f, 0.3f}) {
        Morva::Animator::UpdateAnimators(groups[0].data(), groups[0].size(), true, true, dt, 0.0f);
        // The scheduler exists only while the second group updates. It is created and destroyed
        // within the frame so that the first group runs inline in the next frame too.
        CreateJobScheduler();
        Morva::Animator::UpdateAnimators(groups[1].data(), groups[1].size(), true, true, dt, 0.0f);
        DestroyJobScheduler();
        for (int i = 0; i < kPerGroup; ++i) {
            const Vector3f a = spines[0][size_t(i)]->GetPosition(), b = spines[1][size_t(i)]->GetPosition();
            // Equality is exact on purpose: the arithmetic for one animator must not depend on the
            // thread that runs it.
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
            EXPECT_EQ(a.z, b.z);
            const Quaternionf qa = spines[0][size_t(i)]->GetLocalRotation();
            const Quaternionf qb = spines[1][size_t(i)]->GetLocalRotation();
            // The avatar's lean is about the x axis, so it shows in the x and w components.
            EXPECT_EQ(qa.x, qb.x);
            EXPECT_EQ(qa.w, qb.w);
        }
    }
    for (Morva::GameObject* object : objects) DestroyObjectImmediate(object, false);
    DestroyObjectImmediate(controller, false);
    DestroyObjectImmediate(walk, false);
    DestroyObjectImmediate(human, false);
}

}  // namespace

#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"

namespace {

// The renderer sits on the animator's object and is given no bone transforms, so it has to find
// its bones through the mesh's name hashes and the animator's avatar.
TEST_F(KinetraAnimationTest, SkinnedRendererWithoutBoneTransformsTakesTheAnimatorsSkeleton) {
    std::string error;
    auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(
        AddComponentByClassID(*root, Morva::SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
    mesh->GetBindPose().resize(2);
    // Identity bind poses leave the bones' own placement visible in the output.
    for (Matrix4x4f& pose : mesh->GetBindPose()) pose.SetIdentity();
    mesh->GetBoneNameHashes().resize(2);
    // Hash i names the bone that bind pose i belongs to, so out[0] will be Spine and out[1] Hips.
    mesh->GetBoneNameHashes()[0] = testsupport::NameID("Hips/Spine");
    mesh->GetBoneNameHashes()[1] = testsupport::NameID("Hips");
    renderer->SetSharedMesh(PPtr<Morva::Mesh>(mesh));
    animator->SetHasTransformHierarchy(false);
    animator->SetAvatar(avatar);
    root->GetTransform()->SetPosition(Vector3f(0, 0, 4));
    Matrix4x4f out[2];
    ASSERT_TRUE(renderer->GetBoneMatrices(out, 2));
    // No Update has run, so this is the default pose again: Spine at (0, 1.5, 0.25) plus the
    // object's z of 4.
    EXPECT_NEAR(out[0].GetPosition().y, 1.5f, 1e-5f);
    EXPECT_NEAR(out[0].GetPosition().z, 4.25f, 1e-5f);
    EXPECT_NEAR(out[1].GetPosition().y, 1.0f, 1e-5f);
    // Dropping the avatar releases the mapping; the next query maps again and finds no skeleton.
    animator->SetAvatar(nullptr);
    EXPECT_FALSE(renderer->GetBoneMatrices(out, 2));
    animator->SetAvatar(avatar);
    // Setting the avatar again must restore the matrices; the failed query in between may not
    // leave the renderer stuck without a mapping.
    EXPECT_TRUE(renderer->GetBoneMatrices(out, 2));
    // The renderer is destroyed before the mesh it refers to.
    DestroyObjectImmediate(renderer, false);
    DestroySingleObject(mesh);
}

// Keeps the bone matrices of every record the frame pass hands over, then skins it as any device does.
class BoneMatrixDevice : public NullGfxDevice {
  public:
    bool SkinMesh(const SkinMeshInfo& skin, VBO* vbo) override {
        // Copies the matrices instead of keeping the pointer, so they can be compared once the
        // frame pass is over.
        matrices.emplace_back(skin.poseMatrices, skin.poseMatrices + skin.boneCount);
        return NullGfxDevice::SkinMesh(skin, vbo);
    }
    // One entry per SkinMesh call, in the order of the calls.
    std::vector<std::vector<Matrix4x4f>> matrices;
};

// Animated walkers at their own places and times: the frame pass computes their bones in one job group on the
// scheduler's workers, and each renderer's matrices are what it computes alone.
TEST_F(KinetraAnimationTest, TheFramePassBonesFromOneJobGroupEqualEachRenderersOwn) {
    Avatar* human = MakeLeaningHumanAvatar();
    Morva::AnimationClip* walk = MakeWalkingHumanClip();
    AnimatorController* controller = MakeWalkController(walk);
    // Each walker's mesh binds its bones at its own height, so a matrix written into another's record shows.
    auto makeMesh = [](float height) {
        // Builds a quad of two triangles with two bones; the caller destroys it.
        Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
        const Vector3f corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        mesh->SetVertices(corners, 4);
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTriangles(triangles, 6, 0);
        mesh->GetSkin().resize(4);
        for (int v = 0; v < 4; ++v) {
            // Corners alternate between bone 0 and bone 1 at full weight, so both bones are used
            // by the mesh.
            mesh->GetSkin()[size_t(v)].boneIndex[0] = v % 2;
            mesh->GetSkin()[size_t(v)].weight[0] = 1.0f;
        }
        mesh->GetBindPose().resize(2);
        // Undoes the default height of the bone, 1.5 for Spine and 1 for Hips, and takes off the
        // walker's own height as well. For the last walker, with height 2.75, the Spine entry is
        // -4.25.
        mesh->GetBindPose()[0].SetTranslate(Vector3f(0, -1.5f - height, 0));
        mesh->GetBindPose()[1].SetTranslate(Vector3f(0, -1 - height, 0));
        mesh->GetBoneNameHashes().resize(2);
        mesh->GetBoneNameHashes()[0] = testsupport::NameID("Hips/Spine");
        mesh->GetBoneNameHashes()[1] = testsupport::NameID("Hips");
        return mesh;
    };
    // The raw pointer is kept to read the recorded matrices, which must happen before
    // DestroyGfxDevice below.
    auto* device = new BoneMatrixDevice();
    SetGfxDevice(device);
    CreateJobScheduler();
    // Without a scheduler the pass would have no workers to run on and the comparison would prove
    // little.
    ASSERT_NE(GetJobScheduler(), nullptr);

    constexpr int kWalkers = 12;
    std::vector<Morva::GameObject*> objects;
    std::vector<Morva::SkinnedMeshRenderer*> renderers;
    std::vector<Morva::Mesh*> meshes;
    for (int i = 0; i < kWalkers; ++i) {
        meshes.push_back(makeMesh(0.25f * float(i)));
        Morva::GameObject* object = Morva::CreateGameObjectWithTransform("Walker");
        object->GetTransform()->SetPosition(Vector3f(float(i), 0, float(-i)));
        std::string error;
        auto* walker = static_cast<Morva::Animator*>(
            AddComponentByClassID(*object, Morva::Animator::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(walker, nullptr) << error;
        walker->SetHasTransformHierarchy(false);
        walker->SetAvatar(human);
        walker->SetRuntimeAnimatorController(controller);
        // Gives every walker its own clip time, from 0.05 s to 0.6 s, and produces the evaluated
        // pose that is asserted below.
        walker->Update(0.05f * float(i + 1));
        auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(
            AddComponentByClassID(*object, Morva::SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
        ASSERT_NE(renderer, nullptr) << error;
        renderer->SetQuality(1);
        renderer->SetSharedMesh(PPtr<Morva::Mesh>(meshes.back()));
        renderer->BecameVisible();
        ASSERT_NE(GetIAnimation()->GetGlobalSpaceSkeletonPose(*walker), nullptr) << i;
        objects.push_back(object);
        renderers.push_back(renderer);
    }

    std::vector<Morva::SkinnedMeshRenderer*> skinned;
    Morva::SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, &skinned);
    // The pass must return the renderers in creation order. The comparison below relies on this
    // when it uses one index for both the renderers and the device's records.
    ASSERT_EQ(skinned, renderers);
    ASSERT_EQ(device->matrices.size(), size_t(kWalkers));
    for (int i = 0; i < kWalkers; ++i) {
        Matrix4x4f own[2];
        // Asks the renderer for its matrices by itself, relative to its object's position and
        // rotation without scale. They must equal the pass's matrices exactly.
        ASSERT_TRUE(renderers[size_t(i)]->GetSkinnedBoneMatrices(
            objects[size_t(i)]->GetTransform()->GetWorldToLocalMatrixNoScale(), own, 2));
        for (int b = 0; b < 2; ++b)
            for (int e = 0; e < 16; ++e)
                EXPECT_EQ(device->matrices[size_t(i)][size_t(b)][e], own[b][e]) << i << " " << b;
    }
    // Guards the test itself: if the first and last walker had equal matrices, records swapped
    // between walkers would go unnoticed.
    int differing = 0;
    for (int e = 0; e < 16; ++e) differing += device->matrices[0][0][e] != device->matrices[kWalkers - 1][0][e];
    EXPECT_GT(differing, 0);

    // Clean-up goes from users to what they use: the scheduler, then the objects with their
    // renderers, then the device, the meshes and the shared animation assets.
    DestroyJobScheduler();
    for (Morva::GameObject* object : objects) DestroyObjectImmediate(object, false);
    DestroyGfxDevice();
    for (Morva::Mesh* mesh : meshes) DestroySingleObject(mesh);
    DestroyObjectImmediate(controller, false);
    DestroyObjectImmediate(walk, false);
    DestroyObjectImmediate(human, false);
}

// A child is exposed if its own name matches a node or, failing that, if its skinned mesh's root
// bone does. The test builds the bindings directly, without going through the animator.
TEST_F(KinetraAnimationTest, ExposedChildrenFollowTheirSkeletonNodeOrTheirSkinsRootBone) {
    // Children of the root: one named after a node, one that names nothing, and a skinned mesh whose
    // mesh's root bone is a node although the child's own name is not.
    auto child = [&](const char* name) {
        Morva::GameObject* object = Morva::CreateGameObjectWithTransform(name);
        object->GetTransform()->SetParent(root->GetTransform(), false);
        return object;
    };
    Morva::GameObject* hips = child("Hips");
    child("Prop");
    Morva::GameObject* skin = child("Body");
    std::string error;
    auto* renderer = dynamic_object_cast<Morva::SkinnedMeshRenderer>(
        AddComponentByClassID(*skin, Morva::SkinnedMeshRenderer::kClassID, nullptr, nullptr, &error));
    ASSERT_NE(renderer, nullptr) << error;
    Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
    mesh->SetRootBoneNameHash(testsupport::NameID("Hips/Spine"));
    renderer->SetSharedMesh(PPtr<Morva::Mesh>(mesh));

    const kinetra::AvatarConstant& constant = *avatar->GetAsset();
    kinetra::memory::ChainedAllocator allocator(4096);
    AnimatorSkeletonBindings* bindings = CreateExposedTransformBindings(*root->GetTransform(), constant, allocator);
    ASSERT_NE(bindings, nullptr);
    // Prop matches neither way and gets no entry, so two of the three children remain, in child
    // order.
    ASSERT_EQ(bindings->m_ExposedCount, 2u);
    EXPECT_EQ(bindings->m_Exposed[0].transform, hips->GetTransform());
    EXPECT_EQ(bindings->m_Exposed[0].placementNode, 1);
    // The node field records a match by the child's own name and is -1 for Body. The placementNode
    // field says which node it follows, here Spine through the mesh's root bone.
    EXPECT_EQ(bindings->m_Exposed[1].node, -1);
    EXPECT_EQ(bindings->m_Exposed[1].placementNode, 2);

    kinetra::SkeletonPose* pose = kinetra::CreateSkeletonPose(*constant.m_AvatarSkeleton, allocator);
    const float half = std::sqrt(0.5f);
    pose->m_X[1].t = kinetra::float4(1, 2, 3, 0);
    // This quaternion has length 2; normalised it is (0, 0.7071, 0, 0.7071), a quarter turn about
    // y, which is why half is expected below.
    pose->m_X[1].q = kinetra::float4(0, 2 * half, 0, 2 * half);  // not unit: placed normalised
    pose->m_X[2].t = kinetra::float4(-4, 5, 6, 0);
    PlaceExposedTransforms(*bindings, *pose);
    // The root was never moved, so the node's pose position shows up unchanged as the child's
    // world position.
    EXPECT_NEAR(hips->GetTransform()->GetPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(hips->GetTransform()->GetPosition().z, 3.0f, 1e-5f);
    EXPECT_NEAR(hips->GetTransform()->GetRotation().y, half, 1e-5f);
    EXPECT_NEAR(skin->GetTransform()->GetPosition().x, -4.0f, 1e-5f);

    // A destroyed child leaves its slot empty; the others are still placed.
    DestroyObjectImmediate(hips, false);
    // The entry is cleared but not removed, so Body keeps index 1 and the placing step has to skip
    // the null.
    EXPECT_EQ(bindings->m_Exposed[0].transform, nullptr);
    pose->m_X[2].t = kinetra::float4(7, 0, 0, 0);
    PlaceExposedTransforms(*bindings, *pose);
    EXPECT_NEAR(skin->GetTransform()->GetPosition().x, 7.0f, 1e-5f);
    // The bindings and the pose are given back to the allocator they were created from, while Body
    // and the root still exist.
    DestroySkeletonBindings(bindings, allocator);
    kinetra::DestroySkeletonPose(pose, allocator);
    DestroyObjectImmediate(mesh, false);
}

}  // namespace
