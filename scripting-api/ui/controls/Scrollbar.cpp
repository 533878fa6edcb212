/*
 * Turns dragging, pressing beside the handle and navigation keys into a value between 0 and 1, and
 * shows it by setting the handle's anchors inside its parent. Dragging and navigation go through
 * Set, which clamps, redraws and notifies. The stored value stays continuous, while get_value
 * rounds it to the configured steps, so drawing and callbacks use the rounded one.
 * UpdateCachedReferences has to find the container before UpdateVisuals or a drag can have any
 * effect.
 */
#include "scripting-api/ui/controls/Scrollbar.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"

namespace MorvaEngine::UI {
using detail::Live;
using EventSystems::MoveDirection;

namespace {
// Returns a reference so that UpdateVisuals can overwrite one component and leave the other alone.
float& ScrollbarAxisOf(Vector2& v, ScrollbarAxis axis) { return axis == ScrollbarAxis::Horizontal ? v.x : v.y; }
}  // namespace

void Scrollbar::set_handleRect(MorvaEngine::RectTransform* value) {
    if (SetPropertyUtility::SetClass(m_HandleRect, value)) {
        // The container is the new handle's parent, so it must be looked up before anything is
        // drawn in it.
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Scrollbar::set_direction(Direction value) {
    if (SetPropertyUtility::SetStruct(m_Direction, value)) UpdateVisuals();
}

// Rounds to the nearest of m_NumberOfSteps evenly spaced values, counting both ends. With 5 steps,
// 0.3 * 4 = 1.2 rounds to 1, which gives 0.25. A count of 1 or less leaves the value continuous,
// and so also avoids dividing by zero.
float Scrollbar::get_value() {
    float val = m_Value;
    if (m_NumberOfSteps > 1) {
        const float steps = static_cast<float>(m_NumberOfSteps - 1);
        val = std::round(val * steps) / steps;
    }
    return val;
}

void Scrollbar::set_size(float value) {
    // Clamping comes before the comparison, so asking for 1.5 when the size is already 1 changes
    // nothing.
    if (SetPropertyUtility::SetStruct(m_Size, Mathf::Clamp01(value))) UpdateVisuals();
}

void Scrollbar::set_numberOfSteps(int32_t value) {
    if (SetPropertyUtility::SetStruct(m_NumberOfSteps, value)) {
        Set(m_Value, true);
        // Set can return before it draws, so the handle is refreshed here in either case.
        UpdateVisuals();
    }
}

// Clamps the input, so callers may pass results outside 0 to 1. Listeners receive the rounded
// value rather than the stored one, and OnEnable passes false to keep them quiet.
void Scrollbar::Set(float input, bool sendCallback) {
    const float currentValue = m_Value;
    m_Value = Mathf::Clamp01(input);
    // The stored value is kept unquantised; only a change of what it reports counts.
    if (currentValue == get_value()) return;
    UpdateVisuals();
    if (sendCallback) m_OnValueChanged->Invoke(get_value());
}

// Leaves the container null unless the handle is live and has a live RectTransform as its parent.
// UpdateVisuals and the drag code take null to mean that there is nothing to work in.
void Scrollbar::UpdateCachedReferences() {
    m_ContainerRect = nullptr;
    if (Live(m_HandleRect) && Live(m_HandleRect->get_parent()))
        m_ContainerRect = managed::As<MorvaEngine::RectTransform*>(m_HandleRect->get_parent());
}

void Scrollbar::UpdateVisuals() {
    // The claim on the handle is dropped before the container test, so a handle that has lost its
    // container is not left marked as driven.
    m_Tracker.Clear();
    if (!Live(m_ContainerRect)) return;
    m_Tracker.Add(this, m_HandleRect, DrivenTransformProperties::Anchors);
    // The full range from 0 to 1 stays in force across the bar, so the handle fills its
    // container's thickness; only the bar's own axis is overwritten below.
    Vector2 anchorMin{0, 0};
    Vector2 anchorMax{1, 1};
    // The handle can travel over whatever its own size leaves free. With a value of 0.25 and a
    // size of 0.2 the movement is 0.2, giving anchors 0.2 to 0.4, or 0.6 to 0.8 on a reversed bar.
    const float movement = get_value() * (1.0f - m_Size);
    if (get_reverseValue()) {
        ScrollbarAxisOf(anchorMin, get_axis()) = 1.0f - movement - m_Size;
        ScrollbarAxisOf(anchorMax, get_axis()) = 1.0f - movement;
    } else {
        ScrollbarAxisOf(anchorMin, get_axis()) = movement;
        ScrollbarAxisOf(anchorMax, get_axis()) = movement + m_Size;
    }
    m_HandleRect->set_anchorMin(anchorMin);
    m_HandleRect->set_anchorMax(anchorMax);
}

void Scrollbar::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Clamps the stored value without telling listeners. As Set may return early, the drawing call
    // follows separately.
    Set(m_Value, false);
    UpdateVisuals();
}

void Scrollbar::OnDisable() {
    // Gives up control of the handle's anchors while the bar is off.
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Scrollbar::OnRectTransformDimensionsChange() {
    // Without the test, a resize while disabled would claim the handle again after OnDisable
    // released it.
    if (IsActive()) UpdateVisuals();
}

bool Scrollbar::MayDrag(PointerEventData* eventData) {
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left;
}

void Scrollbar::UpdateDrag(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left || !Live(m_ContainerRect)) return;
    Vector2 localCursor{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(m_ContainerRect, eventData->position,
                                                                  eventData->get_pressEventCamera(), localCursor)) {
        return;
    }
    const Rect containerRect = m_ContainerRect->get_rect();
    // Measures from the container's corner, with the point at which the handle was grabbed taken
    // out, so this is where the handle's centre should be.
    const Vector2 handleCenterRelativeToContainerCorner = localCursor - m_Offset - containerRect.get_position();
    // Taking sizeDelta off the handle's size leaves the part that its anchors produce, and half of
    // that leads from the centre to the corner. In a container 200 wide with a size of 0.2 that
    // part is 40, so a centre at 100 puts the corner at 80; the free length is 160 and the value
    // 0.5.
    const Vector2 handleCorner = handleCenterRelativeToContainerCorner -
                                 (m_HandleRect->get_rect().get_size() - m_HandleRect->get_sizeDelta()) * 0.5f;
    const float parentSize = get_axis() == Axis::Horizontal ? containerRect.m_Width : containerRect.m_Height;
    const float remainingSize = parentSize * (1.0f - m_Size);
    // A handle as long as its container has no room to move, and dividing by that length would
    // fail.
    if (remainingSize <= 0) return;
    // Reversed directions count from the far end. Dragging past either end gives a result outside
    // 0 to 1, which Set clamps.
    switch (m_Direction) {
        case Direction::LeftToRight:
            Set(handleCorner.x / remainingSize, true);
            break;
        case Direction::RightToLeft:
            Set(1.0f - handleCorner.x / remainingSize, true);
            break;
        case Direction::BottomToTop:
            Set(handleCorner.y / remainingSize, true);
            break;
        case Direction::TopToBottom:
            Set(1.0f - handleCorner.y / remainingSize, true);
            break;
    }
}

void Scrollbar::OnBeginDrag(PointerEventData* eventData) {
    // Cleared ahead of the checks, so the paging in ClickRepeat stops as soon as a drag begins,
    // even one that is then refused.
    isPointerDownAndNotDragging = false;
    if (!MayDrag(eventData) || !Live(m_ContainerRect)) return;
    // With no offset the handle centres itself on the pointer, which is what happens when the drag
    // starts beside it.
    m_Offset = Vector2{0, 0};
    if (RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->position,
                                                           eventData->get_enterEventCamera())) {
        Vector2 localMousePos{};
        // Keeps the distance between pointer and handle centre, so a handle grabbed near its end
        // does not jump.
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->position,
                                                                     eventData->get_pressEventCamera(), localMousePos))
            m_Offset = localMousePos - m_HandleRect->get_rect().get_center();
    }
}

