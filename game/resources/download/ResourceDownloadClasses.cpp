/*
 * Names the folder's managed types in one list and registers them with an image through a single
 * call.
 */
#include "game/resources/download/ResourceDownloadClasses.h"

#include "game/resources/download/PreDownloader.h"
#include "game/resources/download/WebClientExt.h"
#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceDownloadClassesList =
    managed::ClassList<WebClientExt::ErrorHandlingMode, WebClientExt::FileDownloadState, WebClientExt::WebClient,
                       WebClientExt::FileDownloadItem, WebClientExt::FileDownloadStateObject, WebClientExt::FailedLog,
                       WebClientExt::FileDownloader, PluginVantor::IPreDownloadAsset, PluginVantor::PreDownloadItem,
                       PluginVantor::PreDownloader, PluginVantor::ResourceManagerExtVantor>;
// Adding a twelfth type without raising kClassCount from 11 stops the build here.
static_assert(ResourceDownloadClassesList::kCount == ResourceDownloadClasses::kClassCount,
              "ResourceDownloadClasses.h counts the folder's list");
}  // namespace

// The list type stays in this file's unnamed namespace, so users of the header need none of the
// download headers.
void ResourceDownloadClasses::Register(managed::Image* image) { ResourceDownloadClassesList::Register(image); }
}  // namespace Pellings
