// Fonts and the text generator through the managed API over the real native generator: the populate
// cache and what it ignores, validated settings and their warnings, the lazy result lists that only
// grow, the result arrays, glyph records, and a disposed generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Text/Font.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/text/TextGeneration.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"
#include "testsupport/ManagedText.h"

namespace TextGeneratorApiTests {
using MorvaEngine::FontStyle;
using MorvaEngine::TextGenerationSettings;
using MorvaEngine::TextGenerator;
using MorvaEngine::Vector2;

// Builds bitmap fonts natively, wraps them for managed code and drives generators through
// Populate, then checks counts, lists, logged warnings and raised exceptions. Cache hits are seen
// indirectly: reading the vertex list sets m_CachedVerts and a real generation clears it, so a
// flag that is still set after Populate means nothing was generated. Tests therefore have to call
// get_verts before the request they want to judge. The fixture keeps the native fonts and destroys
// them after the library's own teardown.
constexpr const char* kSizeWarning = "Font size and style overrides are only supported for dynamic fonts.";
constexpr const char* kBestFitWarning = "BestFit is only suppoerted for dynamic fonts.";

using managedtest::S;

class TextGeneratorApiTest : public uilibtest::UiLibraryTest {
  protected:
    // The library teardown runs while the native fonts still exist; they are destroyed only
    // afterwards, and the list is emptied so that no dangling pointers stay behind.
    void TearDown() override {
        uilibtest::UiLibraryTest::TearDown();
        for (Morva::Object* o : fonts_) DestroySingleObject(o);
        fonts_.clear();
    }
    // A bitmap font of size 20 with glyphs for 'a' to 'z' and the space, each 10 pixels wide.
    MorvaEngine::Font* BitmapFont() {
        Morva::Font* font = CreateObject<Morva::Font>();
        // Recorded at once, so TearDown destroys the font even if a later step or assertion ends
        // the test early.
        fonts_.push_back(font);
        font->Reset();
        FontLayout& layout = font->GetLayout();
        layout.m_ConvertCase = 0;
        layout.m_FontSize = 20;
        layout.m_LineSpacing = 20;
        layout.m_FontNames = {"Plain", "Fallback"};
        auto add = [&](uint32_t c) {
            CharacterInfo info;
            info.index = c;
            // The third and fourth values come back as m_Width 10 and m_Height -14 in the glyph
            // record test, so the negative height has to survive the conversion to the managed
            // record.
            info.vert = {1, 2, 10, -14};
            info.uv = {0.25f, 0.5f, 0.125f, 0.0625f};
            info.width = 10;
            layout.m_CharacterRects.push_back(info);
        };
        add(' ');
        // Upper-case letters and punctuation get no glyph. Tests rely on that for failed look-ups
        // of 'Q' and 'R' and for text with invisible characters.
        for (uint32_t c = 'a'; c <= 'z'; ++c) add(c);
        // Called once the layout is complete, so that whatever the font prepares on waking sees
        // all the glyphs.
        font->AwakeAfterLoad(1);
        return static_cast<MorvaEngine::Font*>(GetScriptingWrapper(font));
    }
    TextGenerationSettings Settings(MorvaEngine::Font* font) {
        // Value initialisation leaves fontSize, fontStyle, resizeTextForBestFit and
        // generateOutOfBounds at zero or false; a test that needs one of them sets it itself.
        TextGenerationSettings s{};
        s.font = font;
        s.color = MorvaEngine::Color{0.5f, 0.5f, 0.5f, 1};  // 127.5: a third of a step either side stays 127
        s.lineSpacing = 1;
        s.scaleFactor = 1;
        s.richText = true;
        s.resizeTextMinSize = 10;
        s.resizeTextMaxSize = 40;
        // Overflow in both directions keeps text from being wrapped or cut at the extents, so the
        // tests that expect one line do not depend on text width.
        s.horizontalOverflow = MorvaEngine::HorizontalWrapMode::Overflow;
        s.verticalOverflow = MorvaEngine::VerticalWrapMode::Overflow;
        s.generationExtents = Vector2{400, 100};
        s.pivot = Vector2{0.5f, 0.5f};
        return s;
    }
    // Native objects, not their managed wrappers: one entry for each BitmapFont call.
    std::vector<Morva::Object*> fonts_;
};

TEST_F(TextGeneratorApiTest, EqualRequestsHitTheCacheAndOnlyRealChangesGenerate) {
    MorvaEngine::Font* font = BitmapFont();
    auto* gen = managed::New<TextGenerator>();
    const TextGenerationSettings base = Settings(font);
    ASSERT_TRUE(gen->Populate(S("hello"), base));
    // Each case edits a copy of the base request and says whether the cache should still answer.
    // Colours compare as 8-bit values: 0.5015 * 255 is about 127.9 and stays 127, while 0.6 gives
    // about 153 and counts as a change.
    const struct {
        const char* what;
        const char* text;
        void (*change)(TextGenerationSettings&);
        bool hit;
    } cases[] = {
        {"same request", "hello", [](TextGenerationSettings&) {}, true},
        {"colour below one 8-bit step", "hello", [](TextGenerationSettings& s) { s.color.r += 0.0015f; }, true},
        {"generateOutOfBounds only", "hello", [](TextGenerationSettings& s) { s.generateOutOfBounds = true; }, true},
        {"scale within approximation", "hello", [](TextGenerationSettings& s) { s.scaleFactor += 1e-8f; }, true},
        {"another text", "world", [](TextGenerationSettings&) {}, false},
        {"a colour step", "hello", [](TextGenerationSettings& s) { s.color.r = 0.6f; }, false},
        {"anchor", "hello", [](TextGenerationSettings& s) { s.textAnchor = MorvaEngine::TextAnchor::LowerRight; },
         false},
        {"extents", "hello", [](TextGenerationSettings& s) { s.generationExtents.x = 401; }, false},
        {"no font", "hello", [](TextGenerationSettings& s) { s.font = nullptr; }, false},
    };
    for (const auto& c : cases) {
        // A preceding miss left another request in the cache, so every case first restores the
        // base; otherwise its result would depend on the order of the table.
        ASSERT_TRUE(gen->Populate(S("hello"), base));  // back to the base request (it may generate)
        gen->get_verts();
        // Without this precondition a cleared flag could be left over from the restoring call and
        // say nothing about the case itself.
        ASSERT_TRUE(gen->m_CachedVerts);
        TextGenerationSettings s = base;
        c.change(s);
        // The return value is not asserted, since the table includes a request without a font;
        // only the flag decides.
        gen->Populate(S(c.text), s);
        // A real generation drops the lists' cached state.
        EXPECT_EQ(gen->m_CachedVerts, c.hit) << c.what;
    }
    // A null text twice: the second is a hit.
    gen->Populate(nullptr, base);
    // Sets the flag for the null-text result, so the next call can show whether it generated
    // again.
    gen->get_verts();
    gen->Populate(nullptr, base);
    EXPECT_TRUE(gen->m_CachedVerts);
}

TEST_F(TextGeneratorApiTest, InvalidateRegeneratesAndTheListsReadTheNewResult) {
    auto* gen = managed::New<TextGenerator>();
    TextGenerationSettings s = Settings(BitmapFont());
    ASSERT_TRUE(gen->Populate(S("ab"), s));
    managed::List<MorvaEngine::UIVertex>* verts = gen->get_verts();
    const int32_t count = verts->Count();
    EXPECT_EQ(count, gen->get_vertexCount());
    // Two glyphs of four vertices each make 8; the bound leaves room for vertices beyond the
    // visible quads.
    EXPECT_GE(count, 8);
    const float firstX = (*verts)[0].position.x;
    // The native result changes under the cache (another text), then the same request again.
    auto* other = managed::New<TextGenerator>();
    ASSERT_TRUE(other->Populate(S("abcdef"), s));
    // The next request equals the last one and would otherwise be a hit; invalidating is what
    // forces it to generate.
    gen->Invalidate();
    ASSERT_TRUE(gen->Populate(S("ab"), s));
    EXPECT_FALSE(gen->m_CachedVerts);
    // Callers may hold on to the list, so its identity must survive a new generation. The checks
    // after this read through the old pointer.
    EXPECT_EQ(gen->get_verts(), verts) << "the same list is refilled";
    EXPECT_EQ(verts->Count(), count);
    EXPECT_EQ((*verts)[0].position.x, firstX);
    EXPECT_EQ(gen->get_characters()->Count(), gen->get_characterCount());
    EXPECT_EQ(gen->get_lines()->Count(), gen->get_lineCount());
    EXPECT_EQ(gen->get_lineCount(), 1);
}

TEST_F(TextGeneratorApiTest, ResultListsStartAtTheirCapacitiesAndOnlyGrow) {
    auto* gen = managed::New<TextGenerator>(0);
    // Room for one character more than asked, at four vertices each: (0 + 1) * 4 = 4. The
    // default's 204 fits the same rule with 50 characters, (50 + 1) * 4.
    EXPECT_EQ(gen->m_Verts->Capacity(), 4);
    EXPECT_EQ(gen->m_Characters->Capacity(), 1);
    EXPECT_EQ(gen->m_Lines->Capacity(), 20);
    EXPECT_EQ(managed::New<TextGenerator>()->m_Verts->Capacity(), 204);

    // Sixteen glyphs need at least 64 vertices, well past the initial capacity of 4, so the list
    // must get new storage.
    ASSERT_TRUE(gen->Populate(S("abcdefghijklmnop"), Settings(BitmapFont())));
    const int32_t n = gen->get_vertexCount();
    // Too short: a new backing array of exactly the count.
    EXPECT_EQ(gen->get_verts()->Count(), n);
    EXPECT_EQ(gen->m_Verts->Capacity(), n);
    // Long enough: the storage stays, the count follows the result and enumerators are invalidated.
    auto* roomy = managed::New<managed::List<MorvaEngine::UIVertex>>(1000);
    // Filled beyond the result's size, so the count has to shrink from 900 to n while the capacity
    // stays.
    for (int32_t i = 0; i < 900; ++i) roomy->Add(MorvaEngine::UIVertex{});
    // Read after the loop because Add changes the version too; only the change made by GetVertices
    // should be measured.
    const int32_t version = roomy->_version;
    gen->GetVertices(roomy);
    EXPECT_EQ(roomy->Capacity(), 1000);
    EXPECT_EQ(roomy->Count(), n);
    EXPECT_NE(roomy->_version, version);
    // A bytewise comparison covers every field of all n vertices, so leftovers of the blank ones
    // added above would show.
    EXPECT_EQ(std::memcmp(&(*roomy)[0], &(*gen->get_verts())[0], sizeof(MorvaEngine::UIVertex) * size_t(n)), 0);

    // The arrays are new each time, as long as the counts.
    EXPECT_EQ(gen->GetVerticesArray()->Length(), n);
    EXPECT_EQ(gen->GetCharactersArray()->Length(), gen->get_characterCount());
    EXPECT_EQ(gen->GetLinesArray()->Length(), 1);
    EXPECT_NE(gen->GetLinesArray(), gen->GetLinesArray());

    System::Exception* ex = managed::CatchManaged([&] { gen->GetLines(nullptr); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::ArgumentException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "The results list cannot be null");
}

TEST_F(TextGeneratorApiTest, VisibleCharactersFollowTheQuadsAfterTheFirst) {
    auto* gen = managed::New<TextGenerator>();
    // Nothing is generated yet, so the count must be clamped: (0 - 4) / 4 would give -1.
    EXPECT_EQ(gen->get_characterCountVisible(), 0);
    ASSERT_TRUE(gen->Populate(S("abcdef"), Settings(BitmapFont())));
    const int32_t vertices = gen->get_vertexCount();
    ASSERT_GT(vertices, 4);
    // Four vertices are set aside and the rest divided by four, capped at the text length: 28
    // vertices give (28 - 4) / 4 = 6.
    EXPECT_EQ(gen->get_characterCountVisible(), std::min(6, (vertices - 4) / 4));
    // Characters without glyphs make no quads: only the visible ones count, never more than the text.
    ASSERT_TRUE(gen->Populate(S("ab#$%^&*cd"), Settings(gen->m_LastSettings.font)));
    EXPECT_LE(gen->get_characterCountVisible(), 10);
    EXPECT_EQ(gen->get_characterCountVisible(), std::max(0, (gen->get_vertexCount() - 4) / 4));
    ASSERT_TRUE(gen->Populate(S(""), Settings(gen->m_LastSettings.font)));
    EXPECT_EQ(gen->get_characterCountVisible(), 0);
}

TEST_F(TextGeneratorApiTest, BitmapFontsDropSizeStyleAndBestFitWithOneWarningEach) {
    MorvaEngine::Font* font = BitmapFont();
    EXPECT_FALSE(font->get_dynamic());
    auto* gen = managed::New<TextGenerator>();
    TextGenerationSettings s = Settings(font);
    // This equals the font's own size and still warns: asking for a size at all is what counts,
    // not whether it differs.
    s.fontSize = 20;
    EXPECT_TRUE(gen->Populate(S("abc"), s));
    EXPECT_EQ(CountLogs(kSizeWarning), 1) << "the generator never hands the size on to the font";
    EXPECT_EQ(CountLogs(kBestFitWarning), 0);
    // If the corrected settings were stored instead, repeating the same request would not match
    // them, and it would generate and warn again.
    EXPECT_EQ(gen->m_LastSettings.fontSize, 20) << "the cache keeps the request as asked";
    EXPECT_TRUE(gen->Populate(S("abc"), s));
    EXPECT_EQ(CountLogs(kSizeWarning), 1) << "a cache hit validates nothing";

    s.resizeTextForBestFit = true;
    // Size and style are both overridden now, yet they share one warning, so the total rises from
    // 1 to 2 and not to 3.
    s.fontStyle = FontStyle::Bold;
    EXPECT_TRUE(gen->Populate(S("abc"), s));
    EXPECT_EQ(CountLogs(kSizeWarning), 2);
    EXPECT_EQ(CountLogs(kBestFitWarning), 1);
    // Validation must not write its corrections back into the caller's settings.
    EXPECT_EQ(s.fontSize, 20);
}

TEST_F(TextGeneratorApiTest, FontsGiveTheirNamesAndGlyphRecords) {
    MorvaEngine::Font* font = BitmapFont();
    managed::Array<System::String*>* names = font->get_fontNames();
    ASSERT_EQ(names->Length(), 2);
    EXPECT_EQ((*names)[0]->ToUTF8(), "Plain");
    EXPECT_EQ((*names)[1]->ToUTF8(), "Fallback");
    // Each call builds a new array, so a caller that changes its copy does not affect later
    // callers.
    EXPECT_NE(font->get_fontNames(), names);
    EXPECT_TRUE(font->HasCharacter(u'q'));
    EXPECT_FALSE(font->HasCharacter(u'Q'));

    MorvaEngine::CharacterInfo info{};
    // Marker values: a failed look-up must leave the caller's record untouched, not clear it.
    info.index = 77;
    info.width = -1;
    EXPECT_FALSE(font->GetCharacterInfo(u'Q', &info, 0, FontStyle::Normal));
    EXPECT_EQ(info.index, 77);
    EXPECT_EQ(info.width, -1);
    // The same record is reused, so the markers must now be overwritten by the glyph's data.
    ASSERT_TRUE(font->GetCharacterInfo(u'q', &info, 0, FontStyle::Normal));
    EXPECT_EQ(info.index, 'q');
    EXPECT_EQ(info.width, 10);
    EXPECT_EQ(info.vert.m_Width, 10);
    EXPECT_EQ(info.vert.m_Height, -14);
    EXPECT_EQ(info.uv.m_XMin, 0.25f);
    EXPECT_EQ(info.style, FontStyle::Normal);
    // Bitmap fonts take no glyph requests: nothing is added.
    font->RequestCharactersInTexture(S("QRS"), 0, FontStyle::Normal);
    EXPECT_FALSE(font->HasCharacter(u'R'));
    EXPECT_FALSE(font->GetCharacterInfo(u'R', &info, 0, FontStyle::Normal));
}

TEST_F(TextGeneratorApiTest, ADisposedGeneratorRaisesGetRefAndDisposesOnlyOnce) {
    auto* gen = managed::New<TextGenerator>();
    ASSERT_NE(gen->m_Ptr, 0);
    gen->Dispose();
    // The zeroed handle is what lets the second Dispose and the finalizer see that there is
    // nothing left to release.
    EXPECT_EQ(gen->m_Ptr, 0);
    gen->Dispose();   // a second dispose does nothing
    gen->Finalize();  // nor does the finalizer after it
    // Populate needs the native generator, and with the handle at zero it has to raise a managed
    // exception before using it.
    System::Exception* ex = managed::CatchManaged([&] { gen->Populate(S("abc"), Settings(BitmapFont())); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::NullReferenceException*>(ex), nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "GetRef");
    // The null-list test comes first.
    ex = managed::CatchManaged([&] { gen->GetCharacters(nullptr); });
    ASSERT_NE(ex, nullptr);
    EXPECT_EQ(ex->get_Message()->ToUTF8(), "The results list cannot be null");
}

}  // namespace TextGeneratorApiTests
