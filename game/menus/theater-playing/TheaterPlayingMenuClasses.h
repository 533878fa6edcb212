#pragma once
// The classes of game/menus/theater-playing/ (screens of subsystem 37), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TheaterPlayingMenuClasses.cpp; kClassCount grows with it (checked there).
struct TheaterPlayingMenuClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
