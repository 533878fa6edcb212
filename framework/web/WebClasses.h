#pragma once
// The classes of framework/web/ (the web view), one family of the framework services's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in WebClasses.cpp; kClassCount grows with it (checked there).
struct WebClasses {
    static constexpr size_t kClassCount = 14;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
