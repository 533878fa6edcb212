/*
 * Keeps the slider's settings beside the references and drag state derived from them. Axis and
 * reversal are computed from the direction on each call, so they cannot disagree with it. Setters,
 * drags and move steps share the private Set, which does the clamping, redrawing and notifying.
 * The data fields are public, but writing m_Value directly bypasses all of that, so other code
 * should use set_value.
 */
#pragma once
// MorvaEngine.UI.Slider: a selectable holding a value between a minimum and a maximum (optionally
// whole numbers), shown by a fill rectangle or filled image and a handle, set by pointer drags and
// by move keys along its axis.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/controls/Selectable.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"

namespace MorvaEngine::UI {

class Image;

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
// The two reversed directions are RightToLeft and TopToBottom; get_reverseValue and get_axis
// together split each value into an axis and a sense.
MORVA_ENUM_NAMED("MorvaEngine.UI", SliderDirection, "Slider/Direction", LeftToRight, RightToLeft, BottomToTop,
                 TopToBottom)
enum class SliderAxis : int32_t { Horizontal = 0, Vertical = 1 };
// The numbers matter: SetDirection casts this enum to an integer axis index, 0 for horizontal and
// 1 for vertical.
MORVA_ENUM_NAMED("MorvaEngine.UI", SliderAxis, "Slider/Axis", Horizontal, Vertical)

class SliderEvent : public MorvaEngine::Events::MorvaEvent<float> {
    // A named, non-generic event type for the float callback, bound as nested in Slider.
    MORVA_CLASS_NAMED("MorvaEngine.UI", SliderEvent, "Slider/SliderEvent", MorvaEngine::Events::MorvaEvent<float>)
};

class Slider : public Selectable,
               public EventSystems::IDragHandler,
               public EventSystems::IInitializePotentialDragHandler,
               public ICanvasElement {
    // Selectable is the only managed base given here; the drag and canvas interfaces are
    // registered in the binding.
    MORVA_CLASS("MorvaEngine.UI", Slider, Selectable)
  public:
    using Direction = SliderDirection;
    using Axis = SliderAxis;

    MorvaEngine::RectTransform* get_fillRect() const { return m_FillRect; }
    void set_fillRect(MorvaEngine::RectTransform* value);
    MorvaEngine::RectTransform* get_handleRect() const { return m_HandleRect; }
    void set_handleRect(MorvaEngine::RectTransform* value);
    Direction get_direction() const { return m_Direction; }
    void set_direction(Direction value);
    float get_minValue() const { return m_MinValue; }
    void set_minValue(float value);
    float get_maxValue() const { return m_MaxValue; }
    void set_maxValue(float value);
    bool get_wholeNumbers() const { return m_WholeNumbers; }
    void set_wholeNumbers(bool value);
    // Rounded (halves away from zero) with whole numbers.
    float get_value();
    // Notifies listeners, but only if the clamped and rounded result differs from the stored
    // value.
    void set_value(float value) { Set(value, true); }
    // 0 when minimum and maximum are (nearly) equal.
    float get_normalizedValue();
    void set_normalizedValue(float value);
    SliderEvent* get_onValueChanged() const { return m_OnValueChanged; }
    // Replaces the whole event object without raising it, so listeners added to the previous
    // object are no longer called by this slider.
    void set_onValueChanged(SliderEvent* value) { m_OnValueChanged = value; }
    void SetDirection(Direction direction, bool includeRectLayouts);

    // ICanvasElement: nothing to rebuild.
    virtual void Rebuild(CanvasUpdate) override {}
    // This and IsDestroyed answer the ICanvasElement versions with the component's own, so both
    // bases give the same result.
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    virtual void OnDrag(PointerEventData* eventData) override;
    virtual void OnInitializePotentialDrag(PointerEventData* eventData) override;
    void OnPointerDown(PointerEventData* eventData) override;
    void OnMove(AxisEventData* eventData) override;
    Selectable* FindSelectableOnLeft() override;
    Selectable* FindSelectableOnRight() override;
    Selectable* FindSelectableOnUp() override;
    Selectable* FindSelectableOnDown() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;

    MorvaEngine::RectTransform* m_FillRect = nullptr;
    MorvaEngine::RectTransform* m_HandleRect = nullptr;
    Direction m_Direction = Direction::LeftToRight;
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    // With the default range of 0 to 1 a new slider starts full.
    float m_Value = 1.0f;
    SliderEvent* m_OnValueChanged = managed::New<SliderEvent>();
    Image* m_FillImage = nullptr;
    MorvaEngine::Transform* m_FillTransform = nullptr;
    // The parent rectangle of m_FillRect, null when there is none. UpdateVisuals uses it as the
    // sign that the fill can be drawn.
    MorvaEngine::RectTransform* m_FillContainerRect = nullptr;
    MorvaEngine::Transform* m_HandleTransform = nullptr;
    MorvaEngine::RectTransform* m_HandleContainerRect = nullptr;
    // Where the handle was grabbed, in the handle's local space. It stays fixed during a drag so
    // the handle does not jump to centre on the cursor.
    Vector2 m_Offset{0, 0};
    DrivenRectTransformTracker m_Tracker{};

  private:
    // One move key covers a tenth of the range, so 0 to 50 steps by 5. Whole numbers step by 1
    // instead, since a smaller step could be rounded away and leave the value stuck.
    float get_stepSize() const { return m_WholeNumbers ? 1.0f : (m_MaxValue - m_MinValue) * 0.1f; }
    Axis get_axis() const {
        return m_Direction == Direction::LeftToRight || m_Direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                              : Axis::Vertical;
    }
    bool get_reverseValue() const {
        return m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    }
    // Pass false for sendCallback when the change is only a correction, as OnEnable does.
    void Set(float input, bool sendCallback);
    void UpdateCachedReferences();
    // Expects the cached references to be current; it does not look them up itself.
    void UpdateVisuals();
    void UpdateDrag(PointerEventData* eventData, MorvaEngine::Camera* cam);
    bool MayDrag(PointerEventData* eventData);
};

}  // namespace MorvaEngine::UI
