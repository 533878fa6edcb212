/*
 * Keeps the debug entry's state in statics and builds the in-scene panel from three behaviours.
 * The flag and the cached start record belong to no scene object, so they do not depend on any one
 * scene being loaded. In the panel, the bridge refers to the other two behaviours: one records
 * which of two settings groups is chosen and has an event carrying that choice as a bool, the
 * other holds the control object and its switch button. The bridge has a handler taking the same
 * bool, and one slider for each preference key.
 */
#pragma once
// The team battle's developer side: entering the battle from the debug menu with a built-in start record
// and returning there, and the in-scene panel that tunes the fighters' move speed and restarts the battle.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace MorvaEngine {
class GameObject;
}
namespace Vantor::Model {
class TeamBattlePlayResponse;
}
namespace Vantor::Common::UI {
class SliderFloat;
}
class UIButton;

namespace Vantor::Games::TeamBattleCore::Debugger {

class DebugUtility : public System::Object {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Debugger", DebugUtility, System::Object)
  public:
    // A complete start record: one fighter against two of a computer opponent.
    static const char* const JsonData;

    static bool get_FromDebugMenuScene() { return fromDebugMenuScene; }
    static void GotoTeamBattleCoreFromDebugMenu();
    static void GotoDebugMenuFromTeamBattleCore();
    // Parsed on first use and kept.
    static Model::TeamBattlePlayResponse* get_ResponseData();

    // Starts false on every program start; as a static it then keeps its value until code sets it
    // again.
    static inline bool fromDebugMenuScene = false;
    // Held by a StaticRoot because a static is not a field of a managed object, unlike the Ref and
    // Ptr members below.
    static managed::StaticRoot<Model::TeamBattlePlayResponse> responseData;
};

class DebugGuiChange : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Debugger", DebugGuiChange, MorvaEngine::MonoBehaviour)
  public:
    using ShowPanelEvent = Pinwale::Action<bool>;

    void Awake();
    // Both Show functions go through the one setter, true for the character group and false for
    // the AI group, so any work tied to the change belongs in the setter.
    void ShowCharacterSettingControl() { set_IsShowCharacterSetting(true); }
    void ShowAiSettingControl() { set_IsShowCharacterSetting(false); }
    bool get_IsShowCharacterSetting() const { return isShowCharacterSetting; }
    void set_IsShowCharacterSetting(bool value);

    managed::Ref<MorvaEngine::GameObject> characterSetting;
    managed::Ref<MorvaEngine::GameObject> aiSetting;
    managed::Ref<UIButton> characterSettingButton;
    managed::Ref<UIButton> aiSettingButton;
    managed::Ptr<ShowPanelEvent> OnChangeShowPanel;
    bool isShowCharacterSetting = true;
};

// Has no visibility flag of its own; the object it refers to is the only state here that can tell
// shown from hidden.
class DebugGuiSwitchPanelVisible : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Debugger", DebugGuiSwitchPanelVisible, MorvaEngine::MonoBehaviour)
  public:
    void Awake();
    void SwitchVisible();

    managed::Ref<MorvaEngine::GameObject> debugControl;
    managed::Ref<UIButton> switchButton;
};

class DebugGuiBridge : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Games.TeamBattleCore.Debugger", DebugGuiBridge, MorvaEngine::MonoBehaviour)
  public:
    // The four keys below spell out prefix, name and suffix in full, for example
    // "teambattlecore-debug-" + "move-speed" + "-prefskey". Changing the prefix or suffix alone
    // therefore changes none of them, and a value stored under an old spelling is not found under
    // a new one.
    static constexpr const char* PrefsPrefix = "teambattlecore-debug-";
    static constexpr const char* PrefsSuffix = "-prefskey";
    static constexpr const char* AiAutoCheckChangeStateIntervalKey =
        "teambattlecore-debug-ai-auto-check-change-state-interval-prefskey";
    static constexpr const char* CollisionRadiusKey = "teambattlecore-debug-collision-radius-prefskey";
    static constexpr const char* MoveSpeedKey = "teambattlecore-debug-move-speed-prefskey";
    static constexpr const char* AiAutoAttackIntervalKey = "teambattlecore-debug-ai-auto-attack-interval-prefskey";

    void Awake();
    void Update() {}
    void OnEnable() {}
    void OnDisable() {}
    bool get_ActiveSelf();
    void SetActive(bool on);
    bool get_IsShowDebugPanel();
    void ShowDebugPanel();
    void HideDebugPanel();
    void ShowCharacterSettingPanel();
    void ShowAiSettingPanel();
    void LoadCharacterParameters();
    void SaveCharacterParameters();
    void ApplyCharacterParameters();
    // Matches DebugGuiChange::ShowPanelEvent in signature, so it can be subscribed there; true
    // stands for the character group.
    void OnChangeShowPanel(bool showCharacter);
    void OnGotoDebugMenuScene();
    void OnClickRestartGame();

    managed::Ref<::Vantor::Common::UI::SliderFloat> aiAutoCheckChangeStateIntervalSlider;
    managed::Ref<::Vantor::Common::UI::SliderFloat> collisionRadiusSlider;
    managed::Ref<::Vantor::Common::UI::SliderFloat> moveSpeedSlider;
    managed::Ref<::Vantor::Common::UI::SliderFloat> aiAutoAttackIntervalSlider;
    managed::Ref<UIButton> gotoDebugMenuButton;
    managed::Ref<UIButton> restartGameButton;
    managed::Ref<DebugGuiSwitchPanelVisible> debugGuiVisibleSwitch;
    managed::Ref<DebugGuiChange> changeSettingGui;
};

}  // namespace Vantor::Games::TeamBattleCore::Debugger
