/*
 * Runs an editable text field drawn through a label: it holds the text and the selection, and
 * takes input from a touch keyboard or from the characters typed in the frame. OnSelect notes the
 * frame, and a later Update starts the editing and then reads input. New text is filtered one
 * character at a time by Accept, stored in mValue, and followed by UpdateLabel and
 * ExecuteOnChange. UpdateLabel turns mValue into the visible slice, and DrawOverlay adds the caret
 * and highlight. The focused field, the keyboard and the scroll offset are static, so one field is
 * edited at a time.
 */
#include "ui-toolkit/interaction/UIInput.h"

#include <algorithm>
#include <optional>

#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/String.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/input/TouchScreenKeyboard.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/input/UICamera.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/util/RealTime.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIKeyNavigation.h"

// The field whose onSubmit or onChange callbacks are running, null otherwise. It also serves as
// the guard that keeps those callbacks from nesting.
managed::StaticRoot<UIInput> UIInput::current{managed::StaticImage::Game};
managed::StaticRoot<UIInput> UIInput::selection{managed::StaticImage::Game};
// Index of the first character of mValue that the label shows when a long single line is scrolled.
// Label positions plus this value give positions in mValue.
int32_t UIInput::mDrawStart = 0;
managed::StaticRoot<System::String> UIInput::mLastIME{managed::StaticImage::Game};
managed::StaticRoot<MorvaEngine::TouchScreenKeyboard> UIInput::mKeyboard{managed::StaticImage::Game};
// Set when OpenKeyboard asks for a keyboard and cleared once it is active, so that a keyboard
// still opening is not taken for one that was closed.
bool UIInput::mWaitForKeyboard = false;

namespace {
using InputStr = System::String;
using MorvaEngine::RuntimePlatform;

// Read by UsesTouchKeyboard alone; the BB10 test in set_value asks the application for the real
// platform.
std::optional<RuntimePlatform> g_inputPlatformOverride;

// The marker a hidden-input keyboard holds, so a deletion of it can be told from no change.
constexpr char16_t kHiddenMarker = u'|';
constexpr char16_t kBackspace = 8;

std::u16string U16(const InputStr* s) { return s == nullptr ? std::u16string() : std::u16string(s->View()); }
InputStr* Str(const std::u16string& s) { return InputStr::NewUtf16(s); }
int32_t Len(const InputStr* s) { return s == nullptr ? 0 : s->Length(); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsLower(char16_t c) { return c >= u'a' && c <= u'z'; }

// Stored texts write line breaks as backslash-n.
InputStr* WithLineBreaks(InputStr* s) {
    std::u16string t = U16(s);
    std::u16string out;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == u'\\' && i + 1 < t.size() && t[i + 1] == u'n') {
            out.push_back(u'\n');
            ++i;
        } else {
            out.push_back(t[i]);
        }
    }
    return Str(out);
}

// Relies on the pivots being numbered in rows of three, left to right. Pivot 4 is in row 1, so
// column 0 gives 3 and column 2 gives 5: the side changes and the vertical place stays.
UIWidgetPivot PivotWithHorizontal(UIWidgetPivot p, int32_t column) {
    return static_cast<UIWidgetPivot>((static_cast<int32_t>(p) / 3) * 3 + column);
}
}  // namespace

bool UIInput::UsesTouchKeyboard() {
    RuntimePlatform p = g_inputPlatformOverride.value_or(MorvaEngine::Application::get_platform());
    switch (p) {
        case RuntimePlatform::IPhonePlayer:
        case RuntimePlatform::Android:
        case RuntimePlatform::WP8Player:
        case RuntimePlatform::BB10Player:
        case RuntimePlatform::MetroPlayerARM:
        case RuntimePlatform::MetroPlayerX64:
        case RuntimePlatform::MetroPlayerX86:
            return true;
        default:
            return false;
    }
}

void UIInput::SetPlatformOverride(MorvaEngine::RuntimePlatform platform) { g_inputPlatformOverride = platform; }
void UIInput::ClearPlatformOverride() { g_inputPlatformOverride.reset(); }

UIInput::UIInput()
    : onSubmit(managed::New<DelegateList>()),
      onChange(managed::New<DelegateList>()),
      mDefaultText(InputStr::Empty()),
      mCached(InputStr::Empty()) {}

// --- Properties ---

InputStr* UIInput::get_value() {
    if (mDoInit) Init();
    return mValue;
}

