// The league ranking screen: its page requests against the loopback game server (the set-up completing after
// the first weekly page, answered or failed; the total page never counted), the rows built from a page (own
// row, ordinals, seats and colours, computer names as keys, the empty group), the tabs and the two buttons.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/User.h"
#include "game/menus/team-battle/Ranking/TeamBattleRanking.h"
#include "game/menus/team-battle/Ranking/TeamBattleRankingView.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace teambattlerankingtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::User;
using Vantor::Model::TeamBattleRankingPlayerInfoModel;
using Vantor::Model::TeamBattleRankingResponse;
using namespace Vantor::Menus::TeamBattle::Ranking;

// Tab-separated rows of a key and two text columns. Both columns hold the same text, so the
// expected strings do not depend on which column is read.
std::string Texts() {
    std::string tsv;
    tsv += "ui_teambattle_ranking_unit\t{rank} place\t{rank} place\n";
    tsv += "ui_teambattle_ranking_out-of-range\tout of range\tout of range\n";
    tsv += "npc_name_1\tComputer One\tComputer One\n";
    return tsv;
}

// The player, id 7, is second in a league that is also the player's own. The two entries let a
// test tell a page that was taken over from one that failed and left the list empty.
const char* kPage = R"({"free_battle_count":3,"point":10,"rank":2,"player_league_id":4,"ranking_league_id":4,)"
                    R"("ranking":[{"player_id":8,"name":"Top","m_character_ids":[],"is_npc":false,"point":1234567,)"
                    R"("rank":1},{"player_id":7,"name":"Me","m_character_ids":[],"point":10,"rank":2}]})";

// Covers the command and the view separately: some tests send real requests to the loopback
// server, others put a parsed page straight into the model that the view listens to.
class TeamBattleRankingTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        AddTextResources({{"Default/I18n/teambattle", Texts()}});
        Vantor::I18n::ClearLocalDictionaries();  // read once per language: drop a copy made before these texts
        // The id 7 is what marks a row as one's own, so the pages in these tests use it for the
        // player's entry.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"name":"Me"})"))));
        model_ = managed::New<TeamBattleRankingViewModel>();
        command_ = managed::New<TeamBattleRankingCommand>(model_);
    }
    void TearDown() override {
        User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }
    GameObject* Child(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        if (parent) go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // The view with a scrolled grid, the button to the player's page and the empty group; the row prefab
    // served under its path.
    TeamBattleRankingView* MakeView() {
        // Every widget of the row gets a child object of its own, so its sprite, colour and text
        // can be read back separately after a page is shown.
        GameObject* prefab = managed::New<GameObject>(S("RankItem"));
        auto* row = prefab->AddComponent<RankingListItem>();
        row->listBaseSprite = Child(prefab, "base")->AddComponent<UISprite>();
        row->rankingSprite = Child(prefab, "seat")->AddComponent<UISprite>();
        row->rankLeftSprite = Child(prefab, "left")->AddComponent<UISprite>();
        row->rankRightSprite = Child(prefab, "right")->AddComponent<UISprite>();
        row->rank = Child(prefab, "rank")->AddComponent<UILabel>();
        row->userNameLabel = Child(prefab, "name")->AddComponent<UILabel>();
        row->winningPointValueLabel = Child(prefab, "point")->AddComponent<UILabel>();
        prefab->SetActive(false);
        // The path must be the one the view loads its rows from. It is served before Initialize,
        // so the template is there by the time a page arrives.
        ServeResource("Default/Prefabs/Menus/TeamBattle/Ranking/RankItem", prefab);
        prefab_ = prefab;

        GameObject* root = managed::New<GameObject>(S("TeamBattleRanking"));
        auto* view = root->AddComponent<TeamBattleRankingView>();
        GameObject* scroll = Child(root, "Scroll");
        view->rankingPanel = scroll->AddComponent<UIPanel>();
        view->rankingScrollView = scroll->AddComponent<UIScrollView>();
        view->rankingGrid = Child(scroll, "Grid")->AddComponent<UIGrid>();
        view->selfRankingButton = Child(root, "ToMe");
        view->emptyObject = Child(root, "Empty");
        // Binding comes last, when the grid, the scroll view, the button and the empty group are
        // all assigned.
        view->Initialize(model_, command_);
        return view;
    }
    // Parses a page without the server, for tests about what is drawn and not about what is sent.
    static TeamBattleRankingResponse* Page(const char* json) {
        return TeamBattleRankingResponse::CreateFromJson(S(json));
    }
    // What the command does with an answered page.
    void Show(TeamBattleRankingResponse* page, bool scrollToMe = false) {
        // The response and the scroll flag are set before the list is edited, so whatever reacts
        // to the list change already finds the league ids and the flag that belong to this page.
        model_->RankingResponse->set_Value(page);
        model_->ScrollToMe = scrollToMe;
        // Clearing and filling happen inside a single Edit, which makes the page one change of the
        // list and not one for every entry.
        model_->CurrentRankingList->Edit(
            managed::NewDelegate<Pinwale::BindableList<TeamBattleRankingPlayerInfoModel*>::ListAction>(
                [page](managed::List<TeamBattleRankingPlayerInfoModel*>* list) {
                    list->Clear();
                    // The null check stands before the length is read, so a page without a ranking
                    // simply leaves the list empty.
                    for (int32_t i = 0; page->RankingList && i < page->RankingList->Length(); ++i)
                        list->Add((*page->RankingList)[i]);
                }));
    }
    RankingListItem* Row(TeamBattleRankingView* view, int32_t i) {
        return view->rankingGrid->get_transform()->GetChild(i)->get_gameObject()->GetComponent<RankingListItem>();
    }
    size_t Requests(const char* path) {
        size_t n = 0;
        for (const auto& r : Server().Requests()) n += r.raw.path == std::string("/") + path;
        return n;
    }

    TeamBattleRankingViewModel* model_ = nullptr;
    TeamBattleRankingCommand* command_ = nullptr;
    managed::Ref<GameObject> prefab_;
};

