// The battle HUD drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: three
// damage numbers started on their colour patterns, each drawn in its gradient's starting colour; a boss gauge
// at two thirds of its bar filling two thirds of the bar's pixels; an enemy's HP gauge, fed by its status at each hit,
// filling its share of the bar (none at 0 or below) and leaving the view when hidden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Gradient.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/DamageNumbers.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/quest/GameCalculation.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/math/Gradient.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace battlehudpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using namespace Vantor::Games::QuestBattle::UI;
using Vantor::Games::QuestBattle::Utils::ActionPattern;
using Vantor::Games::QuestBattle::Utils::ColorPattern;
using Vantor::Games::QuestBattle::Utils::DamageInfoDetail;

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_hudWorldAdded = testsupport::AddGamePixelWorld();

MorvaEngine::Gradient* Flat(Color from, Color to) {
    auto* g = managed::New<MorvaEngine::Gradient>();
    const ColorRGBA32 keys[2] = {ColorRGBA32(ColorRGBAf(from.r, from.g, from.b, 1)),
                                 ColorRGBA32(ColorRGBAf(to.r, to.g, to.b, 1))};
    const uint16_t times[2] = {0, 65535};
    static_cast<Morva::Gradient*>(g->m_Ptr)->SetColorKeys(keys, times, 2);
    return g;
}

MorvaEngine::AnimationCurve* Constant(float value) {
    auto* keys = managed::Array<MorvaEngine::Keyframe>::New(1);
    (*keys)[0] = MorvaEngine::Keyframe::Make(0, value);
    return managed::New<MorvaEngine::AnimationCurve>(keys);
}

class HudPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void TearDown() override {
        liroTest::ResetTextSettings();
        LiroPixelTest::TearDown();
    }
    // The brightest pixel of the w x h block from (x, y) (rows up).
    std::vector<int> Brightest(int x, int y, int w, int h) {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(x, y, w, h);
        std::vector<int> best{0, 0, 0};
        for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
            if (pixels[i] + pixels[i + 1] + pixels[i + 2] > best[0] + best[1] + best[2])
                best = {pixels[i], pixels[i + 1], pixels[i + 2]};
        }
        return best;
    }
    liroTest::SampleAtlas sample;
};

TEST_F(HudPixelTest, DamageNumbersStartInTheirGradientsFirstColour) {
    liroTest::ResetTextSettings();
    liroTest::BuildSampleAtlas(scene, shaders, sample);
    UIFont* font = liroTest::BuildSampleFont(scene, sample);
    ASSERT_NE(font, nullptr);
    struct Number {
        float y;
        Color start;
    };
    const Number numbers[] = {
        {20, Color{1, 0.2f, 0.2f, 1}}, {0, Color{0.2f, 1, 0.2f, 1}}, {-20, Color{0.3f, 0.5f, 1, 1}}};
    auto* act = managed::New<ActionPattern>();
    act->animSize = Constant(1);
    act->animVertical = Constant(0);
    std::vector<DamageUI*> shown;
    for (const Number& n : numbers) {
        // Inactive while it is put together, as a prefab's copy is: the number wakes with its label.
        GameObject* go = scene.Child(root, "DamageUI");
        go->SetActive(false);
        go->get_transform()->set_localPosition(MorvaEngine::Vector3{0, n.y, 0});
        auto* label = go->AddComponent<UILabel>();
        label->set_bitmapFont(font);
        label->set_overflowMethod(UILabel::Overflow::ResizeFreely);
        label->set_depth(10);
        auto* number = go->AddComponent<DamageUI>();
        number->damageLabel = label;
        go->SetActive(true);
        auto* col = managed::New<ColorPattern>();
        col->mainColor = Flat(n.start, Color{0, 0, 0, 1});
        col->subColor = Flat(Color{0, 0, 0, 1}, Color{0, 0, 0, 1});
        auto* detail = managed::New<DamageInfoDetail>();
        detail->LastDamage = 88;
        number->Emit(detail, col, act, Constant(1));
        shown.push_back(number);
    }
    frames.Frame(0.0);  // the numbers' first step: progress 0
    Draw();
    Draw();
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i]->damageLabel->get_text()->ToUTF8(), "88");
        const Color want = numbers[i].start;
        // Rows count up from the bottom: the label's centre is 32 + y.
        const std::vector<int> at = Brightest(16, 32 + int(numbers[i].y) - 6, 32, 12);
        EXPECT_NEAR(at[0], int(want.r * 255), 8) << at[0] << " " << at[1] << " " << at[2];
        EXPECT_NEAR(at[1], int(want.g * 255), 8) << at[0] << " " << at[1] << " " << at[2];
        EXPECT_NEAR(at[2], int(want.b * 255), 8) << at[0] << " " << at[1] << " " << at[2];
    }
}