// Filters the text, passes it to an open keyboard, and stops there if the stored value is already
// equal; so setting the same text twice neither redraws, saves nor calls onChange.
void UIInput::set_value(String* value) {
    if (mDoInit) Init();
    mDrawStart = 0;
    // On BB10 the two characters backslash and b become one backspace code before validation sees
    // the text.
    if (MorvaEngine::Application::get_platform() == RuntimePlatform::BB10Player) {
        std::u16string t = U16(value);
        std::u16string out;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i] == u'\\' && i + 1 < t.size() && t[i + 1] == u'b') {
                out.push_back(kBackspace);
                ++i;
            } else {
                out.push_back(t[i]);
            }
        }
        value = Str(out);
    }
    value = Validate(value);
    // The keyboard gets the validated text, not the raw one. With Integer validation, typing 12a
    // makes ReadKeyboard cache 12a; the value here is 12, the two differ, and the keyboard is set
    // back to 12.
    if (get_isSelected() && KeyboardOpen() && !InputStr::Equals(mCached, value)) {
        mKeyboard->set_text(value);
        mCached = value;
    }
    if (InputStr::Equals(mValue, value)) return;
    mValue = value;
    // A new value set before Start turns off the loading of the saved one, which would otherwise
    // replace it.
    mLoadSavedValue = false;
    // While the field is selected the caret moves to the end and nothing is written to the
    // preferences; Submit does that. An unselected field is saved at once.
    if (get_isSelected()) {
        mSelectionStart = mSelectionEnd = Len(value);
    } else {
        SaveToPlayerPrefs(value);
    }
    UpdateLabel();
    ExecuteOnChange();
}

InputStr* UIInput::get_defaultText() {
    if (mDoInit) Init();
    return mDefaultText;
}

void UIInput::set_defaultText(String* value) {
    // Init has to come first, since it takes the default text from the label and would overwrite
    // the one given here.
    if (mDoInit) Init();
    mDefaultText = value;
    UpdateLabel();
}

bool UIInput::get_isSelected() { return selection.Get() == this; }

void UIInput::set_isSelected(bool value) {
    // Focus is changed through UICamera, not by writing selection here. Turning it off does
    // nothing when another field holds the focus, so that field keeps it.
    if (!value) {
        if (get_isSelected()) UICamera::set_selectedObject(nullptr);
    } else {
        UICamera::set_selectedObject(get_gameObject());
    }
}

bool UIInput::get_inputShouldBeHidden() {
    // Hiding the system's own text box is limited to single-line fields that are not passwords. In
    // that mode the field draws its own caret and keeps its own selection, even though a keyboard
    // is open.
    return hideInput && label && !label->get_multiLine() && inputType != InputType::Password;
}

int32_t UIInput::get_cursorPosition() {
    // With a visible keyboard box the caret belongs to the keyboard, so the end of the text is
    // reported instead; the setters below ignore their argument in the same case.
    if (get_isSelected() && (!KeyboardOpen() || get_inputShouldBeHidden())) return mSelectionEnd;
    return Len(get_value());
}

void UIInput::set_cursorPosition(int32_t value) {
    if (!get_isSelected() || (KeyboardOpen() && !get_inputShouldBeHidden())) return;
    // Moves the active end and leaves mSelectionStart where it is, so this widens or shrinks a
    // selection. To place a bare caret, set selectionStart to the same index as well.
    mSelectionEnd = value;
    UpdateLabel();
}

int32_t UIInput::get_selectionStart() {
    if (KeyboardOpen() && !get_inputShouldBeHidden()) return 0;
    return get_isSelected() ? mSelectionStart : Len(get_value());
}

void UIInput::set_selectionStart(int32_t value) {
    if (!get_isSelected() || (KeyboardOpen() && !get_inputShouldBeHidden())) return;
    mSelectionStart = value;
    UpdateLabel();
}

int32_t UIInput::get_selectionEnd() { return get_cursorPosition(); }
void UIInput::set_selectionEnd(int32_t value) { set_cursorPosition(value); }

bool UIInput::KeyboardOpen() { return mKeyboard.Get() != nullptr; }

// --- Validation ---

InputStr* UIInput::Validate(String* val) {
    if (InputStr::IsNullOrEmpty(val)) return InputStr::Empty();
    std::u16string out;
    for (char16_t c : val->View()) {
        char16_t accepted = Accept(out, c);
        if (accepted != 0) out.push_back(accepted);
    }
    if (characterLimit > 0 && static_cast<int32_t>(out.size()) > characterLimit) out.resize(characterLimit);
    return Str(out);
}

// Returns the character to store, which may differ from the one given, or 0 to reject it. A custom
// onValidate replaces the built-in rule entirely; the position passed is the length of the text so
// far, as characters are added at its end.
char16_t UIInput::Accept(const std::u16string& soFar, char16_t ch) {
    const int32_t pos = static_cast<int32_t>(soFar.size());
    if (onValidate) return onValidate->Invoke(Str(soFar), pos, ch);
    if (validation != Validation::None) return Validate(Str(soFar), pos, ch);
    return ch;
}

