// Bitmap font data and UIFont: the glyph table's lazy index (duplicate codes refused), kerning pairs
// (whole pairs only), trimming without clamps, symbols validated against an atlas; fonts forwarding to
// the end of their replacement chain (stored loops end the walk), sprites found by name or object name,
// padded glyph sheets trimmed to the sprite, symbols matched in list order, and the shader-name tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace fonttest {
using MorvaEngine::Rect;
using Str = System::String;

// Looks the field up by name in the object's class metadata and returns a reference to the memory
// at its offset, so a test can write a field without going through its setter. The cast is
// unchecked, so T must be the field's exact stored type, as Ref<UIFont> is for mReplacement.
template <class T>
T& StoredField(System::Object* obj, const char* name) {
    managed::Field* f = obj->GetClass()->FindField(name);
    EXPECT_NE(f, nullptr) << name;
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + f->GetOffset());
}

// Only the code and the rectangle are filled in; a test that needs offsets or kerning sets them on
// the result. The glyph belongs to no font until it is added to a glyph list.
BMGlyph* Glyph(int32_t code, int32_t x = 0, int32_t y = 0, int32_t w = 0, int32_t h = 0) {
    auto* g = managed::New<BMGlyph>();
    g->index = code;
    g->x = x;
    g->y = y;
    g->width = w;
    g->height = h;
    return g;
}

// The paddings are the margins trimmed off the sprite and are not part of w and h: w = 20 with
// paddings 1 and 3 stands for a sprite 24 wide. Their order is left, right, top, bottom.
UISpriteData* Record(const char* name, int x, int y, int w, int h, int padLeft = 0, int padRight = 0, int padTop = 0,
                     int padBottom = 0) {
    auto* sd = managed::New<UISpriteData>();
    sd->name = Str::New(name);
    sd->SetRect(x, y, w, h);
    sd->paddingLeft = padLeft;
    sd->paddingRight = padRight;
    sd->paddingTop = padTop;
    sd->paddingBottom = padBottom;
    return sd;
}

TEST(BMFontTest, TheGlyphTableBuildsItsIndexLazilyAndAppendsWhatItIsAskedToCreate) {
    liroTest::EnsureToolkitWorld();
    auto* font = managed::New<BMFont>();
    EXPECT_FALSE(font->get_isValid());
    EXPECT_EQ(font->get_glyphCount(), 0);
    EXPECT_EQ(font->GetGlyph(65), nullptr);
    font->Trim(0, 0, 1, 1);  // nothing to trim

    // With the create flag a miss appends a new glyph to the list and the index. The failed lookup
    // just above was made without the flag and left the count at 0.
    BMGlyph* a = font->GetGlyph(65, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->index, 65);
    // One sum covers the eight metrics: a created glyph carries nothing but its code.
    EXPECT_EQ(a->x + a->y + a->width + a->height + a->offsetX + a->offsetY + a->advance + a->channel, 0);
    // Asking to create a code that is already there must hand back the same object. A second entry
    // of the same code would make a later rebuild of the index throw.
    EXPECT_EQ(font->GetGlyph(65, true), a);
    EXPECT_EQ(font->GetGlyph(65), a);
    EXPECT_EQ(font->get_glyphCount(), 1);
    EXPECT_TRUE(font->get_isValid());

    // Glyphs stored in the list after the index exists are not seen until it is rebuilt from empty.
    font->get_glyphs()->Add(Glyph(66));
    EXPECT_EQ(font->GetGlyph(66), nullptr);
    font->Clear();
    EXPECT_EQ(font->get_glyphCount(), 0);
    font->get_glyphs()->Add(Glyph(66));
    EXPECT_NE(font->GetGlyph(66), nullptr);
}

