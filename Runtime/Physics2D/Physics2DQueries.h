#pragma once
// The 2D world's queries: segments and rays, a moving circle, points and circles, and a 3D ray
// through colliders placed at their transforms' z. Every query filters by trigger setting, layer mask
// and a depth range on the collider's z; arguments that are not numbers give no result.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"

namespace Morva {
class Collider2D;
}

namespace Morva {
struct RaycastHit2D {
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance = 0;
    float fraction = 0;
    Collider2D* collider = nullptr;
};
}  // namespace Morva

// Each writes at most maxResults hits into results and returns how many it wrote.
int Physics2DLinecast(const Vector2f& start, const Vector2f& end, int32_t layerMask, Morva::RaycastHit2D* results,
                      int maxResults, float minDepth, float maxDepth);
int Physics2DRaycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, Morva::RaycastHit2D* results,
                     int maxResults, float distance, float minDepth, float maxDepth);
void Physics2DRaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                         std::vector<Morva::RaycastHit2D>& results, float distance, float minDepth, float maxDepth);
int Physics2DCircleCast(const Vector2f& origin, float radius, const Vector2f& direction, int32_t layerMask,
                        Morva::RaycastHit2D* results, int maxResults, float distance, float minDepth, float maxDepth);
int Physics2DGetRayIntersection(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                Morva::RaycastHit2D* results, int maxResults, float distance);
Morva::Collider2D* Physics2DOverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth);
void Physics2DOverlapPointAll(const Vector2f& point, int32_t layerMask, std::vector<Morva::Collider2D*>& results,
                              float minDepth, float maxDepth);
Morva::Collider2D* Physics2DOverlapCircle(const Vector2f& center, float radius, int32_t layerMask, float minDepth,
                                          float maxDepth);
