#pragma once
// The rooms kit's classes, one family of the game image's list.

#include <cstddef>

namespace managed {
class Image;
}

struct PhotonKitClasses {
    static constexpr size_t kClassCount = 25;
    static void Register(managed::Image* image);
};
