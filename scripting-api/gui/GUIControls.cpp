// The managed controls of GUI: labels, boxes, buttons, the repeat button, the touch-screen text field,
// toggles, the toolbar (a button grid), sliders and scrollbars; then groups, scroll views and windows.

#include <algorithm>
#include <cmath>

#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUILayout.h"
#include "scripting-api/gui/GUISkin.h"
#include "scripting-api/gui/GUIUtility.h"
#include "scripting-api/gui/SliderHandler.h"
#include "scripting-api/gui/TextEditor.h"
#include "scripting-api/input/TouchScreenKeyboard.h"
#include "scripting-api/logging/Debug.h"

namespace MorvaEngine {

namespace {
[[noreturn]] void ThrowControlNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
// Hands the pointer back so that the check can sit inside an expression. A null raises the managed
// NullReferenceException at that point, before the pointer is dereferenced.
template <class T>
T* ControlNotNull(T* value) {
    if (value == nullptr) ThrowControlNullReference();
    return value;
}
Event* CurrentControlEvent() { return ControlNotNull(Event::get_current()); }
EventType ControlEventType() { return CurrentControlEvent()->get_type(); }
Vector2 ControlMouse() { return CurrentControlEvent()->get_mousePosition(); }
// The left and top edges belong to the rect, the right and bottom edges do not, so two rects that
// touch never both claim a point. With m_XMin 10 and m_Width 20, x = 10 is inside and x = 30 is
// outside.
bool ControlRectContains(const Rect& r, Vector2 m) {
    return m.x >= r.m_XMin && m.x < r.m_XMin + r.m_Width && m.y >= r.m_YMin && m.y < r.m_YMin + r.m_Height;
}
bool MouseInsideControl(const Rect& r) { return ControlRectContains(r, ControlMouse()); }
intptr_t StyleRecord(GUIStyle* style) { return ControlNotNull(style)->m_Ptr; }
GUISkin* SkinField() { return ControlNotNull(GUI::s_Skin.Get()); }
int32_t MaxMargin(int32_t a, int32_t b) { return a > b ? a : b; }
// A null first part counts as an empty string, so a style without a name gives just the suffix.
System::String* Concat2(System::String* a, const char* b) {
    return managed::StringOps::Concat({a != nullptr ? a : System::String::Empty(), System::String::New(b)});
}
// A negative maxLength means no limit, while 0 cuts any text down to nothing. Null text and text
// that fits come back as the same object.
System::String* CutText(System::String* text, int32_t maxLength) {
    if (maxLength >= 0 && text != nullptr && text->Length() > maxLength)
        return managed::StringOps::Substring(text, 0, maxLength);
    return text;
}
float ClampScroll(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
}  // namespace

// ----- labels, boxes, buttons -----

void GUI::Label(Rect position, System::String* text) { Label(position, GUIContent::Temp(text), SkinField()->m_label); }
void GUI::Label(Rect position, System::String* text, GUIStyle* style) {
    Label(position, GUIContent::Temp(text), style);
}
void GUI::Label(Rect position, GUIContent* content, GUIStyle* style) { DoLabel(position, content, StyleRecord(style)); }

void GUI::Box(Rect position, System::String* text) { Box(position, GUIContent::Temp(text), SkinField()->m_box); }
void GUI::Box(Rect position, GUIContent* content, GUIStyle* style) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    // The ID is requested on every event although only Repaint uses it, because controls must ask
    // for the same IDs in the same order on each pass.
    const int32_t id = GUIUtility::GetControlID(boxHash, FocusType::Passive);
    if (ControlEventType() == EventType::Repaint) ControlNotNull(style)->Draw(position, content, id, false);
}

bool GUI::Button(Rect position, System::String* text) {
    return DoButton(position, GUIContent::Temp(text), StyleRecord(SkinField()->m_button));
}
bool GUI::Button(Rect position, GUIContent* content, GUIStyle* style) {
    return DoButton(position, content, StyleRecord(style));
}

// Reports true on every Repaint while the button is held with the mouse over it, and once more
// when it is released inside. The press itself returns false, so a caller sees the first true on a
// later event.
bool GUI::DoRepeatButton(Rect position, GUIContent* content, GUIStyle* style, FocusType focusType) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    const int32_t id = GUIUtility::GetControlID(repeatButtonHash, focusType, position);
    switch (CurrentControlEvent()->GetTypeForControl(id)) {
        case EventType::MouseDown:
            if (MouseInsideControl(position)) {
                // Being the hot control is what links the press to the later MouseUp and Repaint
                // branches, which both compare against this ID.
                GUIUtility::set_hotControl(id);
                CurrentControlEvent()->Use();
            }
            return false;
        case EventType::MouseUp:
            if (GUIUtility::get_hotControl() == id) {
                // The hot control is given up wherever the mouse is released. Only the return
                // value depends on the mouse still being inside, so dragging off the button ends
                // the hold without a final true.
                GUIUtility::set_hotControl(0);
                CurrentControlEvent()->Use();
                return MouseInsideControl(position);
            }
            return false;
        case EventType::Repaint:
            ControlNotNull(style)->Draw(position, content, id, false);
            return id == GUIUtility::get_hotControl() && MouseInsideControl(position);
        default:
            return false;
    }
}

