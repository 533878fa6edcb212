#pragma once
// The classes of game/masterdata/records/ (master records), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in MasterRecordClasses.cpp; kClassCount grows with it (checked there).
struct MasterRecordClasses {
    static constexpr size_t kClassCount = 91;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
