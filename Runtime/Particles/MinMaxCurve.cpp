/*
 * Turns keyframed particle curves into cubic polynomials that can be evaluated, integrated once or
 * twice and searched for extremes, and picks or blends the constant, curve or colour a setting's
 * state asks for. BuildCurves fits two-segment forms with the scalar multiplied in and records in
 * optimized whether both fitted; Evaluate and the integral ranges use them, or go back to the
 * keys. Integrate and DoubleIntegrate rewrite coefficients in place, so a polynomial takes just
 * one of them, once, before the matching evaluation. Curves that do not fit two segments get a
 * form of up to eight, built anew for each integral range query.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Particles/ParticleRandom.h"

namespace Morva {

namespace {
// Shared by all callers in the process and advanced by NextParticleSeed alone.
uint32_t s_ParticleSeedCounter = 0;

// The Hermite coefficients of keys lhs..rhs as a cubic segment.
CubicSegment ParticleCurveSegment(const AnimationCurve& curve, int lhs, int rhs) {
    AnimationCurve::Cache cache;
    curve.CalculateCacheData(cache, lhs, rhs, 0.0f);
    CubicSegment s;
    s.a = cache.coeff[0];
    s.b = cache.coeff[1];
    s.c = cache.coeff[2];
    s.d = cache.coeff[3];
    return s;
}

void ScaleParticleSegment(CubicSegment& s, float scale) {
    s.a *= scale;
    s.b *= scale;
    s.c *= scale;
    s.d *= scale;
}

// Key values and interior extrema of every segment.
void ExtendParticleCurveRange(const AnimationCurve& curve, float& lo, float& hi) {
    // The range is widened and not reset, so two curves can be passed through in turn. Without
    // keys lo and hi stay as they came in.
    const int count = curve.GetKeyCount();
    for (int i = 0; i < count; ++i) {
        const float v = curve.GetKey(i).value;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    for (int i = 0; i + 1 < count; ++i) {
        const CubicSegment s = ParticleCurveSegment(curve, i, i + 1);
        const float span = curve.GetKey(i + 1).time - curve.GetKey(i).time;
        float roots[2];
        int n = 0;
        // The segment's slope is qa h^2 + qb h + qc, and its roots are where the value turns. With
        // a = 0, b = -4, c = 4, d = 0 over a span of 1, both keys are 0, but the root 4 / 8 = 0.5
        // gives the peak of 1.
        const float qa = 3.0f * s.a, qb = 2.0f * s.b, qc = s.c;
        // Dividing by a tiny qa would be unstable, so the slope is then treated as a line. If qb
        // is tiny as well, the segment is nearly straight and its keys are taken as its extremes.
        if (std::fabs(qa) < 1e-5f) {
            if (std::fabs(qb) > 1e-5f) roots[n++] = -qc / qb;
        } else {
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f) {
                const float root = std::sqrt(disc);
                roots[n++] = (-qb + root) / (2.0f * qa);
                roots[n++] = (-qb - root) / (2.0f * qa);
            }
        }
        for (int k = 0; k < n; ++k) {
            const float h = roots[k];
            // A root outside the segment lies on a part of the cubic the curve does not use. The
            // far end is left out because it is the next key, counted above.
            if (h >= 0.0f && h < span) {
                const float v = s.Evaluate(h);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
}
}  // namespace

// A nonzero seed is returned unchanged; zero asks for the next counter value, the first being 1.
uint32_t NextParticleSeed(uint32_t randomSeed) { return randomSeed != 0 ? randomSeed : ++s_ParticleSeedCounter; }

// --- Polynomials ----------------------------------------------------------------------------------

void TwoSegmentPolynomial::Integrate() {
    // Divides by the new powers but leaves out the extra factor x, which EvaluateIntegral
    // supplies; d therefore stays as it is. After this, Evaluate no longer gives the curve's
    // value.
    for (CubicSegment& s : segments) {
        s.a /= 4.0f;
        s.b /= 3.0f;
        s.c /= 2.0f;
    }
}

void TwoSegmentPolynomial::DoubleIntegrate() {
    const CubicSegment& s0 = segments[0];
    const float x = splitTime;
    // The area under segment 0 up to the split has to be taken from the original coefficients. s0
    // refers to the segment that the loop below overwrites, so this cannot move after it.
    spare = x * (s0.d + x * (s0.c / 2.0f + x * (s0.b / 3.0f + x * s0.a / 4.0f)));
    // Integrating x^3 twice gives x^5 / 20, x^2 gives x^4 / 12, x gives x^3 / 6 and a constant
    // gives x^2 / 2. EvaluateDoubleIntegral supplies the common factor x^2.
    for (CubicSegment& s : segments) {
        s.a /= 20.0f;
        s.b /= 12.0f;
        s.c /= 6.0f;
        s.d /= 2.0f;
    }
}

float TwoSegmentPolynomial::EvaluateIntegral(float t) const {
    // Integrated in place: x (d + x (c + x (b + x a))) per segment; the second continues the first.
    auto integral = [](const CubicSegment& s, float x) { return x * (s.d + x * (s.c + x * (s.b + x * s.a))); };
    if (t <= splitTime) return integral(segments[0], t);
    return integral(segments[0], splitTime) + integral(segments[1], t - splitTime);
}

float TwoSegmentPolynomial::EvaluateDoubleIntegral(float t) const {
    auto twice = [](const CubicSegment& s, float x) { return x * x * (s.d + x * (s.c + x * (s.b + x * s.a))); };
    if (t <= splitTime) return twice(segments[0], t);
    const float x = t - splitTime;
    // Past the split the first integral starts from spare instead of zero, which adds spare * x to
    // the second. For a constant 1 split at 0.5, t = 1 gives 0.125 + 0.5 * 0.5 + 0.125 = 0.5, the
    // same as t^2 / 2.
    return twice(segments[0], splitTime) + spare * x + twice(segments[1], x);
}

bool BuildTwoSegmentPolynomial(TwoSegmentPolynomial& out, const AnimationCurve& curve, float scale) {
    const int count = curve.GetKeyCount();
    // The rejections come before the first write, so out keeps its old contents when false is
    // returned.
    if (count > 3) return false;
    if (count >= 2) {
        // Two segments leave no room for constant stretches before the first key or after the
        // last, so the keys must span 0 to 1 within a small tolerance.
        if (std::fabs(curve.GetKey(0).time) > 1e-4f) return false;
        if (std::fabs(curve.GetKey(count - 1).time - 1.0f) > 1e-4f) return false;
    }
    out.segments[0] = CubicSegment();
    out.segments[1] = CubicSegment();
    out.splitTime = 1.0f;
    out.spare = 0.0f;
    // A curve without keys succeeds as a constant zero.
    if (count == 0) return true;
    if (count == 1) {
        out.segments[0].d = out.segments[1].d = curve.GetKey(0).value * scale;
        return true;
    }
    out.segments[0] = ParticleCurveSegment(curve, 0, 1);
    if (count == 3) {
        out.segments[1] = ParticleCurveSegment(curve, 1, 2);
        out.splitTime = curve.GetKey(1).time;
    } else {
        // With two keys the split stays at 1, so times up to 1 are served by segment 0.
        out.segments[1] = out.segments[0];
    }
    ScaleParticleSegment(out.segments[0], scale);
    ScaleParticleSegment(out.segments[1], scale);
    return true;
}

bool BuildIntegrablePolynomial(IntegrablePolynomial& out, const AnimationCurve& curve, float scale) {
    const int keys = curve.GetKeyCount();
    if (keys > 0) {
        // Counts one cubic between each pair of keys plus a constant stretch at either end that
        // the keys do not reach. Keys at 0.25 and 0.75 need 1 + 1 + 1 = 3 segments. The comparison
        // with 0 and 1 is exact, as in the two tests below that must add the same stretches.
        const int needed =
            (keys - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) + (curve.GetKey(keys - 1).time != 1.0f ? 1 : 0);
        if (needed > IntegrablePolynomial::kMaxSegments) return false;
    }
    out = IntegrablePolynomial();
    out.count = 1;
    // The last end time lies beyond 1, so that t = 1 still falls inside the last segment.
    out.endTimes[0] = 1.01f;
    if (keys == 0) return true;
    if (keys == 1) {
        out.segments[0].d = curve.GetKey(0).value * scale;
        return true;
    }
    int n = 0;
    if (curve.GetKey(0).time != 0.0f) {
        // Held at the first key's unscaled value; the loop at the end scales every segment once.
        out.segments[n].d = curve.GetKey(0).value;
        out.endTimes[n++] = curve.GetKey(0).time;
    }
    for (int i = 0; i + 1 < keys; ++i) {
        out.segments[n] = ParticleCurveSegment(curve, i, i + 1);
        out.endTimes[n++] = curve.GetKey(i + 1).time;
    }
    if (curve.GetKey(keys - 1).time != 1.0f) {
        out.segments[n].d = curve.GetKey(keys - 1).value;
        out.endTimes[n++] = 1.01f;
    }
    // Also covers a curve whose last key is exactly at 1, where no constant stretch was added.
    out.endTimes[n - 1] = 1.01f;
    out.count = n;
    for (int i = 0; i < n; ++i) ScaleParticleSegment(out.segments[i], scale);
    return true;
}

void IntegrablePolynomial::AccumulateFirstIntegrals() {
    // Needs the original coefficients, so Integrate and DoubleIntegrate call it before dividing
    // them.
    firstIntegral[0] = 0.0f;
    float start = 0.0f;
    for (int j = 0; j < count; ++j) {
        const CubicSegment& s = segments[j];
        const float L = endTimes[j] - start;
        // With all eight segments in use there is no slot after the last one, and nothing needs
        // the total beyond it.
        if (j + 1 < kMaxSegments)
            firstIntegral[j + 1] = firstIntegral[j] + L * (s.d + L * (s.c / 2.0f + L * (s.b / 3.0f + L * s.a / 4.0f)));
        start = endTimes[j];
    }
}

void IntegrablePolynomial::Integrate() {
    AccumulateFirstIntegrals();
    for (int j = 0; j < count; ++j) {
        segments[j].a /= 4.0f;
        segments[j].b /= 3.0f;
        segments[j].c /= 2.0f;
    }
}

void IntegrablePolynomial::DoubleIntegrate() {
    // The first integrals are needed twice: in the secondIntegral sums below and again in
    // EvaluateDoubleIntegral.
    AccumulateFirstIntegrals();
    for (int j = 0; j < count; ++j) {
        segments[j].a /= 20.0f;
        segments[j].b /= 12.0f;
        segments[j].c /= 6.0f;
        segments[j].d /= 2.0f;
    }
    secondIntegral[0] = 0.0f;
    float start = 0.0f;
    for (int j = 0; j < count; ++j) {
        const CubicSegment& s = segments[j];
        // Each step adds the earlier area carried across the segment, L * firstIntegral[j], and
        // the segment's own double integral, which uses the coefficients divided just above.
        const float L = std::max(0.0f, endTimes[j] - start);
        if (j + 1 < kMaxSegments)
            secondIntegral[j + 1] =
                secondIntegral[j] + L * firstIntegral[j] + L * L * (s.d + L * (s.c + L * (s.b + L * s.a)));
        start = endTimes[j];
    }
}

float IntegrablePolynomial::EvaluateIntegral(float t) const {
    // Walks to the segment holding t while start follows its beginning. The walk stops at the last
    // segment, so a later t extends that segment's cubic. Integrate must have run first.
    float start = 0.0f;
    int j = 0;
    while (j < count - 1 && t > endTimes[j]) start = endTimes[j++];
    const CubicSegment& s = segments[j];
    const float x = t - start;
    return firstIntegral[j] + x * (s.d + x * (s.c + x * (s.b + x * s.a)));
}

float IntegrablePolynomial::EvaluateDoubleIntegral(float t) const {
    // Same walk as in EvaluateIntegral, but the coefficients must come from DoubleIntegrate, which
    // also fills secondIntegral.
    float start = 0.0f;
    int j = 0;
    while (j < count - 1 && t > endTimes[j]) start = endTimes[j++];
    const CubicSegment& s = segments[j];
    const float x = t - start;
    return secondIntegral[j] + x * firstIntegral[j] + x * x * (s.d + x * (s.c + x * (s.b + x * s.a)));
}

// --- MinMaxCurve ----------------------------------------------------------------------------------

namespace {
// What every MinMaxCurve starts as, a constant 1 (its minimum curve a constant 0) with the polynomials BuildCurves
// makes of it at a scalar of 1, made once: a particle system holds a few dozen curves, and each of them inserted its
// four keys one by one (two reallocations a curve) and fitted both polynomials anew, for each system an effect's clone
// made.
struct DefaultMinMaxCurve {
    Keyframe maxKeys[2] = {Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)};
    Keyframe minKeys[2] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 0.0f)};
    TwoSegmentPolynomial maxPolynomial;
    TwoSegmentPolynomial minPolynomial;
    bool optimized = false;

    DefaultMinMaxCurve() {
        AnimationCurve curve;
        curve.Assign(maxKeys, maxKeys + 2);
        // A scalar curve's minimum polynomial is made of its maximum curve too.
        optimized = BuildTwoSegmentPolynomial(maxPolynomial, curve, 1.0f);
        optimized = BuildTwoSegmentPolynomial(minPolynomial, curve, 1.0f) && optimized;
    }
};

const DefaultMinMaxCurve& DefaultCurve() {
    // Built on first use and constant afterwards; C++ makes this initialisation happen once even
    // when threads arrive together.
    static const DefaultMinMaxCurve s_Default;
    return s_Default;
}
}  // namespace

// Copies the ready polynomials instead of calling BuildCurves, so the shared defaults must match
// what BuildCurves would make for this scalar and state.
MinMaxCurve::MinMaxCurve() : scalar(1.0f), minMaxState(kMinMaxScalar), optimized(false) {
    const DefaultMinMaxCurve& initial = DefaultCurve();
    maxCurve.Assign(initial.maxKeys, initial.maxKeys + 2);
    minCurve.Assign(initial.minKeys, initial.minKeys + 2);
    maxPolynomial = initial.maxPolynomial;
    minPolynomial = initial.minPolynomial;
    optimized = initial.optimized;
}

// Must run again after a direct change to the curves, scalar or state, since the polynomials have
// the scalar baked in; SetScalar and SetState do this themselves. With a single curve both
// polynomials come from maxCurve. Both are always built, even when the first one fails.
bool MinMaxCurve::BuildCurves() {
    const bool twoEnds = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoConstants;
    const bool maxBuilt = BuildTwoSegmentPolynomial(maxPolynomial, maxCurve, scalar);
    const bool minBuilt = BuildTwoSegmentPolynomial(minPolynomial, twoEnds ? minCurve : maxCurve, scalar);
    optimized = maxBuilt && minBuilt;
    return optimized;
}

float MinMaxCurve::Evaluate(float t, float r) const {
    switch (minMaxState) {
        case kMinMaxScalar:
            return scalar;
        case kMinMaxCurve:
            // Both polynomials are equal in this state, so the blend gives the same value for any
            // r, apart from rounding. The scalar is already in them.
            if (optimized) return (1.0f - r) * minPolynomial.Evaluate(t) + r * maxPolynomial.Evaluate(t);
            return maxCurve.Evaluate(t) * scalar;
        case kMinMaxTwoCurves:
            if (optimized) return (1.0f - r) * minPolynomial.Evaluate(t) + r * maxPolynomial.Evaluate(t);
            {
                const float lo = minCurve.Evaluate(t), hi = maxCurve.Evaluate(t);
                return (lo + (hi - lo) * r) * scalar;
            }
        case kMinMaxTwoConstants: {
            // A constant is stored as the value of its curve's first key, and a curve without keys
            // counts as 0. With 2 and 4, r = 0.25 and a scalar of 3 the result is (2 + 2 * 0.25) *
            // 3 = 7.5.
            const float lo = minCurve.GetKeyCount() > 0 ? minCurve.GetKey(0).value : 0.0f;
            const float hi = maxCurve.GetKeyCount() > 0 ? maxCurve.GetKey(0).value : 0.0f;
            return (lo + (hi - lo) * r) * scalar;
        }
        default:
            return scalar;
    }
}

void MinMaxCurve::GetRange(float& scaledMin, float& scaledMax, float& unscaledMax) const {
    float lo = std::numeric_limits<float>::infinity();
    float hi = -std::numeric_limits<float>::infinity();
    ExtendParticleCurveRange(maxCurve, lo, hi);
    if (minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoConstants)
        ExtendParticleCurveRange(minCurve, lo, hi);
    unscaledMax = hi;
    const float a = lo * scalar, b = hi * scalar;
    // A negative scalar swaps the ends: -1 to 2 times -3 gives 3 and -6, which are put back in
    // order as -6 to 3.
    scaledMin = std::min(a, b);
    scaledMax = std::max(a, b);
    // Returns the untouched infinities as an inverted, empty range. The products above cannot
    // serve here, since infinity times a zero scalar is not a number.
    if (lo > hi) {  // no keys
        scaledMin = lo;
        scaledMax = hi;
    }
}

// --- Integral ranges ------------------------------------------------------------------------------

namespace {
// Real roots of a x^3 + b x^2 + c x + d (Cardano, the trigonometric form for three real roots; the
// quadratic and linear cases for small leading coefficients).
int SolveParticleCubic(float a, float b, float c, float d, float roots[3]) {
    // Returns how many roots were written, from 0 to 3, in no sorted order. The general form
    // divides by a, so a small a is handled as a quadratic or a line.
    if (std::fabs(a) < 1e-4f) {
        if (std::fabs(b) < 1e-5f) {
            if (std::fabs(c) < 1e-12f) return 0;
            roots[0] = -d / c;
            return 1;
        }
        const float disc = c * c - 4.0f * b * d;
        if (disc < 0.0f) return 0;
        const float root = std::sqrt(disc);
        roots[0] = (-c + root) / (2.0f * b);
        roots[1] = (-c - root) / (2.0f * b);
        return 2;
    }
    // Works in double on the equation divided by a; x = y - A / 3 removes the square term. For x^3
    // - 6x^2 + 11x - 6, q = -1/3, r = 0 and the shift is -2, so the cosine form yields 3, 1 and 2.
    const double A = double(b) / a, B = double(c) / a, C = double(d) / a;
    const double q = (3.0 * B - A * A) / 9.0;
    const double r = (9.0 * A * B - 27.0 * C - 2.0 * A * A * A) / 54.0;
    const double disc = q * q * q + r * r;
    const double shift = A / 3.0;
    if (disc > 0.0) {
        const double sq = std::sqrt(disc);
        roots[0] = float(std::cbrt(r + sq) + std::cbrt(r - sq) - shift);
        return 1;
    }
    // With disc not above zero, q = 0 means r is 0 too: one triple root. Leaving here avoids
    // dividing zero by zero below.
    if (q == 0.0) {
        roots[0] = float(-shift);
        return 1;
    }
    // Rounding can push the ratio slightly past 1 or -1, where acos would return NaN; the clamp
    // prevents that.
    const double theta = std::acos(std::clamp(r / std::sqrt(-q * q * q), -1.0, 1.0));
    const double m = 2.0 * std::sqrt(-q);
    const double kPi = 3.14159265358979323846;
    roots[0] = float(m * std::cos(theta / 3.0) - shift);
    roots[1] = float(m * std::cos((theta + 2.0 * kPi) / 3.0) - shift);
    roots[2] = float(m * std::cos((theta + 4.0 * kPi) / 3.0) - shift);
    return 3;
}

// Extends [lo, hi] by the integral of one cubic segment (coefficients already integrated in place)
// over [0, length]: its end value and its values at the roots of the original cubic inside.
void ExtendSegmentIntegral(const CubicSegment& s, float base, float length, float& lo, float& hi) {
    auto value = [&s, base](float x) { return base + x * (s.d + x * (s.c + x * (s.b + x * s.a))); };
    const float end = value(length);
    lo = std::min(lo, end);
    hi = std::max(hi, end);
    float roots[3];
    // Multiplying by 4, 3 and 2 undoes Integrate, giving back the curve whose zeros are the
    // integral's turning points. For 1 - 2x over length 1 the end value is 0, but the root 0.5
    // gives the peak 0.25. The start needs no test, as it is zero or the previous segment's end.
    const int n = SolveParticleCubic(s.a * 4.0f, s.b * 3.0f, s.c * 2.0f, s.d, roots);
    for (int i = 0; i < n; ++i) {
        if (roots[i] > 0.0f && roots[i] < length) {
            const float v = value(roots[i]);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
}

void ExtendTwoSegmentIntegral(TwoSegmentPolynomial p, float& lo, float& hi) {
    // p is taken by value, so the caller's polynomial stays fit for Evaluate.
    p.Integrate();
    ExtendSegmentIntegral(p.segments[0], 0.0f, std::min(p.splitTime, 1.0f), lo, hi);
    if (p.splitTime < 1.0f)
        ExtendSegmentIntegral(p.segments[1], p.EvaluateIntegral(p.splitTime), 1.0f - p.splitTime, lo, hi);
}

void ExtendIntegrableIntegral(const AnimationCurve& curve, float scale, float& lo, float& hi) {
    IntegrablePolynomial p;
    // A curve needing more than eight segments leaves the range as it was.
    if (!BuildIntegrablePolynomial(p, curve, scale)) return;
    p.Integrate();
    float start = 0.0f;
    for (int j = 0; j < p.count; ++j) {
        // Cuts the last segment back from 1.01 to 1, so that the overhang adds nothing to the
        // range.
        const float end = std::min(p.endTimes[j], 1.0f);
        if (end > start) ExtendSegmentIntegral(p.segments[j], p.firstIntegral[j], end - start, lo, hi);
        start = p.endTimes[j];
    }
}
}  // namespace

void MinMaxCurve::GetIntegralRange(float& lo, float& hi) const {
    // The integral at time 0 is zero, so the range contains 0 even for a curve that stays
    // positive.
    lo = hi = 0.0f;
    const bool twoEnds = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoConstants;
    if (optimized) {
        ExtendTwoSegmentIntegral(maxPolynomial, lo, hi);
        ExtendTwoSegmentIntegral(minPolynomial, lo, hi);
        return;
    }
    ExtendIntegrableIntegral(maxCurve, scalar, lo, hi);
    ExtendIntegrableIntegral(twoEnds ? minCurve : maxCurve, scalar, lo, hi);
}

void MinMaxCurve::GetDoubleIntegralRange(float& lo, float& hi) const {
    lo = hi = 0.0f;
    const bool twoEnds = minMaxState == kMinMaxTwoCurves || minMaxState == kMinMaxTwoConstants;
    auto sample = [&lo, &hi](auto evaluate) {
        // Sampled at twenty steps from 0.05 to 1 instead of solved, so the range is that of the
        // samples and a turn between two of them is approximated.
        for (int k = 1; k <= 20; ++k) {
            const float v = evaluate(float(k) * 0.05f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    if (optimized) {
        // The loop variable is a copy, which keeps DoubleIntegrate away from the member
        // polynomials.
        for (TwoSegmentPolynomial p : {maxPolynomial, minPolynomial}) {
            p.DoubleIntegrate();
            sample([&p](float t) { return p.EvaluateDoubleIntegral(t); });
        }
        return;
    }
    for (const AnimationCurve* curve : {&maxCurve, twoEnds ? &minCurve : &maxCurve}) {
        IntegrablePolynomial p;
        if (!BuildIntegrablePolynomial(p, *curve, scalar)) continue;
        p.DoubleIntegrate();
        sample([&p](float t) { return p.EvaluateDoubleIntegral(t); });
    }
}

// --- MinMaxGradient -------------------------------------------------------------------------------

namespace {
ColorRGBA32 BlendParticleColor(ColorRGBA32 lo, ColorRGBA32 hi, uint32_t h) {
    // h / 256 is the weight, so 0 gives lo exactly and 255 stops just short of hi: from 0 to 255,
    // h = 128 gives 127 and h = 255 gives 254. The difference is taken as int because it may be
    // negative.
    auto ch = [h](int a, int b) { return uint8_t(a + (((b - a) * int(h)) >> 8)); };
    return ColorRGBA32(ch(lo.r, hi.r), ch(lo.g, hi.g), ch(lo.b, hi.b), ch(lo.a, hi.a));
}
}  // namespace

MinMaxGradient::MinMaxGradient()
    : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255), minMaxState(kMinMaxGradientColor) {}

ColorRGBA32 MinMaxGradient::Evaluate(uint32_t t16, uint32_t h) const {
    switch (minMaxState) {
        case kMinMaxGradientGradient:
            // The time picks the colour here and h is ignored; two colours use h and ignore the
            // time, and two gradients use both.
            return maxGradient.Evaluate16(t16);
        case kMinMaxGradientTwoColors:
            return BlendParticleColor(minColor, maxColor, h);
        case kMinMaxGradientTwoGradients:
            return BlendParticleColor(minGradient.Evaluate16(t16), maxGradient.Evaluate16(t16), h);
        default:
            return maxColor;
    }
}

}  // namespace Morva
