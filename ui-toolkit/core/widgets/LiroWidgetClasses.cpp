#include "ui-toolkit/core/widgets/LiroWidgetClasses.h"

#include "platform/managed/Binding.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroWidgetClassesList = managed::ClassList<>;
static_assert(LiroWidgetClassesList::kCount == LiroWidgetClasses::kClassCount,
              "LiroWidgetClasses.h counts the folder's list");
}  // namespace

void LiroWidgetClasses::Register(managed::Image* image) { LiroWidgetClassesList::Register(image); }
