// What the curve-driven particle modules do to living particles: velocity, force and clamp velocity
// (with the integrated forms the procedural simulation applies), rotation by age and by speed, the
// render colour and size modules, the texture-sheet index and the birth sub-emitters.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"

namespace Morva {

namespace {
// Per-module offsets added to a particle's seed, so each module draws its own stream.
constexpr uint32_t kVelocityModuleOffset = uint32_t(-520366028);
constexpr uint32_t kForceModuleOffset = 306581307u;
constexpr uint32_t kClampVelocityModuleOffset = 322376503u;
constexpr uint32_t kColorModuleOffset = 1494990940u;
constexpr uint32_t kColorBySpeedModuleOffset = 1089181156u;
constexpr uint32_t kSizeModuleOffset = uint32_t(-1926462415);
constexpr uint32_t kSizeBySpeedModuleOffset = uint32_t(-209354897);
constexpr uint32_t kRotationModuleOffset = 1793934638u;
constexpr uint32_t kRotationBySpeedModuleOffset = uint32_t(-557535583);
// The sheet uses two streams so that a particle's random row does not depend on the random value
// that blends its frame curve.
constexpr uint32_t kSheetFrameStream = 0x13740583u;
constexpr uint32_t kSheetRowStream = 0xAF502044u;

// The remaining lifetime counts down, so a start of 5 with 4 left gives (5 - 4) / 5 = 0.2. A start
// lifetime of zero or less gives 0 rather than a division by zero. The result is not clamped: a
// remaining lifetime below zero gives an age above 1.
float NormalizedParticleAge(const ParticleArrays& p, size_t i) {
    const float start = p.startLifetime[i];
    return start > 0.0f ? (start - p.lifetime[i]) / start : 0.0f;
}

// The three float values of a generator seeded with the particle's seed plus the module's offset.
void ParticleModuleRandom3(uint32_t seed, uint32_t offset, float r[3]) {
    // The unsigned sum wraps, so the offsets cast from negative numbers work like the others. The
    // generator is rebuilt from the same seed on each call, so a particle gets the same three
    // values at every step and its place between two curves stays fixed for life.
    Rand rand(seed + offset);
    r[0] = rand.GetFloat();
    r[1] = rand.GetFloat();
    r[2] = rand.GetFloat();
}

// The rotation from a module's space into the simulation space; false when the two agree.
bool ModuleToSimulationMatrix(bool inWorldSpace, const ParticleSystemSettings& settings,
                              const ParticleSystemRunState& state, Matrix4x4f& out) {
    // Particles that move with the transform are simulated in the emitter's local space, the
    // others in world space. On a false return the output matrix is left unwritten, so callers may
    // use it only after true.
    const bool simulationInWorld = !settings.moveWithTransform;
    if (inWorldSpace == simulationInWorld) return false;
    if (!inWorldSpace)
        out = state.localToWorld;
    else
        state.localToWorld.Invert_General3D(out);
    return true;
}

// The speed parameter k s + m of the by-speed modules.
struct SpeedParameter {
    float k, m;
    explicit SpeedParameter(const Vector2f& range) {
        // Maps the range linearly onto 0 to 1: for a range of 2 to 6, k is 0.25 and m is -0.5, so
        // speed 3 gives 0.25. The two ends must differ, because their distance is the divisor.
        k = 1.0f / (range.y - range.x);
        m = -range.x * k;
    }
    float operator()(const ParticleArrays& p, size_t i) const {
        // The speed is that of the total motion, so whatever has been added to animatedVelocity
        // before this call counts too. Speeds outside the range take the value at its nearer end.
        const float s = Magnitude(p.velocity[i] + p.animatedVelocity[i]);
        return std::clamp(s * k + m, 0.0f, 1.0f);
    }
};

ColorRGBA32 MultiplyParticleColor(ColorRGBA32 c, ColorRGBA32 g) {
    // Adding 1 to the second factor makes 255 an exact identity: 200 * 256 >> 8 is 200, while 200
    // with 127 gives 100 and any value with 0 gives 0. The largest product, 255 * 256, shifts back
    // to 255, so the byte cannot overflow.
    auto ch = [](uint8_t a, uint8_t b) { return uint8_t((uint32_t(a) * (uint32_t(b) + 1u)) >> 8); };
    return ColorRGBA32(ch(c.r, g.r), ch(c.g, g.g), ch(c.b, g.b), ch(c.a, g.a));
}

// These are the two modes whose value depends on a random blend; the other modes can be evaluated
// without drawing one.
bool IsTwoEndCurve(const MinMaxCurve& c) {
    return c.minMaxState == kMinMaxTwoCurves || c.minMaxState == kMinMaxTwoConstants;
}

// A curve's value where no random value is needed (constant or single curve); its polynomial when
// it has one, so the common cases skip the curve lookup.
inline float EvaluateSingleCurve(const MinMaxCurve& c, float t) {
    // A constant is the scalar itself. In the polynomial case below, c.scalar is not applied, so
    // the polynomial has to contain that scale already. Two-end curves must not come here, since
    // the last return fixes the random value at 0.
    if (c.minMaxState == kMinMaxScalar) return c.scalar;
    if (c.optimized) return c.maxPolynomial.Evaluate(t);
    return c.Evaluate(t, 0.0f);
}

// The value for a particle: the random value is drawn only for the random modes.
template <class RandomValue>
inline float EvaluateParticleCurve(const MinMaxCurve& c, float t, RandomValue&& random) {
    // The random argument is a callable, so the cost of deriving a value from the particle's seed
    // is paid only when a two-end curve needs it.
    return IsTwoEndCurve(c) ? c.Evaluate(t, random()) : EvaluateSingleCurve(c, t);
}

// --- Integrals of a MinMaxCurve from 0 to t ---------------------------------------------------------

// The blended single and double integrals of both ends of a curve, built once per call.
struct ParticleCurveIntegral {
    // The form chosen by Build tells which of the fields below are valid. With kNone, both Single
    // and Double return 0.
    enum Form { kNone, kConstant, kTwoSegment, kIntegrable };
    Form form = kNone;
    float lo = 0.0f, hi = 0.0f;
    TwoSegmentPolynomial min1, max1, min2, max2;
    IntegrablePolynomial imin1, imax1, imin2, imax2;

