// The sample's art: atlases and fonts packed without overlap, pictures lettered in each language, characters'
// pictures drawn from their figures, icons that read as what they name.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

TEST(ImagePacking, AtlasSpritesAreDrawnInsideTheImageWithoutOverlap) {
    Description d = JsonDescription("shapes", R"({"padding": 2, "sprites": [
        {"name": "white", "shape": "rect", "size": [6, 4], "fill": [1, 1, 1, 1]},
        {"name": "ring", "shape": "circle", "size": [40, 40], "fill": [0, 0, 1, 1], "outline": [1, 0, 0, 1],
         "outlineWidth": 3},
        {"name": "arrow", "shape": "triangle", "direction": "left", "size": [20, 10]},
        {"name": "panel", "shape": "roundRect", "size": [70, 30], "radius": 6, "border": [6, 6, 6, 6]}]})");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    const PackedImage& image = atlas.image;
    EXPECT_EQ(image.width & (image.width - 1), 0);
    EXPECT_EQ(image.height & (image.height - 1), 0);
    ASSERT_EQ(atlas.sprites.size(), 4u);
    for (size_t i = 0; i < atlas.sprites.size(); ++i) {
        const PackedSprite& a = atlas.sprites[i];
        EXPECT_GE(a.x, 2);
        EXPECT_GE(a.y, 2);
        EXPECT_LE(a.x + a.width + 2, image.width);
        EXPECT_LE(a.y + a.height + 2, image.height);
        for (size_t j = i + 1; j < atlas.sprites.size(); ++j) {
            const PackedSprite& b = atlas.sprites[j];
            EXPECT_FALSE(Overlap(a.x - 2, a.y - 2, a.width + 4, a.height + 4, b.x, b.y, b.width, b.height))
                << a.name << " and " << b.name;
        }
    }
    auto pixel = [&](int x, int y) { return &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4]; };
    const PackedSprite& white = atlas.sprites[0];
    EXPECT_EQ(pixel(white.x + 1, white.y + 1)[0], 255);
    EXPECT_EQ(pixel(white.x + 1, white.y + 1)[3], 255);
    const PackedSprite& ring = atlas.sprites[1];
    // Blue inside, red on the outline, clear in the corner.
    EXPECT_EQ(pixel(ring.x + 20, ring.y + 20)[2], 255);
    EXPECT_EQ(pixel(ring.x + 20, ring.y + 1)[0], 255);
    EXPECT_EQ(pixel(ring.x, ring.y)[3], 0);
    EXPECT_EQ(atlas.sprites[3].borderLeft, 6);

    const char* bad[] = {R"({"sprites": []})", R"({"sprites": [{"name": "a", "shape": "hexagon", "size": [4, 4]}]})",
                         R"({"sprites": [{"name": "a", "size": [0, 4]}]})",
                         R"({"sprites": [{"name": "a", "size": [4, 4]}, {"name": "a", "size": [4, 4]}]})",
                         R"({"maxSize": 16, "sprites": [{"name": "a", "size": [40, 4]}]})"};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackAtlas(b, atlas, error)) << text;
    }
}

// A digit sprite is the seven-segment figure of its value as a display lights it, its segments apart at the
// corners (the platforms' numbers are made of them): each of the seven bars is lit exactly for the figures that use
// it, the hollows and the corners stay empty (a 3 joined at its corners reads as an E turned round); a value past 9
// is refused.
TEST(ImagePacking, DigitSpritesDrawTheirSevenSegmentFigure) {
    std::string sprites;
    for (int value = 0; value <= 9; ++value)
        sprites += std::string(value > 0 ? "," : "") + R"({"name": "n)" + std::to_string(value) +
                   R"(", "shape": "digit", "value": )" + std::to_string(value) +
                   R"(, "size": [10, 20], "fill": [1, 1, 1, 1]})";
    Description d = JsonDescription("digits", R"({"padding": 1, "sprites": [)" + sprites + "]}");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    ASSERT_EQ(atlas.sprites.size(), 10u);
    // The bars by their display letters: a top, b upper right, c lower right, d bottom, e lower left, f upper
    // left, g middle; each read at its middle, in the sprite's rows from the top.
    const struct {
        char letter;
        int x, y;
    } bars[7] = {{'a', 5, 0}, {'b', 9, 5}, {'c', 9, 15}, {'d', 5, 19}, {'e', 0, 15}, {'f', 0, 5}, {'g', 5, 10}};
    const char* const figures[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                     "acdfg",  "acdefg", "abc",   "abcdefg", "abcdfg"};
    for (const PackedSprite& sprite : atlas.sprites) {
        const int value = sprite.name[1] - '0';
        SCOPED_TRACE(value);
        auto lit = [&](int x, int y) {
            return atlas.image.rgba[(size_t(sprite.y + y) * size_t(atlas.image.width) + size_t(sprite.x + x)) * 4 + 3] >
                   128;
        };
        for (const auto& bar : bars)
            EXPECT_EQ(lit(bar.x, bar.y), std::strchr(figures[value], bar.letter) != nullptr) << "bar " << bar.letter;
        EXPECT_FALSE(lit(5, 5) || lit(5, 15)) << "a hollow is filled";
        EXPECT_FALSE(lit(0, 0) || lit(9, 0) || lit(0, 19) || lit(9, 19)) << "a corner is filled";
    }
    Description bad =
        JsonDescription("bad", R"({"sprites": [{"name": "a", "shape": "digit", "value": 10, "size": [10, 20]}]})");
    EXPECT_FALSE(PackAtlas(bad, atlas, error));
}

// Each battle order's icon is in the sample UI atlas, and so are the tactics popup's two forms of it, its "seat"
// named "bt" with "_on" and "_off"; each draws the order's sign on its ground, a light and a dark part across its
// middle (drawn as plain fills, the popup showed three grey squares and the button a bare disc), and the two forms
// differ.
TEST(ImagePacking, TheSampleUIAtlasHoldsTheBattleOrdersIconsAndTheirToggleForms) {
    Description d;
    std::map<std::string, PackedFont> fonts;
    std::string error = ReadSampleUIAtlas(d, fonts);
    ASSERT_EQ(error, "");
    PackedAtlas atlas;
    ASSERT_TRUE(PackAtlas(d, atlas, error, &fonts)) << error;
    std::set<std::string> sprites;
    for (const PackedSprite& s : atlas.sprites) sprites.insert(s.name);
    std::vector<MasterTable> tables;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    const MasterTable* orders = nullptr;
    for (const MasterTable& t : tables)
        if (t.name == "m_team_battle_order") orders = &t;
    ASSERT_NE(orders, nullptr);
    ASSERT_EQ(orders->rows.size(), 3u);
    for (const auto& row : orders->rows) {
        const std::string icon = row[1].value_or("");
        SCOPED_TRACE(icon);
        ASSERT_EQ(icon.rfind("seat", 0), 0u);
        EXPECT_TRUE(sprites.count(icon));
        const std::string toggle = "bt" + icon.substr(4);
        EXPECT_TRUE(sprites.count(toggle + "_on"));
        EXPECT_TRUE(sprites.count(toggle + "_off"));
        // The lightest and darkest opaque pixels across the sprite's middle half, and their mean colour.
        struct Middle {
            float darkest = 1, lightest = 0;
            float mean[3] = {0, 0, 0};
        };
        const auto middle = [&](const std::string& name) {
            Middle m;
            int count = 0;
            for (const PackedSprite& sprite : atlas.sprites) {
                if (sprite.name != name) continue;
                for (int y = sprite.height / 4; y < sprite.height * 3 / 4; ++y) {
                    for (int x = sprite.width / 4; x < sprite.width * 3 / 4; ++x) {
                        const uint8_t* p =
                            &atlas.image
                                 .rgba[(size_t(sprite.y + y) * size_t(atlas.image.width) + size_t(sprite.x + x)) * 4];
                        if (p[3] < 200) continue;
                        const float light = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255;
                        m.darkest = std::min(m.darkest, light);
                        m.lightest = std::max(m.lightest, light);
                        for (int c = 0; c < 3; ++c) m.mean[c] += p[c] / 255.0f;
                        ++count;
                    }
                }
            }
            for (float& c : m.mean) c /= float(std::max(count, 1));
            return m;
        };
        const Middle seat = middle(icon), on = middle(toggle + "_on"), off = middle(toggle + "_off");
        for (const auto& [name, m] : {std::pair{icon, seat}, {toggle + "_on", on}, {toggle + "_off", off}})
            EXPECT_GT(m.lightest - m.darkest, 0.25f) << name << " draws no sign, only a fill";
        float apart = 0;
        for (int c = 0; c < 3; ++c) apart += std::fabs(on.mean[c] - off.mean[c]);
        EXPECT_GT(apart, 0.2f) << "the selected and unselected forms look alike";
    }
}

// The item box's character rows switch their button between these three: a name missing from the atlas
// leaves only the mask over nothing where a team member's button is.
TEST(ImagePacking, TheSampleUIAtlasHoldsTheItemBoxRowsButtons) {
    Description d;
    std::map<std::string, PackedFont> fonts;
    std::string error = ReadSampleUIAtlas(d, fonts);
    ASSERT_EQ(error, "");
    PackedAtlas atlas;
    ASSERT_TRUE(PackAtlas(d, atlas, error, &fonts)) << error;
    std::set<std::string> sprites;
    for (const PackedSprite& s : atlas.sprites) sprites.insert(s.name);
    for (const char* name : {"bt_toggle1_on", "bt_toggle1_off", "base_bt"}) EXPECT_TRUE(sprites.count(name)) << name;
}

