#pragma once
// Camera.ViewportToWorldPoint of several points read without an internal call a point, for the managed UI
// library's camera anchors (four sides or corners a view): each answer the one call would give, and the same
// exception for a destroyed camera.

#include <cstdint>

namespace MorvaEngine {
class Camera;
struct Vector3;

void CameraViewportToWorldPoints(Camera* camera, const Vector3* points, Vector3* out, int32_t count);

}  // namespace MorvaEngine
