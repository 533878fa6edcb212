#pragma once
// The classes of ui-toolkit/core/panels/ (panels, draw calls, the root and the screen-anchoring components), one family
// of the UI toolkit's class list.

#include <cstddef>

namespace managed {
class Image;
}

// A class of this folder joins the list in LiroPanelClasses.cpp; kClassCount grows with it (checked there).
struct LiroPanelClasses {
    static constexpr size_t kClassCount = 16;
    static void Register(managed::Image* image);
};
