/*
 * Carries the 2D physics calls of scripts to the engine and describes the 2D classes to the
 * managed runtime. The wrappers pick an engine entry through ICallCell, passing vectors and rays
 * by address and numbers by value. Single-hit queries go through an Internal_ method that is given
 * the address of a local record, while the forms that return arrays cast what the engine gives
 * back. RegisterPhysics2DApiClasses adds the classes to the engine image and creates the shared
 * list of rigidbodies.
 */
#include "scripting-api/physics/Physics2D.h"

#include <cstddef>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/Transform.h"

namespace MorvaEngine {

// The engine is handed the address of this record to fill, so a shifted collider would leave the
// reference in the wrong bytes. An 8-byte pointer at 32 ends at 40, which means nothing may follow
// m_Collider.
static_assert(offsetof(RaycastHit2D, m_Collider) == 32, "the engine's RaycastHit2D keeps its collider at 32");
static_assert(sizeof(RaycastHit2D) == 40, "the engine's RaycastHit2D is 40 bytes");

namespace {
// Existence is decided by Object's own conversion, not by a plain comparison with null. Callers
// pass null as well, since an empty hit has no collider, and use the pointer only after a true
// answer.
bool Physics2DApiAlive(Object* object) { return Object::op_Implicit(object); }
}  // namespace

Rigidbody2D* RaycastHit2D::get_rigidbody() const {
    return Physics2DApiAlive(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}
// The body comes first, so a collider that sits on a child of the rigidbody's object yields the
// body's transform, not its own. An empty hit fails both checks and gives null.
Transform* RaycastHit2D::get_transform() const {
    Rigidbody2D* body = get_rigidbody();
    if (Physics2DApiAlive(body)) return body->get_transform();
    return Physics2DApiAlive(m_Collider) ? m_Collider->get_transform() : nullptr;
}
// Only the collider counts. A hit at distance 0 is still a hit, and a missed query is false
// because its collider stayed null.
bool RaycastHit2D::op_Implicit(RaycastHit2D hit) { return Physics2DApiAlive(hit.m_Collider); }

Rigidbody2D* Component::get_rigidbody2D() { return ICallCell<ICall::Component_get_rigidbody2D>::Invoke(this); }
Collider2D* Component::get_collider2D() { return ICallCell<ICall::Component_get_collider2D>::Invoke(this); }

// --- Rigidbody2D and the colliders ---------------------------------------------------------------

Vector2 Rigidbody2D::get_velocity() {
    Vector2 v{};
    ICallCell<ICall::Rigidbody2D_INTERNAL_get_velocity>::Invoke(this, &v);
    return v;
}
void Rigidbody2D::set_velocity(Vector2 value) {
    // The address is that of the by-value parameter, which is valid only until this method
    // returns.
    ICallCell<ICall::Rigidbody2D_INTERNAL_set_velocity>::Invoke(this, &value);
}
float Rigidbody2D::get_angularVelocity() { return ICallCell<ICall::Rigidbody2D_get_angularVelocity>::Invoke(this); }
void Rigidbody2D::set_angularVelocity(float value) {
    ICallCell<ICall::Rigidbody2D_set_angularVelocity>::Invoke(this, value);
}
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    ICallCell<ICall::Rigidbody2D_INTERNAL_CALL_AddForce>::Invoke(this, &force, static_cast<int32_t>(mode));
}

// The flag is widened to a 32-bit integer for the engine entry, so true goes over as 1.
void Collider2D::set_isTrigger(bool value) { ICallCell<ICall::Collider2D_set_isTrigger>::Invoke(this, int32_t(value)); }
Rigidbody2D* Collider2D::get_attachedRigidbody() {
    return ICallCell<ICall::Collider2D_get_attachedRigidbody>::Invoke(this);
}

void BoxCollider2D::set_center(Vector2 value) {
    ICallCell<ICall::BoxCollider2D_INTERNAL_set_center>::Invoke(this, &value);
}
void BoxCollider2D::set_size(Vector2 value) { ICallCell<ICall::BoxCollider2D_INTERNAL_set_size>::Invoke(this, &value); }

// --- Queries -------------------------------------------------------------------------------------

managed::StaticRoot<managed::List<Rigidbody2D*>> Physics2D::m_LastDisabledRigidbody2D{managed::StaticImage::Engine};

// Creates the list on first use and stores it in the static root, so later calls get the same
// object. Code that reads the field directly would find null before the first call.
managed::List<Rigidbody2D*>* Physics2D::LastDisabledRigidbody2D() {
    if (m_LastDisabledRigidbody2D.Get() == nullptr)
        m_LastDisabledRigidbody2D = managed::New<managed::List<Rigidbody2D*>>();
    return m_LastDisabledRigidbody2D.Get();
}

void Physics2D::Internal_Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth,
                                  RaycastHit2D* raycastHit) {
    ICallCell<ICall::Physics2D_INTERNAL_CALL_Internal_Linecast>::Invoke(&start, &end, layerMask, minDepth, maxDepth,
                                                                        raycastHit);
}
void Physics2D::Internal_Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                 float maxDepth, RaycastHit2D* raycastHit) {
    ICallCell<ICall::Physics2D_INTERNAL_CALL_Internal_Raycast>::Invoke(&origin, &direction, distance, layerMask,
                                                                       minDepth, maxDepth, raycastHit);
}
// The argument order has to match the engine entry. Radius, distance and the two depths are all
// floats, and an int mask converts to float implicitly, so the compiler can accept a swapped pair.
void Physics2D::Internal_CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                    float minDepth, float maxDepth, RaycastHit2D* raycastHit) {
    ICallCell<ICall::Physics2D_INTERNAL_CALL_Internal_CircleCast>::Invoke(&origin, radius, &direction, distance,
                                                                          layerMask, minDepth, maxDepth, raycastHit);
}

