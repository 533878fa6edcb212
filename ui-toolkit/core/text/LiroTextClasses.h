#pragma once
// The classes of ui-toolkit/core/text/ (fonts, text and localization), one family of the UI toolkit's class list.

#include <cstddef>

namespace managed {
class Image;
}

// A class of this folder joins the list in LiroTextClasses.cpp; kClassCount grows with it (checked there).
struct LiroTextClasses {
    static constexpr size_t kClassCount = 16;
    static void Register(managed::Image* image);
};
