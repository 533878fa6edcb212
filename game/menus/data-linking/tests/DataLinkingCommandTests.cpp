// The account-linking commands against the loopback game server and the Game Center and social-network
// stand-ins: the link answer's decision table, transfers with and without the delete fields, the success,
// failure and sign-out popups with what their buttons do (restart after a transfer, the caller's failure
// callback after a declined or failed link), the Game Center sign-in locked after one failure, and the stub
// signing in at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/bindings/BindableObject.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "framework/social/GameService.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/GameAccountManager.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/User.h"
#include "game/common/World.h"
#include "game/menus/data-linking/DataLinkingCommand.h"
#include "game/menus/data-linking/DataLinkingPopups.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/GameCenter.h"
#include "platform/ios/SocialNetworkSdk.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/social/GameCenterPlatform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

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
    // Each row is key, text, text, divided by tabs and ended by a newline. Both text columns
    // repeat the key, so a lookup of "ui_ok" gives "ui_ok" whichever column is read.
    std::string tsv;
    for (const char* key : {"ui_datalink_reboot_gamecenter_caption",
                            "ui_game_center_reboot",
                            "ui_datalink_fail-auth_caption",
                            "ui_fail_authentication",
                            "ui_datalink_finish_caption",
                            "ui_transfer",
                            "ui_signed_in",
                            "ui_datalink_default-error_caption",
                            "error_exception_data-link-authentication-failed",
                            "ui_close",
                            "ui_datalink_signed-out_caption",
                            "ui_signed_out",
                            "ui_ok",
                            "common_game_center",
                            "common_google_play_game_services",
                            "common_facebook",
                            "common_vilkor_id",
                            "ui_sign_in",
                            "ui_sign_out",
                            "ui_already_signed_in",
                            "ui_datalink_game_center_description",
                            "ui_datalink_not_now",
                            "ui_datalink_delete_caution",
                            "ui_datalink_transfer_caution"})
        tsv += std::string(key) + "\t" + key + "\t" + key + "\n";
    // With their parameters, so a label shows what it was given.
    tsv += "ui_datalink_data_exist\t{service}\t{service}\n";
    // Filled in for the maker's account and the Japan world, this reads "common_vilkor_id/"
    // followed by the name of that world, which proves that both parameters were passed and in
    // which role.
    tsv += "ui_datalink_another_world_data_exist\t{service}/{another_world}\t{service}/{another_world}\n";
    tsv += "ui_datalink_current_world_continue\tcontinue {current_world}\tcontinue {current_world}\n";
    tsv += "ui_datalink_another_world_caution\tcaution {another_world}\tcaution {another_world}\n";
    // This text wraps the next one: 0 seconds becomes "0 min" through ui_minutes, then "0 min ago"
    // here.
    tsv += "ui_earlier\t{time} ago\t{time} ago\n";
    tsv += "ui_minutes\t{minute} min\t{minute} min\n";
    return tsv;
}

// The smallest player the link answer needs: an id and an empty event list. Player(8) gives
// {"id":8,"opened_guerrilla_quest_event_ids":[]}, with no name, gold or coin.
std::string Player(int id) { return R"({"id":)" + std::to_string(id) + R"(,"opened_guerrilla_quest_event_ids":[]})"; }

// Shared ground for all the tests below: a signed-in game player with id 7, no linked service, and
// a Game Center that is available and will accept a sign-in. Tests change just the part they are
// about.
class DataLinkingCommandTest : public apitest::ApiWorldTest {
  protected:
    // The base set-up comes first because the text resources, the user and the scene manager used
    // below rely on the world it builds.
    void SetUp() override {
        ApiWorldTest::SetUp();
        AddTextResources({{"Default/I18n/datalink", KeysAsTexts()}});
        // Id 7 is what the link answers are compared with, so Player(7) means "already tied to
        // this player" and any other id means somebody else. The gold and coin amounts come back
        // in the delete fields of a transfer and on the player cards.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"name":"Abc","gold":1234567,"coin":300})"))));
        User::set_DataLink(nullptr);
        // The reset precedes the setters, since it would otherwise wipe the availability, the
        // player and the sign-in result chosen here.
        ios::ResetGameCenter();
        ios::SetGameCenterAvailable(true);
        ios::GameCenterPlayer player;
        player.playerID = "G:1001";
        player.alias = "Sample";
        ios::SetGameCenterLocalPlayer(player, false);
        ios::SetGameCenterSignInSucceeds(true);
        // The platform class keeps static state, so a sign-in made by an earlier test would
        // otherwise carry over into this one.
        MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
        ios::social::ResetSocialNetworkForTests();
        // The lock is static and outlives a test. Its old value is kept for TearDown, and it is
        // cleared here because a locked Game Center answers a sign-in with the restart popup
        // instead of asking the service.
        lockedBefore_ = GameAccountManager::get_HasGameCenterLocked();
        GameAccountManager::set_HasGameCenterLocked(false);
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        // Throws away what the set-up logged, so tests that search or count log lines see their
        // own.
        TakeLoggerLines();
    }
    void TearDown() override {
        GameAccountManager::set_HasGameCenterLocked(lockedBefore_);
        // There may be no service instance if the test did not touch Game Center, hence the check.
        // Destroying its object makes the next test start with a fresh, signed-out service.
        if (auto* service = Pinwale::Social::GameService::PlatformGameService::get_Instance())
            MorvaEngine::Object::DestroyImmediate(service->get_gameObject());
        Pinwale::MainThreadDispatcher::Destroy();
        ios::ResetGameCenter();
        ios::social::ResetSocialNetworkForTests();
        User::set_DataLink(nullptr);
        User::set_Player(nullptr);
        // Last, mirroring SetUp: the clean-up above still uses the world that the base class takes
        // down.
        ApiWorldTest::TearDown();
    }
    // Frames with Game Center's answers in between.
    void Deliver(int frames = 6) {
        // The inner loop runs until the pump reports nothing left, so an answer that queues a
        // further one is also delivered in the same round. The frame comes first to let the game
        // make its request before the answers go out.
        for (int i = 0; i < frames; ++i) {
            Frame();
            while (ios::PumpGameCenterCallbacks()) {
            }
        }
    }
    // The popup the scene manager was asked for, with this command in its bag (none: Scenes::None).
    static Scenes ConfirmationFor(DataLinkingCommand* command) {
        // The bag is compared by the command's identity, not its type, so a popup requested by
        // another command does not count. The first match wins and bags outlast the popup, which
        // is why tests that go round a loop reset the scene manager before each round.
        for (Scenes scene : {Scenes::DataLinkingUnavailableConfirmPopup, Scenes::DataLinkingSingleConfirmPopup,
                             Scenes::DataLinkingDoubleConfirmPopup, Scenes::DataLinkingReconfirmPopup}) {
            if (SceneManager::get_Instance()->GetParameter(scene)->Get<System::Object*>("command") == command)
                return scene;
        }
        return Scenes::None;
    }
    // Lists rather than flags, so a check such as {false} covers two things at once: the callback
    // ran exactly once, and it carried that transfer value.
    struct Activation {
        std::vector<bool> successes, failures;
    };
    // The delegates hold a reference to the outcome and may run long after this call returns, once
    // a popup is closed. The outcome must therefore live as long as the command can still answer.
    static void Link(DataLinkingCommand* command, Activation& outcome) {
        command->Link(managed::NewDelegate<ActivateCallback>(
                          [&outcome](bool transfer) { outcome.successes.push_back(transfer); }),
                      managed::NewDelegate<ActivateCallback>(
                          [&outcome](bool transfer) { outcome.failures.push_back(transfer); }));
    }
    // The argument is the inside of the JSON object, without its braces: an empty string gives
    // "destination_users":{}, and "gl" with Player(8) names one tied player. The Google Play
    // address is right for the maker's account as well, because that service links through the
    // same request and sends its id as gpgs_id.
    void AnswerLink(const std::string& destinationUsers) {
        Server().Answer("data_linking/link_with_google_play_game_services",
                        gameapitest::SignedBody(R"({"updated":true,"destination_users":{)" + destinationUsers + "}}"));
    }

