#pragma once
// The classes of framework/async/ (the async operation library), one family of the framework services's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in AsyncClasses.cpp; kClassCount grows with it (checked there).
struct AsyncClasses {
    static constexpr size_t kClassCount = 22;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
