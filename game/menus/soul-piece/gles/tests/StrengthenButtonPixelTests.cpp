// The status-up popup's strengthen buttons drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one
// unit a pixel: two white buttons under their overlay sprites, the coin button refused (its overlay (0, 0, 0, 128)
// greys it) beside the gold button allowed (its overlay clear), and the refused one's collider off.
#include <gtest/gtest.h>

#include <vector>

#include "game/menus/soul-piece/StatusUpPopup.h"
#include "platform/managed/String.h"
#include "scripting-api/physics/Physics.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace strengthenbuttonpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::SoulPiece::StrengthenButtonHelper;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

class StrengthenButtonPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
    }
    UISprite* Square(GameObject* go, Color colour, int depth) {
        go->set_layer(5);
        auto* sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(sample.atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->set_color(colour);
        sprite->SetDimensions(20, 20);
        sprite->set_depth(depth);
        return sprite;
    }
    StrengthenButtonHelper* Button(const char* name, float x) {
        GameObject* go = scene.Child(root, name);
        go->get_transform()->set_localPosition(Vector3{x, 0, 0});
        Square(go, Color{1, 1, 1, 1}, 1);
        auto* helper = go->AddComponent<StrengthenButtonHelper>();
        helper->disableSprite = Square(scene.Child(go, "Overlay"), Color{0, 0, 0, 0}, 2);
        helper->collider = go->AddComponent<MorvaEngine::BoxCollider>();
        return helper;
    }
    liroTest::SampleAtlas sample;
};

TEST_F(StrengthenButtonPixelTest, ARefusedButtonIsGreyedByItsOverlayAndLosesItsCollider) {
    ASSERT_NE(sample.atlas, nullptr);
    StrengthenButtonHelper* coin = Button("CoinButton", -15);
    StrengthenButtonHelper* gold = Button("GoldButton", 15);
    coin->set_IsEnabled(false);
    gold->set_IsEnabled(true);
    Draw();
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    const uint8_t* refused = &pixels[(size_t(32) * 64 + 17) * 4];
    const uint8_t* allowed = &pixels[(size_t(32) * 64 + 47) * 4];
    EXPECT_NEAR(refused[0], 127, 3);  // white under half black
    EXPECT_NEAR(refused[1], 127, 3);
    EXPECT_GT(allowed[0], 250);
    EXPECT_FALSE(coin->collider->get_enabled());
    EXPECT_TRUE(gold->collider->get_enabled());
}

}  // namespace
}  // namespace strengthenbuttonpixeltest