void Scrollbar::OnDrag(PointerEventData* eventData) {
    if (!MayDrag(eventData) || !Live(m_ContainerRect)) return;
    UpdateDrag(eventData);
}

void Scrollbar::OnPointerDown(PointerEventData* eventData) {
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Must be set before the coroutine starts, because ClickRepeat tests it before doing anything.
    isPointerDownAndNotDragging = true;
    m_PointerDownRepeat = StartCoroutine(ClickRepeat(eventData));
}

void Scrollbar::OnPointerUp(PointerEventData* eventData) {
    Selectable::OnPointerUp(eventData);
    // Not guarded by MayDrag, so a release ends the paging even if the bar has been disabled since
    // the press.
    isPointerDownAndNotDragging = false;
}

// While the button is held beside the handle, moves the value by one handle size per frame, for
// example from 0.5 to 0.7 with a size of 0.2. Once the handle lies under the pointer the value
// rests, but the loop keeps running until release or until a drag starts.
managed::Enumerator Scrollbar::ClickRepeat(PointerEventData* eventData) {
    while (isPointerDownAndNotDragging) {
        if (!RectTransformUtility::RectangleContainsScreenPoint(m_HandleRect, eventData->position,
                                                                eventData->get_enterEventCamera())) {
            Vector2 localMousePos{};
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(
                    m_HandleRect, eventData->position, eventData->get_pressEventCamera(), localMousePos)) {
                // Which side of the handle the pointer is on, in the direction values grow: a reversed
                // bar grows towards the lower coordinates, so paging still moves towards the pointer.
                bool towardsLowerValues = ScrollbarAxisOf(localMousePos, get_axis()) < 0;
                if (get_reverseValue()) towardsLowerValues = !towardsLowerValues;
                set_value(towardsLowerValues ? get_value() - m_Size : get_value() + m_Size);
            }
        }
        co_yield managed::New<MorvaEngine::WaitForEndOfFrame>();
    }
    if (m_PointerDownRepeat != nullptr) {
        // The handle is copied and the field cleared first, so the field no longer refers to this
        // run when the stop is made.
        MorvaEngine::Coroutine* self = m_PointerDownRepeat;
        m_PointerDownRepeat = nullptr;
        StopCoroutine(self);
    }
}

