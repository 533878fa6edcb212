/*
 * Lists this folder's managed classes and enums in one type list and registers them with the given
 * image in a single call. The list's length is compared with kClassCount at compile time, so
 * changing one without the other stops the build.
 */
#include "game/common/menus/MenuCommonClasses.h"

#include "game/common/menus/MenuBgController.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Common;
// In registration order: a base before the classes that derive from it.
using MenuCommonClassesList =
    managed::ClassList<MenuHeaderLayoutMode, MenuHeaderController, MenuHeaderManager, Command::MenuHeaderCommand,
                       MenuBgType, MenuBgController, MenuBgManager>;
static_assert(MenuCommonClassesList::kCount == MenuCommonClasses::kClassCount,
              "MenuCommonClasses.h counts the folder's list");
}  // namespace

void MenuCommonClasses::Register(managed::Image* image) { MenuCommonClassesList::Register(image); }
}  // namespace Vantor
