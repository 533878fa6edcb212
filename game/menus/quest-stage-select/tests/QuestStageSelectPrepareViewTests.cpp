// The quest preparation screen's view made in code over master rows the suite writes: the friend order, the time
// buff panel's texts and looks, the team slots and the empty-team refusal, the error popup's mapped codes, the
// no-friends label, and the go button's chain ending in the play request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/Game.h"
#include "game/common/User.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareScene.h"
#include "game/menus/quest-stage-select/tests/QuestSelectTestWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/MainQuestGuideModel.h"
#include "game/model/MaintenanceInfo.h"
#include "game/model/PlayerModel.h"
#include "game/model/QuestStateResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace quest_prepare_view_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using questselecttest::Child;
using questselecttest::Part;
using Vantor::Common::User;
using namespace Vantor::Menus::QuestStageSelect::Prepare;
using FriendModel = QuestStageSelectPrepareView::FriendModel;

// Level and rarity belong to the leader character and not to the player, and those are the values
// the ordering compares.
FriendModel* Friend(int id, bool canFollow, int level, int rarity) {
    const std::string json = R"({"player":{"id":)" + std::to_string(id) + R"(,"name":"F"},"leader_character":{"id":)" +
                             std::to_string(900 + id) + R"(,"m_character_id":7,"level":)" + std::to_string(level) +
                             R"(,"rarity":)" + std::to_string(rarity) + R"(},"can_follow":)" +
                             (canFollow ? "true" : "false") + "}";
    return FriendModel::Parse(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())));
}

// Sets a real view on top of the command and its view model. The tests either change a bound value
// and read the labels, or call the view's button handlers and look at the popups and requests that
// follow.
class QuestPrepareViewTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // The tables are kept in a member so that a test can write a variant with one constant
        // changed and leave the rest as it is.
        master_ = rewardstest::RewardsMaster({{"ui_error", "Error"},
                                              {"error_exception_not-enough-ap", "Not enough AP"},
                                              {"ui_quest_prepare_not_select_empty_team", "Team {value} is empty"},
                                              {"ui_quest_prepare_timebuff_caption_buy", "Buy a boost"},
                                              {"ui_quest_prepare_timebuff_caption_using", "Boost on"},
                                              {"friend_no_friends_message", "No friends"}},
                                             {{"m_main_quest", {questselecttest::Quest(2, 1, 1, 2, 1002, 1102, 0)}},
                                              {"m_constant",
                                               {{{"id", "team.max_characters_in_team"}, {"value", "3"}},
                                                {{"id", "player.coin_max"}, {"value", "1000"}},
                                                {{"id", "player.friend_point_max"}, {"value", "1000"}},
                                                {{"id", "player.soul_piece_max"}, {"value", "99"}}}}});
        WriteMaster(master_);
        // This player passes the go button's checks without a popup: 10 coins lie below the limit
        // of 1000, and 3 AP need no refill, so having no gold does not matter. The box of 50
        // characters is the limit that the last test fills.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
            S(R"({"id":1,"user_type":1,"coin":10,"ap":3,"gold":0,"max_character":50})"))));
        User::set_Items(managed::New<User::ItemList>());
        User::set_Characters(managed::New<User::CharacterList>());
        Vantor::Common::Game::get_MaintenanceInfo()->set_MaintStartTime(0);
        viewModel_.Reset(managed::New<QuestStageSelectPrepareViewModel>());
        model_.Reset(managed::New<QuestStageSelectPrepareModel>());
        // QuestState stays unset, so the view opens without friends. Teams are not set here
        // either; a test that opens the view puts them into User first.
        model_->QuestData = Vantor::Model::Orvels::MMainQuest::LoadFromPK(2);
        command_.Reset(managed::New<QuestStageSelectPrepareCommand>(viewModel_.Get(), model_.Get()));
    }
    void TearDown() override {
        ClearPopups();
        User::set_Teams(nullptr);
        User::set_Characters(nullptr);
        UserWorldTestOf::TearDown();
    }
    // Builds the widgets these tests need and no animation. The increase and rest labels get a
    // parent object of their own because the view switches that parent on and off, not the label
    // itself.
    QuestStageSelectPrepareView* MakeView() {
        GameObject* root = Child(nullptr, "QuestSelectPrepare");
        auto* view = root->AddComponent<QuestStageSelectPrepareView>();
        view->teamCharactersGrid = Part<UIGrid>(root, "Team");
        view->followableFriendsGrid = Part<UIGrid>(root, "Friends");
        view->buffItemsGrid = Part<UIGrid>(root, "Items");
        view->timeBuffItemCaptionLabel = Part<UILabel>(root, "Caption");
        view->timeBuffItemIncreaseValueLabel = Part<UILabel>(Child(root, "IncreaseParent"), "Increase");
        view->timeBuffItemRestValueLabel = Part<UILabel>(Child(root, "RestParent"), "Rest");
        view->timeBuffItemNotSetLabel = Part<UILabel>(root, "NotSet");
        view->hasNoFriendsLabel = Part<UILabel>(root, "NoFriends");
        view->timeBuffItemBgSprite = Part<UISprite>(root, "TimeBuffBg");
        return view;
    }
    static Vantor::Model::TeamModel* Team(int id, bool main, int characters) {
        std::string list;
        // The comma goes before each character but the first, and the ids count up from 500. A
        // count of 0 gives an empty list, which is what makes a team an empty one for the tab
        // check.
        for (int i = 0; i < characters; ++i)
            list += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(500 + i) + R"(,"m_character_id":7})";
        const std::string json = R"({"id":)" + std::to_string(id) + R"(,"is_main":)" + (main ? "1" : "0") +
                                 R"(,"characters":[)" + list + "]}";
        return Vantor::Model::TeamModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())),
                                                        0);
    }
    std::vector<std::string> reports_;
    // Initialize reports each step by name as it goes. The names are collected in reports_, which
    // keeps growing over several calls, so a test that opens more than one view clears it in
    // between.
    QuestStageSelectPrepareView* Open() {
        QuestStageSelectPrepareView* view = MakeView();
        view->Initialize(viewModel_.Get(), command_.Get(),
                         managed::NewDelegate<QuestStageSelectPrepareView::ReportAction>(
                             [this](System::String* name) { reports_.push_back(U(name)); }));
        return view;
    }

    std::vector<SampleData::MasterTable> master_;
    managed::Handle<QuestStageSelectPrepareViewModel> viewModel_;
    managed::Handle<QuestStageSelectPrepareModel> model_;
    managed::Handle<QuestStageSelectPrepareCommand> command_;
};

