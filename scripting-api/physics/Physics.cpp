/*
 * Connects the scripting side's physics types to the engine and describes them to the managed
 * runtime. The wrappers hold no simulation state: structs travel by address, enums and flags as
 * 32-bit integers, and results return either directly or through a local the engine fills. Hit and
 * collision records carry object pointers that may have died since the contact, so their accessors
 * test for that before following them. The second half binds fields, properties and overloads by
 * name, and those descriptions take effect when the class list at the end is registered with the
 * engine image.
 */
#include "scripting-api/physics/Physics.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Mesh.h"

namespace MorvaEngine {

// Raycast hands the caller's RaycastHit straight to the engine, and RaycastAll receives a whole
// array of them, so both sides must agree on the layout byte for byte. If the collider moved, the
// accessors below would follow a pointer read from the wrong bytes.
static_assert(offsetof(RaycastHit, m_Collider) == 40, "the engine's RaycastHit keeps its collider at 40");
// The collider pointer takes bytes 40 to 47, which ends the struct at 48 with no tail padding. The
// size is also the stride between elements of a RaycastAll result, so a mismatch would spoil every
// hit after the first.
static_assert(sizeof(RaycastHit) == 48, "the engine's RaycastHit is 48 bytes");

namespace {
// Goes through the engine object's own bool conversion instead of comparing the pointer with null.
// Callers dereference the pointer straight after a true answer, so any new use should keep this
// test in front.
bool PhysicsApiAlive(Object* object) { return Object::op_Implicit(object); }
}  // namespace

Rigidbody* RaycastHit::get_rigidbody() const {
    // A hit stores only its collider, so the body is looked up at the time of the call and
    // reflects what the collider is attached to now, not when the ray was cast.
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}
Transform* RaycastHit::get_transform() const {
    // The body wins over the collider: if a ray strikes a collider on a child object of a car
    // whose body sits on the root, this yields the root's transform. Code that needs the object
    // actually struck should go through the collider.
    Rigidbody* body = get_rigidbody();
    if (PhysicsApiAlive(body)) return body->get_transform();
    // Reached when there is no live body, as with static scenery. The collider is tested again
    // because a dead collider also leads here, and the result is then null.
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_transform() : nullptr;
}

Transform* Collision::get_transform() const {
    // Same preference as RaycastHit::get_transform, but the body is a field stored in the
    // collision, so it is not looked up again through the collider.
    if (PhysicsApiAlive(m_Rigidbody)) return m_Rigidbody->get_transform();
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_transform() : nullptr;
}
GameObject* Collision::get_gameObject() const {
    // Keeps the order used by get_transform, so the object and the transform of one collision
    // belong together as long as nothing is destroyed between the two calls.
    if (PhysicsApiAlive(m_Rigidbody)) return m_Rigidbody->get_gameObject();
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_gameObject() : nullptr;
}

// These four are members of Component and GameObject defined beside the physics types they return.
// Each one is a fresh engine lookup, so a caller that needs the result repeatedly does better to
// keep it.
Rigidbody* Component::get_rigidbody() { return ICallCell<ICall::Component_get_rigidbody>::Invoke(this); }
Collider* Component::get_collider() { return ICallCell<ICall::Component_get_collider>::Invoke(this); }
Rigidbody* GameObject::get_rigidbody() { return ICallCell<ICall::GameObject_get_rigidbody>::Invoke(this); }
Collider* GameObject::get_collider() { return ICallCell<ICall::GameObject_get_collider>::Invoke(this); }

// --- Rigidbody ---------------------------------------------------------------------------------

Vector3 Rigidbody::get_velocity() {
    // Zeroed before the engine writes to it, so the value returned is defined even if the call
    // leaves it untouched. The other struct getters in this file do the same.
    Vector3 v{};
    ICallCell<ICall::Rigidbody_INTERNAL_get_velocity>::Invoke(this, &v);
    return v;
}
void Rigidbody::set_velocity(Vector3 value) { ICallCell<ICall::Rigidbody_INTERNAL_set_velocity>::Invoke(this, &value); }
Vector3 Rigidbody::get_angularVelocity() {
    Vector3 v{};
    ICallCell<ICall::Rigidbody_INTERNAL_get_angularVelocity>::Invoke(this, &v);
    return v;
}
void Rigidbody::set_angularVelocity(Vector3 value) {
    ICallCell<ICall::Rigidbody_INTERNAL_set_angularVelocity>::Invoke(this, &value);
}
void Rigidbody::set_drag(float value) { ICallCell<ICall::Rigidbody_set_drag>::Invoke(this, value); }
void Rigidbody::set_angularDrag(float value) { ICallCell<ICall::Rigidbody_set_angularDrag>::Invoke(this, value); }
void Rigidbody::set_mass(float value) { ICallCell<ICall::Rigidbody_set_mass>::Invoke(this, value); }
bool Rigidbody::get_useGravity() { return ICallCell<ICall::Rigidbody_get_useGravity>::Invoke(this) != 0; }
// Booleans cross the boundary as int32_t, which is why setters widen the value and getters compare
// the answer with zero.
void Rigidbody::set_useGravity(bool value) { ICallCell<ICall::Rigidbody_set_useGravity>::Invoke(this, int32_t(value)); }
bool Rigidbody::get_isKinematic() { return ICallCell<ICall::Rigidbody_get_isKinematic>::Invoke(this) != 0; }
void Rigidbody::set_isKinematic(bool value) {
    ICallCell<ICall::Rigidbody_set_isKinematic>::Invoke(this, int32_t(value));
}
void Rigidbody::set_freezeRotation(bool value) {
    ICallCell<ICall::Rigidbody_set_freezeRotation>::Invoke(this, int32_t(value));
}
void Rigidbody::set_constraints(RigidbodyConstraints value) {
    // The enum's numeric value is what the engine receives, so the enumerators must keep the
    // engine's numbering; nothing here checks or remaps them.
    ICallCell<ICall::Rigidbody_set_constraints>::Invoke(this, static_cast<int32_t>(value));
}
void Rigidbody::set_collisionDetectionMode(CollisionDetectionMode value) {
    ICallCell<ICall::Rigidbody_set_collisionDetectionMode>::Invoke(this, static_cast<int32_t>(value));
}
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    ICallCell<ICall::Rigidbody_INTERNAL_CALL_AddForce>::Invoke(this, &force, static_cast<int32_t>(mode));
}
void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    // Both vectors go by address and must not be swapped: force comes first, then position, and
    // since they share a type the compiler would not notice.
    ICallCell<ICall::Rigidbody_INTERNAL_CALL_AddForceAtPosition>::Invoke(this, &force, &position,
                                                                         static_cast<int32_t>(mode));
}
void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    // Only the position is a struct and goes by address; the three floats go by value. Radius and
    // upwards modifier are adjacent floats, so their order has to be kept by hand.
    ICallCell<ICall::Rigidbody_INTERNAL_CALL_AddExplosionForce>::Invoke(
        this, explosionForce, &explosionPosition, explosionRadius, upwardsModifier, static_cast<int32_t>(mode));
}
Vector3 Rigidbody::get_position() {
    Vector3 v{};
    ICallCell<ICall::Rigidbody_INTERNAL_get_position>::Invoke(this, &v);
    return v;
}
void Rigidbody::set_position(Vector3 value) { ICallCell<ICall::Rigidbody_INTERNAL_set_position>::Invoke(this, &value); }
void Rigidbody::MovePosition(Vector3 position) {
    // Uses its own engine entry rather than the one behind set_position, so the two should not be
    // treated as interchangeable.
    ICallCell<ICall::Rigidbody_INTERNAL_CALL_MovePosition>::Invoke(this, &position);
}
void Rigidbody::MoveRotation(Quaternion rotation) {
    ICallCell<ICall::Rigidbody_INTERNAL_CALL_MoveRotation>::Invoke(this, &rotation);
}
void Rigidbody::WakeUp() { ICallCell<ICall::Rigidbody_INTERNAL_CALL_WakeUp>::Invoke(this); }

