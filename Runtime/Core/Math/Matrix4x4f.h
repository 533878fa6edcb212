#pragma once

#include <cstddef>

#include "Runtime/Core/Math/Vector3f.h"

class Matrix3x3f;
struct Quaternionf;

// Column-major: element (row, column) is m_Data[column * 4 + row]. The translation of an affine
// matrix is column 3; points are column vectors multiplied from the right.
class Matrix4x4f {
  public:
    float m_Data[16];

    Matrix4x4f() { SetIdentity(); }
    explicit Matrix4x4f(const float data[16]);
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int i) { return m_Data[i]; }
    const float& operator[](int i) const { return m_Data[i]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& v) {
        m_Data[12] = v.x;
        m_Data[13] = v.y;
        m_Data[14] = v.z;
    }

    // Affine point and direction transforms (the last row is not read).
    Vector3f MultiplyPoint3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    // Full projective transform of a point; false when w is 0 (the output is then left alone).
    bool PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& out) const;

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetFromMatrix3x3(const Matrix3x3f& m);
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix4x4f& SetPositionAndBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetTR(const Vector3f& pos, const Quaternionf& rot);
    Matrix4x4f& SetTRS(const Vector3f& pos, const Quaternionf& rot, const Vector3f& scale);
    Matrix4x4f& SetTRInverse(const Vector3f& pos, const Quaternionf& rot);
    // Post-multiplications (this = this * S, this = this * T).
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& operator*=(const Matrix4x4f& rhs);
    Matrix4x4f& Transpose();

    double GetDeterminant() const;
    bool IsIdentity(float threshold = 0.00001f) const;
    // Inverse of an affine matrix; false (and out all zeros) when the 3x3 block is near singular.
    bool Invert_General3D(Matrix4x4f& out) const;
    // In-place general inverse; false (all zeros) for a singular matrix.
    bool Invert_Full();

    Matrix4x4f& SetPerspective(float fovyDegrees, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
};

Matrix4x4f operator*(const Matrix4x4f& lhs, const Matrix4x4f& rhs);
// out = lhs * rhs treating both as affine; out's last row is always (0, 0, 0, 1). out may alias neither input.
void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out);
// Full product; out may alias neither input.
void MultiplyMatrices4x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out);
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float threshold = 0.00001f);
bool InvertMatrix4x4Full(const float* in, float* out);
inline bool InvertMatrix4x4Full(const Matrix4x4f& in, Matrix4x4f& out) {
    return InvertMatrix4x4Full(in.m_Data, out.m_Data);
}

// Scale type of a transform matrix.
enum TransformScaleType { kNoScaleTransform = 0, kUniformScaleTransform = 1, kNonUniformScaleTransform = 2 };
int ComputeMatrixScaleType(const Matrix4x4f& m, float& uniformScale, float epsilon = 0.00001f);

// Packed and byte-strided array transforms; a count below 1 does nothing.
void TransformVectorArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformVectorArrayStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                                 int count);
void TransformPointArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPointArrayStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                                int count);

static_assert(sizeof(Matrix4x4f) == 64, "Matrix4x4f is sixteen packed floats");
