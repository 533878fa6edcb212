#pragma once
// A transform's world position, rotation and forward direction read inline, for hot callers that read several a
// frame (a hit test reads two or three transforms): the same internal calls as Transform::get_position,
// get_rotation and get_forward, which are these same bodies, without the member's own call, its frame and the copy
// of the result through it (as much as a bound root's read itself).

#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/QuaternionRotation.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {

// Into a caller's own variables, which then stay where the internal call wrote them (the value forms' copies are
// kept on the stack across a hit test's next read).
[[gnu::always_inline]] inline void ReadWorldPosition(Transform* transform, Vector3* out) {
    ICallCell<ICall::Transform_INTERNAL_get_position>::Invoke(transform, out);
}
[[gnu::always_inline]] inline void ReadWorldRotation(Transform* transform, Quaternion* out) {
    ICallCell<ICall::Transform_INTERNAL_get_rotation>::Invoke(transform, out);
}

[[gnu::always_inline]] inline Vector3 WorldPositionOf(Transform* transform) {
    Vector3 v;
    ReadWorldPosition(transform, &v);
    return v;
}

[[gnu::always_inline]] inline Quaternion WorldRotationOf(Transform* transform) {
    Quaternion q;
    ReadWorldRotation(transform, &q);
    return q;
}

[[gnu::always_inline]] inline Vector3 WorldForwardOf(Transform* transform) {
    return RotateByQuaternion(WorldRotationOf(transform), Vector3{0.0f, 0.0f, 1.0f});
}

}  // namespace MorvaEngine
