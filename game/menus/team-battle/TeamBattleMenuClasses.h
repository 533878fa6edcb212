#pragma once
// The classes of game/menus/team-battle/ (screens of subsystem 37), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamBattleMenuClasses.cpp; kClassCount grows with it (checked there).
struct TeamBattleMenuClasses {
    static constexpr size_t kClassCount = 22;
    static void Register(managed::Image* image);
};
// The league's enumerations (TeamBattleTypes.h), registered before the records that read them.
struct TeamBattleTypeClasses {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
