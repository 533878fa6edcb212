#pragma once
// Work-texture sizes of the camera image effects. The texture pool reads a width or height below 1 as
// "the current camera's size", so a size worked out from a setting or a small source is never let fall
// below 1 texel; resolution shifts stay within what an int can shift and dividers below 1 read as 1.

#include <cstdint>

namespace Vantor::EffectSizes {

inline int32_t AtLeastOne(int32_t size) { return size < 1 ? 1 : size; }
// size / divider, truncated, at least 1; a divider below 1 reads as 1.
inline int32_t Divided(int32_t size, int32_t divider) { return AtLeastOne(size / (divider < 1 ? 1 : divider)); }
// A right shift by a setting, clamped to 0..15.
inline int32_t ClampShift(int32_t shift) { return shift < 0 ? 0 : (shift > 15 ? 15 : shift); }
inline int32_t Shifted(int32_t size, int32_t shift) { return AtLeastOne(size >> ClampShift(shift)); }

}  // namespace Vantor::EffectSizes