    // The lock as it stood before the test, put back by TearDown.
    bool lockedBefore_ = false;
};

// The rule behind the table has two questions: is the account tied to a different player in this
// world, and is it tied to anyone in the other world. No to both finishes the link. The other
// world alone gives the unavailable popup, a different player alone the single one, and both
// together the double one. Being tied to the current player counts as no conflict.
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
    // Each case starts from scratch: no popup, a new scene manager, no stored link and a new
    // command. A leftover from the previous case could otherwise pass for this case's result.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearPopups();
        SceneManager::ResetForTests();  // the last case's popup is no longer on screen
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        User::set_DataLink(nullptr);
        AnswerLink(c.users);
        // The maker's account needs no sign-in with an outside service, so the test can go
        // straight to the link.
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        // The answer is stored on the command before its consequence is visible. A few more frames
        // let the popup scene be requested or the finish popup open.
        Settle(5);
        const auto sent = Server().Requests().back();
        EXPECT_EQ(sent.Field("gpgs_id"), "vilkor-development");
        EXPECT_FALSE(sent.HasField("gpgs_pass"));  // no pass unless the settings give one
        // Compares pointers: the command refers to the user's own player object, not to one built
        // from the answer.
        EXPECT_EQ(command->get_CurrentPlayer(), User::get_Player());
        EXPECT_EQ(ConfirmationFor(command), c.popup);
        // A confirmation is still waiting for the player's decision, so no finish popup may be up
        // yet and the checks on a finished link do not apply.
        if (c.popup != Scenes::None) {
            EXPECT_FALSE(Popup().shown);
            continue;
        }
        EXPECT_EQ(Popup().title, "ui_datalink_finish_caption");
        EXPECT_EQ(Popup().message, "ui_signed_in");
        EXPECT_EQ(U(User::get_DataLink()->get_GpgsId()), "vilkor-development");
        // The link is already stored at this point, yet the caller is told when the popup closes,
        // so the list has to be empty until the button is pressed.
        EXPECT_TRUE(outcome.successes.empty());
        PressLeftOrMiddle();
        Settle(5);
        // One call, with false for "linked without a transfer". The caller relies on this value to
        // tell it from a transfer, which restarts the game.
        EXPECT_EQ(outcome.successes, std::vector<bool>{false});
        EXPECT_TRUE(outcome.failures.empty());
        EXPECT_FALSE(LevelRequested("Intro"));  // a link alone does not restart
    }
}

