/*
 * Declares a component that refers to its crowd agent by an integer handle rather than by a
 * pointer. The movement settings are public fields, and BuildCrowdParams, a const method, hands
 * out a CrowdAgentParams by value. The destination is held as two private points with a getter
 * each, beside flags for position and rotation updates that start out true. A new object begins
 * with both its crowd handle and its manager index at -1.
 */
#pragma once
// NavMeshAgent: makes its game object walk on the level's navigation mesh through one crowd agent,
// and writes the crowd's position and facing back to its transform after every crowd update.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Navigation/NavMeshCrowd.h"

class NavMeshAgent : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(NavMeshAgent, 195)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~NavMeshAgent() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetInContext() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    static void InitializeClass();

    bool SetDestination(const Vector3f& target);
    float GetRemainingDistance();
    void OnNavMeshAdded();
    void UpdateAfterCrowd();
    void UpdateTransform();
    void UpdateCrowdParams();
    CrowdAgentParams BuildCrowdParams() const;
    void OnTransformChanged(uint32_t mask);
    void RemoveCrowdAgent();

    bool IsOnOffMeshLink() const;
    bool IsPathValid() const;
    bool IsPathPartial() const;
    bool IsPathStale() const;
    bool HasPath() const;
    MorvaNav::PolyRef GetOffMeshLinkPolygon() const;
    void SetOffMeshLinkPolygon(MorvaNav::PolyRef ref);

    int GetCrowdHandle() const { return m_CrowdHandle; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    // Only stores the number and registers nothing, so the caller must keep it in step with its
    // own bookkeeping.
    void SetManagerIndex(int index) { m_ManagerIndex = index; }
    Vector3f GetDestination() const { return m_Destination; }
    Vector3f GetRequestedDestination() const { return m_RequestedDestination; }
    bool IsInsideStoppingDistance() const { return m_InsideStoppingDistance; }

    float m_Radius;
    float m_Speed;
    float m_Acceleration;
    int32_t avoidancePriority;
    float m_AngularSpeed;
    float m_StoppingDistance;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    float m_Height;
    float m_BaseOffset;
    uint32_t m_WalkableMask;
    int32_t m_ObstacleAvoidanceType;

  private:
    void CreateCrowdAgent();
    Vector3f GetFeetPoint() const;
    void UpdateFacing(float dt);
    NavMeshCrowd* GetCrowd() const;

    int m_CrowdHandle = -1;
    int m_ManagerIndex = -1;
    Vector3f m_Destination;
    Vector3f m_RequestedDestination;
    // Signed and 64 bits wide, so the starting -1 differs from every unsigned 32-bit number that
    // may be stored here.
    int64_t m_LastTargetPolygon = -1;
    float m_FacingAngle;
    bool m_UpdatePosition = true;
    bool m_UpdateRotation = true;
    bool m_InsideStoppingDistance = false;
    bool m_HasDestination = false;
};
