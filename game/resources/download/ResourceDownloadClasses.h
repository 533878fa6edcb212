#pragma once
// The classes of game/resources/download/ (downloads and pre-downloads), one family of the resource manager core's
// class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pellings {
// A class of this folder joins the list in ResourceDownloadClasses.cpp; kClassCount grows with it (checked there).
struct ResourceDownloadClasses {
    static constexpr size_t kClassCount = 11;
    static void Register(managed::Image* image);
};
}  // namespace Pellings