    bool Build(const MinMaxCurve& c) {
        if (c.minMaxState == kMinMaxScalar) {
            form = kConstant;
            // Equal ends make the random value irrelevant: (1 - r) * s + r * s is s for any r, so
            // callers need no special case for constants.
            lo = hi = c.scalar;
            return true;
        }
        if (c.minMaxState == kMinMaxTwoConstants) {
            form = kConstant;
            // Each constant is stored as the first key of its curve and scaled by c.scalar; a
            // curve without keys counts as 0.
            lo = (c.minCurve.GetKeyCount() > 0 ? c.minCurve.GetKey(0).value : 0.0f) * c.scalar;
            hi = (c.maxCurve.GetKeyCount() > 0 ? c.maxCurve.GetKey(0).value : 0.0f) * c.scalar;
            return true;
        }
        if (c.optimized) {
            form = kTwoSegment;
            // Integrate and DoubleIntegrate change the polynomial in place, so each of the two
            // integrals needs its own copy, taken before either call.
            min1 = min2 = c.minPolynomial;
            max1 = max2 = c.maxPolynomial;
            min1.Integrate();
            max1.Integrate();
            min2.DoubleIntegrate();
            max2.DoubleIntegrate();
            return true;
        }
        // A single curve is used for both ends, so the blend by r cancels out, just as it does for
        // a constant.
        const AnimationCurve& minCurve = IsTwoEndCurve(c) ? c.minCurve : c.maxCurve;
        // Either end can fail to convert. The form then becomes kNone and the integrals read as 0,
        // which is why IsIntegrable should be asked before a procedural update: those updates do
        // not look at this result.
        if (!BuildIntegrablePolynomial(imax1, c.maxCurve, c.scalar) ||
            !BuildIntegrablePolynomial(imin1, minCurve, c.scalar)) {
            form = kNone;
            return false;
        }
        form = kIntegrable;
        // The double-integral copies must be taken here, while imin1 and imax1 still hold the
        // plain curve.
        imin2 = imin1;
        imax2 = imax1;
        imin1.Integrate();
        imax1.Integrate();
        imin2.DoubleIntegrate();
        imax2.DoubleIntegrate();
        return true;
    }
    // Integrates over normalised age, not seconds, so callers multiply by the start lifetime. With
    // constants 2 and 4, r = 0.25 and t = 0.5, the blended value is 2.5 and the result 1.25.
    float Single(float t, float r) const {
        switch (form) {
            case kConstant:
                return ((1.0f - r) * lo + r * hi) * t;
            case kTwoSegment:
                return (1.0f - r) * min1.EvaluateIntegral(t) + r * max1.EvaluateIntegral(t);
            case kIntegrable:
                return (1.0f - r) * imin1.EvaluateIntegral(t) + r * imax1.EvaluateIntegral(t);
            default:
                return 0.0f;
        }
    }
    // The integral of the integral, again over normalised age, so callers multiply by the start
    // lifetime squared. The constants 2 and 4 with r = 0.25 and t = 0.5 give 2.5 * 0.25 * 0.5 =
    // 0.3125.
    float Double(float t, float r) const {
        switch (form) {
            case kConstant:
                return ((1.0f - r) * lo + r * hi) * t * t * 0.5f;
            case kTwoSegment:
                return (1.0f - r) * min2.EvaluateDoubleIntegral(t) + r * max2.EvaluateDoubleIntegral(t);
            case kIntegrable:
                return (1.0f - r) * imin2.EvaluateDoubleIntegral(t) + r * imax2.EvaluateDoubleIntegral(t);
            default:
                return 0.0f;
        }
    }
};

// Tests the same cases as ParticleCurveIntegral::Build without keeping the integrals, and has to
// stay in step with it. The polynomial p is only scratch space; what counts is whether both
// conversions succeed.
bool IsParticleCurveIntegrable(const MinMaxCurve& c) {
    if (c.minMaxState == kMinMaxScalar || c.minMaxState == kMinMaxTwoConstants || c.optimized) return true;
    IntegrablePolynomial p;
    return BuildIntegrablePolynomial(p, c.maxCurve, c.scalar) &&
           BuildIntegrablePolynomial(p, IsTwoEndCurve(c) ? c.minCurve : c.maxCurve, c.scalar);
}

// The range over [0, 1] of a curve's single (or double) integral from 0.
void ParticleIntegralRange(const MinMaxCurve& c, bool twice, float& lo, float& hi) {
    // The integral of a constant moves steadily away from 0, so its extremes lie at age 0 and age
    // 1. At age 1 it equals the constant, or half of it when integrated twice: constants -2 and 6
    // give the range -1 to 3 for the double integral.
    if (c.minMaxState == kMinMaxScalar || c.minMaxState == kMinMaxTwoConstants) {
        ParticleCurveIntegral integral;
        integral.Build(c);
        const float f = twice ? 0.5f : 1.0f;
        lo = std::min({0.0f, integral.lo * f, integral.hi * f});
        hi = std::max({0.0f, integral.lo * f, integral.hi * f});
        return;
    }
    if (twice)
        c.GetDoubleIntegralRange(lo, hi);
    else
        c.GetIntegralRange(lo, hi);
}

// Grows a box by the furthest displacement the three curves can cause. The lifetime factor turns
// normalised time into seconds: the velocity module passes the longest lifetime, the force module
// its square.
void AddProceduralReach(const MinMaxCurve* curves[3], bool twice, bool inWorldSpace, const Matrix4x4f& matrix,
                        float lifetimeFactor, Vector3f& boxMin, Vector3f& boxMax) {
    Vector3f lo, hi;
    for (int k = 0; k < 3; ++k) {
        ParticleIntegralRange(*curves[k], twice, lo[k], hi[k]);
        lo[k] *= lifetimeFactor;
        hi[k] *= lifetimeFactor;
    }
    // World-space curves give a reach along world axes, while the box is in the emitter's local
    // space, so the reach is turned by the inverse matrix and boxed again.
    if (inWorldSpace) {
        Matrix4x4f inverse;
        matrix.Invert_General3D(inverse);
        // A displacement has no origin, so the translation is dropped; kept, it would shift the
        // reach by the emitter's position.
        inverse.SetPosition(Vector3f::zero);
        const AABB box = TransformAABBByCorners(AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f), inverse);
        lo = box.GetCenter() - box.GetExtent();
        hi = box.GetCenter() + box.GetExtent();
    }
    // Adding the ends separately covers each start point combined with each displacement: a side
    // from -1 to 1 with a reach of 0 to 5 becomes -1 to 6.
    boxMin += lo;
    boxMax += hi;
}
}  // namespace

