// The league preparation's view made in code against the loopback game server: the preparation answer builds
// the rival rows, the team's power and tactic (a tab without league data shows "-" and a disabled tactic), tabs
// past the team count locked; the rematch and the gold battle at exactly the price and one short; a free battle
// spends a point, raises the touch blocker and moves to the battle when the animation ends; the daily refill on
// the in-game clock; the summary period waits for the first visit's theater to be over.
#include <gtest/gtest.h>

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/JsonReader.h"
#include "game/api/TeamBattleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/AspectCameras.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MImmediatelyContentShop.h"
#include "game/masterdata/records/MTeamBattle.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamCombatPowerImage.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/team-battle/Prepare/BattleTactics.h"
#include "game/menus/team-battle/Prepare/EnemyListItem.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepare.h"
#include "game/menus/team-battle/Prepare/TeamBattlePrepareView.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace teambattlepreparevietest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::AppTime;
using Vantor::Common::User;
using Vantor::Menus::TeamBattle::TeamBattleCommon;
using namespace Vantor::Menus::TeamBattle::Prepare;

// The texts keep their {value} and {gold_value} placeholders, so an expected message such as "Need
// 100 coins" shows both that the right key was looked up and that the price was filled in.
SampleData::MasterTable Texts() {
    return usertest::Dictionary({{"ui_common_purchase_confirm_caption", "Confirm"},
                                 {"ui_teambattle_prepare_error_battle_reload", "Need {value} coins"},
                                 {"ui_teambattle_prepare_chooseenemy_rematching_confirm", "New rivals for {value}?"},
                                 {"ui_teambattle_prepare_chooseenemy_rematching_success", "New rivals"},
                                 {"ui_teambattle_not-enough-gold", "Need {gold_value} gold"},
                                 {"ui_teambattle_prepare_purchase_confirm", "Battle for {value} gold?"},
                                 {"ui_teambattle_endofbattle_message", "The week is over"},
                                 {"ui_quest_prepare_not_select_empty_team", "Team {value} is empty"}});
}

// Each team's three characters are its id times ten plus 1..3; team 12 is empty.
Vantor::Model::TeamModel* Team(int id, bool main, int characters) {
    std::string list;
    // The comma goes before every entry but the first, so a count of 0 leaves the list blank and
    // the JSON still holds a valid empty array. Team(10, true, 3) yields the character ids 101,
    // 102 and 103.
    for (int i = 0; i < characters; ++i)
        list += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(id * 10 + i + 1) + R"(,"m_character_id":7})";
    const std::string json =
        R"({"id":)" + std::to_string(id) + R"(,"is_main":)" + (main ? "1" : "0") + R"(,"characters":[)" + list + "]}";
    return Vantor::Model::TeamModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())), 0);
}

// A null parent leaves the object at the root of the scene. Otherwise it is linked through the
// transforms, which is what the child counts and positions read later depend on.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent) go->get_transform()->set_parent(parent->get_transform());
    return go;
}

// Finds the quantity box now on screen by searching the scene, since the view hands out no pointer
// to it. Boxes that are inactive in the hierarchy are passed over, and null means that no box is
// open, which the rematch test uses to show that the coin offer is a different popup.
Vantor::Common::QuantityConfirmPopupComponent* QuantityBox() {
    auto* all = MorvaEngine::Object::FindObjectsOfType<Vantor::Common::QuantityConfirmPopupComponent>();
    for (int32_t i = all->Length() - 1; i >= 0; --i)
        if (all->Get()[i]->get_gameObject()->get_activeInHierarchy()) return all->Get()[i];
    return nullptr;
}

// One free battle, and league data for team 10 alone: a team added by a test under another id has
// no combat power here and so takes the "-" path. The two rivals have different ids, so the tests
// can tell row order and the chosen enemy apart.
const char* kPrepare = R"({"free_battle_count":1,"league_id":2,"team":[)"
                       R"({"id":10,"combat_power":12345,"battle_order":{"1":1,"2":1,"3":1}}],)"
                       R"("enemy":[{"player_id":9001,"name":"Kai","point_rate":1.5},)"
                       R"({"player_id":9002,"name":"Mira","is_npc":0}]})";

