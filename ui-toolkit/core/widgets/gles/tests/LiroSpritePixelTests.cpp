// Image widgets drawn through the toolkit's shaders on Mesa from the sample atlas (point filtering, one UI
// unit per pixel on the 64 x 64 display): a simple sprite's pixels are its texels over the black clear, a
// sliced window stretched three times keeps its corner texels, a tiled background repeats, a radial gauge
// at a quarter lights only its top-left quarter, a flipped icon is the mirror of the plain one, a texture
// shows the right half its UV rectangle names, and a premultiplied atlas blends half over what is below.
// The ES 2 process runs the sliced case.

#include <cstdlib>

#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace liropixeltest {

class LiroSpritePixelTest : public LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
    }
    // A sprite of the sample atlas, w x h units with its pivot at (x, y) of the root's space.
    UISprite* Sprite(const char* name, UIBasicSprite::Type type, int w, int h, float x, float y,
                     UIWidget::Pivot pivot = UIWidget::Pivot::Center, int depth = 1) {
        GameObject* go = scene.Child(root, name);
        auto* s = go->AddComponent<UISprite>();
        s->set_pivot(pivot);
        go->get_transform()->set_localPosition(Vector3{x, y, 0});
        s->set_type(type);
        s->set_atlas(sample.atlas);
        s->set_spriteName(System::String::New(name));
        s->SetDimensions(w, h);
        s->set_depth(depth);
        return s;
    }
    // The sprite's texel (i across, j down from its top-left) as it lands over the black clear.
    std::vector<int> OverBlack(const char* name, int i, int j) {
        const SampleData::PackedSprite* sp = sample.Find(name);
        const uint8_t* t = sample.Texel(sp->x + i, sp->y + j);
        return std::vector<int>{t[0] * t[3] / 255, t[1] * t[3] / 255, t[2] * t[3] / 255};
    }
    static bool Near(const std::vector<int>& a, const std::vector<int>& b, int tolerance = 1) {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > tolerance) return false;
        return true;
    }
    // The w x h texels of the sprite from texel (i0, j0) compared with the display from pixel (x0, y0) (the
    // texel rows run down, the pixel rows up); the number of pixels that differ.
    int CompareBlock(const char* name, int i0, int j0, int x0, int y0, int w, int h) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        int wrong = 0;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const int x = x0 + i, y = y0 + h - 1 - j;
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                if (!Near(std::vector<int>{p[0], p[1], p[2]}, OverBlack(name, i0 + i, j0 + j))) ++wrong;
            }
        return wrong;
    }

    liroTest::SampleAtlas sample;
};

// Stretched to 144 x 144 units, the 48 x 48 window keeps its 8 x 8 corners texel for texel: the bottom-left
// one with the window's corner at pixel (4, 4), then the top-right one at pixel (60, 60).
TEST_F(LiroSpritePixelTest, ASlicedWindowStretchedThreeTimesKeepsItsCornerTexels) {
    ASSERT_NE(sample.atlas, nullptr);
    UISprite* window = Sprite("window", UIBasicSprite::Type::Sliced, 144, 144, -28, -28, UIWidget::Pivot::BottomLeft);
    Draw();
    EXPECT_EQ(CompareBlock("window", 0, 40, 4, 4, 8, 8), 0) << "bottom-left corner";
    EXPECT_NE(At(10, 10), kBlack);  // the frame (the very corner is rounded off)
    window->set_pivot(UIWidget::Pivot::TopRight);
    window->get_cachedTransform()->set_localPosition(Vector3{28, 28, 0});
    Draw();
    EXPECT_EQ(CompareBlock("window", 40, 0, 52, 52, 8, 8), 0) << "top-right corner";
}

#if MORVA_GLES_TEST_LEVEL == 3

TEST_F(LiroSpritePixelTest, ASimpleSpritesPixelsAreItsTexels) {
    UISprite* window = Sprite("window", UIBasicSprite::Type::Simple, 10, 10, 0, 0);
    window->MakePixelPerfect();
    ASSERT_EQ(window->get_width(), 48);
    Draw();
    EXPECT_EQ(CompareBlock("window", 0, 0, 8, 8, 48, 48), 0);
    EXPECT_EQ(At(7, 32), kBlack);
    EXPECT_EQ(At(56, 32), kBlack);
}

