// The 3D physics from managed code: the scene queries of MorvaEngine.Physics, the rigidbody and
// collider calls, the rigidbody and collider accessors, and the conversion of collision records into
// the managed Collision the collision messages carry.
#include <cmath>
#include <cstring>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsQueries.h"
#include "Runtime/Physics/Rigidbody.h"
#include "platform/managed/Array.h"
#include "platform/managed/Object.h"
#include "platform/physics/PhysicsKit.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Mesh.h"

namespace MorvaEngine {
namespace {

// The shortest direction PhysicsBindingsRay accepts; at or below this length dividing by it would
// give no dependable unit vector.
constexpr float kPhysicsBindingsMinDirection = 0.00001f;

// Shared entry for the receivers below: a wrapper without a live native object raises, so the
// bodies can work on a reference. The raise must not return, because the pointer is dereferenced
// right after it.
template <class Native>
Native& PhysicsComponentOrThrow(ScriptingObject* self) {
    auto* native = static_cast<Native*>(ScriptingWrapperToObject(self, Native::kClassID));
    if (native == nullptr) RaiseNullExceptionObject(self);
    return *native;
}

// Passes null through as null, so an absent body, collider, material or mesh becomes a null
// reference in the script. The cast is unchecked and relies on the caller naming the matching
// managed type.
template <class Managed>
Managed* PhysicsWrapper(Morva::Object* object) {
    return static_cast<Managed*>(object != nullptr ? GetScriptingWrapper(object) : nullptr);
}

// Field-by-field copies between the script's vector and the engine's; no axis or unit is changed.
Vector3f ToEngine(const Vector3& v) { return Vector3f(v.x, v.y, v.z); }
Vector3 ToManaged(const Vector3f& v) { return Vector3{v.x, v.y, v.z}; }

// Rejects NaN as well as both infinities, in any one component.
bool FiniteVector(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A script's ray: finite origin and direction, a distance that is not NaN (+infinity is the managed
// default), a direction long enough to normalise. Anything else is answered without asking the kit.
bool PhysicsBindingsRay(const Vector3* origin, const Vector3* direction, float distance, PhysicsRay& ray) {
    // Infinity is allowed for the distance but not for the vectors, hence isnan for the one and
    // the finite test for the others.
    if (!FiniteVector(*origin) || !FiniteVector(*direction) || std::isnan(distance)) return false;
    Vector3f d = ToEngine(*direction);
    float length = Magnitude(d);
    // Written as a negated comparison so that a NaN length would be refused too. A direction of
    // (0, 0, 0.000001) is turned away, as is the zero vector.
    if (!(length > kPhysicsBindingsMinDirection)) return false;
    // The ray is written only once every test has passed, so on false the caller must not use it.
    ray.origin = ToEngine(*origin);
    // The query gets a unit vector: (0, 0, 5) has length 5 and becomes (0, 0, 1), so the length of
    // a script's direction does not scale the distance.
    ray.direction = d / length;
    return true;
}

// The native hit's first 40 bytes are the managed record's; the collider becomes its wrapper.
void CopyHitToManaged(const Morva::RaycastHit& native, MorvaEngine::RaycastHit& managed) {
    // The copy below treats everything before the collider as one block, so the collider offsets
    // must agree. Only that offset is checked here; the order of the fields before it has to match
    // as well.
    static_assert(offsetof(Morva::RaycastHit, collider) == offsetof(MorvaEngine::RaycastHit, m_Collider));
    std::memcpy(static_cast<void*>(&managed), &native, offsetof(Morva::RaycastHit, collider));
    managed.m_Collider = PhysicsWrapper<MorvaEngine::Collider>(native.collider);
}

// --- Physics -----------------------------------------------------------------------------------

int32_t Physics_INTERNAL_CALL_Internal_Raycast(Vector3* origin, Vector3* direction, MorvaEngine::RaycastHit* hit,
                                               float distance, int32_t layerMask) {
    // Cleared before any early return, so a miss or a refused ray leaves the record without a
    // collider and not with one from an earlier query. The other fields keep their values on a
    // miss.
    hit->m_Collider = nullptr;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    PhysicsRay ray;
    // Without a physics manager the query answers "no hit" instead of raising. The ray is built
    // last because the short circuit skips it when there is no manager.
    if (manager == nullptr || !PhysicsBindingsRay(origin, direction, distance, ray)) return 0;
    Morva::RaycastHit native;
    if (!manager->Raycast(ray, native, layerMask, distance)) return 0;
    // Reached only after a hit, when native has been filled.
    CopyHitToManaged(native, *hit);
    return 1;
}

int32_t Physics_INTERNAL_CALL_Internal_CapsuleCast(Vector3* point1, Vector3* point2, float radius, Vector3* direction,
                                                   MorvaEngine::RaycastHit* hit, float distance, int32_t layerMask) {
    // The same clearing as in the raycast, for the same reason.
    hit->m_Collider = nullptr;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    PhysicsRay ray;
    // PhysicsBindingsRay checks point1 as its origin along with the direction and distance, so
    // only the second point and the radius need tests of their own.
    if (manager == nullptr || !FiniteVector(*point2) || !std::isfinite(radius) ||
        !PhysicsBindingsRay(point1, direction, distance, ray))
        return 0;
    Morva::RaycastHit native;
    // From the ray only the normalised direction is used; the two end points are passed
    // separately, and they describe the capsule together with the radius.
    if (!manager->CapsuleCast(ToEngine(*point1), ToEngine(*point2), ray.direction, native, layerMask, radius, distance))
        return 0;
    CopyHitToManaged(native, *hit);
    return 1;
}

// Answers yes or no without a hit record, so nothing has to be cleared or copied.
int32_t Physics_INTERNAL_CALL_Internal_RaycastTest(Vector3* origin, Vector3* direction, float distance,
                                                   int32_t layerMask) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    PhysicsRay ray;
    if (manager == nullptr || !PhysicsBindingsRay(origin, direction, distance, ray)) return 0;
    return manager->RaycastTest(ray, layerMask, distance) ? 1 : 0;
}

// A refused ray or an absent manager gives an empty array, the same result as a ray that hits
// nothing, so the script never sees null here.
managed::ArrayBase* Physics_INTERNAL_CALL_RaycastAll(Vector3* origin, Vector3* direction, float distance,
                                                     int32_t layerMask) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    PhysicsRay ray;
    if (manager == nullptr || !PhysicsBindingsRay(origin, direction, distance, ray))
        return managed::Array<MorvaEngine::RaycastHit>::New(0);
    const std::vector<Morva::RaycastHit>& hits = manager->RaycastAll(ray, layerMask, distance);
    // The array is made before the wrappers: each wrapper goes straight into scanned memory.
    auto* array = managed::Array<MorvaEngine::RaycastHit>::New(int32_t(hits.size()));
    // The records are copied into the managed array, so the result does not depend on how long the
    // manager keeps its hits.
    for (size_t i = 0; i < hits.size(); ++i) CopyHitToManaged(hits[i], (*array)[int32_t(i)]);
    return array;
}

// The radius must be finite, but its sign is not tested here. Refused input gives an empty array,
// like a sphere that touches nothing.
managed::ArrayBase* Physics_INTERNAL_CALL_OverlapSphere(Vector3* position, float radius, int32_t layerMask) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !FiniteVector(*position) || !std::isfinite(radius))
        return managed::Array<MorvaEngine::Collider*>::New(0);
    const std::vector<Morva::Collider*>& colliders = manager->OverlapSphere(ToEngine(*position), layerMask, radius);
    // One reference per collider, in the order the manager returned them. The array is allocated
    // before the wrappers are fetched, as in RaycastAll.
    auto* array = managed::Array<MorvaEngine::Collider*>::New(int32_t(colliders.size()));
    for (size_t i = 0; i < colliders.size(); ++i)
        (*array)[int32_t(i)] = PhysicsWrapper<MorvaEngine::Collider>(colliders[i]);
    return array;
}

