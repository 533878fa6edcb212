#pragma once
// The classes of game/menus/user-policy/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in UserPolicyMenuClasses.cpp; kClassCount grows with it (checked there).
struct UserPolicyMenuClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