// The UI toolkit's sample atlas: the sprites the showcase and the toolkit's suites name, in one 512 x 512
// point-filtered texture, with the object and shader of its UI atlas; trimmed icons keep their margins; the
// sample font's glyph sheet is a sprite with one pixel of padding, and its glyph table refers to the padded
// area.
TEST(ImagePacking, TheSampleUIAtlasHoldsWhatTheShowcaseNames) {
    Description d;
    std::map<std::string, PackedFont> fonts;
    std::string error = ReadSampleUIAtlas(d, fonts);
    ASSERT_EQ(error, "");
    PackedAtlas atlas;
    EXPECT_FALSE(PackAtlas(d, atlas, error));  // the font sheet needs its font
    ASSERT_TRUE(PackAtlas(d, atlas, error, &fonts)) << error;
    EXPECT_EQ(atlas.image.width, 512);
    EXPECT_EQ(atlas.image.height, 512);
    EXPECT_TRUE(atlas.pointFilter);
    EXPECT_TRUE(atlas.uiAtlas);
    EXPECT_EQ(atlas.uiObject, "SampleUI Atlas");
    EXPECT_EQ(atlas.uiShader, "Unlit/Transparent Colored");
    auto find = [&](const std::string& name) -> const PackedSprite* {
        for (const PackedSprite& s : atlas.sprites)
            if (s.name == name) return &s;
        return nullptr;
    };
    const PackedSprite* window = find("window");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ((std::vector<int>{window->width, window->height, window->borderLeft, window->borderTop}),
              (std::vector<int>{48, 48, 8, 8}));
    ASSERT_NE(find("button"), nullptr);
    EXPECT_EQ(find("button")->borderRight, 6);
    for (const char* icon : {"icon_star", "icon_smile"}) {
        ASSERT_NE(find(icon), nullptr) << icon;
        EXPECT_EQ((std::vector<int>{find(icon)->paddingLeft, find(icon)->paddingRight, find(icon)->paddingTop,
                                    find(icon)->paddingBottom}),
                  (std::vector<int>{2, 2, 2, 2}))
            << icon;
    }
    for (const char* name : {"white", "gauge", "bar", "tile", "spin_1", "spin_8"})
        EXPECT_NE(find(name), nullptr) << name;
    // Spinner frames differ from each other; the checker's two cells differ.
    const PackedSprite* a = find("spin_1");
    const PackedSprite* b = find("spin_2");
    int differing = 0;
    for (int y = 0; y < a->height; ++y)
        for (int x = 0; x < a->width; ++x)
            differing += atlas.image.rgba[(size_t(a->y + y) * 512 + size_t(a->x + x)) * 4 + 3] !=
                         atlas.image.rgba[(size_t(b->y + y) * 512 + size_t(b->x + x)) * 4 + 3];
    EXPECT_GT(differing, 10);

    // The glyph sheet: the font's pixels as they are, and the table's glyphs inside the padded area at the
    // same pixels; kerning comes second-character first ("AV" is held by 'V').
    const PackedFont& font = fonts.begin()->second;
    const PackedSprite* sheet = find("font_dejavu24");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ((std::vector<int>{sheet->paddingLeft, sheet->paddingRight, sheet->paddingTop, sheet->paddingBottom}),
              (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(sheet->width, FontSheet(font).width);
    EXPECT_TRUE(font.uiFont);
    EXPECT_EQ(font.uiObject, "SampleFont");
    EXPECT_EQ(font.uiSymbols, (std::vector<std::pair<std::string, std::string>>{{":)", "icon_smile"}}));
    const UIFontTable table = MakeUIFontTable(font, *sheet);
    EXPECT_EQ(table.texWidth, sheet->width + 2);
    EXPECT_EQ(table.texHeight, sheet->height + 2);
    EXPECT_EQ(table.charSize, font.lineHeight);
    ASSERT_EQ(table.glyphs.size(), font.glyphs.size());
    int mismatched = 0, covered = 0, kerned = 0;
    for (size_t i = 0; i < table.glyphs.size(); ++i) {
        const UIFontGlyph& g = table.glyphs[i];
        const PackedGlyph& packed = font.glyphs[i];
        EXPECT_GE(g.x, 1);
        EXPECT_LE(g.x + g.width, table.texWidth - 1);
        EXPECT_LE(g.y + g.height, table.texHeight - 1);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const uint8_t* inAtlas =
                    &atlas.image.rgba[(size_t(sheet->y - 1 + g.y + y) * 512 + size_t(sheet->x - 1 + g.x + x)) * 4];
                const uint8_t* inFont =
                    &font.image.rgba[(size_t(packed.y + y) * size_t(font.image.width) + size_t(packed.x + x)) * 4];
                mismatched += inAtlas[3] != inFont[3];
                covered += inFont[3] > 128;
            }
        if (g.index == 'V')
            for (size_t k = 0; k + 1 < g.kerning.size(); k += 2) kerned += g.kerning[k] == 'A' && g.kerning[k + 1] < 0;
    }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(covered, 1000);
    EXPECT_EQ(kerned, 1);

    const char* bad[] = {
        R"({"textureSize": 100, "sprites": [{"name": "a", "size": [4, 4]}]})",
        R"({"textureSize": 16, "sprites": [{"name": "a", "size": [40, 4]}]})",
        R"({"sprites": [{"name": "a", "size": [4, 4], "trim": [-1, 0, 0, 0]}]})",
        R"({"filter": "cubic", "sprites": [{"name": "a", "size": [4, 4]}]})",
        R"({"uiAtlas": {"shader": "Unlit/Transparent Colored"}, "sprites": [{"name": "a", "size": [4, 4]}]})",
        R"({"sprites": [{"name": "a", "shape": "star", "points": 2, "size": [4, 4]}]})"};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackAtlas(b, atlas, error)) << text;
    }
}

// A picture is drawn over its background; as an engine sprite its texture rectangle is its opaque part,
// counted from the bottom.
TEST(ImagePacking, PicturesDrawOverTheirBackgroundAndTrimToTheirOpaquePart) {
    Description d = JsonDescription("picture", R"({"size": [10, 8], "background": [0, 0, 0, 0],
        "shapes": [{"shape": "rect", "position": [2, 1], "size": [5, 4], "fill": [1, 0, 0, 1]}],
        "sprite": {"trim": true}})");
    PackedPicture picture;
    std::string error;
    ASSERT_TRUE(PackPicture(d, picture, error)) << error;
    EXPECT_TRUE(picture.sprite);
    EXPECT_EQ((std::vector<int>{picture.trimX, picture.trimY, picture.trimWidth, picture.trimHeight}),
              (std::vector<int>{2, 3, 5, 4}));
    EXPECT_EQ(picture.image.rgba[(1 * 10 + 2) * 4], 255);
    EXPECT_EQ(picture.image.rgba[(0 * 10 + 0) * 4 + 3], 0);
    const char* bad[] = {R"({"size": [0, 4]})", R"({"size": [4, 4], "sprite": {"trim": true}})",
                         R"({"size": [4, 4], "shapes": [{"shape": "blob", "size": [2, 2]}]})"};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackPicture(b, picture, error)) << text;
    }
}

// Lettering draws the dictionary's text of its language (kana through IPA Gothic), fitted into its box, and a
// raw image draws its own caption; a missing text is refused by name, and so is dictionary text on a raw image whose
// path is the same for every language, and a word spelt in Latin letters anywhere but under a language's folder.
TEST(ImagePacking, LetteringDrawsTheDictionarysTextInEachLanguage) {
    Description d = JsonDescription("caption", R"({"size": [120, 32], "background": [0.2, 0.4, 0.8, 1],
        "raw": [{"path": "Localize/ja/text_a.pb", "version": 1, "caption": "cap_a"},
                {"path": "Localize/en/text_a.pb", "version": 1, "caption": "cap_a"},
                {"path": "Localize/en/text_b.pb", "version": 1, "caption": "cap_b"},
                {"path": "Localize/en/banner.pb", "version": 1, "caption": "cap_b",
                 "shapes": [{"shape": "text", "position": [0, 0], "size": [60, 32], "text": "Go"}]}],
        "shapes": [{"shape": "text", "position": [4, 2], "size": [112, 28], "outline": [0, 0, 0, 1],
                    "outlineWidth": 2}]})");
    const CaptionDictionary dictionary{{"cap_a", {"クエスト", "Quest"}},
                                       {"cap_b", {"ガチャ", "A very long caption text"}}};
    std::vector<RawPicture> raws;
    std::string error;
    ASSERT_TRUE(PackRawPictures(d, &dictionary, raws, error)) << error;
    ASSERT_EQ(raws.size(), 4u);
    EXPECT_EQ(raws[0].language, "ja");
    EXPECT_EQ(raws[1].language, "en");
    EXPECT_EQ(raws[3].language, "en");
    for (const RawPicture& raw : raws) EXPECT_GT(raw.letteredPixels, 40) << raw.path;
    EXPECT_NE(raws[0].image.rgba, raws[1].image.rgba);
    EXPECT_NE(raws[1].image.rgba, raws[2].image.rgba);
    // The long caption shrinks into the box: its ink stays inside the 4-pixel margin it was given.
    const PackedImage& longOne = raws[2].image;
    for (int y = 0; y < longOne.height; ++y)
        for (int x : {0, 1, longOne.width - 2, longOne.width - 1})
            EXPECT_LT(longOne.rgba[(size_t(y) * size_t(longOne.width) + size_t(x)) * 4], 100) << x << "," << y;
    // The raw image with shapes of its own draws only them: the bare background right of its 60-pixel lettering.
    const PackedImage& own = raws[3].image;
    for (int y = 0; y < own.height; ++y)
        for (int x = 64; x < own.width; ++x) EXPECT_EQ(own.rgba[(size_t(y) * size_t(own.width) + size_t(x)) * 4], 51);
    const char* bad[][2] = {
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1, "caption": "missing"}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20]}]})",
         "missing"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20]}]})",
         "\"caption\""},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1, "language": "de"}]})", "\"ja\" or \"en\""},
        // A path any device shows letters no dictionary text, whichever language it names.
        {R"({"size": [40, 20], "raw": [{"path": "EventQuest/a.pb", "version": 1, "caption": "cap_a"}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20]}]})",
         "same for every language"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1, "language": "ja",
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "key": "cap_a"}]}]})",
         "same for every language"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "text": "x", "align": "up"}]})",
         "aligned"},
        // An abbreviation on an icon any device shows reads in one language only; figures and signs read in all.
        {R"({"size": [40, 20], "raw": [{"path": "Items/a/thumb.pb", "version": 1,
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "text": "ATK"}]}]})",
         "every language shows"},
        {R"({"size": [40, 20], "raw": [{"path": "a.pb", "version": 1}],
             "shapes": [{"shape": "text", "position": [0, 0], "size": [40, 20], "text": "+50% x"}]})",
         "every language shows"},
    };
    for (const auto& c : bad) {
        Description b = JsonDescription("bad", c[0]);
        error.clear();
        EXPECT_FALSE(PackRawPictures(b, &dictionary, raws, error)) << c[0];
        EXPECT_NE(error.find(c[1]), std::string::npos) << error;
    }
}