TEST_F(TeamBattleRankingTest, TheSetUpCompletesAfterTheFirstWeeklyPageAnsweredOrFailed) {
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "failed" : "answered");
        // A new pair for each round: the two entries left by the answered round would otherwise
        // spoil the expected count of 0 in the failed one.
        model_ = managed::New<TeamBattleRankingViewModel>();
        command_ = managed::New<TeamBattleRankingCommand>(model_);
        if (fails)
            Server().Fail("team_battle/weekly_ranking_page", 2001, "error_x");
        else
            Server().Answer("team_battle/weekly_ranking_page", gameapitest::SignedBody(kPage));
        int completed = 0;
        command_->initFinished = managed::NewDelegate<System::Action>([&] { ++completed; });
        // The arguments go out as is_self 1 and league_id 0, which the checks below read from the
        // request. The callback is null, so completion is seen through initFinished.
        command_->RequestWeeklyRankingPage(true, 0, nullptr);
        // The load is counted as soon as the request is made, before any answer. It must be back
        // at 0 at the end even when the server fails, or the set-up would never complete.
        EXPECT_EQ(command_->loadAsyncStack->get_Count(), 1);
        Pump([&] { return completed > 0; });
        // Gives a second completion time to show itself, so that the check for exactly 1 means
        // something.
        Settle();
        ClearPopups();
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(command_->loadAsyncStack->get_Count(), 0);
        // The requests are kept in a local because sent is a reference into them.
        const auto requests = Server().Requests();
        const auto& sent = requests.back();
        EXPECT_EQ(sent.Field("is_self"), "1");
        EXPECT_EQ(sent.Field("league_id"), "0");
        EXPECT_EQ(model_->CurrentRankingList->get_Count(), fails ? 0 : 2);
        // The flag is raised by a page that was asked for around the player and did arrive; a
        // failed one must leave it down.
        EXPECT_EQ(model_->ScrollToMe, !fails);
    }
    // The total page is not counted: it never completes a set-up.
    int completed = 0;
    command_->initFinished = managed::NewDelegate<System::Action>([&] { ++completed; });
    Server().Answer("team_battle/total_ranking_page", gameapitest::SignedBody(kPage));
    bool done = false;
    command_->RequestTotalRankingPage(
        false, managed::NewDelegate<TeamBattleRankingCommand::Finished>([&](bool ok) { done = ok; }));
    // The weekly request had raised this count to 1 at the same point. The total page leaves it at
    // 0, so its answer has nothing to complete.
    EXPECT_EQ(command_->loadAsyncStack->get_Count(), 0);
    // The callback stores its success flag in done, so the wait ends on a good answer and a failed
    // one would not pass unnoticed.
    Pump([&] { return done; });
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Server().Requests().back().Field("is_self"), "0");
    EXPECT_FALSE(model_->ScrollToMe);
}

