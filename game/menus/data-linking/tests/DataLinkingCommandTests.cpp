// The account-linking commands against the loopback game server and the Game Center and social-network
// stand-ins: the link answer's decision table, transfers with and without the delete fields, the success,
// failure and sign-out popups with what their buttons do (restart after a transfer, the caller's failure
// callback after a declined or failed link), the Game Center sign-in locked after one failure, and the stub
// signing in at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/threading/MainThreadDispatcher.h"
#include "framework/social/GameService.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/GameAccountManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/GameCenter.h"
#include "platform/ios/SocialNetworkSdk.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/social/GameCenterPlatform.h"

namespace data_linking_tests {
namespace {
using gametest::S;
using gametest::U;
using Vantor::Common::GameAccountManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Menus::DataLinking::ActivateCallback;
using Vantor::Menus::DataLinking::DataLinkingCommand;
using Vantor::Menus::DataLinking::DataLinkingServiceType;
using Vantor::Menus::DataLinking::DataLinkingServiceTypeUtility;

// Every key reads as itself, so a popup shows which keys it was given.
std::string KeysAsTexts() {
    std::string tsv;
    for (const char* key :
         {"ui_datalink_reboot_gamecenter_caption", "ui_game_center_reboot", "ui_datalink_fail-auth_caption",
          "ui_fail_authentication", "ui_datalink_finish_caption", "ui_transfer", "ui_signed_in",
          "ui_datalink_default-error_caption", "error_exception_data-link-authentication-failed", "ui_close",
          "ui_datalink_signed-out_caption", "ui_signed_out", "ui_ok", "common_game_center",
          "common_google_play_game_services", "common_facebook", "common_vilkor_id"})
        tsv += std::string(key) + "\t" + key + "\t" + key + "\n";
    return tsv;
}

std::string Player(int id) { return R"({"id":)" + std::to_string(id) + R"(,"opened_guerrilla_quest_event_ids":[]})"; }

class DataLinkingCommandTest : public apitest::ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        AddTextResources({{"Default/I18n/datalink", KeysAsTexts()}});
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"name":"Abc","gold":1234567,"coin":300})"))));
        User::set_DataLink(nullptr);
        ios::ResetGameCenter();
        ios::SetGameCenterAvailable(true);
        ios::GameCenterPlayer player;
        player.playerID = "G:1001";
        player.alias = "Sample";
        ios::SetGameCenterLocalPlayer(player, false);
        ios::SetGameCenterSignInSucceeds(true);
        MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
        ios::social::ResetSocialNetworkForTests();
        lockedBefore_ = GameAccountManager::get_HasGameCenterLocked();
        GameAccountManager::set_HasGameCenterLocked(false);
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        TakeLoggerLines();
    }
    void TearDown() override {
        GameAccountManager::set_HasGameCenterLocked(lockedBefore_);
        if (auto* service = Pinwale::Social::GameService::PlatformGameService::get_Instance())
            MorvaEngine::Object::DestroyImmediate(service->get_gameObject());
        Pinwale::MainThreadDispatcher::Destroy();
        ios::ResetGameCenter();
        ios::social::ResetSocialNetworkForTests();
        User::set_DataLink(nullptr);
        User::set_Player(nullptr);
        ApiWorldTest::TearDown();
    }
    // Frames with Game Center's answers in between.
    void Deliver(int frames = 6) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            while (ios::PumpGameCenterCallbacks()) {
            }
        }
    }
    // The popup the scene manager was asked for, with this command in its bag (none: Scenes::None).
    static Scenes ConfirmationFor(DataLinkingCommand* command) {
        for (Scenes scene : {Scenes::DataLinkingUnavailableConfirmPopup, Scenes::DataLinkingSingleConfirmPopup,
                             Scenes::DataLinkingDoubleConfirmPopup, Scenes::DataLinkingReconfirmPopup}) {
            if (SceneManager::get_Instance()->GetParameter(scene)->Get<System::Object*>("command") == command)
                return scene;
        }
        return Scenes::None;
    }
    struct Activation {
        std::vector<bool> successes, failures;
    };
    static void Link(DataLinkingCommand* command, Activation& outcome) {
        command->Link(managed::NewDelegate<ActivateCallback>(
                          [&outcome](bool transfer) { outcome.successes.push_back(transfer); }),
                      managed::NewDelegate<ActivateCallback>(
                          [&outcome](bool transfer) { outcome.failures.push_back(transfer); }));
    }
    void AnswerLink(const std::string& destinationUsers) {
        Server().Answer("data_linking/link_with_google_play_game_services",
                        gameapitest::SignedBody(R"({"updated":true,"destination_users":{)" + destinationUsers + "}}"));
    }

    bool lockedBefore_ = false;
};

