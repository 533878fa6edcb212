#pragma once
// Four-float vector, quaternion and transform arithmetic of the animation runtime. Normalisations
// use a reciprocal square root refined by two Newton-Raphson steps, which agrees with exact
// arithmetic to about 1e-6.

#include <cfloat>
#include <cmath>

#include "Runtime/Animator/kinetra/BlobTypes.h"

// The pose loops call these per node; inlining them everywhere keeps the call cost out of the loops
// (the arithmetic, and so every result, stays the same).
#if defined(__GNUC__)
#define KINETRA_POSE_INLINE inline __attribute__((always_inline))
#else
#define KINETRA_POSE_INLINE inline
#endif

namespace kinetra {

KINETRA_POSE_INLINE float4 operator+(const float4& a, const float4& b) {
    return float4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
KINETRA_POSE_INLINE float4 operator-(const float4& a, const float4& b) {
    return float4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
KINETRA_POSE_INLINE float4 operator*(const float4& a, const float4& b) {
    return float4(a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w);
}
KINETRA_POSE_INLINE float4 operator*(const float4& a, float s) { return float4(a.x * s, a.y * s, a.z * s, a.w * s); }
KINETRA_POSE_INLINE float4 operator*(float s, const float4& a) { return a * s; }
KINETRA_POSE_INLINE float4 operator-(const float4& a) { return float4(-a.x, -a.y, -a.z, -a.w); }

KINETRA_POSE_INLINE float Dot4(const float4& a, const float4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

KINETRA_POSE_INLINE float ReciprocalSqrt(float value) {
    float estimate = 1.0f / std::sqrt(value);
    // Two refinement steps, as the vector units do after their estimate.
    estimate = estimate * (1.5f - 0.5f * value * estimate * estimate);
    estimate = estimate * (1.5f - 0.5f * value * estimate * estimate);
    return estimate;
}

KINETRA_POSE_INLINE float4 Normalize4(const float4& q) {
    float lengthSquared = Dot4(q, q);
    if (!(lengthSquared > 0.0f)) return q;
    return q * ReciprocalSqrt(lengthSquared);
}

KINETRA_POSE_INLINE float4 QuatConjugate(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }

// Hamilton product: a ⊗ b applies b in the frame of a.
KINETRA_POSE_INLINE float4 QuatMul(const float4& a, const float4& b) {
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                  a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// Rotates the x, y, z of v by the unit quaternion q (w of the result 0).
KINETRA_POSE_INLINE float4 QuatRotate(const float4& q, const float4& v) {
    float4 p(v.x, v.y, v.z, 0.0f);
    float4 r = QuatMul(QuatMul(q, p), QuatConjugate(q));
    return float4(r.x, r.y, r.z, 0.0f);
}

inline float4 QuatAxisAngle(float x, float y, float z, float radians) {
    float s = std::sin(radians * 0.5f);
    return float4(x * s, y * s, z * s, std::cos(radians * 0.5f));
}

// Reciprocal of each component clamped to plus or minus the largest finite float, so that a zero
// scale gives a large finite value instead of an infinity.
KINETRA_POSE_INLINE float4 ClampedReciprocal(const float4& v) {
    auto one = [](float c) {
        float r = 1.0f / c;
        if (r > FLT_MAX) return FLT_MAX;
        if (r < -FLT_MAX) return -FLT_MAX;
        return r;
    };
    return float4(one(v.x), one(v.y), one(v.z), one(v.w));
}

// P ∘ L.
KINETRA_POSE_INLINE xform XFormMul(const xform& parent, const xform& local) {
    xform result;
    result.t = parent.t + QuatRotate(parent.q, parent.s * local.t);
    result.t.w = parent.t.w;
    result.q = Normalize4(QuatMul(parent.q, local.q));
    result.s = parent.s * local.s;
    return result;
}

// P⁻¹ ∘ G.
KINETRA_POSE_INLINE xform XFormInvMul(const xform& parent, const xform& global) {
    xform result;
    float4 inverseScale = ClampedReciprocal(parent.s);
    float4 offset = global.t - parent.t;
    result.t = QuatRotate(QuatConjugate(parent.q), offset) * inverseScale;
    result.t.w = global.t.w;
    result.q = QuatMul(QuatConjugate(parent.q), global.q);
    result.s = global.s * inverseScale;
    return result;
}

}  // namespace kinetra
