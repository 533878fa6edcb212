// Outside accounts and achievements over the Game Center and social-network stand-ins: the game service's
// one start and its events, the consent preference, the social-network session (sign-in after a logout,
// the profile, the friend request, whether the session is the linked account's, the token never logged),
// achievement reports only while signed in with their step counts, data recovery deleting exactly the
// downloaded data, and the invitation intake with its readiness test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/accounts/AccountValues.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/threading/MainThreadDispatcher.h"
#include "framework/social/GameService.h"
#include "game/common/AchievementService.h"
#include "game/common/FriendsInvitationManager.h"
#include "game/common/Game.h"
#include "game/common/GameAccountManager.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/model/DataLinkModel.h"
#include "game/model/PlayerModel.h"
#include "game/resources/core/FileSystem.h"
#include "platform/ios/GameCenter.h"
#include "platform/ios/SocialNetworkSdk.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/social/GameCenterPlatform.h"

namespace accountstest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::PlayerPrefs;
using Vantor::Common::AchievementService;
using Vantor::Common::DataRecoveryManager;
using Vantor::Common::FacebookApiCommand;
using Vantor::Common::Game;
using Vantor::Common::GameAccountManager;
using Vantor::Common::User;
using Vantor::Managers::FriendsInvitationManager;
using namespace Pinwale::Social::GameService;

// Plain substring match, so a caller needs only the telling part of a line. An empty list gives
// false, so a check that some text is absent also passes when nothing was logged at all.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Game Center signs the local player in on request; its answers come one per pump.
class GameServiceWorld : public usertest::UserWorldTest {
  protected:
    // The reset comes before the setters, because it would otherwise wipe what they configure. The
    // platform's statics are cleared last, so a sign-in left by an earlier test cannot make this
    // one look signed in.
    void SetUp() override {
        usertest::UserWorldTest::SetUp();
        ios::ResetGameCenter();
        ios::SetGameCenterAvailable(true);
        ios::GameCenterPlayer player;
        player.playerID = "G:1001";
        player.alias = "Sample";
        ios::SetGameCenterLocalPlayer(player, false);
        ios::SetGameCenterSignInSucceeds(true);
        MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
    }
    // Runs one last frame of zero time while the dispatcher still exists, then takes things down
    // from the inside out. The base fixture goes last because the steps before it still rely on
    // its world.
    void TearDown() override {
        Frame(0.0);
        Pinwale::MainThreadDispatcher::Destroy();
        ios::ResetGameCenter();
        usertest::UserWorldTest::TearDown();
    }
    // Frames with the platform's answers in between, until nothing is left to deliver.
    void Settle(int frames = 6) {
        // A frame runs before the pump, so that requests made by game code go out first and are
        // then answered until the pump reports nothing left. Work that an answer hands to the main
        // thread runs in the next round's frame, which is why one round is not enough. The count
        // is fixed: the loop does not stop early when all is quiet, and a longer chain of requests
        // needs a larger count or another call.
        for (int i = 0; i < frames; ++i) {
            Frame();
            while (ios::PumpGameCenterCallbacks()) {
            }
        }
    }
    // Initialize must come first, since it is what makes the instance that the next line
    // dereferences. The assertion returns from this helper only, so a test that calls it still
    // runs on after a failed sign-in.
    void SignInGameService() {
        GameAccountManager::Initialize();
        PlatformGameService::get_Instance()->Authenticate();
        Settle();
        ASSERT_TRUE(PlatformGameService::get_Instance()->IsSignedIn());
    }
};

// --- Game accounts ---------------------------------------------------------------------------------

using GameAccountTest = GameServiceWorld;