char16_t UIInput::Validate(String* text, int32_t pos, char16_t ch) {
    // A disabled component lets each character through unchanged, whatever the rule.
    if (validation == Validation::None || !get_enabled()) return ch;
    std::u16string t = U16(text);
    switch (validation) {
        case Validation::Integer:
        case Validation::Float:
            if (IsDigit(ch)) return ch;
            // A minus is accepted as the first character alone, and a Float takes one point at
            // most: -1.5.2 becomes -1.52.
            if (ch == u'-' && pos == 0 && t.find(u'-') == std::u16string::npos) return ch;
            if (validation == Validation::Float && ch == u'.' && t.find(u'.') == std::u16string::npos) return ch;
            return 0;
        case Validation::Alphanumeric:
            return IsUpper(ch) || IsLower(ch) || IsDigit(ch) ? ch : 0;
        case Validation::Username:
            if (IsUpper(ch)) return static_cast<char16_t>(ch - u'A' + u'a');
            return IsLower(ch) || IsDigit(ch) ? ch : 0;
        // Capitalises the first letter of each word, lowers the capitals inside it, and allows one
        // apostrophe in the whole text and no double spaces. Typing john o'NEIL gives John O'Neil:
        // the capital after the apostrophe is kept, and those after it are lowered.
        case Validation::Name: {
            const int32_t n = static_cast<int32_t>(t.size());
            // An empty text counts as following a space, so the first letter becomes a capital and
            // a leading space is refused.
            const char16_t last = n > 0 ? t[std::clamp(pos, 0, n - 1)] : u' ';
            const char16_t next = n > 0 ? t[std::clamp(pos + 1, 0, n - 1)] : u'\n';
            if (IsLower(ch)) return last == u' ' ? static_cast<char16_t>(ch - u'a' + u'A') : ch;
            if (IsUpper(ch)) return last == u' ' || last == u'\'' ? ch : static_cast<char16_t>(ch - u'A' + u'a');
            if (ch == u' ') return last == u' ' || last == u'\'' || next == u' ' || next == u'\'' ? 0 : ch;
            if (ch == u'\'') {
                if (last == u' ' || last == u'\'' || next == u'\'' || t.find(u'\'') != std::u16string::npos) return 0;
                return ch;
            }
            return 0;
        }
        default:
            return 0;
    }
}

// --- Life cycle ---

void UIInput::Init() {
    // Without a label mDoInit stays set, so a later call tries again once there is one.
    if (!mDoInit || !label) return;
    // Must be cleared before UpdateLabel below, which calls Init while the flag is set and would
    // otherwise recurse without end.
    mDoInit = false;
    // What the label shows at this point becomes the default text and colour, so this has to run
    // before the field writes its own value into the label.
    mDefaultText = label->get_text();
    mDefaultColor = label->get_color();
    label->set_supportEncoding(false);
    if (label->get_alignment() == LiroTextAlignment::Justified) {
        label->set_alignment(LiroTextAlignment::Left);
        MorvaEngine::Debug::LogWarning(
            MORVA_LITERAL("Input fields using labels with justified alignment are not supported at this time"), this);
    }
    // Remembered because scrolling changes the label's pivot; RestoreLabelPivot puts this one
    // back.
    mPivot = label->get_pivot();
    mPosition = label->get_cachedTransform()->get_localPosition().x;
    UpdateLabel();
}

void UIInput::Start() {
    if (selectOnTab) {
        auto* nav = GetComponent<UIKeyNavigation>();
        // The selectOnTab target moves to a navigation component created for it. If one already
        // exists, it keeps its own onDown; in both cases the field is then cleared, so this runs
        // once.
        if (!managed::IsAlive(nav)) {
            nav = get_gameObject()->AddComponent<UIKeyNavigation>();
            nav->onDown = selectOnTab.Get();
        }
        selectOnTab = nullptr;
        LiroTools::SetDirty(this);
    }
    // A saved text takes the place of the one set in the scene. In the other branch, text that
    // needs no conversion or filtering equals mValue, so set_value returns early and no onChange
    // is sent.
    if (mLoadSavedValue && !InputStr::IsNullOrEmpty(savedAs))
        LoadValue();
    else
        set_value(WithLineBreaks(mValue));
}

void UIInput::SaveToPlayerPrefs(String* val) {
    if (InputStr::IsNullOrEmpty(savedAs)) return;
    // A password is never written to the preferences file, which is kept in the clear.
    if (inputType == InputType::Password) return;
    // Empty text removes the key, so a later LoadValue falls back to the scene's own text and does
    // not load an empty string.
    if (InputStr::IsNullOrEmpty(val))
        MorvaEngine::PlayerPrefs::DeleteKey(savedAs);
    else
        MorvaEngine::PlayerPrefs::SetString(savedAs, val);
}

void UIInput::LoadValue() {
    if (InputStr::IsNullOrEmpty(savedAs)) return;
    if (inputType == InputType::Password) {
        // One stored by an older build is removed rather than shown.
        if (MorvaEngine::PlayerPrefs::HasKey(savedAs)) MorvaEngine::PlayerPrefs::DeleteKey(savedAs);
        return;
    }
    // Kept as the fallback for a missing key, since the next step empties mValue.
    InputStr* noted = WithLineBreaks(mValue);
    // Emptied so that set_value sees a change even if the loaded text is the same as the scene's;
    // otherwise it would return early. If the field is not selected, set_value also writes the
    // text, including the fallback, back under savedAs.
    mValue = InputStr::Empty();
    set_value(MorvaEngine::PlayerPrefs::HasKey(savedAs) ? MorvaEngine::PlayerPrefs::GetString(savedAs) : noted);
}

