/*
 * Renders one character straight through FreeType and copies the coverage into a tightly packed
 * array, so that the pixel at x, y is pixels[y * width + x].
 */
#include "testsupport/FreeTypeGlyph.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace testsupport {

ReferenceGlyph RenderGlyphWithFreeType(const std::string& fontBytes, uint32_t code, int size) {
    ReferenceGlyph glyph;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return glyph;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(fontBytes.data()), FT_Long(fontBytes.size()), 0,
                           &face) == 0 &&
        FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72) == 0 &&
        FT_Load_Char(face, code, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        glyph.width = int(bitmap.width);
        glyph.rows = int(bitmap.rows);
        // Rows are stepped by pitch, which can differ from the width.
        for (int y = 0; y < glyph.rows; ++y)
            for (int x = 0; x < glyph.width; ++x) glyph.pixels.push_back(bitmap.buffer[y * bitmap.pitch + x]);
    }
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return glyph;
}

}  // namespace testsupport
