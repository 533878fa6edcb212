#pragma once
// The engine's one gradient value (serialized type name "GradientNEW"): up to eight colour keys and
// eight alpha keys over 16-bit times (0 for time 0, 65535 for time 1), evaluated in 16-bit fixed
// point. The particle system, script-field serialization and the scripting API share it; particles
// evaluate it per particle through its OptimizedGradient form.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"

namespace Morva {

// The merged key table of a gradient (both key lists on one time axis), evaluated with a
// multiplication in place of a division.
struct OptimizedGradient {
    uint32_t colors[16];       // packed r | g << 8 | b << 16 | a << 24 at each merged time
    uint32_t times[16];        // ascending, no duplicates
    uint32_t reciprocals[16];  // 0x1000000 / (times[i] - times[i - 1]) + 1; entry 0 unused
    uint32_t count;

    ColorRGBA32 Evaluate(float time) const;
    // The same with the time already as 0..65535.
    ColorRGBA32 Evaluate16(uint32_t t) const;
};

class Gradient {
  public:
    static constexpr int kMaxKeys = 8;
    static const char* GetTypeString() { return "GradientNEW"; }

    // Two colour and two alpha keys, white and opaque, at times 0 and 65535.
    Gradient();

    // Time is clamped into [0, 1].
    ColorRGBA32 Evaluate(float time) const;
    // The same with the time already as 0..65535.
    ColorRGBA32 Evaluate16(uint32_t t) const;
    // The same as float channels (each byte / 255), as scripts see it.
    ColorRGBAf EvaluateColor(float time) const;

    // Counts above kMaxKeys are cut to it.
    void SetColorKeys(const ColorRGBA32* colors, const uint16_t* times, int count);
    void SetAlphaKeys(const uint8_t* alphas, const uint16_t* times, int count);

    void InitializeOptimized(OptimizedGradient& out) const;

    // After a read: counts above eight are cut to eight (the key arrays hold no more), and a list
    // of fewer than two keys becomes two keys of the first key's value at 0 and 65535.
    void RepairAfterRead();

    // The serialized form; defined in Runtime/Core/Math/GradientTransfer.h.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // In this order, as serialized: key i holds colour key i in r, g, b and alpha key i in a.
    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};

}  // namespace Morva
