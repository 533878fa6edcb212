#pragma once
// The classes of game/menus/opening-movie/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in OpeningMovieMenuClasses.cpp; kClassCount grows with it (checked there).
struct OpeningMovieMenuClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
