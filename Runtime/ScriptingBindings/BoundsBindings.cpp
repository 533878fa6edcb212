// Bounds: the box tests on the managed box (centre and extents) and ray (origin and direction).
#include <cmath>
#include <limits>
#include <utility>

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "scripting-api/math/Bounds.h"

namespace MorvaEngine {
namespace {
// The test works axis by axis between centre minus extents and centre plus extents, faces
// included: with centre 0 and extent 1, a coordinate of exactly 1 is inside.
int32_t Bounds_Contains(Bounds* b, Vector3* p) {
    // Indexing from x relies on x, y and z being consecutive floats.
    const float* c = &b->m_Center.x;
    const float* e = &b->m_Extents.x;
    const float* v = &p->x;
    for (int i = 0; i < 3; ++i) {
        // Written as a negated "inside" test so that a NaN coordinate, which fails both
        // comparisons, returns 0.
        if (!(v[i] >= c[i] - e[i] && v[i] <= c[i] + e[i])) return 0;
    }
    return 1;
}

// Sums the squared overshoot past the nearest face on each axis; axes within the box add 0. For
// centre 0, extents 1 and point (3, 0, 2) that is 4 + 0 + 1 = 5.
float Bounds_SqrDistance(Bounds* b, Vector3* p) {
    const float* c = &b->m_Center.x;
    const float* e = &b->m_Extents.x;
    const float* v = &p->x;
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float outside = 0.0f;
        if (v[i] < c[i] - e[i])
            outside = (c[i] - e[i]) - v[i];
        else if (v[i] > c[i] + e[i])
            outside = v[i] - (c[i] + e[i]);
        sum += outside * outside;
    }
    return sum;
}

// Narrows the interval [tNear, tFar] in which the ray is inside the slabs handled so far. For a
// box of extents 1 at the origin, a ray from (-5, 0, 0) along (1, 0, 0) has x giving 4 to 6 and
// the other axes parallel, so the distance is 4. It counts in lengths of the direction vector and
// is written only on a hit.
int32_t Bounds_IntersectRay(Ray* ray, Bounds* b, float* distance) {
    const float* o = &ray->m_Origin.x;
    const float* d = &ray->m_Direction.x;
    const float* c = &b->m_Center.x;
    const float* e = &b->m_Extents.x;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        float lo = c[i] - e[i], hi = c[i] + e[i];
        // Dividing by a zero component could give 0/0, a NaN that would slip through the
        // comparisons below.
        if (std::fabs(d[i]) < 1e-20f) {
            if (o[i] < lo || o[i] > hi) return 0;  // parallel and outside this slab
            continue;
        }
        float t1 = (lo - o[i]) / d[i], t2 = (hi - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tNear) tNear = t1;
        if (t2 < tFar) tFar = t2;
        // An empty interval means the slabs are not crossed together; a negative tFar means the
        // box lies behind the origin.
        if (tNear > tFar || tFar < 0.0f) return 0;
    }
    // A zero direction inside the box meets it where it stands.
    *distance = std::isinf(tNear) ? 0.0f : tNear;
    return 1;
}
}  // namespace

void RegisterBoundsBindings() {
    RegisterICall<ICall::Bounds_INTERNAL_CALL_Internal_Contains>(&Bounds_Contains);
    RegisterICall<ICall::Bounds_INTERNAL_CALL_Internal_SqrDistance>(&Bounds_SqrDistance);
    RegisterICall<ICall::Bounds_INTERNAL_CALL_Internal_IntersectRay>(&Bounds_IntersectRay);
}

}  // namespace MorvaEngine