// --- Colliders ---------------------------------------------------------------------------------

bool Collider::get_enabled() { return ICallCell<ICall::Collider_get_enabled>::Invoke(this) != 0; }
void Collider::set_enabled(bool value) { ICallCell<ICall::Collider_set_enabled>::Invoke(this, int32_t(value)); }
// Returns whatever body the engine has for this collider, possibly none, which is why the hit
// accessors above test the result again before using it.
Rigidbody* Collider::get_attachedRigidbody() { return ICallCell<ICall::Collider_get_attachedRigidbody>::Invoke(this); }
bool Collider::get_isTrigger() { return ICallCell<ICall::Collider_get_isTrigger>::Invoke(this) != 0; }
void Collider::set_isTrigger(bool value) { ICallCell<ICall::Collider_set_isTrigger>::Invoke(this, int32_t(value)); }
Vector3 Collider::ClosestPointOnBounds(Vector3 position) {
    Vector3 result{};
    // The input and the output are both passed by address, input first. Reversing them would read
    // the zeroed result as the query point and overwrite the parameter.
    ICallCell<ICall::Collider_INTERNAL_CALL_ClosestPointOnBounds>::Invoke(this, &position, &result);
    return result;
}
PhysicMaterial* Collider::get_sharedMaterial() { return ICallCell<ICall::Collider_get_sharedMaterial>::Invoke(this); }
Bounds Collider::get_bounds() {
    // A snapshot: the bounds are copied out, so they do not follow the collider when it moves
    // later.
    Bounds bounds{};
    ICallCell<ICall::Collider_INTERNAL_get_bounds>::Invoke(this, &bounds);
    return bounds;
}

