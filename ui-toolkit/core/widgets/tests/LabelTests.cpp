// Labels on the grid font (letters advance 10, a space 5, line height 16) and on DejaVu: what each
// setter stores and marks, the dynamic-font registry, processing with the shrink loop and the overflow
// sizes, the fill with its effect passes, colours and offsets, and the word, link and caret lookups.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/interaction/tests/InteractionTestSupport.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace labeltest {
using MorvaEngine::Color;
using MorvaEngine::Color32;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using Overflow = UILabel::Overflow;
using Effect = UILabel::Effect;
using Str = System::String;

std::string Utf8(Str* s) { return s == nullptr ? std::string("(null)") : s->ToUTF8(); }

struct Filled {
    BetterList<Vector3>* verts = managed::New<BetterList<Vector3>>();
    BetterList<Vector2>* uvs = managed::New<BetterList<Vector2>>();
    BetterList<Color32>* cols = managed::New<BetterList<Color32>>();
    Vector3 V(int32_t i) const { return verts->buffer->Get()[i]; }
    Color32 C(int32_t i) const { return cols->buffer->Get()[i]; }
};

class LabelTest : public liroTest::GridTextTest {
  protected:
    void SetUp() override {
        GridTextTest::SetUp();
        ui = MakeUI();
    }
    UILabel* Label(const char* text, Overflow overflow = Overflow::ShrinkContent, int32_t w = 100, int32_t h = 100) {
        UILabel* lbl = scene.Child(ui.root, "Label")->AddComponent<UILabel>();
        lbl->set_bitmapFont(grid.font);
        lbl->set_overflowMethod(overflow);
        lbl->SetDimensions(w, h);
        lbl->set_text(Str::New(text));
        return lbl;
    }
    Filled Fill(UILabel* lbl) {
        Filled f;
        lbl->OnFill(f.verts, f.uvs, f.cols);
        return f;
    }

    liroTest::TestUI ui;
};

TEST_F(LabelTest, SettersStoreClampAndMarkAsTheyShould) {
    UILabel* lbl = Label("Hi");
    (void)lbl->get_processedText();
    ASSERT_FALSE(lbl->get_shouldBeProcessed());

    // Null differs from the empty text, but an empty label has nothing to clear: no mark.
    UILabel* empty = Label("");
    (void)empty->get_processedText();
    empty->set_text(nullptr);
    EXPECT_FALSE(empty->get_shouldBeProcessed());
    EXPECT_EQ(Utf8(empty->get_text()), "");

    struct SizeCase {
        int32_t set, stored;
    } sizes[] = {{300, 256}, {-5, 0}, {20, 20}, {256, 256}};
    for (const SizeCase& c : sizes) {
        lbl->set_fontSize(c.set);
        EXPECT_EQ(lbl->get_fontSize(), c.stored) << c.set;
    }

    struct LineCase {
        int32_t before;
        bool multiLine;
        int32_t after;
    } lines[] = {{0, false, 1}, {1, true, 0}, {3, true, 3}, {3, false, 1}, {0, true, 0}};
    for (const LineCase& c : lines) {
        lbl->set_overflowMethod(Overflow::ClampContent);  // no pixel-perfect resize while setting
        lbl->set_maxLineCount(c.before);
        lbl->set_multiLine(c.multiLine);
        EXPECT_EQ(lbl->get_maxLineCount(), c.after) << c.before << " multiLine=" << c.multiLine;
    }
    lbl->set_maxLineCount(-4);
    EXPECT_EQ(lbl->get_maxLineCount(), 0);

    lbl->set_overflowMethod(Overflow::ResizeFreely);
    lbl->set_shrinkToFit(false);
    EXPECT_EQ(lbl->get_overflowMethod(), Overflow::ResizeFreely);
    lbl->set_shrinkToFit(true);
    EXPECT_EQ(lbl->get_overflowMethod(), Overflow::ShrinkContent);

    // An effect colour without an effect does not re-process; with one it does.
    (void)lbl->get_processedText();
    lbl->set_effectColor(Color{1, 0, 0, 1});
    EXPECT_FALSE(lbl->get_shouldBeProcessed());
    lbl->set_effectStyle(Effect::Shadow);
    (void)lbl->get_processedText();
    lbl->set_effectColor(Color{0, 1, 0, 1});
    EXPECT_TRUE(lbl->get_shouldBeProcessed());

    // A bitmap font is never kept crisp; the default size comes from the font.
    lbl->keepCrispWhenShrunk = UILabel::Crispness::Always;
    EXPECT_FALSE(lbl->get_keepCrisp());
    EXPECT_EQ(lbl->get_defaultFontSize(), liroTest::GridFont::kCharSize);
}

