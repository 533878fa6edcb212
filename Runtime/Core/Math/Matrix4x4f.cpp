/*
 * Builds, combines, inverts and applies 4x4 transforms for column vectors. Storage is
 * column-major, with the translation in m_Data[12..14], and products apply the right-hand matrix
 * first. Some routines handle full projective matrices, while the 3x4 product, Invert_General3D
 * and the array transforms take the bottom row as (0, 0, 0, 1) without checking. Both inversions
 * report a singular matrix by returning false and filling the output with zeros.
 */
#include "Runtime/Core/Math/Matrix4x4f.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Quaternionf.h"

// The 16 floats are taken in storage order, column after column.
Matrix4x4f::Matrix4x4f(const float data[16]) { std::memcpy(m_Data, data, sizeof(m_Data)); }

Matrix4x4f::Matrix4x4f(const Matrix3x3f& m) { SetFromMatrix3x3(m); }

Matrix4x4f& Matrix4x4f::SetIdentity() {
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero() {
    for (float& v : m_Data) v = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& m) {
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r) Get(r, c) = m.Get(r, c);
        Get(3, c) = 0.0f;
        Get(c, 3) = 0.0f;
    }
    // Written after the loop, which clears the rest of the fourth row and column.
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale) {
    SetZero();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& t) {
    // Must precede SetPosition, as resetting afterwards would erase the translation.
    SetIdentity();
    SetPosition(t);
    return *this;
}

