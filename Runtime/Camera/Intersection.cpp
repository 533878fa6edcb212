/*
 * Answers geometric queries on boxes, planes, rays, triangles, spheres and frusta, and ends with a
 * small helper that schedules the delayed destruction of an object. Planes store a normal and a
 * distance, a point being in front when dot(normal, point) + distance is at least 0, so plane sets
 * face inward and a negative result means outside. The small helpers at the top carry the box
 * transforms and plane tests, while the segment-plane test feeds the polygon clipper, which in
 * turn feeds the projected bounds and the frustum-box clipping. The functions keep no state
 * between calls and write their results through out parameters or return values.
 */
#include "Runtime/Camera/Intersection.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"

namespace {
// Lets the per-axis loops below index a vector. An index other than 0 or 1 gives z, so callers
// must stay within 0 to 2.
inline float IsectComponent(const Vector3f& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
inline float& IsectComponent(Vector3f& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Positive-vertex test: the whole box lies behind the plane.
inline bool IsectBoxBehindPlane(const AABB& box, const Morva::Plane& p) {
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    const Vector3f& n = p.normal;
    // The signed distance of the centre plus the box's reach along the normal is the distance of
    // its foremost corner. With normal (1,0,0), distance 0 and extent 1, a centre at x = -3 gives
    // -2, so the box is behind; a centre at x = -0.5 gives 0.5, so it is not.
    return n.x * c.x + n.y * c.y + n.z * c.z + p.distance +
               (std::fabs(n.x) * e.x + std::fabs(n.y) * e.y + std::fabs(n.z) * e.z) <
           0.0f;
}

// Each new half-size sums the absolute contributions of the three old ones, which gives the
// tightest axis-aligned box round the turned box without visiting its corners. A quarter turn
// about z takes extent (1,2,3) to (2,1,3). Without the absolute values, opposite signs would
// cancel and shrink the box.
AABB IsectTransformByRows(const AABB& box, const float r[3][3], const Vector3f& center) {
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        IsectComponent(extent, i) = std::fabs(r[i][0] * box.m_Extent.x) + std::fabs(r[i][1] * box.m_Extent.y) +
                                    std::fabs(r[i][2] * box.m_Extent.z);
    return AABB(center, extent);
}

// Unpacks the rotation into rows so that the quaternion paths share the extent arithmetic of the
// matrix path.
void IsectRotationRows(const Quaternionf& q, float r[3][3]) {
    Matrix3x3f m;
    QuaternionToMatrix(q, m);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m.Get(i, j);
}
}  // namespace

// --- Boxes ---------------------------------------------------------------------------------------

MinMaxAABB UnionMinMaxBounds(const MinMaxAABB& a, const MinMaxAABB& b) {
    // An empty input adds nothing: its corners do not bound any point, so they must not be
    // encapsulated. Two empty inputs give a default-constructed box.
    MinMaxAABB result;
    if (!a.IsEmpty()) result = a;
    if (b.IsEmpty()) return result;
    result.Encapsulate(b.m_Min);
    result.Encapsulate(b.m_Max);
    return result;
}

// Works on the offset from the box centre and clamps it axis by axis, adding up the squared
// overshoot. For a box at the origin with extent 1 and the point (3,0,0), x overshoots by 2, so
// the squared distance is 4 and the closest point is (1,0,0).
void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance) {
    Vector3f d = point - box.m_Center;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float& di = IsectComponent(d, i);
        const float e = IsectComponent(box.m_Extent, i);
        if (di < -e) {
            sum += (di + e) * (di + e);
            di = -e;
        } else if (di > e) {
            sum += (di - e) * (di - e);
            di = e;
        }
    }
    // A point inside or on the box is its own closest point. Returning it directly avoids the
    // rounding of subtracting the centre and adding it back.
    if (sum == 0.0f) {
        outPoint = point;
        outSqrDistance = 0.0f;
    } else {
        outPoint = box.m_Center + d;
        outSqrDistance = sum;
    }
}