// The signs that stand for words on icons every language shows each draw a figure of their own on the button: light
// ink in a good share of the disc, and no two alike.
TEST(ImagePacking, EachWordsSignDrawsAFigureOfItsOwn) {
    const char* const signs[] = {"heart", "shield", "bolt", "rise",  "cycle",
                                 "pause", "loupe",  "link", "sword", "spell"};
    std::string sprites;
    for (const char* sign : signs)
        sprites += std::string(sprites.empty() ? "" : ",") + R"({"name": ")" + sign +
                   R"(", "shape": "emblem", "emblem": ")" + sign +
                   R"(", "size": [40, 40], "fill": [0.1, 0.1, 0.1, 1], "fill2": [1, 1, 1, 1]})";
    Description d = JsonDescription("signs", "{\"padding\": 2, \"sprites\": [" + sprites + "]}");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    ASSERT_EQ(atlas.sprites.size(), std::size(signs));
    std::set<std::vector<bool>> seen;
    for (const PackedSprite& sprite : atlas.sprites) {
        std::vector<bool> ink;
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x)
                ink.push_back(atlas.image.rgba[(size_t(y) * size_t(atlas.image.width) + size_t(x)) * 4] > 200);
        const auto inked = std::count(ink.begin(), ink.end(), true);
        EXPECT_GT(inked, 100) << sprite.name << " draws too little of its sign";
        EXPECT_LT(inked, 40 * 40 / 2) << sprite.name << " covers its button";
        EXPECT_TRUE(seen.insert(ink).second) << sprite.name << " draws another sign's figure";
    }
    Description unknown = JsonDescription("unknown", R"({"sprites": [{"name": "s", "shape": "emblem",
        "emblem": "word", "size": [40, 40]}]})");
    EXPECT_FALSE(PackAtlas(unknown, atlas, error));
    EXPECT_NE(error.find("loupe or link"), std::string::npos) << error;
}

// An atlas sprite's label is lettered over its shape, inside the sprite: a dark disc gains light figures. An atlas
// is the same for every language, so a label spelling a word is refused.
TEST(ImagePacking, AtlasSpriteLabelsAreLetteredOverTheirShape) {
    Description d = JsonDescription("labels", R"({"padding": 2, "sprites": [
        {"name": "plain", "shape": "circle", "size": [48, 48], "fill": [0.1, 0.1, 0.1, 1]},
        {"name": "lettered", "shape": "circle", "size": [48, 48], "fill": [0.1, 0.1, 0.1, 1],
         "label": {"text": "10", "fill": [1, 1, 1, 1]}}]})");
    PackedAtlas atlas;
    std::string error;
    ASSERT_TRUE(PackAtlas(d, atlas, error)) << error;
    auto light = [&](const PackedSprite& sprite) {
        int count = 0;
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y)
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x)
                if (atlas.image.rgba[(size_t(y) * size_t(atlas.image.width) + size_t(x)) * 4] > 200) ++count;
        return count;
    };
    EXPECT_EQ(light(atlas.sprites[0]), 0);
    EXPECT_GT(light(atlas.sprites[1]), 60);
    Description bad = JsonDescription("bad", R"({"sprites": [{"name": "s", "size": [8, 8], "label": "EX"}]})");
    EXPECT_FALSE(PackAtlas(bad, atlas, error));
    EXPECT_NE(error.find("label"), std::string::npos) << error;
    Description word = JsonDescription("word", R"({"sprites": [{"name": "s", "shape": "circle", "size": [48, 48],
        "label": {"text": "AUTO"}}]})");
    EXPECT_FALSE(PackAtlas(word, atlas, error));
    EXPECT_NE(error.find("every language shows"), std::string::npos) << error;
}

// Every caption the sample publishes is lettered, not a plain bar: each raw image under a language's folder or
// naming a caption inks its text, and its two languages differ.
TEST(ImagePacking, EverySampleCaptionIsLetteredInEachLanguage) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    std::map<std::string, std::vector<uint8_t>> byPath;
    int captions = 0;
    for (const Description& d : set.pictures) {
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(d, &dictionary, raws, error, &painter)) << error;
        auto list = d.Root().FindMember("raw");
        for (size_t i = 0; i < raws.size(); ++i) {
            const bool named = list->value[rapidjson::SizeType(i)].HasMember("caption");
            if (!named && raws[i].path.find("Localize/") == std::string::npos) continue;
            ++captions;
            EXPECT_GT(raws[i].letteredPixels, 40) << d.path << ": " << raws[i].path << " is not lettered";
            byPath[raws[i].path] = raws[i].image.rgba;
        }
    }
    EXPECT_GT(captions, 60);
    for (const auto& [path, rgba] : byPath) {
        const size_t at = path.find("Localize/ja/");
        if (at == std::string::npos) continue;
        const std::string english = path.substr(0, at) + "Localize/en/" + path.substr(at + 12);
        ASSERT_EQ(byPath.count(english), 1u) << english;
        EXPECT_NE(rgba, byPath[english]) << path << " reads the same in both languages";
    }
}

// A caption picture is lettering, on a plate of the button's colour at most: the button it lies on carries its own
// marks, and a mark drawn into the caption as well stood twice on the league's battle button (a large star beside the
// row's own).
TEST(ImagePacking, ACaptionPictureIsItsLetteringOnAPlateAtMost) {
    const DescriptionSet& set = SampleDescriptions();
    int captions = 0;
    for (const Description& d : set.pictures) {
        auto list = d.Root().FindMember("raw");
        if (list == d.Root().MemberEnd()) continue;
        for (const rapidjson::Value& raw : list->value.GetArray()) {
            const std::string path = raw["path"].GetString();
            if (!raw.HasMember("caption") && path.find("Localize/") == std::string::npos) continue;
            const rapidjson::Value& shapes = raw.HasMember("shapes") ? raw["shapes"] : d.Root()["shapes"];
            ++captions;
            for (const rapidjson::Value& shape : shapes.GetArray()) {
                const std::string kind = shape["shape"].GetString();
                EXPECT_TRUE(kind == "text" || kind == "rect" || kind == "roundRect")
                    << d.path << ": " << path << " draws a " << kind << " beside its lettering";
            }
        }
    }
    EXPECT_GT(captions, 60);
}

// An item thumbnail's sign sits in its upper half: the cells that show an item print its amount across the lower
// corner, and both must read.
TEST(ImagePacking, ItemThumbnailSignsKeepClearOfTheAmount) {
    const DescriptionSet& set = SampleDescriptions();
    const Description* d = set.Find(set.pictures, "ThumbItem");
    ASSERT_NE(d, nullptr);
    const float height = d->Root()["size"][1].GetFloat();
    int signs = 0;
    for (const auto& raw : d->Root()["raw"].GetArray()) {
        if (!raw.HasMember("shapes")) continue;
        for (const auto& shape : raw["shapes"].GetArray()) {
            if (std::string(shape["shape"].GetString()) != "emblem") continue;
            ++signs;
            EXPECT_LE(shape["position"][1].GetFloat() + shape["size"][1].GetFloat(), height / 2)
                << raw["path"].GetString() << "'s sign reaches the amount's corner";
        }
    }
    EXPECT_GE(signs, 17);
}

// A currency's thumbnail shows the currency (coins, soul tickets, gold) as the menu header draws it, never a
// numbered stand-in: no lettering, and each amount's picture its own, so a larger amount reads as more.
TEST(ImagePacking, CurrencyThumbnailsShowTheirCurrencyByAmount) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* d = set.Find(set.pictures, "ThumbItem");
    ASSERT_NE(d, nullptr);
    std::vector<RawPicture> raws;
    ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error)) << error;
    std::map<std::string, const RawPicture*> byPath;
    for (const RawPicture& raw : raws) byPath[raw.path] = &raw;
    const std::vector<std::vector<int>> families = {
        {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11}, {17, 18, 19, 20, 21, 22}};  // coins, soul tickets, gold
    for (const std::vector<int>& family : families) {
        std::map<std::vector<uint8_t>, std::string> seen;
        for (int id : family) {
            char path[32];
            std::snprintf(path, sizeof path, "Items/%04d/thumb.pb", id);
            ASSERT_TRUE(byPath.count(path)) << path;
            EXPECT_EQ(byPath[path]->letteredPixels, 0) << path << " letters a stand-in";
            auto [at, added] = seen.emplace(byPath[path]->image.rgba, path);
            EXPECT_TRUE(added) << path << " looks the same as " << at->second;
        }
    }
}

