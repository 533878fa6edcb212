#include "ui-toolkit/core/input/LiroInputClasses.h"

#include "platform/managed/Binding.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroInputClassesList = managed::ClassList<>;
static_assert(LiroInputClassesList::kCount == LiroInputClasses::kClassCount,
              "LiroInputClasses.h counts the folder's list");
}  // namespace

void LiroInputClasses::Register(managed::Image* image) { LiroInputClassesList::Register(image); }
