/*
 * Declares the scroll view component, its movement modes and its change event. Most setters only
 * store a value, which the input handlers and LateUpdate pick up when they next run; the scroll
 * bar setters also swap listeners, and the normalised position setters move the content at once.
 * The remaining fields hold the state shared between those handlers: where a drag began, the
 * bounds last measured, and a snapshot used to detect change.
 */
#pragma once
// MorvaEngine.UI.ScrollRect: a content rectangle dragged, flung and wheel-scrolled inside the
// rectangle of its own game object. Content beyond the view springs back (elastic), stops at the
// edge (clamped) or roams free; released content keeps moving with an exponential deceleration;
// two optional scroll bars follow and drive the normalised position. All of it runs in LateUpdate
// on unscaled time and after each layout pass.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine::UI {

// A forward declaration is enough, as only pointers to the bar are used here.
class Scrollbar;

// Decides what happens past the edge: Unrestricted makes CalculateOffset return zero, Elastic adds
// the rubber band and the spring, and Clamped corrects a position before it is written.
enum class ScrollRectMovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };
// Scripts see the enum as nested in ScrollRect, though in C++ it stands at namespace level; the
// alias MovementType inside the class bridges the two.
MORVA_ENUM_NAMED("MorvaEngine.UI", ScrollRectMovementType, "ScrollRect/MovementType", Unrestricted, Elastic, Clamped)

class ScrollRectEvent : public MorvaEngine::Events::MorvaEvent<Vector2> {
    MORVA_CLASS_NAMED("MorvaEngine.UI", ScrollRectEvent, "ScrollRect/ScrollRectEvent",
                      MorvaEngine::Events::MorvaEvent<Vector2>)
};

