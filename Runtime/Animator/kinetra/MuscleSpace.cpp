/*
 * Converts between muscle values, which are fractions of a joint's limits, and bone rotations. A
 * node's Axes record supplies the limits, signs, type and the two frame rotations;
 * MusclesToQuaternion goes one way and QuaternionToMuscles the other. With SSE2, MuscleBatch and
 * RotationBatch do the same work four bones at a time, and their callers must flush them before
 * reading results. HumanMusclesToSkeleton ties this together for a whole pose: it looks up each
 * bone's muscles, computes the rotations, stores them and then adds the hands.
 */
#include "Runtime/Animator/kinetra/MuscleSpace.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/PoseMath.h"
#include "Runtime/Animator/kinetra/RuntimeRecords.h"

namespace kinetra {

namespace {

// Indexed by human bone number, the same order as kBoneMuscleRows, the mask bits and
// m_HumanBoneIndex.
const char* const kHumanBoneNames[kLastHumanBone] = {
    "Hips",          "LeftUpperLeg", "RightUpperLeg", "LeftLowerLeg", "RightLowerLeg", "LeftFoot",
    "RightFoot",     "Spine",        "Chest",         "Neck",         "Head",          "LeftShoulder",
    "RightShoulder", "LeftUpperArm", "RightUpperArm", "LeftLowerArm", "RightLowerArm", "LeftHand",
    "RightHand",     "LeftToes",     "RightToes",     "LeftEye",      "RightEye",      "Jaw"};

// The position in this table is the index into m_DoFArray. kBoneMuscleRows and
// FoldMissingBoneMuscles use these numbers directly, so entries cannot be reordered alone.
const char* const kBodyMuscleNames[kHumanDoFCount] = {"Spine Front-Back",
                                                      "Spine Left-Right",
                                                      "Spine Twist Left-Right",
                                                      "Chest Front-Back",
                                                      "Chest Left-Right",
                                                      "Chest Twist Left-Right",
                                                      "Neck Nod Down-Up",
                                                      "Neck Tilt Left-Right",
                                                      "Neck Turn Left-Right",
                                                      "Head Nod Down-Up",
                                                      "Head Tilt Left-Right",
                                                      "Head Turn Left-Right",
                                                      "Left Eye Down-Up",
                                                      "Left Eye In-Out",
                                                      "Right Eye Down-Up",
                                                      "Right Eye In-Out",
                                                      "Jaw Close",
                                                      "Jaw Left-Right",
                                                      "Left Upper Leg Front-Back",
                                                      "Left Upper Leg In-Out",
                                                      "Left Upper Leg Twist In-Out",
                                                      "Left Lower Leg Stretch",
                                                      "Left Lower Leg Twist In-Out",
                                                      "Left Foot Up-Down",
                                                      "Left Foot Twist In-Out",
                                                      "Left Toes Up-Down",
                                                      "Right Upper Leg Front-Back",
                                                      "Right Upper Leg In-Out",
                                                      "Right Upper Leg Twist In-Out",
                                                      "Right Lower Leg Stretch",
                                                      "Right Lower Leg Twist In-Out",
                                                      "Right Foot Up-Down",
                                                      "Right Foot Twist In-Out",
                                                      "Right Toes Up-Down",
                                                      "Left Shoulder Down-Up",
                                                      "Left Shoulder Front-Back",
                                                      "Left Arm Down-Up",
                                                      "Left Arm Front-Back",
                                                      "Left Arm Twist In-Out",
                                                      "Left Forearm Stretch",
                                                      "Left Forearm Twist In-Out",
                                                      "Left Hand Down-Up",
                                                      "Left Hand In-Out",
                                                      "Right Shoulder Down-Up",
                                                      "Right Shoulder Front-Back",
                                                      "Right Arm Down-Up",
                                                      "Right Arm Front-Back",
                                                      "Right Arm Twist In-Out",
                                                      "Right Forearm Stretch",
                                                      "Right Forearm Twist In-Out",
                                                      "Right Hand Down-Up",
                                                      "Right Hand In-Out"};

const char* const kFingerNames[5] = {"Thumb", "Index", "Middle", "Ring", "Little"};
// Four muscles per finger, stored finger by finger: muscle k of finger f is at 4 * f + k, so "2
// Stretched" of the middle finger is 4 * 2 + 2 = 10.
const char* const kFingerMuscleNames[4] = {"1 Stretched", "Spread", "2 Stretched", "3 Stretched"};

// Per bone {z, y, x} muscle indices; the lane masks say which lanes are live.
const int32_t kBoneMuscleRows[kLastHumanBone][3] = {
    {-1, -1, -1}, {18, 19, 20}, {26, 27, 28}, {21, -1, 22}, {29, -1, 30}, {23, 24, -1}, {31, 32, -1}, {0, 1, 2},
    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},  {34, 35, -1}, {43, 44, -1}, {36, 37, 38}, {45, 46, 47}, {39, -1, 40},
    {48, -1, 49}, {41, 42, -1}, {50, 51, -1}, {25, -1, -1}, {33, -1, -1}, {12, 13, -1}, {14, 15, -1}, {16, 17, -1}};
// Bit b stands for bone b. These masks must agree with the -1 entries above: left lower leg, bone
// 3, has its bit set here and clear in the y mask, matching its row {21, -1, 22}.
constexpr uint32_t kBoneMuscleXMask = 0x1E79E;
constexpr uint32_t kBoneMuscleYMask = 0xE67FE6;

// Half angles are held to about a quarter turn either way, where the approximated tangent is large
// but still finite and of the right sign.
constexpr float kMuscleHalfAngleMin = -1.5707954f;
constexpr float kMuscleHalfAngleMax = 1.5707973f;

float MuscleTanApprox(float h) {
    const float h2 = h * h;
    return (h + -0.0957823f * h2 * h) / (1.0f + -0.42716306f * h2 + 0.0097099366f * h2 * h2);
}

// Zero counts as positive, so an axis with no sign set still moves instead of having its tangent
// multiplied to nothing.
float MuscleSign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Null means that the node is out of range or has no axes; callers then treat the muscles as plain
// half-angle tangents.
const Axes* NodeAxes(const Skeleton& skeleton, int32_t node) {
    if (node < 0 || uint32_t(node) >= skeleton.m_Count) return nullptr;
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    if (id < 0 || uint32_t(id) >= skeleton.m_AxesCount) return nullptr;
    return &skeleton.m_AxesArray[id];
}

// The two sides of zero scale by their own limit: with lo = -0.5 and hi = 1.2, muscle -0.5 gives
// -0.25 and muscle 0.5 gives 0.6. A zero limit locks that side at 0, and a limit of the wrong sign
// passes the muscle through as the angle. Muscles beyond 1 are not clamped here.
float MuscleToAngle(float m, float lo, float hi) {
    if (m < 0.0f) return lo < 0.0f ? -m * lo : (lo != 0.0f ? m : 0.0f);
    return hi > 0.0f ? m * hi : (hi != 0.0f ? m : 0.0f);
}

// Inverse of MuscleToAngle: with lo = -0.5, angle -0.25 gives muscle -0.5. A side whose limit is
// zero returns 0, which also avoids the division by zero.
float AngleToMuscle(float a, float lo, float hi) {
    if (a < 0.0f) return lo < 0.0f ? a / -lo : (lo > 0.0f ? a : 0.0f);
    return hi > 0.0f ? a / hi : (hi < 0.0f ? a : 0.0f);
}

#if defined(__SSE2__)
// Muscle-to-rotation for up to four bones at once, one bone a lane: the bones' chains of divisions and
// square roots overlap instead of following each other. Each lane does the operations of
// MusclesToQuaternion in the same order, so the rotations are the same to the bit.
class MuscleBatch {
  public:
    // Copies the inputs into the next free lane but keeps the result pointer, so the target must
    // stay valid until Flush. The fourth bone triggers a flush by itself. Axes of type 3 must not
    // be added, because the batch has no path for them.
    void Add(const Axes& axes, const float4& muscles, float4* result) {
        const int lane = m_Count;
        const float* lo = &axes.m_Limit.m_Min.x;
        const float* hi = &axes.m_Limit.m_Max.x;
        const float* sgn = &axes.m_Sgn.x;
        const float* mv = &muscles.x;
        for (int i = 0; i < 3; ++i) {
            m_Muscle[i][lane] = mv[i];
            // MuscleToAngle as a factor of the muscle: the limit's size, 1 for a limit of the wrong sign.
            m_Negative[i][lane] = lo[i] < 0.0f ? -lo[i] : (lo[i] != 0.0f ? 1.0f : 0.0f);
            m_Positive[i][lane] = hi[i] > 0.0f ? hi[i] : (hi[i] != 0.0f ? 1.0f : 0.0f);
            m_Sign[i][lane] = MuscleSign(sgn[i]);
        }
        // -1 sets all 32 bits, which makes the integer usable as a lane mask in Select.
        m_Type1[lane] = axes.m_Type == 1 ? -1 : 0;
        m_Type2[lane] = axes.m_Type == 2 ? -1 : 0;
        const float* pre = &axes.m_PreQ.x;
        const float* post = &axes.m_PostQ.x;
        for (int i = 0; i < 4; ++i) {
            m_Pre[i][lane] = pre[i];
            // The conjugate is stored at once, so Flush only has to multiply.
            m_PostConjugate[i][lane] = i < 3 ? -post[i] : post[i];
        }
        m_Result[lane] = result;
        if (++m_Count == 4) Flush();
    }

