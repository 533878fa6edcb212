// The option popup: switches shown and stored with the reversed encoding, what opening writes, volumes
// reaching the sound engine, the push switches' columns, notifications and mask, the close rule from the
// battle pause, and the five-field settings update sent at every close and after the first-start options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/tests/ApiTestWorld.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/tests/UserWorld.h"
#include "game/menus/other-menu-option/OtherMenuOption.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/ios/Screen.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace other_menu_option_tests {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::PlayerPrefsManager;
using namespace Vantor::Menus::OtherMenuOption;

// A null parent leaves the new object at the root, which is how SetUp makes the popup itself.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
// Makes a child object with one component and returns the component, so a widget takes a single
// call.
template <class T>
T* On(GameObject* parent, const std::string& name) {
    return Child(parent, name.c_str())->AddComponent<T>();
}
// Exact comparison is enough, as 0 and 1 have exact float forms. Alpha is not looked at.
bool IsGreen(UILabel* label) {
    const MorvaEngine::Color c = label->get_color();
    return c.r == 0.0f && c.g == 1.0f && c.b == 0.0f;
}
// A missing key and a stored false both give false; a test that has to tell them apart asks HasKey
// as well.
bool Stored(const char* key) { return PlayerPrefsManager::GetBool(S(key), false); }

// Runs the view without its layout: SetUp builds each widget by hand and fills the view's fields.
// A test stores its preferences first and calls Open afterwards, because opening is what reads
// them.
class OtherMenuOptionTest : public usertest::UserWorldTestOf<apitest::ApiWorldTest> {
  protected:
    void SetUp() override {
        // The base fixture has to be up before the calls below use its text resources and its
        // server.
        UserWorldTestOf::SetUp();
        // Each line holds a key, a Japanese text and an English text, separated by tabs. The close
        // test expects the English column.
        AddTextResources({{"Default/I18n/option",
                           "ui_pause_config_confirm_title\t確認\tSettings changed\n"
                           "ui_pause_config_confirm_description\t戻ります\tThe battle restarts\n"}});
        // Prepared for the whole fixture, since closing the popup sends this request in whichever
        // test does it.
        Server().Answer("playerSetting/update", gameapitest::SignedBody(R"({"message_speed":1})"));
        SoundKit::SoundEngine::SetManualRenderForTests(true);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // empty view_.
        ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
        GameObject* root = Child(nullptr, "OtherMenuOption");
        view_.Reset(root->AddComponent<OtherMenuOptionView>());
        OtherMenuOptionView* v = view_.Get();
        // Fills the fields of one row. The label pointers may be null, which leaves a row with a
        // slider only.
        auto row = [&](const std::string& name, managed::Ref<UISlider>& slider, managed::Ref<UILabel>* left,
                       managed::Ref<UILabel>* right) {
            slider = On<UISlider>(root, name + "Slider");
            if (left) *left = On<UILabel>(root, name + "LeftLabel");
            if (right) *right = On<UILabel>(root, name + "RightLabel");
        };
// One name serves the objects and the fields: ROW(pushAll) makes pushAllSlider, pushAllLeftLabel
// and pushAllRightLabel and stores them in the view's fields of the same names.
#define ROW(name) row(#name, v->name##Slider, &v->name##LeftLabel, &v->name##RightLabel)
        ROW(stopSleepMode);
        ROW(noticeDisplay);
        // ROW would not compile for a volume, because it takes the address of label fields that a
        // volume does not have.
        row("bgmVolume", v->bgmVolumeSlider, nullptr, nullptr);
        row("seVolume", v->seVolumeSlider, nullptr, nullptr);
        row("voiceVolume", v->voiceVolumeSlider, nullptr, nullptr);
        ROW(messageSpeed);
        ROW(graphicQuality);
        ROW(useOfHand);
        ROW(hideStoryCleared);
        ROW(exCutInSkip);
        ROW(cameraZoom);
        ROW(pushAll);
        ROW(pushActionPointHeal);
        ROW(pushUnei);
        ROW(pushEventStart);
        ROW(pushEventEnd);
#undef ROW
        v->pushMask = Child(root, "PushMask");
    }
    void TearDown() override {
        // Taken down in the reverse order of SetUp: the view, then the sound engine, then the base
        // world.
        view_.Reset(nullptr);
        SoundKit::SoundEngine::Term();
        UserWorldTestOf::TearDown();
    }
    void Open() {
        // A new model and command each time, so a test can open the same view twice and start
        // again from the stored preferences.
        auto* model = managed::New<OtherMenuOptionViewModel>();
        view_->Initialize(model, managed::New<OtherMenuOptionCommand>(model));
        // Drops what opening logged, so that later checks see only the effects of the taps.
        TakeEngineLog();
    }
    // The settings updates the server has seen, as their "params" texts.
    std::vector<std::string> SettingUpdates() {
        // Built anew on each call, so a Pump condition can ask for it again until the expected
        // number of updates has arrived.
        std::vector<std::string> params;
        for (const auto& request : Server().Requests())
            if (request.raw.path == "/playerSetting/update") params.push_back(request.Field("params"));
        return params;
    }

