#include "game/menus/intro/IntroMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using IntroMenuClassesList = managed::ClassList<>;
static_assert(IntroMenuClassesList::kCount == IntroMenuClasses::kClassCount,
              "IntroMenuClasses.h counts the folder's list");
}  // namespace

void IntroMenuClasses::Register(managed::Image* image) { IntroMenuClassesList::Register(image); }
}  // namespace Vantor
