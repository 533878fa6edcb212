#pragma once
// The classes of framework/social/ (game services), one family of the framework services's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in SocialClasses.cpp; kClassCount grows with it (checked there).
struct SocialClasses {
    static constexpr size_t kClassCount = 12;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
