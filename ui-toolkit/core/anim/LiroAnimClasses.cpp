#include "ui-toolkit/core/anim/LiroAnimClasses.h"

#include "platform/managed/Binding.h"
#include "ui-toolkit/core/anim/SpringPosition.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroAnimClassesList = managed::ClassList<SpringPositionOnFinished, SpringPanelOnFinished, SpringPosition,
                                               SpringPanel, AnimatedAlpha, AnimatedColor, AnimatedWidget>;
static_assert(LiroAnimClassesList::kCount == LiroAnimClasses::kClassCount,
              "LiroAnimClasses.h counts the folder's list");
}  // namespace

void LiroAnimClasses::Register(managed::Image* image) { LiroAnimClassesList::Register(image); }
