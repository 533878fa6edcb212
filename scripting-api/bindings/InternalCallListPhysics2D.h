/*
 * Holds the table of 2D physics calls, together with a few 3D sphere and terrain collider calls
 * that use the same entry form. Expanding the list with a macro X hands it the identifier, the
 * managed signature, the token Bound and the native function type of each entry. Queries stand
 * first and take no object; the accessors after them receive theirs as the first native parameter.
 * Two string fragments shorten the signatures, and both must be defined wherever the list is
 * expanded.
 */
#pragma once
// Internal calls of the 2D physics: the queries of MorvaEngine.Physics2D, Rigidbody2D, Collider2D,
// BoxCollider2D and the 2D accessors of Component; and the 3D colliders written after the first
// physics calls (SphereCollider) and with the terrain (TerrainCollider).

#include <cstdint>

namespace managed {
// Serves in two roles. RaycastAll and OverlapPointAll return an array, whereas
// GetRayIntersectionNonAlloc receives one from the caller as its second parameter and returns an
// int32_t.
class ArrayBase;
}
namespace MorvaEngine {
// Taken by GetRayIntersectionNonAlloc alone, which gets origin and direction in one struct where
// the other ray queries take separate Vector2 pointers.
struct Ray;
// Comes last in Linecast, Raycast and CircleCast, whereas the 3D queries place their hit struct
// before the distance and the mask-like integer's position. Do not carry a parameter order over
// from the 3D list.
struct RaycastHit2D;
struct Vector2;
// Needed only for the center of SphereCollider, a 3D collider among the 2D ones. Its string is
// written out in full because the fragments of this header cover Vector2 and the 2D hit.
struct Vector3;
// Center and size can be set but not read through this list.
class BoxCollider2D;
// A single result comes back as an object pointer, as in OverlapPoint and OverlapCircle.
// OverlapPointAll takes exactly the same parameters as OverlapPoint and differs in its array
// result, which the signature string does not show.
class Collider2D;
class Component;
// Angular velocity is one float in 2D, so it is returned and passed by value under plain get_ and
// set_ names. The linear velocity is a Vector2 and goes through a pointer under INTERNAL_ names.
// In the 3D list both are vectors and both use the pointer form.
class Rigidbody2D;
class SphereCollider;
class TerrainCollider;
// Handed to set_terrainData as an object, so the string has no & after the type name.
class TerrainData;
}  // namespace MorvaEngine