TEST_F(DataLinkingCommandTest, TheLinkAnswerChoosesTheNextStep) {
    const struct {
        const char* name;
        std::string users;  // "gl" is this world, "jp" the other
        Scenes popup;       // None: the link is finished at once
    } cases[] = {
        {"nobody tied", "", Scenes::None},
        {"tied to this player", R"("gl":)" + Player(7), Scenes::None},
        {"only in the other world", R"("jp":)" + Player(9), Scenes::DataLinkingUnavailableConfirmPopup},
        {"this player and the other world", R"("gl":)" + Player(7) + R"(,"jp":)" + Player(9),
         Scenes::DataLinkingUnavailableConfirmPopup},
        {"another player", R"("gl":)" + Player(8), Scenes::DataLinkingSingleConfirmPopup},
        {"another player and the other world", R"("gl":)" + Player(8) + R"(,"jp":)" + Player(9),
         Scenes::DataLinkingDoubleConfirmPopup},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPopups();
        SceneManager::ResetForTests();  // the last case's popup is no longer on screen
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        User::set_DataLink(nullptr);
        AnswerLink(c.users);
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        Settle(5);
        const auto sent = Server().Requests().back();
        EXPECT_EQ(sent.Field("gpgs_id"), "vilkor-development");
        EXPECT_FALSE(sent.HasField("gpgs_pass"));  // no pass unless the settings give one
        EXPECT_EQ(command->get_CurrentPlayer(), User::get_Player());
        EXPECT_EQ(ConfirmationFor(command), c.popup);
        if (c.popup != Scenes::None) {
            EXPECT_FALSE(Popup().shown);
            continue;
        }
        EXPECT_EQ(Popup().title, "ui_datalink_finish_caption");
        EXPECT_EQ(Popup().message, "ui_signed_in");
        EXPECT_EQ(U(User::get_DataLink()->get_GpgsId()), "vilkor-development");
        EXPECT_TRUE(outcome.successes.empty());
        PressLeftOrMiddle();
        Settle(5);
        EXPECT_EQ(outcome.successes, std::vector<bool>{false});
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_FALSE(LevelRequested("Intro"));  // a link alone does not restart
    }
}

TEST_F(DataLinkingCommandTest, TransfersSendTheDeleteFieldsOnlyWhenAskedAndRestart) {
    for (const bool deleteCurrent : {false, true}) {
        SCOPED_TRACE(deleteCurrent ? "delete current user" : "keep current user");
        ClearPopups();
        SceneManager::ResetForTests();
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        TakeEngineLog();
        AnswerLink(R"("gl":)" + Player(8));
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        command->get_LinkResponse()->set_DeleteCurrentUser(deleteCurrent);
        command->ReconfirmTransfer();
        EXPECT_EQ(SceneManager::get_Instance()
                      ->GetParameter(Scenes::DataLinkingReconfirmPopup)
                      ->Get<System::Object*>("command"),
                  static_cast<System::Object*>(command));
        Server().Answer("data_linking/transfer_with_google_play_game_services",
                        gameapitest::SignedBody(R"({"updated":true})"));
        command->AcceptTransfer();
        Pump([&] { return Popup().shown; });
        const auto sent = Server().Requests().back();
        std::vector<std::string> names;
        for (const auto& field : sent.form) names.push_back(field.first);
        std::vector<std::string> expected = {"XXX", "gpgs_id"};
        if (deleteCurrent) expected.insert(expected.end(), {"delete_user_id", "delete_gold", "delete_coin"});
        EXPECT_EQ(names, expected);
        if (deleteCurrent) {
            EXPECT_EQ(sent.Field("delete_user_id"), "7");
            EXPECT_EQ(sent.Field("delete_gold"), "1234567");
            EXPECT_EQ(sent.Field("delete_coin"), "300");
        }
        EXPECT_EQ(Popup().message, "ui_transfer");
        PressLeftOrMiddle();
        Settle(60);
        EXPECT_EQ(outcome.successes, std::vector<bool>{true});
        EXPECT_EQ(User::get_Player(), nullptr);  // the user's data is cleared before the intro
        EXPECT_TRUE(LevelRequested("Intro"));
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"name":"Abc","gold":1234567,"coin":300})"))));
    }
}

