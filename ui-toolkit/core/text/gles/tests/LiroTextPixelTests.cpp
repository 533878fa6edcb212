// Text printed through the toolkit's layout on Mesa, one UI unit per pixel on the 64 x 64 display: the
// sample bitmap font (its glyph sheet in the sample atlas, point filtering) lands texel for texel at the pen
// with its kerning, a colour code tints the glyphs and a symbol draws the atlas's smile; the engine's dynamic
// DejaVu font draws inside the printed size. Labels: a bitmap label at its natural size draws the font's
// texels, colour codes and gradients tint it, an outline surrounds dynamic glyphs in the effect colour and a
// soft-clipped panel cuts a label at its edge. The ES 2 process runs the kerned bitmap case.

#include <algorithm>
#include <cstdlib>

#include "scripting-api/rendering/Material.h"
#include "scripting-api/text/TextGeneration.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/LiroText.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace liropixeltest {

class LiroTextPixelTest : public LiroPixelTest {
  protected:
    static constexpr int kLeft = -30, kTop = 20;  // the text's top-left corner in the root's space

    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::ResetTextSettings();
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        font = liroTest::BuildSampleFont(scene, sample);
    }
    void TearDown() override {
        liroTest::ResetTextSettings();
        LiroPixelTest::TearDown();
    }
    LiroTestText* Text(const char* text) {
        GameObject* go = scene.Child(root, "Text");
        auto* t = go->AddComponent<LiroTestText>();
        t->set_pivot(UIWidget::Pivot::TopLeft);  // before the position: a new pivot keeps the corners in place
        go->get_transform()->set_localPosition(Vector3{float(kLeft), float(kTop), 0});
        t->SetDimensions(60, 40);
        t->text = System::String::New(text);
        t->font = font;
        return t;
    }
    // The display's pixels that differ from a w x h block of the atlas (from texel (ax, ay), rows down) placed
    // with its top-left texel at unit (left, top) of the root's space, as white-on-alpha over black in
    // colour `rgb` (each channel 0 or 1).
    int CompareTexels(int ax, int ay, int w, int h, int left, int top, const std::vector<int>& rgb = {1, 1, 1},
                      bool coverageOnly = true) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int x = 32 + left + i, y = 32 + top - 1 - j;
                if (x < 0 || x >= 64 || y < 0 || y >= 64) continue;
                const uint8_t* t = sample.Texel(ax + i, ay + j);
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                for (int c = 0; c < 3; ++c) {
                    const int texel = coverageOnly ? 255 * rgb[size_t(c)] : t[c];
                    if (std::abs(p[c] - texel * t[3] / 255) > 1) {
                        ++wrong;
                        break;
                    }
                }
            }
        return wrong;
    }
    // The expected display: glyphs (by character and pen) blended over black in order, white on their coverage
    // tinted by rgb, as the text's shader blends them. Returns the pixels that differ.
    struct Placed {
        int ch, pen;
        std::vector<int> rgb{};  // this glyph's tint when set
    };
    int CompareGlyphs(const std::vector<Placed>& glyphs, const std::vector<int>& rgb = {1, 1, 1}) {
        std::vector<float> expected(64 * 64 * 3, 0.0f);
        const SampleData::PackedSprite* sheet = sample.Find("font_dejavu24");
        for (const Placed& placed : glyphs) {
            BMGlyph* g = font->get_bmFont()->GetGlyph(placed.ch);
            EXPECT_NE(g, nullptr) << placed.ch;
            if (g == nullptr) return -1;
            // The table's coordinates are those of the sheet with its padding of one.
            const int ax = sheet->x - 1 + g->x, ay = sheet->y - 1 + g->y;
            const int left = kLeft + placed.pen + g->offsetX, top = kTop - g->offsetY;
            for (int j = 0; j < g->height; ++j)
                for (int i = 0; i < g->width; ++i) {
                    const int x = 32 + left + i, y = 32 + top - 1 - j;
                    if (x < 0 || x >= 64 || y < 0 || y >= 64) continue;
                    const float a = float(sample.Texel(ax + i, ay + j)[3]) / 255.0f;
                    for (int c = 0; c < 3; ++c) {
                        float& e = expected[(size_t(y) * 64 + size_t(x)) * 3 + size_t(c)];
                        const std::vector<int>& tint = placed.rgb.empty() ? rgb : placed.rgb;
                        e = 255.0f * float(tint[size_t(c)]) * a + e * (1.0f - a);
                    }
                }
        }
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int wrong = 0;
        for (size_t p = 0; p < 64 * 64; ++p)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(float(pixels[p * 4 + c]) - expected[p * 3 + c]) > 2.0f) {
                    ++wrong;
                    break;
                }
        return wrong;
    }
    int LitPixels(int x0, int y0, int x1, int y1, bool inside) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
                if (in == inside && (p[0] != 0 || p[1] != 0 || p[2] != 0)) ++lit;
            }
        return lit;
    }

    liroTest::SampleAtlas sample;
    UIFont* font = nullptr;
};

