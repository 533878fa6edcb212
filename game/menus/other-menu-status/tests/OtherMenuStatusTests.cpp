// The player status screen against the loopback game server: the mode table and "scene_id" selecting
// once, the five friend requests (paths, fields, player id against relation id) with their result popups
// naming the player as held before, "no" sending nothing, the relation's button after an answer, another
// player's labels, another player's status without what the opener hands over, the models on their slots,
// a model tap under a popup, the name's change limit, and the profile panel's formats (last login, time limit,
// rates, progress, window growth, play counts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/other-menu-status/OtherMenuStatus.h"
#include "game/model/CharacterModel.h"
#include "game/model/FriendModels.h"
#include "game/model/PlayerModel.h"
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

// Each row is a key and two text columns split by tabs, and the assertions expect the last column:
// "friend_remove_query_message" with the name Mira must read "Remove Mira?". The lookup goes by
// the exact key, spelling included, so a key changed here must change in the screen's code too.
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
    "ui_count\t{num}\t{num} times\n"
    "error_exception_player_name_update_limit_exceeded\t-\tThe name cannot change yet\n";

// A null parent leaves the object at the top level, as for the screen root, the profile panel and
// the models; otherwise it is hung under the parent's transform.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// The relation id and the player id are separate arguments because the requests differ in which
// one they send. Tests pass 31 and 900001, so a mix-up shows in the sent field. Last login and
// allow limit are left unset for the test to fill in.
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
    // Both ids stay at 31 and 900001 while the name turns into "Renamed", which lets a test tell
    // the name held before the request from the one in the answer. The status argument decides
    // which relation button appears afterwards.
    return std::string(R"({"friend":{"id":31,"player_id":900001,"name":"Renamed","comment":"hi","leader_id":"1",)") +
           R"("level":32,"last_login":60,"status":")" + status +
           R"("},"team":{"id":1},"profile":{"character":{"character_book":{}},)"
           R"("main_quest":{"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},"normal":{}}},)"
           R"("team_battle":{"league_id":4,"prev_ranking":17},"statistics":{}}})";
}

// The quest argument is pasted in unquoted as the value of "main_quest", so it must be a complete
// JSON object. The book is fixed at 120 of 300, which the panel prints as "120/300".
Vantor::Model::PlayerProfileResponse* Profile(const std::string& quest) {
    return Vantor::Model::PlayerProfileResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
        S((R"({"character":{"character_book":{"count":120,"all_count":300}},"main_quest":)" + quest +
           R"(,"team_battle":{"league_id":0,"prev_ranking":0},"statistics":{}})")
              .c_str())));
}

