#include "ui-toolkit/core/text/LiroTextClasses.h"

#include "platform/managed/Binding.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroTextClassesList = managed::ClassList<>;
static_assert(LiroTextClassesList::kCount == LiroTextClasses::kClassCount,
              "LiroTextClasses.h counts the folder's list");
}  // namespace

void LiroTextClasses::Register(managed::Image* image) { LiroTextClassesList::Register(image); }
