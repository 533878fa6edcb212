#include "Runtime/Meshes/MeshFilter.h"

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
void MeshFilterDidAddComponent(Morva::Object* receiver, int, MessageData&) {
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}

MeshRenderer* MeshFilterRendererOf(Morva::GameObject* gameObject) {
    if (gameObject == nullptr) return nullptr;
    return static_cast<MeshRenderer*>(
        static_cast<Renderer*>(static_cast<Morva::Component*>(gameObject->FindComponentOfExactClass(23))));
}

// The collector's fast paths: the game object, then the references the classes hold.
void MeshFilterUnusedAssetsPath(Morva::Object& object, UnusedAssetsMarker& marker) {
    MeshFilter& filter = static_cast<MeshFilter&>(object);
    marker.MarkObject(filter.GetGameObjectPtr());
    marker.MarkInstanceID(filter.GetSharedMeshReference().GetInstanceID());
}

void MeshRendererUnusedAssetsPath(Morva::Object& object, UnusedAssetsMarker& marker) {
    MeshRenderer& renderer = static_cast<MeshRenderer&>(object);
    marker.MarkObject(renderer.GetGameObjectPtr());
    for (const PPtr<Morva::Material>& material : renderer.GetMaterialArray())
        marker.MarkInstanceID(material.GetInstanceID());
    marker.MarkInstanceID(renderer.GetLightProbeAnchorReference());
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(MeshFilter)

MeshFilter::MeshFilter(MemoryLabel label, int creationMode) : Morva::Component(label, creationMode) {}

MeshFilter::~MeshFilter() = default;

template <class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(MeshFilter)

void MeshFilter::InitializeClass() {
    RegisterAllowNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &MeshFilterDidAddComponent,
                                              Morva::Component::kClassID);
    SetUnusedAssetsFastPath(kClassID, &MeshFilterUnusedAssetsPath);
    SetUnusedAssetsFastPath(MeshRenderer::kClassID, &MeshRendererUnusedAssetsPath);
}

void MeshFilter::CleanupClass() {
    SetUnusedAssetsFastPath(kClassID, nullptr);
    SetUnusedAssetsFastPath(MeshRenderer::kClassID, nullptr);
}

void MeshFilter::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    AssignMeshToRenderer();
}

Mesh* MeshFilter::GetSharedMesh() const { return m_Mesh.Get(); }

void MeshFilter::SetMeshReference(PPtr<Mesh> mesh) {
    m_Mesh = mesh;
    if (MeshRenderer* renderer = MeshFilterRendererOf(GetGameObjectPtr())) renderer->SetSharedMesh(mesh);
}

void MeshFilter::SetMesh(Mesh* mesh) { SetMeshReference(PPtr<Mesh>(mesh)); }

Mesh* MeshFilter::GetInstantiatedMesh() {
    Mesh* mesh = InstantiateMeshForOwner(m_Mesh.Get(), *this);
    if (mesh != nullptr && mesh->GetInstanceID() != m_Mesh.GetInstanceID()) SetMeshReference(PPtr<Mesh>(mesh));
    return mesh;
}

void MeshFilter::AssignMeshToRenderer() {
    MeshRenderer* renderer = MeshFilterRendererOf(GetGameObjectPtr());
    if (renderer != nullptr && renderer->GetSharedMeshReference() != m_Mesh) renderer->SetSharedMesh(m_Mesh);
}
