/*
 * Lets the team battle be entered from the debug menu and tuned through an on-screen panel.
 * DebugUtility remembers where the battle was entered from and supplies a built-in start record.
 * The panel's sliders pass through stored preferences: showing the character tab loads them, while
 * showing the AI tab, leaving the scene or restarting saves them. The tab switcher does not know
 * the sliders; it raises an event that DebugGuiBridge subscribes to in Awake. Widgets are optional
 * nearly everywhere, and one that is absent is skipped.
 */
#include "game/battle/teambattle/Debugger/DebugUtility.h"

#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SceneManager.h"
#include "game/common/Scenes.h"
#include "game/common/SelectionSliderController.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/interaction/UIButton.h"

namespace Vantor::Games::TeamBattleCore::Debugger {

using System::String;
using ::Vantor::Common::PlayerPrefsManager;
using ::Vantor::Common::Scenes;

// The start record get_ResponseData parses, with one character on the player's side against two
// opponents. It has to stay valid JSON in the shape CreateFromJson reads.
const char* const DebugUtility::JsonData = R"({
"battle_id": -1,
"enemy": [{"is_npc": true, "name": "デバッグ", "player_id": -1, "leader_m_character_id": 101, "level": 1,
           "score": 0, "power": 300}],
"enemy_team": {
  "1": {"atk": 120, "crt": 10, "def": 40, "hp": 900, "level": 10, "m_character_id": 101, "sp": 20},
  "2": {"atk": 110, "crt": 12, "def": 45, "hp": 950, "level": 10, "m_character_id": 102, "sp": 20},
  "combat_power": 300, "enemy_player_id": -1, "order": {"1": 1, "2": 2}, "point": 0, "point_rate": 100,
  "rank": 1, "team_id": -1},
"is_use_gold": 0,
"league_id": 1,
"player": {"id": -1, "name": "debug", "level": 1},
"player_team": {
  "1": {"atk": 150, "crt": 15, "def": 50, "hp": 1200, "level": 20, "m_character_id": 10001, "sp": 30},
  "combat_power": 200, "order": {"1": 1}, "team_id": 1},
"request_time": 0
})";

managed::StaticRoot<Model::TeamBattlePlayResponse> DebugUtility::responseData{managed::StaticImage::Game};

void DebugUtility::GotoTeamBattleCoreFromDebugMenu() {
    // The flag is static and set before the scene change is requested, so it is already in place
    // when the next scene starts.
    fromDebugMenuScene = true;
    ::Vantor::Common::SceneManager::get_Instance()->NextScene(Scenes::TeamBattleCore, nullptr, nullptr, true);
}

void DebugUtility::GotoDebugMenuFromTeamBattleCore() {
    fromDebugMenuScene = false;
    ::Vantor::Common::SceneManager::get_Instance()->NextScene(Scenes::DebugMenu, nullptr, nullptr, true);
}

// Parses on the first call and hands out the same object afterwards, so a change one caller makes
// to it is seen by the next. Should parsing yield null, the next call tries again.
Model::TeamBattlePlayResponse* DebugUtility::get_ResponseData() {
    if (responseData.Get() == nullptr)
        responseData = Model::TeamBattlePlayResponse::CreateFromJson(String::New(JsonData));
    return responseData.Get();
}

// ---- tabs ----

namespace debugui {
// The handler is a plain function pointer, so it cannot capture anything and receives the target
// as its argument. Each handler casts that argument back to its own class, so target must really
// be of the class the handler names.
void OnClick(UIButton* button, MorvaEngine::MonoBehaviour* target, void (*call)(MorvaEngine::MonoBehaviour*)) {
    if (!managed::IsAlive(button)) return;
    EventDelegate::Add(button->onClick,
                       managed::NewDelegate<EventDelegate::Callback>([target, call] { call(target); }));
}
void SetSprite(UIButton* button, const char* sprite) {
    if (managed::IsAlive(button)) button->set_normalSprite(String::New(sprite));
}
// The fallback is the value used while the key has no stored preference.
float Pref(const char* key, float fallback) { return PlayerPrefsManager::GetFloat(String::New(key), fallback); }
}  // namespace debugui
using namespace debugui;

void DebugGuiChange::Awake() {
    OnClick(characterSettingButton.Get(), this, [](MorvaEngine::MonoBehaviour* self) {
        static_cast<DebugGuiChange*>(self)->ShowCharacterSettingControl();
    });
    OnClick(aiSettingButton.Get(), this,
            [](MorvaEngine::MonoBehaviour* self) { static_cast<DebugGuiChange*>(self)->ShowAiSettingControl(); });
    // Goes through the setter so that panels, sprites and flag agree from the start. The setter
    // also raises OnChangeShowPanel, so a handler attached before this point receives the initial
    // value.
    set_IsShowCharacterSetting(true);
}