// CheckSphere takes the radius before the layer mask, while OverlapSphere takes the mask first.
// Float and int convert into each other, so a swapped pair would compile and test the wrong
// layers.
int32_t Physics_INTERNAL_CALL_CheckSphere(Vector3* position, float radius, int32_t layerMask) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !FiniteVector(*position) || !std::isfinite(radius)) return 0;
    return manager->CheckSphere(ToEngine(*position), radius, layerMask) ? 1 : 0;
}

// Both end points and the radius are tested before the manager is asked; bad input counts as
// "nothing there".
int32_t Physics_INTERNAL_CALL_CheckCapsule(Vector3* start, Vector3* end, float radius, int32_t layerMask) {
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !FiniteVector(*start) || !FiniteVector(*end) || !std::isfinite(radius)) return 0;
    return manager->CheckCapsule(ToEngine(*start), ToEngine(*end), radius, layerMask) ? 1 : 0;
}

// --- Rigidbody ---------------------------------------------------------------------------------

Morva::Rigidbody& Body(MorvaEngine::Rigidbody* self) { return PhysicsComponentOrThrow<Morva::Rigidbody>(self); }

// Body raises for a dead or null receiver before the assignment, so the caller's struct is then
// left as it was.
void Rigidbody_INTERNAL_get_velocity(MorvaEngine::Rigidbody* self, Vector3* out) {
    *out = ToManaged(Body(self).GetVelocity());
}
// The vector goes on without a finite test; the queries above make one, the rigidbody setters
// leave the values to the component.
void Rigidbody_INTERNAL_set_velocity(MorvaEngine::Rigidbody* self, Vector3* value) {
    Body(self).SetVelocity(ToEngine(*value));
}
void Rigidbody_INTERNAL_get_angularVelocity(MorvaEngine::Rigidbody* self, Vector3* out) {
    *out = ToManaged(Body(self).GetAngularVelocity());
}
void Rigidbody_INTERNAL_set_angularVelocity(MorvaEngine::Rigidbody* self, Vector3* value) {
    Body(self).SetAngularVelocity(ToEngine(*value));
}
// Drag, angular drag and mass are forwarded as given, so any limit on them has to come from the
// component itself.
void Rigidbody_set_drag(MorvaEngine::Rigidbody* self, float value) { Body(self).SetDrag(value); }
void Rigidbody_set_angularDrag(MorvaEngine::Rigidbody* self, float value) { Body(self).SetAngularDrag(value); }
void Rigidbody_set_mass(MorvaEngine::Rigidbody* self, float value) { Body(self).SetMass(value); }
int32_t Rigidbody_get_useGravity(MorvaEngine::Rigidbody* self) { return Body(self).GetUseGravity() ? 1 : 0; }
// Managed booleans arrive as integers: any nonzero value switches the flag on, and the getter
// answers strictly 0 or 1.
void Rigidbody_set_useGravity(MorvaEngine::Rigidbody* self, int32_t value) { Body(self).SetUseGravity(value != 0); }
int32_t Rigidbody_get_isKinematic(MorvaEngine::Rigidbody* self) { return Body(self).GetIsKinematic() ? 1 : 0; }
void Rigidbody_set_isKinematic(MorvaEngine::Rigidbody* self, int32_t value) { Body(self).SetIsKinematic(value != 0); }
void Rigidbody_set_freezeRotation(MorvaEngine::Rigidbody* self, int32_t value) {
    Body(self).SetFreezeRotation(value != 0);
}
// Constraints, detection mode and force mode travel as plain integers. The managed and native
// numbering must agree, because nothing translates between them here.
void Rigidbody_set_constraints(MorvaEngine::Rigidbody* self, int32_t value) { Body(self).SetConstraints(value); }
void Rigidbody_set_collisionDetectionMode(MorvaEngine::Rigidbody* self, int32_t value) {
    Body(self).SetCollisionDetectionMode(value);
}
void Rigidbody_INTERNAL_CALL_AddForce(MorvaEngine::Rigidbody* self, Vector3* force, int32_t mode) {
    Body(self).AddForce(ToEngine(*force), mode);
}
// Force and position are both Vector3 pointers, so exchanging them would compile; the force comes
// first on both sides.
void Rigidbody_INTERNAL_CALL_AddForceAtPosition(MorvaEngine::Rigidbody* self, Vector3* force, Vector3* position,
                                                int32_t mode) {
    Body(self).AddForceAtPosition(ToEngine(*force), ToEngine(*position), mode);
}
// The first force is a plain number, not a vector; the position is the only struct among the
// arguments and the only one that needs converting.
void Rigidbody_INTERNAL_CALL_AddExplosionForce(MorvaEngine::Rigidbody* self, float force, Vector3* position,
                                               float radius, float upwards, int32_t mode) {
    Body(self).AddExplosionForce(force, ToEngine(*position), radius, upwards, mode);
}
void Rigidbody_INTERNAL_get_position(MorvaEngine::Rigidbody* self, Vector3* out) {
    *out = ToManaged(Body(self).GetPosition());
}
// Setting the position and MovePosition below lead to two different native calls, so one must not
// be replaced by the other.
void Rigidbody_INTERNAL_set_position(MorvaEngine::Rigidbody* self, Vector3* value) {
    Body(self).SetPosition(ToEngine(*value));
}
void Rigidbody_INTERNAL_CALL_MovePosition(MorvaEngine::Rigidbody* self, Vector3* position) {
    Body(self).MovePosition(ToEngine(*position));
}
// The four components are copied as they are; the quaternion is not normalised on the way.
void Rigidbody_INTERNAL_CALL_MoveRotation(MorvaEngine::Rigidbody* self, Quaternion* rotation) {
    Body(self).MoveRotation(Quaternionf(rotation->x, rotation->y, rotation->z, rotation->w));
}
void Rigidbody_INTERNAL_CALL_WakeUp(MorvaEngine::Rigidbody* self) { Body(self).WakeUp(); }

