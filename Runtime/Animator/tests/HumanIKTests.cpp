/*
 * Tests the steps that turn a human pose into joint rotations: limb and look-at IK, twist
 * distribution, placing the body by its centre of mass, and retargeting to the avatar's skeleton.
 * Most tests start from HumanFixture, change its local pose, run one function and recompute the
 * globals to see where the joints ended up. Expected values come from geometry, from a second
 * fixture solved in a plainer way, or from hand-placed points. Poses and skeletons live in the
 * fixture's allocator, so they are valid only as long as the fixture is.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Animator/kinetra/HumanPasses.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"
#include "Runtime/Animator/kinetra/SkeletonPoseOps.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace kinetra;

// Leaves out w, which carries no position here.
float IKTestLength(const float4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void ExpectNearPoint(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// q and -q are the same rotation, hence the absolute value. For unit quaternions the dot product
// is the cosine of half the angle between them, so a tolerance of 1e-5 still lets through about
// 0.009 radians.
void ExpectSameRotationQ(const float4& a, const float4& b, float tolerance) {
    EXPECT_NEAR(std::fabs(Dot4(a, b)), 1.0f, tolerance);
}

// A small human: legs and arms slightly bent, spine and head, no chest, neck, shoulders or eyes.
struct HumanFixture {
    // Holds all the records the pointers below refer to; none of them is freed on its own.
    memory::ChainedAllocator allocator{1 << 16};
    Human* human = nullptr;
    Skeleton* skeleton = nullptr;
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;

    // The values index the rows passed to BuildSkeleton and the offset table, so all three have to
    // keep the same order, parents before children. The N sets three nodes apart from the human
    // bones kHips, kSpine and kHead, which the same names here would hide inside this struct.
    enum Node {
        kRoot,
        kHipsN,
        kLUL,
        kLLL,
        kLFoot,
        kRUL,
        kRLL,
        kRFoot,
        kSpineN,
        kHeadN,
        kLUA,
        kLLA,
        kLHand,
        kRUA,
        kRLA,
        kRHand
    };

    // Builds the skeleton first, then the default pose and the human that refers to it, and last
    // the working poses. Local starts as a copy of the defaults and global is computed from it, so
    // a new fixture is consistent.
    HumanFixture() {
        skeleton = testsupport::BuildSkeleton({{"Root", -1},
                                               {"Hips", 0},
                                               {"LUL", 1},
                                               {"LLL", 2},
                                               {"LFoot", 3},
                                               {"RUL", 1},
                                               {"RLL", 5},
                                               {"RFoot", 6},
                                               {"Spine", 1},
                                               {"Head", 8},
                                               {"LUA", 8},
                                               {"LLA", 10},
                                               {"LHand", 11},
                                               {"RUA", 8},
                                               {"RLA", 13},
                                               {"RHand", 14}},
                                              allocator, nullptr);
        // One axes record with wide limits on the left upper arm.
        Axes* axes = allocator.ConstructArray<Axes>(1);
        axes->m_Limit.m_Min = float4(-1.5f, -1.5f, -1.5f, 0);
        axes->m_Limit.m_Max = float4(1.5f, 1.5f, 1.5f, 0);
        axes->m_PostQ = QuatAxisAngle(0, 0, 1, 0.3f);
        skeleton->m_AxesArray = axes;
        skeleton->m_AxesCount = 1;
        // Only the left upper arm gets axes. The twist tests need them to turn muscles into a
        // rotation and back.
        skeleton->m_Node[kLUA].m_AxesId = 0;

        SkeletonPose* defaults = CreateSkeletonPose(*skeleton, allocator);
        // Offsets from the parent node. In world space the left leg runs from (-0.1, 1, 0) over a
        // knee at (-0.1, 0.55, 0.03) to a foot at (-0.1, 0.1, 0). Each segment is about 0.451
        // long, so the leg reaches about 0.902, and the 0.03 in z gives the knee a bend to start
        // from.
        const float4 t[16] = {
            {0, 0, 0, 0},           {0, 1, 0, 0},        {-0.1f, 0, 0, 0},      {0, -0.45f, 0.03f, 0},
            {0, -0.45f, -0.03f, 0}, {0.1f, 0, 0, 0},     {0, -0.45f, 0.03f, 0}, {0, -0.45f, -0.03f, 0},
            {0, 0.3f, 0, 0},        {0, 0.3f, 0, 0},     {-0.2f, 0.25f, 0, 0},  {-0.3f, 0, -0.03f, 0},
            {-0.3f, 0, 0.03f, 0},   {0.2f, 0.25f, 0, 0}, {0.3f, 0, -0.03f, 0},  {0.3f, 0, 0.03f, 0}};
        for (int i = 0; i < 16; ++i) defaults->m_X[i].t = t[i];
        human = allocator.Construct<Human>();
        human->m_Skeleton = skeleton;
        human->m_SkeletonPose = defaults;
        const std::pair<int, int> bones[] = {{kHips, kHipsN},        {kLeftUpperLeg, kLUL},  {kLeftLowerLeg, kLLL},
                                             {kLeftFoot, kLFoot},    {kRightUpperLeg, kRUL}, {kRightLowerLeg, kRLL},
                                             {kRightFoot, kRFoot},   {kSpine, kSpineN},      {kHead, kHeadN},
                                             {kLeftUpperArm, kLUA},  {kLeftLowerArm, kLLA},  {kLeftHand, kLHand},
                                             {kRightUpperArm, kRUA}, {kRightLowerArm, kRLA}, {kRightHand, kRHand}};
        // Bones not in the list keep their default index of -1, which is how the chest, neck,
        // shoulders and eyes are missing.
        for (const auto& [bone, node] : bones) human->m_HumanBoneIndex[size_t(bone)] = node;
        local = CreateSkeletonPose(*skeleton, allocator);
        global = CreateSkeletonPose(*skeleton, allocator);
        scratch = CreateSkeletonPose(*skeleton, allocator);
        CopySkeletonPose(*defaults, *local);
        SkeletonPoseLocalToGlobal(*skeleton, *local, *global);
    }
    // The globals don't follow the local pose by themselves. Call this after changing local and
    // before reading global.
    void Globals() { SkeletonPoseLocalToGlobal(*skeleton, *local, *global); }
};

// The hip is at (-0.1, 1, 0) and the leg reaches about 0.902. The first two targets are about
// 0.743 and 0.854 away, the third about 6.08. All have the hip's x, so a correct solve has no
// reason to leave the plane of the leg.
TEST(HumanIKTest, TwoBoneSolveTable) {
    const struct {
        const char* name;
        float4 target;
        float weight;
        bool reachable;
    } rows[] = {
        {"reachable", float4(-0.1f, 0.3f, 0.25f, 0), 1.0f, true},
        {"reachable behind", float4(-0.1f, 0.2f, -0.3f, 0), 1.0f, true},
        {"out of reach", float4(-0.1f, -5.0f, 1.0f, 0), 1.0f, false},
    };
    for (const auto& row : rows) {
        // A new fixture for each row, since the solve uses the present bend and would otherwise
        // start from the last row's result.
        HumanFixture f;
        const float4 root = f.global->m_X[HumanFixture::kLUL].t;
        SolveLimbIK(*f.skeleton, HumanFixture::kLUL, HumanFixture::kLLL, HumanFixture::kLFoot, row.target, row.weight,
                    *f.local, *f.global);
        // The joints are read only after the globals have been recomputed from the solved local
        // rotations.
        f.Globals();
        const float4 end = f.global->m_X[HumanFixture::kLFoot].t;
        const float4 mid = f.global->m_X[HumanFixture::kLLL].t;
        // The bend stays in the limb's own plane (x constant here): the existing bend is the hint.
        EXPECT_NEAR(mid.x, -0.1f, 1e-4f) << row.name;
        if (row.reachable) {
            ExpectNearPoint(end, row.target, 1e-4f);
        } else {
            const float a = IKTestLength(mid - root), b = IKTestLength(end - mid);
            EXPECT_NEAR(IKTestLength(end - root), a + b, 1e-3f) << row.name;  // straightened
            const float4 toTarget = row.target - root;
            const float4 toEnd = end - root;
            // The foot can't get to the target, so its direction is checked: the cosine between
            // hip to foot and hip to target has to be 1.
            const float cosine = (toTarget.x * toEnd.x + toTarget.y * toEnd.y + toTarget.z * toEnd.z) /
                                 (IKTestLength(toTarget) * IKTestLength(toEnd));
            EXPECT_NEAR(cosine, 1.0f, 1e-5f) << row.name;
        }
    }
}

TEST(HumanIKTest, HalfWeightBendsTheMiddleJointHalfWay) {
    const float4 target(-0.1f, 0.3f, 0.25f, 0);
    HumanFixture full, half;
    const float4 savedMid = half.local->m_X[HumanFixture::kLLL].q;
    const float4 savedRoot = half.local->m_X[HumanFixture::kLUL].q;
    SolveLimbIK(*full.skeleton, HumanFixture::kLUL, HumanFixture::kLLL, HumanFixture::kLFoot, target, 1.0f, *full.local,
                *full.global);
    SolveLimbIK(*half.skeleton, HumanFixture::kLUL, HumanFixture::kLLL, HumanFixture::kLFoot, target, 0.5f, *half.local,
                *half.global);
    // Expected is the normalised middle of the old rotation and the one the full-weight fixture
    // reached, which is why two fixtures are solved for the same target.
    const float4 expectedMid = Normalize4(savedMid + (full.local->m_X[HumanFixture::kLLL].q - savedMid) * 0.5f);
    ExpectSameRotationQ(half.local->m_X[HumanFixture::kLLL].q, expectedMid, 1e-6f);
    // The root keeps (1 - w)^4 of its old rotation: it moved, but not all the way.
    EXPECT_LT(std::fabs(Dot4(half.local->m_X[HumanFixture::kLUL].q, savedRoot)), 1.0f - 1e-6f);
    half.Globals();
    // The position is copied out, because the temporary fixture and its poses are gone at the end
    // of the statement. The foot starts at (-0.1, 0.1, 0), about 0.32 from the target.
    const float4 start = HumanFixture().global->m_X[HumanFixture::kLFoot].t;
    const float before = IKTestLength(start - target);
    const float after = IKTestLength(half.global->m_X[HumanFixture::kLFoot].t - target);
    EXPECT_LT(after, before);
    EXPECT_GT(after, 1e-3f);
}

TEST(HumanIKTest, ZeroLengthSegmentLeavesThePoseAsItStands) {
    HumanFixture f;
    // Puts the knee on the hip, so the upper segment has length 0 and dividing by it would spread
    // NaN through the pose.
    f.local->m_X[HumanFixture::kLLL].t = float4(0, 0, 0, 0);
    f.local->m_X[HumanFixture::kLLL].q = QuatAxisAngle(1, 0, 0, 0.2f);
    f.Globals();
    const float4 mid = f.local->m_X[HumanFixture::kLLL].q;
    const float4 root = f.local->m_X[HumanFixture::kLUL].q;
    SolveLimbIK(*f.skeleton, HumanFixture::kLUL, HumanFixture::kLLL, HumanFixture::kLFoot, float4(0, 0, 1, 0), 1.0f,
                *f.local, *f.global);
    // The comparison is exact: the solve has to leave both joints as they were, not merely close
    // to it.
    EXPECT_EQ(f.local->m_X[HumanFixture::kLLL].q, mid);
    EXPECT_EQ(f.local->m_X[HumanFixture::kLUL].q, root);
    for (uint32_t i = 0; i < f.global->m_Count; ++i) EXPECT_TRUE(std::isfinite(f.global->m_X[i].q.w));
}

TEST(HumanIKTest, StretchLengthensTheLimbByAtMostTheStretchFactor) {
    HumanFixture f;
    const float4 mid = f.local->m_X[HumanFixture::kLLL].t;
    StretchLimb(*f.skeleton, HumanFixture::kLUL, HumanFixture::kLLL, HumanFixture::kLFoot, float4(0, -10, 0, 0), 0.05f,
                *f.local, *f.global);
    // The target is far beyond reach, so the whole 5 percent is used: (0, -0.45, 0.03) becomes (0,
    // -0.4725, 0.0315).
    ExpectNearPoint(f.local->m_X[HumanFixture::kLLL].t, mid * 1.05f, 1e-6f);
    // A target within reach is left alone.
    HumanFixture g;
    StretchLimb(*g.skeleton, HumanFixture::kLUL, HumanFixture::kLLL, HumanFixture::kLFoot, float4(-0.1f, 0.5f, 0, 0),
                0.05f, *g.local, *g.global);
    // A tolerance of 0 asks for equality. The target is 0.5 from the hip, well within the reach of
    // about 0.902.
    ExpectNearPoint(g.local->m_X[HumanFixture::kLLL].t, mid, 0.0f);
}

TEST(HumanIKTest, LookAtTurnsTheHeadTowardsTheTarget) {
    HumanFixture f;
    HumanPose pose;
    const float4 head = f.global->m_X[HumanFixture::kHeadN].t;
    pose.m_LookAtPosition = head + float4(0.5f, 0.0f, 1.0f, 0);
    pose.m_LookAtWeight = float4(0, 0, 1, 0);  // head only, no clamp
    SolveHumanIK(*f.human, pose, *f.local, *f.global, *f.scratch);
    f.Globals();
    // Without axes the head's aim is its -y axis.
    const float4 aim = QuatRotate(f.global->m_X[HumanFixture::kHeadN].q, float4(0, -1, 0, 0));
    // Measured from the head's position after the solve, then scaled to length 1 to be compared
    // with the unit aim vector.
    const float4 wanted = pose.m_LookAtPosition - f.global->m_X[HumanFixture::kHeadN].t;
    ExpectNearPoint(aim, wanted * (1.0f / IKTestLength(wanted)), 1e-4f);
}

// The pass converts only the globals the solve reads; its result must be exactly that of the solve on
// a full conversion, whatever the workspace held before (here NaN everywhere).
TEST(HumanIKTest, PassMatchesTheSolveOnAFullConversion) {
    const struct {
        const char* name;
        float footT, handT, handR;
        float4 lookAt;
    } cases[] = {
        {"foot position", 1.0f, 0.0f, 0.0f, float4(0, 0, 0, 0)},
        {"foot and hand rotation", 0.7f, 0.0f, 0.5f, float4(0, 0, 0, 0)},
        {"hand and look-at", 0.0f, 1.0f, 1.0f, float4(0.5f, 0.6f, 1.0f, 0.0f)},
        {"look-at only", 0.0f, 0.0f, 0.0f, float4(0.0f, 1.0f, 0.3f, 0.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HumanFixture f;
        // The right hand's node is no human bone here, so it lies past the last human node.
        f.human->m_HumanBoneIndex[size_t(kRightHand)] = -1;
        // A root away from the origin and turned makes global and local transforms differ, so
        // mixing them up would show.
        f.local->m_X[0] = xform(float4(0.5f, 0, -1, 0), QuatAxisAngle(0, 1, 0, 0.4f), float4(1, 1, 1, 1));
        f.local->m_X[HumanFixture::kLLL].q = QuatAxisAngle(1, 0, 0, 0.3f);
        HumanPose pose;
        // The pass writes m_RootX to the root node. Using the value already there keeps that write
        // from making the two runs differ.
        pose.m_RootX = f.local->m_X[0];
        pose.m_GoalArray[0].m_X = xform(float4(0.3f, 0.2f, -0.8f, 0), QuatAxisAngle(0, 0, 1, 0.2f), float4(1, 1, 1, 1));
        pose.m_GoalArray[0].m_WeightT = c.footT;
        pose.m_GoalArray[2].m_X = xform(float4(0.2f, 1.3f, -0.5f, 0), QuatAxisAngle(1, 0, 0, 0.6f), float4(1, 1, 1, 1));
        pose.m_GoalArray[2].m_WeightT = c.handT;
        pose.m_GoalArray[2].m_WeightR = c.handR;
        pose.m_LookAtPosition = float4(1.5f, 1.6f, -2.0f, 0);
        pose.m_LookAtWeight = c.lookAt;

        HumanFixture reference;
        reference.human->m_HumanBoneIndex[size_t(kRightHand)] = -1;
        // The start pose has to be copied before the pass runs, since the pass solves f.local in
        // place.
        CopySkeletonPose(*f.local, *reference.local);
        // A copy, because the pass clears the weights in the pose it is given.
        HumanPose referencePose = pose;
        reference.Globals();
        SolveHumanIK(*reference.human, referencePose, *reference.local, *reference.global, *reference.scratch);

        // A global that the pass reads without converting it first carries NaN into the result.
        // NaN is unequal to everything, itself included, so the comparisons below then fail.
        const float nan = std::nanf("");
        for (uint32_t i = 0; i < f.global->m_Count; ++i)
            f.global->m_X[i] = xform(float4(nan, nan, nan, 0), float4(nan, nan, nan, nan), float4(nan, nan, nan, 0));
        AvatarConstant* avatar = f.allocator.Construct<AvatarConstant>();
        avatar->m_Human = f.human;
        ControllerConstant controller;
        AvatarOutput output;
        HumanPose first;
        output.m_HumanPoseOutput = &first;
        // The goals and weights reach the IK through the base output, while the first output is
        // only an empty pose.
        output.m_HumanPoseBaseOutput = &pose;
        AvatarWorkspace workspace;
        // The three workspace poses take the parts of the local, global and scratch poses in the
        // direct call to SolveHumanIK.
        workspace.m_BodySkeletonPoseWs = f.local;
        workspace.m_BodySkeletonPoseWsA = f.global;
        workspace.m_BodySkeletonPoseWsB = f.scratch;
        AvatarMemory memory;
        AvatarInput input;
        HumanIKPass(*avatar, input, output, memory, workspace, &controller);
        for (uint32_t i = 0; i < f.local->m_Count; ++i) {
            SCOPED_TRACE(i);
            // Equality without a tolerance, since both runs have to do the same arithmetic on the
            // same inputs.
            EXPECT_EQ(f.local->m_X[i].t, reference.local->m_X[i].t);
            EXPECT_EQ(f.local->m_X[i].q, reference.local->m_X[i].q);
            EXPECT_EQ(f.local->m_X[i].s, reference.local->m_X[i].s);
        }
    }
}

// Calls the pass three times on one pose: without weights, with a weighted foot goal, and without
// a controller.
TEST(HumanIKTest, PassClearsWeightsAndStoresTheFeetEvenWithoutIK) {
    HumanFixture f;
    AvatarConstant* avatar = f.allocator.Construct<AvatarConstant>();
    avatar->m_Human = f.human;
    ControllerConstant controller;
    HumanPose pose;
    pose.m_RootX.t = float4(0, 0.1f, 0, 0);
    pose.m_GoalArray[0].m_X.t = float4(1, 2, 3, 0);
    pose.m_GoalArray[1].m_X.t = float4(4, 5, 6, 0);
    AvatarOutput output;
    HumanPose first;
    output.m_HumanPoseOutput = &first;
    output.m_HumanPoseBaseOutput = &pose;
    AvatarWorkspace workspace;
    workspace.m_BodySkeletonPoseWs = f.local;
    workspace.m_BodySkeletonPoseWsA = f.global;
    workspace.m_BodySkeletonPoseWsB = f.scratch;
    AvatarMemory memory;
    AvatarInput input;
    const xform leg = f.local->m_X[HumanFixture::kLLL];
    HumanIKPass(*avatar, input, output, memory, workspace, &controller);
    // The root is written and the feet are stored although no goal has weight, while the knee
    // keeps its rotation.
    EXPECT_EQ(f.local->m_X[0].t, pose.m_RootX.t);
    EXPECT_EQ(f.local->m_X[HumanFixture::kLLL].q, leg.q);
    EXPECT_EQ(memory.m_LeftFootX.t, float4(1, 2, 3, 0));
    EXPECT_EQ(memory.m_RightFootX.t, float4(4, 5, 6, 0));

    // A goal with weight moves the foot, and the weights hold for one pass only.
    f.Globals();
    // With the root raised by 0.1 the hip is at y 1.1 and the foot at y 0.2. The goal, 0.2 up and
    // 0.1 forward, is then about 0.707 from the hip and can be reached exactly.
    pose.m_GoalArray[0].m_X.t = f.global->m_X[HumanFixture::kLFoot].t + float4(0, 0.2f, 0.1f, 0);
    pose.m_GoalArray[0].m_WeightT = 1.0f;
    pose.m_LookAtWeight = float4(0, 0, 0, 0);
    const float4 goal = pose.m_GoalArray[0].m_X.t;
    HumanIKPass(*avatar, input, output, memory, workspace, &controller);
    f.Globals();
    ExpectNearPoint(f.global->m_X[HumanFixture::kLFoot].t, goal, 1e-4f);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.0f);
    // No controller: nothing happens.
    pose.m_GoalArray[0].m_WeightT = 1.0f;
    HumanIKPass(*avatar, input, output, memory, workspace, nullptr);
    // The weight survives, whereas the call before this one set it to 0: without a controller the
    // pass returns before it touches the pose.
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 1.0f);
}

// A factor is the share of the twist that the upper bone keeps, and the rest goes to its child.
// The product of the two rotations must stay the same, or the forearm would visibly turn.
TEST(HumanTwistTest, FactorsKeepTheChildRelativeToTheBonesParent) {
    for (float factor : {1.0f, 0.0f, 0.5f}) {
        HumanFixture f;
        // Starts from known muscle values, so the twist left in the bone can be read back as m.x:
        // 0.5 for factor 1, 0.25 for factor 0.5 and 0 for factor 0.
        f.local->m_X[HumanFixture::kLUA].q =
            MusclesToQuaternion(*f.skeleton, float4(0.5f, 0.2f, -0.3f, 0), HumanFixture::kLUA);
        // The axis (0, 0.6, 0.8) has length 1, as 0.36 + 0.64 = 1, so the result is a unit
        // quaternion.
        f.local->m_X[HumanFixture::kLLA].q = QuatAxisAngle(0.0f, 0.6f, 0.8f, 0.7f);
        const float4 before = QuatMul(f.local->m_X[HumanFixture::kLUA].q, f.local->m_X[HumanFixture::kLLA].q);
        const float4 oldBone = f.local->m_X[HumanFixture::kLUA].q;
        DistributeTwist(*f.human, *f.local, *f.scratch, kLeftUpperArm, kLeftLowerArm, factor);
        const float4 after = QuatMul(f.local->m_X[HumanFixture::kLUA].q, f.local->m_X[HumanFixture::kLLA].q);
        ExpectSameRotationQ(after, before, 1e-5f);
        const float4 m = RotationToMuscles(*f.skeleton, *f.local, HumanFixture::kLUA);
        if (factor == 1.0f) ExpectSameRotationQ(f.local->m_X[HumanFixture::kLUA].q, oldBone, 1e-4f);
        if (factor == 0.0f) {
            EXPECT_NEAR(m.x, 0.0f, 0.05f);
        }
        if (factor == 0.5f) {
            EXPECT_NEAR(m.x, 0.25f, 0.05f);
        }
    }
}

// The whole set of twists runs the four limbs side by side; it must leave exactly what the table's
// rows leave one by one, whatever the limbs' axes kinds, and also when a limb is incomplete.
TEST(HumanTwistTest, AllTwistsMatchTheRowsAppliedOneByOne) {
    const struct {
        const char* name;
        int missingBone;
    } cases[] = {{"all limbs", -1}, {"no right forearm", kRightLowerArm}, {"no left foot", kLeftFoot}};
    for (const auto& c : cases) {
        HumanFixture a, b;
        // Both fixtures get the same set-up. One then runs the combined function and the other the
        // single rows.
        for (HumanFixture* f : {&a, &b}) {
            Axes* axes = f->allocator.ConstructArray<Axes>(5);
            const uint32_t types[5] = {1, 2, 0, 3, 1};
            for (int k = 0; k < 5; ++k) {
                axes[k].m_Type = types[k];
                // Limits, signs and rotations differ from record to record, so a limb that used
                // another limb's axes would give a different result.
                axes[k].m_Limit.m_Min = float4(-1.2f + 0.1f * float(k), -0.8f, k == 2 ? 0.0f : -1.0f, 0);
                axes[k].m_Limit.m_Max = float4(0.9f, 1.1f - 0.2f * float(k), 0.7f, 0);
                axes[k].m_Sgn = float4(k % 2 == 0 ? 1.0f : -1.0f, 1, -1, 1);
                axes[k].m_PreQ = QuatAxisAngle(0.0f, 0.6f, 0.8f, 0.2f * float(k));
                axes[k].m_PostQ = QuatAxisAngle(0.8f, 0.0f, 0.6f, -0.3f * float(k));
            }
            f->skeleton->m_AxesArray = axes;
            f->skeleton->m_AxesCount = 5;
            const int limbNodes[] = {HumanFixture::kLUL,   HumanFixture::kLLL,  HumanFixture::kRUL, HumanFixture::kRLL,
                                     HumanFixture::kLUA,   HumanFixture::kLLA,  HumanFixture::kRUA, HumanFixture::kRLA,
                                     HumanFixture::kLFoot, HumanFixture::kRHand};
            for (int i = 0; i < 10; ++i) {
                // Spreads the five records over ten nodes and leaves entry 6, the right upper arm,
                // without axes. Left and right limbs thus end up with different kinds of axes. The
                // left upper arm's index from the fixture is replaced too, here by 4.
                f->skeleton->m_Node[limbNodes[i]].m_AxesId = i == 6 ? -1 : i % 5;
                f->local->m_X[limbNodes[i]].q = QuatMul(QuatAxisAngle(1, 0, 0, 0.4f + 0.1f * float(i)),
                                                        QuatAxisAngle(0, 0.6f, 0.8f, -0.3f * float(i)));
            }
            // The same four factors appear again in the rows below and have to be changed together
            // with them.
            f->human->m_ArmTwist = 0.25f;
            f->human->m_ForeArmTwist = 0.0f;
            f->human->m_UpperLegTwist = 0.75f;
            f->human->m_LegTwist = 1.0f;
            if (c.missingBone >= 0) f->human->m_HumanBoneIndex[size_t(c.missingBone)] = -1;
        }
        DistributeHumanTwists(*a.human, *a.local, *a.scratch);
        // Within a limb the lower bone comes before the upper one. Both rows change the lower
        // bone, first as the bone and then as the child, so swapping them changes the result.
        // Different limbs share no nodes, so their order among each other doesn't matter.
        const struct {
            int32_t bone, child;
            float factor;
        } rows[] = {{kLeftLowerArm, kLeftHand, 0.0f},   {kLeftUpperArm, kLeftLowerArm, 0.25f},
                    {kRightLowerArm, kRightHand, 0.0f}, {kRightUpperArm, kRightLowerArm, 0.25f},
                    {kLeftLowerLeg, kLeftFoot, 1.0f},   {kLeftUpperLeg, kLeftLowerLeg, 0.75f},
                    {kRightLowerLeg, kRightFoot, 1.0f}, {kRightUpperLeg, kRightLowerLeg, 0.75f}};
        for (const auto& row : rows) DistributeTwist(*b.human, *b.local, *b.scratch, row.bone, row.child, row.factor);
        for (uint32_t n = 0; n < a.skeleton->m_Count; ++n) {
            const float4 qa = a.local->m_X[n].q, qb = b.local->m_X[n].q;
            // Compares bits, which is stricter than ==: even 0 and -0 count as different.
            EXPECT_EQ(std::memcmp(&qa, &qb, sizeof(float4)), 0)
                << c.name << ", node " << n << ": " << qa.x << " " << qa.y << " " << qa.z << " " << qa.w << " vs "
                << qb.x << " " << qb.y << " " << qb.z << " " << qb.w;
        }
    }
}

TEST(HumanPosePassTest, HipsPlaceTheCentreOfMassAtTheRoot) {
    HumanFixture f;
    HumanPose body, out;
    body.m_RootX = xform(float4(0.3f, 0.9f, -0.2f, 0), QuatAxisAngle(0, 1, 0, 0.8f), float4(1, 1, 1, 1));
    body.m_DoFArray[36] = 0.4f;
    xform avatarX(float4(5, 0, 1, 0), QuatAxisAngle(0, 1, 0, -0.3f), float4(1, 1, 1, 1));
    HumanPoseToSkeleton(*f.human, body, nullptr, avatarX, out, *f.local, *f.global);
    // The body's root is relative to the avatar, so the output root is the avatar's transform
    // applied to it.
    ExpectNearPoint(out.m_RootX.t, XFormMul(avatarX, body.m_RootX).t, 1e-5f);
    f.Globals();
    float4 center;
    // Recomputes the centre from the finished pose. It lands on the root only if the Hips were
    // moved by the right offset after the muscles had turned the bones.
    ASSERT_TRUE(CenterOfMass(*f.human, *f.global, center));
    ExpectNearPoint(center, out.m_RootX.t, 1e-4f);

    // Without any mass there is no centre, and the pass leaves the Hips where the default pose has them.
    HumanFixture g;
    // All masses have to be 0, because the default human comes with masses of its own.
    for (size_t b = 0; b < kHumanBoneCount; ++b) g.human->m_HumanBoneMass[b] = 0.0f;
    EXPECT_FALSE(CenterOfMass(*g.human, *g.global, center));
    HumanPoseToSkeleton(*g.human, body, nullptr, avatarX, out, *g.local, *g.global);
    EXPECT_EQ(g.local->m_X[HumanFixture::kHipsN].t, float4(0, 1, 0, 0));
    EXPECT_TRUE(std::isfinite(g.local->m_X[HumanFixture::kHipsN].q.w));
}

// Each bone's point, seen alone: only that bone carries mass, so the centre of mass is its point.
TEST(HumanPosePassTest, EachBoneWeighsAtItsMassPointAndMissingBonesChangeTheTorsoPoints) {
    memory::ChainedAllocator allocator{1 << 14};
    std::vector<testsupport::SkeletonRow> rows = {{"Root", -1}};
    for (int b = 0; b <= kRightHand; ++b) rows.push_back({"B" + std::to_string(b), 0});
    Skeleton* skeleton = testsupport::BuildSkeleton(rows, allocator, nullptr);
    SkeletonPose* global = CreateSkeletonPose(*skeleton, allocator);
    // Human bone b sits at node b + 1, at a point of its own.
    auto P = [](int b) { return float4(float(b), 0.1f * float(b * b), -2.0f * float(b) + 1.0f, 0); };
    // The globals are set directly, as CenterOfMass reads nothing else from a pose.
    for (int b = 0; b <= kRightHand; ++b) global->m_X[b + 1].t = P(b);
    const struct {
        const char* name;
        std::vector<std::pair<int, float>> masses;
        std::vector<int> missing;
        float4 point;
    } cases[] = {
        {"hips: the upper legs and the spine", {{kHips, 1}}, {}, (P(1) + P(2) + P(7)) * 0.33333334f},
        {"upper leg to lower leg", {{kLeftUpperLeg, 1}}, {}, (P(1) + P(3)) * 0.5f},
        {"spine with a chest", {{kSpine, 1}}, {}, (P(7) + P(8)) * 0.5f},
        {"spine without a chest", {{kSpine, 1}}, {kChest}, P(7) * 0.1f + (P(13) + P(14)) * 0.45f},
        {"chest with neck and shoulders", {{kChest, 1}}, {}, (P(8) + P(9) + P(11) + P(12)) * 0.25f},
        {"chest without a neck", {{kChest, 1}}, {kNeck}, (P(8) + P(13) + P(14)) * 0.33333334f},
        {"chest without a left shoulder", {{kChest, 1}}, {kLeftShoulder}, (P(8) + P(13) + P(14)) * 0.33333334f},
        {"left lower arm: upper arm to hand", {{kLeftLowerArm, 1}}, {}, (P(13) + P(17)) * 0.5f},
        {"right lower arm: lower arm to hand", {{kRightLowerArm, 1}}, {}, (P(16) + P(18)) * 0.5f},
        {"head at its own point", {{kHead, 1}}, {}, P(10)},
        {"neck and head by their masses", {{kNeck, 3}, {kHead, 1}}, {}, ((P(9) + P(10)) * 1.5f + P(10)) * 0.25f},
        {"a missing bone weighs nothing", {{kNeck, 3}, {kHead, 1}}, {kNeck}, P(10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Human human;
        human.m_Skeleton = skeleton;
        for (size_t b = 0; b < kHumanBoneCount; ++b) {
            // Node 0 is the root, so bone b is at node b + 1. Bones after the right hand have no
            // node here.
            human.m_HumanBoneIndex[b] = b <= size_t(kRightHand) ? int32_t(b) + 1 : -1;
            human.m_HumanBoneMass[b] = 0.0f;
        }
        for (int b : c.missing) human.m_HumanBoneIndex[size_t(b)] = -1;
        for (const auto& [bone, mass] : c.masses) human.m_HumanBoneMass[size_t(bone)] = mass;
        float4 center;
        ASSERT_TRUE(CenterOfMass(human, *global, center));
        ExpectNearPoint(center, c.point, 1e-4f);
    }
}

// With two layers the body is placed from the first output pose and turned by the muscles of the
// second; with one, the first pose does both.
TEST(HumanPosePassTest, ASecondLayersMusclesTurnTheBonesWhileTheFirstPlacesTheBody) {
    int32_t x, y, z;
    GetBoneMuscles(kLeftUpperArm, x, y, z);
    // z is used as an index into m_DoFArray, so a negative value has to stop the test here.
    ASSERT_GE(z, 0);
    HumanPose first;
    first.m_RootX = xform(float4(0.3f, 0.9f, -0.2f, 0), QuatAxisAngle(0, 1, 0, 0.8f), float4(1, 1, 1, 1));
    first.m_DoFArray[z] = 0.6f;
    HumanPose second = first;
    // The second pose's root is far away and tilted, so taking the body's place from the wrong
    // pose can't go unnoticed.
    second.m_RootX = xform(float4(9, 9, 9, 0), QuatAxisAngle(1, 0, 0, 1.0f), float4(1, 1, 1, 1));
    second.m_DoFArray[z] = -0.7f;
    second.m_GoalArray[2].m_X.t = float4(0.5f, 1.5f, 0.25f, 0);
    AvatarMemory memory;
    memory.m_AvatarX = xform(float4(5, 0, 1, 0), QuatAxisAngle(0, 1, 0, -0.3f), float4(1, 1, 1, 1));

    // What the first pose alone gives, and what its body turned by the second's muscles would give alone.
    HumanPose turned = first;
    turned.m_DoFArray[z] = -0.7f;
    HumanFixture byFirst, byTurned;
    HumanPose outFirst, outTurned;
    HumanPoseToSkeleton(*byFirst.human, first, nullptr, memory.m_AvatarX, outFirst, *byFirst.local, *byFirst.global);
    HumanPoseToSkeleton(*byTurned.human, turned, nullptr, memory.m_AvatarX, outTurned, *byTurned.local,
                        *byTurned.global);
    const float4 hipsByFirst = byFirst.local->m_X[HumanFixture::kHipsN].t;
    // Makes sure the test can tell the cases apart. If both arms gave the same Hips position, the
    // check for two layers would pass whichever pose had placed the body.
    ASSERT_GT(IKTestLength(byTurned.local->m_X[HumanFixture::kHipsN].t - hipsByFirst), 1e-4f)
        << "the turned arm moves the centre of mass";

    for (uint32_t layers : {1u, 2u}) {
        SCOPED_TRACE(layers);
        HumanFixture f;
        AvatarConstant avatar;
        avatar.m_Human = f.human;
        ControllerConstant controller;
        controller.m_LayerCount = layers;
        // Fresh copies for each layer count, because the pass writes its results into base.
        HumanPose out = first, base = second;
        AvatarOutput output;
        output.m_HumanPoseOutput = &out;
        output.m_HumanPoseBaseOutput = &base;
        AvatarWorkspace workspace;
        workspace.m_BodySkeletonPoseWs = f.local;
        workspace.m_BodySkeletonPoseWsA = f.global;
        HumanPosePass(avatar, AvatarInput(), output, memory, workspace, &controller);

        // The root and the Hips come from the first pose either way.
        ExpectNearPoint(base.m_RootX.t, outFirst.m_RootX.t, 1e-5f);
        ExpectNearPoint(f.local->m_X[HumanFixture::kHipsN].t, hipsByFirst, 1e-5f);
        // The arm turns by the second layer's muscles only when there is a second layer.
        const HumanFixture& expected = layers == 2 ? byTurned : byFirst;
        ExpectSameRotationQ(f.local->m_X[HumanFixture::kLUA].q, expected.local->m_X[HumanFixture::kLUA].q, 1e-5f);
        // With two layers base keeps its own muscles; with one it takes over those of the first
        // pose.
        EXPECT_EQ(base.m_DoFArray[z], layers == 2 ? -0.7f : 0.6f);
        const HumanPose& goals = layers == 2 ? second : first;
        // The goals come from the same pose as the muscles and are moved from the avatar's space
        // to the world by m_AvatarX.
        ExpectNearPoint(base.m_GoalArray[2].m_X.t, XFormMul(memory.m_AvatarX, goals.m_GoalArray[2].m_X).t, 1e-5f);
    }
}

TEST(HumanPosePassTest, FeetSpacingMovesFootGoalsOnlyHorizontally) {
    Human human;
    human.m_FeetSpacing = 0.1f;
    human.m_Scale = 2.0f;
    AvatarMemory memory;
    HumanPose pose;
    pose.m_GoalArray[0].m_X.q = QuatAxisAngle(1, 0, 0, 0.5f);
    // The flag picks the foot: true writes goal 0 and false goal 1. The pass also gives the goal
    // full weight.
    PrepareFootGoal(true, human, memory, pose);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 1.0f);
    EXPECT_EQ(pose.m_GoalArray[0].m_X.t.y, 0.0f);
    // The spacing is scaled by the human, 0.1 * 2 = 0.2, and follows the foot's own rotation.
    // Turned by 0.5 about x, the z part is -0.2 * cos(0.5), about -0.1755. The y part, which would
    // be about 0.096, is dropped so that the foot isn't lifted.
    EXPECT_NEAR(pose.m_GoalArray[0].m_X.t.z, -0.2f * std::cos(0.5f), 1e-6f);
    human.m_FeetSpacing = 0.0f;
    PrepareFootGoal(false, human, memory, pose);
    EXPECT_EQ(pose.m_GoalArray[1].m_X.t, float4(0, 0, 0, 0));
}

TEST(RetargetTest, HipsKeepTheirWorldTransformUnderTheAvatarNode) {
    HumanFixture f;
    // The avatar skeleton has an extra node above the human root, with its own offset.
    std::vector<testsupport::SkeletonRow> rows = {{"Avatar", -1}, {"Armature", 0}};
    // Shifts the human nodes by one: human node i becomes avatar node i + 1, and its parent index
    // moves along. The human root matches Armature at node 1, the Hips are node 2, and Prop at 17
    // has no human counterpart.
    for (int i = 1; i < 16; ++i)
        rows.push_back({"H" + std::to_string(i), i == 1 ? 1 : f.skeleton->m_Node[i].m_ParentId + 1});
    rows.push_back({"Prop", 0});
    Skeleton* avatarSkeleton = testsupport::BuildSkeleton(rows, f.allocator, nullptr);
    SkeletonPose* avatarDefaults = CreateSkeletonPose(*avatarSkeleton, f.allocator);
    // Armature's offset and turn don't exist in the human skeleton, so copying the Hips' local
    // transform across would put them in the wrong place.
    avatarDefaults->m_X[1] = xform(float4(0, 0, 0.5f, 0), QuatAxisAngle(0, 1, 0, 0.3f), float4(1, 1, 1, 1));
    avatarDefaults->m_X[17].t = float4(7, 8, 9, 0);
    AvatarConstant* avatar = f.allocator.Construct<AvatarConstant>();
    avatar->m_Human = f.human;
    avatar->m_AvatarSkeleton = avatarSkeleton;
    avatar->m_AvatarSkeletonPose = avatarDefaults;
    int32_t* indices = f.allocator.ConstructArray<int32_t>(16);
    for (int i = 0; i < 16; ++i) indices[i] = i + 1;
    avatar->m_HumanSkeletonIndexArray = indices;
    avatar->m_HumanSkeletonIndexCount = 16;
    // Factor 1 leaves all twist where it is, so the limbs can be compared with the globals taken
    // before the retargeting.
    f.human->m_ArmTwist = f.human->m_ForeArmTwist = f.human->m_UpperLegTwist = f.human->m_LegTwist = 1.0f;

    f.local->m_X[0] = xform(float4(1, 0, 2, 0), QuatAxisAngle(0, 1, 0, 1.1f), float4(1, 1, 1, 1));
    f.local->m_X[HumanFixture::kHipsN].q = QuatAxisAngle(1, 0, 0, 0.2f);
    f.Globals();
    // Taken before the call, while f.global still matches the local pose.
    const xform hipsWorld = f.global->m_X[HumanFixture::kHipsN];
    const xform footWorld = f.global->m_X[HumanFixture::kLFoot];

    SkeletonPose* out = CreateSkeletonPose(*avatarSkeleton, f.allocator);
    // The pass gets a workspace pose of its own instead of f.global.
    SkeletonPose* second = CreateSkeletonPose(*f.skeleton, f.allocator);
    AvatarOutput output;
    output.m_SkeletonPoseOutput = out;
    AvatarWorkspace workspace;
    workspace.m_BodySkeletonPoseWs = f.local;
    workspace.m_BodySkeletonPoseWsA = second;
    workspace.m_BodySkeletonPoseWsB = f.scratch;
    AvatarMemory memory;
    memory.m_AvatarX = xform(float4(3, 0, 0, 0), QuatAxisAngle(0, 1, 0, -0.4f), float4(1, 1, 1, 1));
    AvatarInput input;
    RetargetToAvatarSkeleton(*avatar, input, output, memory, workspace, nullptr);

    SkeletonPose* world = CreateSkeletonPose(*avatarSkeleton, f.allocator);
    SkeletonPoseLocalToGlobal(*avatarSkeleton, *out, *world);
    // The Hips' world transform has to survive although the nodes above them, m_AvatarX and
    // Armature's default, are not the human root's transform.
    ExpectNearPoint(world->m_X[2].t, hipsWorld.t, 1e-4f);
    ExpectSameRotationQ(world->m_X[2].q, hipsWorld.q, 1e-5f);
    // The foot is human node 4, so avatar node 5. It checks that the local transforms below the
    // Hips were carried over as well.
    ExpectNearPoint(world->m_X[1 + HumanFixture::kLFoot].t, footWorld.t, 1e-4f);
    EXPECT_EQ(out->m_X[0].t, memory.m_AvatarX.t);
    ExpectNearPoint(out->m_X[1].t, avatarDefaults->m_X[1].t, 1e-6f);  // the human root's node keeps its local
    // A node outside the human skeleton gets its default transform.
    EXPECT_EQ(out->m_X[17].t, float4(7, 8, 9, 0));

    // Generic values: a node with no bound value gets exactly its default; bound nodes take their values.
    ValueArray values;
    float4 positions[1] = {float4(-1, -2, -3, 0)};
    values.m_PositionCount = 1;
    values.m_PositionValues = positions;
    SkeletonTQSMap binding[18];
    binding[17].m_TIndex = 0;
    int32_t reverse[18];
    // The reverse of the index array above: avatar nodes 1 to 16 give human nodes 0 to 15, and -1
    // marks the avatar root and Prop as not human.
    for (int i = 0; i < 18; ++i) reverse[i] = i >= 1 && i <= 16 ? i - 1 : -1;
    // Leftover values that differ from the defaults, so the checks on q and s prove that unbound
    // parts are written and not just left alone.
    out->m_X[17] = xform(float4(0, 0, 0, 0), float4(0, 1, 0, 0), float4(2, 2, 2, 1));
    out->m_X[3].t = float4(100, 0, 0, 0);
    GenericValuesToSkeletonPose(*avatarSkeleton, *avatarDefaults, values, binding, *out, reverse, 1);
    EXPECT_EQ(out->m_X[17].t, float4(-1, -2, -3, 0));
    EXPECT_EQ(out->m_X[17].q, avatarDefaults->m_X[17].q);
    EXPECT_EQ(out->m_X[17].s, avatarDefaults->m_X[17].s);
    EXPECT_EQ(out->m_X[3].t.x, 100.0f);  // human nodes are the retargeting's
    // Without an index the position falls back to the default (7, 8, 9) and doesn't keep the (-1,
    // -2, -3) of the call before.
    binding[17].m_TIndex = -1;
    GenericValuesToSkeletonPose(*avatarSkeleton, *avatarDefaults, values, binding, *out, reverse, 1);
    EXPECT_EQ(out->m_X[17].t, avatarDefaults->m_X[17].t);
}

}  // namespace