// Each character is known by its face: every thumbnail, standing picture and gacha picture differs from the other
// characters' (the standing pictures of the friend screen's two are their own too, as is each enemy kind's
// thumbnail), the thumbnails by more than a few pixels.
TEST(ImagePacking, EveryCharactersPicturesDifferFromEveryOthers) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    for (const char* name : {"ThumbCharacter", "CharacterStand", "StandGacha", "TheaterStand", "FriendStand",
                             "GachaPoolCharacters", "ThumbEnemy"}) {
        const Description* d = set.Find(set.pictures, name);
        ASSERT_NE(d, nullptr) << name;
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error, &painter)) << error;
        ASSERT_GE(raws.size(), 2u) << name;
        std::map<std::vector<uint8_t>, std::string> seen;
        for (const RawPicture& raw : raws) {
            auto [at, added] = seen.emplace(raw.image.rgba, raw.path);
            EXPECT_TRUE(added) << raw.path << " looks the same as " << at->second;
        }
        if (std::string(name) != "ThumbCharacter") continue;
        EXPECT_EQ(raws.size(), 17u);
        for (size_t i = 0; i < raws.size(); ++i)
            for (size_t j = i + 1; j < raws.size(); ++j) {
                const std::vector<uint8_t>&a = raws[i].image.rgba, &b = raws[j].image.rgba;
                ASSERT_EQ(a.size(), b.size());
                int differing = 0;
                for (size_t p = 0; p < a.size(); p += 4)
                    for (size_t c = 0; c < 3; ++c)
                        if (std::abs(int(a[p + c]) - int(b[p + c])) > 24) {
                            ++differing;
                            break;
                        }
                EXPECT_GT(differing, int(a.size() / 4) / 10) << raws[i].path << " and " << raws[j].path;
            }
    }
}

// Every main quest's stage detail picture and the stage select's loading tip are scenes of their own: each story
// of the main quests has its picture (a story-only stage's under "_s"), drawn from its own description (its map,
// its enemies rendered from their figures), so no two of them share a picture or differ by a few pixels only, and
// none is a flat backdrop with a shape or two on it.
// A device keeps a raw image it downloaded for as long as the image's version stays the one it fetched, so a picture
// drawn anew under its old version never reaches it. Every published raw image is recorded with its version and the
// digest of its pixels (published-pictures.txt beside the descriptions); a picture that differs from its record at
// the same version, a version that went back, or one the record does not know fails here, naming what to change.
TEST(ImagePacking, APublishedPictureThatChangesGetsANewVersion) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);

    const std::string recordPath = std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/published-pictures.txt";
    struct Published {
        int version = 0;
        std::string digest;
    };
    std::map<std::string, Published> recorded;
    {
        std::ifstream in(recordPath);
        ASSERT_TRUE(in) << recordPath;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            Published published;
            std::string path;
            ASSERT_TRUE(fields >> published.version >> published.digest >> path) << "a record line: " << line;
            recorded[path] = published;
        }
    }

    std::map<std::string, Published> current;
    std::vector<std::string> faults;
    for (const Description& d : set.pictures) {
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(d, &dictionary, raws, error, &painter)) << error;
        if (raws.empty()) continue;
        const rapidjson::Value& list = (*d.document)["raw"];
        ASSERT_EQ(list.Size(), raws.size()) << d.path;
        for (size_t i = 0; i < raws.size(); ++i) {
            const RawPicture& raw = raws[i];
            std::vector<uint8_t> pixels(raw.image.rgba);
            for (int side : {raw.image.width, raw.image.height})
                for (int shift = 0; shift < 32; shift += 8) pixels.push_back(uint8_t(uint32_t(side) >> shift));
            const Published now{list[rapidjson::SizeType(i)]["version"].GetInt(), Md5Hex(pixels)};
            current[raw.path] = now;
            auto was = recorded.find(raw.path);
            if (was == recorded.end()) {
                faults.push_back(raw.path + " (" + d.path + ") is not recorded");
            } else if (now.version < was->second.version) {
                faults.push_back(raw.path + " went back from version " + std::to_string(was->second.version) + " to " +
                                 std::to_string(now.version));
            } else if (now.version == was->second.version && now.digest != was->second.digest) {
                faults.push_back(raw.path + " (" + d.path + ") is drawn anew at version " +
                                 std::to_string(now.version) + ": give it version " + std::to_string(now.version + 1));
            } else if (now.version > was->second.version) {
                faults.push_back(raw.path + " has version " + std::to_string(now.version) + ", recorded at " +
                                 std::to_string(was->second.version));
            }
        }
    }
    for (const auto& [path, published] : recorded)
        if (current.count(path) == 0) faults.push_back(path + " is recorded but no picture publishes it");
    if (!faults.empty()) {
        std::string lines;
        for (const auto& [path, published] : current)
            lines += std::to_string(published.version) + " " + published.digest + " " + path + "\n";
        std::string listed;
        for (const std::string& fault : faults) listed += "  " + fault + "\n";
        ADD_FAILURE() << faults.size() << " published pictures disagree with " << recordPath << ":\n"
                      << listed
                      << "Give a picture drawn anew the next version in its description; then the record's lines, "
                         "once every version is right, are:\n"
                      << lines;
    }
}

TEST(ImagePacking, EachStagesDetailPictureAndTheTipAreScenesOfTheirOwn) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    const Description* d = set.Find(set.pictures, "QuestSelectVisuals");
    ASSERT_NE(d, nullptr);
    std::vector<RawPicture> raws;
    ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error, &painter)) << error;
    std::map<std::string, const RawPicture*> byPath;
    for (const RawPicture& raw : raws) byPath[raw.path] = &raw;

    std::vector<MasterTable> tables;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    auto table = [&](const char* name) -> const MasterTable* {
        for (const MasterTable& t : tables)
            if (t.name == name) return &t;
        ADD_FAILURE() << "no table " << name;
        return nullptr;
    };
    auto column = [](const MasterTable& t, const char* name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << "no column " << name << " in " << t.name;
        return size_t(0);
    };
    const MasterTable* quests = table("m_main_quest");
    const MasterTable* stages = table("m_quest_stage");
    ASSERT_TRUE(quests != nullptr && stages != nullptr);
    std::set<std::string> storyOnly;
    for (const auto& row : stages->rows)
        if (row[column(*stages, "stage_type")].value_or("") == "only_theater")
            storyOnly.insert(row[column(*stages, "id")].value_or(""));
    std::vector<std::string> wanted;
    for (const auto& row : quests->rows) {
        char story[16];
        std::snprintf(story, sizeof story, "%03d", std::stoi(row[column(*quests, "story_number")].value_or("0")));
        const bool onlyStory = storyOnly.count(row[column(*quests, "m_quest_stage_id_normal")].value_or("")) != 0;
        wanted.push_back(std::string("QuestDetail/") + story + (onlyStory ? "_s" : "") + ".pb");
    }
    ASSERT_EQ(wanted.size(), 13u);
    wanted.push_back("Loading/Tips/tips_001.pb");

    std::vector<const RawPicture*> shown;
    for (const std::string& path : wanted) {
        ASSERT_TRUE(byPath.count(path)) << path << " is not drawn";
        shown.push_back(byPath[path]);
        // A scene, not a backdrop: many colours, none of them over half the picture.
        std::map<uint32_t, int> colours;
        const std::vector<uint8_t>& rgba = byPath[path]->image.rgba;
        for (size_t p = 0; p + 3 < rgba.size(); p += 4)
            ++colours[uint32_t(rgba[p] >> 3) << 10 | uint32_t(rgba[p + 1] >> 3) << 5 | uint32_t(rgba[p + 2] >> 3)];
        int most = 0;
        for (const auto& [colour, count] : colours) most = std::max(most, count);
        EXPECT_GT(colours.size(), 150u) << path;
        EXPECT_LT(most * 2, int(rgba.size() / 4)) << path;
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const PackedImage &a = shown[i]->image, &b = shown[j]->image;
            if (a.width != b.width || a.height != b.height) continue;  // the tip is larger than the stages' pictures
            int differing = 0;
            for (size_t p = 0; p + 3 < a.rgba.size(); p += 4)
                for (size_t c = 0; c < 3; ++c)
                    if (std::abs(int(a.rgba[p + c]) - int(b.rgba[p + c])) > 24) {
                        ++differing;
                        break;
                    }
            EXPECT_GT(differing, int(a.rgba.size() / 4) / 5) << shown[i]->path << " and " << shown[j]->path;
        }
}

