#pragma once
// ClothRenderer: draws the simulated mesh of the InteractiveCloth on its game object. The cloth's
// vertices are in world space, so it draws with the identity matrix and keeps the bounds of the
// current vertices; it can put the cloth to sleep while no camera sees it. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Meshes/Renderer.h"

class VBO;

namespace Morva {
class InteractiveCloth;

class ClothRenderer : public Renderer {
    MORVA_DECLARE_OBJECT_CLASS(ClothRenderer, 161)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Renderer Super;
    ~ClothRenderer() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool value) { m_PauseWhenNotVisible = value; }
    bool IsPausedByVisibility() const { return m_PausedByVisibility; }
    const AABB& GetClothBounds() const { return m_ClothBounds; }
    VBO* GetVBO() const { return m_VBO; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    // Brings the cloth's render arrays up to date and takes the box around its vertices.
    void UpdateClothBounds();

  private:
    InteractiveCloth* FindCloth() const;
    void Refill(InteractiveCloth& cloth, uint32_t requested);

    bool m_PauseWhenNotVisible;
    VBO* m_VBO = nullptr;
    uint32_t m_ChannelMask = 0;
    AABB m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bool m_PausedByVisibility = false;
    bool m_ClothBoundsDirty = true;
};

}  // namespace Morva
