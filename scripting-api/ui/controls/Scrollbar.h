/*
 * Declares a draggable value control on top of Selectable, with its state in plain fields and
 * small inline accessors. Assigning the value goes through the private Set with its callback flag
 * on, while step size, axis and reversal are worked out from m_NumberOfSteps and m_Direction on
 * each call, so there is no second copy to keep in step. The class overrides Selectable's pointer,
 * move and neighbour-search virtuals, so the base class's own dispatch reaches these versions.
 */
#pragma once
// MorvaEngine.UI.Scrollbar: a selectable holding a value in 0..1 (optionally in steps) whose handle,
// sized as a fraction of the track, follows pointer drags along one axis; holding the pointer on
// the track pages towards it once per frame.

#include <cstdint>

#include "platform/managed/Enumerator.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"

namespace MorvaEngine {
// Only a pointer to it is stored below, so the declaration is enough and the full header stays
// out.
class Coroutine;
}

namespace MorvaEngine::UI {

// The first two values lie on the horizontal axis and the last two on the vertical; the second of
// each pair is the one get_reverseValue reports as reversed.
enum class ScrollbarDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
// Registered under the nested name Scrollbar/Direction although the C++ enum sits at namespace
// scope; the aliases inside Scrollbar restore the nested spelling for C++ callers.
MORVA_ENUM_NAMED("MorvaEngine.UI", ScrollbarDirection, "Scrollbar/Direction", LeftToRight, RightToLeft, BottomToTop,
                 TopToBottom)
enum class ScrollbarAxis : int32_t { Horizontal = 0, Vertical = 1 };
MORVA_ENUM_NAMED("MorvaEngine.UI", ScrollbarAxis, "Scrollbar/Axis", Horizontal, Vertical)

class ScrollEvent : public MorvaEngine::Events::MorvaEvent<float> {
    MORVA_CLASS_NAMED("MorvaEngine.UI", ScrollEvent, "Scrollbar/ScrollEvent", MorvaEngine::Events::MorvaEvent<float>)
};

class Scrollbar : public Selectable,
                  public EventSystems::IBeginDragHandler,
                  public EventSystems::IDragHandler,
                  public EventSystems::IInitializePotentialDragHandler,
                  public ICanvasElement {
    MORVA_CLASS("MorvaEngine.UI", Scrollbar, Selectable)
  public:
    using Direction = ScrollbarDirection;
    using Axis = ScrollbarAxis;

    MorvaEngine::RectTransform* get_handleRect() const { return m_HandleRect; }
    void set_handleRect(MorvaEngine::RectTransform* value);
    Direction get_direction() const { return m_Direction; }
    void set_direction(Direction value);
    // The stored value, quantised to the steps.
    float get_value();
    void set_value(float value) { Set(value, true); }
    float get_size() const { return m_Size; }
    void set_size(float value);
    int32_t get_numberOfSteps() const { return m_NumberOfSteps; }
    void set_numberOfSteps(int32_t value);
    ScrollEvent* get_onValueChanged() const { return m_OnValueChanged; }
    // Swaps the whole event object; listeners added to the previous one are not carried over.
    void set_onValueChanged(ScrollEvent* value) { m_OnValueChanged = value; }
    void SetDirection(Direction direction, bool includeRectLayouts);

    // ICanvasElement: nothing to rebuild.
    virtual void Rebuild(CanvasUpdate) override {}
    // Answers ICanvasElement with the component's own transform, so both base types report the
    // same object.
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    virtual void OnBeginDrag(PointerEventData* eventData) override;
    virtual void OnDrag(PointerEventData* eventData) override;
    virtual void OnInitializePotentialDrag(PointerEventData* eventData) override;
    void OnPointerDown(PointerEventData* eventData) override;
    void OnPointerUp(PointerEventData* eventData) override;
    void OnMove(AxisEventData* eventData) override;
    Selectable* FindSelectableOnLeft() override;
    Selectable* FindSelectableOnRight() override;
    Selectable* FindSelectableOnUp() override;
    Selectable* FindSelectableOnDown() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    MorvaEngine::RectTransform* m_HandleRect = nullptr;
    Direction m_Direction = Direction::LeftToRight;
    float m_Value = 1.0f;
    float m_Size = 0.2f;
    int32_t m_NumberOfSteps = 0;
    ScrollEvent* m_OnValueChanged = managed::New<ScrollEvent>();
    MorvaEngine::RectTransform* m_ContainerRect = nullptr;
    Vector2 m_Offset{0, 0};
    DrivenRectTransformTracker m_Tracker{};
    MorvaEngine::Coroutine* m_PointerDownRepeat = nullptr;
    bool isPointerDownAndNotDragging = false;

  private:
    // N steps have N - 1 gaps between them, so 5 steps give 1 / 4 = 0.25. With 0 or 1 step the
    // fallback of 0.1 applies, which also keeps the division away from zero.
    float get_stepSize() const { return m_NumberOfSteps > 1 ? 1.0f / static_cast<float>(m_NumberOfSteps - 1) : 0.1f; }
    Axis get_axis() const {
        return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                              : Axis::Vertical;
    }
    bool get_reverseValue() const {
        return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    }
    void Set(float input, bool sendCallback);
    void UpdateCachedReferences();
    void UpdateVisuals();
    void UpdateDrag(PointerEventData* eventData);
    bool MayDrag(PointerEventData* eventData);
    managed::Enumerator ClickRepeat(PointerEventData* eventData);
};

}  // namespace MorvaEngine::UI
