/*
 * Samples cubic Hermite curves of floats, vectors and quaternions, and edits their key lists.
 * Evaluate and EvaluateClamp first try the polynomial kept from an earlier sample; on a miss they
 * usually find the segment around t, turn its two keys into four coefficients per component and
 * evaluate those. The searches need keys in ascending time, which AddKey preserves but Assign and
 * in-place writers leave to the caller. A cached polynomial is not checked against the keys, so a
 * change of keys or wrap mode must be followed by InvalidateCache. The const evaluators write
 * these caches, so threads sampling one curve share mutable state.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Serves as the stepped-slope marker, the start time of an invalid cache and the open end of a
// clamped tail.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The value types seen as arrays of floats.
template <class T>
struct CurveValue;
template <>
struct CurveValue<float> {
    enum { kCount = 1, kWholeStep = 0 };
    static float* Ptr(float& v) { return &v; }
    static const float* Ptr(const float& v) { return &v; }
    static float Zero() { return 0.0f; }
};
// Ptr relies on the components lying next to each other in memory, starting at x.
template <>
struct CurveValue<Vector3f> {
    enum { kCount = 3, kWholeStep = 0 };
    static float* Ptr(Vector3f& v) { return &v.x; }
    static const float* Ptr(const Vector3f& v) { return &v.x; }
    static Vector3f Zero() { return Vector3f(0, 0, 0); }
};
template <>
struct CurveValue<Quaternionf> {
    // A quaternion is stepped as a whole: stepping some components alone would not be a rotation.
    enum { kCount = 4, kWholeStep = 1 };
    static float* Ptr(Quaternionf& v) { return &v.x; }
    static const float* Ptr(const Quaternionf& v) { return &v.x; }
    // The additive zero, not the identity rotation, because it fills slopes and coefficients; an
    // empty quaternion curve therefore evaluates to (0, 0, 0, 0).
    static Quaternionf Zero() { return Quaternionf(0, 0, 0, 0); }
};

// stepped[k] for each component under the value type's rule (only +infinity counts).
template <class T>
void SteppedComponents(const T& outSlope, const T& inSlope, bool* stepped) {
    typedef CurveValue<T> CV;
    const float* o = CV::Ptr(outSlope);
    const float* i = CV::Ptr(inSlope);
    bool any = false;
    for (int k = 0; k < CV::kCount; ++k) {
        stepped[k] = o[k] == kInfinity || i[k] == kInfinity;
        any = any || stepped[k];
    }
    // An infinite x slope alone steps only x of a Vector3f, but all four components of a
    // Quaternionf.
    if (CV::kWholeStep)
        for (int k = 0; k < CV::kCount; ++k) stepped[k] = any;
}

// Overwrites the stepped components of an already interpolated value with the left key's, so the
// segment holds that value until the right key; the other components stay as passed in.
template <class T>
void HandleSteppedCurveT(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& value) {
    typedef CurveValue<T> CV;
    bool stepped[CV::kCount];
    SteppedComponents(lhs.outSlope, rhs.inSlope, stepped);
    for (int k = 0; k < CV::kCount; ++k)
        if (stepped[k]) CV::Ptr(value)[k] = CV::Ptr(lhs.value)[k];
}

// Tests each component on its own, for quaternions too, and does not apply the whole-step rule of
// SteppedComponents.
template <class T>
void HandleSteppedTangentT(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, T& tangent) {
    typedef CurveValue<T> CV;
    const float* o = CV::Ptr(lhs.outSlope);
    const float* i = CV::Ptr(rhs.inSlope);
    for (int k = 0; k < CV::kCount; ++k)
        if (o[k] == kInfinity || i[k] == kInfinity) CV::Ptr(tangent)[k] = kInfinity;
}

}  // namespace

template <class T>
KeyframeTpl<T>::KeyframeTpl(float inTime, const T& inValue)
    : time(inTime), value(inValue), inSlope(CurveValue<T>::Zero()), outSlope(CurveValue<T>::Zero()) {}

template <class T>
AnimationCurveTpl<T>::Cache::Cache() {
    for (T& c : coeff) c = CurveValue<T>::Zero();
    Invalidate();
}

// With a start of +infinity and an end of 0, no t passes the range test of the evaluators. Index 0
// remains usable as a search hint, and the coefficients may stay stale because they are not read
// until refilled.
template <class T>
void AnimationCurveTpl<T>::Cache::Invalidate() {
    index = 0;
    time = kInfinity;
    timeEnd = 0.0f;
}

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl() : m_PreInfinity(kInternalClamp), m_PostInfinity(kInternalClamp) {}

template <class T>
void AnimationCurveTpl<T>::InvalidateCache() {
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

// Evaluates the cubic by Horner's rule, per component. The caller must have checked or filled the
// cache for t, as the range is not tested here.
template <class T>
T AnimationCurveTpl<T>::EvaluateCache(const Cache& cache, float t) const {
    typedef CurveValue<T> CV;
    float dt = t - cache.time;
    T result;
    for (int k = 0; k < CV::kCount; ++k) {
        const float c0 = CV::Ptr(cache.coeff[0])[k], c1 = CV::Ptr(cache.coeff[1])[k];
        const float c2 = CV::Ptr(cache.coeff[2])[k], c3 = CV::Ptr(cache.coeff[3])[k];
        CV::Ptr(result)[k] = c3 + dt * (c2 + dt * (c1 + dt * c0));
    }
    return result;
}

// With the three upper coefficients zero, any finite t in the range yields value. The index is
// kept as the hint for the next search.
template <class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float time, float timeEnd, int index, const T& value) const {
    cache.index = index;
    cache.time = time;
    cache.timeEnd = timeEnd;
    cache.coeff[0] = cache.coeff[1] = cache.coeff[2] = CurveValue<T>::Zero();
    cache.coeff[3] = value;
}

// Finds the keys around t: lhs is the last key with time <= t, rhs the one after it. Before the
// first key lhs is -1, which callers clamp where it can occur; at or past the last key both are
// the last index. The curve must have keys.
template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const {
    const int count = (int)m_Curve.size();
    // The cache index is only a hint; one left over from a longer key list is not trusted.
    int i = cache.index < count ? cache.index : -1;
    if (i != -1) {
        if (t > m_Curve[i].time) {
            // Tries the next three segments, which suits time moving forward in small steps. With
            // key times 0, 1, 2, 3, hint 0 and t = 2.5, the third try finds key 3 and gives lhs 2,
            // rhs 3.
            for (int j = 0; j < 3; ++j) {
                int c = i + j + 1;
                if (c < count && m_Curve[c].time > t) {
                    lhs = i + j;
                    rhs = std::min(c, count - 1);
                    return;
                }
            }
        } else {
            // Tries the hinted key and the two before it; i may run below zero, hence the test
            // ahead of the access.
            for (int j = 0; j < 3; ++j) {
                if (i >= 0 && m_Curve[i].time <= t) {
                    lhs = i;
                    rhs = std::min(i + 1, count - 1);
                    return;
                }
                --i;
            }
        }
    }
    // The hint did not help, so search all keys for the first one later than t.
    auto it = std::upper_bound(m_Curve.begin(), m_Curve.end(), t,
                               [](float value, const Keyframe& key) { return value < key.time; });
    int p = (int)(it - m_Curve.begin());
    lhs = p - 1;
    rhs = std::min(p, count - 1);
}

// Converts the segment to polynomial form, valid from l.time to r.time after both are moved by
// timeOffset. The shift does not alter the coefficients, since they depend only on the distance
// from the segment's start.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const {
    typedef CurveValue<T> CV;
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    cache.index = lhs;
    cache.time = l.time + timeOffset;
    cache.timeEnd = r.time + timeOffset;
    // The floor keeps keys that sit almost on top of each other from blowing up the coefficients.
    float dx = std::max(r.time - l.time, 0.0001f);
    float dx2 = dx * dx;
    bool stepped[CV::kCount];
    SteppedComponents(l.outSlope, r.inSlope, stepped);
    for (int k = 0; k < CV::kCount; ++k) {
        const float value = CV::Ptr(l.value)[k];
        if (stepped[k]) {
            CV::Ptr(cache.coeff[0])[k] = 0.0f;
            CV::Ptr(cache.coeff[1])[k] = 0.0f;
            CV::Ptr(cache.coeff[2])[k] = 0.0f;
            CV::Ptr(cache.coeff[3])[k] = value;
            continue;
        }
        const float dy = CV::Ptr(r.value)[k] - value;
        const float m1 = CV::Ptr(l.outSlope)[k];
        const float m2 = CV::Ptr(r.inSlope)[k];
        // For keys (0, 0) and (2, 4) with zero slopes, dx = 2 and dy = 4 give c0 = -1, c1 = 3, c2
        // = 0, c3 = 0; at dt = 1 the value is 3 - 1 = 2, halfway.
        CV::Ptr(cache.coeff[0])[k] = (dx * m1 + dx * m2 - dy - dy) / dx2 / dx;
        CV::Ptr(cache.coeff[1])[k] = (dy + 2.0f * dy - dx * m1 - dx * m1 - dx * m2) / dx2;
        CV::Ptr(cache.coeff[2])[k] = m1;
        CV::Ptr(cache.coeff[3])[k] = value;
    }
}

// Maps t into the key range. Both end times count as inside and return unchanged, even in repeat
// mode.
template <class T>
float AnimationCurveTpl<T>::WrapTime(float t) const {
    if (m_Curve.empty()) return t;
    const float begin = m_Curve[0].time, end = m_Curve.back().time;
    if (t >= begin && t <= end) return t;
    const int mode = t < begin ? m_PreInfinity : m_PostInfinity;
    const float len = end - begin;
    if (mode == kInternalClamp) return t < begin ? begin : end;
    if (mode == kInternalPingPong) {
        // r is the position in a there-and-back period of 2 * len. For keys from 0 to 2, t = 3
        // gives r = 3 and the result 2 - |3 - 2| = 1.
        float r = (t - begin) - 2.0f * len * std::floor((t - begin) / (2.0f * len));
        return begin + len - std::fabs(r - len);
    }
    // floor rounds down for negative offsets too, so times before the first key also land in
    // range: from 0 to 2, t = -1 gives -1 + 2 = 1.
    return begin + (t - begin) - len * std::floor((t - begin) / len);
}

// Borrows the index in m_Cache as a search hint, but takes the values from the keys themselves.
template <class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const {
    typedef CurveValue<T> CV;
    if (m_Curve.empty()) return CV::Zero();
    if (m_Curve.size() == 1) return m_Curve[0].value;
    float w = WrapTime(t);
    int lhs, rhs;
    FindIndexForSampling(m_Cache, w, lhs, rhs);
    lhs = std::max(lhs, 0);
    const Keyframe& p = m_Curve[lhs];
    const Keyframe& q = m_Curve[rhs];
    const float dx = q.time - p.time;
    // Both indices are the same key when w is the last key's time; dividing by dx would fail
    // there.
    if (dx == 0.0f) return p.value;
    const float s = (w - p.time) / dx, s2 = s * s, s3 = s2 * s;
    // Hermite weights; slopes are scaled by dx because s runs from 0 to 1. At s = 0.5 they are
    // 0.5, 0.125, 0.5 and -0.125.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f, h10 = s3 - 2.0f * s2 + s;
    const float h01 = 3.0f * s2 - 2.0f * s3, h11 = s3 - s2;
    T result;
    for (int k = 0; k < CV::kCount; ++k) {
        CV::Ptr(result)[k] = CV::Ptr(p.value)[k] * h00 + dx * CV::Ptr(p.outSlope)[k] * h10 + CV::Ptr(q.value)[k] * h01 +
                             dx * CV::Ptr(q.inSlope)[k] * h11;
    }
    // Must come after the blend: infinite slopes have left infinity or NaN in the stepped
    // components, which this replaces.
    HandleSteppedCurveT(p, q, result);
    return result;
}

// Needs at least two keys. For keys at 0 and 2, t = 5 wraps to w = 1 and the shift is 4, so the
// cache covers 4 to 6 and later samples in that span hit it. At exactly the last key's time w is
// the first key's time.
template <class T>
T AnimationCurveTpl<T>::EvaluateRepeat(float t) const {
    const float begin = m_Curve[0].time, end = m_Curve.back().time, len = end - begin;
    const float w = begin + (t - begin) - len * std::floor((t - begin) / len);
    int lhs, rhs;
    FindIndexForSampling(m_Cache, w, lhs, rhs);
    // Rounding in the wrap may leave w just below the first key, where the search gives -1.
    lhs = std::max(lhs, 0);
    // The cache covers the segment shifted into the current repetition.
    CalculateCacheData(m_Cache, lhs, rhs, t - w);
    return EvaluateCache(m_Cache, t);
}

// The range test comes before the key checks, so a hit costs only the polynomial.
template <class T>
T AnimationCurveTpl<T>::Evaluate(float t) const {
    if (m_Cache.time <= t && t < m_Cache.timeEnd) return EvaluateCache(m_Cache, t);
    const int count = (int)m_Curve.size();
    if (count == 0) return CurveValue<T>::Zero();
    if (count == 1) return m_Curve[0].value;
    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve.back();
    if (t >= last.time) {
        if (m_PostInfinity == kInternalRepeat) return EvaluateRepeat(t);
        if (m_PostInfinity == kInternalClamp) {
            SetConstantCache(m_Cache, last.time, kInfinity, count - 1, last.value);
            return EvaluateCache(m_Cache, t);
        }
        // Ping-pong runs segments backwards on every other pass, which a cache that is merely
        // shifted in time cannot express.
        return EvaluateWithoutCache(t);
    }
    if (t >= first.time) {
        int lhs, rhs;
        FindIndexForSampling(m_Cache, t, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
        return EvaluateCache(m_Cache, t);
    }
    if (m_PreInfinity == kInternalRepeat) return EvaluateRepeat(t);
    if (m_PreInfinity == kInternalClamp) {
        // The range starts 1000 before t, so sampling that moves somewhat further back still hits
        // the cache.
        SetConstantCache(m_Cache, t - 1000.0f, first.time, 0, first.value);
        return EvaluateCache(m_Cache, t);
    }
    return EvaluateWithoutCache(t);
}

// Ignores the wrap modes and holds the end values. It has its own cache, so mixing it with
// Evaluate does not evict either one's segment.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float t) const {
    if (m_ClampCache.time <= t && t < m_ClampCache.timeEnd) return EvaluateCache(m_ClampCache, t);
    const int count = (int)m_Curve.size();
    if (count == 0) return CurveValue<T>::Zero();
    const Keyframe& first = m_Curve[0];
    const Keyframe& last = m_Curve.back();
    if (t > last.time) {
        SetConstantCache(m_ClampCache, last.time, kInfinity, count - 1, last.value);
    } else if (t < first.time) {
        SetConstantCache(m_ClampCache, t - 1000.0f, first.time, 0, first.value);
    } else {
        int lhs, rhs;
        // At exactly the last key's time lhs equals rhs: dt is 0 and the key's value results, but
        // the cached range is empty, so the next call searches again.
        FindIndexForSampling(m_ClampCache, t, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCache(m_ClampCache, t);
}

// The range of an empty curve is inverted, so taking the minimum and maximum over several curves
// ignores it.
template <class T>
void AnimationCurveTpl<T>::GetRange(float& first, float& second) const {
    if (m_Curve.empty()) {
        first = kInfinity;
        second = -kInfinity;
        return;
    }
    first = m_Curve[0].time;
    second = m_Curve.back().time;
}

// Keeps the keys sorted and their times unique; the comparison is exact, so times that differ by
// one float step are both kept.
template <class T>
int AnimationCurveTpl<T>::AddKey(const Keyframe& key) {
    InvalidateCache();
    auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                               [](const Keyframe& k, float time) { return k.time < time; });
    if (it != m_Curve.end() && it->time == key.time) return -1;
    // Held as an offset because push_back may move the storage and leave the iterator dangling.
    const size_t index = size_t(it - m_Curve.begin());
    if (m_Curve.push_back(key) == nullptr) return -1;
    // Moves the appended key into place: adding 2 to times 0, 1, 3 gives 0, 1, 3, 2, then 0, 1, 2,
    // 3.
    std::rotate(m_Curve.begin() + index, m_Curve.end() - 1, m_Curve.end());
    return (int)index;
}

// An index out of range is ignored, and the caches stay valid since no key changed.
template <class T>
void AnimationCurveTpl<T>::RemoveKey(int index) {
    if (index < 0 || index >= (int)m_Curve.size()) return;
    m_Curve.erase(m_Curve.begin() + index);
    InvalidateCache();
}

// Replaces all keys without sorting or removing duplicates.
template <class T>
void AnimationCurveTpl<T>::Assign(const Keyframe* begin, const Keyframe* end) {
    m_Curve.assign(begin, end);
    InvalidateCache();
}

// Returns -1 at or beyond either end. A time exactly on an inner key belongs to the segment ending
// there: with keys 0, 1, 2, t = 1 gives 0, where FindIndexForSampling gives lhs 1.
template <class T>
int AnimationCurveTpl<T>::FindSegmentIndex(float t) const {
    const int count = (int)m_Curve.size();
    if (count < 2 || t <= m_Curve[0].time || t >= m_Curve.back().time) return -1;
    auto it = std::lower_bound(m_Curve.begin(), m_Curve.end(), t,
                               [](const Keyframe& k, float time) { return k.time < time; });
    int i = (int)(it - m_Curve.begin()) - 1;
    return std::clamp(i, 0, count - 2);
}

namespace {
// The two numberings overlap: 2 is repeat here on input but clamp as an internal code, so a public
// mode must not be stored unconverted.
int InternalWrapCode(int wrapMode) {
    if (wrapMode == 2) return kInternalRepeat;
    if (wrapMode == 4) return kInternalPingPong;
    return kInternalClamp;
}
}  // namespace

// The caches may hold a stretch outside the keys that was built for the old mode.
template <class T>
void AnimationCurveTpl<T>::SetPreInfinity(int wrapMode) {
    m_PreInfinity = InternalWrapCode(wrapMode);
    InvalidateCache();
}

template <class T>
void AnimationCurveTpl<T>::SetPostInfinity(int wrapMode) {
    m_PostInfinity = InternalWrapCode(wrapMode);
    InvalidateCache();
}

// Values keep their shape over the stretched time: with s = 2, a key at 1 with slope 3 moves to 2
// with slope 1.5. s must be positive, as a negative one would reverse the key order; infinite
// slopes stay infinite, so stepped segments survive.
void ScaleCurveTime(AnimationCurve& curve, float s) {
    for (Keyframe& key : curve.GetKeysForWriting()) {
        key.time *= s;
        key.inSlope /= s;
        key.outSlope /= s;
    }
    curve.InvalidateCache();
}

void HandleSteppedCurve(const KeyframeTpl<float>& l, const KeyframeTpl<float>& r, float& v) {
    HandleSteppedCurveT(l, r, v);
}
void HandleSteppedCurve(const KeyframeTpl<Vector3f>& l, const KeyframeTpl<Vector3f>& r, Vector3f& v) {
    HandleSteppedCurveT(l, r, v);
}
void HandleSteppedCurve(const KeyframeTpl<Quaternionf>& l, const KeyframeTpl<Quaternionf>& r, Quaternionf& v) {
    HandleSteppedCurveT(l, r, v);
}
void HandleSteppedTangent(const KeyframeTpl<float>& l, const KeyframeTpl<float>& r, float& v) {
    HandleSteppedTangentT(l, r, v);
}
void HandleSteppedTangent(const KeyframeTpl<Vector3f>& l, const KeyframeTpl<Vector3f>& r, Vector3f& v) {
    HandleSteppedTangentT(l, r, v);
}
void HandleSteppedTangent(const KeyframeTpl<Quaternionf>& l, const KeyframeTpl<Quaternionf>& r, Quaternionf& v) {
    HandleSteppedTangentT(l, r, v);
}

// The member bodies live only here and the header declares these instances extern, so another
// value type needs a line in both places.
template struct KeyframeTpl<float>;
template struct KeyframeTpl<Vector3f>;
template struct KeyframeTpl<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;

// Each size is a 4-byte time plus three values of T without padding, as in 4 + 3 * 12 = 40.
static_assert(sizeof(KeyframeTpl<float>) == 16, "float keys are 16 bytes in serialized data");
static_assert(sizeof(KeyframeTpl<Vector3f>) == 40, "Vector3f keys are 40 bytes in serialized data");
static_assert(sizeof(KeyframeTpl<Quaternionf>) == 52, "Quaternionf keys are 52 bytes in serialized data");
