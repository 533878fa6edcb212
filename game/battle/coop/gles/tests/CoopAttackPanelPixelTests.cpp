// The co-op attack panel drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: for a
// character with two heavy attacks and an EX skill, the heavy buttons at -15 and 24 degrees and the EX button at 63
// on the arc round the attack button, the third heavy button hidden, mirrored for the left hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/battle/common/AttackInfos.h"
#include "game/battle/common/Character.h"
#include "game/battle/coop/CoopUI.h"
#include "game/common/PlayerPrefsManager.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/panels/UIAnchor.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace cooppanelpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace attack = Vantor::Games::Common::Character::Attack;
namespace ui = Vantor::Games::CoQuestBattle::Core::UI;

[[maybe_unused]] const bool g_world = testsupport::AddGamePixelWorld();

const std::vector<int> kBlue{0, 0, 255};

class CoopAttackPanelPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        auto* material = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        material->set_mainTexture(Texture(4, 4, std::vector<Color>(16, Color{1, 1, 1, 1})));
        scene.TrackObject(material);
        atlas = scene.Child(root, "PanelAtlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = System::String::New("white");
        data->SetRect(0, 0, 4, 4);
        atlas->get_spriteList()->Add(data);
        atlas->set_spriteMaterial(material);
    }
    UISprite* Sprite(GameObject* parent, const char* name, int w, int h, Color color, int depth) {
        auto* sprite = scene.Child(parent, name)->AddComponent<UISprite>();
        sprite->set_atlas(atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->SetDimensions(w, h);
        sprite->set_color(color);
        sprite->set_depth(depth);
        return sprite;
    }
    static bool Near(const std::vector<int>& at, const std::vector<int>& want) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(at[i] - want[i]) > 8) return false;
        return true;
    }
    UIAtlas* atlas = nullptr;
};

TEST_F(CoopAttackPanelPixelTest, TwoHeavyAttacksAndTheExButtonStandOnTheArcForEitherHand) {
    struct Expect {
        float angle;
        std::vector<int> colour;
    };
    const Expect placed[] = {{-15, liropixeltest::kRed}, {24, liropixeltest::kGreen}, {63, kBlue}};
    // The character: a normal attack, heavy attacks 1 and 2, an EX skill; every icon the white sprite.
    GameObject* body = scene.Child(root, "Character");
    auto* character = body->AddComponent<Vantor::Games::Common::Character::Character>();
    body->SetActive(false);  // only its attack lists are read; it is never set up to run
    character->NormalAttackInfos = managed::New<Vantor::Games::Common::Character::Character::NormalInfoList>();
    auto* normal = managed::New<attack::NormalAttackInfo>(character);
    normal->SpriteName = System::String::New("white");
    character->NormalAttackInfos->Add(normal);
    character->HeavyAttackInfos = managed::New<Vantor::Games::Common::Character::Character::HeavyInfoList>();
    for (int32_t n = 1; n <= 2; ++n) {
        auto* heavy = managed::New<attack::HeavyAttackInfo>(character);
        heavy->no = n;
        heavy->SpriteName = System::String::New("white");
        character->HeavyAttackInfos->Add(heavy);
    }
    character->ExSkillAttackInfos = managed::New<Vantor::Games::Common::Character::Character::ExInfoList>();
    character->ExSkillAttackInfos->Add(managed::New<attack::ExSkillAttackInfo>(character));
    for (bool left : {false, true}) {
        SCOPED_TRACE(left ? "left hand" : "right hand");
        Vantor::Common::PlayerPrefsManager::SetBool(System::String::New("option_use_of_hand"), left);
        // Arc units at a tenth of a pixel: the 150-unit radius is 15 pixels.
        GameObject* go = scene.Child(root, "AttackUI");
        go->SetActive(false);
        go->get_transform()->set_localScale(Vector3{0.1f, 0.1f, 0.1f});
        go->AddComponent<UIAnchor>()->set_enabled(false);
        auto* panel = go->AddComponent<ui::AttackUI>();
        GameObject* centre = scene.Child(go, "Centre");
        centre->get_transform()->set_localPosition(Vector3{150, -100, 0});
        panel->attackButton = Sprite(centre, "Attack", 40, 40, Color{1, 1, 1, 1}, 5);
        const Color colours[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}};
        UISprite* buttons[4];
        for (int i = 0; i < 4; ++i) buttons[i] = Sprite(scene.Child(go, "Slot"), "Button", 30, 30, colours[i], 20 + i);
        panel->heavyAttack1Button = buttons[0];
        panel->heavyAttack2Button = buttons[1];
        panel->heavyAttack3Button = buttons[2];
        panel->exButton = buttons[3];
        go->SetActive(true);
        // The left hand's anchor would take the layout to the screen's corner; here it stays centred.
        go->GetComponent<UIAnchor>()->set_enabled(false);
        EXPECT_EQ(panel->isLeftHanded, left);
        panel->RepositionAttackButton(character);
        Draw();
        Draw();
        const float sign = left ? -1.0f : 1.0f;
        const float cx = 15 * sign, cy = -10;  // the centre in pixels from the screen's middle
        EXPECT_TRUE(Near(At(int(32 + cx), int(32 + cy)), liropixeltest::kWhite));
        for (const Expect& e : placed) {
            const float theta = e.angle * 3.14159265f / 180.0f;
            const int x = int(std::lround(32 + cx - sign * 15 * std::cos(theta)));
            const int y = int(std::lround(32 + cy + 15 * std::sin(theta)));
            EXPECT_TRUE(Near(At(x, y), e.colour)) << e.angle << " at " << x << "," << y << ": " << At(x, y)[0] << " "
                                                  << At(x, y)[1] << " " << At(x, y)[2];
        }
        // No third heavy attack: its yellow button stays hidden.
        const std::vector<uint8_t> all = ReadPixelsRGBA(0, 0, 64, 64);
        int yellow = 0;
        for (size_t p = 0; p + 3 < all.size(); p += 4)
            if (all[p] > 200 && all[p + 1] > 200 && all[p + 2] < 60) ++yellow;
        EXPECT_EQ(yellow, 0);
        MorvaEngine::Object::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace cooppanelpixeltest