// Builds the screen and the profile panel by hand, with the widgets these tests read or toggle. A
// test then calls OpenOwn or OpenOther, which set up the scene state before Initialize reads it,
// and checks labels, buttons, scenes and requests.
class OtherMenuStatusTest : public apitest::ApiWorldTest {
  protected:
    // The base set-up runs first because the texts and game objects are placed in the world it
    // prepares. The texts go in before a test opens the screen and looks them up.
    void SetUp() override {
        ApiWorldTest::SetUp();
        AddTextResources({{"Default/I18n/status", kTexts}});
        // The local dictionary is read once per language: an earlier lookup in the process must not hide these.
        Vantor::I18n::ClearLocalDictionaries();
        GameObject* root = Child(nullptr, "OtherMenuStatus");
        view_.Reset(root->AddComponent<OtherMenuStatusView>());
        OtherMenuStatusView* v = view_.Get();
        v->nameLabel = Child(root, "Name")->AddComponent<UILabel>();
        v->commentLabel = Child(root, "Comment")->AddComponent<UILabel>();
        v->loginInfo = Child(root, "LoginInfo");
        v->lastLoginDate = Child(v->loginInfo.Get(), "LastLogin")->AddComponent<UILabel>();
        v->allowLimit = Child(v->loginInfo.Get(), "AllowLimit")->AddComponent<UILabel>();
        // The eight fields get eight different objects, though all are called "Button". Sharing
        // one would make the checks on which button is active meaningless.
        for (auto* field : {&v->editNameButton, &v->editCommentButton, &v->achievementBtn, &v->friendIcon,
                            &v->allowFriendBtn, &v->cancelFriendBtn, &v->sendFriendBtn, &v->clearBtn})
            *field = Child(root, "Button");
        // The panel is a root of its own, not a child of the screen; OpenOther passes it to
        // Initialize, while OpenOwn passes null.
        profile_.Reset(Child(nullptr, "Profile")->AddComponent<PlayerProfileView>());
        PlayerProfileView* p = profile_.Get();
        GameObject* panel = p->get_gameObject();
        p->characterCompleteRateLabel = Child(panel, "Book")->AddComponent<UILabel>();
        p->progressHardChapterLabel = Child(panel, "HardChapter")->AddComponent<UILabel>();
        p->progressHardStoryLabel = Child(panel, "HardStory")->AddComponent<UILabel>();
        p->progressNormalChapterLabel = Child(panel, "NormalChapter")->AddComponent<UILabel>();
        p->progressNormalStoryLabel = Child(panel, "NormalStory")->AddComponent<UILabel>();
        // The height of 200 is the base the growth test counts from: three chapters leave it at
        // 200, five bring it to 248.
        for (auto* window : {&p->progressWindowHard, &p->progressWindowNormal, &p->questWindow}) {
            *window = Child(panel, "Window")->AddComponent<UIWidget>();
            (*window)->set_width(400);
            (*window)->set_height(200);
        }
    }
    // The player and the teams are static, so a team list set by one test would otherwise reach
    // the next one's OpenOwn. Handles and statics are cleared before the base class takes its
    // world down.
    void TearDown() override {
        view_.Reset(nullptr);
        profile_.Reset(nullptr);
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Common::User::set_Teams(nullptr);
        ApiWorldTest::TearDown();
    }
    // The own status as the other menu opens it, on the status screen with the home page under it.
    void OpenOwn() {
        SceneManager* scenes = SceneManager::get_Instance();
        // The status screen becomes the current scene and MyPage the one to go back to, giving
        // taps that push or pop scenes a real stack to work on.
        scenes->ChangeSceneImmediate(Scenes::OtherMenuStatus, true);
        scenes->ForceChangeBackButtonScene(Scenes::MyPage);
        // OtherMenuPopup as the previous scene makes DecideOtherPlayerMode answer false, so
        // Initialize takes the own-status path, where no profile panel and no handed-over values
        // are needed.
        scenes->set_PreviousScene(Scenes::OtherMenuPopup);
        model_.Reset(managed::New<OtherMenuStatusViewModel>());
        // The delegate captures the address of the fixture's flag, so the result is still readable
        // after this function returns, even when the set-up ends in a later frame.
        bool* done = &initialized_;
        view_->Initialize(managed::New<OtherMenuStatusCommand>(model_.Get()), model_.Get(), nullptr,
                          managed::NewDelegate<System::Action>([done] { *done = true; }));
        // A frame passes so that work started by Initialize can run, and then the log lines
        // gathered while opening are taken out, leaving the test to begin with its own.
        Frame();
        TakeEngineLog();
    }
    // Another player's status as the friend list opens it.
    void OpenOther(FriendRecord* record) {
        SceneManager* scenes = SceneManager::get_Instance();
        // Friend as the previous scene is enough to select the other player's mode; the "scene_id"
        // stored below is there to be consumed.
        scenes->set_PreviousScene(Scenes::Friend);
        Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
        // "characters", "friend", "profile" and "team" must all be present, or the screen logs an
        // error and goes back. The character list may be empty: there is then no model to wait for
        // and the callback runs within Initialize.
        bag->Set("characters", managed::New<System::Collections::Generic::List<Vantor::Model::CharacterModel*>>());
        bag->Set("friend", record);
        bag->Set("profile",
                 Profile(R"({"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},"normal":{}}})"));
        bag->Set("team", managed::New<Vantor::Model::TeamModel>());
        bag->Set("scene_id", 6);
        // The bag is stored before Initialize, which takes its values from the stored parameter.
        scenes->StoreParameter(Scenes::OtherMenuStatus, bag);
        model_.Reset(managed::New<OtherMenuStatusViewModel>());
        // Command and view share one view model, so a relation changed by a server answer can be
        // read through model_->Friend.
        auto* command = managed::New<OtherMenuStatusCommand>(model_.Get());
        bool* done = &initialized_;
        view_->Initialize(command, model_.Get(), profile_.Get(),
                          managed::NewDelegate<System::Action>([done] { *done = true; }));
    }

    // Handles keep the managed objects alive while a test runs frames, when no other reference
    // from the test may hold them.
    managed::Handle<OtherMenuStatusView> view_;
    managed::Handle<PlayerProfileView> profile_;
    managed::Handle<OtherMenuStatusViewModel> model_;
    // Set by the callback and not cleared by OpenOwn or OpenOther; a test that checks it a second
    // time resets it first.
    bool initialized_ = false;
};

