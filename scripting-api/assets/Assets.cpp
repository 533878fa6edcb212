/*
 * Gives scripts their access to asset bundles, resources, text assets, layer names and the
 * asynchronous operations that loading returns. Most methods forward to one internal call. The
 * exceptions are the operation accessors that work on the native object behind m_Ptr, the request
 * getters that load through the path and type they hold, and the layer mask built from names.
 * Shorter overloads fill in a type and call the longer ones, so each pair has a single way into
 * the engine. Binding bodies and one registration function at the end expose all of it to the
 * managed runtime.
 */
#include "scripting-api/assets/Assets.h"

#include "Runtime/Bundles/AsyncOperation.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"

namespace MorvaEngine {
namespace {

// progress, priority and allowSceneActivation are read from the native operation directly: they
// are not internal calls of this engine's table.
Morva::AsyncOperation* NativeOperation(const AsyncOperation* self) {
    // m_Ptr holds the native address as an integer, and 0 means there is no native operation. The
    // test has to come before the cast, because the four accessors that use this function
    // dereference the result at once. With it, reading progress on an operation without a native
    // side raises a managed exception instead of touching address 0.
    if (self->m_Ptr == 0) managed::ThrowNew<System::NullReferenceException>("GetRef");
    return reinterpret_cast<Morva::AsyncOperation*>(self->m_Ptr);
}

}  // namespace

// Goes through the internal call table and so skips the m_Ptr test in NativeOperation; the managed
// object itself is passed.
bool AsyncOperation::get_isDone() { return ICallCell<ICall::AsyncOperation_get_isDone>::Invoke(this) != 0; }
float AsyncOperation::get_progress() { return NativeOperation(this)->GetProgress(); }
int32_t AsyncOperation::get_priority() { return NativeOperation(this)->GetPriority(); }
void AsyncOperation::set_priority(int32_t value) { NativeOperation(this)->SetPriority(value); }
bool AsyncOperation::get_allowSceneActivation() { return NativeOperation(this)->GetAllowSceneActivation(); }
void AsyncOperation::set_allowSceneActivation(bool value) { NativeOperation(this)->SetAllowSceneActivation(value); }
void AsyncOperation::InternalDestroy() { ICallCell<ICall::AsyncOperation_InternalDestroy>::Invoke(this); }
// Releases the native side when the managed object is finalized. The test keeps InternalDestroy
// from being called with no native operation behind the object.
void AsyncOperation::Finalize() {
    // An operation made by script code owns nothing.
    if (m_Ptr != 0) InternalDestroy();
}

AssetBundle* AssetBundleCreateRequest::get_assetBundle() {
    return ICallCell<ICall::AssetBundleCreateRequest_get_assetBundle>::Invoke(this);
}
void AssetBundleCreateRequest::DisableCompatibilityChecks() {
    ICallCell<ICall::AssetBundleCreateRequest_DisableCompatibilityChecks>::Invoke(this);
}

// The request keeps the bundle, path and type, not the loaded object, so each read calls Load on
// the bundle again. The bundle is tested first because calling a member function through a null
// pointer is undefined in C++. isDone is not consulted here.
Object* AssetBundleRequest::get_asset() {
    if (m_AssetBundle == nullptr) managed::ThrowNew<System::NullReferenceException>("%s", "");
    return m_AssetBundle->Load(m_Path, m_Type);
}

// Works like the bundle request but needs no owner to test, since Resources::Load is static. Every
// read repeats the load with the stored path and type.
Object* ResourceRequest::get_asset() { return Resources::Load(m_Path, m_Type); }

AssetBundleCreateRequest* AssetBundle::CreateFromMemory(managed::Array<uint8_t>* binary) {
    return ICallCell<ICall::AssetBundle_CreateFromMemory>::Invoke(binary);
}
Object* AssetBundle::get_mainAsset() { return ICallCell<ICall::AssetBundle_get_mainAsset>::Invoke(this); }
// Asking for the base type Object leaves the kind of asset open; use the two-argument form to name
// a type.
Object* AssetBundle::Load(System::String* name) { return Load(name, managed::TypeOf<Object>()); }
Object* AssetBundle::Load(System::String* name, System::Type* type) {
    return ICallCell<ICall::AssetBundle_Load>::Invoke(this, name, type);
}
AssetBundleRequest* AssetBundle::LoadAsync(System::String* name, System::Type* type) {
    return ICallCell<ICall::AssetBundle_LoadAsync>::Invoke(this, name, type);
}
// The internal call takes the flag as an integer, so true is sent as 1 and false as 0.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    ICallCell<ICall::AssetBundle_Unload>::Invoke(this, unloadAllLoadedObjects ? 1 : 0);
}