// ----- text field -----

void GUI::DoTextField(Rect position, int32_t id, GUIContent* content, bool multiline, int32_t maxLength,
                      GUIStyle* style, System::String* secureText, char16_t maskChar) {
    // The text is edited in place: content carries the current text in and the new text out, so a
    // caller reads the result from content->m_Text.
    ControlNotNull(content);
    content->m_Text = CutText(content->m_Text, maxLength);
    GUIUtility::CheckOnGUI();
    // The editor is looked up by control ID and outlives this call. That is how a keyboard opened
    // on MouseDown is still there on a later Repaint, and why the ID has to stay the same between
    // events.
    auto* editor = static_cast<TextEditor*>(GUIUtility::GetStateObject(managed::TypeOf<TextEditor>(), id));
    // The text and the fields below are refreshed on each call, since the caller may pass other
    // values for the same ID. They are set before the editor's own methods that follow ClampPos
    // can use them.
    editor->content->m_Text = content->m_Text;
    editor->SaveBackup();
    editor->position = position;
    editor->style = style;
    editor->multiline = multiline;
    editor->controlID = id;
    editor->ClampPos();
    // Only the field with keyboard focus follows its cursor, and not during Layout.
    if (GUIUtility::get_keyboardControl() == id && ControlEventType() != EventType::Layout)
        editor->UpdateScrollOffsetIfNeeded();
    HandleTextFieldEventForTouchscreen(position, id, content, multiline, maxLength, style, secureText, maskChar,
                                       editor);
}

void GUI::HandleTextFieldEventForTouchscreen(Rect position, int32_t id, GUIContent* content, bool multiline,
                                             int32_t maxLength, GUIStyle* style, System::String* secureText,
                                             char16_t maskChar, TextEditor* editor) {
    Event* current = CurrentControlEvent();
    switch (current->get_type()) {
        case EventType::MouseDown:
            if (!MouseInsideControl(position)) return;
            GUIUtility::set_hotControl(id);
            // The value -1 stands for no active field. When another field was active, its keyboard
            // reference is dropped, so its next Repaint stops copying text from a keyboard that
            // now serves this field.
            if (hotTextField != -1 && hotTextField != id) {
                auto* former =
                    static_cast<TextEditor*>(GUIUtility::GetStateObject(managed::TypeOf<TextEditor>(), hotTextField));
                former->keyboardOnScreen = nullptr;
            }
            hotTextField = id;
            if (GUIUtility::get_keyboardControl() != id) GUIUtility::set_keyboardControl(id);
            // A password keyboard never learns words: autocorrection stays off for secure text.
            editor->keyboardOnScreen = TouchScreenKeyboard::Open(
                secureText != nullptr ? secureText : content->m_Text, TouchScreenKeyboardType::Default,
                secureText == nullptr, multiline, secureText != nullptr);
            current->Use();
            return;
        case EventType::Repaint: {
            // Keyboard text is polled here, once per Repaint, rather than delivered by an event.
            // The limit is applied again because the user may have typed past maxLength.
            if (editor->keyboardOnScreen != nullptr) {
                content->m_Text = CutText(editor->keyboardOnScreen->get_text(), maxLength);
                // The changed flag is raised only when the keyboard reports it is done, not for
                // each letter. Dropping the reference makes this happen once per keyboard session.
                if (editor->keyboardOnScreen->get_done()) {
                    editor->keyboardOnScreen = nullptr;
                    set_changed(true);
                }
            }
            // The real text is kept aside while the masked text is drawn, then put back. Without
            // the restore, the caller would read the mask characters as the new password.
            System::String* text = content->m_Text;
            if (secureText != nullptr) content->m_Text = PasswordFieldGetStrToShow(text, maskChar);
            ControlNotNull(style)->Draw(position, content, id, false);
            content->m_Text = text;
            return;
        }
        default:
            return;
    }
}

// Returns one mask character per UTF-16 unit, so a five-unit password with the mask '*' shows as
// "*****". For events other than Repaint and MouseDown the real password object is returned, so
// the result must not be taken as masked in general.
System::String* GUI::PasswordFieldGetStrToShow(System::String* password, char16_t maskChar) {
    const EventType type = ControlEventType();
    if (type != EventType::Repaint && type != EventType::MouseDown) return password;
    const int32_t n = ControlNotNull(password)->Length();
    std::u16string masked(static_cast<size_t>(n), maskChar);
    return System::String::NewUtf16(masked);
}

// ----- toggle, toolbar and button grid -----