// --- Colliders ---------------------------------------------------------------------------------

Morva::Collider& ColliderOf(MorvaEngine::Collider* self) { return PhysicsComponentOrThrow<Morva::Collider>(self); }

int32_t Collider_get_enabled(MorvaEngine::Collider* self) { return ColliderOf(self).GetEnabled() ? 1 : 0; }
void Collider_set_enabled(MorvaEngine::Collider* self, int32_t value) { ColliderOf(self).SetEnabled(value != 0); }
// A collider without a rigidbody answers null, while a dead collider raises.
MorvaEngine::Rigidbody* Collider_get_attachedRigidbody(MorvaEngine::Collider* self) {
    return PhysicsWrapper<MorvaEngine::Rigidbody>(ColliderOf(self).GetRigidbody());
}
int32_t Collider_get_isTrigger(MorvaEngine::Collider* self) { return ColliderOf(self).GetIsTrigger() ? 1 : 0; }
void Collider_set_isTrigger(MorvaEngine::Collider* self, int32_t value) { ColliderOf(self).SetIsTrigger(value != 0); }

// Works on the world bounding box and not on the collider's surface, so for a sphere or a rotated
// box the result can lie outside the shape itself.
void Collider_INTERNAL_CALL_ClosestPointOnBounds(MorvaEngine::Collider* self, Vector3* position, Vector3* out) {
    Morva::Collider& collider = ColliderOf(self);
    NxShape* shape = collider.GetShape();
    // A collider without a shape has no bounds to clamp to, so the position of its transform is
    // the answer.
    if (shape == nullptr) {
        *out = ToManaged(collider.GetComponentTransform().GetPosition());
        return;
    }
    NxBounds3 bounds;
    shape->getWorldBounds(bounds);
    // Limits one axis at a time. With bounds from 0 to 2, a coordinate of 5 becomes 2, -1 becomes
    // 0 and 1.5 stays. A point inside the box therefore comes back unchanged.
    auto clampAxis = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    *out =
        Vector3{clampAxis(position->x, bounds.min.x, bounds.max.x), clampAxis(position->y, bounds.min.y, bounds.max.y),
                clampAxis(position->z, bounds.min.z, bounds.max.z)};
}

