#pragma once
// Unused-asset collection: a stop-the-world mark-and-sweep over the instance-ID map on the main
// thread. Roots are the scene's components, DontSave objects, asset bundles, the global managers
// and (with includeManaged) every engine object the managed heap reaches from its statics and from
// script behaviours. Unreached assets are deleted; game objects and transforms of the scene never are.

#include <cstddef>
#include <cstdint>

namespace Morva {
class Object;
}

// The managed half, installed by the scripting bridge; without it the managed heap is not followed.
struct UnusedAssetsScriptingHooks {
    typedef void (*MarkFunction)(const int32_t* instanceIDs, int count, void* userData);
    // Starts a walk that reports every reached engine object by instance ID; null when not possible.
    void* (*beginWalk)(size_t capacity, MarkFunction mark, void* userData) = nullptr;
    void (*walkStatics)(void* walk) = nullptr;
    // The behaviour's managed instance and its coroutines.
    void (*walkBehaviour)(void* walk, Morva::Object& behaviour) = nullptr;
    void (*endWalk)(void* walk) = nullptr;
    // A scriptable object about to be deleted gets OnDisable.
    void (*disableForAssetUnload)(Morva::Object& behaviour) = nullptr;
};
UnusedAssetsScriptingHooks& GetUnusedAssetsScriptingHooks();

// A class's fast path marks what its object references through this, in place of the generic walk
// of its transfer. Modules install the paths of their classes when they start.
class UnusedAssetsMarker {
  public:
    virtual void MarkObject(Morva::Object* object) = 0;
    virtual void MarkInstanceID(int32_t instanceID) = 0;

  protected:
    ~UnusedAssetsMarker() = default;
};
typedef void (*UnusedAssetsFastPath)(Morva::Object& object, UnusedAssetsMarker& marker);
// For objects of exactly this class; null goes back to the generic walk.
void SetUnusedAssetsFastPath(int classID, UnusedAssetsFastPath path);

struct UnusedAssetsResult {
    int unloadedCount = 0;
    int loadedAfter = 0;
};
UnusedAssetsResult UnloadUnusedAssets(bool includeManaged);
