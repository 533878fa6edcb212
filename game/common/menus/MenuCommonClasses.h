#pragma once
// The classes of game/common/menus/ (the menus' shared header and background), one family of the game's
// class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in MenuCommonClasses.cpp; kClassCount grows with it (checked there).
struct MenuCommonClasses {
    static constexpr size_t kClassCount = 7;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