// The collider's material is a reference that has to be resolved through PPtr before it can be
// wrapped. One that resolves to null reaches the script as null.
MorvaEngine::PhysicMaterial* Collider_get_sharedMaterial(MorvaEngine::Collider* self) {
    Morva::Collider& collider = ColliderOf(self);
    return PhysicsWrapper<MorvaEngine::PhysicMaterial>(PPtr<Morva::PhysicMaterial>(collider.GetMaterial()).Get());
}

// Both types store a centre and an extent, so the fields are copied directly, with no detour over
// minimum and maximum corners.
void Collider_INTERNAL_get_bounds(MorvaEngine::Collider* self, Bounds* out) {
    AABB bounds = ColliderOf(self).GetBounds();
    out->m_Center = ToManaged(bounds.m_Center);
    out->m_Extents = ToManaged(bounds.m_Extent);
}

// Names the BoxCollider class ID once for the four accessors below; the sphere, capsule and
// controller helpers do the same for theirs.
Morva::BoxCollider& Box(MorvaEngine::BoxCollider* self) { return PhysicsComponentOrThrow<Morva::BoxCollider>(self); }
void BoxCollider_INTERNAL_get_center(MorvaEngine::BoxCollider* self, Vector3* out) {
    *out = ToManaged(Box(self).GetCenter());
}
void BoxCollider_INTERNAL_set_center(MorvaEngine::BoxCollider* self, Vector3* value) {
    Box(self).SetCenter(ToEngine(*value));
}
void BoxCollider_INTERNAL_get_size(MorvaEngine::BoxCollider* self, Vector3* out) {
    *out = ToManaged(Box(self).GetSize());
}
// The size passes through without a sign or range test.
void BoxCollider_INTERNAL_set_size(MorvaEngine::BoxCollider* self, Vector3* value) {
    Box(self).SetSize(ToEngine(*value));
}

