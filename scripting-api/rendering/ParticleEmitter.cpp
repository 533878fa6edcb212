/*
 * Passes the legacy emitter's script calls to the engine and describes the emitter and its
 * particle record to the managed runtime. The getters and Emit2 are plain engine calls on the
 * emitter. Emit works out a count from the two emission bounds and hands it to Emit2, so both ways
 * of emitting end in the same engine call.
 */
#include "scripting-api/rendering/ParticleEmitter.h"

#include <cmath>
#include <cstdint>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/math/Random.h"

namespace MorvaEngine {

float ParticleEmitter::get_maxEnergy() { return ICallCell<ICall::ParticleEmitter_get_maxEnergy>::Invoke(this); }
float ParticleEmitter::get_minEmission() { return ICallCell<ICall::ParticleEmitter_get_minEmission>::Invoke(this); }
float ParticleEmitter::get_maxEmission() { return ICallCell<ICall::ParticleEmitter_get_maxEmission>::Invoke(this); }
void ParticleEmitter::Emit2(int32_t count) { ICallCell<ICall::ParticleEmitter_Emit2>::Invoke(this, count); }

namespace {
// Truncated toward zero after clamping to the int range (a float past it has no int value); NaN as 0.
int32_t LegacyEmissionCount(float drawn) {
    // NaN fails both comparisons below, so without this test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(drawn)) return 0;
    // 2147483647 has no float; 2147483648.0f is the first value past the range.
    if (drawn >= 2147483648.0f) return INT32_MAX;
    if (drawn <= -2147483648.0f) return INT32_MIN;
    // Only values that fit an int arrive here: 3.9 gives 3 and -0.5 gives 0.
    return static_cast<int32_t>(drawn);
}
}  // namespace

// Both bounds are read again on each call. With bounds 3 and 8, a draw of 7.9 emits 7; 8 comes
// only from a draw of exactly 8.
void ParticleEmitter::Emit() { Emit2(LegacyEmissionCount(Random::Range(get_minEmission(), get_maxEmission()))); }

MORVA_BIND(ParticleEmitter) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public);
    MORVA_GETTER(maxEnergy);
    MORVA_GETTER(minEmission);
    MORVA_GETTER(maxEmission);
    MORVA_METHOD(Emit);
    MORVA_METHOD(Emit2);
}

// The fields add up to the asserted 60 bytes: two vectors of 12, five floats of 4 and a colour of
// 16.
MORVA_BIND(Particle) {
    MORVA_FIELD(m_Position, managed::FieldAttr::Private);
    MORVA_FIELD(m_Velocity, managed::FieldAttr::Private);
    MORVA_FIELD(m_Size, managed::FieldAttr::Private);
    MORVA_FIELD(m_Rotation, managed::FieldAttr::Private);
    MORVA_FIELD(m_AngularVelocity, managed::FieldAttr::Private);
    MORVA_FIELD(m_Energy, managed::FieldAttr::Private);
    MORVA_FIELD(m_StartEnergy, managed::FieldAttr::Private);
    MORVA_FIELD(m_Color, managed::FieldAttr::Private);
    MORVA_PROPERTY(position);
    MORVA_PROPERTY(velocity);
    MORVA_PROPERTY(size);
    MORVA_PROPERTY(rotation);
    MORVA_PROPERTY(angularVelocity);
    MORVA_PROPERTY(energy);
    MORVA_PROPERTY(startEnergy);
    MORVA_PROPERTY(color);
}

void RegisterParticleEmitterApiClasses() {
    managed::ClassList<ParticleEmitter, Particle>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