// "AVi": each glyph's texels at the pen, V pulled towards A by the font's kerning pair.
TEST_F(LiroTextPixelTest, BitmapGlyphsLandTexelForTexelAtTheKernedPen) {
    ASSERT_NE(font, nullptr);
    Text("AVi");
    Draw();
    BMFont* table = font->get_bmFont();
    const int kern = table->GetGlyph('V')->GetKerning('A');
    EXPECT_LT(kern, 0) << "DejaVu kerns A and V";
    const int penV = table->GetGlyph('A')->advance + kern;
    const int penI = penV + table->GetGlyph('V')->advance + table->GetGlyph('i')->GetKerning('V');
    EXPECT_EQ(CompareGlyphs({{'A', 0}, {'V', penV}, {'i', penI}}), 0);
    EXPECT_GT(LitPixels(0, 0, 64, 64, true), 60);
}

#if MORVA_GLES_TEST_LEVEL == 3

// A colour code tints the glyphs after it; a symbol is drawn in its sprite's own colours whatever the code.
TEST_F(LiroTextPixelTest, ACodeTintsTheGlyphsAndASymbolDrawsItsSprite) {
    ASSERT_NE(font, nullptr);
    LiroTestText* text = Text("[ff0000]H");
    Draw();
    EXPECT_EQ(CompareGlyphs({{'H', 0}}, {1, 0, 0}), 0);

    text->text = System::String::New("[ff0000]:)");
    text->MarkAsChanged();
    Draw();
    const SampleData::PackedSprite* smile = sample.Find("icon_smile");
    const int left = kLeft + smile->paddingLeft, top = kTop - smile->paddingTop;
    EXPECT_EQ(CompareTexels(smile->x, smile->y, smile->width, smile->height, left, top, {1, 1, 1}, false), 0);
    EXPECT_EQ(LitPixels(32 + left, 32 + top - smile->height, 32 + left + smile->width, 32 + top, false), 0);
}

// The engine's DejaVu at size 20: every lit pixel lies in one of the quads the layout prints (snapped to whole
// pixels), and every quad lights some.
TEST_F(LiroTextPixelTest, DynamicGlyphsDrawInsideTheirQuads) {
    MorvaEngine::Font* dejavu = liroTest::MakeDejaVuFont(scene, shaders);
    ASSERT_NE(dejavu, nullptr);
    LiroTestText* text = Text("Hg");
    text->font = nullptr;
    text->dynamicFont = dejavu;
    text->dynamicMaterial = dejavu->get_material();
    text->fontSize = 20;
    Draw();
    // The layout's own quads with the same settings (the widget printed them last).
    auto* verts = managed::New<BetterList<Vector3>>();
    LiroText::Print(System::String::New("Hg"), verts, nullptr, nullptr);
    ASSERT_EQ(verts->size, 8);
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    int outside = 0, lit[2] = {0, 0};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
            const float ux = float(x - 32) + 0.5f - float(kLeft), uy = float(y - 32) + 0.5f - float(kTop);
            int in = -1;
            for (int q = 0; q < 2; ++q) {
                const Vector3 lo = verts->buffer->Get()[q * 4], hi = verts->buffer->Get()[q * 4 + 2];
                if (ux >= lo.x && ux <= hi.x && uy >= lo.y && uy <= hi.y) in = q;
            }
            if (in < 0)
                ++outside;
            else
                ++lit[in];
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(lit[0], 20);
    EXPECT_GT(lit[1], 20);
}