TEST_F(DataLinkingCommandTest, FailuresShowTheErrorPopupAndReachTheCaller) {
    // A declined link: the caller hears it and the service is recorded as not linked.
    {
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        AnswerLink(R"("gl":)" + Player(8));
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        auto* link = managed::New<Vantor::Model::DataLinkModel>();
        link->set_GpgsId(S("vilkor-development"));
        User::set_DataLink(link);
        command->DeceptTransfer();
        EXPECT_EQ(outcome.failures, std::vector<bool>{false});
        EXPECT_EQ(User::get_DataLink()->get_GpgsId(), nullptr);
        command->DeceptTransfer();  // the callbacks went with the first answer
        EXPECT_EQ(outcome.failures.size(), 1u);
    }
    // A link error the request layer leaves to the caller: the generic popup, then the failure.
    {
        ClearPopups();
        SceneManager::ResetForTests();
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        Server().Fail("data_linking/link_with_google_play_game_services", 5505, "error_link");
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return Popup().shown; });
        EXPECT_EQ(Popup().title, "ui_datalink_default-error_caption");
        EXPECT_EQ(Popup().message, "error_exception_data-link-authentication-failed");
        EXPECT_EQ(Popup().middle, "ui_close");
        EXPECT_TRUE(outcome.failures.empty());
        PressLeftOrMiddle();
        Settle(5);
        EXPECT_EQ(outcome.failures, std::vector<bool>{false});
        EXPECT_TRUE(outcome.successes.empty());
        bool codeLogged = false;
        for (const std::string& line : DebugLines("Vantor.Menus.DataLinking.DataLinkingCommand"))
            codeLogged |= line == "data-link error : 5505";
        EXPECT_TRUE(codeLogged);
    }
    // A transfer error: the popup, then the restart.
    {
        ClearPopups();
        SceneManager::ResetForTests();
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        TakeEngineLog();
        AnswerLink(R"("gl":)" + Player(8));
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        Server().Fail("data_linking/transfer_with_google_play_game_services", 5506, "error_link");
        command->AcceptTransfer();
        Pump([&] { return Popup().shown; });
        EXPECT_EQ(Popup().message, "error_exception_data-link-authentication-failed");
        PressLeftOrMiddle();
        Settle(60);
        EXPECT_EQ(outcome.failures, std::vector<bool>{false});
        EXPECT_TRUE(LevelRequested("Intro"));
    }
}

TEST_F(DataLinkingCommandTest, UnlinkingShowsTheSignedOutPopupAndForgetsTheLink) {
    Server().Answer("data_linking/unlink_with_google_play_game_services", gameapitest::SignedBody("{}"));
    auto* link = managed::New<Vantor::Model::DataLinkModel>();
    link->set_GpgsId(S("vilkor-development"));
    User::set_DataLink(link);
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
    EXPECT_TRUE(command->IsSignIn());
    int done = 0, failed = 0;
    command->Unlink(managed::NewDelegate<System::Action>([&done] { ++done; }),
                    managed::NewDelegate<System::Action>([&failed] { ++failed; }));
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Server().Requests().back().Field("gpgs_id"), "vilkor-development");
    EXPECT_EQ(Popup().title, "ui_datalink_signed-out_caption");
    EXPECT_EQ(Popup().message, "ui_signed_out");
    EXPECT_EQ(User::get_DataLink()->get_GpgsId(), nullptr);
    EXPECT_FALSE(command->IsSignIn());
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);

    // Game Center cannot unlink: refused before anything is sent.
    const size_t before = Server().Requests().size();
    auto* gameCenter = managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr);
    System::Exception* refused = managed::CatchManaged([&] { gameCenter->Unlink(nullptr, nullptr); });
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(U(refused->get_Message()), "unlink is not supported");
    EXPECT_EQ(Server().Requests().size(), before);
}

