/*
 * Turns lists of bare bundle names into load requests or downloads. Caching asks the database
 * first and sends the remaining names, prefixed, to the manager as one request. Downloading first
 * filters the list against the engine's cache and the file index, then hands what is left to a
 * WebClientDownloader. The functions keep no state of their own; all of it lives in the manager,
 * the caches and the downloader.
 */
#include "game/resources/assetbundle/ResourceManagerExtAssetBundle.h"

#include <string>

#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/core/CacheDownload.h"
#include "game/resources/core/Database.h"
#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManager.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/web/WWW.h"

namespace Pellings::PluginAssetBundle {
namespace {
std::string ExtText(System::String* text) { return text != nullptr ? text->ToUTF8() : std::string(); }

// Requests need the prefix by which the web gatherer recognises its paths, while the database,
// caches and hooks here are asked with the bare name.
System::String* RequestPathOf(System::String* bundle) {
    return System::String::Concat(Constants::prefixAssetBundle(), bundle);
}
}  // namespace

void ResourceManagerExtAssetBundle::CacheAssetBundle(ResourceManagerImpl* rmi, PathList* bundles, LifeTimeEnum lifetime,
                                                     LoadCallback* callback) {
    System::Type* cacheType = managed::TypeOf<AssetBundleCache>();
    auto* paths = managed::New<PathList>();
    for (int32_t i = 0; i < bundles->Count(); ++i) {
        System::String* path = RequestPathOf((*bundles)[i]);
        if (rmi->DB->Contains<AssetBundleCache>((*bundles)[i])) {
            // Runs inside the loop, so cached bundles report before the request for the others is
            // queued.
            if (callback != nullptr) callback->Invoke(cacheType, path);
        } else {
            paths->Add(path);
        }
    }
    rmi->AddLoadRequest(paths, PriorityEnum::Asynchronous, lifetime, cacheType, callback);
}

void ResourceManagerExtAssetBundle::CacheAssetBundle(ResourceManagerImpl* rmi, PathList* bundles, CategoryEnum category,
                                                     LoadCallback* callback) {
    System::Type* cacheType = managed::TypeOf<AssetBundleCache>();
    auto* paths = managed::New<PathList>();
    for (int32_t i = 0; i < bundles->Count(); ++i) {
        System::String* name = (*bundles)[i];
        if (rmi->DB->Contains<AssetBundleCache>(name)) {
            // A cached bundle only reports back: its category is not touched here.
            if (callback != nullptr) callback->Invoke(cacheType, name);
        } else {
            paths->Add(RequestPathOf(name));
        }
    }
    // The caller's callback travels inside the completion, which also receives the category.
    rmi->AddLoadRequest(paths, PriorityEnum::Asynchronous, LifeTimeEnum::OnLevelChange, cacheType,
                        FamilyAssetBundle::CacheAssetBundleCompletion(rmi, category, callback));
}

// A bundle named "ui main" ends in "ui%20main".
System::String* ResourceManagerExtAssetBundle::LocalBundleUri(System::String* bundleName) {
    // As the web gatherer asks the engine's cache: the cache folder's file as a file URI, spaces escaped.
    System::String* uri =
        System::String::New(FileUriText(ExtText(FileSystem::get_FSPath()) + "/" + ExtText(bundleName)));
    return managed::StringOps::Replace(uri, MORVA_LITERAL(" "), MORVA_LITERAL("%20"));
}

PathList* ResourceManagerExtAssetBundle::CleanupDownloadList(ResourceManagerImpl* rmi, PathList* bundles) {
    auto* result = managed::New<PathList>();
    OptionalIntProvider* versionHook = ResourceManager::get_VersionProviderFunc();
    for (int32_t i = 0; i < bundles->Count(); ++i) {
        System::String* name = (*bundles)[i];
        // Without a hook no name has a version, so any non-empty list throws below.
        const managed::Nullable<int32_t> version =
            versionHook != nullptr ? versionHook->Invoke(name) : managed::Nullable<int32_t>();
        if (!version.hasValue) {
            // One unversioned name abandons the whole list; no partial result is returned.
            managed::Throw(managed::New<MorvaEngine::MorvaException>(
                System::String::New("Couldn't get version for " + ExtText(name))));
        }
        if (MorvaEngine::Caching::IsVersionCached(LocalBundleUri(name), version.value)) continue;
        FileSystem* files = rmi->Filesystem;
        // The index must hold exactly the current version: with 7 current, an indexed 6 is listed
        // for download again.
        if (files != nullptr && files->Contains(name) && files->GetVersion(name) == version.value) continue;
        // A name given twice is added twice, and the downloader's constructor then raises
        // ArgumentException.
        result->Add(name);
    }
    return result;
}

void ResourceManagerExtAssetBundle::DownloadAssetBundles(ResourceManagerImpl* rmi, PathList* bundles,
                                                         DownloadProgressCallback* onProgressChange) {
    PathList* missing = CleanupDownloadList(rmi, bundles);
    if (missing->Count() == 0) {
        // Reads as 1 of 1 bytes done with no failures, so a caller waiting for done to reach total
        // finishes.
        if (onProgressChange != nullptr) onProgressChange->Invoke(0, 1, 1, 0);
        return;
    }
    auto* downloader = managed::New<WebClientDownloader>(rmi, missing);
    // Subscribed before the start, because a bundle that cannot start reports progress from within
    // DownloadBundles.
    downloader->add_OnProgressChange(onProgressChange);
    // Returns while transfers still run: at most MaxTransfers start here, and each completion
    // starts the next pending bundle. An error in starting one reaches the caller.
    downloader->DownloadBundles();
}

MORVA_BIND(ResourceManagerExtAssetBundle) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // CacheAssetBundle is overloaded, so each binding spells out its signature to pick one.
    MORVA_OVERLOAD(CacheAssetBundle, (void(ResourceManagerImpl*, PathList*, LifeTimeEnum, LoadCallback*)), kStatic);
    MORVA_OVERLOAD(CacheAssetBundle, (void(ResourceManagerImpl*, PathList*, CategoryEnum, LoadCallback*)), kStatic);
    MORVA_METHOD(CleanupDownloadList, kStatic);
    MORVA_METHOD(DownloadAssetBundles, kStatic);
}

}  // namespace Pellings::PluginAssetBundle
