#pragma once
// The classes of game/battle/coop/ (the co-op battle), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in CoopBattleClasses.cpp; kClassCount grows with it (checked there).
struct CoopBattleClasses {
    static constexpr size_t kClassCount = 52;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