TEST_F(DataLinkingCommandTest, GameCenterSignInFailsOnceThenAsksForARestart) {
    ios::SetGameCenterSignInSucceeds(false);
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr);
    int signedIn = 0, failed = 0;
    auto* onSuccess = managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; });
    auto* onError = managed::NewDelegate<System::Action>([&failed] { ++failed; });
    command->Initialize(onSuccess, onError);
    Deliver();
    ASSERT_TRUE(Popup().shown);
    EXPECT_EQ(Popup().title, "ui_datalink_fail-auth_caption");
    EXPECT_EQ(Popup().message, "ui_fail_authentication");
    EXPECT_EQ(failed, 0);  // the caller goes on when the popup closes
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(GameAccountManager::get_HasGameCenterLocked());

    // Later attempts in the run do not ask Game Center again, even if it would now succeed.
    ios::SetGameCenterSignInSucceeds(true);
    ClearPopups();
    command->Initialize(onSuccess, onError);
    EXPECT_EQ(Popup().title, "ui_datalink_reboot_gamecenter_caption");
    EXPECT_EQ(Popup().message, "ui_game_center_reboot");
    PressLeftOrMiddle();
    Deliver();
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(signedIn, 0);
    EXPECT_FALSE(Pinwale::Social::GameService::PlatformGameService::get_Instance()->IsSignedIn());
}

TEST_F(DataLinkingCommandTest, GameCenterSignsInAndLinksItsPlayerId) {
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr);
    int signedIn = 0;
    command->Initialize(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
    Deliver();
    EXPECT_EQ(signedIn, 1);
    EXPECT_FALSE(command->IsSignIn());  // signed in, but not the linked account yet
    Server().Answer("data_linking/link_with_game_center", gameapitest::SignedBody(R"({"updated":true})"));
    Activation outcome;
    Link(command, outcome);
    Pump([&] { return Popup().shown; });
    EXPECT_TRUE(Server().Requests().back().raw.HasHeader("X-VECTOR"));
    EXPECT_EQ(Server().Requests().back().Field("apple_game_center_id").find("G:1001"), std::string::npos);
    EXPECT_EQ(U(User::get_DataLink()->get_AppleGameCenterId()), "G:1001");
    EXPECT_TRUE(GameAccountManager::IsGameServiceActive());
    EXPECT_TRUE(command->IsSignIn());
}

