/*
 * Draws a set of PNG pictures as a labelled grid and writes it as one PNG. WriteContactSheet opens
 * the font, then reads, shrinks and labels one picture at a time, so only one decoded source is
 * held at once. The first picture fixes the cell height, and with it the size of the sheet.
 * Thumbnails and labels are drawn straight into one shared buffer of packed RGB rows. Any failure
 * fills error and returns false, and the output is written only after every picture has been
 * drawn.
 */
#include "Classes/ContactSheet.h"

#include <ft2build.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include FT_FREETYPE_H

namespace {

constexpr uint8_t kSheetBackground[3] = {28, 28, 32};
constexpr uint8_t kSheetLabelColour[3] = {235, 235, 235};
constexpr int kSheetLabelPixels = 12;

struct SheetPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel
};

// Uses libpng's simplified reader in two steps: the first reads the header, so the size can be
// checked before memory is reserved for the pixels.
bool ReadSheetPicture(const std::string& path, SheetPicture& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + " cannot be read: " + image.message;
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > uint32_t(kContactSheetLargestSide) ||
        image.height > uint32_t(kContactSheetLargestSide)) {
        // Needed only on this path, where reading is given up halfway; a failed begin and the
        // finishing call free the reader's state themselves.
        png_image_free(&image);
        error = path + " is too large for the contact sheet";
        return false;
    }
    // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    // The zeros matter for pictures with transparency: no background colour is passed below, so
    // libpng blends them onto what the buffer holds, here black.
    out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        error = path + " cannot be read: " + image.message;
        return false;
    }
    return true;
}

// The picture shrunk into the cell at (x, y) of w x h, its shape kept and centred; each pixel the average of the
// source pixels it covers.
void DrawSheetThumbnail(const SheetPicture& picture, std::vector<uint8_t>& sheet, int sheetWidth, int x, int y, int w,
                        int h) {
    // The smaller ratio makes both sides fit. A 400x100 picture in a 100x50 cell gets scale 0.25
    // and becomes 100x25, placed 12 rows down, and each of its pixels averages a 4x4 block.
    const double scale = std::min(double(w) / picture.width, double(h) / picture.height);
    // The lower bound keeps very thin pictures visible: 2000x1 in a 100x50 cell would round to a
    // height of 0 and is drawn 1 high.
    const int dw = std::clamp(int(std::lround(picture.width * scale)), 1, w);
    const int dh = std::clamp(int(std::lround(picture.height * scale)), 1, h);
    const int left = x + (w - dw) / 2, top = y + (h - dh) / 2;
    for (int ty = 0; ty < dh; ++ty) {
        const int y0 = int(int64_t(ty) * picture.height / dh);
        // Takes at least one source row, so count below cannot be 0 when a picture is enlarged.
        // With 10 rows drawn as 25, ty = 1 gives a start and an end of 0, and the end is raised to
        // 1.
        const int y1 = std::max(y0 + 1, int(int64_t(ty + 1) * picture.height / dh));
        for (int tx = 0; tx < dw; ++tx) {
            const int x0 = int(int64_t(tx) * picture.width / dw);
            const int x1 = std::max(x0 + 1, int(int64_t(tx + 1) * picture.width / dw));
            uint64_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row = picture.rgb.data() + size_t(sy) * picture.width * 3;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 3; ++c) sum[c] += row[sx * 3 + c];
            }
            const uint64_t count = uint64_t(y1 - y0) * uint64_t(x1 - x0);
            uint8_t* to = sheet.data() + (size_t(top + ty) * sheetWidth + left + tx) * 3;
            // Adding half the count rounds to nearest: a sum of 30 over 16 pixels gives 2, where
            // plain division would give 1.
            for (int c = 0; c < 3; ++c) to[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
}

// Decodes UTF-8 by the length its lead byte announces. The bytes C3 A9 give extra = 1, the mask
// 0x1f leaves 3, and (3 << 6) | 0x29 is E9, the letter é.
std::vector<char32_t> DecodedSheetLabel(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A byte that cannot start a character, or one whose sequence would run past the end,
        // becomes a question mark. Moving on by a single byte guarantees progress.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(U'?');
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// The label in the strip at (x, y) of w x h: centred when it fits, else from the left and cut at the edge.
void DrawSheetLabel(FT_Face face, const std::string& label, std::vector<uint8_t>& sheet, int sheetWidth, int x, int y,
                    int w, int h) {
    const std::vector<char32_t> text = DecodedSheetLabel(label);
    int advance = 0;
    for (char32_t cp : text)
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) advance += int(face->glyph->advance.x >> 6);
    int pen = advance <= w - 4 ? x + (w - advance) / 2 : x + 2;
    const int ascender = int(face->size->metrics.ascender >> 6), descender = int(face->size->metrics.descender >> 6);
    // descender is negative below the baseline, so the difference is the full text height. With 12
    // and -3 in a strip of 20, the baseline lies (20 - 15) / 2 + 12 = 14 below y.
    const int baseline = y + (h - (ascender - descender)) / 2 + ascender;
    for (char32_t cp : text) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int py = baseline - glyph->bitmap_top + int(row);
            // Glyphs can reach beyond the strip, so rows and columns outside it are dropped and
            // neighbouring cells stay untouched.
            if (py < y || py >= y + h) continue;
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const int px = pen + glyph->bitmap_left + int(col);
                if (px < x || px >= x + w) continue;
                const unsigned coverage = bitmap.buffer[int(row) * bitmap.pitch + int(col)];
                uint8_t* to = sheet.data() + (size_t(py) * sheetWidth + px) * 3;
                // Mixes the label colour over the sheet by coverage from 0 to 255: at 128 over the
                // background, red becomes (235 * 128 + 28 * 127) / 255 = 131.
                for (int c = 0; c < 3; ++c)
                    to[c] = uint8_t((kSheetLabelColour[c] * coverage + to[c] * (255 - coverage)) / 255);
            }
        }
        pen += int(glyph->advance.x >> 6);
        if (pen >= x + w) break;
    }
}

}  // namespace

