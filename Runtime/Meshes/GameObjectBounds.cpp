/*
 * Finds a box for a game object by trying its possible sources in a fixed order and converting the
 * result to the space asked for. A visible renderer comes first because it keeps its own boxes;
 * mesh and sprite boxes are local and must be transformed for a world answer. Each query writes
 * its output even on failure, so callers get a zero box rather than stale values.
 */
#include "Runtime/Meshes/GameObjectBounds.h"

#include "Runtime/Camera/Intersection.h"
#include "Runtime/Core/Objects/ModuleInterfaces.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"

namespace {

// An inactive object or a hidden renderer counts as having no renderer, which sends the callers on
// to their fallbacks.
Morva::Renderer* VisibleRendererOf(Morva::GameObject& gameObject) {
    Morva::Renderer* renderer =
        static_cast<Morva::Renderer*>(gameObject.FindComponentOfClass(Morva::Renderer::kClassID));
    if (renderer == nullptr || !gameObject.IsActiveInHierarchy() || !renderer->GetVisible()) return nullptr;
    return renderer;
}

Morva::Mesh* FilterMeshOf(Morva::GameObject& gameObject) {
    Morva::MeshFilter* filter =
        static_cast<Morva::MeshFilter*>(gameObject.FindComponentOfClass(Morva::MeshFilter::kClassID));
    return filter != nullptr ? filter->GetSharedMesh() : nullptr;
}

}  // namespace

// Succeeds for inactive or hidden objects too, as long as a mesh or sprite supplies a box.
bool GetGameObjectWorldBounds(Morva::GameObject& gameObject, AABB& out) {
    if (Morva::Renderer* renderer = VisibleRendererOf(gameObject)) {
        out = renderer->GetWorldAABB();
        return true;
    }
    AABB local;
    if (Morva::Mesh* mesh = FilterMeshOf(gameObject)) {
        local = mesh->GetBounds();
    } else {
        // A visible sprite renderer was already answered above, so this branch serves one that is
        // hidden or on an inactive object.
        Morva::SpriteRenderer* spriteRenderer =
            static_cast<Morva::SpriteRenderer*>(gameObject.FindComponentOfExactClass(Morva::SpriteRenderer::kClassID));
        Morva::Sprite* sprite =
            spriteRenderer != nullptr ? static_cast<Morva::Sprite*>(spriteRenderer->GetSprite()) : nullptr;
        if (sprite == nullptr) {
            out = AABB(Vector3f(), Vector3f());
            return false;
        }
        local = sprite->GetBounds(0, 0);
    }
    Morva::Transform* transform = gameObject.GetTransform();
    Matrix4x4f matrix;
    if (transform != nullptr) transform->GetLocalToWorldMatrixWithType(matrix);
    out = TransformAABB(local, matrix);
    return true;
}

AABB GetRendererGameObjectBounds(Morva::GameObject& gameObject) {
    AABB box;
    if (!GetGameObjectWorldBounds(gameObject, box)) return AABB(Vector3f(), Vector3f());
    return box;
}

// Unlike the world query, this one does not fall back to a sprite.
bool GetObjectLocalBounds(Morva::GameObject& gameObject, AABB& out) {
    if (Morva::Renderer* renderer = VisibleRendererOf(gameObject)) {
        // Refreshes the cached matrix and local box when either is dirty.
        const TransformInfo& info = renderer->GetTransformInfo();
        Morva::Transform* transform = gameObject.GetTransform();
        Matrix4x4f toLocal;
        if (transform != nullptr) toLocal = transform->GetWorldToLocalMatrix();
        // The renderer's box is relative to its own world matrix, which need not match the
        // transform's. The product applies that matrix first and then returns to the object's
        // space; when the two match, they cancel out.
        out = TransformAABB(info.localAABB, toLocal * info.worldMatrix);
        return true;
    }
    if (Morva::Mesh* mesh = FilterMeshOf(gameObject)) {
        out = mesh->GetBounds();
        return true;
    }
    out = AABB(Vector3f(), Vector3f());
    return false;
}

namespace {

// Passes the box as plain arrays. The box is filled on failure as well, so centre and extents are
// then zero.
bool AnswerObjectLocalBoundsQuery(Morva::GameObject& gameObject, float center[3], float extents[3]) {
    AABB box;
    const bool found = GetObjectLocalBounds(gameObject, box);
    for (int i = 0; i < 3; ++i) {
        center[i] = box.GetCenter()[i];
        extents[i] = box.GetExtent()[i];
    }
    return found;
}

}  // namespace

// Removing passes null, which withdraws the answer.
void InstallObjectLocalBoundsQuery(bool install) {
    SetObjectLocalBoundsQuery(install ? &AnswerObjectLocalBoundsQuery : nullptr);
}
