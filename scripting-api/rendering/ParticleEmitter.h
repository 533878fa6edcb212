#pragma once
// MorvaEngine.ParticleEmitter and Particle: the legacy emitter's stored emission settings and
// emission from scripts, and the legacy particle record.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Component.h"

namespace MorvaEngine {

class ParticleEmitter : public Component {
    MORVA_CLASS("MorvaEngine", ParticleEmitter, Component)
  public:
    float get_maxEnergy();
    float get_minEmission();
    float get_maxEmission();
    // A count drawn between minEmission and maxEmission (both included), truncated toward zero.
    void Emit();
    // From the emitter's current position; the emitter keeps at most 16250 live particles.
    void Emit2(int32_t count);
};

// The legacy particle, 60 bytes; the accessors do no checks.
struct Particle {
    MORVA_VALUE_TYPE("MorvaEngine", Particle)
  public:
    Vector3 get_position() const { return m_Position; }
    void set_position(Vector3 value) { m_Position = value; }
    Vector3 get_velocity() const { return m_Velocity; }
    void set_velocity(Vector3 value) { m_Velocity = value; }
    float get_size() const { return m_Size; }
    void set_size(float value) { m_Size = value; }
    float get_rotation() const { return m_Rotation; }
    void set_rotation(float value) { m_Rotation = value; }
    float get_angularVelocity() const { return m_AngularVelocity; }
    void set_angularVelocity(float value) { m_AngularVelocity = value; }
    float get_energy() const { return m_Energy; }
    void set_energy(float value) { m_Energy = value; }
    float get_startEnergy() const { return m_StartEnergy; }
    void set_startEnergy(float value) { m_StartEnergy = value; }
    Color get_color() const { return m_Color; }
    void set_color(Color value) { m_Color = value; }

    Vector3 m_Position;
    Vector3 m_Velocity;
    float m_Size;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Energy;
    float m_StartEnergy;
    Color m_Color;
};
static_assert(sizeof(Particle) == 60, "the legacy particle is 60 bytes");

void RegisterParticleEmitterApiClasses();

}  // namespace MorvaEngine
