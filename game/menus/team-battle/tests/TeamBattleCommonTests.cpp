// The league's shared rules over a master database written by the test: the weekly calendar by the in-game
// clock around the summary period, the next day across a month's end, grade letters, the attack-power image by
// threshold, tactic rows, and a league without its master row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/User.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-battle/TeamBattleCharacterInfo.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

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
    // The three tables are written together even when a test gives rows for one of them, so a rule
    // that reads another finds an empty table and not a missing one.
    return {RecordTable(MTeamBattle::SELECT_STMT,
                        {"successive_defeats_present_description", "successive_defeats_content1_type",
                         "successive_defeats_content2_type", "successive_defeats_content3_type", "memo"},
                        rules),
            RecordTable(MTeamCombatPowerImage::SELECT_STMT, {"image_path"}, powers),
            RecordTable(MTeamBattleOrder::SELECT_STMT, {"icon", "name", "description", "bonus_type", "memo"}, orders)};
}

// Writes the offset along with the local time, so the same instant in another offset compares as
// different. An offset of 540 minutes gives 540 / 60 = 9 and 540 % 60 = 0, printed as "+09:00".
std::string Text(const AppTime::DateTimeOffset& t) {
    char text[40];
    const int32_t minutes = int32_t(t.Offset().TotalMinutes());
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d %+03d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second(), minutes / 60, minutes % 60);
    return text;
}

class TeamBattleCommonTest : public MasterGameWorldTest {
  protected:
    // The rules keep what they have read in static state. Resetting it before each test makes them
    // read the database that this test writes.
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        TeamBattleCommon::ResetForTests();
    }
    // Drops the rules' state and the clock set by SetNow before the base world goes, so neither
    // reaches the next test.
    void TearDown() override {
        TeamBattleCommon::ResetForTests();
        AppTime::ResetForTests();
        MasterGameWorldTest::TearDown();
    }
    // The text carries its own offset, so a case can give the same instant in in-game time or in
    // UTC.
    static void SetNow(const char* text) { AppTime::set_ServerTime(AppTime::Parse(System::String::New(text))); }
};

TEST_F(TeamBattleCommonTest, TheWeekTurnsOnMondayBetweenTheBattleEndAndStartHours) {
    // End hour 4 and start hour 12 make the summary period run on Monday from 04:00 up to, but not
    // including, 12:00.
    WriteMasterDatabase(LeagueTables({{{"id", "1"}, {"battle_end_hour", "4"}, {"battle_start_hour", "12"}}}));
    struct Case {
        const char* now;  // in-game time; 2026-06-01 is a Monday
        bool summary;
        const char* nextSummary;
        const char* nextStart;
    };
    // Inside the period both dates stay on the current Monday, so at 11:59:59 the "next" summary
    // time is 04:00 of the same day, already past. On a Monday outside the period they are the
    // following Monday's, at 03:59 as well as from 12:00. Sunday the 31st leads to the 1st, and
    // Wednesday the 3rd to the 8th. In the last case 19:30 UTC plus nine hours is 04:30 on Monday,
    // inside the period.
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
        // The getters take no time argument and read the clock, so it has to be set before the
        // three checks of each case.
        SetNow(c.now);
        EXPECT_EQ(TeamBattleCommon::get_IsSummaryTime(), c.summary);
        EXPECT_EQ(Text(TeamBattleCommon::get_NextSummaryTime()), c.nextSummary);
        EXPECT_EQ(Text(TeamBattleCommon::get_NextBattleStartTime()), c.nextStart);
    }
    // Checked for null first, since the line after it reads through the pointer.
    ASSERT_NE(TeamBattleCommon::get_BattleInfo(), nullptr);
    EXPECT_EQ(TeamBattleCommon::get_BattleInfo()->get_BattleStartHour(), 12);
}

TEST_F(TeamBattleCommonTest, TheNextDayStartsAtMidnightInTheSameOffset) {
    // One second before midnight on the last day of June: the result is one second later, with
    // both day and month turned over and the +09:00 offset kept.
    const AppTime::DateTimeOffset lastSecond(2026, 6, 30, 23, 59, 59, AppTime::InGameTimeOffset());
    EXPECT_EQ(Text(TeamBattleCommon::NextDay(lastSecond)), "2026-07-01 00:00:00 +09:00");
    // An input already at midnight still moves a whole day on, here across the year's end, and
    // stays in UTC instead of changing to the in-game offset.
    const AppTime::DateTimeOffset newYearsEve(2026, 12, 31, 0, 0, 0, AppTime::UTCOffset());
    EXPECT_EQ(Text(TeamBattleCommon::NextDay(newYearsEve)), "2027-01-01 00:00:00 +00:00");
}

