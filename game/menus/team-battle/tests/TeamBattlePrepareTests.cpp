// The league preparation's command against the loopback game server: the preparation answer into the view
// model (and the set-up's completion after a failure too), the play request with the tab's team as main,
// every team's tactics once per slot and no buff items, the answer stored as "play_info" exactly as received,
// and the move to the battle only after that. The league's buff rows over a master database of its own.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/TeamBattleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/User.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/team-battle/Prepare/EnemyListItem.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepare.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"

namespace apitest {
namespace {
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Common::Api::TeamBattleApi;
using Vantor::Menus::TeamBattle::Prepare::TeamBattlePrepareCommand;
using Vantor::Menus::TeamBattle::Prepare::TeamBattlePrepareViewModel;
using Vantor::Model::TeamModel;

// At most one team is marked, the one whose id equals main. An id that is not in the list, such as
// 0, gives a list with no main team.
User::TeamList* Teams(std::initializer_list<int32_t> ids, int32_t main) {
    auto* teams = managed::New<User::TeamList>();
    for (int32_t id : ids) {
        auto* team = managed::New<TeamModel>();
        team->set_Id(id);
        team->set_IsMain(id == main);
        teams->Add(team);
    }
    return teams;
}

class TeamBattlePrepareTest : public ApiWorldTest {
  protected:
    // The team size is fixed at 3 because this world has no master data to read it from, and the
    // play request writes one tactic per slot. The view model is made first since the command
    // works on it.
    void SetUp() override {
        ApiWorldTest::SetUp();
        TeamBattleApi::SetTeamCharacterMaxForTests(3);
        model = managed::New<TeamBattlePrepareViewModel>();
        command = managed::New<TeamBattlePrepareCommand>(model);
    }
    // Size 0 takes the test's override away again. Teams, player and the scene's parameters are
    // static, so a stored "play_info" would otherwise be found by the next test.
    void TearDown() override {
        TeamBattleApi::SetTeamCharacterMaxForTests(0);
        User::set_Teams(nullptr);
        User::set_Player(nullptr);
        SceneManager::get_Instance()->GetParameter(Scenes::TeamBattleCore)->RemoveAll();
        ApiWorldTest::TearDown();
    }
    // Queues an answer with tactic 1 in all slots of team 10 and tactic 3 in those of team 11,
    // then pumps until the callback has run. The flag is a local captured by reference, so the
    // function must not return before that.
    void Prepare() {
        Server().Answer("team_battle/prepare_battle",
                        gameapitest::SignedBody(R"({"free_battle_count":3,"league_id":2,"team":[)"
                                                R"({"id":10,"battle_order":{"1":1,"2":1,"3":1}},)"
                                                R"({"id":11,"battle_order":{"1":3,"2":3,"3":3}}],)"
                                                R"("enemy":[{"player_id":9001,"point_rate":1.5}]})"));
        bool finished = false;
        command->GetPrepare(managed::NewDelegate<System::Action>([&finished] { finished = true; }));
        Pump([&] { return finished; });
    }
    // Later play requests overwrite earlier ones, so the last one that has the field wins; one
    // without it is skipped and leaves the earlier value. "<absent>" tells a field that was never
    // sent from one sent empty.
    std::string Sent(const std::string& field) {
        std::string value = "<absent>";
        for (const gameapitest::GameRequest& request : Server().Requests())
            if (request.raw.path == "/team_battle/play" && request.HasField(field)) value = request.Field(field);
        return value;
    }

