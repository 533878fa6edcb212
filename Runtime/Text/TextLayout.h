#pragma once
// The text layout engine: one UTF-16 text in one font becomes one quad per character position (tags,
// spaces and line feeds get empty quads, and a final line feed is added), index lists per material,
// cursor positions, advances, line records and the text rectangle. Coordinates are font pixels, x to
// the right and y downwards, the first line's top at y = 0; lines are aligned around x = 0 and the
// front end moves the block into place. A layout is built, prepared, run, read and destroyed by its
// caller; it keeps nothing between runs. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/UI/UIVertex.h"

namespace Morva {
class Font;
}

// Materials a text may address with its "material" and "quad" tags.
constexpr int kMaxTextMaterials = 8;
// Vertex indices are 16-bit: a text lays out at most this many characters plus the final line feed.
constexpr int kMaxLaidOutCharacters = 16382;

struct TextLayoutSettings {
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int fontSize = 0;         // 0: the font's own size
    float wrapWidth = 0;      // 0 or less: no wrapping
    float maxHeight = 1e30f;  // lines below this height do not fit
    bool richText = false;
    int style = 0;          // FontStyle bits
    float scale = 1;        // factor for the sizes written in tags
    float lineSpacing = 1;  // factor for line heights
    float sizeRatio = 1;    // factor for every size (best-fit search)
    int alignment = 0;      // 0 left, 1 centre, 2 right; others: left with a rectangle of width 0
    int tabSize = 4;        // tab stop width in space advances
    bool pixelCorrect = false;
    bool generateOutOfBounds = false;
};

class TextLayout {
  public:
    // vertices: caller-owned; its size on entry limits how many characters are laid out. baseIndices:
    // optional caller storage for material 0's index list (reserve 6 per character to avoid growth).
    TextLayout(const uint16_t* text, int count, Morva::Font& font, const TextLayoutSettings& settings,
               std::vector<UI::UIVertex>& vertices, std::vector<uint16_t>* baseIndices = nullptr);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Parses the markup, requests the characters and measures; returns whether the first line fits.
    bool Prepare();
    // Lays every character out; returns whether everything fit (false also when it stopped early).
    bool Run();
    Rectf GetBounds() const;

    int GetMaterialCount() const { return m_MaterialCount; }
    const std::vector<uint16_t>& GetIndices(int material) const {
        return material == 0 ? *m_BaseIndices : m_Indices[material];
    }
    int GetWrittenVertexCount() const { return 4 * m_QuadCount; }
    int GetCharacterLimit() const { return m_Limit; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const std::vector<float>& GetCharacterWidths() const { return m_CharacterWidths; }
    const std::vector<int>& GetLineStarts() const { return m_LineStarts; }
    const std::vector<float>& GetLineHeights() const { return m_LineHeights; }
    float GetDefaultLineHeight() const { return m_DefaultLineHeight; }
    float GetCurrentLineHeight() const { return m_LineHeight; }
    bool Fits() const { return m_Fits; }

  private:
    float RoundPixel(float v) const;
    void SetHeight(int p, float height);
    float HeightAt(int p) const { return p >= 0 && p < int(m_Heights.size()) ? m_Heights[size_t(p)] : 0.0f; }
    void WriteEmptyQuad(int p);
    void AddIndices(int material, int b, bool image);
    void ApplyFormatChanges(int& p);
    void AddInlineImage(const TextFormatChange& change, int p);
    bool AddGlyph(uint16_t ch, int p);
    bool Wrap(int p);
    void AddSpace(int p);
    bool AddTab(int p);
    bool AddLineBreak(int p);
    void CloseLine(int p);
    void ResetLine(int p);
    float BaselineOffset(float lineHeight) const;
    void MoveCharacters(int begin, int end, float dx, float dy);
    void AlignLine(int begin, int end, float width);

    std::vector<uint16_t> m_Text;
    Morva::Font& m_Font;
    TextLayoutSettings m_Settings;
    std::vector<UI::UIVertex>& m_Vertices;

    int m_BaseSize = 0;
    std::vector<TextFormatChange> m_Changes;
    FormatStack m_Stack;
    std::vector<uint16_t> m_Indices[kMaxTextMaterials];
    std::vector<uint16_t>* m_BaseIndices;
    int m_MaterialCount = 1;
    float m_PenX = 0, m_PenY = 0;
    int m_QuadCount = 0;
    size_t m_NextChange = 0;
    int m_PreviousGlyph = -1;
    int m_Limit = 0;
    bool m_Prepared = false;
    int m_TabWidth = 4;
    float m_DefaultLineHeight = 0, m_LineHeight = 0;
    float m_LineWidth = 0;
    int m_LineStart = 0, m_WordStart = 0;
    float m_WordStartX = 0, m_WordWidth = 0, m_LineWidthAtBreak = 0;
    float m_PendingSpaceWidth = 0;
    int m_PendingSpaceCount = 0;
    float m_WidestLine = 0;
    bool m_Fits = true;
    std::vector<float> m_Heights;
    int m_HeightCacheSize = -1;
    float m_HeightCacheValue = 0;

    std::vector<Vector2f> m_CursorPositions;
    std::vector<float> m_CharacterWidths;
    std::vector<int> m_LineStarts;
    std::vector<float> m_LineHeights;
};
