#pragma once
// The classes of game/menus/mission/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in MissionMenuClasses.cpp; kClassCount grows with it (checked there).
struct MissionMenuClasses {
    static constexpr size_t kClassCount = 7;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
