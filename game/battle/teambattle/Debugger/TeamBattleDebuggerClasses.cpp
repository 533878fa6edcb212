#include "game/battle/teambattle/Debugger/TeamBattleDebuggerClasses.h"

#include "game/battle/teambattle/Debugger/DebugUtility.h"
#include "platform/managed/Binding.h"

namespace Vantor {
namespace {
namespace dbg = Games::TeamBattleCore::Debugger;
// In registration order: a base before the classes that derive from it.
using TeamBattleDebuggerClassesList =
    managed::ClassList<dbg::DebugUtility, dbg::DebugGuiChange, dbg::DebugGuiSwitchPanelVisible, dbg::DebugGuiBridge>;
static_assert(TeamBattleDebuggerClassesList::kCount == TeamBattleDebuggerClasses::kClassCount,
              "TeamBattleDebuggerClasses.h counts the folder's list");
}  // namespace

void TeamBattleDebuggerClasses::Register(managed::Image* image) { TeamBattleDebuggerClassesList::Register(image); }
}  // namespace Vantor
