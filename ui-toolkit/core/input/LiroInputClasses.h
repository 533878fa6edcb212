#pragma once
// The classes of ui-toolkit/core/input/ (the UI camera and event listeners), one family of the UI toolkit's class list.

#include <cstddef>

namespace managed {
class Image;
}

// A class of this folder joins the list in LiroInputClasses.cpp; kClassCount grows with it (checked there).
struct LiroInputClasses {
    static constexpr size_t kClassCount = 25;
    static void Register(managed::Image* image);
};