TEST_F(GameAccountTest, TheActivationPreferenceAnswersOnlyOnceThePlayerWasAsked) {
    // Before the player has answered, both questions are false. Code that needs to know whether to
    // ask must therefore test both, because "not active" alone does not mean "refused".
    EXPECT_FALSE(GameAccountManager::IsGameServiceActive());
    EXPECT_FALSE(GameAccountManager::IsGameServiceIgnore());
    GameAccountManager::UpdateGameServiceState(true);
    EXPECT_TRUE(GameAccountManager::IsGameServiceActive());
    EXPECT_FALSE(GameAccountManager::IsGameServiceIgnore());
    GameAccountManager::UpdateGameServiceState(false);
    EXPECT_FALSE(GameAccountManager::IsGameServiceActive());
    EXPECT_TRUE(GameAccountManager::IsGameServiceIgnore());
    // The refusal is stored as 1. The default of 0 passed here is a different number, so the check
    // would fail if nothing had been written.
    EXPECT_EQ(PlayerPrefs::GetInt(S("GameServiceActivationState"), 0), 1);
    // Any other stored number is neither answer.
    PlayerPrefs::SetInt(S("GameServiceActivationState"), 0);
    EXPECT_FALSE(GameAccountManager::IsGameServiceActive());
    EXPECT_FALSE(GameAccountManager::IsGameServiceIgnore());
}

TEST_F(GameAccountTest, TheGameServiceStartsOnceAndItsAnswersRaiseTheEvents) {
    // Both outcomes run in one test body, so the second pass has to undo what the first left in
    // static state before it can start the service again.
    for (const bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "sign-in succeeds" : "sign-in fails");
        // On the second pass the service of the first is still there, and Initialize would take it
        // as already started. It is destroyed at once, so the Initialize below builds a new one.
        // The null check covers a pass where no service exists yet.
        if (PlatformGameService* old = PlatformGameService::get_Instance())
            MorvaEngine::Object::DestroyImmediate(old->get_gameObject());
        ios::ResetGameCenter();
        ios::SetGameCenterAvailable(true);
        ios::SetGameCenterSignInSucceeds(succeeds);
        MorvaEngine::SocialPlatforms::GameCenter::GameCenterPlatform::ResetStatics();
        // Fresh counters for each pass, captured by reference in the handlers below. The handlers
        // must not outlive the pass.
        int signIns = 0;
        std::vector<std::string> failures;
        auto* onSignIn = managed::NewDelegate<System::Action>([&signIns] { ++signIns; });
        auto* onFail = managed::NewDelegate<GameAccountManager::FailAuthenticationHandler>(
            [&failures](GameServiceError* error) { failures.push_back(U(error->get_Message())); });
        GameAccountManager::add_SignInEvent(onSignIn);
        GameAccountManager::add_FailAuthenticationEvent(onFail);

        GameAccountManager::Initialize();
        GameAccountManager::Initialize();
        EXPECT_TRUE(PlatformGameService::get_Instance()->get_IsInitialized());
        // Taking the lines also empties the log, so the check for the sign-in or failure text
        // further down sees only what Authenticate caused.
        EXPECT_FALSE(Contains(TakeLoggerLines(), "Already initialized")) << "the second start asks nothing";
        PlatformGameService::get_Instance()->Authenticate();
        Settle();
        // Exactly one of the two events is raised, once: a success gives 1 and 0, a failure 0 and
        // 1. A double start that registered its listeners twice would show up here as 2.
        EXPECT_EQ(signIns, succeeds ? 1 : 0);
        EXPECT_EQ(failures.size(), succeeds ? 0u : 1u);
        EXPECT_TRUE(Contains(TakeLoggerLines(), succeeds ? "Sign In" : "Fail authentication"));

        // The events are static while the handlers point at locals of this pass. Removal needs the
        // same delegate objects that were added, which is why they are kept in variables.
        GameAccountManager::remove_SignInEvent(onSignIn);
        GameAccountManager::remove_FailAuthenticationEvent(onFail);
    }
}