class ScrollRect : public EventSystems::UIBehaviour,
                   public EventSystems::IInitializePotentialDragHandler,
                   public EventSystems::IBeginDragHandler,
                   public EventSystems::IEndDragHandler,
                   public EventSystems::IDragHandler,
                   public EventSystems::IScrollHandler,
                   public ICanvasElement {
    MORVA_CLASS("MorvaEngine.UI", ScrollRect, EventSystems::UIBehaviour)
  public:
    using MovementType = ScrollRectMovementType;
    using PointerEventData = EventSystems::PointerEventData;

    MorvaEngine::RectTransform* get_content() const { return m_Content; }
    // Nothing is measured or moved here; the next LateUpdate notices the new content. Null makes
    // IsActive false, which turns off dragging and scrolling.
    void set_content(MorvaEngine::RectTransform* value) { m_Content = value; }
    bool get_horizontal() const { return m_Horizontal; }
    void set_horizontal(bool value) { m_Horizontal = value; }
    bool get_vertical() const { return m_Vertical; }
    void set_vertical(bool value) { m_Vertical = value; }
    MovementType get_movementType() const { return m_MovementType; }
    void set_movementType(MovementType value) { m_MovementType = value; }
    float get_elasticity() const { return m_Elasticity; }
    void set_elasticity(float value) { m_Elasticity = value; }
    bool get_inertia() const { return m_Inertia; }
    void set_inertia(bool value) { m_Inertia = value; }
    float get_decelerationRate() const { return m_DecelerationRate; }
    void set_decelerationRate(float value) { m_DecelerationRate = value; }
    float get_scrollSensitivity() const { return m_ScrollSensitivity; }
    void set_scrollSensitivity(float value) { m_ScrollSensitivity = value; }
    Scrollbar* get_horizontalScrollbar() const { return m_HorizontalScrollbar; }
    void set_horizontalScrollbar(Scrollbar* value);
    Scrollbar* get_verticalScrollbar() const { return m_VerticalScrollbar; }
    void set_verticalScrollbar(Scrollbar* value);
    ScrollRectEvent* get_onValueChanged() const { return m_OnValueChanged; }
    void set_onValueChanged(ScrollRectEvent* value) { m_OnValueChanged = value; }
    Vector2 get_velocity() const { return m_Velocity; }
    // Lets a script start a fling. LateUpdate uses the value when no drag is under way, and zeroes
    // it if inertia is off and no spring is at work.
    void set_velocity(Vector2 value) { m_Velocity = value; }

    Vector2 get_normalizedPosition();
    void set_normalizedPosition(Vector2 value);
    float get_horizontalNormalizedPosition();
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float get_verticalNormalizedPosition();
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
    // The scroll bars' value listeners.
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    virtual void Rebuild(CanvasUpdate executing) override;
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    // Elastic content that is out of bounds still springs back afterwards, because LateUpdate
    // reacts to the offset as well as to the velocity.
    virtual void StopMovement() { m_Velocity = Vector2{0, 0}; }
    virtual void OnScroll(PointerEventData* data) override;
    virtual void OnInitializePotentialDrag(PointerEventData* eventData) override;
    virtual void OnBeginDrag(PointerEventData* eventData) override;
    virtual void OnEndDrag(PointerEventData* eventData) override;
    virtual void OnDrag(PointerEventData* eventData) override;
    // The pull of content stretched `overStretching` beyond a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);

    bool IsActive() override;
    void OnEnable() override;
    void OnDisable() override;
    virtual void LateUpdate();

    MorvaEngine::RectTransform* m_Content = nullptr;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    // Smoothing time in seconds for the spring; a larger value brings the content back more
    // slowly.
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    // Share of the velocity left after one second. At 1 a fling would not slow down, and at 0 it
    // stops on the next frame that has any time.
    float m_DecelerationRate = 0.135f;
    // Factor from wheel delta to canvas units: a delta of 1 moves the content by 1 at the default.
    float m_ScrollSensitivity = 1.0f;
    Scrollbar* m_HorizontalScrollbar = nullptr;
    Scrollbar* m_VerticalScrollbar = nullptr;
    // LateUpdate invokes this without a null test, so it has to stay set.
    ScrollRectEvent* m_OnValueChanged = managed::New<ScrollRectEvent>();
    // In the view's local space, like the cursor OnDrag compares it with.
    Vector2 m_PointerStartLocalCursor{0, 0};
    Vector2 m_ContentStartPosition{0, 0};
    MorvaEngine::RectTransform* m_ViewRect = nullptr;
    // Not the bare content rectangle: UpdateBounds enlarges it to the view's size on an axis where
    // the content is smaller.
    Bounds m_ContentBounds{};
    Bounds m_ViewBounds{};
    Vector2 m_Velocity{0, 0};
    bool m_Dragging = false;
    // The three m_Prev fields are written together by UpdatePrevData and describe one moment.
    Vector2 m_PrevPosition{0, 0};
    Bounds m_PrevContentBounds{};
    Bounds m_PrevViewBounds{};
    // Set by Rebuild after layout and cleared by OnDisable.
    bool m_HasRebuiltLayout = false;
    // A buffer reused by each GetBounds call, which reads exactly four corners from it.
    managed::Array<Vector3>* m_Corners = managed::Array<Vector3>::New(4);

  protected:
    // An override sees the moves from dragging, the wheel and LateUpdate, but not those from
    // SetNormalizedPosition, which writes the local position directly.
    virtual void SetContentAnchoredPosition(Vector2 position);

  private:
    MorvaEngine::RectTransform* get_viewRect();
    void UpdateBounds();
    Bounds GetBounds();
    Vector2 CalculateOffset(Vector2 delta);
    void UpdateScrollbars(Vector2 offset);
    void UpdatePrevData();
    void EnsureLayoutHasRebuilt();
    // Axis 0 is horizontal and 1 vertical.
    void SetNormalizedPosition(float value, int32_t axis);
    void AddScrollbarListener(Scrollbar* bar, bool horizontal);
    void RemoveScrollbarListener(Scrollbar* bar, bool horizontal);
};

}  // namespace MorvaEngine::UI