TEST_F(LabelTest, DynamicFontsAreCountedWhileLabelsUseThem) {
    MorvaEngine::Font* dejavu = liroTest::MakeDejaVuFont(scene, shaders);
    ASSERT_NE(dejavu, nullptr);
    UILabel* a = Label("one");
    UILabel* b = Label("two");
    a->set_trueTypeFont(dejavu);
    b->set_trueTypeFont(dejavu);
    frames.Frame();  // OnInit registers both
    UILabel::FontUsage* usage = UILabel::get_fontUsage();
    int32_t count = 0;
    ASSERT_TRUE(usage->TryGetValue(dejavu, &count));
    EXPECT_EQ(count, 2);
    EXPECT_NE(dejavu->get_textureRebuildCallback(), nullptr);
    EXPECT_EQ(a->get_bitmapFont(), nullptr);

    // OnDesktop behaves as Never.
    a->keepCrispWhenShrunk = UILabel::Crispness::OnDesktop;
    EXPECT_FALSE(a->get_keepCrisp());
    a->keepCrispWhenShrunk = UILabel::Crispness::Always;
    EXPECT_TRUE(a->get_keepCrisp());

    a->set_enabled(false);
    ASSERT_TRUE(usage->TryGetValue(dejavu, &count));
    EXPECT_EQ(count, 1);
    EXPECT_NE(dejavu->get_textureRebuildCallback(), nullptr);

    // A bitmap font assigned to the other label leaves the registry to the life cycle.
    b->set_bitmapFont(grid.font);
    ASSERT_TRUE(usage->TryGetValue(dejavu, &count));
    EXPECT_EQ(count, 1);
    b->set_enabled(false);
    EXPECT_FALSE(usage->ContainsKey(dejavu));
    EXPECT_EQ(dejavu->get_textureRebuildCallback(), nullptr);
}

TEST_F(LabelTest, TheRebuildCallbackRefillsTheLabelsOfTheFont) {
    MorvaEngine::Font* dejavu = liroTest::MakeDejaVuFont(scene, shaders);
    ASSERT_NE(dejavu, nullptr);
    UILabel* lbl = Label("refill");
    lbl->set_trueTypeFont(dejavu);
    UILabel* other = Label("grid");
    frames.Frame();
    frames.Frame();
    ASSERT_TRUE(lbl->panel);
    ASSERT_TRUE(other->panel);
    UIPanel* panel = lbl->panel.Get();
    const int32_t widgets = panel->widgets->Count();
    dejavu->get_textureRebuildCallback()->Invoke();
    // Taken off and put back on its panel (so filled again); the bitmap label is left alone.
    EXPECT_EQ(lbl->panel.Get(), panel);
    EXPECT_EQ(panel->widgets->Count(), widgets);
    EXPECT_TRUE(lbl->get_isChangedForRebuild());
}

