#pragma once
// The classes of game/battle/teambattle/ (the team battle), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamBattleClasses.cpp; kClassCount grows with it (checked there).
struct TeamBattleClasses {
    static constexpr size_t kClassCount = 19;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
