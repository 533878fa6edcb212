#pragma once
// The classes of game/menus/world-select/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in WorldSelectMenuClasses.cpp; kClassCount grows with it (checked there).
struct WorldSelectMenuClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
