#include "game/menus/theater-playing/TheaterPlayingMenuClasses.h"

#include "game/menus/theater-playing/TheaterPlayingScene.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TheaterPlayingMenuClassesList = managed::ClassList<Menus::TheaterPlaying::TheaterPlayingScene>;
static_assert(TheaterPlayingMenuClassesList::kCount == TheaterPlayingMenuClasses::kClassCount,
              "TheaterPlayingMenuClasses.h counts the folder's list");
}  // namespace

void TheaterPlayingMenuClasses::Register(managed::Image* image) { TheaterPlayingMenuClassesList::Register(image); }
}  // namespace Vantor
