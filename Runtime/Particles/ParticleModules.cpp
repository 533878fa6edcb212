/*
 * Counts the particles an emission window yields, gives new particles their starting state,
 * applies gravity and brings module settings into range. CountParticles carries fractions of a
 * particle in the caller's accumulator, so successive windows must pass the same one.
 * InitialModule::Start fills array entries that already exist and draws from the module's own
 * generator, so its results depend on the last ResetSeed and on the order in which particles are
 * started. ApplyGravity works from state.frameGravity, which has to be set before the step. The
 * CheckConsistency methods correct settings in place and rebuild the affected curves after their
 * scalars are limited.
 */
#include "Runtime/Particles/ParticleModules.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/PlayerModules.h"

namespace Morva {

namespace {
// NaN fails both comparisons and comes back unchanged, which is why callers below pass the value
// through RaiseModuleValue first.
float ClampModuleValue(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// NaN and values below lo become lo.
float RaiseModuleValue(float v, float lo) { return v >= lo ? v : lo; }
// The most particles one emission window counts.
constexpr float kMaxCountedParticles = 1.0e9f;
}  // namespace

// --- Emission counting ----------------------------------------------------------------------------

void EmissionData::CountParticles(EmissionAccumulator& accumulator, const Vector3f& emitterVelocity, float from,
                                  float to, float step, float length, int& total, int& rateCount) const {
    // The rate at the max end of its curve.
    auto rateAt = [this](float x) { return std::max(0.0f, rate.Evaluate(x, 1.0f)); };
    // Turns a fractional amount into whole particles and keeps the rest for the next window. With
    // 0.4 per window and no remainder, three calls give 0, 0 and 1, leaving about 0.2.
    // stepFraction becomes the share of the window between two particles, 1/a, or 1 when the
    // amount is too small to divide by.
    auto accumulate = [&accumulator](float a) {
        accumulator.stepFraction = a >= 1e-4f ? 1.0f / a : 1.0f;
        float sum = a + accumulator.remainder;
        // Stored rates can be anything: the count stays a sane integer (NaN counts nothing).
        if (!(sum >= 0.0f)) sum = 0.0f;
        // The limit has to come before the conversion, because converting a float beyond the range
        // of int is undefined.
        if (sum > kMaxCountedParticles) sum = kMaxCountedParticles;
        const int n = int(sum);
        accumulator.remainder = sum - float(n);
        return n;
    };
    // Emission by distance: speed times step is the path covered, and the rate is per unit of
    // length. At speed 4, rate 2.5 and step 0.1 the amount is 1. Bursts are not counted in this
    // mode, so total equals rateCount.
    if (type != 0) {
        const float a = Magnitude(emitterVelocity) * rateAt(to / length) * step;
        total = rateCount = accumulate(a);
        return;
    }
    const float e = std::max(to, 0.0f);
    const float s = std::max(from, 0.0f);
    // An end before the start means the window ran over the end of the loop. With length 5, from
    // 4.8, to 0.1 and a constant rate of 10, the amount is 0.1 * 10 + 0.2 * 10 = 3.
    const bool wrapped = e < s;
    const float a = wrapped ? e * rateAt(e / length) + (length - s) * rateAt(1.0f) : (e - s) * rateAt(e / length);
    rateCount = accumulate(a);
    total = rateCount;
    // A stored count above the four slots is limited to them.
    const int bursts = std::min<int>(burstsInUse, kMaxBursts);
    float upper = e;
    if (wrapped) {
        // The part after the wrap is counted here, from 0 up to but excluding e; the loop below
        // then takes the part before it, from s to the end of the cycle.
        for (int b = 0; b < bursts; ++b)
            if (burstTime[b] >= 0.0f && burstTime[b] < e) total += burstCount[b];
        // The small excess lets a burst placed exactly at the cycle's length count, since the test
        // below excludes its upper bound.
        upper = length + 1e-4f;
    }
    for (int b = 0; b < bursts; ++b)
        if (burstTime[b] >= s && burstTime[b] < upper) total += burstCount[b];
}

// --- InitialModule --------------------------------------------------------------------------------

InitialModule::InitialModule() : ParticleSystemModule(true), random(0) {}

void InitialModule::ResetSeed(const ParticleSystemSettings& settings) {
    random.SetSeed(NextParticleSeed(settings.randomSeed));
}

// Takes exactly two numbers from the generator per particle, and adding a draw would shift the
// values of all later particles. The first drives size, lifetime, rotation and colour together, so
// these are correlated; the second becomes the particle's own seed.
void InitialModule::DrawStartValues(const ParticleSystemSettings&, float x, uint32_t t16, float& size, float& life,
                                    float& rotation, ColorRGBA32& color, uint32_t& seed) {
    const uint32_t u1 = random.Get();
    const float r = Rand::ToFloat(u1);
    // Bits 15 to 22 of the same number pick the colour, as a value from 0 to 255: 0x00018000 gives
    // 3.
    const uint32_t h = (u1 >> 15) & 0xFFu;
    color = startColor.Evaluate(t16, h);
    // With 0 as the first argument, std::max also turns a NaN from the curve into 0.
    size = std::max(0.0f, startSize.Evaluate(x, r));
    life = std::max(0.0f, startLifetime.Evaluate(x, r));
    rotation = startRotation.Evaluate(x, r);
    seed = random.Get();
}

// Initialises the particles from first to the end of the arrays, so the caller must have grown
// them already. All of them share one time and therefore one curve position. The velocity is the
// emission matrix's Z axis as it stands; startSpeed is not applied here.
void InitialModule::Start(const ParticleSystemSettings& settings, ParticleArrays& target,
                          const Matrix4x4f& emissionMatrix, size_t first, float time) {
    const float x = time / settings.lengthInSec;
    const uint32_t t16 = ParticleTime16(x);
    const Vector3f origin = emissionMatrix.GetPosition();
    const Vector3f direction = emissionMatrix.GetAxisZ();
    const size_t end = target.GetSize();
    for (size_t i = first; i < end; ++i) {
        float size, life, rotation;
        ColorRGBA32 color;
        uint32_t seed;
        DrawStartValues(settings, x, t16, size, life, rotation, color, seed);
        target.color[i] = color;
        target.size[i] = size;
        target.startLifetime[i] = life;
        target.lifetime[i] = life;
        target.rotation[i] = rotation;
        target.position[i] = origin;
        target.velocity[i] = direction;
        target.animatedVelocity[i] = Vector3f::zero;
        // Optional channels are written only when the arrays use them.
        if (target.UsesRotationalSpeed()) target.rotationalSpeed[i] = 0.0f;
        target.randomSeed[i] = seed;
        if (target.UsesAxisOfRotation()) target.axisOfRotation[i] = Vector3f(0, 0, 1);
        for (int k = 0; k < target.GetEmitAccumulatorCount(); ++k) target.emitAccumulator[k][i] = 0.0f;
    }
}

// Returns zero without a physics module. For systems that move with their transform the vector is
// turned into local space, to match the space their velocities are kept in.
Vector3f InitialModule::GetGravity(const ParticleSystemSettings& settings, const ParticleSystemRunState& state) const {
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr) return Vector3f::zero;
    Vector3f g = physics->GetGravity() * gravityModifier;
    if (settings.moveWithTransform) g = state.worldToLocal.MultiplyVector3(g);
    return g;
}

void InitialModule::ApplyGravity(const ParticleSystemSettings&, const ParticleSystemRunState& state,
                                 ParticleArrays& target, size_t first, size_t end, float step) const {
    // The gravity was taken from the physics module before the step (GetGravity, main thread).
    const Vector3f g = state.frameGravity * step;
    // The test is on the squared length, so velocity changes shorter than 0.0001 are skipped.
    if (SqrMagnitude(g) >= 1e-8f) {
        Vector3f* v = target.velocity.data();
        for (size_t i = first; i < end; ++i) v[i] += g;
    }
    // These clears stand outside the gravity test and run even at zero gravity. Anything written
    // to the two channels earlier in the step would be lost, so this call has to precede whatever
    // fills them.
    std::fill(target.animatedVelocity.data() + first, target.animatedVelocity.data() + end, Vector3f::zero);
    if (target.UsesRotationalSpeed())
        std::fill(target.rotationalSpeed.data() + first, target.rotationalSpeed.data() + end, 0.0f);
}

// The scalars are limited before BuildCurves so that the curves are built from the corrected
// values.
void InitialModule::CheckConsistency() {
    startLifetime.scalar = ClampModuleValue(RaiseModuleValue(startLifetime.scalar, 0.05f), 0.05f, 100000.0f);
    startSize.scalar = RaiseModuleValue(startSize.scalar, 0.0f);
    startLifetime.BuildCurves();
    startSize.BuildCurves();
    maxNumParticles = std::max(maxNumParticles, 0);
}

// --- Checks of the other modules ------------------------------------------------------------------

void EmissionModule::CheckConsistency() {
    data.rate.scalar = RaiseModuleValue(data.rate.scalar, 0.0f);
    data.rate.BuildCurves();
    // Only the four slots exist, whatever a file says.
    if (data.burstsInUse > EmissionData::kMaxBursts) data.burstsInUse = EmissionData::kMaxBursts;
    // The loop relies on the limit above; an unchecked count would index past the four slots.
    for (int b = 0; b < data.burstsInUse; ++b) data.burstTime[b] = RaiseModuleValue(data.burstTime[b], 0.0f);
}

void ShapeModule::ResetSeed(const ParticleSystemSettings& settings) {
    random.SetSeed(NextParticleSeed(settings.randomSeed));
}

void ShapeModule::CheckConsistency() {
    type = std::clamp(type, 0, 9);
    placementMode = std::clamp(placementMode, 0, 2);
    angle = ClampModuleValue(RaiseModuleValue(angle, 0.0f), 0.0f, 90.0f);
    radius = RaiseModuleValue(radius, 0.01f);
    length = RaiseModuleValue(length, 0.0f);
    boxX = RaiseModuleValue(boxX, 0.0f);
    boxY = RaiseModuleValue(boxY, 0.0f);
    boxZ = RaiseModuleValue(boxZ, 0.0f);
}

// The three speed ranges are kept from having zero width, but by moving different ends. For a
// range of 5 to 5, size and colour lower the start to 4.999, while rotation raises the end to
// 5.001.
void SizeBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }
void ColorBySpeedModule::CheckConsistency() { range.x = std::min(range.x, range.y - 0.001f); }
void RotationBySpeedModule::CheckConsistency() { range.y = std::max(range.y, range.x + 0.001f); }

