#pragma once
// The classes of framework/billing/ (in-app billing), one family of the framework services's class list.

#include <cstddef>

namespace managed {
class Image;
}

namespace Pinwale {
// A class of this folder joins the list in BillingClasses.cpp; kClassCount grows with it (checked there).
struct BillingClasses {
    static constexpr size_t kClassCount = 35;
    static void Register(managed::Image* image);
};
}  // namespace Pinwale
