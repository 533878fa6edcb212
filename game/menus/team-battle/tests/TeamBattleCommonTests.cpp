// The league's shared rules over a master database written by the test: the weekly calendar by the in-game
// clock around the summary period, the next day across a month's end, grade letters, the attack-power image by
// threshold, tactic rows, and a league without its master row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/AppTime.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "platform/managed/String.h"

namespace teambattlecommontest {
namespace {
using gametest::U;
using masterdatatest::MasterGameWorldTest;
using masterdatatest::RecordTable;
using masterdatatest::Thrown;
using Vantor::Common::AppTime;
using Vantor::Menus::TeamBattle::BattleTactics;
using Vantor::Menus::TeamBattle::TeamBattleCommon;
using namespace Vantor::Model::Orvels;
using Row = masterdatatest::RecordRow;

// The three tables the rules read once, with the rows given.
std::vector<SampleData::MasterTable> LeagueTables(std::vector<Row> rules, std::vector<Row> powers = {},
                                                  std::vector<Row> orders = {}) {
    return {RecordTable(MTeamBattle::SELECT_STMT,
                        {"successive_defeats_present_description", "successive_defeats_content1_type",
                         "successive_defeats_content2_type", "successive_defeats_content3_type", "memo"},
                        rules),
            RecordTable(MTeamCombatPowerImage::SELECT_STMT, {"image_path"}, powers),
            RecordTable(MTeamBattleOrder::SELECT_STMT, {"icon", "name", "description", "bonus_type", "memo"}, orders)};
}

std::string Text(const AppTime::DateTimeOffset& t) {
    char text[40];
    const int32_t minutes = int32_t(t.Offset().TotalMinutes());
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %+03d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second(), minutes / 60, minutes % 60);
    return text;
}

class TeamBattleCommonTest : public MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        TeamBattleCommon::ResetForTests();
    }
    void TearDown() override {
        TeamBattleCommon::ResetForTests();
        AppTime::ResetForTests();
        MasterGameWorldTest::TearDown();
    }
    static void SetNow(const char* text) { AppTime::set_ServerTime(AppTime::Parse(System::String::New(text))); }
};

TEST_F(TeamBattleCommonTest, TheWeekTurnsOnMondayBetweenTheBattleEndAndStartHours) {
    WriteMasterDatabase(LeagueTables({{{"id", "1"}, {"battle_end_hour", "4"}, {"battle_start_hour", "12"}}}));
    struct Case {
        const char* now;  // in-game time; 2026-06-01 is a Monday
        bool summary;
        const char* nextSummary;
        const char* nextStart;
    };
    const Case cases[] = {
        {"2026-06-01T03:59:00+09:00", false, "2026-06-08 04:00:00 +09:00", "2026-06-08 12:00:00 +09:00"},
        {"2026-06-01T04:00:00+09:00", true, "2026-06-01 04:00:00 +09:00", "2026-06-01 12:00:00 +09:00"},
        {"2026-06-01T11:59:59+09:00", true, "2026-06-01 04:00:00 +09:00", "2026-06-01 12:00:00 +09:00"},
        {"2026-06-01T12:00:00+09:00", false, "2026-06-08 04:00:00 +09:00", "2026-06-08 12:00:00 +09:00"},
        {"2026-05-31T23:00:00+09:00", false, "2026-06-01 04:00:00 +09:00", "2026-06-01 12:00:00 +09:00"},
        {"2026-06-03T08:00:00+09:00", false, "2026-06-08 04:00:00 +09:00", "2026-06-08 12:00:00 +09:00"},
        // The same instant on the device's UTC clock is still read by the in-game (+9) calendar.
        {"2026-05-31T19:30:00+00:00", true, "2026-06-01 04:00:00 +09:00", "2026-06-01 12:00:00 +09:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        SetNow(c.now);
        EXPECT_EQ(TeamBattleCommon::get_IsSummaryTime(), c.summary);
        EXPECT_EQ(Text(TeamBattleCommon::get_NextSummaryTime()), c.nextSummary);
        EXPECT_EQ(Text(TeamBattleCommon::get_NextBattleStartTime()), c.nextStart);
    }
    ASSERT_NE(TeamBattleCommon::get_BattleInfo(), nullptr);
    EXPECT_EQ(TeamBattleCommon::get_BattleInfo()->get_BattleStartHour(), 12);
}

TEST_F(TeamBattleCommonTest, TheNextDayStartsAtMidnightInTheSameOffset) {
    const AppTime::DateTimeOffset lastSecond(2026, 6, 30, 23, 59, 59, AppTime::InGameTimeOffset());
    EXPECT_EQ(Text(TeamBattleCommon::NextDay(lastSecond)), "2026-07-01 00:00:00 +09:00");
    const AppTime::DateTimeOffset newYearsEve(2026, 12, 31, 0, 0, 0, AppTime::UTCOffset());
    EXPECT_EQ(Text(TeamBattleCommon::NextDay(newYearsEve)), "2027-01-01 00:00:00 +00:00");
}

TEST_F(TeamBattleCommonTest, RanksGradeBAThenSInEachGroupOfThree) {
    const std::vector<std::pair<int32_t, const char*>> cases{{-1, ""}, {0, ""},  {1, "B"}, {2, "A"},
                                                             {3, "S"}, {4, "B"}, {5, "A"}, {6, "S"},
                                                             {7, "B"}, {8, "A"}, {9, "S"}, {10, ""}};
    for (const auto& [rank, grade] : cases) EXPECT_EQ(U(TeamBattleCommon::LeagueRankToRankName(rank)), grade) << rank;
}

TEST_F(TeamBattleCommonTest, PowerImagesTakeTheLastRowAtOrBelowAndTacticsTheirRow) {
    WriteMasterDatabase(
        LeagueTables({},
                     {{{"id", "1"}, {"power", "1000"}, {"image_path", "power_1"}},
                      {{"id", "2"}, {"power", "10000"}, {"image_path", "power_2"}},
                      {{"id", "3"}, {"power", "20000"}, {"image_path", "power_3"}}},
                     {{{"id", "1"}, {"name", "order_attack"}}, {{"id", "2"}, {"name", "order_guard"}}}));
    const std::vector<std::pair<int32_t, const char*>> powers{
        {999, ""}, {1000, "power_1"}, {9999, "power_1"}, {10000, "power_2"}, {25000, "power_3"}};
    for (const auto& [power, image] : powers)
        EXPECT_EQ(U(TeamBattleCommon::GetAttackPowerSpriteName(power)), image) << power;
    ASSERT_NE(TeamBattleCommon::GetBattleOrder(BattleTactics::Guard), nullptr);
    EXPECT_EQ(U(TeamBattleCommon::GetBattleOrder(BattleTactics::Guard)->get_Name()), "order_guard");
    EXPECT_EQ(TeamBattleCommon::GetBattleOrder(BattleTactics::Support), nullptr);
}

TEST_F(TeamBattleCommonTest, WithoutALeagueRowThereIsNoSummaryAndNoCalendar) {
    WriteMasterDatabase(LeagueTables({}));
    SetNow("2026-06-01T05:00:00+09:00");
    EXPECT_EQ(TeamBattleCommon::get_BattleInfo(), nullptr);
    EXPECT_FALSE(TeamBattleCommon::get_IsSummaryTime());
    EXPECT_EQ(Thrown([] { TeamBattleCommon::get_NextSummaryTime(); }).substr(0, 32),
              "System.InvalidOperationException");
}

}  // namespace
}  // namespace teambattlecommontest
