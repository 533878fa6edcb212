/*
 * Lists the native side of the 3D physics calls as data: one macro that applies a caller's macro X
 * to each entry in turn. An entry joins a C++ identifier, the managed signature, the token Bound
 * and the native function type. Small structs such as vectors travel by address in both
 * directions, while numbers, flags and enum values travel by value. Signature strings are pieced
 * together from literals and a shared vector fragment, so the text that counts is the joined one.
 * The header needs no engine definitions, since its types appear only behind pointers.
 */
#pragma once
// Internal calls of the 3D physics: the scene queries of MorvaEngine.Physics, the rigidbody, the
// collider family, and the rigidbody and collider accessors of GameObject and Component.

#include <cstdint>

namespace managed {
// Result type of RaycastAll and OverlapSphere, the two scene queries that return a managed array;
// the other five return an int32_t. Neither the string nor the C++ type tells what the elements
// are, so whoever changes a body has to take the element type from the managed declaration.
class ArrayBase;
}
namespace MorvaEngine {
// Used only by Collider's INTERNAL_get_bounds. The struct is filled through the pointer and the
// function returns void, the pattern that the INTERNAL_get_ entries of this list share.
struct Bounds;
// Used only by MoveRotation, where the string spells out MorvaEngine.Quaternion& in full; the
// shared fragment covers Vector3 alone. MovePosition is its counterpart with a vector.
struct Quaternion;
// Passed by address to Internal_Raycast and Internal_CapsuleCast, ahead of the closing float and
// int32_t. Internal_RaycastTest has the same parameters as Internal_Raycast except for this one,
// so it can report its outcome only through the int32_t result. Keep the position in step with the
// string, since the pointer sits in the middle of the list and not at its end.
struct RaycastHit;
// Passed as a pointer for input and output alike, and the type does not show which is meant:
// INTERNAL_get_velocity and INTERNAL_set_velocity have identical function types. A body bound to
// the wrong one of the pair would still compile, so the identifier and the string are what keep
// them apart.
struct Vector3;
// Center and size are both vectors, so all four entries go through a Vector3 pointer and carry the
// INTERNAL_ prefix.
class BoxCollider;
// Mixes both styles of accessor. The center is a struct and goes through a pointer under an
// INTERNAL_ name, while radius and height are single floats, returned or passed by value under the
// plain get_ and set_ names.
class CapsuleCollider;
// SimpleMove and Move share one function type, int32_t with the controller and a vector, although
// they are separate managed methods. The signature strings hold no return type, so the C++ type is
// the one place in an entry where the int32_t result can be seen. Height and velocity have getters
// only.
class CharacterController;
// ClosestPointOnBounds takes two Vector3 pointers and returns void, so its answer has to leave
// through one of them, and the compiler cannot notice if the two are swapped. The enabled and
// isTrigger flags are int32_t in both directions; the shared material and the attached rigidbody
// can be read here but not set.
class Collider;
// The object for the component versions of get_rigidbody and get_collider. GameObject has its own
// pair with the same method names, kept distinct by the type name that opens both the identifier
// and the string.
class Component;
class GameObject;
// Result of MeshCollider's get_sharedMesh. A class object is a plain pointer in C++ and has no &
// in a signature string, unlike a struct, whose & marks passing by address.
class Mesh;
class MeshCollider;
// Appears only as the result of get_sharedMaterial, so a forward declaration is enough here, while
// a body that looks inside the object needs the full class.
class PhysicMaterial;
// Two calling styles meet in these entries. For accessors such as set_drag the string omits the
// object, giving one managed argument against two native ones. For INTERNAL_CALL_ entries the
// string names MorvaEngine.Rigidbody as its first argument, so both sides agree in number:
// AddExplosionForce has six and six. Copying an entry of one style to make one of the other leaves
// the string wrong by an argument. Enum arguments, such as the force mode and the constraints,
// arrive as bare int32_t values.
class Rigidbody;
}  // namespace MorvaEngine

