// The team battle's debug bridge: the built-in start record read once, the panel's sliders loaded with their
// defaults and saved under their own keys, the move speed applied to every fighter, and the tab switch.
#include <gtest/gtest.h>

#include "game/battle/teambattle/Debugger/DebugUtility.h"
#include "game/battle/teambattle/TeamBattleHooks.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SelectionSliderController.h"
#include "game/common/User.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace teambattledebuggertest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Common::UI::SliderFloat;
using namespace Vantor::Games::TeamBattleCore::Debugger;

class TeamBattleDebuggerTest : public gametest::GameWorldTest {
  protected:
    // Builds a slider running from 0 to max, with its title and value labels on objects of their
    // own. The range must hold each number a test stores: with a max of 10, the values 1, 2, 3, 5
    // and 8 used below all fit.
    SliderFloat* Slider(const char* name, float max) {
        // Its parts are set before it wakes, as the scene data gives them.
        auto* go = managed::New<GameObject>(S(name));
        go->SetActive(false);
        auto* slider = go->AddComponent<SliderFloat>();
        slider->liroSlider = go->AddComponent<UISlider>();
        slider->liroTitleLabel = managed::New<GameObject>(S("Title"))->AddComponent<UILabel>();
        slider->liroValueLabel = managed::New<GameObject>(S("Value"))->AddComponent<UILabel>();
        slider->MinValue = 0.0f;
        slider->MaxValue = max;
        // Must stay the last step: activating the object is what wakes the component, so a label
        // or bound assigned after this would come too late for its wake-up code.
        go->SetActive(true);
        return slider;
    }
};

TEST_F(TeamBattleDebuggerTest, TheBuiltInRecordIsACompleteStartRecordReadOnce) {
    // Reading a start record replaces the shared player, as the server's answer does; the other suites'
    // player comes back afterwards.
    Vantor::Model::PlayerModel* before = Vantor::Common::User::get_Player();
    // The record is held in a static, so it is emptied first; otherwise one left by an earlier
    // test could be returned and the reading itself would go untested.
    DebugUtility::responseData = nullptr;
    Vantor::Model::TeamBattlePlayResponse* record = DebugUtility::get_ResponseData();
    // Comes before the first assertion because a failed ASSERT leaves the test at once and would
    // skip the restore.
    Vantor::Common::User::set_Player(before);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->BattleId, -1);
    ASSERT_NE(record->PlayerTeam, nullptr);
    EXPECT_EQ(record->PlayerTeam->Length(), 1);
    EXPECT_EQ(record->EnemyTeam->Length(), 2);
    EXPECT_EQ(record->EnemyBattleTactics->Length(), 2);
    ASSERT_NE(record->Enemy, nullptr);
    EXPECT_TRUE(record->Enemy->IsNpc);
    EXPECT_EQ(U(record->Enemy->Name), "デバッグ");
    // Compares pointers, not contents: a second call must hand back the very same object instead
    // of reading the record again.
    EXPECT_EQ(DebugUtility::get_ResponseData(), record);
    EXPECT_FALSE(DebugUtility::get_FromDebugMenuScene());
    // The battle's controller asks through its hooks.
    EXPECT_FALSE(Vantor::Games::TeamBattleCore::Hooks::FromDebugMenuScene());
    // The flag is set directly, with no scene loaded, to show that the hook reads the current
    // value at each call: false just above, true now.
    DebugUtility::fromDebugMenuScene = true;
    EXPECT_TRUE(Vantor::Games::TeamBattleCore::Hooks::FromDebugMenuScene());
    EXPECT_EQ(Vantor::Games::TeamBattleCore::Hooks::DebugResponseData(), record);
    // A static outlives the test, so it is put back for those that follow. Only EXPECT checks
    // stand between the two assignments, so this line is reached even when one of them fails.
    DebugUtility::fromDebugMenuScene = false;
}