bool GUI::Toggle(Rect position, bool value, GUIContent* content, GUIStyle* style) {
    EnsureInitialized();
    // A null style throws here, before a control ID has been requested.
    const intptr_t record = StyleRecord(style);
    const int32_t id = GUIUtility::GetControlID(toggleHash, FocusType::Native, position);
    return DoToggle(position, id, value, content, record);
}

int32_t GUI::Toolbar(Rect position, int32_t selected, managed::Array<GUIContent*>* contents, GUIStyle* style) {
    GUIStyle *firstStyle = nullptr, *midStyle = nullptr, *lastStyle = nullptr;
    // FindStyles may replace a null style with the skin's button style, so style is safe to pass
    // on only after this call.
    FindStyles(&style, &firstStyle, &midStyle, &lastStyle, MORVA_LITERAL("left"), MORVA_LITERAL("mid"),
               MORVA_LITERAL("right"));
    // Passing the number of entries as the column count puts them all in one row.
    return DoButtonGrid(position, selected, contents, ControlNotNull(contents)->Length(), style, firstStyle, midStyle,
                        lastStyle);
}

void GUI::FindStyles(GUIStyle** style, GUIStyle** firstStyle, GUIStyle** midStyle, GUIStyle** lastStyle,
                     System::String* first, System::String* mid, System::String* last) {
    GUISkin* skin = ControlNotNull(get_skin());
    // The style is an in-out argument: a null is replaced for the caller as well, and the name
    // used for the lookups below is that of the replacement.
    if (*style == nullptr) *style = skin->get_button();
    System::String* name = (*style)->get_name();
    // The middle style must be settled first, because the first and last styles fall back to it,
    // and it falls back to the base style. For a style named "button" and the toolbar's suffixes,
    // the lookups are "buttonmid", "buttonleft" and "buttonright".
    GUIStyle* found = skin->FindStyle(managed::StringOps::Concat({name, mid}));
    *midStyle = found != nullptr ? found : *style;
    found = skin->FindStyle(managed::StringOps::Concat({name, first}));
    *firstStyle = found != nullptr ? found : *midStyle;
    found = skin->FindStyle(managed::StringOps::Concat({name, last}));
    *lastStyle = found != nullptr ? found : *midStyle;
}

// Adds up the gaps between the columns of one row. Facing margins overlap rather than add, so each
// gap is the larger of the two.
int32_t GUI::CalcTotalHorizSpacing(int32_t xCount, GUIStyle* /*style*/, GUIStyle* firstStyle, GUIStyle* midStyle,
                                   GUIStyle* lastStyle) {
    if (xCount < 2) return 0;
    RectOffset* firstMargin = firstStyle->get_margin();
    RectOffset* midMargin = midStyle->get_margin();
    RectOffset* lastMargin = lastStyle->get_margin();
    if (xCount == 2) return MaxMargin(firstMargin->get_right(), lastMargin->get_left());
    // Gaps between two middle columns exist only from four columns on, hence xCount - 3. Five
    // columns have four gaps: first to middle, two inner ones, and middle to last. With all
    // margins at 4 that gives 4 + 4 * 2 + 4 = 16.
    const int32_t inner = MaxMargin(midMargin->get_left(), midMargin->get_right());
    return MaxMargin(firstMargin->get_right(), midMargin->get_left()) + inner * (xCount - 3) +
           MaxMargin(midMargin->get_right(), lastMargin->get_left());
}

// Lays the cells out row by row from the top left corner of position, and returns one rect per
// button in index order. Hit testing and drawing both use these rects, so a button reacts where it
// is drawn.
managed::Array<Rect>* GUI::CalcMouseRects(Rect position, int32_t count, int32_t xCount, float elemWidth,
                                          float elemHeight, GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle,
                                          GUIStyle* lastStyle) {
    auto* rects = managed::Array<Rect>::New(count);
    float x = position.m_XMin, y = position.m_YMin;
    int32_t column = 0;
    GUIStyle* current = count < 2 ? style : firstStyle;
    RectOffset* styleMargin = style->get_margin();
    const int32_t rowGap = MaxMargin(styleMargin->get_top(), styleMargin->get_bottom());
    for (int32_t i = 0; i < count; ++i) {
        // The width is the distance between two rounded edges, and x itself stays unrounded, so
        // rounding errors do not pile up. With cells 33.4 wide and no gap, the edges fall at 0,
        // 33, 67 and 100, giving widths of 33, 34 and 33 with no seams.
        Rect r{std::round(x), y, std::round(x + elemWidth) - std::round(x), elemHeight};
        (*rects)[i] = r;
        GUIStyle* next = i == count - 2 ? lastStyle : midStyle;
        const int32_t gap = MaxMargin(current->get_margin()->get_right(), next->get_margin()->get_left());
        ++column;
        if (column < xCount) {
            x += static_cast<float>(gap) + elemWidth;
        } else {
            // The row is full: x goes back to the left edge and y moves down by one cell and the
            // row gap.
            column = 0;
            x = position.m_XMin;
            y += static_cast<float>(rowGap) + elemHeight;
        }
    }
    return rects;
}

