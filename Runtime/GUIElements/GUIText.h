#pragma once
// GUIText (class 132): a string drawn in screen space at its transform's world position (viewport
// coordinates, y up). Pixel-correct (the default): the font's own pixel size, snapped to whole pixels
// and shifted by the pixel offset; otherwise viewport units scaled by the transform's scale and the
// font's pixel scale. Layout and mesh come from the text generator cache on every draw and every
// screen-rectangle query; nothing is kept between frames. Main thread only.

#include <cstdint>
#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GUIElements/GUIElement.h"

namespace Morva {
class Font;
}
class TextMeshGenerator;
namespace Morva {
class Material;
}

class GUIText : public GUIElement {
    MORVA_DECLARE_OBJECT_CLASS(GUIText, 132)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef GUIElement Super;
    ~GUIText() override;

    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The element's font and material with the default font's as fallbacks; either may be null.
    void GetFontAndMaterial(Morva::Font** font, Morva::Material** material);
    void SetMaterial(Morva::Material* material);

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(Morva::Font* font);
    void SetAnchor(int anchor) { m_Anchor = int16_t(anchor); }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    void SetPixelCorrect(bool value) { m_PixelCorrect = value; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    void SetRichText(bool value) { m_RichText = value; }
    void SetLineSpacing(float value) { m_LineSpacing = value; }
    void SetTabSize(float value) { m_TabSize = value; }

    // Tests: the font the default lookup finds (null restores the built-in "Arial.ttf").
    static void SetDefaultFontForTests(Morva::Font* font);

  private:
    TextMeshGenerator* RequestGenerator(Morva::Font* font);
    // Anchor offset of the generator's block for the rectangle (0, 0, -w, 2h), rounded when pixel-correct.
    Vector2f AnchorOffset(const TextMeshGenerator& generator) const;

    std::string m_Text;
    int16_t m_Anchor;
    int16_t m_Alignment;
    Vector2f m_PixelOffset;
    float m_LineSpacing;
    float m_TabSize;
    PPtr<Morva::Font> m_Font;
    PPtr<Morva::Material> m_Material;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect;
    bool m_RichText;
};
