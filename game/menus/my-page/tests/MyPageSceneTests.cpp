// The home page against the loopback game server: the badge answer copied into the player and the view
// model, the entry notification sequence (news due or not, closed or moved away, the day's bonus request
// failing, answered, or already made today; the taps blocked until the end), and the scene's own rules:
// stand positions by aspect, badge sizes and texts, the countdown's texts and its switch-off, the quest
// and event buttons, and the six clouds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "game/api/JsonReader.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/AppTime.h"
#include "game/common/ButtonController.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/WebViewPopup.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/my-page/MyPageCommand.h"
#include "game/menus/my-page/MyPageScene.h"
#include "game/menus/my-page/MyPageWidgets.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/ManagedLeaks.h"
#include "ui-toolkit/core/input/UIEventListener.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace mypagetest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::PlayerPrefs;
using MorvaEngine::Vector3;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
using Vantor::Common::User;
using Vantor::Menus::MyPage::MyPageCommand;
using Vantor::Menus::MyPage::MyPageScene;
using Vantor::Menus::MyPage::MyPageViewModel;
using Vantor::Menus::MyPage::NotificationState;
using State = NotificationState::State;
using AspectRatio = Vantor::Common::CameraInfo::AspectRatio;

// Goes through the JSON reader, as a server answer does, so a test writes just the fields it
// depends on.
Vantor::Model::PlayerModel* Player(const char* json) {
    return Vantor::Model::PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(S(json)));
}

// Fixture for the tests that need a scene. The player, the characters, the running buff, the news
// id and the web view popup are global state rather than part of a scene, so TearDown puts them
// back and a test may set them freely.
class MyPageTest : public apitest::ApiWorldTest {
  protected:
    // One template object is served under three cloud paths, so a load from any of them finds
    // something to instantiate. The base is set up first because the fixture builds on its world.
    void SetUp() override {
        apitest::ApiWorldTest::SetUp();
        // Kept in a member handle and not in a local, because the template has to stay alive after
        // SetUp returns and through a collection that a test forces.
        cloud_.Reset(managed::New<GameObject>(S("CloudTemplate")));
        for (const char* path : {"Default/Prefabs/Menus/MyPage/Cloud_01", "Default/Prefabs/Menus/MyPage/Cloud_02",
                                 "Default/Prefabs/Menus/MyPage/Cloud_03"})
            ServeResource(path, cloud_.Get());
    }
    // Undoes the setup in reverse: the global user state and the popup go first, then the handle,
    // and the base world last, while the calls above it still have a world to work in.
    void TearDown() override {
        User::set_Player(nullptr);
        User::set_Characters(nullptr);
        User::set_UsingExpUpItem(nullptr);
        User::set_LandingNewsId(0);
        // The popup outlives a page and holds the callbacks a sequence gave it; without the reset
        // the next test could read an old address or call into an old sequence.
        Vantor::Common::WebViewPopup::ResetForTests();
        cloud_.Reset(nullptr);
        apitest::ApiWorldTest::TearDown();
    }
    // Returns the new child and not the parent, so that a call can be chained into AddComponent or
    // assigned straight to a scene field.
    GameObject* Child(GameObject* parent, const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        go->get_transform()->set_parent(parent->get_transform());
        return go;
    }
    // A scene with the parts the tests read; its Awake has run (view model, command, sequence, clouds), its
    // start has not.
    MyPageScene* Scene() {
        auto* root = managed::New<GameObject>(S("Controller"));
        // The root is inactive while it is put together. Awake runs when the object is activated,
        // so the container, the panel and the labels can be assigned first; on an active root
        // Awake would run inside AddComponent and find them empty.
        root->SetActive(false);
        auto* scene = root->AddComponent<MyPageScene>();
        // Awake only: the tests drive the tasks' parts and the sequence themselves.
        scene->set_enabled(false);
        scene->cloudsContainer = Child(root, "Clouds")->get_transform();
        scene->protecter = Child(root, "Protecter")->AddComponent<UIPanel>();
        scene->RemainingTime = Child(root, "RemainingTime");
        scene->RemainingTimeValue = Child(scene->RemainingTime.Get(), "Value")->AddComponent<UILabel>();
        // Activation triggers Awake even though the component is disabled, while its start waits
        // for the component to be enabled. A test that wants the start too calls set_enabled(true)
        // on the result.
        root->SetActive(true);
        return scene;
    }
    // A badge as the scene data has it: a sprite with a child label "Count".
    GameObject* Badge() {
        auto* badge = managed::New<GameObject>(S("Badge"));
        badge->AddComponent<UISprite>();
        Child(badge, "Count")->AddComponent<UILabel>();
        // A place away from the origin, so that a badge that is moved or reset while it is resized
        // shows up in the comparison.
        badge->get_transform()->set_localPosition(Vector3{100.0f, 50.0f, 0.0f});
        return badge;
    }
    // Reads the object's own flag and not that of its parents, so a label under a hidden badge
    // counts as hidden only if it was switched off itself.
    static bool Active(GameObject* go) { return go->get_activeSelf(); }
    // Taps are blocked while the object of the protecter panel is active; the panel covers the
    // page, and lifting the block means deactivating that object.
    static bool Blocked(MyPageScene* scene) { return scene->protecter->get_gameObject()->get_activeSelf(); }
    // Frames of the sequence until it parks or ends (at most `frames`).
    void Run(NotificationState* state, int frames = 10) {
        // There is no early exit: a parked sequence is simply stepped again. That is what lets a
        // test show that further frames do not move it on.
        for (int i = 0; i < frames; ++i) {
            state->UpdateProcess();
            FrameAfterPause();
        }
    }
    // Frames of the sequence until it has released the taps.
    void RunToEnd(NotificationState* state) {
        // The flag is read right after the step in the same pass, so the loop stops on the very
        // step that releases the taps, before anything can take the flag back.
        Pump([&] {
            state->UpdateProcess();
            return state->get_IsCharaTap();
        });
    }