Morva::SphereCollider& Sphere(MorvaEngine::SphereCollider* self) {
    return PhysicsComponentOrThrow<Morva::SphereCollider>(self);
}
void SphereCollider_INTERNAL_get_center(MorvaEngine::SphereCollider* self, Vector3* out) {
    *out = ToManaged(Sphere(self).GetCenter());
}
float SphereCollider_get_radius(MorvaEngine::SphereCollider* self) { return Sphere(self).GetRadius(); }
void SphereCollider_set_radius(MorvaEngine::SphereCollider* self, float value) { Sphere(self).SetRadius(value); }

// The component yields a reference to the mesh and not the mesh itself, so it is resolved first;
// an unresolved one becomes null in PhysicsWrapper.
MorvaEngine::Mesh* MeshCollider_get_sharedMesh(MorvaEngine::MeshCollider* self) {
    return PhysicsWrapper<MorvaEngine::Mesh>(
        ResolveInstanceReference<Morva::Mesh>(PhysicsComponentOrThrow<Morva::MeshCollider>(self).GetSharedMesh()));
}

Morva::CapsuleCollider& Capsule(MorvaEngine::CapsuleCollider* self) {
    return PhysicsComponentOrThrow<Morva::CapsuleCollider>(self);
}
void CapsuleCollider_INTERNAL_get_center(MorvaEngine::CapsuleCollider* self, Vector3* out) {
    *out = ToManaged(Capsule(self).GetCenter());
}
void CapsuleCollider_INTERNAL_set_center(MorvaEngine::CapsuleCollider* self, Vector3* value) {
    Capsule(self).SetCenter(ToEngine(*value));
}
// Radius and height are exchanged as the component holds them, with no scaling at this level.
float CapsuleCollider_get_radius(MorvaEngine::CapsuleCollider* self) { return Capsule(self).GetRadius(); }
void CapsuleCollider_set_radius(MorvaEngine::CapsuleCollider* self, float value) { Capsule(self).SetRadius(value); }
float CapsuleCollider_get_height(MorvaEngine::CapsuleCollider* self) { return Capsule(self).GetHeight(); }
void CapsuleCollider_set_height(MorvaEngine::CapsuleCollider* self, float value) { Capsule(self).SetHeight(value); }

