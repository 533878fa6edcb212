/*
 * Tables the native entry points through which managed code reads, steers and steps a particle
 * system. Each entry pairs a managed signature string with the C++ function type meant to serve
 * it, and the macro passed as X decides what becomes of the pair. All entries work on one
 * ParticleSystem, handed over as the first native parameter. The string and the type are
 * independent texts, so a change to one has to be carried into the other by hand.
 */
#pragma once
// Internal calls of the particle system component (ParticleSystemBindings.cpp). Included by
// InternalCallList.h.

#include <cstdint>

namespace managed {
// Stands for the particle arrays of SetParticles and GetParticles. The element type appears only
// in the string, as MorvaEngine.ParticleSystem/Particle[], where the slash marks a nested type;
// the C++ side sees an untyped array and must know the record layout itself.
class ArrayBase;
}
namespace MorvaEngine {
// Named in the string of INTERNAL_CALL_Emit but in no other argument list here. Emit therefore has
// two managed and two native parameters, while set_startSize has one managed and two native.
class ParticleSystem;
}  // namespace MorvaEngine

// SetParticles takes a count beside its array, so the number of particles is stated apart from the
// array's length, whereas GetParticles takes the array alone and hands a number back as its
// int32_t result. Internal_Simulate shows the mapping of plain values: System.Single becomes float
// and System.Boolean becomes int32_t.
#define MORVA_INTERNAL_CALLS_PARTICLES(X)                                                                              \
    /* ParticleSystem: run state, start speed and size, live particles as raw records. */                              \
    X(ParticleSystem_get_isPlaying, "MorvaEngine.ParticleSystem::get_isPlaying()", Bound,                              \
      int32_t(MorvaEngine::ParticleSystem*))                                                                           \
    X(ParticleSystem_get_particleCount, "MorvaEngine.ParticleSystem::get_particleCount()", Bound,                      \
      int32_t(MorvaEngine::ParticleSystem*))                                                                           \
    X(ParticleSystem_get_enableEmission, "MorvaEngine.ParticleSystem::get_enableEmission()", Bound,                    \
      int32_t(MorvaEngine::ParticleSystem*))                                                                           \
    X(ParticleSystem_set_enableEmission, "MorvaEngine.ParticleSystem::set_enableEmission(System.Boolean)", Bound,      \
      void(MorvaEngine::ParticleSystem*, int32_t))                                                                     \
    X(ParticleSystem_get_startSpeed, "MorvaEngine.ParticleSystem::get_startSpeed()", Bound,                            \
      float(MorvaEngine::ParticleSystem*))                                                                             \
    X(ParticleSystem_set_startSpeed, "MorvaEngine.ParticleSystem::set_startSpeed(System.Single)", Bound,               \
      void(MorvaEngine::ParticleSystem*, float))                                                                       \
    X(ParticleSystem_get_startSize, "MorvaEngine.ParticleSystem::get_startSize()", Bound,                              \
      float(MorvaEngine::ParticleSystem*))                                                                             \
    X(ParticleSystem_set_startSize, "MorvaEngine.ParticleSystem::set_startSize(System.Single)", Bound,                 \
      void(MorvaEngine::ParticleSystem*, float))                                                                       \
    X(ParticleSystem_SetParticles,                                                                                     \
      "MorvaEngine.ParticleSystem::SetParticles(MorvaEngine.ParticleSystem/Particle[],System.Int32)", Bound,           \
      void(MorvaEngine::ParticleSystem*, managed::ArrayBase*, int32_t))                                                \
    X(ParticleSystem_GetParticles, "MorvaEngine.ParticleSystem::GetParticles(MorvaEngine.ParticleSystem/Particle[])",  \
      Bound, int32_t(MorvaEngine::ParticleSystem*, managed::ArrayBase*))                                               \
    X(ParticleSystem_Internal_Simulate, "MorvaEngine.ParticleSystem::Internal_Simulate(System.Single,System.Boolean)", \
      Bound, void(MorvaEngine::ParticleSystem*, float, int32_t))                                                       \
    X(ParticleSystem_Internal_Play, "MorvaEngine.ParticleSystem::Internal_Play()", Bound,                              \
      void(MorvaEngine::ParticleSystem*))                                                                              \
    X(ParticleSystem_Internal_Stop, "MorvaEngine.ParticleSystem::Internal_Stop()", Bound,                              \
      void(MorvaEngine::ParticleSystem*))                                                                              \
    X(ParticleSystem_INTERNAL_CALL_Emit,                                                                               \
      "MorvaEngine.ParticleSystem::INTERNAL_CALL_Emit(MorvaEngine.ParticleSystem,System.Int32)", Bound,                \
      void(MorvaEngine::ParticleSystem*, int32_t))
