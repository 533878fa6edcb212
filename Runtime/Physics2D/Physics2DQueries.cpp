/*
 * Answers line, ray, circle and point queries against the shared Box2D world and turns fixtures
 * into colliders. The public functions check their arguments, build a Query2DFilter and run one of
 * three callback classes, whose ReportFixture methods Box2D calls for fixtures near the query.
 * Each class drops fixtures that fail the filter, keeps at most one result per collider and gives
 * an ordered list: overlaps by z, casts by fraction along the path. Array versions then copy as
 * many hits as fit. Without a world the queries find nothing.
 */
#include "Runtime/Physics2D/Physics2DQueries.h"

#include <box2d/b2_distance.h>
#include <box2d/b2_time_of_impact.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace {

// Stands in for an infinite length, as Box2D needs finite end points. Fractions found on such a
// ray are multiplied by it again, which turns them into lengths.
constexpr float kQuery2DInfiniteLength = 100000.0f;
// Compared with squared lengths, so a segment shorter than about 1.2e-7 counts as a point.
constexpr float kQuery2DTinySquared = 1.4210855e-14f;
constexpr float kQuery2DFloatMax = 3.4028235e38f;

bool Query2DFinite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Layer mask and inclusive z range shared by the queries. The query classes keep only a reference
// to it, so it must outlive their Run call.
struct Query2DFilter {
    int32_t layerMask;
    float minDepth, maxDepth;
    bool valid;

    Query2DFilter(int32_t mask, float lo, float hi) : layerMask(mask) {
        // Recorded before the swap below, since NaN cannot be ordered.
        valid = !std::isnan(lo) && !std::isnan(hi);
        lo = std::isinf(lo) ? (lo < 0 ? -kQuery2DFloatMax : kQuery2DFloatMax) : lo;
        hi = std::isinf(hi) ? (hi < 0 ? -kQuery2DFloatMax : kQuery2DFloatMax) : hi;
        // Bounds may come in either order: 5 and negative infinity become the range from the
        // lowest finite float up to 5. Equal bounds are swapped too, with no effect.
        if (!(lo < hi)) std::swap(lo, hi);
        minDepth = lo;
        maxDepth = hi;
    }

    // The shared filters; the collider when the fixture passes.
    Morva::Collider2D* Pass(b2Fixture* fixture) const {
        Physics2DSettings* settings = GetPhysics2DSettingsPtr();
        // Sensors are dropped only when settings exist and turn them off; without settings they
        // can be hit.
        if (fixture->IsSensor() && settings != nullptr && !settings->m_RaycastsHitTriggers) return nullptr;
        auto* collider =
            dynamic_object_cast<Morva::Collider2D>(reinterpret_cast<Morva::Object*>(fixture->GetUserData().pointer));
        if (collider == nullptr) return nullptr;
        Morva::GameObject* gameObject = collider->GetGameObjectPtr();
        if (gameObject == nullptr) return nullptr;
        uint32_t layer = gameObject->GetLayer();
        // The range test comes first because shifting a 32-bit value by 32 or more is undefined. A
        // mask of 5 accepts layers 0 and 2.
        if (layer > 31 || (uint32_t(layerMask) & (1u << layer)) == 0) return nullptr;
        float z = gameObject->GetTransform()->GetPosition().z;
        // Written as a negated range test so that a NaN depth is rejected as well.
        if (!(z >= minDepth && z <= maxDepth)) return nullptr;
        return collider;
    }
};

// Uses the game object without a null check, so it may be called only on colliders that came
// through Pass, which rejects those without one.
float Query2DColliderZ(const Morva::Collider2D* collider) {
    return const_cast<Morva::Collider2D*>(collider)->GetGameObjectPtr()->GetTransform()->GetPosition().z;
}

bool Query2DStartInColliders() {
    Physics2DSettings* settings = GetPhysics2DSettingsPtr();
    return settings == nullptr || settings->m_RaycastsStartInColliders;
}

// Overlap of a point, or of a circle of radius at least 1e-5, with the fixtures that pass the filter.
class OverlapQuery2D final : public b2QueryCallback {
  public:
    OverlapQuery2D(const Query2DFilter& filter, const b2Vec2& center, float radius)
        : m_Filter(filter), m_Center(center), m_Radius(radius) {}

