#include "game/resources/download/ResourceDownloadClasses.h"

#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceDownloadClassesList = managed::ClassList<>;
static_assert(ResourceDownloadClassesList::kCount == ResourceDownloadClasses::kClassCount,
              "ResourceDownloadClasses.h counts the folder's list");
}  // namespace

void ResourceDownloadClasses::Register(managed::Image* image) { ResourceDownloadClassesList::Register(image); }
}  // namespace Pellings
