#pragma once
// The classes of game/menus/title/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TitleMenuClasses.cpp; kClassCount grows with it (checked there).
struct TitleMenuClasses {
    static constexpr size_t kClassCount = 13;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
