#pragma once
// The classes of game/menus/intro/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in IntroMenuClasses.cpp; kClassCount grows with it (checked there).
struct IntroMenuClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