TEST_F(DataLinkingCommandTest, TransfersSendTheDeleteFieldsOnlyWhenAskedAndRestart) {
    // Both rounds send the same transfer; the flag on the link answer is the single difference
    // between them.
    for (const bool deleteCurrent : {false, true}) {
        SCOPED_TRACE(deleteCurrent ? "delete current user" : "keep current user");
        ClearPopups();
        SceneManager::ResetForTests();
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
        // Drops the engine log of the previous round, which ended with a request for the intro and
        // would otherwise be there when this round checks for one.
        TakeEngineLog();
        AnswerLink(R"("gl":)" + Player(8));
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        // Sets the choice directly on the link answer, which is where the command looks when it
        // builds the transfer request.
        command->get_LinkResponse()->set_DeleteCurrentUser(deleteCurrent);
        // Asks for the reconfirmation popup and puts the command in its bag. Nothing is sent to
        // the server until AcceptTransfer.
        command->ReconfirmTransfer();
        EXPECT_EQ(SceneManager::get_Instance()
                      ->GetParameter(Scenes::DataLinkingReconfirmPopup)
                      ->Get<System::Object*>("command"),
                  static_cast<System::Object*>(command));
        // Prepared before AcceptTransfer, since the request goes out from there.
        Server().Answer("data_linking/transfer_with_google_play_game_services",
                        gameapitest::SignedBody(R"({"updated":true})"));
        command->AcceptTransfer();
        Pump([&] { return Popup().shown; });
        const auto sent = Server().Requests().back();
        // Compares the complete list of field names in order, so an extra field fails the test
        // just as a missing one does. Without the flag that list is two names long, with it five.
        std::vector<std::string> names;
        for (const auto& field : sent.form) names.push_back(field.first);
        std::vector<std::string> expected = {"XXX", "gpgs_id"};
        if (deleteCurrent) expected.insert(expected.end(), {"delete_user_id", "delete_gold", "delete_coin"});
        EXPECT_EQ(names, expected);
        if (deleteCurrent) {
            // The three values describe the current player, id 7, who is to be deleted, and not
            // player 8, who is being transferred to. The amounts are sent as plain digits without
            // separators.
            EXPECT_EQ(sent.Field("delete_user_id"), "7");
            EXPECT_EQ(sent.Field("delete_gold"), "1234567");
            EXPECT_EQ(sent.Field("delete_coin"), "300");
        }
        EXPECT_EQ(Popup().message, "ui_transfer");
        PressLeftOrMiddle();
        // Far more frames than after a link, because closing this popup also clears the user's
        // data and starts the intro.
        Settle(60);
        EXPECT_EQ(outcome.successes, std::vector<bool>{true});
        EXPECT_EQ(User::get_Player(), nullptr);  // the user's data is cleared before the intro
        EXPECT_TRUE(LevelRequested("Intro"));
        // The restart has just cleared the player. The next round needs one again, both to compare
        // with the link answer and to fill the delete fields.
        User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(S(R"({"id":7,"name":"Abc","gold":1234567,"coin":300})"))));
    }
}

// Three ways to fail, each in its own block with its own command: the player declines, the server
// refuses the link, the server refuses the transfer. They differ in whether a popup comes first
// and whether the game restarts.
TEST_F(DataLinkingCommandTest, FailuresShowTheErrorPopupAndReachTheCaller) {
    // A declined link: the caller hears it and the service is recorded as not linked.
    {
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        AnswerLink(R"("gl":)" + Player(8));
        Link(command, outcome);
        Pump([&] { return command->get_LinkResponse() != nullptr; });
        // Stores a link beforehand so that its removal can be seen. With nothing stored, the check
        // for a null id below would pass even if declining cleared nothing.
        auto* link = managed::New<Vantor::Model::DataLinkModel>();
        link->set_GpgsId(S("vilkor-development"));
        User::set_DataLink(link);
        command->DeceptTransfer();
        // No frames are run in between: declining shows no popup and reaches the caller within the
        // call itself.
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
        // The refusal comes back for the link request itself, so there is no link answer and the
        // command goes to its error popup.
        Server().Fail("data_linking/link_with_google_play_game_services", 5505, "error_link");
        auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
        Activation outcome;
        Link(command, outcome);
        Pump([&] { return Popup().shown; });
        EXPECT_EQ(Popup().title, "ui_datalink_default-error_caption");
        EXPECT_EQ(Popup().message, "error_exception_data-link-authentication-failed");
        EXPECT_EQ(Popup().middle, "ui_close");
        // As with success, the caller is told when the popup closes and not when the error
        // arrives.
        EXPECT_TRUE(outcome.failures.empty());
        PressLeftOrMiddle();
        Settle(5);
        EXPECT_EQ(outcome.failures, std::vector<bool>{false});
        EXPECT_TRUE(outcome.successes.empty());
        // The server's code does not appear in the popup, whose text is the same for a link and a
        // transfer error; the log line is where 5505 can be found. One matching line among the
        // command's output is enough.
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
        // Set once the link has been answered, so the link succeeds and the transfer is what
        // fails.
        Server().Fail("data_linking/transfer_with_google_play_game_services", 5506, "error_link");
        command->AcceptTransfer();
        Pump([&] { return Popup().shown; });
        EXPECT_EQ(Popup().message, "error_exception_data-link-authentication-failed");
        PressLeftOrMiddle();
        Settle(60);
        // The value is false although a transfer was under way: failures report false in every
        // block here. The restart follows all the same, unlike after a failed link.
        EXPECT_EQ(outcome.failures, std::vector<bool>{false});
        EXPECT_TRUE(LevelRequested("Intro"));
    }
}

TEST_F(DataLinkingCommandTest, UnlinkingShowsTheSignedOutPopupAndForgetsTheLink) {
    // An empty signed body is enough. The command needs no data from the answer, just its success.
    Server().Answer("data_linking/unlink_with_google_play_game_services", gameapitest::SignedBody("{}"));
    auto* link = managed::New<Vantor::Model::DataLinkModel>();
    link->set_GpgsId(S("vilkor-development"));
    User::set_DataLink(link);
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
    // Being signed in here means that the id stored in the user's link equals the service's own
    // id. Both are "vilkor-development", and no service is asked.
    EXPECT_TRUE(command->IsSignIn());
    int done = 0, failed = 0;
    command->Unlink(managed::NewDelegate<System::Action>([&done] { ++done; }),
                    managed::NewDelegate<System::Action>([&failed] { ++failed; }));
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Server().Requests().back().Field("gpgs_id"), "vilkor-development");
    EXPECT_EQ(Popup().title, "ui_datalink_signed-out_caption");
    EXPECT_EQ(Popup().message, "ui_signed_out");
    // The stored id is gone while the popup is still open, so the state is already right for
    // whoever redraws when it closes.
    EXPECT_EQ(User::get_DataLink()->get_GpgsId(), nullptr);
    EXPECT_FALSE(command->IsSignIn());
    PressLeftOrMiddle();
    Settle(5);
    // The two counters together show that closing the popup runs the success callback once and
    // leaves the failure callback alone.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(failed, 0);

    // Game Center cannot unlink: refused before anything is sent.
    const size_t before = Server().Requests().size();
    auto* gameCenter = managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr);
    // Returns the managed exception, or null if the call went through. Null callbacks are enough
    // because the refusal comes before either could be used.
    System::Exception* refused = managed::CatchManaged([&] { gameCenter->Unlink(nullptr, nullptr); });
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(U(refused->get_Message()), "unlink is not supported");
    // The request count taken beforehand shows that the refusal stayed local.
    EXPECT_EQ(Server().Requests().size(), before);
}

