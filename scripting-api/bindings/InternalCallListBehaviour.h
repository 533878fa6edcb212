#pragma once
// Internal calls of MorvaEngine.Behaviour, MonoBehaviour, Coroutine and ScriptableObject.

#include <cstdint>

namespace System {
class Object;
class String;
class Type;
namespace Collections {
class IEnumerator;
}
}  // namespace System
namespace MorvaEngine {
class Behaviour;
class Coroutine;
class MonoBehaviour;
class ScriptableObject;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_BEHAVIOUR(X)                                                                              \
    X(Behaviour_get_enabled, "MorvaEngine.Behaviour::get_enabled()", Bound, int32_t(MorvaEngine::Behaviour*))          \
    X(Behaviour_set_enabled, "MorvaEngine.Behaviour::set_enabled(System.Boolean)", Bound,                              \
      void(MorvaEngine::Behaviour*, int32_t))                                                                          \
    X(Behaviour_get_isActiveAndEnabled, "MorvaEngine.Behaviour::get_isActiveAndEnabled()", Bound,                      \
      int32_t(MorvaEngine::Behaviour*))                                                                                \
    X(Coroutine_ReleaseCoroutine, "MorvaEngine.Coroutine::ReleaseCoroutine()", Bound, void(MorvaEngine::Coroutine*))   \
    X(MonoBehaviour_ctor, "MorvaEngine.MonoBehaviour::.ctor()", Empty, void(MorvaEngine::MonoBehaviour*))              \
    X(MonoBehaviour_Internal_CancelInvokeAll, "MorvaEngine.MonoBehaviour::Internal_CancelInvokeAll()", Bound,          \
      void(MorvaEngine::MonoBehaviour*))                                                                               \
    X(MonoBehaviour_Invoke, "MorvaEngine.MonoBehaviour::Invoke(System.String,System.Single)", Bound,                   \
      void(MorvaEngine::MonoBehaviour*, System::String*, float))                                                       \
    X(MonoBehaviour_InvokeRepeating,                                                                                   \
      "MorvaEngine.MonoBehaviour::InvokeRepeating(System.String,System.Single,System.Single)", Bound,                  \
      void(MorvaEngine::MonoBehaviour*, System::String*, float, float))                                                \
    X(MonoBehaviour_CancelInvoke, "MorvaEngine.MonoBehaviour::CancelInvoke(System.String)", Bound,                     \
      void(MorvaEngine::MonoBehaviour*, System::String*))                                                              \
    X(MonoBehaviour_StartCoroutine_Auto,                                                                               \
      "MorvaEngine.MonoBehaviour::StartCoroutine_Auto(System.Collections.IEnumerator)", Bound,                         \
      MorvaEngine::Coroutine*(MorvaEngine::MonoBehaviour*, System::Collections::IEnumerator*))                         \
    X(MonoBehaviour_StartCoroutine, "MorvaEngine.MonoBehaviour::StartCoroutine(System.String,System.Object)", Bound,   \
      MorvaEngine::Coroutine*(MorvaEngine::MonoBehaviour*, System::String*, System::Object*))                          \
    X(MonoBehaviour_StopCoroutine, "MorvaEngine.MonoBehaviour::StopCoroutine(System.String)", Bound,                   \
      void(MorvaEngine::MonoBehaviour*, System::String*))                                                              \
    X(MonoBehaviour_StopCoroutineViaEnumerator_Auto,                                                                   \
      "MorvaEngine.MonoBehaviour::StopCoroutineViaEnumerator_Auto(System.Collections.IEnumerator)", Bound,             \
      void(MorvaEngine::MonoBehaviour*, System::Collections::IEnumerator*))                                            \
    X(MonoBehaviour_StopCoroutine_Auto, "MorvaEngine.MonoBehaviour::StopCoroutine_Auto(MorvaEngine.Coroutine)", Bound, \
      void(MorvaEngine::MonoBehaviour*, MorvaEngine::Coroutine*))                                                      \
    X(MonoBehaviour_StopAllCoroutines, "MorvaEngine.MonoBehaviour::StopAllCoroutines()", Bound,                        \
      void(MorvaEngine::MonoBehaviour*))                                                                               \
    X(MonoBehaviour_set_useGUILayout, "MorvaEngine.MonoBehaviour::set_useGUILayout(System.Boolean)", Bound,            \
      void(MorvaEngine::MonoBehaviour*, int32_t))                                                                      \
    X(ScriptableObject_Internal_CreateScriptableObject,                                                                \
      "MorvaEngine.ScriptableObject::Internal_CreateScriptableObject(MorvaEngine.ScriptableObject)", Bound,            \
      void(MorvaEngine::ScriptableObject*))                                                                            \
    X(ScriptableObject_CreateInstance, "MorvaEngine.ScriptableObject::CreateInstance(System.String)", Bound,           \
      MorvaEngine::ScriptableObject*(System::String*))                                                                 \
    X(ScriptableObject_CreateInstanceFromType, "MorvaEngine.ScriptableObject::CreateInstanceFromType(System.Type)",    \
      Bound, MorvaEngine::ScriptableObject*(System::Type*))