float CalculateSqrDistance(const Vector3f& point, const AABB& box) {
    Vector3f closest;
    float sqr;
    ClosestPointOnAABB(point, box, closest, sqr);
    return sqr;
}

// Only the centre sees the translation; the extent uses the upper 3x3 part alone, scale and shear
// included. The matrix must be affine, since a projection would not map the box this way.
AABB TransformAABB(const AABB& box, const Matrix4x4f& m) {
    float r[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m.Get(i, j);
    return IsectTransformByRows(box, r, m.MultiplyPoint3(box.m_Center));
}

// Transforms all eight corners and grows a box round them, instead of deriving the extent from the
// matrix rows.
AABB TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix) {
    Vector3f corners[8];
    box.GetVertices(corners);
    MinMaxAABB bounds;
    for (const Vector3f& v : corners) bounds.Encapsulate(matrix.MultiplyPoint3(v));
    return bounds.ToAABB();
}

// Rotates the centre about the origin first and then adds the position, so the box follows the
// same rotate-then-translate order as a point would.
AABB TransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation) {
    float r[3][3];
    IsectRotationRows(rotation, r);
    const Vector3f& c = box.m_Center;
    Vector3f center(r[0][0] * c.x + r[0][1] * c.y + r[0][2] * c.z, r[1][0] * c.x + r[1][1] * c.y + r[1][2] * c.z,
                    r[2][0] * c.x + r[2][1] * c.y + r[2][2] * c.z);
    return IsectTransformByRows(box, r, center + position);
}

// Undoes the rotate-then-translate order: the position is subtracted before the inverse rotation
// is applied. The conjugate is the inverse only for a unit quaternion, so the rotation must be
// normalized.
AABB InverseTransformAABBByRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation) {
    float r[3][3];
    IsectRotationRows(Conjugate(rotation), r);
    const Vector3f c = box.m_Center - position;
    Vector3f center(r[0][0] * c.x + r[0][1] * c.y + r[0][2] * c.z, r[1][0] * c.x + r[1][1] * c.y + r[1][2] * c.z,
                    r[2][0] * c.x + r[2][1] * c.y + r[2][2] * c.z);
    return IsectTransformByRows(box, r, center);
}

// --- Overlap and containment ---------------------------------------------------------------------

bool IntersectAABBAABB(const AABB& a, const AABB& b) {
    // Boxes overlap when their centres are no further apart than the summed extents on all three
    // axes. Touching counts here: centres 2 apart with extents of 1 each overlap, while the
    // exclusive variant below rejects them.
    const Vector3f d = a.m_Center - b.m_Center;
    const Vector3f s = a.m_Extent + b.m_Extent;
    return std::fabs(d.x) <= s.x && std::fabs(d.y) <= s.y && std::fabs(d.z) <= s.z;
}

bool IntersectAABBAABBExclusive(const AABB& a, const AABB& b) {
    const Vector3f d = a.m_Center - b.m_Center;
    const Vector3f s = a.m_Extent + b.m_Extent;
    return std::fabs(d.x) < s.x && std::fabs(d.y) < s.y && std::fabs(d.z) < s.z;
}

bool IntersectAABBSphere(const AABB& box, const Sphere& sphere) {
    // The comparison is strict, so a sphere that just touches the box misses, and so does a sphere
    // of radius 0 even when its centre is inside.
    return CalculateSqrDistance(sphere.center, box) < sphere.radius * sphere.radius;
}

// Rejects a box only when a single plane has all of it behind. The test is conservative: a box
// near a corner of the volume can lie outside without being wholly behind one plane, and still
// returns true. With no planes the result is true.
bool IntersectAABBPlaneBounds(const AABB& box, const Morva::Plane* planes, int planeCount) {
    for (int i = 0; i < planeCount; ++i)
        if (IsectBoxBehindPlane(box, planes[i])) return false;
    return true;
}

bool IntersectAABBFrustum(const AABB& box, const Morva::Plane planes[6]) {
    return IntersectAABBPlaneBounds(box, planes, 6);
}

