/*
 * Builds the kit shape for a mesh asset and keeps it in step with the mesh, the flags and the
 * transform. Setters, loading and transform changes lead to Create, which drops the old shape,
 * picks a shared or privately cooked kit mesh and hands it to BuildMeshShape. m_UsesSharedMesh
 * records which kind the shape holds, and Cleanup and ReCreate rely on it to decide whether the
 * kit mesh is theirs to release. While a shape is in use, m_MeshNode links the collider into the
 * mesh's user list.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "platform/physics/PhysicsKit.h"

namespace {
// A new collider takes the mesh the filter beside it names.
int MeshColliderFilterMesh(Morva::Component& filter) {
    // The cast is unchecked; Reset meets its condition by looking the component up by the mesh
    // filter's class ID.
    return static_cast<Morva::MeshFilter&>(filter).GetSharedMeshReference().GetInstanceID();
}

constexpr int kMeshFilterClassIDForMeshCollider = 33;
MeshFilterMeshQuery s_MeshFilterMeshQuery = nullptr;

void MeshColliderMeshDeleted(Morva::Object* receiver, int, MessageData&) {
    // Cleanup keeps m_Mesh and m_MeshInUse. The null shape is what lets SetSharedMesh build again
    // later, even for the same instance ID.
    static_cast<Morva::MeshCollider*>(receiver)->Cleanup();
}

// The collector marks the collider's game object, then its material and its mesh, unresolved.
void MeshColliderUnusedAssetsPath(Morva::Object& object, UnusedAssetsMarker& marker) {
    Morva::MeshCollider& collider = static_cast<Morva::MeshCollider&>(object);
    marker.MarkObject(collider.GetGameObjectPtr());
    marker.MarkInstanceID(collider.GetMaterial());
    marker.MarkInstanceID(collider.GetSharedMesh());
}

// The type must match what kitMesh really points to, since it alone picks the cast and the release
// call. Without an SDK or a mesh nothing happens.
void ReleaseKitMesh(NxShapeType type, void* kitMesh) {
    NxPhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || kitMesh == nullptr) return;
    if (type == NX_SHAPE_CONVEX)
        sdk->releaseConvexMesh(*static_cast<NxConvexMesh*>(kitMesh));
    else
        sdk->releaseTriangleMesh(*static_cast<NxTriangleMesh*>(kitMesh));
}

// The result is untyped, so a caller that will release it after the shape is gone must save the
// shape's type as well.
void* KitMeshOfShape(NxShape* shape) {
    if (shape == nullptr) return nullptr;
    if (shape->getType() == NX_SHAPE_CONVEX) return &static_cast<NxConvexShape*>(shape)->getConvexMesh();
    if (shape->getType() == NX_SHAPE_MESH) return &static_cast<NxTriangleMeshShape*>(shape)->getTriangleMesh();
    return nullptr;
}

uint32_t MeshFlagsOfShape(NxShape* shape) {
    if (shape == nullptr) return 0;
    if (shape->getType() == NX_SHAPE_CONVEX) return static_cast<NxConvexShape*>(shape)->getMeshFlags();
    if (shape->getType() == NX_SHAPE_MESH) return static_cast<NxTriangleMeshShape*>(shape)->getMeshFlags();
    return 0;
}

}  // namespace

void SetMeshFilterMeshQuery(MeshFilterMeshQuery query) { s_MeshFilterMeshQuery = query; }

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::MeshCollider)

Morva::MeshCollider::MeshCollider(MemoryLabel label, int creationMode)
    : Morva::Collider(label, creationMode),
      m_SmoothSphereCollisions(false),
      m_Convex(false),
      m_UsesSharedMesh(false),
      m_MeshInUse(0),
      m_MeshNode(this) {}

// The shape goes first (a private kit mesh with it), then the mesh's list forgets this collider.
Morva::MeshCollider::~MeshCollider() {
    // Named with its class, so the call doesn't go through virtual dispatch during destruction.
    Morva::MeshCollider::Cleanup();
    m_MeshNode.Unlink();
}

template <class TransferFunction>
void Morva::MeshCollider::Transfer(TransferFunction& transfer) {
    // The order of the fields and the Align after the two bools form the stored layout.
    // m_UsesSharedMesh and m_MeshInUse are not stored, because Create works them out again.
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::MeshCollider)

void Morva::MeshCollider::InitializeClass() {
    SetMeshFilterMeshQuery(&MeshColliderFilterMesh);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidDeleteMesh, &MeshColliderMeshDeleted, kMessageNoParameter);
    SetUnusedAssetsFastPath(kClassID, &MeshColliderUnusedAssetsPath);
}
void Morva::MeshCollider::CleanupClass() { SetUnusedAssetsFastPath(kClassID, nullptr); }

void Morva::MeshCollider::Reset() {
    Super::Reset();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    // Only a collider with no mesh reference asks the filter, so a mesh that was already chosen
    // survives a Reset.
    if (gameObject != nullptr && m_Mesh.GetInstanceID() == 0) {
        // A mesh filter beside the collider gives it its mesh.
        Morva::Component* filter = gameObject->FindComponentOfClass(kMeshFilterClassIDForMeshCollider);
        if (filter != nullptr && s_MeshFilterMeshQuery != nullptr) {
            PPtr<Morva::Mesh> filterMesh(s_MeshFilterMeshQuery(*filter));
            if (filterMesh != m_Mesh) {
                m_Mesh = filterMesh;
                if (gameObject->IsActiveInHierarchy()) Create(nullptr);
            }
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

void Morva::MeshCollider::AwakeAfterLoad(int awakeMode) {
    // Loading may have changed the fields under a live shape, so each is compared with what the
    // shape was built from, and a difference rebuilds it.
    if (m_Shape != nullptr) {
        if (m_Convex != (m_Shape->getType() == NX_SHAPE_CONVEX)) Create(nullptr);
        // The shape is tested again because the Create above may have ended without one.
        if (m_Shape != nullptr &&
            ((MeshFlagsOfShape(m_Shape) & NX_MESH_SMOOTH_SPHERE_COLLISIONS) != 0) != m_SmoothSphereCollisions)
            Create(nullptr);
        // Passing m_Mesh to its own setter is not a no-op: the setter compares with m_MeshInUse,
        // the mesh of the last Create, and so notices a reference changed by loading.
        SetSharedMesh(m_Mesh);
    }
    Super::AwakeAfterLoad(awakeMode);
}

void Morva::MeshCollider::SetSharedMesh(PPtr<Morva::Mesh> mesh) {
    // The same mesh is skipped only while a shape exists; without one the call tries to build
    // again.
    if (mesh.GetInstanceID() == m_MeshInUse && m_Shape != nullptr) return;
    m_Mesh = mesh;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActiveInHierarchy()) Create(nullptr);
}

void Morva::MeshCollider::SetConvex(bool convex) {
    if (m_Convex == convex) return;
    m_Convex = convex;
    if (IsActiveAndEnabled()) Create(nullptr);
}

void Morva::MeshCollider::SetSmoothSphereCollisions(bool smooth) {
    if (m_SmoothSphereCollisions == smooth) return;
    m_SmoothSphereCollisions = smooth;
    if (IsActiveAndEnabled()) Create(nullptr);
}

// Leaves m_Shape null when there is no mesh, no vertices or primitives, no game object or no kit
// mesh. The rigidbody to ignore is only passed on to FinalizeCreate.
void Morva::MeshCollider::Create(Morva::Rigidbody* ignore) {
    if (m_Shape != nullptr) Cleanup();
    Morva::Mesh* mesh = m_Mesh.Get();
    if (mesh == nullptr) {
        m_MeshInUse = 0;
        return;
    }
    // Recorded before the early returns below, so an empty mesh still counts as the mesh in use
    // although it gets no shape.
    m_MeshInUse = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() == 0) return;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr) return;
    Matrix4x4f scale;
    const int transformType = gameObject->GetTransform()->GetWorldScaleMatrix(scale);
    const bool scaled = (transformType & (kUniformScaleTransformType | kNonUniformScaleTransformType)) != 0;
    void* kitMesh = nullptr;
    // The shared kit mesh is unscaled, so any scale needs a private copy. A stale cache also
    // forces one, cooked with flags 0 when the transform has no scale.
    if (scaled || mesh->GetPhysicsMeshCache().IsStale()) {
        m_UsesSharedMesh = false;
        const int flags =
            scaled ? (1 | ((transformType & kOddNegativeScaleTransformType) != 0 ? kCookTransformMirrored : 0)) : 0;
        kitMesh = CreateNxMeshFromMesh(*mesh, m_Convex, scale, flags);
    } else {
        m_UsesSharedMesh = true;
        kitMesh = m_Convex ? mesh->GetSharedPhysicsConvexMesh() : mesh->GetSharedPhysicsTriangleMesh();
    }
    if (kitMesh == nullptr) return;
    mesh->AddUser(m_MeshNode);
    BuildMeshShape(kitMesh, ignore);
    // Cleanup finds the kit mesh through the shape. If no shape was made, a private mesh must be
    // released here or it would leak; a shared one is left alone.
    if (m_Shape == nullptr && !m_UsesSharedMesh) ReleaseKitMesh(m_Convex ? NX_SHAPE_CONVEX : NX_SHAPE_MESH, kitMesh);
}

// m_Convex chooses the shape type, so kitMesh must be of the matching kind, convex or triangle.
void Morva::MeshCollider::BuildMeshShape(void* kitMesh, Morva::Rigidbody* ignore) {
    NxShapeDesc desc(m_Convex ? NX_SHAPE_CONVEX : NX_SHAPE_MESH);
    desc.meshData = kitMesh;
    desc.meshFlags = m_SmoothSphereCollisions ? uint32_t(NX_MESH_SMOOTH_SPHERE_COLLISIONS) : 0u;
    FinalizeCreate(desc, true, ignore);
}

void Morva::MeshCollider::Cleanup() {
    m_MeshNode.Unlink();
    if (m_Shape == nullptr) return;
    // Type and kit mesh are read first because the base Cleanup takes the shape away. The private
    // mesh is released last, when no shape uses it any more.
    const NxShapeType type = m_Shape->getType();
    void* kitMesh = KitMeshOfShape(m_Shape);
    Morva::Collider::Cleanup();
    if (!m_UsesSharedMesh) ReleaseKitMesh(type, kitMesh);
}

// A move to another body keeps the kit mesh: no cooking again.
void Morva::MeshCollider::ReCreate() {
    if (m_Shape == nullptr) return;
    void* kitMesh = KitMeshOfShape(m_Shape);
    // The base Cleanup is called on purpose: this class's own would release a private kit mesh and
    // unlink the collider from the mesh's users. m_UsesSharedMesh stays valid because the kit mesh
    // is the same.
    Morva::Collider::Cleanup();
    BuildMeshShape(kitMesh, nullptr);
    if (m_Shape == nullptr && !m_UsesSharedMesh) ReleaseKitMesh(m_Convex ? NX_SHAPE_CONVEX : NX_SHAPE_MESH, kitMesh);
}

void Morva::MeshCollider::TransformChanged(uint32_t mask) {
    TransformChangedBase(mask);
    // With no shape to adjust, a transform change is a new chance to create one, for an active and
    // enabled collider.
    if (m_Shape == nullptr) {
        if (IsActiveAndEnabled()) Create(nullptr);
        return;
    }
    TransformChangedShapeSteps(mask, true);
}
