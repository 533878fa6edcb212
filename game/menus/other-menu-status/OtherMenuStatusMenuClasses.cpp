/*
 * Ties this folder's eight classes into one compile-time list and forwards the caller's image to
 * it, so a single Register call covers the whole status screen.
 */
#include "game/menus/other-menu-status/OtherMenuStatusMenuClasses.h"

#include "game/menus/other-menu-status/OtherMenuStatus.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::OtherMenuStatus;
// In registration order: a base before the classes that derive from it.
using OtherMenuStatusMenuClassesList =
    managed::ClassList<OtherMenuStatusViewStatus, OtherMenuStatusViewModel, OtherMenuStatusCommand, PlayCountItemView,
                       CompleteRateItemView, PlayerProfileView, OtherMenuStatusView, OtherMenuStatusScene>;
// kCount comes from the list itself, so a ninth class added there stops the build until
// kClassCount says 9.
static_assert(OtherMenuStatusMenuClassesList::kCount == OtherMenuStatusMenuClasses::kClassCount,
              "OtherMenuStatusMenuClasses.h counts the folder's list");
}  // namespace

void OtherMenuStatusMenuClasses::Register(managed::Image* image) { OtherMenuStatusMenuClassesList::Register(image); }
}  // namespace Vantor