    managed::Handle<GameObject> cloud_;
};

// The first stand is in front at x 0, the other two lie symmetrically left and right of it.
// 0.8660254 is the sine of 120 degrees, a third of a turn to each side. The aspect changes just
// the half axis along x; the depths -0.7 and -1.9 are the same in each row.
TEST(MyPageLayout, StandPositionsLieOnTheEllipseOfTheAspect) {
    const struct {
        AspectRatio aspect;
        float a;
    } cases[] = {{AspectRatio::Aspect_16_9, 1.6f},
                 {AspectRatio::Aspect_3_2, 1.4f},
                 {AspectRatio::Aspect_4_3, 1.2f},
                 {AspectRatio::None, 1.6f}};
    // The None row has the same half axis as 16:9, which pins the fallback for a screen whose
    // aspect was not recognised.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.aspect));
        Vector3 p[3];
        MyPageScene::StandPositions(c.aspect, p);
        EXPECT_NEAR(p[0].x, 0.0f, 1e-5f);
        EXPECT_NEAR(p[0].y, -0.1f, 1e-5f);
        EXPECT_NEAR(p[0].z, -0.7f, 1e-5f);
        EXPECT_NEAR(p[1].x, -0.8660254f * c.a, 1e-4f);
        EXPECT_NEAR(p[2].x, 0.8660254f * c.a, 1e-4f);
        EXPECT_NEAR(p[1].z, -1.9f, 1e-5f);
        EXPECT_NEAR(p[2].z, -1.9f, 1e-5f);
    }
    Vector3 p[3];
    MyPageScene::StandPositions(AspectRatio::Aspect_4_3, p);
    // A plain number beside the formula used above: 0.8660254 * 1.2 = 1.0392, with the minus sign
    // of the left stand.
    EXPECT_NEAR(p[1].x, -1.039f, 1e-3f);
}