bool IntersectAABBPlaneMask(const AABB& box, const Morva::Plane* planes, uint32_t mask, int planeCount) {
    const int limit = std::min(planeCount, 32);
    for (int i = 0; i < limit; ++i) {
        const uint32_t bit = 1u << i;
        // Once the bit exceeds the mask no higher plane is selected. Mask 5 tests planes 0 and 2
        // and stops at plane 3, since 8 > 5; mask 0 stops at once and returns true.
        if (bit > mask) break;
        if ((mask & bit) != 0 && IsectBoxBehindPlane(box, planes[i])) return false;
    }
    return true;
}

bool TestPlanesAABB(const Morva::Plane* planes, int planeCount, const AABB& box) {
    if (planeCount <= 0) return true;
    // A mask holds at most 31 planes safely; longer arrays go through the plain loop.
    if (planeCount > 31) return IntersectAABBPlaneBounds(box, planes, planeCount);
    // Sets one bit for each plane, so 6 planes give 63 and 4 give 15, and the masked loop tests
    // them all.
    const uint32_t mask = planeCount == 6 ? 63u : ((1u << planeCount) - 1u);
    return IntersectAABBPlaneMask(box, planes, mask, planeCount);
}

// --- Distances, rays and segments ----------------------------------------------------------------

float PointDistanceOutsidePlanes(const Vector3f& point, const Morva::Plane* planes, int planeCount) {
    float largest = -HUGE_VALF;
    bool outside = false;
    for (int i = 0; i < planeCount; ++i) {
        const float e = planes[i].GetDistanceToPoint(point);
        if (e < 0.0f) {
            outside = true;
            largest = std::max(largest, e);
        }
    }
    return outside ? -largest : 0.0f;
}

// Solves dot(normal, origin + t * direction) + distance = 0 for t, measured in lengths of the
// direction vector. A nearly parallel ray returns false and leaves the output alone, but a plane
// behind the origin returns false after writing its zero or negative t.
bool IntersectRayPlane(const Morva::Ray& ray, const Morva::Plane& plane, float* outDistance) {
    const float dn = Dot(plane.normal, ray.direction);
    if (std::fabs(dn) < 1e-6f) return false;
    const float t = (-Dot(plane.normal, ray.origin) - plane.distance) / dn;
    *outDistance = t;
    return t > 0.0f;
}

bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Morva::Plane& plane, Vector3f* outPoint) {
    const Vector3f ab = b - a;
    // This is the difference between the endpoints' plane distances when the normal has unit
    // length. Near zero the segment runs along the plane and has no single crossing, so the
    // division is skipped and the output stays untouched.
    const float m = Dot(ab, plane.normal);
    if (std::fabs(m) < 1e-6f) return false;
    const float t = (-Dot(a, plane.normal) - plane.distance) / m;
    if (t < 0.0f || t > 1.0f) return false;
    *outPoint = a + ab * t;
    return true;
}

// Intersects the ray's parameter interval with the slab of each axis in turn. The entry can be
// negative when the origin is inside the box, and the outputs are written only on a hit, each
// being optional.
bool IntersectRayAABB(const Morva::Ray& ray, const AABB& box, float* outEntry, float* outExit) {
    float t0 = -HUGE_VALF, t1 = HUGE_VALF;
    for (int i = 0; i < 3; ++i) {
        // A zero direction component gives an infinite inverse. With the origin strictly between
        // the two faces the slab limits become minus and plus infinity and constrain nothing;
        // strictly outside them, both limits share a sign and the ray misses.
        const float inv = 1.0f / IsectComponent(ray.direction, i);
        const float d = IsectComponent(box.m_Center, i) - IsectComponent(ray.origin, i);
        const float e = IsectComponent(box.m_Extent, i);
        const float ta = inv * (d + e), tb = inv * (d - e);
        if (ta < tb) {
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
        } else {
            t0 = std::max(t0, tb);
            t1 = std::min(t1, ta);
        }
        // The interval has become empty, or the box lies wholly behind the origin; later axes can
        // only narrow it further.
        if (t0 > t1 || t1 < 0.0f) return false;
    }
    if (outEntry != nullptr) *outEntry = t0;
    if (outExit != nullptr) *outExit = t1;
    return true;
}