// Looks for a direct hit first, and the lowest index wins where cells overlap. With findNearest
// set, a miss falls back to the closest cell; otherwise it gives -1.
int32_t GUI::GetButtonGridMouseSelection(managed::Array<Rect>* buttonRects, Vector2 mousePos, bool findNearest) {
    const int32_t n = ControlNotNull(buttonRects)->Length();
    for (int32_t i = 0; i < n; ++i)
        if (ControlRectContains((*buttonRects)[i], mousePos)) return i;
    if (!findNearest) return -1;
    // Distances are compared squared, so this limit equals about 3162 units; with no cell nearer
    // than that the result stays -1.
    float best = 10000000.0f;
    int32_t bestIndex = -1;
    for (int32_t i = 0; i < n; ++i) {
        const Rect& r = (*buttonRects)[i];
        // Clamping the mouse to the cell gives the cell's nearest point. The inner max keeps the
        // upper bound from dropping below the lower one when a width is negative, a case in which
        // std::clamp is undefined. A mouse 3 right of and 4 below a cell gives 9 + 16 = 25.
        const float cx = std::clamp(mousePos.x, r.m_XMin, std::max(r.m_XMin, r.m_XMin + r.m_Width));
        const float cy = std::clamp(mousePos.y, r.m_YMin, std::max(r.m_YMin, r.m_YMin + r.m_Height));
        const float d = (mousePos.x - cx) * (mousePos.x - cx) + (mousePos.y - cy) * (mousePos.y - cy);
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return bestIndex;
}

int32_t GUI::DoButtonGrid(Rect position, int32_t selected, managed::Array<GUIContent*>* contents, int32_t xCount,
                          GUIStyle* style, GUIStyle* firstStyle, GUIStyle* midStyle, GUIStyle* lastStyle) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    const int32_t count = ControlNotNull(contents)->Length();
    // An empty grid returns before a control ID is requested, as does the bad column count below,
    // so neither takes part in the ID sequence.
    if (count == 0) return selected;
    if (xCount <= 0) {
        Debug::LogWarning(MORVA_LITERAL(
            "You are trying to create a SelectionGrid with zero or less elements to be displayed in the horizontal "
            "direction. Set xCount to a positive value."));
        return selected;
    }
    const int32_t id = GUIUtility::GetControlID(buttonGridHash, FocusType::Native, position);
    ControlNotNull(style);
    // Rounds up so that a partly filled last row counts: 7 buttons in 3 columns give 2 + 1 = 3
    // rows.
    const int32_t rows = count / xCount + (count % xCount != 0 ? 1 : 0);
    const float horizontalSpacing =
        static_cast<float>(CalcTotalHorizSpacing(xCount, style, firstStyle, midStyle, lastStyle));
    RectOffset* margin = style->get_margin();
    const float verticalSpacing = static_cast<float>(MaxMargin(margin->get_top(), margin->get_bottom()) * (rows - 1));
    // A fixed width in the style wins; 0 means the columns share what the gaps leave. A grid 320
    // wide with 20 of spacing and 3 columns gets cells of (320 - 20) / 3 = 100. Heights work the
    // same way with rows.
    const float elemWidth =
        style->get_fixedWidth() != 0 ? style->get_fixedWidth() : (position.m_Width - horizontalSpacing) / xCount;
    const float elemHeight =
        style->get_fixedHeight() != 0 ? style->get_fixedHeight() : (position.m_Height - verticalSpacing) / rows;
    Event* current = CurrentControlEvent();
    switch (current->GetTypeForControl(id)) {
        case EventType::MouseDown:
            if (MouseInsideControl(position)) {
                auto* rects = CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle,
                                             midStyle, lastStyle);
                // The nearest cell is accepted, so a press in the gap between two buttons still
                // starts a click.
                if (GetButtonGridMouseSelection(rects, ControlMouse(), true) != -1) {
                    GUIUtility::set_hotControl(id);
                    current->Use();
                }
            }
            return selected;
        case EventType::MouseDrag:
            if (GUIUtility::get_hotControl() == id) current->Use();
            return selected;
        case EventType::MouseUp: {
            // The choice is made on release, and only by the grid that took the press. The nearest
            // button wins even if the mouse has left the grid, so a drag outside does not cancel
            // the click.
            if (GUIUtility::get_hotControl() != id) return selected;
            GUIUtility::set_hotControl(0);
            current->Use();
            auto* rects =
                CalcMouseRects(position, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle);
            // Raised for every completed click, without comparing the new index to selected.
            set_changed(true);
            return GetButtonGridMouseSelection(rects, ControlMouse(), true);
        }
        case EventType::Repaint: {
            // From here on coordinates are relative to the grid, so the rects are computed from
            // local, and the mouse position is read only after the push. Using position here would
            // shift every cell by the grid's own offset.
            GUIClip::Push(position, Vector2{0, 0}, Vector2{0, 0}, false);
            const Rect local{0, 0, position.m_Width, position.m_Height};
            auto* rects =
                CalcMouseRects(local, count, xCount, elemWidth, elemHeight, style, firstStyle, midStyle, lastStyle);
            const int32_t hot = GUIUtility::get_hotControl();
            const Vector2 mouse = ControlMouse();
            // The nearest cell counts as pointed at only while this grid holds the press;
            // otherwise the mouse must really be over a cell for it to light up.
            const int32_t over = GetButtonGridMouseSelection(rects, mouse, hot == id);
            // The old flag is kept in the expression so that a claim made by an earlier control is
            // not cleared.
            GUIUtility::set_mouseUsed(GUIUtility::get_mouseUsed() || ControlRectContains(local, mouse));
            const bool enabled = get_enabled();
            GUIStyle* selectedStyle = nullptr;
            for (int32_t i = 0; i < count; ++i) {
                GUIStyle* cellStyle = count == 1 ? style : i == count - 1 ? lastStyle : i == 0 ? firstStyle : midStyle;
                // The selected button is left out here and drawn after the loop, so it lies on top
                // where neighbouring buttons overlap.
                if (i == selected) {
                    selectedStyle = cellStyle;
                    continue;
                }
                // A cell lights up only if no other control holds the mouse, and a disabled grid
                // shows hover only if it already holds the press.
                const bool isHover = i == over && (enabled || hot == id) && (hot == id || hot == 0);
                cellStyle->Draw((*rects)[i], (*contents)[i], isHover, hot == id && enabled, false, false);
            }
            // A selected index outside the array, such as -1, means that no button is shown as
            // chosen. The range test also guarantees that the loop has set selectedStyle.
            if (selected >= 0 && selected < count) {
                const bool isHover = selected == over && (enabled || hot == id) && (hot == id || hot == 0);
                selectedStyle->Draw((*rects)[selected], (*contents)[selected], isHover, hot == id, true, false);
            }
            // With no cell under the mouse, the tooltip set by other controls is left alone.
            if (over >= 0) set_tooltip(ControlNotNull((*contents)[over])->get_tooltip());
            GUIClip::Pop();
            return selected;
        }
        default:
            return selected;
    }
}

