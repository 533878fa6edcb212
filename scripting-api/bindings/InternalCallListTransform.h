/*
 * Lets scripts reach a transform's pose, hierarchy and space conversions through one macro that
 * applies X to 32 entries. That number equals the count for MorvaEngine.Transform in the class
 * table of InternalCallManifest.cpp, so adding or removing an entry means changing the table as
 * well. Structs take two routes: property accessors and arguments use a pointer to the caller's
 * value, while the five conversions of directions, vectors and points return a Vector3 by value.
 * Hierarchy calls exchange Transform pointers, with int32_t for counts, indexes and booleans.
 */
#pragma once
// Internal calls of Transform (see InternalCallList.h for the form of an entry).

#include <cstdint>

namespace System {
class Object;
// Find is the one entry that takes text. It receives the managed string object itself, not a
// character pointer, so its body has to do any conversion before comparing with native names.
class String;
class Type;
}  // namespace System
namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
class Component;
class GameObject;
// The receiver of every entry, always as the first parameter. In set_parentInternal and SetParent
// a second Transform pointer follows, which is the parent to set. Both have the same type, so a
// body that swaps them compiles and would attach the parent to the child. The trailing int32_t of
// SetParent is the System.Boolean of its signature.
class Transform;
// Used by pointer in the accessors and by value as the result of the conversions, such as
// Vector3(Transform*, Vector3*) for TransformPoint. A function type may name an incomplete struct
// as its result, so this declaration is enough for the list; code that defines or calls such a
// body needs the full definition. Returning by value and filling a pointer are different calling
// conventions, so one can't replace the other on the C++ side alone.
struct Vector3;
// World and local rotation cross as Quaternion pointers, whereas localEulerAngles crosses as a
// Vector3 pointer. The Euler entries therefore have the same function type as those of position
// and scale, and the compiler won't notice if one is bound to the body of another.
struct Quaternion;
// Both matrices have a getter and no setter here, as have lossyScale and childCount. Position,
// rotation and scale in local space, world position and rotation, the parent and hasChanged come
// as pairs, so a change to the type of one half usually concerns the other.
struct Matrix4x4;
}  // namespace MorvaEngine