    // Computes and writes the waiting lanes, then empties the batch for reuse. It has to be called
    // after the last Add, otherwise up to three results are never written.
    void Flush() {
        if (m_Count == 0) return;
        // Idle lanes repeat lane 0; their results are dropped.
        for (int lane = m_Count; lane < 4; ++lane) {
            // The lane arrays have no initial values, so unfilled lanes would otherwise feed
            // indeterminate floats into the arithmetic.
            for (int i = 0; i < 3; ++i) {
                m_Muscle[i][lane] = m_Muscle[i][0];
                m_Negative[i][lane] = m_Negative[i][0];
                m_Positive[i][lane] = m_Positive[i][0];
                m_Sign[i][lane] = m_Sign[i][0];
            }
            m_Type1[lane] = m_Type1[0];
            m_Type2[lane] = m_Type2[0];
            for (int i = 0; i < 4; ++i) {
                m_Pre[i][lane] = m_Pre[i][0];
                m_PostConjugate[i][lane] = m_PostConjugate[i][0];
            }
        }
        const __m128 zero = _mm_setzero_ps();
        const __m128 half = _mm_set1_ps(0.5f);
        const __m128 one = _mm_set1_ps(1.0f);
        const __m128 halfMin = _mm_set1_ps(kMuscleHalfAngleMin);
        const __m128 halfMax = _mm_set1_ps(kMuscleHalfAngleMax);
        __m128 t[3];
        for (int i = 0; i < 3; ++i) {
            const __m128 m = _mm_loadu_ps(m_Muscle[i]);
            const __m128 negative = _mm_cmplt_ps(m, zero);
            // The limit is chosen by the sign of the muscle in each lane, which replaces the
            // branch in MuscleToAngle.
            const __m128 factor = Select(negative, _mm_loadu_ps(m_Negative[i]), _mm_loadu_ps(m_Positive[i]));
            // A zero factor gives +0 whatever the muscle's sign, as the scalar form does.
            const __m128 angle = _mm_and_ps(_mm_mul_ps(m, factor), _mm_cmpneq_ps(factor, zero));
            __m128 h = _mm_mul_ps(angle, half);
            h = Select(_mm_cmplt_ps(h, halfMin), halfMin, h);
            h = Select(_mm_cmpgt_ps(h, halfMax), halfMax, h);
            const __m128 h2 = _mm_mul_ps(h, h);
            const __m128 numerator = _mm_add_ps(h, _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(-0.0957823f), h2), h));
            const __m128 denominator = _mm_add_ps(_mm_add_ps(one, _mm_mul_ps(_mm_set1_ps(-0.42716306f), h2)),
                                                  _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.0097099366f), h2), h2));
            t[i] = _mm_mul_ps(_mm_div_ps(numerator, denominator), _mm_loadu_ps(m_Sign[i]));
        }
        const __m128 type1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Type1)));
        const __m128 type2 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Type2)));
        const __m128 xz = _mm_mul_ps(t[0], t[2]);
        const __m128 xy = _mm_mul_ps(t[0], t[1]);
        __m128 q[4];
        q[0] = t[0];
        // x is a twist and y, z a swing, all as half-angle tangents with w = 1. Type 1 is the
        // product swing times twist, type 2 twist times swing, which flips the sign of the cross
        // terms; other types have none. For t = (0.5, 0, 0.5), type 1 gives y = 0.25 and type 2 y
        // = -0.25, with z = 0.5 in both.
        q[1] = Select(type1, _mm_add_ps(t[1], xz), Select(type2, _mm_sub_ps(t[1], xz), t[1]));
        q[2] = Select(type1, _mm_sub_ps(t[2], xy), Select(type2, _mm_add_ps(t[2], xy), t[2]));
        q[3] = one;
        Normalize(q);
        __m128 pre[4], post[4];
        for (int i = 0; i < 4; ++i) {
            pre[i] = _mm_loadu_ps(m_Pre[i]);
            post[i] = _mm_loadu_ps(m_PostConjugate[i]);
        }
        __m128 r[4];
        // Forms pre * q * conjugate(post). The first product goes to r because Multiply cannot
        // write over its own inputs.
        Multiply(pre, q, r);
        Multiply(r, post, q);
        Normalize(q);
        alignas(16) float out[4][4];
        for (int i = 0; i < 4; ++i) _mm_store_ps(out[i], q[i]);
        // Copies back the live lanes only, since the padded ones have no result pointer.
        for (int lane = 0; lane < m_Count; ++lane)
            *m_Result[lane] = float4(out[0][lane], out[1][lane], out[2][lane], out[3][lane]);
        m_Count = 0;
    }

    // Takes a where the mask bits are set and b elsewhere. It works bit by bit, so a lane's mask
    // must be all ones or all zeros.
    static __m128 Select(__m128 mask, __m128 a, __m128 b) {
        return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b));
    }
    // Normalize4 per lane: the same estimate and refinement steps, a zero-length lane left as it is.
    static void Normalize(__m128 (&q)[4]) {
        const __m128 lengthSquared =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(q[0], q[0]), _mm_mul_ps(q[1], q[1])), _mm_mul_ps(q[2], q[2])),
                       _mm_mul_ps(q[3], q[3]));
        const __m128 threeHalves = _mm_set1_ps(1.5f);
        const __m128 halfLength = _mm_mul_ps(_mm_set1_ps(0.5f), lengthSquared);
        __m128 e = _mm_div_ps(_mm_set1_ps(1.0f), _mm_sqrt_ps(lengthSquared));
        // Newton step for the reciprocal square root. In a zero-length lane e is infinite here and
        // turns into NaN; the final Select discards it and keeps the input.
        e = _mm_mul_ps(e, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(halfLength, e), e)));
        e = _mm_mul_ps(e, _mm_sub_ps(threeHalves, _mm_mul_ps(_mm_mul_ps(halfLength, e), e)));
        const __m128 positive = _mm_cmpgt_ps(lengthSquared, _mm_setzero_ps());
        for (int i = 0; i < 4; ++i) q[i] = Select(positive, _mm_mul_ps(q[i], e), q[i]);
    }
    // QuatMul per lane, with its sums in the same order.
    static void Multiply(const __m128 (&a)[4], const __m128 (&b)[4], __m128 (&r)[4]) {
        // r must be a different array from a and b: r[0] is stored before a[0] and b[0] are read
        // for the later components.
        r[0] =
            _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(a[3], b[0]), _mm_mul_ps(a[0], b[3])), _mm_mul_ps(a[1], b[2])),
                       _mm_mul_ps(a[2], b[1]));
        r[1] =
            _mm_add_ps(_mm_add_ps(_mm_sub_ps(_mm_mul_ps(a[3], b[1]), _mm_mul_ps(a[0], b[2])), _mm_mul_ps(a[1], b[3])),
                       _mm_mul_ps(a[2], b[0]));
        r[2] =
            _mm_add_ps(_mm_sub_ps(_mm_add_ps(_mm_mul_ps(a[3], b[2]), _mm_mul_ps(a[0], b[1])), _mm_mul_ps(a[1], b[0])),
                       _mm_mul_ps(a[2], b[3]));
        r[3] =
            _mm_sub_ps(_mm_sub_ps(_mm_sub_ps(_mm_mul_ps(a[3], b[3]), _mm_mul_ps(a[0], b[0])), _mm_mul_ps(a[1], b[1])),
                       _mm_mul_ps(a[2], b[2]));
    }

  private:
    // Laid out as [component][lane], so one row loads as a vector holding the same component of
    // four bones.
    float m_Muscle[3][4];
    float m_Negative[3][4];
    float m_Positive[3][4];
    float m_Sign[3][4];
    int32_t m_Type1[4];
    int32_t m_Type2[4];
    float m_Pre[4][4];
    float m_PostConjugate[4][4];
    float4* m_Result[4];
    int m_Count = 0;
};