Object* Resources::Load(System::String* path) { return Load(path, managed::TypeOf<Object>()); }
Object* Resources::Load(System::String* path, System::Type* systemTypeInstance) {
    return ICallCell<ICall::Resources_Load>::Invoke(path, systemTypeInstance);
}
// Same default type as Load without a type, so both forms ask for the same kind of object.
ResourceRequest* Resources::LoadAsync(System::String* path) { return LoadAsync(path, managed::TypeOf<Object>()); }
ResourceRequest* Resources::LoadAsync(System::String* path, System::Type* type) {
    return ICallCell<ICall::Resources_LoadAsync>::Invoke(path, type);
}
// The element type is not part of the C++ return type, so a caller has to know it before casting
// the array.
managed::ArrayBase* Resources::LoadAll(System::String* path, System::Type* systemTypeInstance) {
    return ICallCell<ICall::Resources_LoadAll>::Invoke(path, systemTypeInstance);
}
managed::ArrayBase* Resources::FindObjectsOfTypeAll(System::Type* type) {
    return ICallCell<ICall::Resources_FindObjectsOfTypeAll>::Invoke(type);
}
Object* Resources::GetBuiltinResource(System::Type* type, System::String* path) {
    return ICallCell<ICall::Resources_GetBuiltinResource>::Invoke(type, path);
}
Object* Resources::LoadAssetAtPath(System::String* assetPath, System::Type* type) {
    return ICallCell<ICall::Resources_LoadAssetAtPath>::Invoke(assetPath, type);
}
void Resources::UnloadAsset(MorvaEngine::Object* assetToUnload) {
    ICallCell<ICall::Resources_UnloadAsset>::Invoke(assetToUnload);
}
AsyncOperation* Resources::UnloadUnusedAssets() { return ICallCell<ICall::Resources_UnloadUnusedAssets>::Invoke(); }

System::String* TextAsset::get_text() { return ICallCell<ICall::TextAsset_get_text>::Invoke(this); }
// The static_cast makes no run-time check: it relies on the internal call returning an array of
// bytes. A different element type would be misread without any error.
managed::Array<uint8_t>* TextAsset::get_bytes() {
    return static_cast<managed::Array<uint8_t>*>(ICallCell<ICall::TextAsset_get_bytes>::Invoke(this));
}