// Runs the mode decision over a table of openers, then opens the screen for real to see that
// "scene_id" is used up.
TEST_F(OtherMenuStatusTest, TheModeFollowsTheOpenerAndSceneIdSelectsOnce) {
    struct Case {
        Scenes previous;
        bool sceneId;
        bool other;
    };
    SceneManager* scenes = SceneManager::get_Instance();
    // Chat is the opener for which "scene_id" matters: with the key the screen shows another
    // player, without it the own status. Friend and the two team battle scenes select the other
    // player without the key.
    for (const Case& c : {Case{Scenes::Friend, false, true}, Case{Scenes::Chat, true, true},
                          Case{Scenes::Chat, false, false}, Case{Scenes::TeamBattleRanking, false, true},
                          Case{Scenes::TeamBattlePrepare, false, true}, Case{Scenes::OtherMenuPopup, false, false}}) {
        scenes->set_PreviousScene(c.previous);
        Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
        // The stored bag outlives a round. Without this the "scene_id" of the first Chat case
        // would still be there in the second, which expects false.
        bag->RemoveAll();
        bag->Set("leagueId", 4);  // other keys are ignored
        if (c.sceneId) bag->Set("scene_id", 6);
        scenes->StoreParameter(Scenes::OtherMenuStatus, bag);
        // The decision is a static call that needs no view; the opener's number and the key flag
        // are printed to identify a failing row.
        EXPECT_EQ(OtherMenuStatusView::DecideOtherPlayerMode(), c.other) << int(c.previous) << " " << c.sceneId;
    }
    // Another player's initialization takes "scene_id" out of the stored parameter.
    OpenOther(Record(31, 900001, "Mira", "none"));
    EXPECT_TRUE(view_->isOtherPlayer);
    // If the key stayed in the stored parameter, a later visit from Chat would be taken for
    // another player's status again.
    EXPECT_FALSE(scenes->GetParameter(Scenes::OtherMenuStatus)->Contains(S("scene_id")));
    EXPECT_TRUE(initialized_);  // no character: the set-up ends at once
}

// Leaves out one of the four required values per round and expects the same outcome each time: a
// log line, a step back, an untouched panel and no callback.
TEST_F(OtherMenuStatusTest, AnotherPlayersStatusWithoutAHandedOverValueLogsAndGoesBack) {
    SceneManager* scenes = SceneManager::get_Instance();
    for (const char* missing : {"characters", "friend", "profile", "team"}) {
        SCOPED_TRACE(missing);
        // The scene stack is rebuilt in each round because the failed opening of the round before
        // has already gone back to Friend.
        scenes->ChangeSceneImmediate(Scenes::OtherMenuStatus, true);
        scenes->ForceChangeBackButtonScene(Scenes::Friend);
        scenes->set_PreviousScene(Scenes::Friend);
        Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
        bag->RemoveAll();
        bag->Set("characters", managed::New<System::Collections::Generic::List<Vantor::Model::CharacterModel*>>());
        bag->Set("friend", Record(31, 900001, "Mira", "friend"));
        bag->Set("profile",
                 Profile(R"({"progress":{"hard":{},"normal":{}},"mission_complete_rate":{"hard":{},"normal":{}}})"));
        bag->Set("team", managed::New<Vantor::Model::TeamModel>());
        // The bag is filled completely and then loses one key, so a failure can be traced to that
        // key alone.
        bag->Remove(S(missing));
        scenes->StoreParameter(Scenes::OtherMenuStatus, bag);
        // Lines from earlier rounds are taken out first; otherwise an old message could satisfy
        // the search below.
        TakeEngineLog();
        initialized_ = false;
        model_.Reset(managed::New<OtherMenuStatusViewModel>());
        view_->Initialize(managed::New<OtherMenuStatusCommand>(model_.Get()), model_.Get(), profile_.Get(),
                          managed::NewDelegate<System::Action>([this] { initialized_ = true; }));
        bool logged = false;
        for (const std::string& line : TakeEngineLog())
            logged = logged || line.find("another player's status needs") != std::string::npos;
        EXPECT_TRUE(logged);
        EXPECT_TRUE(scenes->BackStack().empty());  // back to the friend list
        EXPECT_EQ(scenes->get_CurrentScene(), Scenes::Friend);
        // The panel is shared by all four rounds, so a blank label also shows that the presence
        // checks come before anything is displayed, even when "team" is the value missing.
        EXPECT_EQ(U(profile_->characterCompleteRateLabel->get_text()), "");  // nothing shown
        // The callback stays silent on failure, so an opener waiting for it must not count on it
        // when the screen goes back.
        EXPECT_FALSE(initialized_);
    }
}

