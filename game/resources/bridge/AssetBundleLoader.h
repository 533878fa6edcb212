#pragma once
// Assets of the downloaded bundles by their short names: a name and a type become the asset's resource path
// inside its bundle through the master asset map ("bundle|Default/Prefabs/name"), then the resource manager
// loads it. Also caches whole bundles with their dependencies, downloads the bundles of a tag and filters
// names against the asset map. Main thread; callbacks come back on the main thread.

#include <atomic>
#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace System {
class String;
class Type;
}  // namespace System
namespace MorvaEngine {
class GameObject;
class Transform;
}  // namespace MorvaEngine
namespace Pellings {
enum class CategoryEnum : int32_t;
enum class LifeTimeEnum : int32_t;
enum class PriorityEnum : int32_t;
}  // namespace Pellings

namespace Vantor::Common {

class AssetBundleLoader : public System::Object {
    MORVA_CLASS("Vantor.Common", AssetBundleLoader, System::Object)
  public:
    using StringList = System::Collections::Generic::List<System::String*>;
    using ObjectSuccess = Pinwale::Action<System::Object*, System::String*>;  // (asset, source name)
    using Failure = Pinwale::Action<System::String*, System::String*>;        // (message, path or name)
    using CacheCallback = Pinwale::Action<System::String*, bool>;
    using CacheProgress = Pinwale::Action<float>;  // a percentage
    using TagProgress = Pinwale::Action<int64_t, int64_t>;

    // "bundle|root+typed path" for the asset map's row of the typed path, or null; kept per name (whatever the
    // type) while the path cache is on.
    static System::String* GetAssetPath(System::String* sourceAssetName, System::Type* resourcesType);

    // Game objects are spawned active under `parent` (their load kept at least Medium), texts and bytes come
    // from the text asset, textures, shaders, animation clips and controllers as loaded. Any other type raises
    // NotImplementedException "unsupported type: {0}".
    template <class T>
    static void LoadAssetBundle(System::String* sourceAssetName, MorvaEngine::Transform* parent,
                                Pellings::CategoryEnum category, Pellings::PriorityEnum priority,
                                Pellings::LifeTimeEnum lifeTime, Pinwale::Action<T*, System::String*>* onSuccess,
                                Failure* onFailure) {
        ObjectSuccess* success = nullptr;
        if (onSuccess != nullptr) {
            success = managed::NewDelegate<ObjectSuccess>([onSuccess](System::Object* asset, System::String* name) {
                onSuccess->Invoke(managed::Cast<T*>(asset), name);
            });
        }
        LoadAssetBundleObject(sourceAssetName, managed::TypeOf<T>(), parent, category, priority, lifeTime, success,
                              onFailure);
    }
    static void LoadAssetBundleObject(System::String* sourceAssetName, System::Type* type,
                                      MorvaEngine::Transform* parent, Pellings::CategoryEnum category,
                                      Pellings::PriorityEnum priority, Pellings::LifeTimeEnum lifeTime,
                                      ObjectSuccess* onSuccess, Failure* onFailure);

    // Synchronous: what the load delivered during the call, or null ("Failed to load: {0}" logged on failure).
    static MorvaEngine::GameObject* LoadGameObject(System::String* assetName, MorvaEngine::Transform* parent,
                                                   Pellings::CategoryEnum category, Pellings::LifeTimeEnum lifeTime);
    static System::String* LoadText(System::String* assetName, Pellings::CategoryEnum category,
                                    Pellings::LifeTimeEnum lifeTime);
    template <class T>
    static T* Load(System::String* assetName, Pellings::CategoryEnum category, Pellings::LifeTimeEnum lifeTime) {
        return managed::As<T*>(LoadObject(assetName, managed::TypeOf<T>(), category, lifeTime));
    }
    static System::Object* LoadObject(System::String* assetName, System::Type* type, Pellings::CategoryEnum category,
                                      Pellings::LifeTimeEnum lifeTime);

    // Whether the bundle holding the asset is loaded in the resource manager.
    template <class T>
    static bool IsCachedAssetbundle(System::String* assetName) {
        return IsCachedAssetbundleOfType(assetName, managed::TypeOf<T>());
    }
    static bool IsCachedAssetbundleOfType(System::String* assetName, System::Type* type);

    // The asset's bundle, its dependencies first; callback(name, true) once the main bundle is loaded, or
    // callback(name, false) at once for a name the asset map lacks.
    template <class T>
    static void CacheAssetBundle(System::String* assetName, Pellings::LifeTimeEnum lifeTime, CacheCallback* callback) {
        CacheAssetBundleOfType(assetName, managed::TypeOf<T>(), lifeTime, callback);
    }
    static void CacheAssetBundleOfType(System::String* assetName, System::Type* type, Pellings::LifeTimeEnum lifeTime,
                                       CacheCallback* callback);
    // Every dependency on its own, then the main bundles three frames apart; progress as a percentage.
    template <class T>
    static void CacheAssetBundleAll(StringList* assetNames, Pellings::LifeTimeEnum lifeTime, CacheCallback* callback,
                                    CacheProgress* progress) {
        CacheAssetBundleAllOfType(assetNames, managed::TypeOf<T>(), lifeTime, callback, progress);
    }
    static void CacheAssetBundleAllOfType(StringList* assetNames, System::Type* type, Pellings::LifeTimeEnum lifeTime,
                                          CacheCallback* callback, CacheProgress* progress);

    // The tag's bundles of a version above 0: (bytes done, bytes in all) reports, then success or failure once,
    // all on the main thread.
    static void DownloadAssetBundleByTag(System::String* tag, System::Action* onSuccess, TagProgress* onProgress,
                                         System::Action* onFailure);
    // The names whose prefab path the asset map lists, without what precedes the first "/".
    static StringList* FilterByExistsAssets(StringList* assetPaths);
    static void CacheStart();
    static void CacheStop();
    static bool get_IsCache();

    static constexpr int32_t CacheAllFrameDelay = 3;

    // The shared state of one CacheAssetBundleAll: the callbacks' count and the staggered index.
    class CacheAllState : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", CacheAllState, "AssetBundleLoader/CacheAllState", System::Object)
      public:
        StringList* mainBundles = nullptr;
        System::Collections::Generic::HashSet<System::String*>* waiting = nullptr;
        CacheCallback* callback = nullptr;
        CacheProgress* progress = nullptr;
        Pellings::LifeTimeEnum lifeTime{};
        int32_t loadCount = 0;
        int32_t count = 0;
        int32_t index = 0;
        bool started = false;
    };

    // The reports of one tag download, handed to the main thread; its end is reported once.
    class TagDownloadState : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", TagDownloadState, "AssetBundleLoader/TagDownloadState", System::Object)
      public:
        System::Action* onSuccess = nullptr;
        TagProgress* onProgress = nullptr;
        System::Action* onFailure = nullptr;
        std::atomic<bool> ended{false};
    };
};

}  // namespace Vantor::Common
