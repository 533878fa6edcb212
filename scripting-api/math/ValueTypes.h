#pragma once
// The managed engine API's plain value types, laid out as the native engine lays them out (floats
// in field order, quaternions x, y, z, w, matrices sixteen column-major floats), so internal calls
// receive them by reference as the engine's own types.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace System {
class Object;
class String;
}  // namespace System

namespace MorvaEngine {

struct Vector3;
struct Vector4;

// ToString texts: "(x, y)" with one decimal per component (MorvaString.cpp).
struct Vector2 {
    MORVA_VALUE_TYPE("MorvaEngine", Vector2)
  public:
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
    MORVA_VALUE_TYPE("MorvaEngine", Vector3)
  public:
    float x, y, z;

    static constexpr float kEpsilon = 1e-5f;

    // Indices 0 to 2; any other raises IndexOutOfRangeException and leaves the vector as it is.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    static Vector3 get_zero() { return Vector3{0.0f, 0.0f, 0.0f}; }
    static Vector3 get_one() { return Vector3{1.0f, 1.0f, 1.0f}; }
    static Vector3 get_forward() { return Vector3{0.0f, 0.0f, 1.0f}; }
    static Vector3 get_back() { return Vector3{0.0f, 0.0f, -1.0f}; }
    static Vector3 get_up() { return Vector3{0.0f, 1.0f, 0.0f}; }
    static Vector3 get_down() { return Vector3{0.0f, -1.0f, 0.0f}; }
    static Vector3 get_left() { return Vector3{-1.0f, 0.0f, 0.0f}; }
    static Vector3 get_right() { return Vector3{1.0f, 0.0f, 0.0f}; }
    float get_magnitude() const { return Magnitude(*this); }
    static float Magnitude(Vector3 a);
    float get_sqrMagnitude() const { return x * x + y * y + z * z; }
    static float SqrMagnitude(Vector3 a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
    // Zero for a length of at most kEpsilon (or NaN).
    static Vector3 Normalize(Vector3 v);
    Vector3 get_normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    static Vector3 Lerp(Vector3 from, Vector3 to, float t);
    // Direction turned towards to by the fraction t (clamped) of the angle, length interpolated.
    static Vector3 Slerp(Vector3 from, Vector3 to, float t);
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta);
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
    // Reads Time.deltaTime; no speed limit.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime);
    // Never passes the target handed in; the velocity is written once.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 Scale(Vector3 a, Vector3 b) { return Vector3{a.x * b.x, a.y * b.y, a.z * b.z}; }
    void Scale(Vector3 scale) { *this = Scale(*this, scale); }
    static Vector3 Cross(Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Zero when onNormal is (nearly) zero.
    static Vector3 Project(Vector3 vector, Vector3 onNormal);
    // Degrees; a zero or very short input gives 90.
    static float Angle(Vector3 from, Vector3 to);
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 ClampMagnitude(Vector3 vector, float maxLength);
    static Vector3 Min(Vector3 a, Vector3 b) {
        return Vector3{a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return Vector3{a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }

    operator Vector2() const { return Vector2{x, y}; }  // drops z
    operator Vector4() const;                           // w = 0

    // Exact per component, NaN equal to NaN; false for null or another type.
    bool Equals(System::Object* other) const;
    // h(x) ^ (h(y) << 2) ^ (h(z) >> 2) over the bit patterns.
    int32_t GetHashCode() const;
    System::String* ToString() const;
    // Each component in the single's `format`.
    System::String* ToString(System::String* format) const;
};

struct Vector4 {
    MORVA_VALUE_TYPE("MorvaEngine", Vector4)
  public:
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
inline Vector3 operator+(Vector3 a, Vector3 b) { return Vector3{a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(Vector3 a, Vector3 b) { return Vector3{a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(Vector3 a) { return Vector3{-a.x, -a.y, -a.z}; }
inline Vector3 operator*(Vector3 a, float d) { return Vector3{a.x * d, a.y * d, a.z * d}; }
inline Vector3 operator*(float d, Vector3 a) { return Vector3{a.x * d, a.y * d, a.z * d}; }
inline Vector3 operator/(Vector3 a, float d) { return Vector3{a.x / d, a.y / d, a.z / d}; }
inline Vector4 operator-(Vector4 a, Vector4 b) { return Vector4{a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator*(Vector4 a, float d) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator*(float d, Vector4 a) { return Vector4{a.x * d, a.y * d, a.z * d, a.w * d}; }
inline Vector4 operator/(Vector4 a, float d) { return Vector4{a.x / d, a.y / d, a.z / d, a.w / d}; }

struct Quaternion {
    MORVA_VALUE_TYPE("MorvaEngine", Quaternion)
  public:
    float x, y, z, w;

    static constexpr float kEpsilon = 1e-6f;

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
    // Degrees between the two; 0 for identical or opposite quaternions.
    static float Angle(Quaternion a, Quaternion b);
    // At most maxDegreesDelta towards to (unclamped slerp; a negative delta turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    System::String* ToString() const;

    static Vector3 Internal_ToEulerRad(Quaternion rotation);
    static Quaternion Internal_FromEulerRad(Vector3 euler);
};

struct Color {
    MORVA_VALUE_TYPE("MorvaEngine", Color)
  public:
    float r, g, b, a;

    // The three-channel constructor: opaque.
    static Color Make(float r, float g, float b) { return Color{r, g, b, 1.0f}; }

    static Color get_white() { return Color{1.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_black() { return Color{0.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_red() { return Color{1.0f, 0.0f, 0.0f, 1.0f}; }
    static Color get_green() { return Color{0.0f, 1.0f, 0.0f, 1.0f}; }
    static Color get_blue() { return Color{0.0f, 0.0f, 1.0f, 1.0f}; }
    static Color get_yellow() { return Color{1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
    static Color get_cyan() { return Color{0.0f, 1.0f, 1.0f, 1.0f}; }
    static Color get_magenta() { return Color{1.0f, 0.0f, 1.0f, 1.0f}; }
    static Color get_gray() { return Color{0.5f, 0.5f, 0.5f, 1.0f}; }
    static Color get_grey() { return get_gray(); }
    static Color Lerp(Color a, Color b, float t);
    operator Vector4() const { return Vector4{r, g, b, a}; }

    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;  // the Vector4 hash of (r, g, b, a)
    System::String* ToString() const;
};

inline Color operator+(Color a, Color b) { return Color{a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
inline Color operator-(Color a, Color b) { return Color{a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
inline Color operator*(Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(Color a, float d) { return Color{a.r * d, a.g * d, a.b * d, a.a * d}; }
inline Color operator*(float d, Color a) { return Color{a.r * d, a.g * d, a.b * d, a.a * d}; }
inline Color operator/(Color a, float d) { return Color{a.r / d, a.g / d, a.b / d, a.a / d}; }

struct Matrix4x4 {
    MORVA_VALUE_TYPE("MorvaEngine", Matrix4x4)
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
    void SetTRS(Vector3 pos, Quaternion q, Vector3 s) { *this = TRS(pos, q, s); }

    // Storage order 0 to 15; any other index raises IndexOutOfRangeException ("Invalid matrix index!").
    // The two-index form is row + column * 4 with no separate bound on either.
    float get_Item(int32_t index) const;
    void set_Item(int32_t index, float value);
    float get_Item(int32_t row, int32_t column) const { return get_Item(row + column * 4); }
    void set_Item(int32_t row, int32_t column, float value) { set_Item(row + column * 4, value); }
    Vector4 GetColumn(int32_t i) const;
    Vector4 GetRow(int32_t i) const;
    void SetColumn(int32_t i, Vector4 v);
    void SetRow(int32_t i, Vector4 v);
    static Matrix4x4 get_zero() { return Matrix4x4{}; }
    static Matrix4x4 get_identity();
    static Matrix4x4 Scale(Vector3 v);
    // Divides by the projected w.
    Vector3 MultiplyPoint(Vector3 v) const;
    Vector3 MultiplyPoint3x4(Vector3 v) const;
    Vector3 MultiplyVector(Vector3 v) const;

    bool Equals(System::Object* other) const;
    int32_t GetHashCode() const;
    // Row by row, five decimals, tab separated, one line per row.
    System::String* ToString() const;
    System::String* ToString(System::String* format) const;
};

Quaternion operator*(Quaternion lhs, Quaternion rhs);
// Rotates the point; the quaternion is not normalised first.
Vector3 operator*(Quaternion rotation, Vector3 point);
Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs);
Vector4 operator*(const Matrix4x4& lhs, Vector4 v);
// Column by column, the Vector4 tolerance.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
bool operator!=(const Matrix4x4& a, const Matrix4x4& b);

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

// Gives the value types' boxes their Equals(object), GetHashCode() and ToString() (after the types
// are registered; their Bind functions list the same members as managed methods).
void RegisterValueTypeMembers();

}  // namespace MorvaEngine
