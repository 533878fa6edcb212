// The friend screen's request badge drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a
// pixel: a red badge with its count in the sample bitmap font, 40 wide for 9 requests and 55 for 10, its left
// edge where the layout put it both times.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/menus/friend/FriendView.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace friendbadgepixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Menus::Friend::FriendView;

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_friendWorldAdded = testsupport::AddGamePixelWorld();

class FriendBadgePixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::ResetTextSettings();
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        UIFont* font = liroTest::BuildSampleFont(scene, sample);
        ASSERT_NE(font, nullptr);
        // The badge as the layout has it: a left-pivoted sprite 30 high from unit (-30, 10), the count centred
        // 20 units in.
        GameObject* badgeObject = scene.Child(root, "Badge");
        badge = badgeObject->AddComponent<UISprite>();
        badge->set_atlas(sample.atlas);
        badge->set_spriteName(System::String::New("white"));
        badge->set_color(Color{1, 0, 0, 1});
        badge->set_pivot(UIWidget::Pivot::Left);
        badge->SetDimensions(40, 30);
        badge->set_depth(1);
        badgeObject->get_transform()->set_localPosition(MorvaEngine::Vector3{-30, 10, 0});
        GameObject* countObject = scene.Child(badgeObject, "Count");
        countObject->get_transform()->set_localPosition(MorvaEngine::Vector3{20, 0, 0});
        count = countObject->AddComponent<UILabel>();
        count->set_bitmapFont(font);
        count->set_fontSize(font->get_defaultSize());
        count->set_overflowMethod(UILabel::Overflow::ResizeFreely);
        count->set_depth(2);
        badgeObject->SetActive(false);
        view = scene.Child(root, "Friend")->AddComponent<FriendView>();
        view->isNewBadge = badge;
        view->isNewDemandCount = count;
    }
    void TearDown() override {
        liroTest::ResetTextSettings();
        LiroPixelTest::TearDown();
    }
    struct Drawn {
        int left = 64, right = -1;  // the lit columns' span
        int red = 0, white = 0, other = 0;
    };
    Drawn Read() {
        const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
        Drawn out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
                out.left = std::min(out.left, x);
                out.right = std::max(out.right, x);
                if (p[0] > 200 && p[1] < 60 && p[2] < 60)
                    ++out.red;
                else if (p[0] > 200 && p[1] > 200 && p[2] > 200)
                    ++out.white;
                else
                    ++out.other;  // a glyph's blended edge over the badge
            }
        return out;
    }
    liroTest::SampleAtlas sample;
    UISprite* badge = nullptr;
    UILabel* count = nullptr;
    FriendView* view = nullptr;
};

TEST_F(FriendBadgePixelTest, TheBadgeWidensAtTenRequestsWithoutMoving) {
    ASSERT_NE(sample.atlas, nullptr);
    const struct {
        int requests;
        int width;
    } cases[] = {{9, 40}, {10, 55}, {9, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requests);
        view->UpdateDemandCount(c.requests);
        Draw();
        const Drawn drawn = Read();
        // Unit -30 is column 2; the badge covers its width from there, nothing drawn past it.
        EXPECT_EQ(drawn.left, 2);
        EXPECT_EQ(drawn.right, 2 + c.width - 1);
        EXPECT_GT(drawn.white, 20) << "the count's glyphs";
        EXPECT_GT(drawn.red, 30 * c.width / 2) << "the badge itself";
        EXPECT_EQ(badge->get_height(), 30);
    }
    // No request: the badge goes.
    view->UpdateDemandCount(0);
    Draw();
    EXPECT_EQ(Read().right, -1);
}

}  // namespace
}  // namespace friendbadgepixeltest
