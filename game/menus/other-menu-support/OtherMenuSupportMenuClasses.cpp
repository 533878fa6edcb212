/*
 * Hands the support popup's enum and classes to the managed image in one call.
 */
#include "game/menus/other-menu-support/OtherMenuSupportMenuClasses.h"

#include "game/menus/other-menu-support/OtherMenuSupport.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenuSupport;
// In registration order: a base before the classes that derive from it.
using OtherMenuSupportMenuClassesList = managed::ClassList<OtherMenuSupportViewMailType, OtherMenuSupportCommand,
                                                           OtherMenuSupportView, OtherMenuSupportController>;
// The list has four entries, the enum among them. Adding or removing one without changing
// kClassCount in the header stops the build here instead of leaving the two out of step.
static_assert(OtherMenuSupportMenuClassesList::kCount == OtherMenuSupportMenuClasses::kClassCount,
              "OtherMenuSupportMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuSupportMenuClasses::Register(managed::Image* image) { OtherMenuSupportMenuClassesList::Register(image); }
}  // namespace Vantor
