// The player record and its answers, AP recovery on the stepped clock, the profile statistics with their
// completion-rate lists, the option settings in both directions and the start-up warning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/PlayerSettingModels.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "testsupport/GameWorld.h"

namespace playerrecordtest {
namespace {
using gametest::S;
using gametest::U;
using namespace Vantor::Model;
using Vantor::Common::AppTime;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::Api::JsonReader;

JsonReader* Reader(const char* json) { return managed::New<JsonReader>(S(json)); }

// The exception class's full name, empty when nothing was thrown.
template <class F>
std::string ThrownClass(F&& fn) {
    // The class is compared by its exact full name, so an exception of a derived class would not
    // match "System.FormatException".
    System::Exception* e = managed::CatchManaged(fn);
    return e ? managed::GetObjectClass(e)->GetFullName() : std::string();
}

// A null list and an empty one stay distinguishable: the first gives "<null>", the second an empty
// text. A list of 7 and 8 gives "7,8".
std::string Ints(System::Collections::Generic::List<int32_t>* list) {
    if (!list) return "<null>";
    std::string out;
    for (int32_t i = 0; i < list->Count(); ++i) out += (i ? "," : "") + std::to_string((*list)[i]);
    return out;
}

// AppTime keeps its state outside the fixture, for example the server time that the login test
// sets. It is reset on both sides of each test, so neither an earlier suite nor a later one shares
// a clock with these tests.
class PlayerRecordTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        gametest::GameWorldTest::SetUp();
        AppTime::ResetForTests();
    }
    void TearDown() override {
        AppTime::ResetForTests();
        gametest::GameWorldTest::TearDown();
    }
};

// Both PlayerModel builders are fed this same text, so a key that one reads and the other ignores
// shows up as a different value. The event ids mix a number with a number written as text.
constexpr const char* kFullPlayer =
    R"({"id":42,"name":"Mira","level":12,"exp":3400,"max_character":100,"max_team":5,"ap":30,)"
    R"("ap_rest_second":600,"coin":1500,"friend_point":120,"friend_max":30,"total_login_count":9,)"
    R"("age_verification_status":2,"gold":200,"present_count":3,"tutorial_status":70,"user_type":1,)"
    R"("last_login_count_updated":"2016-01-01T00:00:00+09:00","last_login_date":"2015-12-31T23:00:00+00:00",)"
    R"("comment":"hi","name_change_time_regulation":"2016-02-01T00:00:00+09:00",)"
    R"("mission_free_not_receive_count":4,"mission_period_not_receive_count":5,"friend_stock_demand_count":6,)"
    R"("opened_guerrilla_quest_event_ids":[7,"8"]})";

