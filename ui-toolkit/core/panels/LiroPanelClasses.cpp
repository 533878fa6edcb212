#include "ui-toolkit/core/panels/LiroPanelClasses.h"

#include "platform/managed/Binding.h"

namespace {
// In registration order: a base before the classes that derive from it.
using LiroPanelClassesList = managed::ClassList<>;
static_assert(LiroPanelClassesList::kCount == LiroPanelClasses::kClassCount,
              "LiroPanelClasses.h counts the folder's list");
}  // namespace

void LiroPanelClasses::Register(managed::Image* image) { LiroPanelClassesList::Register(image); }
