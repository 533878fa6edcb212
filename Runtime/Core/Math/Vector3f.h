/*
 * Defines the three-float value type that the quaternion and matrix code builds on, with inline
 * arithmetic, products, bounds and tolerance tests. Simple operations work per component and leave
 * zero lengths to the caller; NormalizeSafe and the helpers implemented in Vector3f.cpp handle
 * degenerate input themselves. Those helpers share a length tolerance of 1e-5, so changing it in
 * one place makes them disagree about which vectors count as zero.
 */
#pragma once

#include <cmath>

struct Vector3f {
    // GetPtr and operator[] reach y and z by stepping from x, so the members must stay adjacent
    // and in this order.
    float x, y, z;

    constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}
    // Reads three consecutive floats from v, which must not be null. Being explicit, it stops a
    // pointer from silently turning into a vector.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Index 0 to 2, unchecked; NormalizeRobust uses it to permute axes.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    void Set(float inX, float inY, float inZ) {
        x = inX;
        y = inY;
        z = inZ;
    }

    constexpr Vector3f operator+(const Vector3f& v) const { return Vector3f(x + v.x, y + v.y, z + v.z); }
    constexpr Vector3f operator-(const Vector3f& v) const { return Vector3f(x - v.x, y - v.y, z - v.z); }
    constexpr Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    constexpr Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }
    constexpr Vector3f operator/(float s) const { return Vector3f(x / s, y / s, z / s); }
    Vector3f& operator+=(const Vector3f& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    Vector3f& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    // Exact comparison; use CompareApproximately for computed values.
    constexpr bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    constexpr bool operator!=(const Vector3f& v) const { return !(*this == v); }

    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
    // Works as the starting minimum of a bounds search, since Min with a finite vector returns
    // that vector; negate it for the starting maximum.
    static const Vector3f infinityVec;
};

// The definitions follow the struct because its type has to be complete before constexpr objects
// of it can exist.
inline constexpr Vector3f Vector3f::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3f Vector3f::xAxis{1.0f, 0.0f, 0.0f};
inline constexpr Vector3f Vector3f::yAxis{0.0f, 1.0f, 0.0f};
inline constexpr Vector3f Vector3f::zAxis{0.0f, 0.0f, 1.0f};
inline constexpr Vector3f Vector3f::infinityVec{HUGE_VALF, HUGE_VALF, HUGE_VALF};

inline constexpr Vector3f operator*(float s, const Vector3f& v) { return v * s; }
inline constexpr float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Perpendicular to both inputs, with xAxis × yAxis = zAxis; swapping the operands flips the sign.
// The length is |a||b|sin(angle), so parallel inputs give zero, which is why callers test for that
// before normalising.
inline constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline constexpr float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
// The squares overflow to infinity for components beyond about 1.8e19 and vanish for very small
// ones; NormalizeRobust scales first to avoid this.
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// v must not be zero length. Use NormalizeSafe when that can happen.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline constexpr Vector3f Scale(const Vector3f& a, const Vector3f& b) {
    return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z);
}
// At t = 1 the result is a + (b - a), which rounding can make slightly different from b.
inline constexpr Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// The C library's fminf and fmaxf, with ordered operands answered here as the library answers them (the other operand
// only when it is smaller, or larger: of a -0 and a +0 the first is kept) and a NaN left to the library: the call per
// component was most of a mesh's bounds pass.
inline float MinComponent(float a, float b) { return __builtin_isunordered(a, b) ? std::fmin(a, b) : (b < a ? b : a); }
inline float MaxComponent(float a, float b) { return __builtin_isunordered(a, b) ? std::fmax(a, b) : (b > a ? b : a); }
// Components are chosen independently, so the result is the lower corner of a box holding both
// points. A NaN component gives way to the number in the other vector.
inline Vector3f Min(const Vector3f& a, const Vector3f& b) {
    return Vector3f(MinComponent(a.x, b.x), MinComponent(a.y, b.y), MinComponent(a.z, b.z));
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b) {
    return Vector3f(MaxComponent(a.x, b.x), MaxComponent(a.y, b.y), MaxComponent(a.z, b.z));
}
// epsilon limits the distance between the points, not each component, and is squared to avoid a
// root. Two infinite vectors compare false, because their difference is NaN.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon = 0.00001f) {
    return SqrMagnitude(a - b) <= epsilon * epsilon;
}

// Normalises v; a vector shorter than 1e-5 gives `fallback` instead of dividing by almost nothing.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f::zero) {
    float mag = Magnitude(v);
    // Written as a greater-than test so that a NaN length also takes the fallback.
    return mag > 0.00001f ? v / mag : fallback;
}

// Direction helpers with the engine's tolerances (defined in Vector3f.cpp).
void OrthoNormalize(Vector3f* normal, Vector3f* tangent);
// n must be unit length; the result is one of many perpendicular vectors, and it jumps where |n.z|
// crosses 0.7071.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
// invLength receives 1 / length, or 0 when v counts as zero, so the caller can scale related data
// without another root.
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);
Vector3f NormalizeRobust(const Vector3f& v);
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDistance);
// The angle and length limits apply independently within one call.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta);
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t);

// Arrays of this type are read as tightly packed floats, so an added member or padding would break
// the layout.
static_assert(sizeof(Vector3f) == 12, "Vector3f is three packed floats in vertex and serialized data");