// Days are folded into the hours: one day and two hours give 24 + 2 = 26. Once there is an hour,
// the minutes have two digits (1:00:00); without one the hour part is left out and the minutes are
// not padded (0:07). Seconds have two digits in both forms.
TEST(MyPageLayout, CountdownCountsDaysAsHoursAndDropsZeroHours) {
    using managed::corlib::TimeSpan;
    const struct {
        int64_t ticks;
        const char* text;
    } cases[] = {
        {TimeSpan::TicksPerDay + 2 * TimeSpan::TicksPerHour + 3 * TimeSpan::TicksPerMinute +
             4 * TimeSpan::TicksPerSecond,
         "26:03:04"},
        {59 * TimeSpan::TicksPerMinute + 5 * TimeSpan::TicksPerSecond, "59:05"},
        {TimeSpan::TicksPerHour, "1:00:00"},
        {TimeSpan::TicksPerDay, "24:00:00"},
        {7 * TimeSpan::TicksPerSecond, "0:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyPageScene::FormatRemainingTime(c.ticks), c.text);
}

// A count of zero or less hides the badge and its label. One digit gives a width of 40, two digits
// 48, and the text stops at 99, so 120 shows "99" at the two-digit width.
TEST_F(MyPageTest, BadgesHideAtZeroWidenFromTenAndStopAtNinetyNineWithoutMoving) {
    const struct {
        int count;
        bool shown;
        int width;
        const char* text;
    } cases[] = {{0, false, 0, ""},    {9, true, 40, "9"},    {10, true, 48, "10"}, {98, true, 48, "98"},
                 {99, true, 48, "99"}, {120, true, 48, "99"}, {-3, false, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        GameObject* badge = Badge();
        auto* sprite = badge->GetComponent<UISprite>();
        // The label is looked up by its name "Count" before SetBadge runs, so the same object can
        // be examined whether or not it ends up hidden.
        auto* label = badge->get_transform()->Find(S("Count"))->get_gameObject()->GetComponent<UILabel>();
        MyPageScene::SetBadge(badge, c.count);
        EXPECT_EQ(Active(badge), c.shown);
        EXPECT_EQ(Active(label->get_gameObject()), c.shown);
        // Read after SetBadge and compared with the place given by Badge(). It is checked for the
        // hidden rows as well, since hiding must not move the badge either.
        const Vector3 place = badge->get_transform()->get_localPosition();
        EXPECT_EQ(place.x, 100.0f);
        EXPECT_EQ(place.y, 50.0f);
        // The width and text in the rows of hidden badges are fillers; nothing is promised about
        // the size or text of a badge that is not shown.
        if (!c.shown) continue;
        EXPECT_EQ(sprite->get_width(), c.width);
        EXPECT_EQ(sprite->get_height(), 40);
        EXPECT_EQ(U(label->get_text()), c.text);
        // With one digit the label sits at -20, half of the badge width of 40. The place for two
        // digits is not pinned here.
        if (c.count <= 9) {
            EXPECT_EQ(label->get_transform()->get_localPosition().x, -20.0f);
        }
    }
    // A hidden badge shows again with the next count.
    GameObject* badge = Badge();
    // The same badge is used for both calls, because the second one has to undo what the first
    // switched off.
    MyPageScene::SetBadge(badge, 0);
    MyPageScene::SetBadge(badge, 3);
    EXPECT_TRUE(Active(badge));
}

// The answer is followed through both stops, first the player and then the view model the badges
// are bound to. The two mission counts stay separate in the player and are added up for the view
// model: 1 free and 5 for a period give 6.
TEST_F(MyPageTest, BadgeAnswerGoesIntoThePlayerThenTheViewModel) {
    User::set_Player(Player(R"({"id":3,"present_count":1})"));
    // One scene serves all three answers, so each has to replace what the one before it left. The
    // second answer in particular must bring the counts back to 0 and empty the list of event ids.
    MyPageScene* scene = Scene();
    MyPageViewModel* model = scene->get_ViewModel();
    const struct {
        const char* answer;
        int presents, missions, friends;
        std::vector<int> events;
    } cases[] = {
        {R"({"present_count":4,"mission_free_not_receive_count":2,"mission_period_not_receive_count":0,)"
         R"("friend_stock_demand_count":3,"opened_guerrilla_quest_event_ids":[10101,10102]})",
         4,
         2,
         3,
         {10101, 10102}},
        {R"({"present_count":0,"mission_free_not_receive_count":0,"mission_period_not_receive_count":0,)"
         R"("friend_stock_demand_count":0,"opened_guerrilla_quest_event_ids":[]})",
         0,
         0,
         0,
         {}},
        {R"({"present_count":1,"mission_free_not_receive_count":1,"mission_period_not_receive_count":5,)"
         R"("friend_stock_demand_count":0,"opened_guerrilla_quest_event_ids":[7]})",
         1,
         6,
         0,
         {7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        Server().Answer("mypage/index", gameapitest::SignedBody(c.answer));
        // The server counts requests over the whole test, so the wait below compares with the
        // number before this call and not with a fixed one.
        const size_t before = Server().RequestCount("mypage/index");
        scene->get_Command()->GetMypageBadgeInfo();
        // This waits just until the request has reached the server. The answer is handled later,
        // which is why Settle follows before any value is read.
        Pump([&] { return Server().RequestCount("mypage/index") > before; });
        Settle();
        EXPECT_EQ(User::get_Player()->get_PresentCount(), c.presents);
        EXPECT_EQ(User::get_Player()->get_MissionFreeNotReceiveCount() +
                      User::get_Player()->get_MissionPeriodNotReceiveCount(),
                  c.missions);
        EXPECT_EQ(model->get_PresentCount()->get_Value(), c.presents);
        EXPECT_EQ(model->get_MissionNotReceiveCount()->get_Value(), c.missions);
        EXPECT_EQ(model->get_FriendStockDemandCount()->get_Value(), c.friends);
        // Copied into a plain vector so that one comparison covers the length, the order and the
        // ids, including the empty list.
        std::vector<int> events;
        for (int32_t i = 0; i < model->get_OpeningGuerrillaEventIds()->get_Count(); ++i)
            events.push_back(model->get_OpeningGuerrillaEventIds()->get_Item(i));
        EXPECT_EQ(events, c.events);
    }
    // A failed request keeps what the page shows.
    Server().Fail("mypage/index", 1002, "error_common");
    scene->get_Command()->GetMypageBadgeInfo();
    Settle(60);
    ClearPopups();
    // 1 and 6 come from the last successful answer above, so the failed request has neither
    // cleared the values nor written part of a new answer.
    EXPECT_EQ(model->get_PresentCount()->get_Value(), 1);
    EXPECT_EQ(model->get_MissionNotReceiveCount()->get_Value(), 6);
}

// The count has to be complete before the first load starts. If it grew load by load, one that
// arrived at once would take it from 1 back to 0 and report the end with the others still to come.
TEST_F(MyPageTest, CaptionLoadsAreCountedBeforeTheyStart) {
    MyPageScene* scene = Scene();
    int finished = 0;
    scene->get_Command()->StartLoadLocalizeTextures(managed::NewDelegate<System::Action>([&finished] { ++finished; }));
    // All eight are outstanding at once, so no early arrival can empty the count and end the task.
    EXPECT_EQ(scene->get_Command()->get_PendingLoads(), 8);
    // The callback must not have run within the call itself, as the loads are still outstanding.
    EXPECT_EQ(finished, 0);
    TakeLoggerLines();
}

// Looks at the state right after Awake, with no frame of the sequence run: taps are already
// blocked, so nothing can be pressed before the notifications have had their turn.
TEST_F(MyPageTest, AwakeBlocksTapsAndPlacesSixCloudsOfTheirScales) {
    MyPageScene* scene = Scene();
    EXPECT_TRUE(Blocked(scene));
    ASSERT_EQ(scene->get_CharactersBasePosition()->get_Count(), 3);
    MorvaEngine::Transform* clouds = scene->cloudsContainer.Get();
    // Asserted and not just expected, because the loop below runs over the children found and
    // would pass without checking anything if there were none.
    ASSERT_EQ(clouds->get_childCount(), MyPageScene::CloudCount);
    for (int32_t i = 0; i < clouds->get_childCount(); ++i) {
        const Vector3 s = clouds->GetChild(i)->get_localScale();
        // The scale may differ from run to run, so only its range of 0.5 to 1.8 is checked, and
        // that x equals y, which keeps a cloud from being stretched.
        EXPECT_GE(s.x, 0.5f);
        EXPECT_LE(s.x, 1.8f);
        EXPECT_EQ(s.x, s.y);
    }
}

// Follows the sequence from the open news through the close to the bonus request. A failing bonus
// must still release the taps, or the player would be stuck on a blocked page.
TEST_F(MyPageTest, NewsClosedGoesOnToTheBonusAndItsFailureEndsTheSequence) {
    PlayerPrefs::SetInt(S("user-id"), 1);
    // Coming from the title is what makes the news due; the bonus test below leaves this out and
    // sees no news.
    SceneManager::get_Instance()->set_PreviousScene(Scenes::Title);
    // A landing id other than 0 leads to that single news item; the next test sets none and gets
    // the news index.
    User::set_LandingNewsId(9);
    MyPageScene* scene = Scene();
    NotificationState* state = scene->get_Notification();
    // One step opens the web view and parks the sequence in Idle. From there the popup's callbacks
    // carry it on, not further steps.
    state->UpdateProcess();
    EXPECT_EQ(state->get_State(), State::Idle);
    auto* popup = Vantor::Common::WebViewPopup::get_Instance();
    ASSERT_NE(popup->get_RequestedUrl(), nullptr);
    EXPECT_NE(U(popup->get_RequestedUrl()).find("news/view?id=9"), std::string::npos) << U(popup->get_RequestedUrl());
    // Ticking the box hides the news for the rest of the day.
    popup->CheckBoxCallback->Invoke(true);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(S("news_visibility"), -1), 0);
    // Three more frames with the news still open: the sequence must stay parked and the block in
    // place.
    Run(state, 3);
    EXPECT_TRUE(Blocked(scene));
    // A code the central handling leaves to the caller.
    Server().Fail("login_bonus/receive", 1004, "error_sample");
    // False means the news was closed with the player staying on the page, so the sequence goes on
    // to the bonus. The failing answer has to be in place before this call, because the request
    // follows from it.
    popup->CloseCallback->Invoke(false);
    RunToEnd(state);
    // Exactly one request: the failure ends the sequence and is not tried again.
    EXPECT_EQ(Server().RequestCount("login_bonus/receive"), 1u);
    EXPECT_FALSE(Blocked(scene));
    EXPECT_EQ(state->get_State(), State::Idle);
    ClearPopups();
    TakeLoggerLines();
}

// The counterpart of the test above: the close callback gets true, meaning the player is being
// taken elsewhere. The sequence then ends and releases the taps, and the bonus is left
// unrequested.
TEST_F(MyPageTest, NewsThatMovesAwayEndsWithoutTheBonusRequest) {
    SceneManager::get_Instance()->set_PreviousScene(Scenes::Title);
    MyPageScene* scene = Scene();
    NotificationState* state = scene->get_Notification();
    state->UpdateProcess();
    auto* popup = Vantor::Common::WebViewPopup::get_Instance();
    ASSERT_NE(popup->get_RequestedUrl(), nullptr);
    EXPECT_NE(U(popup->get_RequestedUrl()).find("news/index"), std::string::npos);
    popup->CloseCallback->Invoke(true);
    RunToEnd(state);
    EXPECT_EQ(Server().RequestCount("login_bonus/receive"), 0u);
    EXPECT_FALSE(Blocked(scene));
    TakeLoggerLines();
}

// A home page that showed the news, then went with its level: a weak handle to the page and to its view model
// (made out of the test's frame, so no stale slot of it keeps them), and its sequence, which the web view's close
// callback keeps.
[[gnu::noinline]] NotificationState* ShowNewsAndLeave(MyPageScene* scene, std::vector<uint32_t>& weak) {
    NotificationState* state = scene->get_Notification();
    state->UpdateProcess();
    // Weak handles do not keep their targets alive, so they can tell later whether something else
    // does. They are taken before the page is destroyed, while the scene can still hand out its
    // view model.
    weak.push_back(managed::NewWeakGCHandle(scene));
    weak.push_back(managed::NewWeakGCHandle(scene->get_ViewModel()));
    MorvaEngine::Object::DestroyImmediate(scene->get_gameObject());
    return state;
}

// The web view's close callback stays in force for every later page, and with it the sequence that set it; the
// sequence no longer holds the page it served once the page is gone, and a later close still steps it.
TEST_F(MyPageTest, TheNewsCloseCallbackKeepsTheSequenceButNotTheLeftPage) {
    SceneManager::get_Instance()->set_PreviousScene(Scenes::Title);
    std::vector<uint32_t> weak;
    NotificationState* state = ShowNewsAndLeave(Scene(), weak);
    auto* popup = Vantor::Common::WebViewPopup::get_Instance();
    ASSERT_NE(popup->CloseCallback, nullptr);
    // A leftover pointer on the stack could make the collector keep the page, so the area below
    // this frame is wiped before the collection.
    managed::ClearStackBelowCaller();
    managed::Collect();
    for (uint32_t handle : weak) ExpectGoneOrLeftOnlyByStaleWords(handle);
    for (uint32_t handle : weak) managed::FreeGCHandle(handle);
    // No step is made after this call, so the state checked next was set by the callback itself.
    // It has to get there without touching the page, which is gone by now.
    popup->CloseCallback->Invoke(false);
    EXPECT_EQ(state->get_State(), State::LoginBonusRequest);
    TakeLoggerLines();
}

// An answered present count of 0 keeps the player's 5, while 7 replaces it. The two rows make one
// request each, which is where the total of 2 after the loop comes from.
TEST_F(MyPageTest, BonusWithoutCalendarsEndsKeepingOrSettingThePresentCount) {
    // Not from the title: no news. Day counts of 0 open neither calendar and play no theater.
    const struct {
        int presentsAnswered;
        int presentsAfter;
    } cases[] = {{0, 5}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.presentsAnswered);
        // The stored date marks the bonus as already received. It is removed for each row, since
        // otherwise the second one would skip its request.
        PlayerPrefs::DeleteKey(S("login_bonus_check_date"));
        User::set_Player(Player(R"({"id":3,"present_count":5})"));
        Server().Answer(
            "login_bonus/receive",
            gameapitest::SignedBody(R"({"normal_login_day":0,"beginner_login_day":0,"player_present_count":)" +
                                    std::to_string(c.presentsAnswered) + "}"));
        MyPageScene* scene = Scene();
        NotificationState* state = scene->get_Notification();
        EXPECT_FALSE(state->get_IsCharaTap());
        RunToEnd(state);
        EXPECT_FALSE(Blocked(scene));
        EXPECT_EQ(User::get_Player()->get_PresentCount(), c.presentsAfter);
        // No address was ever requested, so the sequence went to the bonus without opening the
        // news.
        EXPECT_EQ(Vantor::Common::WebViewPopup::get_Instance()->get_RequestedUrl(), nullptr);
        // The scene's frame takes the player's count into the badge once the taps are released.
        scene->ReleaseCharaTap();
        // The flag is a signal for one use: the sequence raises it at its end and ReleaseCharaTap
        // takes it back, so the release is not repeated on later frames.
        EXPECT_FALSE(state->get_IsCharaTap());
    }
    EXPECT_EQ(Server().RequestCount("login_bonus/receive"), 2u);
    // Asked again the same day, the bonus is not requested again.
    PlayerPrefs::SetString(
        S("login_bonus_check_date"),
        System::String::NewUtf16(Vantor::Common::AppTime::get_InGameTimeNow().ToString(u"yyyy-MM-dd")));
    // The stored day is today's date by the in-game clock, written as yyyy-MM-dd. The sequence
    // still runs to its end and releases the taps, but the request count stays at 2.
    MyPageScene* scene = Scene();
    RunToEnd(scene->get_Notification());
    EXPECT_EQ(Server().RequestCount("login_bonus/receive"), 2u);
    TakeLoggerLines();
}

TEST_F(MyPageTest, CountdownShowsWhileTheBuffRunsAndSwitchesItOffOnceRunOut) {
    MyPageScene* scene = Scene();
    // Makes a buff in use that runs out the given number of seconds from now; a negative number
    // gives one already spent. The "o" format keeps the fraction of a second, so the time is not
    // cut on its way through the JSON.
    const auto buff = [](int seconds) {
        const auto at = Vantor::Common::AppTime::get_LocalTimeNow().AddSeconds(seconds);
        const std::string json =
            R"({"expired_at":")" + U(System::String::NewUtf16(at.ToString(u"o"))) + R"(","using_now":true})";
        return managed::New<Vantor::Model::UsedTimeBuffItemModel>(
            managed::New<Vantor::Common::Api::JsonReader>(S(json.c_str())));
    };
    User::set_UsingExpUpItem(buff(3725));
    scene->UpdateRemainingTime();
    EXPECT_TRUE(Active(scene->RemainingTime.Get()));
    const int64_t rest = scene->get_ViewModel()->get_TimeBuffItemExpiredRest()->get_Value();
    // The rest is held in ticks and turned into seconds here. 3725 seconds are 1:02:05; the margin
    // of 2 covers the time that passes between making the buff and reading it.
    EXPECT_NEAR(double(rest) / managed::corlib::TimeSpan::TicksPerSecond, 3725.0, 2.0);

    // Kept in a variable because the test looks at the item itself afterwards: running out hides
    // the countdown and also clears the item's enabled flag.
    Vantor::Model::UsedTimeBuffItemModel* spent = buff(-1);
    User::set_UsingExpUpItem(spent);
    scene->UpdateRemainingTime();
    EXPECT_FALSE(Active(scene->RemainingTime.Get()));
    EXPECT_FALSE(spent->get_IsEnabled());
    User::set_UsingExpUpItem(nullptr);
    // The spent buff has just hidden the display. It is switched on by hand so that the next check
    // shows that having no buff hides it too.
    scene->RemainingTime->SetActive(true);
    scene->UpdateRemainingTime();
    EXPECT_FALSE(Active(scene->RemainingTime.Get()));
}

TEST_F(MyPageTest, QuestOpensTheLimitPopupAtTheCapAndEventNeedsAnOpenId) {
    MyPageScene* scene = Scene();
    User::set_Player(Player(R"({"id":3,"max_character":90})"));
    // The characters are blank, as the cap check compares just their number with the player's
    // max_character.
    const auto own = [](int count) {
        auto* list = managed::New<User::CharacterList>();
        for (int i = 0; i < count; ++i) list->Add(managed::New<Vantor::Model::CharacterModel>());
        User::set_Characters(list);
    };
    // 89 of 90 is the last count below the cap, so the quest page opens. The second round owns 90,
    // which already counts as full, and the popup's parameter is set instead.
    own(89);
    TakeEngineLog();
    scene->OnClickQuest();
    Settle(60);
    EXPECT_TRUE(LevelRequested("QuestStageSelect"));
    EXPECT_FALSE(SceneManager::get_Instance()
                     ->GetParameter(Scenes::CharactersLimitConfirmPopup)
                     ->Get<bool>(S("isLimitedCharacters"), false));

    // Scene parameters live in the scene manager and not in the page. They are dropped between the
    // rounds so that the flag read next comes from the click that follows.
    SceneManager::ResetForTests();
    own(90);
    scene->OnClickQuest();
    EXPECT_TRUE(SceneManager::get_Instance()
                    ->GetParameter(Scenes::CharactersLimitConfirmPopup)
                    ->Get<bool>(S("isLimitedCharacters"), false));

    SceneManager::ResetForTests();
    // First click with no open event id: the stage select page gets no request to open an event.
    scene->OnClickEvent();
    EXPECT_FALSE(
        SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect)->Get<bool>(S("event_quest_open"), false));
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    ids->Add(10101);
    scene->get_ViewModel()->get_OpeningGuerrillaEventIds()->Edit(ids);
    scene->OnClickEvent();
    Vantor::Model::SceneParameter* parameter = SceneManager::get_Instance()->GetParameter(Scenes::QuestStageSelect);
    // The defaults passed to Get differ from the expected values, so a parameter that was never
    // set fails the check.
    EXPECT_TRUE(parameter->Get<bool>(S("event_quest_open"), false));
    EXPECT_EQ(parameter->Get<int32_t>(S("event_quest_open_event_quest_type"), 0), 1);
    EXPECT_EQ(parameter->Get<int32_t>(S("event_quest_open_event_id"), 0), 10101);
    Settle(60);
    TakeLoggerLines();
    TakeEngineLog();
}

TEST_F(MyPageTest, TutorialStepWithoutAHomePageRowOnlyLiftsTheTapBlock) {
    // The rows with a theater (20, 30, 40, 50) play it on the theater's panels, which this world does not serve.
    using Vantor::Managers::TutorialManager;
    using Vantor::Managers::TutorialStep;
    using Theater = Vantor::Menus::CharacterTheater::CharacterTheaterController;
    for (const TutorialStep step : {TutorialStep::MyPageToQuest1_2, TutorialStep::StageSelect, TutorialStep::None}) {
        SCOPED_TRACE(int(step));
        MyPageScene* scene = Scene();
        auto* quest = Child(scene->get_gameObject(), "Quest")->AddComponent<Vantor::Common::ButtonController>();
        // Enabled beforehand, so that a step which wrongly restricted the button would be noticed
        // below.
        quest->set_Enable(true);
        scene->questButton = quest;
        scene->shopCharacterIcon = Child(scene->get_gameObject(), "ShopIcon");
        // Awake has already run at this point; the step is read when InitializeTutorial is called,
        // so it has to be set before that.
        TutorialManager::get_Instance()->set_CurrentStep(step);
        scene->InitializeTutorial();
        EXPECT_FALSE(Blocked(scene));
        EXPECT_TRUE(quest->get_Enable());
        EXPECT_EQ(UIEventListener::Get(quest->get_gameObject())->onClick, nullptr);
        EXPECT_EQ(scene->get_gameObject()->GetComponent<Theater>(), nullptr);
        EXPECT_TRUE(Active(scene->shopCharacterIcon.Get()));
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject(), false);
    }
    // The step sits in a singleton, so destroying the scenes does not clear it.
    TutorialManager::ResetForTests();
}

// The badge request comes after the task that loads the main team's models, so its arrival shows
// that the task ended. If the task waited for a team that is not there, Pump would never see the
// request.
TEST_F(MyPageTest, WithoutAMainTeamTheModelTaskEndsAtOnceAndTheBadgeRequestFollows) {
    // No teams, none marked main, a main team without characters.
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        User::set_Teams(nullptr);
        if (c > 0) {
            auto* list = managed::New<User::TeamList>();
            auto* team = managed::New<Vantor::Model::TeamModel>();
            // Round 1 has a team that is not marked main, round 2 a main team with no characters;
            // round 0 leaves the list null.
            team->set_IsMain(c == 2);
            list->Add(team);
            User::set_Teams(list);
        }
        const size_t before = Server().RequestCount("mypage/index");
        MyPageScene* scene = Scene();
        // Scene() leaves the component disabled. Enabling it lets the start run with its tasks,
        // which is the part under test here.
        scene->set_enabled(true);
        Pump([&] { return Server().RequestCount("mypage/index") > before; });
        EXPECT_EQ(scene->get_Characters()->get_Count(), 0);
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject(), false);
        Settle(5);
    }
    User::set_Teams(nullptr);
    TakeLoggerLines();
    TakeEngineLog();
}

