#pragma once
// A vector turned by a quaternion, the one formula behind operator*(Quaternion, Vector3) and the transform's
// direction reads, in the order the product is specified in. Inline for the hot callers: called out of line,
// passing the quaternion and the vector through registers costs as much as the product itself.

#include "scripting-api/math/ValueTypes.h"

namespace MorvaEngine {

[[gnu::always_inline]] inline Vector3 RotateByQuaternion(Quaternion q, Vector3 p) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3{(1.0f - (yy + zz)) * p.x + (xy - wz) * p.y + (xz + wy) * p.z,
                   (xy + wz) * p.x + (1.0f - (xx + zz)) * p.y + (yz - wx) * p.z,
                   (xz - wy) * p.x + (yz + wx) * p.y + (1.0f - (xx + yy)) * p.z};
}

// The inverse of a rotation as Quaternion::Inverse gives it (the conjugate, exact for unit quaternions), for hot
// callers that would otherwise pay an internal call to negate three numbers.
[[gnu::always_inline]] inline Quaternion InverseOfUnitRotation(Quaternion q) {
    return Quaternion{-q.x, -q.y, -q.z, q.w};
}

}  // namespace MorvaEngine
