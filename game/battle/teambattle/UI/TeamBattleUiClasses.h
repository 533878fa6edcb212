#pragma once
// The classes of game/battle/teambattle/UI/ (the team battle's HUD), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamBattleUiClasses.cpp; kClassCount grows with it (checked there).
struct TeamBattleUiClasses {
    static constexpr size_t kClassCount = 25;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