TEST(BMFontTest, TwoStoredGlyphsOfOneCodeMakeTheFirstLookupAnArgumentException) {
    liroTest::EnsureToolkitWorld();
    auto* font = managed::New<BMFont>();
    font->get_glyphs()->Add(Glyph(65));
    font->get_glyphs()->Add(Glyph(66));
    font->get_glyphs()->Add(Glyph(65));
    // The lookup asks for 66, which is stored once, and still throws: the first lookup indexes the
    // whole list and meets the second 65 on the way.
    System::Exception* ex = managed::CatchManaged([&] { font->GetGlyph(66); });
    ASSERT_NE(ex, nullptr);
    EXPECT_TRUE(managed::Is<System::ArgumentException*>(ex));
}

TEST(BMFontTest, KerningPairsAreReadAndWrittenWholeOnly) {
    liroTest::EnsureToolkitWorld();
    BMGlyph* g = Glyph('V');
    EXPECT_EQ(g->GetKerning('A'), 0);  // no list at all
    // The list is flat, the previous character's code followed by its amount. The second call
    // finds 70 and overwrites its amount, so two entries remain, which is one pair, and not four.
    g->SetKerning(70, -2);
    g->SetKerning(70, -3);
    ASSERT_EQ(g->kerning->Count(), 2);
    EXPECT_EQ(g->GetKerning(70), -3);
    EXPECT_EQ(g->GetKerning(0), 0);
    EXPECT_EQ(g->GetKerning(71), 0);

    // A stored list of odd length: the dangling code has no amount and is no pair, for reading and writing.
    g->kerning->Add(72);
    EXPECT_EQ(g->GetKerning(72), 0);
    g->SetKerning(73, 4);
    // Before the call the list held 70, -3, 72. The new pair takes the place of the dangling 72,
    // giving 70, -3, 73, 4; appended after it, the pair would be read out of step, with 72 taking
    // 73 as its amount.
    EXPECT_EQ(g->kerning->Count(), 4);
    EXPECT_EQ(g->GetKerning(73), 4);
    EXPECT_EQ(g->GetKerning(72), 0);
    EXPECT_EQ(g->GetKerning(70), -3);
    auto* odd = managed::New<managed::List<int32_t>>();
    odd->Add(72);
    g->kerning = odd;
    // A list of one entry has no whole pair, so the lookup must not read an amount past its end.
    EXPECT_EQ(g->GetKerning(72), 0);
}