// --- Velocity -------------------------------------------------------------------------------------

void VelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                            ParticleArrays& p, size_t first, size_t end) const {
    Matrix4x4f m;
    const bool rotate = ModuleToSimulationMatrix(inWorldSpace, settings, state, m);
    const bool constant =
        x.minMaxState == kMinMaxScalar && y.minMaxState == kMinMaxScalar && z.minMaxState == kMinMaxScalar;
    // Without curves all particles share one vector, so it is rotated once and neither ages nor
    // seeds are read.
    if (constant) {
        Vector3f v(x.scalar, y.scalar, z.scalar);
        if (rotate) v = m.MultiplyVector3(v);
        for (size_t i = first; i < end; ++i) p.animatedVelocity[i] += v;
        return;
    }
    // One two-end axis is enough to draw for all three, which keeps the first value tied to x, the
    // second to y and the third to z whatever the modes are.
    const bool random = IsTwoEndCurve(x) || IsTwoEndCurve(y) || IsTwoEndCurve(z);
    for (size_t i = first; i < end; ++i) {
        const float t = NormalizedParticleAge(p, i);
        Vector3f v;
        if (random) {
            float r[3];
            ParticleModuleRandom3(p.randomSeed[i], kVelocityModuleOffset, r);
            v = Vector3f(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        } else {
            v = Vector3f(EvaluateSingleCurve(x, t), EvaluateSingleCurve(y, t), EvaluateSingleCurve(z, t));
        }
        if (rotate) v = m.MultiplyVector3(v);
        // The result is added to animatedVelocity and leaves the particle's own velocity alone.
        // Running the module twice over the same particles would count it twice.
        p.animatedVelocity[i] += v;
    }
}

// All three axes must pass before UpdateProcedural is used. An axis that cannot be integrated
// would add no offset there, although its velocity would still be evaluated.
bool VelocityModule::IsIntegrable() const {
    return IsParticleCurveIntegrable(x) && IsParticleCurveIntegrable(y) && IsParticleCurveIntegrable(z);
}

// Computes the whole displacement since birth in one go instead of step by step, so the positions
// passed in must not yet contain this module's motion. It handles all particles, not a range.
void VelocityModule::UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                                      ParticleArrays& p) const {
    Matrix4x4f m;
    const bool rotate = ModuleToSimulationMatrix(inWorldSpace, settings, state, m);
    ParticleCurveIntegral integrals[3];
    integrals[0].Build(x);
    integrals[1].Build(y);
    integrals[2].Build(z);
    for (size_t i = 0; i < p.GetSize(); ++i) {
        const float t = NormalizedParticleAge(p, i);
        const float L = p.startLifetime[i];
        float r[3];
        // The same seed and offset as in Update, so a particle gets the same random values in both
        // forms.
        ParticleModuleRandom3(p.randomSeed[i], kVelocityModuleOffset, r);
        // Age in seconds is t * L, so integrating over t needs one factor L. A constant velocity
        // of 3 with L = 4 and t = 0.5 gives 4 * 1.5 = 6, which is 3 units per second for 2
        // seconds.
        Vector3f offset(L * integrals[0].Single(t, r[0]), L * integrals[1].Single(t, r[1]),
                        L * integrals[2].Single(t, r[2]));
        Vector3f v(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        if (rotate) {
            offset = m.MultiplyVector3(offset);
            v = m.MultiplyVector3(v);
        }
        p.position[i] += offset;
        p.animatedVelocity[i] += v;
    }
}

void VelocityModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& matrix,
                                               float longestLifetime) const {
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    AddProceduralReach(curves, false, inWorldSpace, matrix, longestLifetime, boxMin, boxMax);
}

