// The login-bonus and news checkers on the in-game date: what is due on a first run, on a second arrival
// the same day and on the next day, and what each answer records. The device clock drives the in-game
// clock (UTC+9), so 14:59 UTC and 15:00 UTC fall on two in-game days.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/menus/login-bonus/LoginBonusChecker.h"
#include "platform/managed/Object.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "testsupport/GameWorld.h"

namespace loginbonustest {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::DateTimeKind;
using MorvaEngine::PlayerPrefs;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Menus::LoginBonus::LoginBonusChecker;
using Vantor::Menus::LoginBonus::NewsChecker;
using BonusType = LoginBonusChecker::BonusType;

// 2015-07-01 00:00 UTC is 09:00 on the in-game 1 July; in-game 2 July starts at 15:00 UTC.
const DateTime kJuly1 = DateTime(2015, 7, 1, 0, 0, 0, DateTimeKind::Utc);
const DateTime kJuly1Late = DateTime(2015, 7, 1, 14, 59, 0, DateTimeKind::Utc);
// One minute after kJuly1Late and still 1 July in UTC, but midnight of 2 July at UTC+9. A day
// change computed from the UTC date would miss this step, so the pair pins the day boundary to the
// in-game clock.
const DateTime kJuly2 = DateTime(2015, 7, 1, 15, 0, 0, DateTimeKind::Utc);

// The two readers return a marker for a missing key, so one comparison covers both "has this
// value" and "was never written". Tests that set no device clock depend on the base fixture
// starting within in-game 1 July 2015, the day the expected "150701" stands for.
class LoginBonusCheckerTest : public gametest::GameWorldTest {
  protected:
    void ArriveFrom(Scenes scene) { SceneManager::get_Instance()->set_PreviousScene(scene); }
    static std::string Text(const char* key) { return U(PlayerPrefs::GetString(S(key), S("<absent>"))); }
    // -1 works as the marker because the counts and flags stored in these tests are 0 or more; 0
    // itself is a real value, the hidden news flag.
    static int Int(const char* key) { return PlayerPrefs::GetInt(S(key), -1); }
};

enum class Ask { Request, ShowNormal, ShowBeginner, News };

// One row: the preferences before the call, the single question asked, its answer and the
// preferences afterwards.
struct Case {
    const char* name;
    const char* checkDate;  // "login_bonus_check_date" before, nullptr: absent
    int storedNormal;       // -1: absent
    int storedBeginner;
    const char* newsDate;  // "news_last_date" before
    // -1: absent, 0: hidden, 1: visible.
    int newsVisibility;
    Scenes from;
    Ask ask;
    // The login count handed to the two Show questions; Request and News take no count, so their
    // rows hold 0.
    int day;
    bool expected;
    // After the call: -1 / nullptr where the key must be absent.
    int normalAfter;
    int beginnerAfter;
    const char* newsDateAfter;
    int newsVisibilityAfter;
};

// The Show rows pin one rule: a count above 0 is due when it differs from the stored count or the
// check date lies on an earlier in-game day. With 3 stored and 3 asked, "2015-06-30" gives true
// and "2015-07-01" gives false; with 2 stored, 3 is due even on the same day and replaces the 2. A
// count of 0 is refused and leaves the stored count alone.
TEST_F(LoginBonusCheckerTest, AnswersAndRecordsByStoredStateAndInGameDate) {
    const Case cases[] = {
        {"first run: the bonus is requested", nullptr, -1, -1, nullptr, -1, Scenes::Title, Ask::Request, 0, true, -1,
         -1, nullptr, -1},
        {"first run: the normal screen is due and its day stored", nullptr, -1, -1, nullptr, -1, Scenes::Title,
         Ask::ShowNormal, 1, true, 1, -1, nullptr, -1},
        {"first run from the title: news shown, today stored, visible", nullptr, -1, -1, nullptr, -1, Scenes::Title,
         Ask::News, 0, true, -1, -1, "150701", 1},
        {"second arrival the same day: no request", "2015-07-01", 3, 1, nullptr, -1, Scenes::Title, Ask::Request, 0,
         false, 3, 1, nullptr, -1},
        {"day count 0 on a new day: not shown, nothing stored", "2015-06-30", 3, 5, nullptr, -1, Scenes::Title,
         Ask::ShowBeginner, 0, false, 3, 5, nullptr, -1},
        {"same count, check date yesterday: shown", "2015-06-30", 3, -1, nullptr, -1, Scenes::Title, Ask::ShowNormal, 3,
         true, 3, -1, nullptr, -1},
        {"same count, checked today: not shown", "2015-07-01", 3, -1, nullptr, -1, Scenes::Title, Ask::ShowNormal, 3,
         false, 3, -1, nullptr, -1},
        {"new count on the same day: shown", "2015-07-01", 3, 2, nullptr, -1, Scenes::Title, Ask::ShowBeginner, 3, true,
         3, 3, nullptr, -1},
        {"a stored text that is no date counts as a past day", "garbage", 3, -1, nullptr, -1, Scenes::Title,
         Ask::Request, 0, true, 3, -1, nullptr, -1},
        {"from another scene the news never opens and nothing changes", nullptr, -1, -1, nullptr, 1, Scenes::Shop,
         Ask::News, 0, false, -1, -1, nullptr, 1},
        {"news hidden by the box the same day", nullptr, -1, -1, "150701", 0, Scenes::Title, Ask::News, 0, false, -1,
         -1, "150701", 0},
        {"news kept visible the same day", nullptr, -1, -1, "150701", 1, Scenes::Title, Ask::News, 0, true, -1, -1,
         "150701", 1},
        {"news hidden yesterday is shown again today", nullptr, -1, -1, "150630", 0, Scenes::Title, Ask::News, 0, true,
         -1, -1, "150701", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one test's preferences. Without this, the day 1 stored by the second row
        // would still be there in the third, which expects that key absent.
        PlayerPrefs::DeleteAll();
        // An absent value is left unwritten rather than stored as an empty text, so the checker
        // meets a truly missing key.
        if (c.checkDate) PlayerPrefs::SetString(S("login_bonus_check_date"), S(c.checkDate));
        if (c.storedNormal >= 0) PlayerPrefs::SetInt(S("login_bonus_normal"), c.storedNormal);
        if (c.storedBeginner >= 0) PlayerPrefs::SetInt(S("login_bonus_beginner"), c.storedBeginner);
        if (c.newsDate) PlayerPrefs::SetString(S("news_last_date"), S(c.newsDate));
        // The test is for 0 or more, not for non-zero, because a stored 0 is the hidden state that
        // two rows start from.
        if (c.newsVisibility >= 0) PlayerPrefs::SetInt(S("news_visibility"), c.newsVisibility);
        ArriveFrom(c.from);
        auto* bonus = managed::New<LoginBonusChecker>();
        auto* news = managed::New<NewsChecker>();
        bool answer = false;
        // Only one question per row: the Show and News calls write preferences as they answer, so
        // a second call would blur which one caused the state checked below.
        switch (c.ask) {
            case Ask::Request:
                answer = bonus->IsNeedRequest();
                break;
            case Ask::ShowNormal:
                answer = bonus->IsNeedShow(BonusType::Normal, c.day);
                break;
            case Ask::ShowBeginner:
                answer = bonus->IsNeedShow(BonusType::Beginner, c.day);
                break;
            case Ask::News:
                answer = news->IsNeedShow();
                break;
        }
        EXPECT_EQ(answer, c.expected);
        // The stored values are compared in every row, whichever question was asked, so a call
        // that also touches another bonus's count or the news keys fails here.
        EXPECT_EQ(Int("login_bonus_normal"), c.normalAfter);
        EXPECT_EQ(Int("login_bonus_beginner"), c.beginnerAfter);
        EXPECT_EQ(Text("news_last_date"), c.newsDateAfter ? c.newsDateAfter : "<absent>");
        EXPECT_EQ(Int("news_visibility"), c.newsVisibilityAfter);
        // Only SetPrefsLastReceiveDate writes the check date.
        EXPECT_EQ(Text("login_bonus_check_date"), c.checkDate ? c.checkDate : "<absent>");
    }
}

TEST_F(LoginBonusCheckerTest, AVisitOfTwoScreensRequestsOnceADayAndAgainOnTheNextInGameDay) {
    SetDeviceClock(kJuly1);
    auto* checker = managed::New<LoginBonusChecker>();
    ASSERT_TRUE(checker->IsNeedRequest());
    ASSERT_TRUE(checker->IsNeedShow(BonusType::Beginner, 1));
    // Recorded after the beginner question, because once today's date is stored an unchanged count
    // is no longer due. The normal screen below still shows since no normal count is stored yet.
    checker->SetPrefsLastReceiveDate();
    EXPECT_EQ(Text("login_bonus_check_date"), "2015-07-01");
    // The normal bonus follows on the same visit: a new count still shows, the same one would not.
    EXPECT_TRUE(checker->IsNeedShow(BonusType::Normal, 4));
    checker->SetPrefsLastReceiveDate();
    // The previous Show call stored 4 and the check date is today, so neither reason to show
    // remains.
    EXPECT_FALSE(checker->IsNeedShow(BonusType::Normal, 4));

    SetDeviceClock(kJuly1Late);  // still 1 July in-game (23:59 at UTC+9)
    EXPECT_FALSE(checker->IsNeedRequest());
    // The same checker object now answers differently, so the date must be read at each call and
    // not kept from construction.
    SetDeviceClock(kJuly2);
    EXPECT_TRUE(checker->IsNeedRequest());
    EXPECT_TRUE(checker->IsNeedShow(BonusType::Normal, 4));  // same count, new day
}

TEST_F(LoginBonusCheckerTest, TwoNoesLeaveTheCheckDateSoTheNextArrivalRequestsAgain) {
    PlayerPrefs::SetInt(S("login_bonus_normal"), 2);
    auto* checker = managed::New<LoginBonusChecker>();
    // The stored count of 2 has no say here: whether to request depends on the check date alone.
    ASSERT_TRUE(checker->IsNeedRequest());
    EXPECT_FALSE(checker->IsNeedShow(BonusType::Beginner, 0));
    // Absent check date reads "0001-01-01": a past day, so an unchanged count still shows.
    EXPECT_TRUE(checker->IsNeedShow(BonusType::Normal, 2));
    // A real past date must give the same answer as the missing one above.
    PlayerPrefs::SetString(S("login_bonus_check_date"), S("2015-06-30"));
    EXPECT_TRUE(checker->IsNeedRequest());
}

TEST_F(LoginBonusCheckerTest, TheTickedNewsBoxHidesTheNewsUntilTheNextInGameDay) {
    ArriveFrom(Scenes::Title);
    auto* news = managed::New<NewsChecker>();
    ASSERT_TRUE(news->IsNeedShow());
    // The flag means "visible", so a ticked box is stored as its negation. It has to be set after
    // IsNeedShow, which writes visible itself on the first showing of a day and would overwrite
    // the choice.
    news->set_PrefsVisibility(!true);  // the popup's box ticked
    EXPECT_FALSE(news->get_PrefsVisibility());
    SetDeviceClock(kJuly1Late);
    EXPECT_FALSE(news->IsNeedShow());  // back from the title the same day
    SetDeviceClock(kJuly2);
    // The new day outranks the hidden flag: this call shows the news, stores the new date and
    // turns the flag back to visible, as the next two checks confirm.
    EXPECT_TRUE(news->IsNeedShow());
    EXPECT_EQ(Text("news_last_date"), "150702");
    EXPECT_TRUE(news->get_PrefsVisibility());
}

TEST_F(LoginBonusCheckerTest, ClearPrefsReturnsEachCheckerToTheFirstRun) {
    ArriveFrom(Scenes::Title);
    auto* bonus = managed::New<LoginBonusChecker>();
    auto* news = managed::New<NewsChecker>();
    // These four calls are made for what they write, not for their answers: together they fill the
    // five keys checked below, so the absence found there is the work of ClearPrefs.
    bonus->IsNeedShow(BonusType::Normal, 2);
    bonus->IsNeedShow(BonusType::Beginner, 2);
    bonus->SetPrefsLastReceiveDate();
    news->IsNeedShow();
    // A key neither checker owns; it would be lost if ClearPrefs wiped all preferences instead of
    // its own keys.
    PlayerPrefs::SetInt(S("unrelated"), 7);
    bonus->ClearPrefs();
    news->ClearPrefs();
    for (const char* key : {"login_bonus_normal", "login_bonus_beginner", "login_bonus_check_date", "news_visibility",
                            "news_last_date"}) {
        EXPECT_FALSE(PlayerPrefs::HasKey(S(key))) << key;
    }
    EXPECT_EQ(Int("unrelated"), 7);
    EXPECT_TRUE(bonus->IsNeedRequest());
}

}  // namespace
}  // namespace loginbonustest