Vector3 BoxCollider::get_center() {
    Vector3 v{};
    ICallCell<ICall::BoxCollider_INTERNAL_get_center>::Invoke(this, &v);
    return v;
}
void BoxCollider::set_center(Vector3 value) { ICallCell<ICall::BoxCollider_INTERNAL_set_center>::Invoke(this, &value); }
Vector3 BoxCollider::get_size() {
    Vector3 v{};
    ICallCell<ICall::BoxCollider_INTERNAL_get_size>::Invoke(this, &v);
    return v;
}
void BoxCollider::set_size(Vector3 value) { ICallCell<ICall::BoxCollider_INTERNAL_set_size>::Invoke(this, &value); }

Vector3 CapsuleCollider::get_center() {
    Vector3 v{};
    ICallCell<ICall::CapsuleCollider_INTERNAL_get_center>::Invoke(this, &v);
    return v;
}
void CapsuleCollider::set_center(Vector3 value) {
    ICallCell<ICall::CapsuleCollider_INTERNAL_set_center>::Invoke(this, &value);
}
float CapsuleCollider::get_radius() { return ICallCell<ICall::CapsuleCollider_get_radius>::Invoke(this); }
void CapsuleCollider::set_radius(float value) { ICallCell<ICall::CapsuleCollider_set_radius>::Invoke(this, value); }
float CapsuleCollider::get_height() { return ICallCell<ICall::CapsuleCollider_get_height>::Invoke(this); }
void CapsuleCollider::set_height(float value) { ICallCell<ICall::CapsuleCollider_set_height>::Invoke(this, value); }

Vector3 SphereCollider::get_center() {
    Vector3 v{};
    ICallCell<ICall::SphereCollider_INTERNAL_get_center>::Invoke(this, &v);
    return v;
}
float SphereCollider::get_radius() { return ICallCell<ICall::SphereCollider_get_radius>::Invoke(this); }
void SphereCollider::set_radius(float value) { ICallCell<ICall::SphereCollider_set_radius>::Invoke(this, value); }

bool CharacterController::SimpleMove(Vector3 speed) {
    return ICallCell<ICall::CharacterController_INTERNAL_CALL_SimpleMove>::Invoke(this, &speed) != 0;
}
CollisionFlags CharacterController::Move(Vector3 motion) {
    // The engine's integer is cast without a check, so CollisionFlags must use the engine's bit
    // values. Flags can be combined, so callers should test single bits rather than compare for
    // equality.
    return static_cast<CollisionFlags>(ICallCell<ICall::CharacterController_INTERNAL_CALL_Move>::Invoke(this, &motion));
}
Vector3 CharacterController::get_velocity() {
    Vector3 v{};
    ICallCell<ICall::CharacterController_INTERNAL_get_velocity>::Invoke(this, &v);
    return v;
}
float CharacterController::get_height() { return ICallCell<ICall::CharacterController_get_height>::Invoke(this); }

