#pragma once
// The classes of game/battle/teambattle/AI/ (the team battle's AI), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamBattleAiClasses.cpp; kClassCount grows with it (checked there).
struct TeamBattleAiClasses {
    static constexpr size_t kClassCount = 14;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
