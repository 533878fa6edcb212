#pragma once
// The device's one on-screen keyboard, headless: what it was opened with, the text in it, and
// whether it is showing, was closed or was cancelled. Tests and the sample run play the player
// through the Player* calls. Thread-safe (one lock); the engine calls it from the main thread and
// releases records from finalizers.

#include <cstdint>
#include <string>

namespace ios {

struct KeyboardOptions {
    int32_t keyboardType = 0;  // 0-7 as the engine numbers them; any other shows the default (0)
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
};

// The record behind one managed keyboard object: its options, so it can be shown again. The text
// it was opened with is not kept.
struct NativeKeyboard {
    KeyboardOptions options;
};

// Creates the record and shows the keyboard with the options and the text.
NativeKeyboard* OpenKeyboard(const KeyboardOptions& options, const std::string& text);
// Frees the record; the keyboard stays as it is.
void ReleaseKeyboard(NativeKeyboard* keyboard);
// True shows the keyboard again with the record's options, keeping its text; false hides it.
void SetKeyboardActive(NativeKeyboard* keyboard, bool active);

// Showing while shown closes first; a shown keyboard is neither done nor cancelled.
void ShowKeyboard(const KeyboardOptions& options, const std::string& text);
// Closes the keyboard (it then counts as done). Nothing when it is not showing.
void HideKeyboard();
std::string GetKeyboardText();
void SetKeyboardText(const std::string& text);
bool IsKeyboardActive();
bool IsKeyboardDone();
bool WasKeyboardCanceled();
void SetKeyboardInputHidden(bool hidden);
bool IsKeyboardInputHidden();
// The options the keyboard was last shown with (type already mapped to the shown one).
KeyboardOptions GetShownKeyboardOptions();

// The player: typing replaces the text (as the field reports its whole content), Done closes,
// Cancel closes and marks the keyboard cancelled. Nothing happens while it is not showing.
void PlayerTypesOnKeyboard(const std::string& text);
void PlayerPressesKeyboardDone();
void PlayerCancelsKeyboard();

// Back to the start state (tests).
void ResetKeyboard();

}  // namespace ios
