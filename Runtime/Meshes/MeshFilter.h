#pragma once

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

namespace Morva {
class Mesh;
}

namespace Morva {
// MeshFilter (class 33): names the game object's mesh and keeps its MeshRenderer supplied with it.
class MeshFilter : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(MeshFilter, 33)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~MeshFilter() override;

    void AwakeAfterLoad(int awakeMode) override;

    PPtr<Mesh> GetSharedMeshReference() const { return m_Mesh; }
    Mesh* GetSharedMesh() const;
    void SetMeshReference(PPtr<Mesh> mesh);
    void SetMesh(Mesh* mesh);
    // The filter's own copy of its mesh (made once; the reference then names the copy).
    Mesh* GetInstantiatedMesh();
    void AssignMeshToRenderer();

    static void InitializeClass();
    static void CleanupClass();

  private:
    PPtr<Mesh> m_Mesh;
};
}  // namespace Morva