TEST_F(DataLinkingCommandTest, TheSocialNetworkLinksThenUploadsItsFriends) {
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::Facebook, nullptr);
    int signedIn = 0;
    command->Initialize(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
    ASSERT_TRUE(ios::social::AnswerLogin("secret-token-123"));
    ASSERT_TRUE(ios::social::AnswerProfile(R"({"id":"fb-2","name":"Player"})"));
    EXPECT_EQ(signedIn, 1);
    Server().Answer("data_linking/link_with_facebook", gameapitest::SignedBody(R"({"updated":true})"));
    Server().Answer("facebook/update_facebook_friends", gameapitest::SignedBody(R"({"ok":1})"));
    Activation outcome;
    Link(command, outcome);
    // The friend list is asked for as soon as the link is on its way.
    const auto& graph = ios::social::GetSocialNetworkRecords().graphRequests;
    ASSERT_EQ(graph.size(), 1u);
    EXPECT_EQ(graph[0].path, "me/friends");
    EXPECT_EQ(graph[0].parameters,
              (ios::social::GraphParameters{{"limit", "50"}, {"fields", "picture.redirect(false),name"}}));
    ASSERT_TRUE(
        ios::social::AnswerGraph(R"({"data":[{"name":"Mira","id":"fb-9","picture":{"data":{"url":"https://p/9"}}}]})"));
    Pump([&] { return Server().RequestCount("facebook/update_facebook_friends") == 1 && Popup().shown; });
    for (const auto& sent : Server().Requests()) {
        if (sent.raw.path == "/data_linking/link_with_facebook") {
            EXPECT_EQ(sent.Field("facebook_id"), "fb-2");
            EXPECT_EQ(sent.Field("access_token").find("secret-token-123"), std::string::npos);  // encrypted
        }
        if (sent.raw.path == "/facebook/update_facebook_friends") {
            EXPECT_NE(sent.Field("friends_info").find("fb-9"), std::string::npos);
        }
    }
    EXPECT_EQ(Popup().message, "ui_signed_in");
    EXPECT_EQ(U(User::get_DataLink()->get_FacebookId()), "fb-2");
    for (const std::string& line : TakeLoggerLines()) EXPECT_EQ(line.find("secret-token-123"), std::string::npos);

    // A friend list the network refuses uploads nothing.
    ClearPopups();
    Link(command, outcome);
    ASSERT_TRUE(ios::social::FailGraph("no permission"));
    Pump([&] { return Popup().shown; });
    Settle(5);
    EXPECT_EQ(Server().RequestCount("facebook/update_facebook_friends"), 1u);
}

TEST_F(DataLinkingCommandTest, GooglePlaysIdSetUpEndsAtOnce) {
    // Built for Android only; driven here over the platform game service this machine has.
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "signed in" : "sign-in fails");
        ios::SetGameCenterSignInSucceeds(succeeds);
        auto* google = managed::New<Vantor::Menus::DataLinking::GooglePlayDataLinkingCommand>();
        int signedIn = 0;
        std::vector<bool> errors;
        google->Authenticate(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }),
                             managed::NewDelegate<Vantor::Menus::DataLinking::AuthError>(
                                 [&errors](bool locked) { errors.push_back(locked); }));
        Deliver();
        EXPECT_EQ(signedIn, succeeds ? 1 : 0);
        EXPECT_EQ(errors, succeeds ? std::vector<bool>{} : std::vector<bool>{false});
        if (succeeds) {
            google->UpdateLogInState(true);
            EXPECT_EQ(U(User::get_DataLink()->get_GpgsId()), "G:1001");
            EXPECT_TRUE(google->IsSignedIn());
            // Signed in already: the next sign-in ends without asking the service.
            google->Authenticate(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
            EXPECT_EQ(signedIn, 2);
        }
        for (const std::string& line : TakeLoggerLines()) EXPECT_EQ(line.find("G:1001"), std::string::npos);
        if (auto* service = Pinwale::Social::GameService::PlatformGameService::get_Instance())
            MorvaEngine::Object::DestroyImmediate(service->get_gameObject());
        ios::ResetGameCenter();
        ios::SetGameCenterAvailable(true);
        ios::GameCenterPlayer player;
        player.playerID = "G:1001";
        ios::SetGameCenterLocalPlayer(player, false);
        MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
    }
}

TEST_F(DataLinkingCommandTest, TheStubAndTheServiceNames) {
    // The maker's own account, and Google Play off Android: signed in at once, nothing asked.
    for (DataLinkingServiceType type :
         {DataLinkingServiceType::VilkorId, DataLinkingServiceType::GooglePlayGameService}) {
        int signedIn = 0, ready = 0;
        auto* command =
            managed::New<DataLinkingCommand>(type, managed::NewDelegate<System::Action>([&ready] { ++ready; }));
        command->Initialize(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
        EXPECT_EQ(signedIn, 1);
        EXPECT_EQ(ready, type == DataLinkingServiceType::GooglePlayGameService ? 1 : 0);
        EXPECT_FALSE(Popup().shown);
    }
    const struct {
        DataLinkingServiceType type;
        const char* name;
        const char* sprite;
    } names[] = {
        {DataLinkingServiceType::GameCenter, "common_game_center", "ico_connect_apple"},
        {DataLinkingServiceType::GooglePlayGameService, "common_google_play_game_services", "ico_connect_google"},
        {DataLinkingServiceType::Facebook, "common_facebook", "ico_connect_facebook"},
        {DataLinkingServiceType::VilkorId, "common_vilkor_id", "ico_connect_vilkor"}};
    for (const auto& n : names) {
        EXPECT_EQ(U(DataLinkingServiceTypeUtility::GetName(n.type)), n.name);
        EXPECT_EQ(U(DataLinkingServiceTypeUtility::GetSpriteName(n.type)), n.sprite);
    }
    EXPECT_EQ(DataLinkingServiceTypeUtility::GetName(DataLinkingServiceType(9)), nullptr);
    EXPECT_EQ(DataLinkingServiceTypeUtility::GetSpriteName(DataLinkingServiceType(9)), nullptr);
}

}  // namespace
}  // namespace data_linking_tests