void UIInput::Submit() {
    if (!get_gameObject()->get_activeInHierarchy()) return;
    if (mDoInit) Init();
    // A Submit made from inside an onSubmit or onChange callback skips the callbacks but still
    // saves.
    if (current.Get() == nullptr) {
        current = this;
        EventDelegate::Execute(onSubmit);
        current = nullptr;
    }
    // Comes after the callbacks, so a value they change or clear is the one stored.
    SaveToPlayerPrefs(mValue);
}

void UIInput::ExecuteOnChange() {
    // A callback that sets the value again changes the text without calling onChange a second
    // time. With no valid callback, current is left untouched.
    if (current.Get() != nullptr || !EventDelegate::IsValid(onChange)) return;
    current = this;
    EventDelegate::Execute(onChange);
    current = nullptr;
}

// --- Selection ---

void UIInput::OnSelect(bool isSelected) {
    if (isSelected)
        OnSelectEvent();
    else
        OnDeselectEvent();
}

void UIInput::OnSelectEvent() {
    selection = this;
    if (mDoInit) Init();
    // Editing does not start here: Update waits until the frame count differs from this one. A
    // value of -1 means no start is pending.
    if (label && get_gameObject()->get_activeInHierarchy()) mSelectMe = MorvaEngine::Time::get_frameCount();
}

// Closes the keyboard, restores the label and gives up the focus. On an inactive object or without
// a label the keyboard part is skipped, but selection is still cleared.
void UIInput::OnDeselectEvent() {
    if (mDoInit) Init();
    if (label && get_gameObject()->get_activeInHierarchy()) {
        if (KeyboardOpen()) {
            mWaitForKeyboard = false;
            mKeyboard->set_active(false);
            mKeyboard = nullptr;
        }
        if (InputStr::IsNullOrEmpty(mValue)) {
            label->set_text(mDefaultText);
            label->set_color(mDefaultColor);
        } else {
            label->set_text(mValue);
        }
        MorvaEngine::Input::set_imeCompositionMode(MorvaEngine::IMECompositionMode::Auto);
        RestoreLabelPivot();
    }
    // Has to precede UpdateLabel, which asks get_isSelected: with the focus gone it shows the
    // default text if the field is empty, and hides the caret and highlight.
    selection = nullptr;
    UpdateLabel();
}

// --- Frame update ---

void UIInput::Update() {
    if (!get_isSelected()) return;
    if (mDoInit) Init();
    // Nothing is read until the keyboard reports itself active. If the keyboard reference is gone,
    // the wait ends at once.
    if (mWaitForKeyboard) {
        if (KeyboardOpen() && !mKeyboard->get_active()) return;
        mWaitForKeyboard = false;
    }
    // Runs once per selection, on the first Update in a later frame than OnSelectEvent; resetting
    // mSelectMe keeps it from repeating.
    if (mSelectMe != -1 && mSelectMe != MorvaEngine::Time::get_frameCount()) {
        mSelectMe = -1;
        mSelectionEnd = Len(mValue);
        mDrawStart = 0;
        // Uses the mSelectionEnd set just above: a text of 5 characters is selected from 0 to 5
        // with selectAllTextOnFocus, otherwise the caret stands at 5.
        mSelectionStart = selectAllTextOnFocus ? 0 : mSelectionEnd;
        label->set_color(activeTextColor);
        if (UsesTouchKeyboard()) {
            OpenKeyboard();
        } else {
            MorvaEngine::Vector2 pos{0.0f, 0.0f};
            managed::Array<MorvaEngine::Vector3>* corners = label->get_worldCorners();
            MorvaEngine::Vector3 corner = (*corners)[0];
            UICamera* cam = UICamera::current.Get();
            if (!managed::IsAlive(cam)) cam = UICamera::FindCameraForLayer(get_gameObject()->get_layer());
            if (managed::IsAlive(cam)) corner = cam->get_cachedCamera()->WorldToScreenPoint(corner);
            // Screen points count up from the bottom, while the composition window is placed from
            // the top: on a screen 1080 high, a point at 200 becomes 880.
            pos = MorvaEngine::Vector2{corner.x, static_cast<float>(MorvaEngine::Screen::get_height()) - corner.y};
            MorvaEngine::Input::set_imeCompositionMode(MorvaEngine::IMECompositionMode::On);
            MorvaEngine::Input::set_compositionCursorPos(pos);
        }
        UpdateLabel();
        // With nothing typed in this frame, reading begins with the next Update, which gives a
        // keyboard just opened time to become active.
        if (InputStr::IsNullOrEmpty(MorvaEngine::Input::get_inputString())) return;
    }
    if (KeyboardOpen())
        ReadKeyboard();
    else
        ReadTypedCharacters();

    if (mCaret && mNextBlink < RealTime::get_time()) {
        mNextBlink = RealTime::get_time() + 0.5f;
        mCaret->set_enabled(!mCaret->get_enabled());
    }
    // The selection is tested again because ReadKeyboard may have ended it in this same call. A
    // changed label alpha needs a redraw, as the caret and highlight geometry was built with the
    // old one.
    if (get_isSelected() && label && mLastAlpha != label->finalAlpha) UpdateLabel();
}

