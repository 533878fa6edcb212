#pragma once
// The classes of game/menus/team-edit/ (screens of subsystem 37), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamEditMenuClasses.cpp; kClassCount grows with it (checked there).
struct TeamEditMenuClasses {
    static constexpr size_t kClassCount = 11;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