// Places three hand-made models through CreateCharacters and compares each with the slot of its
// team place, not of its position in the list.
TEST_F(OtherMenuStatusTest, TheModelsStandOnTheirSlotsAndTheSetUpEndsOnce) {
    OpenOwn();
    ASSERT_TRUE(initialized_);  // the own team is empty here
    OtherMenuStatusView* v = view_.Get();
    // Opening with an empty team has already used up the first callback, so the flag is cleared
    // and a new callback installed to observe CreateCharacters itself.
    initialized_ = false;
    bool* done = &initialized_;
    v->initCallback = managed::NewDelegate<System::Action>([done] { *done = true; });
    // Made in the order 2, 0, 1 of the team: each stands on its own place's slot.
    std::vector<MorvaEngine::Transform*> models;
    for (int32_t place : {2, 0, 1}) {
        GameObject* model = Child(nullptr, "Model");
        // PositionInStack carries the team place. As the creation order 2, 0, 1 differs from it,
        // code that used the list index would put all three models on wrong slots.
        model->AddComponent<Vantor::Common::CharacterMenuController>()->PositionInStack = place;
        v->characters->Add(model);
        models.push_back(model->get_transform());
    }
    v->CreateCharacters();
    // Repeats the creation order so that index i finds its slot: models[0] has place 2 and is
    // compared with slot 2.
    const int32_t places[] = {2, 0, 1};
    for (size_t i = 0; i < models.size(); ++i) {
        const MorvaEngine::Vector3 slot = v->charactersBasePosition->get_Item(places[i]);
        const MorvaEngine::Vector3 at = models[i]->get_position();
        EXPECT_NEAR(at.x, slot.x, 1e-4f) << i;
        EXPECT_NEAR(at.z, slot.z, 1e-4f) << i;
        // The controller's destination must match the slot as well as the transform, so that the
        // model's target and its present place agree.
        EXPECT_NEAR(models[i]->GetComponent<Vantor::Common::CharacterMenuController>()->PositionDestination.x, slot.x,
                    1e-4f);
    }
    // The three slots around the circle: the first in front, all apart.
    EXPECT_NEAR(v->charactersBasePosition->get_Item(0).x, 1.2f, 1e-4f);
    EXPECT_NEAR(v->charactersBasePosition->get_Item(0).z, -0.3f, 1e-4f);
    // The x distance is checked for slots 1 and 2 only as a lower bound of 0.5, while the first
    // slot is pinned to exact coordinates.
    EXPECT_GT(std::abs(v->charactersBasePosition->get_Item(1).x - v->charactersBasePosition->get_Item(2).x), 0.5f);
    EXPECT_TRUE(initialized_);
    initialized_ = false;
    v->CreateCharacters();
    EXPECT_FALSE(initialized_);  // the callback runs once
}

// Covers the path where models have to be loaded: every load fails here, and the set-up must still
// finish instead of waiting forever.
TEST_F(OtherMenuStatusTest, TheMainTeamsModelsLoadAndTheSetUpEndsEvenWhenTheirBundlesFail) {
    // Three members, two sharing a model; the sample world has none of their bundles.
    using CharacterList = System::Collections::Generic::List<Vantor::Model::CharacterModel*>;
    auto* members = managed::New<CharacterList>();
    // The repeated "c_101" must not shrink the list: two members with the same resource remain two
    // entries, hence the count of 3 below.
    for (const char* resource : {"c_101", "c_101", "c_102"}) {
        auto* character = managed::New<Vantor::Model::CharacterModel>();
        character->set_Resource3dId(S(resource));
        members->Add(character);
    }
    // The team without the main flag goes first in the list and has no members set, so picking the
    // first team instead of the flagged one would not give three characters.
    auto* other = managed::New<Vantor::Model::TeamModel>();
    auto* main = managed::New<Vantor::Model::TeamModel>();
    main->set_IsMain(true);
    main->set_Characters(members);
    auto* teams = managed::New<System::Collections::Generic::List<Vantor::Model::TeamModel*>>();
    teams->Add(other);
    teams->Add(main);
    // The teams must be in place before OpenOwn, since Initialize picks the main team's
    // characters.
    Vantor::Common::User::set_Teams(teams);
    OpenOwn();
    EXPECT_EQ(model_->CharacterModelList->get_Count(), 3);  // the main team's, not the first team's
    EXPECT_TRUE(initialized_);                              // failed loads count as done
    EXPECT_EQ(view_->characters->Count(), 0);               // and no model could be made
}