// Joins the user's world to the loopback server's. The view and the command share one model: the
// command writes the server's answers into it and the view draws from it, so a test can drive
// either end and check the other.
class TeamBattlePrepareViewTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    // The base set-up has to come first, as the steps after it write master data, static user
    // state and served resources into the world it makes. The model and the command come last,
    // when all of that is in place.
    void SetUp() override {
        UserWorldTestOf::SetUp();
        TeamBattleCommon::ResetForTests();
        // The limit of three matches the three characters Team gives a full team. It is static
        // state, so TearDown sets it back to 0.
        Vantor::Common::Api::TeamBattleApi::SetTeamCharacterMaxForTests(3);
        // The figures in the battle record are the ones the tests work at the edge of: 3 free
        // battles a day, 5 gold for an extra battle, 100 coins for a rematch, and a summary period
        // from hour 4 to hour 12. A change here means changing the expected texts and amounts as
        // well.
        WriteMaster(
            {Texts(),
             masterdatatest::RecordTable(
                 Vantor::Model::Orvels::MTeamBattle::SELECT_STMT,
                 {"successive_defeats_present_description", "successive_defeats_content1_type",
                  "successive_defeats_content2_type", "successive_defeats_content3_type", "memo"},
                 {{{"id", "1"},
                   {"daily_free_battle_count", "3"},
                   {"additional_battle_gold", "5"},
                   {"rematching_coin", "100"},
                   {"battle_end_hour", "4"},
                   {"battle_start_hour", "12"}}}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamCombatPowerImage::SELECT_STMT, {"image_path"}, {}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamBattleOrder::SELECT_STMT,
                                         {"icon", "name", "description", "bonus_type", "memo"},
                                         {{{"id", "1"}, {"name", "Attack"}, {"icon", "seat_atk"}},
                                          {{"id", "2"}, {"name", "Guard"}, {"icon", "seat_hp"}},
                                          {{"id", "3"}, {"name", "Support"}, {"icon", "seat_crt"}}}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MTeamEffect::SELECT_STMT,
                                         {"memo", "effect_name", "condition_description", "condition_type",
                                          "higher_condition_groups", "start_date", "end_date"},
                                         {}),
             masterdatatest::RecordTable(
                 Vantor::Model::Orvels::MImmediatelyContentShop::SELECT_STMT,
                 {"name", "resource_2d_id", "description", "payment_method", "content_type", "content_parameter"},
                 {{{"id", "1"}, {"content_type", "atk_up"}}})});
        SetNow("2026-06-03T08:00:00+09:00");  // a Wednesday: no summary period
        // Exactly one rematch (100 coins) and one extra battle (5 gold) can be paid for. Tests
        // that probe the price replace the player with their own amounts.
        SetPlayer(100, 5);
        // The order of adding is the order of the tabs: team 10 is tab 0 and the empty team 12 is
        // tab 1. That is why the popup for the empty team says "Team 2" and not its id.
        User::set_Teams(managed::New<User::TeamList>());
        User::get_Teams()->Add(Team(10, true, 3));
        User::get_Teams()->Add(Team(12, false, 0));
        // With the preference off, opening the view does not count as a first visit. The summary
        // test turns it on again before it calls Open.
        Vantor::Common::PlayerPrefsManager::SetBool(S(TeamBattlePrepareView::FirstViewTutorialKey), false);

        // The rival row, served under its path.
        GameObject* prefab = Child(nullptr, "EnemyListItem");
        auto* row = prefab->AddComponent<EnemyListItem>();
        row->bpSprite = Child(prefab, "Bp")->AddComponent<UISprite>();
        row->gotoBattleAnimationPosition = Child(prefab, "Effect")->get_transform();
        // The template is switched off once its parts are attached, so that it does not act as a
        // live row in the scene beside the rows made from it.
        prefab->SetActive(false);
        ServeResource("Default/Prefabs/Menus/TeamBattle/Prepare/EnemyListItem", prefab);
        prefab_.Reset(prefab);

        model_.Reset(managed::New<TeamBattlePrepareViewModel>());
        command_.Reset(managed::New<TeamBattlePrepareCommand>(model_.Get()));
    }
    // The clock, the player, the teams, the popups and the scene requests are static and outlive
    // the fixture. They are cleared before the base tear-down, while the world they refer to still
    // exists; a leftover would leak into the next test.
    void TearDown() override {
        ClearPopups();
        Vantor::Common::QuantityConfirmPopup::ResetForTests();
        Vantor::Common::Api::TeamBattleApi::SetTeamCharacterMaxForTests(0);
        TeamBattleCommon::ResetForTests();
        AppTime::ResetForTests();
        User::set_Teams(nullptr);
        User::set_Player(nullptr);
        Vantor::Common::SceneManager::ResetForTests();
        UserWorldTestOf::TearDown();
    }
    // The text carries its own offset, so the same instant can be given in in-game time or in UTC.
    // The refill test uses both forms.
    static void SetNow(const char* text) { AppTime::set_ServerTime(AppTime::Parse(S(text))); }
    // Replaces the whole player rather than editing the amounts. The coins come first and the gold
    // second: SetPlayer(0, 4) is a player with 4 gold and no coins.
    static void SetPlayer(int coin, int gold) {
        const std::string json =
            R"({"id":1,"user_type":1,"coin":)" + std::to_string(coin) + R"(,"gold":)" + std::to_string(gold) + "}";
        User::set_Player(
            Vantor::Model::PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str()))));
    }
    // Builds the view by hand with the widgets these tests touch, binds it, and returns once the
    // preparation answer has been handled. Callers can therefore check rows and labels straight
    // away, without pumping again.
    TeamBattlePrepareView* Open(const char* answer = kPrepare) {
        GameObject* root = Child(nullptr, "TeamBattlePrepare");
        auto* view = root->AddComponent<TeamBattlePrepareView>();
        view->touchBlocker = Child(root, "Blocker")->AddComponent<UIPanel>();
        // The blocker starts off, as does the animation object below, so that finding them active
        // later proves that the start of a battle switched them on.
        view->touchBlocker->get_gameObject()->SetActive(false);
        view->rivalListGrid = Child(root, "Rivals")->AddComponent<UIGrid>();
        view->rivalNothingLabel = Child(root, "NoRival")->AddComponent<UILabel>();
        view->playerBattlePowerLabel = Child(root, "Power")->AddComponent<UILabel>();
        GameObject* tactics = Child(root, "Tactics");
        view->battleTacticsButton = tactics->AddComponent<BattleTacticsButton>();
        view->battleTacticsButton->tacticsLabel = Child(tactics, "Name")->AddComponent<UILabel>();
        GameObject* animation = Child(root, "GoToBattle");
        animation->SetActive(false);
        view->gotoBattleAnimation = animation->AddComponent<Vantor::Common::AnimatorFinishedEventBridge>();
        // Keeps the animation object after it finishes. The free battle test still reads the
        // object after Finished and expects it to be inactive, not gone.
        view->gotoBattleAnimation->forceDestroy = false;
        view->gotoBattleAnimationObject = animation;
        // The view is bound before the request is sent, so it is already listening to the model
        // when the answer arrives. The answer in turn is set up on the server before the command
        // asks for it.
        view->Initialize(model_.Get(), command_.Get());
        Server().Answer("team_battle/prepare_battle", gameapitest::SignedBody(answer));
        bool finished = false;
        command_->GetPrepare(managed::NewDelegate<System::Action>([&finished] { finished = true; }));
        Pump([&] { return finished; });
        return view;
    }
    static int32_t Rows(TeamBattlePrepareView* view) { return view->rivalListGrid->get_transform()->get_childCount(); }
    static EnemyListItem* Row(TeamBattlePrepareView* view, int32_t i) {
        return view->rivalListGrid->get_transform()->GetChild(i)->get_gameObject()->GetComponent<EnemyListItem>();
    }
    // Paths are passed without the leading slash, which is added for the comparison. Each match
    // adds 1, as the comparison's bool converts to 0 or 1.
    size_t Requests(const char* path) {
        size_t n = 0;
        for (const auto& r : Server().Requests()) n += r.raw.path == std::string("/") + path;
        return n;
    }

    managed::Handle<TeamBattlePrepareViewModel> model_;
    managed::Handle<TeamBattlePrepareCommand> command_;
    managed::Handle<GameObject> prefab_;
};

