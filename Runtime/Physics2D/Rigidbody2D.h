#pragma once
// Rigidbody2D: makes its game object a simulated 2D body. It owns one b2Body of the 2D world while
// its game object is active, keeps the body in step with its fields, moves the body when the transform
// is moved from outside, and hands the body to the colliders of its game object and children.
// Without a body every setter only stores its field and every getter answers zero. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/SceneGraph/Component.h"

class b2Body;
struct AnimatorMoveRecord;

namespace Morva {
class GameObject;
}

namespace Morva {
class Rigidbody2D : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(Rigidbody2D, 50)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~Rigidbody2D() override;
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    uint32_t GetSupportedMessages() override;
    static void InitializeClass();

    void CreateBody();
    b2Body* GetBody() const { return m_Body; }

    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetDrag(float drag);
    float GetDrag() const { return m_LinearDrag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetFixedAngle(bool fixed);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetInterpolate(uint8_t mode);
    uint8_t GetInterpolate() const { return m_Interpolate; }
    void SetSleepingMode(uint8_t mode);
    uint8_t GetSleepingMode() const { return m_SleepingMode; }
    void SetCollisionDetection(uint8_t mode);
    uint8_t GetCollisionDetection() const { return m_CollisionDetection; }

    Vector2f GetVelocity() const;
    // Non-finite components are refused (the body would carry NaN into the whole island).
    void SetVelocity(const Vector2f& velocity);
    float GetAngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // mode 0 force, any other an impulse at the centre of mass.
    void AddForce(const Vector2f& force, int mode);
    bool IsSleeping() const;
    bool IsAwake() const { return m_Body != nullptr && !IsSleeping(); }
    bool IsBodyActive() const;
    void Sleep();
    void WakeUp();

    // The mass rule: the body's mass is m_Mass whatever the fixtures' densities; triggers add no
    // inertia. Applied after every library mass reset.
    void ApplyMassRule();

    void SavePreviousPose();
    void RestoreAngularState();
    void SetTargetAngle(float radians);
    void ResetBodyToOrigin();
    void RefreshJoints();

    void TransformChanged(uint32_t mask);
    // Root motion: a kinematic body is moved there; a dynamic body gets the velocity that covers the
    // motion this step (gravity kept by the record's weight) and turns towards the new rotation.
    void AnimatorMove(AnimatorMoveRecord& record);

    // The nearest Rigidbody2D on the game object or its ancestors whose game object is active.
    static Rigidbody2D* FindAttachedRigidbody(Morva::GameObject& gameObject, Rigidbody2D* excluded);

    // Manager-owned state (depth lists, interpolation list, poses).
    struct ListNode {
        ListNode* prev = nullptr;
        ListNode* next = nullptr;
        Rigidbody2D* owner = nullptr;
        bool IsLinked() const { return prev != nullptr; }
    };
    ListNode m_DepthNode;
    ListNode m_InterpolationNode;
    Vector3f m_PreviousPosition;
    Quaternionf m_PreviousRotation;
    Vector3f m_CurrentPosition;
    Quaternionf m_CurrentRotation;
    Vector3f m_WrittenPosition;
    Quaternionf m_WrittenRotation;
    bool m_WritingTransform = false;
    bool m_HasPreviousPose = false;

  private:
    void RebuildColliders();

    float m_Mass;
    float m_LinearDrag;
    float m_AngularDrag;
    float m_GravityScale;
    bool m_FixedAngle;
    bool m_IsKinematic;
    uint8_t m_Interpolate;
    uint8_t m_SleepingMode;
    uint8_t m_CollisionDetection;

    bool m_UseCustomCenter = false;
    bool m_UseCustomInertia = false;
    Vector2f m_CustomCenter;
    float m_CustomInertia = 1;
    b2Body* m_Body = nullptr;
    float m_SavedAngularVelocity = 0;
    bool m_AngularOverride = false;
};
}  // namespace Morva
