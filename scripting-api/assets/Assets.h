#pragma once
// MorvaEngine.AsyncOperation and the requests derived from it, AssetBundle, Resources, TextAsset and
// LayerMask: finding and loading assets from managed code.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/Object.h"

namespace System {
class String;
class Type;
}  // namespace System

namespace MorvaEngine {

class AssetBundle;

// The handle of a native operation a coroutine can wait on; it owns one reference to it. The engine
// makes these objects itself, without running a constructor, and fills m_Ptr.
class AsyncOperation : public YieldInstruction {
    MORVA_CLASS("MorvaEngine", AsyncOperation, YieldInstruction)
  public:
    intptr_t m_Ptr = 0;

    // Each raises NullReferenceException "GetRef" without a native operation.
    bool get_isDone();
    // 0..1; a level load held back by allowSceneActivation stays at 0.9.
    float get_progress();
    int32_t get_priority();
    void set_priority(int32_t value);
    bool get_allowSceneActivation();
    void set_allowSceneActivation(bool value);
    // Runs on the finalizer thread: drops the reference exactly once.
    void Finalize();

  private:
    friend void RegisterAssetApiClasses();
    void InternalDestroy();
};

class AssetBundleCreateRequest : public AsyncOperation {
    MORVA_CLASS("MorvaEngine", AssetBundleCreateRequest, AsyncOperation)
  public:
    // Null until the operation has made the bundle, or when it failed.
    AssetBundle* get_assetBundle();
    // Before completion: the bundle is made without comparing its class and script versions.
    void DisableCompatibilityChecks();
};

class AssetBundleRequest : public AsyncOperation {
    MORVA_CLASS("MorvaEngine", AssetBundleRequest, AsyncOperation)
  public:
    AssetBundle* m_AssetBundle = nullptr;
    System::String* m_Path = nullptr;
    System::Type* m_Type = nullptr;
    // m_AssetBundle.Load(m_Path, m_Type); NullReferenceException without a bundle.
    MorvaEngine::Object* get_asset();
};

class ResourceRequest : public AsyncOperation {
    MORVA_CLASS("MorvaEngine", ResourceRequest, AsyncOperation)
  public:
    System::String* m_Path = nullptr;
    System::Type* m_Type = nullptr;
    MorvaEngine::Object* get_asset();  // Resources.Load(m_Path, m_Type)
};

class AssetBundle : public Object {
    MORVA_CLASS("MorvaEngine", AssetBundle, Object)
  public:
    // Null for null bytes; bad data completes at once with no bundle and a logged error.
    static AssetBundleCreateRequest* CreateFromMemory(managed::Array<uint8_t>* binary);
    MorvaEngine::Object* get_mainAsset();
    MorvaEngine::Object* Load(System::String* name);
    MorvaEngine::Object* Load(System::String* name, System::Type* type);
    AssetBundleRequest* LoadAsync(System::String* name, System::Type* type);
    // With false the loaded objects stay usable, no longer tied to the bundle.
    void Unload(bool unloadAllLoadedObjects);
};

class Resources : public System::Object {
    MORVA_CLASS("MorvaEngine", Resources, System::Object)
  public:
    static MorvaEngine::Object* Load(System::String* path);
    // Path without regard to ASCII case; the first object matching the type (a component of a prefab
    // for a component type); null when nothing matches.
    static MorvaEngine::Object* Load(System::String* path, System::Type* systemTypeInstance);
    template <class T>
    static T* Load(System::String* path) {
        return managed::Cast<T*>(Load(path, managed::TypeOf<T>()));
    }
    static ResourceRequest* LoadAsync(System::String* path);
    static ResourceRequest* LoadAsync(System::String* path, System::Type* type);
    // Everything at or below the folder matching the type, in path order; an array of Object.
    static managed::ArrayBase* LoadAll(System::String* path, System::Type* systemTypeInstance);
    template <class T>
    static managed::Array<T*>* LoadAll(System::String* path) {
        return ConvertObjects<T>(LoadAll(path, managed::TypeOf<T>()));
    }
    // Null for null; otherwise each element cast to T (InvalidCastException for another class).
    template <class T>
    static managed::Array<T*>* ConvertObjects(managed::ArrayBase* rawObjects) {
        if (rawObjects == nullptr) return nullptr;
        const int32_t n = rawObjects->Length();
        auto* result = managed::Array<T*>::New(n);
        auto** source = static_cast<System::Object**>(rawObjects->Data());
        for (int32_t i = 0; i < n; ++i) (*result)[i] = managed::Cast<T*>(source[i]);
        return result;
    }
    static managed::ArrayBase* FindObjectsOfTypeAll(System::Type* type);
    static MorvaEngine::Object* GetBuiltinResource(System::Type* type, System::String* path);
    static MorvaEngine::Object* LoadAssetAtPath(System::String* assetPath, System::Type* type);  // always null
    static void UnloadAsset(MorvaEngine::Object* assetToUnload);
    static AsyncOperation* UnloadUnusedAssets();
};

class TextAsset : public Object {
    MORVA_CLASS("MorvaEngine", TextAsset, Object)
  public:
    // Up to the first zero byte.
    System::String* get_text();
    // Every byte, zero bytes included; empty for an empty asset.
    managed::Array<uint8_t>* get_bytes();
    System::String* ToString() override { return get_text(); }
};

struct LayerMask {
    MORVA_VALUE_TYPE("MorvaEngine", LayerMask)
  public:
    int32_t m_Mask = 0;
    int32_t get_value() const { return m_Mask; }
    void set_value(int32_t value) { m_Mask = value; }
    static int32_t op_Implicit(LayerMask mask) { return mask.m_Mask; }
    static LayerMask op_Implicit(int32_t value) { return LayerMask{value}; }
    // Layers 0-31; another number logs "Layer index out of bounds"; "" for an unnamed layer.
    static System::String* LayerToName(int32_t layer);
    static int32_t NameToLayer(System::String* layerName);  // -1 when none
    // NullReferenceException for a null array; names without a layer add nothing.
    static int32_t GetMask(managed::Array<System::String*>* layerNames);
};

void RegisterAssetApiClasses();

}  // namespace MorvaEngine
