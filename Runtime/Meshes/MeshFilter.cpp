/*
 * Keeps a game object's mesh reference and pushes it to the MeshRenderer on the same object, since
 * the renderer draws from its own reference. The push happens on load, when a component is added
 * and when the mesh is set; setting it also updates a mesh particle emitter. InitializeClass
 * registers the add-component handler and the unused-asset marking paths of both classes, and
 * CleanupClass removes the marking paths.
 */
#include "Runtime/Meshes/MeshFilter.h"

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Player/UnloadUnusedAssets.h"
#include "Runtime/Serialization/AllowNameConversionTable.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
// Covers a renderer added after the filter: it has no mesh of its own yet, so the filter hands its
// mesh over again.
void MeshFilterDidAddComponent(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::MeshFilter*>(receiver)->AssignMeshToRenderer();
}

// Returns null for a null object. The casts are unchecked and rest on the exact class number, so
// the number and the target type must change together.
Morva::MeshRenderer* MeshFilterRendererOf(Morva::GameObject* gameObject) {
    if (gameObject == nullptr) return nullptr;
    return static_cast<Morva::MeshRenderer*>(
        static_cast<Morva::Renderer*>(static_cast<Morva::Component*>(gameObject->FindComponentOfExactClass(23))));
}

// The collector's fast paths: the game object, then the references the classes hold.
void MeshFilterUnusedAssetsPath(Morva::Object& object, UnusedAssetsMarker& marker) {
    Morva::MeshFilter& filter = static_cast<Morva::MeshFilter&>(object);
    marker.MarkObject(filter.GetGameObjectPtr());
    marker.MarkInstanceID(filter.GetSharedMeshReference().GetInstanceID());
}

void MeshRendererUnusedAssetsPath(Morva::Object& object, UnusedAssetsMarker& marker) {
    Morva::MeshRenderer& renderer = static_cast<Morva::MeshRenderer&>(object);
    marker.MarkObject(renderer.GetGameObjectPtr());
    for (const PPtr<Morva::Material>& material : renderer.GetMaterialArray())
        marker.MarkInstanceID(material.GetInstanceID());
    marker.MarkInstanceID(renderer.GetLightProbeAnchorReference());
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::MeshFilter)

Morva::MeshFilter::MeshFilter(MemoryLabel label, int creationMode) : Morva::Component(label, creationMode) {}

Morva::MeshFilter::~MeshFilter() = default;

template <class TransferFunction>
void Morva::MeshFilter::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 0x800);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::MeshFilter)

void Morva::MeshFilter::InitializeClass() {
    // Lets data that stored the reference as m_LodMesh load into m_Mesh.
    RegisterAllowNameConversion("MeshFilter", "m_LodMesh", "m_Mesh");
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidAddComponent, &MeshFilterDidAddComponent,
                                              Morva::Component::kClassID);
    SetUnusedAssetsFastPath(kClassID, &MeshFilterUnusedAssetsPath);
    SetUnusedAssetsFastPath(Morva::MeshRenderer::kClassID, &MeshRendererUnusedAssetsPath);
}

void Morva::MeshFilter::CleanupClass() {
    SetUnusedAssetsFastPath(kClassID, nullptr);
    SetUnusedAssetsFastPath(Morva::MeshRenderer::kClassID, nullptr);
}

void Morva::MeshFilter::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    AssignMeshToRenderer();
}

Morva::Mesh* Morva::MeshFilter::GetSharedMesh() const { return m_Mesh.Get(); }

// Sets the renderer's mesh without comparing first, unlike AssignMeshToRenderer. A filter with no
// game object just stores the reference.
void Morva::MeshFilter::SetMeshReference(PPtr<Morva::Mesh> mesh) {
    m_Mesh = mesh;
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (Morva::MeshRenderer* renderer = MeshFilterRendererOf(gameObject)) renderer->SetSharedMesh(mesh);
    // A mesh particle emitter beside the filter emits from the filter's mesh.
    if (gameObject != nullptr)
        if (auto* emitter = dynamic_object_cast<Morva::ParticleEmitter>(
                gameObject->FindComponentOfClass(Morva::ParticleEmitter::kMeshParticleEmitterClassID)))
            emitter->SetEmitterMesh(mesh);
}

void Morva::MeshFilter::SetMesh(Morva::Mesh* mesh) { SetMeshReference(PPtr<Morva::Mesh>(mesh)); }

Morva::Mesh* Morva::MeshFilter::GetInstantiatedMesh() {
    Morva::Mesh* mesh = InstantiateMeshForOwner(m_Mesh.Get(), *this);
    // The IDs differ only when a copy has just been made. On later calls the reference already
    // names the copy, so nothing is pushed again.
    if (mesh != nullptr && mesh->GetInstanceID() != m_Mesh.GetInstanceID()) SetMeshReference(PPtr<Morva::Mesh>(mesh));
    return mesh;
}

void Morva::MeshFilter::AssignMeshToRenderer() {
    Morva::MeshRenderer* renderer = MeshFilterRendererOf(GetGameObjectPtr());
    // The comparison matters because this runs for each added component, related or not; an equal
    // reference leaves the renderer untouched.
    if (renderer != nullptr && renderer->GetSharedMeshReference() != m_Mesh) renderer->SetSharedMesh(m_Mesh);
}
