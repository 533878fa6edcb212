#pragma once
// The sixteen modules of a particle system. InitialModule (start values, gravity, seeds) and
// EmissionModule (how many particles a time window produces) act here; the other modules hold
// their stored settings and checks here, and act through the step of Runtime/Particles/ParticleSystem.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"

class Mesh;
class Transform;

// The module's serialized type name is its class name.
#define MORVA_PARTICLE_MODULE_TYPE(Name) \
    static const char* GetTypeString() { return #Name; }

namespace Morva {

class ParticleArrays;
class ParticleSystem;
struct ParticleSystemSettings;
struct ParticleSystemRunState;

// The time fraction of a step per counted particle, and the fractional particle carried over.
struct EmissionAccumulator {
    float stepFraction = 0.0f;
    float remainder = 0.0f;
};

// The emission settings after `enabled`, in the module's layout; sub-emitter links copy them.
struct EmissionData {
    static constexpr int kMaxBursts = 4;
    int32_t type = 0;  // 0 time, 1 distance
    MinMaxCurve rate;
    float burstTime[kMaxBursts] = {0, 0, 0, 0};
    uint16_t burstCount[kMaxBursts] = {30, 30, 30, 30};
    uint8_t burstsInUse = 0;

    // (total, rate count) for the window [from, to] of a cycle of the given length.
    void CountParticles(EmissionAccumulator& accumulator, const Vector3f& emitterVelocity, float from, float to,
                        float step, float length, int& total, int& rateCount) const;
};

class InitialModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(InitialModule)
    InitialModule();

    void ResetSeed(const ParticleSystemSettings& settings);
    // Particles [first, end) of target at the cycle time.
    void Start(const ParticleSystemSettings& settings, ParticleArrays& target, const Matrix4x4f& emissionMatrix,
               size_t first, float time);
    // One particle's draws and start values without writing it; false when it would already be dead.
    void DrawStartValues(const ParticleSystemSettings& settings, float x, uint32_t t16, float& size, float& life,
                         float& rotation, ColorRGBA32& color, uint32_t& seed);
    Vector3f GetGravity(const ParticleSystemSettings& settings, const ParticleSystemRunState& state) const;
    void ApplyGravity(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                      ParticleArrays& target, size_t first, size_t end, float step) const;
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxGradient startColor;
    MinMaxCurve startSize;
    MinMaxCurve startRotation;
    float gravityModifier = 0.0f;
    float inheritVelocity = 0.0f;
    int32_t maxNumParticles = 1000;
    Rand random;
};

class EmissionModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(EmissionModule)
    EmissionModule() : ParticleSystemModule(true) {}
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    EmissionData data;
};

class ShapeModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ShapeModule)
    ShapeModule() : ParticleSystemModule(true) {}
    void ResetSeed(const ParticleSystemSettings& settings);
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = 4;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
    Rand random;
};

// Curve modules of the form {enabled, curve} and {enabled, curve, range}.
class SizeModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(SizeModule)
    SizeModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve curve;
};
class RotationModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(RotationModule)
    RotationModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve curve;
};
class SizeBySpeedModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(SizeBySpeedModule)
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};
class RotationBySpeedModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(RotationBySpeedModule)
    RotationBySpeedModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve curve;
    Vector2f range{0.0f, 1.0f};
};
class ColorModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ColorModule)
    ColorModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxGradient gradient;
};
class ColorBySpeedModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ColorBySpeedModule)
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxGradient gradient;
    Vector2f range{0.0f, 1.0f};
};

class UVModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(UVModule)
    UVModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0;
    int32_t rowIndex = 0;
    float cycles = 1.0f;
    bool randomRow = true;
};

class VelocityModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(VelocityModule)
    VelocityModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};
class ForceModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ForceModule)
    ForceModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
    bool randomizePerFrame = false;
    Rand random;
};
class ClampVelocityModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ClampVelocityModule)
    ClampVelocityModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve x, y, z, magnitude;
    bool separateAxis = false;
    bool inWorldSpace = false;
    float dampen = 1.0f;
};
class ExternalForcesModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ExternalForcesModule)
    ExternalForcesModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    float multiplier = 1.0f;
};

class CollisionModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(CollisionModule)
    static constexpr int kMaxPlanes = 6;
    CollisionModule() : ParticleSystemModule(false) {}
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = 0;  // 0 planes, 1 world
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = 0.01f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    int32_t quality = 0;  // 0 high, 1 medium, 2 low
    float voxelSize = 0.5f;
    bool collisionMessages = false;
};

class SubModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(SubModule)
    enum Kind { kBirth = 0, kCollision = 1, kDeath = 2, kKindCount = 3 };
    static constexpr int kPerKind = 2;
    SubModule() : ParticleSystemModule(false) {}
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    // The resolved systems of one kind, in field order, skipping empty and unresolved references.
    int GetSubEmitters(int kind, ParticleSystem* out[kPerKind]) const;
    // Emit accumulators the birth sub-emitters need on each particle.
    int GetEmitAccumulatorCount() const;

    PPtr<ParticleSystem> subEmitters[kKindCount][kPerKind];
};

}  // namespace Morva
