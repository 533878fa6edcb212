/*
 * Gathers the folder's managed classes in one compile-time list and registers them with an image
 * in a single call. The list's order is the registration order, so a new class must come after its
 * base.
 */
#include "game/resources/bridge/ResourceBridgeClasses.h"

#include "game/resources/bridge/AssetBundleLoader.h"
#include "game/resources/bridge/CharacterListPurchase.h"
#include "game/resources/bridge/Downloader.h"
#include "game/resources/bridge/ResourceManagerBridge.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceBridgeClassesList =
    managed::ClassList<Common::ResourceManagerBridge, Common::ResourceManagerBridge::BundleDecryptingProcess,
                       Common::ResourceManagerBridge::TextureDecryptingProcess, Common::AssetBundleLoader,
                       Common::AssetBundleLoader::CacheAllState, Common::AssetBundleLoader::TagDownloadState,
                       Pellings::PluginVantor::AssetBundlePreDownloadAsset,
                       Pellings::PluginVantor::RawImagePreDownloadAsset, Common::Downloader,
                       Common::Extend::CharacterListPurchase>;
// Adding or removing a class without changing kClassCount in the header stops the build here, so
// the header's number cannot drift from the list.
static_assert(ResourceBridgeClassesList::kCount == ResourceBridgeClasses::kClassCount,
              "ResourceBridgeClasses.h counts the folder's list");
}  // namespace

void ResourceBridgeClasses::Register(managed::Image* image) { ResourceBridgeClassesList::Register(image); }
}  // namespace Vantor