Rigidbody* ControllerColliderHit::get_rigidbody() const {
    // As with RaycastHit, the body is asked from the collider at the time of the call, because the
    // record does not hold one.
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_attachedRigidbody() : nullptr;
}
GameObject* ControllerColliderHit::get_gameObject() const {
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_gameObject() : nullptr;
}
Transform* ControllerColliderHit::get_transform() const {
    // Unlike RaycastHit and Collision, this does not prefer the body: it gives the transform of
    // the collider that was touched, even when a body sits higher in the hierarchy.
    return PhysicsApiAlive(m_Collider) ? m_Collider->get_transform() : nullptr;
}

// --- Queries -----------------------------------------------------------------------------------

bool Physics::Raycast(Vector3 origin, Vector3 direction, float distance, int32_t layerMask) {
    // This form has its own internal call with no hit argument, so a yes-or-no test does not need
    // a RaycastHit to be set up.
    return ICallCell<ICall::Physics_INTERNAL_CALL_Internal_RaycastTest>::Invoke(&origin, &direction, distance,
                                                                                layerMask) != 0;
}
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float distance, int32_t layerMask) {
    // The caller's hitInfo pointer is passed on as it is. Nothing here clears it on a miss, so its
    // contents should be read only after a true result.
    return ICallCell<ICall::Physics_INTERNAL_CALL_Internal_Raycast>::Invoke(&origin, &direction, hitInfo, distance,
                                                                            layerMask) != 0;
}
bool Physics::Linecast(Vector3 start, Vector3 end, int32_t layerMask) {
    // The segment becomes a ray whose direction is left at full length, with that length given
    // again as the distance. From (0, 0, 0) to (3, 0, 4) the direction is (3, 0, 4) and the
    // distance 5, so the raycast must take direction as a heading only; scaling by it would reach
    // 25 units.
    Vector3 direction = end - start;
    return Raycast(start, direction, direction.get_magnitude(), layerMask);
}
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo, int32_t layerMask) {
    // Same conversion as the form without a hit. If start equals end, a zero direction and a zero
    // distance are passed on with no special case.
    Vector3 direction = end - start;
    return Raycast(start, direction, hitInfo, direction.get_magnitude(), layerMask);
}
managed::Array<RaycastHit>* Physics::RaycastAll(Vector3 origin, Vector3 direction, float distance, int32_t layerMask) {
    // The returned class is dropped, so this line is here for the effect of asking for the array
    // class, and it comes before the engine call that hands back such an array.
    managed::ClassOf<managed::Array<RaycastHit>>();
    // The cast is unchecked: it relies on the engine returning an array whose elements have the
    // RaycastHit layout asserted at the top.
    return static_cast<managed::Array<RaycastHit>*>(
        ICallCell<ICall::Physics_INTERNAL_CALL_RaycastAll>::Invoke(&origin, &direction, distance, layerMask));
}
bool Physics::CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo,
                          float distance, int32_t layerMask) {
    // The two points and the direction are three vectors in a row apart from the radius, so the
    // order matters. As with Raycast, read hitInfo only after a true result.
    return ICallCell<ICall::Physics_INTERNAL_CALL_Internal_CapsuleCast>::Invoke(&point1, &point2, radius, &direction,
                                                                                hitInfo, distance, layerMask) != 0;
}
managed::Array<Collider*>* Physics::OverlapSphere(Vector3 position, float radius, int32_t layerMask) {
    // Same step as in RaycastAll, here for an array of collider references instead of hit structs.
    managed::ClassOf<managed::Array<Collider*>>();
    return static_cast<managed::Array<Collider*>*>(
        ICallCell<ICall::Physics_INTERNAL_CALL_OverlapSphere>::Invoke(&position, radius, layerMask));
}
bool Physics::CheckSphere(Vector3 position, float radius, int32_t layerMask) {
    return ICallCell<ICall::Physics_INTERNAL_CALL_CheckSphere>::Invoke(&position, radius, layerMask) != 0;
}
bool Physics::CheckCapsule(Vector3 start, Vector3 end, float radius, int32_t layerMask) {
    // Takes the two points and the radius as CapsuleCast does, but has no direction or distance:
    // it tests a shape standing still.
    return ICallCell<ICall::Physics_INTERNAL_CALL_CheckCapsule>::Invoke(&start, &end, radius, layerMask) != 0;
}

