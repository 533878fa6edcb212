// The stage detail popup's three mission stars drawn on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel:
// missions cleared, not cleared and cleared ([true, false, true]) show lit (white), unlit (red) and lit stars in a row.
#include <gtest/gtest.h>

#include <vector>

#include "game/menus/quest-stage-select/stage-detail/QuestStageDetail.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace stagedetailstarspixeltest {
namespace {
using liropixeltest::kBlack;
using liropixeltest::kRed;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::QuestStageDetail::QuestStageDetailView;

[[maybe_unused]] const bool g_starsWorldAdded = testsupport::AddGamePixelWorld();

class StageDetailStarsPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The atlas: 4 x 4 texels of white (the lit star) and of red (the unlit one).
        std::vector<Color> texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) texels.push_back(x < 4 ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1});
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(8, 4, texels));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        const char* names[] = {"star_on", "star_off"};
        for (int i = 0; i < 2; ++i) {
            auto* data = managed::New<UISpriteData>();
            data->name = System::String::New(names[i]);
            data->SetRect(i * 4 + 1, 1, 2, 2);
            atlas->get_spriteList()->Add(data);
        }
        atlas->set_spriteMaterial(atlasMaterial);
    }
    UISprite* Star(GameObject* parent, const char* name, float x) {
        GameObject* go = scene.Child(parent, name);
        go->get_transform()->set_localPosition(Vector3{x, 0.0f, 0.0f});
        auto* s = go->AddComponent<UISprite>();
        s->set_atlas(atlas);
        s->set_spriteName(System::String::New("star_off"));
        s->SetDimensions(12, 12);
        s->set_depth(2);
        return s;
    }
    UIAtlas* atlas = nullptr;
};

TEST_F(StageDetailStarsPixelTest, ClearedMissionsLightTheirStars) {
    GameObject* popup = scene.Child(root, "QuestStageDetail");
    auto* view = popup->AddComponent<QuestStageDetailView>();
    view->mission1Star = Star(popup, "Star1", -18.0f);
    view->mission2Star = Star(popup, "Star2", 0.0f);
    view->mission3Star = Star(popup, "Star3", 18.0f);
    view->set_Mission1Complete(true);
    view->set_Mission2Complete(false);
    view->set_Mission3Complete(true);
    Draw();
    Draw();
    EXPECT_EQ(At(32 - 18, 32), kWhite);
    EXPECT_EQ(At(32, 32), kRed);
    EXPECT_EQ(At(32 + 18, 32), kWhite);
    EXPECT_EQ(At(32 - 9, 32), kBlack);  // between the stars
}
}  // namespace
}  // namespace stagedetailstarspixeltest