// ----- sliders and scrollbars -----

float GUI::HorizontalSlider(Rect position, float value, float leftValue, float rightValue, GUIStyle* slider,
                            GUIStyle* thumb) {
    EnsureInitialized();
    // A size of 0 makes this a plain slider, whose thumb stands for a single value; the scrollbars
    // pass the visible extent instead.
    return Slider(position, value, 0, leftValue, rightValue, slider, thumb, true,
                  GUIUtility::GetControlID(sliderHash, FocusType::Native, position));
}

float GUI::Slider(Rect position, float value, float size, float start, float end, GUIStyle* slider, GUIStyle* thumb,
                  bool horiz, int32_t id) {
    GUIUtility::CheckOnGUI();
    // The handler is built anew for each event and dropped on return, so nothing kept in its own
    // members lasts between calls.
    SliderHandler handler(position, value, size, start, end, slider, thumb, horiz, id);
    return handler.Handle();
}

// The part styles are found by name: a style called "bar" needs "barthumb", "barleftbutton" and
// "barrightbutton" in the current skin. The result is the start of the visible part, which is why
// size limits how far it can go.
float GUI::HorizontalScrollbar(Rect position, float value, float size, float leftValue, float rightValue,
                               GUIStyle* style) {
    GUISkin* skin = ControlNotNull(get_skin());
    System::String* name = ControlNotNull(style)->get_name();
    return Scroller(position, value, size, leftValue, rightValue, style, skin->GetStyle(Concat2(name, "thumb")),
                    skin->GetStyle(Concat2(name, "leftbutton")), skin->GetStyle(Concat2(name, "rightbutton")), true);
}

float GUI::VerticalScrollbar(Rect position, float value, float size, float topValue, float bottomValue,
                             GUIStyle* style) {
    GUISkin* skin = ControlNotNull(get_skin());
    System::String* name = ControlNotNull(style)->get_name();
    return Scroller(position, value, size, topValue, bottomValue, style, skin->GetStyle(Concat2(name, "thumb")),
                    skin->GetStyle(Concat2(name, "upbutton")), skin->GetStyle(Concat2(name, "downbutton")), false);
}