// Keeps the picture's proportions at the fixed thumbnail width. The result is at least 1, also for
// sizes that are not positive.
int ContactSheetThumbHeight(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    return std::max(1, int(std::lround(double(kContactSheetThumbWidth) * height / width)));
}

bool WriteContactSheet(const std::vector<ContactSheetPicture>& pictures, const std::string& fontFile,
                       const std::string& path, std::string& error) {
    if (pictures.empty()) {
        error = "there are no pictures";
        return false;
    }
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Holds references, so it sees the handles that are filled in after it is declared, and it
    // runs on every return below. The face goes before the library, because FT_Done_FreeType also
    // destroys the faces still open in it.
    struct Release {
        FT_Library& library;
        FT_Face& face;
        ~Release() {
            if (face != nullptr) FT_Done_Face(face);
            if (library != nullptr) FT_Done_FreeType(library);
        }
    } release{library, face};
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, fontFile.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, kSheetLabelPixels) != 0) {
        error = "the font " + fontFile + " cannot be read";
        return false;
    }

    const int count = int(pictures.size());
    const int columns = std::min(count, kContactSheetColumns);
    // Rounds up, so a partly filled last row still gets its space.
    const int rows = (count + kContactSheetColumns - 1) / kContactSheetColumns;
    int thumbHeight = 0;
    const int width = kContactSheetGap + columns * (kContactSheetThumbWidth + kContactSheetGap);
    std::vector<uint8_t> sheet;
    int height = 0;
    for (int i = 0; i < count; ++i) {
        SheetPicture picture;
        if (!ReadSheetPicture(pictures[size_t(i)].path, picture, error)) return false;
        // The sheet cannot be sized before the first picture is read. Later pictures of another
        // shape are fitted into the same cell height.
        if (i == 0) {
            thumbHeight = ContactSheetThumbHeight(picture.width, picture.height);
            height = kContactSheetGap + rows * (thumbHeight + kContactSheetLabelHeight + kContactSheetGap);
            sheet.resize(size_t(width) * size_t(height) * 3);
            for (size_t p = 0; p < sheet.size(); p += 3)
                std::copy(kSheetBackground, kSheetBackground + 3, sheet.begin() + long(p));
        }
        // Cells fill from left to right and then downwards: the remainder picks the column and the
        // quotient the row.
        const int x = kContactSheetGap + (i % kContactSheetColumns) * (kContactSheetThumbWidth + kContactSheetGap);
        const int y =
            kContactSheetGap + (i / kContactSheetColumns) * (thumbHeight + kContactSheetLabelHeight + kContactSheetGap);
        DrawSheetThumbnail(picture, sheet, width, x, y, kContactSheetThumbWidth, thumbHeight);
        DrawSheetLabel(face, pictures[size_t(i)].label, sheet, width, x, y + thumbHeight, kContactSheetThumbWidth,
                       kContactSheetLabelHeight);
    }

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGB;
    // The stride of 0 means rows packed without padding, which is how the sheet is laid out.
    if (!png_image_write_to_file(&image, path.c_str(), 0, sheet.data(), 0, nullptr)) {
        error = path + " cannot be written: " + image.message;
        return false;
    }
    return true;
}
