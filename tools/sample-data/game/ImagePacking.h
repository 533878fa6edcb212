#pragma once
// The pictures of the game sample's atlases, bitmap fonts and loose pictures, made from descriptions:
// sprites drawn from our own shapes and glyphs rasterised from DejaVu, packed without overlap into one
// power-of-two RGBA image each. Rows run from the top (y = 0) down; ToTexture turns them the engine's way up.
//
// An atlas: {"padding": 2, "maxSize": 1024, "textureSize": 256, "filter": "point", "uiAtlas": {"object":
//   "SampleUI Atlas", "shader": "Unlit/Transparent Colored", "pixelSize": 1}, "sprites": [{"name": "button",
//   "shape": "roundRect", "size": [64, 32], "radius": 8, "fill": [0.9, 0.5, 0.1, 1], "outline": [0, 0, 0, 1],
//   "outlineWidth": 2, "border": [8, 8, 8, 8], "trim": [2, 2, 2, 2]}, ...]}. Shapes: "rect", "roundRect",
//   "circle" (an ellipse filling the size), "triangle" ("direction": "up", "down", "left" or "right"), "ring"
//   ("thickness"), "star" ("points", "innerRadius" as a fraction of the outer one), "checker" ("cell", the
//   squares alternating "fill" and "fill2"), "smile" (a face in "fill" with eyes and mouth in "outline"),
//   "spinner" ("count" dots on a circle, dot "lit" brightest and the ones before it fading) and "digit" (the
//   seven-segment figure of "value", 0 to 9, in "fill"), "face" (a character's bust: skin "fill", "hair", "eyes"
//   and "clothes" colours, hair "style" 0 short, 1 long, 2 twin tails, 3 spiky, 4 ponytail, "mouth" 0 smile,
//   1 open, 2 flat, 3 grin; its "expression", "plain" by default, or "smile", "angry", "surprised" or "sad" redraws
//   its eyes, brows and mouth), "bomb" (a round bomb in "fill" with its "outline" rim, cap, fuse and a spark in
//   "fill2"), "emblem" (a round button in "fill" inside its "outline" rim with a sign on it in "fill2": a skill's
//   "fist", "sword", "bow", "spell" or "heal", or "heart", "shield", "bolt", "rise", "cycle" or "pause", the signs
//   that stand for a word on icons every language shows), "glow" (a soft light in "fill", brightest at its centre
//   and fading out to the ellipse's edge), "lock" (a padlock: its body in "fill" inside an "outline" rim with a
//   keyhole, its shackle in "fill2"). "border" is left,
//   right, top, bottom; "trim" gives the transparent margins (left, right, top, bottom) trimmed away when
//   packing, which the sprite keeps as padding. "textureSize" makes the image exactly that square. A sprite's
//   "label" ({"text": "10", "fill", "outline", "outlineWidth"}, a picture's lettering without its place) is
//   lettered over its shape. An atlas is the same for every language, so lettering spells no word in Latin letters
//   outside a raw image under "Localize/<language>/" (figures and signs such as "+", "$" or a star are fine).
// An atlas sprite may instead be a font's glyph sheet: {"name": "font_dejavu24", "font": "sample_dejavu_24",
//   "trim": [1, 1, 1, 1]} places the used part of that font's image (fonts/sample_dejavu_24.json) as the sprite.
// A font: {"file": "DejaVuSans.ttf", "size": 24, "characters": " !...~", "padding": 1, "maxSize": 1024,
//   "uiFont": {"object": "SampleFont", "atlas": "sample_ui", "sprite": "font_dejavu24", "symbols":
//   [{"sequence": ":)", "sprite": "icon_smile"}]}}; with "uiFont" the font is also the UI toolkit's bitmap font
//   object drawn from that sprite of that UI atlas, its symbols drawn as sprites of the same atlas. With "art":
//   {"outline": 3, "outlineColor": [r, g, b, a], "top": [...], "bottom": [...]} its glyphs are drawn coloured:
//   shaded from "top" to "bottom" down a figure's height, inside a rim that many pixels wide.
// A picture: {"size": [101, 50], "background": [r, g, b, a], "shapes": [{...a sprite's shape fields...,
//   "position": [x, y]}], "sprite": {"trim": true}}: shapes drawn over the background from the top left;
//   with "sprite" the picture is also an engine sprite whose texture rectangle is the picture's opaque part.
//   A picture's shape may be lettering: {"shape": "text", "position", "size", "key": "dictionary key" or
//   "text": "literal", "fill", "fill2" (optional: the letters shade from "fill" at their top to it at their foot),
//   "outline", "outlineWidth", "align": "center" (or "left", "right"), "bold": true},
//   its lines fitted into the size, Latin in DejaVu Sans and the rest (kana, kanji) in IPA Gothic. Without a
//   key or a text it draws the caption of the raw image being drawn.
//   A picture's shape may be a figure: {"shape": "figure", "model": "ch10001_base_00_mdl", "framing": "head" (head
//   and shoulders) or "full" (head to feet), "position", "size"}, that model rendered into the size
//   (FigurePictures.h); only a drawing given the generator's figures draws one.
// A raw image (the picture's "raw" list) may draw itself otherwise: its own "caption" (a dictionary key), its
//   "language" ("ja" or "en"; else the language folder of a "Localize/<language>/" path, else English), and its
//   own "size", "background" or "shapes" in place of the picture's.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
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
    int x = 0, y = 0, width = 0, height = 0;                                   // in the image, from its top left
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;      // nine-slice borders
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;  // margins trimmed away
};

