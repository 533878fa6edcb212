#pragma once
// The managed engine API's plain value types, laid out as the native engine lays them out (floats
// in field order, quaternions x, y, z, w, matrices sixteen column-major floats), so internal calls
// receive them by reference as the engine's own types.

#include <cstdint>

namespace System {
class Object;
class String;
}

namespace MorvaEngine {

struct Vector3;
struct Vector4;

// ToString texts: "(x, y)" with one decimal per component (MorvaString.cpp).
struct Vector2 {
    float x, y;

    static constexpr float kEpsilon = 1e-5f;

    // Index 0 is x, 1 is y; any other raises IndexOutOfRangeException and leaves the vector as it is.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    static Vector2 get_zero() { return Vector2{0.0f, 0.0f}; }
    static Vector2 get_one() { return Vector2{1.0f, 1.0f}; }
    static Vector2 get_up() { return Vector2{0.0f, 1.0f}; }
    float get_magnitude() const;
    float get_sqrMagnitude() const { return x * x + y * y; }
    static float SqrMagnitude(Vector2 a) { return a.x * a.x + a.y * a.y; }
    // Zero for a length of at most kEpsilon (or NaN).
    Vector2 get_normalized() const;
    void Normalize() { *this = get_normalized(); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);
    static Vector2 Scale(Vector2 a, Vector2 b) { return Vector2{a.x * b.x, a.y * b.y}; }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    // Degrees; 90 for a zero or very short input.
    static float Angle(Vector2 from, Vector2 to);
    static Vector2 ClampMagnitude(Vector2 vector, float maxLength);
    operator Vector3() const;  // z = 0
    operator Vector4() const;  // z = w = 0
    // Exact per component, NaN equal to NaN; false for null or another type.
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;

    System::String* ToString() const;
};

struct Vector3 {
    float x, y, z;

    // Direction turned towards to by the fraction t (clamped) of the angle, length interpolated.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);

    operator Vector2() const { return Vector2{x, y}; }  // drops z
    operator Vector4() const;                          // w = 0

    System::String* ToString() const;
    // Each component in the single's `format`.
    System::String* ToString(System::String* format) const;
};

struct Vector4 {
    float x, y, z, w;

    static constexpr float kEpsilon = 1e-5f;

    // Indices 0 to 3; any other raises IndexOutOfRangeException and leaves the vector as it is.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    static Vector4 get_zero() { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
    static Vector4 get_one() { return Vector4{1.0f, 1.0f, 1.0f, 1.0f}; }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    float get_magnitude() const;
    float get_sqrMagnitude() const { return Dot(*this, *this); }
    static float SqrMagnitude(Vector4 a) { return Dot(a, a); }
    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;

    System::String* ToString() const;
};

inline Vector2 operator+(Vector2 a, Vector2 b) { return Vector2{a.x + b.x, a.y + b.y}; }
inline Vector2 operator-(Vector2 a, Vector2 b) { return Vector2{a.x - b.x, a.y - b.y}; }
inline Vector2 operator-(Vector2 a) { return Vector2{-a.x, -a.y}; }
inline Vector2 operator*(Vector2 a, float d) { return Vector2{a.x * d, a.y * d}; }
inline Vector2 operator*(float d, Vector2 a) { return Vector2{a.x * d, a.y * d}; }
inline Vector2 operator/(Vector2 a, float d) { return Vector2{a.x / d, a.y / d}; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator*(Vector4 a, float d) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator*(float d, Vector4 a) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator/(Vector4 a, float d) { return Vector4{a.x / d, a.y / d, a.z / d, a.w / d}; }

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
