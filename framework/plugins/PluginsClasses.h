#pragma once
// The classes of framework/plugins/ (the native plug-ins' managed sides), one family of the framework services's class
// list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in PluginsClasses.cpp; kClassCount grows with it (checked there).
struct PluginsClasses {
    static constexpr size_t kClassCount = 21;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
