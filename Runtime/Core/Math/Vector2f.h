/*
 * Provides a two-float value type with component-wise arithmetic and free functions for length,
 * blending and bounds. Nothing here checks for zero divisors or clamps its parameters, so callers
 * guard those cases themselves.
 */
#pragma once

#include <cmath>

struct Vector2f {
    /* Kept adjacent and in this order because operator[] steps from x to y. */
    float x, y;

    constexpr Vector2f() : x(0.0f), y(0.0f) {}
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    /* Index 0 or 1, unchecked. */
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    constexpr Vector2f operator+(const Vector2f& v) const { return Vector2f(x + v.x, y + v.y); }
    constexpr Vector2f operator-(const Vector2f& v) const { return Vector2f(x - v.x, y - v.y); }
    constexpr Vector2f operator-() const { return Vector2f(-x, -y); }
    constexpr Vector2f operator*(float s) const { return Vector2f(x * s, y * s); }
    constexpr Vector2f operator/(float s) const { return Vector2f(x / s, y / s); }
    Vector2f& operator+=(const Vector2f& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    Vector2f& operator-=(const Vector2f& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    Vector2f& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    Vector2f& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    /* Exact comparison: values that differ by rounding are unequal, and a NaN component makes a
       vector unequal even to itself. */
    constexpr bool operator==(const Vector2f& v) const { return x == v.x && y == v.y; }
    constexpr bool operator!=(const Vector2f& v) const { return !(*this == v); }

    /* Declared here and defined after the struct, because a constexpr member of the struct's own
       type needs the type to be complete. */
    static const Vector2f zero;
    static const Vector2f one;
};

inline constexpr Vector2f Vector2f::zero{0.0f, 0.0f};
inline constexpr Vector2f Vector2f::one{1.0f, 1.0f};

inline constexpr Vector2f operator*(float s, const Vector2f& v) { return v * s; }
inline constexpr float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
/* Avoids the square root, so prefer it for comparing lengths: (3, 4) gives 25, against a limit of
   5 squared. */
inline constexpr float SqrMagnitude(const Vector2f& v) { return Dot(v, v); }
inline float Magnitude(const Vector2f& v) { return std::sqrt(SqrMagnitude(v)); }
/* v must not be zero length, as the division is unguarded. */
inline Vector2f Normalize(const Vector2f& v) { return v / Magnitude(v); }
inline constexpr Vector2f Scale(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x * b.x, a.y * b.y); }
/* t outside 0..1 extrapolates: from (0, 0) to (2, 4), t = 1.5 gives (3, 6). */
inline constexpr Vector2f Lerp(const Vector2f& a, const Vector2f& b, float t) { return a + (b - a) * t; }
/* Works per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2). fmin and
   fmax return the other operand when one is NaN. */
inline Vector2f Min(const Vector2f& a, const Vector2f& b) { return Vector2f(std::fmin(a.x, b.x), std::fmin(a.y, b.y)); }
inline Vector2f Max(const Vector2f& a, const Vector2f& b) { return Vector2f(std::fmax(a.x, b.x), std::fmax(a.y, b.y)); }

static_assert(sizeof(Vector2f) == 8, "Vector2f is two packed floats in serialized data");
