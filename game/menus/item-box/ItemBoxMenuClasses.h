#pragma once
// The classes of game/menus/item-box/ (screens of subsystem 35), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ItemBoxMenuClasses.cpp; kClassCount grows with it (checked there).
struct ItemBoxMenuClasses {
    static constexpr size_t kClassCount = 12;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