void UVModule::CheckConsistency() {
    const int storedTilesY = tilesY;
    animationType = std::clamp(animationType, 0, 1);
    if (tilesX < 2) tilesX = 1;
    if (tilesY < 2) tilesY = 1;
    // Non-finite values are replaced before the comparison below, which a NaN would otherwise pass
    // through. Finite values are rounded down: 2.7 becomes 2 and 1.9 becomes 1.
    const float whole = std::isfinite(cycles) ? std::floor(cycles) : 1.0f;
    cycles = whole < 2.0f ? 1.0f : whole;
    // Rows count from 0, so four rows allow 0 to 3. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    rowIndex = std::clamp(rowIndex, 0, std::max(storedTilesY - 1, 0));
    frameOverTime.scalar = ClampModuleValue(RaiseModuleValue(frameOverTime.scalar, 0.0f), 0.0f, 1.0f);
    frameOverTime.BuildCurves();
}

void ClampVelocityModule::CheckConsistency() {
    dampen = ClampModuleValue(RaiseModuleValue(dampen, 0.0f), 0.0f, 1.0f);
    // The list holds pointers so that the loop changes the members themselves and not copies.
    for (MinMaxCurve* c : {&x, &y, &z, &magnitude}) {
        c->scalar = RaiseModuleValue(c->scalar, 0.0f);
        c->BuildCurves();
    }
}

