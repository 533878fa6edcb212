#include "game/menus/present-box/PresentBoxMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using PresentBoxMenuClassesList = managed::ClassList<>;
static_assert(PresentBoxMenuClassesList::kCount == PresentBoxMenuClasses::kClassCount,
              "PresentBoxMenuClasses.h counts the folder's list");
}  // namespace

void PresentBoxMenuClasses::Register(managed::Image* image) { PresentBoxMenuClassesList::Register(image); }
}  // namespace Vantor
