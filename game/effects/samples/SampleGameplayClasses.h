#pragma once
// The classes of game/effects/samples/ (sample gameplay scripts), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in SampleGameplayClasses.cpp; kClassCount grows with it (checked there).
struct SampleGameplayClasses {
    static constexpr size_t kClassCount = 41;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
