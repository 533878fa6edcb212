// Bounds: the box tests on the managed box (centre and extents) and ray (origin and direction).
#include <cmath>

#include "Runtime/Camera/Intersection.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"

namespace MorvaEngine {
namespace {
// The engine's box tests answer; the managed value types only change shape.
AABB BoundsToAABB(const Bounds& b) {
    return AABB(::Vector3f(b.m_Center.x, b.m_Center.y, b.m_Center.z),
                ::Vector3f(b.m_Extents.x, b.m_Extents.y, b.m_Extents.z));
}
::Vector3f BoundsPoint(const Vector3& p) { return ::Vector3f(p.x, p.y, p.z); }

int32_t Bounds_Contains(Bounds* b, Vector3* p) { return BoundsToAABB(*b).Contains(BoundsPoint(*p)) ? 1 : 0; }

float Bounds_SqrDistance(Bounds* b, Vector3* p) { return CalculateSqrDistance(BoundsPoint(*p), BoundsToAABB(*b)); }

int32_t Bounds_IntersectRay(Ray* ray, Bounds* b, float* distance) {
    const Morva::Ray engineRay{BoundsPoint(ray->m_Origin), BoundsPoint(ray->m_Direction)};
    if (!IntersectRayAABB(engineRay, BoundsToAABB(*b), distance)) return 0;
    // A zero direction inside the box has no entry along the ray: it meets the box where it stands.
    if (std::isinf(*distance)) *distance = 0.0f;
    return 1;
}
}  // namespace

void RegisterBoundsBindings() {
    RegisterICall<ICall::Bounds_INTERNAL_CALL_Internal_Contains>(&Bounds_Contains);
    RegisterICall<ICall::Bounds_INTERNAL_CALL_Internal_SqrDistance>(&Bounds_SqrDistance);
    RegisterICall<ICall::Bounds_INTERNAL_CALL_Internal_IntersectRay>(&Bounds_IntersectRay);
}

}  // namespace MorvaEngine