TEST_F(LabelTest, ShrinkingTriesEveryOtherSizeAndKeepsTheLastSizeThatFailed) {
    // 175 pixels of text in 100: one line once letters are half size (16, 14, 12, 10, 8).
    UILabel* lbl = Label("aaaa bbbb cccc dddd", Overflow::ShrinkContent, 100, 16);
    EXPECT_EQ(Utf8(lbl->get_processedText()), "aaaa bbbb cccc dddd");
    EXPECT_FLOAT_EQ(lbl->get_printedSize().x, 87.5f);

    UILabel* word = Label("ab", Overflow::ShrinkContent, 20, 16);
    const Vector2 before = word->get_printedSize();
    EXPECT_FLOAT_EQ(before.x, 20.0f);
    // 80 letters never fit 20 pixels, even at an eighth of the size: the last wrap stays, the size does not.
    word->set_text(Str::New(std::string(80, 'a').c_str()));
    // The wrap keeps the character count: at the smallest size all 80 letters are in, on the lines that fit.
    EXPECT_EQ(Utf8(word->get_processedText()), std::string(80, 'a'));
    EXPECT_FLOAT_EQ(word->get_printedSize().x, before.x);
    EXPECT_FLOAT_EQ(word->get_printedSize().y, before.y);
}

TEST_F(LabelTest, OverflowModesSizeTheWidget) {
    struct Case {
        const char* name;
        Overflow overflow;
        const char* text;
        int32_t w, h;
        int32_t expectW, expectH;
    } cases[] = {
        {"free: 25 x 16 grows to even numbers", Overflow::ResizeFreely, "a a", 10, 10, 26, 16},
        {"free: a long line stays one line", Overflow::ResizeFreely, "aaaa bbbb cccc", 10, 10, 130, 16},
        {"height: wraps in the width", Overflow::ResizeHeight, "aaaa bbbb cccc", 100, 10, 100, 32},
        {"clamp: the rectangle stays", Overflow::ClampContent, "aaaa bbbb cccc", 50, 10, 50, 10},
        {"shrink: the rectangle stays", Overflow::ShrinkContent, "aaaa bbbb cccc", 50, 10, 50, 10},
    };
    for (const Case& c : cases) {
        UILabel* lbl = Label(c.text, c.overflow, c.w, c.h);
        (void)lbl->get_processedText();
        EXPECT_EQ(lbl->get_width(), c.expectW) << c.name;
        EXPECT_EQ(lbl->get_height(), c.expectH) << c.name;
    }
    // A region that leaves no width gives no text.
    UILabel* none = Label("abc", Overflow::ClampContent, 100, 20);
    none->set_drawRegion(MorvaEngine::Vector4{0.5f, 0.0f, 0.5f, 1.0f});
    none->ProcessText();
    EXPECT_EQ(Utf8(none->get_processedText()), "");
}

TEST_F(LabelTest, PixelPerfectSizesPerOverflow) {
    struct Case {
        const char* name;
        Overflow overflow;
        int32_t w, h;
        int32_t expectW, expectH;
    } cases[] = {
        {"free: natural size rounded up to even", Overflow::ResizeFreely, 300, 300, 26, 16},
        {"clamp: grows to the text", Overflow::ClampContent, 4, 4, 25, 16},
        {"clamp: never shrinks", Overflow::ClampContent, 300, 300, 300, 300},
        {"height: keeps the width, grows the height", Overflow::ResizeHeight, 12, 4, 12, 32},
    };
    for (const Case& c : cases) {
        UILabel* lbl = Label("a a", c.overflow, c.w, c.h);
        lbl->get_cachedTransform()->set_localPosition(Vector3{3.4f, -2.6f, 0.5f});
        lbl->MakePixelPerfect();
        EXPECT_EQ(lbl->get_width(), c.expectW) << c.name;
        EXPECT_EQ(lbl->get_height(), c.expectH) << c.name;
        const Vector3 p = lbl->get_cachedTransform()->get_localPosition();
        EXPECT_EQ((std::vector<float>{p.x, p.y}), (std::vector<float>{3.0f, -3.0f})) << c.name;
    }
}

