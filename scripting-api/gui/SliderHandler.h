#pragma once
// The state machine behind every slider and scrollbar thumb: pressing on the thumb starts a drag,
// pressing in the trough jumps there (plain sliders) or pages towards the mouse with auto-repeat
// (scrollbars), releasing ends the press, and a repaint draws trough and thumb. A SliderHandler is
// made per call; what must survive between events lives in a SliderState per control ID.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/DateTime.h"
#include "scripting-api/gui/GUIStyle.h"

namespace MorvaEngine {

// The clock the repeat timing reads (the class library's injectable clock, so tests can step it).
class SystemClock : public System::Object {
    MORVA_CLASS("MorvaEngine", SystemClock, System::Object)
  public:
    static managed::corlib::DateTime get_now();
};

class SliderState : public System::Object {
    MORVA_CLASS("MorvaEngine", SliderState, System::Object)
  public:
    void Ctor() {}
    float dragStartPos = 0;
    float dragStartValue = 0;
    bool isDragging = false;
};

struct SliderHandler {
    MORVA_VALUE_TYPE("MorvaEngine", SliderHandler)
  public:
    SliderHandler() = default;
    SliderHandler(Rect position, float currentValue, float size, float start, float end, GUIStyle* slider,
                  GUIStyle* thumb, bool horiz, int32_t id)
        : position(position),
          currentValue(currentValue),
          size(size),
          start(start),
          end(end),
          slider(slider),
          thumb(thumb),
          horiz(horiz),
          id(id) {}

    float Handle();

    // The measures, public for the scrollers and tests.
    bool IsEmptySlider() const { return start == end; }
    float Clamp(float value) const;
    float MinValue() const;
    float MaxValue() const;
    float ClampedCurrentValue() const { return Clamp(currentValue); }
    float ThumbSize() const;
    float ValuesPerPixel() const;
    Rect ThumbRect() const;
    Rect ThumbSelectionRect() const;

    Rect position{};
    float currentValue = 0;
    float size = 0;
    float start = 0;
    float end = 0;
    GUIStyle* slider = nullptr;
    GUIStyle* thumb = nullptr;
    bool horiz = true;
    int32_t id = 0;

  private:
    float OnMouseDown();
    float OnMouseDrag();
    float OnMouseUp();
    float OnRepaint();
    bool SupportsPageMovements() const;
    SliderState* GetSliderState() const;
    void StartDraggingWithValue(float value) const;
    float MousePosition() const;
    Rect HorizontalThumbRect() const;
    Rect VerticalThumbRect() const;
    float PageUpMovementBound() const;
    float PageMovementValue() const;
    float ValueForCurrentMousePosition() const;
    int32_t CurrentScrollTroughSide() const;
};

void RegisterSliderHandlerClasses();

}  // namespace MorvaEngine
