/*
 * Moves a content rectangle inside a view and keeps two optional scroll bars in step with it.
 * Drag, wheel and per-frame motion each build a candidate anchored position, ask CalculateOffset
 * how far it would leave the content out of bounds, and write it through
 * SetContentAnchoredPosition. All of that arithmetic reads m_ViewBounds and m_ContentBounds, both
 * in the view's local space, so UpdateBounds has to run first. LateUpdate compares the result with
 * the snapshot of the previous change, then refreshes the bars and raises the event. A bar the
 * user moves comes back in through SetNormalizedPosition.
 */
#include "scripting-api/ui/controls/ScrollRect.h"

#include <cmath>
#include <limits>

#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Registration.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/controls/Scrollbar.h"

namespace MorvaEngine::UI {
using detail::Live;

namespace {
// Returns a reference, so callers can assign to the chosen component as well as read it. Axis 0 is
// x, and any other number means y.
float& ScrollAxis(Vector2& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
float& ScrollAxis(Vector3& v, int32_t axis) { return axis == 0 ? v.x : v.y; }
// Vector equality as the engine's vectors compare: within a squared distance of 1e-10.
bool ScrollVectorsDiffer(Vector3 a, Vector3 b) { return (a - b).get_sqrMagnitude() >= 1e-10f; }
bool ScrollVectorsDiffer(Vector2 a, Vector2 b) { return (a - b).get_sqrMagnitude() >= 1e-10f; }
// Used by LateUpdate to notice a resize or shift of the view or content; the tolerance in the
// vector test keeps rounding noise from counting as one.
bool ScrollBoundsDiffer(const Bounds& a, const Bounds& b) {
    return ScrollVectorsDiffer(a.m_Center, b.m_Center) || ScrollVectorsDiffer(a.m_Extents, b.m_Extents);
}
}  // namespace

// Looks the transform up on first use and again whenever the cached one is no longer live.
MorvaEngine::RectTransform* ScrollRect::get_viewRect() {
    if (!Live(m_ViewRect)) m_ViewRect = managed::As<MorvaEngine::RectTransform*>(get_transform());
    return m_ViewRect;
}

// --- scroll bars ---------------------------------------------------------------------------------

void ScrollRect::AddScrollbarListener(Scrollbar* bar, bool horizontal) {
    // The flag picks which setter the delegate is bound to. RemoveScrollbarListener has to be
    // called with the same flag, or it would build a delegate for the other axis and leave this
    // one attached.
    bar->get_onValueChanged()->AddListener(managed::NewDelegate<Events::MorvaAction<float>>(
        this, horizontal ? &ScrollRect::SetHorizontalNormalizedPosition : &ScrollRect::SetVerticalNormalizedPosition));
}

void ScrollRect::RemoveScrollbarListener(Scrollbar* bar, bool horizontal) {
    // A new delegate is built here instead of keeping the one that was added, so the match depends
    // on the target and method being equal, not on object identity.
    bar->get_onValueChanged()->RemoveListener(managed::NewDelegate<Events::MorvaAction<float>>(
        this, horizontal ? &ScrollRect::SetHorizontalNormalizedPosition : &ScrollRect::SetVerticalNormalizedPosition));
}

void ScrollRect::set_horizontalScrollbar(Scrollbar* value) {
    // The old bar is unhooked before the field is overwritten. Afterwards it could not be reached
    // from here and would go on moving this content.
    if (Live(m_HorizontalScrollbar)) RemoveScrollbarListener(m_HorizontalScrollbar, true);
    m_HorizontalScrollbar = value;
    if (Live(m_HorizontalScrollbar)) AddScrollbarListener(m_HorizontalScrollbar, true);
}

void ScrollRect::set_verticalScrollbar(Scrollbar* value) {
    if (Live(m_VerticalScrollbar)) RemoveScrollbarListener(m_VerticalScrollbar, false);
    m_VerticalScrollbar = value;
    if (Live(m_VerticalScrollbar)) AddScrollbarListener(m_VerticalScrollbar, false);
}

// Sets each bar's size to the visible share of the content, reduced by how far the content is
// pulled past its edge. With a view of 100 and content of 400 the size is 100 / 400 = 0.25; pulled
// 20 too far it shrinks to 80 / 400 = 0.2. An empty content length gives a full bar and avoids the
// division by zero.
void ScrollRect::UpdateScrollbars(Vector2 offset) {
    if (Live(m_HorizontalScrollbar)) {
        const float contentSize = m_ContentBounds.get_size().x;
        m_HorizontalScrollbar->set_size(
            contentSize > 0 ? Mathf::Clamp01((m_ViewBounds.get_size().x - std::fabs(offset.x)) / contentSize) : 1.0f);
        // If the bar reports this as a change, its listener calls SetNormalizedPosition on this
        // object. The 0.01 threshold there stops the echo from moving the content again.
        m_HorizontalScrollbar->set_value(get_horizontalNormalizedPosition());
    }
    if (Live(m_VerticalScrollbar)) {
        const float contentSize = m_ContentBounds.get_size().y;
        m_VerticalScrollbar->set_size(
            contentSize > 0 ? Mathf::Clamp01((m_ViewBounds.get_size().y - std::fabs(offset.y)) / contentSize) : 1.0f);
        m_VerticalScrollbar->set_value(get_verticalNormalizedPosition());
    }
}

// --- lifecycle -----------------------------------------------------------------------------------

bool ScrollRect::IsActive() { return UIBehaviour::IsActive() && Live(m_Content); }

// Besides hooking up the bars, this queues a layout rebuild, which leads to Rebuild and so to the
// first valid bounds.
void ScrollRect::OnEnable() {
    UIBehaviour::OnEnable();
    if (Live(m_HorizontalScrollbar)) AddScrollbarListener(m_HorizontalScrollbar, true);
    if (Live(m_VerticalScrollbar)) AddScrollbarListener(m_VerticalScrollbar, false);
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(this);
}

void ScrollRect::OnDisable() {
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    if (Live(m_HorizontalScrollbar)) RemoveScrollbarListener(m_HorizontalScrollbar, true);
    if (Live(m_VerticalScrollbar)) RemoveScrollbarListener(m_VerticalScrollbar, false);
    // Forgetting the layout makes the first scroll or LateUpdate after re-enabling force a fresh
    // one instead of using geometry from before.
    m_HasRebuiltLayout = false;
    UIBehaviour::OnDisable();
}

void ScrollRect::Rebuild(CanvasUpdate executing) {
    // Only after layout do the rectangles have their final sizes, so the earlier and later stages
    // are ignored.
    if (executing != CanvasUpdate::PostLayout) return;
    UpdateBounds();
    UpdateScrollbars(Vector2{0, 0});
    // Taking the snapshot here means that the next LateUpdate does not mistake the layout's own
    // changes for scrolling and raise the event.
    UpdatePrevData();
    m_HasRebuiltLayout = true;
}

// Forces a canvas update when no layout pass has reached this object since it was enabled. During
// a running layout pass it does nothing, so that pass is not entered a second time.
void ScrollRect::EnsureLayoutHasRebuilt() {
    if (!m_HasRebuiltLayout && !CanvasUpdateRegistry::IsRebuildingLayout()) MorvaEngine::Canvas::ForceUpdateCanvases();
}

// --- bounds --------------------------------------------------------------------------------------

Bounds ScrollRect::GetBounds() {
    if (!Live(m_Content)) return Bounds{};
    m_Content->GetWorldCorners(m_Corners);
    // World corners are brought into the view's local space, so that content which is scaled or
    // rotated against the view can still be compared with the view's own rectangle.
    const Matrix4x4 viewWorldToLocalMatrix = get_viewRect()->get_worldToLocalMatrix();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starting from opposite infinities lets the first corner replace both limits, whatever its
    // sign.
    Vector3 vMin{kInf, kInf, kInf};
    Vector3 vMax{-kInf, -kInf, -kInf};
    for (int32_t j = 0; j < 4; ++j) {
        const Vector3 v = viewWorldToLocalMatrix.MultiplyPoint3x4((*m_Corners)[j]);
        vMin = Vector3{std::min(v.x, vMin.x), std::min(v.y, vMin.y), std::min(v.z, vMin.z)};
        vMax = Vector3{std::max(v.x, vMax.x), std::max(v.y, vMax.y), std::max(v.z, vMax.z)};
    }
    // A zero-sized box at the minimum, grown to take in the maximum, spans exactly the two corners
    // found.
    Bounds bounds = Bounds::Make(vMin, Vector3{0, 0, 0});
    bounds.Encapsulate(vMax);
    return bounds;
}

// Re-measures both boxes. Callers run it again after each move, since nothing else keeps the
// stored bounds current.
void ScrollRect::UpdateBounds() {
    const Rect viewRect = get_viewRect()->get_rect();
    m_ViewBounds = Bounds::Make(Vector3{viewRect.get_center().x, viewRect.get_center().y, 0.0f},
                                Vector3{viewRect.m_Width, viewRect.m_Height, 0.0f});
    m_ContentBounds = GetBounds();
    if (!Live(m_Content)) return;
    // Content smaller than the view counts as filling it, anchored at its pivot's side.
    Vector3 contentSize = m_ContentBounds.get_size();
    Vector3 contentPos = m_ContentBounds.m_Center;
    const Vector3 excess = m_ViewBounds.get_size() - contentSize;
    const Vector2 pivot = m_Content->get_pivot();
    // Widening the box moves its centre so that the edge on the pivot's side stays put. With a
    // view 100 wide and content from 0 to 60, the excess is 40: pivot 0 moves the centre from 30
    // to 50, giving 0 to 100, while pivot 1 moves it to 10, giving -40 to 60.
    if (excess.x > 0) {
        contentPos.x -= excess.x * (pivot.x - 0.5f);
        contentSize.x = m_ViewBounds.get_size().x;
    }
    if (excess.y > 0) {
        contentPos.y -= excess.y * (pivot.y - 0.5f);
        contentSize.y = m_ViewBounds.get_size().y;
    }
    m_ContentBounds.set_size(contentSize);
    m_ContentBounds.m_Center = contentPos;
}

// Returns the correction to add to a position that lies delta away from the current one, or zero
// if that position is allowed. With the view at 0 to 100 and content at 0 to 400, a delta of 30
// would open a gap on the left, so the result is -30. UpdateBounds has padded the content to at
// least the view's size, so a gap at one edge excludes a gap at the other. A disabled axis always
// gets zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) {
    Vector2 offset{0, 0};
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vector3 min = m_ContentBounds.get_min();
    Vector3 max = m_ContentBounds.get_max();
    const Vector3 viewMin = m_ViewBounds.get_min();
    const Vector3 viewMax = m_ViewBounds.get_max();
    if (m_Horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        if (min.x > viewMin.x) {
            offset.x = viewMin.x - min.x;
        } else if (max.x < viewMax.x) {
            offset.x = viewMax.x - max.x;
        }
    }
    if (m_Vertical) {
        min.y += delta.y;
        max.y += delta.y;
        // The y axis points up, so this branch closes a gap at the top edge and the next one a gap
        // at the bottom.
        if (max.y < viewMax.y) {
            offset.y = viewMax.y - max.y;
        } else if (min.y > viewMin.y) {
            offset.y = viewMin.y - min.y;
        }
    }
    return offset;
}

// Turns an overshoot into a smaller displacement of the same sign that approaches viewSize but
// does not pass it, so each further pull yields less. For an overshoot of 100 in a view of 100: (1
// - 1 / 1.55) * 100, about 35.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching >= 0 ? 1.0f : -1.0f);
}

