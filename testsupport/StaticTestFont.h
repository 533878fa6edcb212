#pragma once
// The bitmap font the text and UI suites lay text out with: size 20, lines 20 high, every printable
// ASCII glyph 10 x 14 pixels with a 10-pixel advance. Header-only so any test executable can use it.

#include <cstdint>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Text/Font.h"

namespace testsupport {

// A new static font, awakened; a pixel scale of 0 keeps the font's own. The caller destroys it.
inline Morva::Font* NewStaticTestFont(float pixelScale = 0) {
    Morva::Font* font = CreateObject<Morva::Font>();
    font->Reset();
    FontLayout& layout = font->GetLayout();
    layout.m_ConvertCase = 0;
    layout.m_FontSize = 20;
    layout.m_LineSpacing = 20;
    if (pixelScale != 0) layout.m_PixelScale = pixelScale;
    for (uint32_t c = 32; c < 127; ++c) {
        CharacterInfo info;
        info.index = c;
        info.vert = {0, 0, 10, -14};
        info.width = 10;
        layout.m_CharacterRects.push_back(info);
    }
    font->AwakeAfterLoad(1);
    return font;
}

}  // namespace testsupport
