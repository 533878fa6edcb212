/*
 * Carries the engine's keyboard requests to a single delegate that owns the native text views, and
 * feeds the system keyboard's notifications back into that delegate's state. A request is
 * translated by the MorvaKeyboard functions and handed to show(), which fills a view at once but
 * parents it only on a later main-queue turn. The view stays hidden until a notification supplies
 * the keyboard's rectangle and positionInput places it. The bridge state lives apart from the
 * delegate, so the hide-input request and the main view provider hold even before a delegate is
 * created.
 */
#include "platform/ios/OnScreenKeyboard.h"

#include <algorithm>
#include <cmath>

#include "platform/ios/Application.h"
#include "platform/ios/DeviceInfo.h"
#include "platform/ios/SystemServices.h"
#include "platform/ios/TouchInput.h"

namespace ios {
const char* const kKeyboardSourcePath = "Classes/UI/Keyboard";
}

namespace {
struct KeyboardBridgeState {
    bool inputHiddenRequested = false;
    // Raised with each request and cleared once updateInputHidden has applied it, so later layout
    // passes do not repeat the decision.
    bool inputHiddenChanged = false;
    KeyboardDelegate* instance = nullptr;
    uint64_t instanceSerial = 0;  // tells a deferred showUI whose delegate queued it
    ios::View* (*mainView)() = nullptr;
    ios::KeyboardOptions shown;
};
KeyboardBridgeState s_KeyboardBridge;

ios::View* KeyboardMainView() { return s_KeyboardBridge.mainView != nullptr ? s_KeyboardBridge.mainView() : nullptr; }

float KeyboardMainViewHeight() {
    ios::View* view = KeyboardMainView();
    return view != nullptr ? view->Bounds().size.height : ios::Screen::Main().Bounds().size.height;
}

// convertRect:fromView:nil into the main view.
ios::Rect KeyboardRectInMainView(const ios::Rect& windowRect) {
    ios::View* view = KeyboardMainView();
    if (view == nullptr) return windowRect;
    ios::Rect rect = windowRect;
    // Only the origin is converted; width and height are taken over unchanged.
    rect.origin = view->ConvertFromWindow(windowRect.origin);
    return rect;
}

// The smallest rectangle around both. A keyboard at (0, 300) sized 320x180 and a toolbar at (0,
// 232) sized 320x48 give (0, 232) sized 320x248. An empty rectangle is not skipped: its origin
// still counts.
ios::Rect KeyboardRectUnion(const ios::Rect& a, const ios::Rect& b) {
    const float left = std::min(a.origin.x, b.origin.x);
    const float top = std::min(a.origin.y, b.origin.y);
    const float right = std::max(a.origin.x + a.size.width, b.origin.x + b.size.width);
    const float bottom = std::max(a.origin.y + a.size.height, b.origin.y + b.size.height);
    return ios::MakeRect(left, top, right - left, bottom - top);
}

// The keyboards with a return key may hide the input; the number pads always keep it.
bool KeyboardTypeMayHideInput(int32_t type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 7; }

// The input views are reused from one opening to the next, so all four traits are written each
// time; otherwise a secure entry would carry over to the next keyboard.
void ApplyKeyboardTraits(ios::TextInputView& view, const KeyboardShowParam& param) {
    ios::TextTraits& traits = view.Traits();
    traits.keyboardType = param.keyboardType;
    traits.autocorrectionType = param.autocorrectionType;
    traits.secureTextEntry = param.secure;
    traits.keyboardAppearance = param.appearance;
}
}  // namespace

// --- The record ----------------------------------------------------------------------------------

