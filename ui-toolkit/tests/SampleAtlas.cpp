/*
 * Turns JSON sample descriptions into live toolkit objects for tests: an atlas, a bitmap font,
 * pictures and sprites. Each description is read, packed in memory, and then copied into engine
 * objects that belong to the given test scene. The atlas comes first, because the font builder
 * takes its packed font, its sheet sprite and its atlas component from the filled SampleAtlas.
 * Problems are reported as test failures, after which a builder may return null or leave its
 * output partly filled, so callers have to check before going on.
 */
#include "ui-toolkit/tests/SampleAtlas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace liroTest {
namespace {
// Builds the path from kind and name, so "fonts" and "sample_dejavu_24" read
// fonts/sample_dejavu_24.json under the descriptions directory. The EXPECT doesn't leave the
// function; callers must stop on false, which is returned whenever an error text was set.
bool ReadSampleDescription(const char* kind, const std::string& name, SampleData::Description& d) {
    std::string error;
    const std::string path = std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/" + kind + "/" + name + ".json";
    EXPECT_TRUE(SampleData::ReadDescriptionFile(path, kind, d, error)) << error;
    return error.empty();
}

// The packed image as a live texture (rows turned bottom-up, uploaded), kept with the scene.
MorvaEngine::Texture2D* LiveTexture(ToolkitScene& scene, const SampleData::PackedImage& image, const std::string& name,
                                    bool pointFilter) {
    // The packer yields the native texture, whereas the scene tracks its scripting wrapper, hence
    // the step from one to the other.
    Morva::Texture2D* texture = SampleData::ToTexture(image, name, pointFilter);
    if (texture == nullptr) return nullptr;
    texture->Apply(false, false);
    auto* wrapper = static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(texture));
    scene.TrackObject(wrapper);
    return wrapper;
}
}  // namespace

// The pointer refers into `packed.sprites` and lasts only as long as that list is unchanged. An
// unknown name gives null, and with duplicates the first wins.
const SampleData::PackedSprite* SampleAtlas::Find(const std::string& name) const {
    for (const SampleData::PackedSprite& s : packed.sprites)
        if (s.name == name) return &s;
    return nullptr;
}

const uint8_t* SampleAtlas::Texel(int x, int y) const {
    // Four bytes per texel, row by row: at width 64, texel (3, 2) starts at (2 * 64 + 3) * 4 =
    // 524. Rows are those of the packed image, before LiveTexture turns them bottom-up. The
    // coordinates aren't range-checked.
    return &packed.image.rgba[(size_t(y) * size_t(packed.image.width) + size_t(x)) * 4];
}

// Returns void because the ASSERT macros need it. They leave this function only, so the calling
// test goes on after a failure unless it checks for one.
void BuildSampleAtlas(ToolkitScene& scene, ToolkitShaders& shaders, SampleAtlas& out, const char* shader,
                      const char* atlasName) {
    SampleData::Description fontDescription, d;
    if (!ReadSampleDescription("fonts", "sample_dejavu_24", fontDescription)) return;
    if (!ReadSampleDescription("atlases", atlasName, d)) return;
    std::string error;
    // The font has to be packed before the atlas, since PackAtlas receives it through the map
    // below, keyed by its description's name.
    ASSERT_TRUE(SampleData::PackFont(fontDescription, out.font, error)) << error;
    const std::map<std::string, SampleData::PackedFont> fonts{{fontDescription.name, out.font}};
    ASSERT_TRUE(SampleData::PackAtlas(d, out.packed, error, &fonts)) << error;
    ASSERT_TRUE(out.packed.uiAtlas);
    out.texture = LiveTexture(scene, out.packed.image, d.name, out.packed.pointFilter);
    ASSERT_NE(out.texture, nullptr);
    // A null `shader` selects the one named by the atlas description.
    out.material = shaders.MaterialFor(shader != nullptr ? shader : out.packed.uiShader.c_str(), out.texture);
    ASSERT_NE(out.material, nullptr);
    MorvaEngine::GameObject* go = scene.Make(out.packed.uiObject.c_str());
    out.atlas = go->AddComponent<UIAtlas>();
    auto* list = managed::New<UIAtlas::SpriteList>();
    for (const SampleData::PackedSprite& s : out.packed.sprites) {
        auto* sd = managed::New<UISpriteData>();
        sd->name = System::String::New(s.name);
        sd->SetRect(s.x, s.y, s.width, s.height);
        sd->borderLeft = s.borderLeft;
        sd->borderRight = s.borderRight;
        sd->borderTop = s.borderTop;
        sd->borderBottom = s.borderBottom;
        sd->paddingLeft = s.paddingLeft;
        sd->paddingRight = s.paddingRight;
        sd->paddingTop = s.paddingTop;
        sd->paddingBottom = s.paddingBottom;
        list->Add(sd);
    }
    out.atlas->set_spriteList(list);
    // Stored with the atlas, as a loaded one holds it (the setter would settle the premultiplied test at
    // false for a first material).
    managed::Field* material = out.atlas->GetClass()->FindField("material");
    ASSERT_NE(material, nullptr);
    *reinterpret_cast<managed::Ref<MorvaEngine::Material>*>(reinterpret_cast<char*>(out.atlas) +
                                                            material->GetOffset()) = out.material;
    out.atlas->set_pixelSize(out.packed.uiPixelSize);
}

