// The user state: the AP-full notification, the character box, Clear, the derived team and leader, and
// the possession limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "framework/plugins/ClientPlugin.h"
#include "game/api/JsonReader.h"
#include "game/common/Game.h"
#include "game/common/StoredValues.h"
#include "game/common/User.h"
#include "game/common/tests/UserWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/RewardContent.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"

namespace usertests {
namespace {
using gametest::S;
using Vantor::Common::UpperLimitPossessionChecker;
using Vantor::Common::User;
using Vantor::Model::CharacterModel;
using Vantor::Model::PlayerModel;
using Vantor::Model::RewardContentType;

// Takes only the members, without the braces: "ap":10 becomes {"ap":10}. Each test can so name
// just the fields it depends on.
PlayerModel* Player(const std::string& members) {
    return PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(("{" + members + "}").c_str())));
}
// Makes a new record on every call, so two calls with the same id give two different objects. The
// box test relies on this to tell identity from equal ids.
CharacterModel* Character(int id) {
    return CharacterModel::CreateFromJson(
        managed::New<Vantor::Common::Api::JsonReader>(S(("{\"id\":" + std::to_string(id) + "}").c_str())));
}
// Returns the ids in the order of the box, so a comparison also catches entries that moved. The
// box must not be null here.
std::vector<int> BoxIds() {
    std::vector<int> ids;
    for (int32_t i = 0; i < User::get_Characters()->Count(); ++i) ids.push_back((*User::get_Characters())[i]->get_Id());
    return ids;
}

class UserTest : public usertest::UserWorldTest {
  protected:
    // Clear leaves the character box and the bomb stock untouched, so both are reset by hand;
    // otherwise the box of an earlier test would carry over into the next one.
    void SetUp() override {
        usertest::UserWorldTest::SetUp();
        User::Clear();
        User::set_Characters(nullptr);
        User::set_CanUseExCount(0);
    }
    void TearDown() override {
        User::Clear();
        User::set_Characters(nullptr);
        usertest::UserWorldTest::TearDown();
    }
    // Starts from a new empty list and then adds through User, so the box is filled by the same
    // call that the tests rely on later.
    void SetBox(std::initializer_list<int> ids) {
        User::set_Characters(managed::New<User::CharacterList>());
        for (int id : ids) User::AddCharacters(Character(id));
    }
    // The plug-in's notification calls logged since the last look.
    std::vector<std::string> NotificationCalls() {
        std::vector<std::string> calls;
        // Reading takes the whole engine log, including the lines that are not returned. A call
        // made only to discard its result, as before each case below, leaves an empty log for the
        // next check.
        for (const std::string& line : TakeEngineLog()) {
            if (line.rfind("SetLocalNotificationInterval:", 0) == 0 || line.rfind("CancelLocalNotification:", 0) == 0)
                calls.push_back(line);
        }
        return calls;
    }
};

