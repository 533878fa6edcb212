#include "game/resources/raw/ResourceRawClasses.h"

#include "platform/managed/Binding.h"

namespace Pellings {
namespace {
// In registration order: a base before the classes that derive from it.
using ResourceRawClassesList = managed::ClassList<>;
static_assert(ResourceRawClassesList::kCount == ResourceRawClasses::kClassCount,
              "ResourceRawClasses.h counts the folder's list");
}  // namespace

void ResourceRawClasses::Register(managed::Image* image) { ResourceRawClassesList::Register(image); }
}  // namespace Pellings
