#pragma once
// The classes of framework/sound/ (the sound facade), one family of the framework services's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in SoundClasses.cpp; kClassCount grows with it (checked there).
struct SoundClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
