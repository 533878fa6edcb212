// The common message box drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel:
// a red 40 x 40 window in the box's container, hidden until the fade-in starts at 0.2 s, at half size then, whole
// from 0.4 s, fading after Close and gone 0.1 s later.
#include <gtest/gtest.h>

#include "game/common/CommonPopup.h"
#include "game/common/PopupButton.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/TestScripts.h"

namespace popuppixeltest {
namespace {

using liropixeltest::kBlack;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Common::ButtonSoundType;
using Vantor::Common::CommonPopupComponent;
using Vantor::Common::PopupButton;

const std::vector<int> kRed{255, 0, 0};

class CommonPopupPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    // The box as its prefab lays it out, drawn by a red quad as its window.
    CommonPopupComponent* BuildBox() {
        GameObject* boxGo = scene.Child(root, "CommonPopup");
        boxGo->AddComponent<UIPanel>()->set_depth(10);
        auto* box = boxGo->AddComponent<CommonPopupComponent>();
        GameObject* container = scene.Child(boxGo, "Container");
        box->containerPanel = container->AddComponent<UIPanel>();
        box->containerPanel->set_depth(11);
        Quad(container, 0, 0, 40, 40, Color{1, 0, 0, 1});
        box->dialogTitle = scene.Child(container, "Title")->AddComponent<UILabel>();
        box->titleIndex = scene.Child(container, "TitleFrame");
        GameObject* scroll = scene.Child(container, "Scroll");
        scroll->AddComponent<UIPanel>()->set_depth(12);
        box->scrollview = scroll->AddComponent<UIScrollView>();
        box->dialogMessage = scene.Child(scroll, "Message")->AddComponent<UILabel>();
        box->leftButton = scene.Child(container, "Left")->AddComponent<UISprite>();
        box->rightButton = scene.Child(container, "Right")->AddComponent<UISprite>();
        box->middleButton = scene.Child(container, "Middle")->AddComponent<UISprite>();
        return box;
    }
    // Drawn frames of 1/60 s until `seconds` have passed since Open.
    void DrawAt(double seconds) {
        do {
            Draw();
            elapsed_ += 1.0 / 60.0;
        } while (elapsed_ < seconds - 1e-9);
    }
    double elapsed_ = 0.0;
};

TEST_F(CommonPopupPixelTest, TheBoxGrowsFromHalfSizeAfterItsDelayAndFadesOutOnClose) {
    CommonPopupComponent* box = BuildBox();
    Draw();  // Start
    elapsed_ = 0.0;
    box->OpenWithOneButton(System::String::New("t"), System::String::New("m"),
                           managed::New<PopupButton>(System::String::New("Close"), nullptr, ButtonSoundType::None));
    DrawAt(0.1);
    EXPECT_EQ(At(32, 32), kBlack) << "hidden before its delay";
    DrawAt(0.22);
    EXPECT_EQ(At(32, 32), kRed) << "shown from 0.2 s";
    EXPECT_EQ(At(40, 32), kRed) << "about half its size";
    EXPECT_EQ(At(50, 32), kBlack) << "not yet whole";
    DrawAt(0.45);
    EXPECT_EQ(At(50, 32), kRed) << "whole from 0.4 s";
    EXPECT_EQ(At(56, 32), kBlack);
    box->Close();
    const double closedAt = elapsed_;
    DrawAt(closedAt + 0.05);
    const std::vector<int> fading = At(32, 32);
    EXPECT_GT(fading[0], 0) << "still there half way through the fade";
    EXPECT_LT(fading[0], 255) << "fading";
    DrawAt(closedAt + 0.15);
    EXPECT_EQ(At(32, 32), kBlack) << "gone 0.1 s after Close";
}

}  // namespace
}  // namespace popuppixeltest
