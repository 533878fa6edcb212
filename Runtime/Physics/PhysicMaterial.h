#pragma once
// PhysicMaterial: friction and bounce for 3D colliders, owning one kit material in the physics scene.

#include <cstdint>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Math/Vector3f.h"

class NxMaterial;
struct NxMaterialDesc;

namespace Morva {
class PhysicMaterial : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(PhysicMaterial, 134)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~PhysicMaterial() override;
    bool ReleaseMainThreadResources() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    // -1 until the kit material exists.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    NxMaterial* GetKitMaterial() const { return m_Material; }
    // The level-unload reset keeps descriptions across a scene rebuild.
    void SetKitMaterial(NxMaterial* material, int index) {
        m_Material = material;
        m_MaterialIndex = index;
    }

    float dynamicFriction;
    float staticFriction;
    float bounciness;
    int32_t frictionCombine;
    int32_t bounceCombine;
    Vector3f frictionDirection2;
    float dynamicFriction2;
    float staticFriction2;

  private:
    void ReleaseKitMaterial();
    NxMaterial* m_Material;
    int m_MaterialIndex;
};
}  // namespace Morva

void RegisterPhysicMaterialRenames();
