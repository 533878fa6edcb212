#pragma once
// Vantor.Common.CommonPopup: the game's modal message box, a title, a scrollable message and one button
// (middle) or two (left and right), shown above the current screen from its own prefab. One box is on
// screen at a time; requests made meanwhile wait first in, first out and open as boxes close. A box
// never closes itself: the button actions call Close. Main thread only.

#include <cstdint>

#include "game/common/PopupButton.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace System::Collections::Generic {
template <class T>
class Queue;
}
class UILabel;
class UIPanel;
class UIScrollView;
class UISprite;

namespace Vantor::Common {

// The behaviour on the box prefab's root; its widget references are set in the prefab.
class CommonPopupComponent : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", CommonPopupComponent, MorvaEngine::MonoBehaviour)
  public:
    void OpenWithOneButton(System::String* title, System::String* message, PopupButton* buttonInfo);
    void OpenWithTwoButtons(System::String* title, System::String* message, PopupButton* buttonLeftInfo,
                            PopupButton* buttonRightInfo, bool titleColor);
    // Hides the texts and shrinks and fades the box out; it destroys itself at the end.
    void Close();

    // The prefab's buttons. The click sound plays on every press; the action runs once per box.
    void OnClickLeft();
    void OnClickRight();
    void OnClickMiddle();
    void OnClickLeftOrMiddle();

    managed::Ref<UILabel> dialogTitle;
    managed::Ref<UILabel> dialogMessage;
    managed::Ref<UISprite> leftButton;
    managed::Ref<UISprite> rightButton;
    managed::Ref<UISprite> middleButton;
    managed::Ref<UIPanel> containerPanel;
    managed::Ref<UIScrollView> scrollview;
    managed::Ref<MorvaEngine::GameObject> titleIndex;

  private:
    // Reached by name as the box's tween messages.
    void SetScale(float scale);
    void OnShowText();
    void SetAlpha(float value);
    void OnClose();

    void InitText(System::String* title, System::String* message);
    void SetButtonSprite(UISprite* button, PopupButton* info);
    void TransitionIn();
    void Press(PopupButton* button);

    managed::Ptr<PopupButton> leftButtonInfo;
    managed::Ptr<PopupButton> rightButtonInfo;
    managed::Ptr<PopupButton> middleButtonInfo;
    bool isButtonPressed = false;
};

class CommonPopup : public System::Object {
    MORVA_CLASS("Vantor.Common", CommonPopup, System::Object)
  public:
    // One request: the middle button of a one-button box is the left one; no right button then.
    class CommonPopupOutline : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", CommonPopupOutline, "CommonPopup/CommonPopupOutline", System::Object)
      public:
        CommonPopupOutline(System::String* title, System::String* message, PopupButton* leftOrMiddleButtonInfo,
                           PopupButton* rightButtonInfo)
            : Title(title),
              Message(message),
              LeftOrMiddleButtonInfo(leftOrMiddleButtonInfo),
              RightButtonInfo(rightButtonInfo) {}
        System::String* get_Title() const { return Title; }
        System::String* get_Message() const { return Message; }
        PopupButton* get_LeftOrMiddleButtonInfo() const { return LeftOrMiddleButtonInfo; }
        PopupButton* get_RightButtonInfo() const { return RightButtonInfo; }

      private:
        System::String* Title;
        System::String* Message;
        PopupButton* LeftOrMiddleButtonInfo;
        PopupButton* RightButtonInfo;
    };

    static constexpr const char* commonPopupPrefabPath = "Common/CommonPopup";

    CommonPopup();
    static CommonPopup* get_Instance();

    // One button closing the box, labelled with the localized close text.
    void Open(System::String* message, ButtonSoundType soundType);
    void Open(System::String* title, System::String* message, ButtonSoundType soundType);
    // A button without a sound type gets Default. isCenter changes nothing.
    void Open(System::String* title, System::String* message, PopupButton* buttonInfo, bool isCenter);
    // Both buttons are required; without a sound type the left gets No and the right Yes.
    void Open(System::String* title, System::String* message, PopupButton* buttonLeftInfo, PopupButton* buttonRightInfo,
              bool isCenter, bool isTitleColor);
    // Closes the box on screen and opens the next waiting request; nothing when no box is shown.
    void Close();
    bool get_IsShowPopup() const { return static_cast<bool>(currentPopup); }
    // The left button, or the middle one of a one-button box; nothing when no box is shown.
    void ForceOnClickLeftButton();

    int32_t get_WaitingCount() const;  // tests and diagnostics
    // Tests: a new instance on next use.
    static void ResetForTests();

  private:
    void OpenWithOneButton(System::String* title, System::String* message, PopupButton* button, bool isCenter);
    void OpenWithTwoButtons(System::String* title, System::String* message, PopupButton* left, PopupButton* right,
                            bool isCenter, bool isTitleColor);
    void GetNewPopup();

    System::Collections::Generic::Queue<CommonPopupOutline*>* popupQueue;
    managed::Ref<CommonPopupComponent> currentPopup;
};

}  // namespace Vantor::Common
