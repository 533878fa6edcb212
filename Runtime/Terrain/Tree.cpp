/*
 * Passes the wind at a tree's position to its shader just before the tree is drawn.
 * InitializeClass registers a handler for the will-render message, the handler forwards to
 * OnWillRenderObject, and that rewrites the mesh renderer's property block.
 */
#include "Runtime/Terrain/Tree.h"

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/MeshRenderer.h"
#include "Runtime/Particles/ParticleWind.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"

namespace {
// The cast relies on the handler being registered under Tree's own class ID.
void TreeWillRenderObjectHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<Morva::Tree*>(receiver)->OnWillRenderObject();
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::Tree)

Morva::Tree::Tree(MemoryLabel label, int creationMode) : Morva::Component(label, creationMode) {}

Morva::Tree::~Tree() = default;

template <class TransferFunction>
void Morva::Tree::Transfer(TransferFunction& transfer) {
    // Only the base class data is serialized; Tree adds no fields.
    Super::Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Tree)

void Morva::Tree::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kOnWillRenderObject, &TreeWillRenderObjectHandler,
                                              kMessageNoParameter);
}

uint32_t Morva::Tree::GetSupportedMessages() { return Morva::kSupportsWillRenderObject; }

void Morva::Tree::OnWillRenderObject() {
    Morva::GameObject* go = GetGameObjectPtr();
    if (go == nullptr) return;
    // The cast to MeshRenderer holds only while class 23 is that type; without such a component
    // there is nothing to set.
    auto* renderer = static_cast<Morva::MeshRenderer*>(
        static_cast<Morva::Renderer*>(static_cast<Morva::Component*>(go->FindComponentOfExactClass(23))));
    if (renderer == nullptr) return;
    const AABB bounds = renderer->GetWorldAABB();
    Vector4f wind = Morva::ComputeWindForceAt(Morva::GetWindSourceList(), bounds);
    if (Morva::Transform* transform = go->GetTransform()) {
        // Rotation only: the shader bends in the object's own axes, whatever its scale.
        const Vector3f local = RotateVectorByQuat(Inverse(transform->GetRotation()), Vector3f(wind.x, wind.y, wind.z));
        // For an object turned 180 degrees about y, world wind (1,0,0) becomes (-1,0,0); w is
        // passed on unchanged.
        wind = Vector4f(local.x, local.y, local.z, wind.w);
    }
    MaterialPropertyBlock& block = renderer->GetOrCreatePropertyBlock();
    // Drops everything in the block, so properties set there by other code do not last past this
    // call.
    block.Clear();
    block.AddPropertyVector(FastPropertyName("_Wind").index, &wind.x);
    // Comes last so that the hash covers the new wind value.
    renderer->ComputePropertyBlockHash();
}
