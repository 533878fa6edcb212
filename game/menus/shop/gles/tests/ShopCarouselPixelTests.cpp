// A gacha page's banner carousel drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a
// pixel: three banners (red, green, blue, 40 x 24) side by side in a grid under a 40 x 24 clipped window
// (pixels 12..51 across, 20..43 up). The page centres the front banner in the window: banner 0 first, banner 2
// after SetPage(2), banner 0 again after SetPage(3) wraps; nothing of the others shows, and the lights follow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Image.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "framework/bindings/BindableObject.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopViews.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace shopcarouselpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::Shop;

[[maybe_unused]] const bool g_shopWorldAdded = testsupport::AddGamePixelWorld();

class ShopCarouselPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        ASSERT_NE(sample.atlas, nullptr);
        // The page's pieces as its prefab lays them out: the window with its scroll view, the grid of banners
        // with the centring under it, the lights' grid below.
        UIPanel* clip = ClipPanel(root, liropixeltest::Vector4{0, 0, 40, 24}, liropixeltest::Vector2{0, 0});
        auto* scroll = clip->get_gameObject()->AddComponent<UIScrollView>();
        scroll->movement = UIScrollView::Movement::Horizontal;
        GameObject* gridObject = scene.Child(clip->get_gameObject(), "Grid");
        auto* grid = gridObject->AddComponent<UIGrid>();
        grid->arrangement = UIGrid::Arrangement::Horizontal;
        grid->cellWidth = 40;
        grid->cellHeight = 24;
        auto* center = gridObject->AddComponent<UICenterOnChild>();
        center->springStrength = 1000;  // settles within a few frames
        GameObject* pageObject = scene.Child(root, "Page");
        page = pageObject->AddComponent<ShopGachaListView>();
        page->shopBannerGrid = grid;
        page->center = center;
        // The banners and lights the page makes, built here as its prefabs would be.
        model.Reset(managed::New<ShopViewModel>());
        command.Reset(managed::New<ShopCommand>(model.Get()));
        command->ChangeGachaItem(page);
        page->viewModel = model.Get();
        page->command = command.Get();
        page->bannerList = managed::New<ShopGachaListView::TransformList>();
        page->bannerModelList = managed::New<ShopGachaListView::BannerList>();
        page->lightList = managed::New<ShopGachaListView::SpriteList>();
        const Color colours[] = {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1}};
        for (int i = 0; i < 3; ++i) {
            GameObject* banner = scene.Child(gridObject, ("ShopBanner" + std::to_string(i)).c_str());
            // The banner's picture as one colour of the sample atlas's white sprite.
            auto* picture = banner->AddComponent<UISprite>();
            picture->set_atlas(sample.atlas);
            picture->set_spriteName(System::String::New("white"));
            picture->set_color(colours[i]);
            picture->SetDimensions(40, 24);
            picture->set_depth(2);
            page->bannerList->Add(banner->get_transform());
            page->bannerModelList->Add(managed::New<Vantor::Model::ShopBannerModel>());
            GameObject* light = scene.Child(root, "Light");
            page->lightList->Add(light->AddComponent<UISprite>());
        }
        page->bannerCount = 3;
        grid->Reposition();
    }
    void Settle() {
        for (int i = 0; i < 30; ++i) Draw();
    }
    std::string Lights() {
        std::string out;
        for (int32_t i = 0; i < page->lightList->get_Count(); ++i)
            out += page->lightList->get_Item(i)->get_spriteName()->ToUTF8() == "carousel_on" ? "*" : ".";
        return out;
    }

    liroTest::SampleAtlas sample;
    ShopGachaListView* page = nullptr;
    managed::Handle<ShopViewModel> model;
    managed::Handle<ShopCommand> command;
};