    managed::Handle<OtherMenuOptionView> view_;
};

TEST_F(OtherMenuOptionTest, ASwitchStoredOnShowsLeftAndATapStoresOff) {
    PlayerPrefsManager::SetBool(S("option_message_speed"), true);
    Open();
    OtherMenuOptionView* v = view_.Get();
    // Stored true equals the reverse flag true, which gives 0, the left side. A missing key counts
    // as false, which differs from true, hence the 1 for camera zoom below.
    EXPECT_EQ(v->messageSpeedSlider->get_value(), 0.0f);
    EXPECT_TRUE(IsGreen(v->messageSpeedLeftLabel.Get()));
    EXPECT_FALSE(IsGreen(v->messageSpeedRightLabel.Get()));
    // A missing key reads as off: slider right, right label green.
    EXPECT_EQ(v->cameraZoomSlider->get_value(), 1.0f);
    EXPECT_TRUE(IsGreen(v->cameraZoomRightLabel.Get()));

    // The value goes from 0 to 1, and true xor true stores false. The second tap goes back to 0,
    // and true xor false stores true.
    v->OnClickMessageSpeed();
    EXPECT_EQ(v->messageSpeedSlider->get_value(), 1.0f);
    EXPECT_FALSE(Stored("option_message_speed"));
    EXPECT_TRUE(IsGreen(v->messageSpeedRightLabel.Get()));
    EXPECT_FALSE(IsGreen(v->messageSpeedLeftLabel.Get()));
    v->OnClickMessageSpeed();
    EXPECT_TRUE(Stored("option_message_speed"));

    // The command's encoding: reverse true gives 0 for stored true; a value of 1 stores false.
    EXPECT_EQ(OtherMenuOptionCommand::GetCurrentSetting(S("option_message_speed"), true), 0.0f);
    // The same stored true differs from a reverse flag of false, so the result turns into 1.
    EXPECT_EQ(OtherMenuOptionCommand::GetCurrentSetting(S("option_message_speed"), false), 1.0f);
    // Only a value of exactly 1 counts as the other side: 0.5 does not, so true xor false stores
    // true.
    OtherMenuOptionCommand::SetCurrentSetting(S("k"), true, 0.5f);
    EXPECT_TRUE(Stored("k"));
    // With the flag turned round, false xor true gives true again.
    OtherMenuOptionCommand::SetCurrentSetting(S("k"), false, 1.0f);
    EXPECT_TRUE(Stored("k"));
}

TEST_F(OtherMenuOptionTest, OpeningWritesOnlyTheNoticeKey) {
    Open();
    // The two checks belong together: the key exists, and what it holds is false.
    EXPECT_TRUE(PlayerPrefsManager::HasKey(S("option_notice_display")));
    EXPECT_FALSE(Stored("option_notice_display"));
    // Showing a setting must not create its key. The view works from the default for a missing
    // one, and the preference appears when the player changes the setting.
    for (const char* key : {"option_stop_sleep_mode", "option_bgm_volume", "option_message_speed", "option_push_all",
                            "option_push_event_end", "option_camera_zoom"})
        EXPECT_FALSE(PlayerPrefsManager::HasKey(S(key))) << key;
    // A missing volume reads as 70.
    EXPECT_FLOAT_EQ(view_->bgmVolumeSlider->get_value(), 0.7f);
}