// Taps the same model twice, first with a popup open and then without, so the popup is the one
// thing that differs between the two results.
TEST_F(OtherMenuStatusTest, AModelTapUnderAPopupIsIgnored) {
    OpenOwn();
    OtherMenuStatusView* v = view_.Get();
    GameObject* model = Child(nullptr, "Model");
    auto* controller = model->AddComponent<Vantor::Common::CharacterMenuController>();
    auto* character = managed::New<Vantor::Model::CharacterModel>();
    character->set_Id(77);
    controller->set_CharacterModel(character);
    SceneManager* scenes = SceneManager::get_Instance();
    Vantor::Common::CommonPopup::get_Instance()->Open(S("title"), S("busy"), Vantor::Common::ButtonSoundType::None);
    // The popup needs time to appear; the assertion after it stops the test if it did not, as the
    // ignored tap would then prove nothing.
    Settle();
    ASSERT_TRUE(Popup().shown);
    // An ignored tap must leave both traces of a scene change untouched: the depth of the back
    // stack and the parameter of the detail scene.
    const size_t depth = scenes->BackStack().size();
    v->OnCharacterClicked(controller);
    EXPECT_EQ(scenes->BackStack().size(), depth);
    EXPECT_FALSE(scenes->GetParameter(Scenes::CharacterDetail)->Contains(S("select_chr_model")));
    // With the box gone the tap opens the character's detail over this screen.
    ClearPopups();
    v->OnCharacterClicked(controller);
    Vantor::Model::SceneParameter* bag = scenes->GetParameter(Scenes::CharacterDetail);
    // Get falls back to 0 for a missing key, so the character id is 77 and not 0 to tell a stored
    // value from the default.
    EXPECT_EQ(bag->Get<int32_t>("select_chr_model", 0), 77);
    EXPECT_EQ(bag->Get<int32_t>("parentScene", 0), int32_t(Scenes::OtherMenuStatus));
    // This screen has to be on top of the back stack, so that leaving the detail returns here.
    EXPECT_EQ(scenes->BackStack().back(), Scenes::OtherMenuStatus);
}

// Changes the regulation text on one player object and taps the edit button after each change; the
// limit is evaluated at the tap, not when the screen opens.
TEST_F(OtherMenuStatusTest, TheNameEditorWaitsForTheChangeLimit) {
    auto* player = Vantor::Model::PlayerModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":1,"name":"Abc"})")));
    Vantor::Common::User::set_Player(player);
    OpenOwn();
    OtherMenuStatusView* v = view_.Get();
    SceneManager* scenes = SceneManager::get_Instance();
    // A limit still ahead: the box says so and nothing opens.
    player->set_NameChangeTimeRegulation(S("2099-01-01 00:00:00"));
    v->OnClickEditName();
    Settle();
    EXPECT_EQ(Popup().message, "The name cannot change yet");
    EXPECT_EQ(scenes->get_CurrentScene(), Scenes::OtherMenuStatus);
    // The box is removed before the loop, where its presence would count as a refusal.
    ClearPopups();
    // A limit passed, none or one that does not parse: the editor opens and no box.
    for (const char* limit : {"2000-01-01 00:00:00", "", "soon"}) {
        SCOPED_TRACE(limit);
        player->set_NameChangeTimeRegulation(S(limit));
        v->OnClickEditName();
        Settle();
        EXPECT_FALSE(Popup().shown);
        ClearPopups();
    }
}

