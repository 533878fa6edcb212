#pragma once
// The classes of game/menus/friend-invitation/ (screens of subsystem 38), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in FriendInvitationMenuClasses.cpp; kClassCount grows with it (checked there).
struct FriendInvitationMenuClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