void UIInput::OpenKeyboard() {
    using MorvaEngine::TouchScreenKeyboard;
    using MorvaEngine::TouchScreenKeyboardType;
    InputStr* text;
    TouchScreenKeyboardType kt;
    // In hidden mode the keyboard holds just the marker and the real text stays in mValue. In
    // visible mode it holds the whole text, and any selection is collapsed to the caret.
    if (get_inputShouldBeHidden()) {
        TouchScreenKeyboard::set_hideInput(true);
        kt = static_cast<TouchScreenKeyboardType>(keyboardType);
        text = MORVA_LITERAL("|");
    } else {
        TouchScreenKeyboard::set_hideInput(false);
        kt = inputType == InputType::Password ? TouchScreenKeyboardType::Default
                                              : static_cast<TouchScreenKeyboardType>(keyboardType);
        text = mValue;
        mSelectionStart = mSelectionEnd;
    }
    mWaitForKeyboard = true;
    if (inputType == InputType::Password) {
        mKeyboard = TouchScreenKeyboard::Open(text, kt, false, false, true);
    } else {
        mKeyboard =
            TouchScreenKeyboard::Open(text, kt, !get_inputShouldBeHidden() && inputType == InputType::AutoCorrect,
                                      label->get_multiLine() && !hideInput, false, false, get_defaultText());
    }
}

// Hidden mode reads the keyboard as a stream of edits: an empty text means the marker was deleted,
// so one backspace; a marker followed by ab inserts ab. The marker is then put back for the next
// edit. Visible mode takes the whole text as the new value.
void UIInput::ReadKeyboard() {
    InputStr* text = mKeyboard->get_text();
    // A cancelled keyboard reports the text it opened with; what was typed before the cancel stays.
    const bool cancelled = mKeyboard->get_wasCanceled();
    if (!cancelled && get_inputShouldBeHidden()) {
        if (!(text != nullptr && text->Length() == 1 && (*text)[0] == kHiddenMarker)) {
            if (InputStr::IsNullOrEmpty(text)) {
                DoBackspace();
            } else {
                Insert(Str(U16(text).substr(1)));
            }
            mKeyboard->set_text(MORVA_LITERAL("|"));
        }
    } else if (!cancelled && !InputStr::Equals(mCached, text)) {
        // Noted before set_value so that text accepted unchanged is not sent back to the keyboard
        // it came from.
        mCached = text;
        set_value(text);
    }
    // Submit runs while the field is still selected, so its callbacks see it as such. The keyboard
    // is dropped before the focus, so a deselect that follows finds none to close. Clearing
    // mCached makes the next keyboard's first non-empty text count as a change.
    if (mKeyboard->get_done() || !mKeyboard->get_active()) {
        if (!cancelled) Submit();
        mKeyboard = nullptr;
        set_isSelected(false);
        mCached = InputStr::Empty();
    }
}

void UIInput::ReadTypedCharacters() {
    InputStr* ime = MorvaEngine::Input::get_compositionString();
    InputStr* typed = MorvaEngine::Input::get_inputString();
    // While a composition is in progress its keystrokes are not inserted; they reach mValue once
    // the composition is finished and arrives as typed input.
    if (InputStr::IsNullOrEmpty(ime) && !InputStr::IsNullOrEmpty(typed)) {
        for (char16_t c : typed->View()) {
            // Below the space are control codes; the four after U+F700 are the arrow keys of some keyboards.
            if (c < 32 || (c >= 0xF700 && c <= 0xF703)) continue;
            const char16_t one[1] = {c};
            Insert(InputStr::NewUtf16(one, 1));
        }
    }
    if (!InputStr::Equals(mLastIME.Get() != nullptr ? mLastIME.Get() : InputStr::Empty(),
                          ime != nullptr ? ime : InputStr::Empty())) {
        // During composition the active end lies past the stored text: with 2 characters stored
        // and 2 composed it is 4, and UpdateLabel clamps it to 2 when placing the composed text.
        // When the composition ends, the selection collapses to its start.
        mSelectionEnd = InputStr::IsNullOrEmpty(ime) ? mSelectionStart : Len(mValue) + Len(ime);
        mLastIME = ime;
        UpdateLabel();
        ExecuteOnChange();
    }
}

// --- Editing ---

void UIInput::DoBackspace() {
    if (InputStr::IsNullOrEmpty(mValue)) return;
    if (mSelectionStart == mSelectionEnd) {
        if (mSelectionStart < 1) return;
        --mSelectionEnd;
    }
    Insert(InputStr::Empty());
}

