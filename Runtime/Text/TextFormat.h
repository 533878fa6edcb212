#pragma once
// Rich-text markup: the tags "b", "i", "color", "size", "material" and "quad" stay in the text; the
// parser records where each starts and how many characters it covers, and the format stack applies
// the records while a text is walked character by character.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"

struct TextFormat {
    int32_t style = 0;  // bit 0 bold, bit 1 italic
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t size = 0;  // 0: the layout's base size
    int32_t material = 0;
    float quadX = 0, quadY = 0, quadWidth = 1, quadHeight = 1;
};

enum TextFormatFlags : int32_t {
    kFormatBold = 0x1,
    kFormatItalic = 0x2,
    kFormatColor = 0x4,
    kFormatSize = 0x8,
    kFormatMaterial = 0x10,
    kFormatQuad = 0x20,
    kFormatClosing = 0x8000,
};

struct TextFormatChange {
    int32_t start = 0;   // index of the tag's '<'
    int32_t length = 0;  // characters the tag covers; 0 for the implied closing of a quad
    TextFormat format;
    int32_t flags = kFormatClosing;
};

// The largest size a tag may ask for; larger values (and negative ones) are clamped before any glyph
// is requested, as the managed text generator caps its sizes.
constexpr int32_t kMaxRichTextSize = 1000;

// Fills changes in text order, or leaves it empty when the markup is rejected.
void ParseRichTextTags(const uint16_t* text, int count, std::vector<TextFormatChange>& changes);
// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; anything else is opaque white.
ColorRGBA32 ParseColor(const std::string& value);

class FormatStack {
  public:
    FormatStack(ColorRGBA32 color, int32_t size, int32_t style);
    void Apply(const TextFormatChange& change);
    const TextFormat& Top() const { return m_Formats.back(); }
    size_t Depth() const { return m_Formats.size(); }

  private:
    std::vector<TextFormat> m_Formats;
};
