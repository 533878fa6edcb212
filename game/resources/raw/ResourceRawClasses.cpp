#include "game/resources/raw/ResourceRawClasses.h"

#include "game/resources/raw/GathererRawImageAsync.h"
#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceRawClassesList =
    managed::ClassList<PluginRaw::GathererRawImageAsync, PluginRaw::GathererRawImageAsync::DownloadState>;
static_assert(ResourceRawClassesList::kCount == ResourceRawClasses::kClassCount,
              "ResourceRawClasses.h counts the folder's list");
}  // namespace

void ResourceRawClasses::Register(managed::Image* image) { ResourceRawClassesList::Register(image); }
}  // namespace Pellings
