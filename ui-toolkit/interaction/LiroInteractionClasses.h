#pragma once
// The classes of ui-toolkit/interaction/ (the interaction components), one family of the UI toolkit's class list.

#include <cstddef>

namespace managed {
class Image;
}

// A class of this folder joins the list in LiroInteractionClasses.cpp; kClassCount grows with it (checked there).
struct LiroInteractionClasses {
    static constexpr size_t kClassCount = 83;
    static void Register(managed::Image* image);
};
