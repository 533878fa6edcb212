// The server-synchronised clock under different device zones on a manual clock, its parsing and
// duration texts; the Game object, the quest-resume clean-up and the league notification times.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "framework/plugins/ClientPlugin.h"
#include "game/common/AppTime.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/ios/LocalNotifications.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Ref.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace commontest {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::DateTimeKind;
using managed::corlib::DateTimeOffset;
using managed::corlib::TimeSpan;
using Vantor::Common::AppTime;
using Vantor::Common::Game;

// The offset is part of the text on purpose. Two DateTimeOffset values compare equal when they
// mean the same instant, so a plain comparison would miss a wrong zone. The pattern yields only
// digits, signs, colons and spaces, so narrowing each UTF-16 unit to a char loses nothing.
std::string Shown(const DateTimeOffset& t) {
    std::u16string text = t.ToString(u"yyyy-MM-dd HH:mm:ss zzz");
    return std::string(text.begin(), text.end());
}

class AppTimeTest : public gametest::GameWorldTest {};

// The expected values rest on the fixture's starting clock, 2015-07-01 00:00:00 UTC, which this
// test does not set itself.
TEST_F(AppTimeTest, BeforeAnyResponseTheClockIsTheDeviceClock) {
    const struct {
        const char* zone;
        const char* local;
    } zones[] = {
        {"UTC", "2015-07-01 00:00:00 +00:00"},
        {"Asia/Tokyo", "2015-07-01 09:00:00 +09:00"},
        {"America/New_York", "2015-06-30 20:00:00 -04:00"},  // daylight saving time in July
    };
    for (const auto& z : zones) {
        SetDeviceZone(z.zone);
        // In-game time stays at +09:00 whatever zone the device is in, while local time below
        // moves with it. Midnight UTC is therefore 09:00 in game in all three passes.
        EXPECT_EQ(Shown(AppTime::get_InGameTimeNow()), "2015-07-01 09:00:00 +09:00") << z.zone;
        EXPECT_EQ(Shown(AppTime::get_LocalTimeNow()), z.local) << z.zone;
        // Unix time carries no zone: 1435708800 is 2015-07-01 00:00:00 UTC in each pass.
        EXPECT_EQ(AppTime::get_UnixTimeNow(), 1435708800) << z.zone;
    }
}

TEST_F(AppTimeTest, AResponsesTimeReanchorsTheClockWhichThenFollowsTheDeviceClock) {
    for (const char* zone : {"UTC", "Asia/Tokyo", "America/New_York"}) {
        // Drops the anchor set in the previous pass, so that each zone starts from a clock that
        // has seen no response.
        AppTime::ResetForTests();
        SetDeviceZone(zone);
        SetDeviceClock(DateTime(2020, 3, 1, 12, 0, 0, DateTimeKind::Utc));  // a device clock far off
        AppTime::set_ServerTime(AppTime::FromUnixTime(1435734000, true));   // 2015-07-01 07:00:00 UTC
        EXPECT_EQ(AppTime::ToUnixTime(AppTime::get_ServerTime()), 1435734000) << zone;
        // After the anchor only the time elapsed on the device counts, not its date: 07:00:00 UTC
        // plus 90 seconds is 07:01:30 UTC, or 16:01:30 at +09:00, although the device believes it
        // is 2020.
        AdvanceDeviceClock(TimeSpan::FromSeconds(90));
        EXPECT_EQ(Shown(AppTime::get_InGameTimeNow()), "2015-07-01 16:01:30 +09:00") << zone;
    }
    // The flag chooses the offset of the result and not the instant: true gives the device's zone,
    // false gives UTC. The offset belongs to the converted date, so the July time gets -04:00 and
    // the January instant below gets -05:00 with the device zone unchanged.
    SetDeviceZone("America/New_York");
    EXPECT_EQ(Shown(AppTime::FromUnixTime(1435734000, true)), "2015-07-01 03:00:00 -04:00");
    EXPECT_EQ(Shown(AppTime::FromUnixTime(1435734000, false)), "2015-07-01 07:00:00 +00:00");
    EXPECT_EQ(Shown(AppTime::FromUnixTime(1420070400, true)), "2014-12-31 19:00:00 -05:00");  // standard time
}

