#include "ui-toolkit/core/util/LiroUtilClasses.h"

#include "platform/managed/Binding.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroUtilClassesList = managed::ClassList<>;
static_assert(LiroUtilClassesList::kCount == LiroUtilClasses::kClassCount,
              "LiroUtilClasses.h counts the folder's list");
}  // namespace

void LiroUtilClasses::Register(managed::Image* image) { LiroUtilClassesList::Register(image); }
