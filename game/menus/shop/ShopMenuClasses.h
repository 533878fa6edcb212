#pragma once
// The classes of game/menus/shop/ (screens of subsystem 36), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ShopMenuClasses.cpp; kClassCount grows with it (checked there).
struct ShopMenuClasses {
    static constexpr size_t kClassCount = 18;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
