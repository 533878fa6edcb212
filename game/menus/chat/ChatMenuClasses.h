#pragma once
// The classes of game/menus/chat/ (screens of subsystem 38), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ChatMenuClasses.cpp; kClassCount grows with it (checked there).
struct ChatMenuClasses {
    static constexpr size_t kClassCount = 13;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