bool IntersectRayAABB(const Morva::Ray& ray, const AABB& box, float* outEntry) {
    return IntersectRayAABB(ray, box, outEntry, nullptr);
}

// Solves for the distance and the weights u and v of corners b and c together (the Moller-Trumbore
// method), leaving as soon as one is out of range. Only the size of the determinant is checked, so
// both faces of the triangle are hit. The optional output is written only on a hit.
bool IntersectRayTriangle(const Morva::Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c,
                          float* outDistance) {
    const Vector3f e1 = b - a, e2 = c - a;
    const Vector3f p = Cross(ray.direction, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-6f) return false;
    const float inv = 1.0f / det;
    const Vector3f s = ray.origin - a;
    const float u = inv * Dot(s, p);
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3f q = Cross(s, e1);
    const float v = inv * Dot(ray.direction, q);
    // With u already at least 0, v >= 0 and u + v <= 1 keep the weight of corner a, 1 - u - v,
    // from going negative.
    if (v < 0.0f || u + v > 1.0f) return false;
    const float t = inv * Dot(e2, q);
    if (t < 0.0f) return false;
    if (outDistance != nullptr) *outDistance = t;
    return true;
}

bool IntersectRayTriangle(const Morva::Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return IntersectRayTriangle(ray, a, b, c, nullptr);
}

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c) {
    return 0.5f * Magnitude(Cross(b - a, c - a));
}

// --- Frusta, polygons, spheres -------------------------------------------------------------------

namespace {
// The first four corners are the z = -1 face and the next four the z = 1 face, both going round in
// the same order, so corner i + 4 lies opposite corner i. The slice, face and sphere code below
// depend on this order.
constexpr float kFrustumCornerSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                             {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

Vector3f IsectProjectPoint(const Matrix4x4f& m, const Vector3f& p) {
    // The bottom matrix row gives the homogeneous w. When it is almost 0 the point has no finite
    // projection, and the origin is returned instead of dividing.
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (std::fabs(w) <= 1e-7f) return Vector3f(0, 0, 0);
    return m.MultiplyPoint3(p) / w;
}
}  // namespace

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8]) {
    for (int i = 0; i < 8; ++i)
        out[i] = IsectProjectPoint(
            clipToWorld, Vector3f(kFrustumCornerSigns[i][0], kFrustumCornerSigns[i][1], kFrustumCornerSigns[i][2]));
}

// Interpolates along the four edges that join the faces, with a and b as fractions from the first
// face to the second. Coordinates 10 and 50 at a = 0.25 give 20. The output must not be the input
// array, because out[i] is written before corners[i] is read again.
void GetFrustumSlice(const Vector3f corners[8], Vector3f out[8], float a, float b) {
    for (int i = 0; i < 4; ++i) {
        out[i] = corners[i + 4] * a + corners[i] * (1.0f - a);
        out[i + 4] = corners[i + 4] * b + corners[i] * (1.0f - b);
    }
}

