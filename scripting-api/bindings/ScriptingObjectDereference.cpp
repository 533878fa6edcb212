#include "scripting-api/bindings/ScriptingObjectDereference.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/ScriptingExceptions.h"

Morva::Object* ResolveScriptingWrapperInstanceID(int32_t instanceID, int expectedClassID) {
    Morva::Object* object = ResolveObjectReference(instanceID);
    // A wrapper naming an object of an unrelated class counts as none, never as a wrongly typed object.
    if (object == nullptr || !IsDerivedFrom(object->GetCachedClassID(), expectedClassID)) return nullptr;
    return object;
}

void RaiseDestroyedScriptingWrapper(ScriptingObject* wrapper) { RaiseNullExceptionObject(wrapper); }
