// The title's start-up against the loopback game server: the two step lists and CheckMaster's appends, steps
// run from SimpleThread's next delivery and never inside their caller, the retry popup of a failed step, the
// start tap with and without consent, the quest resume's hostile saved texts, the installation fields, the
// user initialization with its warning acknowledged, and the Game Center choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/CommonPopup.h"
#include "game/common/GameAccountManager.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SimpleThread.h"
#include "game/common/User.h"
#include "game/masterdata/store/MasterData.h"
#include "game/menus/title/TitleCommands.h"
#include "game/menus/title/TitleScene.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/CrashReports.h"
#include "platform/ios/GameCenter.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/social/GameCenterPlatform.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace title_startup_tests {
namespace {
using gametest::S;
using gametest::U;
using Steps = std::vector<std::string>;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Menus::Initialize::InitializeFailureMessage;
using namespace Vantor::Menus::Title;

// What a step's callback reported. A count of 0 means the step is still running, which `ok` alone
// could not tell from a failure, so tests pump until `calls` rises.
struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string message;
};

StepCallback* Recorder(Outcome* out) {
    return managed::NewDelegate<StepCallback>([out](bool ok, InitializeFailureMessage* message) {
        ++out->calls;
        out->ok = ok;
        out->message = message != nullptr ? U(message->get_Message()) : "<none>";
    });
}

class TitleStartupTest : public apitest::ApiWorldTest {
  protected:
    // The player is held statically by User, so it would outlast the test. It is cleared while the
    // world still stands, before the base class takes that down.
    void TearDown() override {
        User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }
    TitleCommand* NewCommand() { return TitleCommand::Create(nullptr, nullptr, S("key")); }
    // The number of deliveries waiting, over all commands. Tests compare it with a count taken
    // just before the action, because earlier commands may have left some in the queue.
    int PendingDeliveries() { return Vantor::Common::SimpleThread::get_Instance()->get_PendingCount(); }
};

TEST_F(TitleStartupTest, StepListsByLaunchAndNoStepRunsInsideItsCaller) {
    // The first step is handed to SimpleThread at once; the rest wait in the queue, in order.
    TitleCommand* normal = NewCommand();
    const int before = PendingDeliveries();
    normal->Execute();
    // Seven names remain of a list of eight: DBCache has already left the queue for SimpleThread,
    // so it is missing here and shows up as the one extra delivery below.
    EXPECT_EQ(normal->PendingSteps(), (Steps{"OptionSettings", "CreateUser", "InitClientPlugin", "Login",
                                             "ResumeBillingService", "CheckMaster", "SendAdEvent"}));
    EXPECT_EQ(PendingDeliveries(), before + 1) << "DBCache waits for the next delivery";

    // The end of the tutorial: six steps, and the key is gone, so a later title builds the normal list.
    SceneManager* scenes = SceneManager::get_Instance();
    auto* parameter = managed::New<Vantor::Model::SceneParameter>(Scenes::Title);
    // The flag is stored for the Title scene before the command is made, as that is where the
    // command finds out which list to build.
    parameter->Set<bool>("isTutorialEnd", true);
    scenes->StoreParameter(Scenes::Title, parameter);
    TitleCommand* tutorialEnd = NewCommand();
    tutorialEnd->Execute();
    // Five names remain and one step has been handed on, which makes the six of this list.
    EXPECT_EQ(tutorialEnd->PendingSteps(), (Steps{"UpdateMaster", "DBCache", "Init", "ConnectChat", "CheckAsset"}));
    EXPECT_FALSE(scenes->GetParameter(Scenes::Title)->Contains(S("isTutorialEnd")));
    // With the key gone, the same set-up gives the normal count again: eight steps less the one
    // handed on.
    TitleCommand* later = NewCommand();
    later->Execute();
    EXPECT_EQ(later->PendingSteps().size(), 7u);
}

