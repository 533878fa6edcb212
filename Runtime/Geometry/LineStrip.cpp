/*
 * Turns a polyline into pairs of strip vertices and blends packed colours from a table.
 * BuildLineStrip moves the points into a space with the viewer at the origin, finds the sideways
 * direction there and writes into the caller's buffer. Colours come from SampleColorTable if a
 * table is given, otherwise from the two end colours.
 */
#include "Runtime/Geometry/LineStrip.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Meshes/Mesh.h"

namespace {

// The matrix's three upper rows applied to an affine point (no projection).
struct LineStripAffine {
    float m[12];
    explicit LineStripAffine(const Matrix4x4f& matrix) {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) m[row * 4 + column] = matrix.Get(row, column);
    }
    Vector3f Apply(const Vector3f& p) const {
        return Vector3f(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
                        m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
    }
};

}  // namespace

// Reads table[k + 1] even at weight 0, so the table must reach one entry past k.
uint32_t SampleColorTable(const uint32_t* table, uint32_t a) {
    const uint32_t k = a >> 16;
    const uint32_t w = (a >> 8) & 0xff;
    const uint32_t c0 = table[k];
    const uint32_t c1 = table[k + 1];
    // Blends two channels in one multiply. A falling channel wraps the unsigned subtraction, and
    // the last mask drops the borrowed bits.
    const uint32_t low = ((c0 & 0xff00ffu) + ((((c1 & 0xff00ffu) - (c0 & 0xff00ffu)) * w) >> 8)) & 0xff00ffu;
    // These differences sit 8 bits lower, so multiplying by w puts them back in place without a
    // shift.
    const uint32_t high =
        ((c0 & 0xff00ff00u) + (((c1 >> 8) & 0xff00ffu) - ((c0 & 0xff00ff00u) >> 8)) * w) & 0xff00ff00u;
    return low | high;
}

void BuildLineStrip(const LineStripParameters& parameters, const Vector3f* points, int n) {
    if (n < 2 || points == nullptr || parameters.vertices == nullptr) return;
    const LineStripAffine affine(parameters.matrix);
    LineStripVertex* out = parameters.vertices;
    float* bounds = parameters.bounds;
    Vector3f next = affine.Apply(points[0]);
    Vector3f direction;
    for (int i = 0; i < n; ++i) {
        // Runs by point index, not by distance; the n < 2 check keeps the divisor above zero.
        const float t = float(i) / float(n - 1);
        const Vector3f p = next;
        // The last point has no successor and keeps the direction of the segment before it.
        if (i + 1 < n) {
            next = affine.Apply(points[i + 1]);
            direction = Vector3f(p.x - next.x, p.y - next.y, p.z - next.z);
        }
        // The x and y of the view ray crossed with the direction. For p (0, 0, 10) and next (4, 0,
        // 10) this is (0, -40), normalised to (0, -1).
        float sx = p.y * direction.z - p.z * direction.y;
        float sy = p.z * direction.x - p.x * direction.z;
        const float lengthSquared = sx * sx + sy * sy;
        // Equal points, or a line running straight at the viewer, give zero here; skipping the
        // division avoids NaN and lets both vertices coincide.
        if (lengthSquared != 0) {
            const float length = std::sqrt(lengthSquared);
            sx /= length;
            sy /= length;
        }
        const float h = ((1 - t) * parameters.startWidth + t * parameters.endWidth) * 0.5f;
        const float ox = h * sx, oy = h * sy;

        ColorRGBA32 color;
        if (parameters.colorTable != nullptr) {
            // 262143 is 4 * 65536 - 1, so t 1 gives entry 3 with weight 255 and reads no further
            // than entry 4.
            const uint32_t packed = SampleColorTable(parameters.colorTable, uint32_t(t * 262143.0f));
            // Packed colours hold red in the lowest byte, as ColorRGBA32 lies in memory.
            color = ColorRGBA32(uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), uint8_t(packed >> 24));
        } else {
            const ColorRGBA32& a = parameters.startColor;
            const ColorRGBA32& b = parameters.endColor;
            color = ConvertColorToRGBA32(ColorRGBAf(
                (1 - t) * (a.r / 255.0f) + t * (b.r / 255.0f), (1 - t) * (a.g / 255.0f) + t * (b.g / 255.0f),
                (1 - t) * (a.b / 255.0f) + t * (b.b / 255.0f), (1 - t) * (a.a / 255.0f) + t * (b.a / 255.0f)));
        }
        out[2 * i] = LineStripVertex{Vector3f(p.x - ox, p.y - oy, p.z), color, t, 1.0f};
        out[2 * i + 1] = LineStripVertex{Vector3f(p.x + ox, p.y + oy, p.z), color, t, 0.0f};

        if (bounds != nullptr) {
            // Takes the untransformed point without the strip's width, and only widens what the
            // caller seeded.
            const Vector3f& q = points[i];
            bounds[0] = std::min(bounds[0], q.x), bounds[1] = std::min(bounds[1], q.y);
            bounds[2] = std::min(bounds[2], q.z);
            bounds[3] = std::max(bounds[3], q.x), bounds[4] = std::max(bounds[4], q.y);
            bounds[5] = std::max(bounds[5], q.z);
        }
    }
}
