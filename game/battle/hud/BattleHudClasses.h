#pragma once
// The classes of game/battle/hud/ (the battle HUD), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in BattleHudClasses.cpp; kClassCount grows with it (checked there).
struct BattleHudClasses {
    static constexpr size_t kClassCount = 54;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
