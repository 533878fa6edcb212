// The curtain and a popup frame drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a
// pixel: the curtain's black panel over a white screen before, part of the way through and at the end of its
// 0.2 s cover; a large popup's box (32 x 32, white) shut during its 0.2 s delay, at 0.8 of its size at 0.2 s and
// at full size at 0.4 s. The world with the game's classes is the one the message box's suite beside it starts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/common/UI/FadeManager.h"
#include "game/common/UI/PopupSceneTransition.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace scenepixeltest {
namespace {

using liropixeltest::kBlack;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Common::Scenes;
using Vantor::Common::UI::FadeController;
using Vantor::Common::UI::PopupInfo;
using Vantor::Common::UI::PopupSceneTransition;
using Vantor::Common::UI::PopupTransitionType;

class ScenePixelTest : public liropixeltest::LiroPixelTest {
  protected:
    int Grey(int x, int y) { return At(x, y)[0]; }
    void RunFor(double seconds) {
        for (double t = 0.0; t + 1e-9 < seconds; t += 1.0 / 60.0) frames.Frame();
    }
};

TEST_F(ScenePixelTest, TheCurtainCoversTheScreenInAFifthOfASecond) {
    Quad(root, 0, 0, 64, 64, Color{1, 1, 1, 1}, 1);
    GameObject* panel = scene.Child(root, "Curtain");
    auto* controller = panel->AddComponent<FadeController>();
    UIWidget* black = Quad(panel, 0, 0, 64, 64, Color{0, 0, 0, 1}, 10);
    black->get_gameObject()->SetActive(false);
    controller->fadePanel = black->get_gameObject();
    controller->slidePanel = scene.Child(panel, "SlidePanel");
    Draw();
    EXPECT_EQ(At(32, 32), kWhite);  // nothing covers before the cover starts

    controller->FadeOut(nullptr);
    RunFor(0.1 - 1.0 / 60.0);
    Draw();  // 0.1 s: part of the way, every pixel showing the panel's alpha over white
    const float alpha = black->get_alpha();
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.9f);
    const int grey = int(255.0f * (1.0f - alpha) + 0.5f);
    EXPECT_NEAR(Grey(32, 32), grey, 4) << alpha;
    EXPECT_NEAR(Grey(2, 61), grey, 4) << alpha;
    EXPECT_NEAR(Grey(61, 2), grey, 4) << alpha;
    RunFor(0.1);
    Draw();  // 0.2 s: covered
    EXPECT_EQ(At(32, 32), kBlack);
    EXPECT_EQ(At(0, 0), kBlack);
    EXPECT_EQ(At(63, 63), kBlack);
}

TEST_F(ScenePixelTest, ALargePopupOpensAfterItsDelay) {
    GameObject* popup = scene.Child(root, "Popup");
    popup->AddComponent<UIPanel>()->set_depth(2);
    Quad(scene.Child(popup, "Box"), 0, 0, 32, 32, Color{1, 1, 1, 1}, 1);
    auto* transition = popup->AddComponent<PopupSceneTransition>();
    transition->Initialize(Scenes::LoginBonusBeginner, PopupInfo(PopupTransitionType::ScaleLarge, false));
    Draw();
    transition->FrameIn(nullptr);
    for (int i = 0; i < 11; ++i) Draw();
    EXPECT_EQ(At(32, 32), kBlack);  // within the scale's 0.2 s delay the box is shut
    Draw();                         // 0.2 s: it starts at 0.8 of its size, 25.6 units about the centre
    EXPECT_EQ(At(32, 32), kWhite);
    EXPECT_EQ(At(21, 32), kWhite);
    EXPECT_EQ(At(17, 32), kBlack);
    EXPECT_EQ(At(32, 46), kBlack);
    RunFor(0.2 - 1.0 / 60.0);
    Draw();  // 0.4 s: full size, 32 x 32 about the centre
    EXPECT_EQ(At(32, 32), kWhite);
    EXPECT_EQ(At(17, 17), kWhite);
    EXPECT_EQ(At(46, 46), kWhite);
    EXPECT_EQ(At(14, 32), kBlack);
    EXPECT_EQ(At(50, 32), kBlack);
}

}  // namespace
}  // namespace scenepixeltest