// The vectors become rows, so the matrix expresses a direction by its components along a, b and c,
// with no translation.
Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    SetIdentity();
    for (int i = 0; i < 3; ++i) {
        Get(0, i) = a[i];
        Get(1, i) = b[i];
        Get(2, i) = c[i];
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y,
                                            const Vector3f& z) {
    // The axes and the position are exactly the four columns. They are copied as given, so any
    // scale or skew in them is kept.
    const Vector3f* cols[4] = {&x, &y, &z, &pos};
    for (int c = 0; c < 4; ++c) {
        Get(0, c) = cols[c]->x;
        Get(1, c) = cols[c]->y;
        Get(2, c) = cols[c]->z;
        Get(3, c) = 0.0f;
    }
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& pos, const Quaternionf& rot) {
    QuaternionToMatrix(rot, *this);
    SetPosition(pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& pos, const Quaternionf& rot, const Vector3f& scale) {
    SetTR(pos, rot);
    // Scaling the columns multiplies by the scale on the right, so points are scaled, then
    // rotated, then moved. With scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0)
    // goes to (7, 0, 0).
    for (int r = 0; r < 3; ++r) {
        Get(r, 0) *= scale.x;
        Get(r, 1) *= scale.y;
        Get(r, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& pos, const Quaternionf& rot) {
    // The inverse of "rotate, then move" is "move back, then rotate back". Translate multiplies on
    // the right, so -pos acts before the conjugate, which is the inverse rotation for a unit
    // quaternion.
    QuaternionToMatrix(Conjugate(rot), *this);
    Translate(-pos);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& s) {
    // Multiplies by a scale on the right. The bottom row takes part too, so projective matrices
    // stay correct.
    for (int r = 0; r < 4; ++r) {
        Get(r, 0) *= s.x;
        Get(r, 1) *= s.y;
        Get(r, 2) *= s.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t) {
    // Multiplies by a translation on the right, so t is measured along the matrix's own axes: with
    // a scale of 2, moving by 1 shifts the result by 2.
    for (int r = 0; r < 4; ++r) Get(r, 3) += Get(r, 0) * t.x + Get(r, 1) * t.y + Get(r, 2) * t.z;
    return *this;
}

// Column j of the product is lhs's columns weighted by rhs's column j; written as four-wide
// multiply-adds so the compiler keeps whole columns in vector registers.
void MultiplyMatrices4x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out) {
    // out must not be lhs, whose columns are all read again for every output column.
    const float* a = lhs.m_Data;
    const float* b = rhs.m_Data;
    float* o = out.m_Data;
    for (int c = 0; c < 4; ++c) {
        // Loading the rhs column before writing the same column of out lets out and rhs be one
        // matrix.
        float b0 = b[c * 4 + 0], b1 = b[c * 4 + 1], b2 = b[c * 4 + 2], b3 = b[c * 4 + 3];
        for (int r = 0; r < 4; ++r) o[c * 4 + r] = a[r] * b0 + a[4 + r] * b1 + a[8 + r] * b2 + a[12 + r] * b3;
    }
}

Matrix4x4f operator*(const Matrix4x4f& lhs, const Matrix4x4f& rhs) {
    Matrix4x4f out;
    MultiplyMatrices4x4(lhs, rhs, out);
    return out;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& rhs) {
    // The copy keeps the left operand intact while the product overwrites this matrix.
    Matrix4x4f lhs(*this);
    MultiplyMatrices4x4(lhs, rhs, *this);
    return *this;
}

void MultiplyMatrices3x4(const Matrix4x4f& lhs, const Matrix4x4f& rhs, Matrix4x4f& out) {
    // Skips the arithmetic for the bottom rows, so a projection in either operand is lost. out
    // must be separate from both operands, since rows of out are written while elements are still
    // being read.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            out.Get(r, c) =
                lhs.Get(r, 0) * rhs.Get(0, c) + lhs.Get(r, 1) * rhs.Get(1, c) + lhs.Get(r, 2) * rhs.Get(2, c);
        // The implied 1 at the bottom of rhs's last column brings in lhs's own translation.
        out.Get(r, 3) = lhs.Get(r, 0) * rhs.Get(0, 3) + lhs.Get(r, 1) * rhs.Get(1, 3) + lhs.Get(r, 2) * rhs.Get(2, 3) +
                        lhs.Get(r, 3);
    }
    out.Get(3, 0) = out.Get(3, 1) = out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

Matrix4x4f& Matrix4x4f::Transpose() {
    // Visits just the pairs above the diagonal; covering the full square would swap each pair
    // twice and undo the work.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c) std::swap(Get(r, c), Get(c, r));
    return *this;
}

double Matrix4x4f::GetDeterminant() const {
    // Widened to double before multiplying, which limits the rounding error when large products
    // cancel.
    double m[4][4];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = Get(r, c);
    // Expansion by 2x2 minors of the first two rows.
    double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    // These minors come from the last two rows, and each is paired with the first-row minor of the
    // complementary columns. A scale of (2, 3, 4) leaves s0 * c5 = 6 * 4 = 24.
    double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

bool Matrix4x4f::IsIdentity(float threshold) const {
    // Relies on the default constructor producing the identity.
    Matrix4x4f identity;
    return CompareApproximately(*this, identity, threshold);
}

// The difference must be strictly below the threshold, so a threshold of 0 rejects even equal
// matrices. The negated test makes NaN count as different.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float threshold) {
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < threshold)) return false;
    return true;
}

// Gauss-Jordan elimination on the rows [in | I] with partial pivoting. The pivot search
// bubbles the largest remaining row upwards, swapping only when strictly larger.
bool InvertMatrix4x4Full(const float* in, float* out) {
    float rows[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Transposes from column-major input into rows, because elimination works on whole
            // rows.
            rows[r][c] = in[c * 4 + r];
            rows[r][4 + c] = r == c ? 1.0f : 0.0f;
        }
    }
    // Pivoting swaps these pointers rather than eight floats per row.
    float* row[4] = {rows[0], rows[1], rows[2], rows[3]};
    for (int col = 0; col < 4; ++col) {
        // Running from the bottom up leaves the largest absolute value of the column in row[col].
        // A large pivot keeps the multipliers small and limits rounding error.
        for (int r = 3; r > col; --r)
            if (std::fabs(row[r][col]) > std::fabs(row[r - 1][col])) std::swap(row[r], row[r - 1]);
        float pivot = row[col][col];
        // Reached when no remaining row has a nonzero entry in this column. The test is exact, so
        // a nearly singular matrix is still inverted, with large values.
        if (pivot == 0.0f) {
            std::memset(out, 0, sizeof(float) * 16);
            return false;
        }
        float inv = 1.0f / pivot;
        for (int c = 0; c < 8; ++c) row[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            // Rows above the pivot are cleared as well as those below, so no back substitution is
            // needed afterwards.
            if (r == col) continue;
            float f = row[r][col];
            if (f == 0.0f) continue;
            for (int c = 0; c < 8; ++c) row[r][c] -= f * row[col][c];
        }
    }
    // The left half is now the identity and the right half the inverse. Reading through row[]
    // picks up the swapped order.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[c * 4 + r] = row[r][4 + c];
    return true;
}

bool Matrix4x4f::Invert_Full() {
    Matrix4x4f source(*this);
    return InvertMatrix4x4Full(source.m_Data, m_Data);
}

