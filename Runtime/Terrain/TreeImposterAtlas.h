#pragma once
// TreeImposterAtlas: every tree prototype of a terrain asset rendered, as seen from the current view
// direction, side by side into one 256-texel-high render texture that distant billboards sample. A
// hidden orthographic camera draws it again only when the view turns by 0.1 degree or more: into a
// plain texture while the view keeps turning, and once into a mipmapped one when it has been still
// for 16 updates. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Terrain/TreeDatabase.h"

namespace Morva {
class Camera;
class RenderTexture;
}  // namespace Morva

class TreeImposterAtlas {
  public:
    // Height of the atlas and the width one prototype of aspect 1 takes.
    static constexpr int kPrototypeUnitWidth = 256;
    static constexpr int kMaximumAtlasWidth = 2048;
    static constexpr int kStillFramesBeforeMipmaps = 16;

    explicit TreeImposterAtlas(TreeDatabase& database);
    ~TreeImposterAtlas();
    TreeImposterAtlas(const TreeImposterAtlas&) = delete;
    TreeImposterAtlas& operator=(const TreeImposterAtlas&) = delete;

    // False when render textures cannot be used: then there is no camera, no texture and no area.
    bool IsSupported() const { return m_Supported; }
    // Renders again when needed; true when the texture to use changed (the billboard material takes
    // GetTexture again).
    bool UpdateImposters(Morva::Camera& viewCamera);
    Morva::RenderTexture* GetTexture() const;
    const Rectf& GetArea(int prototypeIndex) const { return m_Areas[size_t(prototypeIndex)]; }
    int GetAreaCount() const { return int(m_Areas.size()); }
    // The atlas camera's orientation after the last render (right, up and forward columns).
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    // From the last pitch: first the pitch fade, second the up fade (at least 0.1).
    void GetBillboardFade(float& first, float& second) const;

    // The nearer power of two of the summed texel width (the larger on a tie), at most 2048.
    static int ComputeAtlasWidth(float summedWidth);
    int GetWidth() const { return m_Width; }
    Morva::Camera* GetCamera() const;
    Morva::RenderTexture* GetPlainTexture() const;
    Morva::RenderTexture* GetMipmappedTexture() const;
    bool IsUsingMipmapped() const { return m_UsingMipmapped; }
    int GetStillFrames() const { return m_StillFrames; }
    float GetLastPitch() const { return m_LastPitch; }
    float GetLastYaw() const { return m_LastYaw; }

  private:
    void Render(float pitch, float yaw);
    void UpdateImposter(const Rectf& area, const TreeDatabase::Prototype& prototype);

    TreeDatabase& m_Database;
    std::vector<Rectf> m_Areas;
    PPtr<Morva::Camera> m_Camera;
    PPtr<Morva::RenderTexture> m_PlainTexture;
    PPtr<Morva::RenderTexture> m_MipmappedTexture;
    bool m_Supported = false;
    bool m_UsingMipmapped = true;
    int m_StillFrames = 0;
    int m_Width = 0;
    float m_LastPitch;
    float m_LastYaw;
    Matrix4x4f m_CameraToWorld;
};
