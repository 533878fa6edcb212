/*
 * Turns instance IDs into live objects, loading them when needed, and converts between instance
 * IDs and file and path IDs. The wrapper checks build on the same resolving step, so even asking
 * whether a wrapper is alive can load an object and run its code.
 */
#include "Runtime/Core/Objects/PPtr.h"

#include "Runtime/Core/Objects/OutsideCallCount.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialization/PersistentManagerInterface.h"

uint64_t Morva::g_SceneGraphOutsideCalls = 1;

Morva::Object* ResolveObjectReference(int32_t instanceID) {
    if (instanceID == 0) return nullptr;
    // Other threads (loading, finalizers) read the map under the object lock; the main thread is its writer.
    const bool mainThread = Thread::CurrentThreadIsMainThread();
    Morva::Object* object =
        mainThread ? FindObjectFromInstanceIDUnlocked(instanceID) : FindObjectFromInstanceID(instanceID);
    if (object != nullptr) return object;
    // Loading runs the loaded objects' own code.
    if (mainThread) Morva::NoteSceneGraphOutsideCall();
    return LoadPersistentObject(instanceID);
}

// Composed only while storage is empty, so each class needs its own string. The result points into
// storage and lasts only as long as that string is unchanged.
const char* ComposePPtrTypeName(const char* className, std::string& storage) {
    if (storage.empty()) storage = std::string("PPtr<") + className + ">";
    return storage.c_str();
}

void InstanceIDToFileIDAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID) {
    fileID = 0;
    pathID = 0;
    if (instanceID == 0) return;
    if (IPersistentManager* manager = GetPersistentManagerInterface()) {
        FileIdentifierPair pair = manager->InstanceIDToFileIDAndPathID(instanceID);
        fileID = pair.fileID;
        pathID = pair.pathID;
    }
}

int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int32_t pathID) {
    if (pathID == 0) return 0;
    IPersistentManager* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->FileIDAndPathIDToInstanceID(fileID, pathID) : 0;
}

// The wrapper's cached pointer answers first. Without one, the object is resolved by ID and may be
// loaded.
bool IsNativeObjectAlive(ScriptingObjectPtr wrapper) {
    if (wrapper == nullptr) return false;
    const ScriptingObjectHooks& hooks = GetScriptingObjectHooks();
    if (hooks.getWrapperCachedPtr != nullptr && hooks.getWrapperCachedPtr(wrapper) != nullptr) return true;
    if (hooks.getInstanceIDFromWrapper == nullptr) return false;
    Morva::Object* object = ResolveObjectReference(hooks.getInstanceIDFromWrapper(wrapper));
    if (object == nullptr) return false;
    return object->GetCachedClassID() != 114;  // a script component without its managed instance
}

// Null and dead wrappers count as equal to each other, and a live one never equals either. Two
// live wrappers are equal when their instance IDs match, even if they are different managed
// objects.
bool CompareBaseObjects(ScriptingObjectPtr lhs, ScriptingObjectPtr rhs) {
    bool lhsNull = lhs == nullptr || !IsNativeObjectAlive(lhs);
    bool rhsNull = rhs == nullptr || !IsNativeObjectAlive(rhs);
    if (lhsNull || rhsNull) return lhsNull && rhsNull;
    const ScriptingObjectHooks& hooks = GetScriptingObjectHooks();
    return hooks.getInstanceIDFromWrapper(lhs) == hooks.getInstanceIDFromWrapper(rhs);
}
