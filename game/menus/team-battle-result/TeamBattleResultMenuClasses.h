#pragma once
// The classes of game/menus/team-battle-result/ (screens of subsystem 37), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamBattleResultMenuClasses.cpp; kClassCount grows with it (checked there).
struct TeamBattleResultMenuClasses {
    static constexpr size_t kClassCount = 3;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
