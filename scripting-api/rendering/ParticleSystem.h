#pragma once
// MorvaEngine.ParticleSystem: play, stop, fast-forward and emit a module-based particle system,
// its start speed and size, and its live particles as raw records. Play, Stop and Simulate act on
// the particle systems below it in the hierarchy too (pre-order, a child without a particle system
// cuts off its subtree).

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/Component.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace MorvaEngine {

class Transform;

class ParticleSystem : public Component {
    MORVA_CLASS("MorvaEngine", ParticleSystem, Component)
  public:
    // The engine's particle record, byte for byte, so arrays travel as raw memory.
    struct Particle {
        MORVA_VALUE_TYPE_NAMED("MorvaEngine", Particle, "ParticleSystem/Particle")
      public:
        Vector3 get_velocity() const { return m_Velocity; }
        void set_velocity(Vector3 value) { m_Velocity = value; }
        float get_size() const { return m_Size; }
        void set_size(float value) { m_Size = value; }

        Vector3 m_Position;
        Vector3 m_Velocity;
        Vector3 m_AnimatedVelocity;
        Vector3 m_AxisOfRotation;
        float m_Rotation;
        float m_AngularVelocity;
        float m_Size;
        Color32 m_Color;
        uint32_t m_RandomSeed;
        float m_Lifetime;
        float m_StartLifetime;
        float m_EmitAccumulator0;
        float m_EmitAccumulator1;
    };

    bool get_isPlaying();
    int32_t get_particleCount();
    bool get_enableEmission();
    void set_enableEmission(bool value);
    float get_startSpeed();
    void set_startSpeed(float value);
    float get_startSize();
    void set_startSize(float value);

    // Replaces the live particles with the first size records (the whole array when size is
    // negative or past its end).
    void SetParticles(managed::Array<Particle>* particles, int32_t size);
    // Copies min(array length, live count) records from index 0; the rest of the array is untouched.
    int32_t GetParticles(managed::Array<Particle>* particles);

    void Simulate(float t, bool withChildren, bool restart);
    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true); }
    void Stop(bool withChildren);
    // Nothing for a count of 0 or less.
    void Emit(int32_t count);

  private:
    void Internal_Simulate(float t, bool restart);
    void Internal_Play();
    void Internal_Stop();
    static void INTERNAL_CALL_Emit(ParticleSystem* self, int32_t count);
    // The root and the particle systems below it in pre-order; null for a null or destroyed root.
    static managed::Array<ParticleSystem*>* GetParticleSystems(ParticleSystem* root);
    static void GetDirectParticleSystemChildrenRecursive(
        Transform* transform, System::Collections::Generic::List<ParticleSystem*>* particleSystems);
};
static_assert(sizeof(ParticleSystem::Particle) == 84, "the particle record is 84 bytes");

void RegisterParticleSystemApiClasses();

}  // namespace MorvaEngine
