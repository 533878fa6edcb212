/*
 * Hands the seven classes of the time-buff popup to a managed image through one ClassList, which
 * fixes the order in which they are registered.
 */
#include "game/menus/time-buff-item/TimeBuffItemMenuClasses.h"

#include "game/menus/time-buff-item/TimeBuffItemPopup.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::TimeBuffItem;
using TimeBuffItemMenuClassesList =
    managed::ClassList<TimeBuffPurchaseContext, TimeBuffItemPopupModel, TimeBuffItemPopupViewModel,
                       TimeBuffItemPopupCommand, TimeBuffItemView, TimeBuffItemPopupView, TimeBuffItemPopupScene>;
// Ties the list to the count in the header: changing one without the other does not compile.
static_assert(TimeBuffItemMenuClassesList::kCount == TimeBuffItemMenuClasses::kClassCount,
              "TimeBuffItemMenuClasses.h counts the folder's list");
}  // namespace

void TimeBuffItemMenuClasses::Register(managed::Image* image) { TimeBuffItemMenuClassesList::Register(image); }
}  // namespace Vantor
