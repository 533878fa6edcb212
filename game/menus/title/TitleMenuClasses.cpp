#include "game/menus/title/TitleMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TitleMenuClassesList = managed::ClassList<>;
static_assert(TitleMenuClassesList::kCount == TitleMenuClasses::kClassCount,
              "TitleMenuClasses.h counts the folder's list");
}  // namespace

void TitleMenuClasses::Register(managed::Image* image) { TitleMenuClassesList::Register(image); }
}  // namespace Vantor
