#pragma once
// Collider: the base of the 3D colliders. A collider owns at most one kit shape, on the actor of the
// nearest active Rigidbody up its hierarchy or on a static actor of its own. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"

class NxShape;
class NxCCDSkeleton;
struct NxShapeDesc;
struct NxPose;
namespace Morva {
class PhysicMaterial;
}
namespace Morva {
class Rigidbody;
}
namespace Morva {
class Transform;
}

namespace Morva {
class Collider : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(Collider, 56)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~Collider() override;

    void AwakeAfterLoad(int awakeMode) override;
    uint32_t GetSupportedMessages() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int deactivateMode) override;

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual AABB GetBounds();
    virtual void Create(Rigidbody* ignore) { (void)ignore; }
    virtual void ScaleChanged() {}
    virtual void Cleanup();
    virtual void ReCreate();
    virtual bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& bodyTransform, NxPose& out);
    virtual void TransformChanged(uint32_t mask);
    virtual void FetchPoseFromTransform();
    virtual NxCCDSkeleton* CreateCCDSkeleton(float scale) {
        (void)scale;
        return nullptr;
    }

    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    NxShape* GetShape() const { return m_Shape; }
    Rigidbody* GetRigidbody() const;
    Vector3f ClosestPointOnBounds(const Vector3f& point, float& squaredDistance);
    int GetMaterial() const { return m_Material.GetInstanceID(); }
    void SetMaterial(PPtr<PhysicMaterial> material);
    int GetMaterialIndex() const;
    void RecreateIgnoringRigidbody(Rigidbody* ignore);
    Rigidbody* FindNewAttachedRigidbody(Rigidbody* ignore);
    void UpdateRigidbodyMass();
    void UpdateCCDSkeleton();
    Transform& GetComponentTransform() const;
    bool IsActiveAndEnabled() const;

    // Message handlers (registered for class 56 and inherited).
    static void InitializeClass();

  protected:
    // Hands a filled description to the kit (trigger flags, body or static actor, group, material).
    void FinalizeCreate(NxShapeDesc& desc, bool setMaterial, Rigidbody* ignore);
    // The shape's world pose: the transform's rotation at the world point of the collider's centre
    // (the transform position for the base). Shape classes with an axis rotation override it.
    virtual void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation);
    // The base step of every transform change: a parent change that changes the body re-creates.
    void TransformChangedBase(uint32_t mask);
    // The shared steps after it: local pose on a body (and mass), or static placement, then scale.
    void TransformChangedShapeSteps(uint32_t mask, bool updateMass);
    // The transfer of the Collider part (material only when supported).
    template <class TransferFunction>
    void TransferColliderPart(TransferFunction& transfer);

    NxShape* m_Shape;
    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger;
    bool m_Enabled;
};
}  // namespace Morva

// Quaternions handed to the kit as (x, y, z, w).
void ColliderPoseFromTransform(const Vector3f& position, const Quaternionf& rotation, NxPose& out);
