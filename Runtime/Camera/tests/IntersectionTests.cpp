/*
 * Exercises the geometric queries used for culling and picking: boxes, spheres, planes, rays,
 * triangles, polygon clipping and frustum corners. Each test builds small shapes whose answers can
 * be worked out by hand, and many sit exactly on a boundary, because whether touching counts as a
 * hit differs between the functions. Planes keep the side where dot(normal, point) + d is zero or
 * more, a convention the plane, clipping and distance tests share. The tests hold no common state,
 * so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"

namespace {

// The kept side is x >= -d: FacingX(-2.5f) keeps x >= 2.5 and FacingX(10) keeps x >= -10.
Morva::Plane FacingX(float d) { return Morva::Plane(Vector3f(1, 0, 0), d); }

// Boxes are given as centre and extent, so a ends at x = 1 where b begins. The inclusive test
// accepts the shared face and the exclusive one refuses it; moving b's centre to 2.01 opens a gap
// of 0.01 that both must see as apart.
TEST(IntersectionBoxes, TouchingBoxesOverlapOnlyInclusively) {
    const AABB a(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    const AABB b(Vector3f(2, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBAABB(a, b));
    EXPECT_FALSE(IntersectAABBAABBExclusive(a, b));
    EXPECT_FALSE(IntersectAABBAABB(a, AABB(Vector3f(2.01f, 0, 0), Vector3f(1, 1, 1))));
}

// The nearest box point is (1, 0, 0), 2 away from the sphere's centre. A radius equal to that
// distance is not an overlap, unlike the inclusive box test.
TEST(IntersectionBoxes, SphereJustTouchingDoesNotOverlap) {
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectAABBSphere(box, Sphere{Vector3f(3, 0, 0), 2.0f}));
    EXPECT_TRUE(IntersectAABBSphere(box, Sphere{Vector3f(3, 0, 0), 2.001f}));
}

TEST(IntersectionBoxes, PointOnFaceIsContainedAtDistanceZero) {
    const AABB box(Vector3f(1, 1, 1), Vector3f(1, 1, 1));
    const Vector3f onFace(2, 1.5f, 0.5f);
    EXPECT_TRUE(box.Contains(onFace));
    EXPECT_EQ(CalculateSqrDistance(onFace, box), 0.0f);
    Vector3f closest;
    // Starts at an impossible value so that the expected 0 must have been written by the call.
    float sqr = -1;
    ClosestPointOnAABB(onFace, box, closest, sqr);
    EXPECT_EQ(closest, onFace);
    EXPECT_EQ(sqr, 0.0f);
    // Only x is outside: 4 is clamped to the face at 2, and the result is the squared distance, 2
    // * 2 = 4.
    ClosestPointOnAABB(Vector3f(4, 1, 1), box, closest, sqr);
    EXPECT_EQ(closest, Vector3f(2, 1, 1));
    EXPECT_FLOAT_EQ(sqr, 4.0f);
}

TEST(IntersectionBoxes, EncapsulateAndCornerOrders) {
    AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // The x range grows from [-1, 1] to [-1, 3], which moves the centre to 1 and the extent to 2.
    box.Encapsulate(Vector3f(3, 0, 0));
    EXPECT_EQ(box, AABB(Vector3f(1, 0, 0), Vector3f(2, 1, 1)));
    Vector3f corners[8];
    box.GetVertices(corners);
    EXPECT_EQ(corners[0], box.GetMin());
    EXPECT_EQ(corners[7], box.GetMax());
    EXPECT_EQ(corners[1], Vector3f(3, -1, -1));
    MinMaxAABB mm(Vector3f(0, 0, 0), Vector3f(1, 2, 3));
    // The two box types number their corners differently. AABB ends at the maximum corner, while
    // MinMaxAABB goes round each z face in a ring, so corner 7 is (0, 2, 3) and not the maximum.
    // Code that indexes corners must know which type produced them.
    mm.GetVertices(corners);
    EXPECT_EQ(corners[2], Vector3f(1, 2, 0));
    EXPECT_EQ(corners[7], Vector3f(0, 2, 3));
}

TEST(IntersectionBoxes, UnionIgnoresEmptyBoxes) {
    const MinMaxAABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    // A default MinMaxAABB is empty and must act as the neutral element, leaving the other box
    // unchanged; two empty boxes stay empty rather than turning into a box at the origin.
    const MinMaxAABB u = UnionMinMaxBounds(MinMaxAABB(), box);
    EXPECT_EQ(u.m_Min, box.m_Min);
    EXPECT_EQ(u.m_Max, box.m_Max);
    EXPECT_TRUE(UnionMinMaxBounds(MinMaxAABB(), MinMaxAABB()).IsEmpty());
    const MinMaxAABB grown = UnionMinMaxBounds(box, MinMaxAABB(Vector3f(-1, 0, 0), Vector3f(0, 5, 0)));
    EXPECT_EQ(grown.m_Min, Vector3f(-1, 0, 0));
    EXPECT_EQ(grown.m_Max, Vector3f(1, 5, 1));
}

TEST(IntersectionBoxes, TransformsAgreeForRotations) {
    Quaternionf q = AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.7f);
    Matrix4x4f m;
    // The scale is 1 because TransformAABBByRotation takes only a position and a rotation; with
    // any other scale the three results could not agree.
    m.SetTRS(Vector3f(1, 2, 3), q, Vector3f(1, 1, 1));
    const AABB box(Vector3f(0.5f, 0, 0), Vector3f(1, 2, 3));
    const AABB a = TransformAABB(box, m);
    const AABB b = TransformAABBByCorners(box, m);
    const AABB c = TransformAABBByRotation(box, Vector3f(1, 2, 3), q);
    for (const AABB* other : {&b, &c}) {
        EXPECT_NEAR(a.m_Center.x, other->m_Center.x, 1e-5f);
        EXPECT_NEAR(a.m_Center.y, other->m_Center.y, 1e-5f);
        EXPECT_NEAR(a.m_Extent.x, other->m_Extent.x, 1e-5f);
        EXPECT_NEAR(a.m_Extent.y, other->m_Extent.y, 1e-5f);
        EXPECT_NEAR(a.m_Extent.z, other->m_Extent.z, 1e-5f);
    }
    // The extent is zero, so this checks only that the centre returns to its local position (0.5,
    // 0, 0), undoing both rotation and translation.
    const AABB back = InverseTransformAABBByRotation(AABB(c.m_Center, Vector3f(0, 0, 0)), Vector3f(1, 2, 3), q);
    EXPECT_NEAR(back.m_Center.x, 0.5f, 1e-5f);
    EXPECT_NEAR(back.m_Center.y, 0.0f, 1e-5f);
}

TEST(IntersectionPlanes, PlaneCountsAndBoxOnPlane) {
    // Box spanning x in [0, 2]: on the plane x >= 0 exactly, and behind x >= 2.5.
    const AABB box(Vector3f(1, 0, 0), Vector3f(1, 1, 1));
    // The sixth plane is the only one that rejects: the box's furthest point, x = 2, is still 0.5
    // behind x >= 2.5. The count alone therefore flips the answer between 5 and 6, and a count of
    // 0 accepts everything.
    Morva::Plane planes[6] = {FacingX(0), FacingX(0), FacingX(0), FacingX(0), FacingX(0), FacingX(-2.5f)};
    EXPECT_TRUE(IntersectAABBPlaneBounds(box, planes, 5));
    EXPECT_FALSE(IntersectAABBPlaneBounds(box, planes, 6));
    EXPECT_FALSE(IntersectAABBFrustum(box, planes));
    EXPECT_TRUE(TestPlanesAABB(planes, 5, box));
    EXPECT_FALSE(TestPlanesAABB(planes, 6, box));
    EXPECT_TRUE(TestPlanesAABB(planes, 0, box));
    EXPECT_TRUE(IntersectAABBPlaneBounds(box, planes, 0));
    // The box's far vertex lies exactly on the plane x <= 0 (normal -x): inside.
    const Morva::Plane touching(Vector3f(-1, 0, 0), 0.0f);
    const AABB leftBox(Vector3f(-1, 0, 0), Vector3f(1, 1, 1));
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)), &touching, 1));
    EXPECT_TRUE(IntersectAABBPlaneBounds(leftBox, &touching, 1));
    // Mask: only plane 5 rejects.
    EXPECT_TRUE(IntersectAABBPlaneMask(box, planes, 0x1F, 6));
    // Bit i of the mask enables plane i: 0x1F tests planes 0 to 4, 0x20 only plane 5.
    EXPECT_FALSE(IntersectAABBPlaneMask(box, planes, 0x20, 6));
}

// Forty planes are more than a 32-bit mask could number. The rejecting plane is last, so the first
// call fails only if the loop really reaches index 39, and the second passes because it stops just
// before it.
TEST(IntersectionPlanes, ManyPlanesUseABoundedLoop) {
    std::vector<Morva::Plane> planes(40, FacingX(10));
    planes[39] = FacingX(-100);  // rejects everything near the origin
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_FALSE(TestPlanesAABB(planes.data(), 40, box));
    EXPECT_TRUE(TestPlanesAABB(planes.data(), 39, box));
}

TEST(IntersectionPlanes, DistanceOutsidePlanesTakesTheClosestViolation) {
    const Morva::Plane planes[3] = {FacingX(0), Morva::Plane(Vector3f(0, 1, 0), 0),
                                    Morva::Plane(Vector3f(0, 0, 1), 10)};
    // The point is 1 behind the first plane, 3 behind the second and 10 inside the third. The
    // smallest violation is returned, not the largest and not the distance to the corner; inside
    // all planes, or with no planes, the result is 0.
    EXPECT_FLOAT_EQ(PointDistanceOutsidePlanes(Vector3f(-1, -3, 0), planes, 3), 1.0f);
    EXPECT_EQ(PointDistanceOutsidePlanes(Vector3f(1, 1, 1), planes, 3), 0.0f);
    EXPECT_EQ(PointDistanceOutsidePlanes(Vector3f(-1, -1, -1), planes, 0), 0.0f);
}

TEST(IntersectionRays, PlaneRayAndSegmentCases) {
    float t = 123.0f;
    const Morva::Plane plane(Vector3f(0, 0, 1), -5);  // z = 5
    EXPECT_FALSE(IntersectRayPlane(Morva::Ray{Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, plane, &t));
    // A parallel ray leaves the output untouched, whereas the hit behind the origin further down
    // returns false yet still writes -5. Callers must go by the return value, not by t.
    EXPECT_EQ(t, 123.0f);
    // The direction is not normalised: t counts direction lengths, so a plane 5 away is reached at
    // 5 / 2 = 2.5.
    EXPECT_TRUE(IntersectRayPlane(Morva::Ray{Vector3f(0, 0, 0), Vector3f(0, 0, 2)}, plane, &t));
    EXPECT_FLOAT_EQ(t, 2.5f);
    EXPECT_FALSE(IntersectRayPlane(Morva::Ray{Vector3f(0, 0, 0), Vector3f(0, 0, -1)}, plane, &t));
    EXPECT_FLOAT_EQ(t, -5.0f);
    Vector3f hit;
    EXPECT_TRUE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 0, 10), plane, &hit));
    EXPECT_EQ(hit, Vector3f(0, 0, 5));
    EXPECT_FALSE(IntersectSegmentPlane(Vector3f(0, 0, 0), Vector3f(0, 0, 4), plane, &hit));
}

TEST(IntersectionRays, RayFromInsideBoxHasNegativeEntry) {
    const AABB box(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    float t0 = 0, t1 = 0;
    // The x slab gives [-1, 1], y gives [-2, 2] and z gives [-4, 4]. The largest entry and the
    // smallest exit are -1 and 1, so a negative entry means the origin is already inside.
    ASSERT_TRUE(IntersectRayAABB(Morva::Ray{Vector3f(0, 0, 0), Vector3f(1, 0.5f, 0.25f)}, box, &t0, &t1));
    EXPECT_FLOAT_EQ(t0, -1.0f);
    EXPECT_FLOAT_EQ(t1, 1.0f);
    ASSERT_TRUE(IntersectRayAABB(Morva::Ray{Vector3f(-5, 0.1f, 0.1f), Vector3f(1, 0.01f, 0.01f)}, box, &t0));
    EXPECT_NEAR(t0, 4.0f, 1e-5f);
    EXPECT_FALSE(IntersectRayAABB(Morva::Ray{Vector3f(-5, 3, 0.1f), Vector3f(1, 0.01f, 0.01f)}, box, &t0));
    // Here the whole box lies behind the origin, which is a miss even though the line through the
    // ray crosses it.
    EXPECT_FALSE(IntersectRayAABB(Morva::Ray{Vector3f(5, 0.1f, 0.1f), Vector3f(1, 0.01f, 0.01f)}, box, &t0));
}

TEST(IntersectionRays, TriangleHitsIncludingDistanceZero) {
    const Vector3f a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    float t = -1;
    // The origin lies in the triangle's plane; distance 0 counts as a hit.
    EXPECT_TRUE(IntersectRayTriangle(Morva::Ray{Vector3f(0.2f, 0.2f, 0), Vector3f(0, 0, 1)}, a, b, c, &t));
    EXPECT_EQ(t, 0.0f);
    EXPECT_TRUE(IntersectRayTriangle(Morva::Ray{Vector3f(0.2f, 0.2f, -3), Vector3f(0, 0, 1)}, a, b, c, &t));
    EXPECT_FLOAT_EQ(t, 3.0f);
    // The misses, in order: the triangle is behind the ray, the point is past the long edge (0.8 +
    // 0.8 > 1), and the ray runs parallel to the triangle. The distance output is optional.
    EXPECT_FALSE(IntersectRayTriangle(Morva::Ray{Vector3f(0.2f, 0.2f, 3), Vector3f(0, 0, 1)}, a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Morva::Ray{Vector3f(0.8f, 0.8f, -3), Vector3f(0, 0, 1)}, a, b, c));
    EXPECT_FALSE(IntersectRayTriangle(Morva::Ray{Vector3f(0.2f, 0.2f, -3), Vector3f(1, 0, 0)}, a, b, c));
    EXPECT_FLOAT_EQ(TriangleArea(a, b, c), 0.5f);
}

TEST(IntersectionPolygons, ClippingCases) {
    const Morva::Plane plane(Vector3f(1, 0, 0), 0);  // keeps x >= 0
    Vector3f out[8], caps[8];
    int count = -1;
    uint8_t capCount = 0;
    const Vector3f two[2] = {{-1, 0, 0}, {1, 0, 0}};
    // Two points make no polygon: the call fails and must still set the count to 0.
    EXPECT_FALSE(ClipPolygonByPlane(2, two, plane, count, out, capCount, caps));
    EXPECT_EQ(count, 0);
    // A square straddling the plane: two inside corners, two intersection points (also caps).
    const Vector3f square[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    ASSERT_TRUE(ClipPolygonByPlane(4, square, plane, count, out, capCount, caps));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(capCount, 2);
    // Caps come in edge order: the bottom edge crosses first at y = -1, then the top edge at y =
    // 1.
    EXPECT_EQ(caps[0], Vector3f(0, -1, 0));
    EXPECT_EQ(caps[1], Vector3f(0, 1, 0));
    // A corner cut off: five points.
    const Morva::Plane diagonal(Normalize(Vector3f(-1, -1, 0)), 1.0f);
    // Cleared so that the expected 2 cannot include the square's caps. The plane keeps x + y <=
    // 1.414, which drops only (1, 1): three corners and two crossings make five.
    capCount = 0;
    ASSERT_TRUE(ClipPolygonByPlane(4, square, diagonal, count, out, capCount, caps));
    EXPECT_EQ(count, 5);
    EXPECT_EQ(capCount, 2);
}

TEST(IntersectionFrusta, FrustumCornersFromInversePerspective) {
    Matrix4x4f projection;
    // With a 90 degree field of view and aspect 1, the half width equals the distance: 1 at the
    // near plane and 10 at the far one.
    projection.SetPerspective(90.0f, 1.0f, 1.0f, 10.0f);
    Matrix4x4f inverse = projection;
    ASSERT_TRUE(inverse.Invert_Full());
    Vector3f corners[8];
    GetFrustumPoints(inverse, corners);
    // View space looks down -z: the near ring at z = -1, the far ring at z = -10, ring order.
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].z, -1.0f, 1e-4f);
        EXPECT_NEAR(corners[i + 4].z, -10.0f, 1e-3f);
    }
    EXPECT_NEAR(corners[0].x, -1.0f, 1e-4f);
    EXPECT_NEAR(corners[0].y, -1.0f, 1e-4f);
    EXPECT_NEAR(corners[2].x, 1.0f, 1e-4f);
    EXPECT_NEAR(corners[2].y, 1.0f, 1e-4f);
    EXPECT_NEAR(corners[7].x, -10.0f, 1e-3f);
    EXPECT_NEAR(corners[7].y, 10.0f, 1e-3f);
    Vector3f slice[8];
    // The slice from 0 to 1 is the whole frustum and must reproduce the corners exactly, without
    // rounding.
    GetFrustumSlice(corners, slice, 0.0f, 1.0f);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(slice[i], corners[i]);
}

TEST(IntersectionFrusta, CircumsphereAndCoplanarFallback) {
    const Vector3f tetra[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vector3f center;
    float radius = 0;
    CalculateCircumsphere(tetra, center, radius);
    EXPECT_NEAR(center.x, 0.0f, 1e-5f);
    EXPECT_NEAR(center.y, 0.0f, 1e-5f);
    EXPECT_NEAR(center.z, 0.0f, 1e-5f);
    EXPECT_NEAR(radius, 1.0f, 1e-5f);
    // Coplanar: the sphere about the points' box still holds every point.
    const Vector3f flat[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    CalculateCircumsphere(flat, center, radius);
    // Four coplanar points do not determine a sphere, so solving for one would divide by zero; the
    // finite check catches that.
    EXPECT_TRUE(std::isfinite(radius));
    for (const Vector3f& p : flat) EXPECT_LE(Magnitude(p - center), radius + 1e-5f);
}

TEST(IntersectionFrusta, ExtrudedClipStaysInsideTheBox) {
    Matrix4x4f projection;
    // The view volume spans x and y in [-1, 1], wider than the box's 0.5, so the side faces have
    // to clip it, while its z range of -0.5 to -4 lies well within the box.
    projection.SetOrtho(-1, 1, -1, 1, 0.5f, 4.0f);
    Matrix4x4f inverse = projection;
    ASSERT_TRUE(inverse.Invert_Full());
    Vector3f corners[8];
    GetFrustumPoints(inverse, corners);
    const MinMaxAABB box(Vector3f(-0.5f, -0.5f, -10), Vector3f(0.5f, 0.5f, 10));
    std::vector<Vector3f> points;
    ClipFrustumByBoxAndExtrude(corners, Vector3f(0, 0, -1), box, points);
    ASSERT_FALSE(points.empty());
    for (const Vector3f& p : points) {
        EXPECT_GE(p.x, -0.5f - 1e-4f);
        EXPECT_LE(p.x, 0.5f + 1e-4f);
        EXPECT_GE(p.z, -10.0f - 1e-3f);
        EXPECT_LE(p.z, 10.0f + 1e-3f);
    }
    // Every clipped point is followed by its extrusion to the box's face towards the light (+z).
    EXPECT_NEAR(points[1].z, 10.0f, 1e-3f);
}

}  // namespace
