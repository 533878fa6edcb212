#pragma once
// The classes of game/battle/managers/ (battle managers), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in BattleManagerClasses.cpp; kClassCount grows with it (checked there).
struct BattleManagerClasses {
    static constexpr size_t kClassCount = 20;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
