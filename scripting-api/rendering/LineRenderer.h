#pragma once
// MorvaEngine.LineRenderer: a polyline drawn as a camera-facing strip; scripts set its widths,
// colours and points (the point count is the component's own).

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Renderer.h"

namespace MorvaEngine {

class LineRenderer : public Renderer {
    MORVA_CLASS("MorvaEngine", LineRenderer, Renderer)
  public:
    void SetWidth(float start, float end) { INTERNAL_CALL_SetWidth(this, start, end); }
    // Stored as 8-bit colours (each channel clamped to 0..1).
    void SetColors(Color start, Color end) { INTERNAL_CALL_SetColors(this, &start, &end); }
    // An index outside the points logs "LineRenderer.SetPosition index out of bounds!".
    void SetPosition(int32_t index, Vector3 position) { INTERNAL_CALL_SetPosition(this, index, &position); }

  private:
    static void INTERNAL_CALL_SetWidth(LineRenderer* self, float start, float end);
    static void INTERNAL_CALL_SetColors(LineRenderer* self, Color* start, Color* end);
    static void INTERNAL_CALL_SetPosition(LineRenderer* self, int32_t index, Vector3* position);
};

void RegisterLineRendererApiClasses();

}  // namespace MorvaEngine
