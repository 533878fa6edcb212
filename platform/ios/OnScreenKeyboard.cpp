#include "platform/ios/OnScreenKeyboard.h"

#include <mutex>

namespace ios {
namespace {
struct KeyboardState {
    KeyboardOptions shown;
    std::string text;
    bool active = false;
    bool done = false;
    bool canceled = false;
    bool inputHidden = false;
};

std::mutex s_Mutex;
KeyboardState s_State;

void ShowLocked(const KeyboardOptions& options, const std::string& text) {
    if (s_State.active) {
        s_State.active = false;
        s_State.done = true;
    }
    s_State.shown = options;
    if (options.keyboardType < 0 || options.keyboardType > 7) s_State.shown.keyboardType = 0;
    s_State.text = text;
    s_State.done = false;
    s_State.canceled = false;
    s_State.active = true;
}

void HideLocked() {
    if (!s_State.active) return;
    s_State.active = false;
    s_State.done = true;
}
}  // namespace

NativeKeyboard* OpenKeyboard(const KeyboardOptions& options, const std::string& text) {
    auto* keyboard = new NativeKeyboard{options};
    ShowKeyboard(options, text);
    return keyboard;
}

void ReleaseKeyboard(NativeKeyboard* keyboard) { delete keyboard; }

void SetKeyboardActive(NativeKeyboard* keyboard, bool active) {
    if (keyboard == nullptr) return;
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (active) {
        std::string text = s_State.text;
        ShowLocked(keyboard->options, text);
    } else {
        HideLocked();
    }
}

void ShowKeyboard(const KeyboardOptions& options, const std::string& text) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    ShowLocked(options, text);
}

void HideKeyboard() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    HideLocked();
}

std::string GetKeyboardText() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State.text;
}

void SetKeyboardText(const std::string& text) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_State.text = text;
}

bool IsKeyboardActive() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State.active;
}

bool IsKeyboardDone() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State.done;
}

bool WasKeyboardCanceled() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State.canceled;
}

void SetKeyboardInputHidden(bool hidden) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_State.inputHidden = hidden;
}

bool IsKeyboardInputHidden() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State.inputHidden;
}

KeyboardOptions GetShownKeyboardOptions() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    return s_State.shown;
}

void PlayerTypesOnKeyboard(const std::string& text) {
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (s_State.active) s_State.text = text;
}

void PlayerPressesKeyboardDone() { HideKeyboard(); }

void PlayerCancelsKeyboard() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (!s_State.active) return;
    s_State.canceled = true;
    HideLocked();
}

void ResetKeyboard() {
    std::lock_guard<std::mutex> lock(s_Mutex);
    s_State = KeyboardState();
}

}  // namespace ios