TEST_F(AppTimeTest, UnixSecondsAreCutTowardZeroAndOutOfRangeTimesAreRefused) {
    // Half seconds on both sides of the epoch tell truncation from rounding down: 0.9 becomes 0,
    // -0.5 becomes 0 and -1.5 becomes -1. Rounding down would give -1 and -2 for the last two.
    EXPECT_EQ(AppTime::ToUnixTime(DateTimeOffset(DateTime(1970, 1, 1, 0, 0, 0, 900), TimeSpan())), 0);
    EXPECT_EQ(AppTime::ToUnixTime(DateTimeOffset(DateTime(1969, 12, 31, 23, 59, 59, 500), TimeSpan())), 0);
    EXPECT_EQ(AppTime::ToUnixTime(DateTimeOffset(DateTime(1969, 12, 31, 23, 59, 58, 500), TimeSpan())), -1);
    // The offset is taken off before counting: 09:00 at +09:00 is midnight UTC, the same
    // 1435708800 as in the tests above.
    EXPECT_EQ(AppTime::ToUnixTime(DateTimeOffset(DateTime(2015, 7, 1, 9, 0, 0), TimeSpan(9, 0, 0))), 1435708800);
    // The first two values lie one second outside the calendar, just after 9999-12-31 23:59:59 and
    // just before 0001-01-01 00:00:00. The 64-bit extremes would overflow if they were scaled to
    // ticks before the range was checked.
    for (int64_t seconds : {int64_t(253402300800), int64_t(-62135596801), INT64_MAX, INT64_MIN}) {
        System::Exception* e = managed::CatchManaged([seconds] { AppTime::FromUnixTime(seconds, false); });
        ASSERT_NE(e, nullptr) << seconds;
        // The class is compared exactly, so a more general or a derived exception would fail here
        // too.
        EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::ArgumentOutOfRangeException>());
    }
}

TEST_F(AppTimeTest, TimeTextsParseInTheDeviceZoneUnlessTheyCarryAnOffset) {
    // The text brings its own offset, so the device zone, still UTC here, plays no part.
    EXPECT_EQ(Shown(AppTime::Parse(S("2015-07-01 15:00:00+09:00"))), "2015-07-01 15:00:00 +09:00");
    EXPECT_EQ(Shown(AppTime::Parse(S("2015-07-01 15:00:00"))), "2015-07-02 00:00:00 +09:00");  // device in UTC
    // With false the result keeps the offset it was read with. Without the flag the same text was
    // moved to +09:00, which turned 15:00 UTC into midnight of the next day.
    EXPECT_EQ(Shown(AppTime::Parse(S("2015-07-01 15:00:00"), false)), "2015-07-01 15:00:00 +00:00");
    SetDeviceZone("Asia/Tokyo");
    // The text of the second check again, now read as Tokyo time: the instant is nine hours
    // earlier and needs no shift to be shown at +09:00.
    EXPECT_EQ(Shown(AppTime::Parse(S("2015-07-01 15:00:00"))), "2015-07-01 15:00:00 +09:00");

    System::Exception* e = managed::CatchManaged([] { AppTime::Parse(S("the first of July")); });
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(managed::GetObjectClass(e), managed::ClassOf<System::FormatException>());

    // Shared by the checks below without being reset, so a failing call has to overwrite what the
    // call before it left there.
    DateTimeOffset parsed;
    EXPECT_TRUE(AppTime::TryParse(S("2015-07-01T06:00:00Z"), parsed));
    EXPECT_EQ(Shown(parsed), "2015-07-01 15:00:00 +09:00");
    for (System::String* bad : {S("not a time"), S(""), static_cast<System::String*>(nullptr)}) {
        EXPECT_FALSE(AppTime::TryParse(bad, parsed));
        // A failed parse hands back the calendar's first instant, not the old value. The form that
        // converts shows it at +09:00, hence 09:00 on the first day; the form with false leaves it
        // at midnight UTC. The two texts differ, so each call is seen to write its result.
        EXPECT_EQ(Shown(parsed), "0001-01-01 09:00:00 +09:00");
        EXPECT_FALSE(AppTime::TryParse(bad, false, parsed));
        EXPECT_EQ(Shown(parsed), "0001-01-01 00:00:00 +00:00");
    }
    // Parses, but nine hours on it is past the calendar's end: no time, and nothing raised.
    EXPECT_FALSE(AppTime::TryParse(S("9999-12-31T23:59:59Z"), parsed));
    // Failing in the shift to +09:00 gives the same value as text that does not parse, so callers
    // have one failure result to handle. With false, as below, no shift is made and the last
    // second of 9999 is accepted.
    EXPECT_EQ(Shown(parsed), "0001-01-01 09:00:00 +09:00");
    EXPECT_TRUE(AppTime::TryParse(S("9999-12-31T23:59:59Z"), false, parsed));
}

