#pragma once
// SpriteRenderer (class 212): draws one Sprite tinted by a colour at its game object's transform. It
// owns no geometry: every draw copies the sprite's vertices and indices into the device's dynamic
// buffer, alone or as runs merged into dynamic batches of at most 2048 indices.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Meshes/Renderer.h"

namespace Morva {
class Sprite;
}
struct BatchInstance;

namespace Morva {
class SpriteRenderer : public Renderer {
    MORVA_DECLARE_OBJECT_CLASS(SpriteRenderer, 212)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Renderer Super;
    static constexpr uint32_t kMaxBatchIndices = 2048;
    ~SpriteRenderer() override;

    void AwakeAfterLoad(int awakeMode) override;
    void ResetInContext() override;
    void UpdateTransformInfo() override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // Nothing when unchanged; otherwise stores it, marks the bounds dirty and refreshes the texture
    // properties.
    void SetSprite(int32_t spriteInstanceID);
    PPtr<Sprite> GetSprite() const { return m_Sprite; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color) { m_Color = color; }
    // The tint as written into the vertices: linearised in linear colour space, then 8-bit.
    uint32_t GetVertexColor() const;
    static uint32_t ComputeVertexColor(const ColorRGBAf& color, bool linearSpace);
    // Writes the sprite texture's _MainTex and _MainTex_TexelSize into the property block.
    void UpdateSpriteProperties();

    // Runs of two or more sprite renderers for one pass.
    static void RenderMultiple(const BatchInstance* instances, size_t count, const ChannelAssigns& channels);
    // Position, colour and uv, plus normal and tangent when the pass asks for them.
    static uint32_t GetSpriteVertexChannels(const ChannelAssigns& channels);
    static PPtr<Morva::Material> GetDefaultMaterial();
    static void LoadDefaultMaterial();

    static void InitializeClass();
    static void CleanupClass();

  private:
    static void RenderBatch(const BatchInstance* instances, size_t count, uint32_t indexTotal, uint32_t vertexTotal,
                            const ChannelAssigns& channels);

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1, 1, 1, 1};
};
}  // namespace Morva
