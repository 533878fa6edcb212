#pragma once
// Boxes, planes, rays, spheres, triangles and frusta shared by culling, shadows, light rectangles,
// renderer bounds, particles and the scripting API. Pure single-precision functions: no state and no
// allocation except where an output list is named. A signed distance of exactly 0 counts as inside.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Vector3f.h"

class Matrix4x4f;
namespace Morva {
class Object;
}
struct Quaternionf;

namespace Morva {
// Normal and distance as four consecutive floats, so plane arrays read as four-float vectors.
struct Plane {
    Vector3f normal;
    float distance = 0.0f;

    Plane() = default;
    Plane(const Vector3f& n, float d) : normal(n), distance(d) {}
    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
};
}  // namespace Morva
static_assert(sizeof(Morva::Plane) == 16, "planes are read as four-float vectors");

namespace Morva {
struct Ray {
    Vector3f origin;
    Vector3f direction;  // need not be normalised; distances are in units of its length
};
}  // namespace Morva

struct Sphere {
    Vector3f center;
    float radius = 0.0f;
};

// --- Boxes ---
// (Corners, containment and growth by a point are members of AABB and MinMaxAABB.)
MinMaxAABB UnionMinMaxBounds(const MinMaxAABB& a, const MinMaxAABB& b);
// The nearest point of the box and its squared distance (the point itself and 0 inside or on the box).
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance);
float CalculateSqrDistance(const Vector3f& point, const AABB& box);

AABB TransformAABB(const AABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix);
AABB TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);
AABB InverseTransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation);

// --- Overlap and containment ---
bool IntersectAABBAABB(const AABB& a, const AABB& b);             // touching boxes overlap
bool IntersectAABBAABBExclusive(const AABB& a, const AABB& b);    // touching boxes do not
bool IntersectAABBSphere(const AABB& box, const Sphere& sphere);  // strict
// False when some plane has the whole box behind it; true for a count of 0 or less.
bool IntersectAABBPlaneBounds(const AABB& box, const Morva::Plane* planes, int planeCount);
bool IntersectAABBFrustum(const AABB& box, const Morva::Plane planes[6]);
// Tests the planes whose bits are set; planeCount bounds the walk so that no plane past it is read.
bool IntersectAABBPlaneMask(const AABB& box, const Morva::Plane* planes, uint32_t mask, int planeCount = 32);
bool TestPlanesAABB(const Morva::Plane* planes, int planeCount, const AABB& box);

// --- Distances, rays and segments ---
float PointDistanceOutsidePlanes(const Vector3f& point, const Morva::Plane* planes, int planeCount);
bool IntersectRayPlane(const Morva::Ray& ray, const Morva::Plane& plane, float* outDistance);
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Morva::Plane& plane, Vector3f* outPoint);
bool IntersectRayAABB(const Morva::Ray& ray, const AABB& box, float* outEntry, float* outExit);
bool IntersectRayAABB(const Morva::Ray& ray, const AABB& box, float* outEntry);
bool IntersectRayTriangle(const Morva::Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                          float* outDistance);
bool IntersectRayTriangle(const Morva::Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);

// --- Frusta, polygons, spheres ---
void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8]);
void GetFrustumSlice(const Vector3f corners[8], Vector3f out[8], float nearFraction, float farFraction);
// Clips a convex polygon; intersection points are also appended to the cap list (capCount grows).
bool ClipPolygonByPlane(int vertexCount, const Vector3f* points, const Morva::Plane& plane, int& outCount,
                        Vector3f* outPoints, uint8_t& capCount, Vector3f* capPoints);
// Polygons given as a run of points and one vertex-count byte each.
void ProjectClippedPolygonsBounds(const Vector3f* points, const uint8_t* polygonCounts, int polygonCount,
                                  const Morva::Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds);
void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                std::vector<Vector3f>& outPoints);
void CalculateFrustumSliceSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius);
// Coplanar points (no unique sphere) fall back to the bounding sphere of the points' box.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);
void GetSpotLightPyramid(const Matrix4x4f& lightMatrix, Vector3f out[5], float range, float cotanHalfSpotAngle);

// --- Delayed destruction ---
// Destroys the object at the due run of delayed calls (never at once, even with delay 0).
void DestroyObjectDelayed(Morva::Object* object, float delaySeconds);
