/*
 * Holds one X entry for each internal call, some gathered from the per-area headers and the rest
 * written in place, and generates nothing until a user supplies X. InternalCallFrame.h expands the
 * list four times: into the ICall enumerators, the signature table, the kind table and the
 * ICallTraits types. Because every expansion walks the same order, an entry's enumerator value is
 * also its index in both tables: the fourth entry has value 3 and its text at kICallSignatures[3].
 * The managed cell resolves its body by that text, and the native side registers under the same
 * text cut at its first parenthesis.
 */
#pragma once
// The one list of the internal calls that have a managed member and a native side written. Both
// sides are generated from it: the managed member's resolution cell (InternalCallFrame.h) and the
// native registration, each typed by the C++ signature given here, so a body and its caller cannot
// disagree. Calls named here but not yet written stand in the pending list of the manifest
// (InternalCallManifest.cpp) with what they wait for.
//
// X(id, signature text, kind, C++ function type)
//   kind Bound: a real body; kind Empty: the specified body does nothing (still registered);
//   kind Pending: the managed member calls it, the body waits for its component (never registered).

#include "scripting-api/bindings/InternalCallListAnimation.h"
#include "scripting-api/bindings/InternalCallListApplication.h"
#include "scripting-api/bindings/InternalCallListAssets.h"
#include "scripting-api/bindings/InternalCallListAudio.h"
#include "scripting-api/bindings/InternalCallListBehaviour.h"
#include "scripting-api/bindings/InternalCallListCamera.h"
#include "scripting-api/bindings/InternalCallListCanvas.h"
#include "scripting-api/bindings/InternalCallListDebug.h"
#include "scripting-api/bindings/InternalCallListGUI.h"
#include "scripting-api/bindings/InternalCallListGameObject.h"
#include "scripting-api/bindings/InternalCallListGraphics.h"
#include "scripting-api/bindings/InternalCallListInput.h"
#include "scripting-api/bindings/InternalCallListKeyboard.h"
#include "scripting-api/bindings/InternalCallListLighting.h"
#include "scripting-api/bindings/InternalCallListParticles.h"
#include "scripting-api/bindings/InternalCallListPhysics.h"
#include "scripting-api/bindings/InternalCallListPhysics2D.h"
#include "scripting-api/bindings/InternalCallListRenderer.h"
#include "scripting-api/bindings/InternalCallListRendererKinds.h"
#include "scripting-api/bindings/InternalCallListRendering.h"
#include "scripting-api/bindings/InternalCallListSocial.h"
#include "scripting-api/bindings/InternalCallListTerrain.h"
#include "scripting-api/bindings/InternalCallListText.h"
#include "scripting-api/bindings/InternalCallListTransform.h"
#include "scripting-api/bindings/InternalCallListWWW.h"
#include "scripting-api/math/ValueTypes.h"

namespace System {
// Needed by Object_FindObjectsOfType, whose text names System.Type while its C++ type takes a
// System::Object*. The text serves the lookup and the C++ type serves the call, and the frame
// never compares the two, so whoever edits an entry has to keep them in step by hand. A forward
// declaration is enough because the entries below use this class only through pointers; a body
// that touches its members must include the full definition.
class Object;
// Stands for System.String in the signature texts, for both arguments and results. The text
// carries no return type, so that appears only in the C++ type: PlayerPrefs_GetString lists two
// System.String parameters in its text, and its type System::String*(System::String*,
// System::String*) adds that a string comes back. Changing only a return type therefore leaves the
// text, and the name it registers under, as they were. These are raw pointers that may be null, so
// a body has to decide what a null string means, as InputUtf8 does for the input calls.
class String;
}  // namespace System
namespace managed {
// The result type of Object_FindObjectsOfType. It tells the caller that an array comes back but
// not what its elements are, so the element type is an agreement between the body and the managed
// member that the compiler does not check.
class ArrayBase;
}
namespace MorvaEngine {
// A by-reference parameter, written with & in the text, becomes a pointer in the C++ type, for
// engine structs and for plain numbers alike. In Bounds_INTERNAL_CALL_Internal_IntersectRay the
// text (MorvaEngine.Ray&,MorvaEngine.Bounds&,System.Single&) pairs with (MorvaEngine::Ray*,
// MorvaEngine::Bounds*, float*), and the yes or no answer is the int32_t result. Declaring the
// parameter by value instead would change how the argument is passed, and since body and cell
// share this one type, both sides would change together without a compile error.
struct Bounds;
// In the intersection entry the ray comes before the box, although the call is named under Bounds
// and the other two Bounds calls take the box first. Swapping arguments there fails to compile
// because the pointer types differ. That help is missing where neighbouring parameters have the
// same type, such as the two quaternions of Quaternion_INTERNAL_CALL_Slerp or the position and
// scale vectors of Matrix4x4_INTERNAL_CALL_TRS, so there the order must be checked by eye.
struct Ray;
// Its calls show how an instance method is listed: the object itself is the first C++ parameter
// and is absent from the text. Gradient::Init() has an empty parameter list in its text but the
// type void(MorvaEngine::Gradient*), and Evaluate(System.Single) has one text parameter against
// two in C++. Matrix4x4_get_isIdentity follows the same rule for a value type and receives a
// pointer to the matrix.
class Gradient;
// A different class from System::Object above. The list is expanded inside namespace MorvaEngine,
// where a plain Object would mean this one, so the entries spell out the namespace. Its calls mix
// instance and static forms: get_name() takes the object as an unlisted first parameter, while
// DontDestroyOnLoad(MorvaEngine.Object) lists it, yet both end up with one Object* in C++.
// System.Boolean and the HideFlags enum both travel as int32_t, as in DestroyImmediate and
// set_hideFlags, and a body declared with bool would not match the listed type.
class Object;
}  // namespace MorvaEngine