    // Appends to the given list and then sorts all of it by z, lowest first; equal depths keep the
    // order in which Box2D reported them. The box query is only a coarse search, and ReportFixture
    // makes the exact test.
    void Run(std::vector<Morva::Collider2D*>& out) {
        b2World* world = GetPhysics2DWorld();
        if (world == nullptr) return;
        m_Out = &out;
        b2AABB box;
        float r = m_Radius >= 1e-5f ? m_Radius : 0.0f;
        box.lowerBound = m_Center - b2Vec2(r, r);
        box.upperBound = m_Center + b2Vec2(r, r);
        world->QueryAABB(this, box);
        std::stable_sort(out.begin(), out.end(), [](Morva::Collider2D* a, Morva::Collider2D* b) {
            return Query2DColliderZ(a) < Query2DColliderZ(b);
        });
    }

    bool ReportFixture(b2Fixture* fixture) override {
        Morva::Collider2D* collider = m_Filter.Pass(fixture);
        // Returning true continues the search. A collider may own several fixtures, and a chain is
        // reported once per child, so one already listed is skipped before the costly shape test.
        if (collider == nullptr || std::find(m_Out->begin(), m_Out->end(), collider) != m_Out->end()) return true;
        const b2Transform& xf = fixture->GetBody()->GetTransform();
        bool hit = false;
        if (m_Radius < 1e-5f) {
            // Box2D's point test is always false for edges and chains, so a point query finds only
            // circles and polygons.
            hit = fixture->GetShape()->TestPoint(xf, m_Center);
        } else {
            b2CircleShape circle;
            circle.m_radius = m_Radius;
            b2Transform circleXf(m_Center, b2Rot(0));
            b2Shape* shape = fixture->GetShape();
            // Distance works on convex pieces, so a chain is tested child by child until one
            // touches. With radii included, overlapping shapes give distance 0, and the small
            // tolerance also accepts bare contact.
            for (int32 child = 0; child < shape->GetChildCount() && !hit; ++child) {
                b2DistanceInput input;
                input.proxyA.Set(shape, child);
                input.proxyB.Set(&circle, 0);
                input.transformA = xf;
                input.transformB = circleXf;
                input.useRadii = true;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput output;
                b2Distance(&output, &cache, &input);
                hit = output.distance < 1.1920929e-6f;
            }
        }
        if (hit) m_Out->push_back(collider);
        return true;
    }

  private:
    const Query2DFilter& m_Filter;
    b2Vec2 m_Center;
    float m_Radius;
    std::vector<Morva::Collider2D*>* m_Out = nullptr;
};

// Collects every collider along a segment rather than the closest one. Run first adds the
// colliders that contain the start, if settings allow, and then casts the ray.
class RaycastQuery2D final : public b2RayCastCallback {
  public:
    explicit RaycastQuery2D(const Query2DFilter& filter) : m_Filter(filter) {}

    void Run(const b2Vec2& start, const b2Vec2& end, std::vector<Morva::RaycastHit2D>& out) {
        m_Out = &out;
        m_Start = start;
        // Points from the end back to the start, so hits that contain the start get a normal
        // facing against the ray: a ray along +x gives (-1, 0). For a segment without length the
        // normal is zero.
        b2Vec2 along = start - end;
        float lengthSquared = along.LengthSquared();
        if (Query2DStartInColliders()) {
            std::vector<Morva::Collider2D*> inside;
            // Box2D reports no hit for a ray that starts inside a circle or polygon, so these
            // colliders are found with a point overlap instead.
            OverlapQuery2D(m_Filter, start, 0).Run(inside);
            b2Vec2 normal =
                lengthSquared > kQuery2DTinySquared ? (1.0f / std::sqrt(lengthSquared)) * along : b2Vec2(0, 0);
            for (Morva::Collider2D* collider : inside) {
                Morva::RaycastHit2D hit;
                hit.centroid = hit.point = Vector2f(start.x, start.y);
                hit.normal = Vector2f(normal.x, normal.y);
                hit.collider = collider;
                out.push_back(hit);
            }
        }
        // Box2D asserts on a ray of zero length. Such a query therefore ends with the colliders at
        // the start point only.
        if (lengthSquared > kQuery2DTinySquared)
            if (b2World* world = GetPhysics2DWorld()) world->RayCast(this, start, end);
        std::stable_sort(out.begin(), out.end(), [](const Morva::RaycastHit2D& a, const Morva::RaycastHit2D& b) {
            return a.fraction < b.fraction;
        });
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Morva::Collider2D* collider = m_Filter.Pass(fixture);
        // Minus one tells Box2D to ignore this fixture and go on; the 1 returned below goes on
        // without shortening the ray, so farther colliders are still reported.
        if (collider == nullptr) return -1;
        Morva::RaycastHit2D hit;
        hit.centroid = hit.point = Vector2f(point.x, point.y);
        hit.normal = Vector2f(normal.x, normal.y);
        hit.distance = fraction > 0 ? (point - m_Start).Length() : 0.0f;
        hit.fraction = fraction;
        hit.collider = collider;
        // Box2D reports fixtures in no set order, so a later one of the same collider may be
        // nearer. Fractions of 0.6 and then 0.2 leave a single hit at 0.2.
        for (Morva::RaycastHit2D& existing : *m_Out)
            if (existing.collider == collider) {
                if (fraction < existing.fraction) existing = hit;
                return 1;
            }
        m_Out->push_back(hit);
        return 1;
    }