// The content must be live; the callers in this class check that first. Drag, wheel and inertia
// all write through here, which is where a disabled axis is held at its current coordinate.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    const Vector2 current = m_Content->get_anchoredPosition();
    if (!m_Horizontal) position.x = current.x;
    if (!m_Vertical) position.y = current.y;
    if (ScrollVectorsDiffer(position, current)) {
        m_Content->set_anchoredPosition(position);
        // The move has made the measured content bounds stale, and callers go on to read them.
        UpdateBounds();
    }
}

// Records what LateUpdate compares against, and the position from which it measures drag velocity.
void ScrollRect::UpdatePrevData() {
    m_PrevPosition = Live(m_Content) ? m_Content->get_anchoredPosition() : Vector2{0, 0};
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// --- input ---------------------------------------------------------------------------------------

void ScrollRect::OnInitializePotentialDrag(PointerEventData*) { m_Velocity = Vector2{0, 0}; }

// Remembers where the pointer and the content were at the start. OnDrag derives each position from
// this pair rather than adding up small steps, so errors do not accumulate and the content stays
// under the pointer.
void ScrollRect::OnBeginDrag(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left || !IsActive()) return;
    UpdateBounds();
    m_PointerStartLocalCursor = Vector2{0, 0};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        get_viewRect(), eventData->position, eventData->get_pressEventCamera(), m_PointerStartLocalCursor);
    m_ContentStartPosition = m_Content->get_anchoredPosition();
    m_Dragging = true;
}

