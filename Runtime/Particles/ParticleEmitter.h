#pragma once
// The legacy particle pipeline's shared code: ParticleEmitter (class 88, abstract) emits into its own
// array of 48-byte particle records; concrete emitters set up new particles. A particle animator and
// a world particle collider beside it act on the same array every frame, and a legacy particle
// renderer is asked for its per-frame update. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Matrix3x3f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

namespace Morva {

class Mesh;

// The native form of the managed legacy particle (48 bytes).
struct LegacyParticle {
    Vector3f m_Position;
    Vector3f m_Velocity;
    float m_Size;
    float m_Rotation;
    float m_AngularVelocity;
    float m_Energy;
    float m_StartEnergy;
    ColorRGBA32 m_Color;
};
static_assert(sizeof(LegacyParticle) == 48, "the legacy particle record is 48 bytes");

// What the emitter shares with its companions.
struct LegacyParticleInfo {
    Vector3f minBounds{0, 0, 0};
    Vector3f maxBounds{0, 0, 0};
    float maxParticleSize = 0.0f;
    float maxEmitterParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = false;
    bool hadEverEmitted = false;
    bool isEmitting = false;
};

// The particle animator's settings (class 12) the shared step reads.
struct LegacyParticleAnimator {
    Vector3f worldRotationAxis{0, 0, 0};
    Vector3f localRotationAxis{0, 0, 0};
    Vector3f randomForce{0, 0, 0};
    Vector3f force{0, 0, 0};
    float damping = 1.0f;
    float sizeGrow = 0.0f;
    ColorRGBA32 colorAnimation[5];
    bool doesAnimateColor = true;
    bool stopSimulation = false;
    int autodestruct = 0;  // 0 off, 1 on, 2 on and particles have existed
    int frameCounter = 0;
};

// The world particle collider's settings (class 76) the shared step reads.
struct LegacyWorldParticleCollider {
    float minKillVelocity = 0.0f;
    float bounceFactor = 0.5f;
    float collisionEnergyLoss = 0.0f;
    uint32_t collidesWith = 0xFFFFFFFFu;
    bool sendCollisionMessage = false;
};

class ParticleEmitter : public Component {
    MORVA_DECLARE_OBJECT_CLASS(ParticleEmitter, 88)
  public:
    typedef Component Super;
    static constexpr int kMaxParticles = 16250;
    // The concrete emitter that emits from the surface of a mesh.
    static constexpr int kMeshParticleEmitterClassID = 87;
    ~ParticleEmitter() override;

    // The frame's driver: every listed emitter, unless the frame is shorter than 1e-4 s.
    static void UpdateAllEmitters();
    // The level-loaded callback: the emitters' generator restarts from its seed.
    static void ReseedEmitterRandom();

    void UpdateEmitter(float dt);
    void TimedEmit(float dt);
    void Emit(int count, float inverseTimeStep);
    void ResetEmitterPosition();
    // The mesh a mesh emitter emits from; the mesh filter on the same game object hands it over.
    void SetEmitterMesh(PPtr<Mesh> mesh) { m_EmitterMesh = mesh; }
    PPtr<Mesh> GetEmitterMesh() const { return m_EmitterMesh; }
    void AnimatorStep(LegacyParticleAnimator& animator, float dt);
    void ColliderStep(const LegacyWorldParticleCollider& collider, float dt);

    // The global list (the component that owns the emitter's membership calls these).
    void AddToEmitterList();
    void RemoveFromEmitterList();
    bool IsInEmitterList() const { return m_Next != nullptr; }

    std::vector<LegacyParticle>& GetParticles() { return m_Particles; }
    const LegacyParticleInfo& GetParticleInfo() const { return m_Info; }
    float GetMaxEnergy() const { return m_MaxEnergy; }
    float GetMinEmission() const { return m_MinEmission; }
    float GetMaxEmission() const { return m_MaxEmission; }

    // Companions on the same game object, set by their components (null: that step is skipped).
    LegacyParticleAnimator* animator = nullptr;
    LegacyWorldParticleCollider* collider = nullptr;

    bool m_Enabled = true;
    bool m_Emit = true;
    bool m_OneShot = false;
    bool m_UseWorldSpace = true;
    bool m_FirstEmission = true;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    float m_MaxEnergy = 5.0f;
    float m_MaxSize = 1.0f;
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_WorldVelocity{0, 0, 0};
    Vector3f m_LocalVelocity{0, 0, 0};
    Vector3f m_CurrentPosition{0, 0, 0};
    Vector3f m_PreviousPosition{0, 0, 0};
    float m_EmissionAccumulator = 0.0f;

  protected:
    // The concrete emitter fills particles [firstIndex, end) of the array.
    virtual void SetupParticles(std::vector<LegacyParticle>& particles, const Vector3f& velocityOffset,
                                const Matrix3x3f& rotation, int firstIndex) = 0;

  private:
    bool AutodestructDue() const;
    std::vector<LegacyParticle> m_Particles;
    LegacyParticleInfo m_Info;
    PPtr<Mesh> m_EmitterMesh;
    ParticleEmitter* m_Next = nullptr;
    ParticleEmitter* m_Prev = nullptr;
};

void RegisterParticleEmitterClass();

}  // namespace Morva