TEST_F(GameAccountTest, TheGameCenterLockAndTheStoredSocialIdLastForTheRun) {
    // The engine's store answers a missing key's null default with the empty text.
    EXPECT_EQ(U(GameAccountManager::get_FacebookId()), "");
    GameAccountManager::UpdateFacebookId(S("fb-7"));
    EXPECT_EQ(U(GameAccountManager::get_FacebookId()), "fb-7");
    // The flag is static and carries over from test to test, so the test assumes no starting value
    // and puts back the one it found.
    const bool before = GameAccountManager::get_HasGameCenterLocked();
    GameAccountManager::set_HasGameCenterLocked(true);
    EXPECT_TRUE(GameAccountManager::get_HasGameCenterLocked());
    GameAccountManager::set_HasGameCenterLocked(before);
}

// --- Social-network session ------------------------------------------------------------------------

class FacebookCommandTest : public usertest::UserWorldTest {
  protected:
    // The reset sets the plugin's records back to nothing, which lets the tests compare absolute
    // counts such as one logout or one profile request. The linked account is static state of User
    // and is cleared here and again in TearDown.
    void SetUp() override {
        usertest::UserWorldTest::SetUp();
        ios::social::ResetSocialNetworkForTests();
        User::set_DataLink(nullptr);
    }
    void TearDown() override {
        User::set_DataLink(nullptr);
        ios::social::ResetSocialNetworkForTests();
        usertest::UserWorldTest::TearDown();
    }
    // A null id makes a link record without an id, which is not the same as having no record at
    // all. The sign-in table below needs both situations.
    void Link(const char* facebookId) {
        auto* link = managed::New<Vantor::Model::DataLinkModel>();
        link->set_FacebookId(facebookId != nullptr ? S(facebookId) : nullptr);
        User::set_DataLink(link);
    }
    // Keeps the value of each error call in order, so a single comparison checks both how often
    // the callback ran and what it was given.
    struct Outcome {
        int successes = 0;
        std::vector<bool> errors;
    };
    // The callbacks hold the outcome by reference, so it must stay alive until the command has
    // answered or dropped them.
    void Authenticate(FacebookApiCommand* command, Outcome& outcome) {
        command->Authenticate(
            managed::NewDelegate<System::Action>([&outcome] { ++outcome.successes; }),
            managed::NewDelegate<Pinwale::Action<bool>>([&outcome](bool value) { outcome.errors.push_back(value); }));
    }
};

TEST_F(FacebookCommandTest, TheConstructorStartsThePluginAndSeedsTheStoredId) {
    // The id has to be stored before the command is built, because the constructor is what reads
    // it.
    PlayerPrefs::SetString(S("FacebookID"), S("fb-1"));
    auto* command = managed::New<FacebookApiCommand>();
    EXPECT_TRUE(ios::social::IsSocialNetworkInitialized());
    EXPECT_EQ(U(command->get_Id()), "fb-1");
    // Starting the plugin opens no session, so there is no token even when an id is known from an
    // earlier run.
    EXPECT_EQ(command->get_AccessToken(), nullptr);
}

