#include "game/menus/mission/MissionMenuClasses.h"

#include "game/menus/mission/MissionCommand.h"
#include "game/menus/mission/MissionScreen.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
using namespace Vantor::Menus::Mission;
// In registration order: a base before the classes that derive from it.
using MissionMenuClassesList = managed::ClassList<MissionCommand::MissionType, MissionViewModel, MissionCommand,
                                                  MissionView::MissionType, MissionItemView, MissionView, MissionScene>;
static_assert(MissionMenuClassesList::kCount == MissionMenuClasses::kClassCount,
              "MissionMenuClasses.h counts the folder's list");
}  // namespace

void MissionMenuClasses::Register(managed::Image* image) { MissionMenuClassesList::Register(image); }
}  // namespace Vantor
