/*
 * Lets managed scripts push bodies, adjust colliders and ask what a ray, capsule or sphere would
 * touch. Shorter overloads only fill in defaults and end in a wider form that is declared here
 * without a body. Results travel as records: a query can fill a RaycastHit or return an array, and
 * a collision message carries a Collision or a ControllerColliderHit. These records point at
 * Collider and Rigidbody objects, so a script goes from the record to the component and asks it
 * for the rest.
 */
#pragma once
// The managed 3D physics: the scene queries of MorvaEngine.Physics with their hit record, the
// collision argument of the collision messages, the rigidbody and the collider family.

#include <cstddef>
#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Component.h"

namespace MorvaEngine {

// Collider and Rigidbody are named by the records before their definitions further down. An inline
// body inside RaycastHit, ContactPoint or Collision may pass such a pointer along but cannot call
// through it, because the class is still incomplete there.
class Collider;
class Mesh;
class Rigidbody;
class GameObject;
class Transform;

enum class ForceMode : int32_t { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
// The enumerators are listed again by name here. One added to the enum alone would not reach the
// macro, so both lists change together; the same goes for the other MORVA_ENUM lines.
MORVA_ENUM("MorvaEngine", ForceMode, Force, Impulse, VelocityChange, Acceleration)

enum class RigidbodyConstraints : int32_t {
    // Each axis has a bit of its own, starting at bit 1, and the last three names are sums of
    // these. FreezePosition is 2 + 4 + 8 = 14, FreezeRotation is 16 + 32 + 64 = 112, and FreezeAll
    // is 14 + 112 = 126.
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126
};
MORVA_ENUM("MorvaEngine", RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ,
           FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation, FreezeAll)

enum class CollisionDetectionMode : int32_t { Discrete = 0, Continuous = 1, ContinuousDynamic = 2 };
MORVA_ENUM("MorvaEngine", CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic)

// The hit record of the queries, laid out as the engine's: arrays of native hits are copied in byte
// for byte and only the collider reference at 40 is replaced by the managed wrapper.
struct RaycastHit {
    MORVA_VALUE_TYPE("MorvaEngine", RaycastHit)
  public:
    // The order and sizes of these fields are fixed. Two 12-byte vectors end at 24, the face index
    // at 28, the distance at 32 and the 8-byte UV pair at 40, where the collider begins. Inserting
    // or reordering a field would make copied hits read the wrong bytes.
    Vector3 m_Point;
    Vector3 m_Normal;
    int32_t m_FaceID;
    float m_Distance;
    Vector2 m_UV;
    // Null in an empty hit. Start a local hit with {}, as the SphereCast without a hit argument
    // does, because the fields have no initializers of their own.
    Collider* m_Collider;

    Vector3 get_point() const { return m_Point; }
    void set_point(Vector3 value) { m_Point = value; }
    Vector3 get_normal() const { return m_Normal; }
    float get_distance() const { return m_Distance; }
    void set_distance(float value) { m_Distance = value; }
    // Returns the stored number without looking at the collider. A zeroed hit gives 0, which can
    // also be the index of a real triangle, so test the collider before using it.
    int32_t get_triangleIndex() const { return m_FaceID; }
    Vector2 get_barycentricCoordinate() const { return m_UV; }
    Collider* get_collider() const { return m_Collider; }
    // Null when the collider has no rigidbody (or there is no collider).
    Rigidbody* get_rigidbody() const;
    // Null for an empty hit.
    Transform* get_transform() const;
};

// One contact point of a collision, seen from the receiving side.
struct ContactPoint {
    MORVA_VALUE_TYPE("MorvaEngine", ContactPoint)
  public:
    Vector3 m_Point;
    Vector3 m_Normal;
    Collider* m_ThisCollider;
    Collider* m_OtherCollider;

    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Collider* get_thisCollider() const { return m_ThisCollider; }
    Collider* get_otherCollider() const { return m_OtherCollider; }
};

// The argument of OnCollisionEnter, OnCollisionStay and OnCollisionExit: what the receiver hit.
class Collision : public System::Object {
    MORVA_CLASS("MorvaEngine", Collision, System::Object)
  public:
    Vector3 m_RelativeVelocity{};
    Rigidbody* m_Rigidbody = nullptr;
    Collider* m_Collider = nullptr;
    // Starts as null, not as an empty array, so a Collision that was never filled has no length to
    // read. The getter hands out this same array and not a copy, and a change made by one reader
    // is seen by the next.
    managed::Array<ContactPoint>* m_Contacts = nullptr;

