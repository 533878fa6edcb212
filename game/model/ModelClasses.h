#pragma once
// The classes of game/model/ (game models), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ModelClasses.cpp; kClassCount grows with it (checked there).
struct ModelClasses {
    static constexpr size_t kClassCount = 181;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
