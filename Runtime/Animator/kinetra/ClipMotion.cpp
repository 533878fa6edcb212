/*
 * Works out how far a clip moves its root between two leaf times. The times become cycle
 * positions, the motion is sampled at both or derived from the body, and ComputeMotionDelta joins
 * the two ends, passing through the clip's start and stop when a loop wraps. The human path also
 * expresses the body and its goals relative to the current motion. It reads the previous root and
 * feet from the output, so SamplePreviousRootAndFeet must have filled them for the same input
 * first.
 */
#include "Runtime/Animator/kinetra/ClipMotion.h"

#include <cfloat>
#include <cmath>

#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ClipSampling.h"
#include "Runtime/Animator/kinetra/HumanPoseOps.h"
#include "Runtime/Animator/kinetra/PoseMath.h"

namespace kinetra {

namespace {

// The reciprocal of the cleaning step, clamped as the vector units clamp their estimate.
float ClipMotionReciprocal(float w) {
    // A tiny w such as 1e-40 overflows to infinity here. The clamp keeps the factor finite, so
    // that multiplying it by a zero component gives 0 and not NaN.
    float r = 1.0f / w;
    if (r > FLT_MAX) r = FLT_MAX;
    if (r < -FLT_MAX) r = -FLT_MAX;
    return r;
}

struct ClipMotionOffsets {
    float4 t;
    float4 q;
};

// Builds the shift that brings the start to a chosen place. With m_Level 0.5 and a start height of
// 1.2, the plain offset of 0.5 puts the start at 1.7, while m_KeepOriginalPositionY gives -0.7 and
// puts it at 0.5. The XZ option brings it to the origin in the same way, and the orientation
// option cancels its rotation so that only the offset yaw is left.
ClipMotionOffsets ComputeClipMotionOffsets(const ClipMuscleConstant& clip, const xform& start) {
    ClipMotionOffsets o;
    o.t = float4(0, clip.m_Level, 0, 0);
    if (clip.m_KeepOriginalPositionY) o.t.y = clip.m_Level - start.t.y;
    if (clip.m_KeepOriginalPositionXZ) {
        o.t.x = -start.t.x;
        o.t.z = -start.t.z;
    }
    o.q = OrientationOffsetQ(clip.m_OrientationOffsetY);
    if (clip.m_KeepOriginalOrientation) o.q = Normalize4(QuatMul(o.q, QuatConjugate(start.q)));
    return o;
}

// The offset rotation turns the orientation but not the position, which is only shifted.
// Normalizing again keeps rounding in the product from building up.
void ApplyClipMotionOffsets(const ClipMotionOffsets& o, xform& x) {
    x.t = x.t + o.t;
    x.q = Normalize4(QuatMul(o.q, x.q));
}

void FreezeClipMotion(const ClipMuscleConstant& clip, const xform& start, xform& x) {
    if (clip.m_LoopBlendPositionY) x.t.y = start.t.y;
    if (clip.m_LoopBlendPositionXZ) {
        x.t.x = start.t.x;
        x.t.z = start.t.z;
    }
    if (clip.m_LoopBlendOrientation) x.q = start.q;
}

// Offsets from the start, applied to all four; the loop-blend freezes to all but the start.
void AdjustClipMotions(const ClipMuscleConstant& clip, xform& s, xform& e, xform& p, xform& c) {
    // The offsets are taken before the loop because the loop changes s first. The freezes come
    // afterwards, so they copy the start as already adjusted.
    const ClipMotionOffsets o = ComputeClipMotionOffsets(clip, s);
    for (xform* x : {&s, &e, &p, &c}) ApplyClipMotionOffsets(o, *x);
    for (xform* x : {&e, &p, &c}) FreezeClipMotion(clip, s, *x);
}

// Derives a motion transform from the body: its position, its yaw and unit scale. Feet are stored
// relative to the body, so they are multiplied by it before heights are compared. With the body at
// 1.0 and the feet at 0.1 and 0.05, m_HeightFromFeet gives a height of 0.05.
xform BodyMotion(const ClipMuscleConstant& clip, const xform& body, const xform& left, const xform& right) {
    xform m(body.t, ProjectYaw(body.q), float4(1, 1, 1, 1));
    if (clip.m_HeightFromFeet) {
        const float l = XFormMul(body, left).t.y;
        const float r = XFormMul(body, right).t.y;
        m.t.y = std::fmin(body.t.y, std::fmin(l, r));
    }
    return m;
}

// Reflects the foot across the plane x = 0, then turns it half a circle about its own Y axis,
// which is what the quaternion (0, 1, 0, 0) stands for.
void MirrorFoot(xform& x) {
    x.t.x = -x.t.x;
    x.q = QuatMul(float4(x.q.x, -x.q.y, -x.q.z, x.q.w), float4(0, 1, 0, 0));
}

}  // namespace

xform XFormInverse(const xform& a) {
    xform r;
    r.q = QuatConjugate(a.q);
    r.s = ClampedReciprocal(a.s);
    // The inverse has to undo the translation in the inverse's own rotation and scale. With no
    // rotation, scale 2 and a translation of 4 along x, the result is -2. The w lanes are then
    // reset, as the vector arithmetic also runs through them.
    r.t = -(QuatRotate(r.q, a.t) * r.s);
    r.t.w = 0.0f;
    r.s.w = 1.0f;
    return r;
}

float4 ProjectYaw(const float4& q) {
    // u is the up axis as turned by q. The quaternion a below is the shortest turn from u back to
    // up, with the cross product of the two in x and z and u.y plus the length in w. For a 90°
    // turn about X, u is (0, 0, 1), a is the -90° turn, and the product is the identity.
    const float4 u(2.0f * (q.x * q.y - q.w * q.z), 2.0f * (q.y * q.y + q.w * q.w - 0.5f),
                   2.0f * (q.y * q.z + q.w * q.x), 0.0f);
    const float lengthSquared = u.x * u.x + u.y * u.y + u.z * u.z;
    const float length = lengthSquared > 0.0f ? std::sqrt(lengthSquared) : 0.0f;
    const float4 a = Normalize4(float4(-u.z, 0.0f, u.x, u.y + length));
    return Normalize4(QuatMul(a, q));
}

float4 OrientationOffsetQ(float degrees) {
    const float a = degrees * 0.017453292f;
    const float sign = a > 0.0f ? 1.0f : (a < 0.0f ? -1.0f : 0.0f);
    // Added and taken away in single precision, as the stored offsets were made.
    const float lifted = std::fabs(a) * 0.5f + 1.5707964f;
    float h = sign * (lifted - 1.5707964f);
    // Stopping short of a quarter turn keeps the tangent off its pole, where it would blow up or
    // change sign.
    h = h < -1.5707954f ? -1.5707954f : (h > 1.5707954f ? 1.5707954f : h);
    // The tangent of the half angle over a w of 1 is the yaw before normalizing. For 90 degrees h
    // is about 0.785, the tangent 1, and the result about (0, 0.707, 0, 0.707).
    return Normalize4(float4(0.0f, std::tan(h), 0.0f, 1.0f));
}

// For a loop with start 1, stop 3 and offsets adding up to 0.25, a time of 1.5 gives 1.75, so n is
// 0.75 and the clip time 2.5. Reversed, n is 0.25 and the time 1.5. The caller gets n after the
// reversal, so a leaf played backwards has a falling n.
float MapClipMotionTime(const ClipMuscleConstant& clip, float v, bool reverse, float leafCycleOffset, float& n) {
    if (clip.m_LoopTime) {
        float whole;
        n = std::modf(v + clip.m_CycleOffset + leafCycleOffset, &whole);
    } else {
        n = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
    if (reverse) n = 1.0f - n;
    return clip.m_StartTime + (clip.m_StopTime - clip.m_StartTime) * n;
}

xform ComputeMotionDelta(bool loop, float np, float nc, const xform& p, const xform& c, const xform& s,
                         const xform& e) {
    // A step of more than half a cycle counts as a wrap. From 0.9 to 0.1 the path runs from
    // previous to stop and then from start to current; from 0.1 to 0.9 it runs backwards through
    // the start and in again from the stop. Without this, a wrap would undo the whole cycle's
    // travel.
    if (loop && std::fabs(nc - np) > 0.5f) {
        if (np > nc) return XFormMul(XFormMul(XFormInverse(p), e), XFormMul(XFormInverse(XFormRigid(s)), c));
        return XFormMul(XFormMul(XFormInverse(p), s), XFormMul(XFormInverse(XFormRigid(e)), c));
    }
    if (nc != np) return XFormMul(XFormInverse(p), c);
    return xform();
}

void ComputeClipMotion(const ClipMuscleConstant& clip, const ClipMotionInput& input, MotionOutput& out,
                       ClipMemory& memory) {
    out.m_DX = xform();
    out.m_MotionX = xform();
    // With no curve in the first motion slot the leaf reports default transforms, and the start
    // and stop fields of the output are left untouched.
    if (clip.m_IndexArray[kMotionCurveIndex] == -1) return;
    float np, nc;
    const float tp = MapClipMotionTime(clip, input.previousTime, input.reverse, input.cycleOffset, np);
    const float tc = MapClipMotionTime(clip, input.time, input.reverse, input.cycleOffset, nc);
    xform s = clip.m_MotionStartX;
    xform e = clip.m_MotionStopX;
    // The earlier time is sampled first because the streamed cache moves forward cheaply but must
    // restart to go back.
    xform p = SampleMotionX(clip, memory, tp);
    xform c = SampleMotionX(clip, memory, tc);
    for (xform* x : {&s, &e, &p, &c}) x->q = ProjectYaw(x->q);
    AdjustClipMotions(clip, s, e, p, c);
    xform d = ComputeMotionDelta(clip.m_LoopTime, np, nc, p, c, s, e);
    const float w = d.q.w != 0.0f ? d.q.w : 1e-6f;
    // Keeps the yaw alone. Dividing by w makes w positive, so q and -q give the same result: y of
    // 0.6 over w of 0.8 is 0.75, which normalizes back to 0.6 and 0.8.
    d.q = Normalize4(float4(0.0f, d.q.y * ClipMotionReciprocal(w), 0.0f, 1.0f));
    // Frozen parts are already equal in all four transforms, so these lines clear what rounding
    // left in the delta.
    if (clip.m_LoopBlendPositionY) d.t.y = 0.0f;
    if (clip.m_LoopBlendPositionXZ) d.t.x = d.t.z = 0.0f;
    if (clip.m_LoopBlendOrientation) d.q = float4(0, 0, 0, 1);
    d.s = float4(1, 1, 1, 1);
    out.m_DX = d;
    out.m_MotionX = c;
    out.m_MotionStartX = s;
    out.m_MotionStopX = e;
}

// One mapped slot out of the seven is enough; the sampler fills the others with identity values.
bool HasMotionCurves(const ClipMuscleConstant& clip) {
    for (int i = 0; i < 7; ++i)
        if (clip.m_IndexArray[kMotionCurveIndex + i] != -1) return true;
    return false;
}

void HumanPoseFromValues(const ClipMuscleConstant& clip, const float* values, uint32_t valueCount, HumanPose& pose) {
    auto value = [&](int slot, float fallback) {
        const int32_t curve = clip.m_IndexArray[slot];
        // An unmapped slot, a null array and an index past the end all fall back. The fallback of
        // 1 for a rotation's w turns a missing rotation into the identity.
        return curve >= 0 && values != nullptr && uint32_t(curve) < valueCount ? values[curve] : fallback;
    };
    auto position = [&](int slot) { return float4(value(slot, 0), value(slot + 1, 0), value(slot + 2, 0), 0); };
    auto rotation = [&](int slot) {
        return Normalize4(float4(value(slot, 0), value(slot + 1, 0), value(slot + 2, 0), value(slot + 3, 1)));
    };
    pose.m_RootX = xform(position(kRootCurveIndex), rotation(kRootCurveIndex + 3), float4(1, 1, 1, 1));
    for (int g = 0; g < kHumanGoalCount; ++g) {
        pose.m_GoalArray[g].m_X.t = position(kGoalCurveIndex + 7 * g);
        pose.m_GoalArray[g].m_X.q = rotation(kGoalCurveIndex + 7 * g + 3);
    }
    // Slots 42 to 93 are for the body, 94 to 113 for the left hand and 114 to 133 for the right,
    // which ends the 134-entry table. Larger joint counts would run into the next range.
    for (int j = 0; j < kHumanDoFCount; ++j) pose.m_DoFArray[j] = value(42 + j, 0);
    for (int j = 0; j < kHandDoFCount; ++j) {
        pose.m_LeftHandPose.m_DoFArray[j] = value(94 + j, 0);
        pose.m_RightHandPose.m_DoFArray[j] = value(114 + j, 0);
    }
}

void ComputeHumanClipMotion(const ClipMuscleConstant& clip, const ClipMotionInput& input, const float* values,
                            uint32_t valueCount, MotionOutput& out, HumanPose& pose, ClipMemory& memory) {
    float np, nc;
    const float tp = MapClipMotionTime(clip, input.previousTime, input.reverse, input.cycleOffset, np);
    const float tc = MapClipMotionTime(clip, input.time, input.reverse, input.cycleOffset, nc);
    const bool hasMotion = HasMotionCurves(clip);
    // A clip flag and an input flag that are both set cancel out.
    const bool mirrored = clip.m_Mirror != input.mirror;
    const HumanPose& delta = clip.m_DeltaPose;
    // The stop poses are not stored. They are chosen so that stop times delta gives start, which
    // makes the delta the step that closes the loop.
    const xform stopRoot = XFormMul(clip.m_StartX, XFormInverse(delta.m_RootX));
    const xform stopLeft = XFormMul(clip.m_LeftFootStartX, XFormInverse(delta.m_GoalArray[0].m_X));
    const xform stopRight = XFormMul(clip.m_RightFootStartX, XFormInverse(delta.m_GoalArray[1].m_X));

    HumanPoseFromValues(clip, values, valueCount, pose);
    const xform root = pose.m_RootX;
    xform goals[kHumanGoalCount];
    for (int g = 0; g < kHumanGoalCount; ++g) goals[g] = pose.m_GoalArray[g].m_X;
    xform prevRoot = out.m_PrevRootX;
    xform prevLeft = out.m_PrevLeftFootX;
    xform prevRight = out.m_PrevRightFootX;

    xform ms, me, mp, mc;
    if (hasMotion) {
        mp = SampleMotionX(clip, memory, tp);
        mc = SampleMotionX(clip, memory, tc);
        ms = clip.m_MotionStartX;
        me = clip.m_MotionStopX;
    } else {
        ms = BodyMotion(clip, clip.m_StartX, clip.m_LeftFootStartX, clip.m_RightFootStartX);
        me = BodyMotion(clip, stopRoot, stopLeft, stopRight);
        mp = BodyMotion(clip, prevRoot, prevLeft, prevRight);
        mc = BodyMotion(clip, root, goals[0], goals[1]);
        AdjustClipMotions(clip, ms, me, mp, mc);
    }

    xform rootNow = root;
    if (clip.m_LoopTime && clip.m_LoopBlend) {
        // Moves the root so that, relative to the motion, the end of the cycle matches its
        // beginning: stopRoot times cycle equals me times the inverse of ms times the start.
        // Scaling by n spreads this over the cycle, with a quarter of it at n = 0.25. The previous
        // pose uses np, its own position.
        const xform cycle = XFormMul(
            XFormMul(XFormMul(XFormInverse(XFormRigid(stopRoot)), XFormRigid(me)), XFormInverse(XFormRigid(ms))),
            XFormRigid(clip.m_StartX));
        HumanPose weighted;
        InitHumanPose(weighted);
        HumanPoseWeight(weighted, delta, nc);
        HumanPoseAdd(pose, pose, weighted);
        for (int g = 0; g < kHumanGoalCount; ++g) goals[g] = pose.m_GoalArray[g].m_X;
        rootNow = XFormMul(root, ScaleXform(cycle, nc));
        prevRoot = XFormMul(prevRoot, ScaleXform(cycle, np));
        prevLeft = XFormMul(prevLeft, ScaleXform(delta.m_GoalArray[0].m_X, np));
        prevRight = XFormMul(prevRight, ScaleXform(delta.m_GoalArray[1].m_X, np));
    }

    xform d = ComputeMotionDelta(clip.m_LoopTime, np, nc, mp, mc, ms, me);
    const float w = d.q.w != 0.0f ? d.q.w : 1e-6f;
    const float r = ClipMotionReciprocal(w);
    d.q = Normalize4(float4(d.q.x * r, d.q.y * r, d.q.z * r, 1.0f));
    d.s = float4(1, 1, 1, 1);

    const xform toMotion = XFormInverse(mc);
    out.m_MotionX = mc;
    out.m_DX = d;
    // The goals arrive relative to the body, so multiplying them by the new root puts them in
    // motion space too.
    pose.m_RootX = XFormMul(toMotion, rootNow);
    for (int g = 0; g < kHumanGoalCount; ++g) {
        const xform x = XFormMul(pose.m_RootX, goals[g]);
        pose.m_GoalArray[g].m_X.t = x.t;
        pose.m_GoalArray[g].m_X.q = x.q;
    }
    // The previous feet are expressed in the previous motion's frame, not the current one. This
    // overwrites the body-relative feet read above, so they must be sampled anew before another
    // call.
    const xform toPrevious = XFormInverse(mp);
    out.m_PrevLeftFootX = XFormMul(XFormMul(toPrevious, prevRoot), prevLeft);
    out.m_PrevRightFootX = XFormMul(XFormMul(toPrevious, prevRoot), prevRight);

    if (mirrored) {
        out.m_DX.t.x = -out.m_DX.t.x;
        out.m_DX.q = float4(out.m_DX.q.x, -out.m_DX.q.y, -out.m_DX.q.z, out.m_DX.q.w);
        // Each side takes the other's foot. Copies are needed because both outputs are
        // overwritten.
        xform left = out.m_PrevRightFootX;
        xform right = out.m_PrevLeftFootX;
        MirrorFoot(left);
        MirrorFoot(right);
        out.m_PrevLeftFootX = left;
        out.m_PrevRightFootX = right;
        MirrorHumanPose(pose);
    }
}

}  // namespace kinetra
