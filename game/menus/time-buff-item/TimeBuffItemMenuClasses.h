#pragma once
// The classes of game/menus/time-buff-item/ (screens of subsystem 37), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TimeBuffItemMenuClasses.cpp; kClassCount grows with it (checked there).
struct TimeBuffItemMenuClasses {
    static constexpr size_t kClassCount = 7;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
