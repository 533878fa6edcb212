/*
 * Gathers the result screen's classes in one ClassList and registers them with a managed image in
 * the order listed.
 */
#include "game/menus/team-battle-result/TeamBattleResultMenuClasses.h"

#include "game/menus/team-battle-result/TeamBattleResultView.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
// In registration order: a base before the classes that derive from it.
using TeamBattleResultMenuClassesList = managed::ClassList<Games::TeamBattleResult::BattleScoreDetail,
                                                           Games::TeamBattleResult::TeamBattleResultView::PresentItem,
                                                           Games::TeamBattleResult::TeamBattleResultView>;
static_assert(TeamBattleResultMenuClassesList::kCount == TeamBattleResultMenuClasses::kClassCount,
              "TeamBattleResultMenuClasses.h counts the folder's list");
}  // namespace

// The list type is private to this source file, which leaves this function as the only way in for
// others.
void TeamBattleResultMenuClasses::Register(managed::Image* image) { TeamBattleResultMenuClassesList::Register(image); }
}  // namespace Vantor
