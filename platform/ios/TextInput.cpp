/*
 * Keeps one shared record of which text input has the focus and whether the keyboard is up, and
 * turns changes of focus into keyboard notifications. Gaining the focus raises the keyboard and
 * queues its show notifications for a later run-loop turn; resigning or destroying the focused
 * input posts the hide ones at once. The functions that play the user first let queued calls run,
 * then act on whichever input holds the focus afterwards. A toolbar's Done and Cancel are found
 * from that input, through its accessory view or its ancestors.
 */
#include "platform/ios/TextInput.h"

#include "platform/ios/Application.h"

namespace ios {

const char* const kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
const char* const kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
const char* const kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
const char* const kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
const char* const kKeyboardDidChangeFrameNotification = "UIKeyboardDidChangeFrameNotification";
const char* const kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";

namespace {
struct TextInputState {
    TextInputView* firstResponder = nullptr;
    bool keyboardUp = false;
    // While this is false, frame is ignored and the default is worked out at each query, so it
    // follows the screen's bounds.
    bool frameSet = false;
    Rect frame;
    float statusBarHeight = 0;
    int transactions = 0;
    int transactionDepth = 0;
    // Bumped on reset so a show notification queued before it is dropped.
    uint64_t generation = 0;
};
TextInputState s_TextInput;

// A 320 by 480 screen gives (0, 264, 320, 216).
Rect DefaultKeyboardFrame() {
    const Rect& screen = Screen::Main().Bounds();
    return MakeRect(0, screen.size.height - 216, screen.size.width, 216);
}

PlistValue KeyboardUserInfo(const Rect& frame) {
    PlistValue rect = PlistValue::MakeDictionary();
    rect.Set("x", PlistValue::Real(frame.origin.x));
    rect.Set("y", PlistValue::Real(frame.origin.y));
    rect.Set("width", PlistValue::Real(frame.size.width));
    rect.Set("height", PlistValue::Real(frame.size.height));
    PlistValue info = PlistValue::MakeDictionary();
    info.Set(kKeyboardFrameEndUserInfoKey, std::move(rect));
    return info;
}

// The frame is read when posting, so a frame set between raising the keyboard and the queued turn
// is the one reported.
void PostKeyboardNotification(const char* name) {
    NotificationCenter::Default().Post(name, nullptr, KeyboardUserInfo(SystemKeyboardFrame()));
}

// A text input became first responder: the keyboard comes up and says so on the next turn.
void RaiseSystemKeyboard() {
    // When the focus moves between inputs the keyboard is already up, and no second pair of show
    // notifications is queued.
    if (s_TextInput.keyboardUp) return;
    s_TextInput.keyboardUp = true;
    const uint64_t generation = s_TextInput.generation;
    GetMainRunLoop().PerformNextTurn([generation] {
        // Dropped if the keyboard went down or the state was reset before this turn came.
        if (generation != s_TextInput.generation || !s_TextInput.keyboardUp) return;
        PostKeyboardNotification(kKeyboardWillShowNotification);
        PostKeyboardNotification(kKeyboardDidShowNotification);
    });
}

void LowerSystemKeyboard() {
    if (!s_TextInput.keyboardUp) return;
    // WillHide is posted while IsSystemKeyboardUp still answers true, DidHide once it answers
    // false.
    PostKeyboardNotification(kKeyboardWillHideNotification);
    s_TextInput.keyboardUp = false;
    PostKeyboardNotification(kKeyboardDidHideNotification);
}

// An accessory toolbar wins; otherwise the nearest toolbar among the input's ancestors, which
// covers an input placed as an item's custom view.
Toolbar* ToolbarOver(TextInputView* input) {
    if (auto* accessory = dynamic_cast<Toolbar*>(input->InputAccessoryView())) return accessory;
    for (View* view = input->Superview(); view != nullptr; view = view->Superview())
        if (auto* toolbar = dynamic_cast<Toolbar*>(view)) return toolbar;
    return nullptr;
}

TextInputView* ResponderAfterPendingTurns() {
    // Queued calls may move the focus or destroy the input, so the responder is read only after
    // they have run.
    RunPendingMainThreadCalls();
    return s_TextInput.firstResponder;
}
}  // namespace

// On false, frame keeps its old value.
bool KeyboardFrameFromNotification(const NotificationRecord& notification, Rect& frame) {
    if (!notification.userInfo.IsDictionary()) return false;
    const PlistValue& rect = notification.userInfo.Get(kKeyboardFrameEndUserInfoKey);
    if (!rect.IsDictionary()) return false;
    frame = MakeRect(float(rect.Get("x").AsReal()), float(rect.Get("y").AsReal()), float(rect.Get("width").AsReal()),
                     float(rect.Get("height").AsReal()));
    return true;
}

TextInputView::~TextInputView() {
    if (s_TextInput.firstResponder == this) {
        // Cleared before the hide notifications go out, so FirstResponder no longer returns the
        // input being destroyed.
        s_TextInput.firstResponder = nullptr;
        LowerSystemKeyboard();
    }
}

bool TextInputView::BecomeFirstResponder() {
    if (s_TextInput.firstResponder == this) return true;
    // The previous holder is simply replaced: its ResignFirstResponder is not called and no hide
    // notification is posted.
    s_TextInput.firstResponder = this;
    RaiseSystemKeyboard();
    return true;
}

bool TextInputView::ResignFirstResponder() {
    // An input that has already lost the focus cannot lower the keyboard under the new holder.
    if (s_TextInput.firstResponder != this) return false;
    // The focus goes first; the keyboard then announces that it goes.
    s_TextInput.firstResponder = nullptr;
    LowerSystemKeyboard();
    return true;
}

bool TextInputView::IsFirstResponder() const { return s_TextInput.firstResponder == this; }

void TextInputView::SelectAllAndInsert(const std::string& text) {
    m_Text = text;
    m_MarkedBytes = 0;
    ++m_Inserts;
}

void TextField::PressReturn() {
    // The delegate's answer is not used; without a delegate, Return does nothing.
    if (m_Delegate != nullptr) m_Delegate->TextFieldShouldReturn(*this);
}

void Toolbar::SetItems(std::vector<BarButtonItem> items) {
    // A view since moved to another parent is left there. The old custom views are dereferenced
    // here, so they must still be alive when the items are replaced.
    for (const BarButtonItem& old : m_Items)
        if (old.customView != nullptr && old.customView->Superview() == this) old.customView->RemoveFromSuperview();
    m_Items = std::move(items);
    for (const BarButtonItem& item : m_Items)
        if (item.customView != nullptr) AddSubview(item.customView);
}

bool Toolbar::TapItem(int32_t systemItem) {
    for (const BarButtonItem& item : m_Items) {
        if (item.systemItem != systemItem) continue;
        // The action may replace the items: call a copy.
        std::function<void()> action = item.action;
        if (action) action();
        // Leaves the loop at once, as the action may have replaced the vector being walked. An
        // item without an action still counts as tapped.
        return true;
    }
    return false;
}

TextInputView* FirstResponder() { return s_TextInput.firstResponder; }

Rect SystemKeyboardFrame() { return s_TextInput.frameSet ? s_TextInput.frame : DefaultKeyboardFrame(); }
bool IsSystemKeyboardUp() { return s_TextInput.keyboardUp; }
void SetSystemKeyboardFrame(const Rect& frame) {
    s_TextInput.frame = frame;
    s_TextInput.frameSet = true;
}

float StatusBarHeight() { return s_TextInput.statusBarHeight; }
void SetStatusBarHeight(float height) { s_TextInput.statusBarHeight = height < 0 ? 0 : height; }

void BeginAnimationTransaction() { ++s_TextInput.transactionDepth; }
void CommitAnimationTransaction() {
    // A commit without a begin is ignored. Nested pairs count one by one: two begins and two
    // commits add 2.
    if (s_TextInput.transactionDepth == 0) return;
    --s_TextInput.transactionDepth;
    ++s_TextInput.transactions;
}
int AnimationTransactionCount() { return s_TextInput.transactions; }

bool KeyboardType(const std::string& text) {
    TextInputView* input = ResponderAfterPendingTurns();
    if (input == nullptr) return false;
    input->SetText(text);
    return true;
}

bool KeyboardCompose(const std::string& committed, const std::string& marked) {
    TextInputView* input = ResponderAfterPendingTurns();
    if (input == nullptr) return false;
    input->SetMarkedText(committed, marked);
    return true;
}

bool KeyboardPressReturn() {
    TextInputView* input = ResponderAfterPendingTurns();
    if (input == nullptr) return false;
    input->PressReturn();
    return true;
}

bool KeyboardPressDone() {
    TextInputView* input = ResponderAfterPendingTurns();
    Toolbar* toolbar = input != nullptr ? ToolbarOver(input) : nullptr;
    return toolbar != nullptr && toolbar->TapItem(kBarButtonDone);
}

bool KeyboardPressCancel() {
    TextInputView* input = ResponderAfterPendingTurns();
    Toolbar* toolbar = input != nullptr ? ToolbarOver(input) : nullptr;
    return toolbar != nullptr && toolbar->TapItem(kBarButtonCancel);
}

bool KeyboardChangeFrame(const Rect& frame) {
    // Show notifications still waiting go out with the old frame before the new one is stored.
    RunPendingMainThreadCalls();
    SetSystemKeyboardFrame(frame);
    // With the keyboard down the frame is still kept for its next appearance, but nothing is
    // posted.
    if (!s_TextInput.keyboardUp) return false;
    PostKeyboardNotification(kKeyboardDidChangeFrameNotification);
    return true;
}

bool KeyboardMoveOffScreen() {
    Rect frame = SystemKeyboardFrame();
    // On a screen 480 high the top edge moves to 480, just below the visible area. The frame stays
    // there until another is set or the state is reset.
    frame.origin.y = Screen::Main().Bounds().size.height;
    return KeyboardChangeFrame(frame);
}

void RunPendingMainThreadCalls() {
    // Calls that keep queueing more stop after a bounded number of turns.
    RunLoop& loop = GetMainRunLoop();
    for (int turn = 0; turn < 16 && loop.HasPendingWork() && !loop.IsStopped(); ++turn) loop.RunOnce();
}

void ResetTextInput() {
    // The count outlives the reset: a show queued under generation 0 finds 1 and is dropped, even
    // if another input has raised the keyboard meanwhile. No hide notification is posted.
    const uint64_t generation = s_TextInput.generation + 1;
    s_TextInput = TextInputState();
    s_TextInput.generation = generation;
}

}  // namespace ios
