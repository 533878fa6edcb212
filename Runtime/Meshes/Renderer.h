#pragma once
// Renderer (class 25): the abstract component every renderer derives from. As a Component it is
// serialized, attached, enabled and disabled; through its second base, BaseRenderer, it is what
// culling, batching and the render loop see. It decides when the renderer enters and leaves the
// renderer scene, keeps its cached matrix and bounds, its materials and subset indices, and its
// sorting data.
//
// Subclasses construct it with their renderer type, override UpdateLocalAABB / Render and call
// SetDirty / SetTransformInfoDirty / SetNeedsPerFrameUpdate when their drawable data change.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Meshes/MeshUsers.h"

namespace Morva {
class Transform;
}
class LODGroup;
namespace Morva {
class Material;
}

namespace Morva {
class Renderer : public Morva::Component, public BaseRenderer {
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    static constexpr int kClassID = 25;
    static constexpr const char* kClassName = "Renderer";
    static void RegisterClass();
    int GetClassID() const override { return kClassID; }
    typedef Morva::Component Super;

    Renderer(RendererType type, MemoryLabel label, int creationMode);
    ~Renderer() override;

    // --- Component slots ---
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetInContext() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int deactivateMode) override;

    // --- BaseRenderer slots (forwarded to the whole object) ---
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int GetLayer() const override;
    void UpdateTransformInfo() override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Morva::Material> GetMaterial(int index) const override { return m_Materials[size_t(index)]; }
    int GetSubsetIndex(int index) const override;
    Morva::GameObject* GetRendererGameObject() const override;
    void SetSceneHandle(int handle) override { m_SceneHandle = handle; }

    // --- Renderer's own virtual operations ---
    // Computes the local bounds into the transform information (subclasses; nothing here).
    virtual void UpdateLocalAABB() {}
    virtual void SetSubsetIndex(int index, int value);
    // The per-frame update run by the drain of the update list: scene membership and the node.
    virtual void UpdateRenderer();

    // --- Enable, visibility, scene ---
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool GetVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != -1; }
    int GetSceneHandle() const { return m_SceneHandle; }
    void RemoveFromScene();
    void UpdateSceneNode();
    void UpdateSceneLODInfo();
    void SetNeedsPerFrameUpdate(bool needs);
    bool IsInUpdateList() const { return m_UpdateNode.IsInList(); }
    // Marks the bounds dirty and queues the scene node for a bounds update.
    void SetDirty();
    void SetTransformInfoDirty();
    void OnTransformChanged(int mask);
    void OnLayersChanged();

    // --- Materials and subsets ---
    void SetMaterialCount(int count);
    void SetMaterialRaw(int index, PPtr<Morva::Material> material) { m_Materials[size_t(index)] = material; }
    // The renderer's own copy of the material in the slot (made once per renderer).
    Morva::Material* GetInstantiatedMaterial(int index);
    const std::vector<PPtr<Morva::Material>>& GetMaterialArray() const { return m_Materials; }
    const std::vector<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    void ClearSubsetIndices();
    void FixSubsetIndices();
    bool IsPartOfStaticBatch() const { return !m_SubsetIndices.empty(); }
    void SetStaticBatchRoot(Transform* root);

    // --- Properties ---
    MaterialPropertyBlock& GetOrCreatePropertyBlock();
    // Replaces the owned block with a copy of the given one (null removes it) and rehashes.
    void SetPropertyBlock(const MaterialPropertyBlock* block);
    // The static batch root (or the hidden identity transform) inside a static batch, else the own transform.
    Transform* GetTransformForRendering() const;
    Matrix4x4f GetLocalToWorldMatrix() const;
    Vector3f GetLightProbeSamplePosition(const Vector3f& point) const;
    int32_t GetLightProbeAnchorReference() const { return m_LightProbeAnchor.GetInstanceID(); }
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    int& GetLightProbeCellCache() { return m_LightProbeCellCache; }
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }

    // --- Sorting ---
    uint32_t GetSortingLayerID() const;
    int GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int GetSortingLayerValue() const { return m_SortingLayer; }

    // Drains the global update list (the player loop calls it once per frame before the cameras).
    static void UpdateRenderersOnList();
    // Message handlers and the hidden identity transform.
    static void InitializeClass();
    static void CleanupClass();
    // The identity placement of statically batched renderers without a root.
    static Transform* GetIdentityTransform();

  protected:
    void UpdateSortKey();

    int m_SceneHandle = -1;
    ObjectListNode m_UpdateNode{this};
    std::vector<PPtr<Morva::Material>> m_Materials;
    std::vector<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup = nullptr;
    MaterialPropertyBlock* m_PropertyBlock = nullptr;
    bool m_Enabled = true;
    bool m_Visible = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LightProbeCellCache = -1;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayer = 0;
};
}  // namespace Morva

// Renderer's class callbacks, the update-list drain and the renderer scene's player-loop steps.
void RegisterRendererBaseClass();
// Every renderer class of the graphics library (the base first).
void RegisterRendererClasses();
