#include "tools/sample-data/game/ImagePacking.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Textures/Texture2D.h"
#include "tools/sample-data/SampleDataCommon.h"

namespace SampleData {

namespace {
constexpr int kMaxPieceSide = 2048;

struct Piece {
    int width, height;
    int x = 0, y = 0;
};

// Shelves in rows of the given width, tallest pieces first (ties in their order); the image's height is
// the next power of two that holds them. False when a piece is wider than the width or the height passes
// maxSize.
bool PackShelves(std::vector<Piece>& pieces, int padding, int maxSize, int& width, int& height) {
    int widest = 1, area = 0;
    for (const Piece& p : pieces) {
        widest = std::max(widest, p.width + 2 * padding);
        area += (p.width + 2 * padding) * (p.height + 2 * padding);
    }
    width = 16;
    while (width < widest || width * width < area) width *= 2;
    if (width > maxSize) return false;
    std::vector<size_t> order(pieces.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return pieces[a].height > pieces[b].height; });
    int x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        Piece& p = pieces[i];
        const int w = p.width + 2 * padding, h = p.height + 2 * padding;
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        p.x = x + padding;
        p.y = y + padding;
        x += w;
        shelf = std::max(shelf, h);
    }
    height = 16;
    while (height < y + shelf) height *= 2;
    return height <= maxSize;
}

// Coverage of a pixel by the shape, from 4 x 4 samples.
template <class Inside>
float Coverage(int px, int py, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
            if (inside(float(px) + (float(sx) + 0.5f) / 4.0f, float(py) + (float(sy) + 0.5f) / 4.0f)) ++hits;
    return float(hits) / 16.0f;
}

// Signed distance of a point to the shape's edge (negative inside), for the shapes the atlases draw.
struct Shape {
    std::string kind;
    float w, h, radius;
    std::string direction;
    float Distance(float x, float y) const {
        if (kind == "circle") {
            const float rx = w / 2, ry = h / 2;
            const float dx = (x - rx) / rx, dy = (y - ry) / ry;
            return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
        }
        if (kind == "triangle") {
            // Apex at the named side's middle, base across the opposite side.
            float u = x / w, v = y / h;  // 0..1
            if (direction == "down") v = 1 - v;
            if (direction == "left" || direction == "right") {
                std::swap(u, v);
                if (direction == "right") v = 1 - v;
            }
            // Apex at v = 0, u = 0.5; base at v = 1.
            const float half = v / 2;
            const float side = std::max(std::fabs(u - 0.5f) - half, -v);
            return std::max(side, v - 1) * std::min(w, h);
        }
        const float r = kind == "roundRect" ? std::min(radius, std::min(w, h) / 2) : 0.0f;
        const float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }
};

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool ReadColor(const Description& d, const rapidjson::Value& object, const char* key, float* rgba, std::string& error) {
    return GetFloats(d, object, key, rgba, 4, error);
}
}  // namespace

