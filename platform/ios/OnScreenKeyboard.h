#pragma once
// The device's one on-screen keyboard as the engine reaches it: the record a managed keyboard owns,
// the C bridge (MorvaKeyboard*) and the KeyboardDelegate singleton behind it, which owns a single-line
// text field in a toolbar and a multi-line text view, shows them above the system keyboard and reports
// text, state and area. Main thread only; records may be released from finalizers.

#include <cstdint>
#include <string>

#include "platform/ios/TextInput.h"

namespace ios {

struct NotificationRecord;

// The engine's keyboard types (Default 0 … EmailAddress 7) and flags, as a managed keyboard asks.
struct KeyboardOptions {
    int32_t keyboardType = 0;
    bool autocorrection = true;
    bool multiline = false;
    bool secure = false;
    bool alert = false;
    std::string placeholder;
};

// The record behind one managed keyboard object: its options, so it can be shown again. The text it
// was opened with is not kept.
struct NativeKeyboard {
    KeyboardOptions options;
};

// Creates the record and opens the keyboard with the options and the text (null: none).
NativeKeyboard* OpenKeyboard(const KeyboardOptions& options, const char* text);
// Frees the record; an open keyboard stays open.
void ReleaseKeyboard(NativeKeyboard* keyboard);
// True opens the keyboard again from the record with no text; false hides it.
void SetKeyboardActive(NativeKeyboard* keyboard, bool active);

}  // namespace ios

// What the bridge hands to show:, with the platform's numbers.
struct KeyboardShowParam {
    const char* text = nullptr;  // may be null
    const char* placeholder = nullptr;
    int32_t keyboardType = 0;
    int32_t autocorrectionType = 0;
    int32_t appearance = 0;
    bool multiline = false;
    bool secure = false;
};

// The C bridge.
void MorvaKeyboardShow(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                       const char* placeholder);
void MorvaKeyboardHide();  // only when the keyboard delegate exists
void MorvaKeyboardSetText(const char* text);
std::string MorvaKeyboardGetText();
bool MorvaKeyboardIsActive();  // false (like the two below) while no delegate exists
bool MorvaKeyboardIsDone();
bool MorvaKeyboardWasCanceled();
void MorvaKeyboardSetInputHidden(bool hidden);

class KeyboardDelegate : public ios::TextFieldDelegate {
  public:
    // Creates the singleton; an assertion failure when it already exists.
    static void Initialize();
    // The singleton, created on first use.
    static KeyboardDelegate* Instance();
    // The singleton or null.
    static KeyboardDelegate* Existing();
    static void StartReorientation();
    static void FinishReorientation();

    KeyboardDelegate();
    ~KeyboardDelegate() override;
    KeyboardDelegate(const KeyboardDelegate&) = delete;
    KeyboardDelegate& operator=(const KeyboardDelegate&) = delete;

    void show(const KeyboardShowParam& param);
    void hide();
    void showUI();
    void hideUI();
    void systemHideKeyboard();
    void updateInputHidden();
    void positionInput(const ios::Rect& keyboardRect, float x, float y);
    ios::Rect queryArea() const;
    std::string getText() const;
    void setText(const std::string& text);
    void setTextWorkaround(ios::TextInputView& view, const std::string& text);
    void shouldHideInput(bool hide);
    void textInputDone();
    void textInputCancel();
    bool TextFieldShouldReturn(ios::TextField& field) override;
    void keyboardDidShow(const ios::NotificationRecord& notification);
    void keyboardWillHide(const ios::NotificationRecord& notification);
    void keyboardDidChangeFrame(const ios::NotificationRecord& notification);

    bool active() const { return m_Active; }
    bool done() const { return m_Done; }
    bool canceled() const { return m_Canceled; }
    bool inputHidden() const { return m_InputHidden; }
    bool rotating() const { return m_Rotating; }
    bool multiline() const { return m_Multiline; }
    int32_t keyboardType() const { return m_KeyboardType; }
    const std::string& initialText() const { return m_InitialText; }
    ios::TextView& textView() { return *m_TextView; }
    ios::TextField& textField() { return *m_TextField; }
    ios::Toolbar& viewToolbar() { return *m_ViewToolbar; }
    ios::Toolbar& fieldToolbar() { return *m_FieldToolbar; }
    ios::View* editView() const { return m_EditView; }
    ios::TextInputView* inputView() const { return m_InputView; }

  private:
    ios::TextView* m_TextView = nullptr;
    ios::TextField* m_TextField = nullptr;
    ios::TextInputView* m_InputView = nullptr;
    ios::View* m_EditView = nullptr;
    ios::Toolbar* m_ViewToolbar = nullptr;
    ios::Toolbar* m_FieldToolbar = nullptr;
    ios::Rect m_Area;
    std::string m_InitialText;
    int32_t m_KeyboardType = 0;
    bool m_Multiline = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
    int m_Observers[3] = {0, 0, 0};
};

namespace ios {

// The source path keyboard assertion failures name ("Classes/UI/Keyboard").
extern const char* const kKeyboardSourcePath;

// The main view the keyboard shows its edit view in and converts keyboard rectangles into; the shell
// installs it with its game view. Empty: no main view (the edit view stays unparented, rectangles are
// taken in window coordinates and the screen's height bounds them).
void SetKeyboardMainViewProvider(View* (*provider)());

// What show: was last handed, in the engine's terms (type mapped to the one shown).
KeyboardOptions GetShownKeyboardOptions();
// The hide-input flag requested through the bridge.
bool IsKeyboardInputHidden();
inline std::string GetKeyboardText() { return MorvaKeyboardGetText(); }
inline bool IsKeyboardActive() { return MorvaKeyboardIsActive(); }

// The user, as the shared text-input verbs play it: typing replaces the text, Done and Cancel are the
// toolbar's items over the input in use (Return for a single-line field closes like Done).
inline void PlayerTypesOnKeyboard(const std::string& text) { KeyboardType(text); }
inline void PlayerPressesKeyboardDone() { KeyboardPressDone(); }
inline void PlayerCancelsKeyboard() { KeyboardPressCancel(); }

// Points at the right end of the edit view where its Done and Cancel stand (Done in the left half, Cancel in
// the right), beside the text field the rest of the width holds.
constexpr float kKeyboardButtonsWidth = 154;
// A finger put down at a point of the main view: on the shown edit view the keyboard takes it, as the system's views
// take their touches before the game's view sees them; on Done or Cancel it ends the edit as those items do. True
// when the keyboard took it.
bool KeyboardTakesTouchAt(const Point& at);

// Back to the start state (tests): the delegate destroyed, the bridge's flags cleared, the text-input
// stand-ins reset.
void ResetKeyboard();

}  // namespace ios
