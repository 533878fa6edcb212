#pragma once
// The classes of the web view popup and its page bridge, the menu character model, the battle and menu
// constants, the debug tools and the battle-mode sample screen: one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of these folders joins the list in CommonToolsClasses.cpp; kClassCount grows with it (checked there).
struct CommonToolsClasses {
    static constexpr size_t kClassCount = 29;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
