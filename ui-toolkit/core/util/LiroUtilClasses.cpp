#include "ui-toolkit/core/util/LiroUtilClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/util/LiroMath.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/RealTime.h"

namespace liro::detail {
void RegisterBetterListDefinitions(managed::Image* image);
}

// The generic definitions "BetterList`1" and "BetterList`1/CompareFunc".
struct BetterListDefinitions {
    static constexpr size_t kClassCount = 2;
    static void Register(managed::Image* image) { liro::detail::RegisterBetterListDefinitions(image); }
};

namespace {
// In registration order: a base before the classes that derive from it.
using LiroUtilClassesList = managed::ClassList<BetterListDefinitions, RealTime, LiroMath, LiroTools>;
static_assert(LiroUtilClassesList::kCount == LiroUtilClasses::kClassCount,
              "LiroUtilClasses.h counts the folder's list");
}  // namespace

void LiroUtilClasses::Register(managed::Image* image) { LiroUtilClassesList::Register(image); }
