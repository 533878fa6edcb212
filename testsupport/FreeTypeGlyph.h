#pragma once
// FreeType's own coverage bitmap of one character, the reference the glyph pixel tests compare the
// engine's glyph textures and drawn text against.

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ReferenceGlyph {
    int width = 0, rows = 0;
    std::vector<uint8_t> pixels;  // rows top first
};

// The character as the font's default rendering mode makes it (unhinted) at `size` pixels; empty when
// FreeType cannot load the font or the character.
ReferenceGlyph RenderGlyphWithFreeType(const std::string& fontBytes, uint32_t code, int size);

}  // namespace testsupport
