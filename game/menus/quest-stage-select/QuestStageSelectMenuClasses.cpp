#include "game/menus/quest-stage-select/QuestStageSelectMenuClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using QuestStageSelectMenuClassesList = managed::ClassList<>;
static_assert(QuestStageSelectMenuClassesList::kCount == QuestStageSelectMenuClasses::kClassCount,
              "QuestStageSelectMenuClasses.h counts the folder's list");
}  // namespace

void QuestStageSelectMenuClasses::Register(managed::Image* image) { QuestStageSelectMenuClassesList::Register(image); }
}  // namespace Vantor
