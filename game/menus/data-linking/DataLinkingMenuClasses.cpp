#include "game/menus/data-linking/DataLinkingMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using DataLinkingMenuClassesList = managed::ClassList<>;
static_assert(DataLinkingMenuClassesList::kCount == DataLinkingMenuClasses::kClassCount,
              "DataLinkingMenuClasses.h counts the folder's list");
}  // namespace

void DataLinkingMenuClasses::Register(managed::Image* image) { DataLinkingMenuClassesList::Register(image); }
}  // namespace Vantor
