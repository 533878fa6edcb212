#pragma once
// The classes of game/menus/soulticket-shop/ (screens of subsystem 36), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in SoulticketShopMenuClasses.cpp; kClassCount grows with it (checked there).
struct SoulticketShopMenuClasses {
    static constexpr size_t kClassCount = 6;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
