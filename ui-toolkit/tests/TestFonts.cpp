/*
 * Builds the fonts that text tests lay out with and keeps LiroText's static settings from leaking
 * between tests. GridTextTest::SetUp resets those settings, builds the grid font, points LiroText
 * at it and runs Update, so a test body starts with settled values. A test that changes a setting
 * afterwards has to call Settle before it measures or prints. TearDown resets again before the
 * base fixture's own teardown. The dynamic font is made separately by MakeDejaVuFont, which leaves
 * LiroText alone, so its caller selects the font.
 */
#include "ui-toolkit/tests/TestFonts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace liroTest {

GridFont MakeGridFont(ToolkitScene& scene, ToolkitShaders& shaders, const char* name) {
    GridFont out;
    out.texture = managed::New<MorvaEngine::Texture2D>(GridFont::kTextureSize, GridFont::kTextureSize,
                                                       MorvaEngine::TextureFormat::RGBA32, false);
    scene.TrackObject(out.texture);
    out.material = shaders.MaterialFor("Unlit/Text", out.texture);
    out.font = scene.Make(name)->AddComponent<UIFont>();
    BMFont* table = out.font->get_bmFont();
    table->set_charSize(GridFont::kCharSize);
    table->set_texWidth(GridFont::kTextureSize);
    table->set_texHeight(GridFont::kTextureSize);
    // The space gets an advance only; the loop below starts at '!', so no rectangle is ever set
    // for it.
    BMGlyph* space = table->GetGlyph(' ', true);
    space->advance = GridFont::kSpaceAdvance;
    for (int32_t code = '!'; code <= '~'; ++code) {
        BMGlyph* g = table->GetGlyph(code, true);
        // Cells run left to right, 16 to a row. 'A' (65) is cell 32, at x 0, y 32; '~' (126) is
        // cell 93, at x 208, y 80, so the whole set fits the 256 x 256 table.
        const int32_t cell = code - '!';
        g->x = (cell % 16) * 16;
        g->y = (cell / 16) * 16;
        g->width = 8;
        g->height = 12;
        g->offsetX = 1;
        g->offsetY = 2;
        g->advance = GridFont::kLetterAdvance;
    }
    out.font->set_material(out.material);
    return out;
}

MorvaEngine::Font* MakeDejaVuFont(ToolkitScene& scene, ToolkitShaders& shaders, const char* face, int32_t size) {
    const std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + face + ".ttf";
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // EXPECT records the failure but doesn't leave the function, and ASSERT can't be used where a
    // value is returned, hence the separate null return. A file that can't be opened ends up here
    // too, as it reads as zero bytes.
    EXPECT_FALSE(bytes.empty()) << path << " (fonts-dejavu-core) is missing";
    if (bytes.empty()) return nullptr;
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    auto* textureWrapper = static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(texture));
    scene.TrackObject(textureWrapper);
    MorvaEngine::Material* material = shaders.MaterialFor("Unlit/Text", textureWrapper);
    Morva::Font* font = CreateObject<Morva::Font>();
    font->Reset();
    font->SetName(face);
    FontLayout& layout = font->GetLayout();
    layout.m_ConvertCase = FontLayout::kDynamicFont;
    // The bytes are moved, not copied, so the vector must not be read after this.
    layout.m_FontData = std::move(bytes);
    layout.m_FontSize = size;
    layout.m_FontNames = {face};
    // The layout refers to its texture and material by instance ID, so both objects have to exist
    // before this point.
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    layout.m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
    // Runs after the layout is filled in, so that the font wakes with its data, size, texture and
    // material in place.
    font->AwakeAfterLoad(1);
    auto* wrapper = static_cast<MorvaEngine::Font*>(GetScriptingWrapper(font));
    scene.TrackObject(wrapper);
    return wrapper;
}

void ResetTextSettings() {
    LiroText::bitmapFont = nullptr;
    LiroText::dynamicFont = nullptr;
    LiroText::fontSize = 16;
    LiroText::fontScale = 1.0f;
    LiroText::pixelDensity = 1.0f;
    LiroText::fontStyle = MorvaEngine::FontStyle::Normal;
    LiroText::alignment = LiroTextAlignment::Left;
    LiroText::tint = MorvaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    LiroText::rectWidth = 1000000;
    LiroText::rectHeight = 1000000;
    LiroText::regionWidth = 1000000;
    LiroText::regionHeight = 1000000;
    LiroText::maxLines = 0;
    LiroText::gradient = false;
    LiroText::gradientBottom = MorvaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    LiroText::gradientTop = MorvaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    LiroText::encoding = false;
    LiroText::spacingX = 0.0f;
    LiroText::spacingY = 0.0f;
    LiroText::premultiply = false;
    LiroText::symbolStyle = LiroTextSymbolStyle::None;
    // Stays last, so that derived values are worked out from the settings stored above.
    LiroText::Update(false);
}

void GridTextTest::SetUp() {
    ToolkitTest::SetUp();
    ResetTextSettings();
    // Follows the reset, which would otherwise null the bitmap font chosen below.
    grid = MakeGridFont(scene, shaders);
    LiroText::bitmapFont = grid.font;
    LiroText::fontSize = GridFont::kCharSize;
    Settle();
}

void GridTextTest::TearDown() {
    // Drops the static font references before the base fixture tears down.
    ResetTextSettings();
    ToolkitTest::TearDown();
}

void GridTextTest::Settle() { LiroText::Update(); }

}  // namespace liroTest
