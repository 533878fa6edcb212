#pragma once
// Camera-facing strips for the line and trail renderers: two vertices per point, pushed apart across
// the line by half the width there, with colour and texture coordinates running along the line. The
// callers write straight into a locked dynamic vertex buffer and draw the vertices as a strip.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector3f.h"

struct LineStripVertex {
    Vector3f position;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(LineStripVertex) == 24, "the strip's interleaved vertex");

struct LineStripParameters {
    LineStripVertex* vertices = nullptr;   // room for two per point
    float* bounds = nullptr;               // min x, y, z, max x, y, z; grown by the input points
    const uint32_t* colorTable = nullptr;  // at least five packed colours, or none
    ColorRGBA32 startColor = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 endColor = ColorRGBA32(255, 255, 255, 255);
    Matrix4x4f matrix;  // into the space the strip faces from (the camera's)
    float startWidth = 1;
    float endWidth = 1;
};

// Writes 2n vertices; needs n of at least 2 (fewer writes nothing).
void BuildLineStrip(const LineStripParameters& parameters, const Vector3f* points, int n);
// Upper 16 bits of position pick the entry, bits 8-15 the weight towards the next one.
uint32_t SampleColorTable(const uint32_t* table, uint32_t position);
