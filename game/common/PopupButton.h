#pragma once
// Vantor.Common.PopupButton: one button of a message box, with its label, its action (plain, or with
// a parameter) and a sound type that picks both the click sound and the button's sprite.
// Main thread only.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class Action;
class String;
}  // namespace System
namespace Pinwale {
template <class... A>
class Action;
}

namespace Vantor::Common {

enum class ButtonSoundType : int32_t { None = 0, Yes = 1, No = 2, Buy = 3, Default = 4, DontPlaySeYes = 5 };
MORVA_ENUM("Vantor.Common", ButtonSoundType, None, Yes, No, Buy, Default, DontPlaySeYes)

class CommonPopup;
class QuantityConfirmPopup;
class RewardGetPopup;

class PopupButton : public System::Object {
    MORVA_CLASS("Vantor.Common", PopupButton, System::Object)
  public:
    using ParamAction = Pinwale::Action<System::Object*>;

    PopupButton(System::String* buttonLabel, System::Action* buttonAction, ButtonSoundType type)
        : callBackAction(buttonAction), Label(buttonLabel), SoundType(type) {}
    // The sound type is None.
    PopupButton(System::String* buttonLabel, ParamAction* buttonActionWithParam, System::Object* param)
        : callBackWithParameter(buttonActionWithParam), buttonParam(param), Label(buttonLabel) {}

    // Labels from the localized texts "ui_yes", "ui_no", "ui_ok" and "ui_close".
    static PopupButton* Yes(System::Action* action);
    static PopupButton* No(System::Action* action);
    static PopupButton* Ok(System::Action* action);
    static PopupButton* Close(System::Action* action);

    System::String* get_Label() const { return Label; }
    ButtonSoundType get_SoundType() const { return SoundType; }

    // The action with the parameter when there is one, else the plain action; a missing one is skipped.
    void CallBack();
    // The click sound of the sound type (None and DontPlaySeYes are silent).
    void PlaySound();

    System::Action* callBackAction = nullptr;
    ParamAction* callBackWithParameter = nullptr;
    System::Object* buttonParam = nullptr;

  private:
    // The message boxes give a button without a sound type their default one.
    friend class CommonPopup;
    friend class QuantityConfirmPopup;
    friend class RewardGetPopup;
    void set_SoundType(ButtonSoundType value) { SoundType = value; }

    System::String* Label = nullptr;
    ButtonSoundType SoundType = ButtonSoundType::None;
};

}  // namespace Vantor::Common
