#pragma once
// Rigidbody: makes its game object a dynamic body of the physics kit. The actor lives in the main
// scene while the game object is active and in the inactive scene otherwise, so a deactivated body
// keeps its velocities. Calls before the first awake, or after the kit refused the actor, do nothing
// and answer zero values. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Physics/PhysicsManager.h"

class NxActor;

// The record of "OnAnimatorMoveBuiltin".
struct AnimatorMoveRecord {
    Vector3f deltaPosition;
    Quaternionf rotation;
    float gravityWeight;
    bool handled;
};

namespace Morva {
class Rigidbody : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(Rigidbody, 54)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~Rigidbody() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int deactivateMode) override;

    void Create(bool mainScene);
    void ReleaseActor(bool recreateColliders);
    NxActor* GetActor() const { return m_Actor; }
    bool IsInMainScene() const { return m_InMainScene; }

    void SetMass(float mass);
    float GetMass() const;
    void UpdateMassDistribution();
    void SetDrag(float drag);
    float GetDrag() const { return m_Drag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetUseGravity(bool use);
    bool GetUseGravity() const;
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const;
    void SetConstraints(int constraints);
    int GetConstraints() const { return m_Constraints; }
    void SetFreezeRotation(bool freeze);
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int mode);
    int GetInterpolation() const { return m_Interpolate; }
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwards, int mode);
    void WakeUp();
    bool IsSleeping() const;
    bool GetMovedByTransform() const { return m_MovedByTransform != 0; }
    // Sets the actor's pose from the transform (a kinematic body moves there).
    void SyncPose();

    // Message handlers.
    void TransformChanged(uint32_t mask);
    void AnimatorMove(AnimatorMoveRecord& record);
    static void InitializeClass();

    RigidbodyDepthLink& GetDepthLink() { return m_DepthLink; }
    RigidbodyInterpolationNode* GetInterpolationNode() const { return m_InterpolationNode; }
    void SuspendInterpolation();

  private:
    void UpdateInterpolationNode();
    void ApplyConstraintsToActor(int constraints);

    RigidbodyDepthLink m_DepthLink;
    NxActor* m_Actor;
    bool m_InMainScene;
    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    int32_t m_Constraints;
    int32_t m_CollisionDetection;
    int32_t m_AppliedCollisionDetection;
    int32_t m_MovedByTransform;
    RigidbodyInterpolationNode* m_InterpolationNode;
};
}  // namespace Morva
