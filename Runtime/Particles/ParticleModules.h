#pragma once
// The sixteen modules of a particle system. InitialModule (start values, gravity, seeds) and
// EmissionModule (how many particles a time window produces) act here; the other modules hold
// their stored settings and checks here, and act through the step of Runtime/Particles/ParticleSystem.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Meshes/MeshUsers.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleRandom.h"

namespace Morva {
class Mesh;
}
namespace Morva {
class Transform;
}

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

// One mesh vertex as the shape module emits from it.
struct MeshEmitVertex {
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
};
struct MeshEmitTriangle {
    float area;
    uint16_t indices[3];
};

class ShapeModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ShapeModule)
    enum Type {
        kSphere = 0,
        kSphereShell = 1,
        kHemisphere = 2,
        kHemisphereShell = 3,
        kCone = 4,
        kBox = 5,
        kMeshShape = 6,
        kConeShell = 7,
        kConeVolume = 8,
        kConeVolumeShell = 9,
    };
    enum Placement { kVertex = 0, kEdge = 1, kTriangle = 2 };

    ShapeModule();
    ~ShapeModule() override;
    ShapeModule(const ShapeModule&) = delete;
    ShapeModule& operator=(const ShapeModule&) = delete;

    // Binds the mesh (joining its users so its change messages reach the system), builds the mesh
    // data and reseeds. Main thread.
    void AwakeAfterLoad(ParticleSystem* system, const ParticleSystemSettings& settings);
    void ResetSeed(const ParticleSystemSettings& settings);
    // Places particles [first, end of target) on the shape and turns their velocities.
    void Start(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& target,
               const Matrix4x4f& emissionMatrix, size_t first);
    // The box reachable from the shape along its start directions between near and far.
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Vector3f& emitterScale, float nearDistance,
                                   float farDistance) const;
    void BuildMeshData();
    void DidDeleteMesh() { m_MeshPtr = nullptr; }
    void DidModifyMesh() { BuildMeshData(); }
    void CheckConsistency();
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    Mesh* GetResolvedMesh() const { return m_MeshPtr; }
    const std::vector<MeshEmitVertex>& GetVertexCache() const { return m_Vertices; }
    const std::vector<MeshEmitTriangle>& GetTriangles() const { return m_Triangles; }
    float GetTotalArea() const { return m_TotalArea; }

    int32_t type = kCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    int32_t placementMode = kVertex;
    PPtr<Mesh> m_Mesh;
    bool randomDirection = false;
    Rand random;

  private:
    void ClearMeshData();
    bool EmitFromMesh(Vector3f& p, Vector3f& d, ColorRGBA32& c);
    void PlaceParticle(ParticleArrays& target, size_t i, const Matrix4x4f& emissionMatrix, const Vector3f& emitterScale,
                       Vector3f p, Vector3f d, bool fullRandom);

    Mesh* m_MeshPtr = nullptr;
    std::vector<MeshEmitVertex> m_Vertices;
    std::vector<MeshEmitTriangle> m_Triangles;
    float m_TotalArea = 0.0f;
    ObjectListNode m_MeshUser;
};

// Registers the particle system's mesh messages (the shape module's mesh). Class initialisation.
void InitializeParticleSystemClass();

// Curve modules of the form {enabled, curve} and {enabled, curve, range}.
class SizeModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(SizeModule)
    SizeModule() : ParticleSystemModule(false) {}
    // Scales the render sizes of [first, end) by the curve over age (never below 0).
    void Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve curve;
};
class RotationModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(RotationModule)
    RotationModule() : ParticleSystemModule(false) {}
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& particles,
                size_t first, size_t end) const;
    // The integrated form over every particle's age (procedural simulation).
    void UpdateProcedural(const ParticleSystemRunState& state, ParticleArrays& particles) const;
    bool IsIntegrable() const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve curve;
};
class SizeBySpeedModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(SizeBySpeedModule)
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    void Update(const ParticleArrays& particles, float* sizes, size_t first, size_t end) const;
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
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& particles,
                size_t first, size_t end) const;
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
    // Tints the render colours of [first, end) by the gradient over age.
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxGradient gradient;
};
class ColorBySpeedModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ColorBySpeedModule)
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    void Update(const ParticleArrays& particles, ColorRGBA32* colors, size_t first, size_t end) const;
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
    void GetNumTiles(int& x, int& y) const {
        x = tilesX;
        y = tilesY;
    }
    // Sheet indices in [0, 1] of particles [first, end).
    void Update(const ParticleArrays& particles, float* sheetIndices, size_t first, size_t end) const;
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
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& particles,
                size_t first, size_t end) const;
    void UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                          ParticleArrays& particles) const;
    // Adds the reach over the longest lifetime to the box (matrix: the emitter's local-to-world).
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& matrix,
                                   float longestLifetime) const;
    bool IsIntegrable() const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    MinMaxCurve x, y, z;
    bool inWorldSpace = false;
};
class ForceModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(ForceModule)
    ForceModule() : ParticleSystemModule(false) {}
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& particles,
                size_t first, size_t end, float step);
    void UpdateProcedural(const ParticleSystemSettings& settings, const ParticleSystemRunState& state,
                          ParticleArrays& particles) const;
    void CalculateProceduralBounds(Vector3f& boxMin, Vector3f& boxMax, const Matrix4x4f& matrix,
                                   float longestLifetime) const;
    bool IsIntegrable() const;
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
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& particles,
                size_t first, size_t end) const;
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
    // Main thread: snapshots every wind source into the run state.
    void PrepareWindSources(const ParticleSystemSettings& settings, ParticleSystemRunState& state) const;
    static void ReleaseWindSources(ParticleSystemRunState& state);
    void Update(const ParticleSystemSettings& settings, const ParticleSystemRunState& state, ParticleArrays& particles,
                size_t first, size_t end, float step) const;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    float multiplier = 1.0f;
};

class CollisionModule : public ParticleSystemModule {
  public:
    MORVA_PARTICLE_MODULE_TYPE(CollisionModule)
    static constexpr int kMaxPlanes = 6;
    CollisionModule();
    ~CollisionModule() override;
    CollisionModule(const CollisionModule&) = delete;
    CollisionModule& operator=(const CollisionModule&) = delete;
    // Main thread, before the update: the planes in simulation space.
    void PreparePlanes(const ParticleSystemSettings& settings, ParticleSystemRunState& state) const;
    static void FreePlanes(ParticleSystemRunState& state);
    // One step for particles [first, count) of the system's particles.
    void Update(ParticleSystem& system, const ParticleSystemSettings& settings, ParticleSystemRunState& state,
                ParticleArrays& particles, size_t first, float step);
    size_t GetCacheSize() const;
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

  private:
    struct Cache;
    Cache* m_Cache;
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
    int GetSubEmitterCount(int kind) const {
        ParticleSystem* systems[kPerKind];
        return GetSubEmitters(kind, systems);
    }
    // Every existing sub-emitter, birth then collision then death (the rest cleared); their number.
    int GetAllSubEmitters(ParticleSystem* out[kKindCount * kPerKind]) const;
    // Birth events of particles [first, end) over a step.
    void Update(ParticleSystem& system, const ParticleSystemSettings& settings, ParticleSystemRunState& state,
                ParticleArrays& particles, size_t first, size_t end, float step) const;

    PPtr<ParticleSystem> subEmitters[kKindCount][kPerKind];
};

}  // namespace Morva