// Opens a player whose request is waiting for an answer and checks labels, buttons and profile,
// then changes the relation on the open screen.
TEST_F(OtherMenuStatusTest, AnotherPlayersStatusShowsTheirRelationAndLabels) {
    FriendRecord* record = Record(31, 900001, "Mira", "receive");
    // 26 hours are 93600 seconds: one day of 86400 and 7200 left over, two hours, so the label
    // reads "1d2h ago".
    record->set_LastLogin(26 * 3600);
    // 18420 seconds give 5 hours and 7 minutes; the minutes are not padded, so the label is "5:7"
    // and not "5:07".
    record->set_AllowLimit(5 * 3600 + 7 * 60);
    OpenOther(record);
    OtherMenuStatusView* v = view_.Get();
    EXPECT_EQ(U(v->nameLabel->get_text()), "Mira");
    EXPECT_EQ(U(v->lastLoginDate->get_text()), "1d2h ago");
    EXPECT_EQ(U(v->allowLimit->get_text()), "5:7");
    // "receive" offers the allow button and not the send button; the name editor belongs to the
    // own status and stays hidden.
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
    // An empty "hard" object counts as section 0, for which the chapter label shows season 1 and
    // the story label a dash.
    EXPECT_EQ(U(profile_->progressHardChapterLabel->get_text()), "Season 1");
    EXPECT_EQ(U(profile_->progressHardStoryLabel->get_text()), "-");
}

// Takes each of the five actions through both answers to its question. The refusal comes first, so
// that the request count is still 0 when it is checked.
TEST_F(OtherMenuStatusTest, EachFriendActionSendsItsRequestAndNamesThePlayerAsBefore) {
    struct Case {
        // A member function pointer lets one loop drive all five tap handlers. They are called
        // directly, so it does not matter which buttons the relation "none" shows.
        void (OtherMenuStatusView::*tap)();
        const char* path;
        const char* field;
        const char* value;  // the player id (900001) or the relation id (31)
        const char* question;
        const char* caption;
        const char* message;
    };
    // The id does not follow from the field's name: "friend_id" and "player_id" both carry the
    // player id 900001, while the three "demand_id" requests carry the relation id 31.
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
        // The answer is set up before the tap, so it is ready when the confirmed question sends
        // its request. Its status is "friend" for all five actions, which keeps the button checks
        // at the end the same.
        Server().Answer(c.path, SignedBody(Detail("friend")));
        // The screen is opened afresh in each round because the previous answer has renamed the
        // player in the old model.
        OpenOther(Record(31, 900001, "Mira", "none"));
        OtherMenuStatusView* v = view_.Get();
        // "No" only closes the box.
        (v->*c.tap)();
        Settle();
        EXPECT_EQ(Popup().message, c.question);
        PressLeftOrMiddle();
        Settle();
        // Checked after the popup has settled, so a request sent by mistake on closing would have
        // had time to show up.
        EXPECT_EQ(Server().RequestCount(c.path), 0u);
        ClearPopups();
        (v->*c.tap)();
        Settle();
        PressRight();
        // The request goes out in later frames, so the test runs frames until it has arrived
        // instead of reading the list at once.
        Pump([&] { return Server().RequestCount(c.path) == 1; });
        Pump([&] { return !Popup().title.empty(); });  // the result box, once the question has faded out
        const auto requests = Server().Requests();
        EXPECT_EQ(requests.back().Field(c.field), c.value);
        EXPECT_EQ(requests.back().Field("response_type"), "Detail");
        apitest::PopupView popup = Popup();
        EXPECT_EQ(popup.title, c.caption);
        EXPECT_EQ(popup.message, c.message);  // the name held before, not the answer's
        // The model already holds "Renamed" while the popup still says "Mira", so the message's
        // name must have been taken before the answer was applied.
        EXPECT_EQ(U(model_->Friend->get_Value()->get_PlayerName()), "Renamed");
        // The answered status "friend" swaps the buttons: the one for removing the friend appears
        // and the one for sending a request goes.
        EXPECT_TRUE(v->clearBtn->get_activeSelf());
        EXPECT_FALSE(v->sendFriendBtn->get_activeSelf());
        // A result box left open would end the next round's wait for a title too early.
        ClearPopups();
    }
}