// --- Force ----------------------------------------------------------------------------------------

void ForceModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& p,
                         size_t first, size_t end, float step) {
    Matrix4x4f m;
    const bool rotate = ModuleToSimulationMatrix(inWorldSpace, settings, state, m);
    const bool constant =
        x.minMaxState == kMinMaxScalar && y.minMaxState == kMinMaxScalar && z.minMaxState == kMinMaxScalar;
    if (constant) {
        Vector3f f(x.scalar, y.scalar, z.scalar);
        if (rotate) f = m.MultiplyVector3(f);
        // A force changes the lasting velocity, in contrast to the velocity module, so it is
        // scaled by the step; the shared vector needs this only once.
        f *= step;
        for (size_t i = first; i < end; ++i) p.velocity[i] += f;
        return;
    }
    // Randomising per frame takes precedence over the seeded values, and it applies even when no
    // axis has two ends.
    const bool perParticleRandom = !randomizePerFrame && (IsTwoEndCurve(x) || IsTwoEndCurve(y) || IsTwoEndCurve(z));
    for (size_t i = first; i < end; ++i) {
        const float t = NormalizedParticleAge(p, i);
        Vector3f f;
        if (randomizePerFrame || perParticleRandom) {
            float r[3];
            if (randomizePerFrame) {
                // These draws advance the module's own generator, three per particle in index
                // order, so the values depend on how many particles were handled before. This is
                // also why Update is not const.
                r[0] = random.GetFloat();
                r[1] = random.GetFloat();
                r[2] = random.GetFloat();
            } else {
                ParticleModuleRandom3(p.randomSeed[i], kForceModuleOffset, r);
            }
            f = Vector3f(x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2]));
        } else {
            f = Vector3f(EvaluateSingleCurve(x, t), EvaluateSingleCurve(y, t), EvaluateSingleCurve(z, t));
        }
        if (rotate) f = m.MultiplyVector3(f);
        p.velocity[i] += f * step;
    }
}