  private:
    const Query2DFilter& m_Filter;
    b2Vec2 m_Start;
    std::vector<Morva::RaycastHit2D>* m_Out = nullptr;
};

// Returns the number written, at most maxResults. Entries past that count are left untouched, and
// a null array or a size of 0 or less gives 0.
int Query2DCopyOut(const std::vector<Morva::RaycastHit2D>& hits, Morva::RaycastHit2D* results, int maxResults) {
    if (results == nullptr || maxResults <= 0) return 0;
    int count = std::min(int(hits.size()), maxResults);
    std::copy(hits.begin(), hits.begin() + count, results);
    return count;
}

// The end of a ray of the given length; infinite lengths and ends become 100000 long.
b2Vec2 Query2DRayEnd(const Vector2f& origin, const Vector2f& direction, float distance, bool& infinite) {
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // From origin (1, 1) with direction (3, 4) and distance 10, the unit direction is (0.6, 0.8)
    // and the end (7, 9). A zero direction puts the end on the origin.
    b2Vec2 d = length > 0 ? b2Vec2(direction.x / length, direction.y / length) : b2Vec2(0, 0);
    infinite = std::isinf(distance) && distance > 0;
    float l = infinite ? kQuery2DInfiniteLength : distance;
    b2Vec2 end(origin.x + d.x * l, origin.y + d.y * l);
    if (!end.IsValid()) end.Set(origin.x + d.x * kQuery2DInfiniteLength, origin.y + d.y * kQuery2DInfiniteLength);
    return end;
}

bool Query2DRayArgumentsValid(const Vector2f& origin, const Vector2f& direction, float distance) {
    return Query2DFinite(origin) && Query2DFinite(direction) && !std::isnan(distance);
}

// Shared by the ray functions. The hits list should come in empty, because sorting and the scaling
// below apply to all of its entries. Invalid arguments leave it as it was.
void Query2DRaycastInto(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                        std::vector<Morva::RaycastHit2D>& hits, float distance, float minDepth, float maxDepth) {
    Query2DFilter filter(layerMask, minDepth, maxDepth);
    if (!filter.valid || !Query2DRayArgumentsValid(origin, direction, distance)) return;
    bool infinite = false;
    b2Vec2 end = Query2DRayEnd(origin, direction, distance, infinite);
    RaycastQuery2D(filter).Run(b2Vec2(origin.x, origin.y), end, hits);
    if (infinite)
        for (Morva::RaycastHit2D& hit : hits) hit.fraction *= kQuery2DInfiniteLength;
}

