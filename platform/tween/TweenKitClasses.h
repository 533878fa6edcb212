#pragma once
// The tween library's classes, one family of the game image's list.

#include <cstddef>

namespace managed {
class Image;
}

namespace TweenKit {
struct TweenKitClasses {
    static constexpr size_t kClassCount = 4;
    static void Register(managed::Image* image);
};
}  // namespace TweenKit
