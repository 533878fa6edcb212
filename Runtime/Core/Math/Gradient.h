#pragma once
// The engine's one gradient value (serialized type name "GradientNEW"): up to eight colour keys and
// eight alpha keys over 16-bit times (0 for time 0, 65535 for time 1), evaluated in 16-bit fixed
// point. The particle system, script-field serialization and the scripting API share it.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"

class GradientNEW {
  public:
    static constexpr int kMaxKeys = 8;

    // Two colour and two alpha keys, white and opaque, at times 0 and 65535.
    GradientNEW();

    // Time is clamped into [0, 1].
    ColorRGBA32 Evaluate32(float time) const;
    ColorRGBAf Evaluate(float time) const;

    // Counts above kMaxKeys are cut to it.
    void SetColorKeys(const ColorRGBA32* colors, const uint16_t* times, int count);
    void SetAlphaKeys(const uint8_t* alphas, const uint16_t* times, int count);

    // In this order, as serialized: key i holds colour key i in r, g, b and alpha key i in a.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};
