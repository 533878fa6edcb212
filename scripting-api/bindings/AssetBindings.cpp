// AsyncOperation, AssetBundle and its requests, Resources, TextAsset and LayerMask. Requested types
// match by managed class: an object matches when its wrapper's class is the type or derives from
// it; a game object that does not match offers its first matching component instead.
#include <string>
#include <vector>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/AsyncOperation.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Player/AssetBundleUnloading.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/AsyncOperationHandle.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ObjectSearch.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"

namespace MorvaEngine {

// Gives managed code its calls for loading, finding and unloading assets: a body turns the managed
// wrapper into its native object, calls the engine and wraps what comes back. Synchronous loads
// resolve the requested type to a scripting class first and test candidates against it, while
// asynchronous ones return a managed request whose m_Ptr holds the native operation. That pointer
// stands for one reference, read back through NativeOperationOrThrow and given up in
// AsyncOperation_InternalDestroy. RegisterAssetBindings at the end ties the bodies to their
// internal calls.
MorvaEngine::AsyncOperation* NewManagedAsyncOperation(Morva::AsyncOperation* operation) {
    if (operation == nullptr) return nullptr;
    auto* handle =
        static_cast<MorvaEngine::AsyncOperation*>(NewScriptingObject(managed::ClassOf<MorvaEngine::AsyncOperation>()));
    // No reference is added here: the caller's own passes to the handle. NativeOperationOrThrow
    // casts the integer back to this same pointer type.
    handle->m_Ptr = reinterpret_cast<intptr_t>(operation);
    return handle;
}

namespace {

// Turns "no object" into a null wrapper, so a lookup that finds nothing reaches managed code as
// null instead of raising.
MorvaEngine::Object* AssetWrapperOf(Morva::Object* object) {
    return object != nullptr ? static_cast<MorvaEngine::Object*>(GetScriptingWrapper(object)) : nullptr;
}

// Never returns null: a missing type and a type without a scripting class both raise, so callers
// use the result unchecked.
ScriptingClass* RequestedClass(System::Object* type) {
    if (type == nullptr) RaiseNullException("(null)");
    ScriptingClass* klass = GetScriptingClassFromSystemType(type);
    if (klass == nullptr) RaiseNullException("(null)");
    return klass;
}

// The test runs one way: if B derives from A, a B wrapper matches a request for A, but an A
// wrapper does not match a request for B. An object without a wrapper matches nothing.
bool ClassMatches(ScriptingObject* wrapper, ScriptingClass* wanted) {
    if (wrapper == nullptr) return false;
    ScriptingClass* actual = GetScriptingObjectClass(wrapper);
    return actual == wanted || IsScriptingSubclassOf(actual, wanted);
}

// ClassMatches in the shape of the AssetTypeQuery callback. The untyped argument must be a
// ScriptingClass, which is what QueryFor stores in userData.
bool WrapperMatches(Morva::Object* object, void* klass) {
    return object != nullptr && ClassMatches(GetScriptingWrapper(object), static_cast<ScriptingClass*>(klass));
}

// Lets a bundle lookup apply the managed class test itself, through the callback. The query only
// borrows the class pointer and owns nothing.
AssetTypeQuery QueryFor(ScriptingClass* klass) {
    AssetTypeQuery query;
    query.classID = -1;
    query.matches = &WrapperMatches;
    query.userData = klass;
    return query;
}

// The wrapper of the object itself, or of the first matching component of a game object; null when
// neither matches.
MorvaEngine::Object* MatchingWrapper(Morva::Object* object, ScriptingClass* klass) {
    ScriptingObject* wrapper = GetScriptingWrapper(object);
    // The object itself is tried before its components, so a request for the game object's own
    // class, or a base of it, gets the game object and not a component.
    if (ClassMatches(wrapper, klass)) return static_cast<MorvaEngine::Object*>(wrapper);
    if (Morva::GameObject* gameObject = dynamic_object_cast<Morva::GameObject>(object)) {
        // Components are tried in index order and the first match wins: with matches at 1 and 3,
        // the one at 1 is returned. A component without a wrapper is passed over by ClassMatches.
        for (int i = 0; i < gameObject->GetComponentCount(); ++i) {
            ScriptingObject* component = GetScriptingWrapper(gameObject->GetComponentAtIndex(i));
            if (ClassMatches(component, klass)) return static_cast<MorvaEngine::Object*>(component);
        }
    }
    return nullptr;
}

// The entry's object with its dependencies, loaded when needed; null when it cannot be found.
Morva::Object* LoadEntry(ResourceManager& resources, const PPtr<Morva::Object>& reference) {
    const int32_t id = reference.GetInstanceID();
    Morva::Object* object = ResolveObjectReference(id);
    // Dependencies are requested only after the object itself has resolved, so a reference that
    // leads nowhere preloads nothing.
    if (object != nullptr) resources.PreloadDependencies(id);
    return object;
}

// --- AsyncOperation ---

Morva::AsyncOperation* NativeOperationOrThrow(MorvaEngine::AsyncOperation* self) {
    // A zero m_Ptr is what AsyncOperation_InternalDestroy leaves behind, so using a destroyed
    // handle, or destroying it twice, raises instead of touching a released operation.
    if (self == nullptr || self->m_Ptr == 0) RaiseNullException("GetRef");
    return reinterpret_cast<Morva::AsyncOperation*>(self->m_Ptr);
}

int32_t AsyncOperation_get_isDone(MorvaEngine::AsyncOperation* self) {
    // Booleans cross to managed code as an int32_t of 1 or 0, here and in the other bindings.
    return NativeOperationOrThrow(self)->IsDone() ? 1 : 0;
}

// From the finalizer thread: the reference count is atomic and this is the handle's only release.
void AsyncOperation_InternalDestroy(MorvaEngine::AsyncOperation* self) {
    Morva::AsyncOperation* operation = NativeOperationOrThrow(self);
    // Cleared before the release, because Release may free the operation and the handle must not
    // go on naming it. The local copy is what makes this order possible.
    self->m_Ptr = 0;
    operation->Release();
}

// --- AssetBundle ---

Morva::AssetBundle* BundleOrThrow(MorvaEngine::AssetBundle* self) {
    // The downcast relies on the class ID given to the lookup, so the two must name the same
    // class.
    return static_cast<Morva::AssetBundle*>(ScriptingWrapperToObjectOrThrow(self, Morva::AssetBundle::kClassID));
}

MorvaEngine::AssetBundleCreateRequest* AssetBundle_CreateFromMemory(managed::ArrayBase* binary) {
    // A null array gives a null request, not an exception, and no operation is created.
    if (binary == nullptr) return nullptr;
    auto* operation = new Morva::AssetBundleCreateRequest(static_cast<const uint8_t*>(binary->Data()),
                                                          static_cast<size_t>(binary->Length()));
    auto* request = static_cast<MorvaEngine::AssetBundleCreateRequest*>(
        NewScriptingObject(managed::ClassOf<MorvaEngine::AssetBundleCreateRequest>()));
    // The upcast comes before the conversion to an integer because readers turn m_Ptr back into a
    // Morva::AsyncOperation pointer. Storing the derived address would be wrong if the base did
    // not sit at the same place. The reference from new now belongs to the request.
    request->m_Ptr = reinterpret_cast<intptr_t>(static_cast<Morva::AsyncOperation*>(operation));
    return request;
}

MorvaEngine::Object* AssetBundle_get_mainAsset(MorvaEngine::AssetBundle* self) {
    // A bundle without a main asset answers null through AssetWrapperOf.
    return AssetWrapperOf(BundleOrThrow(self)->GetMainAsset());
}

MorvaEngine::Object* AssetBundle_Load(MorvaEngine::AssetBundle* self, System::String* name, System::Object* type) {
    // The type is resolved before the bundle, so when both are bad the error concerns the type.
    ScriptingClass* klass = RequestedClass(type);
    Morva::AssetBundle* bundle = BundleOrThrow(self);
    // The name is lower-cased before the lookup, so "Props/Crate" is searched as "props/crate".
    // The class test travels with the query, which lets the bundle choose among entries by type.
    return AssetWrapperOf(bundle->LoadAsset(ToLower(managed::ToUTF8(name)), QueryFor(klass)));
}

MorvaEngine::AssetBundleRequest* AssetBundle_LoadAsync(MorvaEngine::AssetBundle* self, System::String* name,
                                                       System::Object* type) {
    Morva::AssetBundle* bundle = BundleOrThrow(self);
    // The native operation gets only the bundle and the lower-cased name. The requested type plays
    // no part in starting the load.
    PreloadManagerOperation* operation = LoadAssetBundleAssetAsync(*bundle, ToLower(managed::ToUTF8(name)));
    auto* request = static_cast<MorvaEngine::AssetBundleRequest*>(
        NewScriptingObject(managed::ClassOf<MorvaEngine::AssetBundleRequest>()));
    request->m_Ptr = reinterpret_cast<intptr_t>(static_cast<Morva::AsyncOperation*>(operation));
    // The request keeps the bundle, the name in its original casing and the type beside the
    // operation. The references are plain managed fields, separate from the native one in m_Ptr.
    request->m_AssetBundle = self;
    request->m_Path = name;
    request->m_Type = static_cast<System::Type*>(type);
    return request;
}

void AssetBundle_Unload(MorvaEngine::AssetBundle* self, int32_t unloadAllLoadedObjects) {
    // Any nonzero flag counts as true. The bundle is resolved first, so a wrapper without a native
    // bundle raises before anything is unloaded.
    UnloadAssetBundleFiles(BundleOrThrow(self), unloadAllLoadedObjects != 0);
}

// Goes back the way AssetBundle_CreateFromMemory came: integer to Morva::AsyncOperation, then down
// to the derived class. The downcast is unchecked and holds only for handles whose m_Ptr was set
// from a create request.
Morva::AssetBundleCreateRequest* CreateRequestOrThrow(MorvaEngine::AssetBundleCreateRequest* self) {
    return static_cast<Morva::AssetBundleCreateRequest*>(NativeOperationOrThrow(self));
}

MorvaEngine::AssetBundle* AssetBundleCreateRequest_get_assetBundle(MorvaEngine::AssetBundleCreateRequest* self) {
    // While the operation has no bundle to give, the result is null and not an exception.
    return static_cast<MorvaEngine::AssetBundle*>(AssetWrapperOf(CreateRequestOrThrow(self)->GetAssetBundle()));
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(MorvaEngine::AssetBundleCreateRequest* self) {
    CreateRequestOrThrow(self)->DisableCompatibilityChecks();
}

// --- LayerMask ---

System::String* LayerMask_LayerToName(int32_t layer) {
    // Layers run from 0 to 31. The test is made on the signed value, since the cast below would
    // turn -1 into 4294967295.
    if (layer < 0 || layer > 31) {
        ErrorString("Layer index out of bounds");
        // A bad index is logged and answered with an empty string, so the managed caller continues
        // without an exception.
        return System::String::New("");
    }
    return System::String::New(std::string_view(LayerToString(uint32_t(layer))));
}

// The temporary UTF-8 string lives until the end of the full expression, so the pointer from c_str
// stays valid during the call.
int32_t LayerMask_NameToLayer(System::String* layerName) { return StringToLayer(managed::ToUTF8(layerName).c_str()); }

// --- Resources ---

MorvaEngine::Object* Resources_Load(System::String* path, System::Object* type) {
    // Resolved before the manager is looked up, so a null type raises even when there is no
    // resource manager, a case that otherwise gives null.
    ScriptingClass* klass = RequestedClass(type);
    ResourceManager* resources = GetResourceManagerPtr();
    if (resources == nullptr) return nullptr;
    // The range lower-cases the path.
    ResourceManager::Range range = resources->GetPathRange(managed::ToUTF8(path));
    // Several entries can share one path, so the type decides. If a path holds a texture followed
    // by a text asset, a request for TextAsset passes over the texture and returns the second.
    // Entries passed over have still been loaded with their dependencies, and the search stops at
    // the first match.
    for (auto it = range.first; it != range.second; ++it) {
        Morva::Object* object = LoadEntry(*resources, it->second);
        if (object == nullptr) continue;
        if (MorvaEngine::Object* match = MatchingWrapper(object, klass)) return match;
    }
    return nullptr;
}

managed::ArrayBase* Resources_LoadAll(System::String* path, System::Object* type) {
    ScriptingClass* klass = RequestedClass(type);
    // The walk below goes over all entries instead of asking for a path range, so the folder has
    // to be lower-cased here.
    const std::string folder = ToLower(managed::ToUTF8(path));
    // Instance IDs are collected, not wrappers, so this vector holds no managed pointers while
    // further objects load and the result array is allocated.
    std::vector<int32_t> found;
    if (ResourceManager* resources = GetResourceManagerPtr()) {
        ResourceManager::Range range = resources->GetAllEntries();
        for (auto it = range.first; it != range.second; ++it) {
            // The path test comes first because LoadEntry is the costly step: entries outside the
            // folder are never loaded, though the whole table is still walked.
            if (!IsPathUnder(it->first, folder)) continue;
            Morva::Object* object = LoadEntry(*resources, it->second);
            if (object == nullptr) continue;
            // An entry adds at most one element. For a game object that may be a component, so the
            // ID stored is the match's and not the entry's.
            if (MorvaEngine::Object* match = MatchingWrapper(object, klass)) found.push_back(match->GetInstanceID());
        }
    }
    // The element class is Object whatever type was requested. Without a manager or a match the
    // array has length zero; it is not replaced by null.
    ScriptingArray* result =
        CreateScriptingArray(managed::ClassOf<MorvaEngine::Object>(), sizeof(void*), static_cast<int>(found.size()));
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(result, static_cast<int>(i), GetScriptingWrapperForInstanceID(found[i]));
    return result;
}

MorvaEngine::ResourceRequest* Resources_LoadAsync(System::String* path, System::Object* type) {
    // The path is passed on in its original casing, unlike the name in AssetBundle_LoadAsync, and
    // the type is only recorded on the request.
    PreloadManagerOperation* operation = LoadResourceAsync(managed::ToUTF8(path));
    auto* request = static_cast<MorvaEngine::ResourceRequest*>(
        NewScriptingObject(managed::ClassOf<MorvaEngine::ResourceRequest>()));
    request->m_Ptr = reinterpret_cast<intptr_t>(static_cast<Morva::AsyncOperation*>(operation));
    request->m_Path = path;
    request->m_Type = static_cast<System::Type*>(type);
    return request;
}

// Every loaded object of the type, hidden objects and assets included.
managed::ArrayBase* Resources_FindObjectsOfTypeAll(System::Object* type) {
    return FindObjectsOfScriptingType(type, nullptr);
}

MorvaEngine::Object* Resources_GetBuiltinResource(System::Object* type, System::String* path) {
    ScriptingClass* klass = RequestedClass(type);
    const std::string name = managed::ToUTF8(path);
    // Checked after the type, so a null type is reported ahead of an empty path.
    if (name.empty()) RaiseArgumentException("Invalid path");
    const int classID = ScriptingClassToClassID(klass);
    // Built-in resources are looked up by native class ID, so a managed class without one cannot
    // be found and gives null.
    if (classID == -1) return nullptr;
    Morva::Object* object = GetBuiltinResourceManager().GetResource(classID, name.c_str());
    // The lookup knew only the native class ID, so the managed class is checked afterwards. A
    // resource that was not found fails the same test and gives null.
    return WrapperMatches(object, klass) ? AssetWrapperOf(object) : nullptr;
}

// Answers null for any path and type; neither argument is read.
MorvaEngine::Object* Resources_LoadAssetAtPath(System::String*, System::Object*) { return nullptr; }

void Resources_UnloadAsset(MorvaEngine::Object* assetToUnload) {
    // A wrapper that yields no native object is ignored without an error.
    if (Morva::Object* object = ScriptingObjectToObject(assetToUnload)) UnloadAssetFromScript(object);
}

// The returned handle owns the operation's reference, so a script that drops the result still has
// it released by the finalizer.
MorvaEngine::AsyncOperation* Resources_UnloadUnusedAssets() {
    return NewManagedAsyncOperation(UnloadUnusedAssetsAsync());
}

// --- TextAsset ---

System::String* TextAsset_get_text(MorvaEngine::TextAsset* self) {
    return GetTextAssetText(static_cast<Morva::TextAsset*>(ScriptingWrapperToObjectOrThrow(self, kTextAssetClassID)));
}

managed::ArrayBase* TextAsset_get_bytes(MorvaEngine::TextAsset* self) {
    return GetTextAssetBytes(static_cast<Morva::TextAsset*>(ScriptingWrapperToObjectOrThrow(self, kTextAssetClassID)));
}
}  // namespace

// The tag and the function are paired by hand on each line, so a new body also needs its own line
// here to be registered.
void RegisterAssetBindings() {
    RegisterICall<ICall::AsyncOperation_get_isDone>(&AsyncOperation_get_isDone);
    RegisterICall<ICall::AsyncOperation_InternalDestroy>(&AsyncOperation_InternalDestroy);
    RegisterICall<ICall::AssetBundle_CreateFromMemory>(&AssetBundle_CreateFromMemory);
    RegisterICall<ICall::AssetBundle_get_mainAsset>(&AssetBundle_get_mainAsset);
    RegisterICall<ICall::AssetBundle_Load>(&AssetBundle_Load);
    RegisterICall<ICall::AssetBundle_LoadAsync>(&AssetBundle_LoadAsync);
    RegisterICall<ICall::AssetBundle_Unload>(&AssetBundle_Unload);
    RegisterICall<ICall::AssetBundleCreateRequest_get_assetBundle>(&AssetBundleCreateRequest_get_assetBundle);
    RegisterICall<ICall::AssetBundleCreateRequest_DisableCompatibilityChecks>(
        &AssetBundleCreateRequest_DisableCompatibilityChecks);
    RegisterICall<ICall::LayerMask_LayerToName>(&LayerMask_LayerToName);
    RegisterICall<ICall::LayerMask_NameToLayer>(&LayerMask_NameToLayer);
    RegisterICall<ICall::Resources_Load>(&Resources_Load);
    RegisterICall<ICall::Resources_LoadAsync>(&Resources_LoadAsync);
    RegisterICall<ICall::Resources_LoadAll>(&Resources_LoadAll);
    RegisterICall<ICall::Resources_FindObjectsOfTypeAll>(&Resources_FindObjectsOfTypeAll);
    RegisterICall<ICall::Resources_GetBuiltinResource>(&Resources_GetBuiltinResource);
    RegisterICall<ICall::Resources_LoadAssetAtPath>(&Resources_LoadAssetAtPath);
    RegisterICall<ICall::Resources_UnloadAsset>(&Resources_UnloadAsset);
    RegisterICall<ICall::Resources_UnloadUnusedAssets>(&Resources_UnloadUnusedAssets);
    RegisterICall<ICall::TextAsset_get_text>(&TextAsset_get_text);
    RegisterICall<ICall::TextAsset_get_bytes>(&TextAsset_get_bytes);
}

}  // namespace MorvaEngine