TEST_F(PlayerRecordTest, APlayerReadsEveryKeyButTheMyPageCounters) {
    PlayerModel* p = PlayerModel::CreateFromJson(Reader(kFullPlayer));
    EXPECT_EQ(p->get_Id(), 42);
    EXPECT_EQ(U(p->get_Name()), "Mira");
    EXPECT_EQ(p->get_Level(), 12);
    EXPECT_EQ(p->get_Exp(), 3400);
    EXPECT_EQ(p->get_MaxCharacter(), 100);
    EXPECT_EQ(p->get_MaxTeam(), 5);
    EXPECT_EQ(p->get_Ap(), 30);
    EXPECT_EQ(p->get_ApRestSecond(), 600);
    // The answer has no key for this moment; it stays 0 until set_UpdateAppTime is called, as the
    // recovery test does.
    EXPECT_EQ(p->get_UpdateAppTime(), 0);
    EXPECT_EQ(p->get_Coin(), 1500);
    EXPECT_EQ(p->get_FriendPoint(), 120);
    EXPECT_EQ(p->get_FriendMax(), 30);
    EXPECT_EQ(p->get_TotalLogionCount(), 9);
    EXPECT_EQ(p->get_AgeVerificationStatus(), 2);
    EXPECT_EQ(p->get_Gold(), 200);
    EXPECT_EQ(p->get_PresentCount(), 3);
    EXPECT_EQ(p->get_UserType(), static_cast<int32_t>(PlayerModel::UserTypeCode::Normal));
    EXPECT_EQ(U(p->get_LastLoginCountUpdated()), "2016-01-01T00:00:00+09:00");
    EXPECT_EQ(U(p->get_LastLoginDate()), "2015-12-31T23:00:00+00:00");
    EXPECT_EQ(U(p->get_Comment()), "hi");
    EXPECT_EQ(U(p->get_NameChangeTimeRegulation()), "2016-02-01T00:00:00+09:00");
    // The text carries 4, 5 and 6 for these three counters, yet this builder leaves them at 0.
    // They come through CreateFromMyPageInfoJson, tested next; the present count is read by both.
    EXPECT_EQ(p->get_MissionFreeNotReceiveCount(), 0);
    EXPECT_EQ(p->get_MissionPeriodNotReceiveCount(), 0);
    EXPECT_EQ(p->get_FriendStockDemandCount(), 0);
    // The second id is the text "8" in the answer and is converted to a number.
    EXPECT_EQ(Ints(p->get_OpenedGuerrillaQuestEventIds()), "7,8");
    EXPECT_EQ(p->get_TutorialStatus(), 70);

    // An empty player: texts empty, the last login none, no guerrilla events, and no login age.
    PlayerModel* empty = PlayerModel::CreateFromJson(Reader("{}"));
    EXPECT_EQ(U(empty->get_Name()), "");
    EXPECT_EQ(empty->get_TutorialStatus(), 0);
    EXPECT_EQ(U(empty->get_Comment()), "");
    EXPECT_EQ(U(empty->get_LastLoginCountUpdated()), "");
    EXPECT_EQ(U(empty->get_NameChangeTimeRegulation()), "");
    // An absent last login gives null, unlike the texts above, which become empty.
    // GetLoginPastSeconds accepts that null and answers 0.
    EXPECT_EQ(empty->get_LastLoginDate(), nullptr);
    EXPECT_EQ(Ints(empty->get_OpenedGuerrillaQuestEventIds()), "");
    EXPECT_EQ(empty->GetLoginPastSeconds(), 0);
}

TEST_F(PlayerRecordTest, TheMyPageAnswerCarriesOnlyTheBadgeCounts) {
    PlayerModel* p = PlayerModel::CreateFromMyPageInfoJson(Reader(kFullPlayer));
    EXPECT_EQ(p->get_PresentCount(), 3);
    EXPECT_EQ(p->get_MissionFreeNotReceiveCount(), 4);
    EXPECT_EQ(p->get_MissionPeriodNotReceiveCount(), 5);
    EXPECT_EQ(p->get_FriendStockDemandCount(), 6);
    EXPECT_EQ(Ints(p->get_OpenedGuerrillaQuestEventIds()), "7,8");
    // Id and coin are in the text but are not taken over here. Unread texts stay null, whereas
    // CreateFromJson turns an absent name into an empty one, so code showing a record from this
    // builder can't count on a text being there.
    EXPECT_EQ(p->get_Id(), 0);
    EXPECT_EQ(p->get_Name(), nullptr);
    EXPECT_EQ(p->get_Coin(), 0);
    EXPECT_EQ(p->get_Comment(), nullptr);
}

TEST_F(PlayerRecordTest, UnreadableAnswersStopTheBuild) {
    // The flag chooses the builder. PlayerResponse needs an object under "player", so "{}" is
    // refused there, although PlayerModel itself reads "{}" as an empty player. For the event ids
    // an absent key means an empty list, but null, a bare number, a word or a fraction inside the
    // list stops the build.
    struct Case {
        const char* json;
        bool fromPlayerResponse;
    } cases[] = {
        {R"({"opened_guerrilla_quest_event_ids":null})", false},
        {R"({"opened_guerrilla_quest_event_ids":3})", false},
        {R"({"opened_guerrilla_quest_event_ids":[1,"x"]})", false},
        {R"({"opened_guerrilla_quest_event_ids":[1.5]})", false},
        {"[1]", false},  // no object: a null reader
        {"{}", true},
        {R"({"player":null})", true},
        {R"({"player":[1]})", true},
        {R"({"player":{"opened_guerrilla_quest_event_ids":{}}})", true},
    };
    for (const Case& c : cases) {
        auto build = [&] {
            if (c.fromPlayerResponse) {
                PlayerResponse::CreateFromJson(Reader(c.json));
            } else {
                PlayerModel::CreateFromJson(Reader(c.json));
            }
        };
        EXPECT_EQ(ThrownClass(build), "System.FormatException") << c.json;
    }
    EXPECT_EQ(ThrownClass([] { PlayerModel::CreateFromMyPageInfoJson(Reader("null")); }), "System.FormatException");
    // The counterpart to the refusals: a small but well-formed answer passes, so the failures
    // above are not caused by the wrapper itself.
    PlayerResponse* ok = PlayerResponse::CreateFromJson(Reader(R"({"player":{"id":7,"name":"a"}})"));
    EXPECT_EQ(ok->get_Player()->get_Id(), 7);
}

