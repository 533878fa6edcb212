#pragma once
// CharacterController: a Collider moved by scripts through the kit's character controller instead of
// a rigid body. Move slides the capsule along what it meets, climbs steps and slopes, moves the
// transform to the result and tells the game object's scripts what it touched through
// "OnControllerColliderHit". Main thread only.

#include <vector>

#include "Runtime/Physics/Collider.h"

class NxController;
class NxControllerManager;
struct AnimatorMoveRecord;

// What a move touched, in order (kept for the messages after the move).
struct ControllerHitRecord {
    Morva::Collider* collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
};

// The managed ControllerColliderHit of a record, made by the scripting side (null without it).
typedef void* (*ControllerHitScriptingBuilder)(Morva::Collider& controller, const ControllerHitRecord& record);
void SetControllerHitScriptingBuilder(ControllerHitScriptingBuilder builder);

namespace Morva {
class CharacterController : public Collider {
    MORVA_DECLARE_OBJECT_CLASS(CharacterController, 143)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider Super;
    ~CharacterController() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    bool SupportsMaterial() const override { return false; }
    void SetIsTrigger(bool trigger) override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void TransformChanged(uint32_t mask) override;

    // Collision flags of the move: 1 sides, 2 above, 4 below.
    int Move(const Vector3f& motion);
    bool SimpleMove(const Vector3f& speed);
    void AnimatorMove(AnimatorMoveRecord& record);
    const Vector3f& GetVelocity() const { return m_Velocity; }
    int GetCollisionFlags() const { return m_CollisionFlags; }
    bool IsGrounded() const { return (m_CollisionFlags & 4) != 0; }
    NxController* GetController() const { return m_Controller; }

    float GetHeight() const { return m_Height; }
    float GetRadius() const { return m_Radius; }
    float GetSlopeLimit() const { return m_SlopeLimit; }
    float GetStepOffset() const { return m_StepOffset; }
    float GetSkinWidth() const { return m_SkinWidth; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetHeight(float height);
    void SetRadius(float radius);
    void SetSlopeLimit(float degrees) { m_SlopeLimit = degrees; }
    void SetStepOffset(float offset);
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    void SetDetectCollisions(bool detect);
    // The kit's capsule radius and cylinder height from the lossy world scale.
    void GetScaledSizes(float& radius, float& height) const;

    // Class lifetime: the root-motion handler; the process-wide controller manager goes with the
    // physics start-up and shutdown.
    static void InitializeClass();
    static void CreateControllerManager();
    static void ReleaseControllerManager();

  private:
    Vector3f WorldCenter() const;

    NxController* m_Controller;
    float m_MinMoveDistance;
    float m_SkinWidth;
    float m_SlopeLimit;
    float m_StepOffset;
    float m_Height;
    float m_Radius;
    Vector3f m_Center;
    bool m_DetectCollisions;
    float m_VerticalSpeed;
    Vector3f m_Velocity;
    Vector3f m_SimpleMoveVelocity;
    int32_t m_CollisionFlags;
};
}  // namespace Morva
