/*
 * Builds and combines rays and axis-aligned boxes, and binds both types for scripts. A box keeps
 * only its centre and half-size, so work on corners goes out through get_min and get_max and back
 * through SetMinMax. Growth and overlap tests are plain arithmetic here, while point and ray
 * queries go to native code through internal-call cells.
 */
#include "scripting-api/math/Bounds.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {

// A direction of (0, 3, 4) has length 5 and is stored as (0, 0.6, 0.8). A NaN length fails the
// comparison, so it gives the zero vector too.
Ray Ray::Make(Vector3 origin, Vector3 direction) {
    float m = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    Vector3 d = m > 1e-5f ? Vector3{direction.x / m, direction.y / m, direction.z / m} : Vector3{0, 0, 0};
    return Ray{origin, d};
}

// For a ray from Make, distance is a length along the unit direction; with a zero direction any
// finite distance gives the origin.
Vector3 Ray::GetPoint(float distance) const {
    return Vector3{m_Origin.x + m_Direction.x * distance, m_Origin.y + m_Direction.y * distance,
                   m_Origin.z + m_Direction.z * distance};
}

Bounds Bounds::Make(Vector3 center, Vector3 size) {
    return Bounds{center, Vector3{size.x * 0.5f, size.y * 0.5f, size.z * 0.5f}};
}
Vector3 Bounds::get_min() const {
    return Vector3{m_Center.x - m_Extents.x, m_Center.y - m_Extents.y, m_Center.z - m_Extents.z};
}
Vector3 Bounds::get_max() const {
    return Vector3{m_Center.x + m_Extents.x, m_Center.y + m_Extents.y, m_Center.z + m_Extents.z};
}
// On one axis, 0 and 4 give extents 2 and centre 2. The corners are not sorted, so a min above max
// leaves negative extents.
void Bounds::SetMinMax(Vector3 min, Vector3 max) {
    m_Extents = Vector3{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f, (max.z - min.z) * 0.5f};
    m_Center = Vector3{min.x + m_Extents.x, min.y + m_Extents.y, min.z + m_Extents.z};
}
void Bounds::Encapsulate(Vector3 p) {
    // Both corners are read before SetMinMax overwrites the fields they derive from. On one axis,
    // 0..2 with a point at 5 becomes 0..5: centre 2.5, extents 2.5.
    Vector3 mn = get_min(), mx = get_max();
    SetMinMax(Vector3{mn.x < p.x ? mn.x : p.x, mn.y < p.y ? mn.y : p.y, mn.z < p.z ? mn.z : p.z},
              Vector3{mx.x > p.x ? mx.x : p.x, mx.y > p.y ? mx.y : p.y, mx.z > p.z ? mx.z : p.z});
}
// Two opposite corners are enough, since the other corners only mix their coordinates.
void Bounds::Encapsulate(Bounds bounds) {
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}
// The amount is added to the whole size, so each face moves by half of it: extents 1 with amount 2
// become 2. A negative amount shrinks the box with no stop at zero.
void Bounds::Expand(float amount) {
    amount *= 0.5f;
    m_Extents = Vector3{m_Extents.x + amount, m_Extents.y + amount, m_Extents.z + amount};
}
void Bounds::Expand(Vector3 amount) { m_Extents = m_Extents + amount * 0.5f; }
// Boxes overlap only if their ranges meet on all three axes; touching faces count, and a NaN
// corner gives false.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 a0 = get_min(), a1 = get_max(), b0 = o.get_min(), b1 = o.get_max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

bool Bounds::Contains(Vector3 point) const {
    // The call gets a non-const pointer, so it works on a copy and cannot alter this box.
    Bounds copy = *this;
    return ICallCell<ICall::Bounds_INTERNAL_CALL_Internal_Contains>::Invoke(&copy, &point) != 0;
}
float Bounds::SqrDistance(Vector3 point) const {
    Bounds copy = *this;
    return ICallCell<ICall::Bounds_INTERNAL_CALL_Internal_SqrDistance>::Invoke(&copy, &point);
}
bool Bounds::IntersectRay(Ray ray, float& distance) const {
    Bounds copy = *this;
    return ICallCell<ICall::Bounds_INTERNAL_CALL_Internal_IntersectRay>::Invoke(&ray, &copy, &distance) != 0;
}
bool Bounds::IntersectRay(Ray ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool operator==(const Bounds& a, const Bounds& b) { return a.m_Center == b.m_Center && a.m_Extents == b.m_Extents; }
bool operator!=(const Bounds& a, const Bounds& b) { return !(a == b); }

MORVA_BIND(Ray) {
    using namespace managed;
    MORVA_FIELD(m_Origin, FieldAttr::Private);
    MORVA_FIELD(m_Direction, FieldAttr::Private);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_GETTER(origin);
    MORVA_GETTER(direction);
}

MORVA_BIND(Bounds) {
    using namespace managed;
    MORVA_FIELD(m_Center, FieldAttr::Private);
    MORVA_FIELD(m_Extents, FieldAttr::Private);
    MORVA_OVERLOAD(ToString, (System::String * () const), managed::kVirtualMethod);
    MORVA_METHOD(Equals, managed::kVirtualMethod);
    MORVA_METHOD(GetHashCode, managed::kVirtualMethod);
    MORVA_PROPERTY(center);
    MORVA_PROPERTY(extents);
    MORVA_PROPERTY(size);
    MORVA_PROPERTY(min);
    MORVA_PROPERTY(max);
    MORVA_OVERLOAD(ToString, (System::String * (System::String*) const), managed::kVirtualMethod);
}

void RegisterBoundsClasses() {
    using namespace managed;
    managed::ClassList<Ray, Bounds>::Register(GetEngineImage());
}

}  // namespace MorvaEngine
