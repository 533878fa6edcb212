/*
 * Cuts a frame range out of a clip's rotation, position, scale and float curves and moves it to
 * start at time 0; a second function copies a clip's whole content. ExtractAnimationClipRange
 * turns frames into seconds and passes each curve to CutCurve, which picks the keys inside the
 * range, makes interpolated keys where a border falls between two keys, and can add a closing key
 * for looping. The templates work on floats, vectors and quaternions through small per-component
 * overloads. Cut curves are appended to the target and no change notification runs here, so
 * callers that edit a target already in use must call NotifyChanged.
 */
#include "Runtime/Animation/AnimationClipExtraction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialization/ObjectCopy.h"

namespace {

constexpr float kExtractTimeEpsilon = 0.001f;

// Component access for the three key value types.
inline int ComponentCount(const float&) { return 1; }
inline int ComponentCount(const Vector3f&) { return 3; }
inline int ComponentCount(const Quaternionf&) { return 4; }
inline float& Component(float& v, int) { return v; }
inline float Component(const float& v, int) { return v; }
inline float& Component(Vector3f& v, int i) { return v[i]; }
inline float Component(const Vector3f& v, int i) { return v[i]; }
// Indexing from x relies on the quaternion's four components lying next to each other in memory.
inline float& Component(Quaternionf& q, int i) { return (&q.x)[i]; }
inline float Component(const Quaternionf& q, int i) { return (&q.x)[i]; }
inline bool SteppedPerComponent(const float&) { return true; }
inline bool SteppedPerComponent(const Vector3f&) { return true; }
// A vector's components can be held one by one, but a quaternion is held as a whole: mixing held
// and interpolated components would not give a rotation between the two keys.
inline bool SteppedPerComponent(const Quaternionf&) { return false; }

template <class T>
T ZeroValue() {
    T v;
    for (int c = 0; c < ComponentCount(v); ++c) Component(v, c) = 0.0f;
    return v;
}

// The key at time x on the segment around it (Hermite value and slope; stepped segments keep the
// left value).
template <class T>
KeyframeTpl<T> InterpolatedKey(const AnimationCurveTpl<T>& curve, float x) {
    const int count = curve.GetKeyCount();
    int i = 0;
    while (i < count && curve.GetKey(i).time < x) ++i;
    // Picks the segment that ends at the first key at or after x, clamped to a valid pair. With
    // keys at 0, 1 and 2, x = 1 uses the segment 0 to 1. The curve needs at least two keys, which
    // CutCurve checks first.
    i = std::min(std::max(i - 1, 0), count - 2);
    const KeyframeTpl<T>& k0 = curve.GetKey(i);
    const KeyframeTpl<T>& k1 = curve.GetKey(i + 1);
    const float dt = k1.time - k0.time;
    const float u = dt > 0.0f ? (x - k0.time) / dt : 0.0f;
    KeyframeTpl<T> key;
    key.time = x;
    // Outside the segment, beyond a small rounding margin, the nearer end value is kept with flat
    // slopes instead of extending the cubic.
    if (u < -0.00001f || u > 1.00001f) {
        key.value = u > 1.0f ? k1.value : k0.value;
        key.inSlope = key.outSlope = ZeroValue<T>();
        return key;
    }
    const float inf = std::numeric_limits<float>::infinity();
    bool wholeStepped = false;
    if (!SteppedPerComponent(k0.value))
        for (int c = 0; c < ComponentCount(k0.value); ++c)
            if (Component(k0.outSlope, c) == inf || Component(k1.inSlope, c) == inf) wholeStepped = true;
    const float u2 = u * u, u3 = u2 * u;
    for (int c = 0; c < ComponentCount(k0.value); ++c) {
        const float y0 = Component(k0.value, c), y1 = Component(k1.value, c);
        const float m0 = Component(k0.outSlope, c), m1 = Component(k1.inSlope, c);
        float value, slope;
        // An infinite slope on either side of the segment marks it as stepped. The new key keeps
        // the left value and the infinite slope, so the cut piece stays stepped too.
        if (wholeStepped || m0 == inf || m1 == inf) {
            value = y0;
            slope = inf;
        } else {
            // Cubic Hermite blend; slopes are per second, hence the factor dt. Values 0 and 1 with
            // flat slopes one second apart give 0.5 at the middle, with slope 1.5.
            value = (2 * u3 - 3 * u2 + 1) * y0 + (u3 - 2 * u2 + u) * dt * m0 + (-2 * u3 + 3 * u2) * y1 +
                    (u3 - u2) * dt * m1;
            slope = dt > 1.7453293e-7f ? ((6 * u2 - 6 * u) * y0 + (3 * u2 - 4 * u + 1) * dt * m0 +
                                          (6 * u - 6 * u2) * y1 + (3 * u2 - 2 * u) * dt * m1) /
                                             dt
                                       : 5729578.0f;
        }
        Component(key.value, c) = value;
        Component(key.inSlope, c) = slope;
        Component(key.outSlope, c) = slope;
    }
    return key;
}

// The key nearest to t: the first at or after t, or the one before it unless the first is strictly
// nearer.
template <class T>
int NearestKeyIndex(const AnimationCurveTpl<T>& curve, float t) {
    const int count = curve.GetKeyCount();
    int i = 0;
    while (i < count && curve.GetKey(i).time < t) ++i;
    if (i == count) i = count - 1;
    if (i > 0 && !(std::fabs(curve.GetKey(i).time - t) < std::fabs(t - curve.GetKey(i - 1).time))) --i;
    return i;
}

// Sets both slopes to the mean of the slopes towards the two given keys; a time gap near zero
// counts as slope 0. Values 0, 2, 2 at times 0, 1, 3 give (2 + 0) / 2 = 1 for the middle key.
template <class T>
void SmoothKeyTangent(std::vector<KeyframeTpl<T>>& keys, int i, int previous, int next) {
    KeyframeTpl<T>& key = keys[size_t(i)];
    const KeyframeTpl<T>& p = keys[size_t(previous)];
    const KeyframeTpl<T>& n = keys[size_t(next)];
    for (int c = 0; c < ComponentCount(key.value); ++c) {
        float dt1 = key.time - p.time, dt2 = n.time - key.time;
        float s1 = std::fabs(dt1) <= 0.00001f ? 0.0f : (Component(key.value, c) - Component(p.value, c)) / dt1;
        float s2 = std::fabs(dt2) <= 0.00001f ? 0.0f : (Component(n.value, c) - Component(key.value, c)) / dt2;
        Component(key.inSlope, c) = Component(key.outSlope, c) = (s1 + s2) * 0.5f;
    }
}

inline bool NegateIfOpposite(const KeyframeTpl<float>&, KeyframeTpl<float>&) { return false; }
inline bool NegateIfOpposite(const KeyframeTpl<Vector3f>&, KeyframeTpl<Vector3f>&) { return false; }
// q and -q are the same rotation, but interpolating between opposite signs takes the long way
// round. Flipping the later key keeps the short way.
inline bool NegateIfOpposite(const KeyframeTpl<Quaternionf>& previous, KeyframeTpl<Quaternionf>& key) {
    if (Dot(previous.value, key.value) >= 0.0f) return false;
    key.value = -key.value;
    return true;
}

// Cuts one curve to [a, b], shifted by a; false when nothing remains.
template <class T>
bool CutCurve(const AnimationCurveTpl<T>& source, AnimationCurveTpl<T>& target, float a, float b, bool addLoopFrame,
              float rate) {
    if (source.GetKeyCount() < 2) return false;
    float first, last;
    source.GetRange(first, last);
    // Both borders are clamped to the curve's own keys. A range wholly before or after them
    // collapses to one point, and the curve is dropped.
    const float s = std::min(std::max(a, first), last);
    const float e = std::min(std::max(b, first), last);
    if (std::fabs(s - e) < kExtractTimeEpsilon) return false;
    int g = NearestKeyIndex(source, s);
    int h = NearestKeyIndex(source, e);
    std::vector<KeyframeTpl<T>> keys;
    keys.reserve(size_t(std::max(h - g + 3, 2)));
    KeyframeTpl<T> startKey, endKey;
    // A border within a millisecond of a key reuses that key with its slopes, and g moves on so it
    // is not added twice. Otherwise a key is interpolated, and g skips the nearest key if it lies
    // before the border.
    if (std::fabs(s - source.GetKey(g).time) < kExtractTimeEpsilon) {
        startKey = source.GetKey(g);
        ++g;
    } else {
        startKey = InterpolatedKey(source, s);
        if (s > source.GetKey(g).time) ++g;
    }
    if (std::fabs(e - source.GetKey(h).time) < kExtractTimeEpsilon) {
        endKey = source.GetKey(h);
    } else {
        endKey = InterpolatedKey(source, e);
        // The copy loop stops before h, so h moves up when the nearest key lies inside the range.
        // Keys at 0, 1, 2, 3 cut from 1.4 to 2.6 give 1.4, 2 and 2.6.
        if (e > source.GetKey(h).time) ++h;
    }
    keys.push_back(startKey);
    for (int i = g; i < h; ++i) keys.push_back(source.GetKey(i));
    keys.push_back(endKey);
    // Shifts by the requested start, not the clamped one, so a curve that begins later than the
    // range keeps its delay relative to the other curves.
    for (KeyframeTpl<T>& key : keys) key.time -= a;

    // The loop key repeats the first value one frame after the range, giving the motion a frame to
    // return to its start. For a one-second range at 30 frames per second it lies at about 1.033
    // s. If a key already has exactly that time, none is inserted.
    if (addLoopFrame && keys.size() >= 2) {
        KeyframeTpl<T> loop;
        loop.time = (b - a) + 1.0f / rate;
        loop.value = keys.front().value;
        loop.inSlope = loop.outSlope = keys.front().outSlope;
        bool taken = true;
        for (const KeyframeTpl<T>& key : keys)
            if (key.time == loop.time) taken = false;
        if (taken) {
            auto at = std::upper_bound(keys.begin(), keys.end(), loop.time,
                                       [](float t, const KeyframeTpl<T>& k) { return t < k.time; });
            keys.insert(at, loop);
        }
        const int n = int(keys.size());
        if (taken && keys.back().time == loop.time) NegateIfOpposite(keys[size_t(n - 2)], keys.back());
        SmoothKeyTangent(keys, 0, n - 2, 1);
        SmoothKeyTangent(keys, n - 1, n - 2, 1);
    }
    target.Assign(keys.data(), keys.data() + keys.size());
    target.InvalidateCache();
    target.SetPreInfinity(1);
    target.SetPostInfinity(1);
    return true;
}

}  // namespace

