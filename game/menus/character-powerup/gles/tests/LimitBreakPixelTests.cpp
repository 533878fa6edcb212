// The limit-break tab's gauge, level pips and level-up marks drawn through the toolkit on Mesa's ES 3 device,
// 64 x 64 pixels at one unit a pixel: a gauge of 100 a level, 50 units wide, at 250 with a preview of 380 draws its
// main bar half full, the first preview bar full and the second at 80 %, the others hidden, with three of four
// pips lit; the level-up panel at level 3 lights three of its four marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/character-powerup/LimitBreakEffect.h"
#include "game/menus/character-powerup/LimitBreakViews.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace limitbreakpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace LB = Vantor::Menus::LimitBreak;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

class LimitBreakPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
    }
    // A bar or square of one colour at a unit position, its pivot on the left for bars.
    UISprite* Sprite(GameObject* parent, const char* name, Vector3 at, Color colour, int width, int height,
                     bool leftPivot) {
        GameObject* go = scene.Child(parent, name);
        go->set_layer(5);
        auto* sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(sample.atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->set_color(colour);
        // The pivot first: changing it moves the widget's transform to keep its corners in place.
        if (leftPivot) sprite->set_pivot(UIWidget::Pivot::Left);
        sprite->SetDimensions(width, height);
        go->get_transform()->set_localPosition(at);
        return sprite;
    }
    liroTest::SampleAtlas sample;
};

// The lit pixels of row y: their count and the first lit column (-1 when none).
std::pair<int, int> Lit(const std::vector<uint8_t>& pixels, int y) {
    int count = 0, first = -1;
    for (int x = 0; x < 64; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        if (p[0] > 100 || p[1] > 100 || p[2] > 100) {
            ++count;
            if (first < 0) first = x;
        }
    }
    return {count, first};
}

// The number of separate lit runs along row y.
int Runs(const std::vector<uint8_t>& pixels, int y) {
    int runs = 0;
    bool lit = false;
    for (int x = 0; x < 64; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        const bool now = p[0] > 100 || p[1] > 100 || p[2] > 100;
        if (now && !lit) ++runs;
        lit = now;
    }
    return runs;
}

TEST_F(LimitBreakPixelTest, AGaugeAt250PreviewingTo380DrawsHalfAFullAndFourFifthsWithThreePips) {
    ASSERT_NE(sample.atlas, nullptr);
    GameObject* tab = scene.Child(root, "LimitBreakTab");
    auto* gauge = scene.Child(tab, "Gauge")->AddComponent<LB::LimitBreakGaugeView>();
    gauge->maxGaugeWidth = 50;
    gauge->gaugeBar = Sprite(tab, "Bar", Vector3{-25, 24, 0}, Color{0, 1, 0, 1}, 50, 6, true);
    gauge->previewGaugeBars = managed::New<LB::LimitBreakGaugeView::SpriteList>();
    const float rows[] = {12, 0, -12, -24};
    for (int i = 0; i < 4; ++i)
        gauge->previewGaugeBars->Add(Sprite(tab, ("Preview" + std::to_string(i)).c_str(), Vector3{-25, rows[i], 0},
                                            Color{0, 0.5f, 1, 1}, 50, 6, true));
    gauge->Initialize(250, 100, 4);
    gauge->set_CurrentPreviewValue(380);
    gauge->UpdatePreviewGauge();
    auto* info = scene.Child(tab, "Info")->AddComponent<LB::LimitBreakInfoView>();
    info->limitBreakLvSprites = LB::LimitBreakInfoView::SpriteArray::New(4);
    for (int i = 0; i < 4; ++i)
        (*info->limitBreakLvSprites)[i] = Sprite(tab, ("Pip" + std::to_string(i)).c_str(),
                                                 Vector3{float(-15 + i * 10), -29, 0}, Color{1, 0, 0, 1}, 6, 4, false);
    info->UpdateLimitBreakLvSprites(3, false, 10);
    Draw();
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Unit y is pixel 32 + y; every bar starts at pixel 7.
    EXPECT_EQ(Lit(pixels, 56), (std::pair<int, int>{25, 7}));  // 50 of 100
    EXPECT_EQ(Lit(pixels, 44), (std::pair<int, int>{50, 7}));  // the rest of this level: full
    EXPECT_EQ(Lit(pixels, 32), (std::pair<int, int>{40, 7}));  // 80 of the next
    EXPECT_EQ(Lit(pixels, 20).first, 0);                       // the two bars past the preview hidden
    EXPECT_EQ(Lit(pixels, 8).first, 0);
    EXPECT_EQ(Runs(pixels, 3), 3);
}

TEST_F(LimitBreakPixelTest, TheLevelUpPanelAtLevelThreeLightsThreeOfItsFourMarks) {
    ASSERT_NE(sample.atlas, nullptr);
    GameObject* effect = scene.Child(root, "LevelUpEffect");
    auto* panel = effect->AddComponent<LB::LimitBreakEffectPanel>();
    panel->ProgressList = managed::New<LB::LimitBreakEffectPanel::Marks>();
    for (int i = 0; i < 4; ++i) {
        GameObject* markObject = scene.Child(effect, ("Mark_" + std::to_string(i)).c_str());
        markObject->get_transform()->set_localPosition(Vector3{float(-21 + i * 14), 0, 0});
        auto* mark = markObject->AddComponent<LB::LimitBreakPanelProgress>();
        mark->blank = Sprite(markObject, "Blank", Vector3{0, 0, 0}, Color{0.2f, 0.2f, 0.2f, 1}, 10, 10, false);
        mark->on = Sprite(markObject, "On", Vector3{0, 0, 0}, Color{1, 1, 0, 1}, 10, 10, false);
        mark->up = Sprite(markObject, "Up", Vector3{0, 0, 0}, Color{1, 1, 1, 1}, 10, 10, false);
        mark->effect = Sprite(markObject, "Effect", Vector3{0, 0, 0}, Color{1, 1, 1, 1}, 14, 14, false);
        panel->ProgressList->Add(mark);
    }
    panel->set_Level(3);
    Draw();
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Each mark's centre along row 32: three yellow, the last the blank's dark grey.
    std::string marks;
    for (int i = 0; i < 4; ++i) {
        const uint8_t* p = &pixels[(size_t(32) * 64 + size_t(32 - 21 + i * 14)) * 4];
        marks += p[0] > 200 && p[1] > 200 && p[2] < 60 ? 'Y' : p[0] > 30 && p[0] < 80 ? 'b' : '?';
    }
    EXPECT_EQ(marks, "YYYb");
}

}  // namespace
}  // namespace limitbreakpixeltest
