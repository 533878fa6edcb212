#pragma once
// The classes of game/battle/quest/ (the quest battle), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in QuestBattleClasses.cpp; kClassCount grows with it (checked there).
struct QuestBattleClasses {
    static constexpr size_t kClassCount = 111;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
