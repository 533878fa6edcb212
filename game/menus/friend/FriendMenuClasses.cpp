/*
 * Registers the friend menu's enums and classes with the managed image through a single ordered
 * list, so a new type of this menu has to be added there.
 */
#include "game/menus/friend/FriendMenuClasses.h"

#include "game/menus/friend/FriendCommand.h"
#include "game/menus/friend/FriendListItems.h"
#include "game/menus/friend/FriendView.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Friend;
// In registration order: a base before the classes that derive from it.
using FriendMenuClassesList =
    managed::ClassList<Tab, SortType, FriendViewModel, BaseFriendSort, SortFriend, SortSNS, SortDemand, SortSearch,
                       FriendSortController, FriendView, FriendCommand, FriendListItemView::Status, FriendListItemView,
                       SearchListItemView, FriendScene>;
// The list holds 15 entries, enums included. Adding or removing one without changing kClassCount
// in the header stops the build here.
static_assert(FriendMenuClassesList::kCount == FriendMenuClasses::kClassCount,
              "FriendMenuClasses.h counts the folder's list");
}  // namespace

void FriendMenuClasses::Register(managed::Image* image) { FriendMenuClassesList::Register(image); }
}  // namespace Vantor