// --- Registration ------------------------------------------------------------------------------

MORVA_BIND(RaycastHit) {
    // The struct carries an object reference, m_Collider, and is also stored inline in arrays, so
    // the runtime has to be told that it contains references. ContactPoint says the same for its
    // two colliders.
    b.HoldsReferences();
    MORVA_FIELD(m_Point, managed::FieldAttr::Private);
    MORVA_FIELD(m_Normal, managed::FieldAttr::Private);
    MORVA_FIELD(m_FaceID, managed::FieldAttr::Private);
    MORVA_FIELD(m_Distance, managed::FieldAttr::Private);
    MORVA_FIELD(m_UV, managed::FieldAttr::Private);
    MORVA_FIELD(m_Collider, managed::FieldAttr::Private);
    // point and distance are bound with a setter as well, so scripts can change them in their own
    // copy of a hit; the members bound with MORVA_GETTER are read-only.
    MORVA_PROPERTY(point);
    MORVA_GETTER(normal);
    MORVA_PROPERTY(distance);
    MORVA_GETTER(triangleIndex);
    MORVA_GETTER(barycentricCoordinate);
    MORVA_GETTER(collider);
    // rigidbody and transform have no field behind them; they are worked out from m_Collider when
    // read.
    MORVA_GETTER(rigidbody);
    MORVA_GETTER(transform);
}

MORVA_BIND(ContactPoint) {
    b.HoldsReferences();
    MORVA_FIELD(m_Point, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Normal, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_ThisCollider, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_OtherCollider, managed::FieldAttr::Assembly);
    MORVA_GETTER(point);
    MORVA_GETTER(normal);
    MORVA_GETTER(thisCollider);
    MORVA_GETTER(otherCollider);
}

MORVA_BIND(Collision) {
    // These fields are bound with assembly visibility, where RaycastHit uses private; scripts are
    // given the getters below instead.
    MORVA_FIELD(m_RelativeVelocity, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Rigidbody, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Collider, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Contacts, managed::FieldAttr::Assembly);
    MORVA_GETTER(relativeVelocity);
    MORVA_GETTER(rigidbody);
    MORVA_GETTER(collider);
    MORVA_GETTER(transform);
    MORVA_GETTER(gameObject);
    MORVA_GETTER(contacts);
}

// No members are exposed, but the type still needs a binding because it is in the class list below
// and Collider's sharedMaterial returns it.
MORVA_BIND(PhysicMaterial) {}

