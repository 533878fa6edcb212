// The HUD's input side drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel:
// after a drag, the pad's ring stands under the touch and its knob under the finger; the heavy-attack and EX buttons at
// their arc positions for the right and the left hand; an HP bar filled to its share.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/hud/AttackUI.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/hud/StatusGauges.h"
#include "game/battle/hud/VirtualPad.h"
#include "game/battle/quest/AttackCoolTime.h"
#include "game/battle/quest/CoolTime.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/Array.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/ParticleSystem.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace battlehudinputpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace qb = Vantor::Games::QuestBattle;
namespace qui = Vantor::Games::QuestBattle::UI;

[[maybe_unused]] const bool g_hudWorldAdded = testsupport::AddGamePixelWorld();

const std::vector<int> kBlue{0, 0, 255};

class HudInputPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(4, 4, std::vector<Color>(16, Color{1, 1, 1, 1})));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "HudAtlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = System::String::New("white");
        data->SetRect(0, 0, 4, 4);
        atlas->get_spriteList()->Add(data);
        atlas->set_spriteMaterial(atlasMaterial);
    }
    void TearDown() override { LiroPixelTest::TearDown(); }
    UISprite* Sprite(GameObject* parent, const char* name, int w, int h, Color color, int depth) {
        GameObject* go = scene.Child(parent, name);
        auto* sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->SetDimensions(w, h);
        sprite->set_color(color);
        sprite->set_depth(depth);
        return sprite;
    }
    // An object whose renderer carries the tint material the pad writes (it draws no mesh itself).
    GameObject* Tinted(GameObject* parent, const char* name) {
        GameObject* go = scene.Child(parent, name);
        auto* tint = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        scene.TrackObject(tint);
        go->AddComponent<MorvaEngine::MeshRenderer>()->set_material(tint);
        return go;
    }
    bool Near(const std::vector<int>& at, const std::vector<int>& want) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(at[i] - want[i]) > 8) return false;
        return true;
    }

    UIAtlas* atlas = nullptr;
};

TEST_F(HudInputPixelTest, AfterADragTheRingStandsUnderTheTouchAndTheKnobUnderTheFinger) {
    GameObject* visual = Tinted(root, "VirtualController");
    auto* controller = visual->AddComponent<qui::VirtualController>();
    GameObject* ring = Tinted(visual, "Base");
    Sprite(ring, "Ring", 8, 8, Color{1, 0, 0, 1}, 10);
    GameObject* knob = Tinted(visual, "Drag");
    Sprite(knob, "Knob", 4, 4, Color{0, 1, 0, 1}, 11);
    controller->baseObject = ring;
    controller->dragObject = knob;
    controller->rootJoint = scene.Child(visual, "Root")->get_transform();
    controller->startJoint = scene.Child(visual, "Start")->get_transform();
    controller->endJoint = scene.Child(visual, "End")->get_transform();
    auto* pad = scene.Make("VirtualPad")->AddComponent<qui::VirtualPad>();
    pad->controller = controller;
    Draw();  // the pad starts released
    // The touch routing's points (the suite without a device routes the touches themselves): the HUD camera's
    // world points of the touch and of the finger.
    pad->Show(camera->ScreenToWorldPoint(Vector3{20, 40, 0}));
    pad->Move(camera->ScreenToWorldPoint(Vector3{30, 44, 0}));
    Draw();
    Draw();
    ASSERT_TRUE(pad->IsShown);
    EXPECT_TRUE(Near(At(20, 40), liropixeltest::kRed)) << At(20, 40)[0] << " " << At(20, 40)[1];
    EXPECT_TRUE(Near(At(30, 44), liropixeltest::kGreen)) << At(30, 44)[0] << " " << At(30, 44)[1];
    EXPECT_TRUE(Near(At(50, 20), liropixeltest::kBlack));
    // The direction points from the finger back to the base.
    EXPECT_LT(pad->Direction.x, 0);
    EXPECT_LT(pad->Direction.z, 0);
}