namespace ios {

NativeKeyboard* OpenKeyboard(const KeyboardOptions& options, const char* text) {
    auto* keyboard = new NativeKeyboard{options};
    MorvaKeyboardShow(options.keyboardType, options.autocorrection, options.multiline, options.secure, options.alert,
                      text, options.placeholder.c_str());
    return keyboard;
}

void ReleaseKeyboard(NativeKeyboard* keyboard) { delete keyboard; }

// The record is not matched against the keyboard on screen: deactivating through any non-null
// record hides whichever one is open.
void SetKeyboardActive(NativeKeyboard* keyboard, bool active) {
    if (keyboard == nullptr) return;
    if (!active) {
        MorvaKeyboardHide();
        return;
    }
    const KeyboardOptions& o = keyboard->options;
    MorvaKeyboardShow(o.keyboardType, o.autocorrection, o.multiline, o.secure, o.alert, nullptr, o.placeholder.c_str());
}

void SetKeyboardMainViewProvider(View* (*provider)()) { s_KeyboardBridge.mainView = provider; }

KeyboardOptions GetShownKeyboardOptions() { return s_KeyboardBridge.shown; }
bool IsKeyboardInputHidden() { return s_KeyboardBridge.inputHiddenRequested; }

bool KeyboardTakesTouchAt(const Point& at) {
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->active()) return false;
    View* edit = keyboard->editView();
    // showUI parents the view hidden and positionInput reveals it, so a keyboard that has not been
    // placed yet takes no touch.
    if (edit == nullptr || edit->IsHidden() || edit->Superview() == nullptr) return false;
    const Rect& frame = edit->Frame();
    if (at.x < frame.origin.x || at.y < frame.origin.y || at.x >= frame.origin.x + frame.size.width ||
        at.y >= frame.origin.y + frame.size.height)
        return false;
    // With an edit view 320 wide at x 0 the buttons start at 166: from 166 up to 243 is Done, from
    // 243 up to 320 is Cancel. A touch left of 166 is taken without ending the edit.
    const float buttons = frame.origin.x + frame.size.width - kKeyboardButtonsWidth;
    if (at.x >= buttons + kKeyboardButtonsWidth / 2)
        keyboard->textInputCancel();
    else if (at.x >= buttons)
        keyboard->textInputDone();
    return true;
}

void ResetKeyboard() {
    // Must come before the state is replaced: the pointer would be lost otherwise, and the
    // delegate would stay alive with its observers registered.
    delete s_KeyboardBridge.instance;  // clears the instance
    ios::View* (*provider)() = s_KeyboardBridge.mainView;
    const uint64_t serial = s_KeyboardBridge.instanceSerial;
    s_KeyboardBridge = KeyboardBridgeState();
    s_KeyboardBridge.mainView = provider;
    // The serial keeps counting across resets. A new delegate may be allocated at the old one's
    // address, and a showUI queued by the old one would then pass the pointer test alone.
    s_KeyboardBridge.instanceSerial = serial;
    ResetTextInput();
}

}  // namespace ios

// --- The C bridge ----------------------------------------------------------------------------------

void MorvaKeyboardShow(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
                       const char* placeholder) {
    KeyboardShowParam param;
    param.text = text;
    param.placeholder = placeholder;
    // The platform numbers its keyboards as the engine does; anything else is the default keyboard.
    param.keyboardType = type >= 0 && type <= 7 ? type : 0;
    // The sense turns around here: 0 is the platform's default behaviour and 1 switches
    // autocorrection off.
    param.autocorrectionType = autocorrection ? 0 : 1;
    param.appearance = alert ? 1 : 0;
    param.multiline = multiline;
    param.secure = secure;

    ios::KeyboardOptions& shown = s_KeyboardBridge.shown;
    shown.keyboardType = param.keyboardType;
    shown.autocorrection = autocorrection;
    shown.multiline = multiline;
    shown.secure = secure;
    shown.alert = alert;
    shown.placeholder = placeholder != nullptr ? placeholder : "";
    KeyboardDelegate::Instance()->show(param);
}

void MorvaKeyboardHide() {
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing()) keyboard->hide();
}

void MorvaKeyboardSetText(const char* text) { KeyboardDelegate::Instance()->setText(text != nullptr ? text : ""); }

// Unlike the state queries below, this creates the delegate when there is none and then reads its
// new single-line field.
std::string MorvaKeyboardGetText() { return KeyboardDelegate::Instance()->getText(); }

bool MorvaKeyboardIsActive() {
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->active();
}

bool MorvaKeyboardIsDone() {
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->done();
}

bool MorvaKeyboardWasCanceled() {
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    return keyboard != nullptr && keyboard->canceled();
}

// Without an active keyboard the request is only stored, and the next show() picks it up; an open
// keyboard changes at once.
void MorvaKeyboardSetInputHidden(bool hidden) {
    s_KeyboardBridge.inputHiddenRequested = hidden;
    s_KeyboardBridge.inputHiddenChanged = true;
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->active()) keyboard->updateInputHidden();
}

// --- KeyboardDelegate ------------------------------------------------------------------------------

