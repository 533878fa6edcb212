// The league top screen over a master database the test writes: the zone message, the three bars of the
// zone graph and the marker, the streak texts below, between, at and above the bonus rows, the theaters the
// weekly result plays and the menu header hidden while they play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/masterdata/records/MTeamBattleVictoriesPoint.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/team-battle/Top/TeamBattleTop.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace teambattletoptest {
namespace {
using gametest::S;
using gametest::U;
using masterdatatest::RecordTable;
using Vantor::Model::LeagueRankChangeState;
using Vantor::Model::TeamBattleIndexResponse;
using namespace Vantor::Model::Orvels;
using Vantor::Menus::TeamBattle::Top::TeamBattleTopView;
using Row = masterdatatest::RecordRow;

// Each test fills a small master database with Write, builds its server answer with Index and
// hangs test-made widgets on plain objects, so the view's static helpers and layout methods run
// without the real screen. The expected texts, widths and ids below are worked out from the rows
// in Write, so a changed row changes the expectations with it.
class TeamBattleTopTest : public masterdatatest::MasterGameWorldTest {
  protected:
    // The bonus rows are out of order on purpose, 5 then 3 then 10 wins, so a streak text that
    // relied on row order would fail. The "total" row, 1 win for 99 points, is a decoy: it must
    // not appear as the next bonus at 0 wins. League 2 has an upgrade rate of 0, the case of a
    // league nobody rises from.
    void Write(std::vector<Row> constants = {}) {
        WriteMasterDatabase(
            {RecordTable(MTeamBattleLeague::SELECT_STMT,
                         {"name", "image_path1", "image_path2", "start_date", "end_date", "memo"},
                         {{{"id", "1"}, {"rank", "1"}, {"upgrade_rate", "10"}, {"downgrade_rate", "10"}},
                          {{"id", "2"}, {"rank", "2"}, {"upgrade_rate", "0"}, {"downgrade_rate", "1"}}}),
             RecordTable(MTeamBattleVictoriesPoint::SELECT_STMT, {"victory_type", "memo"},
                         {{{"id", "1"}, {"victory_type", "successive"}, {"victory_count", "5"}, {"add_point", "20"}},
                          {{"id", "2"}, {"victory_type", "successive"}, {"victory_count", "3"}, {"add_point", "10"}},
                          {{"id", "3"}, {"victory_type", "total"}, {"victory_count", "1"}, {"add_point", "99"}},
                          {{"id", "4"}, {"victory_type", "successive"}, {"victory_count", "10"}, {"add_point", "50"}}}),
             RecordTable(MConstant::SELECT_STMT, {"id", "value", "description"}, constants),
             usertest::Dictionary({{"ui_teambattle_league_promotion_zone", "up"},
                                   {"ui_teambattle_league_demotion_zone", "down"},
                                   {"ui_teambattle_league_remain_zone", "stay"},
                                   {"ui_teambattle_bonus_winning_message", "{max} wins: +{value}"},
                                   {"ui_teambattle_bonus_winning_upper", "{max}+ wins: +{value}"},
                                   {"ui_teambattle_playerinfo_successive_value_bonus", " (+{value})"}})});
    }
    // Starts from an empty JSON object and sets just the fields the zone and streak rules need.
    // The weekly result test adds to RankingPresents straight away, so the empty object must still
    // yield a usable list.
    static TeamBattleIndexResponse* Index(int32_t league, int32_t rate, int32_t wins = 0) {
        auto* index = TeamBattleIndexResponse::CreateFromJson(S("{}"));
        index->LeagueId = league;
        index->LeagueRate = rate;
        index->WinningCount = wins;
        return index;
    }
    // The new object is parented first, so the positions the tests read with get_localPosition are
    // relative to the given parent.
    template <class W>
    static W* Widget(MorvaEngine::GameObject* parent, const char* name) {
        auto* child = managed::New<MorvaEngine::GameObject>(S(name));
        child->get_transform()->set_parent(parent->get_transform());
        return child->AddComponent<W>();
    }
};

// A low rate is a good one. In league 1 the limits are 10 and 100 - 10 = 90: a rate of 10 still
// rises, 11 and 90 stay, and 91 falls. In league 2 the rate 0 stays although it equals the upgrade
// rate, so an upgrade rate of 0 means no promotion zone instead of a zone holding just rate 0.
TEST_F(TeamBattleTopTest, TheZoneFollowsTheLeaguesRatesAndTheGraphRoundsEachBarUp) {
    Write();
    const struct {
        int32_t league, rate;
        const char* zone;
    } cases[] = {{1, 10, "up"}, {1, 11, "stay"}, {1, 91, "down"}, {1, 90, "stay"}, {2, 0, "stay"}, {2, 100, "down"}};
    for (const auto& c : cases)
        EXPECT_EQ(U(TeamBattleTopView::GetZoneMessage(Index(c.league, c.rate))), c.zone)
            << c.league << " at " << c.rate;

    auto* go = managed::New<MorvaEngine::GameObject>(S("Top"));
    auto* view = go->AddComponent<TeamBattleTopView>();
    view->graphTable = Widget<UITable>(go, "Graph");
    MorvaEngine::GameObject* table = view->graphTable->get_gameObject();
    view->graphDownSprite = Widget<UISprite>(table, "Down");
    view->graphStaySprite = Widget<UISprite>(table, "Stay");
    view->graphUpSprite = Widget<UISprite>(table, "Up");
    // Labels are children of their bars, so the label positions checked below count from the bar
    // and not from the table.
    view->graphDownLabel = Widget<UILabel>(view->graphDownSprite->get_gameObject(), "Label");
    view->graphStayLabel = Widget<UILabel>(view->graphStaySprite->get_gameObject(), "Label");
    view->graphUpLabel = Widget<UILabel>(view->graphUpSprite->get_gameObject(), "Label");
    // The marker hangs beside the table, not under it, so its position has to take in the table's
    // own offset.
    view->graphCurrentPositionSprite = Widget<UISprite>(go, "Marker");
    view->LayoutGraph(MTeamBattleLeague::LoadFromPK(1));
    // The numbers fit a graph 352 wide: 10 percent is 35.2, rounded up to 36, and the 80 percent
    // between is 281.6, rounded up to 282. Since each bar is rounded by itself, the three add up
    // to 354.
    EXPECT_EQ(view->graphDownSprite->get_width(), 36);
    EXPECT_EQ(view->graphStaySprite->get_width(), 282);
    EXPECT_EQ(view->graphUpSprite->get_width(), 36);
    // The outer labels keep 4 units clear: the lower one is 36 - 4 = 32 wide and starts at 4, the
    // upper one sits at 36 - 4 = 32. The middle label sits at half its bar, 282 / 2 = 141.
    EXPECT_EQ(view->graphDownLabel->get_width(), 32);
    EXPECT_EQ(view->graphDownLabel->get_transform()->get_localPosition().x, 4.0f);
    EXPECT_EQ(view->graphStayLabel->get_transform()->get_localPosition().x, 141.0f);
    EXPECT_EQ(view->graphUpLabel->get_transform()->get_localPosition().x, 32.0f);
    view->LayoutGraph(MTeamBattleLeague::LoadFromPK(2));  // no promotion zone
    // An empty zone has its bar switched off, not merely narrowed, while the 1 percent demotion
    // zone keeps its bar. The same view is laid out twice, so the second call works on widgets
    // that the first has already sized.
    EXPECT_FALSE(view->graphUpSprite->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->graphDownSprite->get_gameObject()->get_activeSelf());
    view->graphTable->get_transform()->set_localPosition(MorvaEngine::Vector3{-176, 0, 0});
    // Rate 30 lies 70 percent along from the left: 352 * 0.7 = 246.4, rounded up to 247, and from
    // the left edge at -176 that gives 71.
    view->LayoutCurrentPosition(30);  // the top of the league at the right end
    EXPECT_EQ(view->graphCurrentPositionSprite->get_transform()->get_localPosition().x, 71.0f);
}

// The caption carries the highest bonus reached, the detail the next one. With 4 wins the 3-win
// row is earned, so the caption is " (+10)", and the 5-win row comes next. From 10 wins on no row
// is left, so the detail switches to the "{max}+" text of the top row, and 99 wins read the same
// as 10.
TEST_F(TeamBattleTopTest, TheStreakTextsNameTheNextBonusAndTheOneEarned) {
    Write();
    const struct {
        int32_t wins;
        const char *caption, *detail;
    } cases[] = {{0, "", "3 wins: +10"},         {2, "", "3 wins: +10"},        {3, " (+10)", "5 wins: +20"},
                 {4, " (+10)", "5 wins: +20"},   {9, " (+20)", "10 wins: +50"}, {10, " (+50)", "10+ wins: +50"},
                 {99, " (+50)", "10+ wins: +50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wins);
        auto* texts = TeamBattleTopView::GetWinningBonusMessage(Index(1, 50, c.wins));
        System::String* caption = nullptr;
        System::String* detail = nullptr;
        texts->TryGetValue(S("caption"), &caption);
        texts->TryGetValue(S("detail"), &detail);
        EXPECT_EQ(U(caption), c.caption);
        EXPECT_EQ(U(detail), c.detail);
    }
}

TEST_F(TeamBattleTopTest, TheWeeklyResultPlaysTheRewardTheaterBeforeTheRankChangesOnce) {
    Write({{{"id", "team_battle.reward_theater_id"}, {"value", "9101"}},
           {{"id", "team_battle.rank_up_theater_id"}, {"value", "9102"}},
           {{"id", "team_battle.rank_stay_theater_id"}, {"value", "9103"}},
           {{"id", "team_battle.rank_down_theater_id"}, {"value", "0"}}});
    // Joins the ids in list order, so one string comparison checks the number of theaters and
    // their order together.
    auto ids = [](TeamBattleIndexResponse* index) {
        std::string out;
        auto* list = TeamBattleTopView::BattleResultTheaterIds(index);
        for (int32_t i = 0; i < list->Count(); ++i) out += (i ? "," : "") + std::to_string((*list)[i]);
        return out;
    };
    // Builds a mid-table answer with the given rank change, one ranking present if asked for, and
    // the flag that tells whether the result was shown before.
    auto result = [](LeagueRankChangeState change, bool presents, bool shown = false) {
        auto* index = TeamBattleTopTest::Index(1, 50);
        index->LeagueRankChange = change;
        index->IsAlreadyShowRankChange = shown;
        if (presents)
            index->RankingPresents->Add(managed::New<TeamBattleIndexResponse::RankingPresent>(S("coin"), 0, 100));
        return index;
    };
    EXPECT_EQ(ids(result(LeagueRankChangeState::Stay, false)), "9103");
    EXPECT_EQ(ids(result(LeagueRankChangeState::Up, true)), "9101,9102");
    EXPECT_EQ(ids(result(LeagueRankChangeState::Down, false)), "") << "a constant of 0 adds nothing";
    // The reward theater depends on the presents alone, so it still plays when the rank change has
    // no theater of its own.
    EXPECT_EQ(ids(result(LeagueRankChangeState::Down, true)), "9101");
    // The shown flag wins over everything else: neither the presents nor the promotion brings a
    // theater back.
    EXPECT_EQ(ids(result(LeagueRankChangeState::Up, true, true)), "") << "already shown";
}

// The header is found by its object's name, which finds only objects switched on: the theater's end must switch on
// the very object it hid. Found again by name, the header stayed hidden on the league top after the result's story.
TEST_F(TeamBattleTopTest, TheHeaderHiddenForTheWeeklyResultComesBackWhenItsTheaterEnds) {
    Write();
    auto* header = managed::New<MorvaEngine::GameObject>(S("MenuHeader"));
    header->AddComponent<Vantor::Menus::Common::MenuHeaderController>();
    auto* theater = managed::New<MorvaEngine::GameObject>(S("Theater"))
                        ->AddComponent<Vantor::Menus::CharacterTheater::CharacterTheaterController>();
    TeamBattleTopView::HideHeaderWhilePlaying(theater);
    EXPECT_FALSE(header->get_activeSelf()) << "hidden while the theater plays";
    // An assert, not an expect, because the next line calls through the pointer and must not run
    // on null.
    ASSERT_NE(theater->OnFinished, nullptr);
    theater->OnFinished->Invoke();
    EXPECT_TRUE(header->get_activeSelf()) << "the same header shown again at the theater's end";
}

TEST_F(TeamBattleTopTest, ATheaterConstantThatIsNoNumberCountsAsNoneWithOneError) {
    // No presents are given and the change is Stay, so the unreadable constant is the one this
    // result depends on.
    Write({{{"id", "team_battle.rank_stay_theater_id"}, {"value", "x9"}}});
    auto* index = Index(1, 50);
    index->LeagueRankChange = LeagueRankChangeState::Stay;
    // The log count is a running total, so it is taken right before the call and compared as a
    // difference. Exactly one more error is allowed, which also catches the same bad constant
    // being reported twice.
    const uint64_t before = GetLogMessageCount(LogType::Error);
    EXPECT_EQ(TeamBattleTopView::BattleResultTheaterIds(index)->Count(), 0);
    EXPECT_EQ(GetLogMessageCount(LogType::Error), before + 1);
}

}  // namespace
}  // namespace teambattletoptest
