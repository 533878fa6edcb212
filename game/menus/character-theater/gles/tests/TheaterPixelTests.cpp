// The theater's sheets drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the
// full-screen fade half way in white, and the slide half way in from the left and from the right, its edge (red
// on its left half, green on its right) mirrored when it comes from the right, over a white background.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/FullScreenSlidableView.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/List.h"
#include "testsupport/ScriptingSetup.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace theaterpixeltest {
namespace {

using liropixeltest::kBlack;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterTheater;

const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0};

// The toolkit world's pieces with the game assembly beside the toolkit's test widgets, started before the
// toolkit world would start without them.
void StartTheaterWorld() {
    testsupport::ScriptingSetup setup;
    setup.assetClasses = true;
    setup.managerClassIDs = true;
    setup.graphicsClasses = true;
    setup.physicsClasses = true;
    setup.physics2DClasses = true;
    setup.audioClasses = true;
    setup.textClasses = true;
    setup.registerGameClasses = [] {
        Vantor::RegisterGameAssemblyClasses();
        liroTest::RegisterToolkitTestClasses();
    };
    testsupport::StartScriptingWorld(setup);
}

// Added before the toolkit's own world environment (this unit links first), so the world has the game's classes.
class TheaterWorldEnvironment : public ::testing::Environment {
  public:
    void SetUp() override { StartTheaterWorld(); }
};
[[maybe_unused]] const bool g_theaterWorldAdded = [] {
    ::testing::AddGlobalTestEnvironment(new TheaterWorldEnvironment);
    return true;
}();

class TheaterPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The screen: a 64 x 64 widget on the root, measured by the size view.
        GameObject* screen = scene.Child(root, "Screen");
        auto* widget = screen->AddComponent<UIWidget>();
        widget->SetDimensions(64, 64);
        screen->AddComponent<FullScreenSizeView>();
        Draw();
    }
    bool Near(const std::vector<int>& at, const std::vector<int>& want, int tolerance = 2) {
        for (size_t i = 0; i < 3; ++i)
            if (std::abs(at[i] - want[i]) > tolerance) return false;
        return true;
    }
};

TEST_F(TheaterPixelTest, AWhiteFadeHalfWayIn) {
    GameObject* go = scene.Child(root, "FadeSheet");
    auto* sheet = go->AddComponent<UITexture>();
    sheet->SetDimensions(64, 64);
    sheet->set_depth(5);
    go->AddComponent<FadableView>();
    auto* fade = go->AddComponent<FullScreenFadableView>();
    Draw();                                                 // Start makes the sheets' textures
    fade->FadeIn(FadeSpeed::Slow, FullScreenColor::White);  // 0.4 s: 24 frames of 1/60
    for (int i = 0; i < 10; ++i) frames.Frame();
    Draw();  // the twelfth step: half way
    EXPECT_NEAR(sheet->get_alpha(), 0.5f, 1e-4f);
    const std::vector<int> grey{128, 128, 128};
    EXPECT_TRUE(Near(At(5, 5), grey)) << At(5, 5)[0];
    EXPECT_TRUE(Near(At(32, 32), grey)) << At(32, 32)[0];
    EXPECT_TRUE(Near(At(60, 58), grey)) << At(60, 58)[0];
}

class SlidePixelTest : public TheaterPixelTest {
  protected:
    void SetUp() override {
        TheaterPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // A white backdrop under the sheet, so its black body shows.
        auto* backdrop = scene.Child(root, "Backdrop")->AddComponent<UITexture>();
        backdrop->set_mainTexture(MakeSolidTexture(Color{1, 1, 1, 1}));
        backdrop->SetDimensions(64, 64);
        backdrop->set_depth(1);
        // The edge's picture: 4 x 64 texels, its left half red and its right half green.
        std::vector<Color> texels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 4; ++x) texels.push_back(x < 2 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
        auto* edgeMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        edgeMaterial->set_mainTexture(Texture(4, 64, texels));
        scene.TrackObject(edgeMaterial);
        auto* atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        auto* data = managed::New<UISpriteData>();
        data->name = System::String::New("edge");
        data->SetRect(0, 0, 4, 64);
        atlas->get_spriteList()->Add(data);
        atlas->set_spriteMaterial(edgeMaterial);

        GameObject* container = scene.Child(root, "Slide");
        auto* widget = container->AddComponent<UIWidget>();
        widget->set_depth(10);
        auto* edge = scene.Child(container, "Edge")->AddComponent<UISprite>();
        edge->set_atlas(atlas);
        edge->set_spriteName(System::String::New("edge"));
        edge->set_depth(11);
        auto* body = scene.Child(container, "Body")->AddComponent<UITexture>();
        body->set_depth(11);
        view = container->AddComponent<FullScreenSlidableView>();
        view->sprite = edge;
        view->texture = body;
        Draw();
    }
    // A fast slide (0.4 s: 24 frames of 1/60) at its twelfth frame, drawn after a frame that takes no time (the
    // widgets' anchors follow the tween's last step there).
    void HalfWay(MorvaEngine::Coroutine* (FullScreenSlidableView::*start)(FullScreenSlidableView::SlideSpeed)) {
        (view->*start)(FullScreenSlidableView::SlideSpeed::Fast);
        for (int i = 0; i < 12; ++i) frames.Frame();
        ASSERT_EQ(view->GetTotalWidth(), 68);
        ASSERT_EQ(std::abs(view->widget->leftAnchor->absolute), 34);
        frames.Frame(0.0);
        DrawStill();
    }
    void DrawStill() {
        frames.Frame(0.0);
        auto* native = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(native, nullptr);
        testsupport::RenderCameraFrame(*native);
    }
    FullScreenSlidableView* view = nullptr;
};

TEST_F(SlidePixelTest, HalfWayInFromTheLeftTheEdgeTrails) {
    HalfWay(&FullScreenSlidableView::SlideInFromLeft);
    // The container covers -34..34 of the screen's 0..64: body 0..30, edge 30..34 (red, then green), white after.
    EXPECT_EQ(At(2, 32), kBlack);
    EXPECT_EQ(At(27, 10), kBlack);
    EXPECT_EQ(At(30, 32), kRed);
    EXPECT_EQ(At(33, 32), kGreen);
    EXPECT_EQ(At(37, 32), kWhite);
    EXPECT_EQ(At(62, 50), kWhite);
}

TEST_F(SlidePixelTest, HalfWayInFromTheRightTheEdgeLeadsMirrored) {
    HalfWay(&FullScreenSlidableView::SlideInFromRight);
    // The container covers 30..98: the edge 30..34 mirrored (green, then red), the body from 34 on.
    EXPECT_EQ(At(2, 32), kWhite);
    EXPECT_EQ(At(27, 10), kWhite);
    EXPECT_EQ(At(30, 32), kGreen);
    EXPECT_EQ(At(33, 32), kRed);
    EXPECT_EQ(At(37, 32), kBlack);
    EXPECT_EQ(At(62, 50), kBlack);
}

}  // namespace
}  // namespace theaterpixeltest