TEST_F(TitleStartupTest, CheckMasterAppendsTheUpdateListWithTheTapFirst) {
    // No master database on the device: the server's hash differs, so the player taps before the download.
    TitleCommand* command = NewCommand();
    // Login does not run in this test, so the command that carries its answer, and the master data
    // CheckMaster compares, are put in place by hand.
    command->loginCommand = managed::New<LoginCommand>(nullptr);
    auto* master = managed::New<Vantor::Database::MasterData>(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"hash":"abc","url":"https://127.0.0.1/master.db"})")));
    command->loginCommand->set_masterData(master);
    command->CheckMaster();
    // The pump may stop as soon as the steps are appended, when Wait is still to be delivered.
    // Settling afterwards gives that delivery time to run, so the checks below see the queue
    // without it.
    Pump([&] { return !command->PendingSteps().empty() || command->get_IsReady(); });
    Settle(5);
    // Wait was dequeued and ran: the tap is awaited before UpdateMaster.
    EXPECT_TRUE(command->get_IsReady());
    EXPECT_EQ(command->PendingSteps(),
              (Steps{"UpdateMaster", "DBCache", "Init", "LoginGameService", "UpdateFacebookFriend", "ConnectChat",
                     "SetBattleNotification", "CheckAsset"}));
}

TEST_F(TitleStartupTest, AFailedStepShowsTheRetryPopupWhichRestartsAtTheIntro) {
    // The second case fails with no message object at all: the popup must still open, with an
    // empty text, so that the player can retry.
    const struct {
        const char* message;
        std::string shown;
    } cases[] = {{"login error: 1002", "login error: 1002"}, {nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "(no message)");
        ClearPopups();
        TitleCommand* command = NewCommand();
        // The failure is reported straight to Next, without Execute, so the popup does not depend
        // on a step having run.
        command->Next(false, c.message ? managed::New<InitializeFailureMessage>(S(c.message)) : nullptr);
        Settle(5);
        const apitest::PopupView popup = Popup();
        ASSERT_TRUE(popup.shown);
        EXPECT_EQ(popup.title, "Error");
        EXPECT_EQ(popup.message, c.shown);
        EXPECT_EQ(popup.middle, "Retry");
        PressLeftOrMiddle();
        Settle(3);
        EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::Intro);
        EXPECT_TRUE(SceneManager::get_Instance()->BackStack().empty()) << "the title is not kept to go back to";
        // Without this the next case would start with Intro already current, and its scene check
        // would pass even if Retry did nothing.
        SceneManager::ResetForTests();
    }
}

TEST_F(TitleStartupTest, StartTapAsksForConsentFirstAndDecliningShowsTheStartAgain) {
    TitleCommand* command = NewCommand();
    command->Execute();
    const Steps queued = command->PendingSteps();
    // The tap is opened by hand here, where a full run would reach it through CheckMaster and the
    // Wait step.
    command->set_IsReady(true);
    // Without consent the policy popup opens and the queue stays as it was.
    command->ClickStartGame();
    EXPECT_FALSE(command->get_IsReady());
    EXPECT_EQ(command->PendingSteps(), queued);
    EXPECT_EQ(SceneManager::get_Instance()->get_CurrentScene(), Scenes::UserPolicyPopup);
    // Declined: the start is offered again, the queue untouched; agreed: the next tap goes on.
    PlayerPrefsManager::SetBool(S("PrefsKeyUserPolicy"), false);
    command->OnCompleteUserPolicy(nullptr);
    EXPECT_TRUE(command->get_IsReady());
    EXPECT_EQ(command->PendingSteps(), queued);
    PlayerPrefsManager::SetBool(S("PrefsKeyUserPolicy"), true);
    const int before = PendingDeliveries();
    command->ClickStartGame();
    EXPECT_FALSE(command->get_IsReady());
    // Seven names were queued, so six remain: OptionSettings has been taken off. The delivery
    // count rising by one shows that it waits in SimpleThread and did not run inside the tap.
    EXPECT_EQ(command->PendingSteps().size(), queued.size() - 1) << "the next step is handed on";
    EXPECT_EQ(PendingDeliveries(), before + 1);
}