TEST_F(PlayerRecordTest, ApRecoveryCountsFromTheMomentTheRecordWasShared) {
    // The clock is read once and the share time is set relative to it, so the expected numbers
    // don't depend on how long the process has been running.
    const float now = MorvaEngine::Time::get_realtimeSinceStartup();
    PlayerModel* p = PlayerModel::CreateFromJson(Reader(R"({"ap":10,"ap_rest_second":651})"));
    p->set_UpdateAppTime(now - 0.5f);  // shared half a second ago: 650.5 seconds left
    EXPECT_FLOAT_EQ(p->GetRestTime(50), 650.5f);
    // 650.5 / 300 is about 2.17, so two whole intervals are left.
    EXPECT_EQ(PlayerModel::GetRestCnt(p->GetRestTime(50), 300), 2);
    // What remains after the two whole intervals is 650.5 - 600 = 50.5 seconds, reported as 51 and
    // not cut down to 50.
    EXPECT_EQ(p->GetUnitRestTime(50, 300), 51);

    // The stepped clock moves on by 60 seconds without any change to the record: 650.5 - 60 =
    // 590.5. One whole interval now fits, which leaves 290.5, reported as 291. The tolerance
    // covers float rounding in the clock.
    Frame(60.0);  // a minute later
    EXPECT_NEAR(p->GetRestTime(50), 590.5f, 0.01f);
    EXPECT_EQ(p->GetUnitRestTime(50, 300), 291);

    // Not recovering, or already full: nothing left whatever the clock says.
    struct Case {
        int32_t ap;
        int32_t rest;
    } idle[] = {{10, 0}, {0, 0}, {50, 651}, {60, 651}};
    // The same record is reused with its share time unchanged, so only AP and the rest seconds
    // decide. The first two cases have no seconds left; the other two are at or above the maximum
    // of 50, which wins over the 651 seconds still noted.
    for (const Case& c : idle) {
        p->set_Ap(c.ap);
        p->set_ApRestSecond(c.rest);
        EXPECT_EQ(p->GetRestTime(50), 0) << c.ap << " " << c.rest;
        EXPECT_EQ(p->GetUnitRestTime(50, 300), 0) << c.ap << " " << c.rest;
    }

    // The quotient is cut toward zero; a zero interval saturates rather than being undefined.
    EXPECT_EQ(PlayerModel::GetRestCnt(-10.0f, 300), 0);
    // -610 / 300 is about -2.03 and gives -2; rounding down would give -3, and would give -1 for
    // the case above.
    EXPECT_EQ(PlayerModel::GetRestCnt(-610.0f, 300), -2);
    // Dividing by a zero interval gives infinity, which is held at the largest int; 0 / 0 is not a
    // number and gives 0. A plain cast of either to an integer would be undefined in C++.
    EXPECT_EQ(PlayerModel::GetRestCnt(10.0f, 0), INT32_MAX);
    EXPECT_EQ(PlayerModel::GetRestCnt(0.0f, 0), 0);
}

