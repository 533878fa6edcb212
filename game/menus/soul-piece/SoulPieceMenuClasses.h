#pragma once
// The classes of game/menus/soul-piece/ (screens of subsystem 35), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in SoulPieceMenuClasses.cpp; kClassCount grows with it (checked there).
struct SoulPieceMenuClasses {
    static constexpr size_t kClassCount = 25;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