// Walks the edges and keeps the part in front of the plane, points on the plane included. A
// triangle with distances 1, 1 and -1 yields four points, two of them cuts that also go to the cap
// list. The output count is reset here but the cap count is not, so callers must set it to zero
// first. For a convex polygon the output needs room for n + 1 points.
bool ClipPolygonByPlane(int n, const Vector3f* points, const Morva::Plane& plane, int& outCount, Vector3f* outPoints,
                        uint8_t& capCount, Vector3f* capPoints) {
    outCount = 0;
    if (n < 3) return false;
    for (int i = 0; i < n; ++i) {
        const Vector3f& a = points[i];
        const Vector3f& b = points[(i + 1) % n];
        const bool aOut = plane.GetDistanceToPoint(a) < 0.0f;
        const bool bOut = plane.GetDistanceToPoint(b) < 0.0f;
        Vector3f hit;
        if (!aOut && !bOut) {
            // Each edge emits its end point, never its start, so a kept vertex is written once, by
            // the edge that arrives at it.
            outPoints[outCount++] = b;
        } else if (!aOut && bOut) {
            // The crossing test can refuse an edge that is almost parallel to the plane; no cut
            // point is then written for it.
            if (IntersectSegmentPlane(a, b, plane, &hit)) {
                outPoints[outCount++] = hit;
                capPoints[capCount++] = hit;
            }
        } else if (aOut && !bOut) {
            if (IntersectSegmentPlane(a, b, plane, &hit)) {
                outPoints[outCount++] = hit;
                capPoints[capCount++] = hit;
            }
            outPoints[outCount++] = b;
        }
    }
    return outCount != 0;
}