TEST_F(LiroSpritePixelTest, ATiledBackgroundRepeatsFromItsBottomLeftCorner) {
    Sprite("tile", UIBasicSprite::Type::Tiled, 64, 64, 0, 0);
    Draw();
    // Every 16 x 16 block of the display is the tile, its bottom row at the block's bottom.
    int wrong = 0;
    for (int by = 0; by < 64; by += 16)
        for (int bx = 0; bx < 64; bx += 16) wrong += CompareBlock("tile", 0, 0, bx, by, 16, 16);
    EXPECT_EQ(wrong, 0);
    EXPECT_NE(At(0, 0), At(8, 0));  // the checker shows
}

TEST_F(LiroSpritePixelTest, ARadialGaugeAtAQuarterLightsOnlyItsTopLeftQuarter) {
    UISprite* gauge = Sprite("gauge", UIBasicSprite::Type::Filled, 64, 64, 0, 0);
    gauge->set_fillDirection(UIBasicSprite::FillDirection::Radial360);
    gauge->set_fillAmount(0.25f);
    Draw();
    EXPECT_EQ(CompareBlock("gauge", 0, 0, 0, 32, 32, 32), 0) << "the top-left quarter: the ring's texels";
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    int lit = 0, litElsewhere = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
            const bool on = p[0] != 0 || p[1] != 0 || p[2] != 0;
            (x < 32 && y >= 32 ? lit : litElsewhere) += on ? 1 : 0;
        }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(litElsewhere, 0);
}

TEST_F(LiroSpritePixelTest, AFlippedIconIsTheMirrorOfThePlainOne) {
    UISprite* icon = Sprite("icon_star", UIBasicSprite::Type::Simple, 10, 10, 0, 0);
    icon->MakePixelPerfect();
    ASSERT_EQ(icon->get_width(), 32);  // 28 texels and 2 of trimmed margin each side
    Draw();
    const std::vector<uint8_t> plain = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_EQ(CompareBlock("icon_star", 0, 0, 18, 18, 28, 28), 0);
    icon->set_flip(UIBasicSprite::Flip::Vertically);
    Draw();
    const std::vector<uint8_t> flipped = ReadPixelsRGBA(0, 0, 64, 64);
    int mismatched = 0, differing = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t here = (size_t(y) * 64 + size_t(x)) * 4 + size_t(c);
                const size_t mirror = (size_t(63 - y) * 64 + size_t(x)) * 4 + size_t(c);
                mismatched += flipped[here] != plain[mirror] ? 1 : 0;
                differing += flipped[here] != plain[here] ? 1 : 0;
            }
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(differing, 50);  // a star is no mirror of itself upside down
}

TEST_F(LiroSpritePixelTest, ATexturesUVRectangleShowsItsRightHalf) {
    // 32 x 16 texels whose columns differ: red rises, green falls across.
    std::vector<Color> texels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) texels.push_back(Color{float(x * 8) / 255.0f, float(255 - x * 8) / 255.0f, 0, 1});
    MorvaEngine::Texture2D* tex = Texture(32, 16, texels);
    GameObject* go = scene.Child(root, "Picture");
    auto* t = go->AddComponent<UITexture>();
    t->set_mainTexture(tex);
    t->set_uvRect(MorvaEngine::Rect{0.5f, 0, 0.5f, 1});
    t->SetDimensions(16, 16);
    Draw();
    for (int x = 24; x < 40; ++x) {
        const int column = 16 + (x - 24);
        EXPECT_TRUE(Near(At(x, 30), std::vector<int>{column * 8, 255 - column * 8, 0})) << x;
    }
    EXPECT_EQ(At(23, 30), kBlack);
    EXPECT_EQ(At(40, 30), kBlack);
}

TEST_F(LiroSpritePixelTest, APremultipliedAtlasAtHalfAlphaBlendsHalfOverTheBackground) {
    liroTest::SampleAtlas pma;
    liroTest::BuildSampleAtlas(scene, shaders, pma, "Unlit/Premultiplied Colored");
    ASSERT_TRUE(pma.atlas->get_premultipliedAlpha());
    UISprite* below = Sprite("white", UIBasicSprite::Type::Simple, 40, 40, 0, 0, UIWidget::Pivot::Center, 0);
    below->set_color(Color{1, 0, 0, 1});
    UISprite* above = Sprite("white", UIBasicSprite::Type::Simple, 20, 20, 0, 0, UIWidget::Pivot::Center, 1);
    above->set_atlas(pma.atlas);
    above->set_alpha(0.5f);
    Draw();
    EXPECT_TRUE(Near(At(32, 32), std::vector<int>{255, 127, 127}, 2)) << At(32, 32)[0] << " " << At(32, 32)[1];
    EXPECT_EQ(At(14, 32), kRed);
}

#endif

}  // namespace liropixeltest
