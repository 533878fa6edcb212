#include "game/menus/intro/IntroMenuClasses.h"

#include "game/menus/intro/IntroScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using namespace Vantor::Menus::Intro;
using IntroMenuClassesList = managed::ClassList<IntroCommand, IntroScene>;
static_assert(IntroMenuClassesList::kCount == IntroMenuClasses::kClassCount,
              "IntroMenuClasses.h counts the folder's list");
}  // namespace

void IntroMenuClasses::Register(managed::Image* image) { IntroMenuClassesList::Register(image); }
}  // namespace Vantor
