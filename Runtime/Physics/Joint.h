#pragma once
// The 3D joints: a joint ties the Rigidbody of its game object to another Rigidbody (or to the world)
// through one joint of the physics kit. The base keeps the anchors, axes, break limits and the
// connected body; each concrete joint writes its own description. Frames are set up from the
// transforms when a kit joint is first made and read back from the kit afterwards. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Serialization/SerializeTraits.h"

class NxJoint;
struct NxJointDesc;
struct NxD6JointDesc;
namespace Morva {
class Rigidbody;
}
namespace Morva {
class Transform;
}

struct JointMotor {
    float targetVelocity = 0;  // degrees per second
    float force = 0;
    int32_t freeSpin = 0;
    MORVA_DECLARE_SERIALIZE(JointMotor)
};

// Each limit keeps a hardness beside its bounce, as the kit's limit pair does; only min, max and the
// two bounces are stored.
struct JointLimits {
    float min = 0, minBounce = 0, minHardness = 0;
    float max = 0, maxBounce = 0, maxHardness = 0;
    MORVA_DECLARE_SERIALIZE(JointLimits)
};

struct SoftJointLimit {
    float limit = 0;
    float bounciness = 0;
    float spring = 0;
    float damper = 0;
    MORVA_DECLARE_SERIALIZE(SoftJointLimit)
};

struct JointDrive {
    int32_t mode = 0;  // 0 none, 1 position, 2 velocity, 3 both
    float positionSpring = 0;
    float positionDamper = 0;
    float maximumForce = 3.4028235e38f;
    MORVA_DECLARE_SERIALIZE(JointDrive)
};

namespace Morva {

class Joint : public Component {
    MORVA_DECLARE_OBJECT_CLASS(Joint, 57)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Component Super;
    ~Joint() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;

    virtual void SetAxis(const Vector3f& axis);
    virtual void SetAnchor(const Vector3f& anchor);
    virtual void SetConnectedAnchor(const Vector3f& anchor);
    virtual void SetAutoConfigureConnectedAnchor(bool value);
    virtual void SetEnableCollision(bool enable);
    // World anchor, axis and normal of the joint's own frame.
    virtual void CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal);
    virtual void Create() = 0;
    virtual void ApplyChanges(int mask) = 0;

    Vector3f GetAxis() const { return m_Axis; }
    Vector3f GetAnchor() const { return m_Anchor; }
    Vector3f GetConnectedAnchor() const { return m_ConnectedAnchor; }
    bool GetAutoConfigureConnectedAnchor() const { return m_AutoConfigureConnectedAnchor; }
    bool GetEnableCollision() const { return m_EnableCollision; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    // The new limit reaches the kit with the next creation.
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);
    Rigidbody* GetConnectedBody() const;
    void SetConnectedBody(Rigidbody* body);

    NxJoint* GetNxJoint() const { return m_Joint; }
    void ReleaseNxJoint();
    // The kit broke the joint and releases it itself: only the handle is dropped.
    void ForgetBrokenNxJoint() { m_Joint = nullptr; }

    Vector3f GetConnectedAnchorWorld(bool autoConfigure);
    void SetupFrames(NxJointDesc& desc, int mask);
    void FillBaseDesc(NxJointDesc& desc, int ownSlot);

  protected:
    template <class TransferFunction>
    void TransferJointHead(TransferFunction& transfer, bool withFrame);
    template <class TransferFunction>
    void TransferJointTail(TransferFunction& transfer);
    // The slot of the joint's own body in its descriptions (a configurable joint may swap).
    virtual int OwnSlot() const { return 0; }
    // The creation steps every joint shares after writing its own fields: base fields, then the
    // existing kit joint updated or a new one made. False without a body of its own.
    bool FinishCreate(NxJointDesc& desc);
    // The common part of ApplyChanges and SetEnableCollision over a six-axis description.
    bool ReadBackD6(NxD6JointDesc& desc);
    void WriteBackD6(const NxD6JointDesc& desc);
    bool IsJointActive();
    Rigidbody* OwnBody();
    Transform* OwnTransform();

    NxJoint* m_Joint;
    bool m_AutoConfigureConnectedAnchor;
    Vector3f m_Anchor;
    Vector3f m_ConnectedAnchor;
    Vector3f m_Axis;
    bool m_FramesConfigured;
    float m_BreakForce;
    float m_BreakTorque;
    bool m_EnableCollision;
    PPtr<Rigidbody> m_ConnectedBody;
};

class HingeJoint : public Joint {
    MORVA_DECLARE_OBJECT_CLASS(HingeJoint, 59)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Joint Super;
    ~HingeJoint() override;
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyChanges(int mask) override;

    bool m_UseSpring;
    JointSpring m_Spring;
    bool m_UseMotor;
    JointMotor m_Motor;
    bool m_UseLimits;
    JointLimits m_Limits;
};

class FixedJoint : public Joint {
    MORVA_DECLARE_OBJECT_CLASS(FixedJoint, 138)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Joint Super;
    ~FixedJoint() override;
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyChanges(int mask) override;
};

class CharacterJoint : public Joint {
    MORVA_DECLARE_OBJECT_CLASS(CharacterJoint, 144)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Joint Super;
    ~CharacterJoint() override;
    void CheckConsistency() override;
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void ApplyChanges(int mask) override;
    virtual void SetSwingAxis(const Vector3f& axis);

    Vector3f m_SwingAxis;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    // Run-time drive (never set by this system beyond Reset): type, target angular velocity, spring,
    // damper and force limit; the creation rotation and the frame rotation G.
    uint8_t m_RotationDriveType;
    Vector3f m_TargetAngularVelocity;
    float m_DriveSpring;
    float m_DriveDamper;
    float m_DriveMaximumForce;
    Quaternionf m_CreationRotation;
    Quaternionf m_FrameRotation;
};

class ConfigurableJoint : public Joint {
    MORVA_DECLARE_OBJECT_CLASS(ConfigurableJoint, 153)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Joint Super;
    ~ConfigurableJoint() override;
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void CalculateGlobalFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void Create() override;
    void ApplyChanges(int mask) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);

    Vector3f m_SecondaryAxis;
    int32_t m_XMotion, m_YMotion, m_ZMotion;
    int32_t m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit, m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit, m_AngularZLimit;
    Vector3f m_TargetPosition;
    Vector3f m_TargetVelocity;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    int32_t m_RotationDriveMode;
    JointDrive m_AngularXDrive, m_AngularYZDrive, m_SlerpDrive;
    int32_t m_ProjectionMode;
    float m_ProjectionDistance;
    float m_ProjectionAngle;
    bool m_ConfiguredInWorldSpace;
    bool m_SwapBodies;

  protected:
    int OwnSlot() const override { return m_SwapBodies ? 1 : 0; }

  private:
    void SetDefaults();
};

// A spring that acts only outside the distance band [m_MinDistance, m_MaxDistance] between the anchors.
class SpringJoint : public Joint {
    MORVA_DECLARE_OBJECT_CLASS(SpringJoint, 145)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Joint Super;
    ~SpringJoint() override;
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyChanges(int mask) override;

    float m_Spring;
    float m_Damper;
    float m_MinDistance;
    float m_MaxDistance;
};

}  // namespace Morva
