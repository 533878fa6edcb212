/*
 * Forwards static calls to the live manager and stores the settings and hooks that plug-ins read.
 * An operation asks LiveManager for the component at the time of the call, then hands over to the
 * manager or to one of its extensions for bundles, pools, unique resources or pre-downloading. All
 * load requests, typed or not, meet in AddTypedLoadRequest. Settings and hooks live in statics
 * instead, so they can be set before EnsureCreation and do not depend on a manager. The two
 * extension settings get their defaults lazily, which is why their accessors call
 * EnsureExtensionDefaults first.
 */
#include "game/resources/core/ResourceManager.h"

#include "game/resources/assetbundle/ResourceManagerExtAssetBundle.h"
#include "game/resources/core/Pools.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/Scheduler.h"
#include "game/resources/core/Unique.h"
#include "game/resources/download/PreDownloader.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"

namespace Pellings {
namespace {
// Null until game code sets them, except the last two, which EnsureExtensionDefaults fills.
managed::StaticRoot<PathConstraintsFunc> s_localPathConstraints{managed::StaticImage::Game};
managed::StaticRoot<DecryptFunc> s_decryptProvider{managed::StaticImage::Game};
managed::StaticRoot<OptionalLongProvider> s_sizeProvider{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_urlPrefix{managed::StaticImage::Game};
managed::StaticRoot<UrlFunc> s_urlProvider{managed::StaticImage::Game};
managed::StaticRoot<OptionalIntProvider> s_versionProvider{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_textureUrlPrefix{managed::StaticImage::Game};
managed::StaticRoot<UrlFunc> s_textureUrlProvider{managed::StaticImage::Game};
managed::StaticRoot<TextureFunc> s_textureProvider{managed::StaticImage::Game};
managed::StaticRoot<OptionalIntProvider> s_textureVersionProvider{managed::StaticImage::Game};
managed::StaticRoot<System::String> s_encryptedTextureExt{managed::StaticImage::Game};
managed::StaticRoot<managed::Array<System::String*>> s_rawImageExts{managed::StaticImage::Game};
// A separate flag, because null is a value a caller may set: a null test would bring the default
// back over it.
bool s_extsMade = false;

// The extension settings' values at class initialisation, made on first use.
void EnsureExtensionDefaults() {
    if (s_extsMade) return;
    s_extsMade = true;
    s_encryptedTextureExt = MORVA_LITERAL(".pb");
    // Holds its own ".pb" entry, independent of s_encryptedTextureExt: changing one setting leaves
    // the other as it was.
    auto* exts = managed::Array<System::String*>::New(3);
    (*exts)[0] = MORVA_LITERAL(".png");
    (*exts)[1] = MORVA_LITERAL(".jpg");
    (*exts)[2] = MORVA_LITERAL(".pb");
    s_rawImageExts = exts;
}

// The manager when its component is alive.
ResourceManagerImpl* LiveManager() {
    // A null test alone is not enough, as the pointer can outlast the engine component. Callers
    // ask again on each call and do not keep the result.
    ResourceManagerImpl* rmi = ResourceManagerImpl::get_Instance();
    return managed::IsAlive(rmi) ? rmi : nullptr;
}
}  // namespace

// The one operation that skips LiveManager, since it has to work when there is no manager yet.
// Calls made before it are dropped, not queued.
void ResourceManager::EnsureCreation() { ResourceManagerImpl::EnsureCreation(); }

// Without a manager the request vanishes and the callback is not called, so code that waits for
// the callback must make sure of the manager first.
void ResourceManager::CacheAssetBundle(PathList* bundles, LifeTimeEnum lifetime, LoadCallback* callback) {
    if (ResourceManagerImpl* rmi = LiveManager())
        PluginAssetBundle::ResourceManagerExtAssetBundle::CacheAssetBundle(rmi, bundles, lifetime, callback);
}

void ResourceManager::CacheAssetBundle(PathList* bundles, CategoryEnum category, LoadCallback* callback) {
    if (ResourceManagerImpl* rmi = LiveManager())
        PluginAssetBundle::ResourceManagerExtAssetBundle::CacheAssetBundle(rmi, bundles, category, callback);
}

// Null means that no manager could answer, which is not the same as an empty list; test for it
// before counting.
PathList* ResourceManager::CleanupDownloadList(PathList* bundles) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? PluginAssetBundle::ResourceManagerExtAssetBundle::CleanupDownloadList(rmi, bundles)
                          : nullptr;
}

void ResourceManager::DownloadAssetBundles(PathList* bundles, DownloadProgressFunc* onProgressChange) {
    if (ResourceManagerImpl* rmi = LiveManager())
        PluginAssetBundle::ResourceManagerExtAssetBundle::DownloadAssetBundles(rmi, bundles, onProgressChange);
}

PluginVantor::PreDownloader* ResourceManager::CreatePreDownloader() {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? PluginVantor::ResourceManagerExtVantor::CreatePreDownloader(rmi) : nullptr;
}

// Gives a single path the list form that AddTypedLoadRequest takes. The path is not checked: a
// null one becomes a list with one null entry.
PathList* ResourceManager::OnePath(System::String* path) {
    auto* paths = managed::New<PathList>(1);
    paths->Add(path);
    return paths;
}

// Joins the two parts with the shared separator constant, so "ui" and "icon" give "ui|icon". The
// result is for load requests; the pools refuse such a path in Spawn.
System::String* ResourceManager::BundleAssetPath(System::String* bundle, System::String* name) {
    return managed::StringOps::Concat({bundle, Constants::separatorAssetBundle(), name});
}

// The type steers the request: with null, FamilyPoolable can make a pool for Spawn, while for a
// typed request its CreateJob returns null and leaves the work to another family. As in the bundle
// calls, a missing manager means that the callback is not called.
void ResourceManager::AddTypedLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                                          System::Type* type, LoadCallback* callback) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddLoadRequest(paths, priority, lifetime, type, callback);
}

