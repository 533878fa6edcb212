/*
 * Gathers the asset-bundle classes into one compile-time list and registers them with the managed
 * image in a single call. The list is the only thing to edit when a class is added, together with
 * the count in the header, and its order matters because registration follows it.
 */
#include "game/resources/assetbundle/ResourceAssetBundleClasses.h"

#include "game/resources/assetbundle/AssetBundleFamily.h"
#include "game/resources/assetbundle/AssetBundleGatherers.h"
#include "game/resources/assetbundle/GathererAssetBundleWWW.h"
#include "game/resources/assetbundle/ResourceManagerExtAssetBundle.h"
#include "game/resources/assetbundle/WebClientDownloader.h"
#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceAssetBundleClassesList =
    managed::ClassList<PluginAssetBundle::AssetBundleCache, PluginAssetBundle::FamilyAssetBundle,
                       PluginAssetBundle::GathererAssetBundleAsync, PluginAssetBundle::GathererAssetBundleSync,
                       PluginAssetBundle::GathererAssetBundleWWW,
                       PluginAssetBundle::GathererAssetBundleWWW::DownloadState, PluginAssetBundle::DownloadStatus,
                       PluginAssetBundle::DownloadInfo, PluginAssetBundle::DownloadTarget,
                       PluginAssetBundle::WebClientDownloader, PluginAssetBundle::ResourceManagerExtAssetBundle>;
// Adding a twelfth class while kClassCount stays 11 stops the build here.
static_assert(ResourceAssetBundleClassesList::kCount == ResourceAssetBundleClasses::kClassCount,
              "ResourceAssetBundleClasses.h counts the folder's list");
}  // namespace

// The list type stays private to this file, so callers need only the header's count and this
// function.
void ResourceAssetBundleClasses::Register(managed::Image* image) { ResourceAssetBundleClassesList::Register(image); }
}  // namespace Pellings
