/*
 * Builds small clips whose curves come from a formula, runs the clip motion functions on them and
 * compares the results with values worked out by hand. MotionClipFixture owns the clip and its
 * sampling cache; a test changes fields of the clip constant after construction and runs again, so
 * a change stays in force until the test puts it back. Times handed in are fractions of the
 * 2-second clip, so 0.6 means 1.2 s. The human tests also pass 28 curve values for root and feet,
 * yet mapped motion curves are still sampled from the clip.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipMotion.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "testsupport/AnimationConstantBuilder.h"

namespace {

using namespace kinetra;

// For yaw a the quaternion is (0, sin(a/2), 0, cos(a/2)), so atan2 gives a/2 back. The result
// spans -2 pi to 2 pi, and q and -q give values 2 pi apart though they are the same rotation, so
// the sign of w matters to callers.
float MotionYaw(const float4& q) { return 2.0f * std::atan2(q.y, q.w); }

void ExpectNearT(const float4& a, float x, float y, float z, float tolerance = 2e-4f) {
    EXPECT_NEAR(a.x, x, tolerance);
    EXPECT_NEAR(a.y, y, tolerance);
    EXPECT_NEAR(a.z, z, tolerance);
}

// A 2-second clip whose seven motion curves are dense frames every 0.1 s of motion(time).
struct MotionClipFixture {
    memory::ChainedAllocator allocator{1 << 20};
    ClipMuscleConstant* clip = nullptr;
    ClipMemory* memory = nullptr;

    explicit MotionClipFixture(const std::function<xform(float)>& motion) {
        testsupport::ClipTable table;
        table.denseFrames = 21;
        table.denseCurves = 7;
        table.sampleRate = 10;
        for (int f = 0; f < 21; ++f) {
            const xform x = motion(0.1f * float(f));
            for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w}) table.denseSamples.push_back(v);
        }
        clip = allocator.Construct<ClipMuscleConstant>();
        clip->m_Clip = testsupport::BuildClip(table, allocator);
        // Motion slots 0 to 6 map straight to the clip's curves in the order pushed above:
        // position x, y, z, then rotation x, y, z, w. A slot of -1 means no curve.
        for (int i = 0; i < 7; ++i) clip->m_IndexArray[i] = i;
        clip->m_StartTime = 0.0f;
        clip->m_StopTime = 2.0f;
        clip->m_KeepOriginalPositionY = false;
        // The end points are stored, not read from the curves, so they must come from the same
        // function or start, stop and samples would disagree.
        clip->m_MotionStartX = motion(0.0f);
        clip->m_MotionStopX = motion(2.0f);
        memory = CreateClipMemory(*clip->m_Clip, 7, allocator);
    }

    MotionOutput Run(float previous, float current, bool reverse = false, float cycleOffset = 0.0f) {
        ClipMotionInput input;
        input.previousTime = previous;
        input.time = current;
        input.reverse = reverse;
        input.cycleOffset = cycleOffset;
        MotionOutput out;
        ComputeClipMotion(*clip, input, out, *memory);
        return out;
    }
};

// Position runs along a fixed direction while the heading turns on its own, so the path is
// straight but a delta in the walker's own frame depends on the heading at its start.
xform Walker(float time, float4 velocity, float turnRate) {
    return xform(velocity * time, QuatAxisAngle(0, 1, 0, turnRate * time), float4(1, 1, 1, 1));
}

TEST(ClipMotionTest, DeltaAndMotionOfATurningWalk) {
    MotionClipFixture f([](float t) { return Walker(t, float4(1, 0.25f, 2, 0), 0.5f); });
    const MotionOutput out = f.Run(0.4f, 0.6f);
    // From 0.8 s to 1.2 s the walker moves (0.4, 0.1, 0.8) in clip space. The delta is given in
    // the frame at the start, where yaw is 0.5 * 0.8 = 0.4: x = 0.4 cos 0.4 - 0.8 sin 0.4 = 0.0569
    // and z = 0.4 sin 0.4 + 0.8 cos 0.4 = 0.8926.
    ExpectNearT(out.m_DX.t, 0.0569f, 0.1f, 0.8926f);
    EXPECT_NEAR(MotionYaw(out.m_DX.q), 0.2f, 1e-4f);
    ExpectNearT(out.m_MotionX.t, 1.2f, 0.3f, 2.4f);
    EXPECT_NEAR(MotionYaw(out.m_MotionX.q), 0.6f, 1e-4f);

    // Equal times: no delta.
    const MotionOutput still = f.Run(0.5f, 0.5f);
    ExpectNearT(still.m_DX.t, 0, 0, 0, 1e-6f);
    EXPECT_EQ(still.m_DX.q, float4(0, 0, 0, 1));

    // Without a motion curve the clip has no motion; start and stop keep what they held.
    f.clip->m_IndexArray[0] = -1;
    MotionOutput none;
    none.m_MotionStartX.t = float4(9, 9, 9, 0);
    ClipMotionInput input;
    input.previousTime = 0.2f;
    input.time = 0.4f;
    ComputeClipMotion(*f.clip, input, none, *f.memory);
    EXPECT_EQ(none.m_DX.t, float4(0, 0, 0, 0));
    EXPECT_EQ(none.m_MotionStartX.t, float4(9, 9, 9, 0));
}

TEST(ClipMotionTest, LoopWrapContinuesThroughTheLoopPoint) {
    // Straight walk: the wrapped delta is 0.2 s before the stop plus 0.2 s after the start.
    MotionClipFixture straight([](float t) { return Walker(t, float4(1, 0, 2, 0), 0.0f); });
    straight.clip->m_LoopTime = true;
    const struct {
        float previous, current, expectedSeconds;
    } rows[] = {
        {0.9f, 0.1f, 0.4f},    // forward wrap
        {0.1f, 0.9f, -0.4f},   // backward wrap
        {0.25f, 0.75f, 1.0f},  // exactly 0.5 apart: the plain delta
        {0.2f, 0.4f, 0.4f},
    };
    // The walk covers 1 unit in x and 2 in z per second. For 0.9 to 0.1 a looping clip goes from
    // 1.8 s to 2.0 s and then from 0 s to 0.2 s, 0.4 s in all, because the times lie more than
    // half a clip apart; 0.1 to 0.9 is the same step taken backwards.
    for (const auto& row : rows) {
        const MotionOutput out = straight.Run(row.previous, row.current);
        ExpectNearT(out.m_DX.t, row.expectedSeconds, 0, 2 * row.expectedSeconds);
    }
    // Without looping the same times jump backwards over 1.6 s.
    straight.clip->m_LoopTime = false;
    ExpectNearT(straight.Run(0.9f, 0.1f).m_DX.t, -1.6f, 0, -3.2f);

    MotionClipFixture turning([](float t) { return Walker(t, float4(1, 0.25f, 2, 0), 0.5f); });
    turning.clip->m_LoopTime = true;
    EXPECT_NEAR(MotionYaw(turning.Run(0.9f, 0.1f).m_DX.q), 0.2f, 1e-4f);
    EXPECT_NEAR(MotionYaw(turning.Run(0.1f, 0.9f).m_DX.q), -0.2f, 1e-4f);
}

TEST(ClipMotionTest, CycleOffsetsMatterOnlyForLoopingClips) {
    MotionClipFixture f([](float t) { return Walker(t, float4(1, 0, 0, 0), 0.0f); });
    f.clip->m_CycleOffset = 0.25f;
    const MotionOutput plain = f.Run(0.2f, 0.4f);
    const MotionOutput shifted = f.Run(0.2f, 0.4f, false, 0.1f);
    ExpectNearT(shifted.m_MotionX.t, plain.m_MotionX.t.x, 0, 0, 1e-6f);
    ExpectNearT(plain.m_MotionX.t, 0.8f, 0, 0);
    f.clip->m_LoopTime = true;
    // Looping adds the clip's and the input's offset: 0.4 + 0.25 + 0.1 = 0.75 of the clip, which
    // is 1.5 s.
    ExpectNearT(f.Run(0.2f, 0.4f, false, 0.1f).m_MotionX.t, 1.5f, 0, 0);
}

TEST(ClipMotionTest, LevelOrientationOffsetAndLoopBlendOptions) {
    auto tilted = [](float t) {
        xform x = Walker(t, float4(0, 0, 1, 0), 0.5f);
        x.q = Normalize4(QuatMul(x.q, QuatAxisAngle(1, 0, 0, 0.3f)));  // a tilt contributes nothing
        return x;
    };
    MotionClipFixture f(tilted);
    const MotionOutput base = f.Run(0.2f, 0.6f);
    for (const xform* x : {&base.m_MotionX, &base.m_MotionStartX, &base.m_MotionStopX}) {
        EXPECT_NEAR(x->q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(x->q.z, 0.0f, 1e-6f);
    }
    EXPECT_NEAR(MotionYaw(base.m_MotionX.q), 0.6f, 1e-4f);

    f.clip->m_Level = 0.7f;
    const MotionOutput raised = f.Run(0.2f, 0.6f);
    EXPECT_NEAR(raised.m_MotionX.t.y - base.m_MotionX.t.y, 0.7f, 1e-6f);
    EXPECT_NEAR(raised.m_MotionStartX.t.y - base.m_MotionStartX.t.y, 0.7f, 1e-6f);
    EXPECT_NEAR(raised.m_MotionStopX.t.y - base.m_MotionStopX.t.y, 0.7f, 1e-6f);
    ExpectNearT(raised.m_DX.t, base.m_DX.t.x, base.m_DX.t.y, base.m_DX.t.z, 1e-6f);
    // With this flag on, the start comes out at the level itself, 0.7, and not at 0.4 + 0.7 = 1.1:
    // the clip's own start height is taken away first.
    f.clip->m_MotionStartX.t.y = 0.4f;
    f.clip->m_KeepOriginalPositionY = true;
    EXPECT_FLOAT_EQ(f.Run(0.2f, 0.6f).m_MotionStartX.t.y, 0.7f);
    f.clip->m_MotionStartX.t.y = 0.0f;
    f.clip->m_KeepOriginalPositionY = false;
    f.clip->m_Level = 0.0f;

    // 90 degrees turns every motion rotation and expresses the delta in the turned frame.
    f.clip->m_OrientationOffsetY = 90.0f;
    const MotionOutput turned = f.Run(0.2f, 0.6f);
    EXPECT_NEAR(MotionYaw(turned.m_MotionStartX.q), float(M_PI) / 2, 1e-4f);
    EXPECT_NEAR(MotionYaw(turned.m_MotionX.q), 0.6f + float(M_PI) / 2, 1e-4f);
    // The base delta is about (-0.159, 0, 0.784), 0.8 units of z seen from a heading of 0.2;
    // turned back by 90 degrees it becomes about (-0.784, 0, -0.159).
    const float4 expected = QuatRotate(QuatAxisAngle(0, 1, 0, -float(M_PI) / 2), base.m_DX.t);
    ExpectNearT(turned.m_DX.t, expected.x, expected.y, expected.z, 1e-4f);
    // Offsets stop at half a turn: wrapping would leave 360 at yaw 0. The magnitude is compared
    // because near pi the yaw can come out with either sign.
    for (float degrees : {200.0f, 360.0f}) {
        f.clip->m_OrientationOffsetY = degrees;
        EXPECT_NEAR(std::fabs(MotionYaw(f.Run(0.2f, 0.6f).m_MotionStartX.q)), float(M_PI), 2e-3f) << degrees;
    }
    f.clip->m_OrientationOffsetY = 0.0f;

    f.clip->m_LoopBlendOrientation = true;
    const MotionOutput frozen = f.Run(0.2f, 0.6f);
    EXPECT_EQ(frozen.m_DX.q, float4(0, 0, 0, 1));
    EXPECT_GT(std::fabs(frozen.m_DX.t.z), 0.1f);
    for (const xform* x : {&frozen.m_MotionX, &frozen.m_MotionStopX})
        EXPECT_NEAR(Dot4(x->q, frozen.m_MotionStartX.q), 1.0f, 1e-6f);
}

TEST(ClipMotionTest, TurnsBeyondHalfATurnComeOutWithPositiveW) {
    MotionClipFixture f([](float t) { return Walker(t, float4(0, 0, 0, 0), 3.5f); });
    const MotionOutput out = f.Run(0.0f, 1.0f);  // 7 rad between the two samples
    // Half of 7 rad is 3.5, whose cosine is negative, so the raw rotation has w below zero. With
    // the sign flipped the same rotation reads as 7 - 2 pi, about 0.717 rad.
    EXPECT_GE(out.m_DX.q.w, 0.0f);
    EXPECT_NEAR(MotionYaw(out.m_DX.q), 7.0f - 2.0f * float(M_PI), 1e-3f);
}

// --- Human clips ----------------------------------------------------------------------------------

// Curve values for the body root (curves 7..13) and two feet (curves 14..27) of a human clip.
struct HumanValues {
    float v[28] = {};
    HumanValues(float4 root, float4 leftFoot, float4 rightFoot) {
        for (int i = 0; i < 3; ++i) v[7 + i] = (&root.x)[i];
        v[13] = 1.0f;
        for (int i = 0; i < 3; ++i) v[14 + i] = (&leftFoot.x)[i];
        v[20] = 1.0f;
        for (int i = 0; i < 3; ++i) v[21 + i] = (&rightFoot.x)[i];
        v[27] = 1.0f;
    }
};

// The fixture's clip holds curves 0 to 6 only, so indices 7 to 27 are good just for the 28-value
// array that the human tests pass in.
void UseHumanCurves(ClipMuscleConstant& clip) {
    for (int i = 7; i < 28; ++i) clip.m_IndexArray[i] = i;
}

TEST(HumanClipMotionTest, MotionCurvesMakeThePoseRelativeToTheSampledMotion) {
    MotionClipFixture f([](float t) { return Walker(t, float4(1, 0.25f, 2, 0), 0.5f); });
    UseHumanCurves(*f.clip);
    // Ignored on this path.
    f.clip->m_Level = 3.0f;
    f.clip->m_OrientationOffsetY = 45.0f;
    f.clip->m_KeepOriginalPositionXZ = true;
    HumanValues values(float4(0.12f, 1.06f, 1.8f, 0), float4(0, -1, 0, 0), float4(0, -1, 0, 0));
    ClipMotionInput input;
    input.previousTime = 0.4f;
    input.time = 0.6f;
    MotionOutput out;
    HumanPose pose;
    ComputeHumanClipMotion(*f.clip, input, values.v, 28, out, pose, *f.memory);
    ExpectNearT(out.m_MotionX.t, 1.2f, 0.3f, 2.4f);
    // Root minus motion is (-1.08, 0.76, -0.6); turned back by the motion's yaw of 0.6 that gives
    // x = -1.08 cos 0.6 + 0.6 sin 0.6 = -0.5526 and z = -1.08 sin 0.6 - 0.6 cos 0.6 = -1.105.
    ExpectNearT(pose.m_RootX.t, -0.5526f, 0.76f, -1.105f);
    EXPECT_NEAR(MotionYaw(out.m_DX.q), 0.2f, 1e-4f);
    // The foot goal is the root's frame followed by the foot.
    ExpectNearT(pose.m_GoalArray[0].m_X.t, -0.5526f, -0.24f, -1.105f);
}

TEST(HumanClipMotionTest, BodyMotionTakesYawAndOptionallyTheLowerFoot) {
    MotionClipFixture f([](float) { return xform(); });
    // With the motion slots unmapped, the motion has to come from the body root.
    for (int i = 0; i < 7; ++i) f.clip->m_IndexArray[i] = -1;
    UseHumanCurves(*f.clip);
    const float4 tilt = Normalize4(QuatMul(QuatAxisAngle(0, 1, 0, 0.4f), QuatAxisAngle(1, 0, 0, 0.2f)));
    HumanValues values(float4(0.5f, 1.0f, 2.0f, 0), float4(0.1f, -0.95f, 0, 0), float4(-0.1f, -0.95f, 0, 0));
    for (int i = 0; i < 4; ++i) values.v[10 + i] = (&tilt.x)[i];
    ClipMotionInput input;
    input.previousTime = 0.2f;
    input.time = 0.4f;
    MotionOutput out;
    HumanPose pose;
    ComputeHumanClipMotion(*f.clip, input, values.v, 28, out, pose, *f.memory);
    ExpectNearT(out.m_MotionX.t, 0.5f, 1.0f, 2.0f);
    EXPECT_NEAR(MotionYaw(out.m_MotionX.q), 0.4f, 1e-4f);
    ExpectNearT(pose.m_RootX.t, 0, 0, 0, 1e-5f);  // only the tilt is left in the pose root
    EXPECT_NEAR(std::fabs(Dot4(pose.m_RootX.q, QuatAxisAngle(1, 0, 0, 0.2f))), 1.0f, 1e-5f);

    f.clip->m_HeightFromFeet = true;
    ComputeHumanClipMotion(*f.clip, input, values.v, 28, out, pose, *f.memory);
    // The feet are offsets in the root's frame, so the 0.2 tilt shortens 0.95 to 0.931 of height
    // and the lower foot is at about 0.069. Yaw and the sideways 0.1 do not change height.
    EXPECT_NEAR(out.m_MotionX.t.y, 1.0f - 0.95f * std::cos(0.2f), 1e-4f);
    HumanValues raisedFeet(float4(0, 1.0f, 0, 0), float4(0, 0.5f, 0, 0), float4(0, 0.5f, 0, 0));
    ComputeHumanClipMotion(*f.clip, input, raisedFeet.v, 28, out, pose, *f.memory);
    EXPECT_NEAR(out.m_MotionX.t.y, 1.0f, 1e-6f);
}

TEST(HumanClipMotionTest, MirrorFlagsCancelAndOneOfThemSwapsThePreviousFeet) {
    MotionClipFixture f([](float t) { return Walker(t, float4(1, 0, 1, 0), 0.5f); });
    UseHumanCurves(*f.clip);
    HumanValues values(float4(0.1f, 1, 0, 0), float4(0.2f, -1, 0, 0), float4(-0.3f, -1, 0, 0));
    auto run = [&](bool clipMirror, bool leafMirror) {
        f.clip->m_Mirror = clipMirror;
        ClipMotionInput input;
        input.previousTime = 0.3f;
        input.time = 0.5f;
        input.mirror = leafMirror;
        MotionOutput out;
        // These fields are read as well as written, so they are filled before the call. The feet
        // differ in size, 0.2 and -0.4, because with mirrored values a swap plus a sign change
        // would give the same numbers and prove nothing.
        out.m_PrevRootX.t = float4(0, 1, 0, 0);
        out.m_PrevLeftFootX.t = float4(0.2f, -1, 0, 0);
        out.m_PrevRightFootX.t = float4(-0.4f, -1, 0, 0);
        HumanPose pose;
        ComputeHumanClipMotion(*f.clip, input, values.v, 28, out, pose, *f.memory);
        return std::make_pair(out, pose);
    };
    const auto [plain, plainPose] = run(false, false);
    const auto [both, bothPose] = run(true, true);
    ExpectNearT(both.m_DX.t, plain.m_DX.t.x, plain.m_DX.t.y, plain.m_DX.t.z, 1e-6f);
    ExpectNearT(bothPose.m_GoalArray[0].m_X.t, plainPose.m_GoalArray[0].m_X.t.x, plainPose.m_GoalArray[0].m_X.t.y,
                plainPose.m_GoalArray[0].m_X.t.z, 1e-6f);
    const auto [one, onePose] = run(true, false);
    EXPECT_NEAR(one.m_DX.t.x, -plain.m_DX.t.x, 1e-6f);
    ExpectNearT(one.m_PrevLeftFootX.t, -plain.m_PrevRightFootX.t.x, plain.m_PrevRightFootX.t.y,
                plain.m_PrevRightFootX.t.z, 1e-6f);
    ExpectNearT(onePose.m_GoalArray[1].m_X.t, -plainPose.m_GoalArray[0].m_X.t.x, plainPose.m_GoalArray[0].m_X.t.y,
                plainPose.m_GoalArray[0].m_X.t.z, 1e-6f);
    EXPECT_NEAR(one.m_MotionX.t.x, plain.m_MotionX.t.x, 1e-6f);  // the motion itself is not mirrored
}

TEST(HumanClipMotionTest, LoopBlendActsOnlyOnLoopingClipsAndIsNeutralForAZeroDelta) {
    MotionClipFixture f([](float t) { return Walker(t, float4(1, 0, 0, 0), 0.0f); });
    UseHumanCurves(*f.clip);
    f.clip->m_DeltaPose.m_DoFArray[5] = 0.4f;
    HumanValues values(float4(0, 1, 0, 0), float4(0, -1, 0, 0), float4(0, -1, 0, 0));
    auto run = [&]() {
        ClipMotionInput input;
        input.previousTime = 0.25f;
        input.time = 0.5f;
        MotionOutput out;
        HumanPose pose;
        ComputeHumanClipMotion(*f.clip, input, values.v, 28, out, pose, *f.memory);
        return pose;
    };
    const HumanPose plain = run();
    f.clip->m_LoopBlend = true;
    EXPECT_EQ(run().m_DoFArray[5], plain.m_DoFArray[5]);  // no loop time: no loop blend
    f.clip->m_LoopTime = true;
    // The loop blend adds the clip's delta scaled by the time: 0.5 * 0.4 = 0.2.
    EXPECT_NEAR(run().m_DoFArray[5], plain.m_DoFArray[5] + 0.5f * 0.4f, 1e-6f);
    f.clip->m_DeltaPose.m_DoFArray[5] = 0.0f;
    // Start and stop are 2 units apart in x, so zeroing the DoF delta alone would still leave a
    // difference between the ends of the loop.
    f.clip->m_MotionStopX = f.clip->m_MotionStartX;
    const HumanPose neutral = run();
    ExpectNearT(neutral.m_RootX.t, plain.m_RootX.t.x, plain.m_RootX.t.y, plain.m_RootX.t.z, 1e-5f);
    EXPECT_EQ(neutral.m_DoFArray[5], plain.m_DoFArray[5]);
}

}  // namespace