// A direction along the bar changes the value if there is no neighbour to select on that side;
// otherwise the base class handles the move as navigation. On a reversed bar the signs swap, so
// Left raises the value of a right-to-left bar and the handle still moves left.
void Scrollbar::OnMove(AxisEventData* eventData) {
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    const float step = get_stepSize();
    const bool reverse = get_reverseValue();
    switch (eventData->moveDir) {
        case MoveDirection::Left:
            if (get_axis() == Axis::Horizontal && FindSelectableOnLeft() == nullptr)
                Set(reverse ? get_value() + step : get_value() - step, true);
            else
                Selectable::OnMove(eventData);
            break;
        case MoveDirection::Right:
            if (get_axis() == Axis::Horizontal && FindSelectableOnRight() == nullptr)
                Set(reverse ? get_value() - step : get_value() + step, true);
            else
                Selectable::OnMove(eventData);
            break;
        case MoveDirection::Up:
            if (get_axis() == Axis::Vertical && FindSelectableOnUp() == nullptr)
                Set(reverse ? get_value() - step : get_value() + step, true);
            else
                Selectable::OnMove(eventData);
            break;
        case MoveDirection::Down:
            if (get_axis() == Axis::Vertical && FindSelectableOnDown() == nullptr)
                Set(reverse ? get_value() + step : get_value() - step, true);
            else
                Selectable::OnMove(eventData);
            break;
        case MoveDirection::None:
            break;
    }
}

// Under automatic navigation the bar keeps the arrows along its own axis for changing the value,
// and null is what tells OnMove to do so. In other modes the base class may name a neighbour,
// which then takes precedence.
Selectable* Scrollbar::FindSelectableOnLeft() {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Scrollbar::FindSelectableOnRight() {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnRight();
}
// The same rule for vertical bars, where Up and Down are kept.
Selectable* Scrollbar::FindSelectableOnUp() {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Scrollbar::FindSelectableOnDown() {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnDown();
}

// Lets the handle follow the pointer without first waiting for the usual drag distance.
void Scrollbar::OnInitializePotentialDrag(PointerEventData* eventData) { eventData->useDragThreshold = false; }

void Scrollbar::SetDirection(Direction direction, bool includeRectLayouts) {
    // Axis and reversal are read before the direction changes, since they are compared with the
    // new ones below.
    const Axis oldAxis = get_axis();
    const bool oldReverse = get_reverseValue();
    set_direction(direction);
    if (!includeRectLayouts) return;
    auto* rect = managed::As<MorvaEngine::RectTransform*>(get_transform());
    // A change of axis swaps the layout's two dimensions, and a change of reversal mirrors it
    // along the new axis. Going from left-to-right to top-to-bottom needs both, while
    // left-to-right to right-to-left needs only the mirroring.
    if (get_axis() != oldAxis) RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(rect, static_cast<int32_t>(get_axis()), true, true);
}

MORVA_BIND(ScrollEvent) {}

// Registers the bar with the scripting runtime.
MORVA_BIND(Scrollbar) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Scrollbar", 32);
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.Interface<EventSystems::IBeginDragHandler>();
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IInitializePotentialDragHandler>();
    b.Interface<ICanvasElement>();
    MORVA_FIELD(m_HandleRect, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Direction, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Value, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Size, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_NumberOfSteps, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_OnValueChanged, FieldAttr::Private).Attribute<SerializeField>();
    // These hold drag, paging and layout state for the running bar and carry no SerializeField,
    // unlike the settings above.
    MORVA_FIELD(m_ContainerRect, FieldAttr::Private);
    MORVA_FIELD(m_Offset, FieldAttr::Private);
    MORVA_FIELD(m_Tracker, FieldAttr::Private);
    MORVA_FIELD(m_PointerDownRepeat, FieldAttr::Private);
    MORVA_FIELD(isPointerDownAndNotDragging, FieldAttr::Private);
    MORVA_PROPERTY(handleRect);
    MORVA_PROPERTY(direction);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(size);
    MORVA_PROPERTY(numberOfSteps);
    MORVA_PROPERTY(onValueChanged);
    MORVA_METHOD(SetDirection);
    MORVA_METHOD(Rebuild, kVirtual);
    MORVA_METHOD(OnBeginDrag, kVirtual);
    MORVA_METHOD(OnDrag, kVirtual);
    MORVA_METHOD(OnInitializePotentialDrag, kVirtual);
    MORVA_METHOD(OnPointerDown, kVirtual);
    MORVA_METHOD(OnPointerUp, kVirtual);
    MORVA_METHOD(OnMove, kVirtual);
    MORVA_METHOD(FindSelectableOnLeft, kVirtual);
    MORVA_METHOD(FindSelectableOnRight, kVirtual);
    MORVA_METHOD(FindSelectableOnUp, kVirtual);
    MORVA_METHOD(FindSelectableOnDown, kVirtual);
    MORVA_METHOD(ClickRepeat, MethodAttr::Private);
    MORVA_METHOD(IsDestroyed);
}

}  // namespace MorvaEngine::UI
