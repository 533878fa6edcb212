// The shop's theater check on a device clock the test sets: the daily reset (none before today's reset time,
// none exactly at it, one a second later, once a day; a damaged stored moment counts as none with one error
// line), counts grown when a theater is queued up to its repeat count, nothing from another screen than My Page,
// and the end action at once when nothing is left to play.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "game/common/AppTime.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MShopTheater.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/shop/ShopViews.h"
#include "game/menus/shop/tests/ShopTestWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/object/GameObject.h"

namespace shop_theater_tests {
namespace {
using gametest::S;
using gametest::U;
using managed::corlib::DateTime;
using managed::corlib::DateTimeKind;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Menus::Shop::ShopView;
using Vantor::Model::Orvels::MShopTheater;

rewardstest::Values Theater(int id, int repeat) {
    return {{"id", std::to_string(id)},
            {"character_theater_id", std::to_string(9000 + id)},
            {"start_date", "2020-01-01 00:00:00"},
            {"end_date", "2099-12-31 23:59:59"},
            {"repeat_count", std::to_string(repeat)},
            {"reset_time", "04:00:00"},
            {"limited_start_time", "2020-01-01 00:00:00"},
            {"limited_end_time", "2020-01-01 23:59:59"}};
}

class ShopTheaterTest : public shoptest::ShopWorldTest {
  protected:
    void SetUp() override {
        ShopWorldTest::SetUp();
        SetDeviceZone("UTC");
        At(2026, 6, 1, 3, 0, 0);
        WriteMaster(shoptest::ShopMaster({}, {{"m_shop_theater", {Theater(1, 2), Theater(2, 1)}}}));
        TakeLoggerLines();
    }
    void At(int y, int mo, int d, int h, int mi, int s) {
        Vantor::Common::AppTime::ResetForTests();
        SetDeviceClock(DateTime(y, mo, d, h, mi, s, DateTimeKind::Utc));
    }
    MShopTheater* Row(int id) { return MShopTheater::LoadFromPK(id); }
    int Count(int id) { return PlayerPrefsManager::GetInt(S(("shop_theater_count" + std::to_string(id)).c_str()), 0); }
    std::string Stored(int id) {
        return U(PlayerPrefsManager::GetString(S(("shop_theater_reset_time" + std::to_string(id)).c_str()),
                                               System::String::Empty()));
    }
    void SetCount(int id, int count) {
        PlayerPrefsManager::SetInt(S(("shop_theater_count" + std::to_string(id)).c_str()), count);
    }
    // One entry into the shop; true when the end action ran. The bare theater player the view holds cannot play,
    // so a queued play ends in its exception after the counts are kept.
    bool Enter(Scenes from, bool* played = nullptr) {
        SceneManager::get_Instance()->set_PreviousScene(from);
        GameObject* root = rewardstest::Child(nullptr, "Shop");
        auto* view = root->AddComponent<ShopView>();
        view->theater = rewardstest::Part<Vantor::Menus::CharacterTheater::CharacterTheaterController>(root, "Theater");
        bool ended = false;
        System::Exception* e = managed::CatchManaged(
            [&] { view->TheaterStartCheck(managed::NewDelegate<System::Action>([&ended] { ended = true; })); });
        if (played != nullptr) *played = e != nullptr;
        MorvaEngine::Object::DestroyImmediate(root);
        return ended;
    }
    using GameObject = MorvaEngine::GameObject;
};

TEST_F(ShopTheaterTest, TheDailyResetComesOnceAfterTheResetTimeOfDay) {
    SetCount(1, 2);
    struct Step {
        const char* name;
        int day, hour, minute, second;
        bool reset;
    };
    const Step steps[] = {
        {"before today's reset time, never reset", 1, 3, 0, 0, false},
        {"exactly at the reset moment", 1, 4, 0, 0, false},
        {"a second later", 1, 4, 0, 1, true},
        {"later the same day", 1, 23, 0, 0, false},
        {"the next day before its reset", 2, 3, 59, 59, false},
        {"the next day after its reset", 2, 4, 30, 0, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        At(2026, 6, step.day, step.hour, step.minute, step.second);
        const std::string before = Stored(1);
        SetCount(1, 2);
        ShopView::TheaterCountCheck(Row(1));
        EXPECT_EQ(Count(1), step.reset ? 0 : 2);
        if (!step.reset) {
            EXPECT_EQ(Stored(1), before);
            continue;
        }
        managed::corlib::DateTimeOffset stored;
        ASSERT_TRUE(Vantor::Common::AppTime::TryParse(S(Stored(1).c_str()), stored)) << Stored(1);
        EXPECT_EQ(stored, Vantor::Common::AppTime::get_LocalTimeNow());
    }
    EXPECT_EQ(U(ShopView::GetTodayResetTime(Row(1))), "2026/06/02 04:00:00");
}

TEST_F(ShopTheaterTest, ADamagedStoredMomentCountsAsNone) {
    PlayerPrefsManager::SetString(S("shop_theater_reset_time1"), S("not a moment"));
    SetCount(1, 2);
    At(2026, 6, 1, 5, 0, 0);
    ShopView::TheaterCountCheck(Row(1));
    EXPECT_EQ(Count(1), 0);
    EXPECT_NE(Stored(1), "not a moment");
    bool said = false;
    for (const std::string& line : TakeEngineLog()) said = said || line.find("reset moment") != std::string::npos;
    EXPECT_TRUE(said);
}

TEST_F(ShopTheaterTest, AResetTimeWithNoTimeOfDayResetsAtMidnight) {
    struct Case {
        const char* resetTime;
        const char* today;
        bool named;  // said once as out of range
    };
    // A negative span or one past the last date once threw out of the shop's entry from My Page.
    const Case cases[] = {
        {"04:00:00", "2026/06/01 04:00:00", false},         {"x", "2026/06/01 00:00:00", false},
        {"-01:00:00", "2026/06/01 00:00:00", true},         {"4", "2026/06/01 00:00:00", false},
        {"10675199.02:48:05", "2026/06/01 00:00:00", true}, {"1.06:30:00", "2026/06/01 06:30:00", false},
    };
    int id = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resetTime);
        rewardstest::Values row = Theater(++id, 1);
        for (auto& [name, value] : row)
            if (std::string_view(name) == "reset_time") value = c.resetTime;
        WriteMaster(shoptest::ShopMaster({}, {{"m_shop_theater", {row}}}));
        System::Exception* e = managed::CatchManaged([&] {
            EXPECT_EQ(U(ShopView::GetTodayResetTime(Row(id))), c.today);
            ShopView::TheaterCountCheck(Row(id));
            ShopView::GetTodayResetTime(Row(id));
        });
        EXPECT_EQ(e, nullptr) << (e ? managed::ToUTF8(e->ToString()) : "");
        int said = 0;
        for (const std::string& line : TakeEngineLog())
            said += line.find("reset time out of range") != std::string::npos;
        EXPECT_EQ(said, c.named ? 1 : 0);
    }
}

TEST_F(ShopTheaterTest, EntriesFromMyPageQueueUpToTheRepeatCountAndOtherScreensNothing) {
    // The daily window is read at the game's +9 hours: a device there sees it as the master says. 14:00 there.
    SetDeviceZone("Asia/Tokyo");
    At(2026, 6, 1, 5, 0, 0);
    // From another screen: the end at once, nothing counted or stored.
    EXPECT_TRUE(Enter(Scenes::QuestStageSelect));
    EXPECT_EQ(Count(1), 0);
    EXPECT_EQ(Stored(1), "");
    // From My Page: both theaters queued on the first entry, the one of two plays again on the second.
    bool played = false;
    Enter(Scenes::MyPage, &played);
    EXPECT_TRUE(played);
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(2), 1);
    Enter(Scenes::MyPage, &played);
    EXPECT_TRUE(played);
    EXPECT_EQ(Count(1), 2);
    EXPECT_EQ(Count(2), 1);
    // Nothing left today: no play, the end at once.
    EXPECT_TRUE(Enter(Scenes::MyPage, &played));
    EXPECT_FALSE(played);
    EXPECT_EQ(Count(1), 2);
    // After the next day's reset (04:00 there, 19:00 UTC) both play again.
    At(2026, 6, 1, 19, 0, 1);
    Enter(Scenes::MyPage, &played);
    EXPECT_TRUE(played);
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(2), 1);
}

}  // namespace
}  // namespace shop_theater_tests