// Rotation-to-muscle for up to four bones at once, one bone a lane, as QuaternionToMuscles does it
// (same operations per lane; the arctangents stay one by one).
class RotationBatch {
  public:
    // Keeps pointers to the axes and the result until Flush, as the limits and signs are needed
    // only after the vector part. As with MuscleBatch, type 3 has no path here.
    void Add(const Axes& axes, const float4& rotation, float4* result) {
        const int lane = m_Count;
        const float* q = &rotation.x;
        const float* pre = &axes.m_PreQ.x;
        const float* post = &axes.m_PostQ.x;
        for (int i = 0; i < 4; ++i) {
            m_Rotation[i][lane] = q[i];
            m_PreConjugate[i][lane] = i < 3 ? -pre[i] : pre[i];
            m_Post[i][lane] = post[i];
        }
        m_Type1[lane] = axes.m_Type == 1 ? -1 : 0;
        m_Type2[lane] = axes.m_Type == 2 ? -1 : 0;
        m_Axes[lane] = &axes;
        m_Result[lane] = result;
        if (++m_Count == 4) Flush();
    }

    void Flush() {
        if (m_Count == 0) return;
        // Padding covers the vector inputs only; m_Axes and m_Result are read for live lanes
        // alone, so they need none.
        for (int lane = m_Count; lane < 4; ++lane) {
            for (int i = 0; i < 4; ++i) {
                m_Rotation[i][lane] = m_Rotation[i][0];
                m_PreConjugate[i][lane] = m_PreConjugate[i][0];
                m_Post[i][lane] = m_Post[i][0];
            }
            m_Type1[lane] = m_Type1[0];
            m_Type2[lane] = m_Type2[0];
        }
        __m128 q[4], pre[4], post[4], r[4];
        for (int i = 0; i < 4; ++i) {
            q[i] = _mm_loadu_ps(m_Rotation[i]);
            pre[i] = _mm_loadu_ps(m_PreConjugate[i]);
            post[i] = _mm_loadu_ps(m_Post[i]);
        }
        // Undoes the forward product as conjugate(pre) * q * post. The input is normalised first
        // because it may come from any source.
        MuscleBatch::Normalize(q);
        MuscleBatch::Multiply(pre, q, r);
        MuscleBatch::Multiply(r, post, q);
        MuscleBatch::Normalize(q);
        const __m128 zero = _mm_setzero_ps();
        const __m128 w = MuscleBatch::Select(_mm_cmpneq_ps(q[3], zero), q[3], _mm_set1_ps(0.000022555f));
        const __m128 x = _mm_div_ps(q[0], w), y = _mm_div_ps(q[1], w), z = _mm_div_ps(q[2], w);
        const __m128 d = _mm_add_ps(_mm_set1_ps(1.0f), _mm_mul_ps(x, x));
        const __m128 xz = _mm_mul_ps(x, z), xy = _mm_mul_ps(x, y);
        const __m128 type1 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Type1)));
        const __m128 type2 = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(m_Type2)));
        // Solves the swing and twist product for the original tangents. For type 1 with x = 0.5, y
        // = 0.25, z = 0.5, d is 1.25, so ty = (0.25 - 0.25) / 1.25 = 0 and tz = (0.5 + 0.125) /
        // 1.25 = 0.5. Every variant is computed in each lane and the masks pick one.
        const __m128 ty = MuscleBatch::Select(type1, _mm_div_ps(_mm_sub_ps(y, xz), d),
                                              MuscleBatch::Select(type2, _mm_div_ps(_mm_add_ps(y, xz), d), y));
        const __m128 tz = MuscleBatch::Select(type1, _mm_div_ps(_mm_add_ps(z, xy), d),
                                              MuscleBatch::Select(type2, _mm_div_ps(_mm_sub_ps(z, xy), d), z));
        alignas(16) float t[3][4];
        _mm_store_ps(t[0], x);
        _mm_store_ps(t[1], ty);
        _mm_store_ps(t[2], tz);
        // This direction uses the real arctangent while the forward one uses the tangent
        // approximation, so a round trip is close but not exact.
        for (int lane = 0; lane < m_Count; ++lane) {
            const Axes& axes = *m_Axes[lane];
            const float* lo = &axes.m_Limit.m_Min.x;
            const float* hi = &axes.m_Limit.m_Max.x;
            const float* sgn = &axes.m_Sgn.x;
            float m[3];
            for (int i = 0; i < 3; ++i)
                m[i] = AngleToMuscle(2.0f * std::atan(t[i][lane] * MuscleSign(sgn[i])), lo[i], hi[i]);
            *m_Result[lane] = float4(m[0], m[1], m[2], 0.0f);
        }
        m_Count = 0;
    }

  private:
    float m_Rotation[4][4];
    float m_PreConjugate[4][4];
    float m_Post[4][4];
    int32_t m_Type1[4];
    int32_t m_Type2[4];
    const Axes* m_Axes[4];
    float4* m_Result[4];
    int m_Count = 0;
};
#endif

}  // namespace