    Vector3 get_relativeVelocity() const { return m_RelativeVelocity; }
    Rigidbody* get_rigidbody() const { return m_Rigidbody; }
    Collider* get_collider() const { return m_Collider; }
    // The rigidbody's transform, else the collider's; null when neither exists.
    Transform* get_transform() const;
    GameObject* get_gameObject() const;
    managed::Array<ContactPoint>* get_contacts() const { return m_Contacts; }
};

class PhysicMaterial : public Object {
    MORVA_CLASS("MorvaEngine", PhysicMaterial, Object)
};

class Rigidbody : public Component {
    MORVA_CLASS("MorvaEngine", Rigidbody, Component)
  public:
    Vector3 get_velocity();
    void set_velocity(Vector3 value);
    Vector3 get_angularVelocity();
    void set_angularVelocity(Vector3 value);
    void set_drag(float value);
    void set_angularDrag(float value);
    void set_mass(float value);
    bool get_useGravity();
    void set_useGravity(bool value);
    bool get_isKinematic();
    void set_isKinematic(bool value);
    void set_freezeRotation(bool value);
    // Takes the mask as one value: freezing movement along X and Z is 2 + 8 = 10, which no
    // enumerator names.
    void set_constraints(RigidbodyConstraints value);
    void set_collisionDetectionMode(CollisionDetectionMode value);
    void AddForce(Vector3 force, ForceMode mode);
    void AddForce(Vector3 force) { AddForce(force, ForceMode::Force); }
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode);
    void AddForceAtPosition(Vector3 force, Vector3 position) { AddForceAtPosition(force, position, ForceMode::Force); }
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier, ForceMode mode);
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier) {
        AddExplosionForce(explosionForce, explosionPosition, explosionRadius, upwardsModifier, ForceMode::Force);
    }
    // The upwards modifier is 0 when none is given. In the longer forms radius and modifier are
    // neighbouring floats, so swapping them still compiles.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius) {
        AddExplosionForce(explosionForce, explosionPosition, explosionRadius, 0.0f, ForceMode::Force);
    }
    Vector3 get_position();
    void set_position(Vector3 value);
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);
    void WakeUp();
};

// Base of the shapes below and of CharacterController. Queries and contact records hand out this
// type, so code that wants a radius or a size has to find out the derived class first.
class Collider : public Component {
    MORVA_CLASS("MorvaEngine", Collider, Component)
  public:
    bool get_enabled();
    void set_enabled(bool value);
    Rigidbody* get_attachedRigidbody();
    bool get_isTrigger();
    void set_isTrigger(bool value);
    Vector3 ClosestPointOnBounds(Vector3 position);
    PhysicMaterial* get_sharedMaterial();
    Bounds get_bounds();
};

class BoxCollider : public Collider {
    MORVA_CLASS("MorvaEngine", BoxCollider, Collider)
  public:
    Vector3 get_center();
    void set_center(Vector3 value);
    Vector3 get_size();
    void set_size(Vector3 value);
};

class CapsuleCollider : public Collider {
    MORVA_CLASS("MorvaEngine", CapsuleCollider, Collider)
  public:
    Vector3 get_center();
    void set_center(Vector3 value);
    float get_radius();
    void set_radius(float value);
    float get_height();
    void set_height(float value);
};

class SphereCollider : public Collider {
    MORVA_CLASS("MorvaEngine", SphereCollider, Collider)
  public:
    Vector3 get_center();
    float get_radius();
    void set_radius(float value);
};

class MeshCollider : public Collider {
    MORVA_CLASS("MorvaEngine", MeshCollider, Collider)
  public:
    // The mesh the collider references; null when none.
    Mesh* get_sharedMesh();
};

// A bit mask: a move that touches both at a side and below yields 1 + 4 = 5, a value without a
// name, so test single bits instead of comparing for equality. The Collided names repeat the
// values of the shorter ones, and a number therefore has no unique name to turn back into.
enum class CollisionFlags : int32_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
    CollidedSides = 1,
    CollidedAbove = 2,
    CollidedBelow = 4
};
MORVA_ENUM("MorvaEngine", CollisionFlags, None, Sides, Above, Below, CollidedSides, CollidedAbove, CollidedBelow)

class CharacterController : public Collider {
    MORVA_CLASS("MorvaEngine", CharacterController, Collider)
  public:
    bool SimpleMove(Vector3 speed);
    CollisionFlags Move(Vector3 motion);
    Vector3 get_velocity();
    float get_height();
};

