#pragma once
// The classes of game/battle/common/ (shared battle rules and characters), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in BattleCommonClasses.cpp; kClassCount grows with it (checked there).
struct BattleCommonClasses {
    static constexpr size_t kClassCount = 119;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
