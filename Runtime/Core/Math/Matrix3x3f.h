/*
 * Declares a 3x3 matrix that transforms column vectors, so in a product the right-hand matrix acts
 * first. Callers reach elements by row and column, by flat index or by whole column, all over the
 * same nine floats. Setters and in-place operators return the matrix for chaining, while the
 * inversions return whether they succeeded.
 */
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;

// Column-major: element (row, column) is m_Data[column * 3 + row]; column c is the image of axis c.
class Matrix3x3f {
  public:
    float m_Data[9];

    // A default matrix is usable at once as a transform that changes nothing.
    Matrix3x3f() { SetIdentity(); }
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    explicit Matrix3x3f(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    // Flat storage index, not a row: 3 is element (0, 1), the top of the second column.
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    Vector3f GetColumn(int c) const { return Vector3f(m_Data[c * 3], m_Data[c * 3 + 1], m_Data[c * 3 + 2]); }
    void SetColumn(int c, const Vector3f& v) {
        m_Data[c * 3] = v.x;
        m_Data[c * 3 + 1] = v.y;
        m_Data[c * 3 + 2] = v.z;
    }

    Vector3f MultiplyVector3(const Vector3f& v) const {
        // Sums the columns weighted by x, y and z, so (1, 0, 0) returns column 0.
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    // Multiplies by the transpose (the inverse of a rotation).
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const {
        // Takes the dot product of v with each column, which saves building the transposed matrix.
        // With scale present this is no longer the inverse.
        return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                        m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                        m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
    }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& scale);
    Matrix3x3f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // The axis must have unit length; another length would bring scale and skew into the result.
    Matrix3x3f& SetAxisAngle(const Vector3f& unitAxis, float radians);
    Matrix3x3f& SetFromToRotation(const Vector3f& unitFrom, const Vector3f& unitTo);
    Matrix3x3f& operator*=(const Matrix3x3f& rhs);
    Matrix3x3f& operator*=(float s);
    Matrix3x3f& Transpose();
    // On failure the matrix becomes all zeros and the result is false.
    bool Invert();
    bool InvertTranspose();
    float GetDeterminant() const;
};

Matrix3x3f operator*(const Matrix3x3f& lhs, const Matrix3x3f& rhs);

// Code that treats the matrix as a plain float array depends on there being no padding.
static_assert(sizeof(Matrix3x3f) == 36, "Matrix3x3f is nine packed floats");
