/*
 * Holds the text, cursor and selection of a text field and changes them together. The selection
 * lies between pos and selectPos in either order, and equal values mean there is none. Text and
 * SetText are the way to the string inside content, and edits build a new string and store it
 * there. Paste goes through ReplaceSelection, which relies on DeleteSelection to bring the
 * positions into range, and then moves the scroll offset so that the cursor stays in view.
 */
#include "scripting-api/gui/TextEditor.h"

#include <algorithm>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/gui/GUIUtility.h"

namespace MorvaEngine {

namespace {
[[noreturn]] void ThrowTextEditorNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
}  // namespace

void TextEditor::Ctor() {
    content = managed::New<GUIContent>();
    style = GUIStyle::get_none();
    scrollOffset = Vector2{0, 0};
    m_iAltCursorPos = -1;
}

// Throws if either the content or its string is null, so callers can use the result without a
// check. SetText checks the content alone: a null string can be stored, and the next call here
// throws.
System::String* TextEditor::Text() {
    if (content == nullptr || content->m_Text == nullptr) ThrowTextEditorNullReference();
    return content->m_Text;
}
void TextEditor::SetText(System::String* text) {
    if (content == nullptr) ThrowTextEditorNullReference();
    content->m_Text = text;
}

void TextEditor::ClearCursorPos() {
    hasHorizontalCursorPos = false;
    m_iAltCursorPos = -1;
}

// A multiline field starts with the cursor at 0 and nothing selected. A single-line field selects
// its whole text, so typing replaces it.
void TextEditor::OnFocus() {
    if (multiline)
        pos = selectPos = 0;
    else
        SelectAll();
    m_HasFocus = true;
}

void TextEditor::OnLostFocus() {
    m_HasFocus = false;
    scrollOffset = Vector2{0, 0};
}

void TextEditor::SelectAll() {
    pos = 0;
    selectPos = Text()->Length();
    ClearCursorPos();
}

// Returns whether text was removed. The clamped positions are kept even when the result is false,
// and ReplaceSelection depends on that.
bool TextEditor::DeleteSelection() {
    System::String* text = Text();
    const int32_t n = text->Length();
    // Positions outside 0..length are clamped before the text is cut.
    pos = std::clamp(pos, 0, n);
    selectPos = std::clamp(selectPos, 0, n);
    if (pos == selectPos) return false;
    // The cursor may be on either side of the selection. For "abcdef" with pos 4 and selectPos 1,
    // "a" and "ef" are joined and both positions become 1.
    const int32_t from = std::min(pos, selectPos), to = std::max(pos, selectPos);
    SetText(managed::StringOps::Concat(
        {managed::StringOps::Substring(text, 0, from), managed::StringOps::Substring(text, to)}));
    pos = selectPos = from;
    ClearCursorPos();
    return true;
}

void TextEditor::ReplaceSelection(System::String* replace) {
    DeleteSelection();
    // With nothing selected, pos has still been clamped by the call above, so it is a valid place
    // to insert. Putting "xy" into "ab" at 1 gives "axyb" and moves the cursor to 3.
    SetText(managed::StringOps::Insert(Text(), pos, replace));
    pos = selectPos = pos + replace->Length();
    ClearCursorPos();
    UpdateScrollOffset();
    // Set after the update above, so the next UpdateScrollOffsetIfNeeded measures once more.
    m_TextHeightPotentiallyChanged = true;
}

void TextEditor::UpdateScrollOffset() {
    if (style == nullptr) ThrowTextEditorNullReference();
    // The rectangle starts at 0, 0, which gives a cursor position independent of where the field
    // is on screen. It can then be compared with scrollOffset.
    graphicalCursorPos = style->GetCursorPixelPosition(Rect{0, 0, position.m_Width, position.m_Height}, content, pos);
    RectOffset* padding = style->get_padding();
    const Rect r = padding->Remove(position);
    const Vector2 contentSize{style->CalcSize(content).x, style->CalcHeight(content, position.m_Width)};
    if (contentSize.x < position.m_Width) {
        scrollOffset.x = 0;
    } else {
        // Scrolls just far enough to show the cursor: with a view 100 wide and an offset of 0, a
        // cursor at 130 gives an offset of 30.
        if (graphicalCursorPos.x + 1 > scrollOffset.x + r.m_Width) scrollOffset.x = graphicalCursorPos.x - r.m_Width;
        if (graphicalCursorPos.x < scrollOffset.x + float(padding->get_left()))
            scrollOffset.x = graphicalCursorPos.x - float(padding->get_left());
    }
    if (contentSize.y < r.m_Height) {
        scrollOffset.y = 0;
        return;
    }
    const float lineHeight = style->get_lineHeight();
    const float top = float(padding->get_top());
    // The whole line must fit, not just its top. With a view height of 60, top padding 5 and line
    // height 15, a cursor at 80 needs 95 where 65 is visible, so the offset becomes 30.
    if (graphicalCursorPos.y + lineHeight > scrollOffset.y + r.m_Height + top)
        scrollOffset.y = graphicalCursorPos.y - r.m_Height - top + lineHeight;
    if (graphicalCursorPos.y < scrollOffset.y + top) scrollOffset.y = graphicalCursorPos.y - top;
    // After text is removed the old offset can show empty space below the end, so it is pulled
    // back. Content of 62 in a view of 60 with padding 5 and 5 gives -8, which the last line turns
    // into 0.
    if (scrollOffset.y > 0 && contentSize.y - scrollOffset.y < r.m_Height)
        scrollOffset.y = contentSize.y - r.m_Height - top - float(padding->get_bottom());
    if (scrollOffset.y < 0) scrollOffset.y = 0;
}

void TextEditor::UpdateScrollOffsetIfNeeded() {
    if (!m_TextHeightPotentiallyChanged) return;
    UpdateScrollOffset();
    m_TextHeightPotentiallyChanged = false;
}

// Keeps the string pointer without copying the text. Later edits store a different string in
// content, so the backup still holds the old text.
void TextEditor::SaveBackup() {
    oldText = Text();
    oldPos = pos;
    oldSelectPos = selectPos;
}

void TextEditor::Copy() {
    if (selectPos == pos || isPasswordField) return;
    System::String* text = Text();
    const int32_t n = text->Length();
    // Clamps local copies, so copying leaves the cursor and selection as they were, unlike
    // DeleteSelection.
    const int32_t from = std::clamp(std::min(pos, selectPos), 0, n);
    const int32_t to = std::clamp(std::max(pos, selectPos), 0, n);
    GUIUtility::set_systemCopyBuffer(managed::StringOps::Substring(text, from, to - from));
}

bool TextEditor::Paste() {
    System::String* buffer = GUIUtility::get_systemCopyBuffer();
    // An empty buffer returns before the selection is touched, so a paste with nothing to insert
    // deletes nothing.
    if (buffer == nullptr || buffer->Length() == 0) return false;
    ReplaceSelection(buffer);
    return true;
}

// Focus is brought in line with the keyboard control first, because gaining it sets both
// positions. The clamping then covers those new values as well as positions left over from a
// longer text.
void TextEditor::ClampPos() {
    const int32_t keyboard = GUIUtility::get_keyboardControl();
    if (m_HasFocus && controlID != keyboard)
        OnLostFocus();
    else if (!m_HasFocus && controlID == keyboard)
        OnFocus();
    const int32_t n = Text()->Length();
    pos = std::clamp(pos, 0, n);
    selectPos = std::clamp(selectPos, 0, n);
    // Just the upper bound is applied, so the -1 written by ClearCursorPos survives.
    if (m_iAltCursorPos > n) m_iAltCursorPos = n;
}

MORVA_BIND(TextEditor) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public);
    MORVA_FIELD(keyboardOnScreen);
    MORVA_FIELD(pos);
    MORVA_FIELD(selectPos);
    MORVA_FIELD(controlID);
    MORVA_FIELD(content);
    MORVA_FIELD(style);
    MORVA_FIELD(position);
    MORVA_FIELD(multiline);
    MORVA_FIELD(hasHorizontalCursorPos);
    MORVA_FIELD(isPasswordField);
    MORVA_FIELD(m_HasFocus, FieldAttr::Assembly);
    MORVA_FIELD(scrollOffset);
    MORVA_FIELD(m_TextHeightPotentiallyChanged, FieldAttr::Private);
    MORVA_FIELD(graphicalCursorPos);
    MORVA_FIELD(graphicalSelectCursorPos);
    MORVA_FIELD(m_MouseDragSelectsWholeWords, FieldAttr::Private);
    MORVA_FIELD(m_DblClickInitPos, FieldAttr::Private);
    MORVA_FIELD(m_DblClickSnap, FieldAttr::Private);
    MORVA_FIELD(m_bJustSelected, FieldAttr::Private);
    MORVA_FIELD(m_iAltCursorPos, FieldAttr::Private);
    MORVA_FIELD(oldText, FieldAttr::Private);
    MORVA_FIELD(oldPos, FieldAttr::Private);
    MORVA_FIELD(oldSelectPos, FieldAttr::Private);
    MORVA_CTOR();
    MORVA_METHOD(ClearCursorPos);
    MORVA_METHOD(OnFocus);
    MORVA_METHOD(OnLostFocus);
    MORVA_METHOD(SelectAll);
    MORVA_METHOD(DeleteSelection);
    MORVA_METHOD(ReplaceSelection);
    MORVA_METHOD(UpdateScrollOffset);
    MORVA_METHOD(UpdateScrollOffsetIfNeeded);
    MORVA_METHOD(SaveBackup);
    MORVA_METHOD(Copy);
    MORVA_METHOD(Paste);
    MORVA_METHOD(ClampPos, MethodAttr::Public);
}

void RegisterTextEditorClasses() {
    managed::Image* engine = managed::GetEngineImage();
    managed::ClassList<DblClickSnapping, TextEditor>::Register(engine);
}

}  // namespace MorvaEngine
