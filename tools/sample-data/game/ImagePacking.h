#pragma once
// The pictures of the game sample's atlases and bitmap fonts, made from descriptions: sprites drawn from
// our own shapes and glyphs rasterised from DejaVu, packed without overlap into one power-of-two RGBA
// image each. Rows run from the top (y = 0) down; ToTexture turns them the engine's way up.
//
// An atlas: {"padding": 2, "maxSize": 1024, "sprites": [{"name": "button", "shape": "roundRect",
//   "size": [64, 32], "radius": 8, "fill": [0.9, 0.5, 0.1, 1], "outline": [0, 0, 0, 1], "outlineWidth": 2,
//   "border": [8, 8, 8, 8]}, ...]}; shapes "rect", "roundRect", "circle" (an ellipse filling the size),
//   "triangle" ("direction": "up", "down", "left" or "right").
// A font: {"file": "DejaVuSans.ttf", "size": 24, "characters": " !...~", "padding": 1, "maxSize": 1024}.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"

namespace Morva {
class Texture2D;
}

namespace SampleData {

struct PackedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
};

struct PackedSprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;                               // in the image, from its top left
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;  // nine-slice borders
};

struct PackedAtlas {
    PackedImage image;
    std::vector<PackedSprite> sprites;  // in description order
};

struct PackedGlyph {
    uint32_t codePoint = 0;
    int x = 0, y = 0, width = 0, height = 0;  // in the image, from its top left
    int offsetX = 0;                          // from the pen to the bitmap's left
    int offsetY = 0;                          // from the line's top to the bitmap's top
    int advance = 0;
};

struct PackedFont {
    PackedImage image;  // white, coverage in alpha
    int size = 0;
    int lineHeight = 0;
    int baseline = 0;                 // from the line's top
    std::vector<PackedGlyph> glyphs;  // in code-point order
    struct Kerning {
        uint32_t first, second;
        int amount;
    };
    std::vector<Kerning> kerning;  // non-zero pairs of the font's own kerning table
};

bool PackAtlas(const Description& d, PackedAtlas& out, std::string& error);
bool PackFont(const Description& d, PackedFont& out, std::string& error);

// A readable, unfiltered-by-mip RGBA32 texture of the image (rows turned bottom-up), named.
Morva::Texture2D* ToTexture(const PackedImage& image, const std::string& name);

}  // namespace SampleData
