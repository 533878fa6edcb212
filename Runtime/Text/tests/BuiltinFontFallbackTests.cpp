// The built-in "Arial.ttf" font as the last source of glyphs: reached through the built-in resource
// table like in the player, over DejaVu Sans (the file the resource generator puts into it).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaces.h"
#include "Runtime/Text/SystemFonts.h"
#include "Runtime/Text/tests/TextTestSupport.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/SystemFontFolders.h"

namespace BuiltinFontFallbackSuite {

// In DejaVu Sans, not in DejaVu Sans Mono.
constexpr uint32_t kSansOnlyCode = 0x01C4;
// In no DejaVu face.
constexpr uint32_t kPrivateUseCode = 0xE000;

struct Glyph {
    bool present = false;
    GlyphBitmapInfo info;
    std::vector<uint8_t> pixels;  // rows x width, pitch removed
};

Glyph Rasterize(Morva::Font& font, uint32_t code, int style = 0) {
    Glyph glyph;
    const uint8_t* buffer = font.RasterizeGlyph(code, 16, style, glyph.info);
    glyph.present = buffer != nullptr;
    for (int r = 0; glyph.present && r < glyph.info.rows; ++r)
        glyph.pixels.insert(glyph.pixels.end(), buffer + r * glyph.info.pitch,
                            buffer + r * glyph.info.pitch + glyph.info.width);
    return glyph;
}

class BuiltinFontFallbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureTextObjectModelForTests();
        ios::SetSystemFontFolders({});
        DestroySystemFontCatalogue();
        ASSERT_TRUE(GetBuiltinResourceManager().GetResources().empty()) << "the suite runs without built-ins";
        if (GetPersistentManager() == nullptr) {
            CreatePathNamePersistentManager();
            ownsPersistentManager_ = true;
        }
    }
    void TearDown() override {
        if (builtin_ != nullptr) DestroySingleObject(builtin_);
        if (builtinTexture_ != nullptr) DestroySingleObject(builtinTexture_);
        DestroyBuiltinResourceManager();
        if (ownsPersistentManager_) DestroyPersistentManager();
        DestroySystemFontCatalogue();
    }

    // The built-in table's font row and the font it names, made the way the resource generator
    // writes it (a dynamic font named "Arial" over DejaVu Sans), under the row's instance ID.
    Morva::Font& InstallBuiltinFont() {
        BuiltinResourceManager& table = GetBuiltinResourceManager();
        table.SetResourcePath("Library/morva default resources");
        table.RegisterResource(10102, "Arial.ttf", "Font");
        table.SortResources();
        const BuiltinResourceManager::Resource* row = table.FindResource(Morva::Font::kClassID, "Arial.ttf");
        EXPECT_NE(row, nullptr);
        EXPECT_NE(row->instanceID, 0);
        builtinTexture_ = CreateObject<Morva::Texture2D>();
        builtin_ = static_cast<Morva::Font*>(
            CreateObjectOfClass(Morva::Font::kClassID, row->instanceID, MemoryLabel::BaseObject, kCreateObjectDefault));
        builtin_->Reset();
        FontLayout& layout = builtin_->GetLayout();
        layout.m_ConvertCase = kDynamicFont;
        layout.m_FontData = ReadTestFile(DejaVuPath());
        layout.m_FontSize = 16;
        layout.m_Ascent = 15.0f;
        layout.m_FontNames = {"Arial"};
        layout.m_Texture.SetInstanceID(builtinTexture_->GetInstanceID());
        builtin_->AwakeAfterLoad(1);
        return *builtin_;
    }

    Morva::Font* builtin_ = nullptr;
    Morva::Texture2D* builtinTexture_ = nullptr;
    bool ownsPersistentManager_ = false;
};

TEST_F(BuiltinFontFallbackTest, AFontWithoutTheGlyphTakesItFromTheBuiltinFont) {
    TestDynamicFont mono(ReadTestFile("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
    mono->GetLayout().m_Ascent = 3.0f;
    TestDynamicFont sans(ReadTestFile(DejaVuPath()));
    const Glyph expected = Rasterize(*sans.font, kSansOnlyCode);
    ASSERT_TRUE(expected.present);

    // Without the built-in font there is nowhere else to look.
    EXPECT_FALSE(Rasterize(*mono.font, kSansOnlyCode).present);

    Morva::Font& builtin = InstallBuiltinFont();
    ASSERT_EQ(builtin.GetFaceCache().size(), 1u);
    const Glyph fallback = Rasterize(*mono.font, kSansOnlyCode);
    ASSERT_TRUE(fallback.present);
    EXPECT_EQ(fallback.pixels, expected.pixels) << "the built-in face's outline";
    EXPECT_EQ(fallback.info.width, expected.info.width);
    EXPECT_EQ(fallback.info.advance, expected.info.advance);
    // Placed by the requesting font's ascent, whatever face drew it.
    EXPECT_FLOAT_EQ(fallback.info.vert.y, expected.info.vert.y + sans->GetLayout().m_Ascent - 3.0f);
    EXPECT_EQ(mono->GetFaceCache().size(), 1u) << "the built-in face stays the built-in font's";

    // A glyph of the font's own face is never taken from the built-in font.
    const Glyph own = Rasterize(*mono.font, 'W');
    const Glyph builtinW = Rasterize(*sans.font, 'W');
    ASSERT_TRUE(own.present);
    EXPECT_NE(own.pixels, builtinW.pixels);

    // Styles still apply to the fallback face: it has no bold, so bold is the synthetic stretch.
    const Glyph bold = Rasterize(*mono.font, kSansOnlyCode, kStyleBold);
    ASSERT_TRUE(bold.present);
    EXPECT_GT(bold.info.width, fallback.info.width);

    EXPECT_FALSE(Rasterize(*mono.font, kPrivateUseCode).present) << "in no face, not even the built-in one";
}

TEST_F(BuiltinFontFallbackTest, AFontWithoutAnyFaceDrawsEverythingWithTheBuiltinFont) {
    TextCapturedLog log;
    TestDynamicFont broken(std::vector<char>(64, 'x'));
    EXPECT_EQ(log.Count("Failed to load font from memory"), 1u);
    EXPECT_TRUE(broken->GetFaceCache().empty());
    EXPECT_FALSE(Rasterize(*broken.font, 'A').present);

    InstallBuiltinFont();
    TestDynamicFont sans(ReadTestFile(DejaVuPath()));
    for (uint32_t code : {uint32_t('A'), uint32_t('g'), kSansOnlyCode}) {
        const Glyph glyph = Rasterize(*broken.font, code);
        const Glyph expected = Rasterize(*sans.font, code);
        ASSERT_TRUE(glyph.present) << code;
        EXPECT_EQ(glyph.pixels, expected.pixels) << code;
    }
    // A blank glyph found in the built-in font: no pixels, but its advance.
    GlyphBitmapInfo space;
    EXPECT_EQ(broken->RasterizeGlyph(' ', 16, 0, space), nullptr);
    EXPECT_GT(space.advance, 0.0f);
}

}  // namespace BuiltinFontFallbackSuite
