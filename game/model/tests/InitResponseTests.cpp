// The start-up answer: every key in order, the option flags read as numbers, the teams given their
// positions, each missing required object refused, and the record built on a pool worker with the team
// effects computed on the main thread afterwards.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "game/masterdata/records/MTeamEffect.h"
#include "game/model/CharacterModel.h"
#include "game/model/DataLinkModel.h"
#include "game/model/InitResponse.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/PlayerSettingModels.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/threading/Threading.h"

namespace initresponsetest {
namespace {
using gametest::U;
using masterdatatest::Thrown;
using modeltest::Reader;
using namespace Vantor::Model;

// The required objects and a team of the sample trio; extra members go before the closing brace.
std::string Answer(const std::string& extra = "", const char* leave = "") {
    // The text is joined by hand: extra is pasted in raw just before the closing brace, so it has
    // to bring its own leading comma, and leave names one key to drop by exact match. The default
    // empty leave matches no key, so Answer() holds all seven.
    std::string json = "{";
    auto add = [&](const char* key, const std::string& value) {
        if (std::string(leave) == key) return;
        // The comma depends on what is already written, not on which key this is: json has size 1
        // while it holds only the opening brace. Leaving out "player" therefore still gives valid
        // text that starts with "teams".
        json += (json.size() > 1 ? "," : "") + std::string("\"") + key + "\":" + value;
    };
    add("player", R"({"id":7,"name":"Mira"})");
    // The three teams differ on purpose: the first has three characters with master ids, the
    // second one character without, the third no "characters" key. The tests below index into this
    // order.
    add("teams", R"([{"id":1,"is_main":1,"characters":[{"id":1,"m_character_id":101},{"id":2,"m_character_id":102},)"
                 R"({"id":3,"m_character_id":103}]},{"id":2,"characters":[{"id":4}]},{"id":3}])");
    add("characters", R"([{"id":1},{"id":2}])");
    add("items", R"([{"m_item_id":1,"amount":5},{"m_item_id":101,"amount":2}])");
    add("data_link", R"({"gpgs_id":"g-1"})");
    add("warning", R"({"show_popup":true,"message":"hello"})");
    add("using_exp_up_item", R"({"expired_at":"2015-07-01T12:00:00+09:00","using_now":true})");
    return json + extra + "}";
}

class InitResponseTest : public modeltest::ModelWorldTest {
  protected:
    void SetUp() override {
        ModelWorldTest::SetUp();
        WriteMasterDatabase({modeltest::SampleTable("m_character"), modeltest::SampleTable("m_team_effect")});
    }
};

TEST_F(InitResponseTest, EveryKeyIsReadInOrder) {
    InitResponse* r = InitResponse::CreateFromJson(Reader(Answer(R"(,"landing_news_id":12,"invite_status":true)")));
    EXPECT_EQ(r->get_Player()->get_Id(), 7);
    ASSERT_EQ(r->get_Teams()->Count(), 3);
    // Positions count from zero while the ids start at one, so team id 1 is expected at index 0
    // and team id 2 at index 1. The loop stops before the third team, which has no character to
    // carry a position.
    for (int32_t t = 0; t < 2; ++t) {
        EXPECT_EQ((*(*r->get_Teams())[t]->get_Characters())[0]->get_TeamIndex(), t);
    }
    EXPECT_EQ((*r->get_Teams())[2]->get_Characters()->Count(), 0);
    EXPECT_EQ(r->get_Characters()->Count(), 2);
    ASSERT_EQ(r->get_Items()->Count(), 2);
    EXPECT_EQ((*r->get_Items())[1]->get_MItemId(), 101);
    EXPECT_EQ(U(r->get_DataLink()->get_GpgsId()), "g-1");
    EXPECT_TRUE(r->get_PlayerWarning()->get_ShowPopup());
    EXPECT_TRUE(r->get_UsingExpUpItem()->get_IsEnabled());
    EXPECT_EQ(r->get_LandingNewsId(), 12);
    EXPECT_TRUE(r->get_InviteStatus());
    // Read on the main thread: the teams' effects are there.
    ASSERT_NE((*r->get_Teams())[0]->get_TeamEffects(), nullptr);
    EXPECT_EQ((*r->get_Teams())[0]->get_TeamEffects()->Count(), 1);

    InitResponse* bare = InitResponse::CreateFromJson(Reader(Answer()));
    EXPECT_EQ(bare->get_LandingNewsId(), 0);
    EXPECT_FALSE(bare->get_InviteStatus());
    EXPECT_FALSE(bare->get_MessageSpeed());
}

TEST_F(InitResponseTest, OptionFlagsAreNumbers) {
    struct Case {
        const char* extra;
        bool noticeDisplay, messageSpeed, exCutInSkip, screenZoom;
    };
    // Two rules are told apart here. The message speed holds for 2 and not for 0, while the other
    // flags need the value one: "1" as text passes, 2 does not, and neither does a JSON true.
    const Case cases[] = {
        {R"(,"message_speed":2)", false, true, false, false},
        {R"(,"message_speed":0,"is_ex_cut_in_skip":true)", false, false, false, false},
        {R"(,"is_activity_notification_enabled":"1","is_heavy_atk_zoom":1)", true, false, false, true},
        {R"(,"is_ex_cut_in_skip":1,"is_activity_notification_enabled":2)", false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        InitResponse* r = InitResponse::CreateFromJson(Reader(Answer(c.extra)));
        EXPECT_EQ(r->get_NoticeDisplay(), c.noticeDisplay);
        EXPECT_EQ(r->get_MessageSpeed(), c.messageSpeed);
        EXPECT_EQ(r->get_ExCutInSkip(), c.exCutInSkip);
        EXPECT_EQ(r->get_ScreenZoom(), c.screenZoom);
    }
    // The two flags the table leaves out; 1.0 counts as one just as 1 does.
    InitResponse* r = InitResponse::CreateFromJson(
        Reader(Answer(R"(,"is_control_position_reverse":1,"is_clear_character_theater":1.0)")));
    EXPECT_TRUE(r->get_UseOfHand());
    EXPECT_TRUE(r->get_HideStoryCleared());
}

TEST_F(InitResponseTest, AMissingRequiredObjectOrABrokenListRefusesTheAnswer) {
    for (const char* key : {"player", "data_link", "warning", "using_exp_up_item"}) {
        SCOPED_TRACE(key);
        EXPECT_NE(Thrown([&] { InitResponse::CreateFromJson(Reader(Answer("", key))); }).find("FormatException"),
                  std::string::npos);
    }
    // A list key holding null instead of being absent.
    const std::string nullTeams = Answer("", "teams");
    // The closing brace is cut off so that "teams":null can be appended. The key was left out of
    // the text first, which keeps it from appearing twice.
    EXPECT_NE(Thrown([&] {
                  InitResponse::CreateFromJson(Reader(nullTeams.substr(0, nullTeams.size() - 1) + R"(,"teams":null})"));
              }).find("FormatException"),
              std::string::npos);
    // Absent lists are empty.
    InitResponse* r = InitResponse::CreateFromJson(Reader(Answer("", "items")));
    EXPECT_EQ(r->get_Items()->Count(), 0);
}

TEST_F(InitResponseTest, BuiltOnAPoolWorkerThenGivenItsTeamEffectsOnTheMainThread) {
    // The record and the exception are made on the worker and read here after collections have
    // run, so static roots hold them. Being function statics they outlive a run of the test, hence
    // the reset before the worker is queued.
    static managed::StaticRoot<InitResponse> s_built{managed::StaticImage::Other};
    static managed::StaticRoot<System::Exception> s_failed{managed::StaticImage::Other};
    s_built = nullptr;
    s_failed = nullptr;
    std::atomic<bool> done{false};
    System::String* text = System::String::New(Answer());
    System::Threading::ThreadPool::QueueUserWorkItem(
        managed::NewDelegate<System::Threading::WaitCallback>([&done, text](System::Object*) {
            // A managed exception is caught on the worker and kept as an object, so the main
            // thread can report it as a test failure.
            System::Exception* error = managed::CatchManaged([&] {
                // Twenty builds give the collections below more chances to fall in the middle of
                // one; only the last record is kept.
                for (int i = 0; i < 20; ++i) {
                    InitResponse* r = InitResponse::CreateFromJson(Reader(managed::ToUTF8(text)), true);
                    if (i == 19) s_built = r;
                }
            });
            s_failed = error;
            // This store comes last. Its release order pairs with the acquire load in the waiting
            // loop, so once done reads true both roots are seen as written.
            done.store(true, std::memory_order_release);
        }));
    // The wait is bounded at 2000 passes of at least a millisecond each, so a worker that never
    // finishes ends in a failed assertion instead of a hang.
    for (int i = 0; i < 2000 && !done.load(std::memory_order_acquire); ++i) {
        managed::Collect();  // collections while the worker builds
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(done.load());
    // The streamed text is evaluated only when the assertion fails, so ToString is not reached
    // with a null exception.
    ASSERT_EQ(s_failed.Get(), nullptr) << U(s_failed.Get()->ToString());
    InitResponse* r = s_built.Get();
    ASSERT_NE(r, nullptr);
    managed::Collect();
    // Off the main thread no team effect was computed; the main thread does it team by team.
    for (int32_t t = 0; t < r->get_Teams()->Count(); ++t) {
        TeamModel* team = (*r->get_Teams())[t];
        // The null check has to come before UpdateTeamEffects, which fills in the effects.
        EXPECT_EQ(team->get_TeamEffects(), nullptr);
        team->UpdateTeamEffects();
    }
    // The same single effect as for the answer built on the main thread in the first test.
    ASSERT_EQ((*r->get_Teams())[0]->get_TeamEffects()->Count(), 1);
    EXPECT_EQ((*(*r->get_Teams())[0]->get_TeamEffects())[0]->get_Id(), 1);
    EXPECT_EQ(r->get_Characters()->Count(), 2);
    // Lets go of the record, which the static root would otherwise keep past the end of the test.
    s_built = nullptr;
}

}  // namespace
}  // namespace initresponsetest
