#pragma once
// The classes of game/battle/teambattle/Debugger/ (the team battle's debug bridge), one family of the game's
// class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in TeamBattleDebuggerClasses.cpp; kClassCount grows with it (checked
// there).
struct TeamBattleDebuggerClasses {
    static constexpr size_t kClassCount = 4;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
