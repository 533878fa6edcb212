#pragma once
// PhysicsManager: the global manager of 3D physics (slot 9). It holds the project's physics settings
// (written through to the kit), the layer collision matrix and default material, the process-wide kit
// objects (SDK, main, inactive and cloth scenes), and the time-driven work of the player loop: the
// fixed step with its depth-ordered write-back, the zero-length step, interpolation and the per-frame
// cloth step. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"

class NxPhysicsSDK;
class NxScene;
class PhysicMaterial;
class Rigidbody;

// One rigidbody's membership in a depth list (intrusive, owned by the rigidbody).
struct RigidbodyDepthLink {
    RigidbodyDepthLink* previous = nullptr;
    RigidbodyDepthLink* next = nullptr;
    Rigidbody* owner = nullptr;
    int depth = -1;
    bool IsLinked() const { return depth >= 0; }
};

// One rigidbody with interpolation or extrapolation (owned by the rigidbody).
struct RigidbodyInterpolationNode {
    RigidbodyInterpolationNode* previous = nullptr;
    RigidbodyInterpolationNode* next = nullptr;
    Rigidbody* owner = nullptr;
    Vector3f previousPosition;
    float previousRotation[4] = {0, 0, 0, 1};
    int suspended = 1;
};

class PhysicsManager : public GlobalGameManager {
    MORVA_DECLARE_OBJECT_CLASS(PhysicsManager, 55)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GlobalGameManager Super;
    ~PhysicsManager() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    static constexpr int kDepthListCount = 64;

    const Vector3f& GetGravity() const { return m_Gravity; }
    void SetGravity(const Vector3f& gravity);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    void SetRaycastsHitTriggers(bool value) { m_RaycastsHitTriggers = value; }
    int GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int count);
    const std::vector<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }
    void SetLayerCollisionMatrix(const std::vector<uint32_t>& matrix);
    PPtr<PhysicMaterial> GetDefaultMaterialReference() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicMaterial> material);
    PhysicMaterial* GetResolvedDefaultMaterial() const { return m_ResolvedDefaultMaterial; }
    // Writes the layer collision matrix into the kit (upper triangle only).
    void ApplyLayerCollisionMatrix();
    void ApplyDefaultMaterial();

    // Switches "OnTransformChanged" for every collider class (off while the step writes poses back).
    void SetColliderTransformMessagesEnabled(bool enabled);
    bool GetColliderTransformMessagesEnabled() const { return m_ColliderTransformMessagesEnabled; }

    // The player loop's five entries (through the static hooks below).
    void Simulate();
    void SimulateZeroTime();
    void ResetInterpolatedPoses();
    void InterpolateRigidbodies();
    void BeginClothSimulation();
    void EndClothSimulation();
    // Delivers the queued trigger, contact and joint-break events after a step.
    void ProcessReports();

    // Depth ordering and interpolation bookkeeping (used by Rigidbody).
    void SetRigidbodyDepth(int depth, RigidbodyDepthLink& link);
    static void UnlinkRigidbodyDepth(RigidbodyDepthLink& link);
    void AddInterpolationNode(RigidbodyInterpolationNode& node);
    static void RemoveInterpolationNode(RigidbodyInterpolationNode& node);
    RigidbodyDepthLink& GetDepthListHead(int depth) { return m_DepthLists[depth]; }
    float GetSmoothedClothTime() const { return m_SmoothedClothTime; }

    // After a level unload: rebuilds the main scene when nothing is left in it.
    static void RecreateSceneIfEmpty();

    // Class lifetime: physics start-up and shutdown.
    static void InitializeClass();
    static void CleanupClass();

  private:
    template <class TransferFunction>
    void TransferKitSettings(TransferFunction& transfer);
    void InstallSimulationReports();
    void RemoveSimulationReports();

    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_ResolvedDefaultMaterial;
    bool m_RaycastsHitTriggers;
    int32_t m_SolverIterationCount;
    std::vector<uint32_t> m_LayerCollisionMatrix;
    bool m_ColliderTransformMessagesEnabled;
    std::vector<int32_t> m_ColliderClassIDs;
    RigidbodyInterpolationNode m_InterpolationHead;
    RigidbodyDepthLink m_DepthLists[kDepthListCount];
    float m_SmoothedClothTime;
};

PhysicsManager* GetPhysicsManagerPtr();
PhysicsManager& GetPhysicsManager();
NxPhysicsSDK* GetPhysicsSDK();
NxScene* GetPhysicsScene();
NxScene* GetInactivePhysicsScene();
// The cloth scene a new cloth goes into (created on demand).
NxScene* ChooseClothScene();
int GetClothScenePoolSize();

// Records the physics classes' lifetime callbacks, in the module's registration order.
void RegisterPhysicsClasses();