// A temporary contact between a fixture's child and the circle: the manifold of the library's pair.
bool Query2DCircleManifold(b2Fixture* fixture, int32 child, const b2CircleShape& circle, const b2Transform& circleXf,
                           b2WorldManifold& out) {
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    b2Shape* shape = fixture->GetShape();
    b2Manifold manifold;
    manifold.pointCount = 0;
    // The fixture is passed as the first shape and the circle as the second, so the normal in the
    // result points from the fixture towards the circle. The child index matters only for chains,
    // whose segments are collided as edges.
    switch (shape->GetType()) {
        case b2Shape::e_circle:
            b2CollideCircles(&manifold, static_cast<b2CircleShape*>(shape), xf, &circle, circleXf);
            break;
        case b2Shape::e_polygon:
            b2CollidePolygonAndCircle(&manifold, static_cast<b2PolygonShape*>(shape), xf, &circle, circleXf);
            break;
        case b2Shape::e_edge:
            b2CollideEdgeAndCircle(&manifold, static_cast<b2EdgeShape*>(shape), xf, &circle, circleXf);
            break;
        case b2Shape::e_chain: {
            b2EdgeShape edge;
            static_cast<b2ChainShape*>(shape)->GetChildEdge(&edge, child);
            b2CollideEdgeAndCircle(&manifold, &edge, xf, &circle, circleXf);
            break;
        }
        default:
            return false;
    }
    // No manifold points means the shapes do not touch at this pose, so there is nothing to build
    // a contact point or normal from.
    if (manifold.pointCount < 1) return false;
    out.Initialize(&manifold, xf, shape->m_radius, circleXf, circle.m_radius);
    return true;
}

// Sweeps a circle in three passes: a box query gathers candidate fixtures, time of impact finds
// the earliest contact of each, and a manifold at that position supplies the hit's point and
// normal. An instance serves one Run, as candidates are not cleared.
class CircleCastQuery2D final : public b2QueryCallback {
  public:
    CircleCastQuery2D(const Query2DFilter& filter, float radius) : m_Filter(filter) { m_Circle.m_radius = radius; }

    // A child of -1 means that no contact was found; t is the fraction of the sweep at first
    // contact.
    struct Candidate {
        b2Fixture* fixture;
        Morva::Collider2D* collider;
        float t = 1;
        int32 child = -1;
        b2Vec2 centroid = b2Vec2(0.0f, 0.0f);
        float distance = 0;
    };

    void Run(const b2Vec2& start, const b2Vec2& end, std::vector<Morva::RaycastHit2D>& out) {
        b2World* world = GetPhysics2DWorld();
        if (world == nullptr) return;
        // The box covers the circle at both ends and so everything between. It also takes in
        // fixtures beside a slanted path, which the time of impact then rules out.
        b2AABB a, b, swept;
        m_Circle.ComputeAABB(&a, b2Transform(start, b2Rot(0)), 0);
        m_Circle.ComputeAABB(&b, b2Transform(end, b2Rot(0)), 0);
        swept.Combine(a, b);
        world->QueryAABB(this, swept);
        bool startInside = Query2DStartInColliders();
        std::vector<Candidate> counted;
        for (Candidate& candidate : m_Candidates) {
            b2Shape* shape = candidate.fixture->GetShape();
            b2Body* body = candidate.fixture->GetBody();
            // Lowered to each contact found, so later children are searched only up to that time
            // and can replace it only with an equal or earlier one.
            float tMax = 1;
            for (int32 child = 0; child < shape->GetChildCount(); ++child) {
                b2TOIInput input;
                input.proxyA.Set(&m_Circle, 0);
                input.proxyB.Set(shape, child);
                input.sweepA.localCenter.SetZero();
                input.sweepA.c0 = start;
                input.sweepA.c = end;
                input.sweepA.a0 = input.sweepA.a = 0;
                input.sweepA.alpha0 = 0;
                // Sweeps normally follow the centre of mass. With a zero local centre they follow
                // the body origin, which is what GetPosition returns. Equal start and end poses
                // keep the fixture still during the cast.
                input.sweepB.localCenter.SetZero();
                input.sweepB.c0 = input.sweepB.c = body->GetPosition();
                input.sweepB.a0 = input.sweepB.a = body->GetAngle();
                input.sweepB.alpha0 = 0;
                input.tMax = tMax;
                b2TOIOutput output;
                b2TimeOfImpact(&output, &input);
                // An overlap at the start counts, with t at 0, only when queries may start inside
                // colliders; otherwise that child is passed over. Separated and failed results
                // never count.
                bool counts = output.state == b2TOIOutput::e_touching ||
                              (output.state == b2TOIOutput::e_overlapped && startInside);
                if (!counts) continue;
                float t = output.state == b2TOIOutput::e_overlapped ? 0.0f : output.t;
                candidate.t = t;
                candidate.child = child;
                candidate.centroid = start + t * (end - start);
                candidate.distance = (candidate.centroid - start).Length();
                tMax = t;
            }
            if (candidate.child >= 0) counted.push_back(candidate);
        }
        // Earliest contact first, so that the duplicate check below keeps the nearest fixture of
        // each collider.
        std::stable_sort(counted.begin(), counted.end(),
                         [](const Candidate& x, const Candidate& y) { return x.t < y.t; });
        for (const Candidate& candidate : counted) {
            bool known = false;
            // Several fixtures of one collider, or several reported children of one chain, give
            // several candidates. Only the first that yields a manifold becomes a hit.
            for (const Morva::RaycastHit2D& hit : out)
                known |= hit.collider == candidate.collider && hit.fraction <= candidate.t;
            if (known) continue;
            b2WorldManifold manifold;
            if (!Query2DCircleManifold(candidate.fixture, candidate.child, m_Circle,
                                       b2Transform(candidate.centroid, b2Rot(0)), manifold))
                continue;
            Morva::RaycastHit2D hit;
            // The point lies on the contact between the shapes, whereas the centroid is the
            // circle's centre at that moment.
            hit.point = Vector2f(manifold.points[0].x, manifold.points[0].y);
            hit.normal = Vector2f(manifold.normal.x, manifold.normal.y);
            hit.centroid = Vector2f(candidate.centroid.x, candidate.centroid.y);
            hit.distance = candidate.distance;
            hit.fraction = candidate.t;
            hit.collider = candidate.collider;
            out.push_back(hit);
        }
    }