// A character's pictures are its figure rendered: the thumbnail frames its head and shoulders, the standing pictures
// the whole figure, each with the head in the picture and the face's skin showing on it; a figure shape draws only
// with the figures, of a model they have, in a framing there is.
TEST(ImagePacking, ThePicturesOfACharacterAreItsFigureWithItsFaceInFrame) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const struct {
        FigureFraming framing;
        int width, height;
        float least, most;  // the head's width as a share of the picture's
    } shots[] = {{FigureFraming::kHead, 64, 64, 0.4f, 0.8f},
                 {FigureFraming::kFull, 96, 192, 0.12f, 0.5f},
                 {FigureFraming::kFull, 96, 160, 0.12f, 0.5f}};
    int characters = 0;
    for (const SampleFigure& figure : figures) {
        if (figure.kind != "character") continue;
        ++characters;
        const Description* d = set.Find(set.figures, figure.model);
        ASSERT_NE(d, nullptr);
        float skin[4] = {0, 0, 0, 0};
        ASSERT_TRUE(GetFloats(*d, d->Root()["face"], "fill", skin, 4, error)) << error;
        for (const auto& shot : shots) {
            SCOPED_TRACE(figure.model + " at " + std::to_string(shot.width) + " x " + std::to_string(shot.height));
            PackedImage image;
            FigureHeadBox head;
            RenderFigure(figure, shot.framing, shot.width, shot.height, image, &head);
            ASSERT_EQ(image.width, shot.width);
            ASSERT_EQ(image.height, shot.height);
            EXPECT_GE(head.left, 0.0f);
            EXPECT_GE(head.top, 0.0f);
            EXPECT_LE(head.right, float(shot.width));
            EXPECT_LE(head.bottom, float(shot.height));
            const float share = (head.right - head.left) / float(shot.width);
            EXPECT_GE(share, shot.least);
            EXPECT_LE(share, shot.most);
            int inHead = 0, skinPixels = 0, opaque = 0;
            for (int y = 0; y < image.height; ++y)
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* p = &image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                    opaque += p[3] == 255;
                    if (float(x) < head.left || float(x) >= head.right || float(y) < head.top ||
                        float(y) >= head.bottom)
                        continue;
                    ++inHead;
                    bool isSkin = p[3] == 255;
                    for (int c = 0; c < 3; ++c) isSkin = isSkin && std::abs(int(p[c]) - int(skin[c] * 255)) < 20;
                    skinPixels += isSkin;
                }
            EXPECT_GT(skinPixels, inHead / 8) << "no face on the head";
            EXPECT_GT(opaque, image.width * image.height / 8) << "little of the figure drawn";
        }
    }
    EXPECT_EQ(characters, 22);

    const FigurePainter painter(figures);
    const char* const bad[][2] = {
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "size": [8, 8]}]})",
         "where the figures are made"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "nobody", "size": [8, 8]}]})", "nobody"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "framing": "knees",
             "size": [8, 8]}]})",
         "framing"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "size": [0, 8]}]})",
         "1 to 2048"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ZK_0001_mdl", "variation": "EnemyZK0009BodyB",
             "size": [8, 8]}]})",
         "EnemyZK0009BodyB"}};
    for (size_t i = 0; i < std::size(bad); ++i) {
        Description b = JsonDescription("bad", bad[i][0]);
        PictureTexts texts;
        texts.figures = i == 0 ? nullptr : &painter;
        PackedPicture picture;
        error.clear();
        EXPECT_FALSE(PackPicture(b, picture, error, &texts)) << bad[i][0];
        EXPECT_NE(error.find(bad[i][1]), std::string::npos) << error;
    }
    PictureTexts texts;
    texts.figures = &painter;
    Description good = JsonDescription(
        "good", R"({"size": [32, 32], "background": [0, 0, 1, 1], "shapes": [{"shape": "figure", "model":
                    "ch101_base_00_mdl", "framing": "head", "position": [0, 0], "size": [32, 32]}]})");
    PackedPicture picture;
    ASSERT_TRUE(PackPicture(good, picture, error, &texts)) << error;
    // Drawn over the background: the corners keep it, the middle is the figure.
    EXPECT_EQ(picture.image.rgba[2], 255);
    const uint8_t* middle = &picture.image.rgba[(size_t(16) * 32 + 16) * 4];
    EXPECT_LT(middle[2], 200);

    // An enemy in its variation wears that variation's colours: the same figure, other pixels.
    auto enemy = [&](const char* variation) {
        Description d = JsonDescription(
            "enemy", std::string(R"({"size": [32, 32], "shapes": [{"shape": "figure", "model": "ZK_0001_mdl",
                                  "size": [32, 32])") +
                         (*variation ? std::string(", \"variation\": \"") + variation + "\"" : "") + "}]}");
        PackedPicture drawn;
        EXPECT_TRUE(PackPicture(d, drawn, error, &texts)) << error;
        return drawn.image.rgba;
    };
    const std::vector<uint8_t> base = enemy(""), varied = enemy("EnemyZK0001BodyB");
    ASSERT_EQ(base.size(), varied.size());
    int recoloured = 0, covered = 0;
    for (size_t p = 0; p + 3 < base.size(); p += 4) {
        covered += base[p + 3] == 255;
        recoloured += base[p + 3] == 255 && (base[p] != varied[p] || base[p + 2] != varied[p + 2]);
        EXPECT_EQ(base[p + 3], varied[p + 3]);
    }
    EXPECT_GT(recoloured * 4, covered);
}

// The friend screen's two standing pictures, the shop clerk and the sign-up character are their characters' figures:
// many shades, most of them the ones the character's own thumbnail shows (hair, skin, coat), where flat shapes had a
// few colours of their own.
TEST(ImagePacking, TheFriendShopAndSignupCharactersAreRenderedFromTheirFigures) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    const struct {
        const char* picture;
        const char* path;
        const char* model;
    } cases[] = {{"FriendStand", "Characters/0116/stand.pb", "ch116_base_00_mdl"},
                 {"FriendStand", "Characters/0117/stand.pb", "ch117_base_00_mdl"},
                 {"ShopStand", "Shop/Character/shop_stand.pb", "ch10002_base_00_mdl"},
                 {"SignupChara", "Characters/signup/chara.pb", "ch1001_base_00_mdl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Description* d = set.Find(set.pictures, c.picture);
        ASSERT_NE(d, nullptr);
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(*d, nullptr, raws, error, &painter)) << error;
        auto raw = std::find_if(raws.begin(), raws.end(), [&](const RawPicture& r) { return r.path == c.path; });
        ASSERT_NE(raw, raws.end());
        auto figure =
            std::find_if(figures.begin(), figures.end(), [&](const SampleFigure& f) { return f.model == c.model; });
        ASSERT_NE(figure, figures.end());
        PackedImage thumbnail;
        RenderFigure(*figure, FigureFraming::kHead, 64, 64, thumbnail);
        const std::set<uint32_t> drawn = CommonColours(raw->image), own = CommonColours(thumbnail);
        EXPECT_GE(drawn.size(), 10u) << "a few flat colours";
        size_t shared = 0;
        for (uint32_t colour : own) shared += drawn.count(colour);
        EXPECT_GE(shared * 10, own.size() * 6) << shared << " of the thumbnail's " << own.size() << " colours";
    }
}

// A theater face is its character's head in another expression: laid over the part of the standing picture the
// slot's face widget covers, it keeps the picture's hair and skin where the expression changes nothing and changes
// the eyes, brows and mouth; the expressions of one character differ from each other.
TEST(ImagePacking, TheTheatersFacesAreTheirCharactersHeadsInEachExpression) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    // The face widget's rectangle in the standing picture, from the slot's prefab (the slot's pivot at its centre).
    const Description* slot = set.Find(set.prefabs, "TheaterCharacterPositionView");
    ASSERT_NE(slot, nullptr);
    const rapidjson::Value& root = slot->Root();
    const rapidjson::Value& slotFields = root["components"][0]["fields"];
    const int slotWidth = slotFields["mWidth"].GetInt(), slotHeight = slotFields["mHeight"].GetInt();
    const rapidjson::Value* faceWidget = nullptr;
    for (const rapidjson::Value& child : root["children"].GetArray())
        if (std::string(child["name"].GetString()) == "Face") faceWidget = &child;
    ASSERT_NE(faceWidget, nullptr);
    const rapidjson::Value& faceFields = (*faceWidget)["components"][0]["fields"];
    const int faceSide = faceFields["mWidth"].GetInt();
    ASSERT_EQ(faceFields["mHeight"].GetInt(), faceSide);
    const int left = slotWidth / 2 + (*faceWidget)["position"][0].GetInt() - faceSide / 2;
    const int top = slotHeight / 2 - (*faceWidget)["position"][1].GetInt() - faceSide / 2;

    std::map<std::string, PackedImage> stands;
    std::vector<RawPicture> theaterStands;
    ASSERT_TRUE(PackRawPictures(*set.Find(set.pictures, "TheaterStand"), nullptr, theaterStands, error, &painter));
    for (RawPicture& raw : theaterStands) stands[raw.path] = raw.image;
    std::map<std::string, std::vector<PackedImage>> facesOf;  // by standing picture
    int faces = 0;
    for (const Description& d : set.pictures) {
        const rapidjson::Value& listed = d.Root();
        if (!listed.HasMember("raw") || !listed["raw"].IsArray() || listed["raw"].Empty() ||
            std::string(listed["raw"][0]["path"].GetString()).find("/faces/") == std::string::npos)
            continue;
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(d, nullptr, raws, error, &painter)) << error;
        for (const RawPicture& raw : raws) {
            const size_t at = raw.path.find("/faces/");
            if (at == std::string::npos) continue;
            ++faces;
            SCOPED_TRACE(raw.path);
            const std::string standPath = raw.path.substr(0, at) + "/stand.pb";
            ASSERT_EQ(stands.count(standPath), 1u) << "no standing picture to lie over";
            const PackedImage& stand = stands[standPath];
            ASSERT_EQ(stand.width, slotWidth);
            ASSERT_EQ(stand.height, slotHeight);
            // The face as the widget shows it, pixel by pixel against the picture under it.
            int same = 0, changed = 0, covered = 0;
            for (int y = 0; y < faceSide; ++y)
                for (int x = 0; x < faceSide; ++x) {
                    const uint8_t* f = &raw.image.rgba[(size_t(y * raw.image.height / faceSide) * raw.image.width +
                                                        size_t(x * raw.image.width / faceSide)) *
                                                       4];
                    const uint8_t* under = &stand.rgba[(size_t(top + y) * size_t(stand.width) + size_t(left + x)) * 4];
                    if (f[3] < 255 || under[3] < 255) continue;
                    ++covered;
                    int most = 0;
                    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(f[c]) - int(under[c])));
                    same += most <= 24;
                    changed += most > 48;
                }
            ASSERT_GT(covered, faceSide * faceSide / 3) << "the face lies off the head";
            EXPECT_GT(same, covered * 7 / 10) << "not the head of the picture it lies over";
            EXPECT_GT(changed, covered / 50) << "the expression changes nothing";
            facesOf[standPath].push_back(raw.image);
        }
    }
    EXPECT_EQ(faces, 3);
    for (const auto& [stand, images] : facesOf)
        for (size_t i = 0; i < images.size(); ++i)
            for (size_t j = i + 1; j < images.size(); ++j) EXPECT_NE(images[i].rgba, images[j].rgba) << stand;
    EXPECT_EQ(facesOf["Characters/1001/stand.pb"].size(), 2u);

    // A face is drawn only in an expression there is, and a window lies inside its picture.
    const char* const bad[][2] = {
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl", "expression": "wink",
             "size": [8, 8]}]})",
         "expression"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ZK_0001_mdl", "expression": "sad",
             "size": [8, 8]}]})",
         "only a character's figure"},
        {R"({"size": [8, 8], "shapes": [{"shape": "figure", "model": "ch101_base_00_mdl",
             "window": [96, 192, 60, 8, 48, 48], "size": [8, 8]}]})",
         "window"}};
    for (const auto& b : bad) {
        Description d = JsonDescription("bad", b[0]);
        PictureTexts texts;
        texts.figures = &painter;
        PackedPicture picture;
        error.clear();
        EXPECT_FALSE(PackPicture(d, picture, error, &texts)) << b[0];
        EXPECT_NE(error.find(b[1]), std::string::npos) << error;
    }
}