TEST_F(FacebookCommandTest, SignInLogsOutFirstThenReadsTheProfileAndNeverLogsTheToken) {
    // Seeds an id so that the null expected right after Authenticate shows it was cleared, not
    // merely never set.
    PlayerPrefs::SetString(S("FacebookID"), S("fb-old"));
    auto* command = managed::New<FacebookApiCommand>();
    Outcome outcome;
    Authenticate(command, outcome);
    // A session that was open is closed and the id forgotten until the new profile arrives.
    EXPECT_EQ(command->get_Id(), nullptr);
    // No session was opened in this test, yet one logout is recorded: the logout is sent whether
    // or not a session is open.
    EXPECT_EQ(ios::social::GetSocialNetworkRecords().logouts, 1);
    ASSERT_EQ(ios::social::GetSocialNetworkRecords().logins.size(), 1u);
    EXPECT_EQ(ios::social::GetSocialNetworkRecords().logins[0],
              (std::vector<std::string>{"public_profile", "user_friends"}));

    // The answers must come in this order, since the profile request is made only when the login
    // is answered.
    ASSERT_TRUE(ios::social::AnswerLogin("secret-token-123"));
    EXPECT_EQ(ios::social::GetSocialNetworkRecords().profileRequests, 1);
    EXPECT_EQ(outcome.successes, 0) << "success waits for the profile";
    ASSERT_TRUE(ios::social::AnswerProfile(R"({"id":"fb-2","name":"Player"})"));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_TRUE(outcome.errors.empty());
    EXPECT_EQ(U(command->get_Id()), "fb-2");
    EXPECT_EQ(U(command->get_AccessToken()), "secret-token-123");
    EXPECT_EQ(U(GameAccountManager::get_FacebookId()), "fb-2");

    // The lines are taken once and kept, because taking them empties the log and the four checks
    // below need the same batch.
    const auto lines = TakeLoggerLines();
    EXPECT_TRUE(Contains(lines, "FacebookAPiCommand.Authenticate : False"));
    EXPECT_TRUE(Contains(lines, "auth success"));
    EXPECT_TRUE(Contains(lines, "getme success:fb-2"));
    EXPECT_FALSE(Contains(lines, "secret-token-123"));
    // The engine's own log is a second place where text can end up, so the token is looked for
    // there as well.
    EXPECT_FALSE(Contains(TakeEngineLog(), "secret-token-123"));

    // The handlers went with the sign-in: a later session opened elsewhere reaches nobody.
    ios::social::LoginWithReadPermissions({"public_profile"});
    // If the command were still listening, this answer would set off a second profile request and
    // the count below would be 2.
    ios::social::AnswerLogin("other");
    EXPECT_EQ(ios::social::GetSocialNetworkRecords().profileRequests, 1);
}

TEST_F(FacebookCommandTest, FailedLoginsAndProfilesEndInOnErrorFalse) {
    struct Case {
        const char* name;
        bool loginFails;
        const char* profileAnswer;  // null: the profile request fails
    } cases[] = {
        {"cancelled login", true, nullptr},
        {"failed profile", false, nullptr},
        {"profile without an id", false, R"({"name":"x"})"},
        {"profile that is not JSON", false, "{"},
    };
    // Every case ends with one error call of false, no success and no id, however far the sign-in
    // got. For example, "profile without an id" passes the login and receives valid JSON, but
    // still fails because there is no id to keep.
    for (const Case& c : cases) {
        // Drops whatever request the previous case left pending, so the answers below reach this
        // case's command.
        ios::social::ResetSocialNetworkForTests();
        auto* command = managed::New<FacebookApiCommand>();
        Outcome outcome;
        Authenticate(command, outcome);
        if (c.loginFails) {
            ASSERT_TRUE(ios::social::FailLogin("cancelled")) << c.name;
        } else {
            ASSERT_TRUE(ios::social::AnswerLogin("token")) << c.name;
            if (c.profileAnswer == nullptr)
                ASSERT_TRUE(ios::social::FailProfile("timeout")) << c.name;
            else
                ASSERT_TRUE(ios::social::AnswerProfile(c.profileAnswer)) << c.name;
        }
        EXPECT_EQ(outcome.successes, 0) << c.name;
        EXPECT_EQ(outcome.errors, std::vector<bool>{false}) << c.name;
        EXPECT_EQ(command->get_Id(), nullptr) << c.name;
    }
}

TEST_F(FacebookCommandTest, ASecondSignInReplacesTheFirstOnesCallbacks) {
    auto* command = managed::New<FacebookApiCommand>();
    Outcome first, second;
    // Both sign-ins are started before any answer arrives. The single login answer that follows
    // must therefore serve the second one only.
    Authenticate(command, first);
    Authenticate(command, second);
    ASSERT_TRUE(ios::social::AnswerLogin("token"));
    ASSERT_TRUE(ios::social::AnswerProfile(R"({"id":"fb-3"})"));
    EXPECT_EQ(first.successes, 0);
    EXPECT_EQ(second.successes, 1);
    EXPECT_EQ(ios::social::GetSocialNetworkRecords().profileRequests, 1) << "one profile request per opened session";
}

