/*
 * Checks the humanoid pose code: blending motion outputs and human poses, masked layers,
 * mirroring, pose add, weight and subtract, and conversion between muscle values and bone
 * rotations. The blending tests fill small poses by hand and compare results with values worked
 * out from the weights. The muscle tests build a skeleton with its own axes, convert muscles to
 * rotations in a skeleton pose, and read them back from that pose. The batched conversions are
 * compared bit for bit with the single-node ones, so a change to either path must keep the
 * arithmetic of both identical.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/MuscleSpace.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace kinetra;

// Compares lane by lane, so q and -q count as different here. Use it for quaternions only where
// the sign of the result is part of what is expected.
void ExpectNear4(const float4& a, const float4& b, float tolerance = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
    EXPECT_NEAR(a.w, b.w, tolerance);
}

// Same rotation (q and -q are one rotation).
void ExpectSameRotation(const float4& a, const float4& b, float tolerance = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between the rotations,
    // so the check is flat near zero. A tolerance of 1e-5 still accepts a difference of about
    // 0.009 radians. Both inputs must have unit length.
    EXPECT_NEAR(std::fabs(Dot4(a, b)), 1.0f, tolerance) << a.x << " " << a.y << " " << a.z << " " << a.w;
}

// Valid for rotations about y alone, where y = sin(yaw / 2) and w = cos(yaw / 2). The sign of q
// matters: -q gives a yaw that differs by a full turn.
float YawOf(const float4& q) { return 2.0f * std::atan2(q.y, q.w); }

// Rotations and translations are not divided by the weight sum: the weight that is left over goes
// to identity or zero. The gravity weight is handled differently and is normalized.
TEST(MotionBlendTest, TwoWeightsOfPointThreeLeavePointFourOfIdentityInEveryRotation) {
    MotionOutput a, b;
    const float4 turn = QuatAxisAngle(0, 1, 0, 1.0f);
    for (MotionOutput* m : {&a, &b}) {
        m->m_DX.q = m->m_MotionX.q = m->m_PrevRootX.q = turn;
        m->m_DX.t = float4(1, 0, 2, 0);
        m->m_GravityWeight = 0.5f;
    }
    // Different gravity weights make the normalization visible: (0.5 × 0.3 + 1.0 × 0.3) / 0.6 =
    // 0.75, whereas the plain weighted sum would be 0.45.
    b.m_GravityWeight = 1.0f;
    MotionOutput* sources[] = {&a, &b};
    const float weights[] = {0.3f, 0.3f};
    MotionOutput out;
    BlendMotionOutputs(out, sources, weights, 2, true, true, FullBodyMask());
    // Both sources hold the same turn, so their weights add to 0.6 and the remaining 0.4 is filled
    // with the identity quaternion before normalizing.
    const float4 expected = Normalize4(turn * 0.6f + float4(0, 0, 0, 0.4f));
    for (const xform* x : {&out.m_DX, &out.m_MotionX, &out.m_PrevRootX}) ExpectNear4(x->q, expected);
    ExpectNear4(out.m_DX.t, float4(0.6f, 0, 1.2f, 0));
    EXPECT_NEAR(out.m_GravityWeight, 0.75f, 1e-6f);  // divided by the sum of weights
}

TEST(MotionBlendTest, AdditiveLayerOfHalfWeightTurnsByTheNormalizedHalfVector) {
    MotionOutput base, layer;
    layer.m_DX.q = QuatAxisAngle(0, 1, 0, float(M_PI) / 2);
    BlendLayerMotion(layer, 1, true, base, true, false, FullBodyMask(), 0.5f);
    // The layer turns by 90 degrees, so the tangent of its half angle is 1. Weight 0.5 scales that
    // tangent to 0.5, and 2 × atan(0.5) is 53.13 degrees. Interpolating the angle itself would
    // give 45.
    EXPECT_NEAR(YawOf(base.m_DX.q) * 180.0f / float(M_PI), 53.13f, 0.01f);
    // Layer 0 copies everything, whatever the groups.
    MotionOutput first;
    layer.m_PrevLeftFootX.t = float4(3, 0, 0, 0);
    // The mask is empty and the weight is 0, yet the foot translation of 3 must arrive. Layer 0
    // sets the starting value that later layers blend onto.
    BlendLayerMotion(layer, 0, false, first, false, false, HumanPoseMask(), 0.0f);
    ExpectNear4(first.m_PrevLeftFootX.t, float4(3, 0, 0, 0));
}

TEST(MotionBlendTest, LayerWithoutRootBitLeavesHumanDeltaAndBasePoseUntouched) {
    MotionOutput out;
    out.m_DX.t = float4(1, 0, 0, 0);
    MotionOutput layer;
    layer.m_DX.t = float4(5, 0, 0, 0);
    HumanPoseMask mask = FullBodyMask();
    // Every other bit stays set, so the unchanged translation below can only come from the root
    // bit. At weight 1 an unmasked override would have replaced 1 with 5.
    SetMaskBit(mask, kMaskRootBit, false);
    BlendLayerMotion(layer, 2, false, out, false, true, mask, 1.0f);
    ExpectNear4(out.m_DX.t, float4(1, 0, 0, 0));

    Human human;
    HumanPose layerPose, a, b;
    layerPose.m_DoFArray[3] = 1.0f;
    layerPose.m_RootX.t = float4(0, 2, 0, 0);
    b.m_DoFArray[3] = 0.25f;
    // The result goes into a, while b must come out as it went in. The muscle bits are still set,
    // so at weight 1 muscle 3 takes the layer's value of 1, although the root is masked out.
    BlendLayerHumanPose(1.0f, human, layerPose, mask, 2, false, a, b);
    EXPECT_FLOAT_EQ(b.m_DoFArray[3], 0.25f);
    EXPECT_FLOAT_EQ(a.m_DoFArray[3], 1.0f);
    ExpectNear4(a.m_RootX.t, float4(0, 0, 0, 0));  // root bit off: the root is not blended
}

TEST(HumanPoseBlendTest, MaskedLayersOverrideOrAddOnlyTheirParts) {
    HumanPose dst, layer;
    dst.m_DoFArray[0] = 1.0f;
    dst.m_DoFArray[1] = 1.0f;
    layer.m_DoFArray[0] = 3.0f;
    layer.m_DoFArray[1] = 3.0f;
    layer.m_LeftHandPose.m_DoFArray[2] = 2.0f;
    HumanPoseMask mask;
    // Muscle 0 and the left fingers are the parts let through. Muscle 1 differs between the two
    // poses as well, so it shows whether an unmasked muscle leaks.
    SetMaskBit(mask, kMaskFirstMuscleBit + 0, true);
    SetMaskBit(mask, kMaskLeftFingersBit, true);
    HumanPose lerped = dst;
    LerpHumanPoseLayer(lerped, layer, mask, 0.5f);
    // Override moves halfway from the base to the layer: 1 + (3 - 1) × 0.5 = 2. The left finger
    // goes from 0 to 1 in the same way.
    EXPECT_FLOAT_EQ(lerped.m_DoFArray[0], 2.0f);
    EXPECT_FLOAT_EQ(lerped.m_DoFArray[1], 1.0f);
    EXPECT_FLOAT_EQ(lerped.m_LeftHandPose.m_DoFArray[2], 1.0f);
    HumanPose added = dst;
    AddHumanPoseLayer(added, layer, mask, 0.5f);
    // Additive keeps the whole base and adds the weighted layer: 1 + 3 × 0.5 = 2.5.
    EXPECT_FLOAT_EQ(added.m_DoFArray[0], 2.5f);
    EXPECT_FLOAT_EQ(added.m_DoFArray[1], 1.0f);
    // A human without a left hand drops the finger bit in later layers.
    Human human;
    human.m_HasLeftHand = false;
    HumanPose a = dst, b = dst;
    BlendLayerHumanPose(0.5f, human, layer, mask, 1, false, a, b);
    // With the hand present this finger would reach 1, as in the direct lerp above. Muscle 0 still
    // blends to 2, so only the finger part is dropped.
    EXPECT_FLOAT_EQ(a.m_LeftHandPose.m_DoFArray[2], 0.0f);
    EXPECT_FLOAT_EQ(a.m_DoFArray[0], 2.0f);
    EXPECT_FLOAT_EQ(b.m_DoFArray[0], 1.0f);
}

TEST(HumanPoseBlendTest, WeightedBlendOfTwoPoses) {
    HumanPose p, q;
    p.m_DoFArray[10] = 1.0f;
    q.m_DoFArray[10] = -1.0f;
    p.m_RootX = xform(float4(2, 0, 0, 0), QuatAxisAngle(0, 1, 0, 0.5f), float4(1, 1, 1, 1));
    // The rotation is negated on purpose: it is the same 1.5 radian turn, but summing it without a
    // sign check would cancel against the first pose instead of blending with it.
    q.m_RootX = xform(float4(0, 0, 4, 0), -QuatAxisAngle(0, 1, 0, 1.5f), float4(3, 3, 3, 1));
    HumanPose* sources[] = {&p, &q};
    const float weights[] = {0.75f, 0.25f};
    HumanPose out;
    BlendHumanPoses(out, sources, weights, 2);
    // The weights add to 1, so these are plain weighted sums: 0.75 × 1 - 0.25 × 1 = 0.5 for the
    // muscle, and 0.75 × 1 + 0.25 × 3 = 1.5 for the scale.
    EXPECT_FLOAT_EQ(out.m_DoFArray[10], 0.5f);
    ExpectNear4(out.m_RootX.t, float4(1.5f, 0, 1, 0));
    ExpectNear4(out.m_RootX.s, float4(1.5f, 1.5f, 1.5f, 1));
    // q is on the far hemisphere: it is flipped before summing.
    const float4 expected = Normalize4(QuatAxisAngle(0, 1, 0, 0.5f) * 0.75f + QuatAxisAngle(0, 1, 0, 1.5f) * 0.25f);
    ExpectNear4(out.m_RootX.q, expected);
    // Goals with no rotation weight left get identity.
    ExpectNear4(out.m_GoalArray[2].m_X.q, float4(0, 0, 0, 1));
}

TEST(HumanPoseBlendTest, EmptyMaskCopyResetsTheRootAndGoalsAndClearsEveryMuscle) {
    HumanPose source, out;
    source.m_RootX.t = float4(1, 2, 3, 0);
    source.m_GoalArray[1].m_X.t = float4(1, 0, 0, 0);
    source.m_DoFArray[7] = 0.5f;
    source.m_RightHandPose.m_DoFArray[4] = 0.5f;
    // Starting from a full copy makes the zeros below prove that masked-out parts are actively
    // cleared. A default pose would pass even if the copy wrote nothing.
    out = source;
    CopyMaskedHumanPose(out, source, HumanPoseMask());
    ExpectNear4(out.m_RootX.t, float4(0, 0, 0, 0));
    ExpectNear4(out.m_GoalArray[1].m_X.t, float4(0, 0, 0, 0));
    EXPECT_EQ(out.m_DoFArray[7], 0.0f);
    EXPECT_EQ(out.m_RightHandPose.m_DoFArray[4], 0.0f);
    CopyMaskedHumanPose(out, source, FullBodyMask());
    EXPECT_EQ(out.m_DoFArray[7], 0.5f);
    EXPECT_EQ(out.m_RightHandPose.m_DoFArray[4], 0.5f);
}

TEST(HumanPoseMirrorTest, FeetGoalsSwapSidesAndHandsExchangeFingers) {
    HumanPose pose;
    pose.m_GoalArray[0].m_X.t = float4(0.2f, 0.1f, 0.3f, 0);
    pose.m_GoalArray[0].m_WeightT = 0.7f;
    pose.m_LeftHandPose.m_DoFArray[5] = 0.4f;
    pose.m_DoFArray[18] = 0.9f;  // left upper leg
    pose.m_DoFArray[1] = 0.3f;   // spine left-right
    pose.m_RootX.t = float4(1, 2, 3, 0);
    // Mirrors in place. Goals 0 and 1 trade transforms with x negated, paired limb muscles trade
    // places (18 with 26), and a left-right muscle on the body's midline keeps its index but
    // changes sign.
    MirrorHumanPose(pose);
    ExpectNear4(pose.m_GoalArray[1].m_X.t, float4(-0.2f, 0.1f, 0.3f, 0));
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.7f);  // weights stay
    // The identity foot rotation picks up the half turn about y.
    ExpectSameRotation(pose.m_GoalArray[1].m_X.q, float4(0, 1, 0, 0));
    // Finger values move to the other hand with their sign unchanged, and the left hand receives
    // the right hand's zeros.
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[5], 0.4f);
    EXPECT_EQ(pose.m_LeftHandPose.m_DoFArray[5], 0.0f);
    EXPECT_EQ(pose.m_DoFArray[26], 0.9f);
    EXPECT_EQ(pose.m_DoFArray[1], -0.3f);
    EXPECT_EQ(pose.m_RootX.t.x, -1.0f);
}

TEST(HumanPoseRecordTest, AddWeightAndSubtractCompose) {
    HumanPose a;
    a.m_RootX = xform(float4(1, 2, 3, 0), QuatAxisAngle(0.6f, 0.8f, 0, 0.4f), float4(2, 2, 2, 1));
    a.m_GoalArray[3].m_X.t = float4(0, 1, 0, 0);
    a.m_GoalArray[3].m_WeightR = 0.5f;
    a.m_DoFArray[12] = 0.25f;
    a.m_LookAtWeight = float4(1, 0, 0, 0);
    HumanPose neutral;
    InitHumanPose(neutral);
    HumanPose sum = a;
    // Adding the neutral pose must change nothing, which requires neutral to hold identity
    // rotation and unit scale, not just zeros.
    HumanPoseAdd(sum, a, neutral);
    ExpectNear4(sum.m_RootX.t, a.m_RootX.t);
    ExpectNear4(sum.m_RootX.q, a.m_RootX.q);
    EXPECT_EQ(sum.m_DoFArray[12], 0.25f);
    EXPECT_EQ(sum.m_GoalArray[3].m_WeightR, 0.5f);
    EXPECT_EQ(sum.m_LookAtWeight.x, 1.0f);

    HumanPose w0 = a, w1 = a;
    HumanPoseWeight(w0, a, 0.0f);
    HumanPoseWeight(w1, a, 1.0f);
    ExpectNear4(w0.m_RootX.q, float4(0, 0, 0, 1));
    ExpectNear4(w0.m_RootX.t, float4(0, 0, 0, 0));
    EXPECT_EQ(w0.m_DoFArray[12], 0.0f);
    ExpectNear4(w1.m_RootX.q, a.m_RootX.q);
    // The scale of 2 does not survive weighting even at weight 1, while the rotation, muscles and
    // goal weights do.
    ExpectNear4(w1.m_RootX.s, float4(1, 1, 1, 1));
    EXPECT_EQ(w1.m_GoalArray[3].m_WeightR, 0.5f);

    // Scales 2 and 0.5 give 1, and the first scale applies to the second's translation.
    HumanPose b;
    b.m_RootX = xform(float4(1, 0, 0, 0), float4(0, 0, 0, 1), float4(0.5f, 0.5f, 0.5f, 1));
    HumanPose scaled;
    HumanPoseAdd(scaled, a, b);
    ExpectNear4(scaled.m_RootX.s, float4(1, 1, 1, 1));
    // The second translation (1, 0, 0) is scaled by the first pose's 2 to (2, 0, 0), then rotated
    // by the first pose's rotation, then added to its translation. The order of the operands
    // therefore matters.
    ExpectNear4(scaled.m_RootX.t, a.m_RootX.t + QuatRotate(a.m_RootX.q, float4(2, 0, 0, 0)));

    // b followed by (a relative to b) is a again.
    b.m_RootX.s = float4(1, 1, 1, 1);
    b.m_RootX.q = QuatAxisAngle(0, 0, 1, 1.1f);
    HumanPose relative, back;
    // Subtract yields the pose that must be added on the right of b to reach a. Swapping the
    // operands of the add below would not restore a, because the rotations are about different
    // axes.
    SubtractHumanPose(relative, a, b);
    HumanPoseAdd(back, b, relative);
    ExpectNear4(back.m_RootX.t, a.m_RootX.t, 1e-5f);
    ExpectSameRotation(back.m_RootX.q, a.m_RootX.q);
    EXPECT_FLOAT_EQ(back.m_DoFArray[12], 0.25f);

    HumanPose fresh;
    ConstructHumanPose(fresh);
    for (const HumanGoal& goal : fresh.m_GoalArray) EXPECT_EQ(goal.m_WeightT + goal.m_WeightR, 0.0f);
}

// --- Muscle space ------------------------------------------------------------------------------------

struct MuscleSkeletonFixture {
    memory::ChainedAllocator allocator{8192};
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;
    MuscleSkeletonFixture(uint32_t type, float4 pre, float4 post, float4 sgn) {
        skeleton = testsupport::BuildSkeleton({{"Root", -1}, {"Bone", 0}, {"Bare", 0}}, allocator, nullptr);
        Axes* axes = allocator.ConstructArray<Axes>(1);
        axes->m_PreQ = pre;
        axes->m_PostQ = post;
        axes->m_Sgn = sgn;
        // Minimum and maximum differ in size on each axis, so using the wrong limit for a muscle's
        // sign changes the result.
        axes->m_Limit.m_Min = float4(-0.6f, -0.8f, -1.2f, 0);
        axes->m_Limit.m_Max = float4(0.7f, 0.5f, 1.4f, 0);
        axes->m_Type = type;
        skeleton->m_AxesArray = axes;
        skeleton->m_AxesCount = 1;
        skeleton->m_Node[1].m_AxesId = 0;
        pose = CreateSkeletonPose(*skeleton, allocator);
    }
};

TEST(MuscleSpaceTest, MusclesRoundTripThroughRotationsPerAxisType) {
    const float4 pre = QuatAxisAngle(0.0f, 0.6f, 0.8f, 0.5f);
    const float4 post = QuatAxisAngle(1, 0, 0, -0.3f);
    const float4 muscles[] = {float4(0.3f, -0.5f, 0.8f, 0), float4(-0.9f, 0.4f, -0.2f, 0), float4(0, 0, 0, 0),
                              float4(1, 1, -1, 0)};
    // Type 3 is left out because its two directions are not inverses of each other; it has its own
    // test below.
    for (uint32_t type : {0u, 1u, 2u}) {
        for (float4 sgn : {float4(1, 1, 1, 1), float4(-1, 1, -1, 1)}) {
            MuscleSkeletonFixture f(type, pre, post, sgn);
            for (const float4& m : muscles) {
                MusclesToRotation(*f.skeleton, *f.pose, m, 1);
                const float4 back = RotationToMuscles(*f.skeleton, *f.pose, 1);
                // The half tangent is a rational estimate, exact near zero, a few thousandths off at the limits.
                ExpectNear4(back, m, 5e-3f);
            }
            // Zero muscles give the rest rotation PreQ · conjugate(PostQ).
            MusclesToRotation(*f.skeleton, *f.pose, float4(), 1);
            ExpectSameRotation(f.pose->m_X[1].q, Normalize4(QuatMul(pre, QuatConjugate(post))));
        }
    }
}

TEST(MuscleSpaceTest, LimitsScaleAnglesAndHalfAnglesSaturateBeyondTheClamp) {
    MuscleSkeletonFixture f(0, float4(0, 0, 0, 1), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    // One lane at a time: the rotation angle about that axis is muscle × limit (tangent estimate aside).
    MusclesToRotation(*f.skeleton, *f.pose, float4(0, 0, 1, 0), 1);
    // The positive side uses the maximum, 1 × 1.4 radians, and the negative side the minimum,
    // giving -1.2. Identity frames and unit signs let the angle be read straight from z and w.
    EXPECT_NEAR(2.0f * std::atan2(f.pose->m_X[1].q.z, f.pose->m_X[1].q.w), 1.4f, 3e-3f);
    MusclesToRotation(*f.skeleton, *f.pose, float4(0, 0, -1, 0), 1);
    EXPECT_NEAR(2.0f * std::atan2(f.pose->m_X[1].q.z, f.pose->m_X[1].q.w), -1.2f, 3e-3f);
    // Far beyond ±1 the half angle stops just short of π/2 instead of wrapping around.
    MusclesToRotation(*f.skeleton, *f.pose, float4(0, 0, 50, 0), 1);
    // A muscle of 50 asks for 50 × 1.4 = 70 radians, far past a full turn. Ten times more must
    // give the same rotation, which shows a clamp rather than a periodic function.
    const float4 saturated = f.pose->m_X[1].q;
    MusclesToRotation(*f.skeleton, *f.pose, float4(0, 0, 500, 0), 1);
    ExpectNear4(f.pose->m_X[1].q, saturated, 1e-4f);
    EXPECT_GT(saturated.z, 0.99f);
    // A node without axes takes (m, 1) normalized.
    MusclesToRotation(*f.skeleton, *f.pose, float4(1, 0, 1, 0), 2);
    ExpectNear4(f.pose->m_X[2].q, Normalize4(float4(1, 0, 1, 1)));
    // The way back divides x, y and z by w, which undoes the normalization and returns (1, 0, 1)
    // without any limits.
    ExpectNear4(RotationToMuscles(*f.skeleton, *f.pose, 2), float4(1, 0, 1, 0));
}

TEST(MuscleSpaceTest, EulerAxesTypeReturnsAngleOverLimit) {
    MuscleSkeletonFixture f(3, float4(0, 0, 0, 1), float4(0, 0, 0, 1), float4(1, 1, 1, 1));
    MusclesToRotation(*f.skeleton, *f.pose, float4(0.4f, 0, 0, 0), 1);
    // Type 3 takes muscles as angles forward, but divides by the limit on the way back.
    EXPECT_NEAR(RotationToMuscles(*f.skeleton, *f.pose, 1).x, 0.4f / 0.7f, 1e-4f);
    MusclesToRotation(*f.skeleton, *f.pose, float4(), 1);
    ExpectSameRotation(f.pose->m_X[1].q, float4(0, 0, 0, 1));
}

// The whole-pose conversion works on several bones at once; it must store for every bone exactly what
// the bone-by-bone conversion stores, whatever the bone's axes kind and limits.
TEST(MuscleSpaceTest, WholePoseConversionStoresWhatEachBoneConvertsToAlone) {
    memory::ChainedAllocator allocator{1 << 14};
    std::vector<testsupport::SkeletonRow> rows = {{"Root", -1}};
    // Node 0 is an extra root, so human bone b sits at node b + 1. Bone 0 hangs from the root and
    // the others hang directly from bone 0.
    for (int b = 0; b < kLastHumanBone; ++b) rows.push_back({GetHumanBoneName(b), b == 0 ? 0 : 1});
    Skeleton* skeleton = testsupport::BuildSkeleton(rows, allocator, nullptr);
    const struct {
        uint32_t type;
        float4 min, max, sgn;
    } kinds[] = {
        {1, float4(-0.6f, -0.8f, -1.2f, 0), float4(0.7f, 0.5f, 1.4f, 0), float4(1, -1, 1, 1)},
        {2, float4(-1.0f, 0.0f, 0.4f, 0), float4(0.0f, 0.9f, -0.3f, 0), float4(-1, 1, -1, 1)},
        {0, float4(-2.0f, -0.1f, -0.5f, 0), float4(2.0f, 0.2f, 0.0f, 0), float4(1, 1, -1, 1)},
        {3, float4(-0.6f, -0.8f, -1.2f, 0), float4(0.7f, 0.5f, 1.4f, 0), float4(1, 1, 1, 1)},
        {7, float4(0.3f, 0.3f, -0.3f, 0), float4(-0.2f, 1.0f, 0.6f, 0), float4(-1, -1, -1, 1)},
    };
    const int kindCount = int(sizeof(kinds) / sizeof(kinds[0]));
    Axes* axes = allocator.ConstructArray<Axes>(uint32_t(kindCount));
    for (int k = 0; k < kindCount; ++k) {
        axes[k].m_Type = kinds[k].type;
        axes[k].m_Limit.m_Min = kinds[k].min;
        axes[k].m_Limit.m_Max = kinds[k].max;
        axes[k].m_Sgn = kinds[k].sgn;
        // Kind 0 gets a zero angle and so identity frames, while the others get growing tilts. The
        // w = 0 case further down relies on that plain frame.
        axes[k].m_PreQ = QuatAxisAngle(0.0f, 0.6f, 0.8f, 0.3f * float(k));
        axes[k].m_PostQ = QuatAxisAngle(0.8f, 0.0f, 0.6f, -0.2f * float(k));
    }
    skeleton->m_AxesArray = axes;
    skeleton->m_AxesCount = uint32_t(kindCount);
    // Every sixth bone has no axes; the others cycle through the kinds.
    for (int b = 1; b < kLastHumanBone; ++b) skeleton->m_Node[b + 1].m_AxesId = b % 6 == 0 ? -1 : b % kindCount;
    Human human;
    human.m_Skeleton = skeleton;
    for (int b = 0; b < kLastHumanBone; ++b) human.m_HumanBoneIndex[size_t(b)] = b + 1;
    // The skeleton still has a node for this bone, but the human does not map it. The comparison
    // over all nodes also checks that the whole-pose call leaves that node alone.
    human.m_HumanBoneIndex[kLeftToes] = -1;
    human.m_HumanBoneIndex[kRightEye] = human.m_HumanBoneIndex[kLeftEye];  // the later bone wins the node
    HumanPose pose;
    // Spreads the muscles over -2.7 to 2.7 in steps of 0.45, well beyond ±1 on both sides. For
    // example i = 2 gives 14 % 13 - 6 = -5, hence -2.25.
    for (int i = 0; i < kHumanDoFCount; ++i) pose.m_DoFArray[i] = 0.45f * float((i * 7) % 13 - 6);
    pose.m_DoFArray[4] = 0.0f;
    // Positive and negative zero compare equal as floats but differ in their bits, so this catches
    // a path that picks limits or signs differently for the two.
    pose.m_DoFArray[5] = -0.0f;

    SkeletonPose* whole = CreateSkeletonPose(*skeleton, allocator);
    SkeletonPose* alone = CreateSkeletonPose(*skeleton, allocator);
    HumanMusclesToSkeleton(human, pose, *whole);
    // Bones must be visited in ascending order, since two of them share a node and the last write
    // decides its rotation.
    for (int b = 1; b < kLastHumanBone; ++b) {
        const int32_t node = HumanBoneNode(human, b);
        if (node >= 0) MusclesToRotation(*skeleton, *alone, BoneMuscleVector(pose.m_DoFArray, b), node);
    }
    for (uint32_t n = 0; n < skeleton->m_Count; ++n) {
        const float4 a = whole->m_X[n].q, b = alone->m_X[n].q;
        // Compares bytes instead of values, so even a last-bit rounding difference or a changed
        // sign of zero fails. Reordering float operations in just one of the two paths can break
        // this.
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(float4)), 0)
            << "node " << n << ": " << a.x << " " << a.y << " " << a.z << " " << a.w << " vs " << b.x << " " << b.y
            << " " << b.z << " " << b.w;
    }
    // And back: the several-at-a-time muscles of those rotations are the one-node form's, to the bit.
    std::vector<int32_t> nodes;
    std::vector<float4> rotations;
    for (uint32_t n = 1; n < skeleton->m_Count; ++n) {
        nodes.push_back(int32_t(n));
        rotations.push_back(whole->m_X[n].q);
    }
    rotations[5] = float4(0.3f, -0.2f, 0.1f, 0.0f);  // node 6, plain frame: w exactly 0 takes the small stand-in
    std::vector<float4> muscles(nodes.size());
    // Index i of the node, rotation and muscle arrays belongs to the same node. Node 0 was skipped
    // when filling them, so index i stands for node i + 1.
    QuaternionsToMuscles(*skeleton, nodes.data(), rotations.data(), int32_t(nodes.size()), muscles.data());
    for (size_t i = 0; i < nodes.size(); ++i) {
        const float4 alone = QuaternionToMuscles(*skeleton, rotations[i], nodes[i]);
        EXPECT_EQ(std::memcmp(&alone, &muscles[i], sizeof(float4)), 0) << "node " << nodes[i];
    }
}

TEST(MuscleSpaceTest, MissingNeckFoldsItsMusclesOntoTheHead) {
    Human human;
    for (int b = 0; b < kLastHumanBone; ++b) human.m_HumanBoneIndex[size_t(b)] = b;
    human.m_HumanBoneIndex[kNeck] = -1;
    human.m_HumanBoneIndex[kLeftShoulder] = -1;
    HumanPose pose;
    pose.m_DoFArray[6] = 0.2f;
    pose.m_DoFArray[9] = 0.1f;
    pose.m_DoFArray[8] = -0.4f;
    pose.m_DoFArray[34] = 1.0f;
    pose.m_DoFArray[35] = 1.0f;
    pose.m_DoFArray[3] = 0.5f;  // chest present: stays
    // Works in place: the muscles of an unmapped bone are moved to the next bone along and then
    // zeroed, so that their motion is not counted twice.
    FoldMissingBoneMuscles(human, pose);
    // Neck values are added at full size to what the head already has: 0.2 + 0.1 = 0.3 for muscle
    // 9, and -0.4 + 0 for muscle 11.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[9], 0.3f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[11], -0.4f);
    EXPECT_EQ(pose.m_DoFArray[6], 0.0f);
    EXPECT_EQ(pose.m_DoFArray[8], 0.0f);
    // Shoulder muscles are scaled when they move: a value of 1 on muscles 34 and 35 becomes 0.15
    // on 36 and 0.28125 on 37.
    EXPECT_FLOAT_EQ(pose.m_DoFArray[36], 0.15f);
    EXPECT_FLOAT_EQ(pose.m_DoFArray[37], 0.28125f);
    EXPECT_EQ(pose.m_DoFArray[34], 0.0f);
    EXPECT_EQ(pose.m_DoFArray[3], 0.5f);
}

TEST(MuscleSpaceTest, BoneMuscleTableAndNames) {
    const struct {
        int32_t bone, x, y, z;
    } rows[] = {{kHips, -1, -1, -1},          {kLeftUpperLeg, 20, 19, 18},
                {kRightLowerLeg, 30, -1, 29}, {kLeftFoot, -1, 24, 23},
                {kRightShoulder, -1, 44, 43}, {kLeftToes, -1, -1, 25},
                {kJaw, -1, 17, 16},           {kHead, 11, 10, 9}};
    for (const auto& row : rows) {
        int32_t x, y, z;
        GetBoneMuscles(row.bone, x, y, z);
        EXPECT_EQ(x, row.x) << GetHumanBoneName(row.bone);
        EXPECT_EQ(y, row.y) << GetHumanBoneName(row.bone);
        EXPECT_EQ(z, row.z) << GetHumanBoneName(row.bone);
    }
    EXPECT_STREQ(GetHumanBoneName(kJaw), "Jaw");
    EXPECT_STREQ(GetMuscleName(51), "Right Hand In-Out");
    EXPECT_STREQ(GetMuscleName(21), "Left Lower Leg Stretch");
    EXPECT_STREQ(GetFingerMuscleName(1), "Spread");
}

}  // namespace