// IsActive is not asked here, so a drag also ends when the content has gone away in the meantime.
// The velocity is kept, which lets LateUpdate carry on the fling.
void ScrollRect::OnEndDrag(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left) return;
    m_Dragging = false;
}

void ScrollRect::OnDrag(PointerEventData* eventData) {
    if (eventData->button != PointerEventData::InputButton::Left || !IsActive()) return;
    Vector2 localCursor{};
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(get_viewRect(), eventData->position,
                                                                  eventData->get_pressEventCamera(), localCursor)) {
        // When the pointer cannot be mapped onto the view's plane, the content stays where the
        // last event put it.
        return;
    }
    UpdateBounds();
    Vector2 position = m_ContentStartPosition + (localCursor - m_PointerStartLocalCursor);
    // CalculateOffset expects a distance from the content's present place, not from where the drag
    // began, hence the subtraction.
    const Vector2 offset = CalculateOffset(position - m_Content->get_anchoredPosition());
    position = position + offset;
    if (m_MovementType == MovementType::Elastic) {
        // Adding the offset has put the content exactly at its edge; this gives back a damped part
        // of the overshoot. Pulled 100 too far to the right in a view of 100, offset.x is -100 and
        // RubberDelta about -35.5, so the content rests about 35.5 beyond the edge.
        if (offset.x != 0) position.x = position.x - RubberDelta(offset.x, m_ViewBounds.get_size().x);
        if (offset.y != 0) position.y = position.y - RubberDelta(offset.y, m_ViewBounds.get_size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData* data) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector2 delta = data->scrollDelta;
    // Wheel down is positive; the canvas's up is positive.
    delta.y *= -1;
    // With a single axis enabled, the stronger of the two wheel components drives it, so a
    // sideways wheel still scrolls a vertical list. A delta of (3, 1) after the sign change
    // becomes (0, 3).
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = m_Content->get_anchoredPosition();
    position = position + delta * m_ScrollSensitivity;
    // Only clamped content is corrected at once. Elastic content may overshoot here and is pulled
    // back by LateUpdate.
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - m_Content->get_anchoredPosition());
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