// A string fragment, not a type. Adjacent literals are joined by the compiler, so
// "INTERNAL_get_velocity(" followed by this and ")" ends as
// INTERNAL_get_velocity(MorvaEngine.Vector3&). Keep the space between a literal and the macro
// name, since C++11 and later read a name attached to a closing quote as a literal suffix. The
// fragment holds no comma; each entry writes its own separators, and a forgotten one changes the
// signature without a compile error.
#define MORVA_PHYSICS_V3 "MorvaEngine.Vector3&"
// Internal_CapsuleCast is the entry to check the joining against: its string becomes
// (Vector3&,Vector3&,Single,Vector3&,RaycastHit&,Single,Int32) with the namespaces added, seven
// arguments that line up one by one with the seven native parameters. The fragment is looked up
// when the list is expanded and not when it is defined, so it must still be defined at that point.
// X should use the string as a value and not apply # to it, because stringizing would keep the
// fragment's name unexpanded.
#define MORVA_INTERNAL_CALLS_PHYSICS(X)                                                                               \
    /* Physics: the seven scene queries. */                                                                           \
    X(Physics_INTERNAL_CALL_Internal_Raycast,                                                                         \
      "MorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast(" MORVA_PHYSICS_V3 "," MORVA_PHYSICS_V3                    \
      ",MorvaEngine.RaycastHit&,System.Single,System.Int32)",                                                         \
      Bound, int32_t(MorvaEngine::Vector3*, MorvaEngine::Vector3*, MorvaEngine::RaycastHit*, float, int32_t))         \
    X(Physics_INTERNAL_CALL_Internal_CapsuleCast,                                                                     \
      "MorvaEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast(" MORVA_PHYSICS_V3 "," MORVA_PHYSICS_V3                \
      ",System.Single," MORVA_PHYSICS_V3 ",MorvaEngine.RaycastHit&,System.Single,System.Int32)",                      \
      Bound,                                                                                                          \
      int32_t(MorvaEngine::Vector3*, MorvaEngine::Vector3*, float, MorvaEngine::Vector3*, MorvaEngine::RaycastHit*,   \
              float, int32_t))                                                                                        \
    X(Physics_INTERNAL_CALL_Internal_RaycastTest,                                                                     \
      "MorvaEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(" MORVA_PHYSICS_V3 "," MORVA_PHYSICS_V3                \
      ",System.Single,System.Int32)",                                                                                 \
      Bound, int32_t(MorvaEngine::Vector3*, MorvaEngine::Vector3*, float, int32_t))                                   \
    X(Physics_INTERNAL_CALL_RaycastAll,                                                                               \
      "MorvaEngine.Physics::INTERNAL_CALL_RaycastAll(" MORVA_PHYSICS_V3 "," MORVA_PHYSICS_V3                          \
      ",System.Single,System.Int32)",                                                                                 \
      Bound, managed::ArrayBase*(MorvaEngine::Vector3*, MorvaEngine::Vector3*, float, int32_t))                       \
    X(Physics_INTERNAL_CALL_OverlapSphere,                                                                            \
      "MorvaEngine.Physics::INTERNAL_CALL_OverlapSphere(" MORVA_PHYSICS_V3 ",System.Single,System.Int32)", Bound,     \
      managed::ArrayBase*(MorvaEngine::Vector3*, float, int32_t))                                                     \
    X(Physics_INTERNAL_CALL_CheckSphere,                                                                              \
      "MorvaEngine.Physics::INTERNAL_CALL_CheckSphere(" MORVA_PHYSICS_V3 ",System.Single,System.Int32)", Bound,       \
      int32_t(MorvaEngine::Vector3*, float, int32_t))                                                                 \
    X(Physics_INTERNAL_CALL_CheckCapsule,                                                                             \
      "MorvaEngine.Physics::INTERNAL_CALL_CheckCapsule(" MORVA_PHYSICS_V3 "," MORVA_PHYSICS_V3                        \
      ",System.Single,System.Int32)",                                                                                 \
      Bound, int32_t(MorvaEngine::Vector3*, MorvaEngine::Vector3*, float, int32_t))                                   \
    /* Rigidbody. */                                                                                                  \
    X(Rigidbody_INTERNAL_get_velocity, "MorvaEngine.Rigidbody::INTERNAL_get_velocity(" MORVA_PHYSICS_V3 ")", Bound,   \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_INTERNAL_set_velocity, "MorvaEngine.Rigidbody::INTERNAL_set_velocity(" MORVA_PHYSICS_V3 ")", Bound,   \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_INTERNAL_get_angularVelocity,                                                                         \
      "MorvaEngine.Rigidbody::INTERNAL_get_angularVelocity(" MORVA_PHYSICS_V3 ")", Bound,                             \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_INTERNAL_set_angularVelocity,                                                                         \
      "MorvaEngine.Rigidbody::INTERNAL_set_angularVelocity(" MORVA_PHYSICS_V3 ")", Bound,                             \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_set_drag, "MorvaEngine.Rigidbody::set_drag(System.Single)", Bound,                                    \
      void(MorvaEngine::Rigidbody*, float))                                                                           \
    X(Rigidbody_set_angularDrag, "MorvaEngine.Rigidbody::set_angularDrag(System.Single)", Bound,                      \
      void(MorvaEngine::Rigidbody*, float))                                                                           \
    X(Rigidbody_set_mass, "MorvaEngine.Rigidbody::set_mass(System.Single)", Bound,                                    \
      void(MorvaEngine::Rigidbody*, float))                                                                           \
    X(Rigidbody_get_useGravity, "MorvaEngine.Rigidbody::get_useGravity()", Bound, int32_t(MorvaEngine::Rigidbody*))   \
    X(Rigidbody_set_useGravity, "MorvaEngine.Rigidbody::set_useGravity(System.Boolean)", Bound,                       \
      void(MorvaEngine::Rigidbody*, int32_t))                                                                         \
    X(Rigidbody_get_isKinematic, "MorvaEngine.Rigidbody::get_isKinematic()", Bound, int32_t(MorvaEngine::Rigidbody*)) \
    X(Rigidbody_set_isKinematic, "MorvaEngine.Rigidbody::set_isKinematic(System.Boolean)", Bound,                     \
      void(MorvaEngine::Rigidbody*, int32_t))                                                                         \
    X(Rigidbody_set_freezeRotation, "MorvaEngine.Rigidbody::set_freezeRotation(System.Boolean)", Bound,               \
      void(MorvaEngine::Rigidbody*, int32_t))                                                                         \
    X(Rigidbody_set_constraints, "MorvaEngine.Rigidbody::set_constraints(MorvaEngine.RigidbodyConstraints)", Bound,   \
      void(MorvaEngine::Rigidbody*, int32_t))                                                                         \
    X(Rigidbody_set_collisionDetectionMode,                                                                           \
      "MorvaEngine.Rigidbody::set_collisionDetectionMode(MorvaEngine.CollisionDetectionMode)", Bound,                 \
      void(MorvaEngine::Rigidbody*, int32_t))                                                                         \
    X(Rigidbody_INTERNAL_CALL_AddForce,                                                                               \
      "MorvaEngine.Rigidbody::INTERNAL_CALL_AddForce(MorvaEngine.Rigidbody," MORVA_PHYSICS_V3                         \
      ",MorvaEngine.ForceMode)",                                                                                      \
      Bound, void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*, int32_t))                                           \
    X(Rigidbody_INTERNAL_CALL_AddForceAtPosition,                                                                     \
      "MorvaEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition(MorvaEngine.Rigidbody," MORVA_PHYSICS_V3               \
      "," MORVA_PHYSICS_V3 ",MorvaEngine.ForceMode)",                                                                 \
      Bound, void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*, MorvaEngine::Vector3*, int32_t))                    \
    X(Rigidbody_INTERNAL_CALL_AddExplosionForce,                                                                      \
      "MorvaEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce(MorvaEngine.Rigidbody,System.Single," MORVA_PHYSICS_V3  \
      ",System.Single,System.Single,MorvaEngine.ForceMode)",                                                          \
      Bound, void(MorvaEngine::Rigidbody*, float, MorvaEngine::Vector3*, float, float, int32_t))                      \
    X(Rigidbody_INTERNAL_get_position, "MorvaEngine.Rigidbody::INTERNAL_get_position(" MORVA_PHYSICS_V3 ")", Bound,   \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_INTERNAL_set_position, "MorvaEngine.Rigidbody::INTERNAL_set_position(" MORVA_PHYSICS_V3 ")", Bound,   \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_INTERNAL_CALL_MovePosition,                                                                           \
      "MorvaEngine.Rigidbody::INTERNAL_CALL_MovePosition(MorvaEngine.Rigidbody," MORVA_PHYSICS_V3 ")", Bound,         \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Vector3*))                                                           \
    X(Rigidbody_INTERNAL_CALL_MoveRotation,                                                                           \
      "MorvaEngine.Rigidbody::INTERNAL_CALL_MoveRotation(MorvaEngine.Rigidbody,MorvaEngine.Quaternion&)", Bound,      \
      void(MorvaEngine::Rigidbody*, MorvaEngine::Quaternion*))                                                        \
    X(Rigidbody_INTERNAL_CALL_WakeUp, "MorvaEngine.Rigidbody::INTERNAL_CALL_WakeUp(MorvaEngine.Rigidbody)", Bound,    \
      void(MorvaEngine::Rigidbody*))                                                                                  \
    /* Collider. */                                                                                                   \
    X(Collider_get_enabled, "MorvaEngine.Collider::get_enabled()", Bound, int32_t(MorvaEngine::Collider*))            \
    X(Collider_set_enabled, "MorvaEngine.Collider::set_enabled(System.Boolean)", Bound,                               \
      void(MorvaEngine::Collider*, int32_t))                                                                          \
    X(Collider_get_attachedRigidbody, "MorvaEngine.Collider::get_attachedRigidbody()", Bound,                         \
      MorvaEngine::Rigidbody*(MorvaEngine::Collider*))                                                                \
    X(Collider_get_isTrigger, "MorvaEngine.Collider::get_isTrigger()", Bound, int32_t(MorvaEngine::Collider*))        \
    X(Collider_set_isTrigger, "MorvaEngine.Collider::set_isTrigger(System.Boolean)", Bound,                           \
      void(MorvaEngine::Collider*, int32_t))                                                                          \
    X(Collider_INTERNAL_CALL_ClosestPointOnBounds,                                                                    \
      "MorvaEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds(MorvaEngine.Collider," MORVA_PHYSICS_V3               \
      "," MORVA_PHYSICS_V3 ")",                                                                                       \
      Bound, void(MorvaEngine::Collider*, MorvaEngine::Vector3*, MorvaEngine::Vector3*))                              \
    X(Collider_get_sharedMaterial, "MorvaEngine.Collider::get_sharedMaterial()", Bound,                               \
      MorvaEngine::PhysicMaterial*(MorvaEngine::Collider*))                                                           \
    X(Collider_INTERNAL_get_bounds, "MorvaEngine.Collider::INTERNAL_get_bounds(MorvaEngine.Bounds&)", Bound,          \
      void(MorvaEngine::Collider*, MorvaEngine::Bounds*))                                                             \
    /* MeshCollider: the mesh it references, resolved (null when none). */                                            \
    X(MeshCollider_get_sharedMesh, "MorvaEngine.MeshCollider::get_sharedMesh()", Bound,                               \
      MorvaEngine::Mesh*(MorvaEngine::MeshCollider*))                                                                 \
    /* BoxCollider and CapsuleCollider. */                                                                            \
    X(BoxCollider_INTERNAL_get_center, "MorvaEngine.BoxCollider::INTERNAL_get_center(" MORVA_PHYSICS_V3 ")", Bound,   \
      void(MorvaEngine::BoxCollider*, MorvaEngine::Vector3*))                                                         \
    X(BoxCollider_INTERNAL_set_center, "MorvaEngine.BoxCollider::INTERNAL_set_center(" MORVA_PHYSICS_V3 ")", Bound,   \
      void(MorvaEngine::BoxCollider*, MorvaEngine::Vector3*))                                                         \
    X(BoxCollider_INTERNAL_get_size, "MorvaEngine.BoxCollider::INTERNAL_get_size(" MORVA_PHYSICS_V3 ")", Bound,       \
      void(MorvaEngine::BoxCollider*, MorvaEngine::Vector3*))                                                         \
    X(BoxCollider_INTERNAL_set_size, "MorvaEngine.BoxCollider::INTERNAL_set_size(" MORVA_PHYSICS_V3 ")", Bound,       \
      void(MorvaEngine::BoxCollider*, MorvaEngine::Vector3*))                                                         \
    X(CapsuleCollider_INTERNAL_get_center, "MorvaEngine.CapsuleCollider::INTERNAL_get_center(" MORVA_PHYSICS_V3 ")",  \
      Bound, void(MorvaEngine::CapsuleCollider*, MorvaEngine::Vector3*))                                              \
    X(CapsuleCollider_INTERNAL_set_center, "MorvaEngine.CapsuleCollider::INTERNAL_set_center(" MORVA_PHYSICS_V3 ")",  \
      Bound, void(MorvaEngine::CapsuleCollider*, MorvaEngine::Vector3*))                                              \
    X(CapsuleCollider_get_radius, "MorvaEngine.CapsuleCollider::get_radius()", Bound,                                 \
      float(MorvaEngine::CapsuleCollider*))                                                                           \
    X(CapsuleCollider_set_radius, "MorvaEngine.CapsuleCollider::set_radius(System.Single)", Bound,                    \
      void(MorvaEngine::CapsuleCollider*, float))                                                                     \
    X(CapsuleCollider_get_height, "MorvaEngine.CapsuleCollider::get_height()", Bound,                                 \
      float(MorvaEngine::CapsuleCollider*))                                                                           \
    X(CapsuleCollider_set_height, "MorvaEngine.CapsuleCollider::set_height(System.Single)", Bound,                    \
      void(MorvaEngine::CapsuleCollider*, float))                                                                     \
    /* CharacterController. */                                                                                        \
    X(CharacterController_INTERNAL_CALL_SimpleMove,                                                                   \
      "MorvaEngine.CharacterController::INTERNAL_CALL_SimpleMove(MorvaEngine.CharacterController," MORVA_PHYSICS_V3   \
      ")",                                                                                                            \
      Bound, int32_t(MorvaEngine::CharacterController*, MorvaEngine::Vector3*))                                       \
    X(CharacterController_INTERNAL_CALL_Move,                                                                         \
      "MorvaEngine.CharacterController::INTERNAL_CALL_Move(MorvaEngine.CharacterController," MORVA_PHYSICS_V3 ")",    \
      Bound, int32_t(MorvaEngine::CharacterController*, MorvaEngine::Vector3*))                                       \
    X(CharacterController_INTERNAL_get_velocity,                                                                      \
      "MorvaEngine.CharacterController::INTERNAL_get_velocity(" MORVA_PHYSICS_V3 ")", Bound,                          \
      void(MorvaEngine::CharacterController*, MorvaEngine::Vector3*))                                                 \
    X(CharacterController_get_height, "MorvaEngine.CharacterController::get_height()", Bound,                         \
      float(MorvaEngine::CharacterController*))                                                                       \
    /* The rigidbody and collider accessors of GameObject and Component. */                                           \
    X(Component_get_rigidbody, "MorvaEngine.Component::get_rigidbody()", Bound,                                       \
      MorvaEngine::Rigidbody*(MorvaEngine::Component*))                                                               \
    X(Component_get_collider, "MorvaEngine.Component::get_collider()", Bound,                                         \
      MorvaEngine::Collider*(MorvaEngine::Component*))                                                                \
    X(GameObject_get_rigidbody, "MorvaEngine.GameObject::get_rigidbody()", Bound,                                     \
      MorvaEngine::Rigidbody*(MorvaEngine::GameObject*))                                                              \
    X(GameObject_get_collider, "MorvaEngine.GameObject::get_collider()", Bound,                                       \
      MorvaEngine::Collider*(MorvaEngine::GameObject*))