// Rows are left leg, right leg, left arm and right arm, as human bone numbers: the end bone, then
// the chain from upper to lower to end bone. Row 0 is left foot, left upper leg, left lower leg,
// left foot.
const int32_t kLimbTable[4][4] = {{5, 1, 3, 5}, {6, 2, 4, 6}, {17, 13, 15, 17}, {18, 14, 16, 18}};

// The name getters accept any index; one out of range also returns a literal, so the pointer is
// never null and need not be freed.
const char* GetHumanBoneName(int32_t bone) { return bone >= 0 && bone < kLastHumanBone ? kHumanBoneNames[bone] : ""; }
const char* GetMuscleName(int32_t muscle) {
    return muscle >= 0 && muscle < kHumanDoFCount ? kBodyMuscleNames[muscle] : "";
}
const char* GetFingerName(int32_t finger) { return finger >= 0 && finger < 5 ? kFingerNames[finger] : ""; }
const char* GetFingerMuscleName(int32_t k) { return k >= 0 && k < 4 ? kFingerMuscleNames[k] : ""; }

// Lanes without a muscle come back as -1. The rows are stored as z, y, x, hence the reversed
// column numbers: bone 3 gives x = 22, y = -1 and z = 21. The hips and invalid bones give three
// times -1.
void GetBoneMuscles(int32_t bone, int32_t& x, int32_t& y, int32_t& z) {
    x = y = z = -1;
    if (bone < 0 || bone >= kLastHumanBone) return;
    if ((kBoneMuscleXMask >> bone) & 1u) x = kBoneMuscleRows[bone][2];
    if ((kBoneMuscleYMask >> bone) & 1u) y = kBoneMuscleRows[bone][1];
    if (bone != kHips) z = kBoneMuscleRows[bone][0];
}