TEST_F(AppTimeTest, ComparisonsAreOnTheInstantAndTheLaterBoundComesFirst) {
    AppTime::set_ServerTime(AppTime::FromUnixTime(1435708800, true));  // 2015-07-01 00:00:00 UTC
    const DateTimeOffset now(DateTime(2015, 7, 1, 9, 0, 0), TimeSpan(9, 0, 0));
    // The same instant as now, written with another offset. Comparing wall-clock times instead of
    // instants would put it nine hours earlier and turn the strict check below to true.
    const DateTimeOffset sameInUtc(DateTime(2015, 7, 1, 0, 0, 0), TimeSpan());
    const DateTimeOffset start = now.AddHours(-1), end = now.AddHours(1);
    // The argument is the subject: IsBefore(t) asks whether t lies before the current server time,
    // not whether the current time lies before t.
    EXPECT_TRUE(AppTime::IsBefore(start));
    EXPECT_FALSE(AppTime::IsBefore(sameInUtc));
    EXPECT_TRUE(AppTime::IsAfter(end));
    EXPECT_TRUE(AppTime::IsBeforeEqual(sameInUtc));
    EXPECT_TRUE(AppTime::IsAfterEqual(sameInUtc));
    // The end goes first and the start second. Swapped bounds are not reordered: the clock would
    // have to be past 10:00 and before 08:00 at once, so the answer is false.
    EXPECT_TRUE(AppTime::IsBetween(end, start));
    EXPECT_FALSE(AppTime::IsBetween(start, end));
    // Both bounds belong to the range, as this check and the next one show; one second beyond the
    // start is already outside.
    EXPECT_TRUE(AppTime::IsBetween(now, start));               // now = end
    EXPECT_TRUE(AppTime::IsBetween(end, now));                 // now = start
    EXPECT_FALSE(AppTime::IsBetween(end, now.AddSeconds(1)));  // a second before start
}

TEST_F(AppTimeTest, DurationTextsTakeWholeUnits) {
    // Language 1 takes the second text column of the resource below, so the expected texts are the
    // English ones.
    Vantor::I18n::set_CurrentLanguage(1);
    AddTextResources({{"Default/I18n/time",
                       "ui_minutes\t{minute}分\t{minute} min\n"
                       "ui_hours\t{hour}時間\t{hour} h\n"
                       "ui_days\t{day}日\t{day} d\n"
                       "ui_days_hours\t{day}日{hour}時間\t{day} d {hour} h\n"
                       "ui_earlier\t{time}前\t{time} ago\n"}});
    // Units are cut, not rounded, and smaller ones are dropped: 3599 seconds is 59 whole minutes,
    // and 86399 is 23 hours with its 59 minutes left out. From one day on the hours are added only
    // when there are some: 90000 is 86400 + 3600, so "1 d 1 h", while 604800 is exactly "7 d".
    const struct {
        int32_t seconds;
        const char* text;
    } cases[] = {{0, "0 min"},   {59, "0 min"},      {3599, "59 min"},     {3600, "1 h"},  {86399, "23 h"},
                 {86400, "1 d"}, {90000, "1 d 1 h"}, {172799, "1 d 23 h"}, {604800, "7 d"}};
    for (const auto& c : cases) EXPECT_EQ(U(AppTime::GetTimeString(c.seconds)), c.text) << c.seconds;
    // The finished duration text is put into the {time} place of ui_earlier.
    EXPECT_EQ(U(AppTime::GetBeforeTimeString(90000)), "1 d 1 h ago");
}