// An answer quicker than the question's fade-out opens its box while the question is still on screen:
// the box read is the newer one.
TEST_F(OtherMenuStatusTest, TheResultBoxIsReadWhileTheQuestionStillFadesOut) {
    OpenOther(Record(31, 900001, "Mira", "none"));
    view_->OnClickFriendButton();
    Settle();
    // Close and Open follow each other with no frame between them, so both boxes exist when
    // Popup() reads; a Settle() here would let the question vanish and the case with it.
    Vantor::Common::CommonPopup::get_Instance()->Close();  // the fade has only begun
    Vantor::Common::CommonPopup::get_Instance()->Open(S("Removed"), S("Mira removed"),
                                                      Vantor::Common::ButtonSoundType::Default);
    apitest::PopupView popup = Popup();
    // Title and message are joined so that a mix of one box's title and the other's message fails
    // as well.
    EXPECT_EQ(popup.title + "|" + popup.message, "Removed|Mira removed");
    ClearPopups();
}

// Calls the formatters and panel methods directly, without opening the screen, to pin the values
// at which each text changes.
TEST_F(OtherMenuStatusTest, TheProfilePanelsFormats) {
    EXPECT_EQ(U(OtherMenuStatusView::FormatLastLoginDate(26 * 3600)), "1d2h ago");
    // Exactly two days leave no hours over, so the hour part and its "ago" are dropped; 59 minutes
    // stay below an hour and use the minute text.
    EXPECT_EQ(U(OtherMenuStatusView::FormatLastLoginDate(2 * 86400)), "2d");
    EXPECT_EQ(U(OtherMenuStatusView::FormatLastLoginDate(59 * 60)), "59m ago");
    EXPECT_EQ(U(OtherMenuStatusView::FormatAllowLimit(5 * 3600 + 7 * 60)), "5:7");
    // From a full day on the limit shows days alone: the 60 seconds beyond three days disappear.
    EXPECT_EQ(U(OtherMenuStatusView::FormatAllowLimit(3 * 86400 + 60)), "3d");
    // A full rate is wrapped in colour markup, 0 becomes a dash and 57, between them, is plain.
    EXPECT_EQ(U(CompleteRateItemView::RateText(100)), "[ffff00]100%[-]");
    EXPECT_EQ(U(CompleteRateItemView::RateText(0)), "-");
    EXPECT_EQ(U(CompleteRateItemView::RateText(57)), "57%");

    // Five chapters add 24 for each beyond three to each quest window; three keep the layout's size.
    PlayerProfileView* p = profile_.Get();
    // Three chapters come first to show that the windows keep their 200. The next call then adds
    // (5 - 3) * 24 = 48, which gives 248.
    p->ResizeQuestWindow(3);
    EXPECT_EQ(p->questWindow->get_height(), 200);
    p->ResizeQuestWindow(5);
    for (UIWidget* window : {p->progressWindowHard.Get(), p->progressWindowNormal.Get(), p->questWindow.Get()})
        EXPECT_EQ(window->get_height(), 248);
    // Only the difficulty at section 0 shows season 1 and "-".
    p->DisplayProfileView(
        Profile(R"({"progress":{"hard":{"section_id":0,"quest_id":9},)"
                R"("normal":{"section_id":4,"quest_id":12}},"mission_complete_rate":{"hard":{},"normal":{}}})"));
    // Section 0 wins over the quest id: the hard side has quest 9 and still shows a dash, while
    // section 4 with quest 12 is printed as it is.
    EXPECT_EQ(U(p->progressHardChapterLabel->get_text()) + "|" + U(p->progressHardStoryLabel->get_text()),
              "Season 1|-");
    EXPECT_EQ(U(p->progressNormalChapterLabel->get_text()) + "|" + U(p->progressNormalStoryLabel->get_text()),
              "Season 4|Episode 12");

    // A play count of 0 hides its thumbnail and empties the label.
    GameObject* item = Child(nullptr, "PlayCount");
    auto* count = item->AddComponent<PlayCountItemView>();
    count->countLabel = Child(item, "Count")->AddComponent<UILabel>();
    // The label starts with a text, so finding it empty proves that Initialize cleared it.
    count->countLabel->set_text(S("old"));
    count->thumb = Child(item, "Thumb");
    // The second argument is the play count; 0 takes the branch that hides the thumbnail.
    count->Initialize(10001, 0);
    EXPECT_EQ(U(count->countLabel->get_text()), "");
    EXPECT_FALSE(count->thumb->get_activeSelf());
}

}  // namespace
}  // namespace other_menu_status_tests
