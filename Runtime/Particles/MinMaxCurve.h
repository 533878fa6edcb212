#pragma once
// The value types of particle module settings: MinMaxCurve (a constant, a curve over normalised
// time, a random value between two curves or two constants) with its polynomial forms, and
// MinMaxGradient, the colour counterpart; and the module base every particle module derives from.

#include <cstdint>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Gradient.h"

namespace Morva {

// One cubic segment: ((a x + b) x + c) x + d, x measured from the segment's start.
struct CubicSegment {
    float a = 0, b = 0, c = 0, d = 0;
    float Evaluate(float x) const { return ((a * x + b) * x + c) * x + d; }
};

// Two cubic segments split at a time; the spare holds the integral of segment 0 at the split
// once the polynomial has been double-integrated.
struct TwoSegmentPolynomial {
    CubicSegment segments[2];
    float splitTime = 1.0f;
    float spare = 0.0f;

    float Evaluate(float t) const {
        return t > splitTime ? segments[1].Evaluate(t - splitTime) : segments[0].Evaluate(t);
    }
    void Integrate();
    void DoubleIntegrate();
    // Value of the integrated (or double-integrated) form at t.
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
};

// Up to eight segments covering [0, 1.01].
struct IntegrablePolynomial {
    static constexpr int kMaxSegments = 8;
    CubicSegment segments[kMaxSegments];
    float firstIntegral[kMaxSegments] = {};
    float secondIntegral[kMaxSegments] = {};
    float endTimes[kMaxSegments] = {};
    int32_t count = 0;

    void Integrate();
    void DoubleIntegrate();
    // The integral of the segments before each segment's start, from the unscaled coefficients.
    void AccumulateFirstIntegrals();
    float EvaluateIntegral(float t) const;
    float EvaluateDoubleIntegral(float t) const;
};

bool BuildTwoSegmentPolynomial(TwoSegmentPolynomial& out, const AnimationCurve& curve, float scale);
bool BuildIntegrablePolynomial(IntegrablePolynomial& out, const AnimationCurve& curve, float scale);

enum MinMaxCurveState : int16_t {
    kMinMaxScalar = 0,
    kMinMaxCurve = 1,
    kMinMaxTwoCurves = 2,
    kMinMaxTwoConstants = 3,
};

class MinMaxCurve {
  public:
    static const char* GetTypeString() { return "MinMaxCurve"; }
    MinMaxCurve();

    bool BuildCurves();
    float Evaluate(float t, float r) const;
    // Scaled minimum, scaled maximum, unscaled maximum.
    void GetRange(float& scaledMin, float& scaledMax, float& unscaledMax) const;
    // The range over [0, 1] of the integral (and of the double integral) of both ends, from (0, 0).
    void GetIntegralRange(float& lo, float& hi) const;
    void GetDoubleIntegralRange(float& lo, float& hi) const;

    float GetScalar() const { return scalar; }
    void SetScalar(float value) {
        scalar = value;
        BuildCurves();
    }
    int GetState() const { return minMaxState; }
    void SetState(int state) {
        minMaxState = int16_t(state);
        BuildCurves();
    }
    bool IsOptimized() const { return optimized; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    TwoSegmentPolynomial maxPolynomial;
    TwoSegmentPolynomial minPolynomial;
    float scalar;
    int16_t minMaxState;
    bool optimized;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};

enum MinMaxGradientState : int16_t {
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientTwoColors = 2,
    kMinMaxGradientTwoGradients = 3,
};

class MinMaxGradient {
  public:
    static const char* GetTypeString() { return "MinMaxGradient"; }
    MinMaxGradient();

    // t16: the normalised time as 0..65535; h: the 8-bit random factor.
    ColorRGBA32 Evaluate(uint32_t t16, uint32_t h) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Gradient maxGradient;
    Gradient minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    int16_t minMaxState;
};

// A normalised time as 16 bits: 0 below 0, 65535 above 1, else rounded.
inline uint32_t ParticleTime16(float x) {
    if (!(x > 0.0f)) return 0;
    if (x > 1.0f) return 65535;
    return uint32_t(x * 65535.0f + 0.5f);
}

// The base of every particle module: one serialized flag.
class ParticleSystemModule {
  public:
    explicit ParticleSystemModule(bool enabledAtStart) : enabled(enabledAtStart) {}
    virtual ~ParticleSystemModule() = default;
    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

    template <class TransferFunction>
    void TransferModuleBase(TransferFunction& transfer) {
        transfer.Transfer(enabled, "enabled");
        transfer.Align();
    }

    bool enabled;
};

}  // namespace Morva