// Values redrawn at each step have no closed form, so randomizePerFrame rules out the procedural
// simulation whatever the curves are.
bool ForceModule::IsIntegrable() const {
    return !randomizePerFrame && IsParticleCurveIntegrable(x) && IsParticleCurveIntegrable(y) &&
           IsParticleCurveIntegrable(z);
}

void ForceModule::UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                                   ParticleArrays& p) const {
    Matrix4x4f m;
    const bool rotate = ModuleToSimulationMatrix(inWorldSpace, settings, state, m);
    ParticleCurveIntegral integrals[3];
    integrals[0].Build(x);
    integrals[1].Build(y);
    integrals[2].Build(z);
    for (size_t i = 0; i < p.GetSize(); ++i) {
        const float t = NormalizedParticleAge(p, i);
        const float L = p.startLifetime[i];
        float r[3];
        ParticleModuleRandom3(p.randomSeed[i], kForceModuleOffset, r);
        Vector3f dv, dp;
        for (int k = 0; k < 3; ++k) {
            // One integral gives the gained velocity and two give the displacement. A constant
            // force of 2 with L = 3 and t = 0.5 acts for 1.5 seconds: dv is 3 * 1 = 3 and dp is 9
            // * 0.25 = 2.25, equal to half of 2 * 1.5 * 1.5.
            dv[k] = L * integrals[k].Single(t, r[k]);
            dp[k] = L * L * integrals[k].Double(t, r[k]);
        }
        if (rotate) {
            dv = m.MultiplyVector3(dv);
            dp = m.MultiplyVector3(dp);
        }
        p.velocity[i] += dv;
        p.position[i] += dp;
    }
}

void ForceModule::CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& matrix,
                                            float longestLifetime) const {
    const MinMaxCurve* curves[3] = {&x, &y, &z};
    // Displacement under a force grows with the square of time, hence the double integral and the
    // squared lifetime.
    AddProceduralReach(curves, true, inWorldSpace, matrix, longestLifetime * longestLifetime, boxMin, boxMax);
}

// --- Clamp velocity -------------------------------------------------------------------------------

