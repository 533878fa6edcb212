#pragma once
// The classes of ui-toolkit/core/util/ (helpers and the growable list), one family of the UI toolkit's class list.

#include <cstddef>

namespace managed {
class Image;
}

// A class of this folder joins the list in LiroUtilClasses.cpp; kClassCount grows with it (checked there).
struct LiroUtilClasses {
    static constexpr size_t kClassCount = 5;
    static void Register(managed::Image* image);
};