    TeamBattlePrepareViewModel* model = nullptr;
    TeamBattlePrepareCommand* command = nullptr;
};

TEST_F(TeamBattlePrepareTest, APreparationFailureStillFinishesTheSetUpWithoutAnAnswer) {
    // The callback must come after a refusal too, or whoever waits for the set-up would wait for
    // ever. The missing answer shows as a null response.
    Server().Fail("team_battle/prepare_battle", 1004, "error_sample");
    bool finished = false;
    command->GetPrepare(managed::NewDelegate<System::Action>([&finished] { finished = true; }));
    Pump([&] { return finished; });
    EXPECT_EQ(model->BattlePrepareResponse->get_Value(), nullptr);
}

TEST_F(TeamBattlePrepareTest, ThePlayRequestSendsTheTabsTeamAndEveryTeamsTacticsAndStoresTheAnswerAsReceived) {
    // The shared team list must be in place before the command copies it into the view model, and
    // the tactics from the preparation answer are needed before a play.
    User::set_Teams(Teams({10, 11}, 10));
    command->GetTeamListFromMemory();
    Prepare();
    ASSERT_NE(model->BattlePrepareResponse->get_Value(), nullptr);
    EXPECT_EQ(model->BattlePrepareResponse->get_Value()->FreeBattleCount, 3);

    // Before any play request there is nothing to move to.
    command->PlayBattle();
    // An absence can only be seen after giving pending work time to run, so the test lets ten
    // rounds pass before checking that no level was requested.
    Settle(10);
    EXPECT_FALSE(LevelRequested("TeamBattleCore"));

    Server().Answer("team_battle/play",
                    gameapitest::SignedBody(R"({"battle_id":55,"player_team":{"order":{}},"enemy_team":{"order":{}},)"
                                            R"("player":{"id":8}})"));
    int successes = 0;
    // The rival comes from the preparation answer, so the player id 9001 sent further down can be
    // traced back to it.
    Vantor::Model::TeamBattleEnemyInfoModel* rival = (*model->BattlePrepareResponse->get_Value()->EnemyInfos)[0];
    // Index 1 is the second tab, team 11, although team 10 was main so far; the flag true becomes
    // "additional_battle" 1.
    command->RequestPlayBattle(1, true, managed::NewDelegate<System::Action>([&successes] { ++successes; }), rival);
    Pump([&] { return successes == 1; });
    EXPECT_EQ(command->get_MainTeamIndex(), 1);
    // Making the tab's team main also clears the mark on the former one, so two teams are never
    // main at once here.
    EXPECT_FALSE(model->Teams->get_Item(0)->get_IsMain());
    EXPECT_EQ(Sent("team_id"), "11");
    // Both teams are in the order, not just the one that plays. Each is keyed by its id and lists
    // one tactic per slot, three with the size set above.
    EXPECT_EQ(Sent("order"), R"({"10":"1,1,1","11":"3,3,3"})");
    EXPECT_EQ(Sent("enemy_player_id"), "9001");
    EXPECT_EQ(Sent("additional_battle"), "1");
    // With nothing selected the field is left out altogether and not sent as an empty text.
    EXPECT_EQ(Sent("buff_items"), "<absent>");
    // The battle scene takes its data from its parameter bag, so the answer has to be there before
    // the move.
    auto* stored = SceneManager::get_Instance()
                       ->GetParameter(Scenes::TeamBattleCore)
                       ->Get<Vantor::Model::TeamBattlePlayResponse*>("play_info");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->BattleId, 55);
    EXPECT_TRUE(command->get_IsInitialized());
    // The same call that did nothing before the play request now loads the battle, since the
    // answer has been stored.
    command->PlayBattle();
    Pump([&] { return LevelRequested("TeamBattleCore"); });