float GUI::Scroller(Rect position, float value, float size, float leftValue, float rightValue, GUIStyle* slider,
                    GUIStyle* thumb, GUIStyle* leftButton, GUIStyle* rightButton, bool horiz) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    // This ID serves the slider and also marks which scrollbar owns the repeat timer. The two end
    // buttons request IDs of their own, so a scrollbar uses three: slider, button, button.
    // BeginScrollView relies on that count and order.
    const int32_t id = GUIUtility::GetControlID(sliderHash, FocusType::Passive, position);
    Rect trough{}, decrease{}, increase{};
    // The end buttons take their fixed size and the trough gets the rest. A bar 200 wide with
    // buttons of 15 has a trough starting at 15 and 170 wide.
    if (horiz) {
        const float lw = ControlNotNull(leftButton)->get_fixedWidth();
        const float rw = ControlNotNull(rightButton)->get_fixedWidth();
        trough = Rect{position.m_XMin + lw, position.m_YMin, position.m_Width - lw - rw, position.m_Height};
        decrease = Rect{position.m_XMin, position.m_YMin, lw, position.m_Height};
        increase = Rect{position.m_XMin + position.m_Width - rw, position.m_YMin, rw, position.m_Height};
    } else {
        const float lh = ControlNotNull(leftButton)->get_fixedHeight();
        const float rh = ControlNotNull(rightButton)->get_fixedHeight();
        trough = Rect{position.m_XMin, position.m_YMin + lh, position.m_Width, position.m_Height - lh - rh};
        decrease = Rect{position.m_XMin, position.m_YMin, position.m_Width, lh};
        increase = Rect{position.m_XMin, position.m_YMin + position.m_Height - rh, position.m_Width, rh};
    }
    value = Slider(trough, value, size, leftValue, rightValue, slider, thumb, horiz, id);
    // Sampled after the slider and before the buttons, because a button that handles the release
    // turns the event type into Used. A release already taken by the slider is therefore not
    // counted as one by the buttons.
    const bool wasMouseUp = ControlEventType() == EventType::MouseUp;
    // The sign follows the direction of the range, so the first button moves towards leftValue
    // even when leftValue is the larger end.
    const float step = scrollStepSize * (leftValue < rightValue ? 1.0f : -1.0f);
    if (ScrollerRepeatButton(id, decrease, leftButton)) value -= step;
    if (ScrollerRepeatButton(id, increase, rightButton)) value += step;
    // A release consumed by an end button clears the timer's owner, so the next press counts as a
    // first press and steps without delay.
    if (wasMouseUp && ControlEventType() == EventType::Used) scrollControlID = 0;
    // The far limit is the end of the range less size, since value marks the start of the visible
    // part. For a range of 0 to 100 and a size of 20, value stops at 80. For a reversed range the
    // two ends swap roles.
    if (leftValue < rightValue) {
        if (value < leftValue)
            value = leftValue;
        else if (value > rightValue - size)
            value = rightValue - size;
    } else {
        if (value < rightValue)
            value = rightValue;
        else if (value > leftValue - size)
            value = leftValue - size;
    }
    return value;
}

// Turns a held button into timed steps. The first report steps at once, the second step waits at
// least 250 ms, and later ones at least 30 ms each, so the pace does not depend on how often
// events arrive.
bool GUI::ScrollerRepeatButton(int32_t scrollerID, Rect rect, GUIStyle* style) {
    bool changed = false;
    if (DoRepeatButton(rect, GUIContent::GetNone(), style, FocusType::Passive)) {
        // Compared before the owner is overwritten on the next line; the other way round, no press
        // would ever count as the first.
        const bool first = scrollControlID != scrollerID;
        scrollControlID = scrollerID;
        const managed::corlib::DateTime now = SystemClock::get_now();
        if (first) {
            changed = true;
            set_nextScrollStepTime(now.AddMilliseconds(250));
        } else if (now >= get_nextScrollStepTime()) {
            changed = true;
            set_nextScrollStepTime(now.AddMilliseconds(30));
        }
        // A hold is reported on Repaint, so another repaint is requested to keep the steps coming
        // while the mouse rests.
        if (ControlEventType() == EventType::Repaint) InternalRepaintEditorWindow();
    }
    return changed;
}

// ----- groups and scroll views -----

void GUI::BeginGroup(Rect position, GUIContent* content, GUIStyle* style) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    const int32_t id = GUIUtility::GetControlID(beginGroupHash, FocusType::Passive);
    // The comparison is by object identity with the shared empty content and style. A group given
    // both neither draws nor marks the mouse as used, and only clips.
    if (content != GUIContent::GetNone() || style != GUIStyle::get_none()) {
        if (ControlEventType() == EventType::Repaint)
            ControlNotNull(style)->Draw(position, content, id, false);
        else if (MouseInsideControl(position))
            GUIUtility::set_mouseUsed(true);
    }
    // Controls that follow use coordinates relative to the group. Each call needs one matching
    // EndGroup, or the clip stays in force for later controls.
    GUIClip::Push(position, Vector2{0, 0}, Vector2{0, 0}, false);
}