struct PackedAtlas {
    PackedImage image;
    std::vector<PackedSprite> sprites;  // in description order
    bool pointFilter = false;           // "filter": "point"
    // "uiAtlas": the UI toolkit's atlas object made of it, its material's shader and pixel size.
    bool uiAtlas = false;
    std::string uiObject, uiShader = "Unlit/Transparent Colored";
    float uiPixelSize = 1.0f;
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
    int padding = 0;               // around each glyph in the image
    // "uiFont": the UI toolkit's font object, the atlas description and sprite holding the glyph sheet, and
    // the symbols (sequence, sprite name).
    bool uiFont = false;
    std::string uiObject, uiAtlas, uiSprite;
    std::vector<std::pair<std::string, std::string>> uiSymbols;
};

// A UI font's glyph table as the toolkit's bitmap font stores it: glyphs placed on the atlas sprite's padded
// area (the sheet with the sprite's paddings around it), each with the kerning pairs in which it comes second
// (previous character, amount, ...); the char size is the font's line height.
struct UIFontGlyph {
    int index = 0, x = 0, y = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, advance = 0;
    std::vector<int> kerning;
};
struct UIFontTable {
    int charSize = 0, baseOffset = 0, texWidth = 0, texHeight = 0;
    std::vector<UIFontGlyph> glyphs;
};

// A picture, and the engine sprite made of it when the description asks for one.
struct PackedPicture {
    PackedImage image;
    bool sprite = false;
    // The opaque part's bounding box, from the bottom left (the engine's way), in texels.
    int trimX = 0, trimY = 0, trimWidth = 0, trimHeight = 0;
};

// The sample's dictionary as captions read it: key to its Japanese and English texts.
using CaptionDictionary = std::map<std::string, std::pair<std::string, std::string>>;
// m_dictionary's rows of the described tables.
CaptionDictionary CaptionDictionaryOf(const DescriptionSet& set);

// What draws a picture's "figure" shapes: `out` gets the shape's model rendered at width x height, coverage in alpha.
class PictureFigures {
  public:
    virtual ~PictureFigures() = default;
    virtual bool Draw(const Description& d, const rapidjson::Value& shape, int width, int height, PackedImage& out,
                      std::string& error) const = 0;
};

// What a picture's lettering draws: texts of the dictionary in a language, and a raw image's caption key; and what
// draws its figures.
struct PictureTexts {
    const CaptionDictionary* dictionary = nullptr;
    std::string language = "en";
    std::string caption;
    const PictureFigures* figures = nullptr;
    // A raw image whose path is the same for every language: any device may show it, so it letters no dictionary
    // text (a label over it reads that text in the device's language).
    bool languageNeutral = false;
    // A raw image under "Localize/<language>/", which only devices of that language show: the one place whose
    // lettering may spell a word in Latin letters as it stands.
    bool inLanguageFolder = false;
};

// One raw image of a picture as drawn for its path.
struct RawPicture {
    std::string path;
    std::string language;
    PackedImage image;
    int letteredPixels = 0;  // pixels the picture's lettering inked
};

// Fonts an atlas places as sprites are looked up by description name in `fonts`.
bool PackAtlas(const Description& d, PackedAtlas& out, std::string& error,
               const std::map<std::string, PackedFont>* fonts = nullptr);
// `entry`, a raw image of the picture, draws with its own size, background and shapes where it gives them;
// `letteredPixels` counts the pixels lettering inked.
bool PackPicture(const Description& d, PackedPicture& out, std::string& error, const PictureTexts* texts = nullptr,
                 const rapidjson::Value* entry = nullptr, int* letteredPixels = nullptr);
// Every raw image the picture lists, each drawn for its own language, caption and shapes; an empty list for a
// picture without raw images.
bool PackRawPictures(const Description& d, const CaptionDictionary* dictionary, std::vector<RawPicture>& out,
                     std::string& error, const PictureFigures* figures = nullptr);
bool PackFont(const Description& d, PackedFont& out, std::string& error);
// The part of the font's image its glyphs use, with the font's padding after them: an atlas sprite's pixels.
PackedImage FontSheet(const PackedFont& font);
// The glyph table of a font whose sheet is the atlas sprite `sheet`.
UIFontTable MakeUIFontTable(const PackedFont& font, const PackedSprite& sheet);

// A readable RGBA32 texture of the image without mipmaps (rows turned bottom-up), named; point filtering
// when asked (pixel-exact UI).
// The image as a PNG file, its top row first as image files keep them.
bool EncodePicturePng(const PackedImage& image, std::vector<uint8_t>& png);
Morva::Texture2D* ToTexture(const PackedImage& image, const std::string& name, bool pointFilter = false);

}  // namespace SampleData
