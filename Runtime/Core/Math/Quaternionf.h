/*
 * Defines the quaternion value type with its inline algebra, and declares the conversions that
 * need matrix definitions. Rotations are built from an axis and angle, Euler angles, a matrix or
 * directions, combined with operator*, and applied through RotateVectorByQuat or a matrix. The
 * formulas assume unit length, so code that lets products drift or blends components itself has to
 * call Normalize.
 */
#pragma once

#include <cmath>

#include "Runtime/Core/Math/Vector3f.h"

// Forward declarations are enough because matrices appear below only as references and pointers.
class Matrix3x3f;
class Matrix4x4f;

// x, y, z, w with w the scalar part; rotations are unit quaternions and no routine renormalises
// its input unless it says so.
struct Quaternionf {
    // Order and adjacency matter: GetPtr and operator[] step through the members from x, and
    // MatrixToQuaternion writes x, y and z by index.
    float x, y, z, w;

    // The default is the identity rotation, not all zeros.
    constexpr Quaternionf() : x(0.0f), y(0.0f), z(0.0f), w(1.0f) {}
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    // Index 0 to 3, with 3 being w; the range is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    void Set(float inX, float inY, float inZ, float inW) {
        x = inX;
        y = inY;
        z = inZ;
        w = inW;
    }

    constexpr Quaternionf operator+(const Quaternionf& q) const {
        return Quaternionf(x + q.x, y + q.y, z + q.z, w + q.w);
    }
    constexpr Quaternionf operator-(const Quaternionf& q) const {
        return Quaternionf(x - q.x, y - q.y, z - q.z, w - q.w);
    }
    // Gives the same rotation with opposite sign, not the inverse; use Conjugate or Inverse to
    // undo a rotation.
    constexpr Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }
    constexpr Quaternionf operator*(float s) const { return Quaternionf(x * s, y * s, z * s, w * s); }
    constexpr Quaternionf operator/(float s) const { return Quaternionf(x / s, y / s, z / s, w / s); }
    // Hamilton product: (a * b) rotates by b first, then by a.
    constexpr Quaternionf operator*(const Quaternionf& q) const {
        // Order matters: with a = (1, 0, 0, 0) and b = (0, 1, 0, 0), a * b has z = 1 while b * a
        // has z = -1.
        return Quaternionf(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                           w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z);
    }
    // Multiplies on the right, so q acts before the rotation already held.
    Quaternionf& operator*=(const Quaternionf& q) { return *this = *this * q; }
    // Compares components exactly, so q and -q differ here although they rotate alike;
    // AngularDistance treats them as equal.
    constexpr bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    constexpr bool operator!=(const Quaternionf& q) const { return !(*this == q); }

    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }
};

inline constexpr float Dot(const Quaternionf& a, const Quaternionf& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}
inline constexpr float SqrMagnitude(const Quaternionf& q) { return Dot(q, q); }
inline float Magnitude(const Quaternionf& q) { return std::sqrt(SqrMagnitude(q)); }
// Needs a non-zero quaternion, since the magnitude is not checked before dividing.
inline Quaternionf Normalize(const Quaternionf& q) { return q / Magnitude(q); }
inline constexpr Quaternionf Conjugate(const Quaternionf& q) { return Quaternionf(-q.x, -q.y, -q.z, q.w); }
// The inverse of a unit quaternion.
inline constexpr Quaternionf Inverse(const Quaternionf& q) { return Conjugate(q); }

// Half the angle is used because rotating a vector applies the quaternion twice, as in q * v *
// conjugate(q). A quarter turn about z gives s = 0.7071 and (0, 0, 0.7071, 0.7071). An axis that
// is not unit length gives a quaternion that is not unit either.
inline Quaternionf AxisAngleToQuaternion(const Vector3f& unitAxis, float radians) {
    float s = std::sin(radians * 0.5f);
    return Quaternionf(unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f));
}

// Rotates v by the unit quaternion q (the same result as QuaternionToMatrix(q) * v).
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v) {
    // Doubling first lets the nine matrix elements share their products. For a quarter turn about
    // z, zz and wz are both 1, so v = (1, 0, 0) comes out as (0, 1, 0). To rotate many vectors,
    // converting to a matrix once avoids repeating this setup.
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                    (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}

// Conversions and interpolation (Quaternionf.cpp).
void QuaternionToMatrix(const Quaternionf& q, Matrix3x3f& out);
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q);
Quaternionf EulerToQuaternion(const Vector3f& radians);
// Returns false near x = ±90 degrees, where z is set to 0 but the angles are still usable. Angles
// come out in the range 0 to 2 pi, apart from tiny negative values near zero.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f& radians);
Vector3f QuaternionToEuler(const Quaternionf& q);
bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f* m);
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* q);
// Both inputs must be unit length; FromToQuaternionSafe divides the lengths out first and returns
// identity when either is below 1e-5.
Quaternionf FromToQuaternion(const Vector3f& unitFrom, const Vector3f& unitTo);
Quaternionf FromToQuaternionSafe(const Vector3f& from, const Vector3f& to);
// t is not clamped to 0..1.
Quaternionf Slerp(const Quaternionf& q1, const Quaternionf& q2, float t);
float AngularDistance(const Quaternionf& q1, const Quaternionf& q2);

static_assert(sizeof(Quaternionf) == 16, "Quaternionf is four packed floats in serialized data");
