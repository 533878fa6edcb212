#include "game/menus/time-buff-item/TimeBuffItemMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TimeBuffItemMenuClassesList = managed::ClassList<>;
static_assert(TimeBuffItemMenuClassesList::kCount == TimeBuffItemMenuClasses::kClassCount,
              "TimeBuffItemMenuClasses.h counts the folder's list");
}  // namespace

void TimeBuffItemMenuClasses::Register(managed::Image* image) { TimeBuffItemMenuClassesList::Register(image); }
}  // namespace Vantor
