#pragma once
// The classes of game/resources/raw/ (raw images), one family of the resource manager core's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pellings {
// A class of this folder joins the list in ResourceRawClasses.cpp; kClassCount grows with it (checked there).
struct ResourceRawClasses {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image);
};
}  // namespace Pellings