// Covers the lock that a failed Game Center sign-in leaves behind: the first attempt asks the
// service and fails, the second is answered by the game itself.
TEST_F(DataLinkingCommandTest, GameCenterSignInFailsOnceThenAsksForARestart) {
    ios::SetGameCenterSignInSucceeds(false);
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr);
    int signedIn = 0, failed = 0;
    // The same two delegates serve both attempts, so the counters add up over the whole test.
    auto* onSuccess = managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; });
    auto* onError = managed::NewDelegate<System::Action>([&failed] { ++failed; });
    command->Initialize(onSuccess, onError);
    // The failure arrives as a callback from Game Center, which takes frames and pumping; it is
    // not there when Initialize returns.
    Deliver();
    ASSERT_TRUE(Popup().shown);
    EXPECT_EQ(Popup().title, "ui_datalink_fail-auth_caption");
    EXPECT_EQ(Popup().message, "ui_fail_authentication");
    EXPECT_EQ(failed, 0);  // the caller goes on when the popup closes
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_EQ(failed, 1);
    // The lock is kept in the account manager, not in the command, so a new command for Game
    // Center would meet it as well.
    EXPECT_TRUE(GameAccountManager::get_HasGameCenterLocked());

    // Later attempts in the run do not ask Game Center again, even if it would now succeed.
    ios::SetGameCenterSignInSucceeds(true);
    ClearPopups();
    command->Initialize(onSuccess, onError);
    // Checked without running a frame: the restart popup opens inside Initialize, as there is no
    // outside answer to wait for.
    EXPECT_EQ(Popup().title, "ui_datalink_reboot_gamecenter_caption");
    EXPECT_EQ(Popup().message, "ui_game_center_reboot");
    PressLeftOrMiddle();
    Deliver();
    // The second failure also reaches the caller after its popup closes. The service would have
    // accepted this time, so the zero successes and the signed-out service show that it was not
    // asked.
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(signedIn, 0);
    EXPECT_FALSE(Pinwale::Social::GameService::PlatformGameService::get_Instance()->IsSignedIn());
}

TEST_F(DataLinkingCommandTest, GameCenterSignsInAndLinksItsPlayerId) {
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr);
    int signedIn = 0;
    // No error callback is passed, because this sign-in is set to succeed.
    command->Initialize(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
    Deliver();
    EXPECT_EQ(signedIn, 1);
    EXPECT_FALSE(command->IsSignIn());  // signed in, but not the linked account yet
    // The answer has no destination_users at all, which counts as nobody tied, so the link
    // finishes without a confirmation.
    Server().Answer("data_linking/link_with_game_center", gameapitest::SignedBody(R"({"updated":true})"));
    Activation outcome;
    Link(command, outcome);
    Pump([&] { return Popup().shown; });
    // The player id must not be readable in the request: the test looks for the header that goes
    // with the encrypted field, then checks that the field does not contain "G:1001".
    EXPECT_TRUE(Server().Requests().back().raw.HasHeader("X-VECTOR"));
    EXPECT_EQ(Server().Requests().back().Field("apple_game_center_id").find("G:1001"), std::string::npos);
    // The user's link, unlike the request, holds the id in plain form, since it is later compared
    // with the signed-in player's id. That comparison is what turns IsSignIn true.
    EXPECT_EQ(U(User::get_DataLink()->get_AppleGameCenterId()), "G:1001");
    EXPECT_TRUE(GameAccountManager::IsGameServiceActive());
    EXPECT_TRUE(command->IsSignIn());
}