TEST_F(TeamBattlePrepareViewTest, TheAnswerBuildsTheRivalsAndTheTeamAndATabWithoutLeagueDataShowsADash) {
    TeamBattlePrepareView* view = Open();
    EXPECT_EQ(view->get_BattlePoint(), 1);
    // Midnight after the in-game day, in the in-game offset.
    EXPECT_EQ(view->get_BpResetTime().UtcTicks(), AppTime::Parse(S("2026-06-04T00:00:00+09:00")).UtcTicks());
    // The rows follow the order of the answer's enemy list, which the later tests rely on when
    // they pick a rival by its index.
    ASSERT_EQ(Rows(view), 2);
    EXPECT_FALSE(view->rivalNothingLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Row(view, 0)->get_EnemyInfo()->PlayerId, 9001);
    EXPECT_EQ(Row(view, 1)->get_EnemyInfo()->PlayerId, 9002);
    // The main team's power, grouped, and its tactic enabled.
    EXPECT_EQ(U(view->playerBattlePowerLabel->get_text()), "12,345");
    EXPECT_TRUE(view->battleTacticsButton->IsEnabled);
    EXPECT_EQ(view->battleTacticsButton->ButtonIndex, 0);

    // The tactic button opens the popup for its team; what the popup confirms goes with the next play.
    GameObject* popupRoot = Child(nullptr, "TacticsPopup");
    // The popup is hidden before the click, so finding it active afterwards shows that the button
    // opened it.
    popupRoot->SetActive(false);
    auto* popup = popupRoot->AddComponent<BattleTacticsPopupView>();
    popup->contentObj = Child(popupRoot, "Content");
    view->battleTacticsPopup = popup;
    view->battleTacticsButton->OnClickButton();
    EXPECT_TRUE(popupRoot->get_activeSelf());
    // Sets the choice directly, in place of a tap inside the popup. OnClickOk then passes it on.
    popup->current = TeamBattleCommon::GetBattleOrder(Vantor::Menus::TeamBattle::BattleTactics::Support);
    popup->OnClickOk();
    Vantor::Model::TeamBattlePrepareResponse* answer = model_->BattlePrepareResponse->get_Value();
    // The confirmed tactic is written into the prepared answer held by the model, and the button
    // must end up with the very same record object, as the next check compares pointers.
    EXPECT_EQ((*answer->TeamInfos)[0]->TeamTactics, Vantor::Menus::TeamBattle::BattleTactics::Support);
    EXPECT_EQ(view->battleTacticsButton->get_BattleTacticsSetting(), popup->current.Get());

    // An empty team falls back to the main one with the popup naming its tab.
    view->OnTabClicked(1);
    EXPECT_EQ(Popup().message, "Team 2 is empty");
    ClearPopups();
    // A third team the server sent no league data for: "-" and a tactic that cannot be opened.
    User::get_Teams()->Add(Team(13, false, 1));
    // The new team was added to the user's list behind the command's back. The list has to be read
    // again before the view knows of a third tab; otherwise index 2 would still be past the team
    // count.
    command_->GetTeamListFromMemory();
    view->OnTabClicked(2);
    EXPECT_EQ(U(view->playerBattlePowerLabel->get_text()), "-");
    EXPECT_FALSE(view->battleTacticsButton->IsEnabled);
    EXPECT_EQ(U(view->battleTacticsButton->tacticsLabel->get_text()), "-");
    // Past the team count nothing happens.
    view->OnTabClicked(3);
    EXPECT_EQ(U(view->playerBattlePowerLabel->get_text()), "-");
    // The missing popup is what tells a tab past the count from one with an empty team, which does
    // raise a message. The label alone would prove little, as it already showed "-" from the tab
    // before.
    EXPECT_FALSE(Popup().shown);

    // An answer with no rival shows the label.
    view->RivalListInitialize(nullptr, nullptr);
    // Null lists count as no rivals: the two rows from the answer are removed, not left standing
    // beside the label.
    EXPECT_EQ(Rows(view), 0);
    EXPECT_TRUE(view->rivalNothingLabel->get_gameObject()->get_activeSelf());
}