TEST_F(TeamBattleCommonTest, RanksGradeBAThenSInEachGroupOfThree) {
    // Ranks 1 to 9 have a grade, which repeats every three: for rank 7, (7 - 1) % 3 = 0, the same
    // place as ranks 1 and 4, so "B". The cases -1, 0 and 10 lie just outside and give an empty
    // name.
    const std::vector<std::pair<int32_t, const char*>> cases{{-1, ""}, {0, ""},  {1, "B"}, {2, "A"},
                                                             {3, "S"}, {4, "B"}, {5, "A"}, {6, "S"},
                                                             {7, "B"}, {8, "A"}, {9, "S"}, {10, ""}};
    for (const auto& [rank, grade] : cases) EXPECT_EQ(U(TeamBattleCommon::LeagueRankToRankName(rank)), grade) << rank;
}

TEST_F(TeamBattleCommonTest, PowerImagesTakeTheLastRowAtOrBelowAndTacticsTheirRow) {
    // No league row is needed here: the power images and the tactics come from their own tables.
    // The power rows stand in rising order, each one giving the lowest power for its image.
    WriteMasterDatabase(
        LeagueTables({},
                     {{{"id", "1"}, {"power", "1000"}, {"image_path", "power_1"}},
                      {{"id", "2"}, {"power", "10000"}, {"image_path", "power_2"}},
                      {{"id", "3"}, {"power", "20000"}, {"image_path", "power_3"}}},
                     {{{"id", "1"}, {"name", "order_attack"}}, {{"id", "2"}, {"name", "order_guard"}}}));
    // The threshold itself belongs to the new image: 9999 is still "power_1" and 10000 is
    // "power_2". Below the first row there is no image, so 999 gives an empty name, while 25000 is
    // past the last threshold and keeps the last row's image.
    const std::vector<std::pair<int32_t, const char*>> powers{
        {999, ""}, {1000, "power_1"}, {9999, "power_1"}, {10000, "power_2"}, {25000, "power_3"}};
    for (const auto& [power, image] : powers)
        EXPECT_EQ(U(TeamBattleCommon::GetAttackPowerSpriteName(power)), image) << power;
    // Guard has a row in the table written above. Support has none and comes back as null, so a
    // caller must check before reading the name.
    ASSERT_NE(TeamBattleCommon::GetBattleOrder(BattleTactics::Guard), nullptr);
    EXPECT_EQ(U(TeamBattleCommon::GetBattleOrder(BattleTactics::Guard)->get_Name()), "order_guard");
    EXPECT_EQ(TeamBattleCommon::GetBattleOrder(BattleTactics::Support), nullptr);
}

TEST_F(TeamBattleCommonTest, WithoutALeagueRowThereIsNoSummaryAndNoCalendar) {
    WriteMasterDatabase(LeagueTables({}));
    // Monday 05:00 would fall inside the period if hours 4 and 12 were set, so the false below
    // comes from the absent row and not from the time.
    SetNow("2026-06-01T05:00:00+09:00");
    EXPECT_EQ(TeamBattleCommon::get_BattleInfo(), nullptr);
    EXPECT_FALSE(TeamBattleCommon::get_IsSummaryTime());
    // Asking whether it is summary time is answered with false, but asking for a date raises. The
    // first 32 characters are exactly the exception's type name, so the message after it is not
    // compared.
    EXPECT_EQ(Thrown([] { TeamBattleCommon::get_NextSummaryTime(); }).substr(0, 32),
              "System.InvalidOperationException");
}

