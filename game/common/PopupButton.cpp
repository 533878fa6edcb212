/*
 * Builds the stock message-box buttons and carries out a click in two separate steps: PlaySound
 * turns the sound type into a sound effect, and CallBack invokes the stored action. The factories
 * only store label, action and sound type, so nothing runs until a popup calls these two methods.
 */
#include "game/common/PopupButton.h"

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/common/SoundManager.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"

namespace Vantor::Common {

PopupButton* PopupButton::Yes(System::Action* action) {
    return managed::New<PopupButton>(I18n::GetMessage("ui_yes"), action, ButtonSoundType::Yes);
}
PopupButton* PopupButton::No(System::Action* action) {
    return managed::New<PopupButton>(I18n::GetMessage("ui_no"), action, ButtonSoundType::No);
}
PopupButton* PopupButton::Ok(System::Action* action) {
    return managed::New<PopupButton>(I18n::GetMessage("ui_ok"), action, ButtonSoundType::Yes);
}
// Carries None, so a message box that fills in missing sound types can still choose the click
// sound.
PopupButton* PopupButton::Close(System::Action* action) {
    return managed::New<PopupButton>(I18n::GetMessage("ui_close"), action, ButtonSoundType::None);
}

// The parameter decides the branch: once it is set, callBackAction is not tried, even when
// callBackWithParameter is null.
void PopupButton::CallBack() {
    if (buttonParam != nullptr) {
        if (callBackWithParameter != nullptr) callBackWithParameter->Invoke(buttonParam);
    } else if (callBackAction != nullptr) {
        callBackAction->Invoke();
    }
}

void PopupButton::PlaySound() {
    SeEvent sound = SeEvent::None;
    switch (SoundType) {
        case ButtonSoundType::Yes:
            sound = SeEvent::Yes;
            break;
        case ButtonSoundType::No:
        // Default shares the cancel sound with No, unlike None, which falls through to the silent
        // return.
        case ButtonSoundType::Default:
            sound = SeEvent::Cancel;
            break;
        case ButtonSoundType::Buy:
            sound = SeEvent::Buy;
            break;
        default:
            return;
    }
    SoundManager::get_Instance()->PlaySe(sound, nullptr);
}

MORVA_BIND(PopupButton) {
    MORVA_FIELD(callBackAction);
    MORVA_FIELD(callBackWithParameter);
    MORVA_FIELD(buttonParam);
    MORVA_FIELD(Label, managed::FieldAttr::Private);
    MORVA_FIELD(SoundType, managed::FieldAttr::Private);
    MORVA_GETTER(Label);
    MORVA_GETTER(SoundType);
    MORVA_METHOD(Yes).Params("action");
    MORVA_METHOD(No).Params("action");
    MORVA_METHOD(Ok).Params("action");
    MORVA_METHOD(Close).Params("action");
    MORVA_METHOD(CallBack);
    MORVA_METHOD(PlaySound);
}

}  // namespace Vantor::Common
