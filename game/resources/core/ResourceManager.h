#pragma once
// The static facade through which game code reaches the resource manager. Every operation but
// EnsureCreation first asks whether the manager component is alive; without it, operations do
// nothing and answer null or false.
//
// Its managed name is the global "ResourceManager"; in C++ it lives in Pellings because the
// engine's native resource table already holds that global name.

#include <cstdint>

#include "game/resources/core/ResourceTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace MorvaEngine {
class Coroutine;
class GameObject;
class Texture2D;
class Transform;
}  // namespace MorvaEngine

namespace Pellings::PluginVantor {
class PreDownloader;
}

namespace Pellings {

using PathConstraintsFunc = Pinwale::Func<System::String*, System::Type*, bool>;
using JobPreprocessorFunc =
    Pinwale::Func<SchedulerJob*, System::Collections::Generic::List<SchedulerJob*>*, JobPreprocessStatusEnum>;
using ByteArray = managed::Array<uint8_t>;
using BytesCallback = Pinwale::Action<ByteArray*>;
using TextureCallback = Pinwale::Action<MorvaEngine::Texture2D*>;
// (source bytes, name, callback) -> the coroutine that calls the callback once with the result.
using DecryptFunc = Pinwale::Func<ByteArray*, System::String*, BytesCallback*, System::Collections::IEnumerator*>;
using TextureFunc = Pinwale::Func<ByteArray*, System::String*, TextureCallback*, System::Collections::IEnumerator*>;
using UrlFunc = Pinwale::Func<System::String*, System::String*>;
// (speed in bytes a second, bytes done, bytes in all, failed bundles)
using DownloadProgressFunc = Pinwale::Action<int64_t, int64_t, int64_t, int32_t>;

// Name -> an optional version or size (empty when the master data has no such item).
class OptionalIntProvider : public managed::DelegateOf<managed::Nullable<int32_t>(System::String*)> {
    MORVA_CLASS("Pellings", OptionalIntProvider, System::MulticastDelegate)
};
class OptionalLongProvider : public managed::DelegateOf<managed::Nullable<int64_t>(System::String*)> {
    MORVA_CLASS("Pellings", OptionalLongProvider, System::MulticastDelegate)
};

class ResourceManager : public System::Object {
    MORVA_CLASS("", ResourceManager, System::Object)
  public:
    static void EnsureCreation();

    static void AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime);
    static void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime);
    static void AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime,
                               LoadCallback* callback);
    static void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime, LoadCallback* callback);
    // The forms generic in T: the same with requested type T.
    template <class T>
    static void AddLoadRequest(System::String* path, PriorityEnum priority, LifeTimeEnum lifetime,
                               LoadCallback* callback = nullptr) {
        AddTypedLoadRequest(OnePath(path), priority, lifetime, managed::TypeOf<T>(), callback);
    }
    template <class T>
    static void AddLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime,
                               LoadCallback* callback = nullptr) {
        AddTypedLoadRequest(paths, priority, lifetime, managed::TypeOf<T>(), callback);
    }
    // One asset of a bundle: bundle + "|" + name, always asynchronous.
    template <class T>
    static void AddLoadRequest(System::String* bundle, System::String* name, LifeTimeEnum lifetime,
                               LoadCallback* callback) {
        AddTypedLoadRequest(OnePath(BundleAssetPath(bundle, name)), PriorityEnum::Asynchronous, lifetime,
                            managed::TypeOf<T>(), callback);
    }
    // A unique resource (or the data of any item) as T; null without a manager.
    template <class T>
    static T* Get(System::String* path, CategoryEnum category = CategoryEnum::Default) {
        return managed::Cast<T*>(GetObject(path, category));
    }
    static bool Contains(System::String* path);
    static MorvaEngine::GameObject* Spawn(System::String* path, MorvaEngine::Transform* parent,
                                          CategoryEnum category = CategoryEnum::Default, bool activate = true);
    static void Unspawn(MorvaEngine::GameObject* obj);
    static void Unspawn(Guid guid);
    static bool IsPoolManaged(MorvaEngine::GameObject* obj);
    static void KillByCategory(CategoryEnum category);
    static void KillByLifetime(LifeTimeEnum lifetime);
    static void FormatFilesystem();
    static MorvaEngine::Coroutine* LaunchCoroutine(System::Collections::IEnumerator* routine);
    static void AddFamilly(IFamily* familly);
    static void AddGatherer(IGatherer* gatherer);
    static void AddSchedulerPreprocessor(JobPreprocessorFunc* func);

    // Whole bundles: kept loaded by lifetime (callbacks with "[AB]" + name) or by category (lifetime
    // OnLevelChange, bare names); the names still to download (null without a manager); their bulk download
    // with (speed, bytes done, bytes in all, failed bundles) reports; the pre-downloader (null without a
    // manager).
    static void CacheAssetBundle(PathList* bundles, LifeTimeEnum lifetime, LoadCallback* callback);
    static void CacheAssetBundle(PathList* bundles, CategoryEnum category, LoadCallback* callback);
    static PathList* CleanupDownloadList(PathList* bundles);
    static void DownloadAssetBundles(PathList* bundles, DownloadProgressFunc* onProgressChange);
    static PluginVantor::PreDownloader* CreatePreDownloader();

    // Hook read by the local gatherers when they decide whether they can process a path; none by default.
    static PathConstraintsFunc* get_GathererLocalPathConstraintsProviderFunc();
    static void set_GathererLocalPathConstraintsProviderFunc(PathConstraintsFunc* value);

    // The plug-ins' settings and replaceable hooks, read when they are needed. Set on the main thread.
    static int32_t MaxSpeedSamples;  // 10
    static int32_t MaxTransfers;     // 4 until configured
    static DecryptFunc* get_DecryptProviderFunc();
    static void set_DecryptProviderFunc(DecryptFunc* value);
    static OptionalLongProvider* get_SizeProviderFunc();
    static void set_SizeProviderFunc(OptionalLongProvider* value);
    static System::String* get_UrlPrefix();
    static void set_UrlPrefix(System::String* value);
    static UrlFunc* get_UrlProviderFunc();
    static void set_UrlProviderFunc(UrlFunc* value);
    static OptionalIntProvider* get_VersionProviderFunc();
    static void set_VersionProviderFunc(OptionalIntProvider* value);
    static System::String* get_TextureUrlPrefix();
    static void set_TextureUrlPrefix(System::String* value);
    static UrlFunc* get_TextureUrlProviderFunc();
    static void set_TextureUrlProviderFunc(UrlFunc* value);
    static TextureFunc* get_TextureProviderFunc();
    static void set_TextureProviderFunc(TextureFunc* value);
    static OptionalIntProvider* get_TextureVersionProviderFunc();
    static void set_TextureVersionProviderFunc(OptionalIntProvider* value);
    // ".pb"
    static System::String* get_EncryptedTextureExt();
    static void set_EncryptedTextureExt(System::String* value);
    // ".png", ".jpg", ".pb"
    static managed::Array<System::String*>* get_GathererRawImageSupportsExt();
    static void set_GathererRawImageSupportsExt(managed::Array<System::String*>* value);
    // Every hook and setting back to its value at class initialisation (tests).
    static void ResetHooks();

    static void AddTypedLoadRequest(PathList* paths, PriorityEnum priority, LifeTimeEnum lifetime, System::Type* type,
                                    LoadCallback* callback);
    static System::Object* GetObject(System::String* path, CategoryEnum category);
    static PathList* OnePath(System::String* path);
    static System::String* BundleAssetPath(System::String* bundle, System::String* name);
};

}  // namespace Pellings