bool PackAtlas(const Description& d, PackedAtlas& out, std::string& error) {
    out = PackedAtlas();
    const rapidjson::Value& root = *d.document;
    int64_t padding = 1, maxSize = 1024;
    if (!GetInt(d, root, "padding", padding, error) || !GetInt(d, root, "maxSize", maxSize, error)) return false;
    auto sprites = root.FindMember("sprites");
    if (sprites == root.MemberEnd() || !sprites->value.IsArray() || sprites->value.Empty()) {
        error = d.path + ": an atlas lists its \"sprites\"";
        return false;
    }
    if (padding < 0 || padding > 64 || maxSize < 16 || maxSize > 8192) {
        error = d.path + ": padding 0 to 64, maxSize 16 to 8192";
        return false;
    }
    struct SpriteDraw {
        Shape shape;
        float fill[4] = {1, 1, 1, 1};
        float outline[4] = {0, 0, 0, 0};
        float outlineWidth = 0;
    };
    std::vector<Piece> pieces;
    std::vector<SpriteDraw> draws;
    for (const rapidjson::Value& s : sprites->value.GetArray()) {
        if (!s.IsObject()) {
            error = d.path + ": a sprite is a JSON object";
            return false;
        }
        PackedSprite sprite;
        SpriteDraw draw;
        draw.shape.kind = "rect";
        float size[2] = {0, 0}, border[4] = {0, 0, 0, 0};
        draw.shape.radius = 0;
        draw.shape.direction = "up";
        if (!GetString(d, s, "name", sprite.name, error) || !GetString(d, s, "shape", draw.shape.kind, error) ||
            !GetFloats(d, s, "size", size, 2, error) || !GetFloat(d, s, "radius", draw.shape.radius, error) ||
            !GetString(d, s, "direction", draw.shape.direction, error) || !ReadColor(d, s, "fill", draw.fill, error) ||
            !ReadColor(d, s, "outline", draw.outline, error) ||
            !GetFloat(d, s, "outlineWidth", draw.outlineWidth, error) || !GetFloats(d, s, "border", border, 4, error))
            return false;
        const bool knownShape = draw.shape.kind == "rect" || draw.shape.kind == "roundRect" ||
                                draw.shape.kind == "circle" || draw.shape.kind == "triangle";
        const bool knownDirection = draw.shape.direction == "up" || draw.shape.direction == "down" ||
                                    draw.shape.direction == "left" || draw.shape.direction == "right";
        if (sprite.name.empty() || !knownShape || !knownDirection || size[0] < 1 || size[1] < 1 ||
            size[0] > kMaxPieceSide || size[1] > kMaxPieceSide) {
            error = d.path + ": sprite \"" + sprite.name +
                    "\" needs a name, a shape (rect, roundRect, circle, triangle up/down/left/right) and a size "
                    "of 1 to 2048";
            return false;
        }
        for (const PackedSprite& other : out.sprites) {
            if (other.name == sprite.name) {
                error = d.path + ": the sprite \"" + sprite.name + "\" appears twice";
                return false;
            }
        }
        sprite.width = int(size[0]);
        sprite.height = int(size[1]);
        sprite.borderLeft = int(border[0]);
        sprite.borderRight = int(border[1]);
        sprite.borderTop = int(border[2]);
        sprite.borderBottom = int(border[3]);
        draw.shape.w = float(sprite.width);
        draw.shape.h = float(sprite.height);
        pieces.push_back(Piece{sprite.width, sprite.height});
        draws.push_back(draw);
        out.sprites.push_back(sprite);
    }
    PackedImage& image = out.image;
    if (!PackShelves(pieces, int(padding), int(maxSize), image.width, image.height)) {
        error = d.path + ": the sprites do not fit in " + std::to_string(maxSize) + " x " + std::to_string(maxSize);
        return false;
    }
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        PackedSprite& sprite = out.sprites[i];
        sprite.x = pieces[i].x;
        sprite.y = pieces[i].y;
        const SpriteDraw& draw = draws[i];
        for (int py = 0; py < sprite.height; ++py) {
            for (int px = 0; px < sprite.width; ++px) {
                const float shape = Coverage(px, py, [&](float x, float y) { return draw.shape.Distance(x, y) <= 0; });
                const float inner =
                    draw.outlineWidth > 0
                        ? Coverage(px, py,
                                   [&](float x, float y) { return draw.shape.Distance(x, y) <= -draw.outlineWidth; })
                        : shape;
                // The fill inside the outline, the outline's colour on the ring, alpha by coverage.
                float rgba[4];
                const float ring = shape - inner;
                const float total = shape;
                for (int c = 0; c < 3; ++c)
                    rgba[c] = total > 0 ? (draw.fill[c] * inner + draw.outline[c] * ring) / total : 0.0f;
                rgba[3] = draw.fill[3] * inner + draw.outline[3] * ring;
                uint8_t* p = &image.rgba[(size_t(sprite.y + py) * size_t(image.width) + size_t(sprite.x + px)) * 4];
                for (int c = 0; c < 4; ++c) p[c] = ToByte(rgba[c]);
            }
        }
    }
    return true;
}

namespace {
// UTF-8 to code points; false for a malformed text.
bool DecodeUtf8(const std::string& text, std::vector<uint32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const uint8_t c = uint8_t(text[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > text.size()) return false;
        uint32_t cp = length == 1 ? c : c & (0x7f >> length);
        for (int k = 1; k < length; ++k) {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            if ((next >> 6) != 2) return false;
            cp = (cp << 6) | (next & 0x3f);
        }
        out.push_back(cp);
        i += size_t(length);
    }
    return true;
}

struct FreeTypeFace {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FreeTypeFace() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};
}  // namespace

