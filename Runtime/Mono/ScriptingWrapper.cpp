/*
 * Links native engine objects to their managed wrappers, in both directions. The wrapper keeps the
 * native pointer and instance ID in a ScriptingReferenceData block at a shared offset, and the
 * native object keeps its wrapper as its cached scripting object. GetScriptingWrapper returns the
 * existing wrapper or creates one from the manager's class table and has BindScriptingWrapper join
 * the two under the creation lock. The hooks at the top and bottom let the object model and the
 * liveness walk use the same link.
 */
#include "Runtime/Mono/ScriptingWrapper.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"

// By default the reference data comes straight after the managed object header, as the wrapper's
// first fields.
int32_t g_ScriptingReferenceDataOffset = static_cast<int32_t>(managed::kObjectHeaderSize);

namespace {

// Hooks for the object model (its pointers are untyped).
uint32_t HookNewHandle(ScriptingObjectPtr object) {
    return NewScriptingGCHandle(static_cast<ScriptingObject*>(object));
}
void HookSetCachedPtr(ScriptingObjectPtr wrapper, Morva::Object* object) {
    SetScriptingWrapperCachedPtr(static_cast<ScriptingObject*>(wrapper), object);
}
Morva::Object* HookGetCachedPtr(ScriptingObjectPtr wrapper) {
    return GetCachedPtrFromScriptingWrapper(static_cast<ScriptingObject*>(wrapper));
}
int32_t HookGetInstanceID(ScriptingObjectPtr wrapper) {
    return GetInstanceIDFromScriptingWrapper(static_cast<ScriptingObject*>(wrapper));
}
bool WrapperIsAlive(System::Object* wrapper) { return IsNativeObjectAlive(wrapper); }

}  // namespace

// Must run before InstallScriptingLivenessHook, which adds the offset into a fixed number when it
// is called.
void SetScriptingReferenceDataOffset(int32_t offset) { g_ScriptingReferenceDataOffset = offset; }

ScriptingObject* NewScriptingWrapperForClassID(int classID) {
    ScriptingManager* manager = GetScriptingManagerPtr();
    if (!manager) return nullptr;
    // Climbs to the nearest base class that has a managed class, so a native class without one of
    // its own still gets a wrapper of its closest mapped ancestor.
    for (int id = classID; id != 0; id = GetSuperClassID(id)) {
        if (ScriptingClass* klass = manager->GetClassForClassID(id)) return NewScriptingObject(klass);
    }
    // Class 0 itself may map to MorvaEngine.Object.
    if (ScriptingClass* klass = manager->GetClassForClassID(0)) return NewScriptingObject(klass);
    return nullptr;
}

// The first wrapper wins: if the object already has one, that is returned and the one passed in
// stays unbound. Callers must go on with the return value.
ScriptingObject* BindScriptingWrapper(ScriptingObject* wrapper, Morva::Object* object) {
    if (!object) return nullptr;
    // Taken before the check for an existing wrapper, so two threads cannot both find none and
    // bind one each.
    ObjectCreationLock lock;
    if (ScriptingObjectPtr existing = object->GetCachedScriptingObject())
        return static_cast<ScriptingObject*>(existing);
    if (!wrapper) return nullptr;
    ScriptingReferenceData& data = ScriptingWrapperReferenceData(wrapper);
    data.cachedPtr = object;
    data.instanceID = object->GetInstanceID();
    // Set after the wrapper's own fields, because GetScriptingWrapper reads this link without
    // taking the lock.
    object->SetCachedScriptingObject(wrapper);
    return wrapper;
}

ScriptingObject* GetScriptingWrapper(Morva::Object* object) {
    if (!object) return nullptr;
    if (ScriptingObjectPtr existing = object->GetCachedScriptingObject())
        return static_cast<ScriptingObject*>(existing);
    if (object->GetCachedClassID() == kMonoBehaviourClassID) return nullptr;  // the script system owns it
    ScriptingObject* wrapper = NewScriptingWrapperForClassID(object->GetCachedClassID());
    if (!wrapper) return nullptr;
    return BindScriptingWrapper(wrapper, object);
}

ScriptingObject* GetScriptingWrapperForInstanceID(int32_t instanceID) {
    if (instanceID == 0) return nullptr;
    return GetScriptingWrapper(ResolveObjectReference(instanceID));
}

