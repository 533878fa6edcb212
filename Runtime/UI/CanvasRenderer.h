#pragma once
// CanvasRenderer (class 222): the native half of every UI graphic. The managed UI library hands it
// vertices, a colour, a material and a texture; it forwards them as dirty bits into the element
// records of the canvas that draws it, makes the two stencil materials of a mask, and reacts to
// transform, hierarchy and canvas-group changes. Main thread only.

#include <cstdint>

#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/UIVertex.h"

namespace Morva {
class Transform;
}

namespace UI {

class Canvas;

enum CanvasRendererDirtyBits : uint16_t {
    kDirtyCanvasRect = 0x001,
    kDirtyMatrix = 0x002,
    kDirtyLocalBounds = 0x004,
    kDirtyMaterial = 0x008,
    kDirtyKind = 0x010,
    kDirtyVertices = 0x020,
    kDirtyColor = 0x040,
    kDirtyAlphaMultiplier = 0x080,
    kDirtyMaskIndex = 0x100,
    kDirtyApplyWhileInactive = 0x200,
    kDirtyNeedsBatchRebuild = 0x400,
};

class CanvasRenderer : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(CanvasRenderer, 222)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~CanvasRenderer() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;

    // Reallocates only when the count changes; a count whose bytes do not fit is refused with an
    // error (false) and changes nothing.
    bool SetVertices(const UIVertex* vertices, int64_t count);
    void SetColor(const float color[4]);
    void GetColor(float color[4]) const;
    // Instance IDs; 0 for none.
    void SetMaterial(int32_t material, int32_t texture);
    void SetIsMask(bool isMask);
    void Clear();
    int32_t GetAbsoluteDepth() const { return m_MainSlot.IsLinked() ? m_MainSlot.absoluteDepth : -1; }
    void SyncElements();
    // Links one slot into owner's list when the renderer's canvas is owner; returns the canvas found.
    Canvas* RegisterWithCanvas(Canvas* owner, bool unmaskSlot);

    bool GetIsMask() const { return m_IsMask != 0; }
    int32_t GetMaterial() const { return m_Material; }
    int32_t GetTexture() const { return m_Texture; }
    int32_t GetMaskMaterial() const { return m_MaskMaterial; }
    int32_t GetUnmaskMaterial() const { return m_UnmaskMaterial; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    uint16_t GetDirtyBits() const { return m_DirtyBits; }
    // The renderer's canvas, looked up by instance ID so a destroyed canvas reads as none.
    Canvas* GetCanvas() const;
    CanvasDrawSlot& GetMainSlot() { return m_MainSlot; }
    CanvasDrawSlot& GetUnmaskSlot() { return m_UnmaskSlot; }
    void SetMovedWithCanvas() { m_MovedWithCanvas = 1; }

    void OnTransformChanged(uint32_t mask);
    void OnCanvasGroupChanged();
    static void InitializeClass();

  private:
    void MarkDirty(uint16_t bits);
    void SetCanvasInternal(Canvas* canvas);
    void CreateStencilMaterials();
    void DestroyStencilMaterials();
    void FreeVertices();
    void RefreshElementVertexPointers();
    void CopyInto(CanvasDrawSlot& slot, uint16_t bit);
    Morva::Transform* GetTransformPtr() const;

    float m_Color[4];
    UIVertex* m_Vertices;
    int32_t m_VertexCount;
    int32_t m_Material;
    int32_t m_MaskMaterial;
    int32_t m_UnmaskMaterial;
    int32_t m_Texture;
    uint16_t m_DirtyBits;
    uint8_t m_IsMask;
    int32_t m_CanvasID;
    uint8_t m_MovedWithCanvas;
    CanvasDrawSlot m_MainSlot;
    CanvasDrawSlot m_UnmaskSlot;
};

// The property values the two stencil copies of a mask's material get. s is the material's
// "_Stencil"; has* say which properties the material has. Unset entries are left alone.
struct StencilMaterialSettings {
    bool setStencilOp = false, setReadMask = false, setWriteMask = false, setStencil = false, setColorMask = false;
    float stencilOp = 0, readMask = 0, writeMask = 0, stencil = 0, colorMask = 0;
};
StencilMaterialSettings ComputeMaskMaterialSettings(bool hasStencilOp, bool hasReadMask, bool hasWriteMask,
                                                    bool hasStencil, float stencil);
StencilMaterialSettings ComputeUnmaskMaterialSettings(bool hasReadMask, bool hasWriteMask, bool hasStencil,
                                                      float stencil);

// Sets the canvas's and each parent canvas's rebuild-element-list flag upward, stopping after the
// first parent whose element list is not empty.
void MarkElementListDirtyUpward(Canvas* canvas);

}  // namespace UI
