/*
 * Turns drags, move keys and property edits into one stored value and draws it through the anchors
 * of the fill and handle rectangles. Input and range changes end in Set, which clamps, rounds,
 * stores, redraws and then notifies. A drag first becomes a fraction of the container's length and
 * is mapped to the range by set_normalizedValue. UpdateVisuals works from the references gathered
 * by UpdateCachedReferences, so these must be refreshed first, as OnEnable and the two rect
 * setters do.
 */
#include "scripting-api/ui/controls/Slider.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/Image.h"

namespace MorvaEngine::UI {
using detail::Live;
using EventSystems::MoveDirection;

namespace {
// Returns a reference, so the same helper both reads a component and assigns to it; the vector
// must outlive the result.
float& SliderAxisOf(Vector2& v, SliderAxis axis) { return axis == SliderAxis::Horizontal ? v.x : v.y; }
// Halves away from zero.
float SliderRound(float v) { return std::round(v); }
}  // namespace

void Slider::set_fillRect(MorvaEngine::RectTransform* value) {
    if (SetPropertyUtility::SetClass(m_FillRect, value)) {
        // The cache comes first: UpdateVisuals tests the cached container, which would otherwise
        // still belong to the previous rectangle.
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_handleRect(MorvaEngine::RectTransform* value) {
    if (SetPropertyUtility::SetClass(m_HandleRect, value)) {
        UpdateCachedReferences();
        UpdateVisuals();
    }
}

void Slider::set_direction(Direction value) {
    // The value is unaffected, so there is no callback. The layout of the slider is left alone
    // too; SetDirection handles that.
    if (SetPropertyUtility::SetStruct(m_Direction, value)) UpdateVisuals();
}

void Slider::set_minValue(float value) {
    if (SetPropertyUtility::SetStruct(m_MinValue, value)) {
        // Pushes the old value through the new range and notifies if that moves it: value 1 with a
        // new minimum of 2 becomes 2.
        Set(m_Value, true);
        // Needed even when Set returned early, because the fraction depends on the range. With
        // value 5 and maximum 10, raising the minimum from 0 to 2 leaves the value but moves the
        // fraction from 0.5 to 0.375.
        UpdateVisuals();
    }
}

void Slider::set_maxValue(float value) {
    if (SetPropertyUtility::SetStruct(m_MaxValue, value)) {
        Set(m_Value, true);
        UpdateVisuals();
    }
}

void Slider::set_wholeNumbers(bool value) {
    if (SetPropertyUtility::SetStruct(m_WholeNumbers, value)) {
        // Switching this on rounds the stored value, for example 2.6 to 3 in a range of 0 to 10.
        // Switching it off does not bring the 2.6 back.
        Set(m_Value, true);
        UpdateVisuals();
    }
}

// Rounds on reading as well, so a stored fraction that has not yet passed through Set is still
// reported whole.
float Slider::get_value() { return m_WholeNumbers ? SliderRound(m_Value) : m_Value; }

float Slider::get_normalizedValue() {
    // An empty range has no meaningful fraction, so the visuals rest at the start.
    if (Mathf::Approximately(m_MinValue, m_MaxValue)) return 0.0f;
    // Uses get_value rather than m_Value, so the drawn position agrees with the rounded number
    // callers see.
    return Mathf::InverseLerp(m_MinValue, m_MaxValue, get_value());
}

void Slider::set_normalizedValue(float value) { set_value(Mathf::Lerp(m_MinValue, m_MaxValue, value)); }

void Slider::Set(float input, bool sendCallback) {
    float newValue = Mathf::Clamp(input, m_MinValue, m_MaxValue);
    if (m_WholeNumbers) newValue = SliderRound(newValue);
    // Stops repeated notifications: with whole numbers, drags to 3.2 and then 3.4 both give 3 and
    // only the first can notify. The redraw is skipped as well, which is why callers that changed
    // something else call UpdateVisuals themselves.
    if (m_Value == newValue) return;
    m_Value = newValue;
    // The value is stored and drawn before listeners run, so a listener that reads the slider sees
    // the new state.
    UpdateVisuals();
    if (sendCallback) m_OnValueChanged->Invoke(newValue);
}

void Slider::UpdateCachedReferences() {
    if (Live(m_FillRect)) {
        m_FillTransform = m_FillRect->get_transform();
        m_FillImage = m_FillRect->GetComponent<Image>();
        MorvaEngine::Transform* parent = m_FillTransform->get_parent();
        // The parent is the container because anchors are fractions of the parent's rectangle.
        // Without a live parent the container is null and the fill is not drawn.
        m_FillContainerRect = Live(parent) ? parent->GetComponent<MorvaEngine::RectTransform>() : nullptr;
    } else {
        // A null container is what makes UpdateVisuals skip this part.
        m_FillContainerRect = nullptr;
        m_FillImage = nullptr;
    }
    if (Live(m_HandleRect)) {
        m_HandleTransform = m_HandleRect->get_transform();
        MorvaEngine::Transform* parent = m_HandleTransform->get_parent();
        m_HandleContainerRect = Live(parent) ? parent->GetComponent<MorvaEngine::RectTransform>() : nullptr;
    } else {
        m_HandleContainerRect = nullptr;
    }
}

void Slider::UpdateVisuals() {
    // Drops the earlier registrations before adding the current ones, so a rectangle that is no
    // longer used does not stay marked as driven.
    m_Tracker.Clear();
    const float normalized = get_normalizedValue();
    if (Live(m_FillContainerRect)) {
        m_Tracker.Add(this, m_FillRect, DrivenTransformProperties::Anchors);
        Vector2 anchorMin{0, 0};
        Vector2 anchorMax{1, 1};
        // A filled image shows the value by its fill amount, so its anchors stay stretched over
        // the whole container. Moving them too would apply the fraction twice.
        if (Live(m_FillImage) && m_FillImage->get_type() == ImageType::Filled) {
            m_FillImage->set_fillAmount(normalized);
        } else if (get_reverseValue()) {
            // Reversed, the fill grows from the far end: a fraction of 0.25 with RightToLeft gives
            // x anchors from 0.75 to 1. The branch below gives 0 to 0.25 for LeftToRight.
            SliderAxisOf(anchorMin, get_axis()) = 1.0f - normalized;
        } else {
            SliderAxisOf(anchorMax, get_axis()) = normalized;
        }
        m_FillRect->set_anchorMin(anchorMin);
        m_FillRect->set_anchorMax(anchorMax);
    }
    if (Live(m_HandleContainerRect)) {
        m_Tracker.Add(this, m_HandleRect, DrivenTransformProperties::Anchors);
        Vector2 anchorMin{0, 0};
        Vector2 anchorMax{1, 1};
        const float at = get_reverseValue() ? 1.0f - normalized : normalized;
        // Both anchors meet at one point on the slider's axis and stay at 0 and 1 on the other, so
        // the handle follows the value while stretching across the track.
        SliderAxisOf(anchorMin, get_axis()) = at;
        SliderAxisOf(anchorMax, get_axis()) = at;
        m_HandleRect->set_anchorMin(anchorMin);
        m_HandleRect->set_anchorMax(anchorMax);
    }
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateCachedReferences();
    // Brings a loaded value into range without notifying, since enabling is not a change by the
    // user. The redraw below is still needed because Set does nothing when the value already fits.
    Set(m_Value, false);
    UpdateVisuals();
}

void Slider::OnDisable() {
    // Releases the driven anchors while the slider is off; OnEnable registers them again through
    // UpdateVisuals.
    m_Tracker.Clear();
    Selectable::OnDisable();
}

void Slider::OnRectTransformDimensionsChange() {
    if (IsActive()) UpdateVisuals();
}

// The common gate for presses and drags: active, interactable and left button only.
bool Slider::MayDrag(PointerEventData* eventData) {
    return IsActive() && IsInteractable() && eventData->button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(PointerEventData* eventData, MorvaEngine::Camera* cam) {
    // The handle's container is preferred because the handle travels along it; the fill's
    // container serves a slider that has no handle.
    MorvaEngine::RectTransform* clickRect = Live(m_HandleContainerRect) ? m_HandleContainerRect : m_FillContainerRect;
    if (!Live(clickRect)) return;
    const Rect rect = clickRect->get_rect();
    Vector2 size = rect.get_size();
    const float length = SliderAxisOf(size, get_axis());
    // Avoids dividing by zero for a collapsed track; written as a negation, it also rejects NaN.
    if (!(length > 0)) return;
    Vector2 localCursor{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->position, cam, localCursor))
        return;
    // Makes the cursor relative to the rectangle's position and takes off the grab offset. With x
    // position -100, length 200, cursor 50 and offset 10, this gives 140, so the fraction is 0.7.
    localCursor = localCursor - rect.get_position() - m_Offset;
    const float val = Mathf::Clamp01(SliderAxisOf(localCursor, get_axis()) / length);
    // Mirrors the fraction for reversed directions, so 0.7 becomes 0.3. Going through
    // set_normalizedValue applies the range, rounding and callback.
    set_normalizedValue(get_reverseValue() ? 1.0f - val : val);
}

void Slider::OnPointerDown(PointerEventData* eventData) {
    // Returns before the base handler, so a press that fails the gate does not reach Selectable
    // either.
    if (!MayDrag(eventData)) return;
    Selectable::OnPointerDown(eventData);
    // Clears the offset of the previous grab, which would otherwise shift a press on the track.
    m_Offset = Vector2{0, 0};
    if (Live(m_HandleContainerRect) && RectTransformUtility::RectangleContainsScreenPoint(
                                           m_HandleRect, eventData->position, eventData->get_enterEventCamera())) {
        // A press on the handle keeps the value and remembers where the handle was grabbed.
        Vector2 localMousePos{};
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(m_HandleRect, eventData->position,
                                                                     eventData->get_pressEventCamera(), localMousePos))
            m_Offset = localMousePos;
    } else {
        // A press outside the handle jumps to the cursor at once, with a zero offset.
        UpdateDrag(eventData, eventData->get_pressEventCamera());
    }
}

void Slider::OnDrag(PointerEventData* eventData) {
    if (!MayDrag(eventData)) return;
    UpdateDrag(eventData, eventData->get_pressEventCamera());
}

void Slider::OnMove(AxisEventData* eventData) {
    // A slider that cannot change still lets the move travel on to a neighbour.
    if (!IsActive() || !IsInteractable()) {
        Selectable::OnMove(eventData);
        return;
    }
    const float step = get_stepSize();
    const bool reverse = get_reverseValue();
    switch (eventData->moveDir) {
        case MoveDirection::Left:
            // The value moves only along the slider's own axis and only when no neighbour is found
            // that way; otherwise the base class handles navigation. With RightToLeft the left key
            // raises the value, since the larger end lies on the left.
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
            // Up raises a BottomToTop slider and lowers a TopToBottom one. A horizontal slider
            // leaves this key to navigation.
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

Selectable* Slider::FindSelectableOnLeft() {
    // Null makes OnMove step the value instead of leaving the slider. The test is for exactly
    // Automatic, so modes such as Explicit or Horizontal still ask the base class, and a neighbour
    // it finds takes priority over stepping.
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnLeft();
}
Selectable* Slider::FindSelectableOnRight() {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Horizontal) return nullptr;
    return Selectable::FindSelectableOnRight();
}
Selectable* Slider::FindSelectableOnUp() {
    // The same rule for a vertical slider; a horizontal one can still be left upwards in Automatic
    // mode.
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnUp();
}
Selectable* Slider::FindSelectableOnDown() {
    if (m_Navigation.m_Mode == NavigationMode::Automatic && get_axis() == Axis::Vertical) return nullptr;
    return Selectable::FindSelectableOnDown();
}

// Lets a drag begin with the first movement, so the value follows the pointer without a dead zone.
void Slider::OnInitializePotentialDrag(PointerEventData* eventData) { eventData->useDragThreshold = false; }

void Slider::SetDirection(Direction direction, bool includeRectLayouts) {
    // Axis and reversal are computed from m_Direction, so the old ones must be read before it is
    // overwritten.
    const Axis oldAxis = get_axis();
    const bool oldReverse = get_reverseValue();
    set_direction(direction);
    if (!includeRectLayouts) return;
    auto* rect = managed::As<MorvaEngine::RectTransform*>(get_transform());
    // Axis and reversal are handled separately, and a change can need both. LeftToRight to
    // BottomToTop changes only the axis; LeftToRight to TopToBottom also flips along the new axis.
    if (get_axis() != oldAxis) RectTransformUtility::FlipLayoutAxes(rect, true, true);
    if (get_reverseValue() != oldReverse)
        RectTransformUtility::FlipLayoutOnAxis(rect, static_cast<int32_t>(get_axis()), true, true);
}

MORVA_BIND(SliderEvent) {}

// Registers the class, its interfaces and its members with the managed side. Members are bound by
// name, so a renamed field or method must be changed here too.
MORVA_BIND(Slider) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Slider", 34);
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IInitializePotentialDragHandler>();
    b.Interface<ICanvasElement>();
    // The fields marked SerializeField are the saved settings. They are registered as private even
    // though the C++ members are public, so managed code goes through the properties.
    MORVA_FIELD(m_FillRect, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_HandleRect, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Direction, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MinValue, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MaxValue, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_WholeNumbers, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Value, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_OnValueChanged, FieldAttr::Private).Attribute<SerializeField>();
    // From here on the fields are working state without SerializeField: references are looked up
    // again on enable, the offset is reset by a press and the tracker is refilled on redraw.
    MORVA_FIELD(m_FillImage, FieldAttr::Private);
    MORVA_FIELD(m_FillTransform, FieldAttr::Private);
    MORVA_FIELD(m_FillContainerRect, FieldAttr::Private);
    MORVA_FIELD(m_HandleTransform, FieldAttr::Private);
    MORVA_FIELD(m_HandleContainerRect, FieldAttr::Private);
    MORVA_FIELD(m_Offset, FieldAttr::Private);
    MORVA_FIELD(m_Tracker, FieldAttr::Private);
    MORVA_PROPERTY(fillRect);
    MORVA_PROPERTY(handleRect);
    MORVA_PROPERTY(direction);
    MORVA_PROPERTY(minValue);
    MORVA_PROPERTY(maxValue);
    MORVA_PROPERTY(wholeNumbers);
    MORVA_PROPERTY(value);
    MORVA_PROPERTY(normalizedValue);
    MORVA_PROPERTY(onValueChanged);
    MORVA_METHOD(SetDirection);
    MORVA_METHOD(Rebuild, kVirtual);
    MORVA_METHOD(OnDrag, kVirtual);
    MORVA_METHOD(OnInitializePotentialDrag, kVirtual);
    MORVA_METHOD(OnPointerDown, kVirtual);
    MORVA_METHOD(OnMove, kVirtual);
    MORVA_METHOD(FindSelectableOnLeft, kVirtual);
    MORVA_METHOD(FindSelectableOnRight, kVirtual);
    MORVA_METHOD(FindSelectableOnUp, kVirtual);
    MORVA_METHOD(FindSelectableOnDown, kVirtual);
    MORVA_METHOD(IsDestroyed);
}

}  // namespace MorvaEngine::UI
