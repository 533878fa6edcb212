/*
 * Compares the value types in two ways: the operators accept small differences, while
 * ExactlyEquals wants each component to match. Vectors and colours share one loop over their
 * floats, and quaternions are judged by their dot product. The operators suit computed results;
 * the exact form backs Equals(object).
 */
#include "scripting-api/math/ValueTypes.h"

#include <cstring>

namespace MorvaEngine {
namespace {
// Sum of squared differences in field order; the comparison below is false for NaN on both sides.
float SqrDistance(const float* a, const float* b, int n) {
    float s = 0.0f;
    for (int i = 0; i < n; ++i) {
        float d = a[i] - b[i];
        s += d * d;
    }
    return s;
}
// The limit applies to the squared distance, so it allows about 0.00001 in length. A gap of
// 0.000005 squares to 2.5e-11 and passes; 0.00002 squares to 4e-10 and does not.
bool Near(const float* a, const float* b, int n) { return SqrDistance(a, b, n) < kVectorEqualityEpsilon; }
// Not the negation of Near: when the sum is NaN, both are false, so == and != both answer false.
// Matching infinities do this too, since their difference is NaN.
bool Far(const float* a, const float* b, int n) { return SqrDistance(a, b, n) >= kVectorEqualityEpsilon; }
bool SameSingleValue(float a, float b) { return a == b || (a != a && b != b); }
}  // namespace

// Passing the address of the first component relies on the floats lying side by side in
// declaration order.
bool operator==(const Vector2& a, const Vector2& b) { return Near(&a.x, &b.x, 2); }
bool operator!=(const Vector2& a, const Vector2& b) { return Far(&a.x, &b.x, 2); }
bool operator==(const Vector3& a, const Vector3& b) { return Near(&a.x, &b.x, 3); }
bool operator!=(const Vector3& a, const Vector3& b) { return Far(&a.x, &b.x, 3); }
bool operator==(const Vector4& a, const Vector4& b) { return Near(&a.x, &b.x, 4); }
bool operator!=(const Vector4& a, const Vector4& b) { return Far(&a.x, &b.x, 4); }
bool operator==(const Color& a, const Color& b) { return Near(&a.r, &b.r, 4); }
bool operator!=(const Color& a, const Color& b) { return Far(&a.r, &b.r, 4); }

static float QuaternionDot(const Quaternion& a, const Quaternion& b) {
    return ((a.x * b.x + a.y * b.y) + a.z * b.z) + a.w * b.w;
}
// For unit quaternions the threshold allows about 0.16 degrees of rotation. The sign matters: q
// and -q have a dot of -1 and compare unequal, although Quaternion::Angle gives 0 for them.
bool operator==(const Quaternion& a, const Quaternion& b) { return QuaternionDot(a, b) > kQuaternionEqualityDot; }
bool operator!=(const Quaternion& a, const Quaternion& b) { return QuaternionDot(a, b) <= kQuaternionEqualityDot; }

bool ExactlyEquals(const Vector3& a, const Vector3& b) {
    return SameSingleValue(a.x, b.x) && SameSingleValue(a.y, b.y) && SameSingleValue(a.z, b.z);
}
bool ExactlyEquals(const Quaternion& a, const Quaternion& b) {
    return SameSingleValue(a.x, b.x) && SameSingleValue(a.y, b.y) && SameSingleValue(a.z, b.z) &&
           SameSingleValue(a.w, b.w);
}

}  // namespace MorvaEngine