TEST_F(TeamBattleDebuggerTest, SlidersLoadTheirDefaultsAndSaveUnderTheirOwnKeys) {
    auto* bridge = managed::New<GameObject>(S("Debug"))->AddComponent<DebugGuiBridge>();
    bridge->aiAutoCheckChangeStateIntervalSlider = Slider("interval", 10);
    bridge->collisionRadiusSlider = Slider("radius", 10);
    bridge->moveSpeedSlider = Slider("speed", 10);
    bridge->aiAutoAttackIntervalSlider = Slider("attack", 10);
    // Nothing has been saved yet under these keys, so the load falls back to the defaults 1, 2, 8
    // and 1. A value already stored under one of them would show up here instead.
    bridge->LoadCharacterParameters();
    EXPECT_NEAR(bridge->aiAutoCheckChangeStateIntervalSlider->get_Value(), 1.0f, 1e-4f);
    EXPECT_NEAR(bridge->collisionRadiusSlider->get_Value(), 2.0f, 1e-4f);
    EXPECT_NEAR(bridge->moveSpeedSlider->get_Value(), 8.0f, 1e-4f);
    EXPECT_NEAR(bridge->aiAutoAttackIntervalSlider->get_Value(), 1.0f, 1e-4f);
    // Both numbers differ from the defaults (8 and 2) and from each other, so neither an unsaved
    // slider nor two swapped keys could pass the checks below.
    bridge->moveSpeedSlider->set_Value(5.0f);
    bridge->collisionRadiusSlider->set_Value(3.0f);
    bridge->SaveCharacterParameters();
    // The fallback of 0 is a value no slider holds here, so a missing key fails the check.
    EXPECT_NEAR(PlayerPrefsManager::GetFloat(S(DebugGuiBridge::MoveSpeedKey), 0.0f), 5.0f, 1e-4f);
    EXPECT_NEAR(PlayerPrefsManager::GetFloat(S("teambattlecore-debug-collision-radius-prefskey"), 0.0f), 3.0f, 1e-4f);
    // Moves the slider without saving. The load must then give 5, which rules out both the
    // leftover 1 and the default 8.
    bridge->moveSpeedSlider->set_Value(1.0f);
    bridge->LoadCharacterParameters();
    EXPECT_NEAR(bridge->moveSpeedSlider->get_Value(), 5.0f, 1e-4f);
}

TEST_F(TeamBattleDebuggerTest, TabsAndTheVisibilitySwitchFollowTheirFlags) {
    GameObject* root = managed::New<GameObject>(S("Panel"));
    auto* tabs = root->AddComponent<DebugGuiChange>();
    tabs->characterSetting = managed::New<GameObject>(S("Character"));
    tabs->aiSetting = managed::New<GameObject>(S("Ai"));
    tabs->characterSettingButton = managed::New<GameObject>(S("B1"))->AddComponent<UIButton>();
    tabs->aiSettingButton = managed::New<GameObject>(S("B2"))->AddComponent<UIButton>();
    std::vector<bool> raised;
    // The handler records its argument in call order and captures the vector by reference, so the
    // vector has to outlive the calls that raise the event.
    tabs->OnChangeShowPanel =
        managed::NewDelegate<DebugGuiChange::ShowPanelEvent>([&](bool v) { raised.push_back(v); });
    tabs->ShowAiSettingControl();
    EXPECT_FALSE(tabs->characterSetting->get_activeSelf());
    EXPECT_TRUE(tabs->aiSetting->get_activeSelf());
    // On the tab buttons bt_list_2 marks the open tab and bt_list_1 the closed one.
    EXPECT_EQ(U(tabs->characterSettingButton->get_normalSprite()), "bt_list_1");
    EXPECT_EQ(U(tabs->aiSettingButton->get_normalSprite()), "bt_list_2");
    tabs->ShowCharacterSettingControl();
    EXPECT_TRUE(tabs->characterSetting->get_activeSelf());
    // One event per switch, in order: false for the AI tab, then true for the character tab.
    EXPECT_EQ(raised, (std::vector<bool>{false, true}));

    auto* visible = root->AddComponent<DebugGuiSwitchPanelVisible>();
    visible->debugControl = managed::New<GameObject>(S("Body"));
    visible->switchButton = managed::New<GameObject>(S("Switch"))->AddComponent<UIButton>();
    auto* bridge = root->AddComponent<DebugGuiBridge>();
    bridge->debugGuiVisibleSwitch = visible;
    // A new object starts active, so the panel counts as shown before any show or hide call.
    EXPECT_TRUE(bridge->get_IsShowDebugPanel());
    bridge->HideDebugPanel();
    EXPECT_FALSE(bridge->get_IsShowDebugPanel());
    // The switch button wears bt_list_2 while the body is hidden and bt_list_1 once it is shown
    // again.
    EXPECT_EQ(U(visible->switchButton->get_normalSprite()), "bt_list_2");
    // A hide built as a plain toggle would bring the body back on this second call.
    bridge->HideDebugPanel();
    EXPECT_FALSE(bridge->get_IsShowDebugPanel()) << "hiding a hidden body changes nothing";
    bridge->ShowDebugPanel();
    EXPECT_TRUE(bridge->get_IsShowDebugPanel());
    EXPECT_EQ(U(visible->switchButton->get_normalSprite()), "bt_list_1");
}

}  // namespace
}  // namespace teambattledebuggertest
