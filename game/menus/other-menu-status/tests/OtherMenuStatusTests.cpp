// The player status screen against the loopback game server: the mode table and "scene_id" selecting
// once, the five friend requests (paths, fields, player id against relation id) with their result popups
// naming the player as held before, "no" sending nothing, the relation's button after an answer, another
// player's labels, and the profile panel's formats (last login, time limit, rates, progress, window growth,
// play counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/menus/other-menu-status/OtherMenuStatus.h"
#include "game/model/CharacterModel.h"
#include "game/model/FriendModels.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace other_menu_status_tests {
namespace {
using gameapitest::SignedBody;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using namespace Vantor::Menus::OtherMenuStatus;

const char* kTexts =
    "friend_confirm\t確認\tConfirm\n"
    "friend_remove_query_message\t{name}\tRemove {name}?\n"
    "friend_demand_query_message\t{name}\tAsk {name}?\n"
    "friend_allow_query_message\t{name}\tAccept {name}?\n"
    "friend_remove_demand_query_message\t{name}\tRefuse {name}?\n"
    "friend_cancel_query_message\t{name}\tCancel {name}?\n"
    "friend_remove_message\t{name}\t{name} removed\n"
    "friend_demand_message\t{name}\t{name} asked\n"
    "friend_allow_message\t{name}\t{name} accepted\n"
    "friend_cancel_message\t{name}\t{name} cancelled\n"
    "friend_remove_demand_message\t{name}\t{name} refused\n"
    "ui_common_frined_remove_success_caption\t-\tRemoved\n"
    "ui_common_frined_demand_success_caption\t-\tAsked\n"
    "ui_common_frined_allow_success_caption\t-\tAccepted\n"
    "ui_common_frined_cancel_success_caption\t-\tCancelled\n"
    "ui_common_frined_remove_demand_success_caption\t-\tRefused\n"
    "friend_day\t{day}\t{day}d\n"
    "friend_hour_ago\t{hour}\t{hour}h ago\n"
    "friend_minute_ago\t{minute}\t{minute}m ago\n"
    "ui_status_quest_season\t{num}\tSeason {num}\n"
    "ui_episode\t{num}\tEpisode {num}\n"
    "ui_count\t{num}\t{num} times\n";

GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

FriendRecord* Record(int id, int playerId, const char* name, const char* status) {
    auto* record = managed::New<FriendRecord>();
    record->set_Id(id);
    record->set_PlayerId(playerId);
    record->set_PlayerName(S(name));
    record->set_PlayerComment(S("hello"));
    record->set_Status(S(status));
    return record;
}

// The server's detail answer after an action: the relation renamed and changed.
std::string Detail(const char* status) {
    return std::string(R"({"friend":{"id":31,"player_id":900001,"name":"Renamed","comment":"hi","leader_id":"1",)") +
           R"("level":32,"last_login":60,"status":")" + status +
           R"("},"team":{"id":1},"profile":{"character":{"character_book":{}},)"
           R"("main_quest":{"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},"normal":{}}},)"
           R"("team_battle":{"league_id":4,"prev_ranking":17},"statistics":{}}})";
}

Vantor::Model::PlayerProfileResponse* Profile(const std::string& quest) {
    return Vantor::Model::PlayerProfileResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
        S((R"({"character":{"character_book":{"count":120,"all_count":300}},"main_quest":)" + quest +
           R"(,"team_battle":{"league_id":0,"prev_ranking":0},"statistics":{}})")
              .c_str())));
}

class OtherMenuStatusTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        AddTextResources({{"Default/I18n/status", kTexts}});
        GameObject* root = Child(nullptr, "OtherMenuStatus");
        view_.Reset(root->AddComponent<OtherMenuStatusView>());
        OtherMenuStatusView* v = view_.Get();
        v->nameLabel = Child(root, "Name")->AddComponent<UILabel>();
        v->commentLabel = Child(root, "Comment")->AddComponent<UILabel>();
        v->loginInfo = Child(root, "LoginInfo");
        v->lastLoginDate = Child(v->loginInfo.Get(), "LastLogin")->AddComponent<UILabel>();
        v->allowLimit = Child(v->loginInfo.Get(), "AllowLimit")->AddComponent<UILabel>();
        for (auto* field : {&v->editNameButton, &v->editCommentButton, &v->achievementBtn, &v->friendIcon,
                            &v->allowFriendBtn, &v->cancelFriendBtn, &v->sendFriendBtn, &v->clearBtn})
            *field = Child(root, "Button");
        profile_.Reset(Child(nullptr, "Profile")->AddComponent<PlayerProfileView>());
        PlayerProfileView* p = profile_.Get();
        GameObject* panel = p->get_gameObject();
        p->characterCompleteRateLabel = Child(panel, "Book")->AddComponent<UILabel>();
        p->progressHardChapterLabel = Child(panel, "HardChapter")->AddComponent<UILabel>();
        p->progressHardStoryLabel = Child(panel, "HardStory")->AddComponent<UILabel>();
        p->progressNormalChapterLabel = Child(panel, "NormalChapter")->AddComponent<UILabel>();
        p->progressNormalStoryLabel = Child(panel, "NormalStory")->AddComponent<UILabel>();
        for (auto* window : {&p->progressWindowHard, &p->progressWindowNormal, &p->questWindow}) {
            *window = Child(panel, "Window")->AddComponent<UIWidget>();
            (*window)->set_width(400);
            (*window)->set_height(200);
        }
    }
    void TearDown() override {
        view_.Reset(nullptr);
        profile_.Reset(nullptr);
        ApiWorldTest::TearDown();
    }
    // Another player's status as the friend list opens it.
    void OpenOther(FriendRecord* record) {
        SceneManager* scenes = SceneManager::get_Instance();
        scenes->set_PreviousScene(Scenes::Friend);
        Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
        bag->Set("characters", managed::New<System::Collections::Generic::List<Vantor::Model::CharacterModel*>>());
        bag->Set("friend", record);
        bag->Set("profile",
                 Profile(R"({"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},"normal":{}}})"));
        bag->Set("team", managed::New<Vantor::Model::TeamModel>());
        bag->Set("scene_id", 6);
        scenes->StoreParameter(Scenes::OtherMenuStatus, bag);
        model_.Reset(managed::New<OtherMenuStatusViewModel>());
        auto* command = managed::New<OtherMenuStatusCommand>(model_.Get());
        bool* done = &initialized_;
        view_->Initialize(command, model_.Get(), profile_.Get(),
                          managed::NewDelegate<System::Action>([done] { *done = true; }));
    }

    managed::Handle<OtherMenuStatusView> view_;
    managed::Handle<PlayerProfileView> profile_;
    managed::Handle<OtherMenuStatusViewModel> model_;
    bool initialized_ = false;
};

TEST_F(OtherMenuStatusTest, TheModeFollowsTheOpenerAndSceneIdSelectsOnce) {
    struct Case {
        Scenes previous;
        bool sceneId;
        bool other;
    };
    SceneManager* scenes = SceneManager::get_Instance();
    for (const Case& c : {Case{Scenes::Friend, false, true}, Case{Scenes::Chat, true, true},
                          Case{Scenes::Chat, false, false}, Case{Scenes::TeamBattleRanking, false, true},
                          Case{Scenes::TeamBattlePrepare, false, true}, Case{Scenes::OtherMenuPopup, false, false}}) {
        scenes->set_PreviousScene(c.previous);
        Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
        bag->RemoveAll();
        bag->Set("leagueId", 4);  // other keys are ignored
        if (c.sceneId) bag->Set("scene_id", 6);
        scenes->StoreParameter(Scenes::OtherMenuStatus, bag);
        EXPECT_EQ(OtherMenuStatusView::DecideOtherPlayerMode(), c.other) << int(c.previous) << " " << c.sceneId;
    }
    // Another player's initialization takes "scene_id" out of the stored parameter.
    OpenOther(Record(31, 900001, "Mira", "none"));
    EXPECT_TRUE(view_->isOtherPlayer);
    EXPECT_FALSE(scenes->GetParameter(Scenes::OtherMenuStatus)->Contains(S("scene_id")));
    EXPECT_TRUE(initialized_);  // no character: the set-up ends at once
}

TEST_F(OtherMenuStatusTest, AnotherPlayersStatusShowsTheirRelationAndLabels) {
    FriendRecord* record = Record(31, 900001, "Mira", "receive");
    record->set_LastLogin(26 * 3600);
    record->set_AllowLimit(5 * 3600 + 7 * 60);
    OpenOther(record);
    OtherMenuStatusView* v = view_.Get();
    EXPECT_EQ(U(v->nameLabel->get_text()), "Mira");
    EXPECT_EQ(U(v->lastLoginDate->get_text()), "1d2h ago");
    EXPECT_EQ(U(v->allowLimit->get_text()), "5:7");
    EXPECT_TRUE(v->allowFriendBtn->get_activeSelf());
    EXPECT_FALSE(v->sendFriendBtn->get_activeSelf());
    EXPECT_FALSE(v->editNameButton->get_activeSelf());
    // A relation text outside the four shows no action button.
    v->OnChangeFriend(Record(31, 900001, "Mira", "blocked"));
    for (GameObject* button :
         {v->allowFriendBtn.Get(), v->cancelFriendBtn.Get(), v->sendFriendBtn.Get(), v->clearBtn.Get()})
        EXPECT_FALSE(button->get_activeSelf());
    // The profile arrived with the parameter: the book line and section 0's progress.
    EXPECT_EQ(U(profile_->characterCompleteRateLabel->get_text()), "120/300");
    EXPECT_EQ(U(profile_->progressHardChapterLabel->get_text()), "Season 1");
    EXPECT_EQ(U(profile_->progressHardStoryLabel->get_text()), "-");
}