// Every line but the last must end in a backslash, and notes inside must use the block form: lines
// are joined before comments are removed, so a line comment would swallow all entries after it.
// Ids become enumerators and must be unique, and the kind must be an ICallKind name. Long texts
// may be split into adjacent literals, as in Matrix4x4_Ortho, where "System." and "Single)" join
// into one string with no gap. Inserting an entry renumbers those after it, so an ICall value
// means something only within one build.
#define MORVA_INTERNAL_CALLS(X)                                                                                       \
    MORVA_INTERNAL_CALLS_GAMEOBJECT(X)                                                                                \
    MORVA_INTERNAL_CALLS_TRANSFORM(X)                                                                                 \
    MORVA_INTERNAL_CALLS_BEHAVIOUR(X)                                                                                 \
    MORVA_INTERNAL_CALLS_DEBUG(X)                                                                                     \
    MORVA_INTERNAL_CALLS_APPLICATION(X)                                                                               \
    MORVA_INTERNAL_CALLS_ASSETS(X)                                                                                    \
    MORVA_INTERNAL_CALLS_PHYSICS(X)                                                                                   \
    MORVA_INTERNAL_CALLS_TEXTURE(X)                                                                                   \
    MORVA_INTERNAL_CALLS_MATERIAL(X)                                                                                  \
    MORVA_INTERNAL_CALLS_SPRITE(X)                                                                                    \
    MORVA_INTERNAL_CALLS_PARTICLES(X)                                                                                 \
    MORVA_INTERNAL_CALLS_RENDERER(X)                                                                                  \
    MORVA_INTERNAL_CALLS_CAMERA(X)                                                                                    \
    MORVA_INTERNAL_CALLS_LIGHTING(X)                                                                                  \
    MORVA_INTERNAL_CALLS_RENDERER_KINDS(X)                                                                            \
    MORVA_INTERNAL_CALLS_PHYSICS2D(X)                                                                                 \
    MORVA_INTERNAL_CALLS_AUDIO(X)                                                                                     \
    MORVA_INTERNAL_CALLS_ANIMATION(X)                                                                                 \
    MORVA_INTERNAL_CALLS_ANIMATOR(X)                                                                                  \
    MORVA_INTERNAL_CALLS_TERRAIN(X)                                                                                   \
    MORVA_INTERNAL_CALLS_GUI(X)                                                                                       \
    MORVA_INTERNAL_CALLS_CANVAS(X)                                                                                    \
    MORVA_INTERNAL_CALLS_TEXT(X)                                                                                      \
    MORVA_INTERNAL_CALLS_GRAPHICS(X)                                                                                  \
    /* Bounds: box tests. */                                                                                          \
    X(Bounds_INTERNAL_CALL_Internal_Contains,                                                                         \
      "MorvaEngine.Bounds::INTERNAL_CALL_Internal_Contains(MorvaEngine.Bounds&,MorvaEngine.Vector3&)", Bound,         \
      int32_t(MorvaEngine::Bounds*, MorvaEngine::Vector3*))                                                           \
    X(Bounds_INTERNAL_CALL_Internal_SqrDistance,                                                                      \
      "MorvaEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(MorvaEngine.Bounds&,MorvaEngine.Vector3&)", Bound,      \
      float(MorvaEngine::Bounds*, MorvaEngine::Vector3*))                                                             \
    X(Bounds_INTERNAL_CALL_Internal_IntersectRay,                                                                     \
      "MorvaEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(MorvaEngine.Ray&,MorvaEngine.Bounds&,System.Single&)", \
      Bound, int32_t(MorvaEngine::Ray*, MorvaEngine::Bounds*, float*))                                                \
    /* Gizmos: drawing does nothing in the player; the colour reads white. */                                         \
    X(Gizmos_INTERNAL_CALL_DrawLine,                                                                                  \
      "MorvaEngine.Gizmos::INTERNAL_CALL_DrawLine(MorvaEngine.Vector3&,MorvaEngine.Vector3&)", Empty,                 \
      void(MorvaEngine::Vector3*, MorvaEngine::Vector3*))                                                             \
    X(Gizmos_INTERNAL_CALL_DrawWireSphere,                                                                            \
      "MorvaEngine.Gizmos::INTERNAL_CALL_DrawWireSphere(MorvaEngine.Vector3&,System.Single)", Empty,                  \
      void(MorvaEngine::Vector3*, float))                                                                             \
    X(Gizmos_INTERNAL_CALL_DrawSphere,                                                                                \
      "MorvaEngine.Gizmos::INTERNAL_CALL_DrawSphere(MorvaEngine.Vector3&,System.Single)", Empty,                      \
      void(MorvaEngine::Vector3*, float))                                                                             \
    X(Gizmos_INTERNAL_CALL_DrawWireCube,                                                                              \
      "MorvaEngine.Gizmos::INTERNAL_CALL_DrawWireCube(MorvaEngine.Vector3&,MorvaEngine.Vector3&)", Empty,             \
      void(MorvaEngine::Vector3*, MorvaEngine::Vector3*))                                                             \
    X(Gizmos_INTERNAL_CALL_DrawCube,                                                                                  \
      "MorvaEngine.Gizmos::INTERNAL_CALL_DrawCube(MorvaEngine.Vector3&,MorvaEngine.Vector3&)", Empty,                 \
      void(MorvaEngine::Vector3*, MorvaEngine::Vector3*))                                                             \
    X(Gizmos_INTERNAL_CALL_DrawIcon,                                                                                  \
      "MorvaEngine.Gizmos::INTERNAL_CALL_DrawIcon(MorvaEngine.Vector3&,System.String,System.Boolean)", Empty,         \
      void(MorvaEngine::Vector3*, System::String*, int32_t))                                                          \
    X(Gizmos_INTERNAL_get_color, "MorvaEngine.Gizmos::INTERNAL_get_color(MorvaEngine.Color&)", Bound,                 \
      void(MorvaEngine::Color*))                                                                                      \
    X(Gizmos_INTERNAL_set_color, "MorvaEngine.Gizmos::INTERNAL_set_color(MorvaEngine.Color&)", Empty,                 \
      void(MorvaEngine::Color*))                                                                                      \
    X(Gizmos_INTERNAL_set_matrix, "MorvaEngine.Gizmos::INTERNAL_set_matrix(MorvaEngine.Matrix4x4&)", Empty,           \
      void(MorvaEngine::Matrix4x4*))                                                                                  \
    /* Gradient: the managed object owns one native gradient value. */                                                \
    X(Gradient_Init, "MorvaEngine.Gradient::Init()", Bound, void(MorvaEngine::Gradient*))                             \
    X(Gradient_Cleanup, "MorvaEngine.Gradient::Cleanup()", Bound, void(MorvaEngine::Gradient*))                       \
    X(Gradient_Evaluate, "MorvaEngine.Gradient::Evaluate(System.Single)", Bound,                                      \
      MorvaEngine::Color(MorvaEngine::Gradient*, float))                                                              \
    /* Matrix4x4 */                                                                                                   \
    X(Matrix4x4_INTERNAL_CALL_Inverse, "MorvaEngine.Matrix4x4::INTERNAL_CALL_Inverse(MorvaEngine.Matrix4x4&)", Bound, \
      MorvaEngine::Matrix4x4(MorvaEngine::Matrix4x4*))                                                                \
    X(Matrix4x4_INTERNAL_CALL_Transpose, "MorvaEngine.Matrix4x4::INTERNAL_CALL_Transpose(MorvaEngine.Matrix4x4&)",    \
      Bound, MorvaEngine::Matrix4x4(MorvaEngine::Matrix4x4*))                                                         \
    X(Matrix4x4_INTERNAL_CALL_Invert,                                                                                 \
      "MorvaEngine.Matrix4x4::INTERNAL_CALL_Invert(MorvaEngine.Matrix4x4&,MorvaEngine.Matrix4x4&)", Bound,            \
      int32_t(MorvaEngine::Matrix4x4*, MorvaEngine::Matrix4x4*))                                                      \
    X(Matrix4x4_get_isIdentity, "MorvaEngine.Matrix4x4::get_isIdentity()", Bound, int32_t(MorvaEngine::Matrix4x4*))   \
    X(Matrix4x4_INTERNAL_CALL_TRS,                                                                                    \
      "MorvaEngine.Matrix4x4::INTERNAL_CALL_TRS(MorvaEngine.Vector3&,MorvaEngine.Quaternion&,MorvaEngine.Vector3&)",  \
      Bound, MorvaEngine::Matrix4x4(MorvaEngine::Vector3*, MorvaEngine::Quaternion*, MorvaEngine::Vector3*))          \
    X(Matrix4x4_Ortho,                                                                                                \
      "MorvaEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,System."    \
      "Single)",                                                                                                      \
      Bound, MorvaEngine::Matrix4x4(float, float, float, float, float, float))                                        \
    X(Matrix4x4_Perspective,                                                                                          \
      "MorvaEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)", Bound,           \
      MorvaEngine::Matrix4x4(float, float, float, float))                                                             \
    /* Object: liveness-aware handles of engine objects. */                                                           \
    X(Object_CompareBaseObjectsInternal,                                                                              \
      "MorvaEngine.Object::CompareBaseObjectsInternal(MorvaEngine.Object,MorvaEngine.Object)", Bound,                 \
      int32_t(MorvaEngine::Object*, MorvaEngine::Object*))                                                            \
    X(Object_Internal_CloneSingle, "MorvaEngine.Object::Internal_CloneSingle(MorvaEngine.Object)", Bound,             \
      MorvaEngine::Object*(MorvaEngine::Object*))                                                                     \
    X(Object_INTERNAL_CALL_Internal_InstantiateSingle,                                                                \
      "MorvaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(MorvaEngine.Object,MorvaEngine.Vector3&,"         \
      "MorvaEngine.Quaternion&)",                                                                                     \
      Bound, MorvaEngine::Object*(MorvaEngine::Object*, MorvaEngine::Vector3*, MorvaEngine::Quaternion*))             \
    X(Object_Destroy, "MorvaEngine.Object::Destroy(MorvaEngine.Object,System.Single)", Bound,                         \
      void(MorvaEngine::Object*, float))                                                                              \
    X(Object_DestroyImmediate, "MorvaEngine.Object::DestroyImmediate(MorvaEngine.Object,System.Boolean)", Bound,      \
      void(MorvaEngine::Object*, int32_t))                                                                            \
    X(Object_FindObjectsOfType, "MorvaEngine.Object::FindObjectsOfType(System.Type)", Bound,                          \
      managed::ArrayBase*(System::Object*))                                                                           \
    X(Object_get_name, "MorvaEngine.Object::get_name()", Bound, System::String*(MorvaEngine::Object*))                \
    X(Object_set_name, "MorvaEngine.Object::set_name(System.String)", Bound,                                          \
      void(MorvaEngine::Object*, System::String*))                                                                    \
    X(Object_get_hideFlags, "MorvaEngine.Object::get_hideFlags()", Bound, int32_t(MorvaEngine::Object*))              \
    X(Object_set_hideFlags, "MorvaEngine.Object::set_hideFlags(MorvaEngine.HideFlags)", Bound,                        \
      void(MorvaEngine::Object*, int32_t))                                                                            \
    X(Object_DestroyObject, "MorvaEngine.Object::DestroyObject(MorvaEngine.Object,System.Single)", Bound,             \
      void(MorvaEngine::Object*, float))                                                                              \
    X(Object_ToString, "MorvaEngine.Object::ToString()", Bound, System::String*(MorvaEngine::Object*))                \
    X(Object_DontDestroyOnLoad, "MorvaEngine.Object::DontDestroyOnLoad(MorvaEngine.Object)", Bound,                   \
      void(MorvaEngine::Object*))                                                                                     \
    /* PlayerPrefs: over the shell layer's user-defaults store. */                                                    \
    X(PlayerPrefs_TrySetInt, "MorvaEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)", Bound,                 \
      int32_t(System::String*, int32_t))                                                                              \
    X(PlayerPrefs_TrySetFloat, "MorvaEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)", Bound,            \
      int32_t(System::String*, float))                                                                                \
    X(PlayerPrefs_TrySetSetString, "MorvaEngine.PlayerPrefs::TrySetSetString(System.String,System.String)", Bound,    \
      int32_t(System::String*, System::String*))                                                                      \
    X(PlayerPrefs_GetInt, "MorvaEngine.PlayerPrefs::GetInt(System.String,System.Int32)", Bound,                       \
      int32_t(System::String*, int32_t))                                                                              \
    X(PlayerPrefs_GetFloat, "MorvaEngine.PlayerPrefs::GetFloat(System.String,System.Single)", Bound,                  \
      float(System::String*, float))                                                                                  \
    X(PlayerPrefs_GetString, "MorvaEngine.PlayerPrefs::GetString(System.String,System.String)", Bound,                \
      System::String*(System::String*, System::String*))                                                              \
    X(PlayerPrefs_HasKey, "MorvaEngine.PlayerPrefs::HasKey(System.String)", Bound, int32_t(System::String*))          \
    X(PlayerPrefs_DeleteKey, "MorvaEngine.PlayerPrefs::DeleteKey(System.String)", Bound, void(System::String*))       \
    X(PlayerPrefs_DeleteAll, "MorvaEngine.PlayerPrefs::DeleteAll()", Bound, void())                                   \
    X(PlayerPrefs_Save, "MorvaEngine.PlayerPrefs::Save()", Bound, void())                                             \
    /* Quaternion */                                                                                                  \
    X(Quaternion_INTERNAL_CALL_AngleAxis,                                                                             \
      "MorvaEngine.Quaternion::INTERNAL_CALL_AngleAxis(System.Single,MorvaEngine.Vector3&)", Bound,                   \
      MorvaEngine::Quaternion(float, MorvaEngine::Vector3*))                                                          \
    X(Quaternion_INTERNAL_CALL_FromToRotation,                                                                        \
      "MorvaEngine.Quaternion::INTERNAL_CALL_FromToRotation(MorvaEngine.Vector3&,MorvaEngine.Vector3&)", Bound,       \
      MorvaEngine::Quaternion(MorvaEngine::Vector3*, MorvaEngine::Vector3*))                                          \
    X(Quaternion_INTERNAL_CALL_LookRotation,                                                                          \
      "MorvaEngine.Quaternion::INTERNAL_CALL_LookRotation(MorvaEngine.Vector3&,MorvaEngine.Vector3&)", Bound,         \
      MorvaEngine::Quaternion(MorvaEngine::Vector3*, MorvaEngine::Vector3*))                                          \
    X(Quaternion_INTERNAL_CALL_Slerp,                                                                                 \
      "MorvaEngine.Quaternion::INTERNAL_CALL_Slerp(MorvaEngine.Quaternion&,MorvaEngine.Quaternion&,System.Single)",   \
      Bound, MorvaEngine::Quaternion(MorvaEngine::Quaternion*, MorvaEngine::Quaternion*, float))                      \
    X(Quaternion_INTERNAL_CALL_UnclampedSlerp,                                                                        \
      "MorvaEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp(MorvaEngine.Quaternion&,MorvaEngine.Quaternion&,System."  \
      "Single)",                                                                                                      \
      Bound, MorvaEngine::Quaternion(MorvaEngine::Quaternion*, MorvaEngine::Quaternion*, float))                      \
    X(Quaternion_INTERNAL_CALL_Lerp,                                                                                  \
      "MorvaEngine.Quaternion::INTERNAL_CALL_Lerp(MorvaEngine.Quaternion&,MorvaEngine.Quaternion&,System.Single)",    \
      Bound, MorvaEngine::Quaternion(MorvaEngine::Quaternion*, MorvaEngine::Quaternion*, float))                      \
    X(Quaternion_INTERNAL_CALL_Inverse, "MorvaEngine.Quaternion::INTERNAL_CALL_Inverse(MorvaEngine.Quaternion&)",     \
      Bound, MorvaEngine::Quaternion(MorvaEngine::Quaternion*))                                                       \
    X(Quaternion_INTERNAL_CALL_Internal_ToEulerRad,                                                                   \
      "MorvaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(MorvaEngine.Quaternion&)", Bound,                    \
      MorvaEngine::Vector3(MorvaEngine::Quaternion*))                                                                 \
    X(Quaternion_INTERNAL_CALL_Internal_FromEulerRad,                                                                 \
      "MorvaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(MorvaEngine.Vector3&)", Bound,                     \
      MorvaEngine::Quaternion(MorvaEngine::Vector3*))                                                                 \
    /* Random: the process-wide generator. */                                                                         \
    X(Random_get_value, "MorvaEngine.Random::get_value()", Bound, float())                                            \
    X(Random_Range, "MorvaEngine.Random::Range(System.Single,System.Single)", Bound, float(float, float))             \
    X(Random_RandomRangeInt, "MorvaEngine.Random::RandomRangeInt(System.Int32,System.Int32)", Bound,                  \
      int32_t(int32_t, int32_t))                                                                                      \
    X(Random_get_insideUnitSphere, "MorvaEngine.Random::get_insideUnitSphere()", Bound, MorvaEngine::Vector3())       \
    X(Random_get_onUnitSphere, "MorvaEngine.Random::get_onUnitSphere()", Bound, MorvaEngine::Vector3())               \
    X(Random_get_rotation, "MorvaEngine.Random::get_rotation()", Bound, MorvaEngine::Quaternion())                    \
    /* Time: the time manager's clock. */                                                                             \
    X(Time_get_time, "MorvaEngine.Time::get_time()", Bound, float())                                                  \
    X(Time_get_timeSinceLevelLoad, "MorvaEngine.Time::get_timeSinceLevelLoad()", Bound, float())                      \
    X(Time_get_deltaTime, "MorvaEngine.Time::get_deltaTime()", Bound, float())                                        \
    X(Time_get_unscaledTime, "MorvaEngine.Time::get_unscaledTime()", Bound, float())                                  \
    X(Time_get_unscaledDeltaTime, "MorvaEngine.Time::get_unscaledDeltaTime()", Bound, float())                        \
    X(Time_get_smoothDeltaTime, "MorvaEngine.Time::get_smoothDeltaTime()", Bound, float())                            \
    X(Time_get_timeScale, "MorvaEngine.Time::get_timeScale()", Bound, float())                                        \
    X(Time_set_timeScale, "MorvaEngine.Time::set_timeScale(System.Single)", Bound, void(float))                       \
    X(Time_get_frameCount, "MorvaEngine.Time::get_frameCount()", Bound, int32_t())                                    \
    X(Time_get_realtimeSinceStartup, "MorvaEngine.Time::get_realtimeSinceStartup()", Bound, float())                  \
    /* Vector3 */                                                                                                     \
    X(Vector3_INTERNAL_CALL_Slerp,                                                                                    \
      "MorvaEngine.Vector3::INTERNAL_CALL_Slerp(MorvaEngine.Vector3&,MorvaEngine.Vector3&,System.Single)", Bound,     \
      MorvaEngine::Vector3(MorvaEngine::Vector3*, MorvaEngine::Vector3*, float))                                      \
    X(Vector3_INTERNAL_CALL_RotateTowards,                                                                            \
      "MorvaEngine.Vector3::INTERNAL_CALL_RotateTowards(MorvaEngine.Vector3&,MorvaEngine.Vector3&,System.Single,"     \
      "System.Single)",                                                                                               \
      Bound, MorvaEngine::Vector3(MorvaEngine::Vector3*, MorvaEngine::Vector3*, float, float))                        \
    MORVA_INTERNAL_CALLS_INPUT(X)                                                                                     \
    MORVA_INTERNAL_CALLS_KEYBOARD(X)                                                                                  \
    MORVA_INTERNAL_CALLS_WWW(X)                                                                                       \
    MORVA_INTERNAL_CALLS_SOCIAL(X)