// The theater shows a standing picture at its own pixel size on a screen 640 high, its foot at the slots' container.
// So the cast stands as a story's standing pictures do: from the screen's foot (the container half the screen below
// the panel's centre) to near its top, each figure filling its picture's height; at 192 pixels above the screen's
// middle they had been small figures floating over the window.
TEST(ImagePacking, TheTheatersStandingPicturesRiseFromTheScreensFootToNearItsTop) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const Description* panel = set.Find(set.prefabs, "TheaterCharacterPanel");
    ASSERT_NE(panel, nullptr);
    float foot = 1e9f;
    const auto children = panel->Root().FindMember("children");
    ASSERT_NE(children, panel->Root().MemberEnd()) << "the slots' container is the panel itself";
    for (const rapidjson::Value& child : children->value.GetArray())
        for (const rapidjson::Value& c : child["components"].GetArray())
            if (c.HasMember("script") &&
                std::string(c["script"].GetString()) == "Vantor.Menus.CharacterTheater.CharacterPositionContainerView")
                foot = child["position"][1].GetFloat();
    constexpr float kScreenHeight = 640;
    EXPECT_EQ(foot, -kScreenHeight / 2) << "the pictures' foot is not the screen's";

    std::vector<SampleFigure> figures;
    ASSERT_TRUE(MakeSampleFigures(set, figures, error)) << error;
    const FigurePainter painter(figures);
    std::vector<RawPicture> stands;
    ASSERT_TRUE(PackRawPictures(*set.Find(set.pictures, "TheaterStand"), nullptr, stands, error, &painter)) << error;
    ASSERT_FALSE(stands.empty());
    for (const RawPicture& raw : stands) {
        SCOPED_TRACE(raw.path);
        const PackedImage& image = raw.image;
        const float top = foot + float(image.height);
        EXPECT_GE(top, kScreenHeight * 0.35f) << "the figure stands low on the screen";
        EXPECT_LE(top, kScreenHeight / 2) << "the picture runs off the screen's top";
        int first = image.height, last = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4 + 3] > 128) {
                    first = std::min(first, y);
                    last = std::max(last, y);
                }
        EXPECT_LE(first, image.height / 10) << "the head is far below the picture's top";
        EXPECT_GE(last, image.height * 9 / 10) << "the feet are far above the picture's foot";
    }
}

// The gacha's reveal is drawn from pictures of its own, each at the size it is shown (the animation sizes most of
// its widgets to their pictures): the flash's white and the reveal's black, a band the width of the screen and as
// high as the rarity's letters, stars and sparks of a star's size; and per rarity a card behind the drawn character
// that fits the result screen's picture and a band as wide. None is another's picture.
TEST(ImagePacking, TheGachaRevealsPicturesAreTheirOwnAtTheSizesTheyAreShown) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    const CaptionDictionary dictionary = CaptionDictionaryOf(set);
    std::map<std::string, PackedImage> byPath;
    std::set<std::string> common;
    for (const char* name :
         {"GachaCommon", "GachaRarity1", "GachaRarity2", "GachaRarity3", "GachaRarity4", "GachaRarity5"}) {
        const Description* d = set.Find(set.pictures, name);
        ASSERT_NE(d, nullptr) << name;
        std::vector<RawPicture> raws;
        ASSERT_TRUE(PackRawPictures(*d, &dictionary, raws, error)) << error;
        for (RawPicture& raw : raws) {
            if (std::string(name) == "GachaCommon") common.insert(raw.path);
            byPath[raw.path] = std::move(raw.image);
        }
    }
    auto uniform = [](const PackedImage& image, uint8_t r, uint8_t g, uint8_t b) {
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            if (image.rgba[i] != r || image.rgba[i + 1] != g || image.rgba[i + 2] != b || image.rgba[i + 3] != 255)
                return false;
        return !image.rgba.empty();
    };
    const struct {
        const char* path;
        int minWidth, maxWidth, minHeight, maxHeight;
    } sizes[] = {
        {"CharacterGacha/chara_obi.pb", 1136, 2048, 60, 128},
        {"CharacterGacha/chara_hoshi.pb", 16, 64, 16, 64},
        {"CharacterGacha/glow_hoshi.pb", 16, 128, 16, 128},
        {"CharacterGacha/sparks.pb", 8, 64, 8, 64},
        {"CharacterGacha/twinkle.pb", 8, 64, 8, 64},
        {"CharacterGacha/Butterfly.pb", 32, 256, 32, 256},
        {"RarityBg/raritybg_1.pb", 100, 300, 200, 540},
        {"CharacterGacha/chara_obi_rarity_1.pb", 100, 300, 20, 100},
    };
    for (const auto& size : sizes) {
        ASSERT_EQ(byPath.count(size.path), 1u) << size.path;
        const PackedImage& image = byPath[size.path];
        EXPECT_TRUE(image.width >= size.minWidth && image.width <= size.maxWidth && image.height >= size.minHeight &&
                    image.height <= size.maxHeight)
            << size.path << " is " << image.width << " x " << image.height;
    }
    EXPECT_TRUE(uniform(byPath["CharacterGacha/white_bg.pb"], 255, 255, 255));
    EXPECT_TRUE(uniform(byPath["CharacterGacha/black_bg.pb"], 0, 0, 0));
    // The reveal's pictures: the shared ones (the fade is the flash's white again, faded by the animation) and each
    // rarity's card and band.
    std::map<std::vector<uint8_t>, std::string> seen;
    for (const auto& [path, image] : byPath) {
        const bool rarity = path.rfind("RarityBg/", 0) == 0 || path.rfind("CharacterGacha/chara_obi_rarity_", 0) == 0;
        const bool shared = common.count(path) != 0 && path != "CharacterGacha/fade.pb";
        if (!rarity && !shared) continue;
        auto [at, added] = seen.emplace(image.rgba, path);
        EXPECT_TRUE(added) << path << " is the same picture as " << at->second;
    }
}

TEST(ImagePacking, FontGlyphsComeFromDejaVuWithTheirMetrics) {
    Description d = JsonDescription("font", R"({"size": 20, "characters": "AVa é"})");
    PackedFont font;
    std::string error;
    ASSERT_TRUE(PackFont(d, font, error)) << error;
    ASSERT_EQ(font.glyphs.size(), 5u);  // space, A, V, a, é in code-point order
    EXPECT_EQ(font.glyphs[0].codePoint, uint32_t(' '));
    EXPECT_EQ(font.glyphs[4].codePoint, 0xe9u);
    EXPECT_GT(font.glyphs[0].advance, 0);
    const PackedGlyph& a = font.glyphs[1];
    EXPECT_GT(a.width, 5);
    EXPECT_GT(a.height, 10);
    EXPECT_GT(font.lineHeight, 20);
    EXPECT_GT(font.baseline, 10);
    // The glyph's pixels hold coverage.
    int covered = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            covered += font.image.rgba[(size_t(a.y + y) * size_t(font.image.width) + size_t(a.x + x)) * 4 + 3] > 128;
    EXPECT_GT(covered, a.width);

    const char* bad[] = {R"({"size": 20, "characters": ""})", R"({"size": 2, "characters": "A"})",
                         R"({"size": 20, "characters": "A", "file": "../../etc/passwd"})",
                         R"({"size": 20, "characters": "\u00ff", "file": "NoSuch.ttf"})",
                         // A UI font names its object, atlas and sprite, symbols their sprites, and holds only
                         // characters of one UTF-16 unit.
                         R"({"size": 20, "characters": "A", "uiFont": {"atlas": "a", "sprite": "s"}})",
                         R"x({"size": 20, "characters": "A", "uiFont": {"object": "F", "atlas": "a", "sprite": "s",
                             "symbols": [{"sequence": ":)"}]}})x",
                         ("{\"size\": 20, \"characters\": \"A\xF0\x9F\x98\x80\", \"uiFont\": {\"object\": \"F\", "
                          "\"atlas\": \"a\", \"sprite\": \"s\"}}")};
    for (const char* text : bad) {
        Description b = JsonDescription("bad", text);
        EXPECT_FALSE(PackFont(b, font, error)) << text;
    }
}

