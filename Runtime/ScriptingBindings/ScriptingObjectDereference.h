#pragma once
// The dereference family: from a managed engine-object wrapper to the native object. A null
// wrapper or instance ID 0 gives none; a cached pointer is used as it is; otherwise the instance ID
// is resolved (the map, else the serialized file) and accepted only when its class derives from the
// expected one. The result is never written back into the wrapper.

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Object;
}

Morva::Object* ScriptingWrapperToObject(ScriptingObject* wrapper, int expectedClassID);
// NullReferenceException with an empty message when none.
Morva::Object* ScriptingWrapperToObjectOrThrow(ScriptingObject* wrapper, int expectedClassID);

inline Morva::Object* ScriptingObjectToObject(ScriptingObject* wrapper) { return ScriptingWrapperToObject(wrapper, 0); }
inline Morva::Object* ScriptingObjectToObjectOrThrow(ScriptingObject* wrapper) {
    return ScriptingWrapperToObjectOrThrow(wrapper, 0);
}