// Each single-hit query starts from an all-zero hit, which the call fills only on a hit.
RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int32_t layerMask, float minDepth, float maxDepth) {
    RaycastHit2D hit{};
    Internal_Linecast(start, end, layerMask, minDepth, maxDepth, &hit);
    return hit;
}
RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int32_t layerMask, float minDepth,
                                float maxDepth) {
    RaycastHit2D hit{};
    Internal_Raycast(origin, direction, distance, layerMask, minDepth, maxDepth, &hit);
    return hit;
}
RaycastHit2D Physics2D::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance, int32_t layerMask,
                                   float minDepth, float maxDepth) {
    RaycastHit2D hit{};
    Internal_CircleCast(origin, radius, direction, distance, layerMask, minDepth, maxDepth, &hit);
    return hit;
}
managed::Array<RaycastHit2D>* Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                    int32_t layerMask) {
    // The result is dropped; the call is made for its effect, so that the array class is set up
    // before the engine is asked for such an array.
    managed::ClassOf<managed::Array<RaycastHit2D>>();
    // No depth lies outside this range, so the query is not limited by depth.
    float minDepth = -kInfinity, maxDepth = kInfinity;
    return static_cast<managed::Array<RaycastHit2D>*>(ICallCell<ICall::Physics2D_INTERNAL_CALL_RaycastAll>::Invoke(
        &origin, &direction, distance, layerMask, minDepth, maxDepth));
}
// The caller supplies the array and nothing is allocated here. The number returned comes straight
// from the engine, and this method does not clear old entries, so a reused array may still hold
// hits from an earlier call.
int32_t Physics2D::GetRayIntersectionNonAlloc(Ray ray, managed::Array<RaycastHit2D>* results, float distance,
                                              int32_t layerMask) {
    return ICallCell<ICall::Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc>::Invoke(&ray, results, distance,
                                                                                        layerMask);
}
Collider2D* Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
    return ICallCell<ICall::Physics2D_INTERNAL_CALL_OverlapPoint>::Invoke(&point, layerMask, -kInfinity, kInfinity);
}
managed::Array<Collider2D*>* Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
    managed::ClassOf<managed::Array<Collider2D*>>();
    return static_cast<managed::Array<Collider2D*>*>(
        ICallCell<ICall::Physics2D_INTERNAL_CALL_OverlapPointAll>::Invoke(&point, layerMask, -kInfinity, kInfinity));
}
Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int32_t layerMask) {
    return ICallCell<ICall::Physics2D_INTERNAL_CALL_OverlapCircle>::Invoke(&point, radius, layerMask, -kInfinity,
                                                                           kInfinity);
}

// --- Registration --------------------------------------------------------------------------------

