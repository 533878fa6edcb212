#pragma once
// The classes of game/common/ (client common), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in CommonClasses.cpp; kClassCount grows with it (checked there).
struct CommonClasses {
    static constexpr size_t kClassCount = 149;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
