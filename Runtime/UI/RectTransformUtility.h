#pragma once
// The native operations behind the managed RectTransformUtility: whether a screen point falls in a
// rect transform's rectangle, and pixel snapping of a point and of a rectangle under a canvas.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"

namespace Morva {
class Object;
}
namespace Morva {
class Transform;
}

namespace UI {

class Canvas;
class RectTransform;

// True without a rect transform. Without a camera the rectangle's corners are taken as screen
// positions; with one, the camera's ray through the point must hit the rectangle.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, Morva::Object* camera);
// The box {x0, y0, x1, y1} of the rectangle's corners taken as screen positions, as the test
// without a camera computes it: that test is false for every point below x0 or y0 or above x1 or
// y1, so a caller may skip it there (a box of NaN excludes no point; no rect transform: everything).
void RectangleScreenBounds(RectTransform* rect, float bounds[4]);
// The point (in transform's space) snapped to whole pixels of the canvas; unchanged when there is
// nothing to snap (no canvas, a world-space canvas, a zero scale factor, no rect transform on it).
Vector2f PixelAdjustPoint(const Vector2f& point, Morva::Transform* transform, Canvas* canvas);
// The rectangle with its edge midpoints snapped; (0, 0, 0, 0) without a rect transform.
Rectf PixelAdjustRect(RectTransform* rect, Canvas* canvas);

}  // namespace UI
