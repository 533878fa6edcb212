#pragma once
// The native side of the managed text generator the canvas UI lays text out with: each Populate lays
// the text out again (no cache) with the settings scaled by the canvas scale factor, optionally
// searching the largest size that fits, and places the result in the extents by anchor and pivot with
// y pointing up. Main thread only.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/UI/UIVertex.h"

namespace Morva {
class Font;
}

// The managed UICharInfo and UILineInfo records.
struct UICharInfo {
    Vector2f cursorPos;
    float charWidth;
};
struct UILineInfo {
    int32_t startCharIdx;
    int32_t height;
};

// The sizes a canvas text may ask for.
constexpr int kMaxTextGeneratorFontSize = 1000;

struct TextGenerationParameters {
    Morva::Font* font = nullptr;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int fontSize = 14;
    float scaleFactor = 1;
    float lineSpacing = 1;
    int fontStyle = 0;
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    int verticalOverflow = 0;    // 0 truncate, 1 overflow
    int horizontalOverflow = 0;  // 0 wrap, 1 overflow
    bool updateBounds = false;
    int textAnchor = 0;
    Vector2f extents;
    Vector2f pivot;
    bool generateOutOfBounds = false;
};

class NativeTextGenerator {
  public:
    // text: UTF-8. Returns the populated flag; without a font the arrays keep their contents.
    bool Populate(const char* text, const TextGenerationParameters& parameters);

    bool IsPopulated() const { return m_Populated; }
    int GetVertexCount() const { return m_Populated ? m_VertexCount : 0; }
    int GetCharacterCount() const { return m_Populated ? int(m_Characters.size()) : 0; }
    int GetLineCount() const { return m_Populated ? int(m_Lines.size()) : 0; }
    const std::vector<UI::UIVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<UICharInfo>& GetCharacters() const { return m_Characters; }
    const std::vector<UILineInfo>& GetLines() const { return m_Lines; }
    Rectf GetRectExtents() const { return Rectf(0, 0, m_ExtentsWidth, m_ExtentsHeight); }
    int GetFontSizeUsedForBestFit() const { return m_FontSizeUsedForBestFit; }
    // Every size the last Populate laid out with, in order (the best-fit search's trials).
    const std::vector<int>& GetTrialSizes() const { return m_TrialSizes; }

  private:
    void SizeVertexArray(size_t records);

    std::vector<UI::UIVertex> m_Vertices;
    std::vector<UICharInfo> m_Characters;
    std::vector<UILineInfo> m_Lines;
    bool m_Populated = false;
    float m_ExtentsWidth = 0, m_ExtentsHeight = 0;
    int m_VertexCount = 0;
    int m_FontSizeUsedForBestFit = 0;
    std::vector<int> m_TrialSizes;
};