void CopyAnimationClipSettings(Morva::AnimationClip& source, Morva::AnimationClip& target) {
    // The whole stored state travels: curves, settings, events, bindings and the muscle clip.
    if (CopySerializedObject(source, target))
        target.NotifyChanged();
    else
        target.CopyLegacyContentFrom(source);
}

// Source and target must be different clips: appending to a list while walking it would invalidate
// the loop. Frames may come in either order, and 30 to 60 at 30 frames per second becomes 1 s to 2
// s.
void ExtractAnimationClipRange(Morva::AnimationClip& source, Morva::AnimationClip& target, bool addLoopFrame,
                               int firstFrame, int lastFrame) {
    const float rate = source.GetSampleRate() > 0.0f ? source.GetSampleRate() : 60.0f;
    float from = float(firstFrame) / rate;
    float to = float(lastFrame) / rate;
    // The outermost frame numbers mean "the whole clip on that side"; taken literally they would
    // shift every key by years, where floats merge neighbouring keys.
    std::pair<float, float> range = source.GetRange();
    if (firstFrame == INT_MIN) from = range.first;
    if (lastFrame == INT_MAX) to = range.second;
    const float a = std::min(from, to);
    const float b = std::max(from, to);

    for (const QuaternionCurve& c : source.GetRotationCurves()) {
        QuaternionCurve cut;
        if (!CutCurve(c.curve, cut.curve, a, b, addLoopFrame, rate)) continue;
        cut.path = c.path;
        target.GetRotationCurves().push_back(std::move(cut));
    }
    for (const Vector3Curve& c : source.GetPositionCurves()) {
        Vector3Curve cut;
        if (!CutCurve(c.curve, cut.curve, a, b, addLoopFrame, rate)) continue;
        cut.path = c.path;
        target.GetPositionCurves().push_back(std::move(cut));
    }
    for (const Vector3Curve& c : source.GetScaleCurves()) {
        Vector3Curve cut;
        if (!CutCurve(c.curve, cut.curve, a, b, addLoopFrame, rate)) continue;
        cut.path = c.path;
        target.GetScaleCurves().push_back(std::move(cut));
    }
    for (const FloatCurve& c : source.GetFloatCurves()) {
        FloatCurve cut;
        if (!CutCurve(c.curve, cut.curve, a, b, addLoopFrame, rate)) continue;
        cut.path = c.path;
        cut.attribute = c.attribute;
        // Class and script are carried along with the path and attribute, because together they
        // identify the animated property.
        cut.classID = c.classID;
        cut.script = c.script;
        target.GetFloatCurves().push_back(std::move(cut));
    }
}
