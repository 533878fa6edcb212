#pragma once
// Vantor.Common.QuantityConfirmPopup: the confirmation before spending a countable resource. Beside the
// common popup's title, message and buttons (two, or three in a layout of their own) it shows the
// currency's icon, what the player holds now and what the player will hold after. One is on screen at
// a time; requests made meanwhile wait first in, first out with their own currency and amounts. Main
// thread only.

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
class UISprite;

namespace Vantor::Common {

class QuantityConfirmPopupComponent;

class QuantityConfirmPopup : public System::Object {
    MORVA_CLASS("Vantor.Common", QuantityConfirmPopup, System::Object)
  public:
    // The currency shown; its icon sprite (None and any other value keep the prefab's).
    enum class UseItemType : int32_t { None = 0, Coin = 1, FriendPoint = 2, Gold = 3, GachaTicket = 4 };

    // One waiting request. It also keeps the request's currency and amounts, shown when it opens.
    class QuantityConfirmPopupOutline : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", QuantityConfirmPopupOutline,
                          "QuantityConfirmPopup/QuantityConfirmPopupOutline", System::Object)
      public:
        QuantityConfirmPopupOutline(System::String* title, System::String* message, PopupButton* leftOrMiddleButtonInfo,
                                    PopupButton* rightButtonInfo)
            : Title(title),
              Message(message),
              LeftOrMiddleButtonInfo(leftOrMiddleButtonInfo),
              RightButtonInfo(rightButtonInfo) {}
        QuantityConfirmPopupOutline(System::String* title, System::String* message, PopupButton* leftOrMiddleButtonInfo,
                                    PopupButton* middleButtonInfo, PopupButton* rightButtonInfo)
            : Title(title),
              Message(message),
              LeftOrMiddleButtonInfo(leftOrMiddleButtonInfo),
              RightButtonInfo(rightButtonInfo),
              MiddleButtonInfo(middleButtonInfo) {}
        System::String* get_Title() const { return Title; }
        System::String* get_Message() const { return Message; }
        PopupButton* get_LeftOrMiddleButtonInfo() const { return LeftOrMiddleButtonInfo; }
        PopupButton* get_RightButtonInfo() const { return RightButtonInfo; }
        PopupButton* get_MiddleButtonInfo() const { return MiddleButtonInfo; }
        UseItemType get_Type() const { return Type; }
        int32_t get_BeforeValue() const { return BeforeValue; }
        int32_t get_AfterValue() const { return AfterValue; }
        void SetQuantity(UseItemType type, int32_t before, int32_t after) {
            Type = type;
            BeforeValue = before;
            AfterValue = after;
        }

      private:
        System::String* Title;
        System::String* Message;
        PopupButton* LeftOrMiddleButtonInfo;
        PopupButton* RightButtonInfo;
        PopupButton* MiddleButtonInfo = nullptr;
        UseItemType Type = UseItemType::None;
        int32_t BeforeValue = 0;
        int32_t AfterValue = 0;
    };

    static constexpr const char* quantityConfirmPopupPrefabPath = "Common/QuantityConfirmPopup";

    QuantityConfirmPopup();
    static QuantityConfirmPopup* get_Instance();
    // False too once the popup's object is destroyed (a level change).
    bool get_IsShowPopup() const;

    // Null buttons fail before anything is shown; without a sound type the left button gets No and the
    // right Yes (the middle keeps its own). isCenter changes nothing.
    void Open(System::String* title, System::String* message, UseItemType type, int32_t beforeValue, int32_t afterValue,
              PopupButton* buttonLeftInfo, PopupButton* buttonRightInfo, bool isCenter);
    void Open(System::String* title, System::String* message, UseItemType type, int32_t beforeValue, int32_t afterValue,
              PopupButton* buttonLeftInfo, PopupButton* buttonMiddleInfo, PopupButton* buttonRightInfo, bool isCenter);
    // Closes the popup on screen and opens the next waiting request; nothing when none is shown.
    void Close();
    void ForceOnClickLeftButton();

    int32_t get_WaitingCount() const;  // tests and diagnostics
    // Tests: a new instance on next use.
    static void ResetForTests();

  private:
    void Request(QuantityConfirmPopupOutline* outline, bool isCenter);
    void Show(QuantityConfirmPopupOutline* outline);
    void GetNewPopup(bool isCenter);
    static void DefaultButtonSoundType(PopupButton* button, ButtonSoundType soundType);

    System::Collections::Generic::Queue<QuantityConfirmPopupOutline*>* popupQueue;
    managed::Ref<QuantityConfirmPopupComponent> currentPopup;
};
MORVA_ENUM_NAMED("Vantor.Common", QuantityConfirmPopup::UseItemType, "QuantityConfirmPopup/UseItemType", None, Coin,
                 FriendPoint, Gold, GachaTicket)

// The behaviour on the prefab's root; the widget references are set in the prefab.
class QuantityConfirmPopupComponent : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", QuantityConfirmPopupComponent, MorvaEngine::MonoBehaviour)
  public:
    void OpenWithTwoButtons(System::String* title, System::String* message, PopupButton* buttonLeftInfo,
                            PopupButton* buttonRightInfo);
    void OpenWithThreeButtons(System::String* title, System::String* message, PopupButton* buttonLeftInfo,
                              PopupButton* buttonMiddleInfo, PopupButton* buttonRightInfo);
    // The currency's icon and the two amounts, grouped by thousands.
    void SetQuantityConfirmLabel(QuantityConfirmPopup::UseItemType type, int32_t before, int32_t after);
    // Empties and hides the texts and scales the popup out; it destroys itself at the end.
    void Close();

    // The prefab's buttons: the sound on every click, the callback once per opening.
    void OnClickLeft();
    void OnClickMiddle();
    void OnClickRight();

    managed::Ref<UILabel> dialogTitle;
    managed::Ref<UILabel> dialogMessage;
    managed::Ref<UISprite> leftButton;
    managed::Ref<UISprite> rightButton;
    managed::Ref<UISprite> middleButton;
    managed::Ref<UISprite> threeLeftButton;
    managed::Ref<UISprite> threeMiddleButton;
    managed::Ref<UISprite> threeRightButton;
    managed::Ref<UISprite> useItemType;
    managed::Ref<UILabel> leftLabel;
    managed::Ref<UILabel> rightLabel;
    managed::Ref<MorvaEngine::GameObject> container;
    managed::Ptr<PopupButton> middleButtonInfo;
    managed::Ref<MorvaEngine::GameObject> titleIndex;

  private:
    void InitText(System::String* title, System::String* message);
    void TransitionIn();
    void TransitionOut();
    // Reached by name when the scale tweens end.
    void OnShowText();
    void OnClose();
    void Press(PopupButton* button);

    managed::Ptr<PopupButton> leftButtonInfo;
    managed::Ptr<PopupButton> rightButtonInfo;
    bool isButtonPressed = false;
};

}  // namespace Vantor::Common
