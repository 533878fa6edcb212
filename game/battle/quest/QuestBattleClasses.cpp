#include "game/battle/quest/QuestBattleClasses.h"

#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using QuestBattleClassesList = managed::ClassList<>;
static_assert(QuestBattleClassesList::kCount == QuestBattleClasses::kClassCount,
              "QuestBattleClasses.h counts the folder's list");
}  // namespace

void QuestBattleClasses::Register(managed::Image* image) { QuestBattleClassesList::Register(image); }
}  // namespace Vantor