TEST_F(ShopCarouselPixelTest, TheFrontBannerFillsTheWindowAndWrapsAround) {
    const struct {
        int page;
        std::vector<int> colour;
        const char* lights;
    } cases[] = {{0, liropixeltest::kRed, "*.."},
                 {2, {0, 0, 255}, "..*"},
                 {3, liropixeltest::kRed, "*.."},
                 {-1, {0, 0, 255}, "..*"},
                 {1, liropixeltest::kGreen, ".*."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        page->SetPage(c.page);
        Settle();
        // Only the front banner, filling the window: the clip hides its neighbours.
        ExpectRectangle(12, 20, 52, 44, c.colour, "the front banner in the window");
        EXPECT_EQ(Lights(), c.lights);
        EXPECT_EQ(model->get_CurrentBanner()->get_Value(), page->bannerModelList->get_Item(page->nowBanner));
    }
}

// Ahead of the shop (the home page calls it while it stands still), the pairings its loaded pictures are drawn with
// under one and two clipping panels are drawn off-screen one a call, each a single draw handed to the driver's warm-up
// thread and made there without a GL error, and nothing once both are: the screen keeps its pixels. What they are
// drawn with is a picture of the very kind an image file loads as (the driver builds its code per kind of texture):
// the same format, filtering, wrapping and mipmaps, and sides that are no powers of two, as the loaded pictures'.
TEST_F(ShopCarouselPixelTest, TheLoadedPicturesPairingsAreDrawnAheadOnTheWarmUpThreadOneACall) {
    Settle();
    const std::vector<uint8_t> before = ReadPixelsRGBA(0, 0, 64, 64);
    GfxDevice& device = GetGfxDevice();
    const DriverWarmUpCounts counts = GetDriverWarmUpCounts();
    const struct {
        const char* what;
        int32_t drawn;
    } cases[] = {{"under one clipping panel", 1}, {"under two", 1}, {"both drawn before", 0}};
    int32_t calls = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        device.GetFrameStats().draw = GfxDeviceStats::DrawGroup();
        EXPECT_EQ(ShopScene::WarmUpAhead(), c.drawn);
        EXPECT_EQ(device.GetFrameStats().draw.calls, c.drawn);
        calls += device.GetFrameStats().draw.calls;
        Settle();
        EXPECT_EQ(ReadPixelsRGBA(0, 0, 64, 64), before) << "the warm-up drew on the screen";
    }
    WaitForDriverWarmUpDraws();
    const DriverWarmUpCounts after = GetDriverWarmUpCounts();
    EXPECT_EQ(after.handedOver - counts.handedOver, calls) << "a draw made on the main context";
    EXPECT_EQ(after.failed, counts.failed);
    EXPECT_EQ(after.leftOut, counts.leftOut) << "the picture went before its draw was made";

    // A picture as the image loading makes one: a new texture given a PNG file's pixels.
    Morva::Image pixels(5, 3, kTexFormatRGBA32);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageToPNG(pixels, file));
    auto* bytes = managed::Array<uint8_t>::New(int32_t(file.size()));
    for (size_t i = 0; i < file.size(); ++i) (*bytes)[int32_t(i)] = file[i];
    auto* loaded = managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::RGBA32, false, false);
    ASSERT_TRUE(loaded->LoadImage(bytes));
    const auto engineSide = [](MorvaEngine::Texture2D* texture) {
        return static_cast<Morva::Texture2D*>(ScriptingWrapperToObject(texture, Morva::Texture2D::kClassID));
    };
    Morva::Texture2D* ahead = engineSide(ShopScene::AheadPicture());
    Morva::Texture2D* file2D = engineSide(loaded);
    ASSERT_NE(ahead, nullptr);
    ASSERT_NE(file2D, nullptr);
    EXPECT_EQ(ahead->GetTextureFormat(), file2D->GetTextureFormat());
    EXPECT_EQ(ahead->GetFilterMode(), file2D->GetFilterMode());
    EXPECT_EQ(ahead->GetWrapMode(), file2D->GetWrapMode());
    EXPECT_EQ(ahead->HasMipMap(), file2D->HasMipMap());
    for (const int side : {ahead->GetDataWidth(), ahead->GetDataHeight()})
        EXPECT_NE(side & (side - 1), 0) << side << " is a power of two";
    MorvaEngine::Object::DestroyImmediate(loaded);
}

}  // namespace
}  // namespace shopcarouselpixeltest
