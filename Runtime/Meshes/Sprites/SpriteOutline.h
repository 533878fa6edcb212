#pragma once
// Polygons of a sprite's opaque pixels in sprite units (measured from the pivot, scaled by
// pixels-per-unit), with an optional tight triangle mesh, the traced bounds in pixels and the
// matching uv transform.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Objects/PPtr.h"

namespace Morva {
class Texture2D;
}
struct SpriteVertex;

// The pixel rectangle of a sprite inside its texture: every edge clamped to the image.
struct SpritePixelBounds {
    int x0, y0, x1, y1;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};
SpritePixelBounds GetSpritePixelBounds(const Rectf& rect, int textureWidth, int textureHeight);

// Every output may be null; the two mesh outputs go together. A negative extrude means 32 here (the
// sprite's own entry point substitutes its default first).
void GenerateSpriteOutline(PPtr<Morva::Texture2D> texture, const Rectf& rect, const Vector2f& offset,
                           int alphaTolerance, int holeDetection, int extrude, int mode,
                           std::vector<DynamicArray<Vector2f>>* paths, float pixelsToUnits, float detail,
                           std::vector<SpriteVertex>* meshVertices, std::vector<uint16_t>* meshIndices,
                           Rectf* outlineRect, Vector4f* uvTransform);