void ClampVelocityModule::Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                                 ParticleArrays& p, size_t first, size_t end) const {
    // The share of the excess speed removed per call: 1 cuts straight to the limit and 0 changes
    // nothing. Speed 10 with limit 4 and dampen 0.25 becomes 4 * 0.25 + 0.75 * 10 = 8.5. The share
    // does not depend on the step length.
    const float d = dampen;
    if (separateAxis) {
        Matrix4x4f m, inverse;
        const bool rotate = ModuleToSimulationMatrix(inWorldSpace, settings, state, m);
        // The matrix leads from module space to simulation space, but the velocity must first go
        // the other way, so that the limits apply along the module's axes.
        if (rotate) m.Invert_General3D(inverse);
        for (size_t i = first; i < end; ++i) {
            const Vector3f v = p.velocity[i] + p.animatedVelocity[i];
            Vector3f w = rotate ? inverse.MultiplyVector3(v) : v;
            const float t = NormalizedParticleAge(p, i);
            float r[3] = {0.0f, 0.0f, 0.0f};
            if (IsTwoEndCurve(x) || IsTwoEndCurve(y) || IsTwoEndCurve(z))
                ParticleModuleRandom3(p.randomSeed[i], kClampVelocityModuleOffset, r);
            const float limits[3] = {x.Evaluate(t, r[0]), y.Evaluate(t, r[1]), z.Evaluate(t, r[2])};
            for (int k = 0; k < 3; ++k) {
                const float a = std::fabs(w[k]);
                // The limit is compared with the absolute value and the sign is put back
                // afterwards, so -10 in the example above becomes -8.5.
                if (limits[k] < a) w[k] = (w[k] < 0.0f ? -1.0f : 1.0f) * (limits[k] * d + (1.0f - d) * a);
            }
            if (rotate) w = m.MultiplyVector3(w);
            // The limit applies to the total velocity, but only the particle's own part is stored.
            // Subtracting the animated part makes the sum of the two equal the clamped result.
            p.velocity[i] = w - p.animatedVelocity[i];
        }
        return;
    }
    // This mode limits the length of the total velocity and keeps its direction. It uses the
    // magnitude curve alone; x, y, z and inWorldSpace are not read.
    for (size_t i = first; i < end; ++i) {
        const Vector3f v = p.velocity[i] + p.animatedVelocity[i];
        const float s = Magnitude(v);
        const float t = NormalizedParticleAge(p, i);
        const float limit = EvaluateParticleCurve(
            magnitude, t, [&] { return ParticleRandomValue(p.randomSeed[i], kClampVelocityModuleOffset); });
        const float clamped = limit < s ? limit * d + (1.0f - d) * s : s;
        // At speeds of 1e-5 or less the direction is taken as zero, which avoids dividing by zero.
        // The total velocity then becomes exactly zero.
        const Vector3f unit = s > 1e-5f ? v / s : Vector3f::zero;
        p.velocity[i] = unit * clamped - p.animatedVelocity[i];
    }
}

// --- Rotation -------------------------------------------------------------------------------------

void RotationModule::Update(const ParticleSystemSettings&, const ParticleSystemRunState&, ParticleArrays& p,
                            size_t first, size_t end) const {
    // The result goes into the rotational speeds, so there is nothing to do when the particle
    // arrays do not use them.
    if (!p.UsesRotationalSpeed()) return;
    if (curve.minMaxState == kMinMaxScalar) {
        for (size_t i = first; i < end; ++i) p.rotationalSpeed[i] += curve.scalar;
        return;
    }
    for (size_t i = first; i < end; ++i) {
        p.rotationalSpeed[i] += EvaluateParticleCurve(curve, NormalizedParticleAge(p, i), [&] {
            return ParticleRandomValue(p.randomSeed[i], kRotationModuleOffset);
        });
    }
}

bool RotationModule::IsIntegrable() const { return IsParticleCurveIntegrable(curve); }

// Adds the full angle turned since birth directly to the rotation, so it does not need the
// rotational speeds that Update requires. A constant speed of 90 with a lifetime of 2 adds 2 * 45
// = 90 at half age.
void RotationModule::UpdateProcedural(const ParticleSystemRunState&, ParticleArrays& p) const {
    ParticleCurveIntegral integral;
    integral.Build(curve);
    for (size_t i = 0; i < p.GetSize(); ++i) {
        const float r = ParticleRandomValue(p.randomSeed[i], kRotationModuleOffset);
        p.rotation[i] += p.startLifetime[i] * integral.Single(NormalizedParticleAge(p, i), r);
    }
}

void RotationBySpeedModule::Update(const ParticleSystemSettings&, const ParticleSystemRunState&, ParticleArrays& p,
                                   size_t first, size_t end) const {
    if (!p.UsesRotationalSpeed()) return;
    // Here the curve is read at the particle's speed within the range, in place of its age.
    const SpeedParameter u(range);
    for (size_t i = first; i < end; ++i) {
        p.rotationalSpeed[i] += EvaluateParticleCurve(
            curve, u(p, i), [&] { return ParticleRandomValue(p.randomSeed[i], kRotationBySpeedModuleOffset); });
    }
}

// --- Render colour and size -----------------------------------------------------------------------