void KeyboardDelegate::Initialize() {
    if (s_KeyboardBridge.instance != nullptr) {
        ios::RecordAssertionFailure(ios::kKeyboardSourcePath,
                                    "[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    // The constructor registers the object in the bridge state, so the pointer is not needed here.
    new KeyboardDelegate();
}

KeyboardDelegate* KeyboardDelegate::Instance() {
    if (s_KeyboardBridge.instance == nullptr) new KeyboardDelegate();
    return s_KeyboardBridge.instance;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return s_KeyboardBridge.instance; }

void KeyboardDelegate::StartReorientation() {
    KeyboardDelegate* keyboard = Existing();
    if (keyboard == nullptr || !keyboard->m_Active) return;
    ios::BeginAnimationTransaction();
    // hideUI rather than hide, because hide would set m_Done and the engine would take the
    // rotation for the end of the edit.
    keyboard->hideUI();
    ios::CommitAnimationTransaction();
    keyboard->m_Rotating = true;
}

void KeyboardDelegate::FinishReorientation() {
    KeyboardDelegate* keyboard = Existing();
    // Tests m_Rotating and not m_Active, since giving up the responder in hideUI can bring a
    // keyboardWillHide that clears m_Active.
    if (keyboard == nullptr || !keyboard->m_Rotating) return;
    ios::BeginAnimationTransaction();
    keyboard->showUI();
    ios::CommitAnimationTransaction();
    // Cleared after showUI, so a notification raised during that call places the views without
    // changing their visibility.
    keyboard->m_Rotating = false;
}

KeyboardDelegate::KeyboardDelegate() {
    if (s_KeyboardBridge.instance != nullptr)
        ios::RecordAssertionFailure(ios::kKeyboardSourcePath, "You can have only one instance of KeyboardDelegate");
    else {
        // Only the first instance registers and advances the serial; the destructor clears the
        // pointer under the matching test.
        s_KeyboardBridge.instance = this;
        ++s_KeyboardBridge.instanceSerial;
    }

    // Each input has its own toolbar. This one accompanies the multi-line view as its input
    // accessory, while m_FieldToolbar contains the text field and is itself the view put on
    // screen.
    m_ViewToolbar = new ios::Toolbar(ios::MakeRect(0, 0, 0, 48));

    m_TextView = new ios::TextView(ios::Rect());
    m_TextView->SetFontSize(18);
    m_TextView->SetHidden(true);
    m_TextView->SetInputAccessoryView(m_ViewToolbar);

    m_FieldToolbar = new ios::Toolbar(ios::Rect());
    m_FieldToolbar->SetHidden(true);
    // The toolbar's touches are the keyboard's, never the game's.
    ios::SetViewTouchProcessing(m_FieldToolbar, 0);

    m_TextField = new ios::TextField(ios::MakeRect(0, 0, 0, 30));
    m_TextField->SetDelegate(this);
    m_TextField->SetBorderStyle(3);
    m_TextField->SetFontSize(20);
    m_TextField->SetClearButtonMode(1);

    auto done = [this] { textInputDone(); };
    auto cancel = [this] { textInputCancel(); };
    m_ViewToolbar->SetItems({ios::BarButtonItem{ios::kBarButtonDone, nullptr, done},
                             ios::BarButtonItem{ios::kBarButtonCancel, nullptr, cancel}});
    m_FieldToolbar->SetItems({ios::BarButtonItem{-1, m_TextField, nullptr},
                              ios::BarButtonItem{ios::kBarButtonDone, nullptr, done},
                              ios::BarButtonItem{ios::kBarButtonCancel, nullptr, cancel}});

    // The callbacks capture this, so the tokens are kept for the destructor to remove.
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    m_Observers[0] = center.AddObserver(ios::kKeyboardDidShowNotification,
                                        [this](const ios::NotificationRecord& n) { keyboardDidShow(n); });
    m_Observers[1] = center.AddObserver(ios::kKeyboardWillHideNotification,
                                        [this](const ios::NotificationRecord& n) { keyboardWillHide(n); });
    m_Observers[2] = center.AddObserver(ios::kKeyboardDidChangeFrameNotification,
                                        [this](const ios::NotificationRecord& n) { keyboardDidChangeFrame(n); });
}

KeyboardDelegate::~KeyboardDelegate() {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    // Observers go first, so that no notification can reach views that are being deleted.
    for (int token : m_Observers) center.RemoveObserver(token);
    if (s_KeyboardBridge.instance == this) s_KeyboardBridge.instance = nullptr;
    ios::DropViewTouchProcessing(m_FieldToolbar);
    // The items point at m_TextField and capture this, so they are dropped before the field is
    // deleted.
    m_FieldToolbar->SetItems({});
    delete m_TextField;
    delete m_TextView;
    delete m_FieldToolbar;
    delete m_ViewToolbar;
}

void KeyboardDelegate::show(const KeyboardShowParam& param) {
    // Runs before the view pointers change below: going from single-line to multi-line would
    // otherwise leave the field's toolbar on screen with nothing pointing to it as the edit view.
    if (m_Active) hide();

    // Kept as a copy, because getText returns it after a cancel.
    m_InitialText = param.text != nullptr ? param.text : "";
    m_Multiline = param.multiline;
    m_KeyboardType = param.keyboardType;

    // m_InputView takes the typing and the responder status; m_EditView is the one parented,
    // placed and hidden. They are the same view only for multi-line input.
    if (m_Multiline) {
        m_TextView->SetText(m_InitialText);
        ApplyKeyboardTraits(*m_TextView, param);
        m_InputView = m_TextView;
        m_EditView = m_TextView;
    } else {
        m_TextField->SetPlaceholder(param.placeholder != nullptr ? param.placeholder : "");
        m_TextField->SetText(m_InitialText);
        ApplyKeyboardTraits(*m_TextField, param);
        m_InputView = m_TextField;
        m_EditView = m_FieldToolbar;
    }

    // Reads m_KeyboardType, so the type has to be stored first.
    shouldHideInput(s_KeyboardBridge.inputHiddenRequested);
    // Reset after the hide() above, which sets m_Done; in the other order a reopened keyboard
    // would start out as done.
    m_Done = false;
    m_Canceled = false;
    // Set before any view is up, so a caller polling right after opening already sees an active
    // keyboard.
    m_Active = true;

    // The views go up on the next main-queue turn, and only if this delegate still exists then.
    const uint64_t serial = s_KeyboardBridge.instanceSerial;
    ios::GetMainRunLoop().DispatchMainAsync([this, serial] {
        if (s_KeyboardBridge.instance == this && s_KeyboardBridge.instanceSerial == serial) showUI();
    });
}

void KeyboardDelegate::showUI() {
    if (m_EditView == nullptr || m_InputView == nullptr) return;
    // Goes up hidden because its frame may still be that of an earlier keyboard; positionInput
    // reveals it.
    m_EditView->SetHidden(true);
    if (ios::View* main = KeyboardMainView()) main->AddSubview(m_EditView);
    m_InputView->BecomeFirstResponder();
}

// Keeps the view pointers and the done and canceled flags, so showUI can bring the same views back
// after a rotation.
void KeyboardDelegate::hideUI() {
    if (m_InputView != nullptr) m_InputView->ResignFirstResponder();
    if (m_EditView != nullptr) {
        m_EditView->RemoveFromSuperview();
        m_EditView->SetHidden(true);
    }
}

// m_Active is left alone here; systemHideKeyboard works it out when the system reports the
// keyboard leaving. A canceled edit ends here too, so it reports both done and canceled.
void KeyboardDelegate::hide() {
    hideUI();
    m_Done = true;
}

void KeyboardDelegate::textInputDone() { hide(); }

void KeyboardDelegate::textInputCancel() {
    m_Canceled = true;
    hide();
}

bool KeyboardDelegate::TextFieldShouldReturn(ios::TextField&) {
    hide();
    return true;
}

void KeyboardDelegate::keyboardDidShow(const ios::NotificationRecord& notification) {
    ios::Rect rect;
    // Without an input view no show() has run yet, and there is nothing to place.
    if (!ios::KeyboardFrameFromNotification(notification, rect) || m_InputView == nullptr) return;
    rect = KeyboardRectInMainView(rect);
    positionInput(rect, rect.origin.x, rect.origin.y);
    m_Active = true;
}

void KeyboardDelegate::keyboardDidChangeFrame(const ios::NotificationRecord& notification) {
    // Assumes an open keyboard; systemHideKeyboard below corrects the flag when the rectangle
    // turns out to be off the screen.
    m_Active = true;
    ios::Rect rect;
    if (!ios::KeyboardFrameFromNotification(notification, rect)) return;
    rect = KeyboardRectInMainView(rect);
    // In a view 480 high, a keyboard whose top is at 480 lies wholly below the edge and counts as
    // hidden; with its top at 264 it is placed.
    if (rect.origin.y >= KeyboardMainViewHeight())
        systemHideKeyboard();  // the keyboard left the screen
    else
        positionInput(rect, rect.origin.x, rect.origin.y);
}

void KeyboardDelegate::keyboardWillHide(const ios::NotificationRecord&) { systemHideKeyboard(); }

void KeyboardDelegate::systemHideKeyboard() {
    // The keyboard can leave while the input is still first responder; the edit then goes on and
    // stays active.
    m_Active = m_InputView != nullptr && m_InputView->IsFirstResponder();
    if (m_EditView != nullptr) m_EditView->SetHidden(true);
    m_Area = ios::Rect();
}

void KeyboardDelegate::positionInput(const ios::Rect& keyboardRect, float x, float y) {
    const float width = keyboardRect.size.width;
    if (m_Multiline) {
        // A dense screen needs fewer points for the same lines.
        const float height = ios::DeviceDpi() > 300 ? 75.0f : 100.0f;
        // The view's bottom edge rests on the keyboard's top: with y 300 and a height of 75 it
        // starts at 225.
        m_TextView->SetFrame(ios::MakeRect(0, y - height, width, height));
    } else {
        const float statusBar = std::trunc(ios::StatusBarHeight());
        // The toolbar is raised by its own 48 points and the status bar: with y 264 and a status
        // bar of 20 its top is at 196.
        m_FieldToolbar->SetFrame(ios::MakeRect(0, y - 48 - statusBar, width, 48));
        ios::Rect field = m_TextField->Frame();
        // Leaves room for Done and Cancel, 166 points of field in a width of 320.
        // KeyboardTakesTouchAt measures the same 154 from the right, so the two must change
        // together.
        field.size.width = width - 154;
        m_TextField->SetFrame(field);
    }
    m_Area = ios::MakeRect(x, y, width, keyboardRect.size.height);
    // Comes last because it may reveal the edit view, which by now has its new frame.
    updateInputHidden();
}

void KeyboardDelegate::updateInputHidden() {
    if (s_KeyboardBridge.inputHiddenChanged) {
        shouldHideInput(s_KeyboardBridge.inputHiddenRequested);
        s_KeyboardBridge.inputHiddenChanged = false;
    }
    // A hidden input also hides the toolbar with its Done item, so the return key takes over that
    // role.
    m_TextField->Traits().returnKeyType = m_InputHidden ? ios::kReturnKeyDone : ios::kReturnKeyDefault;
    if (m_Rotating) return;
    // The accessory toolbar is not the edit view, so it needs its own call; the field's toolbar is
    // covered by the line below.
    if (m_Multiline) m_ViewToolbar->SetHidden(m_InputHidden);
    if (m_EditView != nullptr) m_EditView->SetHidden(m_InputHidden);
}

// For a type that must keep its input, such as 4, the result is false even when hiding was
// requested. The request itself stays in the bridge state for the next keyboard.
void KeyboardDelegate::shouldHideInput(bool hide) { m_InputHidden = hide && KeyboardTypeMayHideInput(m_KeyboardType); }

ios::Rect KeyboardDelegate::queryArea() const {
    // A hidden edit view covers nothing, so the keyboard's rectangle stands alone;
    // systemHideKeyboard empties that one as well.
    if (m_EditView == nullptr || m_EditView->IsHidden()) return m_Area;
    return KeyboardRectUnion(m_Area, m_EditView->Frame());
}

std::string KeyboardDelegate::getText() const {
    // The typed text is still in the view after a cancel; it is passed over here, not erased.
    if (m_Canceled) return m_InitialText;
    return m_Multiline ? m_TextView->Text() : m_TextField->Text();
}

// Writes to the view chosen by the last show() and leaves m_InitialText alone, so a later cancel
// still returns the text the keyboard was opened with.
void KeyboardDelegate::setText(const std::string& text) {
    ios::TextInputView& view = m_Multiline ? static_cast<ios::TextInputView&>(*m_TextView) : *m_TextField;
    // 7.x keeps a stale document behind a plain text change.
    if (ios::IsIOSVersionInRange("7.0", "8.0")) setTextWorkaround(view, text);
    // Runs after the workaround too, not instead of it.
    view.SetText(text);
}

void KeyboardDelegate::setTextWorkaround(ios::TextInputView& view, const std::string& text) {
    view.SelectAllAndInsert(text);
}