TEST_F(DataLinkingCommandTest, TheSocialNetworkLinksThenUploadsItsFriends) {
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::Facebook, nullptr);
    int signedIn = 0;
    command->Initialize(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
    // Signing in takes two answers in this order, the token and then the profile. Each call
    // returns false if nothing was waiting for it, so the assertions also prove that the command
    // asked.
    ASSERT_TRUE(ios::social::AnswerLogin("secret-token-123"));
    ASSERT_TRUE(ios::social::AnswerProfile(R"({"id":"fb-2","name":"Player"})"));
    EXPECT_EQ(signedIn, 1);
    // Both addresses are prepared up front, because the link and the friend upload run side by
    // side once Link is called.
    Server().Answer("data_linking/link_with_facebook", gameapitest::SignedBody(R"({"updated":true})"));
    Server().Answer("facebook/update_facebook_friends", gameapitest::SignedBody(R"({"ok":1})"));
    Activation outcome;
    Link(command, outcome);
    // The friend list is asked for as soon as the link is on its way.
    const auto& graph = ios::social::GetSocialNetworkRecords().graphRequests;
    // Must hold before the first entry is read below, hence the assertion that stops the test.
    ASSERT_EQ(graph.size(), 1u);
    EXPECT_EQ(graph[0].path, "me/friends");
    EXPECT_EQ(graph[0].parameters,
              (ios::social::GraphParameters{{"limit", "50"}, {"fields", "picture.redirect(false),name"}}));
    ASSERT_TRUE(
        ios::social::AnswerGraph(R"({"data":[{"name":"Mira","id":"fb-9","picture":{"data":{"url":"https://p/9"}}}]})"));
    // Waits for both results, as neither the upload nor the popup is guaranteed to come first.
    Pump([&] { return Server().RequestCount("facebook/update_facebook_friends") == 1 && Popup().shown; });
    // Picks the requests out by path for the same reason: their positions in the list depend on
    // which was sent first.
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
    // Covers the sign-in, the link and the upload in one go: the access token must not turn up in
    // any log line written so far.
    for (const std::string& line : TakeLoggerLines()) EXPECT_EQ(line.find("secret-token-123"), std::string::npos);

    // A friend list the network refuses uploads nothing.
    ClearPopups();
    // Linking again with the same command needs no new sign-in; the token and profile from above
    // are still in use.
    Link(command, outcome);
    ASSERT_TRUE(ios::social::FailGraph("no permission"));
    Pump([&] { return Popup().shown; });
    // Gives an unwanted upload time to happen. Without these frames the count below could pass
    // simply because it was read too early.
    Settle(5);
    // The server's count runs over the whole test, so one means the first upload and no other.
    EXPECT_EQ(Server().RequestCount("facebook/update_facebook_friends"), 1u);

    // Nor does a list with a friend the upload cannot write (no picture data): the link still ends as
    // before, and the refusal is said once.
    TakeLoggerLines();
    // Besides clearing the popup, the log has just been emptied, so the warnings counted at the
    // end belong to this third link.
    ClearPopups();
    Link(command, outcome);
    // Differs from the first list in one thing: the friend has no picture entry. That one friend
    // is enough to stop the whole upload.
    ASSERT_TRUE(ios::social::AnswerGraph(R"({"data":[{"name":"Mira","id":"fb-9"}]})"));
    Pump([&] { return Popup().shown; });
    Settle(5);
    EXPECT_EQ(Popup().message, "ui_signed_in");
    EXPECT_EQ(Server().RequestCount("facebook/update_facebook_friends"), 1u);
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    // Exactly one warning: a second would mean the refusal was reported twice, and none that it
    // was swallowed.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("friends not uploaded"), std::string::npos) << warnings[0];
}

TEST_F(DataLinkingCommandTest, GooglePlaysIdSetUpEndsAtOnce) {
    // Built for Android only; driven here over the platform game service this machine has.
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "signed in" : "sign-in fails");
        ios::SetGameCenterSignInSucceeds(succeeds);
        // Created directly instead of through DataLinkingCommand, which on this platform uses the
        // stub for Google Play.
        auto* google = managed::New<Vantor::Menus::DataLinking::GooglePlayDataLinkingCommand>();
        int signedIn = 0;
        std::vector<bool> errors;
        google->Authenticate(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }),
                             managed::NewDelegate<Vantor::Menus::DataLinking::AuthError>(
                                 [&errors](bool locked) { errors.push_back(locked); }));
        Deliver();
        EXPECT_EQ(signedIn, succeeds ? 1 : 0);
        // The one error carries false, meaning the service is not locked. Game Center's lock after
        // a failure does not apply here.
        EXPECT_EQ(errors, succeeds ? std::vector<bool>{} : std::vector<bool>{false});
        if (succeeds) {
            // Stores the signed-in player's id as the linked gpgs_id. The player comes from the
            // platform service, hence the Game Center style id.
            google->UpdateLogInState(true);
            EXPECT_EQ(U(User::get_DataLink()->get_GpgsId()), "G:1001");
            EXPECT_TRUE(google->IsSignedIn());
            // Signed in already: the next sign-in ends without asking the service.
            google->Authenticate(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
            // The count goes from 1 to 2 without a Deliver in between, so the callback ran inside
            // the call. A null error callback is fine since that path cannot fail.
            EXPECT_EQ(signedIn, 2);
        }
        for (const std::string& line : TakeLoggerLines()) EXPECT_EQ(line.find("G:1001"), std::string::npos);
        // Puts back a signed-out start for the next round. The service object would otherwise stay
        // signed in, and the second round would succeed without asking. After the reset the
        // availability and the player have to be given again.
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
        // The second argument is a callback separate from those given to Initialize. The next
        // checks show when it runs.
        auto* command =
            managed::New<DataLinkingCommand>(type, managed::NewDelegate<System::Action>([&ready] { ++ready; }));
        command->Initialize(managed::NewDelegate<System::Action>([&signedIn] { ++signedIn; }), nullptr);
        // No frames are run: the stub answers within Initialize.
        EXPECT_EQ(signedIn, 1);
        // The ready callback runs for Google Play and not for the maker's account, although both
        // sign in at once. Code waiting on it must not expect it from every service.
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
    // A value outside the enumeration yields null for both lookups rather than a default name or
    // an exception, so callers have to expect it.
    EXPECT_EQ(DataLinkingServiceTypeUtility::GetName(DataLinkingServiceType(9)), nullptr);
    EXPECT_EQ(DataLinkingServiceTypeUtility::GetSpriteName(DataLinkingServiceType(9)), nullptr);
}

// --- The sign-in rows and the popups ---

using Vantor::Menus::DataLinking::DataLinkingConfirmPopupScene;
using Vantor::Menus::DataLinking::DataLinkingGuidancePopupScene;
using Vantor::Menus::DataLinking::DataLinkingReconfirmPopupScene;
using Vantor::Menus::DataLinking::ServiceLoginView;
using Vantor::Menus::DataLinking::ServiceLoginViewModel;
using Vantor::Menus::DataLinking::TransferPlayerView;

