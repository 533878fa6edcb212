#pragma once
// The classes of game/effects/image-effects/ (camera image effects), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ImageEffectClasses.cpp; kClassCount grows with it (checked there).
struct ImageEffectClasses {
    static constexpr size_t kClassCount = 14;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