// Exactly one of the two panels is active afterwards, and the open tab's button carries
// "bt_list_2". The event is raised even if the value did not change: choosing the character tab
// again makes the bridge reload the sliders from the preferences, dropping values not yet saved.
void DebugGuiChange::set_IsShowCharacterSetting(bool value) {
    isShowCharacterSetting = value;
    if (characterSetting) characterSetting->SetActive(value);
    if (aiSetting) aiSetting->SetActive(!value);
    SetSprite(characterSettingButton.Get(), value ? "bt_list_2" : "bt_list_1");
    SetSprite(aiSettingButton.Get(), value ? "bt_list_1" : "bt_list_2");
    if (OnChangeShowPanel) OnChangeShowPanel->Invoke(value);
}

void DebugGuiSwitchPanelVisible::Awake() {
    OnClick(switchButton.Get(), this,
            [](MorvaEngine::MonoBehaviour* self) { static_cast<DebugGuiSwitchPanelVisible*>(self)->SwitchVisible(); });
}

void DebugGuiSwitchPanelVisible::SwitchVisible() {
    // Without a panel nothing is toggled, and the button keeps its sprite too.
    if (!debugControl) return;
    // Reads the panel's own active flag, so the toggle works the same when a parent is inactive.
    const bool shown = !debugControl->get_activeSelf();
    debugControl->SetActive(shown);
    SetSprite(switchButton.Get(), shown ? "bt_list_1" : "bt_list_2");
}

// ---- the panel ----

void DebugGuiBridge::Awake() {
    OnClick(gotoDebugMenuButton.Get(), this,
            [](MorvaEngine::MonoBehaviour* self) { static_cast<DebugGuiBridge*>(self)->OnGotoDebugMenuScene(); });
    OnClick(restartGameButton.Get(), this,
            [](MorvaEngine::MonoBehaviour* self) { static_cast<DebugGuiBridge*>(self)->OnClickRestartGame(); });
    if (changeSettingGui) {
        // Combine appends to the handlers already attached instead of replacing them.
        changeSettingGui->OnChangeShowPanel = managed::Combine(
            changeSettingGui->OnChangeShowPanel.Get(),
            managed::NewDelegate<DebugGuiChange::ShowPanelEvent>(this, &DebugGuiBridge::OnChangeShowPanel));
    }
}

bool DebugGuiBridge::get_ActiveSelf() { return get_gameObject()->get_activeSelf(); }
void DebugGuiBridge::SetActive(bool on) { get_gameObject()->SetActive(on); }

// False also when the switch or its panel is absent, so callers need no separate check before they
// rely on a true result.
bool DebugGuiBridge::get_IsShowDebugPanel() {
    return debugGuiVisibleSwitch && debugGuiVisibleSwitch->debugControl &&
           debugGuiVisibleSwitch->debugControl->get_activeSelf();
}
void DebugGuiBridge::ShowDebugPanel() {
    // SwitchVisible flips the state, so the test is what makes repeated calls harmless: a panel
    // already shown stays shown.
    if (!get_IsShowDebugPanel() && debugGuiVisibleSwitch) debugGuiVisibleSwitch->SwitchVisible();
}
void DebugGuiBridge::HideDebugPanel() {
    // A true result already implies that the switch exists.
    if (get_IsShowDebugPanel()) debugGuiVisibleSwitch->SwitchVisible();
}
void DebugGuiBridge::ShowCharacterSettingPanel() {
    // Also reloads the sliders, through the event the setter raises.
    if (changeSettingGui) changeSettingGui->set_IsShowCharacterSetting(true);
}
void DebugGuiBridge::ShowAiSettingPanel() {
    // Also saves the sliders, since the same event arrives with false.
    if (changeSettingGui) changeSettingGui->set_IsShowCharacterSetting(false);
}

// Keys must match those in SaveCharacterParameters. Until a value has been saved, the sliders show
// 1 for both intervals, 2 for the collision radius and 8 for the move speed.
void DebugGuiBridge::LoadCharacterParameters() {
    if (aiAutoCheckChangeStateIntervalSlider)
        aiAutoCheckChangeStateIntervalSlider->set_Value(Pref(AiAutoCheckChangeStateIntervalKey, 1.0f));
    if (collisionRadiusSlider) collisionRadiusSlider->set_Value(Pref(CollisionRadiusKey, 2.0f));
    if (moveSpeedSlider) moveSpeedSlider->set_Value(Pref(MoveSpeedKey, 8.0f));
    if (aiAutoAttackIntervalSlider) aiAutoAttackIntervalSlider->set_Value(Pref(AiAutoAttackIntervalKey, 1.0f));
}

void DebugGuiBridge::SaveCharacterParameters() {
    auto save = [](const char* key, ::Vantor::Common::UI::SliderFloat* slider) {
        // A slider that is absent or destroyed leaves its stored value as it was.
        if (managed::IsAlive(slider)) PlayerPrefsManager::SetFloat(String::New(key), slider->get_Value());
    };
    save(AiAutoCheckChangeStateIntervalKey, aiAutoCheckChangeStateIntervalSlider.Get());
    save(CollisionRadiusKey, collisionRadiusSlider.Get());
    save(MoveSpeedKey, moveSpeedSlider.Get());
    save(AiAutoAttackIntervalKey, aiAutoAttackIntervalSlider.Get());
}

