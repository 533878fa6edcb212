#pragma once
// The classes of game/battle/result/ (the battle result), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in BattleResultClasses.cpp; kClassCount grows with it (checked there).
struct BattleResultClasses {
    static constexpr size_t kClassCount = 26;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