// A null parent leaves the new object at the top level. Passing false to SetParent keeps the local
// position as it is instead of adjusting it to hold the world position.
MorvaEngine::GameObject* Child(MorvaEngine::GameObject* parent, const char* name) {
    auto* go = managed::New<MorvaEngine::GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

// Builds a row by hand in place of a prefab. The caption starts at height 20, a value that
// centring changes to 0, so the tests can see whether it was moved. The button label stays unset,
// which the row must tolerate.
ServiceLoginView* MakeRow(MorvaEngine::GameObject* parent) {
    MorvaEngine::GameObject* root = Child(parent, "Row");
    auto* row = root->AddComponent<ServiceLoginView>();
    row->buttonSprite = Child(root, "ButtonBase")->AddComponent<UISprite>();
    row->icon = Child(root, "Icon")->AddComponent<UISprite>();
    row->nameLabel = Child(root, "Name")->AddComponent<UILabel>();
    row->nameLabel->get_transform()->set_localPosition(MorvaEngine::Vector3{5.0f, 20.0f, 1.0f});
    row->descriptionLabel = Child(root, "Description")->AddComponent<UILabel>();
    row->button = Child(root, "Button");
    return row;
}

// What can be seen of a row, gathered so that an expected state fits on one line of a table.
struct RowState {
    std::string caption, sprite;
    int width, height;
    float captionY;
};
// The values are given in the order the fields are declared. The caption holds the service name
// directly followed by the state text, as in "common_vilkor_idui_sign_in".
RowState StateOf(ServiceLoginView* row) {
    return {U(row->nameLabel->get_text()), U(row->buttonSprite->get_spriteName()), row->buttonSprite->get_width(),
            row->buttonSprite->get_height(), row->nameLabel->get_transform()->get_localPosition().y};
}

TEST_F(DataLinkingCommandTest, SignInRowsByServiceAndLink) {
    MorvaEngine::GameObject* popup = Child(nullptr, "Popup");
    // Game Center signed in and linked: locked although the row may sign out.
    GameAccountManager::Initialize();
    // The Game Center row depends on a real sign-in as well as on the stored id, so the service is
    // signed in before any row is built.
    Pinwale::Social::GameService::PlatformGameService::get_Instance()->Authenticate();
    Deliver();
    // One link object is handed to the user and then changed in place for each case, so the rows
    // see each change without the user being given a new link.
    auto* link = managed::New<Vantor::Model::DataLinkModel>();
    link->set_AppleGameCenterId(S("G:1001"));
    User::set_DataLink(link);
    const struct {
        const char* name;
        DataLinkingServiceType type;
        const char* linkedGpgs;  // the stub's link, or nullptr
        bool canLogOut;
        RowState state;
        const char* description;
    } cases[] = {
        {"Game Center linked, sign-out offered",
         DataLinkingServiceType::GameCenter,
         nullptr,
         true,
         {"common_game_centerui_already_signed_in", "base_list", 576, 80, 0.0f},
         ""},
        {"the stub not linked",
         DataLinkingServiceType::VilkorId,
         nullptr,
         true,
         {"common_vilkor_idui_sign_in", "bt_toggle2_off", 592, 88, 0.0f},
         ""},
        {"the stub linked, sign-out offered",
         DataLinkingServiceType::VilkorId,
         "vilkor-development",
         true,
         {"common_vilkor_idui_sign_out", "bt_toggle2_on", 592, 88, 0.0f},
         ""},
        {"the stub linked, no sign-out",
         DataLinkingServiceType::VilkorId,
         "vilkor-development",
         false,
         {"common_vilkor_idui_already_signed_in", "base_list", 576, 80, 0.0f},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link->set_GpgsId(c.linkedGpgs != nullptr ? S(c.linkedGpgs) : nullptr);
        // A new row per case, because Initialize moves the caption and a used row would already be
        // at height 0.
        ServiceLoginView* row = MakeRow(popup);
        row->Initialize(managed::New<ServiceLoginViewModel>(managed::New<DataLinkingCommand>(c.type, nullptr)),
                        c.canLogOut);
        const RowState state = StateOf(row);
        EXPECT_EQ(state.caption, c.state.caption);
        EXPECT_EQ(state.sprite, c.state.sprite);
        // The size goes with the sprite: the locked background is 576 by 80, both button
        // backgrounds are 592 by 88. Changing the sprite without the size would stretch it.
        EXPECT_EQ(state.width, c.state.width);
        EXPECT_EQ(state.height, c.state.height);
        EXPECT_EQ(state.captionY, c.state.captionY);  // centred: no description beside it
        EXPECT_EQ(U(row->descriptionLabel->get_text()), c.description);
        EXPECT_EQ(U(row->icon->get_spriteName()), U(DataLinkingServiceTypeUtility::GetSpriteName(c.type)));
    }
    // The unlinked Game Center row keeps its description and caption place.
    link->set_AppleGameCenterId(nullptr);
    ServiceLoginView* row = MakeRow(popup);
    row->Initialize(managed::New<ServiceLoginViewModel>(
                        managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr)),
                    true);
    // Game Center is still signed in here and just the stored id is gone, which is enough to turn
    // the row back to sign-in.
    EXPECT_EQ(StateOf(row).caption, "common_game_centerui_sign_in");
    EXPECT_EQ(U(row->descriptionLabel->get_text()), "ui_datalink_game_center_description");
    EXPECT_EQ(StateOf(row).captionY, 20.0f);
    // The rows hang below this object and go with it.
    MorvaEngine::Object::DestroyImmediate(popup);
}

// Follows clicks all the way round: row to model to command to server, then back through the bound
// values to the row's caption. The test does not call Reset on the row itself.
TEST_F(DataLinkingCommandTest, ARowSignsInAndOutThroughItsCommand) {
    MorvaEngine::GameObject* popup = Child(nullptr, "Popup");
    ServiceLoginView* row = MakeRow(popup);
    auto* model = managed::New<ServiceLoginViewModel>(
        managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr));
    row->Initialize(model, true);
    // Nobody is tied to the account, so the link ends without a confirmation and one popup is all
    // there is to close.
    AnswerLink("");
    row->OnClickButton();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().message, "ui_signed_in");
    PressLeftOrMiddle();
    Settle(5);
    // The model and the row are checked separately: the first shows that the state was read again,
    // the second that the row heard of it.
    EXPECT_TRUE(model->IsSignIn->get_Value());
    EXPECT_EQ(StateOf(row).caption, "common_vilkor_idui_sign_out");
    // A second click signs out; both bindings redraw the same state.
    ClearPopups();
    // The second click takes the other direction because the model now reads as linked; the button
    // has no separate handler for signing out.
    Server().Answer("data_linking/unlink_with_google_play_game_services", gameapitest::SignedBody("{}"));
    row->OnClickButton();
    Pump([&] { return Popup().shown; });
    EXPECT_EQ(Popup().message, "ui_signed_out");
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_FALSE(model->IsSignIn->get_Value());
    EXPECT_EQ(StateOf(row).caption, "common_vilkor_idui_sign_in");

    // A failed sign-in leaves the sign-in state.
    ClearPopups();
    // Affects the Game Center row alone. The maker's account above does not use that service.
    ios::SetGameCenterSignInSucceeds(false);
    ServiceLoginView* gameCenter = MakeRow(popup);
    // Each row has its own model and command, so this failure cannot change the first row's state.
    auto* gcModel = managed::New<ServiceLoginViewModel>(
        managed::New<DataLinkingCommand>(DataLinkingServiceType::GameCenter, nullptr));
    gameCenter->Initialize(gcModel, true);
    gameCenter->OnClickButton();
    Deliver();
    EXPECT_EQ(Popup().message, "ui_fail_authentication");
    PressLeftOrMiddle();
    Settle(5);
    EXPECT_FALSE(gcModel->IsSignIn->get_Value());
    EXPECT_EQ(StateOf(gameCenter).sprite, "bt_toggle2_off");
    MorvaEngine::Object::DestroyImmediate(popup);
}