namespace {
// The same blend as MinMaxGradient's random modes, by the random byte h.
ColorRGBA32 BlendParticleModuleColor(ColorRGBA32 lo, ColorRGBA32 hi, uint32_t h) {
    // Works in signed integers because the second colour may be darker. Going from 100 to 200 with
    // h = 128 gives 100 + (12800 >> 8) = 150. As h ends at 255, a rising channel stops just short
    // of its upper end: 0 to 255 reaches 254.
    auto ch = [h](int a, int b) { return uint8_t(a + (((b - a) * int(h)) >> 8)); };
    return ColorRGBA32(ch(lo.r, hi.r), ch(lo.g, hi.g), ch(lo.b, hi.b), ch(lo.a, hi.a));
}

// Tints colours by the gradient at each particle's parameter; the gradient modes run on the
// optimised gradient form, built once per call.
template <class Parameter>
void TintParticleColors(const MinMaxGradient& gradient, const ParticleArrays& p, ColorRGBA32* colors, size_t first,
                        size_t end, uint32_t offset, Parameter&& parameter) {
    // The byte depends only on the seed and the module's offset, so a particle keeps its place
    // between two colours for its whole life instead of flickering.
    auto randomByte = [&](size_t i) { return (ParticleRandomBits(p.randomSeed[i], offset) >> 15) & 0xFFu; };
    if (gradient.minMaxState == kMinMaxGradientGradient) {
        OptimizedGradient g;
        gradient.maxGradient.InitializeOptimized(g);
        for (size_t i = first; i < end; ++i)
            colors[i] = MultiplyParticleColor(colors[i], g.Evaluate16(ParticleTime16(parameter(i))));
    } else if (gradient.minMaxState == kMinMaxGradientTwoGradients) {
        OptimizedGradient lo, hi;
        gradient.minGradient.InitializeOptimized(lo);
        gradient.maxGradient.InitializeOptimized(hi);
        for (size_t i = first; i < end; ++i) {
            // The parameter is converted once and both gradients are read at the same time value
            // before they are blended.
            const uint32_t t16 = ParticleTime16(parameter(i));
            const ColorRGBA32 g = BlendParticleModuleColor(lo.Evaluate16(t16), hi.Evaluate16(t16), randomByte(i));
            colors[i] = MultiplyParticleColor(colors[i], g);
        }
    } else {
        // The remaining modes go through the gradient's own evaluation, which is given the random
        // byte whatever the mode.
        for (size_t i = first; i < end; ++i)
            colors[i] =
                MultiplyParticleColor(colors[i], gradient.Evaluate(ParticleTime16(parameter(i)), randomByte(i)));
    }
}
}  // namespace

// The age can leave the range 0 to 1, so it is clamped before being converted to the gradient's
// integer time. The by-speed variant below needs no clamp because SpeedParameter already applies
// one.
void ColorModule::Update(const ParticleArrays& p, ColorRGBA32* colors, size_t first, size_t end) const {
    TintParticleColors(gradient, p, colors, first, end, kColorModuleOffset,
                       [&](size_t i) { return std::clamp(NormalizedParticleAge(p, i), 0.0f, 1.0f); });
}

void ColorBySpeedModule::Update(const ParticleArrays& p, ColorRGBA32* colors, size_t first, size_t end) const {
    const SpeedParameter u(range);
    TintParticleColors(gradient, p, colors, first, end, kColorBySpeedModuleOffset, [&](size_t i) { return u(p, i); });
}

void SizeModule::Update(const ParticleArrays& p, float* sizes, size_t first, size_t end) const {
    for (size_t i = first; i < end; ++i) {
        const float v = EvaluateParticleCurve(curve, NormalizedParticleAge(p, i),
                                              [&] { return ParticleRandomValue(p.randomSeed[i], kSizeModuleOffset); });
        // The factor multiplies the size already in the array, so several size modules combine. A
        // negative curve value gives size 0 instead of a mirrored particle.
        sizes[i] *= std::max(v, 0.0f);
    }
}

void SizeBySpeedModule::Update(const ParticleArrays& p, float* sizes, size_t first, size_t end) const {
    const SpeedParameter u(range);
    for (size_t i = first; i < end; ++i) {
        const float v = EvaluateParticleCurve(
            curve, u(p, i), [&] { return ParticleRandomValue(p.randomSeed[i], kSizeBySpeedModuleOffset); });
        sizes[i] *= std::max(v, 0.0f);
    }
}

// --- Texture sheet --------------------------------------------------------------------------------