Morva::CharacterController& Controller(MorvaEngine::CharacterController* self) {
    return PhysicsComponentOrThrow<Morva::CharacterController>(self);
}
// The engine's bool is turned into 0 or 1 for the managed signature.
int32_t CharacterController_INTERNAL_CALL_SimpleMove(MorvaEngine::CharacterController* self, Vector3* speed) {
    return Controller(self).SimpleMove(ToEngine(*speed)) ? 1 : 0;
}
// The engine's result is returned as it is and not reduced to 0 or 1 as in SimpleMove, so its full
// integer value reaches the script.
int32_t CharacterController_INTERNAL_CALL_Move(MorvaEngine::CharacterController* self, Vector3* motion) {
    return Controller(self).Move(ToEngine(*motion));
}
void CharacterController_INTERNAL_get_velocity(MorvaEngine::CharacterController* self, Vector3* out) {
    *out = ToManaged(Controller(self).GetVelocity());
}
float CharacterController_get_height(MorvaEngine::CharacterController* self) { return Controller(self).GetHeight(); }

// The argument of "OnControllerColliderHit", made for each hit a move reports.
void* BuildControllerColliderHit(Morva::Collider& controller, const ControllerHitRecord& record) {
    // The managed object is made first, and each wrapper is stored in one of its fields as soon as
    // it is fetched.
    auto* hit = managed::New<MorvaEngine::ControllerColliderHit>();
    // The controller arrives as a plain Collider, and the cast in PhysicsWrapper is unchecked, so
    // the caller must pass a character controller.
    hit->m_Controller = PhysicsWrapper<MorvaEngine::CharacterController>(&controller);
    hit->m_Collider = PhysicsWrapper<MorvaEngine::Collider>(record.collider);
    hit->m_Point = ToManaged(record.point);
    hit->m_Normal = ToManaged(record.normal);
    hit->m_MoveDirection = ToManaged(record.moveDirection);
    hit->m_MoveLength = record.moveLength;
    hit->m_Push = 0;
    // Converted to ScriptingObject before it decays to void*, so a receiver that casts back to
    // ScriptingObject gets the right address.
    return static_cast<ScriptingObject*>(hit);
}

// --- Accessors ---------------------------------------------------------------------------------

template <class Native, class Managed>
Managed* FirstPhysicsComponent(Morva::GameObject* gameObject) {
    // Null covers two cases: there is no game object, or it has no component of the class.
    return gameObject != nullptr ? PhysicsWrapper<Managed>(gameObject->FindComponentOfClass(Native::kClassID))
                                 : nullptr;
}