TEST_F(HudInputPixelTest, TheButtonsStandOnTheirArcForTheRightAndTheLeftHand) {
    struct Expect {
        int slot;
        float angle;
        std::vector<int> colour;
    };
    const Expect placed[] = {{0, -15, liropixeltest::kRed}, {2, 24, liropixeltest::kGreen}, {3, 63, kBlue}};
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left hand" : "right hand");
        Vantor::Common::PlayerPrefsManager::SetBool(System::String::New("option_use_of_hand"), left);
        // Arc units at a tenth of a pixel: the 150-unit radius is 15 pixels.
        GameObject* go = scene.Child(root, "AttackUI");
        go->SetActive(false);
        go->get_transform()->set_localScale(Vector3{0.1f, 0.1f, 0.1f});
        go->AddComponent<UIAnchor>()->set_enabled(false);
        auto* ui = go->AddComponent<qui::AttackUI>();
        GameObject* centre = scene.Child(go, "Centre");
        centre->get_transform()->set_localPosition(Vector3{150, -100, 0});
        ui->attackButton = Sprite(centre, "Attack", 40, 40, Color{1, 1, 1, 1}, 5);
        ui->attackButtons = managed::Array<UISprite*>::New(4);
        const Color colours[4] = {{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
        for (int i = 0; i < 4; ++i) {
            GameObject* slot = scene.Child(go, "Slot");
            slot->SetActive(false);
            (*ui->attackButtons)[i] = Sprite(slot, "Button", 30, 30, colours[i], 20 + i);
        }
        ui->heavyAttack1Button = (*ui->attackButtons)[0];
        ui->heavyAttack2Button = (*ui->attackButtons)[1];
        ui->heavyAttack3Button = (*ui->attackButtons)[2];
        ui->exButton = (*ui->attackButtons)[3];
        for (int k = 0; k < 3; ++k) {
            GameObject* holder = scene.Child(go, "Charge");
            auto* charge = holder->AddComponent<qui::ChargeButton>();
            charge->buttonOff = Sprite(holder, "Off", 1, 1, Color{0, 0, 0, 0}, 1);
            charge->coolTimeLabel = scene.Child(holder, "Label")->AddComponent<UILabel>();
            charge->clickEffect = scene.Child(holder, "Click")->AddComponent<MorvaEngine::ParticleSystem>();
            charge->coolTimeEndEffect = scene.Child(holder, "End")->AddComponent<MorvaEngine::ParticleSystem>();
            (k == 0   ? ui->heavyAttack1ChargeButton
             : k == 1 ? ui->heavyAttack2ChargeButton
                      : ui->heavyAttack3ChargeButton) = charge;
        }
        auto* ex = ui->exButton->get_gameObject()->AddComponent<qui::ChargeExButton>();
        ex->buttonOff = Sprite(ui->exButton->get_gameObject(), "ExOff", 1, 1, Color{0, 0, 0, 0}, 1);
        ui->exAttackCharge = ex;
        ui->exBombs = managed::Array<UISprite*>::New(0);
        ui->autoButtonFrameTransform = scene.Child(go, "AutoFrame")->get_transform();
        ui->clickAttackEffect = scene.Child(go, "AttackClick")->AddComponent<MorvaEngine::ParticleSystem>();
        go->SetActive(true);
        // The left hand's anchor would take the layout to the screen's corner; here it stays centred.
        go->GetComponent<UIAnchor>()->set_enabled(false);
        auto* ct = managed::New<qb::Battle::CoolTime>(managed::NoConstructorTag{});
        ct->NormalAtkIconSpriteName = System::String::New("white");
        ct->HeavyAttackCT1 = managed::New<qb::Battle::AttackCoolTime>(1000, System::String::New("white"));
        ct->HeavyAttackCT3 = managed::New<qb::Battle::AttackCoolTime>(1000, System::String::New("white"));
        ui->SetSpecialAttackCoolTime(ct, true);
        Draw();
        Draw();
        const float sign = left ? -1.0f : 1.0f;
        const float cx = 15 * sign, cy = -10;  // the centre in pixels from the screen's middle
        for (const Expect& e : placed) {
            const float theta = e.angle * 3.14159265f / 180.0f;
            const int x = int(std::lround(32 + cx - sign * 15 * std::cos(theta)));
            const int y = int(std::lround(32 + cy + 15 * std::sin(theta)));
            EXPECT_TRUE(Near(At(x, y), e.colour))
                << e.slot << " at " << x << "," << y << ": " << At(x, y)[0] << " " << At(x, y)[1] << " " << At(x, y)[2];
        }
        // The missing second heavy attack leaves its yellow slot hidden.
        const std::vector<uint8_t> all = ReadPixelsRGBA(0, 0, 64, 64);
        int yellow = 0;
        for (size_t i = 0; i + 3 < all.size(); i += 4) yellow += all[i] > 200 && all[i + 1] > 200 && all[i + 2] < 60;
        EXPECT_EQ(yellow, 0);
        MorvaEngine::Object::DestroyImmediate(go);
    }
}

TEST_F(HudInputPixelTest, AnHpBarIsFilledToItsShare) {
    GameObject* go = scene.Child(root, "StatusUI");
    go->SetActive(false);  // not woken: its Awake reads a master constant
    auto* panel = go->AddComponent<qui::StatusUI>();
    UISprite* bar = Sprite(root, "HpBar", 40, 6, Color{1, 0, 0, 1}, 10);
    bar->set_type(UIBasicSpriteType::Filled);
    bar->set_fillDirection(UIBasicSpriteFillDirection::Horizontal);
    panel->hp_bar = bar;
    auto* status = managed::New<qui::CharacterStatus>();
    status->hpMax = 1000;
    status->hp = 300;
    panel->characterStatus = status;
    panel->UpdateHPBar();
    Draw();
    Draw();
    // The bar spans x 12..51 on the middle rows: 30 % of its 40 pixels are red, from its left end.
    const std::vector<uint8_t> row = ReadPixelsRGBA(0, 32, 64, 1);
    int red = 0, firstRed = -1;
    for (int x = 0; x < 64; ++x) {
        const uint8_t* p = &row[size_t(x) * 4];
        if (p[0] > 200 && p[1] < 40) {
            ++red;
            if (firstRed < 0) firstRed = x;
        }
    }
    EXPECT_NEAR(red, 12, 1);
    EXPECT_NEAR(firstRed, 12, 1);
}

}  // namespace
}  // namespace battlehudinputpixeltest