// Inverts an affine matrix as the adjugate of its 3x3 block divided by the determinant, then
// derives the translation. The bottom row of the source is ignored.
bool Matrix4x4f::Invert_General3D(Matrix4x4f& out) const {
    const float m00 = Get(0, 0), m01 = Get(0, 1), m02 = Get(0, 2);
    const float m10 = Get(1, 0), m11 = Get(1, 1), m12 = Get(1, 2);
    const float m20 = Get(2, 0), m21 = Get(2, 1), m22 = Get(2, 2);
    // Positive and negative triple products summed apart, which keeps the cancellation in one place.
    float pos = 0.0f, neg = 0.0f, t;
    t = m00 * m11 * m22;
    (t >= 0.0f ? pos : neg) += t;
    t = m10 * m21 * m02;
    (t >= 0.0f ? pos : neg) += t;
    t = m20 * m01 * m12;
    (t >= 0.0f ? pos : neg) += t;
    t = -m20 * m11 * m02;
    (t >= 0.0f ? pos : neg) += t;
    t = -m10 * m01 * m22;
    (t >= 0.0f ? pos : neg) += t;
    t = -m00 * m21 * m12;
    (t >= 0.0f ? pos : neg) += t;
    float det = pos + neg;
    // Squaring covers both signs and rejects determinants smaller than about 3.2e-13 in magnitude.
    // A uniform scale of 0.0001 (determinant 1e-12) passes, while 0.00005 (1.25e-13) fails.
    if ((double)det * (double)det < 1e-25) {
        std::memset(out.m_Data, 0, sizeof(out.m_Data));
        return false;
    }
    float inv = 1.0f / det;
    // Element (r, c) takes the cofactor of (c, r); this swap of indices is the transpose in the
    // adjugate.
    out.Get(0, 0) = (m11 * m22 - m21 * m12) * inv;
    out.Get(1, 0) = -(m10 * m22 - m20 * m12) * inv;
    out.Get(2, 0) = (m10 * m21 - m20 * m11) * inv;
    out.Get(0, 1) = -(m01 * m22 - m21 * m02) * inv;
    out.Get(1, 1) = (m00 * m22 - m20 * m02) * inv;
    out.Get(2, 1) = -(m00 * m21 - m20 * m01) * inv;
    out.Get(0, 2) = (m01 * m12 - m11 * m02) * inv;
    out.Get(1, 2) = -(m00 * m12 - m10 * m02) * inv;
    out.Get(2, 2) = (m00 * m11 - m10 * m01) * inv;
    // The translation is read before column 3 of out is written, so out may be this matrix itself.
    const float tx = Get(0, 3), ty = Get(1, 3), tz = Get(2, 3);
    // Undoing "scale by 2, then move by 6" means halving and then moving by -3, hence the negated,
    // transformed translation.
    for (int r = 0; r < 3; ++r) out.Get(r, 3) = -(out.Get(r, 0) * tx + out.Get(r, 1) * ty + out.Get(r, 2) * tz);
    out.Get(3, 0) = out.Get(3, 1) = out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
    return true;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& out) const {
    float w = m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15];
    // No projected point exists here, and out is left unchanged. Negative w is still divided, so
    // points behind a perspective camera also return true.
    if (w == 0.0f) return false;
    Vector3f p(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
               m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
               m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    out = p / w;
    return true;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar) {
    // fovy is the full vertical angle in degrees; this takes half of it in radians. For 90
    // degrees, half is pi / 4 and f is 1.
    float half = fovy * 0.5f / 360.0f * 2.0f * 3.14159265358979323846f;
    float f = std::cos(half) / std::sin(half);
    SetZero();
    Get(0, 0) = f / aspect;
    Get(1, 1) = f;
    // The camera looks down -z. After the division by w = -z, depth runs from -1 at zNear to 1 at
    // zFar: planes 1 and 3 give the terms -2 and -3, so z = -3 yields 3 / 3 = 1.
    Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar) {
    SetZero();
    // One cotangent serves both axes, which corresponds to an aspect of 1.
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / (zNear - zFar);
    Get(2, 3) = 2.0f * zNear * zFar / (zNear - zFar);
    Get(3, 2) = -1.0f;
    return *this;
}