// The panel's widgets made in code (the thumbnail left out, as a layout may), over a league, a power table and
// the texts the panel reads.
class TeamBattleCharacterInfoTest : public TeamBattleCommonTest {
  protected:
    using Info = Vantor::Menus::TeamBattle::TeamBattleCharacterInfo;
    // Runs the parent's set-up first, which also resets the rules, then writes one database
    // holding all the tables the panel needs, and last builds the widgets and the player.
    void SetUp() override {
        TeamBattleCommonTest::SetUp();
        // The first power row starts at 0, so 900 already has an image, "power_1", while 12345 and
        // 20000 are past 10000 and take "power_2".
        std::vector<SampleData::MasterTable> tables =
            LeagueTables({}, {{{"id", "1"}, {"power", "0"}, {"image_path", "power_1"}},
                              {{"id", "2"}, {"power", "10000"}, {"image_path", "power_2"}}});
        // The id matches the league_id 3 that the tests' answers carry. The name is a text key,
        // shown as "Gold League", while the two image columns feed the badge and the rank sprite.
        tables.push_back(RecordTable(MTeamBattleLeague::SELECT_STMT,
                                     {"name", "image_path1", "image_path2", "start_date", "end_date", "memo"},
                                     {{{"id", "3"},
                                       {"rank", "3"},
                                       {"name", "league_gold"},
                                       {"image_path1", "badge_gold"},
                                       {"image_path2", "rank_s"}}}));
        // The texts with {value} are patterns: the panel puts the formatted figure, or a dash, in
        // that place.
        tables.push_back(Texts({{"league_gold", "Gold League"},
                                {"npc_kai", "Kai"},
                                {"ui_teambattle_ranking_out-of-range", "Out of range"},
                                {"ui_teambattle_playerinfo_rank_value", "No. {value}"},
                                {"ui_teambattle_playerinfo_score_value", "{value} pt"},
                                {"ui_teambattle_endofbattle_summary_text", "Summary"}}));
        WriteMasterDatabase(tables);
        auto* go = managed::New<MorvaEngine::GameObject>(System::String::New("Info"));
        info_ = go->AddComponent<Info>();
        info_->leagueBadgeSprite = Widget<UISprite>(go, "Badge");
        info_->leagueRankSprite = Widget<UISprite>(go, "RankImage");
        info_->leagueNameLabel = Widget<UILabel>(go, "League");
        info_->userNameLabel = Widget<UILabel>(go, "Name");
        info_->rankLabel = Widget<UILabel>(go, "Rank");
        info_->scoreLabel = Widget<UILabel>(go, "Score");
        info_->attackPowerSprite = Widget<UISprite>(go, "PowerImage");
        info_->attackPowerLabel = Widget<UILabel>(go, "Power");
        // The player's own panel takes its name from this shared player and not from the answer,
        // which carries none.
        Vantor::Common::User::UpdatePlayer(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(System::String::New(R"({"id":1,"name":"Mira"})"))));
    }
    // The player and the teams are static state that outlives the fixture, so both are cleared
    // before the parent's tear-down.
    void TearDown() override {
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Common::User::set_Teams(nullptr);
        TeamBattleCommonTest::TearDown();
    }
    template <class W>
    static W* Widget(MorvaEngine::GameObject* parent, const char* name) {
        auto* child = managed::New<MorvaEngine::GameObject>(System::String::New(name));
        child->get_transform()->set_parent(parent->get_transform());
        return child->AddComponent<W>();
    }
    // Builds the dictionary table. It shares its name with the member below that takes no argument
    // and reads the labels back.
    static SampleData::MasterTable Texts(const std::vector<std::pair<std::string, std::string>>& texts) {
        std::vector<Row> rows;
        for (const auto& [key, text] : texts)
            rows.push_back({{"dictkey", key}, {"content_ja", text}, {"content_en", text}});
        return RecordTable(
            "SELECT dictkey, memo_category, content_ja, memo_ja, content_en, memo_en, builtin_tsv, "
            "memo_used_in_place, memo_max_characters_ja, memo_max_rows_ja, memo_max_characters_en, "
            "memo_max_rows_en FROM m_dictionary",
            {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "memo_used_in_place"}, rows);
    }
    // The player's teams: a main one unless told otherwise.
    static void Teams(bool withMain) {
        // The team has an empty character list instead of none, so code that walks the list has
        // something to walk.
        auto* team = managed::New<Vantor::Model::TeamModel>();
        team->set_IsMain(withMain);
        team->set_Characters(managed::New<Vantor::Model::TeamModel::CharacterList>());
        auto* teams = managed::New<Vantor::Common::User::TeamList>();
        teams->Add(team);
        Vantor::Common::User::set_Teams(teams);
    }
    // Joins league, name, rank, score and power in that fixed order, with a bar before each, and
    // then cuts the first bar off. A label without text counts as empty, so an untouched panel
    // reads "||||": five empty texts and four bars.
    std::string Texts() const {
        std::string all;
        for (UILabel* label : {info_->leagueNameLabel.Get(), info_->userNameLabel.Get(), info_->rankLabel.Get(),
                               info_->scoreLabel.Get(), info_->attackPowerLabel.Get()})
            all += "|" + (label->get_text() != nullptr ? label->get_text()->ToUTF8() : "");
        return all.substr(1);
    }
    // Gives the league badge, the rank image and the power image in that order, separated by
    // spaces.
    std::string Sprites() const {
        return U(info_->leagueBadgeSprite->get_spriteName()) + " " + U(info_->leagueRankSprite->get_spriteName()) +
               " " + U(info_->attackPowerSprite->get_spriteName());
    }
    Info* info_ = nullptr;
};

