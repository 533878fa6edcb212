// The menu header and the tutorial cover drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one
// unit a pixel. The header sits under a holder scaled to a tenth, so its 640-unit width spans the display and
// its bar (laid out at y 284) is the top rows; each widget is a quad of its own colour, its left edge at the
// position the layout gives it. The cover lies over a white quad: black at 85 % leaves 15 % of the white.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/common/TutorialManager.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/startup/GameRegistration.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/TestScripts.h"

namespace headerpixeltest {
namespace {

using liropixeltest::kBlack;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::Scenes;
using Vantor::Menus::Common::MenuHeaderController;

const std::vector<int> kGreen{0, 255, 0}, kYellow{255, 255, 0}, kBlue{0, 0, 255}, kCyan{0, 255, 255},
    kMagenta{255, 0, 255}, kWhiteRgb{255, 255, 255}, kRed{255, 0, 0}, kGrey{128, 128, 128}, kOrange{255, 128, 0};

bool Near(const std::vector<int>& a, const std::vector<int>& b, int tolerance) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

class MenuHeaderPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Managers::TutorialManager::ResetForTests();
    }
    // A widget of the header: a quad with its pivot on its left edge, 40 units high.
    LiroTestQuad* Widget(GameObject* header, const char* name, int width, Color c) {
        LiroTestQuad* q = Quad(header, 10000, 0, width, 40, c, 2);
        q->get_gameObject()->set_name(System::String::New(name));
        q->set_pivot(UIWidget::Pivot::Left);
        return q;
    }
    MenuHeaderController* BuildHeader() {
        GameObject* holder = scene.Child(root, "Holder");
        holder->get_transform()->set_localScale(Vector3{0.1f, 0.1f, 0.1f});
        GameObject* go = scene.Child(holder, "MenuHeader");
        go->SetActive(false);
        go->AddComponent<UIPanel>();
        auto* c = go->AddComponent<MenuHeaderController>();
        c->leftAnchor = Quad(go, -320, 0, 2, 2, Color{0, 0, 0, 0});
        c->rightAnchor = Quad(go, 320, 0, 2, 2, Color{0, 0, 0, 0});
        c->ap = Widget(go, "Ap", 150, Color{0, 1, 0, 1});
        c->coin = Widget(go, "Coin", 120, Color{1, 1, 0, 1});
        c->gold = Widget(go, "Gold", 110, Color{0, 0, 1, 1});
        c->friend_ = Widget(go, "Friend", 100, Color{0, 1, 1, 1});
        c->chat = Widget(go, "Chat", 60, Color{1, 0, 1, 1});
        c->myPage = Widget(go, "MyPage", 70, Color{1, 1, 1, 1});
        c->presentBoxBtn = Widget(go, "PresentBoxBtn", 65, Color{1, 0, 0, 1});
        c->otherMenuBtn = Widget(go, "OtherMenuBtn", 55, Color{0.5f, 0.5f, 0.5f, 1});
        c->back = Widget(go, "Back", 80, Color{1, 0.5f, 0, 1});
        go->SetActive(true);
        return c;
    }
    // The colours of the bar's row at the given columns.
    void ExpectRow(const std::vector<std::pair<int, std::vector<int>>>& columns, const char* what) {
        for (const auto& [x, colour] : columns) {
            const std::vector<int> at = At(x, 60);
            EXPECT_TRUE(Near(at, colour, 2))
                << what << " column " << x << ": " << at[0] << "," << at[1] << "," << at[2];
        }
    }
};

TEST_F(MenuHeaderPixelTest, MyPageLaysTheValuesLeftAndTheButtonsRight) {
    MenuHeaderController* header = BuildHeader();
    Draw();  // Start
    header->Initialize(Scenes::MyPage);
    Draw();
    // Left edges at 6, 141, 246 and 341 units; right edges inward from -6 with the buttons' 14-unit gaps.
    ExpectRow({{8, kGreen}, {20, kYellow}, {30, kBlue}, {39, kCyan}, {44, kRed}, {51, kGrey}, {59, kMagenta}},
              "my page");
    EXPECT_EQ(At(32, 30), kBlack) << "nothing below the bar";
}

TEST_F(MenuHeaderPixelTest, TheShopPutsBackLeftAndTheWalletRight) {
    MenuHeaderController* header = BuildHeader();
    Draw();
    header->Initialize(Scenes::Shop);
    Draw();
    // Coin, gold (with the shop's extra gap), friend, my page and chat from the right edge; no AP anywhere.
    ExpectRow({{4, kOrange}, {22, kYellow}, {32, kBlue}, {41, kCyan}, {51, kWhiteRgb}, {59, kMagenta}}, "shop");
    for (int x = 0; x < 64; ++x) EXPECT_NE(At(x, 60), kGreen) << x;
}

TEST_F(MenuHeaderPixelTest, TheTutorialCoverDarkensItsWholeRectTo15Percent) {
    Quad(root, 0, 0, 64, 64, Color{1, 1, 1, 1}, 0);
    GameObject* coverGo = scene.Child(root, "Cover");
    coverGo->AddComponent<UIPanel>()->set_depth(5);
    coverGo->AddComponent<Vantor::Common::UiTutorialCover>();
    Draw();  // Start adds the cover's texture
    Draw();
    for (auto [x, y] : {std::pair{1, 1}, std::pair{32, 32}, std::pair{62, 62}, std::pair{5, 58}}) {
        const std::vector<int> at = At(x, y);
        EXPECT_TRUE(Near(at, {38, 38, 38}, 3)) << x << "," << y << ": " << at[0] << "," << at[1] << "," << at[2];
    }
}

}  // namespace
}  // namespace headerpixeltest
