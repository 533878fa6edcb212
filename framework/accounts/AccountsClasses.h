#pragma once
// The classes of framework/accounts/ (accounts and request signatures), one family of the framework services's class
// list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in AccountsClasses.cpp; kClassCount grows with it (checked there).
struct AccountsClasses {
    static constexpr size_t kClassCount = 13;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