// --- Game ------------------------------------------------------------------------------------------

class GameTest : public gametest::GameWorldTest {};

TEST_F(GameTest, InstanceMakesOneGameObjectKeptAcrossLevels) {
    Game* game = Game::get_Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Game::get_Instance(), game);
    EXPECT_EQ(U(game->get_gameObject()->get_name()), "Game");
    // A level load destroys ordinary objects. Checking that the object is alive matters as well as
    // comparing pointers, since a managed reference can outlast the engine object behind it.
    LoadEmptyLevel();
    EXPECT_TRUE(managed::IsAlive(game));
    EXPECT_EQ(Game::get_Instance(), game);
    EXPECT_EQ(U(Vantor::Common::Platform::get_Current()), "ios");
    EXPECT_EQ(U(Vantor::Common::Platform::get_ServerCurrent()), "APPLE");
}

TEST_F(GameTest, RemovingQuestResumeDataKeepsTheRecordsUnlessAskedAndSaves) {
    // The order matters: the check below treats the first three keys as resume data and the last
    // two, from index 3 on, as the records.
    const char* keys[] = {"QuestSceneQuestType", "QuestSceneParam", "QuestSceneUIParam", "QuestRecordSnapshot",
                          "QuestPlayable"};
    for (bool all : {false, true}) {
        // Both passes write the five keys anew, because the pass before has removed some of them.
        for (const char* key : keys) MorvaEngine::PlayerPrefs::SetString(S(key), S("saved"));
        // Puts the keys into the file first. A removal that was not saved would then show up as
        // keys returning when the store is reopened.
        MorvaEngine::PlayerPrefs::Save();
        Game::RemoveQuestResumeData(all);
        // Saved: the store reopened from its file (unsaved changes dropped) shows the same.
        ios::SetStandardUserDefaultsPath(Folder() + "/UserDefaults.prefs");
        for (int i = 0; i < 5; ++i) EXPECT_EQ(MorvaEngine::PlayerPrefs::HasKey(S(keys[i])), !all && i >= 3) << keys[i];
    }
}

TEST_F(GameTest, LeagueNotificationTimesFollowTheDeviceClockAndZone) {
    // Wednesday 2015-07-01 10:00 in Tokyo.
    SetDeviceZone("Asia/Tokyo");
    SetDeviceClock(DateTime(2015, 7, 1, 1, 0, 0, DateTimeKind::Utc));
    // Days count from Sunday as 0, so 3 is Wednesday. A day earlier in the week rolls over to the
    // next one: Tuesday, 2, is six days ahead on the 7th.
    EXPECT_EQ(Game::GetNotifyDay(3), DateTime(2015, 7, 1));  // today counts
    EXPECT_EQ(Game::GetNotifyDay(4), DateTime(2015, 7, 2));
    EXPECT_EQ(Game::GetNotifyDay(2), DateTime(2015, 7, 7));
    // The second number is the hour of the day. A start passes its buffer as it is, while an end
    // counts back from midnight, so a buffer of 1 means 24 - 1 = 23:00.
    const struct {
        int32_t day;
        int32_t hour;
        const char* text;
    } cases[] = {
        {3, 12, "2015/07/01 12:00"},                                   // start, buffer 12: today
        {3, 9, "2015/07/08 09:00"},                                    // start, buffer 9: passed today, a week later
        {3, 24 - 1, "2015/07/01 23:00"},                               // end, buffer 1
        {0, 10, "2015/07/05 10:00"},     {3, 10, "2015/07/01 10:00"},  // exactly now has not passed
    };
    for (const auto& c : cases) EXPECT_EQ(U(Game::NotifyTimeText(c.day, c.hour)), c.text) << c.day << " " << c.hour;
    // The instant is unchanged, but the local date is now 30 June. Wednesday is therefore
    // tomorrow, and the text is in New York time.
    SetDeviceZone("America/New_York");  // Tuesday 21:00 there
    EXPECT_EQ(U(Game::NotifyTimeText(3, 12)), "2015/07/01 12:00");
}