MORVA_BIND(Rigidbody) {
    using namespace managed;
    MORVA_PROPERTY(velocity);
    MORVA_PROPERTY(angularVelocity);
    // Only the setter is exposed, so it is bound as a method marked SpecialName, the flag that
    // metadata uses for property accessors, rather than as a property. The same holds for the
    // other set_ methods in this block.
    MORVA_METHOD(set_drag, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(set_angularDrag, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(set_mass, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_PROPERTY(useGravity);
    MORVA_PROPERTY(isKinematic);
    MORVA_METHOD(set_freezeRotation, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(set_constraints, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(set_collisionDetectionMode, MethodAttr::Public | MethodAttr::SpecialName);
    // The signature selects which C++ overload is bound, because the name alone is ambiguous. The
    // Params string lists the names in the order of the signature and has to be changed along with
    // it.
    MORVA_OVERLOAD(AddForce, (void(Vector3, ForceMode))).Params("force, mode");
    MORVA_OVERLOAD(AddForce, (void(Vector3))).Params("force");
    MORVA_OVERLOAD(AddForceAtPosition, (void(Vector3, Vector3, ForceMode))).Params("force, position, mode");
    MORVA_OVERLOAD(AddForceAtPosition, (void(Vector3, Vector3))).Params("force, position");
    MORVA_OVERLOAD(AddExplosionForce, (void(float, Vector3, float, float, ForceMode)))
        .Params("explosionForce, explosionPosition, explosionRadius, upwardsModifier, mode");
    // The shorter forms are entries of their own, not default arguments, so a script call with
    // fewer values needs a matching line here.
    MORVA_OVERLOAD(AddExplosionForce, (void(float, Vector3, float, float)))
        .Params("explosionForce, explosionPosition, explosionRadius, upwardsModifier");
    MORVA_OVERLOAD(AddExplosionForce, (void(float, Vector3, float)))
        .Params("explosionForce, explosionPosition, explosionRadius");
    MORVA_PROPERTY(position);
    MORVA_METHOD(MovePosition);
    MORVA_METHOD(MoveRotation);
    MORVA_METHOD(WakeUp);
}

MORVA_BIND(Collider) {
    MORVA_PROPERTY(enabled);
    MORVA_GETTER(attachedRigidbody);
    MORVA_PROPERTY(isTrigger);
    MORVA_METHOD(ClosestPointOnBounds);
    MORVA_GETTER(sharedMaterial);
    MORVA_GETTER(bounds);
}

MORVA_BIND(BoxCollider) {
    MORVA_PROPERTY(center);
    MORVA_PROPERTY(size);
}

MORVA_BIND(CapsuleCollider) {
    MORVA_PROPERTY(center);
    MORVA_PROPERTY(radius);
    MORVA_PROPERTY(height);
}

MORVA_BIND(SphereCollider) {
    // The centre is read-only on a sphere, while the box and capsule above also allow setting it.
    MORVA_GETTER(center);
    MORVA_PROPERTY(radius);
}

Mesh* MeshCollider::get_sharedMesh() { return ICallCell<ICall::MeshCollider_get_sharedMesh>::Invoke(this); }

MORVA_BIND(MeshCollider) { MORVA_GETTER(sharedMesh); }

MORVA_BIND(CharacterController) {
    MORVA_METHOD(SimpleMove);
    MORVA_METHOD(Move);
    MORVA_GETTER(velocity);
    MORVA_GETTER(height);
}

// The record is read-only to scripts. m_Push is bound as a field but has no property, so it is not
// offered to them by name like the others.
MORVA_BIND(ControllerColliderHit) {
    MORVA_FIELD(m_Controller, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Collider, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Point, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Normal, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_MoveDirection, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_MoveLength, managed::FieldAttr::Assembly);
    MORVA_FIELD(m_Push, managed::FieldAttr::Assembly);
    MORVA_GETTER(controller);
    MORVA_GETTER(collider);
    MORVA_GETTER(rigidbody);
    MORVA_GETTER(gameObject);
    MORVA_GETTER(transform);
    MORVA_GETTER(point);
    MORVA_GETTER(normal);
    MORVA_GETTER(moveDirection);
    MORVA_GETTER(moveLength);
}

MORVA_BIND(Physics) {
    using namespace managed;
    // Each overload below is given these flags explicitly, because the queries run without an
    // instance; an entry lacking Static would be described as an instance method.
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Raycast is bound for every mix of start (two vectors or a Ray), with or without a hit, and
    // with trailing distance and mask dropped from the right. A mask can therefore not be given
    // without a distance.
    MORVA_OVERLOAD(Raycast, (bool(Vector3, Vector3, float, int32_t)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Vector3, Vector3, float)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Vector3, Vector3)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Vector3, Vector3, RaycastHit*, float, int32_t)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Vector3, Vector3, RaycastHit*, float)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Vector3, Vector3, RaycastHit*)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Ray, RaycastHit*, float, int32_t)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Ray, RaycastHit*, float)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Ray, RaycastHit*)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Ray, float, int32_t)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Ray, float)), kStatic);
    MORVA_OVERLOAD(Raycast, (bool(Ray)), kStatic);
    MORVA_OVERLOAD(Linecast, (bool(Vector3, Vector3, int32_t)), kStatic);
    MORVA_OVERLOAD(Linecast, (bool(Vector3, Vector3)), kStatic);
    MORVA_OVERLOAD(Linecast, (bool(Vector3, Vector3, RaycastHit*, int32_t)), kStatic);
    MORVA_OVERLOAD(Linecast, (bool(Vector3, Vector3, RaycastHit*)), kStatic);
    MORVA_OVERLOAD(RaycastAll, (managed::Array<RaycastHit> * (Vector3, Vector3, float, int32_t)), kStatic);
    MORVA_OVERLOAD(RaycastAll, (managed::Array<RaycastHit> * (Vector3, Vector3, float)), kStatic);
    MORVA_OVERLOAD(RaycastAll, (managed::Array<RaycastHit> * (Vector3, Vector3)), kStatic);
    // With a Ray, scripts can give both distance and mask or neither; the vector forms above also
    // accept a distance alone.
    MORVA_OVERLOAD(RaycastAll, (managed::Array<RaycastHit> * (Ray, float, int32_t)), kStatic);
    MORVA_OVERLOAD(RaycastAll, (managed::Array<RaycastHit> * (Ray)), kStatic);
    MORVA_OVERLOAD(CapsuleCast, (bool(Vector3, Vector3, float, Vector3, RaycastHit*, float, int32_t)), kStatic);
    MORVA_OVERLOAD(CapsuleCast, (bool(Vector3, Vector3, float, Vector3, RaycastHit*, float)), kStatic);
    MORVA_OVERLOAD(CapsuleCast, (bool(Vector3, Vector3, float, Vector3, RaycastHit*)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Vector3, float, Vector3, RaycastHit*, float, int32_t)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Vector3, float, Vector3, RaycastHit*, float)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Vector3, float, Vector3, RaycastHit*)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Ray, float, RaycastHit*, float, int32_t)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Ray, float, RaycastHit*, float)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Ray, float, RaycastHit*)), kStatic);
    // In the Ray forms without a hit the first float is the radius and the second the distance, so
    // (ray, 2, 10) means a sphere of radius 2 cast over 10 units.
    MORVA_OVERLOAD(SphereCast, (bool(Ray, float, float, int32_t)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Ray, float, float)), kStatic);
    MORVA_OVERLOAD(SphereCast, (bool(Ray, float)), kStatic);
    MORVA_OVERLOAD(OverlapSphere, (managed::Array<Collider*> * (Vector3, float, int32_t)), kStatic);
    MORVA_OVERLOAD(OverlapSphere, (managed::Array<Collider*> * (Vector3, float)), kStatic);
    MORVA_OVERLOAD(CheckSphere, (bool(Vector3, float, int32_t)), kStatic);
    MORVA_OVERLOAD(CheckSphere, (bool(Vector3, float)), kStatic);
    MORVA_OVERLOAD(CheckCapsule, (bool(Vector3, Vector3, float, int32_t)), kStatic);
    MORVA_OVERLOAD(CheckCapsule, (bool(Vector3, Vector3, float)), kStatic);
}

using PhysicsApiClasses =
    managed::ClassList<ForceMode, RigidbodyConstraints, CollisionDetectionMode, CollisionFlags, RaycastHit,
                       ContactPoint, Collision, PhysicMaterial, Rigidbody, Collider, BoxCollider, SphereCollider,
                       MeshCollider, CapsuleCollider, CharacterController, ControllerColliderHit, Physics>;
// Four enums and the thirteen types bound above make 17. The check fails the build when the list
// grows or shrinks, so the number has to be updated deliberately with it.
static_assert(PhysicsApiClasses::kCount == 17);

// Registers the whole list in one step with the engine image. A type given a MORVA_BIND above but
// left out of the list would not be covered by this call.
void RegisterPhysicsApiClasses() { PhysicsApiClasses::Register(managed::GetEngineImage()); }

}  // namespace MorvaEngine
