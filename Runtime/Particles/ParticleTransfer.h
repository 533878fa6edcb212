/*
 * Walks the fields of a min-max curve and a min-max gradient through whatever transfer object is
 * passed in, so one body serves reading and the other passes. The order of the calls is the order
 * in the stream, so both sides must keep it.
 */
#pragma once
// The serialized forms of the particle value types. Include from .cpp files that transfer them.

#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Math/GradientTransfer.h"
#include "Runtime/Particles/MinMaxCurve.h"

namespace Morva {

template <class TransferFunction>
void MinMaxCurve::Transfer(TransferFunction& transfer) {
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(scalar, "scalar");
    transfer.Transfer(maxCurve, "maxCurve");
    transfer.Transfer(minCurve, "minCurve");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    // Runs last, once all four fields hold their loaded values.
    if constexpr (TransferFunction::kIsReading) BuildCurves();
}

template <class TransferFunction>
void MinMaxGradient::Transfer(TransferFunction& transfer) {
    if constexpr (TransferFunction::kIsRemapping) return;
    transfer.Transfer(maxGradient, "maxGradient");
    transfer.Transfer(minGradient, "minGradient");
    transfer.Transfer(minColor, "minColor");
    transfer.Transfer(maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

}  // namespace Morva
