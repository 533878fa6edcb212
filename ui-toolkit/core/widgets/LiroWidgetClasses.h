#pragma once
// The classes of ui-toolkit/core/widgets/ (widgets), one family of the UI toolkit's class list.

#include <cstddef>

namespace managed {
class Image;
}

// A class of this folder joins the list in LiroWidgetClasses.cpp; kClassCount grows with it (checked there).
struct LiroWidgetClasses {
    static constexpr size_t kClassCount = 29;
    static void Register(managed::Image* image);
};