TEST_F(HudPixelTest, BossGaugeAtTwoThirdsFillsTwoThirdsOfItsBar) {
    auto* barMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
    barMaterial->set_mainTexture(Texture(4, 4, std::vector<Color>(16, Color{1, 1, 1, 1})));
    scene.TrackObject(barMaterial);
    auto* atlas = scene.Child(root, "GaugeAtlas")->AddComponent<UIAtlas>();
    auto* data = managed::New<UISpriteData>();
    data->name = System::String::New("gauge_boss1");
    data->SetRect(0, 0, 4, 4);
    atlas->get_spriteList()->Add(data);
    atlas->set_spriteMaterial(barMaterial);

    GameObject* go = scene.Child(root, "BossGaugeUI");
    auto* gauge = go->AddComponent<BossGaugeUI>();
    auto* front = scene.Child(go, "Front")->AddComponent<UISprite>();
    front->set_atlas(atlas);
    front->set_spriteName(System::String::New("gauge_boss1"));
    front->set_type(UIBasicSpriteType::Filled);
    front->set_fillDirection(UIBasicSpriteFillDirection::Horizontal);
    front->SetDimensions(60, 8);
    front->set_color(Color{1, 0, 0, 1});
    front->set_depth(10);
    gauge->gaugeForeground = front;
    auto* back = scene.Child(go, "Back")->AddComponent<UISprite>();
    back->set_atlas(atlas);
    gauge->GaugeBackGround = back;
    // One bar of the whole maximum, as the split gives a boss of at most one split's HP.
    gauge->gaugeList = managed::New<System::Collections::Generic::List<BossGauge*>>();
    gauge->gaugeList->Add(managed::New<BossGauge>(3000, 0, System::String::New("gauge_boss1")));
    gauge->currentGaugeIndex = 0;
    gauge->currentGauge = gauge->gaugeList->get_Item(0);
    gauge->SetGaugeSprite();
    gauge->set_HPMax(3000);
    gauge->set_HP(2000);
    // Start hides a gauge that is not always shown; shown again, it stands where the HUD puts it (here the centre).
    frames.Frame(0.0);
    gauge->set_IsVisible(true);
    go->get_transform()->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    Draw();
    Draw();
    // The bar spans x 2..61 on the middle rows; red pixels of a row: two thirds of 60.
    const std::vector<uint8_t> row = ReadPixelsRGBA(0, 32, 64, 1);
    int red = 0;
    for (size_t i = 0; i + 3 < row.size(); i += 4) red += row[i] > 200 && row[i + 1] < 40 ? 1 : 0;
    EXPECT_NEAR(red, 40, 1);
    EXPECT_FALSE(back->get_gameObject()->get_activeSelf());  // no bar below the lowest
}

TEST_F(HudPixelTest, AnEnemyGaugeFillsItsStatusShareAndLeavesTheViewWhenHidden) {
    auto* barMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
    barMaterial->set_mainTexture(Texture(4, 4, std::vector<Color>(16, Color{1, 1, 1, 1})));
    scene.TrackObject(barMaterial);
    auto* atlas = scene.Child(root, "GaugeAtlas")->AddComponent<UIAtlas>();
    auto* data = managed::New<UISpriteData>();
    data->name = System::String::New("gauge_enemy");
    data->SetRect(0, 0, 4, 4);
    atlas->get_spriteList()->Add(data);
    atlas->set_spriteMaterial(barMaterial);

    GameObject* go = scene.Child(root, "EnemyGaugeUI");
    auto* gauge = go->AddComponent<EnemyGaugeUI>();
    gauge->IsDynamic = false;  // placed by the test, not over a target
    auto* front = scene.Child(go, "Front")->AddComponent<UISprite>();
    front->set_atlas(atlas);
    front->set_spriteName(System::String::New("gauge_enemy"));
    front->set_type(UIBasicSpriteType::Filled);
    front->set_fillDirection(UIBasicSpriteFillDirection::Horizontal);
    front->SetDimensions(60, 8);
    front->set_color(Color{1, 0, 0, 1});
    front->set_depth(10);
    gauge->gaugeForeground = front;
    frames.Frame(0.0);  // Start hides a gauge that is not always shown
    auto redInRow = [&] {
        const std::vector<uint8_t> row = ReadPixelsRGBA(0, 32, 64, 1);
        int red = 0;
        for (size_t i = 0; i + 3 < row.size(); i += 4) red += row[i] > 200 && row[i + 1] < 40 ? 1 : 0;
        return red;
    };
    auto* status = managed::New<CharacterStatus>();
    status->hpMax = 1000;
    const struct {
        int hp;
        int red;
    } hits[] = {{1000, 60}, {250, 15}, {1, 0}, {0, 0}, {-5, 0}};
    for (const auto& hit : hits) {
        SCOPED_TRACE(hit.hp);
        status->hp = hit.hp;
        gauge->StatusUpdated(status);  // a hit shows the gauge with the status's share
        go->get_transform()->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
        Draw();
        Draw();
        EXPECT_NEAR(redInRow(), hit.red, 1);
    }
    status->hp = 500;
    gauge->StatusUpdated(status);
    go->get_transform()->set_localPosition(MorvaEngine::Vector3{0, 0, 0});
    Draw();
    EXPECT_NEAR(redInRow(), 30, 1);
    gauge->set_IsVisible(false);  // its hiding place lies above the view
    Draw();
    Draw();
    EXPECT_EQ(redInRow(), 0);
}

}  // namespace
}  // namespace battlehudpixeltest