// A label at (kLeft, kTop), top-left pivot, in the sample bitmap font at its own size.
class LiroLabelPixelTest : public LiroTextPixelTest {
  protected:
    UILabel* Label(const char* text, GameObject* parent = nullptr) {
        GameObject* go = scene.Child(parent != nullptr ? parent : root, "Label");
        auto* lbl = go->AddComponent<UILabel>();
        lbl->set_pivot(UIWidget::Pivot::TopLeft);
        go->get_transform()->set_localPosition(Vector3{float(kLeft), float(kTop), 0});
        lbl->set_bitmapFont(font);
        lbl->set_fontSize(font->get_defaultSize());
        lbl->set_overflowMethod(UILabel::Overflow::ResizeFreely);
        lbl->set_text(System::String::New(text));
        return lbl;
    }
    int Pen(int first, int second) {
        BMFont* table = font->get_bmFont();
        return table->GetGlyph(first)->advance + table->GetGlyph(second)->GetKerning(first);
    }
};

TEST_F(LiroLabelPixelTest, ABitmapLabelAtItsNaturalSizeDrawsTheFontsTexels) {
    ASSERT_NE(font, nullptr);
    UILabel* lbl = Label("Hi");
    Draw();
    EXPECT_EQ(lbl->get_height(), font->get_defaultSize());
    EXPECT_EQ(CompareGlyphs({{'H', 0}, {'i', Pen('H', 'i')}}), 0);
}

TEST_F(LiroLabelPixelTest, ColourCodesAndGradientsTintTheGlyphs) {
    ASSERT_NE(font, nullptr);
    UILabel* lbl = Label("[ff0000]A[-]B");
    Draw();
    EXPECT_EQ(CompareGlyphs({{'A', 0, {1, 0, 0}}, {'B', Pen('A', 'B'), {1, 1, 1}}}), 0);

    // Red at the top of the line, blue at the bottom: the glyph's upper lit rows lean red, its lower ones blue.
    lbl->set_text(System::String::New("H"));
    lbl->set_applyGradient(true);
    lbl->set_gradientTop(Color{1, 0, 0, 1});
    lbl->set_gradientBottom(Color{0, 0, 1, 1});
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    int top = -1, bottom = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (pixels[(size_t(y) * 64 + size_t(x)) * 4 + 3] != 0 &&
                (pixels[(size_t(y) * 64 + size_t(x)) * 4] != 0 || pixels[(size_t(y) * 64 + size_t(x)) * 4 + 2] != 0)) {
                top = std::max(top, y);
                bottom = std::min(bottom, y);
            }
    ASSERT_GT(top, bottom);
    auto rowSum = [&](int y, int channel) {
        int sum = 0;
        for (int x = 0; x < 64; ++x) sum += pixels[(size_t(y) * 64 + size_t(x)) * 4 + size_t(channel)];
        return sum;
    };
    EXPECT_GT(rowSum(top, 0), rowSum(top, 2));
    EXPECT_GT(rowSum(bottom, 2), rowSum(bottom, 0));
}

TEST_F(LiroLabelPixelTest, AnOutlineSurroundsDynamicGlyphsInTheEffectColour) {
    MorvaEngine::Font* dejavu = liroTest::MakeDejaVuFont(scene, shaders);
    ASSERT_NE(dejavu, nullptr);
    UILabel* lbl = Label("I");
    lbl->set_trueTypeFont(dejavu);
    lbl->set_material(dejavu->get_material());
    lbl->set_fontSize(20);
    lbl->set_effectStyle(UILabel::Effect::Outline8);
    lbl->set_effectColor(Color{1, 0, 0, 1});
    lbl->set_effectDistance(Vector2{2, 2});
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    int white = 0, red = 0, redBesideWhite = 0;
    auto isWhite = [&](int x, int y) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    for (int y = 1; y < 63; ++y)
        for (int x = 1; x < 63; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
            if (isWhite(x, y)) ++white;
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                ++red;
                if (isWhite(x - 2, y) || isWhite(x + 2, y) || isWhite(x, y - 2) || isWhite(x, y + 2)) ++redBesideWhite;
            }
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(red, white / 2);
    EXPECT_GT(redBesideWhite, 4);
}

TEST_F(LiroLabelPixelTest, ASoftClippedPanelCutsALabelAtItsEdge) {
    ASSERT_NE(font, nullptr);
    // The clip keeps x < -10 of the root (display columns below 22) with no softness.
    UIPanel* clip = ClipPanel(root, Vector4{-21, 0, 22, 64}, Vector2{0, 0});
    Label("HHHH", clip->get_gameObject());
    Draw();
    EXPECT_GT(LitPixels(0, 0, 22, 64, true), 20);
    EXPECT_EQ(LitPixels(0, 0, 22, 64, false), 0);
}

#endif

}  // namespace liropixeltest