TEST_F(OtherMenuStatusTest, EachFriendActionSendsItsRequestAndNamesThePlayerAsBefore) {
    struct Case {
        void (OtherMenuStatusView::*tap)();
        const char* path;
        const char* field;
        const char* value;  // the player id (900001) or the relation id (31)
        const char* question;
        const char* caption;
        const char* message;
    };
    const Case cases[] = {
        {&OtherMenuStatusView::OnClickFriendButton, "friend_list/remove_friend", "friend_id", "900001", "Remove Mira?",
         "Removed", "Mira removed"},
        {&OtherMenuStatusView::OnClickSendDemand, "friend_list/send_demand", "player_id", "900001", "Ask Mira?",
         "Asked", "Mira asked"},
        {&OtherMenuStatusView::OnClickAllowDemand, "friend_list/allow_demand", "demand_id", "31", "Accept Mira?",
         "Accepted", "Mira accepted"},
        {&OtherMenuStatusView::OnClickCancelDemand, "friend_list/cancel_demand", "demand_id", "31", "Cancel Mira?",
         "Cancelled", "Mira cancelled"},
        {&OtherMenuStatusView::OnClickRemoveDemand, "friend_list/refuse_demand", "demand_id", "31", "Refuse Mira?",
         "Refused", "Mira refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Server().Answer(c.path, SignedBody(Detail("friend")));
        OpenOther(Record(31, 900001, "Mira", "none"));
        OtherMenuStatusView* v = view_.Get();
        // "No" only closes the box.
        (v->*c.tap)();
        Settle();
        EXPECT_EQ(Popup().message, c.question);
        PressLeftOrMiddle();
        Settle();
        EXPECT_EQ(Server().RequestCount(c.path), 0u);
        ClearPopups();
        (v->*c.tap)();
        Settle();
        PressRight();
        Pump([&] { return Server().RequestCount(c.path) == 1; });
        Pump([&] { return !Popup().title.empty(); });  // the result box, once the question has faded out
        const auto requests = Server().Requests();
        EXPECT_EQ(requests.back().Field(c.field), c.value);
        EXPECT_EQ(requests.back().Field("response_type"), "Detail");
        apitest::PopupView popup = Popup();
        EXPECT_EQ(popup.title, c.caption);
        EXPECT_EQ(popup.message, c.message);  // the name held before, not the answer's
        EXPECT_EQ(U(model_->Friend->get_Value()->get_PlayerName()), "Renamed");
        EXPECT_TRUE(v->clearBtn->get_activeSelf());
        EXPECT_FALSE(v->sendFriendBtn->get_activeSelf());
        ClearPopups();
    }
}

TEST_F(OtherMenuStatusTest, TheProfilePanelsFormats) {
    EXPECT_EQ(U(OtherMenuStatusView::FormatLastLoginDate(26 * 3600)), "1d2h ago");
    EXPECT_EQ(U(OtherMenuStatusView::FormatLastLoginDate(2 * 86400)), "2d");
    EXPECT_EQ(U(OtherMenuStatusView::FormatLastLoginDate(59 * 60)), "59m ago");
    EXPECT_EQ(U(OtherMenuStatusView::FormatAllowLimit(5 * 3600 + 7 * 60)), "5:7");
    EXPECT_EQ(U(OtherMenuStatusView::FormatAllowLimit(3 * 86400 + 60)), "3d");
    EXPECT_EQ(U(CompleteRateItemView::RateText(100)), "[ffff00]100%[-]");
    EXPECT_EQ(U(CompleteRateItemView::RateText(0)), "-");
    EXPECT_EQ(U(CompleteRateItemView::RateText(57)), "57%");

    // Five chapters add 24 for each beyond three to each quest window; three keep the layout's size.
    PlayerProfileView* p = profile_.Get();
    p->ResizeQuestWindow(3);
    EXPECT_EQ(p->questWindow->get_height(), 200);
    p->ResizeQuestWindow(5);
    for (UIWidget* window : {p->progressWindowHard.Get(), p->progressWindowNormal.Get(), p->questWindow.Get()})
        EXPECT_EQ(window->get_height(), 248);
    // Only the difficulty at section 0 shows season 1 and "-".
    p->DisplayProfileView(
        Profile(R"({"progress":{"hard":{"section_id":0,"quest_id":9},)"
                R"("normal":{"section_id":4,"quest_id":12}},"mission_complete_rate":{"hard":{},"normal":{}}})"));
    EXPECT_EQ(U(p->progressHardChapterLabel->get_text()) + "|" + U(p->progressHardStoryLabel->get_text()),
              "Season 1|-");
    EXPECT_EQ(U(p->progressNormalChapterLabel->get_text()) + "|" + U(p->progressNormalStoryLabel->get_text()),
              "Season 4|Episode 12");

    // A play count of 0 hides its thumbnail and empties the label.
    GameObject* item = Child(nullptr, "PlayCount");
    auto* count = item->AddComponent<PlayCountItemView>();
    count->countLabel = Child(item, "Count")->AddComponent<UILabel>();
    count->countLabel->set_text(S("old"));
    count->thumb = Child(item, "Thumb");
    count->Initialize(10001, 0);
    EXPECT_EQ(U(count->countLabel->get_text()), "");
    EXPECT_FALSE(count->thumb->get_activeSelf());
}

}  // namespace
}  // namespace other_menu_status_tests