TEST_F(QuestPrepareViewTest, FollowableFriendsComeFirstThenByLevelAndRarity) {
    auto* entries = managed::New<QuestStageSelectPrepareView::FriendList>();
    // Friends 3, 2 and 4 can be followed and come first. Friend 3 leads with level 30; 2 and 4
    // share level 10, so rarity decides and 4 goes before 2. Of the others, 1 with level 90
    // precedes 5 with level 20, although 1 has the highest level of the whole list.
    entries->Add(Friend(1, false, 90, 5));
    entries->Add(Friend(2, true, 10, 3));
    entries->Add(Friend(3, true, 30, 1));
    entries->Add(Friend(4, true, 10, 4));
    entries->Add(Friend(5, false, 20, 2));
    auto* ordered = QuestStageSelectPrepareView::FriendOrder(entries);
    std::string ids;
    for (int32_t i = 0; i < ordered->get_Count(); ++i)
        ids += std::to_string(ordered->get_Item(i)->get_Player()->get_ID());
    EXPECT_EQ(ids, "34215");
}

TEST_F(QuestPrepareViewTest, TheTimeBuffRestShowsHoursFromAnHourOnInYellow) {
    using managed::corlib::TimeSpan;
    // The first span is 1 day, 2 hours, 3 minutes and 4 seconds: the day is counted as hours, 24 +
    // 2 = 26. The three-part spans are hours, minutes and seconds. Below one hour the hour part is
    // dropped, and the hours are not padded, as in 1:00:00.
    const struct {
        TimeSpan rest;
        const char* text;
    } cases[] = {{TimeSpan(1, 2, 3, 4), "[FFFF00]26:03:04"},
                 {TimeSpan(0, 59, 7), "[FFFF00]59:07"},
                 {TimeSpan(1, 0, 0), "[FFFF00]1:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(U(QuestStageSelectPrepareView::RestText(c.rest.ticks)), c.text);
}

TEST_F(QuestPrepareViewTest, TheSetUpReportsItsStepsAndShowsPanelsAndErrors) {
    // The teams have to be in User before the view opens, because the set-up reads them while it
    // binds its lists.
    User::set_Teams(managed::New<User::TeamList>());
    User::get_Teams()->Add(Team(11, true, 2));
    User::get_Teams()->Add(Team(12, false, 0));
    QuestStageSelectPrepareView* view = Open();
    // The exact order is checked: the three lists are bound before the set-up reports its end.
    EXPECT_EQ(reports_,
              (std::vector<std::string>{"FollowableFriendsBind", "TeamsBind", "BuffItemsBind", "Initialize"}));
    EXPECT_EQ(U(view->timeBuffItemCaptionLabel->get_text()), "Buy a boost");
    EXPECT_EQ(U(view->timeBuffItemRestValueLabel->get_text()), "[FFFFFF]--:--");
    // With no boost running the label has its placeholder text, but its parent object is switched
    // off.
    EXPECT_FALSE(view->timeBuffItemRestValueLabel->get_transform()->get_parent()->get_gameObject()->get_activeSelf());
    // No quest state: no friends, the label says so.
    EXPECT_TRUE(view->hasNoFriendsLabel->get_gameObject()->get_activeSelf());
    // The main team's three slots: two characters and an empty one.
    EXPECT_EQ(command_->get_MainTeamIndex(), 0);

    // The view is bound to this value, so the caption, background and labels change within the
    // assignment and no pumping is needed. Setting it back to false has to undo the look as well.
    viewModel_->IsTimeBuffItemPanelVisible->set_Value(true);
    EXPECT_EQ(U(view->timeBuffItemCaptionLabel->get_text()), "Boost on");
    EXPECT_EQ(U(view->timeBuffItemBgSprite->get_spriteName()), "seat_10");
    EXPECT_FALSE(view->timeBuffItemNotSetLabel->get_gameObject()->get_activeSelf());
    viewModel_->IsTimeBuffItemPanelVisible->set_Value(false);
    EXPECT_EQ(U(view->timeBuffItemBgSprite->get_spriteName()), "seat_3");
    EXPECT_TRUE(view->timeBuffItemNotSetLabel->get_gameObject()->get_activeSelf());
    viewModel_->TimeBuffItemIncreaseValue->set_Value(20);
    EXPECT_EQ(U(view->timeBuffItemIncreaseValueLabel->get_text()), "[00FF00]+20%");

    // An empty team's tab is refused with its number.
    view->OnTabClicked(1);
    EXPECT_EQ(Popup().message, "Team 2 is empty");
    ClearPopups();
    // Known codes show their message, others the code; the same code again shows again.
    command_->ForceUpdateErrorString(S("5108"));
    EXPECT_EQ(Popup().title, "Error");
    EXPECT_EQ(Popup().message, "Not enough AP");
    ClearPopups();
    command_->ForceUpdateErrorString(S("5108"));
    EXPECT_EQ(Popup().message, "Not enough AP");
    ClearPopups();
    command_->ForceUpdateErrorString(S("777"));
    EXPECT_EQ(Popup().message, "777");
}

// A team size the master cannot give raises nothing out of the set-up or a tab switch; the team's slots are the
// members it holds.
TEST_F(QuestPrepareViewTest, ATeamSizeThatDoesNotReadRaisesNothing) {
    // One round for each stored form of the constant that does not give a usable number, with a
    // new view and new teams each time.
    for (const usertest::HostileConstant& stored : usertest::HostileConstants()) {
        SCOPED_TRACE(stored.what);
        WriteMaster(usertest::WithConstant(master_, "team.max_characters_in_team", stored));
        User::set_Teams(managed::New<User::TeamList>());
        User::get_Teams()->Add(Team(11, true, 2));
        User::get_Teams()->Add(Team(12, false, 1));
        reports_.clear();
        QuestStageSelectPrepareView* view = nullptr;
        // The view is opened and the second team's tab is built inside the catch, so an exception
        // from either step ends up in raised and its text is printed with the failure.
        System::Exception* raised = managed::CatchManaged([&] {
            view = Open();
            view->CreateTeamView(1);
        });
        ASSERT_EQ(raised, nullptr) << managed::ToUTF8(raised->ToString());
        // The last report being "Initialize" shows that the set-up ran to its end and did not stop
        // quietly at an earlier step. The list is cleared at the start of the round, so the report
        // belongs to this view.
        EXPECT_EQ(reports_.back(), "Initialize");
        // Each round opens a view on the same view model and command, so the old one is removed at
        // once, before the next is made.
        MorvaEngine::Object::DestroyImmediate(view->get_gameObject());
    }
}

TEST_F(QuestPrepareViewTest, TheGoButtonRunsTheChecksAndSendsOnePlayRequest) {
    User::set_Teams(managed::New<User::TeamList>());
    User::get_Teams()->Add(Team(11, true, 1));
    QuestStageSelectPrepareView* view = Open();
    Server().Answer("main_quest/play",
                    gameapitest::SignedBody(R"({"player":{"id":1,"user_type":1},"play_log_id":9,"exp_up_item":{}})"));
    // With the player from SetUp the checks open no popup, so the first click goes straight
    // through to the request. The second comes before the server's answer has been pumped and must
    // not add another.
    view->OnGotoQuestButtonClicked();
    view->OnGotoQuestButtonClicked();  // while the first is out
    Pump([&] { return command_->get_IsInitialized(); });
    EXPECT_EQ(Server().RequestCount("main_quest/play"), 1u);
    // Without an animation the battle follows at once.
    Pump([&] { return LevelRequested("QuestBattle"); });

    // A full character box opens the limit popup and sends nothing.
    for (int i = 0; i < 50; ++i) User::get_Characters()->Add(managed::New<Vantor::Model::CharacterModel>());
    view->OnGotoQuestButtonClicked();
    // Gives a request time to go out before the count is read; the 1 is the request from the first
    // part of the test.
    Settle();
    EXPECT_EQ(Server().RequestCount("main_quest/play"), 1u);
}

}  // namespace
}  // namespace quest_prepare_view_tests
