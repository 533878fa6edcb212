/*
 * Hands the four classes of the theater-only quest screen to a managed image through one
 * ClassList, which fixes the order in which they are registered.
 */
#include "game/menus/theater-only-quest/TheaterOnlyQuestMenuClasses.h"

#include "game/menus/theater-only-quest/TheaterOnlyQuest.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TheaterOnlyQuestMenuClassesList =
    managed::ClassList<Menus::TheaterOnlyQuest::TheaterOnlyQuestViewModel,
                       Menus::TheaterOnlyQuest::TheaterOnlyQuestCommand, Menus::TheaterOnlyQuest::TheaterOnlyQuestView,
                       Menus::TheaterOnlyQuest::TheaterOnlyQuestScene>;
// Stops the build when a class joins the list without kClassCount being raised, or the reverse.
static_assert(TheaterOnlyQuestMenuClassesList::kCount == TheaterOnlyQuestMenuClasses::kClassCount,
              "TheaterOnlyQuestMenuClasses.h counts the folder's list");
}  // namespace

void TheaterOnlyQuestMenuClasses::Register(managed::Image* image) { TheaterOnlyQuestMenuClassesList::Register(image); }
}  // namespace Vantor
