#include "game/menus/other-menu-book/OtherMenuBookMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using OtherMenuBookMenuClassesList = managed::ClassList<>;
static_assert(OtherMenuBookMenuClassesList::kCount == OtherMenuBookMenuClasses::kClassCount,
              "OtherMenuBookMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuBookMenuClasses::Register(managed::Image* image) { OtherMenuBookMenuClassesList::Register(image); }
}  // namespace Vantor
