#pragma once
// The serialized forms of the particle value types. Include from .cpp files that transfer them.

#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Math/GradientTransfer.h"
#include "Runtime/Particles/MinMaxCurve.h"

namespace Morva {

// "ColorRGBA" of one "rgba" word, for the byte colours of the particle settings.
struct ParticleColorView {
    ColorRGBA32& color;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {
        uint32_t rgba = color.GetUInt32();
        transfer.Transfer(rgba, "rgba");
        if constexpr (TransferFunction::kIsReading) color = ColorRGBA32::FromUInt32(rgba);
    }
};

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer) {
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    if constexpr (TransferFunction::kIsReading) BuildCurves();
}

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer) {
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    ParticleColorView minView{minColor};
    ParticleColorView maxView{maxColor};
    transfer.Transfer(minView, "minColor");
    transfer.Transfer(maxView, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

}  // namespace Morva