// The battle reads an attack's icon as its effect type: the boss reads the whole number left once the slot's suffix
// is cut ("3_heavy1" is 3), the player's attack its first figure, and the HUD shows the icon as the button's sprite.
// So every master icon is one effect type's figure and its slot's suffix, nothing more, agrees with the weapon of
// its attack group's rows and of the character's figure, and names a button of the UI atlas; the characters' buttons
// differ by weapon, and each effect type's button draws its own emblem, the normal attack's too (no lettering).
TEST(ImagePacking, EveryAttackIconReadsAsItsEffectTypeAndNamesAButton) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    auto table = [&](const char* name) -> const MasterTable& {
        for (const MasterTable& t : set.tables)
            if (t.name == name) return t;
        ADD_FAILURE() << name;
        return set.tables.front();
    };
    auto column = [](const MasterTable& t, const std::string& name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << t.name << "." << name;
        return size_t(0);
    };
    const MasterTable& characters = table("m_character");
    const MasterTable& attacks = table("m_character_attack");
    const size_t groupOfAttack = column(attacks, "group_id"), weaponOfAttack = column(attacks, "weapon_attribute");
    std::map<std::string, std::set<std::string>> weaponsOfGroup;
    for (const auto& row : attacks.rows)
        weaponsOfGroup[row[groupOfAttack].value_or("")].insert(row[weaponOfAttack].value_or("NULL"));

    struct Slot {
        const char* icon;
        const char* group;
        const char* suffix;
    };
    const Slot slots[] = {{"normal_atk_icon", "m_character_attack_group_id_normal", "_normal"},
                          {"heavy_atk_icon1", "m_character_attack_group_id_heavy1", "_heavy1"},
                          {"heavy_atk_icon2", "m_character_attack_group_id_heavy2", "_heavy2"},
                          {"heavy_atk_icon3", "m_character_attack_group_id_heavy3", "_heavy3"}};
    const size_t idAt = column(characters, "id"), modelAt = column(characters, "resource_3d_id");
    // The effect type each figure's weapon hits with.
    const std::map<std::string, std::string> typeOfWeapon = {
        {"none", "1"}, {"sword", "2"}, {"bow", "3"}, {"staff", "4"}};
    std::set<std::string> named;
    std::map<std::string, std::set<std::string>> typesOfSlot;
    for (const Slot& slot : slots) {
        const size_t iconAt = column(characters, slot.icon), groupAt = column(characters, slot.group);
        for (const auto& row : characters.rows) {
            SCOPED_TRACE(row[idAt].value_or("?") + " " + slot.icon);
            const bool hasAttack = row[groupAt].has_value() && *row[groupAt] != "0";
            if (!row[iconAt].has_value()) {
                EXPECT_FALSE(hasAttack) << "an attack without an icon";
                continue;
            }
            const std::string& icon = *row[iconAt];
            SCOPED_TRACE(icon);
            // One figure of an effect type (1 fist ... 5 heal), then exactly the slot's suffix.
            ASSERT_EQ(icon.size(), 1 + std::strlen(slot.suffix));
            EXPECT_TRUE(icon[0] >= '1' && icon[0] <= '5') << "no effect type";
            EXPECT_EQ(icon.substr(1), slot.suffix);
            if (hasAttack) {
                EXPECT_EQ(weaponsOfGroup[*row[groupAt]], std::set<std::string>{icon.substr(0, 1)})
                    << "the attack group's weapon is another";
                const Description* figure = set.Find(set.figures, row[modelAt].value_or("") + "_mdl");
                ASSERT_NE(figure, nullptr) << "no figure";
                const auto weapon = figure->Root().FindMember("weapon");
                ASSERT_NE(weapon, figure->Root().MemberEnd());
                const auto type = typeOfWeapon.find(weapon->value.GetString());
                ASSERT_NE(type, typeOfWeapon.end()) << weapon->value.GetString();
                EXPECT_EQ(icon.substr(0, 1), type->second) << "the figure carries another weapon";
                typesOfSlot[slot.suffix].insert(icon.substr(0, 1));
            }
            EXPECT_NE(SpriteNamed(ui, icon), nullptr) << "no button in the UI atlas";
            named.insert(icon);
        }
    }
    // Fists, swords, bows and spells each have characters, so the buttons differ from one character to the next.
    const std::set<std::string> allTypes = {"1", "2", "3", "4"};
    EXPECT_EQ(typesOfSlot["_normal"], allTypes);
    EXPECT_EQ(typesOfSlot["_heavy1"], allTypes);

    // Every effect type's button in a slot draws its own emblem, filling a good part of the button; so do the
    // battle level's buttons of the three skill slots (a sword, a bow and a spell's star).
    const std::vector<std::vector<std::string>> buttonSets = {{"1_normal", "2_normal", "3_normal", "4_normal"},
                                                              {"1_heavy1", "2_heavy1", "3_heavy1", "4_heavy1"},
                                                              {"2_heavy1", "3_heavy2", "4_heavy3"}};
    for (const std::vector<std::string>& buttons : buttonSets) {
        std::set<std::vector<uint8_t>> emblems;
        for (const std::string& name : buttons) {
            const PackedSprite* sprite = SpriteNamed(ui, name);
            ASSERT_NE(sprite, nullptr) << name;
            std::vector<uint8_t> mask;
            for (int y = 0; y < sprite->height; ++y)
                for (int x = 0; x < sprite->width; ++x) {
                    const uint8_t* p =
                        &ui.image.rgba[(size_t(sprite->y + y) * size_t(ui.image.width) + size_t(sprite->x + x)) * 4];
                    mask.push_back(p[3] == 255 && p[0] > 235 && p[1] > 230 && p[2] > 210);
                }
            EXPECT_GT(std::count(mask.begin(), mask.end(), 1), sprite->width * sprite->height / 16) << name;
            EXPECT_TRUE(emblems.insert(mask).second) << name << " draws another button's emblem";
        }
    }
    // The normal attack's buttons are emblems, not a lettered disc.
    for (const Description& d : set.atlases)
        if (d.name == "sample_ui")
            for (const auto& sprite : d.Root()["sprites"].GetArray())
                if (std::string name = sprite["name"].GetString(); name.size() > 7 && name.substr(1) == "_normal") {
                    EXPECT_STREQ(sprite["shape"].GetString(), "emblem") << name;
                    EXPECT_FALSE(sprite.HasMember("label")) << name;
                }
}

// The lock mark of closed stages, link slots and growth-board nodes reads as a padlock, not a plain square: its top
// corners are clear, a clear hole stands inside the shackle's arch (opaque above it and on both sides), and the
// body, the shackle and the rim show colours of their own.
TEST(ImagePacking, TheLockMarkIsAPadlock) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    const PackedSprite* lock = SpriteNamed(ui, "ico_lock_s");
    ASSERT_NE(lock, nullptr);
    auto at = [&](int x, int y) {
        return &ui.image.rgba[(size_t(lock->y + y) * size_t(ui.image.width) + size_t(lock->x + x)) * 4];
    };
    auto opaque = [&](int x, int y) { return at(x, y)[3] > 200; };
    const int w = lock->width, h = lock->height;
    EXPECT_FALSE(opaque(0, 0));
    EXPECT_FALSE(opaque(w - 1, 0));
    bool hole = false;
    for (int y = 1; y < h / 2 && !hole; ++y)
        for (int x = 1; x < w - 1 && !hole; ++x) {
            if (at(x, y)[3] > 20) continue;
            bool above = false, left = false, right = false;
            for (int k = 0; k < y; ++k) above = above || opaque(x, k);
            for (int k = 0; k < x; ++k) left = left || opaque(k, y);
            for (int k = x + 1; k < w; ++k) right = right || opaque(k, y);
            hole = above && left && right;
        }
    EXPECT_TRUE(hole) << "no clear hole inside the shackle";
    std::set<std::vector<uint8_t>> colours;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y)[3] == 255)
                colours.insert({uint8_t(at(x, y)[0] / 32), uint8_t(at(x, y)[1] / 32), uint8_t(at(x, y)[2] / 32)});
    EXPECT_GE(colours.size(), 3u) << "the lock is drawn in fewer than three colours";
}

