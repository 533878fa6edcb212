#pragma once
// The classes of game/menus/loading-tips/ (screens of subsystem 34), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in LoadingTipsMenuClasses.cpp; kClassCount grows with it (checked there).
struct LoadingTipsMenuClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