TEST_F(PlayerRecordTest, LoginAgeComesFromTheServerClock) {
    // The last login in the text is 23:00 UTC on the last day of 2015 and the server time set here
    // is midnight UTC, one hour or 3600 seconds later.
    AppTime::set_ServerTime(AppTime::Parse(S("2016-01-01T00:00:00+00:00")));
    PlayerModel* p = PlayerModel::CreateFromJson(Reader(kFullPlayer));
    EXPECT_EQ(p->GetLoginPastSeconds(), 3600);
    // A login time that does not read (or lies past the calendar) counts as none, said once: the
    // screens showing it never fail on the answer.
    TakeLoggerLines();
    // The middle text is well formed, but its offset of -14:00 puts the moment fourteen hours
    // later in UTC, beyond year 9999. "yesterday" has to stay first, because the single warning
    // checked below quotes it.
    for (const char* text : {"yesterday", "9999-12-31T23:59:59-14:00", ""}) {
        SCOPED_TRACE(text);
        const std::string json = std::string(R"({"last_login_date":")") + text + R"("})";
        PlayerModel* bad = PlayerModel::CreateFromJson(Reader(json.c_str()));
        // Two checks in one: the inner one wants an age of 0, the outer one wants no exception.
        EXPECT_EQ(ThrownClass([&] { EXPECT_EQ(bad->GetLoginPastSeconds(), 0); }), "");
    }
    // One warning is expected for the whole loop, not one for each text. The lines were drained
    // before the loop, so earlier output isn't counted.
    const std::vector<std::string> warnings = TakeLoggerLines("Warn");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("unreadable time in a player's last login: \"yesterday\""), std::string::npos)
        << warnings[0];
}

// The profile answer around a pair of completion-rate objects.
std::string Profile(const char* hard, const char* normal, const char* playCounts = "") {
    // The arguments are pasted in as raw JSON. hard and normal stand as whole values, while
    // playCounts lands inside "character" after the book object and must bring its own leading
    // comma. The cleared count is written as text to show that it is converted.
    return std::string(R"({"favorite_character_id":11,"character":{"character_book":{"count":5,"max_level_count":2,)"
                       R"("all_count":90})") +
           playCounts +
           R"(},"main_quest":{"cleared_count":"14","progress":{"hard":{"section_id":2,"quest_id":21},)"
           R"("normal":{"section_id":3,"quest_id":35}},"mission_complete_rate":{"hard":)" +
           hard + R"(,"normal":)" + normal +
           R"(}},"team_battle":{"league_id":4,"prev_ranking":17,"total_victories_count":30,)"
           R"("max_successive_victories_count":6,"total_point":1234},"statistics":{"total_login_count":50,)"
           R"("total_coin":9000,"total_exp":70000,"friend_count":12,"max_damage":99999,"max_combo":140}})";
}

// Entries are written as (section,rate) in list order, so comparing the text checks the order as
// well as the values.
std::string Rates(System::Collections::Generic::List<PlayerProfileResponse::CompleteRateInfo>* list) {
    std::string out;
    for (int32_t i = 0; i < list->Count(); ++i)
        out += (i ? " " : "") + std::string("(") + std::to_string((*list)[i].SectionId) + "," +
               std::to_string((*list)[i].Rate) + ")";
    return out;
}