TEST_F(TeamBattlePrepareViewTest, ARematchAtExactlyThePriceAsksAndOneCoinShortOffersCoins) {
    TeamBattlePrepareView* view = Open();
    // One coin below the price of 100. The branch is chosen on the client, with the coin offer
    // shown and no quantity box opened.
    SetPlayer(99, 0);
    view->RivalListRefreshButtonClicked();
    EXPECT_EQ(Popup().title, "Confirm");
    EXPECT_EQ(Popup().message, "Need 100 coins");
    EXPECT_EQ(QuantityBox(), nullptr);
    ClearPopups();

    // Having 100 coins for a price of 100 must count as enough. The box then shows the balance
    // before and after: 100 on the left and 100 - 100 = 0 on the right.
    SetPlayer(100, 0);
    view->RivalListRefreshButtonClicked();
    Frames(2);
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "New rivals for 100?");
    EXPECT_EQ(U(box->leftLabel->get_text()), "100");
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    // Opening the box must cost nothing. The request is sent after the confirming click below, so
    // its answer can still be set up in between.
    EXPECT_EQ(Requests("team_battle/rematching"), 0u);
    Server().Answer("team_battle/rematching", gameapitest::SignedBody(R"({"player":{"id":1,"user_type":1,"coin":0},)"
                                                                      R"("enemy":[{"player_id":9100,"name":"New"}]})"));
    box->OnClickRight();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().message, "New rivals");
    // One row and not three: the rematch answer replaces the two old rivals instead of adding to
    // them.
    ASSERT_EQ(Rows(view), 1);
    EXPECT_EQ(Row(view, 0)->get_EnemyInfo()->PlayerId, 9100);
}

