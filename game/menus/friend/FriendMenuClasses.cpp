#include "game/menus/friend/FriendMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using FriendMenuClassesList = managed::ClassList<>;
static_assert(FriendMenuClassesList::kCount == FriendMenuClasses::kClassCount,
              "FriendMenuClasses.h counts the folder's list");
}  // namespace

void FriendMenuClasses::Register(managed::Image* image) { FriendMenuClassesList::Register(image); }
}  // namespace Vantor
