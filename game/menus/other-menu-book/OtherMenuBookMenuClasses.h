#pragma once
// The classes of game/menus/other-menu-book/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in OtherMenuBookMenuClasses.cpp; kClassCount grows with it (checked there).
struct OtherMenuBookMenuClasses {
    static constexpr size_t kClassCount = 6;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
