#pragma once
// Reads of the native canvas objects that the managed UI library makes in its own loops without an
// internal call each; the answers are those of the members that go through one.

namespace MorvaEngine {
class RectTransform;

// RectTransformUtility.RectangleContainsScreenPoint(rect, p, null) is false for every point p below
// bounds[0] or bounds[1] or above bounds[2] or bounds[3] (x0, y0, x1, y1). A null or destroyed rect
// gets a box of everything, as that test holds for it.
void RectTransformScreenBounds(RectTransform* rect, float bounds[4]);

}  // namespace MorvaEngine