    // Chosen buff items go with the next play, in list order.
    using Vantor::Menus::QuestStageSelect::Prepare::QuestItemItemModel;
    // The ids 5, 2, 3 are deliberately unsorted, so list order can be told apart from order by id.
    auto* items = managed::New<System::Collections::Generic::List<QuestItemItemModel*>>();
    for (int32_t id : {5, 2, 3}) {
        items->Add(managed::New<QuestItemItemModel>());
        items->get_Item(items->get_Count() - 1)->set_ContentId(id);
    }
    model->BuffItems->Edit(items);
    // The last item is selected before the first, yet the request carries "5,3": position in the
    // list decides, not the order of selection, and the unselected 2 is left out.
    model->BuffItems->get_Item(2)->set_IsSelected(true);
    model->BuffItems->get_Item(0)->set_IsSelected(true);
    Server().Answer("team_battle/play",
                    gameapitest::SignedBody(R"({"battle_id":56,"player_team":{"order":{}},"enemy_team":{"order":{}},)"
                                            R"("player":{"id":8}})"));
    // The counter keeps its 1 from the first play, so the wait below is for 2.
    command->RequestPlayBattle(1, false, managed::NewDelegate<System::Action>([&successes] { ++successes; }), rival);
    Pump([&] { return successes == 2; });
    EXPECT_EQ(Sent("buff_items"), "5,3");
}

// Without a team size to write the order with, the play is refused before anything is sent, raising nothing.
TEST_F(TeamBattlePrepareTest, AnOrderWithoutATeamSizeIsNotSent) {
    User::set_Teams(Teams({10, 11}, 10));
    command->GetTeamListFromMemory();
    Prepare();
    ASSERT_NE(model->BattlePrepareResponse->get_Value(), nullptr);
    // Taken away after the preparation, which still ran with size 3, so what fails is the play
    // request alone.
    TeamBattleApi::SetTeamCharacterMaxForTests(0);  // the master's own, which this world lacks
    Vantor::Model::TeamBattleEnemyInfoModel* rival = (*model->BattlePrepareResponse->get_Value()->EnemyInfos)[0];
    int successes = 0;
    // Returns the managed exception raised inside, or null when there was none. The refusal must
    // be silent, so null is expected.
    System::Exception* raised = managed::CatchManaged([&] {
        command->RequestPlayBattle(1, false, managed::NewDelegate<System::Action>([&successes] { ++successes; }),
                                   rival);
    });
    // The streamed text is evaluated only when the check fails, so the null pointer is not
    // followed in the good case.
    ASSERT_EQ(raised, nullptr) << managed::ToUTF8(raised->ToString());
    Settle(10);
    // No request, no success callback and no initialized state: a refused play leaves nothing that
    // would let PlayBattle move on.
    EXPECT_EQ(Server().RequestCount("team_battle/play"), 0u);
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(command->get_IsInitialized());
}

TEST_F(TeamBattlePrepareTest, TheMainTeamMovesOnlyToATabThatExists) {
    // The list goes straight into the view model, without the shared teams. Team 5 at index 1 is
    // main.
    model->Teams->Edit(Teams({4, 5, 6}, 5));
    // With three teams the valid indexes are 0 to 2, so 3 is the first one past the end. Each bad
    // index is ignored and the main team stays at 1.
    for (int32_t index : {3, 7, -1}) {
        command->SetMainTeam(index);
        EXPECT_EQ(command->get_MainTeamIndex(), 1) << index;
    }
    command->SetMainTeam(2);
    EXPECT_EQ(command->get_MainTeam()->get_Id(), 6);
    EXPECT_FALSE(model->Teams->get_Item(1)->get_IsMain());
    // None marked: the first team, with a warning.
    model->Teams->Edit(Teams({4, 5}, 0));
    // The two getters differ when no team is marked: the team is null while the index falls back
    // to 0. An index of 0 therefore does not prove that a main team exists.
    EXPECT_EQ(command->get_MainTeam(), nullptr);
    EXPECT_EQ(command->get_MainTeamIndex(), 0);
}

TEST_F(TeamBattlePrepareTest, ARivalsDetailOpensItsStatusWithTheAnswersLeagueAndTheRivalsRank) {
    // The answer holds league 4 and a previous ranking of 17, while the rival below has rank 6.
    // The differing numbers show which source each scene parameter comes from.
    Server().Answer("friend_list/detail",
                    gameapitest::SignedBody(
                        R"({"friend":{"player_id":31,"name":"Mira","comment":"hi","leader_id":"1","level":32,)"
                        R"("last_login":120},"team":{"id":1},"profile":{"character":{"character_book":{}},)"
                        R"("main_quest":{"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},)"
                        R"("normal":{}}},"team_battle":{"league_id":4,"prev_ranking":17},"statistics":{}}})"));
    // None of the row's widgets are assigned here, so Initialize must get through with its labels,
    // balloon and sprite unset.
    auto* row = managed::New<MorvaEngine::GameObject>(System::String::New("EnemyListItem"))
                    ->AddComponent<Vantor::Menus::TeamBattle::Prepare::EnemyListItem>();
    auto* rival = Vantor::Model::TeamBattleEnemyInfoModel::CreateFromJson(
        System::String::New(R"({"player_id":31,"name":"Mira","is_npc":0,"rank":6})"));
    row->Initialize(rival, nullptr, nullptr);
    row->ShowEnemyDetail(31);
    // The detail is fetched first and the scene changes after the answer, so the parameters can be
    // read once the new scene is current.
    Pump([&] { return SceneManager::get_Instance()->get_CurrentScene() == Scenes::OtherMenuStatus; });
    EXPECT_EQ(Server().Requests().back().Field("friend_id"), "31");
    Vantor::Model::SceneParameter* bag = SceneManager::get_Instance()->GetParameter(Scenes::OtherMenuStatus);
    EXPECT_EQ(bag->Get<int32_t>("leagueId"), 4);
    EXPECT_EQ(bag->Get<int32_t>("rank"), 6);
    // Compared by pointer: the status scene gets the very record the row was initialized with, not
    // a copy.
    EXPECT_EQ(bag->Get<Vantor::Model::TeamBattleEnemyInfoModel*>("enemyinfo"), rival);
    EXPECT_NE(bag->Get<System::Object*>("team"), nullptr);
    // This test really changed the current scene, so the manager is reset to keep that from later
    // tests.
    SceneManager::ResetForTests();
}