TEST_F(TitleStartupTest, SceneParameterCopiesOnlyConvertibleValuesOfAnObject) {
    // One value of each kind. The text "True" and the number 1 both convert to a bool, while an
    // object does not. A null counts as absent even when a text is asked for.
    System::Object* ui = managed::json::Parse(S(R"({"t":"x","b":true,"bs":"True","n":1,"o":{},"z":null})"));
    const struct {
        System::Object* source;
        const char* key;
        // Chooses the type asked for: true for String, false for bool.
        bool text;
        bool copied;
    } cases[] = {
        {ui, "t", true, true},        {ui, "b", false, true},
        {ui, "bs", false, true},      {ui, "n", false, true},
        {ui, "o", false, false},      {ui, "z", true, false},
        {ui, "missing", true, false}, {managed::json::Parse(S("[1,2]")), "t", true, false},
        {nullptr, "t", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh target for each case, so that a key found in it can come from this copy alone.
        auto* target = managed::New<Vantor::Model::SceneParameter>(Scenes::QuestStageSelect);
        System::Type* type = c.text ? managed::TypeOf<System::String>() : managed::TypeOf<bool>();
        // The return value and the target must agree: a refused value returns false and leaves no
        // key behind, not a default one.
        EXPECT_EQ(TitleCommand::SetSceneParameter(c.source, target, S(c.key), type), c.copied);
        EXPECT_EQ(target->Contains(S(c.key)), c.copied);
    }
}

TEST_F(TitleStartupTest, ResumeDataThatDoNotParseAreNothingToResume) {
    // All nine interface values a resume needs. The case with a missing key keeps just the title,
    // and the whole resume is then dropped, not carried out in part.
    const std::string ui =
        R"({"quest_title":"Q","stage_mission1_clear_flg":true,"stage_mission2_clear_flg":false,)"
        R"("stage_mission3_clear_flg":true,"stage_mission1_text":"a","stage_mission2_text":"b",)"
        R"("stage_mission3_text":"c","quest_progression":"1/3","quest_stage_element_sprite_name":"fire"})";
    const struct {
        const char* name;
        const char* type;
        const char* param;
        std::string uiParam;
        // True when the saved quest is resumed and QuestBattle loads; false when the player lands
        // on MyPage instead.
        bool kept;
    } cases[] = {
        {"empty interface parameter", "main", "{}", "", false},
        {"interface parameter not an object", "main", "{}", "[1]", false},
        {"interface parameter not JSON", "main", "{}", "{\"quest_title\":", false},
        {"a key missing", "main", "{}", R"({"quest_title":"Q"})", false},
        {"play answer not JSON", "main", "not json", ui, false},
        {"no quest type", "", "{}", ui, false},
        {"complete", "main", R"({"player":{"id":3,"user_type":1},"exp_up_item":{}})", ui, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, since a run removes what it read.
        PlayerPrefsManager::SetString(S("QuestSceneQuestType"), S(c.type));
        PlayerPrefsManager::SetBinaryString(S("QuestSceneParam"), S(c.param));
        PlayerPrefsManager::SetBinaryString(S("QuestSceneUIParam"), S(c.uiParam.c_str()));
        TakeEngineLog();
        TitleCommand::ResumeQuest();
        bool moved = false;
        const char* target = c.kept ? "QuestBattle" : "MyPage";
        // The answer is latched: once `moved` is true, LevelRequested is not asked again, so a
        // later false from it cannot undo the result.
        Pump([&] { return moved = moved || LevelRequested(target); });
        EXPECT_TRUE(moved) << target;
        // Read once, whether or not they resume anything.
        EXPECT_FALSE(PlayerPrefsManager::HasKey(S("QuestSceneParam")));
        EXPECT_FALSE(PlayerPrefsManager::HasKey(S("QuestSceneQuestType")));
        // The quest type goes to both scenes, while the title and mission flags are looked up in
        // the parameter of QuestStageSelect.
        if (c.kept) {
            Vantor::Model::SceneParameter* stage = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
            EXPECT_EQ(U(stage->Get<System::String*>("quest_type")), "main");
            EXPECT_EQ(U(stage->Get<System::String*>("quest_title")), "Q");
            EXPECT_TRUE(stage->Get<bool>("stage_mission3_clear_flg"));
            Vantor::Model::SceneParameter* battle = SceneManager::get_Instance()->GetParameter(Scenes::QuestBattle);
            EXPECT_EQ(U(battle->Get<System::String*>("quest_type")), "main");
        }
        // Drops the stored scene parameters, so that the next case cannot pass on values left by
        // this one.
        SceneManager::ResetForTests();
    }
}

TEST_F(TitleStartupTest, InstallationFieldsReadOnlyTextsOfAnObject) {
    // Null, empty, unparsable and non-object inputs all give empty texts. A number is turned into
    // text, so 5 reads as "5", and a key that is not there gives "".
    const struct {
        const char* json;
        const char* objectId;
        const char* token;
    } cases[] = {
        {"", "", ""},
        {nullptr, "", ""},
        {"not json", "", ""},
        {"[]", "", ""},
        {R"({"objectId":"o1","deviceToken":"t1"})", "o1", "t1"},
        {R"({"objectId":5})", "5", ""},
    };
    // The same two commands serve all cases. As the last case has no token and follows one with
    // "t1", a value kept between calls would show up there.
    auto* init = managed::New<InitUserCommand>(nullptr);
    auto* warning = managed::New<PlayerWarningCommand>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json ? c.json : "(null)");
        System::String* json = c.json ? S(c.json) : nullptr;
        EXPECT_EQ(U(init->GetParseObjectId(json)), c.objectId);
        EXPECT_EQ(U(init->GetParseDeviceToken(json)), c.token);
        EXPECT_EQ(U(warning->GetParseObjectId(json)), c.objectId);
    }
}

