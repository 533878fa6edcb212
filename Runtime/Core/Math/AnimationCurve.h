#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"

// One key of a cubic Hermite curve. A slope component of +infinity marks a stepped segment.
template <class T>
struct KeyframeTpl {
    float time;
    T value;
    T inSlope;
    T outSlope;

    KeyframeTpl() : time(0.0f), value(), inSlope(), outSlope() {}
    KeyframeTpl(float inTime, const T& inValue);
};

// Wrap codes as stored in m_PreInfinity / m_PostInfinity.
enum CurveWrapInternal { kInternalPingPong = 0, kInternalRepeat = 1, kInternalClamp = 2 };

template <class T>
class AnimationCurveTpl {
  public:
    typedef KeyframeTpl<T> Keyframe;
    typedef DynamicArray<Keyframe> KeyframeContainer;

    // The polynomial of the last segment used: value(t) = c3 + dt*(c2 + dt*(c1 + dt*c0)), dt = t - time.
    struct Cache {
        int index;
        float time;
        float timeEnd;
        T coeff[4];

        Cache();
        void Invalidate();
    };

    AnimationCurveTpl();

    // Wrapping evaluation through m_Cache; an empty curve gives zero, a one-key curve that key's value.
    T Evaluate(float t) const;
    T EvaluateClamp(float t) const;
    // Wraps t and evaluates the Hermite form directly; neither cache is written.
    T EvaluateWithoutCache(float t) const;
    float WrapTime(float t) const;

    void FindIndexForSampling(const Cache& cache, float t, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    void InvalidateCache();

    // (first key time, last key time); (+infinity, -infinity) without keys.
    void GetRange(float& first, float& second) const;
    // The new key's index, or -1 when a key already has exactly that time.
    int AddKey(const Keyframe& key);
    void RemoveKey(int index);
    void Assign(const Keyframe* begin, const Keyframe* end);
    int FindSegmentIndex(float t) const;

    int GetKeyCount() const { return (int)m_Curve.size(); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const KeyframeContainer& GetKeys() const { return m_Curve; }
    // For readers that fill the keys in place (transfers); they call InvalidateCache afterwards.
    KeyframeContainer& GetKeysForWriting() { return m_Curve; }

    // Public wrap-mode codes: 2 repeat, 4 ping-pong, anything else clamp.
    void SetPreInfinity(int wrapMode);
    void SetPostInfinity(int wrapMode);
    int GetPreInfinityInternal() const { return m_PreInfinity; }
    int GetPostInfinityInternal() const { return m_PostInfinity; }
    void SetPreInfinityInternal(int code) {
        m_PreInfinity = code;
        InvalidateCache();
    }
    void SetPostInfinityInternal(int code) {
        m_PostInfinity = code;
        InvalidateCache();
    }

    mutable Cache m_Cache;
    mutable Cache m_ClampCache;
    KeyframeContainer m_Curve;
    int m_PreInfinity;
    int m_PostInfinity;

  private:
    T EvaluateCache(const Cache& cache, float t) const;
    void SetConstantCache(Cache& cache, float time, float timeEnd, int index, const T& value) const;
    T EvaluateRepeat(float t) const;
};

typedef KeyframeTpl<float> Keyframe;
typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;

// float curves: key times scaled by s, slopes divided by s.
void ScaleCurveTime(AnimationCurve& curve, float s);

// Stepped-segment rules for callers that interpolate keys themselves.
void HandleSteppedCurve(const KeyframeTpl<float>& lhs, const KeyframeTpl<float>& rhs, float& value);
void HandleSteppedCurve(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, Vector3f& value);
void HandleSteppedCurve(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs, Quaternionf& value);
void HandleSteppedTangent(const KeyframeTpl<float>& lhs, const KeyframeTpl<float>& rhs, float& tangent);
void HandleSteppedTangent(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, Vector3f& tangent);
void HandleSteppedTangent(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs,
                          Quaternionf& tangent);

extern template struct KeyframeTpl<float>;
extern template struct KeyframeTpl<Vector3f>;
extern template struct KeyframeTpl<Quaternionf>;
extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
