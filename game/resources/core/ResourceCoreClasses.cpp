#include "game/resources/core/ResourceCoreClasses.h"

#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceCoreClassesList = managed::ClassList<>;
static_assert(ResourceCoreClassesList::kCount == ResourceCoreClasses::kClassCount,
              "ResourceCoreClasses.h counts the folder's list");
}  // namespace

void ResourceCoreClasses::Register(managed::Image* image) { ResourceCoreClassesList::Register(image); }
}  // namespace Pellings