void GUI::EndGroup() { GUIClip::Pop(); }

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect) {
    GUISkin* skin = ControlNotNull(get_skin());
    return BeginScrollView(position, scrollPosition, viewRect, false, false, skin->get_horizontalScrollbar(),
                           skin->get_verticalScrollbar(), skin->get_scrollView());
}

Vector2 GUI::BeginScrollView(Rect position, Vector2 scrollPosition, Rect viewRect, bool alwaysShowHorizontal,
                             bool alwaysShowVertical, GUIStyle* horizontalScrollbar, GUIStyle* verticalScrollbar,
                             GUIStyle* background) {
    GUIUtility::CheckOnGUI();
    EnsureInitialized();
    const Rect r = position;
    const Rect v = viewRect;
    Vector2 sp = scrollPosition;
    const int32_t id = GUIUtility::GetControlID(scrollviewHash, FocusType::Passive);
    auto* state = static_cast<ScrollViewState*>(GUIUtility::GetStateObject(managed::TypeOf<ScrollViewState>(), id));
    // A wheel move handled by EndScrollView is waiting here. It replaces the caller's offset once,
    // and the flag is cleared so that the caller's value counts again next time.
    if (state->apply) {
        sp = state->scrollPosition;
        state->apply = false;
    }
    state->position = r;
    state->scrollPosition = sp;
    state->viewRect = v;
    state->visibleRect = Rect{v.m_XMin, v.m_YMin, r.m_Width, r.m_Height};
    // EndScrollView finds its state on this stack, which lets scroll views nest as long as begin
    // and end calls pair up.
    s_ScrollViewStates->Push(state);
    Rect clip = r;
    GUIStyle* none = GUIStyle::get_none();
    const EventType type = ControlEventType();
    // Layout draws no scrollbars but requests the IDs both would take: slider, button, button for
    // each. This keeps the controls inside the view on the same IDs as in the other events.
    if (type == EventType::Layout) {
        for (int32_t hint :
             {sliderHash, repeatButtonHash, repeatButtonHash, sliderHash, repeatButtonHash, repeatButtonHash})
            GUIUtility::GetControlID(hint, FocusType::Passive);
    } else if (type != EventType::Used) {
        bool needH = alwaysShowHorizontal, needV = alwaysShowVertical;
        // Takes the bar's height and its top margin off the clipped area. With a height of 200, a
        // bar of 15 and a margin of 1, 184 remain for the content.
        auto makeRoomForHorizontal = [&] {
            GUIStyle* hs = ControlNotNull(horizontalScrollbar);
            const float fixedHeight = hs->get_fixedHeight();
            const auto marginTop = static_cast<float>(hs->get_margin()->get_top());
            state->visibleRect.m_Height = r.m_Height - fixedHeight + marginTop;
            clip.m_Height = r.m_Height - (fixedHeight + marginTop);
            needH = true;
        };
        if (needH || v.m_Width > r.m_Width) makeRoomForHorizontal();
        // The height is compared with the clip already reduced by a horizontal bar, since that bar
        // may be what makes the content too tall.
        if (needV || v.m_Height > clip.m_Height) {
            GUIStyle* vs = ControlNotNull(verticalScrollbar);
            const float fixedWidth = vs->get_fixedWidth();
            const auto marginLeft = static_cast<float>(vs->get_margin()->get_left());
            state->visibleRect.m_Width = r.m_Width - fixedWidth + marginLeft;
            clip.m_Width = r.m_Width - (fixedWidth + marginLeft);
            needV = true;
            // The vertical bar may in turn make the content too wide. Take content of 195 by 300
            // in an area of 200 by 200: the width fits at first, but a vertical bar taking 16
            // leaves 184, so a horizontal bar is needed too. No third check is needed, as both
            // bars are then present.
            if (!needH && v.m_Width > clip.m_Width) makeRoomForHorizontal();
        }
        if (type == EventType::Repaint && background != none)
            ControlNotNull(background)->Draw(r, MouseInsideControl(r), false, needH && needV, false);
        if (needH && horizontalScrollbar != none) {
            const float h = horizontalScrollbar->get_fixedHeight();
            // The visible width is passed as size and the content width as the range, so the
            // offset ends where the content's right edge meets the clip. Content 500 wide in a
            // clip 184 wide scrolls up to 316.
            sp.x = HorizontalScrollbar(Rect{r.m_XMin, r.m_YMin + r.m_Height - h, clip.m_Width, h}, sp.x, clip.m_Width,
                                       0, v.m_Width, horizontalScrollbar);
        } else {
            // An absent bar still uses up its three IDs, so the controls after it do not change
            // IDs when the bar comes or goes.
            GUIUtility::GetControlID(sliderHash, FocusType::Passive);
            GUIUtility::GetControlID(repeatButtonHash, FocusType::Passive);
            GUIUtility::GetControlID(repeatButtonHash, FocusType::Passive);
            // A bar that has a style but is not needed means the content fits, so the offset
            // returns to 0. With the empty style there is no bar, but scrolling stays possible
            // within limits: content 500 wide in an area of 200 allows 0 to 300.
            sp.x = horizontalScrollbar != none ? 0 : ClampScroll(sp.x, 0, std::max(v.m_Width - r.m_Width, 0.0f));
        }
        if (needV && verticalScrollbar != none) {
            const float marginLeft = static_cast<float>(verticalScrollbar->get_margin()->get_left());
            sp.y = VerticalScrollbar(Rect{r.m_XMin + clip.m_Width + marginLeft, r.m_YMin,
                                          verticalScrollbar->get_fixedWidth(), clip.m_Height},
                                     sp.y, clip.m_Height, 0, v.m_Height, verticalScrollbar);
        } else {
            GUIUtility::GetControlID(sliderHash, FocusType::Passive);
            GUIUtility::GetControlID(repeatButtonHash, FocusType::Passive);
            GUIUtility::GetControlID(repeatButtonHash, FocusType::Passive);
            sp.y = verticalScrollbar != none ? 0 : ClampScroll(sp.y, 0, std::max(v.m_Height - r.m_Height, 0.0f));
        }
    }
    // Shifts the content so that the view rect's origin plus the scroll offset lands on the clip's
    // corner. Rounding keeps the shift to whole units: an offset of 30.4 moves the content by -30,
    // while the returned value keeps its fraction.
    GUIClip::Push(Rect{r.m_XMin, r.m_YMin, clip.m_Width, clip.m_Height},
                  Vector2{std::round(-sp.x - v.m_XMin), std::round(-sp.y - v.m_YMin)}, Vector2{0, 0}, false);
    return sp;
}

