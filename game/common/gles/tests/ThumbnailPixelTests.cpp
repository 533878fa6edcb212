// A common thumbnail drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: a rarity-5
// character in the small view, 48 x 48, with the sample's generated pictures as the asset host serves them (its
// face over the rarity-5 background) and the rarity frame and element icon its view names from the thumbnails'
// atlas, sliced to the view's size and drawn over the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "game/common/CommonThumbnail.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace thumbnailpixeltest {
namespace {

using liropixeltest::kBlack;
using MorvaEngine::GameObject;
using Vantor::Common::CommonThumbnailView;

// The sample's colours as 8-bit values: the thumbnails' atlas's rarity-5 ring and element-3 icon, the rarity-5
// background and the character picture's face.
const std::vector<int> kGoldFrame{255, 204, 51}, kWood{89, 217, 89}, kRarity5Background{204, 153, 38},
    kFace{242, 199, 158};

bool Near(const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
}

class ThumbnailPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    // The small common thumbnail prefab's parts at 48 x 48, the pictures 48 (background) and 32 (face).
    CommonThumbnailView* BuildView() {
        liroTest::BuildSampleAtlas(scene, shaders, thumbs, nullptr, "sample_thumbs");
        GameObject* go = scene.Child(root, "CommonThumbnail");
        go->AddComponent<UIWidget>()->SetDimensions(48, 48);
        auto* view = go->AddComponent<CommonThumbnailView>();
        view->size = CommonThumbnailView::ThumbnailSize::Small;
        auto texture = [&](const char* name, int side, int depth) {
            auto* t = scene.Child(go, name)->AddComponent<UITexture>();
            t->SetDimensions(side, side);
            t->set_depth(depth);
            return t;
        };
        auto sprite = [&](const char* name, int side, int depth, float x, float y) {
            GameObject* part = scene.Child(go, name);
            part->get_transform()->set_localPosition(MorvaEngine::Vector3{x, y, 0});
            auto* s = part->AddComponent<UISprite>();
            s->set_atlas(thumbs.atlas);
            s->set_type(UIBasicSprite::Type::Sliced);
            s->SetDimensions(side, side);
            s->set_depth(depth);
            return s;
        };
        view->background = texture("Background", 48, 1);
        view->thumbnail = texture("Thumbnail", 32, 2);
        view->frame = sprite("Frame", 48, 3, 0, 0);
        view->characterElement = sprite("CharacterElement", 12, 4, -14, 14);
        return view;
    }
    liroTest::SampleAtlas thumbs;
};

TEST_F(ThumbnailPixelTest, ARarityFiveCharacterShowsItsFaceOnItsBackgroundInsideAGoldFrame) {
    CommonThumbnailView* view = BuildView();
    ASSERT_NE(thumbs.atlas, nullptr);
    // What the thing's kind and rarity name, and the pictures as the raw-image loader hands them over.
    view->SetCharacterRarityFrame(CommonThumbnailView::ThumbnailSize::Small, 5);
    view->SetElement(view->characterElement.Get(), 3);
    EXPECT_EQ(view->frame->get_spriteName()->ToUTF8(), "thum_frame_5_s");
    EXPECT_EQ(view->characterElement->get_spriteName()->ToUTF8(), "ch_element_3_s");
    view->background->set_mainTexture(liroTest::BuildSamplePicture(scene, "ThumbRarity5"));
    view->thumbnail->set_mainTexture(liroTest::BuildSamplePicture(scene, "ThumbCharacter"));
    Draw();
    Draw();

    // Columns of the middle row, left to right (the view's left edge at pixel 8).
    EXPECT_EQ(At(5, 32), kBlack) << "outside the thumbnail";
    EXPECT_TRUE(Near(At(9, 32), kGoldFrame)) << "the frame's ring, sliced to 48: " << At(9, 32)[0];
    EXPECT_TRUE(Near(At(13, 32), kRarity5Background)) << "the background between the ring and the face";
    EXPECT_TRUE(Near(At(22, 32), kFace)) << "the face, over the background";
    EXPECT_TRUE(Near(At(54, 32), kGoldFrame)) << "the ring on the right";
    EXPECT_TRUE(Near(At(18, 46), kWood)) << "the element icon over the top-left corner";
    EXPECT_EQ(At(58, 32), kBlack);
}

}  // namespace
}  // namespace thumbnailpixeltest