TEST_F(OtherMenuOptionTest, AVolumeStoresItsPercentAndSetsTheEngineParameter) {
    ASSERT_NE(Vantor::Common::SoundManager::get_Instance(), nullptr);
    Open();
    // Clears the calls made so far, so the exact count below covers this one slider move.
    soundengine::TakeCallRecords();
    // The position is set first because the handler carries none and the slider is where it is
    // found.
    view_->bgmVolumeSlider->set_value(0.5f);
    view_->ChangeSliderBgmVolume();
    // The slider's fraction is stored as a percentage: 0.5 * 100 = 50.
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetFloat(S("option_bgm_volume"), 0.0f), 50.0f);
    std::vector<std::string> set;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (const std::string& line : soundengine::TakeCallRecords())
        if (line.rfind("SetParameter", 0) == 0) set.push_back(line);
    // Fatal on purpose: with an empty vector, set[0] below would read out of range.
    ASSERT_EQ(set.size(), 1u);
    // The engine gets the stored 50, not the slider's 0.5.
    EXPECT_EQ(set[0], "SetParameter VOL_BGM_MASTER 50 obj=all -> Success");
}

TEST_F(OtherMenuOptionTest, KeepingAwakeSetsTheSleepTimeout) {
    Open();
    // No key is stored yet, so the switch opens as off and the first tap turns it on.
    view_->OnClickStopSleepMode();  // off (1) → on (0)
    EXPECT_EQ(ios::GetScreenManager().GetSleepTimeout(), -1);
    EXPECT_TRUE(Stored("option_stop_sleep_mode"));
    view_->OnClickStopSleepMode();
    EXPECT_EQ(ios::GetScreenManager().GetSleepTimeout(), 15);
}

TEST_F(OtherMenuOptionTest, PushSwitchesSetTheirColumnsNotificationsAndMask) {
    WriteMaster({usertest::Constants({{"team_battle.league_start_notify_dayofweek", "1"},
                                      {"team_battle.league_start_notify_buffer", "10"},
                                      {"team_battle.league_end_notify_dayofweek", "0"},
                                      {"team_battle.league_end_notify_buffer", "2"}})});
    // All five push switches start on, so the first tap on each of them turns it off.
    for (const char* key : {"option_push_all", "option_push_action_point_heal", "option_push_unei",
                            "option_push_event_start", "option_push_event_end"})
        PlayerPrefsManager::SetBool(S(key), true);
    Open();
    OtherMenuOptionView* v = view_.Get();
    EXPECT_FALSE(v->pushMask->get_activeSelf());
    // Returns the push calls since the last time it was asked, in order, because reading the log
    // empties it. Scheduling lines are cut down to one word, so the checks count them without
    // depending on their arguments.
    auto calls = [&] {
        std::vector<std::string> out;
        for (const std::string& line : TakeEngineLog())
            if (line.rfind("UpdateParseColumn:", 0) == 0 || line.rfind("CancelLocalNotification:", 0) == 0)
                out.push_back(line);
            else if (line.rfind("SetLocalNotificationRepeatable:", 0) == 0)
                out.push_back("Schedule");
        return out;
    };
    v->OnClickPushAll();  // off
    EXPECT_TRUE(v->pushMask->get_activeSelf());
    // All three notifications are cancelled although the category switches are still on. Those
    // switches keep their own values, which decide what comes back at the next tap.
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpdateParseColumn:isPushNotificationEnabled, False",
                                                 "CancelLocalNotification:1", "CancelLocalNotification:2",
                                                 "CancelLocalNotification:3"}));
    v->OnClickPushAll();  // on: both league notifications, their own switches being on
    EXPECT_FALSE(v->pushMask->get_activeSelf());
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"UpdateParseColumn:isPushNotificationEnabled, True", "Schedule", "Schedule"}));
    v->OnClickPushEventEnd();  // off
    // Throws away the lines of the event-end switch, so the list below holds only the two taps on
    // all push.
    calls();
    v->OnClickPushAll();  // off, then on again: only the start notification
    v->OnClickPushAll();
    // Turning all push off cancels number 3 even though its switch is off already; turning it on
    // schedules one notification instead of two.
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpdateParseColumn:isPushNotificationEnabled, False",
                                                 "CancelLocalNotification:1", "CancelLocalNotification:2",
                                                 "CancelLocalNotification:3",
                                                 "UpdateParseColumn:isPushNotificationEnabled, True", "Schedule"}));
    // The action-point switch: turning it off cancels, turning it on schedules nothing.
    v->OnClickPushActionPointHeal();
    // Number 1 belongs to the action-point switch and number 2 to event start, as the last check
    // shows.
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpdateParseColumn:isPushApRefreshEnabled, False",
                                                 "CancelLocalNotification:1"}));
    v->OnClickPushActionPointHeal();
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpdateParseColumn:isPushApRefreshEnabled, True"}));
    v->OnClickPushUnei();
    // The news switch only sets its column; no notification is cancelled with it.
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpdateParseColumn:isPushNewsEnabled, False"}));
    v->OnClickPushEventStart();
    EXPECT_EQ(calls(), (std::vector<std::string>{"UpdateParseColumn:isPushEventStartEnabled, False",
                                                 "CancelLocalNotification:2"}));
}

