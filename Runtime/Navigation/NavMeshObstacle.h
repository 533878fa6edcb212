#pragma once
// NavMeshObstacle: a moving cylinder agents avoid, or (carving) a box cut out of the navigation mesh.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class NavMeshObstacle : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(NavMeshObstacle, 208)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    enum ChangeFlags : uint8_t { kMoved = 1, kRotated = 2, kScaled = 4, kForced = 8 };
    ~NavMeshObstacle() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetInContext() override;
    uint32_t GetSupportedMessages() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void InitializeClass();

    void CreateCrowdObstacle();
    void RemoveCrowdObstacle();
    void UpdateCarvingRegistration();
    void OnNavMeshAdded();
    void OnTransformChanged(uint32_t mask);
    void OnVelocityChanged(const Vector3f& velocity);
    void SetRadius(float radius);
    void SetHeight(float height);
    void GetScaledShape(float* radius, float* height) const;

    // Carving: whether the pose moved past the threshold since the shape was last computed.
    bool NeedsNewCarveShape() const;
    // The box in world space: matrix, extents and world bounds; the reference pose is taken.
    void ComputeCarveShape(float* matrix16, Vector3f& extents, Vector3f& boundsMin, Vector3f& boundsMax);

    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    int GetCarvingIndex() const { return m_CarvingIndex; }
    void SetCarvingIndex(int index) { m_CarvingIndex = index; }
    int GetCrowdHandle() const { return m_CrowdHandle; }
    uint8_t GetChangeFlags() const { return m_ChangeFlags; }
    void SetForced() { m_ChangeFlags |= kForced; }

    float m_Radius;
    float m_Height;
    float m_MoveThreshold;
    bool m_Carve;

  private:
    int m_ManagerIndex = -1;
    int m_CrowdHandle = -1;
    int m_CarvingIndex = -1;
    Vector3f m_Velocity;
    Vector3f m_ReferencePosition;
    Quaternionf m_ReferenceRotation;
    Vector3f m_ReferenceScale;
    float m_ExtentsSqr = 0;
    uint8_t m_ChangeFlags = kForced;
};
