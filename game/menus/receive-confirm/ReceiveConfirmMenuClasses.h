#pragma once
// The classes of game/menus/receive-confirm/ (screens of subsystem 33), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ReceiveConfirmMenuClasses.cpp; kClassCount grows with it (checked there).
struct ReceiveConfirmMenuClasses {
    static constexpr size_t kClassCount = 4;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