TEST_F(FacebookCommandTest, IsSignedInNeedsAnOpenSessionOfTheLinkedAccount) {
    struct Case {
        const char* name;
        bool session;
        const char* commandId;
        bool linked;
        const char* linkedId;
        bool expected;
    } cases[] = {
        {"no session", false, "fb-1", true, "fb-1", false},
        {"no id", true, nullptr, true, "fb-1", false},
        {"another account", true, "fb-1", true, "fb-2", false},
        {"no linked id", true, "fb-1", true, nullptr, false},
        {"no link record before login", true, "fb-1", false, nullptr, false},
        {"the linked account", true, "fb-1", true, "fb-1", true},
    };
    // Three things must hold together: an open session, an id on the command, and a link record
    // with the same id. The first five rows each break one of them, for example "fb-1" against the
    // linked "fb-2", and the last row breaks none.
    for (const Case& c : cases) {
        ios::social::ResetSocialNetworkForTests();
        auto* command = managed::New<FacebookApiCommand>();
        if (c.session) {
            // The session is opened on the plugin directly instead of through Authenticate, so no
            // profile arrives and the table can choose the command's id freely.
            ios::social::LoginWithReadPermissions({"public_profile"});
            ios::social::AnswerLogin("token");
        }
        // Set after construction, since the constructor fills the id from the stored preference
        // and would otherwise decide the case.
        command->set_Id(c.commandId != nullptr ? S(c.commandId) : nullptr);
        // Clears the record of the previous case. Without it, "no link record before login" would
        // still see the one linked just before.
        User::set_DataLink(nullptr);
        if (c.linked) Link(c.linkedId);
        EXPECT_EQ(command->IsSignedIn(), c.expected) << c.name;
    }
}

TEST_F(FacebookCommandTest, TheFriendRequestAsksForMyFriendsAndPassesFailuresOn) {
    auto* command = managed::New<FacebookApiCommand>();
    ios::social::LoginWithReadPermissions({"public_profile"});
    ios::social::AnswerLogin("token");
    auto* parameters = managed::New<System::Collections::Generic::Dictionary<System::String*, System::Object*>>();
    parameters->Add(S("fields"), S("id,name,picture"));
    // A boxed number is passed on purpose: the request carries its parameters as text, so 50 must
    // arrive as "50".
    parameters->Add(S("limit"), managed::Box<int64_t>(50));
    std::vector<std::string> errors;
    int results = 0;
    auto* handler = managed::NewDelegate<FacebookApiCommand::FriendsCompletion>(
        [&errors, &results](System::String* error, System::Object* result) {
            // A null error is recorded as the text "<null>", so each completed request adds one
            // entry, successful or not. The counts below rely on this: one after the failure, two
            // after the list, three after the bad answer.
            errors.push_back(U(error));
            if (result != nullptr) ++results;
        });
    command->GetFacebookFriends(parameters, handler);
    const auto& requests = ios::social::GetSocialNetworkRecords().graphRequests;
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "me/friends");
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].parameters, (ios::social::GraphParameters{{"fields", "id,name,picture"}, {"limit", "50"}}));
    ASSERT_TRUE(ios::social::FailGraph("rate limited"));
    EXPECT_EQ(errors, std::vector<std::string>{"rate limited"});

    // A list is handed over decoded; an answer that is no object is a failure, never an empty list.
    command->GetFacebookFriends(parameters, handler);
    ASSERT_TRUE(ios::social::AnswerGraph(R"({"data":[{"id":"7","name":"A","picture":{"data":{"url":"u"}}}]})"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "<null>");
    EXPECT_EQ(results, 1);
    command->GetFacebookFriends(parameters, handler);
    ASSERT_TRUE(ios::social::AnswerGraph(R"([1,2])"));
    ASSERT_EQ(errors.size(), 3u);
    // The answer is valid JSON but an array, so the handler gets an error text and no result, and
    // the result count stays at 1.
    EXPECT_NE(errors[2], "<null>");
    EXPECT_EQ(results, 1);
}

