#pragma once
// What the name and comment editors share: the typed text cut to the whitelist, and the forbidden-word
// popup whose button closes it before running the editor's follow-up.

namespace System {
class Action;
class String;
}  // namespace System
namespace WhitelistCharacterMatcher {
class VantorWhitelistCharacterMatcher;
}
class UIInput;

namespace Vantor::Menus::EditName {

// The input's value without the characters outside the whitelist, made its default text as well. A
// missing matcher (no whitelist asset in the prefab) keeps the value as typed.
void FilterInput(UIInput* input, WhitelistCharacterMatcher::VantorWhitelistCharacterMatcher* matcher);

// The common popup with an empty title, the localised "error_exception_forbidden-words" and one
// "ui_close" button; the button closes the popup, then runs afterClose.
void OpenForbiddenWordPopup(System::Action* afterClose);

}  // namespace Vantor::Menus::EditName
