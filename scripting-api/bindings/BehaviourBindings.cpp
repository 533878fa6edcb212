// Behaviour, MonoBehaviour, Coroutine and ScriptableObject: switching behaviours, delayed calls by
// name, coroutines and script objects, over the bridge's script component.
#include <string>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptObjectCreation.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Ref.h"
#include "platform/managed/Type.h"
#include "scripting-api/behaviours/Behaviour.h"
#include "scripting-api/behaviours/ScriptableObject.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/bindings/BehaviourNativeReads.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"

namespace MorvaEngine {
namespace {

// Carries behaviour switches, delayed calls, coroutines and script object creation from managed
// classes to the native script component. Calls differ in strictness: starting a coroutine, or
// stopping one by enumerator or handle, raises when the object is not a script component, while
// the other script component calls then do nothing. A managed Coroutine names its native record
// through m_Ptr until Coroutine_ReleaseCoroutine clears it. The reads at the end offer the enabled
// and active state to native callers.
Morva::Behaviour& BehaviourOrThrow(MorvaEngine::Behaviour* self) {
    return *static_cast<Morva::Behaviour*>(ScriptingWrapperToObjectOrThrow(self, kBehaviourClassID));
}

// Returns a plain Object because the resolved object is not yet known to be a script component.
// ScriptComponentOrRaise and ScriptComponentOf settle that through AsMonoBehaviour.
Morva::Object& MonoBehaviourObjectOrThrow(MorvaEngine::MonoBehaviour* self) {
    return *ScriptingWrapperToObjectOrThrow(self, kMonoBehaviourClassID);
}

// The coroutine calls accept only a live script component: a wrapper whose cached pointer names
// another kind of object fails here.
Morva::MonoBehaviour& ScriptComponentOrRaise(Morva::Object& object, const char* message) {
    // An object with instance ID 0 is refused without asking AsMonoBehaviour, and ends in the same
    // exception as an object of another kind.
    Morva::MonoBehaviour* behaviour = object.GetInstanceID() != 0 ? AsMonoBehaviour(&object) : nullptr;
    // The message goes in as an argument of "%s", so a percent sign in it would not be read as a
    // format.
    if (behaviour == nullptr) RaiseArgumentException("%s", message);
    return *behaviour;
}

// The calls without the script-component test act only on script components.
Morva::MonoBehaviour* ScriptComponentOf(MorvaEngine::MonoBehaviour* self) {
    // Two failures stay apart here: a wrapper without a native object still raises, while a native
    // object that is no script component gives null, which callers must test.
    return AsMonoBehaviour(&MonoBehaviourObjectOrThrow(self));
}

constexpr const char* kStartOnlyMessage = "Coroutines can only be started from a MonoBehaviour";
constexpr const char* kStopOnlyMessage = "Coroutines can only be stopped on a MonoBehaviour";

int32_t Behaviour_get_enabled(MorvaEngine::Behaviour* self) { return BehaviourOrThrow(self).GetEnabled() ? 1 : 0; }

// Any nonzero value switches the behaviour on.
void Behaviour_set_enabled(MorvaEngine::Behaviour* self, int32_t value) {
    BehaviourOrThrow(self).SetEnabled(value != 0);
}

int32_t Behaviour_get_isActiveAndEnabled(MorvaEngine::Behaviour* self) {
    // The answer is whether the behaviour is registered with its manager, not a fresh look at the
    // enabled flag and the game object. An enabled behaviour that has not been added answers 0.
    return BehaviourOrThrow(self).IsAddedToManager() ? 1 : 0;
}

void Coroutine_ReleaseCoroutine(MorvaEngine::Coroutine* self) {
    auto* record = reinterpret_cast<Morva::Coroutine*>(self->m_Ptr);
    // The handle lets go of the record before it is released, so it never names a released one. A
    // later MonoBehaviour_StopCoroutine_Auto with this handle finds zero and raises.
    self->m_Ptr = 0;
    ReleaseCoroutineFromScript(record);
}

// The managed constructor is an internal call and needs a registered body, but there is no work
// for it to do.
void MonoBehaviour_ctor(MorvaEngine::MonoBehaviour*) {}

void MonoBehaviour_Internal_CancelInvokeAll(MorvaEngine::MonoBehaviour* self) {
    if (Morva::MonoBehaviour* behaviour = ScriptComponentOf(self)) behaviour->CancelAllInvokes();
}

void MonoBehaviour_InvokeRepeating(MorvaEngine::MonoBehaviour* self, System::String* methodName, float time,
                                   float repeatRate) {
    Morva::MonoBehaviour* behaviour = ScriptComponentOf(self);
    // Kept in a local so that the pointer from c_str stays valid for the whole InvokeDelayed call.
    const std::string name = ScriptingStringToUTF8(methodName);
    if (behaviour != nullptr) Morva::MonoBehaviour::InvokeDelayed(behaviour, name.c_str(), time, repeatRate);
}

void MonoBehaviour_Invoke(MorvaEngine::MonoBehaviour* self, System::String* methodName, float time) {
    // A single call is a repeating one with rate 0: Invoke("Fire", 2) ends as InvokeDelayed with
    // time 2 and repeat 0. A script that passes 0 to InvokeRepeating therefore gets exactly what
    // Invoke does.
    MonoBehaviour_InvokeRepeating(self, methodName, time, 0.0f);
}

void MonoBehaviour_CancelInvoke(MorvaEngine::MonoBehaviour* self, System::String* methodName) {
    // Cancelling on something that is not a script component is silently ignored, and the name is
    // then not even converted.
    if (Morva::MonoBehaviour* behaviour = ScriptComponentOf(self))
        behaviour->CancelInvokeByName(ScriptingStringToUTF8(methodName).c_str());
}

MorvaEngine::Coroutine* MonoBehaviour_StartCoroutine_Auto(MorvaEngine::MonoBehaviour* self,
                                                          System::Collections::IEnumerator* routine) {
    // The argument is checked before the component, so a null routine is reported even when the
    // behaviour is unusable too.
    RaiseNullExceptionIfNull(routine);
    // Starting is strict: the caller expects a Coroutine back, so an object that cannot run one
    // raises instead of returning null.
    Morva::MonoBehaviour& behaviour = ScriptComponentOrRaise(MonoBehaviourObjectOrThrow(self), kStartOnlyMessage);
    return static_cast<MorvaEngine::Coroutine*>(behaviour.StartCoroutineWithEnumerator(routine));
}

MorvaEngine::Coroutine* MonoBehaviour_StartCoroutine(MorvaEngine::MonoBehaviour* self, System::String* methodName,
                                                     System::Object* value) {
    // Only the method name is required. The value is passed on unchecked, so it may be null for a
    // method that takes no argument.
    RaiseNullExceptionIfNull(methodName);
    Morva::MonoBehaviour& behaviour = ScriptComponentOrRaise(MonoBehaviourObjectOrThrow(self), kStartOnlyMessage);
    const std::string name = ScriptingStringToUTF8(methodName);
    return static_cast<MorvaEngine::Coroutine*>(behaviour.StartCoroutineByNameManaged(name.c_str(), value));
}

void MonoBehaviour_StopCoroutine(MorvaEngine::MonoBehaviour* self, System::String* methodName) {
    // Unlike the two stops below, stopping by name does not raise for an object that is no script
    // component.
    if (Morva::MonoBehaviour* behaviour = ScriptComponentOf(self))
        behaviour->StopCoroutineByName(ScriptingStringToUTF8(methodName).c_str());
}

void MonoBehaviour_StopCoroutineViaEnumerator_Auto(MorvaEngine::MonoBehaviour* self,
                                                   System::Collections::IEnumerator* routine) {
    RaiseNullExceptionIfNull(routine);
    // The enumerator itself identifies the coroutine, so it has to be the same object that was
    // given to the start call and not a new one from the same method.
    ScriptComponentOrRaise(MonoBehaviourObjectOrThrow(self), kStopOnlyMessage).StopCoroutineByEnumerator(routine);
}

void MonoBehaviour_StopCoroutine_Auto(MorvaEngine::MonoBehaviour* self, MorvaEngine::Coroutine* routine) {
    RaiseNullExceptionIfNull(routine);
    // Checks run from the argument inward: a null handle, then a handle whose record is gone, then
    // the component. Only a nonzero m_Ptr is turned back into a record.
    auto* record = reinterpret_cast<Morva::Coroutine*>(RaiseNullExceptionIfZero(routine->m_Ptr));
    ScriptComponentOrRaise(MonoBehaviourObjectOrThrow(self), kStopOnlyMessage).StopCoroutineByRecord(record);
}

void MonoBehaviour_StopAllCoroutines(MorvaEngine::MonoBehaviour* self) {
    if (Morva::MonoBehaviour* behaviour = ScriptComponentOf(self)) behaviour->StopAllCoroutines();
}

void MonoBehaviour_set_useGUILayout(MorvaEngine::MonoBehaviour* self, int32_t value) {
    if (Morva::MonoBehaviour* behaviour = ScriptComponentOf(self)) behaviour->SetUseGUILayout(value != 0);
}

void ScriptableObject_Internal_CreateScriptableObject(MorvaEngine::ScriptableObject* self) {
    // Only passes the object under construction to the check; nothing is created or returned here.
    CheckScriptableObjectConstruction(self);
}

// Creates by class name, where ScriptableObject_CreateInstanceFromType takes the managed type
// itself. Both return what the creation call gives, so a null from it reaches the script as null.
MorvaEngine::ScriptableObject* ScriptableObject_CreateInstance(System::String* className) {
    return static_cast<MorvaEngine::ScriptableObject*>(
        CreateScriptableObjectByName(ScriptingStringToUTF8(className).c_str()));
}

MorvaEngine::ScriptableObject* ScriptableObject_CreateInstanceFromType(System::Type* type) {
    return static_cast<MorvaEngine::ScriptableObject*>(CreateScriptableObjectFromType(type));
}

}  // namespace

// Goes through the internal call's own body so that the two answers cannot drift apart. It raises
// in the same way when the wrapper has no native behaviour.
bool BehaviourIsActiveAndEnabled(MorvaEngine::Behaviour* behaviour) {
    return Behaviour_get_isActiveAndEnabled(behaviour) != 0;
}

// Reads the flag alone: a behaviour enabled on an inactive game object still answers true.
// BehaviourEnabledOnActiveObject takes the hierarchy into account.
bool BehaviourEnabled(MorvaEngine::Behaviour* behaviour) { return BehaviourOrThrow(behaviour).GetEnabled(); }

bool BehaviourEnabledOnActiveObject(MorvaEngine::Behaviour* behaviour) {
    // Must come before BehaviourOrThrow, which would raise for a dead or null behaviour where this
    // read promises false.
    if (!managed::IsAlive(behaviour)) return false;
    const Morva::Behaviour& native = BehaviourOrThrow(behaviour);
    // A disabled behaviour is answered here, before its game object is looked at.
    if (!native.GetEnabled()) return false;
    // A component without its game object (none live here): the managed reads, which say why.
    if (Morva::GameObject* gameObject = native.GetGameObjectPtr()) return gameObject->IsActiveInHierarchy();
    return behaviour->get_gameObject()->get_activeInHierarchy();
}

// Registers the internal call bodies only. The three reads above are plain functions that native
// callers link to directly, so they have no line here.
void RegisterBehaviourBindings() {
    RegisterICall<ICall::Behaviour_get_enabled>(&Behaviour_get_enabled);
    RegisterICall<ICall::Behaviour_set_enabled>(&Behaviour_set_enabled);
    RegisterICall<ICall::Behaviour_get_isActiveAndEnabled>(&Behaviour_get_isActiveAndEnabled);
    RegisterICall<ICall::Coroutine_ReleaseCoroutine>(&Coroutine_ReleaseCoroutine);
    RegisterICall<ICall::MonoBehaviour_ctor>(&MonoBehaviour_ctor);
    RegisterICall<ICall::MonoBehaviour_Internal_CancelInvokeAll>(&MonoBehaviour_Internal_CancelInvokeAll);
    RegisterICall<ICall::MonoBehaviour_Invoke>(&MonoBehaviour_Invoke);
    RegisterICall<ICall::MonoBehaviour_InvokeRepeating>(&MonoBehaviour_InvokeRepeating);
    RegisterICall<ICall::MonoBehaviour_CancelInvoke>(&MonoBehaviour_CancelInvoke);
    RegisterICall<ICall::MonoBehaviour_StartCoroutine_Auto>(&MonoBehaviour_StartCoroutine_Auto);
    RegisterICall<ICall::MonoBehaviour_StartCoroutine>(&MonoBehaviour_StartCoroutine);
    RegisterICall<ICall::MonoBehaviour_StopCoroutine>(&MonoBehaviour_StopCoroutine);
    RegisterICall<ICall::MonoBehaviour_StopCoroutineViaEnumerator_Auto>(&MonoBehaviour_StopCoroutineViaEnumerator_Auto);
    RegisterICall<ICall::MonoBehaviour_StopCoroutine_Auto>(&MonoBehaviour_StopCoroutine_Auto);
    RegisterICall<ICall::MonoBehaviour_StopAllCoroutines>(&MonoBehaviour_StopAllCoroutines);
    RegisterICall<ICall::MonoBehaviour_set_useGUILayout>(&MonoBehaviour_set_useGUILayout);
    RegisterICall<ICall::ScriptableObject_Internal_CreateScriptableObject>(
        &ScriptableObject_Internal_CreateScriptableObject);
    RegisterICall<ICall::ScriptableObject_CreateInstance>(&ScriptableObject_CreateInstance);
    RegisterICall<ICall::ScriptableObject_CreateInstanceFromType>(&ScriptableObject_CreateInstanceFromType);
}

}  // namespace MorvaEngine
