#pragma once
// Text entry, headless: text fields, text views, toolbars with bar-button items, the first responder,
// and the system keyboard that comes up under a text input when it becomes first responder. The
// keyboard posts its notifications on the default notification centre: "UIKeyboardWillShowNotification"
// and "UIKeyboardDidShowNotification" on the run-loop turn after it comes up,
// "UIKeyboardWillHideNotification" and "UIKeyboardDidHideNotification" when the input resigns, and
// "UIKeyboardDidChangeFrameNotification" when its frame changes while up. Each carries the keyboard's
// end frame in window coordinates under "UIKeyboardFrameEndUserInfoKey" (a dictionary with "x", "y",
// "width" and "height"). Tests play the user with the Keyboard* verbs. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ios/Views.h"

namespace ios {

struct NotificationRecord;

extern const char* const kKeyboardWillShowNotification;        // "UIKeyboardWillShowNotification"
extern const char* const kKeyboardDidShowNotification;         // "UIKeyboardDidShowNotification"
extern const char* const kKeyboardWillHideNotification;        // "UIKeyboardWillHideNotification"
extern const char* const kKeyboardDidHideNotification;         // "UIKeyboardDidHideNotification"
extern const char* const kKeyboardDidChangeFrameNotification;  // "UIKeyboardDidChangeFrameNotification"
extern const char* const kKeyboardFrameEndUserInfoKey;         // "UIKeyboardFrameEndUserInfoKey"

// The rectangle of a keyboard notification; false when its user info holds none.
bool KeyboardFrameFromNotification(const NotificationRecord& notification, Rect& frame);

// Text traits shared by fields and views (the platform's numbers).
struct TextTraits {
    int32_t keyboardType = 0;
    int32_t autocorrectionType = 0;  // 0 default, 1 no, 2 yes
    int32_t keyboardAppearance = 0;  // 0 default, 1 alert
    int32_t returnKeyType = 0;       // 0 default, 9 done
    bool secureTextEntry = false;
};
enum : int32_t { kReturnKeyDefault = 0, kReturnKeyDone = 9 };

// A view that takes text and can be first responder.
class TextInputView : public View {
  public:
    explicit TextInputView(const Rect& frame) : View(frame) {}
    ~TextInputView() override;
    const std::string& Text() const { return m_Text; }
    // A new text ends any composition.
    void SetText(const std::string& text) {
        m_Text = text;
        m_MarkedBytes = 0;
    }
    // The input method's marked text: the text becomes committed + marked, the marked part shown as being
    // composed until the next SetText. The caret stands at the end of the text.
    void SetMarkedText(const std::string& committed, const std::string& marked) {
        m_Text = committed + marked;
        m_MarkedBytes = marked.size();
    }
    // Bytes at the end of the text that are being composed (0: none).
    size_t MarkedBytes() const { return m_MarkedBytes; }
    TextTraits& Traits() { return m_Traits; }
    const TextTraits& Traits() const { return m_Traits; }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    // A view shown above the keyboard while this input is first responder (not owned).
    View* InputAccessoryView() const { return m_Accessory; }
    void SetInputAccessoryView(View* view) { m_Accessory = view; }

    // becomeFirstResponder / resignFirstResponder; true when the input is (or was) first responder.
    bool BecomeFirstResponder();
    bool ResignFirstResponder();
    bool IsFirstResponder() const;

    // selectAll: then insertText: (replaces the whole document); counted for tests.
    void SelectAllAndInsert(const std::string& text);
    int InsertCount() const { return m_Inserts; }

    // The Return key: a field asks its delegate, a multi-line view inserts a line break.
    virtual void PressReturn() = 0;