void GUI::EndScrollView(bool handleScrollWheel) {
    EnsureInitialized();
    auto* state = static_cast<ScrollViewState*>(s_ScrollViewStates->Peek());
    GUIUtility::CheckOnGUI();
    // The clip is popped before the mouse is tested, because state->position is in the coordinates
    // outside the scroll view.
    GUIClip::Pop();
    s_ScrollViewStates->Pop();
    Event* current = CurrentControlEvent();
    if (handleScrollWheel && current->get_type() == EventType::ScrollWheel && MouseInsideControl(state->position)) {
        // One wheel unit scrolls by 20, so a delta of 3 moves the content by 60.
        const Vector2 delta = current->get_delta();
        state->scrollPosition.x = ClampScroll(state->scrollPosition.x + delta.x * 20, 0,
                                              state->viewRect.m_Width - state->visibleRect.m_Width);
        state->scrollPosition.y = ClampScroll(state->scrollPosition.y + delta.y * 20, 0,
                                              state->viewRect.m_Height - state->visibleRect.m_Height);
        // This method returns no offset, so the new one is left in the state for the next
        // BeginScrollView with the same ID. Using the event keeps an enclosing scroll view from
        // moving as well.
        state->apply = true;
        current->Use();
    }
}

// ----- windows -----

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, System::String* text) {
    GUISkin* skin = ControlNotNull(get_skin());
    // The skin is passed along with the style so that the window's contents can be drawn with the
    // skin that was current at this call.
    return DoWindow(id, clientRect, func, GUIContent::Temp(text), skin->get_window(), skin, true);
}

Rect GUI::Window(int32_t id, Rect clientRect, WindowFunction* func, GUIContent* title, GUIStyle* style) {
    return DoWindow(id, clientRect, func, title, style, get_skin(), true);
}

void GUI::CallWindowDelegate(WindowFunction* func, int32_t id, GUISkin* _skin, int32_t forceRect, float width,
                             float height, GUIStyle* style) {
    // The window's own layout list is selected before anything else, so that the layout calls
    // below work on it.
    GUILayoutUtility::SelectIDList(id, true);
    GUISkin* remembered = get_skin();
    if (ControlEventType() == EventType::Layout) {
        managed::Array<GUILayoutOption*>* options = nullptr;
        // A nonzero forceRect pins the window to the given width and height; with 0 the options
        // stay null and no size is imposed.
        if (forceRect != 0) {
            options = managed::Array<GUILayoutOption*>::New(2);
            (*options)[0] = GUILayout::Width(width);
            (*options)[1] = GUILayout::Height(height);
        }
        GUILayoutUtility::BeginWindow(id, style, options);
    }
    // The window's skin applies only while its function runs; the caller's skin, remembered above,
    // is put back at the end.
    set_skin(_skin);
    ControlNotNull(func)->Invoke(id);
    // Layout runs after the window function, because the function's controls have to add their
    // entries first.
    if (ControlEventType() == EventType::Layout) GUILayoutUtility::Layout();
    set_skin(remembered);
}

}  // namespace MorvaEngine