System::String* LayerMask::LayerToName(int32_t layer) { return ICallCell<ICall::LayerMask_LayerToName>::Invoke(layer); }
int32_t LayerMask::NameToLayer(System::String* layerName) {
    return ICallCell<ICall::LayerMask_NameToLayer>::Invoke(layerName);
}
// Builds a bit mask with one bit for each layer name found. If the names map to layers 8 and 10,
// the result is 256 | 1024 = 1280. An empty array gives 0, and a repeated name changes nothing
// because its bit is already set. A null array raises the exception before its length is read.
int32_t LayerMask::GetMask(managed::Array<System::String*>* layerNames) {
    if (layerNames == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    int32_t mask = 0;
    for (int32_t i = 0; i < layerNames->Length(); ++i) {
        const int32_t layer = NameToLayer((*layerNames)[i]);
        // NameToLayer reports an unknown name as -1. Such names are skipped without an error, and
        // the test is also needed because shifting by a negative count is undefined in C++. A mask
        // of 0 can therefore mean that no name was found.
        if (layer != -1) mask |= 1 << layer;
    }
    return mask;
}

MORVA_BIND(AsyncOperation) {
    using namespace managed;
    // This is the field that NativeOperation and Finalize test, registered as private so that it
    // stays out of the public script interface.
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_METHOD(InternalDestroy, MethodAttr::Private);
    MORVA_GETTER(isDone);
    MORVA_GETTER(progress);
    MORVA_PROPERTY(priority);
    MORVA_PROPERTY(allowSceneActivation);
}

MORVA_BIND(AssetBundleCreateRequest) {
    MORVA_GETTER(assetBundle);
    MORVA_METHOD(DisableCompatibilityChecks);
}

MORVA_BIND(AssetBundleRequest) {
    using namespace managed;
    // These three fields are the whole input of the asset getter, which passes the path and type
    // to Load on the bundle.
    MORVA_FIELD(m_AssetBundle, FieldAttr::Private);
    MORVA_FIELD(m_Path, FieldAttr::Private);
    MORVA_FIELD(m_Type, FieldAttr::Private);
    MORVA_GETTER(asset);
}

MORVA_BIND(ResourceRequest) {
    using namespace managed;
    MORVA_FIELD(m_Path, FieldAttr::Private);
    MORVA_FIELD(m_Type, FieldAttr::Private);
    MORVA_GETTER(asset);
}

MORVA_BIND(AssetBundle) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(CreateFromMemory, kStatic);
    MORVA_GETTER(mainAsset);
    // Both Load forms share a name, so each entry gives its full signature to select one of them.
    MORVA_OVERLOAD_OWN(Load, (MorvaEngine::Object * (System::String*)));
    MORVA_OVERLOAD_OWN(Load, (MorvaEngine::Object * (System::String*, System::Type*)));
    MORVA_METHOD(LoadAsync);
    MORVA_METHOD(Unload);
}

MORVA_BIND(Resources) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_OVERLOAD_OWN(Load, (MorvaEngine::Object * (System::String*)), kStatic);
    MORVA_OVERLOAD_OWN(Load, (MorvaEngine::Object * (System::String*, System::Type*)), kStatic);
    MORVA_OVERLOAD(LoadAsync, (ResourceRequest * (System::String*)), kStatic);
    MORVA_OVERLOAD(LoadAsync, (ResourceRequest * (System::String*, System::Type*)), kStatic);
    MORVA_OVERLOAD_OWN(LoadAll, (managed::ArrayBase * (System::String*, System::Type*)), kStatic);
    MORVA_METHOD(FindObjectsOfTypeAll, kStatic);
    MORVA_METHOD(GetBuiltinResource, kStatic);
    MORVA_METHOD(LoadAssetAtPath, kStatic);
    MORVA_METHOD(UnloadAsset, kStatic);
    MORVA_METHOD(UnloadUnusedAssets, kStatic);
}

MORVA_BIND(TextAsset) {
    MORVA_GETTER(text);
    MORVA_GETTER(bytes);
}

MORVA_BIND(LayerMask) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_FIELD(m_Mask, FieldAttr::Private);
    MORVA_PROPERTY(value);
    // The two conversions differ in parameter and result: one turns a mask into an integer, the
    // other an integer into a mask. Both need their signature here, and SpecialName marks them as
    // operators in the metadata.
    MORVA_OVERLOAD(op_Implicit, (int32_t(LayerMask)), kStatic | MethodAttr::SpecialName);
    MORVA_OVERLOAD(op_Implicit, (LayerMask(int32_t)), kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(LayerToName, kStatic);
    MORVA_METHOD(NameToLayer, kStatic);
    MORVA_METHOD(GetMask, kStatic);
}

void RegisterAssetApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    // The list has to match the MORVA_BIND bodies above: all eight classes bound in this file
    // appear in it.
    managed::ClassList<AsyncOperation, AssetBundleCreateRequest, AssetBundleRequest, ResourceRequest, AssetBundle,
                       Resources, TextAsset, LayerMask>::Register(engine);
}

}  // namespace MorvaEngine