TEST_F(OtherMenuOptionTest, ClosingFromTheBattlePauseAsksOnlyAfterAnActionSettingChanged) {
    // The question at closing depends on the scene the player came from, so this is set before the
    // popup closes.
    Vantor::Common::SceneManager::get_Instance()->set_PreviousScene(Vantor::Common::Scenes::QuestBattlePause);
    Open();
    // A change of camera zoom alone does not count as a changed action setting, so this close
    // stays silent.
    view_->OnClickCameraZoom();
    view_->OnClickClose();
    Settle();
    EXPECT_FALSE(Popup().shown);
    Open();
    // Use of hand is one of the settings with a remembered starting value, so flipping it makes
    // the close ask.
    view_->OnClickUseOfHand();
    view_->OnClickClose();
    Settle();
    apitest::PopupView popup = Popup();
    EXPECT_TRUE(popup.shown);
    EXPECT_EQ(popup.title, "Settings changed");
    EXPECT_EQ(popup.message, "The battle restarts");
    // Every close sends the update, changed or not; its answer only reaches the debug log.
    Pump([&] { return SettingUpdates().size() == 2; });
    Settle();
    bool logged = false;
    // The loop joins the results with |=, so one matching line among the others is enough.
    for (const std::string& line : TakeLoggerLines("Debug"))
        logged |= line.find("API PlayerSettingUpdate: success") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(OtherMenuOptionTest, TheUpdateCarriesTheFiveServerKeptSettings) {
    // Setting the first-start values sends the update by itself; no popup is opened in this test.
    PlayerPrefsManager::InitialValueOptionSetting();
    Pump([&] { return SettingUpdates().size() == 1; });
    auto* values = managed::As<managed::json::JsonObject*>(managed::json::Parse(S(SettingUpdates()[0].c_str())));
    ASSERT_NE(values, nullptr);
    // Checking the count as well as the names makes sure that no sixth setting travels along.
    EXPECT_EQ(values->Count(), 5);
    auto text = [&](const char* key) {
        System::Object* value = nullptr;
        return values->TryGetValue(S(key), &value) ? U(managed::json::TextForm(value)) : std::string("<none>");
    };
    EXPECT_EQ(text("message_speed"), "1");
    // The four values are joined into one text. A missing or switched-on field changes it, so
    // "0000" holds only when all four are present and 0.
    EXPECT_EQ(text("is_activity_notification_enabled") + text("is_control_position_reverse") +
                  text("is_clear_character_theater") + text("is_ex_cut_in_skip"),
              "0000");
}

}  // namespace
}  // namespace other_menu_option_tests
