#pragma once
// ParticleSystem (class 198): the module-based particle component. It owns its particles, its
// stored settings, a run state and sixteen modules; playing systems sit on one active list and
// update every frame as jobs on the job scheduler (systems with a world-collision ray budget in a
// group the first phase waits for, the others overlapping LateUpdate), then finish on the main
// thread. The step (sub-steps of at most 0.03 s, emission timing, module order, integration,
// sub-emitter births, bounds, procedural fast-forward and prewarm) is in ParticleSystemStep.cpp.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Particles/ParticleArrays.h"
#include "Runtime/Particles/ParticleModules.h"

namespace Morva {

struct ParticleSystemSettings {
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    void CheckConsistency();
};

// One sub-emitter system named by a parent's SubModule, with a copy of its emission settings.
struct SubEmitterLink {
    EmissionData emission;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float cycleLength = 0.0f;
    ParticleSystem* system = nullptr;
};

// Births in another system recorded by a job and replayed on the main thread (positions and
// velocities in world space).
struct SubEmitCommand {
    EmissionAccumulator accumulator;
    Vector3f position;
    Vector3f velocity;
    int32_t kind = 0;
    int32_t index = 0;
    int32_t count = 0;
    int32_t rateCount = 0;
    float step = 0.0f;
    float time = 0.0f;
    float age = 0.0f;
};

// One emission of a procedural fast-forward.
struct ProceduralEmitRecord {
    float time;
    float age;
    float remainder;
    float spacing;
    int32_t count;
    uint64_t rateCount;
    uint32_t reserved;
};

struct ParticleSystemRunState {
    float accumulatedTime = 0.0f;
    float delayRemaining = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    uint64_t rayBudget = 0;
    uint64_t traceCursor = 0;
    bool isSubEmitter = false;
    bool recordSubEmits = false;
    bool supportsProcedural = true;
    bool invalidateProcedural = false;
    bool culled = false;
    double cullTime = 0.0;
    int32_t loopCount = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity{0, 0, 0};
    Vector3f emitterScale{1, 1, 1};
    Vector3f minBounds{0, 0, 0};
    Vector3f maxBounds{0, 0, 0};
    float maxSize = 0.0f;
    float time = 0.0f;
    // The InitialModule's gravity of this frame, captured on the main thread before the job.
    Vector3f frameGravity{0, 0, 0};
    std::vector<SubEmitterLink> subEmitterLinks[SubModule::kKindCount];
    // Frame data of the collision and external-forces modules, freed by the second phase.
    std::vector<uint8_t> externalForcesFrameData;
    std::vector<uint8_t> collisionFrameData;
    std::vector<SubEmitCommand> subEmitCommands;
    int32_t subEmitCommandCapacity = 0;
    std::vector<ProceduralEmitRecord> proceduralEmits;
    EmissionAccumulator emissionAccumulator;

    void AdvanceTime(const ParticleSystemSettings& settings, float step);
};

// The native form of the managed particle record (84 bytes).
struct ParticleRecord {
    Vector3f m_Position;
    Vector3f m_Velocity;
    Vector3f m_AnimatedVelocity;
    Vector3f m_AxisOfRotation;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Size;
    ColorRGBA32 m_Color;
    uint32_t m_RandomSeed;
    float m_Lifetime;
    float m_StartLifetime;
    float m_EmitAccumulator0;
    float m_EmitAccumulator1;
};
static_assert(sizeof(ParticleRecord) == 84, "the managed particle record is 84 bytes");

// What the particle renderer (class 199) answers for its system; installed by the renderer's module.
struct ParticleRendererServices {
    // 1 stretched billboards, 4 meshes; -1 when the game object has no particle renderer.
    int (*getRenderMode)(ParticleSystem& system) = nullptr;
    // The renderer is registered in the renderer scene.
    bool (*isInRendererScene)(ParticleSystem& system) = nullptr;
    // The bounds of the system and its renderer-less children, handed to the renderer.
    void (*setLocalBounds)(ParticleSystem& system, const Vector3f& center, const Vector3f& extents) = nullptr;
    // Stretched-billboard scales for the bounds of render mode 1.
    void (*getStretchScales)(ParticleSystem& system, float& velocityScale, float& lengthScale) = nullptr;
    // Adds a renderer when the game object has none; false with the error text when that fails.
    bool (*addRenderer)(ParticleSystem& system, std::string& error) = nullptr;
};
ParticleRendererServices& GetParticleRendererServices();

class ParticleSystem : public Component {
    MORVA_DECLARE_OBJECT_CLASS(ParticleSystem, 198)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Component Super;
    ~ParticleSystem() override;
    void AwakeAfterLoad(int awakeMode) override;
    void ResetInContext() override;
    void Deactivate(int deactivateMode) override;

    // Component operations (main thread).
    void Play(bool allowPrewarm = true);
    void Stop();
    void Simulate(bool restart, float t);
    void Emit(int count);
    void Clear(bool finish);
    bool IsPlaying() const { return m_State->playing; }
    int GetParticleCount() const { return int(m_Particles.GetSize()); }
    bool GetEnableEmission() const { return m_Emission.enabled; }
    void SetEnableEmission(bool value);
    float GetStartSpeed() const { return m_Initial.startSpeed.scalar; }
    void SetStartSpeed(float value);
    float GetStartSize() const { return m_Initial.startSize.scalar; }
    void SetStartSize(float value);
    int GetParticles(ParticleRecord* records, int count);
    void SetParticles(ParticleRecord* records, int count);
    void OnRendererBecameVisible();
    void OnRendererBecameInvisible();
    bool IsProcedural();

