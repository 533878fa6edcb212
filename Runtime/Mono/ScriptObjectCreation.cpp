/*
 * Creates script objects for managed callers and carries out destruction requested by scripts. The
 * creation paths share one order: make a MonoBehaviour, bind its script or class, then reset and
 * awaken it, after which the creating functions return its managed instance. Destruction disables
 * behaviours first when no delay is given, and leaves the actual removal to a delayed call.
 */
#include "Runtime/Mono/ScriptObjectCreation.h"

#include <string>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"

using Morva::GameObject;

// Callers in this file bind the script class first, so the resets and the awake call already run
// with the class in place.
void ResetAndAwakeCreatedObject(Morva::Object& object) {
    object.Reset();
    object.ResetInContext();
    object.AwakeAfterLoad(4);
}

namespace {

Morva::MonoBehaviour* NewScriptObject() { return CreateObject<Morva::MonoBehaviour>(); }

ScriptingObject* FinishCreation(Morva::MonoBehaviour* behaviour) {
    ResetAndAwakeCreatedObject(*behaviour);
    return behaviour->GetInstance();
}

// The call is queued under an instance ID rather than a pointer. If the object is already gone
// when the call runs, there is nothing left to do.
void DestroyDelayed(Morva::Object* object, void*) {
    if (object != nullptr) DestroyObjectImmediate(object);
}

void DisableBehaviours(GameObject& gameObject) {
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<Morva::Behaviour*>(gameObject.GetComponentAtIndex(i)))
            behaviour->SetEnabled(false);
}

}  // namespace

// A null class gives null before any native object is made, so nothing has to be cleaned up.
ScriptingObject* CreateScriptableObjectFromClass(ScriptingClass* klass) {
    if (klass == nullptr) return nullptr;
    Morva::MonoBehaviour* behaviour = NewScriptObject();
    behaviour->SetScriptClass(klass, nullptr);
    return FinishCreation(behaviour);
}

ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* systemType) {
    return CreateScriptableObjectFromClass(systemType ? SystemTypeToScriptingClass(systemType) : nullptr);
}

// The three checks run before creation, and each failure logs its own error and returns null: no
// such script, a script of another kind, or a script without a class. A null className is looked
// up as an empty name.
ScriptingObject* CreateScriptableObjectByName(const char* className) {
    const std::string name = className ? className : "";
    MonoManager* manager = GetMonoManagerPtr();
    MonoScript* script = manager ? manager->FindScriptByClassName(name) : nullptr;
    if (script == nullptr) {
        ErrorString("Instance of " + name + " couldn't be created because there is no script with that name.");
        return nullptr;
    }
    if (script->GetScriptKind() != kScriptKindScriptableObject) {
        ErrorString("Instance of " + name +
                    " couldn't be created. The the script class needs to derive from ScriptableObject.");
        return nullptr;
    }
    if (script->GetClass() == nullptr) {
        ErrorString("Instance of " + name + " couldn't be created. All script needs to successfully compile first!");
        return nullptr;
    }
    Morva::MonoBehaviour* behaviour = NewScriptObject();
    behaviour->SetScript(PPtr<MonoScript>(script), nullptr);
    return FinishCreation(behaviour);
}

void CheckScriptableObjectConstruction(ScriptingObject* managedObject) {
    // A nonzero instance ID means the managed object already has a native one, so neither the
    // warning nor a second native object is wanted.
    if (managedObject == nullptr || GetInstanceIDFromScriptingWrapper(managedObject) != 0) return;
    ScriptingClass* klass = GetScriptingObjectClass(managedObject);
    const std::string ns = GetScriptingClassNamespace(klass);
    const std::string name = GetScriptingClassName(klass);
    WarningString(ns + (ns.empty() ? "" : ".") + name +
                  " must be instantiated using the ScriptableObject.CreateInstance method instead of new " + name +
                  ".");
    Morva::MonoBehaviour* behaviour = NewScriptObject();
    // Passing managedObject ties the new native object to the instance under construction; the
    // creation functions above pass null instead.
    behaviour->SetScriptClass(klass, managedObject);
    ResetAndAwakeCreatedObject(*behaviour);
}

void DestroyObjectFromScript(int32_t instanceID, float delaySeconds) {
    if (!IsPlayModeActive()) {
        ErrorString(
            "Destroy may not be called from edit mode! Use DestroyImmediate instead.\nAlso think twice if you really "
            "want to destroy something in edit mode. Since this will destroy objects permanently.");
        return;
    }
    Morva::Object* object = FindObjectFromInstanceID(instanceID);
    if (object == nullptr) return;
    // Disabling covers the object itself if it is a behaviour, or else the behaviours on a game
    // object and on its direct children. With a positive delay they stay enabled: 2.5 is passed on
    // as 2.5, while 0 is passed on as -1.
    if (delaySeconds <= 0.0f) {
        if (auto* behaviour = dynamic_cast<Morva::Behaviour*>(object)) behaviour->SetEnabled(false);
        if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
            DisableBehaviours(*gameObject);
            if (Morva::Transform* transform = gameObject->GetTransform())
                for (int i = 0; i < transform->GetChildCount(); ++i)
                    if (Morva::Transform* child = transform->GetChild(i))
                        if (GameObject* childObject = child->GetGameObjectPtr()) DisableBehaviours(*childObject);
        }
    }
    // A delay of 0 or less: at the end of this frame.
    CallDelayed(&DestroyDelayed, instanceID, nullptr, nullptr, kEndOfFrame, delaySeconds > 0.0f ? delaySeconds : -1.0f,
                0.0f);
}