TEST_F(GameTest, LeagueNotificationsNeedBothSwitchesAndTheirMasterRows) {
    AddTextResources({{"Default/I18n/push",
                       "push_league_start_title\t開始\tLeague\npush_league_start_msg\t開始\tstart\n"
                       "push_league_end_title\t終了\tLeague\npush_league_end_msg\t終了\tend\n"}});
    Game* game = Game::get_Instance();
    Game::get_VantorClientObject()->Initialize();
    // The database in a home of the test's own: suites running beside this one never see it.
    ios::RecordingAppEnvironment environment;
    environment.SetHomeDirectory(Folder());
    ios::SetAppEnvironment(&environment);
    // Platform values are cached, so they are reset after the environment is swapped, both here
    // and at the end. The path asked for next then comes from the new home directory.
    Pinwale::IosPlatform::ResetCachedValues();
    const std::string files = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(files);
    const std::string database = files + "/_master.db";
    // With the database on the device its dictionary gives the texts.
    SampleData::MasterTable dictionary{"m_dictionary", {}, {}};
    for (const char* column : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en",
                               "builtin_tsv", "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja",
                               "memo_max_characters_en", "memo_max_rows_en"})
        dictionary.columns.push_back({column, "TEXT"});
    for (const auto& [key, text] :
         std::vector<std::pair<const char*, const char*>>{{"push_league_start_title", "League"},
                                                          {"push_league_start_msg", "start"},
                                                          {"push_league_end_title", "League"},
                                                          {"push_league_end_msg", "end"}}) {
        // Twelve cells to match the twelve columns, null unless set. The text goes into both
        // content_ja and content_en, so the result does not depend on the language.
        std::vector<std::optional<std::string>> row(12);
        row[0] = key;
        row[2] = text;
        row[4] = text;
        dictionary.rows.push_back(row);
    }
    // Wednesday 2015-07-01 00:00 UTC; each case's rows as the master database, then both notifications asked.
    struct Case {
        const char* name;
        bool allSwitch, startSwitch, endSwitch;
        std::vector<std::pair<const char*, const char*>> rows;  // none: no database on the device
        std::vector<std::string> scheduled;                     // "message at local time"
    };
    const std::vector<std::pair<const char*, const char*>> rows = {{"team_battle.league_start_notify_dayofweek", "3"},
                                                                   {"team_battle.league_start_notify_buffer", "12"},
                                                                   {"team_battle.league_end_notify_dayofweek", "3"},
                                                                   {"team_battle.league_end_notify_buffer", "1"}};
    // The second entry of rows is the start buffer; leaving it out stops the start notification
    // and not the end one. Values that do not read as numbers stop both, and nothing is raised.
    const Case cases[] = {
        {"both on", true, true, true, rows, {"start at 2015-07-01 12:00", "end at 2015-07-01 23:00"}},
        {"own switch off", true, false, true, rows, {"end at 2015-07-01 23:00"}},
        {"all off", false, true, true, rows, {}},
        {"no database", true, true, true, {}, {}},
        {"a row missing", true, true, true, {rows[0], rows[2], rows[3]}, {"end at 2015-07-01 23:00"}},
        {"not numbers",
         true,
         true,
         true,
         {rows[0],
          {"team_battle.league_start_notify_buffer", "noon"},
          rows[2],
          {"team_battle.league_end_notify_buffer", ""}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the database of the previous case. The case without rows writes none, so it
        // really runs with no file.
        std::remove(database.c_str());
        if (!c.rows.empty()) {
            SampleData::MasterTable table{
                "m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, {}};
            for (const auto& [id, value] : c.rows) table.rows.push_back({id, value, std::nullopt});
            std::vector<uint8_t> bytes;
            std::string error;
            ASSERT_TRUE(SampleData::BuildMasterDatabase({table, dictionary}, bytes, error)) << error;
            // The stream is a temporary that closes at the end of the statement, so the file is
            // complete before anything below can open it.
            std::ofstream(database, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        // Both the loaded records and the remembered answer to whether the file exists would
        // otherwise carry over from the previous case.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        MorvaEngine::PlayerPrefs::SetInt(S("option_push_all"), c.allSwitch ? 1 : 0);
        MorvaEngine::PlayerPrefs::SetInt(S("option_push_event_start"), c.startSwitch ? 1 : 0);
        MorvaEngine::PlayerPrefs::SetInt(S("option_push_event_end"), c.endSwitch ? 1 : 0);
        ios::CancelAllLocalNotifications();
        game->SetEventStartNotification();
        game->SetEventEndNotification();
        std::vector<std::string> scheduled;
        for (const ios::LocalNotification& n : ios::ScheduledLocalNotifications())
            scheduled.push_back(n.alertBody + " at " + ios::FormatLocalTime(n.fireDate, n.timeZone));
        // The list is compared in order, so the start notification has to come before the end one.
        EXPECT_EQ(scheduled, c.scheduled);
    }
    std::remove(database.c_str());
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    ios::CancelAllLocalNotifications();
    // The environment is a local object, so it has to be taken out again before it goes out of
    // scope.
    ios::SetAppEnvironment(nullptr);
    Pinwale::IosPlatform::ResetCachedValues();
}

TEST_F(GameTest, NotifySetsAWeeklyNotificationThroughThePluginBridgeOnTheGameObject) {
    AddTextResources({{"Default/I18n/push",
                       "push_league_start_title\t開始\tLeague\npush_league_start_msg\t開始です\tThe league starts\n"}});
    Game* game = Game::get_Instance();
    Vantor::Common::Plugin::VantorClientObject* client = Game::get_VantorClientObject();
    EXPECT_EQ(Game::get_VantorClientObject(), client);
    // The plugin bridge is a component on the Game's own object, so it shares that object's life
    // across levels.
    EXPECT_EQ(client->get_gameObject(), game->get_gameObject());
    client->Initialize();
    ios::CancelAllLocalNotifications();
    // Wednesday 2015-07-01 00:00 UTC: today at 12:00, then weekly.
    game->Notify(Game::LeagueStartNotificationId, 3, 12, S("push_league_start_title"), S("push_league_start_msg"));
    const std::vector<ios::LocalNotification> scheduled = ios::ScheduledLocalNotifications();
    // Stops the test here if the count is wrong, since the checks below index the first entry.
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(ios::FormatLocalTime(scheduled[0].fireDate, scheduled[0].timeZone), "2015-07-01 12:00");
    EXPECT_EQ(scheduled[0].repeatInterval, ios::kCalendarUnitWeek);
    EXPECT_EQ(scheduled[0].alertBody, "The league starts");
    ios::CancelAllLocalNotifications();
}

TEST_F(GameTest, QuittingDeletesTheDecryptedDatabaseOnly) {
    auto* go = managed::New<MorvaEngine::GameObject>(S("Cleaner"));
    go->AddComponent<Vantor::Common::RemoveDecryptedSqliteManager>();
    LoadEmptyLevel();
    EXPECT_TRUE(managed::IsAlive(go));  // kept across levels
    // The quit message is sent by name, which runs the handler without ending the process. This
    // first time there is no database to delete, and that must pass quietly.
    go->SendMessage(S("OnApplicationQuit"), nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);  // none yet
    // The files in a home of the test's own: suites running beside this one never see them.
    ios::RecordingAppEnvironment environment;
    environment.SetHomeDirectory(Folder());
    ios::SetAppEnvironment(&environment);
    Pinwale::IosPlatform::ResetCachedValues();
    const std::string files = U(Pinwale::Platform::GetPersistentDirectoryPath(S("")));
    std::filesystem::create_directories(files);
    // Two files whose names differ by the leading underscore. The handler must remove the first
    // and leave the second.
    for (const char* name : {"/_master.db", "/master.db"}) std::ofstream(files + name) << "db";
    go->SendMessage(S("OnApplicationQuit"), nullptr, MorvaEngine::SendMessageOptions::DontRequireReceiver);
    EXPECT_FALSE(std::filesystem::exists(files + "/_master.db"));
    EXPECT_TRUE(std::filesystem::exists(files + "/master.db"));
    ios::SetAppEnvironment(nullptr);
    Pinwale::IosPlatform::ResetCachedValues();
}

}  // namespace
}  // namespace commontest