TEST_F(TeamBattleRankingTest, RowsShowOrdinalsSeatsAndTheOwnRowAndAnEmptyPageShowsTheEmptyGroup) {
    TeamBattleRankingView* view = MakeView();
    Show(Page(R"({"ranking_league_id":4,"player_league_id":4,"ranking":[)"
              R"({"player_id":8,"name":"Top","point":1234567,"rank":1},)"
              R"({"player_id":9,"name":"Second","point":5,"rank":2},)"
              R"({"player_id":10,"name":"npc_name_1","is_npc":true,"point":4,"rank":3},)"
              R"({"player_id":11,"name":"Far","point":1,"rank":0},)"
              R"({"player_id":7,"name":"Me","point":0,"rank":0}]})"));
    ASSERT_EQ(view->rankingGrid->get_transform()->get_childCount(), 5);
    EXPECT_FALSE(view->emptyObject->get_activeSelf());
    // One line for each row, in page order. "Far" and "Me" both have rank 0, but the player's own
    // row reads "out of range" and the other "0 place". The own row is also the one with the base
    // sprite "list_2", while both share the seat and colour used outside the first three places.
    const struct {
        const char *rank, *name, *points, *seat, *base;
        MorvaEngine::Color colour;
    } rows[] = {
        {"1st place", "Top", "1,234,567", "seat_rank_1", "list_1", {1.0f, 202 / 255.0f, 74 / 255.0f, 1}},
        {"2nd place", "Second", "5", "seat_rank_2", "list_1", {175 / 255.0f, 175 / 255.0f, 223 / 255.0f, 1}},
        {"3rd place", "Computer One", "4", "seat_rank_3", "list_1", {168 / 255.0f, 124 / 255.0f, 120 / 255.0f, 1}},
        {"0 place", "Far", "1", "seat_rank_other", "list_1", {125 / 255.0f, 125 / 255.0f, 144 / 255.0f, 1}},
        {"out of range", "Me", "0", "seat_rank_other", "list_2", {125 / 255.0f, 125 / 255.0f, 144 / 255.0f, 1}},
    };
    for (int32_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        RankingListItem* row = Row(view, i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(U(row->rank->get_text()), rows[i].rank);
        EXPECT_EQ(U(row->userNameLabel->get_text()), rows[i].name);
        EXPECT_EQ(U(row->winningPointValueLabel->get_text()), rows[i].points);
        EXPECT_EQ(U(row->rankLeftSprite->get_spriteName()), rows[i].seat);
        EXPECT_EQ(U(row->rankRightSprite->get_spriteName()), rows[i].seat);
        EXPECT_EQ(U(row->listBaseSprite->get_spriteName()), rows[i].base);
        // The colours are fractions of 255, so they are compared as floats with a tolerance. One
        // step of a channel is about 0.0039, far above 0.0001, so a colour that is off by a single
        // step still fails.
        EXPECT_NEAR(row->rankingSprite->get_color().g, rows[i].colour.g, 1e-4f);
        EXPECT_NEAR(row->rankingSprite->get_color().b, rows[i].colour.b, 1e-4f);
        EXPECT_EQ(row->get_IsMe(), i == 4);
    }
    // A tap on a character of one's own row asks for nothing.
    const size_t before = Server().Requests().size();
    Row(view, 4)->ShowEnemyDetail(nullptr);
    // A request would take a few frames to reach the server, so the count is compared after
    // waiting, not right after the tap.
    Settle(5);
    EXPECT_EQ(Server().Requests().size(), before);

    Show(Page(R"({"ranking_league_id":4,"player_league_id":4,"ranking":[]})"));
    // Lets a frame pass so that the rows of the previous page are gone before the children are
    // counted.
    Frame();
    EXPECT_EQ(view->rankingGrid->get_transform()->get_childCount(), 0);
    EXPECT_TRUE(view->emptyObject->get_activeSelf());
}

TEST_F(TeamBattleRankingTest, TabsAndButtonsAskForTheRightPagesAndTheSelfButtonFollowsTheLeague) {
    // Set before the view exists, so the change to false seen further down can be put down to the
    // first page.
    Vantor::Common::PlayerPrefsManager::SetBool(
        S(Vantor::Common::PlayerPrefsManager::PrefsFirstViewTutorialTeamBattleRanking), true);
    TeamBattleRankingView* view = MakeView();
    auto* index = Vantor::Model::TeamBattleIndexResponse::get_Empty();
    index->LeagueId = 4;
    // Gives the view the player's league before any page is shown. The tabs are then judged
    // against league 4.
    command_->RefreshPlayerInfo(index);
    EXPECT_EQ(view->get_CurrentLeagueId(), 4);

    Show(Page(R"({"ranking_league_id":4,"player_league_id":4,"ranking":[]})"));
    EXPECT_TRUE(view->selfRankingButton->get_activeSelf());
    // The default passed is true, so a result of false proves that the preference was stored as
    // off and is not merely missing.
    EXPECT_FALSE(Vantor::Common::PlayerPrefsManager::GetBool(
        S(Vantor::Common::PlayerPrefsManager::PrefsFirstViewTutorialTeamBattleRanking), true))
        << "the first page ever received turns the tutorial's first view off";

    // The tab of the league shown sends nothing; another league's tab asks for its first page.
    Server().Answer("team_battle/weekly_ranking_page", gameapitest::SignedBody(kPage));
    Server().Answer("team_battle/total_ranking_page", gameapitest::SignedBody(kPage));
    // League 4 is already on show, so the tap must be ignored. The wait gives a wrongly sent
    // request time to be counted.
    view->ChangeRankingPage(4);
    Settle(5);
    EXPECT_EQ(Requests("team_battle/weekly_ranking_page"), 0u);
    view->ChangeRankingPage(5);
    Pump([&] { return Requests("team_battle/weekly_ranking_page") == 1; });
    // Another league is opened from its top, as the player has no place in it to scroll to.
    EXPECT_EQ(Server().Requests().back().Field("is_self"), "0");
    EXPECT_EQ(Server().Requests().back().Field("league_id"), "5");
    // The answer to this request must land before the next page is put in by hand. It names league
    // 4 as the ranking league, so arriving late it would overwrite the page for league 5 and bring
    // the self button back.
    Settle();
    Show(Page(R"({"ranking_league_id":5,"player_league_id":4,"ranking":[]})"));
    EXPECT_FALSE(view->selfRankingButton->get_activeSelf()) << "in a foreign league";
    // Back to the player's league: around the player.
    view->ChangeRankingPage(4);
    Pump([&] { return Requests("team_battle/weekly_ranking_page") == 2; });
    EXPECT_EQ(Server().Requests().back().Field("is_self"), "1");
    // The total ranking: the self button always, the buttons ask for the total pages.
    view->ChangeRankingPage(0);
    Pump([&] { return Requests("team_battle/total_ranking_page") == 1; });
    Settle();
    Show(Page(R"({"ranking_league_id":0,"player_league_id":4,"ranking":[]})"));
    EXPECT_TRUE(view->selfRankingButton->get_activeSelf());
    // The button follows the ranking on show: it sends a second total request, this time from the
    // top, and no weekly one.
    view->OnClickRankingMoveToTop();
    Pump([&] { return Requests("team_battle/total_ranking_page") == 2; });
    EXPECT_EQ(Server().Requests().back().Field("is_self"), "0");
    // Lets the last answer arrive while the view and the player still exist, before TearDown takes
    // the player away.
    Settle();
}

}  // namespace
}  // namespace teambattlerankingtest