  private:
    std::string m_Text;
    size_t m_MarkedBytes = 0;
    TextTraits m_Traits;
    float m_FontSize = 17;
    View* m_Accessory = nullptr;
    int m_Inserts = 0;
};

// UITextFieldDelegate: textFieldShouldReturn:.
class TextFieldDelegate {
  public:
    virtual ~TextFieldDelegate() = default;
    virtual bool TextFieldShouldReturn(class TextField& field) = 0;
};

class TextField : public TextInputView {
  public:
    explicit TextField(const Rect& frame = Rect()) : TextInputView(frame) {}
    const std::string& Placeholder() const { return m_Placeholder; }
    void SetPlaceholder(const std::string& text) { m_Placeholder = text; }
    int32_t BorderStyle() const { return m_BorderStyle; }
    void SetBorderStyle(int32_t style) { m_BorderStyle = style; }
    int32_t ClearButtonMode() const { return m_ClearButtonMode; }
    void SetClearButtonMode(int32_t mode) { m_ClearButtonMode = mode; }
    void SetDelegate(TextFieldDelegate* delegate) { m_Delegate = delegate; }
    TextFieldDelegate* Delegate() const { return m_Delegate; }
    void PressReturn() override;

  private:
    std::string m_Placeholder;
    int32_t m_BorderStyle = 0;
    int32_t m_ClearButtonMode = 0;
    TextFieldDelegate* m_Delegate = nullptr;
};

class TextView : public TextInputView {
  public:
    explicit TextView(const Rect& frame = Rect()) : TextInputView(frame) {}
    void PressReturn() override { SetText(Text() + "\n"); }
};

// A toolbar item: a system item (Done 0, Cancel 1) with a target action, or a custom view.
struct BarButtonItem {
    int32_t systemItem = -1;
    View* customView = nullptr;  // not owned
    std::function<void()> action;
};
enum : int32_t { kBarButtonDone = 0, kBarButtonCancel = 1 };

class Toolbar : public View {
  public:
    explicit Toolbar(const Rect& frame = Rect()) : View(frame) {}
    // The custom views of the items become the toolbar's subviews.
    void SetItems(std::vector<BarButtonItem> items);
    const std::vector<BarButtonItem>& Items() const { return m_Items; }
    // Taps the first item of that system item; false when there is none.
    bool TapItem(int32_t systemItem);

  private:
    std::vector<BarButtonItem> m_Items;
};

// The first responder, or null.
TextInputView* FirstResponder();

// The system keyboard. Its frame (window coordinates) is settable; by default it is the lower 216
// points of the main screen, full width.
Rect SystemKeyboardFrame();
bool IsSystemKeyboardUp();
// Sets the frame the next appearance reports (no notification).
void SetSystemKeyboardFrame(const Rect& frame);

// The status bar's height in points (0 when hidden, the default).
float StatusBarHeight();
void SetStatusBarHeight(float height);

// [CATransaction begin] / [CATransaction commit]; transactions so far, for tests.
void BeginAnimationTransaction();
void CommitAnimationTransaction();
int AnimationTransactionCount();

// The user, on the next turn's state: every call first runs the main run loop's waiting calls and
// blocks (the keyboard shows up one turn after it is asked for). Each acts only while a text input is
// first responder and answers whether it did.
bool KeyboardType(const std::string& text);  // the input's whole text becomes text
// The input method composes: the text becomes committed + marked, marked shown as being composed.
bool KeyboardCompose(const std::string& committed, const std::string& marked);
bool KeyboardPressReturn();
bool KeyboardPressDone();    // the toolbar's Done over the input
bool KeyboardPressCancel();  // the toolbar's Cancel over the input
// The keyboard's frame changes while it is up (DidChangeFrame); off screen moves it below the screen.
bool KeyboardChangeFrame(const Rect& frame);
bool KeyboardMoveOffScreen();
// Runs the main run loop's waiting calls and blocks (not timers or display links).
void RunPendingMainThreadCalls();

// Back to the start: no first responder, the keyboard down at its default frame, status bar hidden.
void ResetTextInput();

}  // namespace ios
