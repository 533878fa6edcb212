#pragma once
// The classes of game/effects/post-effects/ (post effects), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in PostEffectClasses.cpp; kClassCount grows with it (checked there).
struct PostEffectClasses {
    static constexpr size_t kClassCount = 57;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