// Gathers a bone's muscles into one vector. Missing lanes become 0, which MuscleToAngle turns into
// a zero angle.
float4 BoneMuscleVector(const float* dofs, int32_t bone) {
    int32_t x, y, z;
    GetBoneMuscles(bone, x, y, z);
    return float4(x >= 0 ? dofs[x] : 0.0f, y >= 0 ? dofs[y] : 0.0f, z >= 0 ? dofs[z] : 0.0f, 0.0f);
}

// The one place that validates a bone's node against the skeleton; -1 covers an unknown bone, an
// unmapped bone, a missing skeleton and an index past its end. Poses may be shorter than the
// skeleton, so code indexing a pose checks that count separately.
int32_t HumanBoneNode(const Human& human, int32_t bone) {
    if (bone < 0 || bone >= kLastHumanBone) return -1;
    const int32_t node = human.m_HumanBoneIndex[size_t(bone)];
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (node < 0 || skeleton == nullptr || uint32_t(node) >= skeleton->m_Count) return -1;
    return node;
}

// One past the highest node used by a human bone, or 0 when there is none. Nodes 3, 9 and 7 give
// 10.
uint32_t HumanBoneNodeEnd(const Human& human) {
    uint32_t end = 0;
    for (int32_t bone = 0; bone < kLastHumanBone; ++bone) {
        const int32_t node = HumanBoneNode(human, bone);
        if (node >= 0 && uint32_t(node) + 1 > end) end = uint32_t(node) + 1;
    }
    return end;
}