// Uses the master database world in place of the loopback server, because the buff rows come from
// a table and no request is made.
class TeamBattleBuffRowsTest : public masterdatatest::MasterGameWorldTest {};

TEST_F(TeamBattleBuffRowsTest, OnlyTheFourLeagueContentTypesAreOfferedInTableOrder) {
    using Vantor::Model::Orvels::MImmediatelyContentShop;
    // Two of the six rows, "exp_up" and "crt_up", are of other types and sit between the wanted
    // ones, so both the filter and the kept order are put to the test.
    WriteMasterDatabase({masterdatatest::RecordTable(
        MImmediatelyContentShop::SELECT_STMT,
        {"name", "resource_2d_id", "description", "payment_method", "content_type", "content_parameter"},
        {{{"id", "1"}, {"content_type", "team_battle_point_up"}},
         {{"id", "2"}, {"content_type", "exp_up"}},
         {{"id", "3"}, {"content_type", "atk_up"}},
         {{"id", "4"}, {"content_type", "crt_up"}},
         {{"id", "5"}, {"content_type", "hp_up"}},
         {{"id", "6"}, {"content_type", "def_up"}}})});
    auto* ids = TeamBattlePrepareCommand::TeamBattleBuffItemIds();
    std::string text;
    // The ids are joined without a separator, which stays clear because each has one digit: 1, 3,
    // 5 and 6 give "1356".
    for (int32_t i = 0; i < ids->Count(); ++i) text += std::to_string((*ids)[i]);
    EXPECT_EQ(text, "1356");
    // The screen's item models of the same rows.
    auto* viewModel = managed::New<TeamBattlePrepareViewModel>();
    // This path fills the view model's list instead of returning ids, and it must pick the same
    // four rows in the same order.
    managed::New<TeamBattlePrepareCommand>(viewModel)->GetBuffItems();
    std::string types;
    for (int32_t i = 0; i < viewModel->BuffItems->get_Count(); ++i)
        types += gametest::U(viewModel->BuffItems->get_Item(i)->get_ContentType()) + " ";
    EXPECT_EQ(types, "team_battle_point_up atk_up hp_up def_up ");
}

}  // namespace
}  // namespace apitest
