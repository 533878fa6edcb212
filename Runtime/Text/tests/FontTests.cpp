/*
 * Checks how a font turns its stored layout into glyph lookups, metrics and serialized bytes. A
 * test edits the FontLayout returned by GetLayout and then calls AwakeAfterLoad, which rebuilds
 * the lookup tables and converts old values, so edits must come before that call. Queries such as
 * HasGlyphRecord and GetGlyphAdvance then show the result. The stream tests write a font to bytes,
 * patch or cut them at computed offsets, and read them into a fresh font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/tests/TextTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// The negative heights in uv and vert are intended. LegacyPixelScaleFromTexture relies on these
// exact numbers, so changing them changes its expected values.
CharacterInfo Glyph(uint32_t index, float width) {
    CharacterInfo info;
    info.index = index;
    info.uv = {0.25f, 0.5f, 0.125f, -0.0625f};
    info.vert = {1, -2, 7, -9};
    info.width = width;
    return info;
}

// Owns one font for the length of a scope: created and Reset on entry, destroyed on exit. It does
// not call AwakeAfterLoad, so a test that fills the layout must do so itself. Pass the inner
// pointer around rather than copying this holder, since its destructor destroys the font.
struct OwnedFont {
    Morva::Font* font;
    OwnedFont() {
        EnsureTextObjectModelForTests();
        font = CreateObject<Morva::Font>();
        font->Reset();
    }
    ~OwnedFont() { DestroySingleObject(font); }
    Morva::Font* operator->() { return font; }
};

// A static font with glyphs for 'a'..'z' folded to lower case.
void FillLowerCaseFont(Morva::Font& font) {
    FontLayout& layout = font.GetLayout();
    layout.m_ConvertCase = kLowerCase;
    // Widths rise by one per letter, 'a' = 5, 'b' = 6, up to 'z' = 30, so an advance tells which
    // record was found.
    for (uint32_t c = 'a'; c <= 'z'; ++c) layout.m_CharacterRects.push_back(Glyph(c, 5.0f + float(c - 'a')));
    font.AwakeAfterLoad(1);
}

// Copies the bytes because the offset need not be aligned for an int32_t. The caller must make
// sure that four bytes exist at that offset.
int32_t ReadInt32(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

}  // namespace

TEST(FontAsset, ConstructionAndResetValues) {
    OwnedFont font;
    const FontLayout& layout = font->GetLayout();
    EXPECT_EQ(1, layout.m_CharacterSpacing);
    EXPECT_FLOAT_EQ(0.1f, layout.m_PixelScale);
    EXPECT_FLOAT_EQ(1.0f, layout.m_Kerning);
    EXPECT_FLOAT_EQ(0.1f, layout.m_LineSpacing);
    EXPECT_EQ(256u, font->GetTextureWidth());
    EXPECT_EQ(1u, font->GetPackCellSize());
    EXPECT_EQ(1u, font->GetPackCandidates().size());
    EXPECT_EQ(128, font->GetClassID());
}

TEST(FontAsset, CaseFoldingOffsetAndDirectTable) {
    OwnedFont font;
    FillLowerCaseFont(*font.font);
    EXPECT_TRUE(font->HasGlyphRecord('A', 0, 0));
    EXPECT_TRUE(font->HasGlyphRecord(0x1E41, 0, 0)) << "folded through its low byte 0x41";
    // 'A' folds to 'a', whose width is 5, and the default kerning factor of 1 leaves it unchanged.
    EXPECT_FLOAT_EQ(5.0f, font->GetGlyphAdvance('A', 0, 0));
    EXPECT_FALSE(font->HasGlyphRecord('1', 0, 0));
    FontCharacterRect vert, uv;
    // Starts as true so that the false expected below proves GetGlyphRects writes it even for a
    // character without a record.
    bool flipped = true;
    font->GetGlyphRects('?', 0, 0, vert, uv, flipped);
    EXPECT_FLOAT_EQ(0.0f, vert.width);
    EXPECT_FALSE(flipped);

    OwnedFont offset;
    FontLayout& layout = offset->GetLayout();
    // The offset is subtracted from the character code: 32 becomes record 0 and 33 becomes record
    // 1. Code 31 would give -1, which as an unsigned value is 0xFFFFFFFF and must match no record.
    layout.m_AsciiStartOffset = 32;
    layout.m_CharacterRects = {Glyph(0, 3.0f), Glyph(1, 0.0f)};
    offset->AwakeAfterLoad(1);
    EXPECT_EQ(0u, offset->ToCharacterIndex(32));
    EXPECT_TRUE(offset->HasGlyphRecord(32, 0, 0));
    EXPECT_FALSE(offset->HasGlyphRecord(33, 0, 0)) << "a width-0 record counts as absent";
    EXPECT_EQ(0xFFFFFFFFu, offset->ToCharacterIndex(31));
    EXPECT_FALSE(offset->HasGlyphRecord(31, 0, 0));
}

TEST(FontAsset, DuplicatesRecordsWithoutIndexAndMetrics) {
    OwnedFont font;
    FontLayout& layout = font->GetLayout();
    // The index 0xFFFFFFFF marks a record without an index. It is fifth in the list below, so it
    // answers for glyph 4.
    CharacterInfo unindexed = Glyph(0xFFFFFFFFu, 2.0f);
    layout.m_CharacterRects = {Glyph(300, 1.0f), Glyph(300, 9.0f), Glyph('a', 1.0f), Glyph('a', 4.0f), unindexed};
    layout.m_Kerning = 2.0f;
    layout.m_LineSpacing = 20.0f;
    layout.m_FontSize = 10;
    font->AwakeAfterLoad(1);
    // Advances are the record width times m_Kerning: 1 * 2 = 2 for the first record of 300, and 4
    // * 2 = 8 for the last record of 'a'.
    EXPECT_FLOAT_EQ(2.0f, font->GetGlyphAdvance(300, 0, 0)) << "beyond the direct table the first record stays";
    EXPECT_FLOAT_EQ(8.0f, font->GetGlyphAdvance('a', 0, 0)) << "in the direct table the last one wins";
    EXPECT_TRUE(font->HasGlyphRecord(4, 0, 0)) << "a record without index is the glyph of its position";
    // Size 0 stands for the font's own size, 10, and gives the stored spacing. Size 20 doubles it
    // to 40, and FontSizeForLineHeight is the inverse: 40 / 20 * 10 = 20.
    EXPECT_FLOAT_EQ(20.0f, font->LineSpacingForSize(0));
    EXPECT_FLOAT_EQ(40.0f, font->LineSpacingForSize(20));
    EXPECT_FLOAT_EQ(20.0f, font->FontSizeForLineHeight(40.0f));
    EXPECT_FALSE(font->IsDynamic());
}

TEST(FontAsset, StaticFontRefusesSizeAndStyleOverrides) {
    OwnedFont font;
    FillLowerCaseFont(*font.font);
    TextCapturedLog log;
    // The override is reported but not fatal: the lookup goes on and finds the record of 'a'.
    EXPECT_TRUE(font->HasGlyphRecord('a', 13, 1));
    EXPECT_EQ(1u, log.Count("Font size and style overrides are only supported for dynamic fonts."));
    EXPECT_TRUE(font->HasCharacter('b'));
    EXPECT_FALSE(font->HasCharacter('#'));
}

TEST(FontAsset, LegacyPixelScaleFromTexture) {
    EnsureTextObjectModelForTests();
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    ASSERT_TRUE(texture->InitTexture(64, 32, kTexFormatAlpha8, 0, 1));
    OwnedFont font;
    FontLayout& layout = font->GetLayout();
    // A negative pixel scale marks the old format, and AwakeAfterLoad converts it using the
    // texture width: 16 / 64 = 0.25. Line spacing and glyph widths grow by the inverse factor 4,
    // so 8 becomes 32 and 3 becomes 12.
    layout.m_PixelScale = -16.0f;
    layout.m_LineSpacing = 8.0f;
    layout.m_Texture.SetInstanceID(texture->GetInstanceID());
    layout.m_CharacterRects = {Glyph('a', 3.0f)};
    font->AwakeAfterLoad(1);
    EXPECT_FLOAT_EQ(0.25f, layout.m_PixelScale);
    EXPECT_FLOAT_EQ(32.0f, layout.m_LineSpacing);
    EXPECT_FLOAT_EQ(12.0f, layout.m_CharacterRects[0].width);
    // The expected -4 equals the uv height -0.0625 times 64; scaling the stored -9 by 4 would give
    // -36 instead.
    EXPECT_FLOAT_EQ(-4.0f, layout.m_CharacterRects[0].vert.height);
    DestroySingleObject(texture);

    // Without a texture of its own, the one its material holds under "_MainTex".
    Morva::Texture2D* materialTexture = CreateObject<Morva::Texture2D>();
    ASSERT_TRUE(materialTexture->InitTexture(32, 32, kTexFormatAlpha8, 0, 1));
    Morva::Material* material = Morva::Material::CreateMaterialFromCode();
    ASSERT_NE(material, nullptr);
    // As a stored material holds it: a saved texture environment under "_MainTex".
    material->GetSavedProperties().m_TexEnvs[FastPropertyName("_MainTex").index].m_Texture =
        materialTexture->GetInstanceID();
    // m_Texture stays unset here, so the width of 32 has to come through the material: 16 / 32 =
    // 0.5, and the spacing doubles from 8 to 16.
    OwnedFont byMaterial;
    byMaterial->GetLayout().m_PixelScale = -16.0f;
    byMaterial->GetLayout().m_LineSpacing = 8.0f;
    byMaterial->GetLayout().m_DefaultMaterial.SetInstanceID(material->GetInstanceID());
    byMaterial->AwakeAfterLoad(1);
    EXPECT_FLOAT_EQ(0.5f, byMaterial->GetLayout().m_PixelScale);
    EXPECT_FLOAT_EQ(16.0f, byMaterial->GetLayout().m_LineSpacing);
    DestroySingleObject(material);
    DestroySingleObject(materialTexture);

    // With neither texture nor material there is no width to divide by, so the scale becomes 1 and
    // the spacing stays as stored.
    OwnedFont bare;
    bare->GetLayout().m_PixelScale = -5.0f;
    bare->GetLayout().m_LineSpacing = 8.0f;
    bare->AwakeAfterLoad(1);
    EXPECT_FLOAT_EQ(1.0f, bare->GetLayout().m_PixelScale);
    EXPECT_FLOAT_EQ(8.0f, bare->GetLayout().m_LineSpacing);
}

TEST(FontAsset, RoundTripsDynamicAndFractionalSize) {
    OwnedFont source;
    FontLayout& layout = source->GetLayout();
    layout.m_ConvertCase = kDynamicFont;
    layout.m_CharacterRects = {Glyph('A', 3.0f)};
    layout.m_FontSize = 12;
    // The larger pair goes in first, so finding 10 at the front after reading shows that order
    // comes from the key and not from insertion.
    layout.m_KerningValues[{65, 86}] = -1.0f;
    layout.m_KerningValues[{10, 20}] = 2.0f;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source.font, bytes, 0));
    // The record count sits at byte 36, the same offset that HostileStreams overwrites as
    // recordsAt.
    EXPECT_EQ(0, ReadInt32(bytes, 4 + 6 * 4 + 8)) << "a dynamic font writes no records";

    // 12.75 in the stream reads as 12.
    const size_t fontSizeAt = bytes.size() - 6 * 4;  // size, ascent, style, two empty lists, mode
    float stored;
    std::memcpy(&stored, bytes.data() + fontSizeAt, 4);
    // Guards the offset computed from the end: if a field were added or a list were not empty,
    // this would fail before the wrong bytes are patched.
    ASSERT_FLOAT_EQ(12.0f, stored);
    const float fractional = 12.75f;
    std::memcpy(bytes.data() + fontSizeAt, &fractional, 4);
    OwnedFont copy;
    ASSERT_TRUE(ReadObjectFromVector(*copy.font, bytes, 0));
    EXPECT_EQ(12, copy->GetFontSize());
    EXPECT_TRUE(copy->GetCharacterRects().empty());
    ASSERT_EQ(2u, copy->GetLayout().m_KerningValues.size());

    // Sizes no int holds saturate (found by the font fuzz target: the conversion was undefined).
    const struct {
        float stored;
        int32_t read;
    } sizes[] = {{1.5e26f, INT32_MAX}, {-1.5e26f, INT32_MIN}, {std::nanf(""), 0}, {-3.9f, -3}};
    // The same stream is reused with just the size replaced. NaN reads as 0, and -3.9 reads as -3
    // because the conversion drops the fraction instead of rounding down.
    for (const auto& size : sizes) {
        std::memcpy(bytes.data() + fontSizeAt, &size.stored, 4);
        OwnedFont odd;
        ASSERT_TRUE(ReadObjectFromVector(*odd.font, bytes, 0));
        EXPECT_EQ(size.read, odd->GetFontSize()) << size.stored;
    }
    EXPECT_EQ(10, copy->GetLayout().m_KerningValues.begin()->first.first) << "pairs are kept sorted";
}

// Stored fonts are outside input: every count is checked against the bytes left, and garbage font
// bytes give no face.
TEST(FontAsset, HostileStreams) {
    OwnedFont source;
    FontLayout& layout = source->GetLayout();
    layout.m_CharacterRects = {Glyph('a', 3.0f), Glyph('b', 4.0f)};
    layout.m_FontNames = {"Name"};
    layout.m_FontData = {'x', 'y', 'z'};
    std::vector<uint8_t> good;
    ASSERT_TRUE(WriteObjectToVector(*source.font, good, 0));
    const size_t recordsAt = 4 + 6 * 4 + 8;

    struct Case {
        const char* name;
        size_t at;  // where a count is overwritten (SIZE_MAX: no change)
        int32_t value;
        size_t keep;  // bytes kept
    };
    const size_t all = good.size();
    const Case cases[] = {
        {"truncated in the records", SIZE_MAX, 0, recordsAt + 30},  {"truncated in the header", SIZE_MAX, 0, 10},
        {"record count beyond the bytes", recordsAt, 1 << 30, all}, {"negative record count", recordsAt, -5, all},
        {"record count one too many", recordsAt, 3, all},           {"empty", SIZE_MAX, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes(good.begin(), good.begin() + std::min(c.keep, all));
        // The patch is applied after the cut, so a case that sets an offset must keep enough bytes
        // to hold it; the ones here keep the whole stream.
        if (c.at != SIZE_MAX) std::memcpy(bytes.data() + c.at, &c.value, 4);
        OwnedFont font;
        TextCapturedLog log;
        // The result is not checked, because the test asks for a bounded record list and a font
        // that can still be awoken, whether or not the read succeeds.
        ReadObjectFromVector(*font.font, bytes, 0);
        EXPECT_LE(font->GetCharacterRects().size(), 3u) << c.name;  // never more than the bytes hold
        font->AwakeAfterLoad(1);
    }

    // Garbage in m_FontData of a dynamic font: reported, no face, no crash on requests.
    TextCapturedLog log;
    std::vector<char> garbage(300, '\x7f');
    // The log has to exist before this line, since the constructor already loads the data and
    // reports the failure.
    TestDynamicFont font(garbage);
    EXPECT_EQ(1u, log.Count("Failed to load font from memory"));
    EXPECT_TRUE(font->GetFaceCache().empty());
}

TEST(FontAsset, DynamicFontHasCharacterAndNames) {
    TextCapturedLog log;
    TestDynamicFont font(std::vector<char>(), 16, false);
    font->GetLayout().m_FontNames.clear();
    // An empty name list is noticed here: it is reported once and replaced by the single name
    // "Arial".
    font->AwakeAfterLoad(1);
    EXPECT_EQ(1u, log.Count("Font does not contain font names!"));
    ASSERT_EQ(1u, font->GetFontNames().size());
    EXPECT_EQ("Arial", font->GetFontNames()[0]);
    EXPECT_TRUE(font->HasCharacter('A'));
    // No font data is loaded, yet the answer is yes. For a dynamic font true therefore does not
    // promise a glyph that can be rasterised, while a control code such as 0x0A is refused.
    EXPECT_TRUE(font->HasCharacter(0xE000));
    EXPECT_FALSE(font->HasCharacter(0x0A));
    EXPECT_TRUE(font->IsDynamic());
}