UIFont* BuildSampleFont(ToolkitScene& scene, const SampleAtlas& atlas) {
    const SampleData::PackedFont& font = atlas.font;
    EXPECT_TRUE(font.uiFont);
    const SampleData::PackedSprite* sheet = atlas.Find(font.uiSprite);
    EXPECT_NE(sheet, nullptr) << font.uiSprite;
    // The EXPECTs above only record a failure, so this check is what prevents a null sheet from
    // being dereferenced below.
    if (sheet == nullptr || atlas.atlas == nullptr) return nullptr;
    // Glyph positions depend on where the font's sheet landed in the atlas, so the table is made
    // from the sheet's packed sprite.
    const SampleData::UIFontTable table = SampleData::MakeUIFontTable(font, *sheet);
    UIFont* out = scene.Make(font.uiObject.c_str())->AddComponent<UIFont>();
    BMFont* bm = out->get_bmFont();
    bm->set_charSize(table.charSize);
    bm->set_baseOffset(table.baseOffset);
    bm->set_texWidth(table.texWidth);
    bm->set_texHeight(table.texHeight);
    bm->set_spriteName(System::String::New(sheet->name));
    for (const SampleData::UIFontGlyph& g : table.glyphs) {
        // Passing true asks for the glyph to be created when the font doesn't have it yet.
        BMGlyph* glyph = bm->GetGlyph(g.index, true);
        glyph->x = g.x;
        glyph->y = g.y;
        glyph->width = g.width;
        glyph->height = g.height;
        glyph->offsetX = g.offsetX;
        glyph->offsetY = g.offsetY;
        glyph->advance = g.advance;
        // Kerning is a flat list of pairs. Testing k + 1 keeps the read in range: five entries
        // give pairs (0, 1) and (2, 3), the fifth is ignored, and an empty list gives none.
        for (size_t k = 0; k + 1 < g.kerning.size(); k += 2) glyph->SetKerning(g.kerning[k], g.kerning[k + 1]);
    }
    for (const auto& [sequence, sprite] : font.uiSymbols)
        out->AddSymbol(System::String::New(sequence), System::String::New(sprite));
    out->set_atlas(atlas.atlas);
    return out;
}

MorvaEngine::Texture2D* BuildSamplePicture(ToolkitScene& scene, const char* name, SampleData::PackedPicture* packed) {
    SampleData::Description d;
    if (!ReadSampleDescription("pictures", name, d)) return nullptr;
    SampleData::PackedPicture picture;
    std::string error;
    EXPECT_TRUE(SampleData::PackPicture(d, picture, error)) << error;
    if (!error.empty()) return nullptr;
    // `packed` is optional and is filled before the texture is made, so it can hold data even when
    // the result is null.
    if (packed != nullptr) *packed = picture;
    return LiveTexture(scene, picture.image, d.name, true);
}

MorvaEngine::Sprite* BuildSampleSprite(ToolkitScene& scene, const char* name, SampleData::PackedPicture* packed) {
    SampleData::PackedPicture picture;
    // Uses a local picture because the trim values are needed below even when the caller passes no
    // `packed`.
    MorvaEngine::Texture2D* texture = BuildSamplePicture(scene, name, &picture);
    if (texture == nullptr) return nullptr;
    EXPECT_TRUE(picture.sprite) << name;
    if (packed != nullptr) *packed = picture;
    // `rect` spans the whole image, while `textureRect` covers only the part left after trimming.
    const float rect[4] = {0, 0, float(picture.image.width), float(picture.image.height)};
    const float textureRect[4] = {float(picture.trimX), float(picture.trimY), float(picture.trimWidth),
                                  float(picture.trimHeight)};
    return MakeEngineSprite(scene, texture, rect, textureRect);
}

// `texture` must not be null, as its instance ID is read without a check. Both rectangles are x,
// y, width, height in the same coordinates.
MorvaEngine::Sprite* MakeEngineSprite(ToolkitScene& scene, MorvaEngine::Texture2D* texture, const float rect[4],
                                      const float textureRect[4]) {
    Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
    sprite->SetRect(Rectf(rect[0], rect[1], rect[2], rect[3]));
    SpriteRenderData& rd = sprite->GetRenderData();
    // Render data holds the native texture, which is looked up from the wrapper by instance ID.
    rd.texture = static_cast<Morva::Texture2D*>(FindObjectFromInstanceID(texture->GetInstanceID()));
    rd.textureRect = Rectf(textureRect[0], textureRect[1], textureRect[2], textureRect[3]);
    // Tells how far the trimmed part sits inside the full rectangle: a rect at (0, 0) with a
    // textureRect at (4, 6) gives (4, 6).
    rd.textureRectOffset = Vector2f(textureRect[0] - rect[0], textureRect[1] - rect[1]);
    auto* wrapper = static_cast<MorvaEngine::Sprite*>(GetScriptingWrapper(sprite));
    scene.TrackObject(wrapper);
    return wrapper;
}

}  // namespace liroTest