void UVModule::Update(const ParticleArrays& p, float* sheet, size_t first, size_t end) const {
    // The height of one row as a share of the sheet index, in effect 1 / tilesY: a sheet of 4 by 2
    // tiles gives 0.125 * 4 = 0.5.
    const float h = (1.0f / (float(tilesX) * float(tilesY))) * float(tilesX);
    // The index at which the chosen row begins. With 4 by 2 tiles, row 1 gives 0.5 * floor(2 *
    // 0.5) = 0.5.
    const float rowLower = h * std::floor(float(tilesY) * (h * float(rowIndex)));
    for (size_t i = first; i < end; ++i) {
        const float v = EvaluateParticleCurve(frameOverTime, NormalizedParticleAge(p, i),
                                              [&] { return ParticleRandomValue(p.randomSeed[i], kSheetFrameStream); }) *
                        cycles;
        // Keeps only the fraction, so the animation repeats: a curve value of 0.75 with 3 cycles
        // is 2.25 and gives 0.25. A whole number gives 0, the start of the sheet or row.
        const float t = v - std::floor(v);
        if (animationType == 0) {
            sheet[i] = t;
        } else if (!randomRow) {
            // Moves from the start of the row to its end, so the index stays within that row: with
            // h and rowLower both 0.5, t = 0.5 gives 0.75.
            sheet[i] = (h + rowLower) * t + rowLower * (1.0f - t);
        } else {
            // Picks a whole row from the seed, so it stays the same for the particle's life. With
            // 4 rows and a random value of 0.6, floor(2.4) is row 2, which begins at 0.5.
            const float w = h * std::floor(float(tilesY) * ParticleRandomValue(p.randomSeed[i], kSheetRowStream));
            sheet[i] = (1.0f - t) * w + t * (h + w);
        }
    }
}

// --- Birth sub-emitters ---------------------------------------------------------------------------

int SubModule::GetAllSubEmitters(ParticleSystem* out[kKindCount * kPerKind]) const {
    int n = 0;
    // All slots are cleared first, so a caller may scan the whole array instead of relying on the
    // returned number.
    for (int i = 0; i < kKindCount * kPerKind; ++i) out[i] = nullptr;
    for (int kind = 0; kind < kKindCount; ++kind) {
        ParticleSystem* systems[kPerKind];
        const int count = GetSubEmitters(kind, systems);
        // The systems are packed without gaps, so a slot's position does not tell which kind it
        // belongs to.
        for (int i = 0; i < count; ++i) out[n++] = systems[i];
    }
    return n;
}

void SubModule::Update(ParticleSystem& system, const ParticleSystemSettings&, ParticleSystemRunState& state,
                       ParticleArrays& p, size_t first, size_t end, float step) const {
    const std::vector<SubEmitterLink>& births = state.subEmitterLinks[kBirth];
    // The index k addresses both the links and the per-particle accumulators, so the smaller
    // number limits the loop. Raising a negative count to 0 keeps it from becoming a huge unsigned
    // value.
    const size_t links = std::min(births.size(), size_t(std::max(p.GetEmitAccumulatorCount(), 0)));
    for (size_t k = 0; k < links; ++k) {
        const SubEmitterLink& link = births[k];
        // The size is read again on each pass, so j stays within the arrays even if they become
        // shorter during the loop.
        for (size_t j = first; j < end && j < p.GetSize(); ++j) {
            // The particle's age at the start of the step, less the link's delay. With a lifetime
            // of 5, 4.5 left, a step of 0.1 and a delay of 0.3, this is 0.4 - 0.3 = 0.1. A
            // particle younger than the step counts from age 0.
            const float c = std::max(p.startLifetime[j] - p.lifetime[j] - step, 0.0f) - link.startDelay;
            // Nothing is emitted before the delay has passed or once the cycle is over; the cycle
            // does not repeat.
            if (!(c >= 0.0f && c < link.cycleLength)) continue;
            EmissionAccumulator accumulator;
            // The fraction of a particle left from the previous step is kept per link and per
            // parent. Without loading and storing it, a rate that yields less than one particle
            // per step would lose its fractions each time.
            accumulator.remainder = p.emitAccumulator[k][j];
            system.EmitSubEmitterParticles(accumulator, link, kBirth, int(k), p, j, c, step, link.cycleLength);
            p.emitAccumulator[k][j] = accumulator.remainder;
        }
    }
}

}  // namespace Morva