TEST(BMFontTest, TrimmingClipsToTheBoundsWithoutClampingAndWithoutOverflow) {
    liroTest::EnsureToolkitWorld();
    // The first six values are the glyph before the trim and the last six are the same fields
    // after it. The bounds are xMin, yMin, xMax, yMax, where the maxima are edges and not sizes.
    struct Case {
        int32_t x, y, w, h, offsetX, offsetY;
        int32_t bounds[4];
        int32_t wantX, wantY, wantW, wantH, wantOffsetX, wantOffsetY;
    };
    // In the first case the glyph spans x 10 to 30 and the bounds 12 to 25. The left cut of 2
    // moves x to 12 and offsetX from 5 to 7, and the right cut of 5 brings the width to 20 - 2 - 5
    // = 13. Vertically 10 to 30 lies inside 8 to 40, so nothing changes.
    const Case cases[] = {
        {10, 10, 20, 20, 5, 6, {12, 8, 25, 40}, 12, 10, 13, 20, 7, 6},
        {10, 10, 20, 20, 0, 0, {0, 0, 100, 100}, 10, 10, 20, 20, 0, 0},
        // Bounds past the glyph: the sizes go negative, nothing clamps them.
        {10, 10, 4, 4, 0, 0, {20, 20, 30, 30}, 20, 20, -6, -6, 10, 10},
        // Stored extremes stay in range.
        {INT_MIN,
         INT_MIN,
         INT_MAX,
         INT_MAX,
         INT_MIN,
         0,
         {INT_MAX, 0, INT_MAX, INT_MAX},
         INT_MAX,
         0,
         INT_MIN,
         -1,
         INT_MAX,
         INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        BMGlyph* g = Glyph('A', c.x, c.y, c.w, c.h);
        g->offsetX = c.offsetX;
        g->offsetY = c.offsetY;
        // A new font and glyph for each case, because Trim rewrites the glyph in place. The glyph
        // goes straight into the list, so Trim has to work on a table that no lookup has indexed
        // yet.
        auto* font = managed::New<BMFont>();
        font->get_glyphs()->Add(g);
        // In the extreme case the top cut is 0 - INT_MIN = 2^31, which does not fit an int32. The
        // height still comes out exactly, INT_MAX - 2^31 = -1, while offsetY would be 2^31 and
        // stops at INT_MAX. Working in 32 bits would wrap around here.
        font->Trim(c.bounds[0], c.bounds[1], c.bounds[2], c.bounds[3]);
        EXPECT_EQ(g->x, c.wantX);
        EXPECT_EQ(g->y, c.wantY);
        EXPECT_EQ(g->width, c.wantW);
        EXPECT_EQ(g->height, c.wantH);
        EXPECT_EQ(g->offsetX, c.wantOffsetX);
        EXPECT_EQ(g->offsetY, c.wantOffsetY);
    }
}

class UIFontTest : public liroTest::ToolkitTest {
  protected:
    // The pixels are left unset: the tests use the texture for its size, which turns texel
    // rectangles into texture coordinates, and for its identity.
    MorvaEngine::Texture2D* Texture(int w, int h) {
        auto* t = managed::New<MorvaEngine::Texture2D>(w, h, MorvaEngine::TextureFormat::RGBA32, false);
        scene.TrackObject(t);
        return t;
    }
    // Without a texture the atlas gets no material at all, a state the symbol test starts from on
    // purpose.
    UIAtlas* Atlas(std::initializer_list<UISpriteData*> records, MorvaEngine::Texture* texture = nullptr) {
        auto* atlas = scene.Make("Atlas")->AddComponent<UIAtlas>();
        auto* list = managed::New<UIAtlas::SpriteList>();
        for (UISpriteData* r : records) list->Add(r);
        atlas->set_spriteList(list);
        if (texture != nullptr) atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored", texture));
        return atlas;
    }
    // The name goes to the game object and matters: a font whose sprite name is not in the atlas
    // looks for a sprite named after its object. The size is the glyph table's own and shows which
    // font of a chain answered.
    UIFont* Font(const char* name, int32_t size = 16) {
        UIFont* font = scene.Make(name)->AddComponent<UIFont>();
        font->get_bmFont()->set_charSize(size);
        return font;
    }
    // A replacement as loaded: stored, whatever it makes of the chain.
    static void StoreReplacement(UIFont* font, UIFont* replacement) {
        // set_replacement clears a link that points back, so a loop can only be made by writing
        // the field itself.
        StoredField<managed::Ref<UIFont>>(font, "mReplacement") = replacement;
    }
};

TEST_F(UIFontTest, SymbolsValidateAgainstTheAtlasTextureOnceItExists) {
    UIAtlas* atlas = Atlas({Record("smile", 4, 8, 20, 10, 1, 3, 2, 0)});
    auto* sym = managed::New<BMSymbol>();
    sym->sequence = Str::New(":)");
    sym->spriteName = Str::New("smile");
    EXPECT_EQ(sym->get_length(), 2);
    EXPECT_FALSE(sym->Validate(nullptr));
    EXPECT_FALSE(sym->Validate(atlas));  // no texture yet
    EXPECT_EQ(sym->get_advance(), 0);
    atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Transparent Colored", Texture(64, 32)));
    ASSERT_TRUE(sym->Validate(atlas));
    // The advance counts the trimmed margins: 1 + 20 + 3 = 24. Width and offsets below describe
    // just the visible part.
    EXPECT_EQ(sym->get_advance(), 24);
    EXPECT_EQ(sym->get_offsetX(), 1);
    EXPECT_EQ(sym->get_offsetY(), 2);
    EXPECT_EQ(sym->get_width(), 20);
    EXPECT_EQ(sym->get_height(), 10);
    const Rect uv = sym->get_uvRect();
    EXPECT_FLOAT_EQ(uv.get_xMin(), 4.0f / 64.0f);
    // Sprite rows count down from the top and texture coordinates go up from the bottom, so the
    // lower edge is 1 - (8 + 10) / 32 = 0.4375.
    EXPECT_FLOAT_EQ(uv.get_yMin(), 1.0f - 18.0f / 32.0f);
    // The metrics stay cached until the symbol is marked changed.
    atlas->GetSprite(Str::New("smile"))->width = 30;
    // Validate succeeds from its cache here and does not read the record's new width; after
    // MarkAsChanged it gives 1 + 30 + 3 = 34.
    EXPECT_TRUE(sym->Validate(atlas));
    EXPECT_EQ(sym->get_advance(), 24);
    sym->MarkAsChanged();
    EXPECT_TRUE(sym->Validate(atlas));
    EXPECT_EQ(sym->get_advance(), 34);
}

TEST_F(UIFontTest, AReferenceFontReadsTheChainEndButKeepsItsOwnValidityAndReplacement) {
    UIAtlas* atlas = Atlas({Record("glyphs", 0, 0, 32, 32)}, Texture(64, 64));
    UIFont* c = Font("C", 24);
    // One glyph is enough to make the table valid, and with it the font C that ends the chain.
    c->get_bmFont()->GetGlyph('a', true);
    c->set_atlas(atlas);
    c->set_spriteName(Str::New("glyphs"));
    c->AddSymbol(Str::New(":)"), Str::New("glyphs"));
    UIFont* b = Font("B");
    UIFont* a = Font("A");
    // The chain is linked from its end, A to B to C, so that no link points back while it is
    // built.
    b->set_replacement(c);
    a->set_replacement(b);

    EXPECT_EQ(a->GetChainEnd(), c);
    EXPECT_EQ(a->get_replacement(), b);
    EXPECT_EQ(a->get_atlas(), atlas);
    EXPECT_EQ(a->get_material(), atlas->get_spriteMaterial());
    EXPECT_EQ(a->get_symbols(), c->get_symbols());
    EXPECT_TRUE(a->get_hasSymbols());
    EXPECT_EQ(a->get_size(), 24);
    EXPECT_EQ(a->get_sprite(), atlas->GetSprite(Str::New("glyphs")));
    EXPECT_EQ(a->get_bmFont(), c->get_bmFont());
    EXPECT_TRUE(c->get_isValid());
    EXPECT_FALSE(a->get_isValid());  // a reference holds no data of its own

    // A replacement pointing back is cleared first; a font replacing itself replaces nothing.
    c->set_replacement(b);
    // Linking C to B while B leads to C would close a loop, so B gives up its link. What is left
    // is A to B and C to B, which makes B the end for both.
    EXPECT_EQ(b->get_replacement(), nullptr);
    EXPECT_EQ(c->get_replacement(), b);
    EXPECT_EQ(a->GetChainEnd(), b);
    // C still has its glyph, but it is a reference now and so no longer valid itself.
    EXPECT_FALSE(c->get_isValid());
    a->set_replacement(a);
    EXPECT_EQ(a->get_replacement(), nullptr);
}

TEST_F(UIFontTest, StoredReplacementLoopsEndTheWalkAtTheFirstFontMetTwice) {
    // The sizes are 10 plus the font's index, so the size read through a chain names the font that
    // supplied it.
    UIFont* f[3] = {Font("F0", 10), Font("F1", 11), Font("F2", 12)};
    struct Case {
        const char* name;
        int links[3];  // replacement of each font by index, -1 for none
        int endFrom0;
        bool firstAndLastRelated;
    };
    // In the last case the walk goes F0, F1, F2 and then meets F1 again, so it ends at F1 and the
    // size is 11. In the first two cases no link reaches F2, so F0 and F2 are unrelated.
    const Case cases[] = {
        {"itself", {0, -1, -1}, 0, false},
        {"two fonts", {1, 0, -1}, 0, false},
        {"three fonts", {1, 2, 0}, 0, true},
        {"a loop after the start", {1, 2, 1}, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three links are written in every case, so none is left over from the case before.
        for (int i = 0; i < 3; ++i) StoreReplacement(f[i], c.links[i] >= 0 ? f[c.links[i]] : nullptr);
        EXPECT_EQ(f[0]->GetChainEnd(), f[c.endFrom0]);
        EXPECT_EQ(f[0]->get_size(), 10 + c.endFrom0);
        // The change notice, the relation test in both directions and the sprite search have to
        // come back from the loop as well, not just GetChainEnd.
        f[0]->MarkAsChanged();
        EXPECT_EQ(UIFont::CheckIfRelated(f[0], f[2]), c.firstAndLastRelated);
        EXPECT_EQ(UIFont::CheckIfRelated(f[2], f[0]), c.firstAndLastRelated);
        EXPECT_FALSE(f[0]->UsesSprite(Str::New("none")));
    }
    // The loops are taken apart before the fixture tears the scene down.
    for (UIFont* font : f) StoreReplacement(font, nullptr);
}

TEST_F(UIFontTest, FontsAreRelatedAlongTheirChainOrByTheirDynamicFamily) {
    UIFont* a = Font("A");
    UIFont* b = Font("B");
    UIFont* other = Font("Other");
    EXPECT_TRUE(UIFont::CheckIfRelated(a, a));
    EXPECT_FALSE(UIFont::CheckIfRelated(a, b));
    EXPECT_FALSE(UIFont::CheckIfRelated(a, nullptr));
    b->set_replacement(a);
    // The link exists on B only, yet the relation holds whichever font is named first.
    EXPECT_TRUE(UIFont::CheckIfRelated(a, b));
    EXPECT_TRUE(UIFont::CheckIfRelated(b, a));
    EXPECT_FALSE(UIFont::CheckIfRelated(b, other));

    // Two wrappers of different engine fonts of one family, and one of another family.
    UIFont* d1 = Font("D1");
    UIFont* d2 = Font("D2");
    UIFont* d3 = Font("D3");
    // The three are separate engine fonts, so D1 and D2 can only be related through their family
    // and not by sharing an object.
    d1->set_dynamicFont(liroTest::MakeDejaVuFont(scene, shaders, "DejaVuSans"));
    d2->set_dynamicFont(liroTest::MakeDejaVuFont(scene, shaders, "DejaVuSans-Bold"));
    d3->set_dynamicFont(liroTest::MakeDejaVuFont(scene, shaders, "DejaVuSerif"));
    EXPECT_TRUE(d1->get_isDynamic());
    EXPECT_TRUE(d1->get_isValid());
    EXPECT_TRUE(UIFont::CheckIfRelated(d1, d2));
    EXPECT_FALSE(UIFont::CheckIfRelated(d1, d3));
    // A custom material of a dynamic font draws the engine's glyph texture.
    MorvaEngine::Material* custom = shaders.MaterialFor("Unlit/Transparent Colored");
    d1->set_material(custom);
    EXPECT_EQ(d1->get_material(), custom);
    // The material was made without a texture, so the one found on it has come from the engine
    // font's material.
    EXPECT_EQ(custom->get_mainTexture(), d1->get_dynamicFont()->get_material()->get_mainTexture());
    // Rules out that the equality above held merely because both textures were null.
    EXPECT_NE(custom->get_mainTexture(), nullptr);
}

TEST_F(UIFontTest, TheSpriteIsFoundByNameThenByObjectNameElseTheNameIsCleared) {
    // The two records differ in x, 0 and 16, which tells the tests below which of them was found.
    UIAtlas* atlas = Atlas({Record("Named Font", 0, 0, 16, 16), Record("sheet", 16, 0, 16, 16)}, Texture(64, 64));
    UIFont* font = Font("Named Font");
    font->set_atlas(atlas);
    font->set_spriteName(Str::New("sheet"));
    EXPECT_EQ(font->get_sprite()->x, 16);
    font->set_spriteName(Str::New("missing"));
    ASSERT_NE(font->get_sprite(), nullptr);
    // "missing" is not in the atlas, so the sprite named after the object, at x = 0, is used. The
    // stored name stays as it was set, since a sprite was found.
    EXPECT_EQ(font->get_sprite()->x, 0);
    EXPECT_EQ(font->get_spriteName()->ToUTF8(), "missing");

    UIFont* lost = Font("Lost Font");
    lost->set_atlas(atlas);
    lost->set_spriteName(Str::New("missing"));
    // This lookup has to come before the check of the name: it is the failed search, by name and
    // then by object name, that clears the name to null.
    EXPECT_EQ(lost->get_sprite(), nullptr);
    EXPECT_EQ(lost->get_spriteName(), nullptr);
    EXPECT_TRUE(font->UsesSprite(Str::New("missing")));
    EXPECT_FALSE(font->UsesSprite(Str::Empty()));
}

TEST_F(UIFontTest, APaddedSheetIsCoveredWholeAndItsGlyphsTrimmedToTheSprite) {
    // The sheet's 32 x 42 area at (9, 19) of a 64 x 128 atlas holds one pixel of padding on each side.
    UIAtlas* atlas = Atlas({Record("sheet", 10, 20, 30, 40, 1, 1, 1, 1)}, Texture(64, 128));
    UIFont* font = Font("Padded");
    // The table's size is that of the padded sheet, 1 + 30 + 1 by 1 + 40 + 1, and glyph positions
    // count from the padded corner.
    font->get_bmFont()->set_texWidth(32);
    font->get_bmFont()->set_texHeight(42);
    // The new glyph sits at (0, 0), so its first column and row lie in the padding.
    BMGlyph* corner = font->get_bmFont()->GetGlyph('a', true);
    corner->width = 5;
    corner->height = 5;
    BMGlyph* inside = font->get_bmFont()->GetGlyph('b', true);
    inside->x = 10;
    inside->y = 10;
    inside->width = 5;
    inside->height = 5;
    font->set_atlas(atlas);
    font->set_spriteName(Str::New("sheet"));
    ASSERT_NE(font->get_sprite(), nullptr);

    // The area is the sprite's rectangle widened by its padding: it starts at 10 - 1 = 9 and is 30
    // + 2 = 32 wide. Its top edge is 20 - 1 = 19 rows down from the top of the atlas.
    const Rect uv = font->get_uvRect();
    EXPECT_FLOAT_EQ(uv.get_xMin(), 9.0f / 64.0f);
    EXPECT_FLOAT_EQ(uv.get_width(), 32.0f / 64.0f);
    EXPECT_FLOAT_EQ(uv.get_yMax(), 1.0f - 19.0f / 128.0f);
    EXPECT_FLOAT_EQ(uv.get_height(), 42.0f / 128.0f);
    // Inside the sheet the sprite covers x 1 to 31 and y 1 to 41. The corner glyph loses one
    // column and one row: x goes from 0 to 1 and the width from 5 to 4, and offsetX grows by 1 so
    // that the remaining texels are drawn where they were.
    EXPECT_EQ(corner->x, 1);
    EXPECT_EQ(corner->width, 4);
    EXPECT_EQ(corner->offsetX, 1);
    EXPECT_EQ(corner->y, 1);
    EXPECT_EQ(corner->height, 4);
    EXPECT_EQ(inside->x, 10);
    EXPECT_EQ(inside->width, 5);
}

TEST_F(UIFontTest, WithoutAnAtlasTheTextureAreaIsAlwaysTheWholeTexture) {
    UIFont* font = Font("Own");
    font->set_material(shaders.MaterialFor("Unlit/Text", Texture(32, 32)));
    // An area other than the whole texture is stored first, so the check shows that it is ignored
    // and not merely absent.
    font->set_uvRect(Rect{0.25f, 0.25f, 0.5f, 0.5f});
    EXPECT_EQ(font->get_uvRect(), (Rect{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(font->get_texture()->get_width(), 32);
}

TEST_F(UIFontTest, SymbolsMatchInListOrderWithinTheText) {
    UIAtlas* atlas = Atlas({Record("colon", 0, 0, 8, 8), Record("smile", 8, 0, 8, 8)}, Texture(16, 16));
    UIFont* font = Font("Symbols");
    font->set_atlas(atlas);
    font->AddSymbol(Str::New(":"), Str::New("colon"));
    font->AddSymbol(Str::New(":)"), Str::New("smile"));
    Str* text = Str::New("a:)");
    // Both sequences fit at offset 1. The first in the list wins, even though the second is
    // longer, so the order of AddSymbol calls decides.
    BMSymbol* hit = font->MatchSymbol(text, 1, 3);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->spriteName->ToUTF8(), "colon");
    EXPECT_EQ(font->MatchSymbol(text, 0, 3), nullptr);
    // Lengths and offsets outside the text find nothing and read nothing past it.
    EXPECT_EQ(font->MatchSymbol(text, 3, 3), nullptr);
    EXPECT_EQ(font->MatchSymbol(text, -1, 3), nullptr);
    EXPECT_EQ(font->MatchSymbol(text, 1, INT_MIN), nullptr);  // no overflow working out what is left
    EXPECT_EQ(font->MatchSymbol(text, INT_MIN, 3), nullptr);
    // A length past the end of the text is cut to what the text really holds, so the colon is
    // still found.
    EXPECT_NE(font->MatchSymbol(text, 1, 99), nullptr);
    EXPECT_EQ(font->MatchSymbol(nullptr, 0, 3), nullptr);

    font->RemoveSymbol(Str::New(":"));
    EXPECT_EQ(font->MatchSymbol(text, 1, 3)->spriteName->ToUTF8(), "smile");
    // The smile is two characters: one character left is too short for it.
    EXPECT_EQ(font->MatchSymbol(text, 1, 2), nullptr);
    font->RenameSymbol(Str::New(":)"), Str::New(";)"));
    // Renaming changes the sequence and keeps the sprite.
    EXPECT_EQ(font->MatchSymbol(Str::New(";)"), 0, 2)->spriteName->ToUTF8(), "smile");
    // No sprite name was set on this font, so the answer comes from its symbols.
    EXPECT_TRUE(font->UsesSprite(Str::New("smile")));
    // A symbol whose sprite is gone is not drawn.
    font->AddSymbol(Str::New("<3"), Str::New("heart"));
    // The atlas has no "heart" record, so the sequence fits but the symbol does not validate.
    EXPECT_EQ(font->MatchSymbol(Str::New("<3"), 0, 2), nullptr);
}

TEST_F(UIFontTest, TheShaderNameTestsAreCachedUntilTheMaterialChanges) {
    UIFont* font = Font("Shaded");
    font->set_material(shaders.MaterialFor("Unlit/Premultiplied Colored"));
    EXPECT_TRUE(font->get_premultipliedAlphaShader());
    EXPECT_FALSE(font->get_packedFontShader());
    // A shader swapped under the material is not seen; a new material is.
    font->get_material()->set_shader(shaders.Find("Unlit/Text"));
    EXPECT_TRUE(font->get_premultipliedAlpha());
    // Setting a material drops the cached answers, so the next question reads the shader's name
    // again.
    font->set_material(shaders.MaterialFor("Unlit/Text"));
    EXPECT_FALSE(font->get_premultipliedAlphaShader());

    // Inside an atlas the atlas answers.
    UIAtlas* atlas = Atlas({Record("sheet", 0, 0, 8, 8)});
    atlas->set_spriteMaterial(shaders.MaterialFor("Unlit/Premultiplied Colored"));
    font->set_atlas(atlas);
    // The font's own material uses "Unlit/Text" by now, so a true answer can only come from the
    // atlas's material.
    EXPECT_EQ(font->get_premultipliedAlphaShader(), atlas->get_premultipliedAlpha());
    EXPECT_FALSE(font->get_packedFontShader());
}

TEST_F(UIFontTest, AnAtlasChangeRelinksTheFontsDrawnFromIt) {
    UIAtlas* atlas = Atlas({Record("sheet", 0, 0, 16, 16)}, Texture(64, 64));
    UIFont* font = Font("Relinked");
    font->set_atlas(atlas);
    font->set_spriteName(Str::New("sheet"));
    ASSERT_EQ(font->get_sprite()->width, 16);
    // A new record under the same name is found after the atlas says it changed.
    auto* list = managed::New<UIAtlas::SpriteList>();
    list->Add(Record("sheet", 0, 0, 32, 32));
    atlas->set_spriteList(list);
    // The font still holds the record it found earlier, although the atlas's list no longer
    // contains it; MarkAsChanged makes it search again.
    EXPECT_EQ(font->get_sprite()->width, 16);
    atlas->MarkAsChanged();
    EXPECT_EQ(font->get_sprite()->width, 32);
    EXPECT_EQ(font->get_atlas(), atlas);
}

}  // namespace fonttest

namespace fonttest {

// The sample bitmap font as the generator stores it: drawn from its padded sheet in the sample atlas, with
// FreeType's kerning, the smile symbol, and lines wrapped to a width never wider than it.
TEST_F(UIFontTest, TheSampleFontDrawsFromItsPaddedSheetWithKerningAndItsSymbol) {
    liroTest::SampleAtlas sample;
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    UIFont* font = liroTest::BuildSampleFont(scene, sample);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->get_sprite(), nullptr);
    EXPECT_EQ(font->get_sprite()->name->ToUTF8(), "font_dejavu24");
    const SampleData::PackedSprite* sheet = sample.Find("font_dejavu24");
    const Rect uv = font->get_uvRect();
    const float side = float(sample.packed.image.width);
    // The area begins one texel before the packed sprite and is two wider, for the padding of one
    // on each side.
    EXPECT_FLOAT_EQ(uv.get_xMin(), float(sheet->x - 1) / side);
    EXPECT_FLOAT_EQ(uv.get_width(), float(sheet->width + 2) / side);
    EXPECT_EQ(font->get_size(), sample.font.lineHeight);

    // The text settings are static and shared by the whole process, so the test resets them before
    // it starts and again at its end.
    liroTest::ResetTextSettings();
    LiroText::bitmapFont = font;
    LiroText::fontSize = font->get_size();
    LiroText::encoding = true;
    LiroText::symbolStyle = LiroTextSymbolStyle::Normal;
    // Update follows the assignments, here and after each change of regionWidth below, so that
    // measuring and wrapping work from the new values.
    LiroText::Update();
    // The second argument is the character before: after 'A' the negative kerning narrows 'V', and
    // 0 stands for no character before it.
    EXPECT_LT(LiroText::GetGlyphWidth('V', 'A'), LiroText::GetGlyphWidth('V', 0));
    BMSymbol* smile = LiroText::GetSymbol(Str::New("a:)"), 1, 3);
    ASSERT_NE(smile, nullptr);
    EXPECT_EQ(smile->get_advance(), 32);  // 28 and the trimmed margins of 2

    LiroText::regionWidth = 200;
    LiroText::Update();
    Str* wrapped = nullptr;
    EXPECT_TRUE(
        LiroText::WrapText(Str::New("The [ff8000]quick[-] brown fox jumps over the lazy dog :) twice"), wrapped));
    const std::string lines = wrapped->ToUTF8();
    // At least two breaks, so three lines or more: a text that fitted on one line would prove
    // nothing about wrapping.
    EXPECT_GE(std::count(lines.begin(), lines.end(), '\n'), 2);
    // The lines are measured with a region far wider than any of them, so the limit in force
    // cannot influence the sizes compared with 200.
    LiroText::regionWidth = 1000000;
    LiroText::Update();
    size_t start = 0;
    // The test is <= so that an empty line after a final break is measured too. For "ab\ncd", of
    // length 5, the lines are 0 to 2 and 3 to 5; start then becomes 6 and the loop ends.
    while (start <= lines.size()) {
        // On the last line find returns npos, which min turns into the end of the text.
        const size_t end = std::min(lines.find('\n', start), lines.size());
        const std::string line = lines.substr(start, end - start);
        EXPECT_LE(LiroText::CalculatePrintedSize(Str::New(line)).x, 200.0f) << line;
        start = end + 1;
    }
    // Otherwise the static settings would keep pointing at this scene's font after the test is
    // over.
    liroTest::ResetTextSettings();
}

}  // namespace fonttest