// The argument of OnControllerColliderHit: what a controller's move touched.
class ControllerColliderHit : public System::Object {
    MORVA_CLASS("MorvaEngine", ControllerColliderHit, System::Object)
  public:
    CharacterController* m_Controller = nullptr;
    Collider* m_Collider = nullptr;
    Vector3 m_Point{};
    Vector3 m_Normal{};
    Vector3 m_MoveDirection{};
    float m_MoveLength = 0;
    int32_t m_Push = 0;

    CharacterController* get_controller() const { return m_Controller; }
    Collider* get_collider() const { return m_Collider; }
    Rigidbody* get_rigidbody() const;
    GameObject* get_gameObject() const;
    Transform* get_transform() const;
    Vector3 get_point() const { return m_Point; }
    Vector3 get_normal() const { return m_Normal; }
    Vector3 get_moveDirection() const { return m_MoveDirection; }
    float get_moveLength() const { return m_MoveLength; }
};

// The scene queries. Without a mask the queries see every layer but "Ignore Raycast" (-5; the
// sphere overlap list sees all, -1); without a distance they are unlimited.
class Physics : public System::Object {
    MORVA_CLASS("MorvaEngine", Physics, System::Object)
  public:
    // -5 equals ~4, so every bit is set except bit 2. A layer n is included when (mask >> n) & 1
    // is 1, which gives 0 for layer 2 and 1 for all others.
    static constexpr int32_t kDefaultRaycastLayers = -5;
    static constexpr int32_t kAllLayers = -1;
    static constexpr float kInfinity = __builtin_huge_valf();

