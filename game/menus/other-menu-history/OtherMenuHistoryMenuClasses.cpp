#include "game/menus/other-menu-history/OtherMenuHistoryMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using OtherMenuHistoryMenuClassesList = managed::ClassList<>;
static_assert(OtherMenuHistoryMenuClassesList::kCount == OtherMenuHistoryMenuClasses::kClassCount,
              "OtherMenuHistoryMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuHistoryMenuClasses::Register(managed::Image* image) { OtherMenuHistoryMenuClassesList::Register(image); }
}  // namespace Vantor