// Climbs from the class towards the engine's root object class until a name belongs to a
// registered native class. A script Door derived from MonoBehaviour has no native class of that
// name, so its parent supplies the ID.
int ScriptingClassToClassID(ScriptingClass* klass) {
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (!klass || !common.object || !klass->IsSubclassOf(common.object)) return -1;
    // A match counts only if both sides agree on being script classes. A MonoBehaviour script
    // named Camera is therefore not taken for the engine's camera, and the climb goes on to
    // MonoBehaviour.
    bool scriptLike = (common.monoBehaviour && klass->IsSubclassOf(common.monoBehaviour)) ||
                      (common.scriptableObject && klass->IsSubclassOf(common.scriptableObject));
    for (ScriptingClass* current = klass; current && current->IsSubclassOf(common.object);
         current = current->GetParent()) {
        const char* name = current->GetName().c_str();
        // ScriptableObject shares the native MonoBehaviour class, so it is looked up under that
        // name. The comparison by name still works when the common class was not found.
        if (current == common.scriptableObject ||
            (current->GetNamespace() == "MorvaEngine" && current->GetName() == "ScriptableObject"))
            name = "MonoBehaviour";
        int classID = ClassIDForName(name);
        if (classID >= 0 && FindClassRecord(classID) != nullptr &&
            scriptLike == IsDerivedFrom(classID, kMonoBehaviourClassID))
            return classID;
    }
    return -1;
}

Morva::Object* CastToMonoBehaviour(Morva::Object* object) {
    return object && IsDerivedFrom(object->GetCachedClassID(), kMonoBehaviourClassID) ? object : nullptr;
}

// The slot belongs to the caller and must hold 0 or a handle that has not been freed.
ScriptingObject* GetOrCreateTrackedScriptingObject(uint32_t* handleSlot, ScriptingClass* klass, void* record) {
    if (*handleSlot) {
        if (ScriptingObject* target = GetScriptingGCHandleTarget(*handleSlot)) return target;
        // The handle no longer leads to an object, so it is given back before a new one takes its
        // place.
        FreeScriptingGCHandle(*handleSlot);
        *handleSlot = 0;
    }
    ScriptingObject* object = NewScriptingObject(klass);
    // The slot is still 0 here, so the next call tries again.
    if (!object) return nullptr;
    // m_Ptr is the class's first field.
    if (ScriptingField* field = FindScriptingField(klass, "m_Ptr")) {
        // Copies the pointer to the record, not the record's contents, so the record has to
        // outlive its use through the managed object.
        std::memcpy(reinterpret_cast<char*>(object) + field->GetOffset(), &record, sizeof(record));
    }
    *handleSlot = NewScriptingGCHandle(object);
    return object;
}

void DestroyObjectImmediateFromScript(Morva::Object* object) {
    if (object) DestroyObjectImmediate(object, false);
}

void UnloadAssetFromScript(Morva::Object* object) {
    if (!object) return;
    int classID = object->GetCachedClassID();
    if (classID == kGameObjectClassID || IsDerivedFrom(classID, kComponentClassID) ||
        IsDerivedFrom(classID, kAssetBundleClassID)) {
        ErrorStringObject(
            "UnloadAsset may only be used on individual assets; game objects, components and asset "
            "bundles are not unloaded this way",
            object->GetInstanceID());
        return;
    }
    // The same lock that BindScriptingWrapper takes, so no wrapper is bound to the object while it
    // is being deleted.
    ObjectCreationLock lock;
    DeleteObjectInternal(object);
}

void InstallScriptingObjectHooks() {
    // Starts zeroed, so a hook that is not assigned below stays null.
    ScriptingObjectHooks hooks{};
    hooks.newStrongGCHandle = &HookNewHandle;
    hooks.freeGCHandle = &FreeScriptingGCHandle;
    hooks.setWrapperCachedPtr = &HookSetCachedPtr;
    hooks.getWrapperCachedPtr = &HookGetCachedPtr;
    hooks.getInstanceIDFromWrapper = &HookGetInstanceID;
    SetScriptingObjectHooks(hooks);
}

void InstallScriptingLivenessHook(ScriptingClass* engineObjectClass) {
    if (engineObjectClass)
        managed::SetLivenessHook(engineObjectClass, &WrapperIsAlive,
                                 g_ScriptingReferenceDataOffset + offsetof(ScriptingReferenceData, cachedPtr));
}
