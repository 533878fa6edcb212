/*
 * Converts vectors, quaternions and poses between engine and kit types by copying components in
 * the same x, y, z, w order, without changing axes, scale or handedness and without normalising.
 */
#pragma once
// Engine math to kit values and back (sources of this folder only).

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "platform/physics/PhysicsKit.h"

inline NxVec3 ToKit(const Vector3f& v) { return NxVec3{v.x, v.y, v.z}; }
inline NxQuat ToKit(const Quaternionf& q) { return NxQuat{q.x, q.y, q.z, q.w}; }
inline Vector3f FromKit(const NxVec3& v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf FromKit(const NxQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
inline NxPose KitPose(const Vector3f& position, const Quaternionf& rotation) {
    NxPose pose;
    pose.q = ToKit(rotation);
    pose.t = ToKit(position);
    return pose;
}