TEST_F(LabelTest, EffectPassesCopyThePrintedQuads) {
    struct Case {
        Effect effect;
        int32_t verts;
        int32_t postFillFirst;
    } cases[] = {
        {Effect::None, 12, 0}, {Effect::Shadow, 24, 0}, {Effect::Outline, 60, 36}, {Effect::Outline8, 108, 84}};
    for (const Case& c : cases) {
        UILabel* lbl = Label("abc", Overflow::ClampContent, 100, 16);
        lbl->set_pivot(UIWidget::Pivot::TopLeft);
        lbl->set_effectStyle(c.effect);
        lbl->set_effectColor(Color{0, 0, 0, 1});
        int32_t first = -1;
        lbl->onPostFill = managed::NewDelegate<UIWidget::OnPostFillCallback>(
            [&first](UIWidget*, int32_t index, BetterList<Vector3>*, BetterList<Vector2>*, BetterList<Color32>*) {
                first = index;
            });
        Filled f = Fill(lbl);
        ASSERT_EQ(f.verts->size, c.verts) << int(c.effect);
        EXPECT_EQ(first, c.postFillFirst) << int(c.effect);
        if (c.effect == Effect::None) continue;
        // The first layer is the effect, moved by the first pass; the text's own quads come last, white.
        const Vector3 top = f.V(c.verts - 12), shadow = f.V(0);
        EXPECT_FLOAT_EQ(shadow.x - top.x, 1.0f);
        EXPECT_FLOAT_EQ(shadow.y - top.y, -1.0f);
        EXPECT_EQ((std::vector<int>{f.C(0).r, f.C(0).a}), (std::vector<int>{0, 255}));
        EXPECT_EQ(f.C(c.verts - 1).r, 255);
    }
}

TEST_F(LabelTest, AShadowVertexTakesTheEffectColourAtItsOwnTextVertexAlpha) {
    // A gradient from an opaque top to a faint bottom on a half-transparent label: each quad's vertices alternate
    // between two alphas, then the next quad repeats them; with the top opaque too, one of them is 255.
    struct Case {
        float labelAlpha, topAlpha, bottomAlpha;
    } cases[] = {{0.5f, 1.0f, 0.25f}, {1.0f, 1.0f, 0.4f}, {0.75f, 0.6f, 0.6f}};
    const Color effect{0.2f, 0.4f, 0.6f, 0.8f};
    for (const Case& c : cases) {
        UILabel* lbl = Label("abc", Overflow::ClampContent, 100, 16);
        lbl->set_color(Color{1, 1, 1, c.labelAlpha});
        lbl->set_applyGradient(true);
        lbl->set_gradientTop(Color{1, 1, 1, c.topAlpha});
        lbl->set_gradientBottom(Color{1, 1, 1, c.bottomAlpha});
        lbl->set_effectStyle(Effect::Shadow);
        lbl->set_effectColor(effect);
        Filled f = Fill(lbl);
        ASSERT_EQ(f.verts->size, 24);
        std::vector<int> alphas;
        for (int32_t i = 0; i < 12; ++i) {
            const Color32 text = f.C(12 + i), shadow = f.C(i);
            if (std::find(alphas.begin(), alphas.end(), text.a) == alphas.end()) alphas.push_back(text.a);
            Color expected = effect;
            expected.a = text.a == 255 ? effect.a * lbl->finalAlpha
                                       : effect.a * lbl->finalAlpha * static_cast<float>(text.a) / 255.0f;
            const Color32 want = Color32::FromColor(expected);
            EXPECT_EQ((std::vector<int>{shadow.r, shadow.g, shadow.b, shadow.a}),
                      (std::vector<int>{want.r, want.g, want.b, want.a}))
                << "vertex " << i << " at text alpha " << int(text.a) << ", label alpha " << c.labelAlpha;
        }
        EXPECT_EQ(alphas.size(), c.topAlpha == c.bottomAlpha ? 1u : 2u);
    }
}

