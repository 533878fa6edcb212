// The scene queries of the 3D physics on the main kit scene: closest, any and all hits of a ray, a
// capsule sweep, the sphere overlap list and the sphere and capsule overlap tests.
#include "Runtime/Physics/PhysicsQueries.h"

#include <cmath>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"

namespace {

// Turns an unlimited distance into the finite value the kit takes. Only positive infinity is
// replaced: 25 stays 25, and negative infinity passes through unchanged. NaN would pass through
// too, so the ray queries reject it before calling this.
float QueryRayDistance(float maxDistance) {
    return std::isinf(maxDistance) && maxDistance > 0 ? kPhysicsRaycastInfiniteDistance : maxDistance;
}

// Copies a kit hit into the record shared with managed code. The collider comes from the shape's
// userData, so that pointer must be a Collider or null; a hit without a shape leaves a null
// collider.
void FillRaycastHit(const NxRaycastHit& kit, Morva::RaycastHit& hit) {
    hit.point = FromKit(kit.worldImpact);
    hit.normal = FromKit(kit.worldNormal);
    hit.faceID = kit.faceID;
    hit.distance = kit.distance;
    hit.uv[0] = kit.u;
    hit.uv[1] = kit.v;
    hit.collider = kit.shape != nullptr ? static_cast<Morva::Collider*>(kit.shape->userData) : nullptr;
}

NxRay KitRay(const PhysicsRay& ray) { return NxRay{ToKit(ray.origin), ToKit(ray.direction)}; }

// The all-hits array lives as long as the process; RaycastAll hands it out by reference.
std::vector<Morva::RaycastHit>& RaycastAllResults() {
    static std::vector<Morva::RaycastHit> results;
    return results;
}

// Converts hits one by one as the kit reports them and appends them to a vector it doesn't own.
// Returning true from onHit asks the kit to carry on, so the query isn't cut short after the first
// hit.
class RaycastCollector final : public NxUserRaycastReport {
  public:
    explicit RaycastCollector(std::vector<Morva::RaycastHit>* hits) : m_Hits(hits) {}
    bool onHit(const NxRaycastHit& kit) override {
        Morva::RaycastHit hit;
        FillRaycastHit(kit, hit);
        m_Hits->push_back(hit);
        return true;
    }

  private:
    std::vector<Morva::RaycastHit>* m_Hits;
};

// Keeps the candidates whose shapes really touch the query sphere.
class CollideShapesReport final : public NxUserEntityReport {
  public:
    CollideShapesReport(const NxSphere& sphere, std::vector<Morva::Collider*>* results)
        : m_Sphere(sphere), m_Results(results) {}
    bool onEvent(uint32_t count, NxShape** shapes) override {
        // Reserves for the case where the whole batch passes the test below, so the pushes in this
        // loop don't reallocate. Rejected shapes just leave spare capacity.
        m_Results->reserve(m_Results->size() + count);
        for (uint32_t i = 0; i < count; ++i) {
            NxShape* shape = shapes[i];
            // A shape without userData has no Collider to return, so it is dropped before the
            // exact sphere test is run.
            if (shape->userData == nullptr || !shape->checkOverlapSphere(m_Sphere)) continue;
            m_Results->push_back(static_cast<Morva::Collider*>(shape->userData));
        }
        return true;
    }

  private:
    NxSphere m_Sphere;
    std::vector<Morva::Collider*>* m_Results;
};

}  // namespace

// The caller's hit is written only on success; on false it keeps its old contents. The signed
// layer mask is reinterpreted as bits, so -1 becomes 0xFFFFFFFF and selects all 32 groups.
bool PhysicsManager::Raycast(const PhysicsRay& ray, Morva::RaycastHit& hit, int layerMask, float maxDistance) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || std::isnan(maxDistance)) return false;
    NxRaycastHit kit;
    NxShape* shape =
        scene->raycastClosestShape(KitRay(ray), NX_ALL_SHAPES, kit, uint32_t(layerMask), QueryRayDistance(maxDistance));
    if (shape == nullptr) return false;
    FillRaycastHit(kit, hit);
    return true;
}

