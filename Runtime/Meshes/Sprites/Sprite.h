#pragma once
// Sprite (class 213): a rectangle cut out of a Texture2D with a ready-made triangle mesh. The mesh,
// rectangles and packing bits arrive through serialization; at run time the sprite derives the
// vertex uvs, answers bounds, padding and uv-rectangle queries and hands its render data to the
// sprite renderer, which records the device fence of the last batch that copied its geometry.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Meshes/MeshUsers.h"

namespace Morva {
class Texture2D;
}

struct SpriteVertex {
    Vector3f pos;
    Vector2f uv;  // derived at run time, never stored

    static const char* GetTypeString() { return "SpriteVertex"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// settingsRaw bits the system reads.
enum SpriteSettingsBits : uint32_t {
    kSpritePackingModeMask = 3,
    kSpritePackingModeTight = 1,  // bits 0-1 equal to 1: textureRect does not describe the sprite
    kSpriteUVsFromTransform = 1u << 7,
};

struct SpriteRenderData {
    PPtr<Morva::Texture2D> texture;
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    Rectf textureRect;
    Vector2f textureRectOffset;
    uint32_t settingsRaw = 0;
    Vector4f uvTransform{1, 0, 1, 0};
    // Run time: the uvs must be derived again.
    uint8_t m_UVsDirty = 1;

    bool IsPackedTightly() const { return (settingsRaw & kSpritePackingModeMask) == kSpritePackingModeTight; }
    // Derives the vertex uvs from uvTransform when the settings ask for it; stays dirty while the
    // texture is not loaded.
    void UpdateUVs();

    static const char* GetTypeString() { return "SpriteRenderData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

namespace Morva {
class Sprite : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(Sprite, 213)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~Sprite() override;

    void AwakeAfterLoad(int awakeMode) override;

    SpriteRenderData& GetRenderData() { return m_RD; }
    const SpriteRenderData& GetRenderData() const { return m_RD; }
    // Local box around the pivot (callers pass (0, 0)); z from -0.1 to 0.1.
    AABB GetBounds(float pivotX = 0.0f, float pivotY = 0.0f) const;
    // Trimmed margins in pixels: left, bottom, right, top.
    Vector4f GetPadding() const;
    // (uMin, vMin, uMax, vMax) of textureRect; (0, 0, 1, 1) without a texture.
    Vector4f GetOuterUV() const;
    // The part inside the nine-slice border; (0, 0, 1, 1) without a texture.
    Vector4f GetInnerUV() const;
    // Minimum size for nine-slicing: border left + right, bottom + top.
    Vector2f GetMinSize() const { return Vector2f(m_Border.x + m_Border.z, m_Border.y + m_Border.w); }

    // Outline paths in sprite units from the texture's alpha; a negative extrude uses m_Extrude.
    void GenerateOutline(int alphaTolerance, int holeDetection, std::vector<DynamicArray<Vector2f>>& paths, int extrude,
                         float detail);

    // Marks every live sprite's uvs dirty (the textures were unloaded or uploaded again).
    static void InvalidateAllSpriteRenderData();

    // A dynamic batch copied the geometry: it must not change or go before the device passed fence.
    void SetRenderFence(GfxCPUFence fence) {
        m_RenderFence = fence;
        m_RenderFencePending = 1;
    }
    void WaitForRenderFence();
    IntrusiveObjectList& GetListeners() { return m_Listeners; }

    const Rectf& GetRect() const { return m_Rect; }
    void SetRect(const Rectf& rect) { m_Rect = rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    void SetOffset(const Vector2f& offset) { m_Offset = offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    void SetBorder(const Vector4f& border) { m_Border = border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    void SetPixelsToUnits(float value) { m_PixelsToUnits = value; }
    uint32_t GetExtrude() const { return m_Extrude; }
    void SetExtrude(uint32_t value) { m_Extrude = value; }

  private:
    // After a read: indices at or past the vertex count make the sprite empty (reported).
    void ValidateAfterRead();

    Rectf m_Rect;
    Vector2f m_Offset;
    Vector4f m_Border;
    float m_PixelsToUnits = 100.0f;
    uint32_t m_Extrude = 0;
    SpriteRenderData m_RD;
    GfxCPUFence m_RenderFence = 0;
    uint8_t m_RenderFencePending = 0;
    IntrusiveObjectList m_Listeners;
};
}  // namespace Morva

// The sprite classes, for the engine's class list (the mesh registration calls it).
void RegisterSpriteClasses();