// The non-template overloads pass a null type, so they ask for something to spawn; the template
// forms in the header are for typed resources.
void ResourceManager::AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime) {
    AddTypedLoadRequest(OnePath(path), priority, lifetime, nullptr, nullptr);
}

void ResourceManager::AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime) {
    AddTypedLoadRequest(paths, priority, lifetime, nullptr, nullptr);
}

void ResourceManager::AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime,
                                     LoadCallback* callback) {
    AddTypedLoadRequest(OnePath(path), priority, lifetime, nullptr, callback);
}

void ResourceManager::AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                                     LoadCallback* callback) {
    AddTypedLoadRequest(paths, priority, lifetime, nullptr, callback);
}

// The untyped half of Get<T>, which casts the result. Keeping it here spares users of the header
// the unique-resource code.
System::Object* ResourceManager::GetObject(System::String* path, CategoryEnum category) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? ResourceManagerExtUnique::GetDataObject(rmi, path, category) : nullptr;
}

// False can also mean that there is no manager, so it does not prove that the path was never
// loaded.
bool ResourceManager::Contains(System::String* path) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr && rmi->Contains(path);
}

MorvaEngine::GameObject* ResourceManager::Spawn(System::String* path, MorvaEngine::Transform* parent,
                                                CategoryEnum category, bool activate) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? ResourceManagerExtPoolable::Spawn(rmi, path, parent, category, activate) : nullptr;
}

// Without a manager the object is left as it is, neither deactivated nor destroyed.
void ResourceManager::Unspawn(MorvaEngine::GameObject* obj) {
    if (ResourceManagerImpl* rmi = LiveManager()) ResourceManagerExtPoolable::Unspawn(rmi, obj);
}

void ResourceManager::Unspawn(Guid guid) {
    if (ResourceManagerImpl* rmi = LiveManager()) ResourceManagerExtPoolable::Unspawn(rmi, guid);
}

bool ResourceManager::IsPoolManaged(MorvaEngine::GameObject* obj) {
    ResourceManagerImpl* rmi = LiveManager();
    if (rmi == nullptr) return false;
    // The component alone is no proof: the manager must also know its GUID. An object that carries
    // an IPoolManaged but was not handed out by the pools therefore answers false.
    IPoolManaged* pooled = FindPoolManaged(obj);
    return pooled != nullptr && ResourceManagerExtPoolable::IsPoolManaged(rmi, pooled->get_UniqueID());
}

void ResourceManager::KillByCategory(CategoryEnum category) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->KillByCategory(category);
}

void ResourceManager::KillByLifetime(LifeTimeEnum lifetime) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->KillByLifetime(lifetime);
}

void ResourceManager::FormatFilesystem() {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->FormatFilesystem();
}

