/*
 * Runs an editable text box: key events, pointer input and the on-screen keyboard change the text,
 * and its visible part is pushed into a separate Text component. ActivateInputField requests
 * focus, LateUpdate carries the request out, and DeactivateInputField ends the edit. While
 * focused, OnUpdateSelected hands key events to KeyPressed, whose edits go through Append, Insert
 * and Delete. Two layouts are in play: the field's own generator measures the full text, the Text
 * component's generator the drawn slice, and m_DrawStart converts between their indices. Caret and
 * highlight form a mesh filled by OnFillVBO.
 */
#include "scripting-api/ui/controls/InputField.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUIStyle.h"
#include "scripting-api/gui/TextEditor.h"
#include "scripting-api/input/Input.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/Graphic.h"
#include "scripting-api/ui/core/Text.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"

namespace MorvaEngine::UI {
using detail::Live;

// Static, so one keyboard is shared by all input fields. A non-null value says that some field
// opened it, not necessarily this one.
managed::StaticRoot<MorvaEngine::TouchScreenKeyboard> InputField::m_Keyboard{managed::StaticImage::Engine};

namespace {
System::String* InputFieldEmpty() { return System::String::New(""); }
// Lets the helpers treat a null string as empty. The view does not own its characters, so it must
// not be used once the string behind it may be gone.
std::u16string_view InputFieldView(System::String* s) { return s == nullptr ? std::u16string_view{} : s->View(); }
System::String* InputFieldMake(std::u16string_view v) { return System::String::NewUtf16(v); }
// Compares contents and not references; null and the empty string count as the same.
bool InputFieldSame(System::String* a, System::String* b) { return InputFieldView(a) == InputFieldView(b); }
bool InputFieldIsAsciiLetterOrDigit(char16_t c) {
    // Plain ASCII ranges, independent of the locale; used for the alphanumeric and email rules.
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}
// Letters and case of the Basic Multilingual Plane as far as the Latin, Greek and Cyrillic blocks
// go; characters outside them count as letters without case when the font is asked to show them.
bool InputFieldIsUpper(char16_t c) {
    // Both conditions are needed: a caseless character such as '5' is unchanged by either
    // conversion, so testing one alone would call it upper case.
    return std::towupper(c) == static_cast<wint_t>(c) && std::towlower(c) != static_cast<wint_t>(c);
}
bool InputFieldIsLower(char16_t c) {
    return std::towlower(c) == static_cast<wint_t>(c) && std::towupper(c) != static_cast<wint_t>(c);
}
// Classification follows the current C locale, unlike the ASCII test above.
bool InputFieldIsLetter(char16_t c) { return std::iswalpha(static_cast<wint_t>(c)) != 0; }
bool InputFieldHasOnScreenKeyboard() { return MorvaEngine::TouchScreenKeyboard::get_isSupported(); }
}  // namespace

InputField::InputField() {
    // The events, strings and vertex buffer exist from the start. The caret vertices, the text
    // generator and the caret renderer are created on first use.
    m_EndEdit = managed::New<SubmitEvent>();
    m_OnValueChange = managed::New<OnChangeEvent>();
    m_Text = InputFieldEmpty();
    m_OriginalText = InputFieldEmpty();
    m_Vbo = managed::New<managed::List<UIVertex>>();
    m_ProcessingEvent = managed::New<MorvaEngine::Event>();
}

// ---------------------------------------------------------------- properties

int32_t InputField::CompositionLength() {
    // Length of the text an input method is still composing; it is displayed at the caret but is
    // not part of m_Text.
    System::String* comp = MorvaEngine::Input::get_compositionString();
    return comp == nullptr ? 0 : comp->Length();
}

// Counts UTF-16 units, the same unit that caret positions and the generator indices use here.
int32_t InputField::TextLength() { return static_cast<int32_t>(InputFieldView(get_text()).size()); }

System::String* InputField::get_text() {
    // While the on-screen keyboard is active its text is the current one, and LateUpdate copies it
    // into m_Text after filtering. Otherwise m_Text is returned. Editing methods read through this
    // getter but write m_Text.
    MorvaEngine::TouchScreenKeyboard* keyboard = m_Keyboard.Get();
    if (keyboard != nullptr && keyboard->get_active() && InputFieldHasOnScreenKeyboard()) return keyboard->get_text();
    return m_Text;
}

void InputField::set_text(System::String* value) {
    // None is stored as the empty string, so every later read of the text is a string.
    if (value == nullptr) value = InputFieldEmpty();
    // Also ends recursion: a value-changed listener that assigns the same text again stops here.
    if (InputFieldSame(value, get_text())) return;
    m_Text = value;
    // The keyboard has to receive the new text too, because get_text prefers the keyboard's copy
    // while it is active.
    if (m_Keyboard.Get() != nullptr) m_Keyboard.Get()->set_text(m_Text);
    // Pulls the caret back when the new text is shorter: a caret at 8 with the new text "abc"
    // moves to 3 and leaves no selection.
    if (m_CaretPosition > m_Text->Length()) m_CaretPosition = m_CaretSelectPosition = m_Text->Length();
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::set_caretBlinkRate(float value) {
    // A new rate has to start the blinking during an edit, since the coroutine ends by itself when
    // the rate is zero.
    if (SetPropertyUtility::SetStruct(m_CaretBlinkRate, value) && m_AllowInput) SetCaretActive();
}
void InputField::set_textComponent(Text* value) { SetPropertyUtility::SetClass(m_TextComponent, value); }
void InputField::set_placeholder(Graphic* value) { SetPropertyUtility::SetClass(m_Placeholder, value); }
void InputField::set_onEndEdit(SubmitEvent* value) { SetPropertyUtility::SetClass(m_EndEdit, value); }
void InputField::set_onValueChange(OnChangeEvent* value) { SetPropertyUtility::SetClass(m_OnValueChange, value); }
void InputField::set_onValidateInput(OnValidateInput* value) { SetPropertyUtility::SetClass(m_OnValidateInput, value); }
void InputField::set_selectionColor(Color value) { SetPropertyUtility::SetColor(m_SelectionColor, value); }
void InputField::set_characterLimit(int32_t value) { SetPropertyUtility::SetStruct(m_CharacterLimit, value); }
void InputField::set_asteriskChar(char16_t value) { SetPropertyUtility::SetStruct(m_AsteriskChar, value); }
void InputField::set_contentType(ContentType value) {
    // The presets are applied when the type really changes; assigning the same type again leaves
    // the individual settings alone.
    if (SetPropertyUtility::SetStruct(m_ContentType, value)) EnforceContentType();
}
void InputField::set_lineType(LineType value) {
    // Standard and Autocorrected leave the line type free. The other presets force a single line,
    // so choosing a line type by hand turns those content types into Custom.
    if (SetPropertyUtility::SetStruct(m_LineType, value))
        SetToCustomIfContentTypeIsNot({ContentType::Standard, ContentType::Autocorrected});
}
void InputField::set_inputType(InputType value) {
    // A setting chosen by hand no longer matches the preset, so the content type falls back to
    // Custom. The keyboard type and validation setters do the same.
    if (SetPropertyUtility::SetStruct(m_InputType, value)) SetToCustom();
}
void InputField::set_keyboardType(MorvaEngine::TouchScreenKeyboardType value) {
    if (SetPropertyUtility::SetStruct(m_KeyboardType, value)) SetToCustom();
}
void InputField::set_characterValidation(CharacterValidation value) {
    if (SetPropertyUtility::SetStruct(m_CharacterValidation, value)) SetToCustom();
}

// The stored flag counts on the three mobile platforms listed; elsewhere the answer is true.
// UpdateGeometry depends on this, because it draws the caret and highlight just when the result is
// true.
bool InputField::get_shouldHideMobileInput() {
    switch (MorvaEngine::Application::get_platform()) {
        case MorvaEngine::RuntimePlatform::IPhonePlayer:
        case MorvaEngine::RuntimePlatform::Android:
        case MorvaEngine::RuntimePlatform::BlackBerryPlayer:
            return m_HideMobileInput;
        default:
            return true;
    }
}
void InputField::set_shouldHideMobileInput(bool value) { SetPropertyUtility::SetStruct(m_HideMobileInput, value); }

MorvaEngine::TextGenerator* InputField::get_cachedInputTextGenerator() {
    // Created on first use. This generator holds the layout of the full text, while the one
    // belonging to the Text component covers just the drawn slice.
    if (m_InputTextCache == nullptr) m_InputTextCache = managed::New<MorvaEngine::TextGenerator>();
    return m_InputTextCache;
}

// Positions are stored without the composition text and read with it, so the caret appears behind
// the characters being composed: stored 3 with a composition of 2 reads as 5.
int32_t InputField::get_caretPositionInternal() { return m_CaretPosition + CompositionLength(); }
void InputField::set_caretPositionInternal(int32_t value) {
    // Stores the raw value first and clamps it in place, so callers may pass one step too far,
    // such as -1 or the length plus one.
    m_CaretPosition = value;
    ClampPos(m_CaretPosition);
}
int32_t InputField::get_caretSelectPositionInternal() { return m_CaretSelectPosition + CompositionLength(); }
void InputField::set_caretSelectPositionInternal(int32_t value) {
    m_CaretSelectPosition = value;
    ClampPos(m_CaretSelectPosition);
}
void InputField::ClampPos(int32_t& pos) {
    // Limits a position to 0 through the text length inclusive; the length itself is valid and
    // means the caret stands after the last character.
    if (pos < 0)
        pos = 0;
    else if (pos > TextLength())
        pos = TextLength();
}

// The public caret is the moving end of the selection. Setting it moves both ends and therefore
// clears the selection.
int32_t InputField::get_caretPosition() { return m_CaretSelectPosition + CompositionLength(); }
void InputField::set_caretPosition(int32_t value) {
    set_selectionAnchorPosition(value);
    set_selectionFocusPosition(value);
}
int32_t InputField::get_selectionAnchorPosition() { return m_CaretPosition + CompositionLength(); }
void InputField::set_selectionAnchorPosition(int32_t value) {
    // Ignored while a composition is running, so script code cannot move the caret away from the
    // text being composed.
    if (CompositionLength() != 0) return;
    m_CaretPosition = value;
    ClampPos(m_CaretPosition);
}
int32_t InputField::get_selectionFocusPosition() { return m_CaretSelectPosition + CompositionLength(); }
void InputField::set_selectionFocusPosition(int32_t value) {
    if (CompositionLength() != 0) return;
    m_CaretSelectPosition = value;
    ClampPos(m_CaretSelectPosition);
}

System::String* InputField::get_clipboard() {
    // The clipboard is reached through a temporary TextEditor: pasting into an empty one and
    // reading its content gives the clipboard text.
    auto* editor = managed::New<MorvaEngine::TextEditor>();
    editor->Paste();
    return editor->content->get_text();
}

void InputField::set_clipboard(System::String* value) {
    // The reverse path: the value becomes the content of a temporary editor, which is focused and
    // then told to copy.
    auto* editor = managed::New<MorvaEngine::TextEditor>();
    editor->content = managed::New<MorvaEngine::GUIContent>(value);
    editor->OnFocus();
    editor->Copy();
}

// ---------------------------------------------------------------- content type presets

void InputField::EnforceContentType() {
    using KT = MorvaEngine::TouchScreenKeyboardType;
    // Writes the fields directly. Going through the setters would call SetToCustom and lose the
    // content type that is being applied.
    auto preset = [this](bool singleLine, InputType input, KT keyboard, CharacterValidation validation) {
        // Passing false means "leave the line type as it is", not "make it multi-line".
        if (singleLine) m_LineType = LineType::SingleLine;
        m_InputType = input;
        m_KeyboardType = keyboard;
        m_CharacterValidation = validation;
    };
    switch (m_ContentType) {
        case ContentType::Standard:
            preset(false, InputType::Standard, KT::Default, CharacterValidation::None);
            break;
        case ContentType::Autocorrected:
            preset(false, InputType::AutoCorrect, KT::Default, CharacterValidation::None);
            break;
        case ContentType::IntegerNumber:
            preset(true, InputType::Standard, KT::NumberPad, CharacterValidation::Integer);
            break;
        case ContentType::DecimalNumber:
            preset(true, InputType::Standard, KT::NumbersAndPunctuation, CharacterValidation::Decimal);
            break;
        case ContentType::Alphanumeric:
            preset(true, InputType::Standard, KT::ASCIICapable, CharacterValidation::Alphanumeric);
            break;
        case ContentType::Name:
            preset(true, InputType::Standard, KT::Default, CharacterValidation::Name);
            break;
        case ContentType::EmailAddress:
            preset(true, InputType::Standard, KT::EmailAddress, CharacterValidation::EmailAddress);
            break;
        case ContentType::Password:
            preset(true, InputType::Password, KT::Default, CharacterValidation::None);
            break;
        case ContentType::Pin:
            preset(true, InputType::Password, KT::NumberPad, CharacterValidation::Integer);
            break;
        // Custom changes nothing, so the settings in force when it is chosen remain.
        case ContentType::Custom:
            break;
    }
}

void InputField::SetToCustom() {
    // Setting the type to Custom comes back through EnforceContentType, which has nothing to apply
    // for it; the value just set by the caller survives.
    if (m_ContentType != ContentType::Custom) set_contentType(ContentType::Custom);
}

void InputField::SetToCustomIfContentTypeIsNot(std::initializer_list<ContentType> allowed) {
    if (m_ContentType == ContentType::Custom) return;
    // A content type found in the allowed list is compatible with the change and is kept.
    for (ContentType t : allowed)
        if (m_ContentType == t) return;
    set_contentType(ContentType::Custom);
}

// ---------------------------------------------------------------- events

void InputField::SendOnValueChanged() {
    // Passes get_text, so during an edit with the on-screen keyboard listeners receive the
    // keyboard's text.
    if (m_OnValueChange != nullptr) m_OnValueChange->Invoke(get_text());
}

void InputField::SendOnSubmit() {
    // Passes m_Text directly; DeactivateInputField has already released the keyboard when it calls
    // this.
    if (m_EndEdit != nullptr) m_EndEdit->Invoke(m_Text);
}

// ---------------------------------------------------------------- editing model

void InputField::Append(System::String* input) {
    // With an on-screen keyboard, text arrives through LateUpdate instead, so appending is
    // switched off.
    if (InputFieldHasOnScreenKeyboard() || input == nullptr) return;
    // Works on a copy, since every accepted character replaces m_Text and runs listeners.
    // Characters below the space are skipped, so pasting "a", a line feed and "b" adds "ab".
    const std::u16string chars(input->View());
    for (char16_t c : chars)
        if (c >= u' ') Append(c);
}

void InputField::Append(char16_t input) {
    if (InputFieldHasOnScreenKeyboard()) return;
    // A custom validator replaces the built-in rules instead of adding to them. Either may return
    // a different character to insert, or 0 to refuse it.
    if (m_OnValidateInput != nullptr)
        input = m_OnValidateInput->Invoke(get_text(), get_caretPositionInternal(), input);
    else if (m_CharacterValidation != CharacterValidation::None)
        input = Validate(get_text(), get_caretPositionInternal(), input);
    if (input == 0) return;
    Insert(input);
}

void InputField::Insert(char16_t c) {
    // The selection goes first, which frees room under the limit. With a limit of 5 and "ell"
    // selected in "hello", typing x gives "ho" and then "hxo"; checking the limit first would
    // refuse the key.
    Delete();
    // A limit of 0 or less means no limit.
    if (m_CharacterLimit > 0 && TextLength() >= m_CharacterLimit) return;
    std::u16string t(InputFieldView(get_text()));
    // Uses the stored position, which excludes the composition text, because the string being
    // edited does not contain that text either.
    const size_t at = static_cast<size_t>(std::clamp<int32_t>(m_CaretPosition, 0, static_cast<int32_t>(t.size())));
    t.insert(at, 1, c);
    m_Text = InputFieldMake(t);
    // Both ends move behind the new character, leaving no selection.
    const int32_t next = get_caretPositionInternal() + 1;
    set_caretSelectPositionInternal(next);
    set_caretPositionInternal(next);
    // Delete raises no event of its own, so replacing a selection by a character reports one
    // change, not two.
    SendOnValueChanged();
}

void InputField::Delete() {
    // Removes the selected range, in whichever direction it was made. It neither raises the
    // value-changed event nor refreshes the label; callers that need these do so themselves.
    const int32_t a = get_caretPositionInternal(), b = get_caretSelectPositionInternal();
    if (a == b) return;
    const std::u16string_view t = InputFieldView(get_text());
    // The range is ordered and clamped to the text, so a position beyond the end cannot produce a
    // bad substring.
    const size_t lo = static_cast<size_t>(std::clamp<int32_t>(std::min(a, b), 0, static_cast<int32_t>(t.size())));
    const size_t hi = static_cast<size_t>(std::clamp<int32_t>(std::max(a, b), 0, static_cast<int32_t>(t.size())));
    std::u16string next(t.substr(0, lo));
    next.append(t.substr(hi));
    m_Text = InputFieldMake(next);
    // The later end moves to the earlier one, which closes the selection at the cut. With "hello",
    // anchor 4 and focus 1, the text becomes "ho" and the anchor moves to 1.
    if (a < b)
        set_caretSelectPositionInternal(a);
    else
        set_caretPositionInternal(b);
}

void InputField::Backspace() {
    if (get_hasSelection()) {
        Delete();
    } else {
        const int32_t pos = get_caretPositionInternal();
        // At the start of the text nothing changes, so no event is raised either.
        if (pos <= 0) return;
        std::u16string t(InputFieldView(get_text()));
        if (pos > static_cast<int32_t>(t.size())) return;
        t.erase(static_cast<size_t>(pos - 1), 1);
        m_Text = InputFieldMake(t);
        // The caret follows the removed character; both ends are set so that no selection appears.
        set_caretSelectPositionInternal(pos - 1);
        set_caretPositionInternal(pos - 1);
    }
    SendOnValueChanged();
    UpdateLabel();
}

void InputField::ForwardSpace() {
    if (get_hasSelection()) {
        Delete();
    } else {
        const int32_t pos = get_caretPositionInternal();
        std::u16string t(InputFieldView(get_text()));
        // The caret stays where it is, since the removed character lies after it. At the end of
        // the text there is nothing to remove and no event.
        if (pos < 0 || pos >= static_cast<int32_t>(t.size())) return;
        t.erase(static_cast<size_t>(pos), 1);
        m_Text = InputFieldMake(t);
    }
    SendOnValueChanged();
    UpdateLabel();
}

System::String* InputField::GetSelectedString() {
    // Gives an empty string, not null, without a selection.
    if (!get_hasSelection()) return InputFieldEmpty();
    const std::u16string_view t = InputFieldView(get_text());
    const int32_t a = get_caretPositionInternal(), b = get_caretSelectPositionInternal();
    const size_t lo = static_cast<size_t>(std::clamp<int32_t>(std::min(a, b), 0, static_cast<int32_t>(t.size())));
    const size_t hi = static_cast<size_t>(std::clamp<int32_t>(std::max(a, b), 0, static_cast<int32_t>(t.size())));
    return InputFieldMake(t.substr(lo, hi - lo));
}

void InputField::SelectAll() {
    // Anchor at the end, focus at the start. UpdateLabel keeps the focus end in view, so selecting
    // everything shows the beginning of a long text.
    set_caretPositionInternal(TextLength());
    set_caretSelectPositionInternal(0);
}

void InputField::MoveTextStart(bool shift) {
    // With shift just the focus end moves, which grows or shrinks the selection from its fixed
    // anchor. Without it both ends meet at the start.
    if (shift) {
        set_caretSelectPositionInternal(0);
    } else {
        set_caretPositionInternal(0);
        set_caretSelectPositionInternal(get_caretPositionInternal());
    }
    UpdateLabel();
}

void InputField::MoveTextEnd(bool shift) {
    const int32_t len = TextLength();
    if (shift) {
        set_caretSelectPositionInternal(len);
    } else {
        set_caretPositionInternal(len);
        set_caretSelectPositionInternal(get_caretPositionInternal());
    }
    UpdateLabel();
}

void InputField::MoveLeft(bool shift, bool ctrl) {
    // Without shift an existing selection collapses to its left end and the caret moves no
    // further: a selection from 2 to 5 gives 2, not 1.
    if (get_hasSelection() && !shift) {
        const int32_t p = std::min(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(p);
        set_caretSelectPositionInternal(p);
        return;
    }
    // Steps from the focus end. At position 0 this yields -1, which the setters clamp back to 0.
    const int32_t target = ctrl ? FindtPrevWordBegin() : get_caretSelectPositionInternal() - 1;
    if (!shift) set_caretPositionInternal(target);
    set_caretSelectPositionInternal(target);
}

void InputField::MoveRight(bool shift, bool ctrl) {
    // Mirror of MoveLeft: the selection collapses to its right end.
    if (get_hasSelection() && !shift) {
        const int32_t p = std::max(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(p);
        set_caretSelectPositionInternal(p);
        return;
    }
    const int32_t target = ctrl ? FindtNextWordBegin() : get_caretSelectPositionInternal() + 1;
    if (!shift) set_caretPositionInternal(target);
    set_caretSelectPositionInternal(target);
}

void InputField::MoveUp(bool shift, bool goToFirstChar) {
    // Unlike MoveLeft, collapsing the selection does not end the move; the caret continues one
    // line up from the collapsed position.
    if (get_hasSelection() && !shift) {
        const int32_t p = std::min(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(p);
        set_caretSelectPositionInternal(p);
    }
    // A single-line field has no line above, so up means the start of the text; in MoveDown, down
    // means the end.
    const int32_t target =
        get_multiLine() ? LineUpCharacterPosition(get_caretSelectPositionInternal(), goToFirstChar) : 0;
    if (!shift) set_caretPositionInternal(target);
    set_caretSelectPositionInternal(target);
}

void InputField::MoveDown(bool shift, bool goToLastChar) {
    // Collapses to the later end, so the move starts below the selection instead of inside it.
    if (get_hasSelection() && !shift) {
        const int32_t p = std::max(get_caretPositionInternal(), get_caretSelectPositionInternal());
        set_caretPositionInternal(p);
        set_caretSelectPositionInternal(p);
    }
    const int32_t target =
        get_multiLine() ? LineDownCharacterPosition(get_caretSelectPositionInternal(), goToLastChar) : TextLength();
    set_caretSelectPositionInternal(target);
    if (!shift) set_caretPositionInternal(target);
}

namespace {
// Word movement stops at characters from kSeparators; everything else counts as part of a word.
bool InputFieldIsSeparator(char16_t c) {
    for (char16_t s : InputField::kSeparators)
        if (c == s) return true;
    return false;
}
}  // namespace

int32_t InputField::FindtNextWordBegin() {
    const std::u16string_view t = InputFieldView(get_text());
    const int32_t len = static_cast<int32_t>(t.size());
    // Starts one past the caret, so a separator directly at the caret is stepped over. With
    // separators at 3 and 7, caret 0 goes to 4 and caret 4 to 8. Without a further separator the
    // end of the text is returned.
    const int32_t from = get_caretSelectPositionInternal() + 1;
    if (from >= len) return len;
    for (int32_t i = std::max(from, 0); i < len; ++i)
        if (InputFieldIsSeparator(t[static_cast<size_t>(i)])) return i + 1;
    return len;
}

int32_t InputField::FindtPrevWordBegin() {
    const std::u16string_view t = InputFieldView(get_text());
    // Starts two before the caret, because the character just before it is normally the separator
    // that ended the previous word. With separators at 3 and 7, caret 8 starts at 6, finds 3 and
    // returns 4.
    const int32_t from = get_caretSelectPositionInternal() - 2;
    if (from < 0) return 0;
    for (int32_t i = std::min(from, static_cast<int32_t>(t.size()) - 1); i >= 0; --i)
        if (InputFieldIsSeparator(t[static_cast<size_t>(i)])) return i + 1;
    return 0;
}

int32_t InputField::DetermineCharacterLine(int32_t charPos, MorvaEngine::TextGenerator* gen) {
    if (!get_multiLine()) return 0;
    const int32_t lineCount = gen->get_lineCount();
    managed::List<UILineInfo>* lines = gen->get_lines();
    for (int32_t i = 0; i < lineCount - 1; ++i)
        if ((*lines)[i + 1].startCharIdx > charPos) return i;
    return lineCount - 1;
}

int32_t InputField::LineUpCharacterPosition(int32_t originalPos, bool goToFirstChar) {
    MorvaEngine::TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= gen->get_characterCountVisible()) return 0;
    managed::List<UICharInfo>* chars = gen->get_characters();
    managed::List<UILineInfo>* lines = gen->get_lines();
    // The horizontal position to keep when the caret changes lines.
    const float x = (*chars)[originalPos].cursorPos.x;
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    // Already on the first line: go to its start or stay, as the caller asks.
    if (line < 1) return goToFirstChar ? 0 : originalPos;
    // The last character of the line above, normally its line break. A line too short to reach the
    // column puts the caret before that break.
    const int32_t end = (*lines)[line].startCharIdx - 1;
    // Takes the first character at or beyond the old column: for x = 42 and cursor positions 0,
    // 20, 40 and 60 that is the one at 60.
    for (int32_t i = (*lines)[line - 1].startCharIdx; i < end; ++i)
        if ((*chars)[i].cursorPos.x >= x) return i;
    return end;
}

int32_t InputField::LineDownCharacterPosition(int32_t originalPos, bool goToLastChar) {
    MorvaEngine::TextGenerator* gen = get_cachedInputTextGenerator();
    if (originalPos >= gen->get_characterCountVisible()) return TextLength();
    // Same column search as LineUpCharacterPosition, using the full-text layout and running over
    // the line below.
    managed::List<UICharInfo>* chars = gen->get_characters();
    managed::List<UILineInfo>* lines = gen->get_lines();
    const float x = (*chars)[originalPos].cursorPos.x;
    const int32_t line = DetermineCharacterLine(originalPos, gen);
    // On the last line the caret goes to the end of the text or stays, depending on goToLastChar.
    if (line + 1 >= gen->get_lineCount()) return goToLastChar ? TextLength() : originalPos;
    const int32_t end = GetLineEndPosition(gen, line + 1);
    for (int32_t i = (*lines)[line + 1].startCharIdx; i < end; ++i)
        if ((*chars)[i].cursorPos.x >= x) return i;
    return end;
}

// ---------------------------------------------------------------- validation and key map

char16_t InputField::Validate(System::String* text, int32_t pos, char16_t ch) {
    // Without a rule, or while the component is disabled, the character passes unchanged.
    if (m_CharacterValidation == CharacterValidation::None || !get_enabled()) return ch;
    const std::u16string_view t = InputFieldView(text);
    const int32_t len = static_cast<int32_t>(t.size());
    // Clamping lets typing at the end see the last character: after "Ann " position 4 becomes 3,
    // the space, and the Name rule turns a following 'l' into 'L'. An empty text acts as if a
    // space came before, so the first letter is capitalised as well.
    const char16_t before = len == 0 ? u' ' : t[static_cast<size_t>(std::clamp(pos, 0, len - 1))];
    const char16_t after = len == 0 ? u'\n' : t[static_cast<size_t>(std::clamp(pos + 1, 0, len - 1))];
    auto contains = [&](char16_t c) { return t.find(c) != std::u16string_view::npos; };
    switch (m_CharacterValidation) {
        case CharacterValidation::Integer:
        case CharacterValidation::Decimal:
            // Nothing may be put in front of a leading minus sign.
            if (pos == 0 && len > 0 && t[0] == u'-') return 0;
            if (ch >= u'0' && ch <= u'9') return ch;
            // A minus is accepted at the start alone, so "-5" can be typed and "5-" cannot.
            if (ch == u'-' && pos == 0) return ch;
            // One decimal point per text: in "1.5" a second one is refused.
            if (m_CharacterValidation == CharacterValidation::Decimal && ch == u'.' && !contains(u'.')) return ch;
            return 0;
        case CharacterValidation::Alphanumeric:
            return InputFieldIsAsciiLetterOrDigit(ch) ? ch : 0;
        case CharacterValidation::Name:
            if (InputFieldIsLetter(ch)) {
                if (InputFieldIsLower(ch) && before == u' ') return static_cast<char16_t>(std::towupper(ch));
                // Capitals inside a word are lowered, except after an apostrophe, so "O'Neil"
                // keeps its N.
                if (InputFieldIsUpper(ch) && before != u' ' && before != u'\'')
                    return static_cast<char16_t>(std::towlower(ch));
                return ch;
            }
            // A space may not touch another space or an apostrophe, which keeps the name at single
            // spaces.
            if (ch == u' ') return before != u' ' && before != u'\'' && after != u' ' && after != u'\'' ? ch : 0;
            // One apostrophe is allowed in the whole text, and not directly after a space.
            if (ch == u'\'') return before != u' ' && before != u'\'' && after != u'\'' && !contains(u'\'') ? ch : 0;
            return 0;
        case CharacterValidation::EmailAddress:
            // The email rule filters characters one by one: a single @ and no two dots next to
            // each other. The address as a whole is not checked.
            if (InputFieldIsAsciiLetterOrDigit(ch)) return ch;
            if (ch == u'@') return contains(u'@') ? 0 : ch;
            if (std::u16string_view(kEmailSpecialCharacters).find(ch) != std::u16string_view::npos) return ch;
            if (ch == u'.') return before != u'.' && after != u'.' ? ch : 0;
            return 0;
        default:
            return 0;
    }
}

bool InputField::IsValidChar(char16_t c) {
    // The delete character is refused outright, while tab and line feed pass without a look at the
    // font.
    if (c == 0x7F) return false;
    if (c == u'\t' || c == u'\n') return true;
    if (!Live(m_TextComponent) || m_TextComponent->get_font() == nullptr) return false;
    // Other characters need a glyph in the text's font, so typing cannot add ones the field is
    // unable to show.
    return m_TextComponent->get_font()->HasCharacter(c);
}

InputField::EditState InputField::KeyPressed(MorvaEngine::Event* evt) {
    using MorvaEngine::EventModifiers;
    using MorvaEngine::KeyCode;
    const auto mods = static_cast<int32_t>(evt->get_modifiers());
    const MorvaEngine::RuntimePlatform platform = MorvaEngine::Application::get_platform();
    // Shortcuts use Command on the OS X platforms and Control elsewhere; the variable ctrl means
    // whichever applies.
    const bool mac = platform == MorvaEngine::RuntimePlatform::OSXEditor ||
                     platform == MorvaEngine::RuntimePlatform::OSXPlayer ||
                     platform == MorvaEngine::RuntimePlatform::OSXWebPlayer;
    const bool ctrl = (mods & static_cast<int32_t>(mac ? EventModifiers::Command : EventModifiers::Control)) != 0;
    const bool shift = (mods & static_cast<int32_t>(EventModifiers::Shift)) != 0;
    const bool alt = (mods & static_cast<int32_t>(EventModifiers::Alt)) != 0;
    // Letter shortcuts require the modifier alone. With Alt held too, as AltGr is reported on
    // Windows, the key falls through and can type its character.
    const bool ctrlOnly = ctrl && !alt && !shift;

    switch (evt->get_keyCode()) {
        case KeyCode::Backspace:
            Backspace();
            return EditState::Continue;
        case KeyCode::Delete:
            ForwardSpace();
            return EditState::Continue;
        case KeyCode::Home:
            MoveTextStart(shift);
            return EditState::Continue;
        case KeyCode::End:
            MoveTextEnd(shift);
            return EditState::Continue;
        case KeyCode::A:
            // Without the shortcut modifier the letter leaves the switch and is handled as typed
            // text below.
            if (ctrlOnly) {
                SelectAll();
                return EditState::Continue;
            }
            break;
        case KeyCode::C:
            if (ctrlOnly) {
                // A masked field never hands its real text to other applications.
                if (m_InputType != InputType::Password) set_clipboard(GetSelectedString());
                return EditState::Continue;
            }
            break;
        case KeyCode::V:
            if (ctrlOnly) {
                // Pasted text takes the same route as typing, so validation and the limit apply to
                // each character.
                Append(get_clipboard());
                return EditState::Continue;
            }
            break;
        case KeyCode::X:
            if (ctrlOnly) {
                if (m_InputType != InputType::Password) set_clipboard(GetSelectedString());
                // Delete is silent, hence the explicit event and label refresh. With a password
                // field the text is removed but does not reach the clipboard.
                Delete();
                SendOnValueChanged();
                UpdateLabel();
                return EditState::Continue;
            }
            break;
        case KeyCode::LeftArrow:
            MoveLeft(shift, ctrl);
            return EditState::Continue;
        case KeyCode::RightArrow:
            MoveRight(shift, ctrl);
            return EditState::Continue;
        case KeyCode::UpArrow:
            MoveUp(shift);
            return EditState::Continue;
        case KeyCode::DownArrow:
            MoveDown(shift);
            return EditState::Continue;
        case KeyCode::Return:
        case KeyCode::KeypadEnter:
            // Finishes the edit for single-line and submit-type fields. In the newline type the
            // key goes on to be inserted as a character.
            if (m_LineType != LineType::MultiLineNewline) return EditState::Finish;
            break;
        case KeyCode::Escape:
            // Tells DeactivateInputField to put the original text back.
            m_WasCanceled = true;
            return EditState::Finish;
        default:
            break;
    }

    char16_t c = evt->get_character();
    // A single-line field swallows the tab character.
    if (!get_multiLine() && c == u'\t') return EditState::Continue;
    // Carriage return and code 3 are turned into a line feed, so the stored text has one kind of
    // line break from key input.
    if (c == u'\r' || c == 3) c = u'\n';
    if (IsValidChar(c)) Append(c);
    // An event without a character can still mean that the composition changed, and the label
    // displays the composition.
    if (c == 0 && CompositionLength() > 0) UpdateLabel();
    return EditState::Continue;
}

void InputField::OnUpdateSelected(BaseEventData* eventData) {
    if (!m_AllowInput) return;
    bool consumed = false;
    // Drains the event queue, reusing one event object. Events other than key presses are taken
    // off and dropped; after a finishing key the rest stay queued.
    while (MorvaEngine::Event::PopEvent(m_ProcessingEvent)) {
        if (m_ProcessingEvent->get_rawType() != MorvaEngine::EventType::KeyDown) continue;
        consumed = true;
        if (KeyPressed(m_ProcessingEvent) == EditState::Finish) {
            DeactivateInputField();
            break;
        }
    }
    // One refresh covers the whole batch, including caret moves that do not refresh the label
    // themselves.
    if (consumed) UpdateLabel();
    eventData->Use();
}

// Applies one event but drops the result, so Return or Escape sent this way does not end the edit.
void InputField::ProcessEvent(MorvaEngine::Event* e) { KeyPressed(e); }

// ---------------------------------------------------------------- focus and the on-screen keyboard

void InputField::ActivateInputField() {
    // Focus needs a live text component with a font and an active, interactable field; otherwise
    // the request is ignored.
    if (!Live(m_TextComponent) || m_TextComponent->get_font() == nullptr || !IsActive() || !IsInteractable()) return;
    MorvaEngine::TouchScreenKeyboard* keyboard = m_Keyboard.Get();
    // The field is still being edited but its keyboard was hidden: show it again and hand it the
    // current text.
    if (get_isFocused() && keyboard != nullptr && !keyboard->get_active()) {
        keyboard->set_active(true);
        keyboard->set_text(m_Text);
    }
    // Just a request. The next LateUpdate performs it, so the field does not gain focus in the
    // middle of event handling.
    m_ShouldActivateNextUpdate = true;
}

void InputField::ActivateInputFieldInternal() {
    EventSystems::EventSystem* es = EventSystems::EventSystem::get_current();
    // Selecting the object can lead to OnSelect, which merely requests activation again;
    // LateUpdate clears that request once this method has returned.
    if (Live(es) && es->get_currentSelectedGameObject() != get_gameObject())
        es->SetSelectedGameObject(get_gameObject());
    if (InputFieldHasOnScreenKeyboard()) {
        if (MorvaEngine::Input::get_touchSupported())
            MorvaEngine::TouchScreenKeyboard::set_hideInput(get_shouldHideMobileInput());
        // A password field opens the keyboard without autocorrection, whatever else is configured;
        // other fields correct when the input type says so.
        m_Keyboard = m_InputType == InputType::Password
                         ? MorvaEngine::TouchScreenKeyboard::Open(m_Text, m_KeyboardType, false, get_multiLine(), true)
                         : MorvaEngine::TouchScreenKeyboard::Open(
                               m_Text, m_KeyboardType, m_InputType == InputType::AutoCorrect, get_multiLine());
    } else {
        MorvaEngine::Input::set_imeCompositionMode(MorvaEngine::IMECompositionMode::On);
        OnFocus();
    }
    // Has to be set before the caret calls below, because SetCaretVisible returns at once while
    // input is not allowed.
    m_AllowInput = true;
    // The text to return to if the edit is cancelled.
    m_OriginalText = get_text();
    m_WasCanceled = false;
    SetCaretVisible();
    UpdateLabel();
}

void InputField::OnSelect(BaseEventData* eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnPointerClick(PointerEventData* eventData) {
    if (eventData->button == PointerEventData::InputButton::Left) ActivateInputField();
}

void InputField::OnSubmit(BaseEventData*) {
    // A submit on a field that already has focus is ignored; otherwise it makes the same deferred
    // request as a click.
    if (IsActive() && IsInteractable() && !get_isFocused()) m_ShouldActivateNextUpdate = true;
}

void InputField::OnDeselect(BaseEventData* eventData) {
    // Ends the edit before the base class handles the deselection. LateUpdate calls this with a
    // null event.
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::DeactivateInputField() {
    if (!m_AllowInput) return;
    m_HasDoneFocusTransition = false;
    // Cleared before any listener runs, so a nested call, for example from a listener that
    // deselects the field, returns at the guard above.
    m_AllowInput = false;
    if (Live(m_TextComponent) && IsInteractable()) {
        // Goes through set_text, so listeners hear of the restored text before the end-edit event
        // arrives with it.
        if (m_WasCanceled) set_text(m_OriginalText);
        if (m_Keyboard.Get() != nullptr) {
            m_Keyboard.Get()->set_active(false);
            m_Keyboard = nullptr;
        }
        // Both ends return to 0, which also drops any selection.
        m_CaretPosition = m_CaretSelectPosition = 0;
        // Raised for a cancelled edit as well; m_WasCanceled stays set until the next activation,
        // so a listener can tell the two apart.
        SendOnSubmit();
        MorvaEngine::Input::set_imeCompositionMode(MorvaEngine::IMECompositionMode::Auto);
    }
    // With input no longer allowed OnFillVBO adds nothing, so this rebuild removes the caret and
    // highlight.
    MarkGeometryAsDirty();
}

void InputField::DoStateTransition(SelectionState state, bool instant) {
    // After the first pressed transition the field is shown as highlighted whatever state is asked
    // for, until DeactivateInputField resets the flag.
    if (m_HasDoneFocusTransition)
        state = SelectionState::Highlighted;
    else if (state == SelectionState::Pressed)
        m_HasDoneFocusTransition = true;
    Selectable::DoStateTransition(state, instant);
}

void InputField::LateUpdate() {
    if (m_ShouldActivateNextUpdate) {
        if (!get_isFocused()) {
            ActivateInputFieldInternal();
            m_ShouldActivateNextUpdate = false;
            // The keyboard has just been opened; it is first examined in a later update.
            return;
        }
        m_ShouldActivateNextUpdate = false;
    }
    // The rest copies text from the on-screen keyboard. With a hardware keyboard OnUpdateSelected
    // does that work.
    if (!InputFieldHasOnScreenKeyboard() || !get_isFocused()) return;
    AssignPositioningIfNeeded();
    MorvaEngine::TouchScreenKeyboard* keyboard = m_Keyboard.Get();
    // The user closed the keyboard, or it is gone: take over its cancel state and end the edit.
    if (keyboard == nullptr || !keyboard->get_active()) {
        if (keyboard != nullptr && keyboard->get_wasCanceled()) m_WasCanceled = true;
        OnDeselect(nullptr);
        return;
    }
    System::String* val = keyboard->get_text();
    if (!InputFieldSame(val, m_Text)) {
        std::u16string filtered;
        const std::u16string typed(InputFieldView(val));
        // Rebuilds the text from nothing, validating each character against what has been accepted
        // so far. Under the Integer rule "1a2" becomes "12".
        for (char16_t c : typed) {
            if (c == u'\r' || c == 3) c = u'\n';
            if (m_OnValidateInput != nullptr)
                c = m_OnValidateInput->Invoke(InputFieldMake(filtered), static_cast<int32_t>(filtered.size()), c);
            else if (m_CharacterValidation != CharacterValidation::None)
                c = Validate(InputFieldMake(filtered), static_cast<int32_t>(filtered.size()), c);
            // In a submit-type field a line break ends the edit: the text before it is kept and
            // what follows is dropped.
            if (m_LineType == LineType::MultiLineSubmit && c == u'\n') {
                m_Text = InputFieldMake(filtered);
                keyboard->set_text(m_Text);
                OnDeselect(nullptr);
                return;
            }
            // A 0 from validation removes the character.
            if (c != 0) filtered.push_back(c);
        }
        if (m_CharacterLimit > 0 && static_cast<int32_t>(filtered.size()) > m_CharacterLimit)
            filtered.resize(static_cast<size_t>(m_CharacterLimit));
        m_Text = InputFieldMake(filtered);
        const int32_t len = m_Text->Length();
        set_caretSelectPositionInternal(len);
        set_caretPositionInternal(len);
        // Written back just when filtering changed something, so ordinary typing does not have its
        // keyboard text replaced.
        if (!InputFieldSame(m_Text, val)) keyboard->set_text(m_Text);
        SendOnValueChanged();
        UpdateLabel();
    }
    // Checked after the text was copied, so the last characters typed before "done" are included.
    if (keyboard->get_done()) {
        if (keyboard->get_wasCanceled()) m_WasCanceled = true;
        OnDeselect(nullptr);
    }
}

// ---------------------------------------------------------------- lifecycle

void InputField::OnEnable() {
    Selectable::OnEnable();
    // The text is a serialized field, so it is checked here before its length is read.
    if (m_Text == nullptr) m_Text = InputFieldEmpty();
    m_DrawStart = 0;
    m_DrawEnd = m_Text->Length();
    if (Live(m_TextComponent)) {
        // The delegates are created once and kept, because OnDisable has to unregister the same
        // objects that were registered here.
        if (m_MarkDirtyCallback == nullptr)
            m_MarkDirtyCallback = managed::NewDelegate<Graphic::Action>([this]() { MarkGeometryAsDirty(); });
        if (m_UpdateLabelCallback == nullptr)
            m_UpdateLabelCallback = managed::NewDelegate<Graphic::Action>([this]() { UpdateLabel(); });
        m_TextComponent->RegisterDirtyVerticesCallback(m_MarkDirtyCallback);
        m_TextComponent->RegisterDirtyVerticesCallback(m_UpdateLabelCallback);
    }
    UpdateLabel();
}

void InputField::OnDisable() {
    // With the handle forgotten, the next activation can start a new blink; SetCaretActive starts
    // none while a handle is held.
    m_BlinkCoroutine = nullptr;
    DeactivateInputField();
    if (Live(m_TextComponent)) {
        if (m_MarkDirtyCallback != nullptr) m_TextComponent->UnregisterDirtyVerticesCallback(m_MarkDirtyCallback);
        if (m_UpdateLabelCallback != nullptr) m_TextComponent->UnregisterDirtyVerticesCallback(m_UpdateLabelCallback);
    }
    // Has to follow DeactivateInputField, which marks the geometry dirty and so registers the
    // field for a rebuild again.
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (Live(m_CachedInputRenderer)) {
        // Submits an empty vertex list, so no caret or highlight remains on screen while the field
        // is disabled.
        m_Vbo->Clear();
        m_CachedInputRenderer->SetVertices(m_Vbo);
    }
    Selectable::OnDisable();
}

// ---------------------------------------------------------------- pointer

bool InputField::MayDrag(PointerEventData* eventData) {
    // Shared condition for the press and drag handlers: left button, usable field and no on-screen
    // keyboard object in existence.
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left &&
           Live(m_TextComponent) && m_Keyboard.Get() == nullptr;
}

void InputField::OnBeginDrag(PointerEventData* eventData) {
    if (MayDrag(eventData)) m_UpdateDrag = true;
}

void InputField::OnEndDrag(PointerEventData* eventData) {
    if (MayDrag(eventData)) m_UpdateDrag = false;
}

void InputField::OnDrag(PointerEventData* eventData) {
    if (!MayDrag(eventData)) return;
    MorvaEngine::RectTransform* textRect = m_TextComponent->get_rectTransform();
    Vector2 local{};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->position,
                                                             eventData->get_pressEventCamera(), local);
    // The hit test counts within the drawn slice, so its start is added: slice start 10 and hit 3
    // give position 13. Just the focus end moves; the anchor stays where the press put it.
    set_caretSelectPositionInternal(GetCharacterIndexFromPosition(local) + m_DrawStart);
    MarkGeometryAsDirty();
    m_DragPositionOutOfBounds = !RectTransformUtility::RectangleContainsScreenPoint(textRect, eventData->position,
                                                                                    eventData->get_pressEventCamera());
    // One scrolling coroutine at a time. It clears its handle when it ends, so leaving the
    // rectangle again starts another.
    if (m_DragPositionOutOfBounds && m_DragCoroutine == nullptr)
        m_DragCoroutine = StartCoroutine(MouseDragOutsideRect(eventData));
    eventData->Use();
}

managed::Enumerator InputField::MouseDragOutsideRect(PointerEventData* eventData) {
    // Scrolls for as long as the drag goes on outside the text, even if the pointer rests and
    // OnDrag is not called. OnDrag clears the flag once the pointer is inside again.
    while (m_UpdateDrag && m_DragPositionOutOfBounds) {
        MorvaEngine::RectTransform* textRect = m_TextComponent->get_rectTransform();
        Vector2 local{};
        RectTransformUtility::ScreenPointToLocalPointInRectangle(textRect, eventData->position,
                                                                 eventData->get_pressEventCamera(), local);
        const Rect rect = textRect->get_rect();
        // Multi-line fields scroll by lines and look at y alone; single-line fields scroll by
        // characters and look at x. The true for shift extends the selection instead of moving the
        // caret.
        if (get_multiLine()) {
            if (local.y > rect.get_yMax())
                MoveUp(true, true);
            else if (local.y < rect.get_yMin())
                MoveDown(true, true);
        } else {
            if (local.x < rect.get_xMin())
                MoveLeft(true, false);
            else if (local.x > rect.get_xMax())
                MoveRight(true, false);
        }
        UpdateLabel();
        // The speed constants are used as waiting times in seconds between steps, so a larger
        // value scrolls more slowly.
        co_yield managed::New<MorvaEngine::WaitForSeconds>(get_multiLine() ? kVScrollSpeed : kHScrollSpeed);
    }
    m_DragCoroutine = nullptr;
}

void InputField::OnPointerDown(PointerEventData* eventData) {
    if (!MayDrag(eventData)) return;
    EventSystems::EventSystem* es = EventSystems::EventSystem::get_current();
    if (Live(es)) es->SetSelectedGameObject(get_gameObject(), eventData);
    // Selecting merely requests activation, so this is still false on the press that gives focus.
    // That press does not place the caret; a later one does.
    const bool hadFocus = m_AllowInput;
    Selectable::OnPointerDown(eventData);
    if (InputFieldHasOnScreenKeyboard() && (m_Keyboard.Get() == nullptr || !m_Keyboard.Get()->get_active())) {
        OnSelect(eventData);
        return;
    }
    if (hadFocus) {
        const Vector2 local = ScreenToLocal(eventData->position);
        const int32_t index = GetCharacterIndexFromPosition(local) + m_DrawStart;
        // Both ends are set to the pressed character, which becomes the anchor of a drag that
        // follows.
        set_caretPositionInternal(index);
        set_caretSelectPositionInternal(index);
    }
    UpdateLabel();
    eventData->Use();
}

Vector2 InputField::ScreenToLocal(Vector2 screen) {
    MorvaEngine::Canvas* canvas = m_TextComponent->get_canvas();
    if (!Live(canvas)) return screen;
    MorvaEngine::Transform* t = m_TextComponent->get_transform();
    // On an overlay canvas screen coordinates serve directly as world coordinates, so no ray is
    // needed.
    if (canvas->get_renderMode() == MorvaEngine::RenderMode::ScreenSpaceOverlay) {
        const Vector3 p = t->InverseTransformPoint(Vector3{screen.x, screen.y, 0});
        return Vector2{p.x, p.y};
    }
    MorvaEngine::Camera* cam = canvas->get_worldCamera();
    if (!Live(cam)) return Vector2{0, 0};
    const MorvaEngine::Ray ray = cam->ScreenPointToRay(Vector3{screen.x, screen.y, 0});
    // For canvases seen by a camera, the point is found where the camera ray meets the plane of
    // the text.
    const MorvaEngine::Plane plane = MorvaEngine::Plane::FromNormalAndPoint(t->get_forward(), t->get_position());
    float distance = 0;
    plane.Raycast(ray, distance);
    const Vector3 p = t->InverseTransformPoint(ray.GetPoint(distance));
    return Vector2{p.x, p.y};
}

int32_t InputField::GetCharacterIndexFromPosition(Vector2 pos) {
    // Uses the layout of the drawn slice, so the result counts from m_DrawStart and callers have
    // to add it.
    MorvaEngine::TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen->get_lineCount() == 0) return 0;
    const int32_t line = GetUnclampedCharacterLineFromPosition(pos, gen);
    // Above the text gives the first character, below it the position after the last visible one.
    if (line < 0) return 0;
    if (line >= gen->get_lineCount()) return gen->get_characterCountVisible();
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    managed::List<UICharInfo>* chars = gen->get_characters();
    managed::List<UILineInfo>* lines = gen->get_lines();
    const int32_t end = GetLineEndPosition(gen, line);
    for (int32_t i = (*lines)[line].startCharIdx; i < end; ++i) {
        if (i >= gen->get_characterCountVisible()) break;
        const UICharInfo& info = (*chars)[i];
        // The generator works in pixels; dividing by pixels per unit gives the local units of the
        // pointer position.
        const Vector2 p{info.cursorPos.x / ppu, info.cursorPos.y / ppu};
        const float w = info.charWidth / ppu;
        // True while the pointer is nearer the character's left edge. For a character at 10 with
        // width 8, x = 13 gives 3 < 5 and selects it; x = 15 gives 5 < 3, so the search goes on.
        if (pos.x - p.x < p.x + w - pos.x) return i;
    }
    return end;
}

int32_t InputField::GetUnclampedCharacterLineFromPosition(Vector2 pos, MorvaEngine::TextGenerator* gen) {
    if (!get_multiLine()) return 0;
    float y = m_TextComponent->get_rectTransform()->get_rect().get_yMax();
    // Returns -1 above the first line and the line count below the last one, so the caller can
    // tell the two sides apart.
    if (pos.y > y) return -1;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    managed::List<UILineInfo>* lines = gen->get_lines();
    for (int32_t i = 0; i < gen->get_lineCount(); ++i) {
        const float h = static_cast<float>((*lines)[i].height) / ppu;
        if (pos.y <= y && pos.y > y - h) return i;
        y -= h;
    }
    return gen->get_lineCount();
}

int32_t InputField::GetLineStartPosition(MorvaEngine::TextGenerator* gen, int32_t line) {
    // Clamps the line number, so a line beyond either end gives the nearest one; the generator
    // needs at least one line.
    line = std::clamp(line, 0, gen->get_lineCount() - 1);
    return (*gen->get_lines())[line].startCharIdx;
}

int32_t InputField::GetLineEndPosition(MorvaEngine::TextGenerator* gen, int32_t line) {
    line = std::max(line, 0);
    if (line + 1 < gen->get_lineCount()) return (*gen->get_lines())[line + 1].startCharIdx;
    return gen->get_characterCountVisible();
}

// ---------------------------------------------------------------- label

void InputField::UpdateLabel() {
    // m_PreventFontCallback is set around Populate below; a dirty callback fired in that time
    // comes back here and has to stop, or it would start a second layout inside the first.
    if (!Live(m_TextComponent) || m_TextComponent->get_font() == nullptr || m_PreventFontCallback) return;
    std::u16string full(InputFieldView(get_text()));
    System::String* comp = MorvaEngine::Input::get_compositionString();
    if (comp != nullptr && comp->Length() > 0) {
        // The composition is inserted for display alone; m_Text does not change until the
        // characters are committed.
        const size_t at =
            static_cast<size_t>(std::clamp<int32_t>(m_CaretPosition, 0, static_cast<int32_t>(full.size())));
        full.insert(at, comp->View());
    }
    // One mask character for each real one, so caret and slice indices are the same for the masked
    // and the real text.
    std::u16string shown = m_InputType == InputType::Password ? std::u16string(full.size(), m_AsteriskChar) : full;
    // Tested with the composition included, so the placeholder disappears as soon as composing
    // starts.
    const bool empty = full.empty();
    if (Live(m_Placeholder)) m_Placeholder->set_enabled(empty);
    // Outside an edit the slice is reset to begin at the first character.
    if (!m_AllowInput) {
        m_DrawStart = 0;
        m_DrawEnd = m_Text->Length();
    }
    if (!empty) {
        const Vector2 extents = m_TextComponent->get_rectTransform()->get_rect().get_size();
        MorvaEngine::TextGenerationSettings settings = m_TextComponent->GetGenerationSettings(extents);
        // Lets the layout run past the rectangle, so characters beyond the visible part have
        // positions and widths to choose the slice from.
        settings.generateOutOfBounds = true;
        m_PreventFontCallback = true;
        get_cachedInputTextGenerator()->Populate(InputFieldMake(shown), settings);
        m_PreventFontCallback = false;
        // Uses the focus end, so extending a selection scrolls the text with it.
        SetDrawRangeToContainCaretPosition(get_cachedInputTextGenerator(), get_caretSelectPositionInternal(),
                                           m_DrawStart, m_DrawEnd);
        // Brings the range into the text before cutting: range 2 to 6 of "abcdefgh" shows "cdef".
        const size_t from =
            static_cast<size_t>(std::clamp<int32_t>(m_DrawStart, 0, static_cast<int32_t>(shown.size())));
        const size_t to = static_cast<size_t>(
            std::clamp<int32_t>(m_DrawEnd, static_cast<int32_t>(from), static_cast<int32_t>(shown.size())));
        shown = shown.substr(from, to - from);
        SetCaretVisible();
    }
    m_TextComponent->set_text(InputFieldMake(shown));
    MarkGeometryAsDirty();
}

void InputField::SetDrawRangeToContainCaretPosition(MorvaEngine::TextGenerator* gen, int32_t caretPos,
                                                    int32_t& drawStart, int32_t& drawEnd) {
    // Chooses the slice to draw, moving the previous one just as far as needed to keep the caret
    // inside. Single-line fields go by character widths, multi-line fields by whole lines.
    const Vector2 extents = gen->get_rectExtents().get_size();
    managed::List<UICharInfo>* chars = gen->get_characters();
    managed::List<UILineInfo>* lines = gen->get_lines();
    const int32_t visible = gen->get_characterCountVisible();
    if (!get_multiLine()) {
        float width = extents.x;
        if (caretPos < drawEnd) {
            // A caret left of the slice becomes its new start. Then the slice grows to the right:
            // with width 50, characters 10 wide and start 2, five fit and the end is 7.
            if (caretPos < drawStart) drawStart = caretPos;
            drawEnd = visible;
            for (int32_t i = std::max(drawStart, 0); i < visible; ++i) {
                width -= (*chars)[i].charWidth;
                if (width < 0) {
                    drawEnd = i;
                    break;
                }
            }
        } else {
            // A caret at or past the end becomes the new end, and the slice is filled backwards:
            // for caret 12, width 50 and characters 10 wide, the start becomes 7.
            drawEnd = std::min(caretPos, visible);
            drawStart = 0;
            for (int32_t i = drawEnd - 1; i >= 0; --i) {
                width -= (*chars)[i].charWidth;
                if (width < 0) {
                    drawStart = i + 1;
                    break;
                }
            }
        }
        return;
    }
    const int32_t lineCount = gen->get_lineCount();
    // Without lines there is nothing to index, so the old range is kept.
    if (lineCount == 0) return;
    int32_t height = static_cast<int32_t>(extents.y);
    const int32_t caretLine = DetermineCharacterLine(caretPos, gen);
    if (drawEnd <= caretPos) {
        drawEnd = GetLineEndPosition(gen, caretLine);
        for (int32_t i = caretLine; i >= 0 && i < lineCount; --i) {
            height -= (*lines)[i].height;
            if (height < 0) break;
            drawStart = GetLineStartPosition(gen, i);
        }
        return;
    }
    // The caret is above the slice, so its line becomes the first one drawn.
    if (caretPos < drawStart) drawStart = GetLineStartPosition(gen, caretLine);
    int32_t startLine = DetermineCharacterLine(drawStart, gen);
    int32_t endLine = startLine;
    drawEnd = GetLineEndPosition(gen, endLine);
    height -= (*lines)[endLine].height;
    // Fills the remaining height with lines below, then, when the text ends, with lines above.
    // After text is removed near the end this keeps the box full.
    for (;;) {
        if (endLine < lineCount - 1) {
            ++endLine;
            if (height < (*lines)[endLine].height) break;
            drawEnd = GetLineEndPosition(gen, endLine);
            height -= (*lines)[endLine].height;
        } else if (startLine > 0) {
            --startLine;
            if (height < (*lines)[startLine].height) break;
            drawStart = GetLineStartPosition(gen, startLine);
            height -= (*lines)[startLine].height;
        } else {
            break;
        }
    }
}

// ---------------------------------------------------------------- caret and highlight

void InputField::MarkGeometryAsDirty() { CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this); }

void InputField::Rebuild(CanvasUpdate update) {
    // The registry may call this for several stages of an update; the caret mesh is built in the
    // last one before drawing.
    if (update == CanvasUpdate::LatePreRender) UpdateGeometry();
}

void InputField::SetCaretVisible() {
    if (!m_AllowInput) return;
    m_CaretVisible = true;
    // Restarts the blink phase, so the caret is lit right after typing or moving instead of
    // vanishing by chance.
    m_BlinkStartTime = MorvaEngine::Time::get_unscaledTime();
    SetCaretActive();
}

void InputField::SetCaretActive() {
    if (!m_AllowInput) return;
    if (m_CaretBlinkRate > 0.0f) {
        // A running blink is left alone, so there is at most one coroutine per field. A rate of 0
        // or less means a steady caret.
        if (m_BlinkCoroutine == nullptr) m_BlinkCoroutine = StartCoroutine(CaretBlink());
    } else {
        m_CaretVisible = true;
    }
}

managed::Enumerator InputField::CaretBlink() {
    m_CaretVisible = true;
    // Waiting a frame first means the body cannot reach its end, where the handle is cleared, in
    // the step that starts it.
    co_yield nullptr;
    while (get_isFocused() && m_CaretBlinkRate > 0.0f) {
        // Rate 2 gives a period of 0.5 seconds, with the caret lit for the first 0.25 of each.
        // Rate and start time are read anew each frame, so changes take effect at once.
        const float period = 1.0f / m_CaretBlinkRate;
        const bool visible = std::fmod(MorvaEngine::Time::get_unscaledTime() - m_BlinkStartTime, period) < period / 2;
        // The mesh is rebuilt on a change of visibility, not every frame.
        if (m_CaretVisible != visible) {
            m_CaretVisible = visible;
            UpdateGeometry();
        }
        co_yield nullptr;
    }
    m_BlinkCoroutine = nullptr;
}

void InputField::UpdateGeometry() {
    // When the platform's own input box is shown, no caret or highlight is drawn here.
    if (!get_shouldHideMobileInput()) return;
    if (!Live(m_CachedInputRenderer) && Live(m_TextComponent)) {
        auto* go = managed::New<MorvaEngine::GameObject>(
            System::String::New(get_gameObject()->get_name()->ToUTF8() + " Input Caret"));
        go->set_hideFlags(MorvaEngine::HideFlags::DontSave);
        // The caret object is a sibling of the text, placed first so that it is drawn before it
        // and a highlight lies behind the letters.
        go->get_transform()->SetParent(m_TextComponent->get_transform()->get_parent());
        go->get_transform()->SetAsFirstSibling();
        go->set_layer(get_gameObject()->get_layer());
        caretRectTrans = go->AddComponent<MorvaEngine::RectTransform>();
        m_CachedInputRenderer = go->AddComponent<MorvaEngine::CanvasRenderer>();
        m_CachedInputRenderer->SetMaterial(Graphic::get_defaultGraphicMaterial(), nullptr);
        // Keeps a layout group on the shared parent from arranging the caret object as one of its
        // elements.
        go->AddComponent<LayoutElement>()->set_ignoreLayout(true);
        AssignPositioningIfNeeded();
    }
    if (!Live(m_CachedInputRenderer)) return;
    OnFillVBO(m_Vbo);
    m_CachedInputRenderer->SetVertices(m_Vbo);
    // The buffer is reused, and OnFillVBO appends to it, so it has to be empty again before the
    // next fill.
    m_Vbo->Clear();
}

void InputField::AssignPositioningIfNeeded() {
    // The caret mesh is built in the local space of the text, so its transform has to match the
    // text's in every property compared below. They are written just when one differs.
    if (!Live(m_TextComponent) || !Live(caretRectTrans)) return;
    MorvaEngine::RectTransform* text = m_TextComponent->get_rectTransform();
    MorvaEngine::RectTransform* caret = caretRectTrans;
    if (caret->get_localPosition() != text->get_localPosition() ||
        caret->get_localRotation() != text->get_localRotation() || caret->get_localScale() != text->get_localScale() ||
        caret->get_anchorMin() != text->get_anchorMin() || caret->get_anchorMax() != text->get_anchorMax() ||
        caret->get_anchoredPosition() != text->get_anchoredPosition() ||
        caret->get_sizeDelta() != text->get_sizeDelta() || caret->get_pivot() != text->get_pivot()) {
        caret->set_localPosition(text->get_localPosition());
        caret->set_localRotation(text->get_localRotation());
        caret->set_localScale(text->get_localScale());
        caret->set_anchorMin(text->get_anchorMin());
        caret->set_anchorMax(text->get_anchorMax());
        caret->set_anchoredPosition(text->get_anchoredPosition());
        caret->set_sizeDelta(text->get_sizeDelta());
        caret->set_pivot(text->get_pivot());
    }
}

void InputField::OnFillVBO(managed::List<UIVertex>* vbo) {
    // Adding nothing is how the caret disappears after an edit: the caller submits the empty
    // buffer.
    if (!m_AllowInput) return;
    const Rect rect = m_TextComponent->get_rectTransform()->get_rect();
    const Vector2 extents = rect.get_size();
    const Vector2 pivot = Text::GetTextAnchorPivot(m_TextComponent->get_alignment());
    const Vector2 reference{rect.get_xMin() + (rect.get_xMax() - rect.get_xMin()) * pivot.x,
                            rect.get_yMin() + (rect.get_yMax() - rect.get_yMin()) * pivot.y};
    // Finds how far pixel snapping moves the text at its alignment point, so that caret and
    // highlight can be shifted by the same amount.
    const Vector2 adjusted = m_TextComponent->PixelAdjustPoint(reference);
    Vector2 rounding{adjusted.x - reference.x + extents.x * pivot.x, adjusted.y - reference.y + extents.y * pivot.y};
    // Leaves the distance to the nearest whole number: 3.3 becomes 0.3 and 3.7 becomes -0.3.
    rounding.x -= std::floor(0.5f + rounding.x);
    rounding.y -= std::floor(0.5f + rounding.y);
    if (!get_hasSelection())
        GenerateCursor(vbo, rounding);
    else
        GenerateHightlight(vbo, rounding);
}

void InputField::CreateCursorVerts() {
    // The four vertices are kept between rebuilds; colour and texture coordinates are set here
    // once, and GenerateCursor rewrites the positions.
    m_CursorVerts = managed::Array<UIVertex>::New(4);
    const Color32 color = Color32::FromColor(m_TextComponent->get_color());
    for (int32_t i = 0; i < 4; ++i) {
        UIVertex v = UIVertex::get_simpleVert();
        v.color = color;
        v.uv0 = Vector2{0, 0};
        m_CursorVerts->Get()[i] = v;
    }
}

void InputField::GenerateCursor(managed::List<UIVertex>* vbo, Vector2 roundingOffset) {
    if (!m_CaretVisible) return;
    if (m_CursorVerts == nullptr) CreateCursorVerts();
    MorvaEngine::TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr) return;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    const float width = 1.0f;
    float height = static_cast<float>(m_TextComponent->get_fontSize());
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(gen->get_fontSizeUsedForBestFit()) / ppu;
    // The text component lays out just the slice, so the caret index is made relative to its start
    // and held at 0 or above.
    const int32_t adjusted = std::max(0, get_caretPositionInternal() - m_DrawStart);
    Vector2 start{0, 0};
    managed::List<UICharInfo>* chars = gen->get_characters();
    // An index outside the character list leaves the start at (0, 0) instead of reading past the
    // end.
    if ((adjusted <= gen->get_characterCountVisible() || adjusted == 0) && adjusted < chars->Count())
        start = (*chars)[adjusted].cursorPos;
    start.x /= ppu;
    // Both coordinates in local units, so drawing agrees with the hit test at every scale.
    start.y /= ppu;
    const float xMax = m_TextComponent->get_rectTransform()->get_rect().get_xMax();
    // Keeps the caret from being drawn beyond the right edge of the text.
    if (start.x > xMax) start.x = xMax;
    UIVertex* verts = m_CursorVerts->Get();
    // The cursor position is the top of the character, so the quad extends downwards by the text
    // height and is one unit wide.
    verts[0].position = Vector3{start.x, start.y - height, 0};
    verts[1].position = Vector3{start.x + width, start.y - height, 0};
    verts[2].position = Vector3{start.x + width, start.y, 0};
    verts[3].position = Vector3{start.x, start.y, 0};
    const bool offset = roundingOffset != Vector2{0, 0};
    for (int32_t i = 0; i < 4; ++i) {
        // A copy is shifted, so the cached vertices keep their unshifted positions.
        UIVertex v = verts[i];
        if (offset) {
            v.position.x += roundingOffset.x;
            v.position.y += roundingOffset.y;
        }
        vbo->Add(v);
    }
    MorvaEngine::Input::set_compositionCursorPos(
        Vector2{start.x, static_cast<float>(MorvaEngine::Screen::get_height()) - start.y});
}

void InputField::GenerateHightlight(managed::List<UIVertex>* vbo, Vector2 roundingOffset) {
    const int32_t a = std::max(0, get_caretPositionInternal() - m_DrawStart);
    const int32_t b = std::max(0, get_caretSelectPositionInternal() - m_DrawStart);
    int32_t startChar = std::min(a, b);
    // Inclusive index of the last selected character; the caret stands one behind it.
    const int32_t endChar = std::max(a, b) - 1;
    MorvaEngine::TextGenerator* gen = m_TextComponent->get_cachedTextGenerator();
    if (gen == nullptr || gen->get_lineCount() == 0) return;
    const float ppu = m_TextComponent->get_pixelsPerUnit();
    int32_t line = DetermineCharacterLine(startChar, gen);
    float height = static_cast<float>(m_TextComponent->get_fontSize());
    if (m_TextComponent->get_resizeTextForBestFit())
        height = static_cast<float>(gen->get_fontSizeUsedForBestFit()) / ppu;
    MorvaEngine::TextGenerator* input = get_cachedInputTextGenerator();
    if (input->get_lineCount() > 0) height = static_cast<float>((*input->get_lines())[0].height);
    if (m_TextComponent->get_resizeTextForBestFit()) height = static_cast<float>(input->get_fontSizeUsedForBestFit());
    int32_t nextLineStart = GetLineEndPosition(gen, line);
    UIVertex vert = UIVertex::get_simpleVert();
    vert.uv0 = Vector2{0, 0};
    vert.color = Color32::FromColor(m_SelectionColor);
    managed::List<UICharInfo>* chars = gen->get_characters();
    const float xMin = m_TextComponent->get_rectTransform()->get_rect().get_xMin();
    const float xMax = m_TextComponent->get_rectTransform()->get_rect().get_xMax();
    const int32_t visible = std::min(gen->get_characterCountVisible(), chars->Count());
    for (int32_t currentChar = startChar; currentChar <= endChar && currentChar < visible; ++currentChar) {
        // One quad per line: it is emitted at the last character of a line or of the selection.
        // With line starts 0 and 6 and a selection from 3 to 8, the quads cover 3 to 5 and 6 to 7.
        if (currentChar + 1 != nextLineStart && currentChar != endChar) continue;
        const UICharInfo& first = (*chars)[startChar];
        const UICharInfo& last = (*chars)[currentChar];
        // The top edge in local units like the horizontal ones (see GenerateCursor).
        const Vector2 s{first.cursorPos.x / ppu, first.cursorPos.y / ppu};
        Vector2 e{(last.cursorPos.x + last.charWidth) / ppu, s.y - height / ppu};
        // A last character placed outside the rectangle, which a line break can be, extends the
        // highlight to the right edge.
        if (e.x > xMax || e.x < xMin) e.x = xMax;
        const Vector2 corners[4] = {{s.x, e.y}, {e.x, e.y}, {e.x, s.y}, {s.x, s.y}};
        for (const Vector2& c : corners) {
            vert.position = Vector3{c.x + roundingOffset.x, c.y + roundingOffset.y, 0};
            vbo->Add(vert);
        }
        // The next quad begins with the character after this one, on the following line.
        startChar = currentChar + 1;
        ++line;
        nextLineStart = GetLineEndPosition(gen, line);
    }
}

// ---------------------------------------------------------------- registration

MORVA_BIND(InputFieldSubmitEvent) {}
// The event and delegate types are bound without members of their own.
MORVA_BIND(InputFieldOnChangeEvent) {}
MORVA_BIND(InputFieldOnValidateInput) {}

MORVA_BIND(InputField) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Input Field", 31);
    // Each handler interface is declared here for the managed side, and its methods are bound as
    // virtual further down.
    b.Interface<EventSystems::IUpdateSelectedHandler>();
    b.Interface<EventSystems::IBeginDragHandler>();
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IEndDragHandler>();
    b.Interface<EventSystems::IPointerClickHandler>();
    b.Interface<EventSystems::ISubmitHandler>();
    b.Interface<ICanvasElement>();
    // Fields carrying SerializeField are saved with the component. Those from m_CaretPosition
    // onwards lack it and hold runtime state.
    MORVA_FIELD(m_TextComponent, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_Placeholder, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_ContentType, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_InputType, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_AsteriskChar, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_KeyboardType, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_LineType, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_HideMobileInput, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CharacterValidation, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CharacterLimit, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_EndEdit, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_OnValueChange, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_OnValidateInput, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_SelectionColor, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Text, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_CaretBlinkRate, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_CaretPosition, FieldAttr::Family);
    MORVA_FIELD(m_CaretSelectPosition, FieldAttr::Family);
    MORVA_FIELD(caretRectTrans, FieldAttr::Private);
    MORVA_FIELD(m_CursorVerts, FieldAttr::Family);
    MORVA_FIELD(m_InputTextCache, FieldAttr::Private);
    MORVA_FIELD(m_CachedInputRenderer, FieldAttr::Private);
    MORVA_FIELD(m_PreventFontCallback, FieldAttr::Private);
    MORVA_FIELD(m_Vbo, FieldAttr::Private);
    MORVA_FIELD(m_AllowInput, FieldAttr::Private);
    MORVA_FIELD(m_ShouldActivateNextUpdate, FieldAttr::Private);
    MORVA_FIELD(m_UpdateDrag, FieldAttr::Private);
    MORVA_FIELD(m_DragPositionOutOfBounds, FieldAttr::Private);
    MORVA_FIELD(m_CaretVisible, FieldAttr::Family);
    MORVA_FIELD(m_BlinkCoroutine, FieldAttr::Private);
    MORVA_FIELD(m_BlinkStartTime, FieldAttr::Private);
    MORVA_FIELD(m_DrawStart, FieldAttr::Family);
    MORVA_FIELD(m_DrawEnd, FieldAttr::Family);
    MORVA_FIELD(m_DragCoroutine, FieldAttr::Private);
    MORVA_FIELD(m_OriginalText, FieldAttr::Private);
    MORVA_FIELD(m_WasCanceled, FieldAttr::Private);
    MORVA_FIELD(m_HasDoneFocusTransition, FieldAttr::Private);
    MORVA_FIELD(m_ProcessingEvent, FieldAttr::Private);
    MORVA_FIELD(m_MarkDirtyCallback, FieldAttr::Private);
    MORVA_FIELD(m_UpdateLabelCallback, FieldAttr::Private);
    MORVA_PROPERTY(text);
    MORVA_PROPERTY(caretBlinkRate);
    MORVA_PROPERTY(textComponent);
    MORVA_PROPERTY(placeholder);
    MORVA_PROPERTY(onEndEdit);
    MORVA_PROPERTY(onValueChange);
    MORVA_PROPERTY(onValidateInput);
    MORVA_PROPERTY(selectionColor);
    MORVA_PROPERTY(characterLimit);
    MORVA_PROPERTY(asteriskChar);
    MORVA_PROPERTY(contentType);
    MORVA_PROPERTY(lineType);
    MORVA_PROPERTY(inputType);
    MORVA_PROPERTY(keyboardType);
    MORVA_PROPERTY(characterValidation);
    // Getters without setters: these values follow from the line type and the course of the edit.
    MORVA_GETTER(multiLine);
    MORVA_GETTER(isFocused);
    MORVA_GETTER(wasCanceled);
    MORVA_PROPERTY(shouldHideMobileInput);
    MORVA_PROPERTY(caretPosition);
    MORVA_PROPERTY(selectionAnchorPosition);
    MORVA_PROPERTY(selectionFocusPosition);
    MORVA_METHOD(ActivateInputField);
    MORVA_METHOD(DeactivateInputField);
    MORVA_METHOD(MoveTextStart);
    MORVA_METHOD(MoveTextEnd);
    MORVA_METHOD(ProcessEvent);
    MORVA_METHOD(ScreenToLocal);
    MORVA_METHOD(LateUpdate, kVirtual);
    MORVA_METHOD(OnBeginDrag, kVirtual);
    MORVA_METHOD(OnDrag, kVirtual);
    MORVA_METHOD(OnEndDrag, kVirtual);
    MORVA_METHOD(OnUpdateSelected, kVirtual);
    MORVA_METHOD(OnPointerClick, kVirtual);
    MORVA_METHOD(OnSubmit, kVirtual);
    MORVA_METHOD(OnPointerDown, kVirtual);
    MORVA_METHOD(OnSelect, kVirtual);
    MORVA_METHOD(OnDeselect, kVirtual);
    MORVA_METHOD(Rebuild, kVirtual);
    MORVA_METHOD(IsDestroyed);
}

}  // namespace MorvaEngine::UI