// The scalar form, used directly for type 3 and for nodes without axes. Any change to its
// arithmetic has to be repeated in MuscleBatch::Flush, or the two paths drift apart.
float4 MusclesToQuaternion(const Skeleton& skeleton, const float4& m, int32_t node) {
    const Axes* axes = NodeAxes(skeleton, node);
    // Without axes the muscles serve as the tangents themselves, and normalising with w = 1 makes
    // a valid rotation of them.
    if (axes == nullptr) return Normalize4(float4(m.x, m.y, m.z, 1.0f));
    float4 qa;
    // Type 3 takes the muscles as angles in radians about x, then y, then z; limits and signs are
    // not used here.
    if (axes->m_Type == 3) {
        const float4 h = m * 0.5f;
        const float4 rx(std::sin(h.x), 0, 0, std::cos(h.x));
        const float4 ry(0, std::sin(h.y), 0, std::cos(h.y));
        const float4 rz(0, 0, std::sin(h.z), std::cos(h.z));
        qa = QuatMul(QuatMul(rz, ry), rx);
    } else {
        const float* lo = &axes->m_Limit.m_Min.x;
        const float* hi = &axes->m_Limit.m_Max.x;
        const float* sgn = &axes->m_Sgn.x;
        const float* mv = &m.x;
        float t[3];
        for (int i = 0; i < 3; ++i) {
            // Muscle 0.5 with an upper limit of 1 gives angle 0.5 and half angle 0.25, so t is
            // about 0.2553, negated when the axis sign is negative.
            float h = MuscleToAngle(mv[i], lo[i], hi[i]) * 0.5f;
            h = h < kMuscleHalfAngleMin ? kMuscleHalfAngleMin : (h > kMuscleHalfAngleMax ? kMuscleHalfAngleMax : h);
            t[i] = MuscleTanApprox(h) * MuscleSign(sgn[i]);
        }
        if (axes->m_Type == 1)
            qa = float4(t[0], t[1] + t[0] * t[2], t[2] - t[0] * t[1], 1.0f);
        else if (axes->m_Type == 2)
            qa = float4(t[0], t[1] - t[0] * t[2], t[2] + t[0] * t[1], 1.0f);
        else
            qa = float4(t[0], t[1], t[2], 1.0f);
    }
    // The inner rotation acts in the joint's axes frame; m_PreQ and the conjugate of m_PostQ carry
    // it to the node's local frame.
    return Normalize4(QuatMul(QuatMul(axes->m_PreQ, Normalize4(qa)), QuatConjugate(axes->m_PostQ)));
}

// Changes the rotation only. A node outside the pose is ignored.
void MusclesToRotation(const Skeleton& skeleton, SkeletonPose& localPose, const float4& muscles, int32_t node) {
    if (node < 0 || uint32_t(node) >= localPose.m_Count) return;
    localPose.m_X[node].q = MusclesToQuaternion(skeleton, muscles, node);
}