// Replaces the selection with the text and puts the caret after it. For hello with 1 to 3
// selected, inserting X joins h, X and lo into hXlo, caret 2. It redraws and calls onChange even
// if no character was accepted.
void UIInput::Insert(String* text) {
    std::u16string left = U16(GetLeftText());
    std::u16string right = U16(GetRightText());
    std::u16string built = left;
    for (char16_t c : U16(text)) {
        if (c == kBackspace) {
            // Removes from what this insertion has built so far.
            if (!built.empty()) built.pop_back();
            continue;
        }
        // Counts the text right of the selection too, so a full field refuses new characters and
        // does not push out old ones.
        if (characterLimit > 0 && static_cast<int32_t>(built.size() + right.size()) >= characterLimit) break;
        char16_t accepted = Accept(built, c);
        if (accepted != 0) built.push_back(accepted);
    }
    // Taken before the right part is added, so that the caret ends up behind the inserted text.
    mSelectionStart = mSelectionEnd = static_cast<int32_t>(built.size());
    // The right part is filtered again because the rules depend on what comes before: with Name
    // validation, typing a in front of Bob gives A, then b for the old capital, so Abob.
    for (char16_t c : right) {
        char16_t accepted = Accept(built, c);
        if (accepted != 0) built.push_back(accepted);
    }
    mValue = Str(built);
    UpdateLabel();
    ExecuteOnChange();
}

InputStr* UIInput::GetLeftText() {
    // The selection may run backwards, from a drag to the left, so the smaller index is the left
    // edge. It is also cut to the length of the text.
    const int32_t lo = std::min(mSelectionStart, mSelectionEnd);
    if (InputStr::IsNullOrEmpty(mValue) || lo < 0) return InputStr::Empty();
    return Str(U16(mValue).substr(0, std::min(lo, mValue->Length())));
}

InputStr* UIInput::GetRightText() {
    const int32_t hi = std::max(mSelectionStart, mSelectionEnd);
    if (InputStr::IsNullOrEmpty(mValue) || hi >= mValue->Length()) return InputStr::Empty();
    return Str(U16(mValue).substr(std::max(hi, 0)));
}

InputStr* UIInput::GetSelection() {
    if (InputStr::IsNullOrEmpty(mValue) || mSelectionStart == mSelectionEnd) return InputStr::Empty();
    const int32_t n = mValue->Length();
    // Both ends are clamped because the active end can lie beyond mValue during composition. For
    // hello with start 4 and end 1 this returns ell.
    const int32_t lo = std::clamp(std::min(mSelectionStart, mSelectionEnd), 0, n);
    const int32_t hi = std::clamp(std::max(mSelectionStart, mSelectionEnd), 0, n);
    return Str(U16(mValue).substr(lo, hi - lo));
}

// --- Pointer ---

int32_t UIInput::GetCharUnderMouse() {
    managed::Array<MorvaEngine::Vector3>* corners = label->get_worldCorners();
    MorvaEngine::Ray ray = UICamera::get_currentRay();
    MorvaEngine::Plane plane = MorvaEngine::Plane::FromPoints((*corners)[0], (*corners)[1], (*corners)[2]);
    float dist = 0.0f;
    return plane.Raycast(ray, dist) ? mDrawStart + label->GetCharacterIndexAtPosition(ray.GetPoint(dist), false) : 0;
}

void UIInput::OnPress(bool isPressed) {
    if (!isPressed || !get_isSelected() || !label) return;
    if (UICamera::currentScheme != UICamera::ControlScheme::Mouse &&
        UICamera::currentScheme != UICamera::ControlScheme::Touch)
        return;
    // The end is set first because the start is then copied from it, leaving a bare caret. With
    // Shift held the old start stays, so the click extends the selection.
    set_selectionEnd(GetCharUnderMouse());
    if (!MorvaEngine::Input::GetKey(MorvaEngine::KeyCode::LeftShift) &&
        !MorvaEngine::Input::GetKey(MorvaEngine::KeyCode::RightShift))
        set_selectionStart(mSelectionEnd);
}

void UIInput::OnDrag(MorvaEngine::Vector2) {
    if (!get_isSelected() || !label) return;
    if (UICamera::currentScheme != UICamera::ControlScheme::Mouse &&
        UICamera::currentScheme != UICamera::ControlScheme::Touch)
        return;
    // Moves the active end alone; the start set by OnPress stays as the anchor.
    set_selectionEnd(GetCharUnderMouse());
}

// --- Drawing ---