// --- Achievements ----------------------------------------------------------------------------------

class AchievementTest : public GameServiceWorld {
  protected:
    // Returns the report lines without their prefix by cutting after the first ": ". The report
    // text itself writes its colons without a following space, so it stays whole. The call also
    // consumes the log, so a second call returns only newer reports.
    std::vector<std::string> Reports() {
        std::vector<std::string> out;
        for (const std::string& line : TakeLoggerLines("Debug"))
            if (line.find("ReportAchievement:") != std::string::npos) out.push_back(line.substr(line.find(": ") + 2));
        return out;
    }
};

TEST_F(AchievementTest, TheGameObjectHoldsOneServiceMadeOnFirstUse) {
    AchievementService* service = Game::get_AchievementService();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(Game::get_AchievementService(), service);
    EXPECT_EQ(service->get_gameObject(), Game::get_Instance()->get_gameObject());
    EXPECT_FALSE(service->get_ViewModel()->IsSignedIn);
    service->Initialize();
    // Throws away what the first start logged, so the single line counted below belongs to the
    // second one.
    TakeLoggerLines();
    service->Initialize();
    const auto lines = TakeLoggerLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Already initialized"), std::string::npos);
}

TEST_F(AchievementTest, NothingIsReportedOrShownWhileSignedOut) {
    // The platform is signed in, yet the service starts signed out: it goes by its own state,
    // which only UpdateLogInState changes in this test. Both are needed before a report leaves.
    SignInGameService();
    AchievementService* service = Game::get_AchievementService();
    service->SelectAchievement(S("ach.first"));
    service->UnlockAchievement(S("ach.first"));
    service->ShowAchievements();
    // Without these frames the empty lists below could just mean that the reports had not been
    // delivered yet.
    Settle();
    EXPECT_TRUE(ios::GetGameCenterAchievements().empty());
    EXPECT_TRUE(ios::GetGameCenterScreens().empty());
    // Reports made while signed out are dropped, not held back for a later sign-in.
    EXPECT_EQ(PlatformGameService::get_Instance()->QueuedReportCount(), 0);

    service->UpdateLogInState(true);
    service->UnlockAchievement(S("ach.first"));
    service->ShowAchievements();
    Settle();
    const auto achievements = ios::GetGameCenterAchievements();
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0].identifier, "ach.first");
    EXPECT_DOUBLE_EQ(achievements[0].percentComplete, 100.0);
    EXPECT_EQ(ios::GetGameCenterScreens().size(), 1u);
    EXPECT_TRUE(Contains(TakeLoggerLines(), "SuccessReportAchievement"));
}

TEST_F(AchievementTest, StepReportsCarryTheRunningCountAndFailuresAreOnlyLogged) {
    SignInGameService();
    // The commands are built on a view model of the test's own, so the running count can be read
    // directly.
    auto* viewModel = managed::New<Vantor::Common::AchievementViewModel>();
    auto* commands = managed::New<Vantor::Common::AchievementCommands>(viewModel);
    // Selecting works while signed out. The reports further down carry this id although it is
    // never selected again.
    commands->SelectAchievement(S("ach.steps"));
    commands->ReportAchievement(3);  // signed out: dropped, the count untouched
    EXPECT_EQ(viewModel->ReportAchievementStepAfter, 0);
    commands->UpdateLogInState(true);
    TakeLoggerLines();
    // The argument is the number of steps to add, not the new total: 3 takes the count from 0 to
    // 3, and the 2 below takes it from 3 to 5.
    commands->ReportAchievement(3);
    Settle();
    commands->ReportAchievement(2);
    Settle();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"ReportAchievement:ach.steps before:0 after:3",
                                                   "ReportAchievement:ach.steps before:3 after:5"}));

    // Set only after the two good reports. From here on the platform refuses, and the refusal is
    // expected as a warning in the log.
    ios::SetGameCenterReportsFail(true);
    commands->RevealAchievement();
    Settle();
    EXPECT_TRUE(Contains(TakeLoggerLines("Warn"), "FailureReportAchievement : "));
}