TEST_F(TeamBattleCharacterInfoTest, ThePlayersPanelShowsTheLeagueSummaryWithItsOutOfRangeForms) {
    // The main team is a precondition of the player's panel: without one, Initialize leaves the
    // labels alone.
    Teams(true);
    info_->Initialize(Vantor::Model::TeamBattleIndexResponse::CreateFromJson(
                          System::String::New(R"({"league_id":3,"rank":0,"point":0,"team_power":12345})")),
                      nullptr);
    // Rank 0 has a text of its own and a score of 0 becomes a bare dash without "pt", while the
    // power gets its thousands separator.
    EXPECT_EQ(Texts(), "Gold League|Mira|Out of range|-|12,345");
    // The index answer's badge is the league's first image with "2" added; the rank image is used
    // as stored.
    EXPECT_EQ(Sprites(), "badge_gold2 rank_s power_2");
    // The same panel is filled a second time, so each figure must replace the earlier form: "Out
    // of range" gives way to "No. 1,234", and 900 falls back to "power_1".
    info_->Initialize(Vantor::Model::TeamBattleIndexResponse::CreateFromJson(
                          System::String::New(R"({"league_id":3,"rank":1234,"point":5678,"team_power":900})")),
                      nullptr);
    EXPECT_EQ(Texts(), "Gold League|Mira|No. 1,234|5,678 pt|900");
    EXPECT_EQ(Sprites(), "badge_gold2 rank_s power_1");
}

TEST_F(TeamBattleCharacterInfoTest, WithoutAMainTeamThePlayersPanelStaysAsItWas) {
    // The team list holds one team, but it is not marked as main, which is a different case from
    // an empty list.
    Teams(false);
    info_->Initialize(Vantor::Model::TeamBattleIndexResponse::CreateFromJson(
                          System::String::New(R"({"league_id":3,"rank":5,"point":5,"team_power":5})")),
                      nullptr);
    // Five labels never written to; even the league name, which does not depend on a team, stays
    // empty.
    EXPECT_EQ(Texts(), "||||");
}

TEST_F(TeamBattleCharacterInfoTest, ARivalsPanelNamesAComputerRivalByItsTextAndDashesWhatItLacks) {
    // The preparation answer supplies just the league here. Its enemy list is empty because the
    // rival is passed to Initialize separately.
    auto* prepare = Vantor::Model::TeamBattlePrepareResponse::CreateFromJson(
        System::String::New(R"({"league_id":3,"team":[],"enemy":[]})"));
    auto* rival = managed::New<Vantor::Model::TeamBattleEnemyInfoModel>();
    rival->PlayerName = System::String::New("npc_kai");
    rival->IsNpc = true;
    rival->Rank = 0;
    rival->Score = 0;
    rival->Power = 20000;
    info_->Initialize(prepare, rival, nullptr);
    // For a rival, rank 0 is a dash and not the "Out of range" text of the player's own panel.
    EXPECT_EQ(Texts(), "Gold League|Kai|-|-|20,000");
    EXPECT_EQ(Sprites(), "badge_gold rank_s power_2") << "the preparation's badge has no suffix";
    // The name stays the same dictionary key and only the flag changes, so the different result
    // must come from IsNpc.
    rival->IsNpc = false;
    rival->PlayerName = System::String::New("npc_kai");
    rival->Rank = 12;
    rival->Score = 3456;
    info_->Initialize(prepare, rival, nullptr);
    // A rival's figures are shown bare: 12 and 3,456, without the "No." and "pt" patterns that the
    // player's own panel uses.
    EXPECT_EQ(Texts(), "Gold League|npc_kai|12|3,456|20,000") << "a player's name is shown as it is";
}

TEST_F(TeamBattleCharacterInfoTest, TheSummaryLookDashesTheFiguresAndHidesTheImages) {
    // Called on a panel that was never initialized, so it must not rely on an answer. It leaves
    // the name label alone, hence the empty second field in the text below.
    info_->SetSummaryMode();
    EXPECT_EQ(Texts(), "Summary||No. -|- pt|-");
    // The images are hidden by alpha and not by switching their objects off, so showing them again
    // means restoring the alpha.
    for (UISprite* sprite :
         {info_->leagueBadgeSprite.Get(), info_->leagueRankSprite.Get(), info_->attackPowerSprite.Get()})
        EXPECT_EQ(sprite->get_alpha(), 0.0f);
    // Colour channels run from 0 to 1, so the league label's yellow of 255, 235, 4 is compared as
    // fractions of 255.
    const MorvaEngine::Color yellow = info_->leagueNameLabel->get_color();
    EXPECT_FLOAT_EQ(yellow.r, 1.0f);
    EXPECT_FLOAT_EQ(yellow.g, 235.0f / 255.0f);
    EXPECT_FLOAT_EQ(yellow.b, 4.0f / 255.0f);
}

}  // namespace
}  // namespace teambattlecommontest
