#include "game/resources/assetbundle/ResourceAssetBundleClasses.h"

#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceAssetBundleClassesList = managed::ClassList<>;
static_assert(ResourceAssetBundleClassesList::kCount == ResourceAssetBundleClasses::kClassCount,
              "ResourceAssetBundleClasses.h counts the folder's list");
}  // namespace

void ResourceAssetBundleClasses::Register(managed::Image* image) { ResourceAssetBundleClassesList::Register(image); }
}  // namespace Pellings
