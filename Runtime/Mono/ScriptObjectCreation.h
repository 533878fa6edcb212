#pragma once
// Scriptable objects made from managed code, and destruction requested by scripts.

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Object;
}

// ScriptableObject.CreateInstance(Type): a new script object of the class, awakened; its managed
// instance, or null.
ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* systemType);
ScriptingObject* CreateScriptableObjectFromClass(ScriptingClass* klass);
// ScriptableObject.CreateInstance(string): through the script of that class name.
ScriptingObject* CreateScriptableObjectByName(const char* className);
// Runs in the managed ScriptableObject constructor: an object made with `new` gets its native
// object too, with a warning.
void CheckScriptableObjectConstruction(ScriptingObject* managedObject);

// Object.Destroy: behaviours stop at once when the delay is 0 or less; the object itself goes at the
// end of the frame (or after the delay) through a delayed call.
void DestroyObjectFromScript(int32_t instanceID, float delaySeconds);
// Calls Reset, ResetInContext and AwakeAfterLoad(4) on a newly created object.
void ResetAndAwakeCreatedObject(Morva::Object& object);