// --- the frame -----------------------------------------------------------------------------------

void ScrollRect::LateUpdate() {
    if (!Live(m_Content)) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    // Unscaled time keeps scrolling alive when the game's time scale is zero.
    const float deltaTime = Time::get_unscaledDeltaTime();
    // A zero delta asks how far out of bounds the content is right now.
    Vector2 offset = CalculateOffset(Vector2{0, 0});
    const Vector2 zero{0, 0};
    // During a drag the position belongs to OnDrag. Otherwise there is work only if the content is
    // out of bounds or still moving.
    if (!m_Dragging && (ScrollVectorsDiffer(offset, zero) || ScrollVectorsDiffer(m_Velocity, zero))) {
        const Vector2 current = m_Content->get_anchoredPosition();
        Vector2 position = current;
        for (int32_t axis = 0; axis < 2; ++axis) {
            Vector2 c = current;
            if (m_MovementType == MovementType::Elastic && ScrollAxis(offset, axis) != 0) {
                // Spring back along a critically damped curve.
                float speed = ScrollAxis(m_Velocity, axis);
                // The target is the current position plus the offset, which is the edge itself.
                // The speed goes in and comes out changed, and storing it lets the next frame
                // continue the same curve.
                ScrollAxis(position, axis) =
                    Mathf::SmoothDamp(ScrollAxis(c, axis), ScrollAxis(c, axis) + ScrollAxis(offset, axis), speed,
                                      m_Elasticity, std::numeric_limits<float>::infinity(), deltaTime);
                ScrollAxis(m_Velocity, axis) = speed;
            } else if (m_Inertia) {
                float& v = ScrollAxis(m_Velocity, axis);
                // The rate is the share of speed left after one second, and the power makes the
                // result independent of frame rate. At 0.135, a speed of 1000 falls to about 367
                // after half a second and to 135 after a whole one.
                v *= std::pow(m_DecelerationRate, deltaTime);
                // Exponential decay does not reach zero by itself, so a speed under one unit per
                // second is cut off and the motion can end.
                if (std::fabs(v) < 1) v = 0;
                ScrollAxis(position, axis) += v * deltaTime;
            } else {
                ScrollAxis(m_Velocity, axis) = 0;
            }
        }
        if (ScrollVectorsDiffer(m_Velocity, zero)) {
            if (m_MovementType == MovementType::Clamped) {
                // The offset computed earlier belongs to the old position; the new one needs its
                // own check before it is written.
                offset = CalculateOffset(position - m_Content->get_anchoredPosition());
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
        }
    }
    // A frame without time (the clock did not advance) measures no speed.
    if (m_Dragging && m_Inertia && deltaTime > 0) {
        // Measured against the last snapshot, so this has to come before UpdatePrevData below.
        // Blending in a share of deltaTime * 10, which is 20 percent for a frame of 0.02 seconds,
        // keeps one jerky frame from deciding the speed of the fling.
        const Vector2 newVelocity = (m_Content->get_anchoredPosition() - m_PrevPosition) / deltaTime;
        m_Velocity = Vector2::Lerp(m_Velocity, newVelocity, deltaTime * 10);
    }
    // A resize of either rectangle counts as well as a move, since both alter the bars and the
    // normalised position.
    if (ScrollBoundsDiffer(m_ViewBounds, m_PrevViewBounds) ||
        ScrollBoundsDiffer(m_ContentBounds, m_PrevContentBounds) ||
        ScrollVectorsDiffer(m_Content->get_anchoredPosition(), m_PrevPosition)) {
        UpdateScrollbars(offset);
        m_OnValueChanged->Invoke(get_normalizedPosition());
        // The snapshot comes last, so movement caused by the bars or by the event's listeners is
        // included in it and does not raise another event next frame.
        UpdatePrevData();
    }
}

// --- normalised positions ------------------------------------------------------------------------

Vector2 ScrollRect::get_normalizedPosition() {
    return Vector2{get_horizontalNormalizedPosition(), get_verticalNormalizedPosition()};
}

void ScrollRect::set_normalizedPosition(Vector2 value) {
    // The axes are placed one after the other, and each one that really moves loses its velocity.
    SetNormalizedPosition(value.x, 0);
    SetNormalizedPosition(value.y, 1);
}

// Gives the share of the hidden length that lies left of the view, re-measuring the bounds as a
// side effect. With the view at 0 to 100 and content at -100 to 300, it is 100 / 300, about 0.33.
// Content pulled past an edge gives a result below 0 or above 1.
float ScrollRect::get_horizontalNormalizedPosition() {
    UpdateBounds();
    const float contentSize = m_ContentBounds.get_size().x, viewSize = m_ViewBounds.get_size().x;
    const float contentMin = m_ContentBounds.get_min().x, viewMin = m_ViewBounds.get_min().x;
    // Content that fits has no hidden length to divide by, so the answer is just which side it has
    // been moved to.
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

// Counts from the bottom: 0 shows the lower end of the content and 1 its top.
float ScrollRect::get_verticalNormalizedPosition() {
    UpdateBounds();
    const float contentSize = m_ContentBounds.get_size().y, viewSize = m_ViewBounds.get_size().y;
    const float contentMin = m_ContentBounds.get_min().y, viewMin = m_ViewBounds.get_min().y;
    if (contentSize <= viewSize) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / (contentSize - viewSize);
}

// The inverse of the two getters, shifting the content until its lower edge lies value times the
// hidden length before the view's. With the view at 0 to 100, content 400 long and a value of
// 0.25, that edge belongs at -75; if it is at -30 now, the content moves by -45. The value is not
// clamped here, and m_Horizontal and m_Vertical are not consulted.
void ScrollRect::SetNormalizedPosition(float value, int32_t axis) {
    // Without content there is nothing to place.
    if (!Live(m_Content)) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    Vector3 contentSize = m_ContentBounds.get_size(), viewSize = m_ViewBounds.get_size();
    Vector3 viewMin = m_ViewBounds.get_min(), contentMin = m_ContentBounds.get_min();
    const float hiddenLength = ScrollAxis(contentSize, axis) - ScrollAxis(viewSize, axis);
    const float contentBoundsMinPosition = ScrollAxis(viewMin, axis) - value * hiddenLength;
    Vector3 localPosition = m_Content->get_localPosition();
    const float newLocalPosition =
        ScrollAxis(localPosition, axis) + contentBoundsMinPosition - ScrollAxis(contentMin, axis);
    // Moves of 0.01 or less are dropped, which also ends the loop in which a bar answers the value
    // that UpdateScrollbars has just given it.
    if (std::fabs(ScrollAxis(localPosition, axis) - newLocalPosition) > 0.01f) {
        ScrollAxis(localPosition, axis) = newLocalPosition;
        m_Content->set_localPosition(localPosition);
        // A fling still under way would otherwise carry the content off the place just asked for.
        ScrollAxis(m_Velocity, axis) = 0;
        UpdateBounds();
    }
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(ScrollRectEvent) {}

// Describes the class to the scripting runtime. A member added to the class needs a line here to
// be registered with it.
MORVA_BIND(ScrollRect) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("UI/Scroll Rect", 33);
    // get_viewRect casts this object's transform to a RectTransform, so the component depends on
    // having one.
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.ClassAttribute<SelectionBaseAttribute>();
    b.ClassAttribute<ExecuteInEditMode>();
    b.Interface<EventSystems::IInitializePotentialDragHandler>();
    b.Interface<EventSystems::IBeginDragHandler>();
    b.Interface<EventSystems::IEndDragHandler>();
    b.Interface<EventSystems::IDragHandler>();
    b.Interface<EventSystems::IScrollHandler>();
    b.Interface<ICanvasElement>();
    // The fields marked SerializeField are the settings and references a user configures.
    MORVA_FIELD(m_Content, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Horizontal, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Vertical, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_MovementType, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Elasticity, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Inertia, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_DecelerationRate, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_ScrollSensitivity, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_HorizontalScrollbar, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_VerticalScrollbar, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_OnValueChanged, FieldAttr::Private).Attribute<SerializeField>();
    // From here on the fields are working state without that attribute: drag anchors, measured
    // bounds, velocity and the last snapshot.
    MORVA_FIELD(m_PointerStartLocalCursor, FieldAttr::Private);
    MORVA_FIELD(m_ContentStartPosition, FieldAttr::Private);
    MORVA_FIELD(m_ViewRect, FieldAttr::Private);
    MORVA_FIELD(m_ContentBounds, FieldAttr::Private);
    MORVA_FIELD(m_ViewBounds, FieldAttr::Private);
    MORVA_FIELD(m_Velocity, FieldAttr::Private);
    MORVA_FIELD(m_Dragging, FieldAttr::Private);
    MORVA_FIELD(m_PrevPosition, FieldAttr::Private);
    MORVA_FIELD(m_PrevContentBounds, FieldAttr::Private);
    MORVA_FIELD(m_PrevViewBounds, FieldAttr::Private);
    MORVA_FIELD(m_HasRebuiltLayout, FieldAttr::Private);
    MORVA_FIELD(m_Corners, FieldAttr::Private);
    MORVA_PROPERTY(content);
    MORVA_PROPERTY(horizontal);
    MORVA_PROPERTY(vertical);
    MORVA_PROPERTY(movementType);
    MORVA_PROPERTY(elasticity);
    MORVA_PROPERTY(inertia);
    MORVA_PROPERTY(decelerationRate);
    MORVA_PROPERTY(scrollSensitivity);
    MORVA_PROPERTY(horizontalScrollbar);
    MORVA_PROPERTY(verticalScrollbar);
    MORVA_PROPERTY(onValueChanged);
    MORVA_PROPERTY(velocity);
    MORVA_PROPERTY(normalizedPosition);
    MORVA_PROPERTY(horizontalNormalizedPosition);
    MORVA_PROPERTY(verticalNormalizedPosition);
    // These two are the targets AddScrollbarListener binds; scripts see them as private although
    // they are public in C++.
    MORVA_METHOD(SetHorizontalNormalizedPosition, MethodAttr::Private);
    MORVA_METHOD(SetVerticalNormalizedPosition, MethodAttr::Private);
    MORVA_METHOD(Rebuild, kVirtual);
    MORVA_METHOD(StopMovement, kVirtual);
    MORVA_METHOD(OnScroll, kVirtual);
    MORVA_METHOD(OnInitializePotentialDrag, kVirtual);
    MORVA_METHOD(OnBeginDrag, kVirtual);
    MORVA_METHOD(OnEndDrag, kVirtual);
    MORVA_METHOD(OnDrag, kVirtual);
    MORVA_METHOD(SetContentAnchoredPosition, MethodAttr::Private | MethodAttr::Virtual);
    MORVA_METHOD(LateUpdate, MethodAttr::Private | MethodAttr::Virtual);
    MORVA_METHOD(IsActive, kVirtual);
    MORVA_METHOD(IsDestroyed);
    MORVA_METHOD(RubberDelta, MethodAttr::Private);
}

}  // namespace MorvaEngine::UI