TEST_F(TeamBattlePrepareViewTest, AFreeBattleSpendsAPointAndTheNextGoesThroughGoldAtExactlyThePrice) {
    TeamBattlePrepareView* view = Open();
    Server().Answer("team_battle/play",
                    gameapitest::SignedBody(R"({"battle_id":55,"player_team":{"order":{}},"enemy_team":{"order":{}},)"
                                            R"("player":{"id":1}})"));
    EnemyListItem* rival = Row(view, 1);
    // Starts from the row's own button, so the path from the row through the view to the command
    // is covered. The later calls in this test go to the view directly.
    rival->BattleButtonClicked();
    Pump([&] { return command_->get_IsInitialized(); });
    EXPECT_EQ(Server().Requests().back().Field("enemy_player_id"), "9002");
    // The battle is paid for with the free point, so it is not sent as an additional one, and the
    // point count goes from 1 to 0.
    EXPECT_EQ(Server().Requests().back().Field("additional_battle"), "0");
    EXPECT_EQ(view->get_BattlePoint(), 0);
    EXPECT_TRUE(view->touchBlocker->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(rival->get_BpObject()->get_activeSelf());
    EXPECT_TRUE(view->gotoBattleAnimation->get_gameObject()->get_activeSelf());
    // The effect stands on the row; the battle waits for the animation's end.
    EXPECT_EQ(view->gotoBattleAnimationObject->get_transform()->get_position().y,
              rival->get_GoToBattleAnimationPosition()->get_position().y);
    // The play answer is already in, yet the level must not be asked for while the animation runs.
    // Finished, called by hand here, stands for the animator's own event and lets the battle load.
    EXPECT_FALSE(LevelRequested("TeamBattleCore"));
    view->gotoBattleAnimation->Finished();
    Pump([&] { return LevelRequested("TeamBattleCore"); });
    EXPECT_FALSE(view->gotoBattleAnimation->get_gameObject()->get_activeSelf());

    // No free battle left: gold one short offers gold, exactly the price asks with 0 after.
    const size_t plays = Requests("team_battle/play");
    // With the points at 0 the view turns to gold, and 4 is one short of the price of 5. The
    // number of plays was noted just before, so the check at the end can show that neither popup
    // sent a request by itself.
    SetPlayer(0, 4);
    view->OnClickGoToBattle(Row(view, 0));
    EXPECT_EQ(Popup().message, "Need 5 gold");
    ClearPopups();
    SetPlayer(0, 5);
    view->OnClickGoToBattle(Row(view, 0));
    Frames(2);
    Vantor::Common::QuantityConfirmPopupComponent* box = QuantityBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(U(box->dialogMessage->get_text()), "Battle for 5 gold?");
    EXPECT_EQ(U(box->rightLabel->get_text()), "0");
    EXPECT_EQ(Requests("team_battle/play"), plays);
}

TEST_F(TeamBattlePrepareViewTest, FreeBattlesRefillAtTheInGameDaysEnd) {
    // Starts with no free battles, so any point seen later must come from the refill. The view
    // opens at 08:00 in game, which puts the reset at the coming midnight.
    TeamBattlePrepareView* view = Open(R"({"free_battle_count":0,"team":[],"enemy":[]})");
    view->CheckBp();
    EXPECT_EQ(view->get_BattlePoint(), 0);
    // One second before the reset nothing may be given yet.
    SetNow("2026-06-03T23:59:59+09:00");
    view->CheckBp();
    EXPECT_EQ(view->get_BattlePoint(), 0);
    // 15:00 UTC is 00:00 at +09:00, the reset instant itself, so reaching it exactly is enough.
    // The 3 points are the daily count from the master record, not a number from the server's
    // answer.
    SetNow("2026-06-03T15:00:00+00:00");  // midnight in game
    view->CheckBp();
    EXPECT_EQ(view->get_BattlePoint(), 3);
}

TEST_F(TeamBattlePrepareViewTest, TheSummaryPeriodClearsTheRivalsAndWaitsForTheFirstVisitsTheater) {
    // Has to be set before Open, since opening the view is what uses the first visit up.
    Vantor::Common::PlayerPrefsManager::SetBool(S(TeamBattlePrepareView::FirstViewTutorialKey), true);
    TeamBattlePrepareView* view = Open();
    // The first visit used the preference up; without a theater object nothing played.
    EXPECT_FALSE(Vantor::Common::PlayerPrefsManager::GetBool(S(TeamBattlePrepareView::FirstViewTutorialKey), true));
    ASSERT_EQ(Rows(view), 2);
    view->CheckHeldTime();
    EXPECT_EQ(Rows(view), 2);             // not the summary period
    SetNow("2026-06-01T05:00:00+09:00");  // Monday between the end and start hours
    // Puts the view back into the state of a first visit whose theater is still to be seen, this
    // time inside the summary period.
    Vantor::Common::PlayerPrefsManager::SetBool(S(TeamBattlePrepareView::FirstViewTutorialKey), true);
    view->CheckHeldTime();
    Frames(2);
    EXPECT_EQ(Rows(view), 0);
    EXPECT_FALSE(Popup().shown);  // the tutorial is still to be seen
    Vantor::Common::PlayerPrefsManager::SetBool(S(TeamBattlePrepareView::FirstViewTutorialKey), false);
    // The same call now shows the message, so the earlier one held it back without using it up.
    // The rivals, by contrast, were cleared at once.
    view->CheckHeldTime();
    EXPECT_EQ(Popup().message, "The week is over");
}

}  // namespace
}  // namespace teambattlepreparevietest
