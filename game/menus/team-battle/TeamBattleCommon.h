#pragma once
// What every league screen shares: the team-battle master row, the tactic rows, the attack-power images, the
// league's weekly calendar in in-game time, the grade letters of league ranks and the summary-period popup.
// The master tables are read once, on first use, and kept for the run. Main
// thread only.
#include <cstdint>

#include "game/menus/team-battle/TeamBattleTypes.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"

namespace System {
class String;
}
namespace Vantor::Model::Orvels {
class MTeamBattle;
class MTeamBattleOrder;
}  // namespace Vantor::Model::Orvels

namespace Vantor::Menus::TeamBattle {

class TeamBattleCommon : public System::Object {
    MORVA_CLASS("Vantor.Menus.TeamBattle", TeamBattleCommon, System::Object)
  public:
    using DateTimeOffset = managed::corlib::DateTimeOffset;

    // The first row of m_team_battle, or none.
    static Model::Orvels::MTeamBattle* get_BattleInfo();
    // The first tactic row whose id is the tactics' number, or none.
    static Model::Orvels::MTeamBattleOrder* GetBattleOrder(BattleTactics order);
    // The image of the last power row at or below `power` (rows in stored order); empty when none is.
    static System::String* GetAttackPowerSpriteName(int32_t power);
    // Midnight at the start of the day after `time`'s day, in its offset.
    static DateTimeOffset NextDay(DateTimeOffset time);
    // Monday from the battle end hour until the battle start hour, by the in-game clock; false without a master row.
    static bool get_IsSummaryTime();
    // The coming Monday (today during the summary period) at the battle end or start hour. Without a master row
    // there is no calendar: InvalidOperationException.
    static DateTimeOffset get_NextSummaryTime();
    static DateTimeOffset get_NextBattleStartTime();
    // B, A, S for ranks 1-3, 4-6 and 7-9 in turn; empty for any other rank.
    static System::String* LeagueRankToRankName(int32_t rank);
    // The summary period's popup; its button goes home.
    static void ShowSummaryModePopup();

    // Tests: the tables are read again on next use.
    static void ResetForTests();
};

}  // namespace Vantor::Menus::TeamBattle
