#pragma once
// The classes of game/resources/bridge/ (the resource manager's game side), one family of the game's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of this folder joins the list in ResourceBridgeClasses.cpp; kClassCount grows with it (checked there).
struct ResourceBridgeClasses {
    static constexpr size_t kClassCount = 10;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