// --- Data recovery ---------------------------------------------------------------------------------

using DataRecoveryTest = usertest::UserWorldTest;

TEST_F(DataRecoveryTest, RemovesTheCacheTheDatabasesAndTheSoundMarkersAndNothingElse) {
    auto write = [](const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "x";
    };
    const std::string cache = U(Pellings::FileSystem::get_FSPath());
    const std::string encrypted = U(Vantor::Database::MasterSqliteService::get_EncryptedFilePath());
    const std::string decrypted = U(Vantor::Database::MasterSqliteService::get_DecryptedFilePath());
    // Placed in the same folder as the encrypted database, so that deleting the whole folder
    // instead of the single files would be noticed.
    const std::string kept = std::filesystem::path(encrypted).parent_path() / "kept.txt";
    write(cache + "/bundle_a");
    write(cache + "/sub/bundle_b");
    write(encrypted);
    write(decrypted);
    write(kept);
    // The hash must be there beforehand, or the empty one expected after the recovery would prove
    // nothing.
    EXPECT_NE(U(Vantor::Database::MasterSqliteService::GetHash()), "");
    // The first two keys are the sound markers that must go. The other three stand for settings
    // and identity that must survive. The stored value plays no part, since only the presence of
    // each key is checked later.
    for (const char* key : {"sound_bank_default_flag_last_id", "sound_bank_tutorial_flag_last_id", "CurrentLanguage",
                            "option_bgm_volume", "device-id"})
        PlayerPrefs::SetString(S(key), S("v"));

    DataRecoveryManager::DataRecovery();

    EXPECT_FALSE(std::filesystem::exists(cache + "/bundle_a"));
    // The file in the subfolder shows that the cache is cleared at depth, not only at its top
    // level.
    EXPECT_FALSE(std::filesystem::exists(cache + "/sub/bundle_b"));
    EXPECT_FALSE(std::filesystem::exists(encrypted));
    EXPECT_FALSE(std::filesystem::exists(decrypted));
    EXPECT_TRUE(std::filesystem::exists(kept));
    // The next look at the master data sees that it is gone.
    EXPECT_EQ(U(Vantor::Database::MasterSqliteService::GetHash()), "");
    EXPECT_FALSE(PlayerPrefs::HasKey(S("sound_bank_default_flag_last_id")));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("sound_bank_tutorial_flag_last_id")));
    for (const char* key : {"CurrentLanguage", "option_bgm_volume", "device-id"})
        EXPECT_TRUE(PlayerPrefs::HasKey(S(key))) << key;
    // Recovery leaves this file alone, so the test has to remove it itself or it would lie in the
    // folder for later tests.
    std::filesystem::remove(kept);
}

// --- Invitation intake -----------------------------------------------------------------------------

class InvitationTest : public usertest::UserWorldTest {
  protected:
    // The receiver is a component added to a game object, so the tests keep only a plain pointer
    // and do not delete it.
    void SetUp() override {
        usertest::UserWorldTest::SetUp();
        auto* go = managed::New<MorvaEngine::GameObject>(S("FriendsInvitationMessageReceiver"));
        receiver_ = go->AddComponent<FriendsInvitationManager>();
    }
    // The player and the session key are static state that the readiness test fills in. They are
    // cleared before the base fixture goes down.
    void TearDown() override {
        User::set_Player(nullptr);
        Pinwale::Accounts::SessionKey::Delete();
        usertest::UserWorldTest::TearDown();
    }
    // A missing key reads as the empty text here, just like a stored empty value. Tests that must
    // tell the two apart ask HasKey instead.
    static std::string Pref(const char* key) { return U(PlayerPrefs::GetString(S(key), nullptr)); }
    FriendsInvitationManager* receiver_ = nullptr;
};

