/*
 * Turns one GUI event into the slider's next value: Handle picks a mouse or repaint method, and
 * the result is either the value passed in or a moved one. The handler itself is not changed, so
 * the caller must store the returned value. The drawing, the hit tests and the paging share the
 * thumb rectangle, which is built from the pixel scale and the clamped value. A press records its
 * start in the SliderState, or a side and a due time in GUI's shared fields, and later drags and
 * repaints continue from there.
 */
#include "scripting-api/gui/SliderHandler.h"

#include <algorithm>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "scripting-api/gui/GUIEvent.h"
#include "scripting-api/gui/GUIUtility.h"

namespace MorvaEngine {

namespace {
// The right and bottom edges are outside: with x 10 and width 20, a mouse at 10 is in and one at
// 30 is out. A rectangle with zero width or height contains nothing.
bool SliderMouseInside(const Rect& r, Vector2 m) {
    return m.x >= r.m_XMin && m.x < r.m_XMin + r.m_Width && m.y >= r.m_YMin && m.y < r.m_YMin + r.m_Height;
}
Vector2 SliderMouse() { return Event::get_current()->get_mousePosition(); }
}  // namespace

managed::corlib::DateTime SystemClock::get_now() { return managed::corlib::DateTime::Now(); }

float SliderHandler::MinValue() const { return std::min(start, end); }
// The value marks the lower end of the span that size covers, so the top of the range gives up
// size. With start 0, end 100 and size 10, values run from 0 to 90, and swapping start and end
// gives the same range.
float SliderHandler::MaxValue() const { return std::max(start, end) - size; }

float SliderHandler::Clamp(float value) const {
    const float lo = MinValue(), hi = MaxValue();
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

// A fixed size of 0 means the style sets none, and the thumb's own padding along the slider's axis
// is used instead.
float SliderHandler::ThumbSize() const {
    if (horiz) {
        const float fixed = thumb->get_fixedWidth();
        return fixed != 0 ? fixed : static_cast<float>(thumb->get_padding()->get_horizontal());
    }
    const float fixed = thumb->get_fixedHeight();
    return fixed != 0 ? fixed : static_cast<float>(thumb->get_padding()->get_vertical());
}

// The result is pixels per unit of value: 120 pixels with 10 of padding and a 10 pixel thumb leave
// 100, which over a range of 50 gives 2. It is negative when start is above end, which makes
// reversed sliders work in the callers. Equal start and end would divide by zero.
float SliderHandler::ValuesPerPixel() const {
    RectOffset* pad = slider->get_padding();
    if (horiz) return (position.m_Width - pad->get_horizontal() - ThumbSize()) / (end - start);
    return (position.m_Height - pad->get_vertical() - ThumbSize()) / (end - start);
}

// Measured from the slider's own left or top edge, so it must not be compared directly with
// ThumbRect, which is in the coordinates of position.
float SliderHandler::MousePosition() const {
    const Vector2 m = SliderMouse();
    return horiz ? m.x - position.m_XMin : m.y - position.m_YMin;
}

Rect SliderHandler::ThumbRect() const { return horiz ? HorizontalThumbRect() : VerticalThumbRect(); }

// An empty slider has no scale: its thumb sits at the start instead of at a division by zero.
Rect SliderHandler::HorizontalThumbRect() const {
    const float p = IsEmptySlider() ? 0.0f : ValuesPerPixel();
    const float v = IsEmptySlider() ? start : Clamp(currentValue);
    RectOffset* pad = slider->get_padding();
    const float t = ThumbSize();
    // With start 0, end 100, size 10, a 20 pixel thumb, no padding and a width of 120, the scale
    // is 1. Value 40 puts the thumb at 40 with width 30, and the largest value, 90, makes it end
    // exactly at 120.
    if (start < end)
        return Rect{position.m_XMin + pad->get_left() + (v - start) * p, position.m_YMin + pad->get_top(), size * p + t,
                    position.m_Height - pad->get_vertical()};
    // Here p is negative, so subtracting size * p widens the thumb. Adding size to v finds the
    // edge nearer to start: from 100 down to 0 with size 10, value 90 gives an offset of 0.
    return Rect{position.m_XMin + pad->get_left() + (v + size - start) * p, position.m_YMin, t - size * p,
                position.m_Height};
}

Rect SliderHandler::VerticalThumbRect() const {
    const float p = IsEmptySlider() ? 0.0f : ValuesPerPixel();
    const float v = IsEmptySlider() ? start : Clamp(currentValue);
    RectOffset* pad = slider->get_padding();
    const float t = ThumbSize();
    if (start < end)
        return Rect{position.m_XMin + pad->get_left(), position.m_YMin + pad->get_top() + (v - start) * p,
                    position.m_Width - pad->get_horizontal(), size * p + t};
    return Rect{position.m_XMin + pad->get_left(), position.m_YMin + pad->get_top() + (v + size - start) * p,
                position.m_Width - pad->get_horizontal(), t - size * p};
}

// Grows a thin thumb evenly on both sides to make it easier to hit: a width of 4 becomes 12 and
// the left edge moves 4 to the left. Drawing still uses ThumbRect.
Rect SliderHandler::ThumbSelectionRect() const {
    Rect r = ThumbRect();
    constexpr float kMinSelection = 12.0f;
    if (r.m_Width < kMinSelection) {
        r.m_XMin -= (kMinSelection - r.m_Width) / 2;
        r.m_Width = kMinSelection;
    }
    if (r.m_Height < kMinSelection) {
        r.m_YMin -= (kMinSelection - r.m_Height) / 2;
        r.m_Height = kMinSelection;
    }
    return r;
}

// The thumb's far edge, made relative to the slider so that it can be compared with MousePosition.
float SliderHandler::PageUpMovementBound() const {
    const Rect r = ThumbRect();
    return horiz ? r.m_XMin + r.m_Width - position.m_XMin : r.m_YMin + r.m_Height - position.m_YMin;
}

int32_t SliderHandler::CurrentScrollTroughSide() const {
    const Vector2 m = SliderMouse();
    const Rect r = ThumbRect();
    return (horiz ? m.x > r.m_XMin : m.y > r.m_YMin) ? 1 : -1;
}

// With size 0, no padding, a scale of 1 and a 20 pixel thumb, a press at 60 gives 50, so the thumb
// covers 50 to 70 around the mouse. The result is not clamped.
float SliderHandler::ValueForCurrentMousePosition() const {
    const Rect r = ThumbRect();
    const float extent = horiz ? r.m_Width : r.m_Height;
    return start + (MousePosition() - extent * 0.5f) / ValuesPerPixel() - size * 0.5f;
}

// A page is nine tenths of size, so some of the old view stays visible. With size 10, value 40
// becomes 49 or 31, while 85 stops at 90 in a range of 0 to 100. The sign flips for reversed
// sliders because their values fall along the axis.
float SliderHandler::PageMovementValue() const {
    float d = size * 0.9f;
    if (start > end) d = -d;
    return MousePosition() > PageUpMovementBound() ? Clamp(currentValue + d) : Clamp(currentValue - d);
}

bool SliderHandler::SupportsPageMovements() const { return size != 0 && GUI::get_usePageScrollbars(); }

SliderState* SliderHandler::GetSliderState() const {
    return static_cast<SliderState*>(GUIUtility::GetStateObject(managed::TypeOf<SliderState>(), id));
}

void SliderHandler::StartDraggingWithValue(float value) const {
    SliderState* state = GetSliderState();
    state->dragStartPos = MousePosition();
    state->dragStartValue = value;
    state->isDragging = true;
}

float SliderHandler::Handle() {
    if (slider == nullptr || thumb == nullptr) return currentValue;
    switch (Event::get_current()->GetTypeForControl(id)) {
        case EventType::MouseDown:
            return OnMouseDown();
        case EventType::MouseUp:
            return OnMouseUp();
        case EventType::MouseDrag:
            return OnMouseDrag();
        case EventType::Repaint:
            return OnRepaint();
        default:
            return currentValue;
    }
}

float SliderHandler::OnMouseDown() {
    if (!SliderMouseInside(position, SliderMouse()) || IsEmptySlider()) return currentValue;
    // Clearing the side marks this press as no trough repeat. OnRepaint would otherwise release
    // the hot control as soon as it saw the thumb under the mouse.
    GUI::set_scrollTroughSide(0);
    GUIUtility::set_hotControl(id);
    Event::get_current()->Use();
    if (SliderMouseInside(ThumbSelectionRect(), SliderMouse())) {
        // The drag starts from the clamped value, which is where the thumb is drawn, even if the
        // caller's value is out of range.
        StartDraggingWithValue(ClampedCurrentValue());
        return currentValue;
    }
    GUI::set_changed(true);
    if (SupportsPageMovements()) {
        // The state outlives earlier presses, so an old drag flag must be cleared or OnMouseDrag
        // would move the thumb during paging.
        GetSliderState()->isDragging = false;
        GUI::set_nextScrollStepTime(SystemClock::get_now().AddMilliseconds(250));
        GUI::set_scrollTroughSide(CurrentScrollTroughSide());
        return PageMovementValue();
    }
    const float value = ValueForCurrentMousePosition();
    // The unclamped value is stored, so after a press beyond the range the thumb waits until the
    // mouse has come back by the excess.
    StartDraggingWithValue(value);
    return Clamp(value);
}

float SliderHandler::OnMouseDrag() {
    if (GUIUtility::get_hotControl() != id) return currentValue;
    SliderState* state = GetSliderState();
    if (!state->isDragging) return currentValue;
    GUI::set_changed(true);
    Event::get_current()->Use();
    // Computed from the press and not from the last event, so rounding does not add up. From value
    // 40 at pixel 50, a mouse at 70 with 2 pixels per unit gives 50.
    return Clamp(state->dragStartValue + (MousePosition() - state->dragStartPos) / ValuesPerPixel());
}

float SliderHandler::OnMouseUp() {
    if (GUIUtility::get_hotControl() == id) {
        Event::get_current()->Use();
        GUIUtility::set_hotControl(0);
    }
    return currentValue;
}

float SliderHandler::OnRepaint() {
    slider->Draw(position, GUIContent::GetNone(), id);
    thumb->Draw(ThumbRect(), GUIContent::GetNone(), id);
    if (GUIUtility::get_hotControl() != id || !SliderMouseInside(position, SliderMouse()) || IsEmptySlider())
        return currentValue;
    if (SliderMouseInside(ThumbRect(), SliderMouse())) {
        // A repeating trough press ends when the thumb arrives under the mouse.
        if (GUI::get_scrollTroughSide() != 0) GUIUtility::set_hotControl(0);
        return currentValue;
    }
    GUI::InternalRepaintEditorWindow();
    const managed::corlib::DateTime now = SystemClock::get_now();
    if (now < GUI::get_nextScrollStepTime()) return currentValue;
    // The repeat pauses while the mouse is on the other side from the press. A drag stored side 0,
    // which matches neither 1 nor -1, so it stops here too.
    if (CurrentScrollTroughSide() != GUI::get_scrollTroughSide()) return currentValue;
    // Counted from now and not from the missed due time, so a late repaint makes one step and no
    // burst.
    GUI::set_nextScrollStepTime(now.AddMilliseconds(30));
    if (SupportsPageMovements()) {
        GetSliderState()->isDragging = false;
        GUI::set_changed(true);
        return PageMovementValue();
    }
    return Clamp(currentValue);
}

MORVA_BIND(SystemClock) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public);
    MORVA_GETTER(now, MethodAttr::Public | MethodAttr::Static);
}

MORVA_BIND(SliderState) {
    using namespace managed;
    MORVA_FIELD(dragStartPos, FieldAttr::Assembly);
    MORVA_FIELD(dragStartValue, FieldAttr::Assembly);
    MORVA_FIELD(isDragging, FieldAttr::Assembly);
    MORVA_CTOR();
}

MORVA_BIND(SliderHandler) {
    using namespace managed;
    MORVA_FIELD(position, FieldAttr::Private);
    MORVA_FIELD(currentValue, FieldAttr::Private);
    MORVA_FIELD(size, FieldAttr::Private);
    MORVA_FIELD(start, FieldAttr::Private);
    MORVA_FIELD(end, FieldAttr::Private);
    MORVA_FIELD(slider, FieldAttr::Private);
    MORVA_FIELD(thumb, FieldAttr::Private);
    MORVA_FIELD(horiz, FieldAttr::Private);
    MORVA_FIELD(id, FieldAttr::Private);
    MORVA_METHOD(Handle);
}

void RegisterSliderHandlerClasses() {
    managed::ClassList<SystemClock, SliderState, SliderHandler>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
