/*
 * Builds, multiplies and inverts 3x3 matrices used for rotation and scale. The Set functions
 * overwrite the whole matrix and return it for chaining. The rotation builders take unit vectors
 * and do not normalise them. Inversion is delegated to the 4x4 elimination routine, so both sizes
 * share one rule for singular input.
 */
#include "Runtime/Core/Math/Matrix3x3f.h"

#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"

Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                       float m22) {
    Get(0, 0) = m00;
    Get(0, 1) = m01;
    Get(0, 2) = m02;
    Get(1, 0) = m10;
    Get(1, 1) = m11;
    Get(1, 2) = m12;
    Get(2, 0) = m20;
    Get(2, 1) = m21;
    Get(2, 2) = m22;
}

// Keeps the upper-left block; the translation column and the bottom row are dropped.
Matrix3x3f::Matrix3x3f(const Matrix4x4f& m) {
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) Get(r, c) = m.Get(r, c);
}

Matrix3x3f& Matrix3x3f::SetIdentity() {
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero() {
    for (float& v : m_Data) v = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale) {
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

// The vectors become rows, so multiplying by the matrix yields the dot products with a, b and c.
// For orthonormal vectors this is the inverse of the matrix that has them as columns.
Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    for (int i = 0; i < 3; ++i) {
        Get(0, i) = a[i];
        Get(1, i) = b[i];
        Get(2, i) = c[i];
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float radians) {
    // Rodrigues' formula. For axis (0, 0, 1) and a quarter turn, s = 1 and c = 0, which takes (1,
    // 0, 0) to (0, 1, 0).
    float s = std::sin(radians), c = std::cos(radians), t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = t * x * x + c;
    Get(0, 1) = t * x * y - s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(1, 0) = t * x * y + s * z;
    Get(1, 1) = t * y * y + c;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 0) = t * x * z - s * y;
    Get(2, 1) = t * y * z + s * x;
    Get(2, 2) = t * z * z + c;
    return *this;
}

// Builds the rotation without trigonometry; opposite vectors get a half turn about an axis
// perpendicular to `from`.
Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to) {
    double e = (double)Dot(from, to);
    // Nearly parallel vectors have a cross product close to zero, and h below would divide by its
    // squared length.
    if (e > 0.999999) return SetIdentity();
    if (e < -0.999999) {
        Vector3f left(0.0f, from.z, -from.y);
        // When `from` lies almost along x the first choice nearly vanishes, so a perpendicular in
        // the xz plane replaces it.
        if ((double)Dot(left, left) < 1e-6) left = Vector3f(-from.z, 0.0f, from.x);
        left = left / Magnitude(left);
        // With unit vectors, `up` is the axis of the half turn: the sum below keeps it and negates
        // both `from` and `left`.
        Vector3f up = Cross(left, from);
        // up*up^T - from*from^T - left*left^T
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) Get(r, c) = up[r] * up[c] - from[r] * from[c] - left[r] * left[c];
        return *this;
    }
    Vector3f v = Cross(from, to);
    float ef = (float)e;
    // For unit vectors this equals 1 / (1 + e), since the squared length of v is 1 - e * e.
    float h = (1.0f - ef) / Dot(v, v);
    float hvx = h * v.x, hvz = h * v.z, hvxy = hvx * v.y, hvxz = hvx * v.z, hvyz = hvz * v.y;
    Get(0, 0) = ef + hvx * v.x;
    Get(0, 1) = hvxy - v.z;
    Get(0, 2) = hvxz + v.y;
    Get(1, 0) = hvxy + v.z;
    Get(1, 1) = ef + h * v.y * v.y;
    Get(1, 2) = hvyz - v.x;
    Get(2, 0) = hvxz - v.y;
    Get(2, 1) = hvyz + v.x;
    Get(2, 2) = ef + hvz * v.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& rhs) {
    for (int r = 0; r < 3; ++r) {
        // Row r of the product needs just row r of the left side, so one saved row is enough. rhs
        // is read throughout and must be a separate object.
        float row[3] = {Get(r, 0), Get(r, 1), Get(r, 2)};
        for (int c = 0; c < 3; ++c)
            Get(r, c) = row[0] * rhs.Get(0, c) + row[1] * rhs.Get(1, c) + row[2] * rhs.Get(2, c);
    }
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(float s) {
    for (float& v : m_Data) v *= s;
    return *this;
}

Matrix3x3f operator*(const Matrix3x3f& lhs, const Matrix3x3f& rhs) {
    // Working on a copy also allows lhs and rhs to be the same matrix.
    Matrix3x3f out = lhs;
    out *= rhs;
    return out;
}

Matrix3x3f& Matrix3x3f::Transpose() {
    float t;
    t = Get(0, 1);
    Get(0, 1) = Get(1, 0);
    Get(1, 0) = t;
    t = Get(0, 2);
    Get(0, 2) = Get(2, 0);
    Get(2, 0) = t;
    t = Get(1, 2);
    Get(1, 2) = Get(2, 1);
    Get(2, 1) = t;
    return *this;
}

bool Matrix3x3f::Invert() {
    Matrix4x4f wide;
    wide.SetZero();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) wide.Get(r, c) = Get(r, c);
    // The 1 in the corner keeps the added dimension independent, so the upper-left block of the
    // 4x4 inverse is the 3x3 inverse.
    wide.Get(3, 3) = 1.0f;
    Matrix4x4f inverse;
    bool ok = InvertMatrix4x4Full(wide.m_Data, inverse.m_Data);
    *this = Matrix3x3f(inverse);
    return ok;
}

// Gives the matrix that carries surface normals under non-uniform scale. After a failure it is all
// zeros, which transposing does not change.
bool Matrix3x3f::InvertTranspose() {
    bool ok = Invert();
    Transpose();
    return ok;
}

float Matrix3x3f::GetDeterminant() const {
    // Expansion along the first row. A scale of (2, 3, 4) gives 24, and mirroring one axis makes
    // the result negative.
    return Get(0, 0) * (Get(1, 1) * Get(2, 2) - Get(1, 2) * Get(2, 1)) -
           Get(0, 1) * (Get(1, 0) * Get(2, 2) - Get(1, 2) * Get(2, 0)) +
           Get(0, 2) * (Get(1, 0) * Get(2, 1) - Get(1, 1) * Get(2, 0));
}