TEST_F(InvitationTest, LaunchArgumentsStoreTheCodeAndTheDecodedCampaignAndChannel) {
    // The text is cut at the first slash into the code "AB12" and the rest "camp%2001/twitter".
    // The rest is then split again and decoded, where %20 becomes a space and gives "camp 01". The
    // log line checked below shows the rest as it was before decoding.
    receiver_->OnLaunchArgumentsReceived(S("AB12/camp%2001/twitter"));
    EXPECT_EQ(Pref("PrefKeyInvitationCode"), "AB12");
    EXPECT_EQ(Pref("PrefKeyCampaignID"), "camp 01");
    EXPECT_EQ(Pref("PrefKeyShareType"), "twitter");
    EXPECT_TRUE(Contains(TakeLoggerLines(),
                         "VantorFriendsInvitationMessageReceiver.OnInvitationCodeReceived(AB12, camp%2001/twitter)"));

    // A later invitation replaces it; parts past the channel are ignored.
    receiver_->OnInvitationCodeReceived(S("CD34"), S("spring/line/extra"));
    EXPECT_EQ(Pref("PrefKeyInvitationCode"), "CD34");
    EXPECT_EQ(Pref("PrefKeyCampaignID"), "spring");
    EXPECT_EQ(Pref("PrefKeyShareType"), "line");
}

TEST_F(InvitationTest, ArgumentsWithoutAChannelStoreNothing) {
    // One part or none is too few, and then not even the valid code "AB12" is kept. The three
    // values are stored together or not at all, so a code never stands without its campaign and
    // channel.
    for (const char* extra : {"camp01", ""}) {
        receiver_->OnInvitationCodeReceived(S("AB12"), S(extra));
        for (const char* key : {"PrefKeyInvitationCode", "PrefKeyCampaignID", "PrefKeyShareType"})
            EXPECT_FALSE(PlayerPrefs::HasKey(S(key))) << extra << " " << key;
    }
}

TEST_F(InvitationTest, AnInvitationIsReadyOnlyForALoggedInNormalPlayerWithAllThreeValues) {
    struct Case {
        const char* name;
        bool player;
        int32_t userType;
        bool deviceId;
        bool session;
        const char* shareType;
        bool expected;
    } cases[] = {
        {"before login", false, 1, true, true, "twitter", false},
        {"tutorial player", true, 0, true, true, "twitter", false},
        {"no device id", true, 1, false, true, "twitter", false},
        {"no session key", true, 1, true, false, "twitter", false},
        {"an empty value", true, 1, true, true, "", false},
        {"ready", true, 1, true, true, "twitter", true},
    };
    // Each failing row differs from the "ready" row in exactly one column, so a wrong answer
    // points straight at the condition that is not being tested.
    for (const Case& c : cases) {
        // Every case starts from nothing, because the steps below only add what its flags ask for
        // and would not remove what the previous case left.
        PlayerPrefs::DeleteAll();
        Pinwale::Accounts::SessionKey::Delete();
        User::set_Player(nullptr);
        if (c.player) {
            auto* player = managed::New<Vantor::Model::PlayerModel>();
            // In this table type 1 passes and type 0 does not, with everything else equal.
            player->set_UserType(c.userType);
            User::set_Player(player);
        }
        if (c.deviceId) PlayerPrefs::SetString(S("device-id"), S("device-1"));
        if (c.session) {
            auto* bytes = managed::Array<uint8_t>::New(4);
            Pinwale::Accounts::SessionKey::Store(managed::New<Pinwale::Accounts::SessionKey>(bytes));
        }
        PlayerPrefs::SetString(S("PrefKeyInvitationCode"), S("AB12"));
        PlayerPrefs::SetString(S("PrefKeyCampaignID"), S("camp"));
        // For "an empty value" the key exists but holds no text, and the invitation must still not
        // count as ready. Checking for the key alone would not be enough.
        PlayerPrefs::SetString(S("PrefKeyShareType"), S(c.shareType));
        EXPECT_EQ(FriendsInvitationManager::IsInvitationCodePrepared(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace accountstest
