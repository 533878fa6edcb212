#pragma once
// What the object model asks of the managed-code bridge: garbage-collector handles for the
// managed wrapper of an object and the wrapper's cached native pointer and instance ID. The bridge
// installs its functions at start-up; until then no object can be bound to a wrapper.

#include <cstdint>

namespace Morva {
class Object;
}
typedef void* ScriptingObjectPtr;

struct ScriptingObjectHooks {
    uint32_t (*newStrongGCHandle)(ScriptingObjectPtr object);
    void (*freeGCHandle)(uint32_t handle);
    void (*setWrapperCachedPtr)(ScriptingObjectPtr wrapper, Morva::Object* native);
    Morva::Object* (*getWrapperCachedPtr)(ScriptingObjectPtr wrapper);
    int32_t (*getInstanceIDFromWrapper)(ScriptingObjectPtr wrapper);
};

// Null members leave those operations unavailable.
void SetScriptingObjectHooks(const ScriptingObjectHooks& hooks);
const ScriptingObjectHooks& GetScriptingObjectHooks();
