#pragma once
// The classes of game/resources/core/ (the facade, database, pools and core), one family of the resource manager core's
// class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pellings {
// A class of this folder joins the list in ResourceCoreClasses.cpp; kClassCount grows with it (checked there).
struct ResourceCoreClasses {
    static constexpr size_t kClassCount = 51;
    static void Register(managed::Image* image);
};
}  // namespace Pellings