// Inverse path for one node. The half-angle tangents are ratios to w, so q and -q, which are the
// same rotation, give the same muscles.
float4 QuaternionToMuscles(const Skeleton& skeleton, const float4& rotation, int32_t node) {
    const Axes* axes = NodeAxes(skeleton, node);
    const float4 q = Normalize4(rotation);
    if (axes == nullptr) {
        const float w = q.w != 0.0f ? q.w : 0.000022555f;
        return float4(q.x / w, q.y / w, q.z / w, 0.0f);
    }
    const float4 qa = Normalize4(QuatMul(QuatMul(QuatConjugate(axes->m_PreQ), q), axes->m_PostQ));
    const float* lo = &axes->m_Limit.m_Min.x;
    const float* hi = &axes->m_Limit.m_Max.x;
    float a[3];
    if (axes->m_Type == 3) {
        const float x = qa.x, y = qa.y, z = qa.z, w = qa.w;
        const float s = x * z - y * w;
        // Near a quarter turn about y, the x and z turns share one axis and cannot be told apart,
        // so z is set to 0 and x takes the whole remaining turn. These two branches also keep 2 *
        // s inside the domain of asin below.
        if (s >= 0.49999899f) {
            a[0] = std::atan2(x * w - y * z, -x * z - y * w);
            a[1] = -1.5707964f;
            a[2] = 0.0f;
        } else if (s <= -0.49999899f) {
            a[0] = std::atan2(x * y - w * z, y * y + w * w - 0.5f);
            a[1] = 1.5707964f;
            a[2] = 0.0f;
        } else {
            a[0] = std::atan2(x * w + y * z, w * w + z * z - 0.5f);
            a[1] = -std::asin(2.0f * s);
            a[2] = std::atan2(x * y + w * z, x * x + w * w - 0.5f);
        }
    } else {
        // Avoids dividing by zero for a half turn, with the same constant as the batch so that
        // both agree.
        const float w = qa.w != 0.0f ? qa.w : 0.000022555f;
        const float X = qa.x / w, Y = qa.y / w, Z = qa.z / w;
        float t[3];
        // Dividing by 1 + X * X removes the factor left when the cross terms of the forward
        // product are cancelled.
        const float d = 1.0f + X * X;
        if (axes->m_Type == 1) {
            t[0] = X;
            t[1] = (Y - X * Z) / d;
            t[2] = (Z + X * Y) / d;
        } else if (axes->m_Type == 2) {
            t[0] = X;
            t[1] = (Y + X * Z) / d;
            t[2] = (Z - X * Y) / d;
        } else {
            t[0] = X;
            t[1] = Y;
            t[2] = Z;
        }
        const float* sgn = &axes->m_Sgn.x;
        for (int i = 0; i < 3; ++i) a[i] = 2.0f * std::atan(t[i] * MuscleSign(sgn[i]));
    }
    return float4(AngleToMuscle(a[0], lo[0], hi[0]), AngleToMuscle(a[1], lo[1], hi[1]),
                  AngleToMuscle(a[2], lo[2], hi[2]), 0.0f);
}

// Converts parallel arrays of count entries. Type 3 and nodes without axes are written at once,
// batched ones up to three bones later, so results are complete only on return. A count of zero
// leaves rotations untouched.
void MusclesToQuaternions(const Skeleton& skeleton, const int32_t* nodes, const float4* muscles, int32_t count,
                          float4* rotations) {
#if defined(__SSE2__)
    MuscleBatch batch;
    for (int32_t i = 0; i < count; ++i) {
        const Axes* axes = NodeAxes(skeleton, nodes[i]);
        if (axes != nullptr && axes->m_Type != 3)
            batch.Add(*axes, muscles[i], &rotations[i]);
        else
            rotations[i] = MusclesToQuaternion(skeleton, muscles[i], nodes[i]);
    }
    batch.Flush();
#else
    for (int32_t i = 0; i < count; ++i) rotations[i] = MusclesToQuaternion(skeleton, muscles[i], nodes[i]);
#endif
}

void QuaternionsToMuscles(const Skeleton& skeleton, const int32_t* nodes, const float4* rotations, int32_t count,
                          float4* muscles) {
#if defined(__SSE2__)
    RotationBatch batch;
    for (int32_t i = 0; i < count; ++i) {
        const Axes* axes = NodeAxes(skeleton, nodes[i]);
        if (axes != nullptr && axes->m_Type != 3)
            batch.Add(*axes, rotations[i], &muscles[i]);
        else
            muscles[i] = QuaternionToMuscles(skeleton, rotations[i], nodes[i]);
    }
    // Writes the last group when the number of batched nodes is not a multiple of four.
    batch.Flush();
#else
    for (int32_t i = 0; i < count; ++i) muscles[i] = QuaternionToMuscles(skeleton, rotations[i], nodes[i]);
#endif
}

// A node outside the pose yields a default vector instead of reading past the array.
float4 RotationToMuscles(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node) {
    if (node < 0 || uint32_t(node) >= localPose.m_Count) return float4();
    return QuaternionToMuscles(skeleton, localPose.m_X[node].q, node);
}

// Appends m_PostQ, which puts the rotation in the node's axes frame. FromAxesFrame appends the
// conjugate, so for a unit m_PostQ the two cancel out. Without a skeleton or axes both just
// normalise.
float4 ToAxesFrame(const Human& human, int32_t node, const float4& q) {
    const Axes* axes = human.m_Skeleton.IsNull() ? nullptr : NodeAxes(*human.m_Skeleton, node);
    return axes != nullptr ? Normalize4(QuatMul(q, axes->m_PostQ)) : Normalize4(q);
}

