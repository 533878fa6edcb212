#pragma once
// TextMesh (class 102): text shown as geometry in the scene. It owns a hidden mesh, fills it with the
// text laid out by the generator cache (placed by anchor and alignment around the local origin, one
// font pixel = the font's pixel scale times the character size) and hands it to the MeshRenderer
// beside it, which draws it with its own material. It regenerates only on a real change, when awoken
// on an active game object, when a renderer is added, and when a font changes. Main thread only.

#include <cstdint>
#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/SceneGraph/Component.h"
#include "Runtime/Core/SceneGraph/GameObject.h"

namespace Morva {
class Font;
}
namespace Morva {
class Mesh;
}

class TextMesh : public Morva::Component {
    MORVA_DECLARE_OBJECT_CLASS(TextMesh, 102)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Component Super;
    ~TextMesh() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;

    // Each setter rebuilds only when the stored value changes.
    void SetText(const std::string& text);
    void SetFont(Morva::Font* font);
    void SetAnchor(int anchor);
    void SetCharacterSize(float size);

    const std::string& GetText() const { return m_Text; }
    int GetAnchor() const { return m_Anchor; }
    float GetCharacterSize() const { return m_CharacterSize; }
    // Fields without a managed setter (tools and tests set them before AwakeAfterLoad or ApplyToMesh).
    void SetOffsetZ(float z) { m_OffsetZ = z; }
    void SetAlignment(int alignment) { m_Alignment = int16_t(alignment); }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    void SetTabSize(float size) { m_TabSize = size; }
    void SetFontSize(int size) { m_FontSize = size; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    void SetRichText(bool value) { m_RichText = value; }

    // m_Font, else the built-in "Arial.ttf" (kept once found).
    Morva::Font* GetFont();
    // The generated mesh, made on first call.
    Morva::Mesh* GetMesh();
    // Regenerates the mesh and hands it to the MeshRenderer beside it.
    void ApplyToMesh();
    // Hands the mesh to the MeshRenderer when the game object is active.
    void ApplyToMeshRenderer();
    // How many times the mesh was regenerated (tests count rebuilds).
    int GetRebuildCount() const { return m_RebuildCount; }

    static void InitializeClass();
    // Tests: the font that stands for the built-in one (null restores the lookup).
    static void SetDefaultFontForTests(Morva::Font* font);

  private:
    std::string m_Text;
    PPtr<Morva::Font> m_Font;
    float m_OffsetZ;
    int16_t m_Alignment;
    int16_t m_Anchor;
    float m_CharacterSize;
    float m_LineSpacing;
    float m_TabSize;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_RichText;
    PPtr<Morva::Mesh> m_Mesh;
    int m_RebuildCount = 0;
};