    bool ReportFixture(b2Fixture* fixture) override {
        if (Morva::Collider2D* collider = m_Filter.Pass(fixture)) m_Candidates.push_back(Candidate{fixture, collider});
        return true;
    }

  private:
    const Query2DFilter& m_Filter;
    b2CircleShape m_Circle;
    std::vector<Candidate> m_Candidates;
};

}  // namespace

// Fractions stay between 0 and 1 along the segment, while distances are in world units.
int Physics2DLinecast(const Vector2f& start, const Vector2f& end, int32_t layerMask, Morva::RaycastHit2D* results,
                      int maxResults, float minDepth, float maxDepth) {
    Query2DFilter filter(layerMask, minDepth, maxDepth);
    if (!filter.valid || !Query2DFinite(start) || !Query2DFinite(end)) return 0;
    std::vector<Morva::RaycastHit2D> hits;
    RaycastQuery2D(filter).Run(b2Vec2(start.x, start.y), b2Vec2(end.x, end.y), hits);
    return Query2DCopyOut(hits, results, maxResults);
}

int Physics2DRaycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, Morva::RaycastHit2D* results,
                     int maxResults, float distance, float minDepth, float maxDepth) {
    std::vector<Morva::RaycastHit2D> hits;
    Query2DRaycastInto(origin, direction, layerMask, hits, distance, minDepth, maxDepth);
    return Query2DCopyOut(hits, results, maxResults);
}

// Clears the list before checking anything, so invalid arguments give an empty list and not old
// hits.
void Physics2DRaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                         std::vector<Morva::RaycastHit2D>& results, float distance, float minDepth, float maxDepth) {
    results.clear();
    Query2DRaycastInto(origin, direction, layerMask, results, distance, minDepth, maxDepth);
}

int Physics2DCircleCast(const Vector2f& origin, float radius, const Vector2f& direction, int32_t layerMask,
                        Morva::RaycastHit2D* results, int maxResults, float distance, float minDepth, float maxDepth) {
    Query2DFilter filter(layerMask, minDepth, maxDepth);
    // The negated comparison also rejects a NaN radius. Box sizes and contacts need a finite one.
    if (!filter.valid || !(radius > 1e-4f) || !std::isfinite(radius) || maxResults <= 0 ||
        !Query2DRayArgumentsValid(origin, direction, distance))
        return 0;
    bool infinite = false;
    b2Vec2 end = Query2DRayEnd(origin, direction, distance, infinite);
    std::vector<Morva::RaycastHit2D> hits;
    CircleCastQuery2D(filter, radius).Run(b2Vec2(origin.x, origin.y), end, hits);
    if (infinite)
        for (Morva::RaycastHit2D& hit : hits) hit.fraction *= kQuery2DInfiniteLength;
    return Query2DCopyOut(hits, results, maxResults);
}

