#pragma once
// The classes of game/menus/data-linking/ (screens of subsystem 38), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in DataLinkingMenuClasses.cpp; kClassCount grows with it (checked there).
struct DataLinkingMenuClasses {
    static constexpr size_t kClassCount = 16;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