TEST_F(LabelTest, FillColoursFollowTheFontAndTheColourSpace) {
    UILabel* lbl = Label("a", Overflow::ClampContent, 100, 16);
    lbl->set_color(Color{0.5f, 0.5f, 0.5f, 1.0f});
    lbl->set_effectStyle(Effect::Shadow);
    lbl->set_effectColor(Color{0.5f, 0.5f, 0.5f, 1.0f});
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->m_ActiveColorSpace = 1;
    SetGlobalManagerAt(kPlayerSettings, settings);
    bool (*savedLinear)() = GetPlayerSeams().supportsLinearColorSpace;
    GetPlayerSeams().supportsLinearColorSpace = [] { return true; };
    Filled f = Fill(lbl);
    GetPlayerSeams().supportsLinearColorSpace = savedLinear;
    SetGlobalManagerAt(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
    ASSERT_EQ(f.verts->size, 8);
    EXPECT_EQ(f.C(4).r, 55);   // the text: 0.5^2.2 = 0.218
    EXPECT_EQ(f.C(0).r, 127);  // the effect colour is not converted

    // A packed font: no gradient, no effect, no post-fill callback.
    std::string text = LiroShaderTextFor("Unlit/Text");
    const std::string from = "\"Unlit/Text\"";
    text.replace(text.find(from), from.size(), "\"Unlit/Text Packed\"");
    shaders.Add(text);
    grid.font->set_material(shaders.MaterialFor("Unlit/Text Packed", grid.texture));
    ASSERT_TRUE(grid.font->get_packedFontShader()) << Utf8(grid.font->get_material()->get_shader()->get_name());
    lbl->set_applyGradient(true);
    bool called = false;
    lbl->onPostFill = managed::NewDelegate<UIWidget::OnPostFillCallback>(
        [&called](UIWidget*, int32_t, BetterList<Vector3>*, BetterList<Vector2>*, BetterList<Color32>*) {
            called = true;
        });
    lbl->UpdateLiroText();
    EXPECT_FALSE(LiroText::gradient);
    f = Fill(lbl);
    EXPECT_EQ(f.verts->size, 4);
    EXPECT_FALSE(called);
}

TEST_F(LabelTest, TheOffsetPlacesTheTextBlockByThePivot) {
    struct Case {
        UIWidget::Pivot pivot;
        float x, y;
    } cases[] = {
        {UIWidget::Pivot::TopLeft, 0.0f, 0.0f},
        {UIWidget::Pivot::Center, -50.0f, 8.0f},  // half the width left, half the 16-pixel line up
        {UIWidget::Pivot::BottomRight, -100.0f, 16.0f},
    };
    for (const Case& c : cases) {
        UILabel* lbl = Label("ab", Overflow::ClampContent, 100, 40);
        lbl->set_pivot(c.pivot);
        (void)lbl->get_processedText();
        auto* verts = managed::New<BetterList<Vector3>>();
        verts->Add(Vector3{0, 0, 0});
        const Vector2 off = lbl->ApplyOffset(verts, 0);
        EXPECT_EQ((std::vector<float>{off.x, off.y}), (std::vector<float>{c.x, c.y})) << int(c.pivot);
    }
}

TEST_F(LabelTest, WordsAndLinksAroundACharacter) {
    UILabel* lbl = Label("hello, world");
    struct WordCase {
        int32_t index;
        const char* word;
    } words[] = {{2, "hello"}, {5, "hello"}, {6, nullptr}, {7, "world"}, {-1, nullptr}, {-7, nullptr}, {12, nullptr}};
    for (const WordCase& c : words)
        EXPECT_EQ(Utf8(lbl->GetWordAtCharacterIndex(c.index)), c.word ? c.word : "(null)") << c.index;

    lbl->set_text(Str::New("[b]bold[/b] text"));
    EXPECT_EQ(Utf8(lbl->GetWordAtCharacterIndex(4)), "bold");

    const std::string link = "see [url=abc]here[/url] and a long tail of ordinary words";
    lbl->set_text(Str::New(link.c_str()));
    const int32_t here = static_cast<int32_t>(link.find("here"));
    struct UrlCase {
        int32_t index;
        const char* url;
    } urls[] = {{here, "abc"},
                {static_cast<int32_t>(link.find("[url")), "abc"},
                {static_cast<int32_t>(link.find("tail")), nullptr},
                {0, nullptr},
                {-3, nullptr},
                {static_cast<int32_t>(link.size()) - 6, nullptr}};
    for (const UrlCase& c : urls)
        EXPECT_EQ(Utf8(lbl->GetUrlAtCharacterIndex(c.index)), c.url ? c.url : "(null)") << c.index;
    lbl->set_text(Str::New("[url=open and more text"));  // no closing bracket
    EXPECT_EQ(lbl->GetUrlAtCharacterIndex(6), nullptr);
}

TEST_F(LabelTest, CaretMovesByKeyAndPointsFindCharacters) {
    UILabel* lbl = Label("abcd", Overflow::ClampContent, 100, 40);
    lbl->set_pivot(UIWidget::Pivot::TopLeft);
    using Key = MorvaEngine::KeyCode;
    // One line: Home lands on the first character, End past the last; up and down leave the line.
    EXPECT_EQ(lbl->GetCharacterIndex(2, Key::Home), 0);
    EXPECT_EQ(lbl->GetCharacterIndex(0, Key::Home), 0);
    EXPECT_EQ(lbl->GetCharacterIndex(2, Key::End), 4);
    EXPECT_EQ(lbl->GetCharacterIndex(2, Key::UpArrow), 0);
    EXPECT_EQ(lbl->GetCharacterIndex(2, Key::DownArrow), 4);
    EXPECT_EQ(lbl->GetCharacterIndex(2, Key::A), 2);
    // The second letter's box runs from 10 to 20 on the first line (y from 0 down to -16).
    EXPECT_EQ(lbl->GetCharacterIndexAtPosition(Vector2{12.0f, -8.0f}, true), 1);
    lbl->set_bitmapFont(nullptr);
    EXPECT_EQ(lbl->GetCharacterIndex(3, Key::Home), 3);  // no font: the index stays
    EXPECT_EQ(lbl->GetCharacterIndexAtPosition(Vector2{12.0f, -8.0f}, true), 0);
}

TEST_F(LabelTest, WrapAndFitUseTheLabelsSettings) {
    UILabel* lbl = Label("", Overflow::ClampContent, 100, 16);
    frames.Frame();  // started: the printed size is known
    Str* out = nullptr;
    EXPECT_TRUE(lbl->Wrap(Str::New("aaaa bbbb cccc"), out));
    EXPECT_EQ(Utf8(out), "aaaa bbbb\ncccc");
    EXPECT_FALSE(lbl->Wrap(Str::New("aaaa bbbb cccc"), out, 16));
    // Codes count as typed text while fitting input: "[b]" is three letters here.
    EXPECT_EQ(lbl->CalculateOffsetToFit(Str::New("[b]aaaaaaaaaa")), 3);
    EXPECT_EQ(LiroText::bitmapFont.Get(), nullptr);
}

TEST_F(LabelTest, ACrispLabelFollowsTheRootsPixelDensity) {
    MorvaEngine::Font* dejavu = liroTest::MakeDejaVuFont(scene, shaders);
    ASSERT_NE(dejavu, nullptr);
    ui.uiRoot->scalingStyle = UIRoot::Scaling::Constrained;
    ui.uiRoot->fitWidth = false;
    ui.uiRoot->fitHeight = true;
    ui.uiRoot->manualHeight = 720;
    UILabel* lbl = Label("crisp");
    lbl->set_trueTypeFont(dejavu);
    lbl->keepCrispWhenShrunk = UILabel::Crispness::Always;
    lbl->ProcessText();
    EXPECT_FLOAT_EQ(liroTest::StoredField<float>(lbl, "mDensity"), 1.0f);
    // Half the screen height: a unit covers half a pixel, so glyphs are rasterised at half the size.
    SetScreen(1280, 360);
    lbl->UpdateLiroText();
    EXPECT_FLOAT_EQ(LiroText::pixelDensity, 2.0f);
    EXPECT_FLOAT_EQ(liroTest::StoredField<float>(lbl, "mDensity"), 2.0f);  // wrapped again at the new density
    EXPECT_EQ(LiroText::finalSize, 8);
    // Not crisp: density 1 whatever the root says.
    lbl->keepCrispWhenShrunk = UILabel::Crispness::Never;
    lbl->UpdateLiroText();
    EXPECT_FLOAT_EQ(LiroText::pixelDensity, 1.0f);
}

TEST_F(LabelTest, FontAndAtlasChangesRelinkTheirLabels) {
    UILabel* lbl = Label("abc");
    frames.Frame();
    frames.Frame();
    ASSERT_TRUE(lbl->panel);
    grid.font->MarkAsChanged();
    EXPECT_EQ(lbl->get_bitmapFont(), grid.font);
    EXPECT_FALSE(lbl->panel);  // taken off its panel to rebuild
    frames.Frame();
    EXPECT_TRUE(lbl->panel);

    // A font drawn from an atlas: the atlas's refresh reaches the label.
    auto* atlas = scene.Make("Atlas")->AddComponent<UIAtlas>();
    grid.font->set_atlas(atlas);
    frames.Frame();
    ASSERT_TRUE(lbl->panel);
    atlas->MarkAsChanged();
    EXPECT_EQ(lbl->get_bitmapFont(), grid.font);
    EXPECT_FALSE(lbl->panel);
}

TEST_F(LabelTest, AnchoredLabelsGiveUpResizing) {
    UILabel* lbl = Label("abc", Overflow::ResizeHeight, 100, 20);
    EXPECT_TRUE(lbl->get_isAnchoredVertically());
    EXPECT_FALSE(lbl->get_isAnchoredHorizontally());
    GameObject* target = scene.Child(ui.root, "Target");
    lbl->topAnchor->target = target->get_transform();
    lbl->bottomAnchor->target = target->get_transform();
    lbl->ResetAnchors();
    lbl->UpdateAnchors();
    EXPECT_EQ(lbl->get_overflowMethod(), Overflow::ShrinkContent);
}

// A progress bar's change callbacks stored by name: the label shows the value of the bar raising them.
TEST_F(LabelTest, ProgressBarCallbacksWriteTheBarsValueAsTextOrPercent) {
    UILabel* lbl = Label("x");
    auto* bar = scene.Child(ui.root, "Bar")->AddComponent<UIProgressBar>();
    EventDelegate::Add(bar->onChange, managed::New<EventDelegate>(lbl, Str::New("SetCurrentPercent")));
    bar->set_value(0.456f);
    EXPECT_EQ(Utf8(lbl->get_text()), "46%");
    bar->onChange->Clear();
    EventDelegate::Add(bar->onChange, managed::New<EventDelegate>(lbl, Str::New("SetCurrentProgress")));
    bar->set_value(0.125f);
    EXPECT_EQ(Utf8(lbl->get_text()), "0.13");
    // Outside a bar's callbacks there is no value to show.
    lbl->set_text(Str::New("kept"));
    lbl->SetCurrentProgress();
    lbl->SetCurrentPercent();
    EXPECT_EQ(Utf8(lbl->get_text()), "kept");
}

TEST_F(LabelTest, ATextTypedOverItsKeptLayoutReadsAsTheSameTextProcessedAnew) {
    // Each prefix of a text set on a label that kept the whole text's layout, against the same prefix set on a
    // twin label processing it in full: the same lines, printed size and widget size at every step. The kept
    // layout is used where the whole text's lines fit as they are (its prefix is then the processed text
    // itself, the same string); any change of the label's settings or sizes since sends it back to processing.
    struct Case {
        const char* name;
        const char* text;
        Overflow overflow;
        int32_t w, h;
        int32_t maxLines;
        void (*change)(UILabel*);
        bool kept;
    } cases[] = {
        {"lines that fit", "abcd efg\nhij klmn\nop", Overflow::ResizeHeight, 100, 10, 0, nullptr, true},
        {"colour codes, cut or whole", "[FF0000]a[-]b [00FF00]cd[-]\n[0000FF]e[-]f", Overflow::ResizeHeight, 100, 10, 0,
         nullptr, true},
        {"a code and a lone bracket", "a[b]b c[d\ne", Overflow::ResizeHeight, 100, 10, 0, nullptr, true},
        {"clamped, fitting", "ab\ncd", Overflow::ClampContent, 100, 40, 0, nullptr, true},
        {"free", "abc de\nf", Overflow::ResizeFreely, 10, 10, 0, nullptr, true},
        {"a line the label wraps", "aaaa bbbb cccc", Overflow::ResizeHeight, 100, 10, 0, nullptr, false},
        // The label's wrap keeps the character count: a word longer than the line is broken by the measure and the
        // print alone, which each prefix meets at the same place.
        {"a word longer than the line", "aaaaaaaaaaaa", Overflow::ResizeHeight, 100, 10, 0, nullptr, true},
        {"shrunk to fit", "aaaa bbbb cccc", Overflow::ShrinkContent, 100, 16, 0, nullptr, false},
        {"the last line's break dropped", "ab\ncd\n", Overflow::ClampContent, 100, 40, 2, nullptr, false},
        {"font size changed after", "ab cd\nef", Overflow::ResizeHeight, 100, 10, 0,
         [](UILabel* l) { l->set_fontSize(8); }, false},
        {"width changed after", "abcd efg\nhij", Overflow::ResizeHeight, 100, 10, 0,
         [](UILabel* l) { l->set_width(40); }, false},
    };
    for (const Case& c : cases) {
        UILabel* typed = Label("", c.overflow, c.w, c.h);
        UILabel* fresh = Label("", c.overflow, c.w, c.h);
        for (UILabel* l : {typed, fresh}) l->set_maxLineCount(c.maxLines);
        const std::string whole = c.text;
        typed->KeepLayoutForTyping(Str::New(whole));
        if (c.change != nullptr) {
            c.change(typed);
            c.change(fresh);
        }
        int32_t shortcuts = 0;
        for (size_t n = 1; n <= whole.size(); ++n) {
            const std::string prefix = whole.substr(0, n);
            typed->set_text(Str::New(prefix));
            fresh->set_text(Str::New(prefix));
            Str* shown = typed->get_processedText();
            if (shown == typed->get_text()) ++shortcuts;
            EXPECT_EQ(Utf8(shown), Utf8(fresh->get_processedText())) << c.name << " at " << n;
            EXPECT_EQ(typed->get_printedSize().x, fresh->get_printedSize().x) << c.name << " at " << n;
            EXPECT_EQ(typed->get_printedSize().y, fresh->get_printedSize().y) << c.name << " at " << n;
            EXPECT_EQ(typed->get_width(), fresh->get_width()) << c.name << " at " << n;
            EXPECT_EQ(typed->get_height(), fresh->get_height()) << c.name << " at " << n;
        }
        if (c.kept) {
            EXPECT_GT(shortcuts, 0) << c.name;
        } else {
            EXPECT_EQ(shortcuts, 0) << c.name;
        }
        // Its text and sizes are the label's own again after the keeping: nothing of the whole text stays.
        typed->KeepLayoutForTyping(Str::New(whole + " more"));
        EXPECT_EQ(Utf8(typed->get_text()), whole) << c.name;
        EXPECT_EQ(Utf8(typed->get_processedText()), Utf8(fresh->get_processedText())) << c.name;
        EXPECT_EQ(typed->get_height(), fresh->get_height()) << c.name;
    }
}

}  // namespace labeltest
