#include "tools/sample-data/game/ImagePacking.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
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

// Signed distance of a point to the shape's edge (negative inside), for the shapes drawn by distance; the
// others (checker, smile, spinner) colour each sample themselves.
struct Shape {
    std::string kind;
    float w = 0, h = 0, radius = 0, thickness = 0, innerRadius = 0.45f, cell = 8;
    int points = 5, count = 8, lit = 0, value = 0;
    std::string direction;

    float Distance(float x, float y) const {
        if (kind == "circle" || kind == "ring") {
            const float rx = w / 2, ry = h / 2;
            const float dx = (x - rx) / rx, dy = (y - ry) / ry;
            const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
            return kind == "ring" ? std::max(d, -thickness - d) : d;
        }
        if (kind == "star") return StarDistance(x, y);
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

    // A star of `points` tips pointing up, its inner corners at innerRadius of the outer radius.
    float StarDistance(float x, float y) const {
        const float cx = w / 2, cy = h / 2, outer = std::min(w, h) / 2, inner = outer * innerRadius;
        const int n = std::max(points, 3) * 2;
        float best = 1e30f;
        bool inside = false;
        auto corner = [&](int i) {
            const float a = float(i) * 3.14159265f / float(n / 2) - 3.14159265f / 2;
            const float r = (i % 2) == 0 ? outer : inner;
            return std::pair<float, float>(cx + r * std::cos(a), cy + r * std::sin(a));
        };
        for (int i = 0; i < n; ++i) {
            auto [ax, ay] = corner(i);
            auto [bx, by] = corner((i + 1) % n);
            const float ex = bx - ax, ey = by - ay, px = x - ax, py = y - ay;
            const float t = std::clamp((px * ex + py * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float dx = px - ex * t, dy = py - ey * t;
            best = std::min(best, std::sqrt(dx * dx + dy * dy));
            if ((ay > y) != (by > y) && x < ax + (y - ay) / (by - ay) * ex) inside = !inside;
        }
        return inside ? -best : best;
    }
};

struct ShapeDraw {
    Shape shape;
    float fill[4] = {1, 1, 1, 1};
    float fill2[4] = {0, 0, 0, 1};
    float outline[4] = {0, 0, 0, 0};
    float outlineWidth = 0;
};

struct Sample {
    bool covered = false;
    float rgba[4] = {0, 0, 0, 0};
};

float DiscDistance(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// The colour of one point of the shape.
Sample SampleShape(const ShapeDraw& draw, float x, float y) {
    Sample s;
    const Shape& shape = draw.shape;
    auto take = [&](const float* c) {
        s.covered = true;
        std::copy(c, c + 4, s.rgba);
    };
    if (shape.kind == "checker") {
        const int cx = int(std::floor(x / shape.cell)), cy = int(std::floor(y / shape.cell));
        take(((cx + cy) & 1) == 0 ? draw.fill : draw.fill2);
        return s;
    }
    if (shape.kind == "digit") {
        // Seven segments: top, upper right, lower right, bottom, lower left, upper left, middle.
        static const uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
        const float t = std::max(1.0f, std::min(shape.w, shape.h) * 0.2f), w = shape.w, h = shape.h;
        const bool across[7] = {y < t,
                                x >= w - t && y < h / 2 + t / 2,
                                x >= w - t && y >= h / 2 - t / 2,
                                y >= h - t,
                                x < t && y >= h / 2 - t / 2,
                                x < t && y < h / 2 + t / 2,
                                std::fabs(y - h / 2) < t / 2};
        for (int segment = 0; segment < 7; ++segment)
            if ((kSegments[shape.value] >> segment & 1) != 0 && across[segment]) take(draw.fill);
        return s;
    }
    if (shape.kind == "spinner") {
        const float cx = shape.w / 2, cy = shape.h / 2, ring = std::min(shape.w, shape.h) * 0.36f;
        const float dot = std::min(shape.w, shape.h) * 0.11f;
        const int n = std::max(shape.count, 1);
        for (int k = 0; k < n; ++k) {
            const float a = float(k) * 6.2831853f / float(n) - 1.5707963f;
            if (DiscDistance(x, y, cx + ring * std::cos(a), cy + ring * std::sin(a), dot) <= 0) {
                // The lit dot brightest, the ones before it fading like a trail.
                const int behind = ((shape.lit - k) % n + n) % n;
                take(draw.fill);
                s.rgba[3] *= 1.0f - 0.8f * float(behind) / float(n);
                return s;
            }
        }
        return s;
    }
    const float d = shape.kind == "smile" ? DiscDistance(x, y, shape.w / 2, shape.h / 2, std::min(shape.w, shape.h) / 2)
                                          : shape.Distance(x, y);
    if (d > 0) return s;
    take(draw.outlineWidth > 0 && d > -draw.outlineWidth ? draw.outline : draw.fill);
    if (shape.kind == "smile") {
        const float m = std::min(shape.w, shape.h);
        const bool eye = DiscDistance(x, y, shape.w * 0.35f, shape.h * 0.38f, m * 0.08f) <= 0 ||
                         DiscDistance(x, y, shape.w * 0.65f, shape.h * 0.38f, m * 0.08f) <= 0;
        const float mouth = std::fabs(DiscDistance(x, y, shape.w / 2, shape.h / 2, m * 0.27f));
        if (eye || (mouth <= m * 0.04f && y > shape.h * 0.55f)) take(draw.outline);
    }
    return s;
}

// A pixel's colour from 4 x 4 samples: colour averaged over the covered samples, alpha over all of them.
void ShadePixel(const ShapeDraw& draw, int px, int py, float* rgba) {
    float sum[3] = {0, 0, 0}, alpha = 0;
    int covered = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const Sample s =
                SampleShape(draw, float(px) + (float(sx) + 0.5f) / 4.0f, float(py) + (float(sy) + 0.5f) / 4.0f);
            if (!s.covered) continue;
            ++covered;
            for (int c = 0; c < 3; ++c) sum[c] += s.rgba[c];
            alpha += s.rgba[3];
        }
    for (int c = 0; c < 3; ++c) rgba[c] = covered > 0 ? sum[c] / float(covered) : 0.0f;
    rgba[3] = alpha / 16.0f;
}

uint8_t ToByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool ReadColor(const Description& d, const rapidjson::Value& object, const char* key, float* rgba, std::string& error) {
    return GetFloats(d, object, key, rgba, 4, error);
}

// A shape's fields of an atlas sprite or a picture's shape; size in width and height.
bool ReadShape(const Description& d, const rapidjson::Value& s, ShapeDraw& draw, float* size, std::string& error) {
    draw.shape.kind = "rect";
    draw.shape.direction = "up";
    int64_t points = 5, count = 8, lit = 0, value = 0;
    if (!GetString(d, s, "shape", draw.shape.kind, error) || !GetFloats(d, s, "size", size, 2, error) ||
        !GetFloat(d, s, "radius", draw.shape.radius, error) ||
        !GetString(d, s, "direction", draw.shape.direction, error) ||
        !GetFloat(d, s, "thickness", draw.shape.thickness, error) ||
        !GetFloat(d, s, "innerRadius", draw.shape.innerRadius, error) ||
        !GetFloat(d, s, "cell", draw.shape.cell, error) || !GetInt(d, s, "points", points, error) ||
        !GetInt(d, s, "count", count, error) || !GetInt(d, s, "lit", lit, error) ||
        !GetInt(d, s, "value", value, error) || !ReadColor(d, s, "fill", draw.fill, error) ||
        !ReadColor(d, s, "fill2", draw.fill2, error) || !ReadColor(d, s, "outline", draw.outline, error) ||
        !GetFloat(d, s, "outlineWidth", draw.outlineWidth, error))
        return false;
    static const char* const kKinds[] = {"rect", "roundRect", "circle", "triangle", "ring",
                                         "star", "checker",   "smile",  "spinner",  "digit"};
    const bool knownShape = std::find_if(std::begin(kKinds), std::end(kKinds),
                                         [&](const char* k) { return draw.shape.kind == k; }) != std::end(kKinds);
    const bool knownDirection = draw.shape.direction == "up" || draw.shape.direction == "down" ||
                                draw.shape.direction == "left" || draw.shape.direction == "right";
    if (!knownShape || !knownDirection || !(size[0] >= 1) || !(size[1] >= 1) || size[0] > kMaxPieceSide ||
        size[1] > kMaxPieceSide || points < 3 || points > 64 || count < 1 || count > 64 || !(draw.shape.cell >= 1) ||
        value < 0 || value > 9) {
        error = d.path +
                ": a shape is rect, roundRect, circle, triangle (up/down/left/right), ring, star (3 to 64 "
                "points), checker (cell of 1 or more), smile, spinner (1 to 64 dots) or digit (value 0 to 9), sized 1 "
                "to 2048";
        return false;
    }
    draw.shape.points = int(points);
    draw.shape.count = int(count);
    draw.shape.lit = int(lit % count);
    draw.shape.value = int(value);
    draw.shape.w = float(int(size[0]));
    draw.shape.h = float(int(size[1]));
    return true;
}
}  // namespace

bool PackAtlas(const Description& d, PackedAtlas& out, std::string& error,
               const std::map<std::string, PackedFont>* fonts) {
    out = PackedAtlas();
    const rapidjson::Value& root = *d.document;
    int64_t padding = 1, maxSize = 1024, textureSize = 0;
    if (!GetInt(d, root, "padding", padding, error) || !GetInt(d, root, "maxSize", maxSize, error) ||
        !GetInt(d, root, "textureSize", textureSize, error))
        return false;
    auto sprites = root.FindMember("sprites");
    if (sprites == root.MemberEnd() || !sprites->value.IsArray() || sprites->value.Empty()) {
        error = d.path + ": an atlas lists its \"sprites\"";
        return false;
    }
    std::string filter = "bilinear";
    if (!GetString(d, root, "filter", filter, error)) return false;
    if (filter != "bilinear" && filter != "point") {
        error = d.path + ": \"filter\" is bilinear or point";
        return false;
    }
    out.pointFilter = filter == "point";
    auto ui = root.FindMember("uiAtlas");
    if (ui != root.MemberEnd()) {
        if (!ui->value.IsObject()) {
            error = d.path + ": \"uiAtlas\" is a JSON object";
            return false;
        }
        if (!GetString(d, ui->value, "object", out.uiObject, error) ||
            !GetString(d, ui->value, "shader", out.uiShader, error) ||
            !GetFloat(d, ui->value, "pixelSize", out.uiPixelSize, error))
            return false;
        if (out.uiObject.empty() || out.uiShader.empty() || !(out.uiPixelSize >= 0.25f && out.uiPixelSize <= 4.0f)) {
            error = d.path + ": \"uiAtlas\" names its object and shader, with a pixel size of 0.25 to 4";
            return false;
        }
        out.uiAtlas = true;
    }
    if (padding < 0 || padding > 64 || maxSize < 16 || maxSize > 8192 ||
        (textureSize != 0 && (textureSize < 16 || textureSize > maxSize || (textureSize & (textureSize - 1)) != 0))) {
        error = d.path + ": padding 0 to 64, maxSize 16 to 8192, textureSize a power of two up to maxSize";
        return false;
    }
    std::vector<Piece> pieces;
    std::vector<ShapeDraw> draws;
    std::vector<PackedImage> sheets;  // a font's glyph sheet per piece, empty for a shape
    for (const rapidjson::Value& s : sprites->value.GetArray()) {
        if (!s.IsObject()) {
            error = d.path + ": a sprite is a JSON object";
            return false;
        }
        PackedSprite sprite;
        ShapeDraw draw;
        PackedImage sheet;
        float size[2] = {0, 0}, border[4] = {0, 0, 0, 0}, trim[4] = {0, 0, 0, 0};
        std::string font;
        if (!GetString(d, s, "name", sprite.name, error) || !GetString(d, s, "font", font, error) ||
            !GetFloats(d, s, "border", border, 4, error) || !GetFloats(d, s, "trim", trim, 4, error))
            return false;
        if (font.empty()) {
            if (!ReadShape(d, s, draw, size, error)) return false;
        } else {
            auto found = fonts != nullptr ? fonts->find(font) : std::map<std::string, PackedFont>::const_iterator();
            if (fonts == nullptr || found == fonts->end()) {
                error =
                    d.path + ": sprite \"" + sprite.name + "\" places font \"" + font + "\", which no font describes";
                return false;
            }
            sheet = FontSheet(found->second);
            if (sheet.width > kMaxPieceSide || sheet.height > kMaxPieceSide) {
                error = d.path + ": the glyph sheet of font \"" + font + "\" is larger than 2048 a side";
                return false;
            }
            size[0] = float(sheet.width);
            size[1] = float(sheet.height);
        }
        if (sprite.name.empty()) {
            error = d.path + ": every sprite has a name";
            return false;
        }
        for (float t : trim) {
            if (!(t >= 0 && t <= 256)) {
                error = d.path + ": sprite \"" + sprite.name + "\" trims 0 to 256 pixels a side";
                return false;
            }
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
        sprite.paddingLeft = int(trim[0]);
        sprite.paddingRight = int(trim[1]);
        sprite.paddingTop = int(trim[2]);
        sprite.paddingBottom = int(trim[3]);
        pieces.push_back(Piece{sprite.width, sprite.height});
        draws.push_back(draw);
        sheets.push_back(std::move(sheet));
        out.sprites.push_back(sprite);
    }
    PackedImage& image = out.image;
    const int limit = textureSize != 0 ? int(textureSize) : int(maxSize);
    if (!PackShelves(pieces, int(padding), limit, image.width, image.height)) {
        error = d.path + ": the sprites do not fit in " + std::to_string(limit) + " x " + std::to_string(limit);
        return false;
    }
    if (textureSize != 0) image.width = image.height = int(textureSize);
    image.rgba.assign(size_t(image.width) * size_t(image.height) * 4, 0);
    for (size_t i = 0; i < pieces.size(); ++i) {
        PackedSprite& sprite = out.sprites[i];
        sprite.x = pieces[i].x;
        sprite.y = pieces[i].y;
        if (!sheets[i].rgba.empty()) {
            const size_t row = size_t(sprite.width) * 4;
            for (int py = 0; py < sprite.height; ++py)
                std::memcpy(&image.rgba[(size_t(sprite.y + py) * size_t(image.width) + size_t(sprite.x)) * 4],
                            &sheets[i].rgba[size_t(py) * row], row);
            continue;
        }
        for (int py = 0; py < sprite.height; ++py) {
            for (int px = 0; px < sprite.width; ++px) {
                float rgba[4];
                ShadePixel(draws[i], px, py, rgba);
                uint8_t* p = &image.rgba[(size_t(sprite.y + py) * size_t(image.width) + size_t(sprite.x + px)) * 4];
                for (int c = 0; c < 4; ++c) p[c] = ToByte(rgba[c]);
            }
        }
    }
    return true;
}

bool PackPicture(const Description& d, PackedPicture& out, std::string& error) {
    out = PackedPicture();
    const rapidjson::Value& root = *d.document;
    float size[2] = {0, 0}, background[4] = {0, 0, 0, 0};
    if (!GetFloats(d, root, "size", size, 2, error) || !GetFloats(d, root, "background", background, 4, error))
        return false;
    if (!(size[0] >= 1) || !(size[1] >= 1) || size[0] > kMaxPieceSide || size[1] > kMaxPieceSide) {
        error = d.path + ": a picture is 1 to 2048 pixels a side";
        return false;
    }
    PackedImage& image = out.image;
    image.width = int(size[0]);
    image.height = int(size[1]);
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = ToByte(background[i % 4]);
    auto shapes = root.FindMember("shapes");
    if (shapes != root.MemberEnd()) {
        if (!shapes->value.IsArray()) {
            error = d.path + ": \"shapes\" is an array";
            return false;
        }
        for (const rapidjson::Value& s : shapes->value.GetArray()) {
            ShapeDraw draw;
            float shapeSize[2] = {0, 0}, position[2] = {0, 0};
            if (!s.IsObject() || !ReadShape(d, s, draw, shapeSize, error) ||
                !GetFloats(d, s, "position", position, 2, error)) {
                if (error.empty()) error = d.path + ": a shape is a JSON object";
                return false;
            }
            const int x0 = int(std::floor(position[0])), y0 = int(std::floor(position[1]));
            for (int py = 0; py < int(shapeSize[1]); ++py) {
                for (int px = 0; px < int(shapeSize[0]); ++px) {
                    const int x = x0 + px, y = y0 + py;
                    if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                    float rgba[4];
                    ShadePixel(draw, px, py, rgba);
                    // Drawn over what is there.
                    uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                    const float under = float(p[3]) / 255.0f, a = rgba[3] + under * (1 - rgba[3]);
                    for (int c = 0; c < 3; ++c)
                        p[c] =
                            ToByte(a > 0 ? (rgba[c] * rgba[3] + float(p[c]) / 255.0f * under * (1 - rgba[3])) / a : 0);
                    p[3] = ToByte(a);
                }
            }
        }
    }
    auto sprite = root.FindMember("sprite");
    if (sprite != root.MemberEnd()) {
        bool trim = false;
        if (!sprite->value.IsObject() || !GetBool(d, sprite->value, "trim", trim, error)) {
            if (error.empty()) error = d.path + ": \"sprite\" is a JSON object";
            return false;
        }
        out.sprite = true;
        int minX = image.width, minY = image.height, maxX = -1, maxY = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (!trim || image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] != 0) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        if (maxX < 0) {
            error = d.path + ": a trimmed sprite needs an opaque pixel";
            return false;
        }
        out.trimX = minX;
        out.trimWidth = maxX - minX + 1;
        out.trimHeight = maxY - minY + 1;
        out.trimY = image.height - 1 - maxY;  // rows from the bottom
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
    auto ui = root.FindMember("uiFont");
    if (ui != root.MemberEnd()) {
        if (!ui->value.IsObject()) {
            error = d.path + ": \"uiFont\" is a JSON object";
            return false;
        }
        if (!GetString(d, ui->value, "object", out.uiObject, error) ||
            !GetString(d, ui->value, "atlas", out.uiAtlas, error) ||
            !GetString(d, ui->value, "sprite", out.uiSprite, error))
            return false;
        auto symbols = ui->value.FindMember("symbols");
        if (symbols != ui->value.MemberEnd()) {
            if (!symbols->value.IsArray()) {
                error = d.path + ": \"symbols\" is a list of {\"sequence\", \"sprite\"}";
                return false;
            }
            for (const rapidjson::Value& sym : symbols->value.GetArray()) {
                std::pair<std::string, std::string> symbol;
                if (sym.IsObject() && (!GetString(d, sym, "sequence", symbol.first, error) ||
                                       !GetString(d, sym, "sprite", symbol.second, error)))
                    return false;
                if (symbol.first.empty() || symbol.second.empty()) {
                    error = d.path + ": a symbol names its sequence and sprite";
                    return false;
                }
                out.uiSymbols.push_back(symbol);
            }
        }
        // The toolkit's glyph table holds one UTF-16 code unit per glyph.
        const bool basic = std::all_of(codePoints.begin(), codePoints.end(), [](uint32_t cp) { return cp <= 0xFFFF; });
        if (out.uiObject.empty() || out.uiAtlas.empty() || out.uiSprite.empty() || !basic) {
            error = d.path + ": \"uiFont\" names its object, atlas and sprite, for characters up to U+FFFF";
            return false;
        }
        out.uiFont = true;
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
    out.padding = int(padding);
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

PackedImage FontSheet(const PackedFont& font) {
    int width = 0, height = 0;
    for (const PackedGlyph& g : font.glyphs) {
        width = std::max(width, g.x + std::max(g.width, 1) + font.padding);
        height = std::max(height, g.y + std::max(g.height, 1) + font.padding);
    }
    PackedImage sheet;
    sheet.width = std::min(std::max(width, 1), font.image.width);
    sheet.height = std::min(std::max(height, 1), font.image.height);
    sheet.rgba.resize(size_t(sheet.width) * size_t(sheet.height) * 4);
    for (int y = 0; y < sheet.height; ++y)
        std::memcpy(&sheet.rgba[size_t(y) * size_t(sheet.width) * 4],
                    &font.image.rgba[size_t(y) * size_t(font.image.width) * 4], size_t(sheet.width) * 4);
    return sheet;
}

UIFontTable MakeUIFontTable(const PackedFont& font, const PackedSprite& sheet) {
    UIFontTable table;
    table.charSize = font.lineHeight;
    table.baseOffset = font.baseline;
    table.texWidth = sheet.paddingLeft + sheet.width + sheet.paddingRight;
    table.texHeight = sheet.paddingTop + sheet.height + sheet.paddingBottom;
    for (const PackedGlyph& g : font.glyphs) {
        UIFontGlyph glyph;
        glyph.index = int(g.codePoint);
        glyph.x = g.x + sheet.paddingLeft;
        glyph.y = g.y + sheet.paddingTop;
        glyph.width = g.width;
        glyph.height = g.height;
        glyph.offsetX = g.offsetX;
        glyph.offsetY = g.offsetY;
        glyph.advance = g.advance;
        for (const PackedFont::Kerning& k : font.kerning) {
            if (k.second != g.codePoint) continue;
            glyph.kerning.push_back(int(k.first));
            glyph.kerning.push_back(k.amount);
        }
        table.glyphs.push_back(std::move(glyph));
    }
    return table;
}

bool EncodePicturePng(const PackedImage& image, std::vector<uint8_t>& png) {
    // The encoder reads rows as textures store them, bottom first.
    const size_t row = size_t(image.width) * 4;
    std::vector<uint8_t> stored(image.rgba.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(stored.data() + size_t(image.height - 1 - y) * row, image.rgba.data() + size_t(y) * row, row);
    ImageReference reference(image.width, image.height, int(row), kTexFormatRGBA32, stored.data());
    return EncodeImageToPNG(reference, png);
}

Morva::Texture2D* ToTexture(const PackedImage& image, const std::string& name, bool pointFilter) {
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    texture->Reset();
    texture->SetName(name.c_str());
    if (!texture->InitTexture(image.width, image.height, kTexFormatRGBA32, 0, 1)) {
        DestroySingleObject(texture);
        return nullptr;
    }
    if (pointFilter) {
        texture->GetSettings().m_FilterMode = kTexFilterNearest;
        texture->GetSettings().m_WrapMode = kTexWrapClamp;
    }
    uint8_t* pixels = texture->GetRawImageData();
    const size_t row = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(pixels + size_t(image.height - 1 - y) * row, image.rgba.data() + size_t(y) * row, row);
    return texture;
}

}  // namespace SampleData