bool PhysicsManager::RaycastTest(const PhysicsRay& ray, int layerMask, float maxDistance) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || std::isnan(maxDistance)) return false;
    return scene->raycastAnyShape(KitRay(ray), NX_ALL_SHAPES, uint32_t(layerMask), QueryRayDistance(maxDistance));
}

// The returned reference points at one shared array that the next call clears, so a caller that
// needs the hits for longer must copy them. The array is cleared before the scene and NaN checks,
// so a failed query gives an empty list and not the previous hits.
const std::vector<Morva::RaycastHit>& PhysicsManager::RaycastAll(const PhysicsRay& ray, int layerMask,
                                                                 float maxDistance) {
    std::vector<Morva::RaycastHit>& results = RaycastAllResults();
    results.clear();
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || std::isnan(maxDistance)) return results;
    RaycastCollector collector(&results);
    scene->raycastAllShapes(KitRay(ray), collector, NX_ALL_SHAPES, uint32_t(layerMask), QueryRayDistance(maxDistance));
    return results;
}

bool PhysicsManager::CapsuleCast(const Vector3f& point1, const Vector3f& point2, const Vector3f& direction,
                                 Morva::RaycastHit& hit, int layerMask, float radius, float distance) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr || std::isnan(distance)) return false;
    // The sweep length is baked into the motion vector below, so infinity has to become a finite
    // number before it multiplies the direction; infinity times a zero component would give NaN.
    float sweep = std::isinf(distance) && distance > 0 ? kPhysicsSweepInfiniteDistance : distance;
    NxCapsule capsule{ToKit(point1), ToKit(point2), radius};
    NxSweepQueryHit kit;
    uint32_t count = scene->linearCapsuleSweep(capsule, ToKit(direction * sweep), NX_SF_STATICS | NX_SF_DYNAMICS,
                                               nullptr, 1, &kit, nullptr, uint32_t(layerMask));
    if (count == 0 || kit.hitShape == nullptr) return false;
    hit.collider = static_cast<Morva::Collider*>(kit.hitShape->userData);
    hit.point = FromKit(kit.point);
    hit.normal = FromKit(kit.normal);
    hit.faceID = kit.faceID;
    // The kit reports the hit as a fraction of the motion vector. With distance 8 and t 0.25 the
    // result is 2. This is a true length only when direction is unit length.
    hit.distance = kit.t * sweep;
    hit.uv[0] = hit.uv[1] = 0;
    return true;
}

// Results go into a member vector, so the returned list is valid until the next OverlapSphere call
// on this manager.
const std::vector<Morva::Collider*>& PhysicsManager::OverlapSphere(const Vector3f& center, int layerMask,
                                                                   float radius) {
    m_OverlapResults.clear();
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr) return m_OverlapResults;
    NxSphere sphere{ToKit(center), radius};
    CollideShapesReport report(sphere, &m_OverlapResults);
    // No output buffer is passed, so the shapes arrive through the report, which does the exact
    // test itself.
    scene->overlapSphereShapes(sphere, NX_ALL_SHAPES, 0, nullptr, &report, uint32_t(layerMask), false);
    return m_OverlapResults;
}

bool PhysicsManager::CheckSphere(const Vector3f& center, float radius, int layerMask) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr) return false;
    return scene->checkOverlapSphere(NxSphere{ToKit(center), radius}, NX_ALL_SHAPES, uint32_t(layerMask));
}

bool PhysicsManager::CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layerMask) {
    NxScene* scene = GetPhysicsScene();
    if (scene == nullptr) return false;
    return scene->checkOverlapCapsule(NxCapsule{ToKit(start), ToKit(end), radius}, NX_ALL_SHAPES, uint32_t(layerMask));
}
