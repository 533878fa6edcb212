// The monthly calendar's day cells on the third day drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels
// at one unit a pixel: five cells of 20 units with the sample atlas's day frames — the first two received before
// (grey frame "login_2", stamped), today (gold frame "login_1", stamped), tomorrow (gold frame, no stamp) and a
// cell past the month's four days (dark frame "login_3", no number, no stamp). The stamps are red squares.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/login-bonus/LoginBonusScreens.h"
#include "game/model/LoginBonusModels.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace loginbonuscalendarpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::LoginBonus::LoginBonusItemView;
using Vantor::Model::LoginBonusItemModel;
using State = LoginBonusItemView::AchievedState;

std::string Hue(const std::vector<int>& c) {
    if (c[0] > 200 && c[1] < 60 && c[2] < 60) return "red";
    if (c[0] > 200 && c[1] > 150 && c[2] < 90) return "gold";
    if (c[0] > 100 && c[0] < 160 && std::abs(c[0] - c[2]) < 20 && std::abs(c[0] - c[1]) < 20) return "grey";
    if (c[2] > c[0] + 15 && c[2] < 130) return "dark blue";
    if (c[0] < 30 && c[1] < 30 && c[2] < 30) return "black";
    return "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
}

class LoginBonusCalendarPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
    }
    UISprite* Sprite(GameObject* parent, const char* name, const char* sprite, int size, int depth, Color color) {
        auto* s = scene.Child(parent, name)->AddComponent<UISprite>();
        s->set_atlas(sample.atlas);
        s->set_spriteName(System::String::New(sprite));
        s->set_type(UIBasicSprite::Type::Sliced);
        s->SetDimensions(size, size);
        s->set_depth(depth);
        s->set_color(color);
        return s;
    }
    // A day cell as the calendar's prefab has it, at (x, y): frame, number, name, and the stamp over them.
    LoginBonusItemView* Cell(float x, float y) {
        GameObject* go = scene.Child(root, "Cell");
        go->get_transform()->set_localPosition(Vector3{x, y, 0});
        auto* cell = go->AddComponent<LoginBonusItemView>();
        cell->frame = Sprite(go, "Frame", "login_1", 20, 2, Color{1, 1, 1, 1});
        cell->thumbnail = scene.Child(go, "Thumbnail")->AddComponent<UITexture>();
        cell->bg = scene.Child(go, "Bg")->AddComponent<UITexture>();
        cell->number = scene.Child(go, "Number")->AddComponent<UILabel>();
        cell->name = scene.Child(go, "Name")->AddComponent<UILabel>();
        cell->stamp = Sprite(go, "Stamp", "white", 8, 5, Color{1, 0, 0, 1})->get_gameObject();
        cell->stamp->SetActive(false);
        cell->stampAnim = scene.Child(go, "StampAnim");
        cell->stampAnim->SetActive(false);
        cell->kirakira = scene.Child(go, "Kirakira");
        cell->kirakira->SetActive(false);
        cell->rarityGrid = scene.Child(go, "Rarity")->AddComponent<UIGrid>();
        cell->rarityGrid->get_gameObject()->SetActive(false);
        cell->rarity = scene.Child(cell->rarityGrid->get_gameObject(), "Star");
        cell->stampSprite = scene.Child(go, "StampSprite")->AddComponent<UISprite>();
        cell->stampSprite->get_gameObject()->SetActive(false);
        return cell;
    }
    static LoginBonusItemModel* Coins(int day) {
        auto* item = managed::New<LoginBonusItemModel>();
        item->set_ContentType(System::String::New("coin"));
        item->set_NeedLoginCount(day);
        item->set_Amount(100 * day);
        return item;
    }

    liroTest::SampleAtlas sample;
};

TEST_F(LoginBonusCalendarPixelTest, TheThirdDayShowsTwoReceivedDaysTodayStampedTomorrowOpenAndAnEmptyCell) {
    const struct {
        float x, y;
        int day;  // 0: past the month's days
        State state;
        const char* frame;
        bool stamped;
    } cells[] = {{-21, 11, 1, State::Achieved, "grey", true},
                 {0, 11, 2, State::Achieved, "grey", true},
                 {21, 11, 3, State::JustNow, "gold", true},
                 {-21, -11, 4, State::UnAchieved, "gold", false},
                 {0, -11, 0, State::UnAchieved, "dark blue", false}};
    std::vector<LoginBonusItemView*> views;
    for (size_t i = 0; i < std::size(cells); ++i) {
        LoginBonusItemView* view = Cell(cells[i].x, cells[i].y);
        view->Initialize(cells[i].day > 0 ? Coins(cells[i].day) : nullptr, int32_t(i));
        if (cells[i].day > 0) view->SetItemView(cells[i].state);
        views.push_back(view);
    }
    Draw();
    for (size_t i = 0; i < std::size(cells); ++i) {
        SCOPED_TRACE("cell " + std::to_string(i + 1));
        // Pixel (32 + x, 32 + y) is the cell's centre; its frame's outline runs one pixel inside its left edge.
        const int cx = 32 + int(cells[i].x), cy = 32 + int(cells[i].y);
        EXPECT_EQ(Hue(At(cx - 9, cy)), cells[i].frame);
        EXPECT_EQ(Hue(At(cx, cy)), cells[i].stamped ? "red" : cells[i].day > 0 ? "black" : "dark blue");
        EXPECT_EQ(views[i]->number->get_text()->ToUTF8(), cells[i].day > 0 ? std::to_string(cells[i].day) : "");
    }
}

}  // namespace
}  // namespace loginbonuscalendarpixeltest
