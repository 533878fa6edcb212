#include "ui-toolkit/interaction/LiroInteractionClasses.h"

#include "platform/managed/Binding.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroInteractionClassesList = managed::ClassList<>;
static_assert(LiroInteractionClassesList::kCount == LiroInteractionClasses::kClassCount,
              "LiroInteractionClasses.h counts the folder's list");
}  // namespace

void LiroInteractionClasses::Register(managed::Image* image) { LiroInteractionClassesList::Register(image); }