// Pushes only the move speed into the running battle; the other three values go no further than
// the preferences here. Does nothing without a battle controller or a speed slider.
void DebugGuiBridge::ApplyCharacterParameters() {
    TeamBattleCoreController* core = TeamBattleCoreController::get_Existing();
    if (core == nullptr || !moveSpeedSlider) return;
    const float speed = moveSpeedSlider->get_Value();
    for (Character::Team* team : {core->get_MyTeam(), core->get_OpponentTeam()}) {
        // Either side may have no team or no character list yet; the other side is still updated.
        if (team == nullptr || team->get_Characters() == nullptr) continue;
        for (Character::Character* c : *team->get_Characters()) c->set_MoveSpeed(speed);
    }
}

// The tab change is the save point: opening the character tab reads the preferences, leaving it
// for the AI tab writes them.
void DebugGuiBridge::OnChangeShowPanel(bool showCharacter) {
    if (showCharacter) {
        LoadCharacterParameters();
    } else {
        SaveCharacterParameters();
    }
}

void DebugGuiBridge::OnGotoDebugMenuScene() {
    // Saved before the scene change is requested, while the sliders still hold their values.
    SaveCharacterParameters();
    DebugUtility::GotoDebugMenuFromTeamBattleCore();
}

void DebugGuiBridge::OnClickRestartGame() {
    // Save and apply come before the restart, so whatever the rebuilt battle reads from the
    // preferences is already current. Hiding the panel does not go through the tab setter and so
    // triggers no reload or second save.
    SaveCharacterParameters();
    ApplyCharacterParameters();
    HideDebugPanel();
    // The battle is rebuilt from its start record without leaving the scene.
    if (TeamBattleCoreController* core = TeamBattleCoreController::get_Existing(); core != nullptr) core->Restart();
}

}  // namespace Vantor::Games::TeamBattleCore::Debugger

using namespace Vantor::Games::TeamBattleCore::Debugger;

// The bind blocks stand outside the namespace; the using directive above lets them name the
// classes without qualification.
MORVA_BIND(DebugUtility) {
    MORVA_STATIC_FIELD(fromDebugMenuScene);
    MORVA_GETTER(FromDebugMenuScene);
    MORVA_METHOD(GotoTeamBattleCoreFromDebugMenu);
    MORVA_METHOD(GotoDebugMenuFromTeamBattleCore);
    MORVA_GETTER(ResponseData);
}

MORVA_BIND(DebugGuiChange) {
    MORVA_FIELD(characterSetting);
    MORVA_FIELD(aiSetting);
    MORVA_FIELD(characterSettingButton);
    MORVA_FIELD(aiSettingButton);
    MORVA_FIELD(OnChangeShowPanel);
    MORVA_FIELD(isShowCharacterSetting);
    MORVA_METHOD(Awake);
    MORVA_METHOD(ShowCharacterSettingControl);
    MORVA_METHOD(ShowAiSettingControl);
    MORVA_PROPERTY(IsShowCharacterSetting);
}

MORVA_BIND(DebugGuiSwitchPanelVisible) {
    MORVA_FIELD(debugControl);
    MORVA_FIELD(switchButton);
    MORVA_METHOD(Awake);
    MORVA_METHOD(SwitchVisible);
}

MORVA_BIND(DebugGuiBridge) {
    MORVA_FIELD(aiAutoCheckChangeStateIntervalSlider);
    MORVA_FIELD(collisionRadiusSlider);
    MORVA_FIELD(moveSpeedSlider);
    MORVA_FIELD(aiAutoAttackIntervalSlider);
    MORVA_FIELD(gotoDebugMenuButton);
    MORVA_FIELD(restartGameButton);
    MORVA_FIELD(debugGuiVisibleSwitch);
    MORVA_FIELD(changeSettingGui);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Update);
    MORVA_METHOD(OnEnable);
    MORVA_METHOD(OnDisable);
    MORVA_GETTER(ActiveSelf);
    MORVA_METHOD(SetActive);
    MORVA_GETTER(IsShowDebugPanel);
    MORVA_METHOD(ShowDebugPanel);
    MORVA_METHOD(HideDebugPanel);
    MORVA_METHOD(ShowCharacterSettingPanel);
    MORVA_METHOD(ShowAiSettingPanel);
    MORVA_METHOD(LoadCharacterParameters);
    MORVA_METHOD(SaveCharacterParameters);
    MORVA_METHOD(ApplyCharacterParameters);
    MORVA_METHOD(OnChangeShowPanel);
    MORVA_METHOD(OnGotoDebugMenuScene);
    MORVA_METHOD(OnClickRestartGame);
}