// With a limit of 50, a player at 10 gets a notice after the 1000 seconds the server reported,
// while one at 50 or 80 has any earlier notice cancelled. No seconds left also cancels. With the
// option switched off the plug-in isn't called at all, not even to cancel.
TEST_F(UserTest, UpdatePlayerStampsTheClockAndSetsTheApNotification) {
    WriteMaster({usertest::Constants({{"player.refresh_ap_max", "50"}, {"player.refresh_ap_interval", "300"}})});
    Vantor::Common::Game::get_VantorClientObject()->Initialize();
    const struct {
        const char* what;
        bool allowed;
        const char* player;
        std::vector<std::string> calls;
    } cases[] = {
        {"switch off", false, R"("ap":10,"ap_rest_second":1000)", {}},
        {"below the limit", true, R"("ap":10,"ap_rest_second":1000)", {"SetLocalNotificationInterval:1000"}},
        {"at the limit", true, R"("ap":50,"ap_rest_second":1000)", {"CancelLocalNotification:1"}},
        {"above the limit", true, R"("ap":80,"ap_rest_second":1000)", {"CancelLocalNotification:1"}},
        {"no rest seconds", true, R"("ap":10,"ap_rest_second":0)", {"CancelLocalNotification:1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MorvaEngine::PlayerPrefs::SetInt(S("option_push_action_point_heal"), c.allowed ? 1 : 0);
        // Lets the clock move on between rows, so the time stamped on each player is a new one. A
        // stamp left at zero or taken over from the row before would not match.
        Frames(3);
        NotificationCalls();
        PlayerModel* player = Player(c.player);
        User::UpdatePlayer(player);
        EXPECT_EQ(User::get_Player(), player);
        EXPECT_FLOAT_EQ(player->get_UpdateAppTime(), MorvaEngine::Time::get_realtimeSinceStartup());
        EXPECT_EQ(NotificationCalls(), c.calls);
    }
    // Without the limit constant nothing is scheduled or cancelled.
    WriteMaster({usertest::Constants({{"player.refresh_ap_interval", "300"}})});
    // The option is still on from the last row, and this player is the one that was given a notice
    // earlier. The empty result can therefore only come from the absent limit.
    User::UpdatePlayer(Player(R"("ap":10,"ap_rest_second":1000)"));
    EXPECT_EQ(NotificationCalls(), std::vector<std::string>{});
}

// Follows one box through replacement and removal. Updating by an id that is present swaps the
// record in its place; an unknown id neither adds nor removes anything.
TEST_F(UserTest, TheCharacterBox) {
    SetBox({1, 2, 3});
    CharacterModel* replacement = Character(2);
    User::UpdateCharacters(replacement);
    EXPECT_EQ(BoxIds(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ((*User::get_Characters())[1], replacement) << "replaced in place";
    User::UpdateCharacters(Character(9));
    EXPECT_EQ(BoxIds(), (std::vector<int>{1, 2, 3})) << "an unknown id changes nothing";

    User::SubCharacters(9);
    EXPECT_EQ(BoxIds(), (std::vector<int>{1, 2, 3}));
    User::SubCharacters(1);
    EXPECT_EQ(BoxIds(), (std::vector<int>{2, 3}));
    // Removal by record compares the object itself and not its id. A fresh record with id 3 leaves
    // the box alone, while the replacement that was really put in is removed.
    User::SubCharacters(Character(3));
    EXPECT_EQ(BoxIds(), (std::vector<int>{2, 3})) << "another record with the same id is not that entry";
    User::SubCharacters(replacement);
    EXPECT_EQ(BoxIds(), (std::vector<int>{3}));

    // Adding doesn't check for an id already held, so the box can hold two entries with id 3.
    // Removing by that id then raises, and the box must be left as it was instead of losing one of
    // them.
    User::AddCharacters(Character(3));
    System::Exception* failure = managed::CatchManaged([] { User::SubCharacters(3); });
    ASSERT_NE(failure, nullptr) << "two entries with one id are an error";
    EXPECT_EQ(BoxIds(), (std::vector<int>{3, 3}));
}

// Every value is first set to something other than its cleared state, so both halves mean
// something: what Clear must drop was really there, and what it must keep isn't merely at its
// default.
TEST_F(UserTest, ClearKeepsTheBoxTheBombStockAndTheCorrections) {
    SetBox({4});
    User::set_Player(Player(R"("ap":1)"));
    User::set_Teams(managed::New<User::TeamList>());
    User::set_Items(managed::New<User::ItemList>());
    User::Initialize();
    User::set_UsingExpUpItem(managed::New<Vantor::Model::UsedTimeBuffItemModel>(
        managed::New<Vantor::Common::Api::JsonReader>(S(R"({"using_now":true})"))));
    User::set_CurrentQuestChapterId(1);
    User::set_CanUseExCount(2);
    User::set_PlayerAttackDamageRate(110);
    User::set_EnemyAttackDamageRate(90);
    User::set_LandingNewsId(17);
    // Checked before the clear, because a link that Initialize never made would let the null check
    // below pass for nothing.
    ASSERT_NE(User::get_DataLink(), nullptr);
    User::Clear();
    EXPECT_EQ(User::get_Player(), nullptr);
    EXPECT_EQ(User::get_Teams(), nullptr);
    EXPECT_EQ(User::get_Items(), nullptr);
    EXPECT_EQ(User::get_DataLink(), nullptr);
    EXPECT_EQ(User::get_UsingExpUpItem(), nullptr);
    EXPECT_EQ(User::get_CurrentQuestChapterId(), 0);
    EXPECT_EQ(BoxIds(), (std::vector<int>{4}));
    EXPECT_EQ(User::get_CanUseExCount(), 2);
    EXPECT_EQ(User::get_PlayerAttackDamageRate(), 110);
    EXPECT_EQ(User::get_EnemyAttackDamageRate(), 90);
    EXPECT_EQ(User::get_LandingNewsId(), 17);
}

TEST_F(UserTest, TheCurrentTeamAndItsLeader) {
    auto* teams = managed::New<User::TeamList>();
    // The main team is added second, so simply taking the first team in the list would fail.
    for (bool main : {false, true}) {
        auto* team = managed::New<Vantor::Model::TeamModel>();
        team->set_IsMain(main);
        team->set_Characters(managed::New<Vantor::Model::TeamModel::CharacterList>());
        teams->Add(team);
    }
    User::set_Teams(teams);
    EXPECT_EQ(User::get_CurrentTeam(), (*teams)[1]);
    EXPECT_EQ(User::get_CurrentLeader(), nullptr) << "no leader";
    // The member in the first slot leads.
    auto reader = [](const char* json) { return managed::New<Vantor::Common::Api::JsonReader>(S(json)); };
    // The last argument is the slot. The member in slot 1 is added to the team first and the one
    // in slot 0 after it, so the leader has to be found by slot and not by list order.
    CharacterModel* second = CharacterModel::CreateFromJson(reader(R"({"id":5})"), 1, 1);
    CharacterModel* leader = CharacterModel::CreateFromJson(reader(R"({"id":6})"), 1, 0);
    (*teams)[1]->get_Characters()->Add(second);
    (*teams)[1]->get_Characters()->Add(leader);
    EXPECT_EQ(User::get_CurrentLeader(), leader);
}

// Reaching a limit is allowed and only passing it counts as over: 90 coins plus 10 make exactly
// 100, while 11 more make 101. The limit on characters comes from the player's own max_character
// of 3, set against the two in the box; the others come from the master constants. Kinds without a
// limit accept any amount.
TEST_F(UserTest, PossessionLimits) {
    WriteMaster({usertest::Constants({{"player.coin_max", "100"},
                                      {"player.gold_max", "2000000000"},
                                      {"player.friend_point_max", "500"},
                                      {"player.ap_max", "999"}})});
    User::set_Player(Player(R"("coin":90,"gold":1999999990,"friend_point":500,"ap":998,"max_character":3)"));
    SetBox({1, 2});
    const struct {
        RewardContentType kind;
        int32_t amount;
        bool over;
    } cases[] = {
        {RewardContentType::Coin, 10, false},
        {RewardContentType::Coin, 11, true},
        {RewardContentType::Character, 1, false},
        {RewardContentType::Character, 2, true},
        {RewardContentType::FriendPoint, 0, false},
        {RewardContentType::FriendPoint, 1, true},
        {RewardContentType::AP, 1, false},
        {RewardContentType::AP, 2, true},
        {RewardContentType::CommonGold, 10, false},
        {RewardContentType::CommonGold, 11, true},
        // Near the 32-bit limit the sum must not wrap below the limit.
        {RewardContentType::CommonGold, INT32_MAX, true},
        {RewardContentType::Item, INT32_MAX, false},
        {RewardContentType::DropCharacter, INT32_MAX, false},
        {RewardContentType::BP, INT32_MAX, false},
        {RewardContentType::None, INT32_MAX, false},
    };
    for (const auto& c : cases) {
        auto* checker = managed::New<UpperLimitPossessionChecker>(c.kind);
        EXPECT_EQ(checker->CheckOverflow(c.amount, c.kind), c.over) << int(c.kind) << " " << c.amount;
    }
    // Built for every kind, each limit is read; built for one kind, the others compare against 0.
    auto* all = managed::New<UpperLimitPossessionChecker>(RewardContentType::None);
    EXPECT_FALSE(all->CheckOverflow(10, RewardContentType::Coin));
    EXPECT_FALSE(all->CheckOverflow(1, RewardContentType::Character));
    auto* coinOnly = managed::New<UpperLimitPossessionChecker>(RewardContentType::Coin);
    // The player's 998 AP are measured against an unread limit of 0, so even adding nothing is
    // over. A checker must be asked only about the kind it was built for, unless it was built for
    // None.
    EXPECT_TRUE(coinOnly->CheckOverflow(0, RewardContentType::AP));
}

// Limits the master cannot give (no row, NULL, empty, no number, out of range) raise nothing out of the player's
// update or the checker: the AP notice is left unset, and every amount counts as over a limit that does not read.
TEST_F(UserTest, LimitsThatDoNotReadAreRefusedWithoutRaising) {
    Vantor::Common::Game::get_VantorClientObject()->Initialize();
    MorvaEngine::PlayerPrefs::SetInt(S("option_push_action_point_heal"), 1);
    User::set_Player(Player(R"("coin":0,"gold":0,"friend_point":0,"ap":0)"));
    const char* limits[] = {"player.refresh_ap_interval", "player.coin_max", "player.gold_max",
                            "player.friend_point_max", "player.ap_max"};
    const RewardContentType kinds[] = {RewardContentType::Coin, RewardContentType::CommonGold,
                                       RewardContentType::FriendPoint, RewardContentType::AP};
    for (const usertest::HostileConstant& stored : usertest::HostileConstants()) {
        SCOPED_TRACE(stored.what);
        // The AP limit itself stays readable at 50. The player at 10 AP would thus be due a
        // notice, and what stops it is the unreadable interval. The loop then puts the same bad
        // value into all five other constants, each call building on the tables returned by the
        // last.
        std::vector<SampleData::MasterTable> tables = {usertest::Constants({{"player.refresh_ap_max", "50"}})};
        for (const char* id : limits) tables = usertest::WithConstant(tables, id, stored);
        WriteMaster(tables);
        // A constant that fails to read is reported only once, so the memory of past reports is
        // cleared for each bad value. Otherwise every row after the first would find no warnings.
        Vantor::Common::StoredValues::ResetReportsForTests();
        Frames(3);
        NotificationCalls();
        TakeLoggerLines("Warn");
        System::Exception* raised = managed::CatchManaged([&] {
            User::UpdatePlayer(Player(R"("ap":10,"ap_rest_second":1000)"));
            EXPECT_EQ(NotificationCalls(), std::vector<std::string>{});
            // Each kind is asked through a checker of its own and through one built for None,
            // since the two read different sets of limits. An amount of 0 must be refused by both.
            for (RewardContentType kind : kinds) {
                EXPECT_TRUE(managed::New<UpperLimitPossessionChecker>(kind)->CheckOverflow(0, kind)) << int(kind);
                EXPECT_TRUE(managed::New<UpperLimitPossessionChecker>(RewardContentType::None)->CheckOverflow(0, kind))
                    << int(kind);
            }
        });
        // The text after the assertion is evaluated only when it fails, so ToString is never
        // called on a null exception.
        ASSERT_EQ(raised, nullptr) << managed::ToUTF8(raised->ToString());
        // Once for each constant, however often it is read.
        EXPECT_EQ(TakeLoggerLines("Warn").size(), 5u);
    }
}

}  // namespace
}  // namespace usertests