TEST_F(DataLinkingCommandTest, TheGuidanceCloseLabelOnlyWhileNothingIsLinked) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "the stub linked" : "nothing linked");
        // A new, empty link for each round, stored even when nothing is linked, so the popup has
        // to look at the ids and not just at whether a link exists.
        auto* link = managed::New<Vantor::Model::DataLinkModel>();
        if (linked) link->set_GpgsId(S("vilkor-development"));
        User::set_DataLink(link);
        MorvaEngine::GameObject* root = Child(nullptr, "Guidance");
        auto* scene = Child(root, "Scene")->AddComponent<DataLinkingGuidancePopupScene>();
        Child(root, "Center");
        scene->facebookLoginView = MakeRow(root);
        scene->vilkorIdLoginView = MakeRow(root);
        scene->CloseLabel = Child(root, "Close")->AddComponent<UILabel>();
        // Stands in for the text of the layout. If the popup leaves the label alone, this exact
        // text is still there afterwards.
        scene->CloseLabel->set_text(S("Close"));
        Frame();
        scene->StartInitialize(nullptr);
        // The popup's own set-up runs over several frames; the completion check that follows makes
        // sure the labels are read after it.
        Frames(3);
        EXPECT_TRUE(scene->get_IsCompleted());
        EXPECT_EQ(U(scene->CloseLabel->get_text()), linked ? "Close" : "ui_datalink_not_now");
        // A linked row is locked here and offers no sign-out: the guidance popup is for linking,
        // and its rows are set up without that option.
        EXPECT_EQ(StateOf(scene->vilkorIdLoginView.Get()).sprite, linked ? "base_list" : "bt_toggle2_off");
        MorvaEngine::Object::DestroyImmediate(root);
    }
}

// Builds a player card by hand. The account state label is left unset, and the name starts with a
// marker text that shows whether the card was filled at all.
TransferPlayerView* MakePlayerView(MorvaEngine::GameObject* parent) {
    MorvaEngine::GameObject* root = Child(parent, "Player");
    auto* view = root->AddComponent<TransferPlayerView>();
    view->nameLabel = Child(root, "Name")->AddComponent<UILabel>();
    view->nameLabel->set_text(S("laid out"));
    view->idLabel = Child(root, "Id")->AddComponent<UILabel>();
    view->goldLabel = Child(root, "Gold")->AddComponent<UILabel>();
    view->coinLabel = Child(root, "Coin")->AddComponent<UILabel>();
    view->lastLoginLabel = Child(root, "LastLogin")->AddComponent<UILabel>();
    view->serviceIcon = Child(root, "Service")->AddComponent<UISprite>();
    view->worldIcon = Child(root, "World")->AddComponent<UITexture>();
    view->LoggedInView = Child(root, "In");
    view->LoggedOutView = Child(root, "Out");
    // Two separate textures of the same size, because the tests tell the worlds apart by which
    // object the icon holds.
    view->globalTexture = managed::New<MorvaEngine::Texture2D>(2, 2);
    view->japanTexture = managed::New<MorvaEngine::Texture2D>(2, 2);
    return view;
}