// Ends in &, so it fits only a vector passed by address, and it brings no comma of its own.
#define MORVA_PHYSICS2D_V2 "MorvaEngine.Vector2&"
// Also ends in &, which is why GetRayIntersectionNonAlloc spells out MorvaEngine.RaycastHit2D[]
// and does not use it.
#define MORVA_PHYSICS2D_HIT "MorvaEngine.RaycastHit2D&"
// Parameter order is easy to get wrong in the queries: apart from GetRayIntersectionNonAlloc, each
// has an int32_t followed directly by two floats. CircleCast shows the longest case, with a
// vector, a float, a vector, a float, the int32_t, two floats and the hit, eight on both sides.
// C++ converts between float and int32_t implicitly, so swapped values in a direct call would
// compile. Every line except the last needs its closing backslash, and notes between entries must
// be block comments, because lines are joined before comments are removed and a // would swallow
// the rest of the list.
#define MORVA_INTERNAL_CALLS_PHYSICS2D(X)                                                                              \
    X(Physics2D_INTERNAL_CALL_Internal_Linecast,                                                                       \
      "MorvaEngine.Physics2D::INTERNAL_CALL_Internal_Linecast(" MORVA_PHYSICS2D_V2 "," MORVA_PHYSICS2D_V2              \
      ",System.Int32,System.Single,System.Single," MORVA_PHYSICS2D_HIT ")",                                            \
      Bound, int32_t(MorvaEngine::Vector2*, MorvaEngine::Vector2*, int32_t, float, float, MorvaEngine::RaycastHit2D*)) \
    X(Physics2D_INTERNAL_CALL_Internal_Raycast,                                                                        \
      "MorvaEngine.Physics2D::INTERNAL_CALL_Internal_Raycast(" MORVA_PHYSICS2D_V2 "," MORVA_PHYSICS2D_V2               \
      ",System.Single,System.Int32,System.Single,System.Single," MORVA_PHYSICS2D_HIT ")",                              \
      Bound,                                                                                                           \
      int32_t(MorvaEngine::Vector2*, MorvaEngine::Vector2*, float, int32_t, float, float, MorvaEngine::RaycastHit2D*)) \
    X(Physics2D_INTERNAL_CALL_RaycastAll,                                                                              \
      "MorvaEngine.Physics2D::INTERNAL_CALL_RaycastAll(" MORVA_PHYSICS2D_V2 "," MORVA_PHYSICS2D_V2                     \
      ",System.Single,System.Int32,System.Single,System.Single)",                                                      \
      Bound, managed::ArrayBase*(MorvaEngine::Vector2*, MorvaEngine::Vector2*, float, int32_t, float, float))          \
    X(Physics2D_INTERNAL_CALL_Internal_CircleCast,                                                                     \
      "MorvaEngine.Physics2D::INTERNAL_CALL_Internal_CircleCast(" MORVA_PHYSICS2D_V2                                   \
      ",System.Single," MORVA_PHYSICS2D_V2                                                                             \
      ",System.Single,System.Int32,System.Single,System.Single," MORVA_PHYSICS2D_HIT ")",                              \
      Bound,                                                                                                           \
      int32_t(MorvaEngine::Vector2*, float, MorvaEngine::Vector2*, float, int32_t, float, float,                       \
              MorvaEngine::RaycastHit2D*))                                                                             \
    X(Physics2D_INTERNAL_CALL_GetRayIntersectionNonAlloc,                                                              \
      "MorvaEngine.Physics2D::INTERNAL_CALL_GetRayIntersectionNonAlloc(MorvaEngine.Ray&,MorvaEngine.RaycastHit2D[],"   \
      "System.Single,System.Int32)",                                                                                   \
      Bound, int32_t(MorvaEngine::Ray*, managed::ArrayBase*, float, int32_t))                                          \
    X(Physics2D_INTERNAL_CALL_OverlapPoint,                                                                            \
      "MorvaEngine.Physics2D::INTERNAL_CALL_OverlapPoint(" MORVA_PHYSICS2D_V2                                          \
      ",System.Int32,System.Single,"                                                                                   \
      "System.Single)",                                                                                                \
      Bound, MorvaEngine::Collider2D*(MorvaEngine::Vector2*, int32_t, float, float))                                   \
    X(Physics2D_INTERNAL_CALL_OverlapPointAll,                                                                         \
      "MorvaEngine.Physics2D::INTERNAL_CALL_OverlapPointAll(" MORVA_PHYSICS2D_V2                                       \
      ",System.Int32,System.Single,"                                                                                   \
      "System.Single)",                                                                                                \
      Bound, managed::ArrayBase*(MorvaEngine::Vector2*, int32_t, float, float))                                        \
    X(Physics2D_INTERNAL_CALL_OverlapCircle,                                                                           \
      "MorvaEngine.Physics2D::INTERNAL_CALL_OverlapCircle(" MORVA_PHYSICS2D_V2                                         \
      ",System.Single,System.Int32,"                                                                                   \
      "System.Single,System.Single)",                                                                                  \
      Bound, MorvaEngine::Collider2D*(MorvaEngine::Vector2*, float, int32_t, float, float))                            \
    X(Rigidbody2D_INTERNAL_get_velocity, "MorvaEngine.Rigidbody2D::INTERNAL_get_velocity(" MORVA_PHYSICS2D_V2 ")",     \
      Bound, void(MorvaEngine::Rigidbody2D*, MorvaEngine::Vector2*))                                                   \
    X(Rigidbody2D_INTERNAL_set_velocity, "MorvaEngine.Rigidbody2D::INTERNAL_set_velocity(" MORVA_PHYSICS2D_V2 ")",     \
      Bound, void(MorvaEngine::Rigidbody2D*, MorvaEngine::Vector2*))                                                   \
    X(Rigidbody2D_get_angularVelocity, "MorvaEngine.Rigidbody2D::get_angularVelocity()", Bound,                        \
      float(MorvaEngine::Rigidbody2D*))                                                                                \
    X(Rigidbody2D_set_angularVelocity, "MorvaEngine.Rigidbody2D::set_angularVelocity(System.Single)", Bound,           \
      void(MorvaEngine::Rigidbody2D*, float))                                                                          \
    X(Rigidbody2D_INTERNAL_CALL_AddForce,                                                                              \
      "MorvaEngine.Rigidbody2D::INTERNAL_CALL_AddForce(MorvaEngine.Rigidbody2D," MORVA_PHYSICS2D_V2                    \
      ",MorvaEngine.ForceMode2D)",                                                                                     \
      Bound, void(MorvaEngine::Rigidbody2D*, MorvaEngine::Vector2*, int32_t))                                          \
    X(Collider2D_set_isTrigger, "MorvaEngine.Collider2D::set_isTrigger(System.Boolean)", Bound,                        \
      void(MorvaEngine::Collider2D*, int32_t))                                                                         \
    X(Collider2D_get_attachedRigidbody, "MorvaEngine.Collider2D::get_attachedRigidbody()", Bound,                      \
      MorvaEngine::Rigidbody2D*(MorvaEngine::Collider2D*))                                                             \
    X(BoxCollider2D_INTERNAL_set_center, "MorvaEngine.BoxCollider2D::INTERNAL_set_center(" MORVA_PHYSICS2D_V2 ")",     \
      Bound, void(MorvaEngine::BoxCollider2D*, MorvaEngine::Vector2*))                                                 \
    X(BoxCollider2D_INTERNAL_set_size, "MorvaEngine.BoxCollider2D::INTERNAL_set_size(" MORVA_PHYSICS2D_V2 ")", Bound,  \
      void(MorvaEngine::BoxCollider2D*, MorvaEngine::Vector2*))                                                        \
    X(Component_get_rigidbody2D, "MorvaEngine.Component::get_rigidbody2D()", Bound,                                    \
      MorvaEngine::Rigidbody2D*(MorvaEngine::Component*))                                                              \
    X(Component_get_collider2D, "MorvaEngine.Component::get_collider2D()", Bound,                                      \
      MorvaEngine::Collider2D*(MorvaEngine::Component*))                                                               \
    /* SphereCollider. */                                                                                              \
    X(SphereCollider_INTERNAL_get_center, "MorvaEngine.SphereCollider::INTERNAL_get_center(MorvaEngine.Vector3&)",     \
      Bound, void(MorvaEngine::SphereCollider*, MorvaEngine::Vector3*))                                                \
    X(SphereCollider_get_radius, "MorvaEngine.SphereCollider::get_radius()", Bound,                                    \
      float(MorvaEngine::SphereCollider*))                                                                             \
    X(SphereCollider_set_radius, "MorvaEngine.SphereCollider::set_radius(System.Single)", Bound,                       \
      void(MorvaEngine::SphereCollider*, float))                                                                       \
    /* TerrainCollider (body in TerrainBindings.cpp). */                                                               \
    X(TerrainCollider_set_terrainData, "MorvaEngine.TerrainCollider::set_terrainData(MorvaEngine.TerrainData)", Bound, \
      void(MorvaEngine::TerrainCollider*, MorvaEngine::TerrainData*))
