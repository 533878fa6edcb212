/*
 * Converts between float and byte colours, dividing bytes by 255 and clamping floats before
 * rounding.
 */
#include "Runtime/Core/Math/ColorRGBA.h"

#include <cmath>

namespace {
uint8_t ToByte(float v) {
    // The negated test also sends NaN to 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return (uint8_t)std::lround(v * 255.0f);
}
}  // namespace

ColorRGBAf::ColorRGBAf(const ColorRGBA32& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

ColorRGBA32::ColorRGBA32(const ColorRGBAf& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