// The battle's numbers read as a game's figures: each damage glyph and each combo figure draws a figure of its own,
// and the damage glyphs are shaded, light at their top and darker at their foot, inside a dark rim.
TEST(ImagePacking, TheBattlesNumbersAreFiguresEachOfItsOwn) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    ASSERT_EQ(art.fonts.count("sample_damage_36"), 1u);
    const PackedFont& font = art.fonts.at("sample_damage_36");
    std::map<std::vector<uint8_t>, char> glyphs;
    for (char figure : std::string("+0123456789")) {
        auto g = std::find_if(font.glyphs.begin(), font.glyphs.end(),
                              [&](const PackedGlyph& glyph) { return glyph.codePoint == uint32_t(figure); });
        ASSERT_NE(g, font.glyphs.end()) << figure;
        // The rim stays within the glyph's advance, which is what a label measures to fit its text.
        EXPECT_GE(g->offsetX, 0) << figure;
        EXPECT_LE(g->offsetX + g->width, g->advance) << figure;
        const std::vector<uint8_t> pixels = PixelsOf(font.image, g->x, g->y, g->width, g->height);
        EXPECT_TRUE(glyphs.emplace(pixels, figure).second) << figure << " draws the same as " << glyphs[pixels];
        // Brightness of the opaque pixels in the glyph's upper and lower thirds, and the darkest of them.
        float upper = 0, lower = 0, darkest = 255;
        int upperCount = 0, lowerCount = 0;
        for (int row = 0; row < g->height; ++row)
            for (int col = 0; col < g->width; ++col) {
                const uint8_t* p = &pixels[(size_t(row) * size_t(g->width) + size_t(col)) * 4];
                if (p[3] < 250) continue;
                darkest = std::min(darkest, float(p[0]));
                if (p[0] < 128) continue;  // the rim
                if (row < g->height / 3) upper += p[0], ++upperCount;
                if (row >= g->height * 2 / 3) lower += p[0], ++lowerCount;
            }
        ASSERT_GT(upperCount, 0) << figure;
        ASSERT_GT(lowerCount, 0) << figure;
        EXPECT_GT(upper / float(upperCount), lower / float(lowerCount) + 20) << figure << " is not shaded";
        EXPECT_LT(darkest, 80) << figure << " has no dark rim";
    }

    ASSERT_EQ(art.atlases.count("SampleHUD Atlas"), 1u);
    const PackedAtlas& hud = art.atlases.at("SampleHUD Atlas");
    std::map<std::vector<uint8_t>, int> figures;
    for (int n = 0; n <= 9; ++n) {
        const PackedSprite* sprite = SpriteNamed(hud, "combo_" + std::to_string(n));
        ASSERT_NE(sprite, nullptr) << n;
        const std::vector<uint8_t> pixels = PixelsOf(hud.image, sprite->x, sprite->y, sprite->width, sprite->height);
        int inked = 0;
        for (size_t i = 3; i < pixels.size(); i += 4) inked += pixels[i] > 200;
        EXPECT_GT(inked, 150) << "combo_" << n << " draws no figure";
        EXPECT_TRUE(figures.emplace(pixels, n).second) << "combo_" << n << " draws the same as " << figures[pixels];
    }
}

// The quest battle's HUD draws every widget with art: each sprite it names is in the atlas it draws from (the
// combo's figures, which the combo names at run time, too), no square widget shows a sprite of one flat colour, and
// the atlas's white only draws bars and backings tinted by their widget.
TEST(ImagePacking, TheQuestBattleHudDrawsNoPlainSquare) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    const Description* level = set.Find(set.levels, "QuestBattle");
    ASSERT_NE(level, nullptr);
    int sprites = 0, comboFigures = 0;
    ForEachLevelSprite(*level, [&](const std::string& path, const rapidjson::Value& fields) {
        const std::string atlasName = fields["mAtlas"]["ref"].GetString();
        const std::string name = fields["mSpriteName"].GetString();
        const int width = fields.HasMember("mWidth") ? fields["mWidth"].GetInt() : 100;
        const int height = fields.HasMember("mHeight") ? fields["mHeight"].GetInt() : 100;
        ++sprites;
        ASSERT_EQ(art.atlases.count(atlasName), 1u) << path;
        const PackedAtlas& atlas = art.atlases.at(atlasName);
        const PackedSprite* sprite = SpriteNamed(atlas, name);
        ASSERT_NE(sprite, nullptr) << path << " names \"" << name << "\", which " << atlasName << " lacks";
        // The combo's three figures take "combo_0" to "combo_9" from their own atlas at run time.
        for (const char* figure : {"/ComboUI/Container/One", "/ComboUI/Container/Two", "/ComboUI/Container/Three"})
            if (path.size() >= std::strlen(figure) &&
                path.compare(path.size() - std::strlen(figure), std::string::npos, figure) == 0) {
                ++comboFigures;
                for (int n = 0; n <= 9; ++n)
                    EXPECT_NE(SpriteNamed(atlas, "combo_" + std::to_string(n)), nullptr) << path << ": " << n;
            }
        if (name == "white") {
            bool tinted = false;
            if (fields.HasMember("mColor"))
                for (int c = 0; c < 4; ++c) tinted = tinted || fields["mColor"][c].GetFloat() < 1.0f;
            EXPECT_TRUE(tinted) << path << " is a plain white " << width << " x " << height;
            return;
        }
        const std::vector<uint8_t> pixels = PixelsOf(atlas.image, sprite->x, sprite->y, sprite->width, sprite->height);
        bool flat = true;
        for (size_t i = 4; i < pixels.size() && flat; ++i) flat = pixels[i] == pixels[i % 4];
        const bool square = std::max(width, height) < 2 * std::min(width, height);
        EXPECT_FALSE(flat && square) << path << " shows \"" << name << "\", a plain square";
    });
    EXPECT_GT(sprites, 50);
    EXPECT_EQ(comboFigures, 3);
}

// The league battle's HUD draws from the atlases it names: every sprite a widget shows is in its atlas, and so are
// the soul bombs' sprites, which the bomb sockets take at run time ("skill_empty", "skill_on1" to "skill_on3"); the UI
// atlas held none of them. No square widget shows one flat colour: each side's mark was a plain red square.
TEST(ImagePacking, TheLeagueBattleHudsSpritesAreInTheirAtlases) {
    const DescriptionSet& set = SampleDescriptions();
    const PackedSampleArt art = PackSampleArt(set);
    const Description* level = set.Find(set.levels, "TeamBattleCore");
    ASSERT_NE(level, nullptr);
    int sprites = 0, sockets = 0;
    ForEachLevelSprite(*level, [&](const std::string& path, const rapidjson::Value& fields) {
        if (!fields.HasMember("mAtlas") || !fields.HasMember("mSpriteName")) return;
        const std::string atlasName = fields["mAtlas"]["ref"].GetString();
        ++sprites;
        ASSERT_EQ(art.atlases.count(atlasName), 1u) << path << " draws from " << atlasName;
        const PackedAtlas& atlas = art.atlases.at(atlasName);
        std::vector<std::string> names = {fields["mSpriteName"].GetString()};
        if (path.find("/SoulBombs/Bomb") != std::string::npos) {
            ++sockets;
            for (const char* lit : {"skill_empty", "skill_on1", "skill_on2", "skill_on3"}) names.push_back(lit);
        }
        // The tactics panels' plate is named by the side's order when the battle sets up.
        if (path.find("Tactics/Bg") != std::string::npos)
            for (const char* lit : {"seat_atk2", "seat_hp2", "seat_crt2"}) names.push_back(lit);
        for (const std::string& name : names) {
            const PackedSprite* sprite = SpriteNamed(atlas, name);
            EXPECT_NE(sprite, nullptr) << path << " shows \"" << name << "\", which " << atlasName << " lacks";
            if (sprite == nullptr || name == "white") continue;
            // A square widget whose opaque pixels nearly all share one colour reads as a stand-in (the
            // side's mark was a red rounded square).
            const std::vector<uint8_t> pixels =
                PixelsOf(atlas.image, sprite->x, sprite->y, sprite->width, sprite->height);
            std::map<std::vector<uint8_t>, int> colours;
            int opaque = 0, most = 0;
            for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
                if (pixels[i + 3] < 128) continue;
                ++opaque;
                most = std::max(most, ++colours[{pixels[i], pixels[i + 1], pixels[i + 2]}]);
            }
            // (A frame, an outline round a clear middle, may be one colour.)
            const bool filled = opaque * 10 >= int(pixels.size() / 4) * 6;
            const bool flat = filled && most * 10 >= opaque * 9;
            const int width = fields.HasMember("mWidth") ? fields["mWidth"].GetInt() : 100;
            const int height = fields.HasMember("mHeight") ? fields["mHeight"].GetInt() : 100;
            EXPECT_FALSE(flat && std::max(width, height) < 2 * std::min(width, height))
                << path << " shows \"" << name << "\", a plain square";
        }
    });
    EXPECT_GT(sprites, 20);
    EXPECT_EQ(sockets, 6) << "three soul-bomb sockets a side";
}

// The growth board's experience node (the view's special node, which opens the exp-orb popup) shows no parameter under
// it, so its icon ("bt_tree_" and its type, "exp") has to say what it is: a plain light-blue disc read as nothing.
// Its middle shows a sign in a colour of its own over the disc's.
TEST(ImagePacking, TheGrowthBoardsExpNodeWearsASign) {
    const DescriptionSet& set = SampleDescriptions();
    std::string error;
    ScreenLevel level;
    ASSERT_TRUE(level.Read("SoulTree", error)) << error;
    const rapidjson::Value* special = level.At("SoulTree/Tree/Special");
    ASSERT_NE(special, nullptr);
    const rapidjson::Value* node = ScreenLevel::FieldsOf(*special, "Vantor.Menus.SoulPiece.SoulPieceNode");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE((*node)["isSpecialNode"].GetBool());
    const PackedSampleArt art = PackSampleArt(set);
    const PackedAtlas& ui = art.atlases.at("SampleUI Atlas");
    const PackedSprite* icon = SpriteNamed(ui, "bt_tree_exp");
    ASSERT_NE(icon, nullptr);
    std::set<std::vector<uint8_t>> colours;
    for (int y = icon->height / 3; y < icon->height * 2 / 3; ++y)
        for (int x = icon->width / 3; x < icon->width * 2 / 3; ++x) {
            const uint8_t* p = &ui.image.rgba[(size_t(icon->y + y) * size_t(ui.image.width) + size_t(icon->x + x)) * 4];
            if (p[3] == 255) colours.insert({uint8_t(p[0] / 64), uint8_t(p[1] / 64), uint8_t(p[2] / 64)});
        }
    EXPECT_GE(colours.size(), 2u) << "the experience node's middle is one plain colour";
}

}  // namespace
