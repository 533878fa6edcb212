#pragma once
// The classes of game/masterdata/store/ (the master database store), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in MasterStoreClasses.cpp; kClassCount grows with it (checked there).
struct MasterStoreClasses {
    static constexpr size_t kClassCount = 10;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
