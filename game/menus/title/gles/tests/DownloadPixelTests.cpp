// The download screen drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the
// master bar and the asset bar (white, 40 units from their left ends) at the progress given, and the carousel's
// indicators (the carousel at a tenth of its size, so they fit) at their x, the current one green ("carousel_on")
// and the others red.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/common/User.h"
#include "game/menus/title/Download.h"
#include "game/model/PlayerModel.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace downloadpixeltest {
namespace {

using liropixeltest::kBlack;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::User;
using namespace Vantor::Menus::Title;

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_downloadWorldAdded = testsupport::AddGamePixelWorld();

constexpr int kBarLeft = 12;  // pixel column of both bars' left ends (x = -20)
constexpr int kMasterRow = 52, kAssetRow = 42;

std::string Hue(const std::vector<int>& c) {
    if (c == kBlack) return "black";
    if (c[0] > 200 && c[1] > 200 && c[2] > 200) return "white";
    if (c[1] > 200 && c[0] < 50 && c[2] < 50) return "green";
    if (c[0] > 200 && c[1] < 50 && c[2] < 50) return "red";
    return "other";
}

struct Stretch {
    int first = 0, last = 0;
    std::string hue;
    int Centre() const { return (first + last + 1) / 2; }
};

class DownloadPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The atlas: 4 x 4 texels each of green, red and white.
        std::vector<Color> texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x)
                texels.push_back(x < 4 ? Color{0, 1, 0, 1} : x < 8 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1});
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(12, 4, texels));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        const char* names[] = {"carousel_on", "carousel_off", "bar"};
        for (int i = 0; i < 3; ++i) {
            auto* data = managed::New<UISpriteData>();
            data->name = System::String::New(names[i]);
            data->SetRect(i * 4, 0, 4, 4);
            atlas->get_spriteList()->Add(data);
        }
        atlas->set_spriteMaterial(atlasMaterial);
    }
    void TearDown() override {
        User::set_Player(nullptr);
        LiroPixelTest::TearDown();
    }
    UISprite* Sprite(GameObject* parent, const char* name, const char* sprite, int w, int h) {
        auto* s = scene.Child(parent, name)->AddComponent<UISprite>();
        s->set_atlas(atlas);
        s->set_spriteName(System::String::New(sprite));
        s->SetDimensions(w, h);
        s->set_depth(2);
        return s;
    }
    // The screen as its prefab lays it out, inactive until the download starts: both bars from their left end,
    // five indicators under a carousel at a tenth of its size.
    DownloadView* MakeView() {
        GameObject* go = scene.Child(root, "Download");
        go->SetActive(false);
        auto* view = go->AddComponent<DownloadView>();
        for (auto [bar, y] : {std::pair{&view->progressBar, 20.0f}, std::pair{&view->progressSmallBar, 10.0f}}) {
            UISprite* s = Sprite(go, "Bar", "bar", 40, 4);
            s->set_pivot(UIWidget::Pivot::Left);
            s->get_transform()->set_localPosition(Vector3{-20.0f, y, 0.0f});
            *bar = s;
        }
        GameObject* carousel = scene.Child(go, "Carousel");
        carousel->get_transform()->set_localPosition(Vector3{0.0f, -10.0f, 0.0f});
        carousel->get_transform()->set_localScale(Vector3{0.1f, 0.1f, 1.0f});
        for (int i = 0; i < 5; ++i) Sprite(carousel, "Indicator", "carousel_off", 20, 20);
        view->carouselParent = carousel;
        return view;
    }
    // The runs of drawn pixels along a row, by colour.
    std::vector<Stretch> Runs(int row) {
        std::vector<Stretch> runs;
        for (int x = 0; x < 64; ++x) {
            const std::string hue = Hue(At(x, row));
            if (hue == "black") continue;
            if (!runs.empty() && runs.back().last == x - 1 && runs.back().hue == hue)
                runs.back().last = x;
            else
                runs.push_back(Stretch{x, x, hue});
        }
        return runs;
    }
    UIAtlas* atlas = nullptr;
};

TEST_F(DownloadPixelTest, BarsAtTheirProgressAndIndicatorsAtTheirX) {
    const struct {
        const char* name;
        int userType;  // -1: no player yet (the main list)
        float master, asset;
        int masterWidth, assetWidth;
        std::vector<int> indicatorColumns;  // 32 + x / 10
    } cases[] = {
        {"main tips, half and a quarter", -1, 0.5f, 0.25f, 20, 10, {15, 24, 33, 42, 51}},
        {"tutorial tips, over full and none", 0, 1.7f, 0.0f, 40, 0, {15, 27, 39, 51}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.userType >= 0) {
            const std::string json = R"({"id":1,"user_type":)" + std::to_string(c.userType) + "}";
            User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
                managed::New<Vantor::Common::Api::JsonReader>(System::String::New(json))));
        }
        DownloadView* view = MakeView();
        view->StartDownload();
        view->SetMasterProgress(c.master);
        view->SetAssetProgress(c.asset);
        Draw();

        const std::vector<Stretch> master = Runs(kMasterRow);
        ASSERT_EQ(master.size(), 1u);
        EXPECT_EQ(master[0].hue, "white");
        EXPECT_EQ(master[0].first, kBarLeft);
        EXPECT_EQ(master[0].last - master[0].first + 1, c.masterWidth);
        const std::vector<Stretch> asset = Runs(kAssetRow);
        if (c.assetWidth == 0) {
            EXPECT_TRUE(asset.empty());
        } else {
            ASSERT_EQ(asset.size(), 1u);
            EXPECT_EQ(asset[0].first, kBarLeft);
            EXPECT_EQ(asset[0].last - asset[0].first + 1, c.assetWidth);
        }
        // Indicators 2 pixels high about row 22 (y = -10).
        const std::vector<Stretch> dots = Runs(21);
        ASSERT_EQ(dots.size(), c.indicatorColumns.size());
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_EQ(dots[i].Centre(), c.indicatorColumns[i]) << "indicator " << i;
            EXPECT_EQ(dots[i].hue, i == 0 ? "green" : "red") << "indicator " << i;
        }
        MorvaEngine::Object::DestroyImmediate(view->get_gameObject());
    }
}

}  // namespace
}  // namespace downloadpixeltest
