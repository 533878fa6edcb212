#pragma once
// The facade's operations on whole asset bundles: keeping bundles loaded (by lifetime or by category), the
// names of a list that still need a download, and the bulk download of such a list with progress reports.
// Main thread; each takes the live manager.

#include "game/resources/assetbundle/WebClientDownloader.h"
#include "game/resources/core/ResourceTypes.h"

namespace Pellings {
class ResourceManagerImpl;
}

namespace Pellings::PluginAssetBundle {

class ResourceManagerExtAssetBundle : public System::Object {
    MORVA_CLASS("Pellings.PluginAssetBundle", ResourceManagerExtAssetBundle, System::Object)
  public:
    // A cached bundle calls back at once, the others load in one background request; the callback gets
    // "[AB]" + the bundle name.
    static void CacheAssetBundle(ResourceManagerImpl* rmi, PathList* bundles, LifeTimeEnum lifetime,
                                 LoadCallback* callback);
    // The same with lifetime OnLevelChange; a bundle loaded now takes the category; the callback gets the
    // bare bundle name.
    static void CacheAssetBundle(ResourceManagerImpl* rmi, PathList* bundles, CategoryEnum category,
                                 LoadCallback* callback);
    // The names neither in the engine's download cache nor in the cache index at their current version.
    // MorvaException "Couldn't get version for {0}" for a name without version.
    static PathList* CleanupDownloadList(ResourceManagerImpl* rmi, PathList* bundles);
    // Downloads what CleanupDownloadList leaves; with nothing left, one report of (0, 1, 1, 0).
    static void DownloadAssetBundles(ResourceManagerImpl* rmi, PathList* bundles,
                                     DownloadProgressCallback* onProgressChange);
    // The address under which the engine's download cache records a bundle of the cache folder.
    static System::String* LocalBundleUri(System::String* bundleName);
};

}  // namespace Pellings::PluginAssetBundle
