#pragma once
// MorvaEngine.Behaviour and MonoBehaviour: components that can be enabled, and script components
// with their delayed calls by name and coroutines.

#include "platform/managed/ManagedClass.h"
#include "scripting-api/object/Component.h"

namespace System::Collections {
class IEnumerator;
}

namespace MorvaEngine {

class Coroutine;

class Behaviour : public Component {
    MORVA_CLASS("MorvaEngine", Behaviour, Component)
  public:
    bool get_enabled();
    // Disabling stops neither coroutines nor pending Invokes.
    void set_enabled(bool value);
    // Enabled, active in the hierarchy and registered with its update manager.
    bool get_isActiveAndEnabled();
};

class MonoBehaviour : public Behaviour {
    MORVA_CLASS("MorvaEngine", MonoBehaviour, Behaviour)
  public:
    // The managed constructor (".ctor"); its internal call does nothing.
    void Ctor();

    // Calls the parameterless method of that name after `time` seconds (every repeatRate seconds
    // when that is above 0), whether or not the behaviour is enabled. MorvaException for a rate
    // that is neither 0 nor above 0.00001.
    void Invoke(System::String* methodName, float time);
    void InvokeRepeating(System::String* methodName, float time, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(System::String* methodName);

    // Runs the first step at once; null when the coroutine ended in it, or (logged) when the game
    // object is inactive.
    Coroutine* StartCoroutine(System::Collections::IEnumerator* routine) { return StartCoroutine_Auto(routine); }
    Coroutine* StartCoroutine_Auto(System::Collections::IEnumerator* routine);
    // By method name, with one argument (or none for null).
    Coroutine* StartCoroutine(System::String* methodName, System::Object* value);
    Coroutine* StartCoroutine(System::String* methodName) { return StartCoroutine(methodName, nullptr); }
    void StopCoroutine(System::String* methodName);
    void StopCoroutine(System::Collections::IEnumerator* routine) { StopCoroutineViaEnumerator_Auto(routine); }
    void StopCoroutine(Coroutine* routine) { StopCoroutine_Auto(routine); }
    void StopCoroutineViaEnumerator_Auto(System::Collections::IEnumerator* routine);
    void StopCoroutine_Auto(Coroutine* routine);
    void StopAllCoroutines();

    void set_useGUILayout(bool value);
    // Debug.Log.
    static void print(System::Object* message);
    void Internal_CancelInvokeAll();
};

// Behaviour, MonoBehaviour, ScriptableObject, the yield instructions, Coroutine, SetupCoroutine and
// AttributeHelperEngine.
void RegisterBehaviourApiClasses();

}  // namespace MorvaEngine
