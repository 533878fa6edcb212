#pragma once
// The pathfinding kit's classes, one family of the game image's list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pathfinding {
struct PathfindingClasses {
    static constexpr size_t kClassCount = 9;
    static void Register(managed::Image* image);
};
}  // namespace Pathfinding
