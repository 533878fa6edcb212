#include "game/menus/mission/MissionMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using MissionMenuClassesList = managed::ClassList<>;
static_assert(MissionMenuClassesList::kCount == MissionMenuClasses::kClassCount,
              "MissionMenuClasses.h counts the folder's list");
}  // namespace

void MissionMenuClasses::Register(managed::Image* image) { MissionMenuClassesList::Register(image); }
}  // namespace Vantor
