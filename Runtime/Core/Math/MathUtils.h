#pragma once

#include <cmath>

// Scalar helpers shared by the math records.

inline constexpr float kPI = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPI / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPI;

inline float Deg2Rad(float degrees) { return degrees * kDeg2Rad; }
inline float Rad2Deg(float radians) { return radians * kRad2Deg; }

template <typename T>
inline T Clamp(T value, T lo, T hi) {
    return value < lo ? lo : (value > hi ? hi : value);
}
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float from, float to, float t) { return from + (to - from) * t; }
inline float Sqr(float v) { return v * v; }

// Absolute tolerance: the engine's values are in metres and radians, where a relative test
// around zero would reject results that are plainly equal.
inline bool CompareApproximately(float a, float b, float epsilon = 0.000001f) { return std::fabs(a - b) <= epsilon; }

inline bool IsFinite(float v) { return std::isfinite(v); }
