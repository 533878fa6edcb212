#include "game/menus/other-menu/OtherMenuMenuClasses.h"

#include "game/menus/other-menu/OtherMenu.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenu;
// In registration order: a base before the classes that derive from it.
using OtherMenuMenuClassesList = managed::ClassList<OtherMenuPopupView, OtherMenuController>;
static_assert(OtherMenuMenuClassesList::kCount == OtherMenuMenuClasses::kClassCount,
              "OtherMenuMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuMenuClasses::Register(managed::Image* image) { OtherMenuMenuClassesList::Register(image); }
}  // namespace Vantor