float4 FromAxesFrame(const Human& human, int32_t node, const float4& q) {
    const Axes* axes = human.m_Skeleton.IsNull() ? nullptr : NodeAxes(*human.m_Skeleton, node);
    return axes != nullptr ? Normalize4(QuatMul(q, QuatConjugate(axes->m_PostQ))) : Normalize4(q);
}

// Moves the muscles of an absent bone to its neighbour: neck to head, chest to spine, shoulder to
// upper arm. With no neck, a neck nod of 0.2 and a head nod of 0.3 become a head nod of 0.5.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose) {
    float* m = pose.m_DoFArray;
    auto fold = [m](int to, int from, float factor) {
        m[to] += factor * m[from];
        // Clearing the source keeps a second call on the same pose from adding the value twice.
        m[from] = 0.0f;
    };
    if (human.m_HumanBoneIndex[kNeck] < 0) {
        fold(9, 6, 1.0f);
        fold(10, 7, 1.0f);
        fold(11, 8, 1.0f);
    }
    if (human.m_HumanBoneIndex[kChest] < 0) {
        fold(0, 3, 1.0f);
        fold(1, 4, 1.0f);
        fold(2, 5, 1.0f);
    }
    if (human.m_HumanBoneIndex[kLeftShoulder] < 0) {
        // Shoulder values reach the arm scaled down: a full Down-Up of 1 adds 0.15 to the arm's
        // muscle, a full Front-Back adds 0.28125.
        fold(36, 34, 0.15f);
        fold(37, 35, 0.28125f);
    }
    if (human.m_HumanBoneIndex[kRightShoulder] < 0) {
        fold(45, 43, 0.15f);
        fold(46, 44, 0.28125f);
    }
}

// Sets three joints for each of five fingers. Index finger f = 1 at its last joint p = 2 uses hand
// bone 5 and muscle 4 * 1 + 3 = 7. Unmapped joints are skipped and keep their rotation.
void HandMusclesToSkeleton(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose,
                           SkeletonPose& localPose) {
    // The stretch muscle for each joint; number 1 is the spread, which acts on the first joint
    // only, through the y lane.
    static const int kPhalanxMuscle[3] = {0, 2, 3};
    for (int f = 0; f < 5; ++f) {
        for (int p = 0; p < 3; ++p) {
            const int32_t node = hand.m_HandBoneIndex[size_t(3 * f + p)];
            if (node < 0 || uint32_t(node) >= skeleton.m_Count) continue;
            const float4 m(0.0f, p == 0 ? handPose.m_DoFArray[4 * f + 1] : 0.0f,
                           handPose.m_DoFArray[4 * f + kPhalanxMuscle[p]], 0.0f);
            MusclesToRotation(skeleton, localPose, m, node);
        }
    }
}

// Writes rotations for the mapped body bones, then the hands. Translations and scales stay as the
// caller set them, so localPose must be filled beforehand.
void HumanMusclesToSkeleton(const Human& human, const HumanPose& pose, SkeletonPose& localPose) {
    const Skeleton* skeleton = human.m_Skeleton.Get();
    if (skeleton == nullptr) return;
    // Every rotation is worked out before any is stored, so a node shared by two bones still ends with
    // the later bone's rotation, as when they are stored one by one.
    float4 rotations[kLastHumanBone];
    // Parallel to rotations and packed without gaps, so an entry's position is not its bone
    // number.
    int32_t nodes[kLastHumanBone];
    int32_t count = 0;
#if defined(__SSE2__)
    MuscleBatch batch;
#endif
    // Starts at 1 because bone 0, the hips, has no muscles; its transform belongs to the caller.
    for (int32_t bone = 1; bone < kLastHumanBone; ++bone) {
        const int32_t node = HumanBoneNode(human, bone);
        if (node < 0 || uint32_t(node) >= localPose.m_Count) continue;
        const float4 muscles = BoneMuscleVector(pose.m_DoFArray, bone);
#if defined(__SSE2__)
        const Axes* axes = NodeAxes(*skeleton, node);
        if (axes != nullptr && axes->m_Type != 3) {
            // The batch keeps this address, which stays valid because rotations is a fixed local
            // array.
            batch.Add(*axes, muscles, &rotations[count]);
        } else {
            rotations[count] = MusclesToQuaternion(*skeleton, muscles, node);
        }
#else
        rotations[count] = MusclesToQuaternion(*skeleton, muscles, node);
#endif
        nodes[count++] = node;
    }
#if defined(__SSE2__)
    // Must come before the store loop, which would otherwise copy rotations that are still waiting
    // in the batch.
    batch.Flush();
#endif
    for (int32_t i = 0; i < count; ++i) localPose.m_X[nodes[i]].q = rotations[i];
    // Both the flag and the hand record are required; a hand missing either keeps its present
    // rotations.
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        HandMusclesToSkeleton(*human.m_LeftHand, *skeleton, pose.m_LeftHandPose, localPose);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        HandMusclesToSkeleton(*human.m_RightHand, *skeleton, pose.m_RightHandPose, localPose);
}

}  // namespace kinetra
