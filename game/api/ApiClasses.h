#pragma once
// The classes of game/api/ (server requests), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ApiClasses.cpp; kClassCount grows with it (checked there).
struct ApiClasses {
    static constexpr size_t kClassCount = 40;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