// Puts the user world on top of the home page fixture, so a test can write master rows and still
// build scenes with Scene().
class MyPageShopTheaterTest : public usertest::UserWorldTestOf<MyPageTest> {};

TEST_F(MyPageShopTheaterTest, TheShopIconSwingsOnlyWhileAViewableTheaterIsBelowItsRepeatCount) {
    // Noon UTC on a UTC device; the daily window (+9) holds it.
    SetDeviceClock(managed::corlib::DateTime(2015, 7, 1, 12, 0, 0, managed::corlib::DateTimeKind::Utc));
    WriteMaster({usertest::Table("m_shop_theater",
                                 {{"id", "INTEGER"},
                                  {"memo", "TEXT"},
                                  {"character_theater_id", "INTEGER"},
                                  {"start_date", "TEXT"},
                                  {"end_date", "TEXT"},
                                  {"repeat_count", "INTEGER"},
                                  {"reset_time", "TEXT"},
                                  {"limited_start_time", "TEXT"},
                                  {"limited_end_time", "TEXT"}},
                                 {{"1", "shop", "10000", "2015-01-01T00:00:00+09:00", "2016-01-01T00:00:00+09:00", "2",
                                   "04:00:00", "2015-01-01T01:00:00+09:00", "2015-01-01T23:00:00+09:00"}})});
    // The row allows 2 plays. A missing count is taken as 0, so absent and 1 are still pending; 2
    // has reached the limit and 5 is past it.
    const struct {
        int played;  // "shop_theater_count1", -1: absent
        bool pending;
    } cases[] = {{-1, true}, {1, true}, {2, false}, {5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.played);
        PlayerPrefs::DeleteKey(S("shop_theater_count1"));
        if (c.played >= 0) PlayerPrefs::SetInt(S("shop_theater_count1"), c.played);
        // The static check is tested by itself first; the icon and its glow below must agree with
        // it.
        EXPECT_EQ(MyPageScene::TheaterStartCheck(), c.pending);
        MyPageScene* scene = Scene();
        scene->shopCharacterIcon = Child(scene->get_gameObject(), "ShopIcon");
        scene->shopIconEffect = Child(scene->get_gameObject(), "ShopIconEffect");
        scene->ShopIconMoveStart();
        EXPECT_EQ(Active(scene->shopCharacterIcon.Get()), c.pending);
        EXPECT_EQ(Active(scene->shopIconEffect.Get()), c.pending);
        if (c.pending) {
            // Tilted with its glow grown; half a second later upright again.
            EXPECT_NEAR(scene->shopCharacterIcon->get_transform()->get_localEulerAngles().z, 20.0f, 0.01f);
            EXPECT_EQ(scene->shopIconEffect->get_transform()->get_localScale().x, 1.5f);
            MorvaEngine::Transform* icon = scene->shopCharacterIcon->get_transform();
            // The tilt is eased back over several frames, so the test runs frames until it is
            // upright, 120 at the most. The glow must be back at scale 1 by the same moment.
            EXPECT_TRUE(FramesUntil([&] { return std::fabs(icon->get_localEulerAngles().z) < 0.01f; }, 120));
            EXPECT_EQ(scene->shopIconEffect->get_transform()->get_localScale().x, 1.0f);
        }
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject(), false);
    }
}

}  // namespace
}  // namespace mypagetest
