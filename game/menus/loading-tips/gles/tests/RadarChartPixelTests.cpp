// The loading tips' radar chart drawn on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the chart at 40
// times its size (radius 24) in the middle of the screen, filled red. Five values of 1 give a regular pentagon with
// its top vertex straight up; (1, 0.5, 1, 0.5, 1) pulls the second and fourth axis points halfway in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/loading-tips/LoadingTipsView.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace radarchartpixeltest {
namespace {
using liropixeltest::kBlack;
using liropixeltest::kRed;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::LoadingTips::RadarChart;

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_radarWorldAdded = testsupport::AddGamePixelWorld();

const char* const kRedShader =
    "Shader \"Test/ChartRed\" { SubShader { Tags { \"Queue\" = \"Geometry\" }\n"
    "  Pass { Cull Off Lighting Off Color (1, 0, 0, 1) } } }\n";

class RadarChartPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    RadarChart* MakeChart() {
        GameObject* go = scene.Child(root, "Chart");
        go->set_layer(5);
        go->get_transform()->set_localScale(Vector3{40.0f, 40.0f, 1.0f});
        auto* chart = go->AddComponent<RadarChart>();
        chart->meshFilter = go->AddComponent<MorvaEngine::MeshFilter>();
        auto* material = managed::New<MorvaEngine::Material>(shaders.Add(kRedShader));
        scene.TrackObject(material);
        go->AddComponent<MorvaEngine::MeshRenderer>()->set_material(material);
        return chart;
    }
    // Draws until the chart has scaled back in (0.1 s) and a frame more.
    void DrawGrown(RadarChart* chart) {
        for (int i = 0; i < 30 && chart->get_transform()->get_localScale().x < 40.0f; ++i) Draw();
        ASSERT_FLOAT_EQ(chart->get_transform()->get_localScale().x, 40.0f);
        chart->meshFilter->get_mesh()->RecalculateBounds();
        Draw();
    }
    // The pixel at (x, y) units from the screen's centre.
    std::string Hue(int x, int y) {
        const std::vector<int> c = At(32 + x, 32 + y);
        if (c == kRed) return "red";
        if (c == kBlack) return "black";
        return "other";
    }
};

TEST_F(RadarChartPixelTest, FiveFullValuesDrawARegularPentagonWithItsTopVertexUp) {
    RadarChart* chart = MakeChart();
    auto* values = managed::New<RadarChart::FloatList>();
    for (int i = 0; i < 5; ++i) values->Add(1.0f);
    chart->CreateMesh(values);
    DrawGrown(chart);
    // Inside near each vertex (radius 24: up, then 72 degrees apart clockwise) and just beyond it.
    const struct {
        int x, y;
        const char* hue;
    } points[] = {
        {0, 0, "red"},     {0, 21, "red"},     {0, 27, "black"},   {19, 6, "red"},      {25, 8, "black"},
        {12, -16, "red"},  {16, -22, "black"}, {-12, -16, "red"},  {-16, -22, "black"}, {-19, 6, "red"},
        {-25, 8, "black"}, {12, 18, "black"},  {-12, 18, "black"}, {0, -18, "red"},     {0, -22, "black"},
    };
    for (const auto& p : points) EXPECT_EQ(Hue(p.x, p.y), p.hue) << p.x << "," << p.y;
}

TEST_F(RadarChartPixelTest, HalfValuesPullTheirAxisPointsHalfwayIn) {
    RadarChart* chart = MakeChart();
    auto* values = managed::New<RadarChart::FloatList>();
    for (float v : {1.0f, 0.5f, 1.0f, 0.5f, 1.0f}) values->Add(v);
    chart->CreateMesh(values);
    DrawGrown(chart);
    const struct {
        int x, y;
        const char* hue;
    } points[] = {
        {0, 0, "red"},      {0, 21, "red"},  {0, 27, "black"},  // the first axis keeps its length
        {16, 5, "black"},   {8, 3, "red"},                      // the second is at half
        {11, -15, "red"},                                       // the third is whole
        {-6, -14, "black"}, {-3, -8, "red"},                    // the fourth is at half
        {-19, 6, "red"},                                        // the fifth is whole
    };
    for (const auto& p : points) EXPECT_EQ(Hue(p.x, p.y), p.hue) << p.x << "," << p.y;
}
}  // namespace
}  // namespace radarchartpixeltest