TEST_F(PlayerRecordTest, ProfileStatisticsWithCompletionRatesAddressedByCount) {
    const std::string text = Profile(R"({"1":100,"2":40,"3":0})", "{}",
                                     R"(,"play_count_top":[{"m_character_id":3,"count":8},{"m_character_id":9}],)"
                                     R"("play_count_in_character_link":[{"m_character_id":4,"count":"2"}])");
    PlayerProfileResponse* r = PlayerProfileResponse::CreateFromJson(Reader(text.c_str()));
    EXPECT_EQ(r->get_FavoriteCharaId(), 11);
    EXPECT_EQ(r->get_BookCount(), 5);
    EXPECT_EQ(r->get_BookMaxLevelCount(), 2);
    EXPECT_EQ(r->get_BookAllCount(), 90);
    ASSERT_EQ(r->get_PlayCountSallyList()->Count(), 2);
    EXPECT_EQ((*r->get_PlayCountSallyList())[0].CharacterId, 3);
    EXPECT_EQ((*r->get_PlayCountSallyList())[0].Count, 8);
    // The second entry has no "count" and reads as 0 without refusing the answer.
    EXPECT_EQ((*r->get_PlayCountSallyList())[1].Count, 0);
    ASSERT_EQ(r->get_PlayCountLinkList()->Count(), 1);
    EXPECT_EQ((*r->get_PlayCountLinkList())[0].Count, 2);
    EXPECT_EQ(r->get_ClearedCount(), 14);
    EXPECT_EQ(r->get_ProgressInfoHard().SectionId, 2);
    EXPECT_EQ(r->get_ProgressInfoHard().QuestId, 21);
    EXPECT_EQ(r->get_ProgressInfoNormal().QuestId, 35);
    // Three rates give sections 3, 2, 1 in falling order, each looked up by its number as the key.
    EXPECT_EQ(Rates(r->get_CompleteRateListHard()), "(3,0) (2,40) (1,100)");
    // An empty object still yields one entry. That fits a section count of commas plus one: no
    // comma gives one section, and the missing key "1" gives rate 0.
    EXPECT_EQ(Rates(r->get_CompleteRateListNormal()), "(1,0)");
    EXPECT_EQ(r->get_LeagueId(), 4);
    EXPECT_EQ(r->get_PrevRanking(), 17);
    EXPECT_EQ(r->get_TotalVictories(), 30);
    EXPECT_EQ(r->get_MaxSuccessiveVictories(), 6);
    EXPECT_EQ(r->get_TotalScore(), 1234);
    EXPECT_EQ(r->get_TotalLoginCount(), 50);
    EXPECT_EQ(r->get_TotalCoin(), 9000);
    EXPECT_EQ(r->get_TotalExp(), 70000);
    EXPECT_EQ(r->get_FriendCount(), 12);
    EXPECT_EQ(r->get_MaxDamage(), 99999);
    EXPECT_EQ(r->get_MaxCombo(), 140);

    // With the count taken as commas plus one, {"2":7,"5":9} has one comma and so two sections:
    // key 2 gives 7, key 1 is missing and gives 0, and key 5 is not looked up. In the last case
    // the comma inside "a,b" raises the count to three, though the object has two members.
    struct Case {
        const char* rates;
        const char* list;
    } cases[] = {
        {R"({"2":7,"5":9})", "(2,7) (1,0)"},            // by count, not by key
        {R"({"1":"60","2":"x"})", "(2,0) (1,60)"},      // an unconvertible rate reads as 0
        {R"({"1":5,"n":"a,b"})", "(3,0) (2,0) (1,5)"},  // every comma of the text counts
    };
    for (const Case& c : cases) {
        PlayerProfileResponse* p = PlayerProfileResponse::CreateFromJson(Reader(Profile(c.rates, "{}").c_str()));
        EXPECT_EQ(Rates(p->get_CompleteRateListHard()), c.list) << c.rates;
        // Without the optional play counts both lists are empty but not null, so Count can be
        // called on them.
        EXPECT_EQ(p->get_PlayCountSallyList()->Count(), 0) << c.rates;
        EXPECT_EQ(p->get_PlayCountLinkList()->Count(), 0) << c.rates;
    }
}