TEST_F(DataLinkingCommandTest, TransferPlayerViews) {
    MorvaEngine::GameObject* root = Child(nullptr, "Views");
    TransferPlayerView* view = MakePlayerView(root);
    view->Initialize(User::get_Player(), 0, Vantor::Common::WorldType::Global, DataLinkingServiceType::Facebook);
    EXPECT_EQ(U(view->nameLabel->get_text()), "Abc");
    // The id is padded to eight digits and split into groups of two, three and three: 7 becomes
    // 00000007 and then "00 000 007". Gold is grouped by thousands with commas instead, so the two
    // formats cannot be swapped.
    EXPECT_EQ(U(view->idLabel->get_text()), "00 000 007");
    EXPECT_EQ(U(view->goldLabel->get_text()), "1,234,567");
    EXPECT_EQ(U(view->coinLabel->get_text()), "300");
    // Zero seconds counts as zero minutes and still gets the "ago" text, not a blank label.
    EXPECT_EQ(U(view->lastLoginLabel->get_text()), "0 min ago");
    EXPECT_EQ(U(view->serviceIcon->get_spriteName()), "ico_connect_facebook");
    EXPECT_TRUE(view->LoggedInView->get_activeSelf());
    EXPECT_FALSE(view->LoggedOutView->get_activeSelf());
    EXPECT_EQ(view->worldIcon->get_mainTexture(), view->globalTexture.Get());
    EXPECT_TRUE(view->worldIcon->get_gameObject()->get_activeSelf());

    TransferPlayerView* signedOut = MakePlayerView(root);
    // The shorter overload: without a service the card switches to its signed-out half, while the
    // rest is still filled, including the world icon.
    signedOut->Initialize(User::get_Player(), 0, Vantor::Common::WorldType::Japan);
    EXPECT_FALSE(signedOut->LoggedInView->get_activeSelf());
    EXPECT_TRUE(signedOut->LoggedOutView->get_activeSelf());
    EXPECT_EQ(signedOut->worldIcon->get_mainTexture(), signedOut->japanTexture.Get());

    // In the Japan world the icon is hidden whatever world the player is from.
    Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Japan);
    TransferPlayerView* japan = MakePlayerView(root);
    japan->Initialize(User::get_Player(), 0, Vantor::Common::WorldType::Global, DataLinkingServiceType::GameCenter);
    EXPECT_FALSE(japan->worldIcon->get_gameObject()->get_activeSelf());
    // The selected world is global state, so it is set back before the next card is made.
    Vantor::Common::World::SelectWorld(Vantor::Common::WorldType::Global);

    // No player: the labels stay as laid out.
    TransferPlayerView* nobody = MakePlayerView(root);
    // The name keeps its marker text, which shows that a null player is accepted and does not
    // blank the card.
    nobody->Initialize(nullptr, 0, Vantor::Common::WorldType::Global, DataLinkingServiceType::Facebook);
    EXPECT_EQ(U(nobody->nameLabel->get_text()), "laid out");
    MorvaEngine::Object::DestroyImmediate(root);
}

// Runs the scenes on layouts with few parts, using a real command that has been through a link, so
// the texts come from an actual answer and not from made-up values.
TEST_F(DataLinkingCommandTest, TheConfirmationsFillWhatTheirLayoutsHold) {
    // The unavailable popup: no destination player, only the other world's.
    AnswerLink(R"("jp":)" + Player(9));
    auto* command = managed::New<DataLinkingCommand>(DataLinkingServiceType::VilkorId, nullptr);
    Activation outcome;
    Link(command, outcome);
    Pump([&] { return command->get_LinkResponse() != nullptr; });
    Settle(5);
    ASSERT_EQ(ConfirmationFor(command), Scenes::DataLinkingUnavailableConfirmPopup);
    // Makes the requested popup the current scene. The scene component created below then finds
    // the command in that popup's bag.
    SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::DataLinkingUnavailableConfirmPopup, true);
    MorvaEngine::GameObject* root = Child(nullptr, "Confirm");
    auto* scene = Child(root, "Scene")->AddComponent<DataLinkingConfirmPopupScene>();
    Child(root, "Center");
    // These are the only three parts given to the scene. Its other labels and the current world's
    // card stay unset, and initializing must still run to completion.
    scene->anotherWorldPlayerView = MakePlayerView(root);
    scene->anotherWorldDataExistLabel = Child(root, "Exists")->AddComponent<UILabel>();
    scene->anotherWorldCautionLabel = Child(root, "Caution")->AddComponent<UILabel>();
    Frame();
    scene->StartInitialize(nullptr);
    Frames(3);
    EXPECT_TRUE(scene->get_IsCompleted());
    EXPECT_EQ(scene->command.Get(), command);
    // Player 9 comes from the "jp" entry of the answer, so the card shows the other world's player
    // and not the current one.
    EXPECT_EQ(U(scene->anotherWorldPlayerView->idLabel->get_text()), "00 000 009");
    EXPECT_EQ(U(scene->anotherWorldDataExistLabel->get_text()),
              "common_vilkor_id/" + U(Vantor::Common::World::GetName(Vantor::Common::WorldType::Japan)));
    EXPECT_EQ(U(scene->anotherWorldCautionLabel->get_text()),
              "caution " + U(Vantor::Common::World::GetName(Vantor::Common::WorldType::Japan)));
    // Cancelling leaves the popup and reaches the caller.
    scene->OnClickCancel();
    // The caller hears of the cancel with false, the same answer as for any declined link.
    Settle(5);
    EXPECT_EQ(outcome.failures, std::vector<bool>{false});
    MorvaEngine::Object::DestroyImmediate(root);

    // The reconfirmation's caution by the answer, and the current player signed out.
    for (const bool deleteCurrent : {true, false}) {
        command->get_LinkResponse()->set_DeleteCurrentUser(deleteCurrent);
        command->ReconfirmTransfer();
        MorvaEngine::GameObject* again = Child(nullptr, "Reconfirm");
        auto* re = Child(again, "Scene")->AddComponent<DataLinkingReconfirmPopupScene>();
        Child(again, "Center");
        // The destination card is left out on purpose of the layout, so filling the current
        // player's card must not depend on it.
        re->currentPlayerView = MakePlayerView(again);
        re->cautionLabel = Child(again, "Caution")->AddComponent<UILabel>();
        Frame();
        re->StartInitialize(nullptr);
        Frames(3);
        EXPECT_EQ(U(re->cautionLabel->get_text()),
                  deleteCurrent ? "ui_datalink_delete_caution" : "ui_datalink_transfer_caution");
        // The current player is shown signed out because the outside account does not belong to
        // that player yet.
        EXPECT_TRUE(re->currentPlayerView->LoggedOutView->get_activeSelf());
        // The player made in SetUp has no login time, which counts as 0 seconds and so as "0 min
        // ago".
        EXPECT_EQ(U(re->currentPlayerView->lastLoginLabel->get_text()), "0 min ago");
        MorvaEngine::Object::DestroyImmediate(again);
        // Drops the bag that still holds this command, so the next round reads what its own
        // ReconfirmTransfer puts there.
        SceneManager::ResetForTests();
        SceneManager::get_Instance()->ChangeSceneImmediate(Scenes::MyPage, true);
    }
}
}  // namespace
}  // namespace data_linking_tests
