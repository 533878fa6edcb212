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
namespace Morva {
class SkinnedMeshRenderer;
}
namespace Morva {
class Collider;
}
namespace Morva {
class PhysicMaterial;
}
namespace Morva {
class Rigidbody;
}
namespace Morva {
struct RaycastHit;
}
struct PhysicsRay;

// One trigger event of a step: the kit's status (1 enter, 2 leave, 4 stay) and the two colliders.
struct TriggerRecord {
    int32_t status;
    Morva::Collider* trigger;
    Morva::Collider* other;
};

// One contact point of a collision: the colliders of the two shapes that touch (null for a shape the
// kit marked deleted), the world point and the patch normal.
struct ContactPointRecord {
    Morva::Collider* colliders[2];
    Vector3f point;
    Vector3f normal;
};

// One contact pair of a step, and the argument of the three collision messages. The receiver side is
// set while delivering: the receiving side is "this" for the script's Collision.
struct CollisionRecord {
    uint32_t events = 0;
    uint8_t receiverSide = 0;
    Morva::Rigidbody* rigidbodies[2] = {nullptr, nullptr};
    Morva::Collider* colliders[2] = {nullptr, nullptr};
    Vector3f normalForce;
    Vector3f frictionForce;
    Vector3f relativeVelocity;
    std::vector<ContactPointRecord> points;
};

struct BrokenJointRecord {
    float impulse;
    int32_t jointInstanceID;
};

// One rigidbody's membership in a depth list (intrusive, owned by the rigidbody).
struct RigidbodyDepthLink {
    RigidbodyDepthLink* previous = nullptr;
    RigidbodyDepthLink* next = nullptr;
    Morva::Rigidbody* owner = nullptr;
    int depth = -1;
    bool IsLinked() const { return depth >= 0; }
};

// One rigidbody with interpolation or extrapolation (owned by the rigidbody).
struct RigidbodyInterpolationNode {
    RigidbodyInterpolationNode* previous = nullptr;
    RigidbodyInterpolationNode* next = nullptr;
    Morva::Rigidbody* owner = nullptr;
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
    PPtr<Morva::PhysicMaterial> GetDefaultMaterialReference() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<Morva::PhysicMaterial> material);
    Morva::PhysicMaterial* GetResolvedDefaultMaterial() const { return m_ResolvedDefaultMaterial; }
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
    // The queues the kit's reports fill during a step (and tests fill directly).
    std::vector<TriggerRecord>& GetTriggerQueue() { return m_TriggerQueue; }
    std::vector<CollisionRecord>& GetContactQueue() { return m_ContactQueue; }
    std::vector<BrokenJointRecord>& GetBrokenJointQueue() { return m_BrokenJointQueue; }

    // Scene queries on the main scene. The layer mask is the kit's group mask; an infinite distance
    // reaches the kit as the largest float (casts sweep 1000000 units).
    bool Raycast(const PhysicsRay& ray, Morva::RaycastHit& hit, int layerMask, float maxDistance);
    bool RaycastTest(const PhysicsRay& ray, int layerMask, float maxDistance);
    // The hits in the kit's order; valid until the next RaycastAll.
    const std::vector<Morva::RaycastHit>& RaycastAll(const PhysicsRay& ray, int layerMask, float maxDistance);
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, const Vector3f& direction, Morva::RaycastHit& hit,
                     int layerMask, float radius, float distance);
    // The colliders whose shapes touch the sphere; valid until the next OverlapSphere.
    const std::vector<Morva::Collider*>& OverlapSphere(const Vector3f& center, int layerMask, float radius);
    bool CheckSphere(const Vector3f& center, float radius, int layerMask);
    bool CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int layerMask);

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
    PPtr<Morva::PhysicMaterial> m_DefaultMaterial;
    Morva::PhysicMaterial* m_ResolvedDefaultMaterial;
    bool m_RaycastsHitTriggers;
    int32_t m_SolverIterationCount;
    std::vector<uint32_t> m_LayerCollisionMatrix;
    bool m_ColliderTransformMessagesEnabled;
    std::vector<int32_t> m_ColliderClassIDs;
    RigidbodyInterpolationNode m_InterpolationHead;
    RigidbodyDepthLink m_DepthLists[kDepthListCount];
    float m_SmoothedClothTime;
    // Between the two cloth calls: the renderers skinned ahead for their cloth, and the job group of
    // the cloth scenes' steps.
    std::vector<Morva::SkinnedMeshRenderer*> m_ClothSkinnedRenderers;
    int m_ClothJobGroup = -1;
    std::vector<TriggerRecord> m_TriggerQueue;
    std::vector<CollisionRecord> m_ContactQueue;
    std::vector<BrokenJointRecord> m_BrokenJointQueue;
    std::vector<Morva::Collider*> m_OverlapResults;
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
