#pragma once
// The classes of game/menus/other-menu-status/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in OtherMenuStatusMenuClasses.cpp; kClassCount grows with it (checked there).
struct OtherMenuStatusMenuClasses {
    static constexpr size_t kClassCount = 8;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