// A null result without a manager means that the routine was not started.
MorvaEngine::Coroutine* ResourceManager::LaunchCoroutine(System::Collections::IEnumerator* routine) {
    ResourceManagerImpl* rmi = LiveManager();
    return rmi != nullptr ? rmi->LaunchCoroutine(routine) : nullptr;
}

// Families, gatherers and preprocessors are handed to the manager and not stored here, so a
// registration made without one is lost and must be repeated after EnsureCreation. The spelling is
// shared with the manager's method and the binding below; rename them together.
void ResourceManager::AddFamilly(IFamily* familly) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddFamilly(familly);
}

void ResourceManager::AddGatherer(IGatherer* gatherer) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddGatherer(gatherer);
}

void ResourceManager::AddSchedulerPreprocessor(JobPreprocessorFunc* func) {
    if (ResourceManagerImpl* rmi = LiveManager()) rmi->AddSchedulerPreprocessor(func);
}

PathConstraintsFunc* ResourceManager::get_GathererLocalPathConstraintsProviderFunc() {
    return s_localPathConstraints.Get();
}

void ResourceManager::set_GathererLocalPathConstraintsProviderFunc(PathConstraintsFunc* value) {
    s_localPathConstraints = value;
}

// ResetHooks repeats both starting values; change them in both places.
int32_t ResourceManager::MaxSpeedSamples = 10;
int32_t ResourceManager::MaxTransfers = 4;

// These accessors check neither the manager nor the value. Setting null removes a hook.
DecryptFunc* ResourceManager::get_DecryptProviderFunc() { return s_decryptProvider.Get(); }
void ResourceManager::set_DecryptProviderFunc(DecryptFunc* value) { s_decryptProvider = value; }
OptionalLongProvider* ResourceManager::get_SizeProviderFunc() { return s_sizeProvider.Get(); }
void ResourceManager::set_SizeProviderFunc(OptionalLongProvider* value) { s_sizeProvider = value; }
System::String* ResourceManager::get_UrlPrefix() { return s_urlPrefix.Get(); }
void ResourceManager::set_UrlPrefix(System::String* value) { s_urlPrefix = value; }
UrlFunc* ResourceManager::get_UrlProviderFunc() { return s_urlProvider.Get(); }
void ResourceManager::set_UrlProviderFunc(UrlFunc* value) { s_urlProvider = value; }
OptionalIntProvider* ResourceManager::get_VersionProviderFunc() { return s_versionProvider.Get(); }
void ResourceManager::set_VersionProviderFunc(OptionalIntProvider* value) { s_versionProvider = value; }
System::String* ResourceManager::get_TextureUrlPrefix() { return s_textureUrlPrefix.Get(); }
void ResourceManager::set_TextureUrlPrefix(System::String* value) { s_textureUrlPrefix = value; }
UrlFunc* ResourceManager::get_TextureUrlProviderFunc() { return s_textureUrlProvider.Get(); }
void ResourceManager::set_TextureUrlProviderFunc(UrlFunc* value) { s_textureUrlProvider = value; }
TextureFunc* ResourceManager::get_TextureProviderFunc() { return s_textureProvider.Get(); }
void ResourceManager::set_TextureProviderFunc(TextureFunc* value) { s_textureProvider = value; }
OptionalIntProvider* ResourceManager::get_TextureVersionProviderFunc() { return s_textureVersionProvider.Get(); }
void ResourceManager::set_TextureVersionProviderFunc(OptionalIntProvider* value) { s_textureVersionProvider = value; }

System::String* ResourceManager::get_EncryptedTextureExt() {
    EnsureExtensionDefaults();
    return s_encryptedTextureExt.Get();
}
// The defaults must exist before the new value is stored. Otherwise, after setting ".bin" first,
// the next getter would find the flag still false and overwrite it with ".pb".
void ResourceManager::set_EncryptedTextureExt(System::String* value) {
    EnsureExtensionDefaults();
    s_encryptedTextureExt = value;
}
// Hands out the stored array, not a copy, so writing to an element changes the setting for every
// reader.
managed::Array<System::String*>* ResourceManager::get_GathererRawImageSupportsExt() {
    EnsureExtensionDefaults();
    return s_rawImageExts.Get();
}
// Replaces the whole list and adds nothing to it; the defaults are made first for the same reason
// as in set_EncryptedTextureExt.
void ResourceManager::set_GathererRawImageSupportsExt(managed::Array<System::String*>* value) {
    EnsureExtensionDefaults();
    s_rawImageExts = value;
}