    // Class-wide frame phases.
    static void BeginUpdateAll();
    static void EndUpdateAll();
    static void FinishUpdateJobs();
    static void DistributeRaycastBudget();
    static const std::vector<ParticleSystem*>& GetActiveSystems();

    // The step (ParticleSystemStep.cpp).
    void PrepareForUpdate(bool fixedStep, float dt);
    void Update(ParticleArrays& particles, bool fixedStep, bool procedural, int rayBudget, float dt);
    void FinishUpdate();
    void SimulateNow(bool fixedStep, bool procedural, int rayBudget, float dt);
    void EmitNew(ParticleArrays& target, int rateCount, int total, float time, float step, int stepsRemaining);
    void UpdateBounds();
    bool ComputePrewarmStart(float t, float& span);
    bool ComputeSupportsProcedural() const;
    float GetSubStep(bool fixedStep, float dt) const;
    int EstimateSubEmitCommands(bool fixedStep, float dt) const;
    void KillParticle(ParticleArrays& target, size_t index);
    // Births in a sub-emitter for one particle's event (a command while the update runs as a job).
    void EmitSubEmitterParticles(EmissionAccumulator& accumulator, const SubEmitterLink& link, int kind, int linkIndex,
                                 const ParticleArrays& source, size_t particle, float start, float step, float length);
    void EmitFromSubEmitter(const SubEmitCommand& request, bool toIncoming);
    void ProcessSubEmitCommands();
    void MergeIncoming();
    float GetLongestSubEmitterLifetime(float lifetimeSoFar) const;
    // Colour, size and (when sheetIndices is given) texture-sheet index of [first, end) for drawing,
    // after the colour, size and sheet modules.
    void EvaluateRenderData(const ParticleArrays& particles, ColorRGBA32* colors, float* sizes, size_t first,
                            size_t end, float* sheetIndices = nullptr) const;
    void GetTextureSheetTiles(int& tilesX, int& tilesY) const;

    // Access for modules, the renderer and tests.
    ParticleArrays& GetParticles() { return m_Particles; }
    ParticleArrays& GetIncoming() { return m_Incoming; }
    ParticleSystemSettings& GetSettings() { return *m_Settings; }
    const ParticleSystemSettings& GetSettings() const { return *m_Settings; }
    ParticleSystemRunState& GetRunState() { return *m_State; }
    const ParticleSystemRunState& GetRunState() const { return *m_State; }
    InitialModule& GetInitialModule() { return m_Initial; }
    ShapeModule& GetShapeModule() { return m_Shape; }
    EmissionModule& GetEmissionModule() { return m_Emission; }
    SizeModule& GetSizeModule() { return *m_Size; }
    RotationModule& GetRotationModule() { return *m_Rotation; }
    ColorModule& GetColorModule() { return *m_Color; }
    UVModule& GetUVModule() { return *m_UV; }
    VelocityModule& GetVelocityModule() { return *m_Velocity; }
    ForceModule& GetForceModule() { return *m_Force; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForces; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocity; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_SizeBySpeed; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_RotationBySpeed; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_ColorBySpeed; }
    CollisionModule& GetCollisionModule() { return *m_Collision; }
    SubModule& GetSubModule() { return *m_Sub; }
    int GetActiveIndex() const { return m_ActiveIndex; }
    int GetRayBudget() const { return m_RayBudget; }
    bool HasWorldCollisionTurn();

  private:
    friend struct ParticleSystemStepAccess;
    void AddToActiveList();
    void RemoveFromActiveList();
    void Cull();
    void PrewarmOnPlay();
    void RefreshTransformState();
    bool IsGameObjectActive() const;
    static void* UpdateJob(void* userData);

    void StepSimulation(size_t first, bool procedural, float s);
    void UpdateParticles(ParticleArrays& target, size_t first, float s);
    void UpdateModules(ParticleArrays& target, size_t first, size_t end, float s);
    void IntegrateParticles(ParticleArrays& target, size_t first, float s);
    void FinishStepModules(ParticleArrays& target, size_t first, float s);
    void StartNewParticles(EmissionAccumulator& accumulator, const Matrix4x4f& matrix, ParticleArrays& target,
                           size_t first, int rateCount, const Vector3f& emitterVelocity, float step, float time,
                           int stepsRemaining);
    int BuildSubEmitterLinks();
    void RecordProceduralEmit(int rateCount, int total, float time, float step);
    void RebuildProcedural();

    ParticleArrays m_Particles;
    ParticleArrays m_Incoming;
    ParticleSystemSettings* m_Settings;
    ParticleSystemRunState* m_State;
    InitialModule m_Initial;
    ShapeModule m_Shape;
    EmissionModule m_Emission;
    SizeModule* m_Size;
    RotationModule* m_Rotation;
    ColorModule* m_Color;
    UVModule* m_UV;
    VelocityModule* m_Velocity;
    ForceModule* m_Force;
    ExternalForcesModule* m_ExternalForces;
    ClampVelocityModule* m_ClampVelocity;
    SizeBySpeedModule* m_SizeBySpeed;
    RotationBySpeedModule* m_RotationBySpeed;
    ColorBySpeedModule* m_ColorBySpeed;
    CollisionModule* m_Collision;
    SubModule* m_Sub;
    float m_JobStep = 1.0f;
    int32_t m_CollisionQualitySeen = 0;
    int32_t m_CollisionSkipPeriod = 0;
    int32_t m_CollisionSkipCountdown = 0;
    int32_t m_RayBudget = 0;
    int32_t m_ActiveIndex = -1;
};

// Registers ParticleSystem and the legacy emitter base and installs the particle steps in the
// player loop and level loading.
void RegisterParticleClasses();

}  // namespace Morva