// X receives four arguments per entry. The commas within a type such as void(Transform*, int32_t)
// don't split it, because parentheses protect them. The text of RotateAroundInternal is written as
// two adjacent literals, which the compiler joins into one ending in "System.Single)"; a comma
// between them would pass a fifth argument. The texts have full type names and no spaces after
// commas, and new ones should keep that form. The part before "::" also matters to
// CountPendingICalls, which uses it to assign a signature to its class.
#define MORVA_INTERNAL_CALLS_TRANSFORM(X)                                                                              \
    /* Transform: local and world pose, hierarchy, conversions and search. */                                          \
    X(Transform_INTERNAL_get_position, "MorvaEngine.Transform::INTERNAL_get_position(MorvaEngine.Vector3&)", Bound,    \
      void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                            \
    X(Transform_INTERNAL_set_position, "MorvaEngine.Transform::INTERNAL_set_position(MorvaEngine.Vector3&)", Bound,    \
      void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                            \
    X(Transform_INTERNAL_get_localPosition, "MorvaEngine.Transform::INTERNAL_get_localPosition(MorvaEngine.Vector3&)", \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                     \
    X(Transform_INTERNAL_set_localPosition, "MorvaEngine.Transform::INTERNAL_set_localPosition(MorvaEngine.Vector3&)", \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                     \
    X(Transform_INTERNAL_get_localEulerAngles,                                                                         \
      "MorvaEngine.Transform::INTERNAL_get_localEulerAngles(MorvaEngine.Vector3&)", Bound,                             \
      void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                            \
    X(Transform_INTERNAL_set_localEulerAngles,                                                                         \
      "MorvaEngine.Transform::INTERNAL_set_localEulerAngles(MorvaEngine.Vector3&)", Bound,                             \
      void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                            \
    X(Transform_INTERNAL_get_localScale, "MorvaEngine.Transform::INTERNAL_get_localScale(MorvaEngine.Vector3&)",       \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                     \
    X(Transform_INTERNAL_set_localScale, "MorvaEngine.Transform::INTERNAL_set_localScale(MorvaEngine.Vector3&)",       \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                     \
    X(Transform_INTERNAL_get_rotation, "MorvaEngine.Transform::INTERNAL_get_rotation(MorvaEngine.Quaternion&)", Bound, \
      void(MorvaEngine::Transform*, MorvaEngine::Quaternion*))                                                         \
    X(Transform_INTERNAL_set_rotation, "MorvaEngine.Transform::INTERNAL_set_rotation(MorvaEngine.Quaternion&)", Bound, \
      void(MorvaEngine::Transform*, MorvaEngine::Quaternion*))                                                         \
    X(Transform_INTERNAL_get_localRotation,                                                                            \
      "MorvaEngine.Transform::INTERNAL_get_localRotation(MorvaEngine.Quaternion&)", Bound,                             \
      void(MorvaEngine::Transform*, MorvaEngine::Quaternion*))                                                         \
    X(Transform_INTERNAL_set_localRotation,                                                                            \
      "MorvaEngine.Transform::INTERNAL_set_localRotation(MorvaEngine.Quaternion&)", Bound,                             \
      void(MorvaEngine::Transform*, MorvaEngine::Quaternion*))                                                         \
    X(Transform_get_parentInternal, "MorvaEngine.Transform::get_parentInternal()", Bound,                              \
      MorvaEngine::Transform*(MorvaEngine::Transform*))                                                                \
    X(Transform_set_parentInternal, "MorvaEngine.Transform::set_parentInternal(MorvaEngine.Transform)", Bound,         \
      void(MorvaEngine::Transform*, MorvaEngine::Transform*))                                                          \
    X(Transform_SetParent, "MorvaEngine.Transform::SetParent(MorvaEngine.Transform,System.Boolean)", Bound,            \
      void(MorvaEngine::Transform*, MorvaEngine::Transform*, int32_t))                                                 \
    X(Transform_INTERNAL_get_worldToLocalMatrix,                                                                       \
      "MorvaEngine.Transform::INTERNAL_get_worldToLocalMatrix(MorvaEngine.Matrix4x4&)", Bound,                         \
      void(MorvaEngine::Transform*, MorvaEngine::Matrix4x4*))                                                          \
    X(Transform_INTERNAL_get_localToWorldMatrix,                                                                       \
      "MorvaEngine.Transform::INTERNAL_get_localToWorldMatrix(MorvaEngine.Matrix4x4&)", Bound,                         \
      void(MorvaEngine::Transform*, MorvaEngine::Matrix4x4*))                                                          \
    X(Transform_INTERNAL_CALL_RotateAroundInternal,                                                                    \
      "MorvaEngine.Transform::INTERNAL_CALL_RotateAroundInternal(MorvaEngine.Transform,MorvaEngine.Vector3&,System."   \
      "Single)",                                                                                                       \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*, float))                                              \
    X(Transform_INTERNAL_CALL_LookAt,                                                                                  \
      "MorvaEngine.Transform::INTERNAL_CALL_LookAt(MorvaEngine.Transform,MorvaEngine.Vector3&,MorvaEngine.Vector3&)",  \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*, MorvaEngine::Vector3*))                              \
    X(Transform_INTERNAL_CALL_TransformDirection,                                                                      \
      "MorvaEngine.Transform::INTERNAL_CALL_TransformDirection(MorvaEngine.Transform,MorvaEngine.Vector3&)", Bound,    \
      MorvaEngine::Vector3(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                            \
    X(Transform_INTERNAL_CALL_InverseTransformDirection,                                                               \
      "MorvaEngine.Transform::INTERNAL_CALL_InverseTransformDirection(MorvaEngine.Transform,MorvaEngine.Vector3&)",    \
      Bound, MorvaEngine::Vector3(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                     \
    X(Transform_INTERNAL_CALL_InverseTransformVector,                                                                  \
      "MorvaEngine.Transform::INTERNAL_CALL_InverseTransformVector(MorvaEngine.Transform,MorvaEngine.Vector3&)",       \
      Bound, MorvaEngine::Vector3(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                     \
    X(Transform_INTERNAL_CALL_TransformPoint,                                                                          \
      "MorvaEngine.Transform::INTERNAL_CALL_TransformPoint(MorvaEngine.Transform,MorvaEngine.Vector3&)", Bound,        \
      MorvaEngine::Vector3(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                            \
    X(Transform_INTERNAL_CALL_InverseTransformPoint,                                                                   \
      "MorvaEngine.Transform::INTERNAL_CALL_InverseTransformPoint(MorvaEngine.Transform,MorvaEngine.Vector3&)", Bound, \
      MorvaEngine::Vector3(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                            \
    X(Transform_get_childCount, "MorvaEngine.Transform::get_childCount()", Bound, int32_t(MorvaEngine::Transform*))    \
    X(Transform_SetAsFirstSibling, "MorvaEngine.Transform::SetAsFirstSibling()", Bound, void(MorvaEngine::Transform*)) \
    X(Transform_SetSiblingIndex, "MorvaEngine.Transform::SetSiblingIndex(System.Int32)", Bound,                        \
      void(MorvaEngine::Transform*, int32_t))                                                                          \
    X(Transform_Find, "MorvaEngine.Transform::Find(System.String)", Bound,                                             \
      MorvaEngine::Transform*(MorvaEngine::Transform*, System::String*))                                               \
    X(Transform_INTERNAL_get_lossyScale, "MorvaEngine.Transform::INTERNAL_get_lossyScale(MorvaEngine.Vector3&)",       \
      Bound, void(MorvaEngine::Transform*, MorvaEngine::Vector3*))                                                     \
    X(Transform_get_hasChanged, "MorvaEngine.Transform::get_hasChanged()", Bound, int32_t(MorvaEngine::Transform*))    \
    X(Transform_set_hasChanged, "MorvaEngine.Transform::set_hasChanged(System.Boolean)", Bound,                        \
      void(MorvaEngine::Transform*, int32_t))                                                                          \
    X(Transform_GetChild, "MorvaEngine.Transform::GetChild(System.Int32)", Bound,                                      \
      MorvaEngine::Transform*(MorvaEngine::Transform*, int32_t))