// A dead component raises, but a live one without a game object simply has no rigidbody and
// answers null.
MorvaEngine::Rigidbody* Component_get_rigidbody(MorvaEngine::Component* self) {
    return FirstPhysicsComponent<Morva::Rigidbody, MorvaEngine::Rigidbody>(
        ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
MorvaEngine::Collider* Component_get_collider(MorvaEngine::Component* self) {
    return FirstPhysicsComponent<Morva::Collider, MorvaEngine::Collider>(
        ScriptingObjectToComponentOrThrow(self).GetGameObjectPtr());
}
// The game object comes as a reference, so its address is not null and the null test in
// FirstPhysicsComponent matters only for the Component accessors.
MorvaEngine::Rigidbody* GameObject_get_rigidbody(MorvaEngine::GameObject* self) {
    return FirstPhysicsComponent<Morva::Rigidbody, MorvaEngine::Rigidbody>(&ScriptingObjectToGameObjectOrThrow(self));
}
MorvaEngine::Collider* GameObject_get_collider(MorvaEngine::GameObject* self) {
    return FirstPhysicsComponent<Morva::Collider, MorvaEngine::Collider>(&ScriptingObjectToGameObjectOrThrow(self));
}

// --- Collision messages ------------------------------------------------------------------------

// The receiving side is "this": the Collision names the other side's rigidbody and collider, and
// side 1 sees the relative velocity and the normals negated.
MorvaEngine::Collision* ConvertCollisionRecord(const CollisionRecord& record) {
    // Any nonzero side counts as side 1, which keeps both indices within the two-element pairs.
    // For side 1, self is 1, other is 0 and the sign is -1: a recorded velocity of (0, -3, 0) is
    // reported as (0, 3, 0), and the rigidbody named is entry 0.
    const int self = record.receiverSide != 0 ? 1 : 0;
    const int other = 1 - self;
    const float sign = self == 0 ? 1.0f : -1.0f;
    auto* collision = managed::New<MorvaEngine::Collision>();
    collision->m_RelativeVelocity = ToManaged(record.relativeVelocity * sign);
    // Null when the other side has no rigidbody, so scripts have to expect that; the collider is
    // looked up separately.
    collision->m_Rigidbody = PhysicsWrapper<MorvaEngine::Rigidbody>(record.rigidbodies[other]);
    collision->m_Collider = PhysicsWrapper<MorvaEngine::Collider>(record.colliders[other]);
    auto* contacts = managed::Array<ContactPoint>::New(int32_t(record.points.size()));
    // Attached to the collision before it is filled, so the array is reachable from the managed
    // object while wrappers are being fetched. A record without points gives an empty array, not
    // null.
    collision->m_Contacts = contacts;
    for (size_t i = 0; i < record.points.size(); ++i) {
        const ContactPointRecord& point = record.points[i];
        // A reference into the array, so the assignments below change the element itself and not a
        // local copy.
        ContactPoint& out = (*contacts)[int32_t(i)];
        out.m_Point = ToManaged(point.point);
        out.m_Normal = ToManaged(point.normal * sign);
        // Seen from the receiver: "this" is the collider on its own side and "other" the one
        // opposite. The pair is read per point, since a contact can involve colliders other than
        // the ones named for the whole collision.
        out.m_ThisCollider = PhysicsWrapper<MorvaEngine::Collider>(point.colliders[self]);
        out.m_OtherCollider = PhysicsWrapper<MorvaEngine::Collider>(point.colliders[other]);
    }
    return collision;
}

// Adapts the conversion to the untyped signature of the physics module's hook. The pointer must
// refer to a CollisionRecord, as nothing here can verify it; null is passed on as null.
void* ConvertCollisionForPhysicsModule(const void* record) {
    return record != nullptr ? ConvertCollisionRecord(*static_cast<const CollisionRecord*>(record)) : nullptr;
}

// The parameter type says what the untyped record is, so it must be tested before the cast. Other
// message kinds get null and their record is not touched.
ScriptingObject* ConvertCollisionForScripts(int parameterType, void* record) {
    if (parameterType != kMessageCollisionParameter || record == nullptr) return nullptr;
    return ConvertCollisionRecord(*static_cast<const CollisionRecord*>(record));
}

}  // namespace

void RegisterPhysicsBindings() {
    // Three hooks let engine code build managed arguments without knowing the managed types: two
    // convert collision records and one builds the controller hit. The two collision hooks share
    // ConvertCollisionRecord, so both routes deliver the same contents.
    SetScriptCollisionConverter(&ConvertCollisionForScripts);
    SetCollisionScriptingConverter(&ConvertCollisionForPhysicsModule);
    SetControllerHitScriptingBuilder(&BuildControllerColliderHit);
// One name serves as call ID and function name, so renaming a body without its ID stops the build.
// The macro brings its own semicolon and is undefined again at the end of this function.
#define MORVA_REGISTER_PHYSICS_ICALL(id) RegisterICall<ICall::id>(&id);
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_Internal_Raycast)
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_Internal_CapsuleCast)
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_Internal_RaycastTest)
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_RaycastAll)
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_OverlapSphere)
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_CheckSphere)
    MORVA_REGISTER_PHYSICS_ICALL(Physics_INTERNAL_CALL_CheckCapsule)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_get_velocity)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_set_velocity)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_get_angularVelocity)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_set_angularVelocity)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_drag)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_angularDrag)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_mass)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_get_useGravity)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_useGravity)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_get_isKinematic)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_isKinematic)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_freezeRotation)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_constraints)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_set_collisionDetectionMode)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_CALL_AddForce)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_CALL_AddForceAtPosition)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_CALL_AddExplosionForce)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_get_position)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_set_position)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_CALL_MovePosition)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_CALL_MoveRotation)
    MORVA_REGISTER_PHYSICS_ICALL(Rigidbody_INTERNAL_CALL_WakeUp)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_get_enabled)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_set_enabled)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_get_attachedRigidbody)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_get_isTrigger)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_set_isTrigger)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_INTERNAL_CALL_ClosestPointOnBounds)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_get_sharedMaterial)
    MORVA_REGISTER_PHYSICS_ICALL(Collider_INTERNAL_get_bounds)
    MORVA_REGISTER_PHYSICS_ICALL(MeshCollider_get_sharedMesh)
    MORVA_REGISTER_PHYSICS_ICALL(BoxCollider_INTERNAL_get_center)
    MORVA_REGISTER_PHYSICS_ICALL(BoxCollider_INTERNAL_set_center)
    MORVA_REGISTER_PHYSICS_ICALL(BoxCollider_INTERNAL_get_size)
    MORVA_REGISTER_PHYSICS_ICALL(BoxCollider_INTERNAL_set_size)
    MORVA_REGISTER_PHYSICS_ICALL(SphereCollider_INTERNAL_get_center)
    MORVA_REGISTER_PHYSICS_ICALL(SphereCollider_get_radius)
    MORVA_REGISTER_PHYSICS_ICALL(SphereCollider_set_radius)
    MORVA_REGISTER_PHYSICS_ICALL(CapsuleCollider_INTERNAL_get_center)
    MORVA_REGISTER_PHYSICS_ICALL(CapsuleCollider_INTERNAL_set_center)
    MORVA_REGISTER_PHYSICS_ICALL(CapsuleCollider_get_radius)
    MORVA_REGISTER_PHYSICS_ICALL(CapsuleCollider_set_radius)
    MORVA_REGISTER_PHYSICS_ICALL(CapsuleCollider_get_height)
    MORVA_REGISTER_PHYSICS_ICALL(CapsuleCollider_set_height)
    MORVA_REGISTER_PHYSICS_ICALL(CharacterController_INTERNAL_CALL_SimpleMove)
    MORVA_REGISTER_PHYSICS_ICALL(CharacterController_INTERNAL_CALL_Move)
    MORVA_REGISTER_PHYSICS_ICALL(CharacterController_INTERNAL_get_velocity)
    MORVA_REGISTER_PHYSICS_ICALL(CharacterController_get_height)
    MORVA_REGISTER_PHYSICS_ICALL(Component_get_rigidbody)
    MORVA_REGISTER_PHYSICS_ICALL(Component_get_collider)
    MORVA_REGISTER_PHYSICS_ICALL(GameObject_get_rigidbody)
    MORVA_REGISTER_PHYSICS_ICALL(GameObject_get_collider)
#undef MORVA_REGISTER_PHYSICS_ICALL
}

}  // namespace MorvaEngine
