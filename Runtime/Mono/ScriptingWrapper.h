#pragma once
// Managed wrappers of engine objects. A wrapper is an object of the managed engine class that
// matches the native class; its reference data names the native object. One wrapper per object:
// made on first request, kept alive by the object's strong handle, and cleared (cached pointer null,
// instance ID kept) when the object is destroyed, so Ref<T> answers null from then on.

#include <cstdint>

#include "Runtime/Mono/ScriptingRuntime.h"

namespace Morva {
class Object;
}

// The value-type field m_MorvaRuntimeReferenceData of MorvaEngine.Object, in this layout.
struct ScriptingReferenceData {
    int32_t instanceID;
    Morva::Object* cachedPtr;
};

ScriptingObject* GetScriptingWrapper(Morva::Object* object);
inline ScriptingObject* GetScriptingWrapperForComponent(Morva::Object* object) { return GetScriptingWrapper(object); }
ScriptingObject* GetScriptingWrapperForInstanceID(int32_t instanceID);
// A new unbound object of the managed class of the ID or its nearest ancestor with one.
ScriptingObject* NewScriptingWrapperForClassID(int classID);
// Under the object lock: binds wrapper to object unless it has one already; returns the bound one.
ScriptingObject* BindScriptingWrapper(ScriptingObject* wrapper, Morva::Object* object);

// Where the reference data sits in a wrapper (found at start-up from the managed Object class).
void SetScriptingReferenceDataOffset(int32_t offset);
extern int32_t g_ScriptingReferenceDataOffset;
// The reference data of a (non-null) wrapper.
inline ScriptingReferenceData& ScriptingWrapperReferenceData(ScriptingObject* wrapper) {
    return *reinterpret_cast<ScriptingReferenceData*>(reinterpret_cast<char*>(wrapper) +
                                                      g_ScriptingReferenceDataOffset);
}

// Accessors; reading tolerates a null wrapper.
inline int32_t GetInstanceIDFromScriptingWrapper(ScriptingObject* wrapper) {
    return wrapper ? ScriptingWrapperReferenceData(wrapper).instanceID : 0;
}
inline void SetScriptingWrapperInstanceID(ScriptingObject* wrapper, int32_t instanceID) {
    if (wrapper) ScriptingWrapperReferenceData(wrapper).instanceID = instanceID;
}
inline Morva::Object* GetCachedPtrFromScriptingWrapper(ScriptingObject* wrapper) {
    return wrapper ? ScriptingWrapperReferenceData(wrapper).cachedPtr : nullptr;
}
inline void SetScriptingWrapperCachedPtr(ScriptingObject* wrapper, Morva::Object* object) {
    if (wrapper) ScriptingWrapperReferenceData(wrapper).cachedPtr = object;
}

// The native class ID a managed class maps to, or -1 (a scriptable object counts as MonoBehaviour).
int ScriptingClassToClassID(ScriptingClass* klass);
// The object when its class derives from MonoBehaviour (114), else null.
Morva::Object* CastToMonoBehaviour(Morva::Object* object);
// The managed object of a native record tracked by pointer: made once (field m_Ptr = record) and
// kept behind the record's handle slot.
ScriptingObject* GetOrCreateTrackedScriptingObject(uint32_t* handleSlot, ScriptingClass* klass, void* record);

// Internal-call bodies.
void DestroyObjectImmediateFromScript(Morva::Object* object);
// Deletes an asset without telling the persistent manager, so it can load again under the same ID.
// Game objects, components and asset bundles are refused with an error.
void UnloadAssetFromScript(Morva::Object* object);

// Gives the object model the bridge's handle and reference-data functions, and Ref<T> its
// liveness test for wrappers of the managed Object class.
void InstallScriptingObjectHooks();
void InstallScriptingLivenessHook(ScriptingClass* engineObjectClass);