void UIInput::UpdateLabel() {
    if (!label) return;
    if (mDoInit) Init();
    const bool selected = get_isSelected();
    InputStr* ime = MorvaEngine::Input::get_compositionString();
    // A composition in progress counts as content, so the default text gives way before anything
    // is stored.
    const bool isEmpty = InputStr::IsNullOrEmpty(mValue) && InputStr::IsNullOrEmpty(ime);
    label->set_color(isEmpty && !selected ? mDefaultColor : activeTextColor);

    std::u16string processed;
    if (isEmpty) {
        processed = selected ? std::u16string() : U16(mDefaultText);
        RestoreLabelPivot();
    } else {
        if (inputType == InputType::Password) {
            char16_t mask = u'*';
            UIFont* font = label->get_bitmapFont();
            // A bitmap font without a star glyph could not show the mask, so x is used. One mask
            // character per stored character keeps caret indices valid.
            if (managed::IsAlive(font) && font->get_bmFont() != nullptr &&
                font->get_bmFont()->GetGlyph(u'*') == nullptr)
                mask = u'x';
            processed.assign(static_cast<size_t>(Len(mValue)), mask);
        } else {
            processed = U16(mValue);
        }
        if (selected && !InputStr::IsNullOrEmpty(ime)) {
            const size_t at =
                static_cast<size_t>(std::clamp(get_cursorPosition(), 0, static_cast<int32_t>(processed.size())));
            processed.insert(at, U16(ime));
        }
        // Scrolls a single clamped line so that the caret stays visible. Say 5 characters must be
        // cut to fit the text, with the caret at its end: mDrawStart goes from 0 to 5 and the text
        // is pinned right. Moving the caret to 3 sets mDrawStart to 3 and pins it left.
        if (selected && label->get_overflowMethod() == UILabelOverflow::ClampContent &&
            label->get_maxLineCount() == 1) {
            const int32_t offset = label->CalculateOffsetToFit(Str(processed));
            const int32_t caret = get_cursorPosition();
            if (offset == 0) {
                mDrawStart = 0;
                RestoreLabelPivot();
            } else if (caret < mDrawStart) {
                mDrawStart = caret;
                SetPivotToLeft();
            } else if (offset < mDrawStart) {
                mDrawStart = offset;
                SetPivotToLeft();
            } else {
                const int32_t upToCaret = std::clamp(caret, 0, static_cast<int32_t>(processed.size()));
                // Measures just the text up to the caret. If that part already fits from the
                // present mDrawStart, neither the offset nor the pivot changes, so small caret
                // moves do not scroll.
                const int32_t fit = label->CalculateOffsetToFit(Str(processed.substr(0, upToCaret)));
                if (fit > mDrawStart) {
                    mDrawStart = fit;
                    SetPivotToRight();
                }
            }
            const size_t from = static_cast<size_t>(std::clamp(mDrawStart, 0, static_cast<int32_t>(processed.size())));
            processed = processed.substr(from);
        } else {
            mDrawStart = 0;
            RestoreLabelPivot();
        }
    }
    label->set_text(Str(processed));
    // With a visible keyboard box the system shows the caret, so the field's own is put away.
    if (selected && (!KeyboardOpen() || get_inputShouldBeHidden()))
        DrawOverlay();
    else
        Cleanup();
}

void UIInput::DrawOverlay() {
    // Both are turned into positions in the visible slice: with mDrawStart 5, a caret at 8 is
    // drawn at 3.
    const int32_t start = mSelectionStart - mDrawStart;
    const int32_t end = mSelectionEnd - mDrawStart;
    // A plain white texture, so the colours given to PrintOverlay show unchanged. Cleanup destroys
    // it, and it is made again when next needed.
    if (!mBlankTex) {
        auto* tex = managed::New<MorvaEngine::Texture2D>(2, 2, MorvaEngine::TextureFormat::ARGB32, false);
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x) tex->SetPixel(x, y, MorvaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f});
        tex->Apply();
        mBlankTex = tex;
    }
    auto makeOverlay = [&](managed::Ref<UITexture>& w, const char* name) {
        // An existing overlay is reused, but its pivot must follow the label's, which scrolling
        // may have changed, and its texture may be a new one since the last Cleanup.
        if (w) {
            w->set_pivot(label->get_pivot());
            w->set_mainTexture(mBlankTex.Get());
            w->MarkAsChanged();
            w->set_enabled(true);
            return;
        }
        UITexture* t = LiroTools::AddWidget<UITexture>(label->get_gameObject());
        t->set_name(System::String::New(name));
        t->set_mainTexture(mBlankTex.Get());
        t->fillGeometry = false;
        t->set_pivot(label->get_pivot());
        t->SetAnchor(label->get_cachedTransform());
        w = t;
    };
    // The highlight is not created until something is first selected; until then PrintOverlay gets
    // null for it.
    if (start != end) makeOverlay(mHighlight, "Input Highlight");
    makeOverlay(mCaret, "Input Caret");
    label->PrintOverlay(start, end, mCaret->geometry, mHighlight ? mHighlight->geometry : nullptr, caretColor,
                        selectionColor);
    if (mHighlight) mHighlight->set_enabled(start != end && mHighlight->get_hasVertices());
    // Each redraw shows the caret and restarts its half second, so it stays visible while the user
    // types.
    mNextBlink = RealTime::get_time() + 0.5f;
    mLastAlpha = label->finalAlpha;
}

// Hides the two overlay widgets but keeps them for reuse; just the texture is destroyed. Safe to
// call repeatedly, since each reference is tested first.
void UIInput::Cleanup() {
    if (mHighlight) mHighlight->set_enabled(false);
    if (mCaret) mCaret->set_enabled(false);
    if (mBlankTex) {
        LiroTools::Destroy(mBlankTex.Get());
        mBlankTex = nullptr;
    }
}

