// The 2D physics from managed code: the queries of MorvaEngine.Physics2D over the 2D world, the
// Rigidbody2D, Collider2D and BoxCollider2D calls, and the 2D accessors of Component.
#include <cstddef>
#include <cstring>
#include <vector>

#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "platform/managed/Array.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/physics/Physics2D.h"

namespace MorvaEngine {
namespace {

// Native::kClassID drives the lookup, so the template argument decides both which class is asked
// for and the type of the cast. The raise must not return: the next statement dereferences the
// pointer.
template <class Native>
Native& Physics2DComponentOrThrow(ScriptingObject* self) {
    auto* native = static_cast<Native*>(ScriptingWrapperToObject(self, Native::kClassID));
    if (native == nullptr) RaiseNullExceptionObject(self);
    return *native;
}

// Null goes in and null comes out, which lets callers pass a query's result straight through. The
// cast to Managed is unchecked, so the template argument has to match the native object's kind.
template <class Managed>
Managed* Physics2DWrapper(Morva::Object* object) {
    return static_cast<Managed*>(object != nullptr ? GetScriptingWrapper(object) : nullptr);
}

// The script and engine vectors are separate types, so values cross field by field in both
// directions.
Vector2f ToEngine2D(const Vector2& v) { return Vector2f(v.x, v.y); }
Vector2 ToManaged2D(const Vector2f& v) { return Vector2{v.x, v.y}; }

// The native hit's first 32 bytes are the managed record's; the collider becomes its wrapper.
void CopyHit2DToManaged(const Morva::RaycastHit2D& native, MorvaEngine::RaycastHit2D& managed) {
    // Guards the raw copy below: the bytes before the collider are taken as one block, so the
    // collider must sit at the same offset in both records. The assertion does not compare the
    // fields before it; they have to be kept in the same order by hand.
    static_assert(offsetof(Morva::RaycastHit2D, collider) == offsetof(MorvaEngine::RaycastHit2D, m_Collider));
    std::memcpy(static_cast<void*>(&managed), &native, offsetof(Morva::RaycastHit2D, collider));
    managed.m_Collider = Physics2DWrapper<MorvaEngine::Collider2D>(native.collider);
}

// The single-hit queries fill the record only on a hit and return the hit count.
int32_t Physics2DSingleHit(int count, const Morva::RaycastHit2D& native, MorvaEngine::RaycastHit2D* hit) {
    // With a count of 0 the native record was not filled by the query, so it must not be copied.
    if (count > 0) CopyHit2DToManaged(native, *hit);
    return count;
}

// The local record serves as a buffer for one hit, hence the capacity of 1. It reaches
// Physics2DSingleHit by reference, so the helper sees what the query wrote, whatever order the
// arguments are evaluated in.
int32_t Physics2D_INTERNAL_CALL_Internal_Linecast(Vector2* start, Vector2* end, int32_t layerMask, float minDepth,
                                                  float maxDepth, MorvaEngine::RaycastHit2D* hit) {
    Morva::RaycastHit2D native;
    return Physics2DSingleHit(
        Physics2DLinecast(ToEngine2D(*start), ToEngine2D(*end), layerMask, &native, 1, minDepth, maxDepth), native,
        hit);
}

// The distance comes before the layer mask here but after the mask, buffer and capacity in the
// engine's call. Both are numbers that convert silently, so the order has to be watched when
// either signature changes.
int32_t Physics2D_INTERNAL_CALL_Internal_Raycast(Vector2* origin, Vector2* direction, float distance, int32_t layerMask,
                                                 float minDepth, float maxDepth, MorvaEngine::RaycastHit2D* hit) {
    Morva::RaycastHit2D native;
    return Physics2DSingleHit(Physics2DRaycast(ToEngine2D(*origin), ToEngine2D(*direction), layerMask, &native, 1,
                                               distance, minDepth, maxDepth),
                              native, hit);
}

// A ray that hits nothing gives an array of length 0, not null, so scripts can loop over the
// result without a test.
managed::ArrayBase* Physics2D_INTERNAL_CALL_RaycastAll(Vector2* origin, Vector2* direction, float distance,
                                                       int32_t layerMask, float minDepth, float maxDepth) {
    std::vector<Morva::RaycastHit2D> hits;
    Physics2DRaycastAll(ToEngine2D(*origin), ToEngine2D(*direction), layerMask, hits, distance, minDepth, maxDepth);
    // The array is made before the wrappers: each wrapper goes straight into scanned memory.
    auto* array = managed::Array<MorvaEngine::RaycastHit2D>::New(int32_t(hits.size()));
    // Each element is filled in place through a reference, in the order the query delivered the
    // hits.
    for (size_t i = 0; i < hits.size(); ++i) CopyHit2DToManaged(hits[i], (*array)[int32_t(i)]);
    return array;
}

// The same single-hit pattern as the raycast, with the radius placed between origin and direction
// on both sides.
int32_t Physics2D_INTERNAL_CALL_Internal_CircleCast(Vector2* origin, float radius, Vector2* direction, float distance,
                                                    int32_t layerMask, float minDepth, float maxDepth,
                                                    MorvaEngine::RaycastHit2D* hit) {
    Morva::RaycastHit2D native;
    return Physics2DSingleHit(Physics2DCircleCast(ToEngine2D(*origin), radius, ToEngine2D(*direction), layerMask,
                                                  &native, 1, distance, minDepth, maxDepth),
                              native, hit);
}

// Writes into an array the script owns, so repeated calls need no new managed array. The return
// value says how many leading elements are valid.
int32_t Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc(Ray* ray, managed::ArrayBase* results, float distance,
                                                           int32_t layerMask) {
    // A null array holds nothing: it counts as length 0, like an empty one.
    auto* array = static_cast<managed::Array<MorvaEngine::RaycastHit2D>*>(results);
    const int32_t capacity = array != nullptr ? array->Length() : 0;
    if (capacity <= 0) return 0;
    // The query writes native records, whose collider field is a native pointer, so it cannot
    // write into the managed array directly. This buffer has the same capacity, and each hit is
    // converted afterwards.
    std::vector<Morva::RaycastHit2D> hits(static_cast<size_t>(capacity));
    // Origin and direction stay three-dimensional here, unlike in the other queries, which take
    // Vector2 points.
    Vector3f origin(ray->m_Origin.x, ray->m_Origin.y, ray->m_Origin.z);
    Vector3f direction(ray->m_Direction.x, ray->m_Direction.y, ray->m_Direction.z);
    int count = Physics2DGetRayIntersection(origin, direction, layerMask, hits.data(), capacity, distance);
    // Keeps the loop inside both buffers: with room for 4 and a reported count of 6, 4 elements
    // are written and 4 is returned.
    if (count > capacity) count = capacity;
    // Elements from count onwards keep what the script had in them, so old hits can remain there.
    for (int i = 0; i < count; ++i) CopyHit2DToManaged(hits[size_t(i)], (*array)[i]);
    return count;
}

// No collider at the point gives null through Physics2DWrapper.
MorvaEngine::Collider2D* Physics2D_INTERNAL_CALL_OverlapPoint(Vector2* point, int32_t layerMask, float minDepth,
                                                              float maxDepth) {
    return Physics2DWrapper<MorvaEngine::Collider2D>(
        Physics2DOverlapPoint(ToEngine2D(*point), layerMask, minDepth, maxDepth));
}

managed::ArrayBase* Physics2D_INTERNAL_CALL_OverlapPointAll(Vector2* point, int32_t layerMask, float minDepth,
                                                            float maxDepth) {
    std::vector<Morva::Collider2D*> found;
    Physics2DOverlapPointAll(ToEngine2D(*point), layerMask, found, minDepth, maxDepth);
    // The elements are references to wrappers, not records. As in RaycastAll the array exists
    // before the wrappers are fetched, so they are not held in native memory alone.
    auto* array = managed::Array<MorvaEngine::Collider2D*>::New(int32_t(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        (*array)[int32_t(i)] = Physics2DWrapper<MorvaEngine::Collider2D>(found[i]);
    return array;
}

MorvaEngine::Collider2D* Physics2D_INTERNAL_CALL_OverlapCircle(Vector2* point, float radius, int32_t layerMask,
                                                               float minDepth, float maxDepth) {
    return Physics2DWrapper<MorvaEngine::Collider2D>(
        Physics2DOverlapCircle(ToEngine2D(*point), radius, layerMask, minDepth, maxDepth));
}

// --- Components ----------------------------------------------------------------------------------

Morva::Rigidbody2D& Body2D(MorvaEngine::Rigidbody2D* self) {
    return Physics2DComponentOrThrow<Morva::Rigidbody2D>(self);
}

// The receiver is resolved before the assignment, so the caller's struct stays untouched when a
// dead body raises.
void Rigidbody2D_INTERNAL_get_velocity(MorvaEngine::Rigidbody2D* self, Vector2* out) {
    *out = ToManaged2D(Body2D(self).GetVelocity());
}
void Rigidbody2D_INTERNAL_set_velocity(MorvaEngine::Rigidbody2D* self, Vector2* value) {
    Body2D(self).SetVelocity(ToEngine2D(*value));
}
float Rigidbody2D_get_angularVelocity(MorvaEngine::Rigidbody2D* self) { return Body2D(self).GetAngularVelocity(); }
void Rigidbody2D_set_angularVelocity(MorvaEngine::Rigidbody2D* self, float value) {
    Body2D(self).SetAngularVelocity(value);
}
// The mode is forwarded as the integer the script sent, with no range check at this level.
void Rigidbody2D_INTERNAL_CALL_AddForce(MorvaEngine::Rigidbody2D* self, Vector2* force, int32_t mode) {
    Body2D(self).AddForce(ToEngine2D(*force), mode);
}

void Collider2D_set_isTrigger(MorvaEngine::Collider2D* self, int32_t value) {
    Physics2DComponentOrThrow<Morva::Collider2D>(self).SetIsTrigger(value != 0);
}
// A collider without a body answers null; only a dead or null collider raises.
MorvaEngine::Rigidbody2D* Collider2D_get_attachedRigidbody(MorvaEngine::Collider2D* self) {
    return Physics2DWrapper<MorvaEngine::Rigidbody2D>(
        Physics2DComponentOrThrow<Morva::Collider2D>(self).GetAttachedRigidbody());
}

// Looks the receiver up as a BoxCollider2D and not as the Collider2D base, since SetCenter is
// called on that type.
void BoxCollider2D_INTERNAL_set_center(MorvaEngine::BoxCollider2D* self, Vector2* value) {
    Physics2DComponentOrThrow<Morva::BoxCollider2D>(self).SetCenter(ToEngine2D(*value));
}
void BoxCollider2D_INTERNAL_set_size(MorvaEngine::BoxCollider2D* self, Vector2* value) {
    Physics2DComponentOrThrow<Morva::BoxCollider2D>(self).SetSize(ToEngine2D(*value));
}

// Backs the component shortcuts. Native selects the class searched for on the game object and
// Managed the wrapper type returned, so the two must describe the same component.
template <class Native, class Managed>
Managed* FirstPhysics2DComponent(MorvaEngine::Component* self) {
    auto* component = static_cast<Morva::Component*>(ScriptingWrapperToObject(self, Morva::Component::kClassID));
    if (component == nullptr) RaiseNullExceptionObject(self);
    Morva::GameObject* go = component->GetGameObjectPtr();
    // A component without a game object and a game object without a match both give null; neither
    // raises.
    return go != nullptr ? Physics2DWrapper<Managed>(go->FindComponentOfClass(Native::kClassID)) : nullptr;
}

MorvaEngine::Rigidbody2D* Component_get_rigidbody2D(MorvaEngine::Component* self) {
    return FirstPhysics2DComponent<Morva::Rigidbody2D, MorvaEngine::Rigidbody2D>(self);
}
MorvaEngine::Collider2D* Component_get_collider2D(MorvaEngine::Component* self) {
    return FirstPhysics2DComponent<Morva::Collider2D, MorvaEngine::Collider2D>(self);
}

}  // namespace

void RegisterPhysics2DBindings() {
// Uses one name for the call ID and the body, so a function here must be named exactly like its
// ID. The semicolon is part of the macro, which is why the lines below have none.
#define MORVA_REGISTER_PHYSICS2D_ICALL(id) RegisterICall<ICall::id>(&id);
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_Internal_Linecast)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_Internal_Raycast)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_RaycastAll)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_Internal_CircleCast)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_OverlapPoint)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_OverlapPointAll)
    MORVA_REGISTER_PHYSICS2D_ICALL(Physics2D_INTERNAL_CALL_OverlapCircle)
    MORVA_REGISTER_PHYSICS2D_ICALL(Rigidbody2D_INTERNAL_get_velocity)
    MORVA_REGISTER_PHYSICS2D_ICALL(Rigidbody2D_INTERNAL_set_velocity)
    MORVA_REGISTER_PHYSICS2D_ICALL(Rigidbody2D_get_angularVelocity)
    MORVA_REGISTER_PHYSICS2D_ICALL(Rigidbody2D_set_angularVelocity)
    MORVA_REGISTER_PHYSICS2D_ICALL(Rigidbody2D_INTERNAL_CALL_AddForce)
    MORVA_REGISTER_PHYSICS2D_ICALL(Collider2D_set_isTrigger)
    MORVA_REGISTER_PHYSICS2D_ICALL(Collider2D_get_attachedRigidbody)
    MORVA_REGISTER_PHYSICS2D_ICALL(BoxCollider2D_INTERNAL_set_center)
    MORVA_REGISTER_PHYSICS2D_ICALL(BoxCollider2D_INTERNAL_set_size)
    MORVA_REGISTER_PHYSICS2D_ICALL(Component_get_rigidbody2D)
    MORVA_REGISTER_PHYSICS2D_ICALL(Component_get_collider2D)
#undef MORVA_REGISTER_PHYSICS2D_ICALL
}

}  // namespace MorvaEngine
