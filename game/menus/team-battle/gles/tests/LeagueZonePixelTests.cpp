// The league top's zone graph drawn on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: a graph 40 units
// wide for a league that promotes and demotes a quarter each, its three bars (demotion red, stay green, promotion
// blue) laid side by side by the graph's table, and the player's marker above the bar at rate 30 (30 % from the
// promotion end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/menus/team-battle/Top/TeamBattleTop.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace leaguezonepixeltest {
namespace {
using liropixeltest::kBlack;
using liropixeltest::kGreen;
using liropixeltest::kRed;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::TeamBattle::Top::TeamBattleTopView;

[[maybe_unused]] const bool g_zoneWorldAdded = testsupport::AddGamePixelWorld();

const std::vector<int> kBlue{0, 0, 255};

class LeagueZonePixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        std::vector<Color> texels(16, Color{1, 1, 1, 1});
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(4, 4, texels));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = System::String::New("white");
        data->SetRect(1, 1, 2, 2);
        atlas->get_spriteList()->Add(data);
        atlas->set_spriteMaterial(atlasMaterial);
    }
    UISprite* Bar(GameObject* parent, const char* name, Color color, int w, int h) {
        auto* s = scene.Child(parent, name)->AddComponent<UISprite>();
        s->set_atlas(atlas);
        s->set_spriteName(System::String::New("white"));
        s->SetDimensions(w, h);
        s->set_color(color);
        s->set_depth(2);
        return s;
    }
    UIAtlas* atlas = nullptr;
};

TEST_F(LeagueZonePixelTest, TheThreeBarsFillTheGraphAndTheMarkerStandsAtThirtyPercentFromThePromotionEnd) {
    GameObject* graph = scene.Child(root, "Graph");
    auto* view = graph->AddComponent<TeamBattleTopView>();
    view->graphSize = 40;
    view->labelOffset = 0;
    GameObject* table = scene.Child(graph, "Table");
    table->get_transform()->set_localPosition(Vector3{-20.0f, 4.0f, 0.0f});
    view->graphTable = table->AddComponent<UITable>();
    view->graphTable->columns = 3;
    view->graphDownSprite = Bar(table, "1Down", Color{1, 0, 0, 1}, 1, 8);
    view->graphStaySprite = Bar(table, "2Stay", Color{0, 1, 0, 1}, 1, 8);
    view->graphUpSprite = Bar(table, "3Up", Color{0, 0, 1, 1}, 1, 8);
    view->graphCurrentPositionSprite = Bar(graph, "Marker", Color{1, 1, 1, 1}, 2, 4);
    view->graphCurrentPositionSprite->get_transform()->set_localPosition(Vector3{0.0f, 10.0f, 0.0f});
    auto* league = managed::New<Vantor::Model::Orvels::MTeamBattleLeague>(1, 1, nullptr, nullptr, nullptr, 25, 25,
                                                                          nullptr, nullptr, nullptr);
    Draw();
    view->LayoutGraph(league);
    view->LayoutCurrentPosition(30);
    Draw();
    Draw();
    // Bars of 10, 20 and 10 units from the graph's left end at x -20 (pixel 12).
    EXPECT_EQ(view->graphDownSprite->get_width(), 10);
    EXPECT_EQ(view->graphStaySprite->get_width(), 20);
    EXPECT_EQ(At(13, 32), kRed);
    EXPECT_EQ(At(21, 32), kRed);
    EXPECT_EQ(At(23, 32), kGreen);
    EXPECT_EQ(At(41, 32), kGreen);
    EXPECT_EQ(At(43, 32), kBlue);
    EXPECT_EQ(At(51, 32), kBlue);
    EXPECT_EQ(At(11, 32), kBlack);
    EXPECT_EQ(At(53, 32), kBlack);
    // The marker: 70 % of the way from the left end, at x 8 (pixel 40), above the bars.
    EXPECT_FLOAT_EQ(view->graphCurrentPositionSprite->get_transform()->get_localPosition().x, 8.0f);
    EXPECT_EQ(At(40, 42), kWhite);
    EXPECT_EQ(At(36, 42), kBlack);
}

}  // namespace
}  // namespace leaguezonepixeltest
