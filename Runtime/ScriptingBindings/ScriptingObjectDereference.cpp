#include "Runtime/ScriptingBindings/ScriptingObjectDereference.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"

Morva::Object* ScriptingWrapperToObject(ScriptingObject* wrapper, int expectedClassID) {
    if (wrapper == nullptr) return nullptr;
    int32_t instanceID = GetInstanceIDFromScriptingWrapper(wrapper);
    if (instanceID == 0) return nullptr;  // before the cached pointer: an unbound handle is never alive
    if (Morva::Object* cached = GetCachedPtrFromScriptingWrapper(wrapper)) return cached;
    Morva::Object* object = ResolveObjectReference(instanceID);
    // A wrapper naming an object of an unrelated class counts as none, never as a wrongly typed object.
    if (object == nullptr || !IsDerivedFrom(object->GetCachedClassID(), expectedClassID)) return nullptr;
    return object;
}

Morva::Object* ScriptingWrapperToObjectOrThrow(ScriptingObject* wrapper, int expectedClassID) {
    Morva::Object* object = ScriptingWrapperToObject(wrapper, expectedClassID);
    if (object == nullptr) RaiseNullExceptionObject(wrapper);
    return object;
}
