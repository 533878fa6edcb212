#pragma once
// BaseRenderer: the part of every renderer that culling, lighting and the render loop see. Renderer
// components carry it as their second base; intermediate renderers consist of nothing else. It keeps
// the lightmap assignment, the shadow switches, the cached world transform and bounds that culling
// copies into its render nodes, the optional per-renderer property block and the sort key.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Objects/PPtr.h"

class ChannelAssigns;
class MaterialPropertyBlock;
namespace Morva {
class Shader;
}
namespace Morva {
class Material;
class GameObject;
}  // namespace Morva

// Renderer kinds: the batcher picks the batched draw routine by them.
enum RendererType : uint8_t {
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// Copied whole into each visible render node by culling.
struct TransformInfo {
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int32_t transformType = 0;
};

class BaseRenderer {
  public:
    explicit BaseRenderer(RendererType type);
    virtual ~BaseRenderer();
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Virtual operations in slot order.
    virtual void Render(int subsetIndex, const ChannelAssigns& channels) = 0;
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Morva::Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshSortID() const { return 0; }
    virtual int GetSortingOrder16() const { return 0; }
    // True when a draw now would put nothing on the screen (a particle system with no live particles): the
    // render loop then gives the renderer no entry, sparing its material set-up.
    virtual bool HasNothingToDraw() { return false; }

    // What the renderer scene needs of its nodes' owners (components answer; intermediates do not).
    virtual Morva::GameObject* GetRendererGameObject() const { return nullptr; }
    virtual void SetSceneHandle(int handle) { (void)handle; }

    // Refreshes the transform information when either dirty byte is set (clearing both).
    const AABB& GetWorldAABB();
    void GetWorldAABB(AABB& out) { out = GetWorldAABB(); }
    const AABB& GetLocalAABB();
    // The transform information after the same refresh.
    const TransformInfo& GetTransformInfo();
    // Without refreshing (culling copies this after its own refresh).
    const TransformInfo& GetTransformInfoRaw() const { return m_TransformInfo; }
    // Runs the refresh when a dirty byte is set.
    void RefreshTransformInfoIfDirty();

    // -1 stores 255; any other value outside 0..255 stores 255 and logs.
    void SetLightmapIndex(int index);
    int GetLightmapIndexInt() const { return m_LightmapIndex == 255 ? -1 : m_LightmapIndex; }
    uint8_t GetLightmapIndex() const { return m_LightmapIndex; }
    bool IsLightmapped() const { return m_LightmapIndex < 254; }
    bool HasLightmapIndex() const { return m_LightmapIndex != 255; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& value) { m_LightmapTilingOffset = value; }

    // Stores the hash of the property block's values (0 without a block).
    void ComputePropertyBlockHash();
    MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    uint32_t GetPropertyBlockHash() const { return m_PropertyBlockHash; }
    // Writes the block's entries that the sub-shader uses into a material (passes that draw with another
    // shader than the renderer's own: replacement and vertex-lit passes). PropertyBlockOnMaterial below
    // gives the material its own values back afterwards.
    void ApplyPropertyBlockToMaterial(Morva::Material& material, const Morva::Shader& shader, int subShaderIndex) const;

    RendererType GetRendererType() const { return RendererType(m_RendererType); }
    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool value) { m_CastShadows = value; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool value) { m_ReceiveShadows = value; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    bool GetNeedsForward() const { return m_NeedsForward; }
    void SetNeedsForward(bool value) { m_NeedsForward = value; }
    uint32_t GetSortKey() const { return m_SortKey; }

  protected:
    Vector4f m_LightmapTilingOffset;
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = 255;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    bool m_NeedsForward = false;
    TransformInfo m_TransformInfo;
    MaterialPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_PropertyBlockHash = 0;
    uint32_t m_SortKey = 0;
};

// A renderer's property block written into a material for the passes activated while it lives
// (ApplyPropertyBlockToMaterial); the material's own values come back when it ends. Materials are
// shared and saved: one renderer's overrides must stay out of the next renderer's draw and the asset.
class PropertyBlockOnMaterial {
  public:
    PropertyBlockOnMaterial(const BaseRenderer& renderer, Morva::Material& material, const Morva::Shader& shader,
                            int subShaderIndex);
    ~PropertyBlockOnMaterial();
    PropertyBlockOnMaterial(const PropertyBlockOnMaterial&) = delete;
    PropertyBlockOnMaterial& operator=(const PropertyBlockOnMaterial&) = delete;

    struct SavedValue;

  private:
    Morva::Material& m_Material;
    std::vector<SavedValue> m_Saved;
};