// The polygons lie back to back in the point array, their sizes in the byte counts. Clipping comes
// before projection so that points behind the plane do not reach the divide by w. The result
// extends the caller's bounds, so these must be initialized beforehand.
void ProjectClippedPolygonsBounds(const Vector3f* points, const uint8_t* polygonCounts, int polygonCount,
                                  const Morva::Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds) {
    // A convex polygon clipped by one plane gains at most one point; 255 + 1 bounds the working storage.
    Vector3f clipped[256];
    Vector3f caps[256];
    const Vector3f* polygon = points;
    for (int p = 0; p < polygonCount; ++p) {
        const int n = polygonCounts[p];
        int outCount = 0;
        uint8_t capCount = 0;
        ClipPolygonByPlane(n, polygon, plane, outCount, clipped, capCount, caps);
        for (int i = 0; i < outCount; ++i) bounds.Encapsulate(IsectProjectPoint(matrix, clipped[i]));
        polygon += n;
    }
    // Limits x and y to the clip-space square, including whatever the caller's bounds already
    // held; z is left as it is.
    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

// Cuts the frustum down to the part inside the box, then adds for each remaining point a second
// one where its line against the direction leaves the box. Results are appended to the output as a
// loose point set with repeats, not as polygons.
void ClipFrustumByBoxAndExtrude(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                                std::vector<Vector3f>& outPoints) {
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                     {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    // All six planes face into the box: the first gives y - min.y, which is 0 or more for points
    // above the lower face.
    const Morva::Plane planes[6] = {
        Morva::Plane(Vector3f(0, 1, 0), -box.m_Min.y), Morva::Plane(Vector3f(0, -1, 0), box.m_Max.y),
        Morva::Plane(Vector3f(1, 0, 0), -box.m_Min.x), Morva::Plane(Vector3f(-1, 0, 0), box.m_Max.x),
        Morva::Plane(Vector3f(0, 0, 1), -box.m_Min.z), Morva::Plane(Vector3f(0, 0, -1), box.m_Max.z)};
    typedef std::vector<std::vector<Vector3f>> Polygons;
    Polygons current(6), next;
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) current[f].push_back(corners[kFaces[f][k]]);
    for (int p = 0; p < 6; ++p) {
        next.clear();
        std::vector<Vector3f> cap;
        for (const std::vector<Vector3f>& polygon : current) {
            // Clipping adds at most one point per polygon; a polygon never exceeds the byte counts.
            if (polygon.size() > 254) continue;
            std::vector<Vector3f> clipped(polygon.size() + 1);
            Vector3f capPoints[2 * 256];
            uint8_t capCount = 0;
            int outCount = 0;
            ClipPolygonByPlane(int(polygon.size()), polygon.data(), planes[p], outCount, clipped.data(), capCount,
                               capPoints);
            if (outCount == 0) continue;
            clipped.resize(size_t(outCount));
            next.push_back(std::move(clipped));
            cap.insert(cap.end(), capPoints, capPoints + capCount);
        }
        // The cut points form a new face that closes the solid, so that later planes clip the cut
        // surface as well. The last plane needs none, because its cut points are already vertices
        // of the clipped polygons.
        if (p < 5 && !cap.empty()) next.push_back(std::move(cap));
        current.swap(next);
    }
    size_t total = 0;
    for (const std::vector<Vector3f>& polygon : current) total += polygon.size();
    if (total == 0) return;
    // Each point adds at most itself and one extruded point.
    outPoints.reserve(outPoints.size() + total * 2);
    // Extrusion runs against the given direction. For a direction of (0,-1,0), a point at y = 2 in
    // a box from y = 0 to 10 exits after t = 8 and adds a point at y = 10.
    const Vector3f dir = -direction;
    for (const std::vector<Vector3f>& polygon : current) {
        for (const Vector3f& p : polygon) {
            outPoints.push_back(p);
            float t0 = 0.0f, t1 = 1e30f;
            bool skip = false;
            for (int axis = 2; axis >= 0 && !skip; --axis) {
                const float d = IsectComponent(dir, axis);
                const float o = IsectComponent(p, axis);
                const float lo = IsectComponent(box.m_Min, axis), hi = IsectComponent(box.m_Max, axis);
                // The line is parallel to this slab, so dividing would be meaningless: the point
                // must already lie between the two faces, and the axis then sets no limit.
                if (d >= -1e-10f && d <= 1e-10f) {
                    if (o < lo || o > hi) skip = true;
                    continue;
                }
                float ta = (lo - o) / d, tb = (hi - o) / d;
                if (ta > tb) std::swap(ta, tb);
                t0 = std::max(t0, ta);
                t1 = std::min(t1, tb);
                if (t0 > t1) skip = true;
            }
            if (!skip) outPoints.push_back(p + dir * t1);
        }
    }
}

namespace {
float IsectDet3(float a, float b, float c, float d, float e, float f, float g, float h, float i) {
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}
// Determinant of a 4x4 matrix given by rows.
float IsectDet4(const float m[4][4]) {
    // Expands along the first row: each entry multiplies the determinant left after removing its
    // row and column, with alternating signs.
    float det = 0.0f;
    for (int c = 0; c < 4; ++c) {
        float minor[9];
        int k = 0;
        for (int r = 1; r < 4; ++r)
            for (int cc = 0; cc < 4; ++cc)
                if (cc != c) minor[k++] = m[r][cc];
        const float sub =
            IsectDet3(minor[0], minor[1], minor[2], minor[3], minor[4], minor[5], minor[6], minor[7], minor[8]);
        det += ((c & 1) ? -1.0f : 1.0f) * m[0][c] * sub;
    }
    return det;
}
}  // namespace

// Finds the sphere through four points from ratios of 4x4 determinants. For the origin and the
// three unit axis points, a, dx, dy and dz are 1 and c is 0, which gives the centre (0.5, 0.5,
// 0.5) and a squared radius of 0.75.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius) {
    float rows[4][4];
    float sq[4];
    for (int i = 0; i < 4; ++i) sq[i] = SqrMagnitude(points[i]);
    for (int i = 0; i < 4; ++i) {
        rows[i][0] = points[i].x;
        rows[i][1] = points[i].y;
        rows[i][2] = points[i].z;
        rows[i][3] = 1.0f;
    }
    // This is six times the signed volume of the tetrahedron, so it vanishes when the points share
    // a plane. It divides both results below, which is why the flat case leaves first.
    const float a = IsectDet4(rows);
    if (std::fabs(a) < 1e-12f) {
        // Coplanar points have no unique sphere: take the sphere about their box instead.
        MinMaxAABB box;
        for (int i = 0; i < 4; ++i) box.Encapsulate(points[i]);
        outCenter = box.GetCenter();
        float r2 = 0.0f;
        for (int i = 0; i < 4; ++i) r2 = std::max(r2, SqrMagnitude(points[i] - outCenter));
        outRadius = std::sqrt(r2);
        return;
    }
    float m[4][4];
    for (int i = 0; i < 4; ++i) {
        m[i][0] = sq[i];
        m[i][1] = points[i].y;
        m[i][2] = points[i].z;
        m[i][3] = 1.0f;
    }
    const float dx = IsectDet4(m);
    for (int i = 0; i < 4; ++i) {
        m[i][0] = sq[i];
        m[i][1] = points[i].x;
        m[i][2] = points[i].z;
        m[i][3] = 1.0f;
    }
    const float dy = -IsectDet4(m);
    for (int i = 0; i < 4; ++i) {
        m[i][0] = sq[i];
        m[i][1] = points[i].x;
        m[i][2] = points[i].y;
        m[i][3] = 1.0f;
    }
    const float dz = IsectDet4(m);
    for (int i = 0; i < 4; ++i) {
        m[i][0] = sq[i];
        m[i][1] = points[i].x;
        m[i][2] = points[i].y;
        m[i][3] = points[i].z;
    }
    const float c = IsectDet4(m);
    outCenter = Vector3f(dx, dy, dz) / (2.0f * a);
    // Rounding can push the squared radius slightly below zero, and the clamp keeps the square
    // root from returning NaN.
    outRadius = std::sqrt(std::max(0.0f, SqrMagnitude(outCenter) - c / a));
}

void CalculateFrustumSliceSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius) {
    // Corners 5 and 7 are diagonal on the second face, and 0 and 3 share an edge of the first.
    // Only these four are tested, so the sphere covers all eight corners only if the slice is
    // symmetric about its axis.
    const Vector3f p[4] = {corners[0], corners[3], corners[5], corners[7]};
    Vector3f center = (p[2] + p[3]) * 0.5f;
    float r2 = SqrMagnitude(p[2] - center);
    // When the sphere spanning 5 and 7 already holds the other two points it is the smallest
    // possible, whereas the circumsphere could be far larger for a wide, shallow slice. The same
    // check follows for 0 and 3, and the circumsphere is used only when both fail.
    if (SqrMagnitude(p[0] - center) <= r2 && SqrMagnitude(p[1] - center) <= r2) {
        outCenter = center;
        outRadius = std::sqrt(r2);
        return;
    }
    center = (p[0] + p[1]) * 0.5f;
    r2 = SqrMagnitude(p[0] - center);
    if (SqrMagnitude(p[2] - center) <= r2 && SqrMagnitude(p[3] - center) <= r2) {
        outCenter = center;
        outRadius = std::sqrt(r2);
        return;
    }
    CalculateCircumsphere(p, outCenter, outRadius);
}

// Writes the apex first, then the four base corners in order round the base.
void GetSpotLightPyramid(const Matrix4x4f& m, Vector3f out[5], float range, float cotanHalfSpotAngle) {
    const Vector3f position = m.GetPosition();
    const Vector3f right = m.GetAxisX(), up = m.GetAxisY(), forward = m.GetAxisZ();
    // Dividing by the cotangent multiplies by the tangent of the half angle: range 10 and
    // cotangent 2 give 5. The base is thus a square whose sides touch the cone's circle. The
    // cotangent must not be 0.
    const float s = range / cotanHalfSpotAngle;
    static const float kSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    out[0] = position;
    for (int i = 0; i < 4; ++i)
        out[i + 1] = position + forward * range + right * (kSigns[i][0] * s) + up * (kSigns[i][1] * s);
}

// --- Delayed destruction -------------------------------------------------------------------------

namespace {
void IsectDestroyDelayedCall(Morva::Object* object, void*) {
    // The call may arrive without an object, in which case there is nothing left to destroy.
    if (object != nullptr) DestroyObjectImmediate(object);
}
}  // namespace

void DestroyObjectDelayed(Morva::Object* object, float delaySeconds) {
    // Mode 3: the phases script Invoke calls run in.
    CallDelayed(&IsectDestroyDelayedCall, object != nullptr ? object->GetInstanceID() : 0, nullptr, nullptr, 3,
                delaySeconds, 0.0f);
}