// Meets a 3D ray with flat colliders, each lying in the plane of its own z. The ray's xy
// projection first gathers colliders whose z lies between the ray's two end depths; each is then
// tested where the ray crosses its plane. A ray straight along z projects to a point, so its
// colliders come only from the start-inside search and depend on that setting.
int Physics2DGetRayIntersection(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                                Morva::RaycastHit2D* results, int maxResults, float distance) {
    if (results == nullptr || maxResults <= 0 || std::isnan(distance)) return 0;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) ||
        !std::isfinite(direction.x) || !std::isfinite(direction.y) || !std::isfinite(direction.z))
        return 0;
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (!(length > 0)) return 0;
    Vector3f d(direction.x / length, direction.y / length, direction.z / length);
    bool infinite = std::isinf(distance) && distance > 0;
    float l = infinite ? kQuery2DInfiniteLength : distance;
    float zEnd = origin.z + d.z * l;
    // A ray that keeps its depth never crosses a plane of constant z.
    if (std::fabs(origin.z - zEnd) < 1e-6f) return 0;
    Query2DFilter filter(layerMask, origin.z, zEnd);
    std::vector<Morva::RaycastHit2D> hits;
    RaycastQuery2D(filter).Run(b2Vec2(origin.x, origin.y), b2Vec2(origin.x + d.x * l, origin.y + d.y * l), hits);
    bool ascending = origin.z < direction.z;
    std::stable_sort(hits.begin(), hits.end(), [ascending](const Morva::RaycastHit2D& a, const Morva::RaycastHit2D& b) {
        float za = Query2DColliderZ(a.collider), zb = Query2DColliderZ(b.collider);
        return ascending ? za < zb : za > zb;
    });
    int written = 0;
    for (const Morva::RaycastHit2D& hit : hits) {
        if (written >= maxResults) break;
        float z = Query2DColliderZ(hit.collider);
        // The plane faces the ray's travel; a parallel ray or a plane behind the origin is no hit.
        float nz = ascending ? 1.0f : -1.0f;
        float denominator = d.z * nz;
        if (std::fabs(denominator) < 1e-6f) continue;
        // Distance along the ray to the plane. From (0, 0, -10) with direction (3, 0, 4), the unit
        // direction is (0.6, 0, 0.8); a collider at z -2 gives t = 8 / 0.8 = 10 and the point (6,
        // 0).
        float t = (z - origin.z) * nz / denominator;
        if (t < 0) continue;
        Vector2f point(origin.x + d.x * t, origin.y + d.y * t);
        // The projection may cross a collider's outline while the ray is at another depth, so the
        // point on the plane itself must lie inside. Rejected colliders use up no result slot.
        if (!hit.collider->OverlapPoint(point)) continue;
        Morva::RaycastHit2D out = hit;
        out.point = point;
        out.distance = out.fraction = infinite ? t : t / l;
        results[written++] = out;
    }
    return written;
}

// Of several colliders at the point, the one with the lowest z is returned.
Morva::Collider2D* Physics2DOverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth) {
    std::vector<Morva::Collider2D*> found;
    Physics2DOverlapPointAll(point, layerMask, found, minDepth, maxDepth);
    return found.empty() ? nullptr : found.front();
}

void Physics2DOverlapPointAll(const Vector2f& point, int32_t layerMask, std::vector<Morva::Collider2D*>& results,
                              float minDepth, float maxDepth) {
    results.clear();
    Query2DFilter filter(layerMask, minDepth, maxDepth);
    if (!filter.valid || !Query2DFinite(point)) return;
    OverlapQuery2D(filter, b2Vec2(point.x, point.y), 0).Run(results);
}

// A radius below 1e-5, including a negative one, falls back to a point test. As with the point
// version, the lowest z wins.
Morva::Collider2D* Physics2DOverlapCircle(const Vector2f& center, float radius, int32_t layerMask, float minDepth,
                                          float maxDepth) {
    Query2DFilter filter(layerMask, minDepth, maxDepth);
    if (!filter.valid || !Query2DFinite(center) || !std::isfinite(radius)) return nullptr;
    std::vector<Morva::Collider2D*> found;
    OverlapQuery2D(filter, b2Vec2(center.x, center.y), radius).Run(found);
    return found.empty() ? nullptr : found.front();
}
