#pragma once
// The classes of game/menus/character-powerup/ (screens of subsystem 35), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in CharacterPowerupMenuClasses.cpp; kClassCount grows with it (checked there).
struct CharacterPowerupMenuClasses {
    static constexpr size_t kClassCount = 39;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
