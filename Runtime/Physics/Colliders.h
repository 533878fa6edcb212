/*
 * Declares five shape colliders on top of the Collider base. Each class holds its shape in plain
 * local values, and the GetScaled methods turn those into the sizes that apply once the
 * transform's scale is taken in. The overrides plug a shape into the base's life cycle: loading,
 * reset, creation, scale and transform changes, and the world pose handed back through
 * GetShapeWorldPose. Getters are inline reads of the stored values, while setters are defined out
 * of line. The box, capsule and sphere also supply a CCD skeleton; the ray and the wheel do not
 * declare one.
 */
#pragma once
// The primitive colliders: box, capsule, sphere, ray and wheel.

#include "Runtime/Physics/Collider.h"

namespace Morva {
// Unlike the capsule and the sphere, the box does not override GetBounds, so the base's answer
// applies to it.
class BoxCollider : public Collider {
    MORVA_DECLARE_OBJECT_CLASS(BoxCollider, 65)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider Super;
    ~BoxCollider() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void TransformChanged(uint32_t mask) override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    // Returns a reference into the collider: it shows later changes and ends with the object. Copy
    // the vector to keep an old centre across SetCenter.
    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    void SetSize(const Vector3f& size);
    // |size × lossy scale × 0.5| per axis.
    Vector3f GetScaledHalfExtents() const;
    // Class lifetime: the unused-asset collector's fast path (its game object and its material).
    static void InitializeClass();
    static void CleanupClass();

  protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) override;

  private:
    // Full edge lengths before scaling; GetScaledHalfExtents halves them. An edge of 2 under a
    // scale of -3 gives |2 × -3 × 0.5| = 3, so a mirrored transform still yields a positive
    // extent.
    Vector3f m_Size;
    Vector3f m_Center;
};
}  // namespace Morva

namespace Morva {
// The one shape here that overrides FetchPoseFromTransform as well as GetShapeWorldPose. A change
// to how the capsule is posed has to keep the two in agreement.
class CapsuleCollider : public Collider {
    MORVA_DECLARE_OBJECT_CLASS(CapsuleCollider, 136)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider Super;
    ~CapsuleCollider() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void TransformChanged(uint32_t mask) override;
    void FetchPoseFromTransform() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    const Vector3f& GetCenter() const { return m_Center; }
    float GetRadius() const { return m_Radius; }
    float GetHeight() const { return m_Height; }
    int GetDirection() const { return m_Direction; }
    void SetCenter(const Vector3f& center);
    void SetRadius(float radius);
    void SetHeight(float height);
    void SetDirection(int direction);
    // The kit's radius and cylinder height (scaled, clamped to 0.00001).
    void GetScaledSizes(float& radius, float& height) const;

  protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) override;

  private:
    // Radius and height are kept unscaled. The kit works with the height of the cylinder part, so
    // pass it the results of GetScaledSizes and not these two members.
    float m_Radius;
    float m_Height;
    int32_t m_Direction;
    Vector3f m_Center;
};
}  // namespace Morva

namespace Morva {
// A sphere has a single radius, so GetScaledRadius has to reduce a transform scale with three
// components to one number; a non-uniform scale cannot turn the shape into an ellipsoid.
class SphereCollider : public Collider {
    MORVA_DECLARE_OBJECT_CLASS(SphereCollider, 135)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider Super;
    ~SphereCollider() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    AABB GetBounds() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override;
    void TransformChanged(uint32_t mask) override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetRadius(float radius);
    void SetCenter(const Vector3f& center);
    float GetScaledRadius() const;

  protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) override;

  private:
    float m_Radius;
    Vector3f m_Center;
};
}  // namespace Morva

// Declared outside the Morva namespace, which is why the base and Rigidbody are written with their
// full names here.
class RaycastCollider : public Morva::Collider {
    MORVA_DECLARE_OBJECT_CLASS(RaycastCollider, 140)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Collider Super;
    ~RaycastCollider() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    void Create(Morva::Rigidbody* ignore) override;
    void ScaleChanged() override;
    void TransformChanged(uint32_t mask) override;

    float GetLength() const { return m_Length; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetLength(float length);
    void SetCenter(const Vector3f& center);
    float GetScaledLength() const;

  protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) override;

  private:
    Vector3f m_Center;
    float m_Length;
};

// A plain record shared by the wheel's suspension and the hinge joint. The hinge treats
// targetPosition as degrees and converts it when it builds its kit joint, so the unit belongs to
// the user of the record.
struct JointSpring {
    float spring = 0, damper = 0, targetPosition = 0;
    // Compares the floats exactly, without a tolerance; a record containing NaN is unequal even to
    // itself.
    bool operator==(const JointSpring& o) const {
        return spring == o.spring && damper == o.damper && targetPosition == o.targetPosition;
    }
};
// The curve is given by two points and a factor. By default the value is 20000 at slip 1 and 10000
// at slip 2, with a stiffness factor of 1.
struct WheelFrictionCurve {
    float extremumSlip = 1, extremumValue = 20000, asymptoteSlip = 2, asymptoteValue = 10000, stiffnessFactor = 1;
    // Lists the five fields by hand, so a field added to the struct has to be added here too, or
    // two differing curves would compare equal.
    bool operator==(const WheelFrictionCurve& o) const {
        return extremumSlip == o.extremumSlip && extremumValue == o.extremumValue && asymptoteSlip == o.asymptoteSlip &&
               asymptoteValue == o.asymptoteValue && stiffnessFactor == o.stiffnessFactor;
    }
};

class WheelCollider : public Morva::Collider {
    MORVA_DECLARE_OBJECT_CLASS(WheelCollider, 146)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Collider Super;
    ~WheelCollider() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    // A wheel takes no physics material; its friction is described by its own forward and sideways
    // curves.
    bool SupportsMaterial() const override { return false; }
    void Create(Morva::Rigidbody* ignore) override;
    void ScaleChanged() override;
    void TransformChanged(uint32_t mask) override;

    void SetCenter(const Vector3f& center);
    void SetRadius(float radius);
    void SetSuspensionDistance(float distance);
    void SetSuspensionSpring(const JointSpring& spring);
    void SetForwardFriction(const WheelFrictionCurve& curve);
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    void SetMass(float mass);
    float GetRadius() const { return m_Radius; }
    float GetMass() const { return m_Mass; }
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    float GetScaledRadius() const;
    float GetScaledSuspensionDistance() const;

  protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) override;

  private:
    void WakeActor();
    Vector3f m_Center;
    float m_Radius;
    float m_SuspensionDistance;
    JointSpring m_SuspensionSpring;
    float m_Mass;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
};
