/*
 * Lists the popup's four managed classes and registers them with an image, checking the length of
 * the list at compile time against the published count.
 */
#include "game/menus/other-menu-option/OtherMenuOptionMenuClasses.h"

#include "game/menus/other-menu-option/OtherMenuOption.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenuOption;
// In registration order: a base before the classes that derive from it.
using OtherMenuOptionMenuClassesList = managed::ClassList<OtherMenuOptionViewModel, OtherMenuOptionCommand,
                                                          OtherMenuOptionView, OtherMenuOptionController>;
// A class added to the list without raising kClassCount stops the build here.
static_assert(OtherMenuOptionMenuClassesList::kCount == OtherMenuOptionMenuClasses::kClassCount,
              "OtherMenuOptionMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuOptionMenuClasses::Register(managed::Image* image) { OtherMenuOptionMenuClassesList::Register(image); }
}  // namespace Vantor
