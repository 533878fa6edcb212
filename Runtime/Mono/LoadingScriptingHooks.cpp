/*
 * Connects the loading code to the managed runtime by filling its hook tables with the functions
 * here. An unused-asset collection begins a walk, feeds it the statics and the script behaviours,
 * and ends it; the wrappers reached on the way go back to the collector as instance IDs. The walk
 * travels between these calls as an untyped pointer.
 */
#include "Runtime/Mono/LoadingScriptingHooks.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"  // complete before the behaviour header
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/UnloadUnusedAssets.h"

namespace {

// Kept per thread, so the detach has to run on the thread that attached.
thread_local ScriptingThread* t_LoadingThread = nullptr;

void AttachLoadingThread() { t_LoadingThread = AttachScriptingThread(); }

void DetachLoadingThread() {
    if (t_LoadingThread != nullptr) DetachScriptingThread(t_LoadingThread);
    t_LoadingThread = nullptr;
}

// One collection's state, used both as the handle the collector holds and as the user data of
// ReportReached.
struct Walk {
    managed::LivenessState* state;
    UnusedAssetsScriptingHooks::MarkFunction mark;
    void* userData;
};

// Reached wrappers become instance IDs for the collector.
void ReportReached(ScriptingObject** objects, int count, void* userData) {
    Walk& walk = *static_cast<Walk*>(userData);
    // IDs go out in batches of up to 64 to spare a call for each object: 150 objects make calls of
    // 64, 64 and 22. The array is on the stack, so mark must be done with it when it returns.
    int32_t ids[64];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        ids[n++] = GetInstanceIDFromScriptingWrapper(objects[i]);
        if (n == 64) {
            walk.mark(ids, n, walk.userData);
            n = 0;
        }
    }
    if (n > 0) walk.mark(ids, n, walk.userData);
}

// Null means no walk could begin, and such a result must not reach the other walk functions, which
// use it unchecked.
void* BeginWalk(size_t capacity, UnusedAssetsScriptingHooks::MarkFunction mark, void* userData) {
    ScriptingClass* objectClass = ClassIDToScriptingClass(Morva::Object::kClassID);
    if (objectClass == nullptr) objectClass = FindEngineScriptingClass("Object", true);
    if (objectClass == nullptr) return nullptr;
    // Made before the state, because the runtime is given its address for the callback.
    Walk* walk = new Walk{nullptr, mark, userData};
    walk->state = BeginScriptingLivenessCalculation(objectClass, capacity, &ReportReached, walk);
    if (walk->state == nullptr) {
        delete walk;
        return nullptr;
    }
    return walk;
}

void WalkStatics(void* walk) { CalculateScriptingLivenessFromStatics(static_cast<Walk*>(walk)->state); }

// Takes the root first so that it also fits as the visitor of ForEachCoroutineEnumerator.
void WalkFromRoot(ScriptingObject* root, void* walk) {
    CalculateScriptingLivenessFromRoot(root, static_cast<Walk*>(walk)->state);
}

// The instance, and each running coroutine's enumerator: its frame's locals may be the only
// holders of an engine object.
void WalkBehaviour(void* walk, Morva::Object& object) {
    Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(&object);
    if (behaviour == nullptr) return;
    if (ScriptingObject* instance = behaviour->GetInstance()) WalkFromRoot(instance, walk);
    behaviour->ForEachCoroutineEnumerator(&WalkFromRoot, walk);
}

// Objects that are not script behaviours are passed over, and the behaviour's answer is dropped.
void DisableForAssetUnload(Morva::Object& object) {
    if (Morva::MonoBehaviour* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(&object))
        behaviour->DisableForAssetUnload();
}

void EndWalk(void* walk) {
    Walk* w = static_cast<Walk*>(walk);
    // The state was given the walk's address, so it ends before the walk is deleted.
    EndScriptingLivenessCalculation(w->state);
    delete w;
}

}  // namespace

void InstallLoadingScriptingHooks() {
    PreloadThreadHooks& thread = GetPreloadThreadHooks();
    thread.attachThread = &AttachLoadingThread;
    thread.detachThread = &DetachLoadingThread;
    UnusedAssetsScriptingHooks& hooks = GetUnusedAssetsScriptingHooks();
    hooks.beginWalk = &BeginWalk;
    hooks.walkStatics = &WalkStatics;
    hooks.walkBehaviour = &WalkBehaviour;
    hooks.endWalk = &EndWalk;
    hooks.disableForAssetUnload = &DisableForAssetUnload;
    // What only the previous level's scripts held goes with the level, not at some later collection.
    GetLevelLoadingHooks().collectScriptingGarbage = &CollectScriptingGarbage;
}
