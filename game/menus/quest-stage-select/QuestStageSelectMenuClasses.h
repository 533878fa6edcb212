#pragma once
// The classes of game/menus/quest-stage-select/ (screens of subsystem 34), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in QuestStageSelectMenuClasses.cpp; kClassCount grows with it (checked there).
struct QuestStageSelectMenuClasses {
    static constexpr size_t kClassCount = 45;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
