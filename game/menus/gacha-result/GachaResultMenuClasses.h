#pragma once
// The classes of game/menus/gacha-result/ (screens of subsystem 36), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in GachaResultMenuClasses.cpp; kClassCount grows with it (checked there).
struct GachaResultMenuClasses {
    static constexpr size_t kClassCount = 5;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