void ResourceManager::ResetHooks() {
    s_localPathConstraints = nullptr;
    MaxSpeedSamples = 10;
    MaxTransfers = 4;
    s_decryptProvider = nullptr;
    s_sizeProvider = nullptr;
    s_urlPrefix = nullptr;
    s_urlProvider = nullptr;
    s_versionProvider = nullptr;
    s_textureUrlPrefix = nullptr;
    s_textureUrlProvider = nullptr;
    s_textureProvider = nullptr;
    s_textureVersionProvider = nullptr;
    // The flag has to be lowered first, or EnsureExtensionDefaults would return at once and keep
    // the changed extensions. The refill makes a new array, so one fetched earlier is no longer
    // connected to the setting.
    s_extsMade = false;
    EnsureExtensionDefaults();
}

// Neither delegate type adds members to bind, but both still need a binding because the class list
// registers them.
MORVA_BIND(OptionalIntProvider) {}
MORVA_BIND(OptionalLongProvider) {}

MORVA_BIND(ResourceManager) {
    using namespace managed;
    // Abstract and sealed together are how .NET metadata marks a static class, which can be
    // neither instantiated nor derived from.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(EnsureCreation);
    // Each overload is named by its signature, because the bare name would be ambiguous. The
    // template forms have no entry.
    MORVA_OVERLOAD(AddLoadRequest, (void(System::String*, PriorityEnum, LifeTimeEnum)));
    MORVA_OVERLOAD(AddLoadRequest, (void(PathList*, PriorityEnum, LifeTimeEnum)));
    MORVA_OVERLOAD(AddLoadRequest, (void(System::String*, PriorityEnum, LifeTimeEnum, LoadCallback*)));
    MORVA_OVERLOAD(AddLoadRequest, (void(PathList*, PriorityEnum, LifeTimeEnum, LoadCallback*)));
    MORVA_METHOD(Contains);
    MORVA_OVERLOAD(CacheAssetBundle, (void(PathList*, LifeTimeEnum, LoadCallback*)));
    MORVA_OVERLOAD(CacheAssetBundle, (void(PathList*, CategoryEnum, LoadCallback*)));
    MORVA_METHOD(CleanupDownloadList);
    MORVA_METHOD(DownloadAssetBundles);
    MORVA_METHOD(CreatePreDownloader);
    // Default arguments are not part of a C++ function type, so they are repeated here and must
    // match the declaration in the header.
    MORVA_METHOD(Spawn, Defaults(CategoryEnum::Default, true));
    MORVA_OVERLOAD(Unspawn, (void(MorvaEngine::GameObject*)));
    MORVA_OVERLOAD(Unspawn, (void(Guid)));
    MORVA_METHOD(IsPoolManaged);
    MORVA_METHOD(KillByCategory);
    MORVA_METHOD(KillByLifetime);
    MORVA_METHOD(FormatFilesystem);
    MORVA_METHOD(LaunchCoroutine);
    MORVA_METHOD(AddFamilly);
    MORVA_METHOD(AddGatherer);
    MORVA_METHOD(AddSchedulerPreprocessor);
    MORVA_PROPERTY(GathererLocalPathConstraintsProviderFunc);
    // Bound as plain fields, so managed code writes them directly with no setter in between,
    // unlike the properties around them.
    MORVA_STATIC_FIELD(MaxSpeedSamples);
    MORVA_STATIC_FIELD(MaxTransfers);
    MORVA_PROPERTY(DecryptProviderFunc);
    MORVA_PROPERTY(SizeProviderFunc);
    MORVA_PROPERTY(UrlPrefix);
    MORVA_PROPERTY(UrlProviderFunc);
    MORVA_PROPERTY(VersionProviderFunc);
    MORVA_PROPERTY(TextureUrlPrefix);
    MORVA_PROPERTY(TextureUrlProviderFunc);
    MORVA_PROPERTY(TextureProviderFunc);
    MORVA_PROPERTY(TextureVersionProviderFunc);
    MORVA_PROPERTY(EncryptedTextureExt);
    // ResetHooks and the helpers AddTypedLoadRequest, GetObject, OnePath and BundleAssetPath are
    // left out of this binding, although they are public in C++.
    MORVA_PROPERTY(GathererRawImageSupportsExt);
}

}  // namespace Pellings