// Takes top before bottom, whereas SetOrtho takes bottom before top; swapping them flips the image
// vertically.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar) {
    SetZero();
    Get(0, 0) = 2.0f * zNear / (right - left);
    // The off-centre shift sits in the z column so that it survives the later division by -z. It
    // is 0 when left equals -right.
    Get(0, 2) = (right + left) / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -(2.0f * zFar * zNear) / (zFar - zNear);
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar) {
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    // w stays 1 here, so the shift belongs in the translation column. For left 0 and right 10, x =
    // 10 maps to 2 - 1 = 1 and x = 0 to -1.
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

// Classifies by the lengths of the three axes alone, so mirroring and skew go undetected.
// uniformScale differs from 1 just when the uniform type is returned.
int ComputeMatrixScaleType(const Matrix4x4f& m, float& uniformScale, float epsilon) {
    float l0 = Magnitude(m.GetAxisX()), l1 = Magnitude(m.GetAxisY()), l2 = Magnitude(m.GetAxisZ());
    float minLen = std::fmin(l0, std::fmin(l1, l2));
    float maxLen = std::fmax(l0, std::fmax(l1, l2));
    uniformScale = 1.0f;
    double eps = epsilon;
    if ((double)minLen >= 1.0 - eps && (double)maxLen <= 1.0 + eps) return kNoScaleTransform;
    // A collapsed axis must be caught before the division by minLen.
    if (minLen == 0.0f) return kNonUniformScaleTransform;
    // Compares the ratio, so the tolerance is relative to size: lengths 2, 2 and 2 give ratio 1
    // and uniformScale 2.
    if ((double)(maxLen / minLen) < 1.0 + eps) {
        uniformScale = minLen;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform;
}

namespace {
// A by-value copy of the top three rows, so writes to the output array cannot alter the elements
// during a loop.
struct Block3x4 {
    float m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23;
    explicit Block3x4(const Matrix4x4f& m)
        : m00(m.Get(0, 0)),
          m01(m.Get(0, 1)),
          m02(m.Get(0, 2)),
          m03(m.Get(0, 3)),
          m10(m.Get(1, 0)),
          m11(m.Get(1, 1)),
          m12(m.Get(1, 2)),
          m13(m.Get(1, 3)),
          m20(m.Get(2, 0)),
          m21(m.Get(2, 1)),
          m22(m.Get(2, 2)),
          m23(m.Get(2, 3)) {}
    // kPoint is fixed at compile time: points receive the translation, and directions do not.
    template <bool kPoint>
    void Apply(const float* in, float* out) const {
        float x = in[0], y = in[1], z = in[2];
        out[0] = m00 * x + m01 * y + m02 * z + (kPoint ? m03 : 0.0f);
        out[1] = m10 * x + m11 * y + m12 * z + (kPoint ? m13 : 0.0f);
        out[2] = m20 * x + m21 * y + m22 * z + (kPoint ? m23 : 0.0f);
    }
};

// Strides are in bytes, and the data between elements is left untouched. A count of zero or less
// does nothing.
template <bool kPoint>
void TransformStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride, int count) {
    const Block3x4 b(m);
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride) {
        float v[3], r[3];
        // Copying through memcpy avoids any alignment demand on the buffers. Since the element is
        // read in full before the result is written, transforming in place with equal strides
        // works.
        std::memcpy(v, src, sizeof(v));
        b.Apply<kPoint>(v, r);
        std::memcpy(dst, r, sizeof(r));
    }
}
}  // namespace

// Transforms directions, ignoring the translation. Lengths change with the matrix's scale, and
// nothing is normalised.
void TransformVectorArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count) {
    const Block3x4 b(m);
    for (int i = 0; i < count; ++i) {
        // Taken by value so that in and out may be the same array.
        const Vector3f v = in[i];
        out[i] = Vector3f(b.m00 * v.x + b.m01 * v.y + b.m02 * v.z, b.m10 * v.x + b.m11 * v.y + b.m12 * v.z,
                          b.m20 * v.x + b.m21 * v.y + b.m22 * v.z);
    }
}

void TransformVectorArrayStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                                 int count) {
    TransformStrided<false>(m, in, inStride, out, outStride, count);
}

// Adds the translation but performs no division by w, so a projection needs
// PerspectiveMultiplyPoint3 instead.
void TransformPointArray(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count) {
    const Block3x4 b(m);
    for (int i = 0; i < count; ++i) {
        const Vector3f v = in[i];
        out[i] =
            Vector3f(b.m00 * v.x + b.m01 * v.y + b.m02 * v.z + b.m03, b.m10 * v.x + b.m11 * v.y + b.m12 * v.z + b.m13,
                     b.m20 * v.x + b.m21 * v.y + b.m22 * v.z + b.m23);
    }
}

void TransformPointArrayStrided(const Matrix4x4f& m, const void* in, size_t inStride, void* out, size_t outStride,
                                int count) {
    // The true argument turns on the translation, which is the one difference from the strided
    // vector version.
    TransformStrided<true>(m, in, inStride, out, outStride, count);
}