void CollisionModule::CheckConsistency() {
    dampen = ClampModuleValue(RaiseModuleValue(dampen, 0.0f), 0.0f, 1.0f);
    bounce = ClampModuleValue(RaiseModuleValue(bounce, 0.0f), 0.0f, 2.0f);
    energyLossOnCollision = ClampModuleValue(RaiseModuleValue(energyLossOnCollision, 0.0f), 0.0f, 1.0f);
    particleRadius = RaiseModuleValue(particleRadius, 0.01f);
}

// --- SubModule ------------------------------------------------------------------------------------

int SubModule::GetSubEmitters(int kind, ParticleSystem* out[kPerKind]) const {
    int n = 0;
    if (kind < 0 || kind >= kKindCount) return 0;
    // Packs the live systems at the front of out. With slot 0 empty and slot 1 set, out[0]
    // receives the system, out[1] stays null and the result is 1. Since n never exceeds i,
    // clearing out[i] cannot erase a system already found. For an invalid kind the function
    // returns earlier and leaves out untouched.
    for (int i = 0; i < kPerKind; ++i) {
        out[i] = nullptr;
        if (subEmitters[kind][i].IsNull()) continue;
        if (ParticleSystem* system = subEmitters[kind][i].Get()) out[n++] = system;
    }
    return n;
}

// One accumulator per birth sub-emitter that resolves to a system, so empty slots need none. The
// list itself is discarded.
int SubModule::GetEmitAccumulatorCount() const {
    ParticleSystem* births[kPerKind];
    return GetSubEmitters(kBirth, births);
}

}  // namespace Morva
