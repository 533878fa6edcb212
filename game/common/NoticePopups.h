#pragma once
// Two single-purpose modal popups with prefabs of their own. The warning popup shows a message the server
// addressed to the player at login; when it asks for agreement its OK button works only while the tick
// box is on, and closing it reports the acknowledgement and continues the start-up. The ban popup says
// the account is suspended; its button opens a support mail each time and the popup stays. Each has a
// plain singleton that makes the prefab per request and a behaviour on the prefab. Main thread only.

#include <cstdint>

#include "game/common/PopupButton.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace System {
class String;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Model {
class PlayerWarningMessageModel;
}
namespace Vantor::Menus::Initialize {
class InitializeFailureMessage;
}
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;
class UIToggle;

namespace Vantor::Common {

class BanPopupController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", BanPopupController, MorvaEngine::MonoBehaviour)
  public:
    // A second popup while one is shown is destroyed at once.
    void Open(System::String* playerId, System::String* message, PopupButton* popupBotton);
    void OnClickOkButton();
    void OnClose();

    static bool get_IsOpened() { return isOpened; }
    // Tests: no popup counted as shown.
    static void ResetForTests() { isOpened = false; }

    managed::Ref<UILabel> messageLabel;
    managed::Ref<UIPanel> containerPanel;
    managed::Ref<UISprite> middleBtn;
    managed::Ref<UIScrollView> messageScroll;

  private:
    managed::Ptr<PopupButton> middleButtonInfo;
    bool isButtonPressed = false;
    static bool isOpened;
    System::String* playerId = nullptr;
};

class BanPopup : public System::Object {
    MORVA_CLASS("Vantor.Common", BanPopup, System::Object)
  public:
    static constexpr const char* BanPopupPrefabPath = "Common/BanPopup";

    static BanPopup* get_Instance();
    void Open(System::String* player_id, System::String* message, ButtonSoundType soundType);
};

using WarningNextAction = Pinwale::Action<bool, Menus::Initialize::InitializeFailureMessage*>;

// The warning popup's behaviour on its prefab.
class WarningPopupController : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", WarningPopupController, MorvaEngine::MonoBehaviour)
  public:
    // A message without agreement hides the toggle and enables the button at once; with agreement the
    // button keeps its prefab state until the toggle changes.
    void Open(Model::PlayerWarningMessageModel* warningMessage, PopupButton* popupBotton, WarningNextAction* next);
    // Wired to the toggle: the button works exactly while it is ticked.
    void OnToggleValueChange();
    // The button's touch area on, the greyed "Disable" cover off, or the reverse.
    void ChangeBtnEnable(bool isEnable);
    // Wired to the button: the click sound on every press; the action and the fade-out once.
    void OnClickOkButton();
    // The fade-out's end: the popup goes and the acknowledgement is sent.
    void OnClose();

    managed::Ref<UIToggle> warningAgree;
    managed::Ref<UILabel> messageLabel;
    managed::Ref<UIPanel> containerPanel;
    managed::Ref<UISprite> middleBtn;
    managed::Ref<UIScrollView> messageScroll;

  private:
    managed::Ptr<PopupButton> middleButtonInfo;
    bool isButtonPressed = false;
    Model::PlayerWarningMessageModel* warningMessage = nullptr;
    WarningNextAction* next = nullptr;
};

class WarningPopup : public System::Object {
    MORVA_CLASS("Vantor.Common", WarningPopup, System::Object)
  public:
    static constexpr const char* WarningPopupPrefabPath = "Common/WarningPopup";

    static WarningPopup* get_Instance();
    void Open(Model::PlayerWarningMessageModel* warningMessage, ButtonSoundType soundType, WarningNextAction* next);
};

}  // namespace Vantor::Common
