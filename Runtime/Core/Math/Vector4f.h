/*
 * Four-component float vector with component-wise arithmetic, plus free functions for the dot
 * product and linear interpolation. The components sit contiguously in declaration order, which
 * pointer and index access depend on and the size assertion at the end guards.
 */
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

struct Vector4f {
    float x, y, z, w;

    constexpr Vector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    constexpr Vector4f(const Vector3f& v, float inW) : x(v.x), y(v.y), z(v.z), w(inW) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    /* i must be 0 to 3, giving x, y, z, w in turn by stepping from the address of x. */
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    constexpr Vector3f xyz() const { return Vector3f(x, y, z); }

    constexpr Vector4f operator+(const Vector4f& v) const { return Vector4f(x + v.x, y + v.y, z + v.z, w + v.w); }
    constexpr Vector4f operator-(const Vector4f& v) const { return Vector4f(x - v.x, y - v.y, z - v.z, w - v.w); }
    constexpr Vector4f operator-() const { return Vector4f(-x, -y, -z, -w); }
    constexpr Vector4f operator*(float s) const { return Vector4f(x * s, y * s, z * s, w * s); }
    constexpr Vector4f operator/(float s) const { return Vector4f(x / s, y / s, z / s, w / s); }
    /* Exact comparison: -0 equals +0, and a vector holding a NaN is unequal even to itself. */
    constexpr bool operator==(const Vector4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
    constexpr bool operator!=(const Vector4f& v) const { return !(*this == v); }
};

inline constexpr float Dot(const Vector4f& a, const Vector4f& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
/* t is not clamped: from 2 to 4 with t = 1.5 gives 5. */
inline constexpr Vector4f Lerp(const Vector4f& a, const Vector4f& b, float t) { return a + (b - a) * t; }

static_assert(sizeof(Vector4f) == 16, "Vector4f is four packed floats in vertex and serialized data");
