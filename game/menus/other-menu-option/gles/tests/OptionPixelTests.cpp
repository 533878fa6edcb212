// The option popup drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: one
// switch's left ("on") and right ("off") labels as one solid grid-font letter each, and a red push mask below
// them. A stored value shows green on its side and white on the other; all push off shows the mask.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/PlayerPrefsManager.h"
#include "game/menus/other-menu-option/OtherMenuOption.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace optionpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Common::PlayerPrefsManager;
using Vantor::Menus::OtherMenuOption::OtherMenuOptionCommand;
using Vantor::Menus::OtherMenuOption::OtherMenuOptionView;
using Vantor::Menus::OtherMenuOption::OtherMenuOptionViewModel;

// A drawn pixel by its colour; the grid font's letters are drawn a little under full intensity.
std::string Hue(const std::vector<int>& c) {
    const bool r = c[0] > 150, g = c[1] > 150, b = c[2] > 150;
    if (r && g && b) return "white";
    if (g && c[0] < 50 && c[2] < 50) return "green";
    if (r && c[1] < 50 && c[2] < 50) return "red";
    if (c[0] < 20 && c[1] < 20 && c[2] < 20) return "black";
    return "other";
}

class OptionPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    UILabel* Letter(GameObject* parent, const char* name, float x, float y) {
        GameObject* go = scene.Child(parent, name);
        go->get_transform()->set_localPosition(MorvaEngine::Vector3{x, y, 0});
        auto* label = go->AddComponent<UILabel>();
        label->set_bitmapFont(grid_.font);
        label->set_text(System::String::New("X"));
        label->set_depth(2);
        return label;
    }
    // Opens the view over the stored preferences and draws it.
    void Open() {
        grid_ = liroTest::MakeGridFont(scene, shaders);
        GameObject* popup = scene.Child(root, "OtherMenuOption");
        auto* view = popup->AddComponent<OtherMenuOptionView>();
        view->messageSpeedLeftLabel = Letter(popup, "On", -16, 16);
        view->messageSpeedRightLabel = Letter(popup, "Off", 16, 16);
        GameObject* mask = scene.Child(popup, "PushMask");
        Quad(mask, 0, -16, 40, 16, Color{1, 0, 0, 1}, 5);
        view->pushMask = mask;
        auto* model = managed::New<OtherMenuOptionViewModel>();
        view->Initialize(model, managed::New<OtherMenuOptionCommand>(model));
        Draw();
        Draw();
    }
    // The middle of a letter drawn at (x, y): the grid font's 8 x 12 rectangle.
    std::vector<int> LetterAt(int x, int y) { return At(32 + x, 32 + y); }

    liroTest::GridFont grid_;
};

TEST_F(OptionPixelTest, ASwitchStoredOnLightsItsLeftLabelAndAllPushOffShowsTheMask) {
    PlayerPrefsManager::SetBool(System::String::New("option_message_speed"), true);
    PlayerPrefsManager::SetBool(System::String::New("option_push_all"), false);
    Open();
    EXPECT_EQ(Hue(LetterAt(-16, 16)), "green");
    EXPECT_EQ(Hue(LetterAt(16, 16)), "white");
    EXPECT_EQ(Hue(LetterAt(0, -16)), "red") << "the mask over the push categories";
}

TEST_F(OptionPixelTest, ASwitchStoredOffLightsItsRightLabelAndAllPushOnHidesTheMask) {
    PlayerPrefsManager::SetBool(System::String::New("option_message_speed"), false);
    PlayerPrefsManager::SetBool(System::String::New("option_push_all"), true);
    Open();
    EXPECT_EQ(Hue(LetterAt(-16, 16)), "white");
    EXPECT_EQ(Hue(LetterAt(16, 16)), "green");
    EXPECT_EQ(Hue(LetterAt(0, -16)), "black");
}

}  // namespace
}  // namespace optionpixeltest