TEST_F(TitleStartupTest, InitSendsNoEmptyInstallationFieldsAndAWarningIsAcknowledged) {
    // The answer must be in place before Init sends its request. Its warning has show_popup false,
    // so Init can finish without a button press.
    Server().Answer("init/index",
                    gameapitest::SignedBody(
                        R"({"player":{"id":12345678,"name":"Mira","user_type":1,"tutorial_status":70},)"
                        R"("teams":[{"id":1,"is_main":1}],"characters":[{"id":5}],"items":[],"data_link":{},)"
                        R"("invite_status":false,"warning":{"show_popup":false,"id":0},"using_exp_up_item":{}})"));
    // Clears earlier records, so the user identifier checked below must have been set by this
    // Init.
    ios::crashreports::ResetCrashReportsForTests();
    Outcome done;
    managed::New<InitUserCommand>(nullptr)->Init(Recorder(&done));
    Pump([&] { return done.calls > 0; });
    EXPECT_TRUE(done.ok) << done.message;
    ASSERT_NE(User::get_Player(), nullptr);
    EXPECT_EQ(User::get_Player()->get_Id(), 12345678);
    EXPECT_EQ(ios::crashreports::GetCrashReportRecords().userIdentifier, "12345678");
    const auto requests = Server().Requests();
    ASSERT_FALSE(requests.empty());
    // An empty installation field is left out of the request altogether, not sent as an empty
    // text.
    EXPECT_FALSE(requests.back().HasField("object_id"));
    EXPECT_FALSE(requests.back().HasField("device_token"));

    Server().Answer("playerWarning/accept", gameapitest::SignedBody("{}"));
    Outcome accepted;
    managed::New<PlayerWarningCommand>()->Accept(7, Recorder(&accepted));
    Pump([&] { return accepted.calls > 0; });
    EXPECT_TRUE(accepted.ok);
    // The server is asked for its requests again because `requests` is a copy taken before Accept.
    // The number 7 travels as the text "7".
    EXPECT_EQ(Server().Requests().back().Field("message_id"), "7");
    EXPECT_EQ(Server().Requests().back().raw.path, "/playerWarning/accept");
}

TEST_F(TitleStartupTest, GameCenterChoiceByStoredState) {
    // Declined before: done at once, no question.
    PlayerPrefsManager::SetInt(S("GameServiceActivationState"), 1);
    Outcome declined;
    managed::New<GameServiceCommand>(nullptr)->Login(Recorder(&declined));
    // Checked before anything is pumped: with a refusal stored, the callback runs inside Login
    // itself.
    EXPECT_EQ(declined.calls, 1);
    EXPECT_TRUE(declined.ok);
    Settle(3);
    EXPECT_FALSE(Popup().shown);
    // Not asked yet: the question; "No" stores the refusal and goes on.
    PlayerPrefsManager::DeleteKey(S("GameServiceActivationState"));
    Outcome asked;
    managed::New<GameServiceCommand>(nullptr)->Login(Recorder(&asked));
    Settle(5);
    const apitest::PopupView popup = Popup();
    ASSERT_TRUE(popup.shown);
    EXPECT_EQ(popup.title, "Confirm");
    // The step is held open until the player answers, so start-up cannot run on behind the
    // question.
    EXPECT_EQ(asked.calls, 0);
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_EQ(asked.calls, 1);
    EXPECT_TRUE(asked.ok);
    // The default is 0, so a missing key could not be mistaken for the stored refusal.
    EXPECT_EQ(PlayerPrefsManager::GetInt(S("GameServiceActivationState"), 0), 1);
}

