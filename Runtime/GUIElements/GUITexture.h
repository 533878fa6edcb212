#pragma once
// GUITexture (class 131): a texture drawn as a screen-space rectangle. The transform's world position
// is the centre in viewport coordinates, its lossy scale the size in viewport units, and the pixel
// inset moves the edges by pixels; the borders keep their texels at one texel per pixel while the
// middle stretches. DrawGUITexture is the same drawing for a pixel rectangle, used by the immediate-mode
// GUI for style backgrounds and images. Both draw through the built-in "Internal-GUITexture.shader"
// unless given a material. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GUIElements/GUIElement.h"

namespace Morva {
class Shader;
}
namespace Morva {
class Texture;
}
namespace Morva {
class Material;
}
namespace Tintora {
class PropertySheet;
}

class GUITexture : public GUIElement {
    MORVA_DECLARE_OBJECT_CLASS(GUITexture, 131)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GUIElement Super;
    ~GUITexture() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void CheckConsistency() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Morva::Texture* GetTexture() const;
    void SetTexture(Morva::Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    void SetBorders(int left, int right, int top, int bottom);
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }

    // Rebuilds the element's property sheet over the GUI texture shader's defaults with the texture.
    void UpdateTextureProperties();
    const Tintora::PropertySheet* GetPropertySheet() const { return m_Sheet; }

    static void CleanupClass();

  private:
    void DrawBorderGrid(const Rectf& r, Morva::Texture& texture);

    PPtr<Morva::Texture> m_Texture;
    ColorRGBAf m_Color;
    Rectf m_PixelInset;
    int32_t m_LeftBorder, m_RightBorder, m_TopBorder, m_BottomBorder;
    Tintora::PropertySheet* m_Sheet = nullptr;
    int m_CachedWidth = 0, m_CachedHeight = 0, m_CachedMipLimit = 0;
};

// Draws texture into r (pixels in the caller's space, where y grows downwards: the edge at r.y shows
// the source rectangle's top). Borders are texels at one texel per pixel; material null means the
// shared GUI texture material.
void DrawGUITexture(const Rectf& r, Morva::Texture* texture, const Rectf& source, int leftBorder, int rightBorder,
                    int topBorder, int bottomBorder, ColorRGBA32 color, Morva::Material* material);
void DrawGUITexture(const Rectf& r, Morva::Texture* texture, int leftBorder, int rightBorder, int topBorder,
                    int bottomBorder, ColorRGBA32 color, Morva::Material* material);
void DrawGUITexture(const Rectf& r, Morva::Texture* texture, ColorRGBA32 color, Morva::Material* material);

// The shared material over "Internal-GUITexture.shader" (null while the shader cannot be found).
Morva::Material* GetGUITextureMaterial();
// Sets "_MainTex" to the texture with its scale (corrected for a padded GPU image).
void SetGUITextureProperty(Tintora::PropertySheet& sheet, Morva::Texture* texture);

// The built-in shaders the GUI draws with are looked up by name among the built-in resources; tests
// without a resource file hand them in here (null removes the override).
void SetGUIBuiltinShaderOverride(const char* name, Morva::Shader* shader);
Morva::Shader* FindGUIBuiltinShader(const char* name);

// The device's world, view and projection matrices, restored when the guard goes.
class GUIDeviceMatricesGuard {
  public:
    GUIDeviceMatricesGuard();
    ~GUIDeviceMatricesGuard();
    GUIDeviceMatricesGuard(const GUIDeviceMatricesGuard&) = delete;
    GUIDeviceMatricesGuard& operator=(const GUIDeviceMatricesGuard&) = delete;

  private:
    float m_World[16], m_View[16], m_Projection[16];
};
// Orthographic projection over pixels (0..width, 0..height, depth -1..100) with an identity view.
void LoadGUIPixelMatrix(float width, float height);
