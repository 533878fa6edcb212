#pragma once
// The scene layer's classes of game/common/ (scene manager, curtain, popup frames, loading indicator and
// the small managers beside them), one family of the game's class list after the folder's own.

#include <cstddef>

namespace managed {
class Image;
}

namespace Vantor {
// A class of the scene layer joins the list in SceneClasses.cpp; kClassCount grows with it (checked there).
struct SceneClasses {
    static constexpr size_t kClassCount = 15;
    static void Register(managed::Image* image);
};
}  // namespace Vantor
