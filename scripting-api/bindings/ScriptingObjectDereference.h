#pragma once
// The dereference family: from a managed engine-object wrapper to the native object. A null
// wrapper or instance ID 0 gives none; a cached pointer is used as it is; otherwise the instance ID
// is resolved (the map, else the serialized file) and accepted only when its class derives from the
// expected one. The result is never written back into the wrapper.

#include "Runtime/Mono/ScriptingWrapper.h"

namespace Morva {
class Object;
}

// The instance-ID step (a wrapper whose cached pointer is clear): null or the object of that ID
// when its class derives from the expected one.
Morva::Object* ResolveScriptingWrapperInstanceID(int32_t instanceID, int expectedClassID);
// NullReferenceException with an empty message.
[[noreturn]] void RaiseDestroyedScriptingWrapper(ScriptingObject* wrapper);

// A bound wrapper costs two field reads: only a cleared cached pointer takes the instance-ID step.
inline Morva::Object* ScriptingWrapperToObject(ScriptingObject* wrapper, int expectedClassID) {
    if (wrapper == nullptr) return nullptr;
    const ScriptingReferenceData& data = ScriptingWrapperReferenceData(wrapper);
    if (data.instanceID == 0) return nullptr;  // before the cached pointer: an unbound handle is never alive
    if (data.cachedPtr != nullptr) return data.cachedPtr;
    return ResolveScriptingWrapperInstanceID(data.instanceID, expectedClassID);
}
inline Morva::Object* ScriptingWrapperToObjectOrThrow(ScriptingObject* wrapper, int expectedClassID) {
    Morva::Object* object = ScriptingWrapperToObject(wrapper, expectedClassID);
    if (object == nullptr) RaiseDestroyedScriptingWrapper(wrapper);
    return object;
}

inline Morva::Object* ScriptingObjectToObject(ScriptingObject* wrapper) { return ScriptingWrapperToObject(wrapper, 0); }
inline Morva::Object* ScriptingObjectToObjectOrThrow(ScriptingObject* wrapper) {
    return ScriptingWrapperToObjectOrThrow(wrapper, 0);
}
