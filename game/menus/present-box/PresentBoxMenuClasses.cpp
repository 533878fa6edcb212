/*
 * Puts the present-box classes into one compile-time list and hands that list to a managed image
 * in a single Register call.
 */
#include "game/menus/present-box/PresentBoxMenuClasses.h"

#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/menus/present-box/PresentBoxScreen.h"
#include "game/menus/present-box/PresentCell.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::PresentBox;
// In registration order: a base before the classes that derive from it.
using PresentBoxMenuClassesList =
    managed::ClassList<TabViewModel, PresentBoxViewModel, PresentBoxCommand, CellController, UIManager,
                       ContainerController, PresentBoxTabBtn, PresentBoxTabController, PresentBoxView, PresentBoxScene>;
// Adding a class to the list without raising kClassCount, or the other way round, stops the build
// here.
static_assert(PresentBoxMenuClassesList::kCount == PresentBoxMenuClasses::kClassCount,
              "PresentBoxMenuClasses.h counts the folder's list");
}  // namespace

void PresentBoxMenuClasses::Register(managed::Image* image) { PresentBoxMenuClassesList::Register(image); }
}  // namespace Vantor
