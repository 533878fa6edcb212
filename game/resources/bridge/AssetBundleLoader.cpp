/*
 * Turns a short asset name and a type into a "bundle|path" string through the master asset map,
 * then asks ResourceManager to load that path and hands the asset to a callback.
 * LoadAssetBundleObject is the core: the synchronous loaders go through LoadAtOnce, which calls it
 * and collects the result in a list. The caching calls request dependency bundles first and start
 * on the main bundles once a waiting set of dependency names is empty. A path cache, switched by
 * CacheStart and CacheStop, is shared by all GetAssetPath calls. The tag download takes reports
 * from transfer threads and posts them to the main thread.
 */
#include "game/resources/bridge/AssetBundleLoader.h"

#include <atomic>
#include <string>

#include "framework/async/ReadyOperations.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"

namespace Vantor::Common {

namespace {
using Pellings::CategoryEnum;
using Pellings::LifeTimeEnum;
using Pellings::PriorityEnum;
using Pellings::ResourceManager;
using PathCache = System::Collections::Generic::Dictionary<System::String*, System::String*>;
using Model::Orvels::MAssetBundle;
using Model::Orvels::MAssetMap;

managed::StaticRoot<PathCache> s_cachePath{managed::StaticImage::Game};
// A plain bool without locking, as this state is meant for the main thread alone.
bool s_isCache = false;

Pinwale::ILogger* LoaderLogger() { return Pinwale::Logger::Get<AssetBundleLoader>(); }

PathCache* CachePath() {
    // Created on first use, so callers can use the result without a null test.
    if (s_cachePath.Get() == nullptr) s_cachePath = managed::New<PathCache>();
    return s_cachePath.Get();
}

// The typed path is the key of the asset map. The path lookup, the cache calls and the filter all
// build it here, so that they agree on the row for a name and type.
System::String* TypedPath(System::Type* type, System::String* name) {
    return ResourceManagerBridge::ResolveAssetPathByType(type, name);
}

AssetBundleLoader::StringList* OneName(System::String* name) {
    // The 1 is the list's initial capacity, not its length, so the Add is still needed.
    auto* list = managed::New<AssetBundleLoader::StringList>(1);
    list->Add(name);
    return list;
}

// With 2 dependencies and 3 main bundles loadCount is 5, and the second finished bundle reports 2
// / 5 * 100 = 40. A loadCount of zero reports 0 instead of dividing by it.
void ReportCacheProgress(AssetBundleLoader::CacheAllState* state) {
    if (state->progress == nullptr) return;
    state->progress->Invoke(state->loadCount == 0 ? 0.0f : float(state->count) / float(state->loadCount) * 100.0f);
}

// Declared ahead because it and RequestNextMainBundle call each other, through the delayed action.
void LoadAssetbundleAll(AssetBundleLoader::CacheAllState* state);

// One main bundle, then the next three frames later.
void RequestNextMainBundle(AssetBundleLoader::CacheAllState* state) {
    // The name is read before index moves on. LoadAssetbundleAll has checked index against the
    // list, and it changes only here once the chain is running.
    System::String* bundle = (*state->mainBundles)[state->index];
    ResourceManager::CacheAssetBundle(
        OneName(bundle), state->lifeTime,
        managed::NewDelegate<Pellings::LoadCallback>([state](System::Type*, System::String* path) {
            ++state->count;
            ReportCacheProgress(state);
            // Only main bundles test for the end: they start after the last dependency, so the
            // final count belongs to one of them. The callback gets the path of the bundle that
            // finished last, not an asset name.
            if (state->count >= state->loadCount && state->callback != nullptr) state->callback->Invoke(path, true);
        }));
    // The next request is scheduled without waiting for this bundle to load, so several main
    // bundles can be in flight and finish in another order than they were requested. That is why
    // the end is found by count and not by index.
    ++state->index;
    LoadAssetbundleAll(state);
}

void LoadAssetbundleAll(AssetBundleLoader::CacheAllState* state) {
    // Ends the chain. With 3 main bundles the requests run at index 0, 1 and 2, and the call at
    // index 3 returns. The first bundle waits for the frame delay too.
    if (state->index >= state->mainBundles->Count()) return;
    MorvaOps::MorvaAsync::InvokeAfterFrame::Call(
        managed::NewDelegate<System::Action>([state] { RequestNextMainBundle(state); }),
        AssetBundleLoader::CacheAllFrameDelay);
}

void StartMainLoading(AssetBundleLoader::CacheAllState* state) {
    // Keeps a second chain from starting on the same state, which would reset index and request
    // the main bundles again.
    if (state->started) return;
    state->started = true;
    state->index = 0;
    LoadAssetbundleAll(state);
}

// The dependency bundles of the records, each once, in record order.
AssetBundleLoader::StringList* DependenciesOf(System::Collections::Generic::List<MAssetBundle*>* records) {
    auto* dependencies = managed::New<AssetBundleLoader::StringList>();
    // The set decides whether a name is new and the list keeps the order: records with [x, y] and
    // [y, z] give x, y, z. Only the names in the given records are gathered; dependencies of those
    // dependencies are not followed here.
    auto* seen = managed::New<System::Collections::Generic::HashSet<System::String*>>();
    for (int32_t i = 0; records != nullptr && i < records->Count(); ++i) {
        MAssetBundle* record = (*records)[i];
        // CacheAssetBundleOfType adds its looked-up record without a test, so a bundle with no
        // record arrives here as null and counts as having no dependencies.
        if (record == nullptr) continue;
        AssetBundleLoader::StringList* names = record->get_DependenciesAssetBundles();
        for (int32_t j = 0; names != nullptr && j < names->Count(); ++j)
            if (seen->Add((*names)[j])) dependencies->Add((*names)[j]);
    }
    // Their records once, so that the bundle requests find them in the master-record cache.
    if (dependencies->Count() > 0) MAssetBundle::LoadByNames(dependencies);
    return dependencies;
}

void PostToMain(System::Action* action) { Pinwale::MainThreadDispatcher::Post(action); }
}  // namespace

void AssetBundleLoader::CacheStart() {
    // The clear drops what an earlier caching period left behind, so the new one starts empty.
    s_isCache = true;
    CachePath()->Clear();
}

void AssetBundleLoader::CacheStop() {
    // With the flag off GetAssetPath neither reads nor fills the dictionary, so the entries can
    // go.
    s_isCache = false;
    CachePath()->Clear();
}

bool AssetBundleLoader::get_IsCache() { return s_isCache; }

System::String* AssetBundleLoader::GetAssetPath(System::String* sourceAssetName, System::Type* resourcesType) {
    System::String* cached = nullptr;
    // A null name bypasses the cache here and at the store below, since a Dictionary does not take
    // a null key.
    if (s_isCache && sourceAssetName != nullptr && CachePath()->TryGetValue(sourceAssetName, &cached)) return cached;
    System::String* typed = TypedPath(resourcesType, sourceAssetName);
    MAssetMap* row = MAssetMap::LoadByName(typed);
    // A miss is not stored, so the same unknown name queries the asset map again next time.
    if (row == nullptr) return nullptr;
    const managed::Nullable<int32_t> i18n = row->get_I18N();
    // Only a value of exactly 1 asks for the localized root; a null column or another number gives
    // false.
    const bool needLocalize = i18n.hasValue && i18n.value == 1;
    System::String* root = ResourceManagerBridge::ResolveResourcesRoot(
        static_cast<I18n::LanguageCode>(I18n::get_CurrentLanguage()), needLocalize);
    // Root and typed path are joined without a separator, so the root has to bring its own slash:
    // bundle "chara", root "Default/" and typed path "Prefabs/hero" give
    // "chara|Default/Prefabs/hero".
    System::String* result = managed::StringOps::Concat({row->get_AssetBundleName(), MORVA_LITERAL("|"), root, typed});
    // The entry holds the root of the language that was current when it was stored, and keeps it
    // until CacheStart or CacheStop clears the cache.
    if (s_isCache && sourceAssetName != nullptr) CachePath()->set_Item(sourceAssetName, result);
    return result;
}

void AssetBundleLoader::LoadAssetBundleObject(System::String* sourceAssetName, System::Type* type,
                                              MorvaEngine::Transform* parent, CategoryEnum category,
                                              PriorityEnum priority, LifeTimeEnum lifeTime, ObjectSuccess* onSuccess,
                                              Failure* onFailure) {
    System::String* path = GetAssetPath(sourceAssetName, type);
    // A name without a row fails at once, inside the call and before any request is made. The
    // failure's second argument is the source name here, while a failed load passes the resolved
    // path.
    if (path == nullptr) {
        if (onFailure != nullptr) onFailure->Invoke(MORVA_LITERAL("assetMap not found"), sourceAssetName);
        return;
    }
    const bool isGameObject = type == ResourceManagerBridge::get_GameObjectType();
    const bool isText = type == ResourceManagerBridge::get_StringType();
    const bool isBytes = type == ResourceManagerBridge::get_ByteArrayType();
    const bool isAsset =
        type == ResourceManagerBridge::get_Texture2DType() || type == ResourceManagerBridge::get_ShaderType() ||
        type == ResourceManagerBridge::get_AnimationClipType() || type == ResourceManagerBridge::get_RACType();
    // An unsupported type throws to the caller instead of going to onFailure, so callers that pass
    // only a failure callback still have to expect the exception.
    if (!isGameObject && !isText && !isBytes && !isAsset) {
        managed::ThrowNew<System::NotImplementedException>(
            "unsupported type: %s", type != nullptr ? type->ToString()->ToUTF8().c_str() : "null");
    }
    // Runs when the request completes. It fetches the asset itself by the captured path and
    // ignores the delegate's own arguments.
    auto* completed =
        managed::NewDelegate<Pellings::LoadCallback>([path, sourceAssetName, parent, category, type, isGameObject,
                                                      isText, onSuccess, onFailure](System::Type*, System::String*) {
            System::Object* asset = nullptr;
            // Only the fetch is inside the catch. onSuccess runs after it, so an exception thrown
            // by the receiver is not reported as a failed load.
            System::Exception* failure = managed::CatchManaged([&] {
                if (isGameObject) {
                    asset = ResourceManager::Spawn(path, parent, category, true);
                } else if (type == ResourceManagerBridge::get_StringType() ||
                           type == ResourceManagerBridge::get_ByteArrayType()) {
                    managed::Ptr<MorvaEngine::TextAsset> text =
                        ResourceManager::Get<MorvaEngine::TextAsset>(path, category);
                    // Text and bytes share one TextAsset; isText picks which of its two views is
                    // delivered.
                    asset = isText ? static_cast<System::Object*>(text->get_text())
                                   : static_cast<System::Object*>(text->get_bytes());
                } else {
                    // The cast checks the loaded object against the requested type here, so a
                    // mismatch becomes a load failure and does not reach onSuccess.
                    asset = managed::CastToClass(ResourceManager::GetObject(path, category),
                                                 managed::ClassFromTypeObject(type));
                }
                // A load that yields nothing is turned into an exception, so onSuccess does not
                // receive a null asset.
                if (asset == nullptr) managed::ThrowNullReference();
            });
            if (failure == nullptr) {
                if (onSuccess != nullptr) onSuccess->Invoke(asset, sourceAssetName);
                return;
            }
            // The log gets the whole exception text, the caller only its message.
            LoaderLogger()->Error(failure->ToString());
            if (onFailure != nullptr) onFailure->Invoke(failure->get_Message(), path);
        });
    auto* paths = ResourceManager::OnePath(path);
    if (isGameObject) {
        // A spawned prefab's load must outlive the frame that spawned it.
        const LifeTimeEnum kept = int32_t(lifeTime) < int32_t(LifeTimeEnum::Medium) ? LifeTimeEnum::Medium : lifeTime;
        // Lifetimes are compared by their numeric value: one below Medium is raised to Medium,
        // Medium and above pass unchanged.
        ResourceManager::AddLoadRequest(paths, priority, kept, completed);
    } else if (isText || isBytes) {
        // The request names TextAsset and not string or byte array, because that is the asset type
        // the completion reads; the conversion happens there.
        ResourceManager::AddTypedLoadRequest(paths, priority, lifeTime, managed::TypeOf<MorvaEngine::TextAsset>(),
                                             completed);
    } else {
        ResourceManager::AddTypedLoadRequest(paths, priority, lifeTime, type, completed);
    }
}

// The synchronous wrappers: the request runs during the call and what it delivers lands in the holder.
static System::Object* LoadAtOnce(System::String* assetName, System::Type* type, MorvaEngine::Transform* parent,
                                  CategoryEnum category, LifeTimeEnum lifeTime) {
    // Activated before the request, which has to run to its end inside this call.
    ResourceManagerBridge::Activate();
    auto* holder = managed::New<System::Collections::Generic::List<System::Object*>>();
    // Only what the callbacks report is handled here. The exception for an unsupported type passes
    // through to the caller of the synchronous loaders.
    AssetBundleLoader::LoadAssetBundleObject(
        assetName, type, parent, category, PriorityEnum::Synchronous, lifeTime,
        managed::NewDelegate<AssetBundleLoader::ObjectSuccess>(
            [holder](System::Object* asset, System::String*) { holder->Add(asset); }),
        managed::NewDelegate<AssetBundleLoader::Failure>([](System::String*, System::String* where) {
            LoaderLogger()->Error(System::String::Concat(MORVA_LITERAL("Failed to load: "), where));
        }));
    // The holder is read as soon as the request returns. It is empty after a failure, which gives
    // null; otherwise its last entry is the asset.
    return holder->Count() > 0 ? (*holder)[holder->Count() - 1] : nullptr;
}

System::Object* AssetBundleLoader::LoadObject(System::String* assetName, System::Type* type, CategoryEnum category,
                                              LifeTimeEnum lifeTime) {
    return LoadAtOnce(assetName, type, nullptr, category, lifeTime);
}

MorvaEngine::GameObject* AssetBundleLoader::LoadGameObject(System::String* assetName, MorvaEngine::Transform* parent,
                                                           CategoryEnum category, LifeTimeEnum lifeTime) {
    // As gives null for an object of another type, so a failed load and a wrong type look the same
    // to the caller.
    return managed::As<MorvaEngine::GameObject*>(
        LoadAtOnce(assetName, ResourceManagerBridge::get_GameObjectType(), parent, category, lifeTime));
}

System::String* AssetBundleLoader::LoadText(System::String* assetName, CategoryEnum category, LifeTimeEnum lifeTime) {
    return managed::As<System::String*>(
        LoadObject(assetName, ResourceManagerBridge::get_StringType(), category, lifeTime));
}

bool AssetBundleLoader::IsCachedAssetbundleOfType(System::String* assetName, System::Type* type) {
    MAssetMap* row = MAssetMap::LoadByName(TypedPath(type, assetName));
    if (row == nullptr) return false;
    Pellings::ResourceManagerImpl* rmi = Pellings::ResourceManagerImpl::get_Instance();
    // False also stands for having no live resource manager, besides a name without a row and a
    // bundle that is not loaded.
    if (!managed::IsAlive(rmi)) return false;
    return rmi->DB->Contains<Pellings::PluginAssetBundle::AssetBundleCache>(row->get_AssetBundleName());
}

void AssetBundleLoader::CacheAssetBundleOfType(System::String* assetName, System::Type* type, LifeTimeEnum lifeTime,
                                               CacheCallback* callback) {
    MAssetMap* row = MAssetMap::LoadByName(TypedPath(type, assetName));
    if (row == nullptr) {
        if (callback != nullptr) callback->Invoke(assetName, false);
        return;
    }
    StringList* mainList = OneName(row->get_AssetBundleName());
    auto* records = managed::New<System::Collections::Generic::List<MAssetBundle*>>();
    records->Add(MAssetBundle::LoadByName(row->get_AssetBundleName()));
    StringList* dependencies = DependenciesOf(records);
    auto* waiting = managed::New<System::Collections::Generic::HashSet<System::String*>>();
    // The requests use bare bundle names, but the load callback's path is matched with the prefix
    // in front. Without the prefix here Remove would find nothing and the main bundle would not be
    // requested.
    for (int32_t i = 0; i < dependencies->Count(); ++i)
        waiting->Add(System::String::Concat(Pellings::Constants::prefixAssetBundle(), (*dependencies)[i]));
    // Held as a delegate because it runs either at once or from the last dependency's callback.
    auto* requestMain = managed::NewDelegate<System::Action>([mainList, lifeTime, callback, assetName] {
        ResourceManager::CacheAssetBundle(
            mainList, lifeTime,
            managed::NewDelegate<Pellings::LoadCallback>([callback, assetName](System::Type*, System::String*) {
                if (callback != nullptr) callback->Invoke(assetName, true);
            }));
    });
    // Without dependencies no callback would come to start the main bundle, so it is requested
    // directly.
    if (waiting->Count() == 0) {
        requestMain->Invoke();
        return;
    }
    ResourceManager::CacheAssetBundle(
        dependencies, lifeTime,
        managed::NewDelegate<Pellings::LoadCallback>([waiting, requestMain](System::Type*, System::String* path) {
            // Remove is true only for a name still waiting, so a repeated or unknown path cannot
            // start the main bundle again. With two dependencies the first callback leaves one
            // name and the second empties the set and requests the main bundle.
            if (waiting->Remove(path) && waiting->Count() == 0) requestMain->Invoke();
        }));
}

void AssetBundleLoader::CacheAssetBundleAllOfType(StringList* assetNames, System::Type* type, LifeTimeEnum lifeTime,
                                                  CacheCallback* callback, CacheProgress* progress) {
    auto* typed = managed::New<StringList>();
    for (int32_t i = 0; assetNames != nullptr && i < assetNames->Count(); ++i)
        typed->Add(TypedPath(type, (*assetNames)[i]));
    System::Collections::Generic::List<MAssetMap*>* rows = MAssetMap::LoadByNames(typed);
    // Only a result with no rows at all reports false; if some of the names are found, the work
    // goes on with their rows.
    if (rows == nullptr || rows->Count() == 0) {
        if (callback != nullptr) callback->Invoke(System::String::Empty(), false);
        return;
    }
    auto* state = managed::New<AssetBundleLoader::CacheAllState>();
    state->mainBundles = managed::New<StringList>();
    // One entry per row, not per bundle: two assets of the same bundle add its name twice, and it
    // is then requested twice and counted twice in loadCount.
    for (int32_t i = 0; i < rows->Count(); ++i) state->mainBundles->Add((*rows)[i]->get_AssetBundleName());
    StringList* dependencies = DependenciesOf(MAssetBundle::LoadByNames(state->mainBundles));
    state->waiting = managed::New<System::Collections::Generic::HashSet<System::String*>>();
    for (int32_t i = 0; i < dependencies->Count(); ++i)
        state->waiting->Add(System::String::Concat(Pellings::Constants::prefixAssetBundle(), (*dependencies)[i]));
    state->callback = callback;
    state->progress = progress;
    state->lifeTime = lifeTime;
    // The total and the full waiting set must be in place before the first request, since a
    // callback that ran during the loop below would read both. Otherwise the set could look empty
    // too early and the main bundles would start before their dependencies.
    state->loadCount = state->waiting->Count() + state->mainBundles->Count();
    if (state->waiting->Count() == 0) {
        StartMainLoading(state);
        return;
    }
    for (int32_t i = 0; i < dependencies->Count(); ++i) {
        ResourceManager::CacheAssetBundle(
            OneName((*dependencies)[i]), lifeTime,
            managed::NewDelegate<Pellings::LoadCallback>([state](System::Type*, System::String* path) {
                ++state->count;
                ReportCacheProgress(state);
                // The last dependency to arrive starts the main bundles, whatever order the loads
                // finish in.
                if (state->waiting->Remove(path) && state->waiting->Count() == 0) StartMainLoading(state);
            }));
    }
}

void AssetBundleLoader::DownloadAssetBundleByTag(System::String* tag, System::Action* onSuccess,
                                                 TagProgress* onProgress, System::Action* onFailure) {
    ResourceManagerBridge::Activate();
    // Set up before the download begins, because its reports post to the dispatcher from other
    // threads.
    Pinwale::MainThreadDispatcher::Initialize();
    auto* names = managed::New<StringList>();
    System::Collections::Generic::List<MAssetBundle*>* records = MAssetBundle::LoadByTag(tag);
    // If no record qualifies, the downloader is still called, with an empty list.
    for (int32_t i = 0; records != nullptr && i < records->Count(); ++i)
        if ((*records)[i]->get_Version() > 0) names->Add((*records)[i]->get_AssetBundleName());
    auto* state = managed::New<AssetBundleLoader::TagDownloadState>();
    state->onSuccess = onSuccess;
    state->onProgress = onProgress;
    state->onFailure = onFailure;
    // The downloader reports on transfer threads: every report goes to the main thread, the end once.
    ResourceManager::DownloadAssetBundles(
        names, managed::NewDelegate<Pellings::DownloadProgressFunc>(
                   [state](int64_t, int64_t current, int64_t total, int32_t failedBundles) {
                       // Progress is posted before the end is examined, so the final byte count is
                       // handed over ahead of success or failure. The numbers are captured by
                       // value, as the action runs later on another thread.
                       if (state->onProgress != nullptr) {
                           PostToMain(managed::NewDelegate<System::Action>(
                               [state, current, total] { state->onProgress->Invoke(current, total); }));
                       }
                       // The order of the two tests matters: the flag is touched only once current
                       // has reached total, so an early report cannot use it up. When several
                       // threads report the end, exchange returns false to just one of them.
                       if (current < total || state->ended.exchange(true)) return;
                       // One failed bundle is enough for onFailure, even if the others arrived.
                       System::Action* end = failedBundles != 0 ? state->onFailure : state->onSuccess;
                       if (end != nullptr) PostToMain(end);
                   }));
}

AssetBundleLoader::StringList* AssetBundleLoader::FilterByExistsAssets(StringList* assetPaths) {
    auto* typed = managed::New<StringList>();
    auto* seen = managed::New<System::Collections::Generic::HashSet<System::String*>>();
    for (int32_t i = 0; assetPaths != nullptr && i < assetPaths->Count(); ++i) {
        System::String* path = TypedPath(ResourceManagerBridge::get_GameObjectType(), (*assetPaths)[i]);
        // Inputs that resolve to the same typed path are queried once.
        if (seen->Add(path)) typed->Add(path);
    }
    // Names may come from downloaded data: each is a bound parameter, never text of the query.
    System::Collections::Generic::List<MAssetMap*>* rows = MAssetMap::LoadByNames(typed);
    auto* result = managed::New<StringList>();
    // The result follows the order of the rows returned, not that of the input, so it cannot be
    // matched to assetPaths by index.
    for (int32_t i = 0; rows != nullptr && i < rows->Count(); ++i) {
        System::String* name = (*rows)[i]->get_AssetName();
        const std::u16string_view view = name != nullptr ? name->View() : std::u16string_view();
        // Only the first folder is cut: "Prefabs/chara/hero" becomes "chara/hero". A name without
        // a slash is added as it is, and a null name takes that path too, since its empty view has
        // no slash.
        const size_t slash = view.find(u'/');
        result->Add(slash == std::u16string_view::npos ? name : System::String::NewUtf16(view.substr(slash + 1)));
    }
    return result;
}

MORVA_BIND(AssetBundleLoader::CacheAllState) {
    MORVA_FIELD(mainBundles);
    MORVA_FIELD(waiting);
    MORVA_FIELD(callback);
    MORVA_FIELD(progress);
    MORVA_FIELD(loadCount);
    MORVA_FIELD(count);
    MORVA_FIELD(index);
}

// The atomic ended flag is not listed; the download's report lambda is what uses it.
MORVA_BIND(AssetBundleLoader::TagDownloadState) {
    MORVA_FIELD(onSuccess);
    MORVA_FIELD(onProgress);
    MORVA_FIELD(onFailure);
}

MORVA_BIND(AssetBundleLoader) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // The Params strings repeat the parameter names in declaration order, so a changed signature
    // needs the same change here.
    MORVA_METHOD(GetAssetPath, kStatic).Params("sourceAssetName, resourcesType");
    MORVA_METHOD(LoadGameObject, kStatic).Params("assetName, parent, category, lifeTime");
    MORVA_METHOD(LoadText, kStatic).Params("assetName, category, lifeTime");
    MORVA_METHOD(DownloadAssetBundleByTag, kStatic).Params("tag, onSuccess, onProgress, onFailure");
    MORVA_METHOD(FilterByExistsAssets, kStatic).Params("assetPaths");
    MORVA_METHOD(CacheStart, kStatic);
    MORVA_METHOD(CacheStop, kStatic);
}

}  // namespace Vantor::Common
