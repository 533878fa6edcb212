/*
 * Drives the social API from its managed entry points down to a configurable GameCenter and checks
 * what comes back. A test sets up players, scores or achievements through the ios functions,
 * issues a request, and then pumps the callback queue by hand where the answer is queued. With
 * completions deferred there is one more step before that: RunGameCenterCompletions makes the
 * platform answer, and the pump then delivers it. Answers land in g_Answers or in function
 * statics, and log lines in Logged(). Platform, statics and answers are global, so the fixture
 * resets them around each test, and tests that need a signed-in player call SignIn first.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceNull.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/GameCenter.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/social/GameCenterPlatform.h"
#include "scripting-api/social/Social.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace SocialApiSuite {
using namespace MorvaEngine;
using namespace MorvaEngine::SocialPlatforms;
using namespace MorvaEngine::SocialPlatforms::Impl;
using namespace MorvaEngine::SocialPlatforms::GameCenter;

using managedtest::S;
using managedtest::U;

// What the callbacks of one test received.
struct Answers {
    // Kept in order of arrival, so the size tells how many answers came and back() is the latest
    // one.
    std::vector<bool> bools;
    // Counts deliveries, not elements: an empty array still adds one.
    int32_t arrays = 0;
    // Stays -1 until an array arrives and returns to -1 for a null one, which keeps both apart
    // from an empty array's 0.
    int32_t lastLength = -1;
};
// Global because the delegates below are built from plain function pointers: the unary plus
// converts a lambda only if it captures nothing, so a callback has no other way to reach its test.
Answers g_Answers;

// Makes a new delegate on each call, so a test can tell two callbacks apart by pointer while both
// write to the same g_Answers.
BoolCallback* BoolAnswer() {
    return managed::NewDelegate<BoolCallback>(+[](bool value) { g_Answers.bools.push_back(value); });
}
template <class D, class E>
D* ArrayAnswer() {
    // D is the delegate type and E the element type of its array; both have to be named by the
    // caller because nothing in the arguments lets them be deduced.
    return managed::NewDelegate<D>(+[](managed::Array<E*>* array) {
        ++g_Answers.arrays;
        g_Answers.lastLength = array != nullptr ? array->Length() : -1;
    });
}

// Gives each test a fresh platform, no answers and an empty log. The scripting world itself is
// started once per process and outlives the tests, so whatever a test leaves in statics has to be
// cleared here.
class SocialApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Comes first because the lines below already use the managed side.
        scriptingtest::EnsureScriptingWorld();
        ios::ResetGameCenter();
        GameCenterPlatform::ResetStatics();
        // With no instance set, the next access through Social has to bring up a platform again,
        // so no local user is carried over from an earlier test.
        ActivePlatform::set_Instance(nullptr);
        g_Answers = Answers();
        Logged().clear();
        // Keeps the message text alone and drops the other details, so Count can compare whole
        // strings.
        SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*,
                                 uint32_t, int) { Logged().push_back(message); });
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        ios::GameCenterPlayer me;
        // The sign-in test reads this id and alias back from the local user. G:1 is also the
        // player whose score the leaderboard test expects as the local one.
        me.playerID = "G:1";
        me.alias = "Mira";
        ios::SetGameCenterLocalPlayer(me, true);
    }
    // Takes the two callbacks out again so that later suites in the same process do not write into
    // this suite's log, then repeats the resets of SetUp.
    void TearDown() override {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
        ios::ResetGameCenter();
        GameCenterPlatform::ResetStatics();
        ActivePlatform::set_Instance(nullptr);
    }
    // A function static rather than a fixture member, since the log callback captures nothing and
    // could not reach a member.
    static std::vector<std::string>& Logged() {
        static std::vector<std::string> logged;
        return logged;
    }
    // Matches complete lines, not parts of them, so the expected texts in the tests must agree
    // with the logged ones letter for letter.
    static int Count(const std::string& text) {
        int n = 0;
        for (const std::string& line : Logged()) n += line == text ? 1 : 0;
        return n;
    }
    // The cast is unchecked and holds as long as the active platform is the GameCenter one, which
    // is what Social supplies after SetUp has cleared the instance.
    GameCenterPlatform* Platform() { return static_cast<GameCenterPlatform*>(Social::get_Active()); }
    // Signs in and delivers the queued answer.
    void SignIn() {
        Social::get_localUser()->Authenticate(BoolAnswer());
        // Pumps until nothing is reported as delivered, so no sign-in answer is left to mix with
        // those of the test.
        while (ios::PumpGameCenterCallbacks()) {
        }
        // A failed ASSERT leaves this helper only, not the calling test, which then goes on
        // without a signed-in player.
        ASSERT_TRUE(Social::get_localUser()->get_authenticated());
        // Forgets the sign-in's own answer; tests can then expect exactly one entry after their
        // first request.
        g_Answers = Answers();
    }
};

TEST_F(SocialApiTest, TheLocalUserBeforeSignInHasTheDefaults) {
    LocalUser* user = Social::get_localUser();
    EXPECT_EQ(U(user->get_userName()), "Uninitialized");
    EXPECT_EQ(U(user->get_id()), "0");
    EXPECT_FALSE(user->get_authenticated());
    EXPECT_FALSE(user->get_isFriend());
    EXPECT_EQ(user->get_state(), UserState::Offline);
    EXPECT_EQ(user->m_Friends->Length(), 0);
    EXPECT_EQ(Social::get_localUser(), user) << "made once";
    // The text is built as id, name, friend flag and state, joined by " - ".
    EXPECT_EQ(U(user->ToString()), "0 - Uninitialized - False - Offline");
}

TEST_F(SocialApiTest, CheckedRequestsBeforeSignInLogOnceAndAnswerAtOnceWithoutTouchingTheSlot) {
    GameCenterPlatform* platform = Platform();
    BoolCallback* earlier = BoolAnswer();
    // Plants a known callback in the static slot. A refused request must answer through its own
    // delegate and leave this one where it is, which is compared after the loop.
    GameCenterPlatform::s_ProgressCallback = earlier;
    // isBool selects which half of g_Answers the loop checks, since the requests differ in the
    // kind of callback they take.
    struct Case {
        const char* name;
        void (*request)(GameCenterPlatform*);
        bool isBool;
    } cases[] = {
        {"ReportProgress", [](GameCenterPlatform* p) { p->ReportProgress(S("a"), 50, BoolAnswer()); }, true},
        {"ReportScore", [](GameCenterPlatform* p) { p->ReportScore(10, S("b"), BoolAnswer()); }, true},
        {"LoadScores(board)", [](GameCenterPlatform* p) { p->LoadScores(p->CreateLeaderboard(), BoolAnswer()); }, true},
        {"LoadAchievements",
         [](GameCenterPlatform* p) { p->LoadAchievements(ArrayAnswer<AchievementsCallback, IAchievement>()); }, false},
        {"LoadAchievementDescriptions",
         [](GameCenterPlatform* p) {
             p->LoadAchievementDescriptions(ArrayAnswer<AchievementDescriptionsCallback, IAchievementDescription>());
         },
         false},
        {"LoadScores(id)", [](GameCenterPlatform* p) { p->LoadScores(S("b"), ArrayAnswer<ScoresCallback, IScore>()); },
         false},
        {"LoadUsers",
         [](GameCenterPlatform* p) {
             // The array has room for one id but none is filled in; the request is refused for the
             // missing sign-in.
             p->LoadUsers(managed::Array<System::String*>::New(1), ArrayAnswer<UserProfilesCallback, IUserProfile>());
         },
         false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so the counts of 1 below belong to this request alone.
        g_Answers = Answers();
        Logged().clear();
        c.request(platform);
        EXPECT_EQ(Count("Must authenticate first"), 1) << c.name;
        if (c.isBool) {
            ASSERT_EQ(g_Answers.bools.size(), 1u) << c.name;
            EXPECT_FALSE(g_Answers.bools[0]) << c.name;
        } else {
            EXPECT_EQ(g_Answers.arrays, 1) << c.name;
            // An empty array and not null: null would have left -1 here.
            EXPECT_EQ(g_Answers.lastLength, 0) << c.name;
        }
    }
    EXPECT_EQ(GameCenterPlatform::s_ProgressCallback.Get(), earlier);
    EXPECT_EQ(GameCenterPlatform::s_LeaderboardCallback.Get(), nullptr);
    EXPECT_EQ(GameCenterPlatform::m_GcBoards->get_Count(), 0) << "nothing was sent to the platform";
    EXPECT_EQ(ios::GetQueuedGameCenterCallbackCount(), 0u);
    // Asking about a board that was never loaded is allowed and answers false.
    EXPECT_FALSE(platform->GetLoading(platform->CreateLeaderboard()));
}

TEST_F(SocialApiTest, SignInAnswersThroughTheQueueAndFillsTheLocalUser) {
    LocalUser* user = Social::get_localUser();
    user->Authenticate(BoolAnswer());
    EXPECT_TRUE(g_Answers.bools.empty()) << "the sign-in answer is queued";
    EXPECT_EQ(ios::GetQueuedGameCenterCallbackCount(), 1u);
    // The player loop delivers it at the end of a frame.
    GetPlayerSeams().deliverGameCenterCallback();
    // One delivery is enough, because the sign-in queued exactly one answer.
    ASSERT_EQ(g_Answers.bools.size(), 1u);
    EXPECT_TRUE(g_Answers.bools[0]);
    EXPECT_TRUE(user->get_authenticated());
    EXPECT_EQ(U(user->get_userName()), "Mira");
    EXPECT_EQ(U(user->get_id()), "G:1");
    EXPECT_TRUE(user->m_Underage);

    // Already signed in: answered at once.
    user->Authenticate(BoolAnswer());
    // Nothing was pumped since the call, so the second entry can only have come directly from
    // Authenticate.
    ASSERT_EQ(g_Answers.bools.size(), 2u);
    EXPECT_TRUE(g_Answers.bools[1]);
}

TEST_F(SocialApiTest, SignInFailsAtOnceWithoutGameCenterAndThroughTheQueueWhenRefused) {
    // Without GameCenter there is no one to ask, so the answer comes before Authenticate returns
    // and nothing needs pumping.
    ios::SetGameCenterAvailable(false);
    Social::get_localUser()->Authenticate(BoolAnswer());
    ASSERT_EQ(g_Answers.bools.size(), 1u);
    EXPECT_FALSE(g_Answers.bools[0]);
    EXPECT_FALSE(Social::get_localUser()->get_authenticated());

    ios::SetGameCenterAvailable(true);
    ios::SetGameCenterSignInSucceeds(false);
    Social::get_localUser()->Authenticate(BoolAnswer());
    // Still the one answer from the first attempt: a refusal comes from the platform and therefore
    // waits in the queue.
    EXPECT_EQ(g_Answers.bools.size(), 1u);
    EXPECT_TRUE(ios::PumpGameCenterCallbacks());
    ASSERT_EQ(g_Answers.bools.size(), 2u);
    EXPECT_FALSE(g_Answers.bools[1]);
    // The refused attempt has replaced the "Uninitialized" default with an empty name.
    EXPECT_EQ(U(Social::get_localUser()->get_userName()), "");
}

TEST_F(SocialApiTest, QueuedAnswersArriveOnePerFrameInProductionOrder) {
    SignIn();
    GameCenterPlatform* platform = Platform();
    std::vector<std::string> order;
    // The delegates cannot capture, so they reach the local vector through this pointer. It is
    // valid only while this test runs, and both answers are delivered before the end.
    static std::vector<std::string>* s_order;
    s_order = &order;
    platform->ReportProgress(S("first"), 10, managed::NewDelegate<BoolCallback>(+[](bool ok) {
                                 s_order->push_back(ok ? "progress ok" : "progress failed");
                             }));
    platform->ReportScore(5, S("board"), managed::NewDelegate<BoolCallback>(+[](bool ok) {
                              s_order->push_back(ok ? "score ok" : "score failed");
                          }));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(ios::GetQueuedGameCenterCallbackCount(), 2u);
    // Each call stands for one frame and hands over one answer, so the score has to wait for the
    // second call although both were ready.
    GetPlayerSeams().deliverGameCenterCallback();
    EXPECT_EQ(order, std::vector<std::string>({"progress ok"}));
    GetPlayerSeams().deliverGameCenterCallback();
    EXPECT_EQ(order, std::vector<std::string>({"progress ok", "score ok"}));
    // Delivering from an empty queue is allowed and changes nothing.
    GetPlayerSeams().deliverGameCenterCallback();  // nothing left
    EXPECT_EQ(order.size(), 2u);
    ASSERT_EQ(ios::GetGameCenterReportedScores().size(), 1u);
    EXPECT_EQ(ios::GetGameCenterReportedScores()[0].value, 5);
}

TEST_F(SocialApiTest, ProgressIsReportedOnlyAboveTheCachedPercentage) {
    SignIn();
    ios::GameCenterAchievement done;
    done.identifier = "done";
    done.percentComplete = 100;
    done.completed = true;
    ios::GameCenterAchievement half;
    half.identifier = "half";
    half.percentComplete = 50;
    ios::SetGameCenterAchievements({done, half});
    GameCenterPlatform::ShowDefaultAchievementCompletionBanner(true);
    // The order of the cases matters, because an accepted report raises the cached percentage.
    // "half" starts at 50, so 40 and 50 are turned down and 75 passes; "new" has no entry, so 20
    // passes once and the repeated 20 is no longer above the cache.
    struct Case {
        const char* id;
        double percent;
        bool reported;
    } cases[] = {{"done", 100, false}, {"half", 40, false}, {"half", 50, false},
                 {"half", 75, true},   {"new", 20, true},   {"new", 20, false}};
    for (const Case& c : cases) {
        g_Answers = Answers();
        Social::ReportProgress(S(c.id), c.percent, BoolAnswer());
        // A report that is turned down is answered through the queue as well, with false.
        ASSERT_TRUE(ios::PumpGameCenterCallbacks()) << c.id;
        ASSERT_EQ(g_Answers.bools.size(), 1u) << c.id;
        EXPECT_EQ(g_Answers.bools[0], c.reported) << c.id << " " << c.percent;
    }
    std::vector<ios::GameCenterAchievement> stored = ios::GetGameCenterAchievements();
    ASSERT_EQ(stored.size(), 3u);
    // The stored list keeps its order: "half" stays at index 1 with its raised value, and "new" is
    // added at the end.
    EXPECT_EQ(stored[1].percentComplete, 75);
    EXPECT_EQ(stored[2].identifier, "new");
    // Follows from the banner setting switched on before the reports were made.
    EXPECT_TRUE(stored[2].showsCompletionBanner);
}

TEST_F(SocialApiTest, ScoresSplitIntoTwoWordsAndComeBackWhole) {
    // The values are chosen for the sign of the low word. 3000000000 has the low word -1294967296
    // and the high word 0, so joining must read the low word as unsigned; extending its sign would
    // spoil the upper half. 0xFFFFFFFF is the extreme case with a low word of -1.
    for (int64_t value : {int64_t(3000000000), int64_t(-5), INT64_MAX, INT64_MIN, int64_t(0xFFFFFFFF)}) {
        GcScoreData record{};
        record.m_ValueLow = int32_t(uint32_t(uint64_t(value) & 0xFFFFFFFFu));
        record.m_ValueHigh = int32_t(uint32_t(uint64_t(value) >> 32));
        EXPECT_EQ(record.ToScore()->get_value(), value);
    }

    SignIn();
    ios::GameCenterLeaderboardData data;
    ios::GameCenterScore top;
    top.category = "board";
    top.playerID = "G:7";
    top.value = 3000000000;
    top.rank = 1;
    // Two entries are stored so that a result of one shows that the load by id returns just the
    // top score.
    data.scores = {top, top};
    ios::SetGameCenterLeaderboard("board", data);
    static int64_t s_value;
    static int32_t s_count;
    // Starts at -1 so that a callback that never ran cannot pass for an empty result.
    s_count = -1;
    Platform()->LoadScores(S("board"), managed::NewDelegate<ScoresCallback>(+[](managed::Array<IScore*>* scores) {
                               s_count = scores->Length();
                               if (s_count > 0) s_value = static_cast<Score*>(scores->Get()[0])->get_value();
                           }));
    EXPECT_EQ(s_count, 1) << "the single top score, answered at once";
    EXPECT_EQ(s_value, 3000000000);

    // No data was set for this board. The callback still runs, with an empty array, and takes the
    // count from 1 to 0.
    Platform()->LoadScores(S("rejected"), managed::NewDelegate<ScoresCallback>(
                                              +[](managed::Array<IScore*>* scores) { s_count = scores->Length(); }));
    EXPECT_EQ(s_count, 0);
}

TEST_F(SocialApiTest, RecordDatesCountSecondsFrom1970AndTextsKeepTheirForms) {
    // The last value is the date: 0 seconds must convert to the epoch itself. The 1 and 0 before
    // it come back as completed and not hidden.
    GcAchievementData achievement{S("a"), 12.5, 1, 0, 0};
    Achievement* converted = achievement.ToAchievement();
    EXPECT_EQ(converted->get_lastReportedDate().Ticks(), managed::corlib::DateTime::UnixEpochTicks);
    EXPECT_TRUE(converted->get_completed());
    EXPECT_FALSE(converted->get_hidden());
    GcScoreData score{S("board"), 7, 0, 86400, S("7 pts"), S("G:2"), 3};
    // A tick is 100 nanoseconds, so a second has 10,000,000 of them and the 86400 seconds of one
    // day add 864,000,000,000 ticks.
    EXPECT_EQ(score.ToScore()->m_Date.Ticks(), managed::corlib::DateTime::UnixEpochTicks + 86400LL * 10000000);

    std::string text = U(managed::New<Score>(S("board"), int64_t(5))->ToString());
    // rfind starting at position 0 tests for a prefix, which leaves the text of the date
    // unchecked.
    EXPECT_EQ(text.rfind("Rank: '-1' Value: '5' Category: 'board' PlayerID: '0' Date: '", 0), 0u) << text;
    // The text ends without a closing quote, as does the leaderboard's text below.
    EXPECT_NE(text.back(), '\'');
    EXPECT_EQ(U(managed::New<Leaderboard>()->ToString()),
              "ID: 'Invalid' Title: 'Invalid' Loading: 'False' Range: [1,10] MaxRange: '0' Scores: '0' UserScope: "
              "'Global' TimeScope: 'AllTime' UserFilter: '0");
    EXPECT_EQ(U(managed::New<Achievement>()->get_id()), "unknown");
}

TEST_F(SocialApiTest, FriendArraysAreReusedForTheSameCountAndBadIndicesAreLogged) {
    GameCenterPlatform::ClearFriends(3);
    managed::Array<IUserProfile*>* first = GameCenterPlatform::s_friends;
    // The same count keeps the array object, while the count of 2 below replaces it. Code that
    // holds on to the array must therefore expect either its reuse or its replacement.
    GameCenterPlatform::ClearFriends(3);
    EXPECT_EQ(GameCenterPlatform::s_friends.Get(), first);
    GameCenterPlatform::ClearFriends(2);
    EXPECT_NE(GameCenterPlatform::s_friends.Get(), first);
    EXPECT_EQ(GameCenterPlatform::s_friends->Length(), 2);

    GcUserProfileData data{S("Ana"), S("G:3"), 1, nullptr};
    // Two friends have the indices 0 and 1, so 2 is the first one past the end. Both bad calls log
    // and store nothing.
    GameCenterPlatform::SetFriends(data, 2);
    GameCenterPlatform::SetFriends(data, -1);
    EXPECT_EQ(Count("Index number out of bounds when setting user data"), 2);
    GameCenterPlatform::SetFriendImage(nullptr, 5);
    EXPECT_EQ(Count("User number out of bounds when setting image"), 1);
    // No descriptions were loaded since the statics were reset, so even index 0 is out of bounds.
    GameCenterPlatform::SetAchievementDescriptionImage(nullptr, 0);
    EXPECT_EQ(Count("Achievement description number out of bounds when setting image"), 1);
    GameCenterPlatform::SetFriends(data, 1);
    auto* profile = static_cast<UserProfile*>(GameCenterPlatform::s_friends->Get()[1]);
    EXPECT_EQ(U(profile->get_userName()), "Ana");
    EXPECT_TRUE(profile->get_isFriend());
}

TEST_F(SocialApiTest, FriendsLoadFillsTheLocalUserAndAnEmptyListAnswersWithTheTriggerAlone) {
    Platform()->LoadFriends(Social::get_localUser(), BoolAnswer());
    ASSERT_EQ(g_Answers.bools.size(), 1u) << "not signed in: the platform answers at once";
    EXPECT_FALSE(g_Answers.bools[0]);

    SignIn();
    Platform()->LoadFriends(Social::get_localUser(), BoolAnswer());
    EXPECT_TRUE(g_Answers.bools.empty());
    // With no friends to transfer, a single pump delivers the final answer.
    EXPECT_TRUE(ios::PumpGameCenterCallbacks());
    ASSERT_EQ(g_Answers.bools.size(), 1u);
    EXPECT_TRUE(g_Answers.bools[0]);
    // The local user refers to the same array object as the static, not to a copy.
    EXPECT_EQ(Social::get_localUser()->m_Friends, GameCenterPlatform::s_friends.Get());
    EXPECT_EQ(Social::get_localUser()->m_Friends->Length(), 0);

    for (const char* id : {"G:2", "G:3"}) {
        ios::GameCenterPlayer player;
        player.playerID = id;
        player.alias = std::string("alias ") + id;
        ios::AddGameCenterPlayer(player);
    }
    // "G:unknown" was never added as a player and is dropped, so three ids give two friends; the
    // others keep their order.
    ios::SetGameCenterFriends({"G:2", "G:3", "G:unknown"});
    g_Answers = Answers();
    Platform()->LoadFriends(Social::get_localUser(), BoolAnswer());
    EXPECT_TRUE(ios::PumpGameCenterCallbacks());
    ASSERT_EQ(g_Answers.bools.size(), 1u);
    managed::Array<IUserProfile*>* friends = Social::get_localUser()->m_Friends;
    ASSERT_EQ(friends->Length(), 2);
    EXPECT_EQ(U(static_cast<UserProfile*>(friends->Get()[1])->get_userName()), "alias G:3");
}

TEST_F(SocialApiTest, LeaderboardsLoadByRangeOrByUserFilterAndFillTheBoard) {
    SignIn();
    ios::GameCenterLeaderboardData data;
    data.title = "Weekly";
    data.maxRange = 250;
    for (int i = 1; i <= 5; ++i) {
        ios::GameCenterScore s;
        s.category = "board";
        // Rank 3 goes to the signed-in player, and the other ranks get "G:" with 10 + i, so the
        // filter below with G:11 and G:15 picks ranks 1 and 5.
        s.playerID = i == 3 ? "G:1" : "G:" + std::to_string(10 + i);
        s.value = 1000 - i;
        s.rank = i;
        data.scores.push_back(s);
    }
    ios::SetGameCenterLeaderboard("board", data);
    // Holds the platform's answers back until RunGameCenterCompletions, which makes the loading
    // state between request and answer visible.
    ios::SetGameCenterCompletionsDeferred(true);

    auto* board = static_cast<Leaderboard*>(Platform()->CreateLeaderboard());
    board->set_id(S("board"));
    // The range is a start and a count: from rank 2, two scores, so ranks 2 and 3.
    board->set_range(Range{2, 2});
    EXPECT_FALSE(Platform()->GetLoading(board)) << "never loaded";
    Platform()->LoadScores(board, BoolAnswer());
    EXPECT_TRUE(Platform()->GetLoading(board));
    EXPECT_EQ(ios::RunGameCenterCompletions(), 1);
    // Loading ends with the platform's completion, before the callback has been pumped.
    EXPECT_FALSE(Platform()->GetLoading(board));
    ASSERT_TRUE(ios::PumpGameCenterCallbacks());
    ASSERT_EQ(g_Answers.bools.size(), 1u);
    EXPECT_TRUE(g_Answers.bools[0]);
    ASSERT_EQ(board->m_Scores->Length(), 2);
    EXPECT_EQ(static_cast<Score*>(board->m_Scores->Get()[0])->m_Rank, 2);
    // The local player's score is filled in separately from the scores of the range.
    EXPECT_EQ(static_cast<Score*>(board->m_LocalUserScore)->m_Rank, 3);
    EXPECT_EQ(board->m_MaxRange, 250u);
    EXPECT_EQ(U(board->m_Title), "Weekly");

    // A user filter loads those players with the board's time scope; range and scope are ignored.
    auto* filtered = static_cast<Leaderboard*>(Platform()->CreateLeaderboard());
    filtered->set_id(S("board"));
    filtered->set_range(Range{4, 1});
    filtered->set_timeScope(TimeScope::Week);
    auto* ids = managed::Array<System::String*>::New(2);
    ids->Get()[0] = S("G:11");
    ids->Get()[1] = S("G:15");
    filtered->SetUserFilter(ids);
    Platform()->LoadScores(filtered, BoolAnswer());
    // Boards are listed in the order of their loads, so index 1 belongs to the filtered one.
    GcLeaderboard* gcBoard = GameCenterPlatform::m_GcBoards->get_Item(1);
    EXPECT_NE(gcBoard->m_InternalLeaderboard, 0);
    std::vector<ios::GameCenterLeaderboard> loads = ios::GetGameCenterLeaderboardLoads();
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].rangeFrom, 2);
    EXPECT_EQ(loads[0].rangeCount, 2);
    EXPECT_EQ(loads[0].timeScope, int32_t(TimeScope::AllTime));
    EXPECT_EQ(loads[1].category, "board");
    EXPECT_EQ(loads[1].timeScope, int32_t(TimeScope::Week));
    EXPECT_EQ(loads[1].playerScope, 0);
    // These are the default range from 1 with a count of 10, not the {4, 1} set on the board.
    EXPECT_EQ(loads[1].rangeFrom, 1);
    EXPECT_EQ(loads[1].rangeCount, 10);
    EXPECT_EQ(loads[1].playerIDs, std::vector<std::string>({"G:11", "G:15"}));
    ios::RunGameCenterCompletions();
    EXPECT_EQ(filtered->m_Scores->Length(), 2);

    // A rejected board answers false and fills nothing.
    auto* rejected = static_cast<Leaderboard*>(Platform()->CreateLeaderboard());
    rejected->set_id(S("unknown"));
    g_Answers = Answers();
    Platform()->LoadScores(rejected, BoolAnswer());
    ios::RunGameCenterCompletions();
    // The filtered board's answer has not been pumped yet and comes out here too, ahead of the
    // rejected one. That is why the check below looks at the last entry rather than at the count.
    while (ios::PumpGameCenterCallbacks()) {
    }
    ASSERT_FALSE(g_Answers.bools.empty());
    EXPECT_FALSE(g_Answers.bools.back());
    EXPECT_EQ(rejected->m_Scores->Length(), 0);
    EXPECT_EQ(U(rejected->m_Title), "Invalid");

    // Disposed boards no longer load and get no answers.
    gcBoard->Dispose();
    EXPECT_EQ(gcBoard->m_InternalLeaderboard, 0);
    EXPECT_FALSE(gcBoard->Loading());
}

TEST_F(SocialApiTest, ALeaderboardDisposedBeforeThePlatformAnswersGetsNothing) {
    SignIn();
    ios::GameCenterLeaderboardData data;
    data.title = "Late";
    data.scores.resize(3);
    ios::SetGameCenterLeaderboard("board", data);
    ios::SetGameCenterCompletionsDeferred(true);
    auto* board = static_cast<Leaderboard*>(Platform()->CreateLeaderboard());
    board->set_id(S("board"));
    Platform()->LoadScores(board, BoolAnswer());
    GcLeaderboard* gcBoard = GameCenterPlatform::m_GcBoards->get_Item(0);
    gcBoard->Dispose();
    gcBoard->Dispose();  // twice is harmless
    // The platform still completes its one load, but finding the board disposed it queues nothing.
    EXPECT_EQ(ios::RunGameCenterCompletions(), 1);
    EXPECT_EQ(ios::GetQueuedGameCenterCallbackCount(), 0u);
    EXPECT_TRUE(g_Answers.bools.empty());
    EXPECT_EQ(U(board->m_Title), "Invalid");

    // Disposed between the platform's answer and its delivery on the main thread.
    Platform()->LoadScores(board, BoolAnswer());
    // The second load made a new entry at index 1; the disposed one keeps index 0.
    gcBoard = GameCenterPlatform::m_GcBoards->get_Item(1);
    // Running the completions on another thread forces the result to wait for the main thread. The
    // join before Dispose fixes the order: answered first, then disposed, then pumped.
    std::thread platformThread([] { ios::RunGameCenterCompletions(); });
    platformThread.join();
    gcBoard->Dispose();
    while (ios::PumpGameCenterCallbacks()) {
    }
    EXPECT_EQ(U(board->m_Title), "Invalid");
}

TEST_F(SocialApiTest, AnswersCompletedOnAnotherThreadWaitForTheMainThread) {
    SignIn();
    ios::GameCenterAchievement a;
    a.identifier = "first";
    a.percentComplete = 30;
    a.lastReportedDate = 60;
    ios::SetGameCenterAchievements({a});
    ios::SetGameCenterCompletionsDeferred(true);
    // Statics again because the delegate captures nothing; the thread id is recorded to prove
    // where the callback ran.
    static int32_t s_length;
    static double s_percent;
    static std::thread::id s_thread;
    s_length = -1;
    // A score answer queued before: the direct answer produced after it must not overtake it.
    Platform()->ReportScore(1, S("board"), BoolAnswer());
    Platform()->LoadAchievements(managed::NewDelegate<AchievementsCallback>(+[](managed::Array<IAchievement*>* list) {
        s_length = list->Length();
        s_percent = static_cast<Achievement*>(list->Get()[0])->get_percentCompleted();
        s_thread = std::this_thread::get_id();
    }));
    std::thread platformThread([] { ios::RunGameCenterCompletions(); });
    platformThread.join();
    EXPECT_EQ(s_length, -1) << "nothing ran on the platform's thread";
    EXPECT_EQ(ios::GetQueuedGameCenterCallbackCount(), 2u);
    EXPECT_TRUE(ios::PumpGameCenterCallbacks());
    EXPECT_EQ(g_Answers.bools.size(), 1u) << "the score answer, queued first";
    EXPECT_EQ(s_length, -1);
    // The return value tells whether a counted answer was delivered, not whether anything ran:
    // this call returns false and still runs the achievements callback.
    EXPECT_FALSE(ios::PumpGameCenterCallbacks()) << "the direct answer does not count as the frame's answer";
    EXPECT_EQ(s_length, 1);
    EXPECT_EQ(s_percent, 30);
    EXPECT_EQ(s_thread, std::this_thread::get_id());

    ios::SetGameCenterAchievements({}, true);
    Platform()->LoadAchievements(ArrayAnswer<AchievementsCallback, IAchievement>());
    // Run on the main thread this time, so the callback is reached without a pump.
    ios::RunGameCenterCompletions();
    EXPECT_EQ(g_Answers.lastLength, 0);
    EXPECT_EQ(Count("No achivevements returned"), 1);
}

TEST_F(SocialApiTest, DescriptionsArriveWithTheirTriggerQueuedAfterTheImages) {
    SignIn();
    ios::GameCenterAchievementDescription d;
    d.identifier = "slayer";
    d.title = "Slayer";
    d.maximumPoints = 20;
    d.hidden = true;
    // The same description twice, so that the callback can read index 1 and show that more than
    // the first element arrives.
    ios::SetGameCenterAchievementDescriptions({d, d});
    static std::string s_text;
    Platform()->LoadAchievementDescriptions(
        managed::NewDelegate<AchievementDescriptionsCallback>(+[](managed::Array<IAchievementDescription*>* list) {
            s_text = U(static_cast<AchievementDescription*>(list->Get()[1])->ToString());
        }));
    EXPECT_TRUE(s_text.empty());
    EXPECT_TRUE(ios::PumpGameCenterCallbacks());
    // The two gaps are the description texts, which were left empty above.
    EXPECT_EQ(s_text, "slayer - Slayer -  -  - 20 - True");

    ios::SetGameCenterAchievementDescriptions({}, true);
    Platform()->LoadAchievementDescriptions(ArrayAnswer<AchievementDescriptionsCallback, IAchievementDescription>());
    EXPECT_EQ(ios::GetQueuedGameCenterCallbackCount(), 2u) << "clear and trigger, both queued";
    while (ios::PumpGameCenterCallbacks()) {
    }
    EXPECT_EQ(g_Answers.lastLength, 0);
    EXPECT_EQ(Count("No achivevement descriptions returned"), 1);
}

TEST_F(SocialApiTest, ImagesBecomeTexturesOfTheirSize) {
    // A texture needs a graphics device, so a null device is installed unless the process already
    // has one. It stays installed after the test.
    if (!IsGfxDevice()) SetGfxDevice(new NullGfxDevice());
    SignIn();
    // A 3 x 2 picture's PNG, and the placeholder the user image starts as.
    std::vector<uint8_t> rgba(3 * 2 * 4);
    // The 24 bytes run from 0 to 230 in steps of 10, so they fit a byte without wrapping and
    // differ from one another.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 10);
    // 12 is the length of a row in bytes: 3 pixels of 4 bytes.
    ImageReference picture(3, 2, 12, kTexFormatRGBA32, rgba.data());
    ios::GameCenterAchievementDescription d;
    d.identifier = "painter";
    d.image.width = 3;
    d.image.height = 2;
    ASSERT_TRUE(EncodeImageToPNG(picture, d.image.png));
    ios::SetGameCenterAchievementDescriptions({d});
    static MorvaEngine::Object* s_image = nullptr;
    Platform()->LoadAchievementDescriptions(
        managed::NewDelegate<AchievementDescriptionsCallback>(+[](managed::Array<IAchievementDescription*>* list) {
            s_image = static_cast<AchievementDescription*>(list->Get()[0])->m_Image;
        }));
    while (ios::PumpGameCenterCallbacks()) {
    }
    Morva::Texture2D* texture = Texture2DFromScriptingWrapper(s_image);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 3);
    EXPECT_EQ(texture->GetDataHeight(), 2);
    ColorRGBA32 pixels[6];
    ASSERT_TRUE(texture->GetPixels32(0, pixels));
    // Pixel 5 is the last of the six and starts at byte 5 * 4 = 20, so red is 200 and alpha 230. A
    // change of row order or of channels on the way would show here.
    EXPECT_EQ((std::vector<int>{pixels[5].r, pixels[5].a}), (std::vector<int>{rgba[20], rgba[23]}));
    DestroySingleObject(texture);
    // Leaves no static pointing at the wrapper of the destroyed texture.
    s_image = nullptr;

    Morva::Texture2D* user = Texture2DFromScriptingWrapper(GameCenterPlatform::Internal_UserImage());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetDataWidth(), 76);
    EXPECT_EQ(user->GetTextureFormat(), kTexFormatARGB32);
    EXPECT_FALSE(user->HasMipMap());
    DestroySingleObject(user);
}

TEST_F(SocialApiTest, ScreensAndResetReachThePlatform) {
    SignIn();
    Social::ShowAchievementsUI();
    Platform()->ShowLeaderboardUI();
    GameCenterPlatform::ShowLeaderboardUI(S("board"), TimeScope::Today);
    std::vector<ios::GameCenterScreen> screens = ios::GetGameCenterScreens();
    ASSERT_EQ(screens.size(), 3u);
    EXPECT_EQ(screens[0].kind, "achievements");
    EXPECT_EQ(screens[1].kind, "leaderboard");
    // No time scope was given for this screen, which is recorded as -1; the 0 further down is
    // Today.
    EXPECT_EQ(screens[1].timeScope, -1);
    EXPECT_EQ(screens[2].category, "board");
    EXPECT_EQ(screens[2].timeScope, 0);

    // One achievement is stored first, so that the empty list at the end is the work of the reset.
    ios::SetGameCenterAchievements({ios::GameCenterAchievement()});
    GameCenterPlatform::ResetAllAchievements(BoolAnswer());
    EXPECT_TRUE(ios::PumpGameCenterCallbacks());
    ASSERT_EQ(g_Answers.bools.size(), 1u);
    EXPECT_TRUE(g_Answers.bools[0]);
    EXPECT_TRUE(ios::GetGameCenterAchievements().empty());
}

}  // namespace SocialApiSuite