    static bool Raycast(Vector3 origin, Vector3 direction, float distance, int32_t layerMask);
    // An int in third place converts to float and is taken as a distance: Raycast(origin,
    // direction, 256) limits the ray to 256 and does not select layer 8. To pass a mask, pass the
    // distance too.
    static bool Raycast(Vector3 origin, Vector3 direction, float distance) {
        return Raycast(origin, direction, distance, kDefaultRaycastLayers);
    }
    static bool Raycast(Vector3 origin, Vector3 direction) {
        return Raycast(origin, direction, kInfinity, kDefaultRaycastLayers);
    }
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float distance, int32_t layerMask);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo, float distance) {
        return Raycast(origin, direction, hitInfo, distance, kDefaultRaycastLayers);
    }
    // A literal 0 as third argument is ambiguous between the distance and the pointer; 0.0f
    // selects the distance form.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hitInfo) {
        return Raycast(origin, direction, hitInfo, kInfinity, kDefaultRaycastLayers);
    }
    static bool Raycast(Ray ray, RaycastHit* hitInfo, float distance, int32_t layerMask) {
        return Raycast(ray.m_Origin, ray.m_Direction, hitInfo, distance, layerMask);
    }
    static bool Raycast(Ray ray, RaycastHit* hitInfo, float distance) {
        return Raycast(ray.m_Origin, ray.m_Direction, hitInfo, distance, kDefaultRaycastLayers);
    }
    static bool Raycast(Ray ray, RaycastHit* hitInfo) {
        return Raycast(ray.m_Origin, ray.m_Direction, hitInfo, kInfinity, kDefaultRaycastLayers);
    }
    static bool Raycast(Ray ray, float distance, int32_t layerMask) {
        return Raycast(ray.m_Origin, ray.m_Direction, distance, layerMask);
    }
    static bool Raycast(Ray ray, float distance) { return Raycast(ray, distance, kDefaultRaycastLayers); }
    static bool Raycast(Ray ray) { return Raycast(ray, kInfinity, kDefaultRaycastLayers); }
    // The segment from start to end, tested exactly: the direction is end - start, the distance its
    // length (a zero-length segment hits nothing).
    static bool Linecast(Vector3 start, Vector3 end, int32_t layerMask);
    // Here an int in third place is the mask, unlike in Raycast, where it would be read as the
    // distance.
    static bool Linecast(Vector3 start, Vector3 end) { return Linecast(start, end, kDefaultRaycastLayers); }
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo, int32_t layerMask);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit* hitInfo) {
        return Linecast(start, end, hitInfo, kDefaultRaycastLayers);
    }
    static managed::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float distance, int32_t layerMask);
    static managed::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction, float distance) {
        return RaycastAll(origin, direction, distance, kDefaultRaycastLayers);
    }
    static managed::Array<RaycastHit>* RaycastAll(Vector3 origin, Vector3 direction) {
        return RaycastAll(origin, direction, kInfinity, kDefaultRaycastLayers);
    }
    static managed::Array<RaycastHit>* RaycastAll(Ray ray, float distance, int32_t layerMask) {
        return RaycastAll(ray.m_Origin, ray.m_Direction, distance, layerMask);
    }
    static managed::Array<RaycastHit>* RaycastAll(Ray ray) {
        return RaycastAll(ray.m_Origin, ray.m_Direction, kInfinity, kDefaultRaycastLayers);
    }
    // The two points are the centres of the capsule's round ends: with both at the same place and
    // a radius of 0.5 the shape is a sphere of radius 0.5, which SphereCast relies on.
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo,
                            float distance, int32_t layerMask);
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo,
                            float distance) {
        return CapsuleCast(point1, point2, radius, direction, hitInfo, distance, kDefaultRaycastLayers);
    }
    static bool CapsuleCast(Vector3 point1, Vector3 point2, float radius, Vector3 direction, RaycastHit* hitInfo) {
        return CapsuleCast(point1, point2, radius, direction, hitInfo, kInfinity, kDefaultRaycastLayers);
    }
    // A sphere cast is a capsule cast whose two points are the same.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hitInfo, float distance,
                           int32_t layerMask) {
        return CapsuleCast(origin, origin, radius, direction, hitInfo, distance, layerMask);
    }
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hitInfo, float distance) {
        return SphereCast(origin, radius, direction, hitInfo, distance, kDefaultRaycastLayers);
    }
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hitInfo) {
        return SphereCast(origin, radius, direction, hitInfo, kInfinity, kDefaultRaycastLayers);
    }
    // The ray forms put the radius after the whole ray, while the wide form wants it between
    // origin and direction, so the arguments change places here.
    static bool SphereCast(Ray ray, float radius, RaycastHit* hitInfo, float distance, int32_t layerMask) {
        return SphereCast(ray.m_Origin, radius, ray.m_Direction, hitInfo, distance, layerMask);
    }
    static bool SphereCast(Ray ray, float radius, RaycastHit* hitInfo, float distance) {
        return SphereCast(ray.m_Origin, radius, ray.m_Direction, hitInfo, distance, kDefaultRaycastLayers);
    }
    static bool SphereCast(Ray ray, float radius, RaycastHit* hitInfo) {
        return SphereCast(ray.m_Origin, radius, ray.m_Direction, hitInfo, kInfinity, kDefaultRaycastLayers);
    }
    // The hit of this form is discarded.
    static bool SphereCast(Ray ray, float radius, float distance, int32_t layerMask) {
        // CapsuleCast takes a pointer for its hit, and this local record gives it a valid target.
        // Only the bool leaves the function; the record ends with the call.
        RaycastHit discarded{};
        return SphereCast(ray.m_Origin, radius, ray.m_Direction, &discarded, distance, layerMask);
    }
    static bool SphereCast(Ray ray, float radius, float distance) {
        return SphereCast(ray, radius, distance, kDefaultRaycastLayers);
    }
    static bool SphereCast(Ray ray, float radius) { return SphereCast(ray, radius, kInfinity, kDefaultRaycastLayers); }
    static managed::Array<Collider*>* OverlapSphere(Vector3 position, float radius, int32_t layerMask);
    static managed::Array<Collider*>* OverlapSphere(Vector3 position, float radius) {
        // The default differs from that of CheckSphere: a collider on layer 2 can be in this array
        // while CheckSphere, given the same sphere and no mask, skips it.
        return OverlapSphere(position, radius, kAllLayers);
    }
    static bool CheckSphere(Vector3 position, float radius, int32_t layerMask);
    static bool CheckSphere(Vector3 position, float radius) {
        return CheckSphere(position, radius, kDefaultRaycastLayers);
    }
    // Start, end and radius describe the capsule in the way CapsuleCast does, but there is no
    // direction to move it along and no hit record to fill.
    static bool CheckCapsule(Vector3 start, Vector3 end, float radius, int32_t layerMask);
    static bool CheckCapsule(Vector3 start, Vector3 end, float radius) {
        return CheckCapsule(start, end, radius, kDefaultRaycastLayers);
    }
};

// The physics classes of the engine image, in base-first order.
void RegisterPhysicsApiClasses();

}  // namespace MorvaEngine