// "Yes" signs in to Game Center and links the device's player through the account-linking command; the start-up
// goes on once its result is closed, the service now active.
TEST_F(TitleStartupTest, GameCenterAcceptedSignsInAndLinks) {
    ios::ResetGameCenter();
    ios::SetGameCenterAvailable(true);
    ios::GameCenterPlayer player;
    player.playerID = "G:1001";
    player.alias = "Sample";
    ios::SetGameCenterLocalPlayer(player, false);
    ios::SetGameCenterSignInSucceeds(true);
    MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
    // The lock is static and outlasts this test, so its value is kept here and put back at the
    // end.
    const bool lockedBefore = Vantor::Common::GameAccountManager::get_HasGameCenterLocked();
    Vantor::Common::GameAccountManager::set_HasGameCenterLocked(false);
    User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"name":"Abc"})"))));
    User::set_DataLink(nullptr);
    Server().Answer("data_linking/link_with_game_center", gameapitest::SignedBody(R"({"updated":true})"));
    PlayerPrefsManager::DeleteKey(S("GameServiceActivationState"));
    Outcome accepted;
    managed::New<GameServiceCommand>(nullptr)->Login(Recorder(&accepted));
    Settle(5);
    ASSERT_TRUE(Popup().shown);
    PressRight();
    // Game Center answers the sign-in on the main thread's callback queue.
    for (int i = 0; i < 6; ++i) {
        Settle(1);
        while (ios::PumpGameCenterCallbacks()) {
        }
    }
    // Waits for both the link request and the popup with its result. Pressing a button before that
    // popup is open would not close it.
    Pump([&] { return Server().RequestCount("data_linking/link_with_game_center") == 1 && Popup().shown; });
    EXPECT_EQ(accepted.calls, 0) << "the link's result is still on screen";
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_EQ(accepted.calls, 1);
    EXPECT_TRUE(accepted.ok);
    EXPECT_TRUE(Vantor::Common::GameAccountManager::IsGameServiceActive());
    Vantor::Common::GameAccountManager::set_HasGameCenterLocked(lockedBefore);
    ios::ResetGameCenter();
}

TEST_F(TitleStartupTest, PlayerIdShowsInGroupsOfTwoThreeAndThree) {
    auto* object = managed::New<MorvaEngine::GameObject>(S("PlayerId"));
    auto* label = object->AddComponent<UILabel>();
    auto* view = object->AddComponent<PlayerIdView>();
    view->playerIdLabel = label;
    PlayerPrefsManager::SetInt(S("PrefKeyUserId"), 12345678);
    view->Initialize();
    // rfind with position 0 can match at the very start alone, so this is a prefix test: 12345678
    // becomes "12 345 678", and whatever follows it in the label is not checked.
    EXPECT_EQ(U(label->get_text()).rfind("ID:12 345 678", 0), 0u) << U(label->get_text());
    MorvaEngine::Object::Destroy(object);
}

TEST_F(TitleStartupTest, CrashReportsCarryTheBuildPropertiesThatAreNotEmpty) {
    const struct {
        const char* resource;  // null: no build-property resource
        const char* environment;
        const char* number;
    } cases[] = {{nullptr, nullptr, nullptr},
                 // A world keeps the first resource of a path, so one case gives it.
                 {R"({"build_no":"1042","build_env":""})", nullptr, "1042"}};
    // The order of the cases matters: the one without a resource must come first, because a
    // resource once added stays for the rest of the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource != nullptr ? c.resource : "no resource");
        if (c.resource != nullptr) AddTextResources({{"BuildInjectProperty", c.resource}});
        ios::crashreports::ResetCrashReportsForTests();
        auto* object = managed::New<MorvaEngine::GameObject>(S("Title"));
        object->AddComponent<TitleScene>()->Initialize();
        MorvaEngine::Object::DestroyImmediate(object);
        const std::string* environment = ios::crashreports::FindExtraData("BuildEnv");
        const std::string* number = ios::crashreports::FindExtraData("BuildNo");
        // The record is null when the property was not set. An empty build_env must give no
        // record: one holding an empty text would compare as "" against "(none)" and fail.
        EXPECT_EQ(environment != nullptr ? *environment : "(none)",
                  c.environment != nullptr ? c.environment : "(none)");
        EXPECT_EQ(number != nullptr ? *number : "(none)", c.number != nullptr ? c.number : "(none)");
    }
}

}  // namespace
}  // namespace title_startup_tests