bool PackFont(const Description& d, PackedFont& out, std::string& error) {
    out = PackedFont();
    const rapidjson::Value& root = *d.document;
    std::string file = "DejaVuSans.ttf", characters;
    int64_t size = 0, padding = 1, maxSize = 1024;
    if (!GetString(d, root, "file", file, error) || !GetInt(d, root, "size", size, error) ||
        !GetString(d, root, "characters", characters, error) || !GetInt(d, root, "padding", padding, error) ||
        !GetInt(d, root, "maxSize", maxSize, error))
        return false;
    // Only the DejaVu files the system's package installs, by plain name.
    if (file.empty() || file.find('/') != std::string::npos || file.rfind("DejaVu", 0) != 0) {
        error = d.path + ": \"file\" names a DejaVu font of fonts-dejavu-core, such as DejaVuSans.ttf";
        return false;
    }
    if (size < 4 || size > 256 || padding < 0 || padding > 64 || maxSize < 16 || maxSize > 8192) {
        error = d.path + ": size 4 to 256, padding 0 to 64, maxSize 16 to 8192";
        return false;
    }
    std::vector<uint32_t> codePoints;
    if (!DecodeUtf8(characters, codePoints) || codePoints.empty()) {
        error = d.path + ": \"characters\" lists the glyphs in UTF-8";
        return false;
    }
    std::sort(codePoints.begin(), codePoints.end());
    codePoints.erase(std::unique(codePoints.begin(), codePoints.end()), codePoints.end());
    const std::string path =
        std::string(kBuiltinFontFile).substr(0, std::string(kBuiltinFontFile).rfind('/') + 1) + file;
    FreeTypeFace ft;
    if (FT_Init_FreeType(&ft.library) != 0 || FT_New_Face(ft.library, path.c_str(), 0, &ft.face) != 0 ||
        FT_Set_Pixel_Sizes(ft.face, 0, FT_UInt(size)) != 0) {
        error = d.path + ": could not open " + path + " (fonts-dejavu-core)";
        return false;
    }
    out.size = int(size);
    out.lineHeight = int(ft.face->size->metrics.height >> 6);
    out.baseline = int(ft.face->size->metrics.ascender >> 6);
    std::vector<Piece> pieces;
    std::vector<std::vector<uint8_t>> bitmaps;
    for (uint32_t cp : codePoints) {
        if (FT_Load_Char(ft.face, cp, FT_LOAD_RENDER) != 0) {
            error = d.path + ": the font has no glyph for U+" + std::to_string(cp);
            return false;
        }
        const FT_GlyphSlot g = ft.face->glyph;
        PackedGlyph glyph;
        glyph.codePoint = cp;
        glyph.width = int(g->bitmap.width);
        glyph.height = int(g->bitmap.rows);
        glyph.offsetX = g->bitmap_left;
        glyph.offsetY = out.baseline - g->bitmap_top;
        glyph.advance = int(g->advance.x >> 6);
        std::vector<uint8_t> bitmap(size_t(glyph.width) * size_t(glyph.height));
        for (int row = 0; row < glyph.height; ++row)
            std::memcpy(&bitmap[size_t(row) * size_t(glyph.width)], g->bitmap.buffer + row * g->bitmap.pitch,
                        size_t(glyph.width));
        pieces.push_back(Piece{std::max(glyph.width, 1), std::max(glyph.height, 1)});
        bitmaps.push_back(std::move(bitmap));
        out.glyphs.push_back(glyph);
    }
    if (FT_HAS_KERNING(ft.face)) {
        for (uint32_t a : codePoints) {
            for (uint32_t b : codePoints) {
                FT_Vector delta;
                if (FT_Get_Kerning(ft.face, FT_Get_Char_Index(ft.face, a), FT_Get_Char_Index(ft.face, b),
                                   FT_KERNING_DEFAULT, &delta) == 0 &&
                    (delta.x >> 6) != 0)
                    out.kerning.push_back(PackedFont::Kerning{a, b, int(delta.x >> 6)});
            }
        }
    }
    PackedImage& image = out.image;
    if (!PackShelves(pieces, int(padding), int(maxSize), image.width, image.height)) {
        error = d.path + ": the glyphs do not fit in " + std::to_string(maxSize) + " x " + std::to_string(maxSize);
        return false;
    }
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        PackedGlyph& glyph = out.glyphs[i];
        glyph.x = pieces[i].x;
        glyph.y = pieces[i].y;
        for (int row = 0; row < glyph.height; ++row) {
            for (int col = 0; col < glyph.width; ++col) {
                uint8_t* p = &image.rgba[(size_t(glyph.y + row) * size_t(image.width) + size_t(glyph.x + col)) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = bitmaps[i][size_t(row) * size_t(glyph.width) + size_t(col)];
            }
        }
    }
    return true;
}

Morva::Texture2D* ToTexture(const PackedImage& image, const std::string& name) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName(name.c_str());
    if (!texture->InitTexture(image.width, image.height, kTexFormatRGBA32, 0, 1)) {
        DestroySingleObject(texture);
        return nullptr;
    }
    uint8_t* pixels = texture->GetRawImageData();
    const size_t row = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels + size_t(image.height - 1 - y) * row, image.rgba.data() + size_t(y) * row, row);
    return texture;
}

}  // namespace SampleData
