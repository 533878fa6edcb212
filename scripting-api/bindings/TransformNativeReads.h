#pragma once
// Transform.InverseTransformPoint of several points read without an internal call a point, for the managed UI
// library's anchors (a view's four sides into a parent's space): each answer the one call would give, and the
// same exception for a destroyed transform.

#include <cstdint>

namespace MorvaEngine {
class Transform;
struct Vector3;

// Converts `points` in place.
void TransformInverseTransformPoints(Transform* transform, Vector3* points, int32_t count);

}  // namespace MorvaEngine