void UIInput::SetPivotToLeft() { label->set_pivot(PivotWithHorizontal(mPivot, 0)); }

void UIInput::SetPivotToRight() { label->set_pivot(PivotWithHorizontal(mPivot, 2)); }

void UIInput::RestoreLabelPivot() {
    if (label && label->get_pivot() != mPivot) label->set_pivot(mPivot);
}

MORVA_BIND(UIInputOnValidate) {}

// Lists the members that managed code can see, with their access and whether they are saved. A
// field kept out of the scene data must carry NotSerialized, as those marked kState do.
MORVA_BIND(UIInput) {
    using namespace managed;
    constexpr uint32_t kVirtual = kVirtualMethod;
    constexpr uint32_t kProtected = FieldAttr::Family;
    constexpr uint32_t kState = FieldAttr::Family | FieldAttr::NotSerialized;
    MORVA_STATIC_FIELD(current);
    MORVA_STATIC_FIELD(selection);
    MORVA_FIELD(label);
    MORVA_FIELD(inputType);
    MORVA_FIELD(onReturnKey);
    MORVA_FIELD(keyboardType);
    MORVA_FIELD(hideInput);
    MORVA_FIELD(selectAllTextOnFocus, FieldAttr::NotSerialized);
    MORVA_FIELD(validation);
    MORVA_FIELD(characterLimit);
    MORVA_FIELD(savedAs);
    MORVA_FIELD(selectOnTab, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(activeTextColor);
    MORVA_FIELD(caretColor);
    MORVA_FIELD(selectionColor);
    MORVA_FIELD(onSubmit);
    MORVA_FIELD(onChange);
    MORVA_FIELD(onValidate);
    // Protected yet saved through SerializeField, so the text entered in the scene reaches Start.
    MORVA_FIELD(mValue, kProtected).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(mDefaultText, kState);
    MORVA_FIELD(mDefaultColor, kState);
    MORVA_FIELD(mPosition, kState);
    MORVA_FIELD(mDoInit, kState);
    MORVA_FIELD(mPivot, kState);
    MORVA_FIELD(mLoadSavedValue, kState);
    MORVA_STATIC_FIELD(mDrawStart, kProtected);
    MORVA_STATIC_FIELD(mLastIME, kProtected);
    MORVA_STATIC_FIELD(mKeyboard, kProtected);
    MORVA_STATIC_FIELD(mWaitForKeyboard, FieldAttr::Private);
    MORVA_FIELD(mSelectionStart, kState);
    MORVA_FIELD(mSelectionEnd, kState);
    MORVA_FIELD(mHighlight, kState);
    MORVA_FIELD(mCaret, kState);
    MORVA_FIELD(mBlankTex, kState);
    MORVA_FIELD(mNextBlink, kState);
    MORVA_FIELD(mLastAlpha, kState);
    MORVA_FIELD(mCached, kState);
    MORVA_FIELD(mSelectMe, kState);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(text);
    MORVA_PROPERTY(defaultText);
    MORVA_PROPERTY(isSelected);
    MORVA_PROPERTY(selected);
    MORVA_GETTER(inputShouldBeHidden);
    MORVA_PROPERTY(cursorPosition);
    MORVA_PROPERTY(selectionStart);
    MORVA_PROPERTY(selectionEnd);
    MORVA_GETTER(caret);
    // Validate has two overloads, so each is bound by its full signature; the bare name would be
    // ambiguous.
    MORVA_OVERLOAD(Validate, (String * (String*))).Params("val");
    MORVA_METHOD(Start);
    MORVA_METHOD(Init);
    MORVA_METHOD(SaveToPlayerPrefs).Params("val");
    MORVA_METHOD(OnSelect, kVirtual).Params("isSelected");
    MORVA_METHOD(OnSelectEvent);
    MORVA_METHOD(OnDeselectEvent);
    MORVA_METHOD(Update, kVirtual);
    MORVA_METHOD(DoBackspace);
    MORVA_METHOD(Insert, kVirtual).Params("text");
    MORVA_METHOD(GetLeftText);
    MORVA_METHOD(GetRightText);
    MORVA_METHOD(GetSelection);
    MORVA_METHOD(GetCharUnderMouse);
    MORVA_METHOD(OnPress, kVirtual).Params("isPressed");
    MORVA_METHOD(OnDrag, kVirtual).Params("delta");
    MORVA_METHOD(Cleanup, kVirtual);
    MORVA_METHOD(Submit);
    MORVA_METHOD(UpdateLabel);
    MORVA_METHOD(SetPivotToLeft);
    MORVA_METHOD(SetPivotToRight);
    MORVA_METHOD(RestoreLabelPivot);
    MORVA_METHOD(RemoveFocus);
    MORVA_METHOD(SaveValue);
    MORVA_METHOD(LoadValue);
    MORVA_METHOD(OnDisable);
    MORVA_METHOD(ExecuteOnChange);
    MORVA_OVERLOAD(Validate, (char16_t(String*, int32_t, char16_t))).Params("text, pos, ch");
}

MORVA_BIND(UIInputOnGUI) {}
