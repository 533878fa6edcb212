#pragma once
// 2D joints: each connects the body of the Rigidbody2D on its own game object to a connected
// Rigidbody2D's body or, naming none, to the world's static ground body. A joint is never edited in
// place: every change that matters destroys the Box2D joint and creates a new one. 2D joints do not
// break. A joint whose own game object has no Rigidbody2D creates nothing.

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Objects/PPtr.h"

class b2Body;
class b2Joint;
struct b2JointDef;
namespace Morva {
class Rigidbody2D;
}

struct JointMotor2D {
    float m_MotorSpeed = 0;  // degrees per second
    float m_MaximumMotorForce = 10000;
};
struct JointAngleLimit2D {
    float m_LowerAngle = 0;  // degrees
    float m_UpperAngle = 359;
};
struct JointTranslationLimits2D {
    float m_LowerTranslation = 0;
    float m_UpperTranslation = 0;
};
struct JointSuspension2D {
    float m_DampingRatio = 0.7f;
    float m_Frequency = 2;
    float m_Angle = 90;  // degrees
};

class Joint2D : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Joint2D, 230)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~Joint2D() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(int deactivateMode) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    virtual void CreateJoint() {}
    virtual void DestroyJoint(bool forget);
    void Recreate(bool forget);
    b2Joint* GetJoint() const { return m_Joint; }

    void SetCollideConnected(bool collide);
    bool GetCollideConnected() const { return m_CollideConnected; }
    void SetConnectedBody(Morva::Rigidbody2D* body);
    Morva::Rigidbody2D* GetConnectedBody() const;

  protected:
    // The two bodies a new joint would connect; false (and a logged message for a joint connected to
    // its own body) when none may be made now. requireConnected: the wheel needs a connected body.
    bool ResolveBodies(bool requireConnected, b2Body*& bodyA, b2Body*& bodyB);
    void AddJoint(b2JointDef& def, b2Body* bodyA, b2Body* bodyB);
    bool IsActiveInHierarchy();

    bool m_CollideConnected;
    PPtr<Morva::Rigidbody2D> m_ConnectedRigidBody;
    b2Joint* m_Joint = nullptr;
};

class AnchoredJoint2D : public Joint2D {
    MORVA_DECLARE_OBJECT_CLASS(AnchoredJoint2D, 229)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Joint2D Super;
    ~AnchoredJoint2D() override;
    void Reset() override;
    void CheckConsistency() override;
    // Non-finite anchors are refused.
    void SetAnchor(const Vector2f& anchor);
    const Vector2f& GetAnchor() const { return m_Anchor; }
    void SetConnectedAnchor(const Vector2f& anchor);
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }

  protected:
    // The anchors in each body's frame: scaled by each game object's lossy scale (the connected
    // anchor is a world point on the ground body).
    void LocalAnchors(float& ax, float& ay, float& bx, float& by);

    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};

class DistanceJoint2D : public AnchoredJoint2D {
    MORVA_DECLARE_OBJECT_CLASS(DistanceJoint2D, 232)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AnchoredJoint2D Super;
    ~DistanceJoint2D() override;
    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;

    float m_Distance;
    bool m_MaxDistanceOnly;
};

class SpringJoint2D : public AnchoredJoint2D {
    MORVA_DECLARE_OBJECT_CLASS(SpringJoint2D, 231)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AnchoredJoint2D Super;
    ~SpringJoint2D() override;
    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;

    float m_Distance;
    float m_DampingRatio;
    float m_Frequency;
};

class HingeJoint2D : public AnchoredJoint2D {
    MORVA_DECLARE_OBJECT_CLASS(HingeJoint2D, 233)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AnchoredJoint2D Super;
    ~HingeJoint2D() override;
    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;
    void DestroyJoint(bool forget) override;

    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointAngleLimit2D m_AngleLimits;

  private:
    float m_StoredReferenceAngle = 0;
    bool m_HasStoredAngle = false;
};

class SliderJoint2D : public AnchoredJoint2D {
    MORVA_DECLARE_OBJECT_CLASS(SliderJoint2D, 234)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AnchoredJoint2D Super;
    ~SliderJoint2D() override;
    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;
    void DestroyJoint(bool forget) override;

    float m_Angle;
    bool m_UseMotor;
    JointMotor2D m_Motor;
    bool m_UseLimits;
    JointTranslationLimits2D m_TranslationLimits;

  private:
    float m_StoredReferenceAngle = 0;
    bool m_HasStoredAngle = false;
};

class WheelJoint2D : public AnchoredJoint2D {
    MORVA_DECLARE_OBJECT_CLASS(WheelJoint2D, 235)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef AnchoredJoint2D Super;
    ~WheelJoint2D() override;
    void Reset() override;
    void CheckConsistency() override;
    void CreateJoint() override;

    JointSuspension2D m_Suspension;
    bool m_UseMotor;
    JointMotor2D m_Motor;
};

void RegisterJoint2DClasses();