TEST_F(PlayerRecordTest, AProfileWithoutARequiredPartIsUnreadable) {
    const std::string full = Profile("{}", "{}");
    // The key is renamed rather than cut out, which keeps the JSON valid. Only the first match
    // changes, so "hard" here means the one under "progress" and the one under the completion
    // rates stays. A member that doesn't occur in the text would make replace throw.
    auto without = [&](const std::string& member) {
        std::string text = full;
        const size_t at = text.find(member);
        text.replace(at, member.size(), "\"gone\"");
        return text;
    };
    // The first eight cases each lose one required key. The others keep the keys but give a value
    // of the wrong kind: null or an array for a rate object, null for an optional list, a number
    // as a list entry, and an array for the whole answer.
    const std::vector<std::string> cases = {
        without("\"character\""),
        without("\"character_book\""),
        without("\"main_quest\""),
        without("\"progress\""),
        without("\"hard\""),
        without("\"mission_complete_rate\""),
        without("\"team_battle\""),
        without("\"statistics\""),
        Profile("{}", "null"),
        Profile("{}", "[1]"),
        Profile("{}", "{}", R"(,"play_count_top":null)"),
        Profile("{}", "{}", R"(,"play_count_in_character_link":[3])"),
        "[]",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(ThrownClass([&] { PlayerProfileResponse::CreateFromJson(Reader(text.c_str())); }),
                  "System.FormatException")
            << text;
}

TEST_F(PlayerRecordTest, SettingsTravelAsTextFlagsAndComeBackAsNumbers) {
    // Three options are stored and the other two are left alone, so the request also shows what an
    // unset option sends: "0".
    PlayerPrefsManager::SetBool(S(PlayerPrefsManager::PrefsOptionNoticeDisplay), true);
    PlayerPrefsManager::SetInt(S(PlayerPrefsManager::PrefsOptionMessageSpeed), 1);
    PlayerPrefsManager::SetBool(S(PlayerPrefsManager::PrefsOptionUseOfHand), false);
    // Drops the lines logged so far, so that the check on the debug output sees the request's line
    // alone.
    TakeLoggerLines();
    // The text is compared whole, which fixes the key order and the quoted "1" and "0". The zoom
    // flag is read from answers but is not part of the request.
    const char* expected =
        R"({"is_activity_notification_enabled":"1","message_speed":"1","is_control_position_reverse":"0",)"
        R"("is_clear_character_theater":"0","is_ex_cut_in_skip":"0"})";
    EXPECT_EQ(U(managed::New<PlayerSettingRequest>()->ToJsonString()), expected);
    // The whole vector is compared, so a second debug line would fail the test just as a missing
    // one would.
    EXPECT_EQ(TakeLoggerLines("Debug"), std::vector<std::string>{std::string("Vantor.Model.PlayerSettingRequest: "
                                                                             "request json: ") +
                                                                 expected});

    // The message speed is on for any value above zero in these cases: 0.5 counts, 0 and -1 don't.
    // The other flags want one, whether written as 1, "1" or 1.0; a zoom of 2 is off, and a text
    // that is no number reads as off without an exception.
    struct Case {
        const char* json;
        bool notice, speed, hand, story, zoom, cutIn;
    } cases[] = {
        {R"({"is_activity_notification_enabled":1,"message_speed":0.5,"is_control_position_reverse":"1",)"
         R"("is_clear_character_theater":"1","is_heavy_atk_zoom":2,"is_ex_cut_in_skip":1.0})",
         true, true, true, true, false, true},
        {R"({"message_speed":0,"is_heavy_atk_zoom":1,"is_ex_cut_in_skip":"x"})", false, false, false, false, true,
         false},
        {R"({"message_speed":-1})", false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        PlayerSettingResponse* r = PlayerSettingResponse::CreateFromJson(Reader(c.json));
        EXPECT_EQ(r->get_NoticeDisplay(), c.notice) << c.json;
        EXPECT_EQ(r->get_MessageSpeed(), c.speed) << c.json;
        EXPECT_EQ(r->get_UseOfHand(), c.hand) << c.json;
        EXPECT_EQ(r->get_HideStoryCleared(), c.story) << c.json;
        EXPECT_EQ(r->get_ScreenZoom(), c.zoom) << c.json;
        EXPECT_EQ(r->get_ExCutInSkip(), c.cutIn) << c.json;
    }
}

TEST_F(PlayerRecordTest, TheWarningCarriesItsIdAndAgreement) {
    PlayerWarningMessageModel* w = PlayerWarningMessageModel::CreateFromJson(
        Reader(R"({"show_popup":true,"message":"Be kind","id":"12","require_agreement":true})"));
    EXPECT_TRUE(w->get_ShowPopup());
    EXPECT_EQ(U(w->get_Message()), "Be kind");
    // The id is sent as the text "12" and comes back as a number.
    EXPECT_EQ(w->get_id(), 12);
    EXPECT_TRUE(w->get_RequireAgreement());
    // Absent keys fall back to off, zero and an empty message, so an empty object is a valid
    // warning that shows no popup. A value that is no object at all, such as 5, is still refused.
    PlayerWarningMessageModel* none = PlayerWarningMessageModel::CreateFromJson(Reader("{}"));
    EXPECT_FALSE(none->get_ShowPopup());
    EXPECT_EQ(U(none->get_Message()), "");
    EXPECT_EQ(none->get_id(), 0);
    EXPECT_FALSE(none->get_RequireAgreement());
    EXPECT_EQ(ThrownClass([] { PlayerWarningMessageModel::CreateFromJson(Reader("5")); }), "System.FormatException");
}

}  // namespace
}  // namespace playerrecordtest
