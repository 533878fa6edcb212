#pragma once
// The classes of game/menus/present-box/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in PresentBoxMenuClasses.cpp; kClassCount grows with it (checked there).
struct PresentBoxMenuClasses {
    static constexpr size_t kClassCount = 10;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
