// The managed arithmetic of quaternions and matrices, in single precision in the order the
// results are specified in (game code compares them exactly).
#include <cmath>

#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "scripting-api/math/QuaternionRotation.h"
#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

// For unit quaternions the dot product is the cosine of half the angle between the rotations,
// hence the doubling. Identity against a 90 degree turn gives a dot of 0.7071, an arc cosine of
// 0.7854, and 1.5708 * 57.29578 = 90. The absolute value makes q and -q, which are the same
// rotation, count as equal.
float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::fabs(Dot(a, b));
    // Written as a negated test so that it catches NaN as well as a dot that rounding pushed above
    // 1, where acos would return NaN. Both cases end as an angle of 0.
    if (!(d < 1.0f)) d = 1.0f;
    float half = std::acos(d);
    return (half + half) * 57.29578f;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    // Guards the division below. Angle also gives 0 when the dot product is NaN, so that case
    // returns the target too.
    if (angle == 0.0f) return to;
    float t = maxDegreesDelta / angle;
    // Only the upper end is limited. With 90 degrees between the two, a delta of 30 gives t =
    // 0.333, and a delta of 120 gives 1.333, which is cut to 1 and stops at the target.
    if (t > 1.0f) t = 1.0f;
    return UnclampedSlerp(from, to, t);
}

Quaternion operator*(Quaternion l, Quaternion r) {
    // The product applies r first and then l, so swapping the operands gives a different rotation.
    // The brackets fix the rounding order and must not be regrouped.
    return Quaternion{
        ((l.w * r.x + l.x * r.w) + l.y * r.z) - l.z * r.y, ((l.w * r.y + l.y * r.w) + l.z * r.x) - l.x * r.z,
        ((l.w * r.z + l.z * r.w) + l.x * r.y) - l.y * r.x, ((l.w * r.w - l.x * r.x) - l.y * r.y) - l.z * r.z};
}

Vector3 operator*(Quaternion q, Vector3 p) { return RotateByQuaternion(q, p); }

float Matrix4x4::get_Item(int32_t index) const {
    if (index < 0 || index >= 16) managed::ThrowNew<System::IndexOutOfRangeException>("Invalid matrix index!");
    return m[index];
}
void Matrix4x4::set_Item(int32_t index, float value) {
    if (index < 0 || index >= 16) managed::ThrowNew<System::IndexOutOfRangeException>("Invalid matrix index!");
    m[index] = value;
}
Vector4 Matrix4x4::GetColumn(int32_t i) const {
    return Vector4{get_Item(0, i), get_Item(1, i), get_Item(2, i), get_Item(3, i)};
}
Vector4 Matrix4x4::GetRow(int32_t i) const {
    return Vector4{get_Item(i, 0), get_Item(i, 1), get_Item(i, 2), get_Item(i, 3)};
}
void Matrix4x4::SetColumn(int32_t i, Vector4 v) {
    // A column outside 0 to 3 already fails on this first write (column 4 gives index 16), so the
    // matrix stays unchanged.
    set_Item(0, i, v.x);
    set_Item(1, i, v.y);
    set_Item(2, i, v.z);
    set_Item(3, i, v.w);
}
void Matrix4x4::SetRow(int32_t i, Vector4 v) {
    set_Item(i, 0, v.x);
    set_Item(i, 1, v.y);
    set_Item(i, 2, v.z);
    set_Item(i, 3, v.w);
}
Matrix4x4 Matrix4x4::get_identity() {
    Matrix4x4 r{};
    // The diagonal element i sits at i + i * 4, which gives 0, 5, 10 and 15.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}
Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r{};
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    r.m[15] = 1.0f;
    return r;
}
// Element (row, column) of the column-major storage.
#define M(r, c) m[(r) + (c)*4]
Vector3 Matrix4x4::MultiplyPoint(Vector3 v) const {
    Vector3 p{((M(0, 0) * v.x + M(0, 1) * v.y) + M(0, 2) * v.z) + M(0, 3),
              ((M(1, 0) * v.x + M(1, 1) * v.y) + M(1, 2) * v.z) + M(1, 3),
              ((M(2, 0) * v.x + M(2, 1) * v.y) + M(2, 2) * v.z) + M(2, 3)};
    float w = ((M(3, 0) * v.x + M(3, 1) * v.y) + M(3, 2) * v.z) + M(3, 3);
    // One reciprocal is multiplied in three times; three separate divisions could round
    // differently. A w of zero is not checked and yields infinities or NaN.
    float k = 1.0f / w;
    return Vector3{p.x * k, p.y * k, p.z * k};
}
// Ignores the bottom row, so it agrees with MultiplyPoint only where that row is 0, 0, 0, 1, as in
// plain move, turn and scale matrices.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 v) const {
    return Vector3{((M(0, 0) * v.x + M(0, 1) * v.y) + M(0, 2) * v.z) + M(0, 3),
                   ((M(1, 0) * v.x + M(1, 1) * v.y) + M(1, 2) * v.z) + M(1, 3),
                   ((M(2, 0) * v.x + M(2, 1) * v.y) + M(2, 2) * v.z) + M(2, 3)};
}
// Leaves out column 3, so a translation does not affect the result, but scale still does.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return Vector3{(M(0, 0) * v.x + M(0, 1) * v.y) + M(0, 2) * v.z, (M(1, 0) * v.x + M(1, 1) * v.y) + M(1, 2) * v.z,
                   (M(2, 0) * v.x + M(2, 1) * v.y) + M(2, 2) * v.z};
}
#undef M

Matrix4x4 operator*(const Matrix4x4& lhs, const Matrix4x4& rhs) {
    Matrix4x4 r{};
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            // Row of lhs times column of rhs. Element (1, 2) goes to index 9 and combines lhs 1,
            // 5, 9, 13 with rhs 8, 9, 10, 11. Applied to a vector, rhs acts first.
            r.m[row + c * 4] = lhs.m[row] * rhs.m[c * 4] + lhs.m[row + 4] * rhs.m[1 + c * 4] +
                               lhs.m[row + 8] * rhs.m[2 + c * 4] + lhs.m[row + 12] * rhs.m[3 + c * 4];
        }
    }
    return r;
}
Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    const float* m = a.m;
    return Vector4{
        m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
        m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 4; ++i) {
        // The tolerance applies to each column alone, so small differences in separate columns do
        // not add up.
        if (!(a.GetColumn(i) == b.GetColumn(i))) return false;
    }
    return true;
}
// As a plain negation this is true for a matrix holding NaN, unlike the Vector4 operator, which is
// false there.
bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

}  // namespace MorvaEngine
