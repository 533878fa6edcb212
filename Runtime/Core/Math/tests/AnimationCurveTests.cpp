/*
 * Tests keyframe curve evaluation: Hermite segments, wrap modes, stepped tangents, key editing and
 * the segment cache. Curves are built by MakeCurve from Key literals, then the cached paths,
 * Evaluate and EvaluateClamp, are held against EvaluateWithoutCache or values worked out by hand.
 * Some tests read or overwrite m_Cache directly, so their checks depend on which sample was taken
 * just before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Math/AnimationCurve.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The modes are the internal constants, not the numbers that SetPreInfinity and SetPostInfinity
// map onto them.
AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys, int preInternal = kInternalClamp,
                         int postInternal = kInternalClamp) {
    AnimationCurve curve;
    for (const Keyframe& k : keys) curve.AddKey(k);
    curve.SetPreInfinityInternal(preInternal);
    curve.SetPostInfinityInternal(postInternal);
    return curve;
}

Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f) {
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateClamp(3.0f), 0.0f);
    float first, second;
    // An empty curve reports an inverted range, first above second, so widening it by a time with
    // min and max gives just that time.
    empty.GetRange(first, second);
    EXPECT_EQ(first, kInf);
    EXPECT_EQ(second, -kInf);
    EXPECT_EQ(empty.FindSegmentIndex(0.0f), -1);

    for (int mode : {kInternalPingPong, kInternalRepeat, kInternalClamp}) {
        // One key forms no segment to wrap over, so the mode makes no difference and each time
        // gives the key's value.
        AnimationCurve one = MakeCurve({Key(1.0f, 7.0f)}, mode, mode);
        for (float t : {-10.0f, 1.0f, 1.5f, 40.0f}) {
            EXPECT_EQ(one.Evaluate(t), 7.0f);
            EXPECT_EQ(one.EvaluateClamp(t), 7.0f);
        }
    }
}

TEST(AnimationCurve, HermiteSegmentMatchesAcrossEvaluations) {
    // Unequal segment lengths (1 and 2) and different slopes on the two sides of a key expose a
    // swapped slope or one not scaled by the segment length.
    AnimationCurve curve = MakeCurve({Key(0, 0, 0, 1), Key(1, 2, 3, -1), Key(3, 1, 0.5f, 0)});
    // A step of 0.125 is exact in binary, so the samples land precisely on the keys at 1 and 3 as
    // well.
    for (float t = 0.0f; t <= 3.0f; t += 0.125f) {
        float direct = curve.EvaluateWithoutCache(t);
        EXPECT_NEAR(curve.Evaluate(t), direct, 1e-5f) << t;
        EXPECT_NEAR(curve.EvaluateClamp(t), direct, 1e-5f) << t;
    }
    // Backwards sampling goes through the backward hint search and the binary search.
    for (float t = 3.0f; t >= 0.0f; t -= 0.375f) EXPECT_NEAR(curve.Evaluate(t), curve.EvaluateWithoutCache(t), 1e-5f);
    // At the middle of a unit segment the Hermite weights are 0.5, 0.125, 0.5 and -0.125 for start
    // value, out slope, end value and in slope: 0 + 0.125 + 1 - 0.375 = 0.75.
    EXPECT_NEAR(curve.Evaluate(0.5f), 0.0f * 0.5f + 1.0f * 0.125f + 2.0f * 0.5f + 3.0f * -0.125f, 1e-5f);
}

TEST(AnimationCurve, WrapModesAfterAndBeforeTheKeys) {
    // Repeat: t equal to the last key time wraps to the first key's value.
    AnimationCurve repeat = MakeCurve({Key(0, 0), Key(1, 1)}, kInternalClamp, kInternalRepeat);
    EXPECT_EQ(repeat.Evaluate(1.0f), 0.0f);
    // EvaluateClamp does not apply the wrap mode, so the last key's time gives the last key's
    // value.
    EXPECT_EQ(repeat.EvaluateClamp(1.0f), 1.0f);
    EXPECT_NEAR(repeat.Evaluate(2.25f), repeat.Evaluate(0.25f), 1e-5f);
    EXPECT_NEAR(repeat.Evaluate(2.75f), repeat.EvaluateWithoutCache(0.75f), 1e-5f);

    // Ping-pong: keys at 0 and 2; 3 and 5 both map to 1.
    AnimationCurve pingPong = MakeCurve({Key(0, 0, 1, 1), Key(2, 4, 1, 1)}, kInternalPingPong, kInternalPingPong);
    const float atOne = pingPong.Evaluate(1.0f);
    EXPECT_NEAR(pingPong.Evaluate(3.0f), atOne, 1e-5f);
    EXPECT_NEAR(pingPong.Evaluate(5.0f), atOne, 1e-5f);
    // A time before the keys uses the pre-infinity mode: -1 is mirrored about the first key to 1.
    EXPECT_NEAR(pingPong.Evaluate(-1.0f), atOne, 1e-5f);
    EXPECT_NEAR(pingPong.WrapTime(3.0f), 1.0f, 1e-6f);

    // Clamp before the start caches [t - 1000, first key) and needs no search for the next sample.
    AnimationCurve clamp = MakeCurve({Key(0, 5), Key(1, 6)});
    EXPECT_EQ(clamp.Evaluate(-5.0f), 5.0f);
    EXPECT_EQ(clamp.m_Cache.time, -1005.0f);
    EXPECT_EQ(clamp.m_Cache.timeEnd, 0.0f);
    clamp.m_Cache.coeff[3] = 42.0f;  // a hit is served from the cache
    // -1004 lies inside the cached [-1005, 0), so the altered constant term comes back instead of
    // the key value 5.
    EXPECT_EQ(clamp.Evaluate(-1004.0f), 42.0f);
    // 7 is outside the cached range, which forces a recalculation; past the last key the clamped
    // range has no end.
    EXPECT_EQ(clamp.Evaluate(7.0f), 6.0f);
    EXPECT_EQ(clamp.m_Cache.timeEnd, kInf);
}

TEST(AnimationCurve, SteppedSegmentsFollowOnlyPositiveInfinity) {
    AnimationCurve stepped = MakeCurve({Key(0, 1, 0, kInf), Key(1, 3), Key(2, 0)});
    // Negative infinity is not a step marker. It goes into the Hermite sum like any slope, so the
    // result is only expected to differ from 1.
    AnimationCurve negative = MakeCurve({Key(0, 1, 0, -kInf), Key(1, 3), Key(2, 0)});
    for (float t : {0.25f, 0.5f, 0.9f}) {
        EXPECT_EQ(stepped.Evaluate(t), 1.0f);
        EXPECT_EQ(stepped.EvaluateClamp(t), 1.0f);
        EXPECT_EQ(stepped.EvaluateWithoutCache(t), 1.0f);
        EXPECT_NE(negative.EvaluateWithoutCache(t), 1.0f);
    }
    EXPECT_NE(stepped.Evaluate(1.5f), 3.0f);  // the next segment is smooth again

    KeyframeTpl<Vector3f> v0(0.0f, Vector3f(1, 2, 3)), v1(1.0f, Vector3f(5, 6, 7));
    // Vectors step per component, and an infinite in slope on the later key is enough. Only y
    // holds its start value 2; x and z have zero slopes and reach the midpoints (1 + 5) / 2 = 3
    // and (3 + 7) / 2 = 5.
    v1.inSlope.y = kInf;
    AnimationCurveVec3 vec;
    vec.AddKey(v0);
    vec.AddKey(v1);
    Vector3f mid = vec.EvaluateClamp(0.5f);
    EXPECT_FLOAT_EQ(mid.x, 3.0f);
    EXPECT_FLOAT_EQ(mid.y, 2.0f);
    EXPECT_FLOAT_EQ(mid.z, 5.0f);

    KeyframeTpl<Quaternionf> q0(0.0f, Quaternionf(0, 0, 0, 1)), q1(1.0f, Quaternionf(0, 1, 0, 0));
    // A quaternion steps as a whole: only w is infinite, yet all four components stay at the first
    // key's value.
    q1.inSlope.w = kInf;
    AnimationCurveQuat quat;
    quat.AddKey(q0);
    quat.AddKey(q1);
    EXPECT_EQ(quat.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));

    Vector3f tangent(1, 1, 1);
    HandleSteppedTangent(v0, v1, tangent);
    EXPECT_EQ(tangent, Vector3f(1, kInf, 1));
    Quaternionf value(9, 9, 9, 9);
    HandleSteppedCurve(q0, q1, value);
    EXPECT_EQ(value, Quaternionf(0, 0, 0, 1));
}

TEST(AnimationCurve, NearlyCoincidentKeysUseTheFloorOnlyInTheCache) {
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(0.00001f, 1)});
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, 0, 1, 0.0f);
    // dx = 0.0001: coeff[0] = -2*dy/dx^3 and coeff[1] = 3*dy/dx^2.
    EXPECT_NEAR(cache.coeff[0], -2.0f / 1e-12f, 2.0f / 1e-12f * 1e-3f);
    EXPECT_NEAR(cache.coeff[1], 3.0f / 1e-8f, 3.0f / 1e-8f * 1e-3f);
    // The uncached path divides by the true gap of 0.00001, so 0.000005 is halfway between the
    // values 0 and 1.
    EXPECT_NEAR(curve.EvaluateWithoutCache(0.000005f), 0.5f, 1e-3f);
}

TEST(AnimationCurve, KeysAndWrapCodes) {
    AnimationCurve curve = MakeCurve({Key(0, 0), Key(2, 2)});
    // AddKey returns the index the key takes in time order; a time already present is refused with
    // -1 and the old value stays.
    EXPECT_EQ(curve.AddKey(Key(1, 5)), 1);
    EXPECT_EQ(curve.AddKey(Key(1, 9)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 5.0f);
    // Times at or outside the first and last key belong to no segment. An inner key time such as 1
    // counts towards the segment that ends there.
    EXPECT_EQ(curve.FindSegmentIndex(0.0f), -1);
    EXPECT_EQ(curve.FindSegmentIndex(2.0f), -1);
    EXPECT_EQ(curve.FindSegmentIndex(1.0f), 0);
    EXPECT_EQ(curve.FindSegmentIndex(1.5f), 1);

    // Fills the cache first, so that its time reading infinity below shows that a wrap mode change
    // drops it.
    curve.Evaluate(0.5f);
    curve.SetPostInfinity(8);
    EXPECT_EQ(curve.m_PostInfinity, kInternalClamp);
    EXPECT_EQ(curve.m_Cache.time, kInf);
    curve.SetPostInfinity(2);
    EXPECT_EQ(curve.m_PostInfinity, kInternalRepeat);
    curve.SetPreInfinity(4);
    EXPECT_EQ(curve.m_PreInfinity, kInternalPingPong);

    AnimationCurve scaled = MakeCurve({Key(0, 0, 0, 2), Key(1, 1, 4, 0)});
    float before = scaled.Evaluate(0.25f);
    // Doubling the times halves the slopes, so the old value at 0.25 is now found at 0.5. The
    // segment cached by the Evaluate above covers 0.5 too and would give a wrong answer if it
    // survived the scaling.
    ScaleCurveTime(scaled, 2.0f);
    EXPECT_EQ(scaled.GetKey(1).time, 2.0f);
    EXPECT_EQ(scaled.GetKey(0).outSlope, 1.0f);
    EXPECT_NEAR(scaled.Evaluate(0.5f), before, 1e-6f);
}

}  // namespace
