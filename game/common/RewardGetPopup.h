#pragma once
// Vantor.Common.RewardGetPopup: the modal popup announcing one reward, a title, a message, the thumbnail of
// the obtained thing, a line naming it and one button. One popup is on screen at a time; requests made
// meanwhile wait first in, first out. The button's action is expected to call Close. Main thread only.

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
namespace Vantor::Model {
class IObtainableThings;
}
class UILabel;

namespace Vantor::Common {

class CommonThumbnailHolder;

class RewardGetPopupComponent : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Common", RewardGetPopupComponent, MorvaEngine::MonoBehaviour)
  public:
    void Initialize(System::String* title, System::String* message, PopupButton* bInfo,
                    Model::IObtainableThings* things, int32_t amount);
    // Clears the button and scales out; the popup destroys itself at the end.
    void Close();
    // The sound on every click; the button's action once per opening.
    void OnClickClose();

    managed::Ref<UILabel> titleLabel;
    managed::Ref<UILabel> messageLabel;
    managed::Ref<UILabel> itemNameLabel;
    managed::Ref<UILabel> buttonLabel;
    managed::Ref<CommonThumbnailHolder> thumbnailHolder;
    managed::Ref<MorvaEngine::GameObject> titleObj;
    managed::Ref<MorvaEngine::GameObject> container;

    // The line naming the reward: by kind, with "x<amount>" for items when the amount is 1 or more.
    static System::String* RewardLine(Model::IObtainableThings* things, int32_t amount);

  private:
    void TransitionIn();
    void TransitionOut();
    void OnClose();

    managed::Ptr<PopupButton> buttonInfo;
    bool isButtonPressed = false;
};

class RewardGetPopup : public System::Object {
    MORVA_CLASS("Vantor.Common", RewardGetPopup, System::Object)
  public:
    class RewardGetPopupOutline : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Common", RewardGetPopupOutline, "RewardGetPopup/RewardGetPopupOutline",
                          System::Object)
      public:
        RewardGetPopupOutline(System::String* title, System::String* message, PopupButton* buttonInfo,
                              Model::IObtainableThings* item, int32_t amount);
        System::String* get_Title() const { return Title; }
        System::String* get_Message() const { return Message; }
        PopupButton* get_ButtonInfo() const { return ButtonInfo; }
        Model::IObtainableThings* get_Item() const;
        int32_t get_Amount() const { return Amount; }

      private:
        System::String* Title;
        System::String* Message;
        PopupButton* ButtonInfo;
        System::Object* Item;  // the thing as the object it is part of, where the collector sees it
        int32_t Amount;
    };

    static constexpr const char* RewardGetPopupPrefabPath = "Common/RewardGetPopup";

    RewardGetPopup();
    static RewardGetPopup* get_Instance();
    bool get_IsShowPopup() const { return static_cast<bool>(currentPopup); }

    // A button without a sound type gets Yes; the button is required. isCenter changes nothing.
    void Open(System::String* title, System::String* message, PopupButton* buttonInfo, Model::IObtainableThings* item,
              int32_t amount, bool isCenter);
    // Closes the popup on screen and shows the next waiting request; nothing when none is shown.
    void Close();

    int32_t get_WaitingCount() const;  // tests and diagnostics
    // Tests: a new instance on next use.
    static void ResetForTests();

  private:
    void OpenRewardGetPopup(System::String* title, System::String* questName, PopupButton* buttonInfo,
                            Model::IObtainableThings* item, int32_t amount, bool isCenter);
    void GetNewPopup(bool isCenter);
    static void DefaultButtonSoundType(PopupButton* button, ButtonSoundType soundType);

    System::Collections::Generic::Queue<RewardGetPopupOutline*>* popupQueue;
    managed::Ref<RewardGetPopupComponent> currentPopup;
};

}  // namespace Vantor::Common
