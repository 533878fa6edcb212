/*
 * Holds the input filter and forbidden-word popup used by both the name and comment editors.
 * Neither function keeps state; the calling view supplies the input, the matcher and the action to
 * run after closing.
 */
#include "game/menus/edit-name/ProfileEditorParts.h"

#include "game/common/CommonPopup.h"
#include "game/common/I18n.h"
#include "game/common/PopupButton.h"
#include "game/common/whitelist/WhitelistCharacterMatcher.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "ui-toolkit/interaction/UIInput.h"

namespace Vantor::Menus::EditName {

// If the matcher drops "#", "ab#" becomes "ab"; the nested call then sees equal strings and stops
// there.
void FilterInput(UIInput* input, WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher* matcher) {
    if (input == nullptr) return;
    System::String* value = input->get_value();
    if (value == nullptr) value = System::String::Empty();
    System::String* filtered = matcher != nullptr ? matcher->Filter(value) : value;
    // Setting the value fires the change handler again; the second pass finds nothing to remove.
    if (!System::String::Equals(filtered, value)) input->set_value(filtered);
    // Runs even when nothing was removed, keeping the default text in step with the typed value.
    input->set_defaultText(filtered);
}

void OpenForbiddenWordPopup(System::Action* afterClose) {
    // The popup closes before afterClose runs, and a null afterClose means there is nothing
    // further to do.
    auto* close = managed::NewDelegate<System::Action>([afterClose] {
        Common::CommonPopup::get_Instance()->Close();
        if (afterClose != nullptr) afterClose->Invoke();
    });
    auto* button = managed::New<Common::PopupButton>(I18n::GetMessage(MORVA_LITERAL("ui_close"), nullptr), close,
                                                     Common::ButtonSoundType::None);
    Common::CommonPopup::get_Instance()->Open(
        System::String::Empty(), I18n::GetMessage(MORVA_LITERAL("error_exception_forbidden-words"), nullptr), button,
        false);
}

}  // namespace Vantor::Menus::EditName
