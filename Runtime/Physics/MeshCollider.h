#pragma once
// MeshCollider: a collider shaped like a Mesh asset, as its triangles or as their convex hull. An
// unscaled collider shares the mesh's kit mesh; a scaled one (or one on a mesh whose shared kit mesh
// went stale) cooks its own scaled copy and releases it with its shape.

#include "Runtime/Meshes/MeshUsers.h"
#include "Runtime/Physics/Collider.h"

namespace Morva {
class Mesh;
}
namespace Morva {
class Component;
}

// The mesh reference of a MeshFilter (class 33), which a new MeshCollider takes in Reset; installed by
// the mesh filter's module (its instance ID, 0 for none).
typedef int (*MeshFilterMeshQuery)(Morva::Component& filter);
void SetMeshFilterMeshQuery(MeshFilterMeshQuery query);

namespace Morva {
class MeshCollider : public Collider {
    MORVA_DECLARE_OBJECT_CLASS(MeshCollider, 64)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Collider Super;
    ~MeshCollider() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Create(Rigidbody* ignore) override;
    void ScaleChanged() override { Create(nullptr); }
    void Cleanup() override;
    void ReCreate() override;
    void TransformChanged(uint32_t mask) override;

    int GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the current shape uses the mesh's shared kit mesh (false: a privately cooked one).
    bool UsesSharedMesh() const { return m_UsesSharedMesh; }
    int GetMeshInUse() const { return m_MeshInUse; }

    // Class lifetime: the "OnDidModifyMeshDelete" handler and the unused-asset collector's fast path.
    static void InitializeClass();
    static void CleanupClass();

  private:
    void BuildMeshShape(void* kitMesh, Rigidbody* ignore);

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_UsesSharedMesh;
    PPtr<Mesh> m_Mesh;
    int32_t m_MeshInUse;
    ObjectListNode m_MeshNode;
};
}  // namespace Morva