MORVA_BIND(RaycastHit2D) {
    // m_Collider is a managed reference inside a value type. The runtime has to be told, since a
    // collector that took the record for plain numbers would not see the collider.
    b.HoldsReferences();
    MORVA_FIELD(m_Centroid, managed::FieldAttr::Private);
    MORVA_FIELD(m_Point, managed::FieldAttr::Private);
    MORVA_FIELD(m_Normal, managed::FieldAttr::Private);
    MORVA_FIELD(m_Distance, managed::FieldAttr::Private);
    MORVA_FIELD(m_Fraction, managed::FieldAttr::Private);
    MORVA_FIELD(m_Collider, managed::FieldAttr::Private);
    MORVA_GETTER(point);
    MORVA_GETTER(normal);
    MORVA_GETTER(fraction);
    MORVA_GETTER(collider);
    MORVA_GETTER(rigidbody);
    MORVA_GETTER(transform);
    // SpecialName is how managed metadata marks operators, and compilers look for a static
    // op_Implicit when a hit is used as a bool.
    MORVA_METHOD(op_Implicit,
                 managed::MethodAttr::Public | managed::MethodAttr::Static | managed::MethodAttr::SpecialName);
}

MORVA_BIND(Rigidbody2D) {
    MORVA_PROPERTY(velocity);
    MORVA_PROPERTY(angularVelocity);
    MORVA_OVERLOAD(AddForce, (void(Vector2, ForceMode2D))).Params("force, mode");
    MORVA_OVERLOAD(AddForce, (void(Vector2))).Params("force");
}

MORVA_BIND(Collider2D) {
    // Only the setter is bound, so it is registered as a method with the SpecialName flag that
    // property accessors carry.
    MORVA_METHOD(set_isTrigger, managed::MethodAttr::Public | managed::MethodAttr::SpecialName);
    MORVA_GETTER(attachedRigidbody);
}

MORVA_BIND(BoxCollider2D) {
    MORVA_METHOD(set_center, managed::MethodAttr::Public | managed::MethodAttr::SpecialName);
    MORVA_METHOD(set_size, managed::MethodAttr::Public | managed::MethodAttr::SpecialName);
}

MORVA_BIND(Physics2D) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_STATIC_FIELD(m_LastDisabledRigidbody2D, FieldAttr::Private);
    MORVA_OVERLOAD(Linecast, (RaycastHit2D(Vector2, Vector2, int32_t)), kStatic);
    MORVA_OVERLOAD(Linecast, (RaycastHit2D(Vector2, Vector2, int32_t, float, float)), kStatic);
    MORVA_OVERLOAD(Raycast, (RaycastHit2D(Vector2, Vector2, float, int32_t)), kStatic);
    MORVA_OVERLOAD(Raycast, (RaycastHit2D(Vector2, Vector2, float, int32_t, float, float)), kStatic);
    MORVA_METHOD(RaycastAll, kStatic);
    MORVA_OVERLOAD(CircleCast, (RaycastHit2D(Vector2, float, Vector2, float, int32_t)), kStatic);
    MORVA_OVERLOAD(CircleCast, (RaycastHit2D(Vector2, float, Vector2, float, int32_t, float, float)), kStatic);
    MORVA_METHOD(GetRayIntersectionNonAlloc, kStatic);
    MORVA_METHOD(OverlapPoint, kStatic);
    MORVA_METHOD(OverlapPointAll, kStatic);
    MORVA_METHOD(OverlapCircle, kStatic);
    // Bound as private, so scripts come in through the public queries, which supply the zeroed
    // record themselves.
    MORVA_METHOD(Internal_Linecast, kPrivateStatic);
    MORVA_METHOD(Internal_Raycast, kPrivateStatic);
    MORVA_METHOD(Internal_CircleCast, kPrivateStatic);
}

using Physics2DApiClasses =
    managed::ClassList<ForceMode2D, RaycastHit2D, Rigidbody2D, Collider2D, BoxCollider2D, Physics2D>;
// The enum counts as well. A class added to or dropped from the list stops the build until this
// number is changed too.
static_assert(Physics2DApiClasses::kCount == 6);

void RegisterPhysics2DApiClasses() {
    // The classes go in first, since the list created next has Rigidbody2D as its element type.
    // Once this function returns, the static field is filled and can be read directly.
    Physics2DApiClasses::Register(managed::GetEngineImage());
    Physics2D::LastDisabledRigidbody2D();
}

}  // namespace MorvaEngine
