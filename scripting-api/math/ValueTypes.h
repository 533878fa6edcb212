#pragma once
// The managed engine API's plain value types, laid out as the native engine lays them out (floats
// in field order, quaternions x, y, z, w, matrices sixteen column-major floats), so internal calls
// receive them by reference as the engine's own types.

#include <cstdint>

namespace System {
class String;
}

namespace MorvaEngine {

// ToString texts: "(x, y)" with one decimal per component (MorvaString.cpp).
struct Vector2 {
    float x, y;

    System::String* ToString() const;
};

struct Vector3 {
    float x, y, z;

    // Direction turned towards to by the fraction t (clamped) of the angle, length interpolated.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);

    System::String* ToString() const;
    // Each component in the single's `format`.
    System::String* ToString(System::String* format) const;
};

struct Vector4 {
    float x, y, z, w;

    System::String* ToString() const;
};

struct Quaternion {
    float x, y, z, w;

    static Quaternion get_identity() { return Quaternion{0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion AngleAxis(float angle, Vector3 axis);
    static Quaternion FromToRotation(Vector3 fromDirection, Vector3 toDirection);
    static Quaternion LookRotation(Vector3 forward, Vector3 upwards);
    static Quaternion LookRotation(Vector3 forward);
    static Quaternion Slerp(Quaternion from, Quaternion to, float t);
    static Quaternion UnclampedSlerp(Quaternion from, Quaternion to, float t);
    static Quaternion Lerp(Quaternion from, Quaternion to, float t);
    static Quaternion Inverse(Quaternion rotation);
    // Degrees; z, then x, then y.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler);
    // Degrees from 0 up to just under 360.
    Vector3 get_eulerAngles() const;
    void set_eulerAngles(Vector3 value) { *this = Euler(value); }
    static float Dot(Quaternion a, Quaternion b) { return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w; }

    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
};

struct Color {
    float r, g, b, a;
};

struct Matrix4x4 {
    float m[16];  // column-major: element (row, column) at row + column * 4

    static Matrix4x4 Inverse(Matrix4x4 m);
    static Matrix4x4 Transpose(Matrix4x4 m);
    // False (and dest all zero) for a singular matrix.
    static bool Invert(Matrix4x4 inMatrix, Matrix4x4& dest);
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    bool get_isIdentity() const;
    Matrix4x4 get_inverse() const { return Inverse(*this); }
    Matrix4x4 get_transpose() const { return Transpose(*this); }
};

// Squared-distance tolerance of the vector and colour equality operators.
inline constexpr float kVectorEqualityEpsilon = 9.9999994e-11f;
// Dot-product threshold of the quaternion equality operator.
inline constexpr float kQuaternionEqualityDot = 0.999999f;

// Tolerance equality: false for NaN components, as the operators answer.
bool operator==(const Vector2& a, const Vector2& b);
bool operator!=(const Vector2& a, const Vector2& b);
bool operator==(const Vector3& a, const Vector3& b);
bool operator!=(const Vector3& a, const Vector3& b);
bool operator==(const Vector4& a, const Vector4& b);
bool operator!=(const Vector4& a, const Vector4& b);
bool operator==(const Quaternion& a, const Quaternion& b);
bool operator!=(const Quaternion& a, const Quaternion& b);
bool operator==(const Color& a, const Color& b);
bool operator!=(const Color& a, const Color& b);

// Exact per component with NaN equal to NaN (the Equals(object) rule).
bool ExactlyEquals(const Vector3& a, const Vector3& b);
bool ExactlyEquals(const Quaternion& a, const Quaternion& b);

}  // namespace MorvaEngine
