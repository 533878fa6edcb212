// Two difficulty boxes of the event-quest detail drawn on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel:
// an open one (white background, no lock) on the left and a locked one (its background grey, 0.5, under its red
// lock) on the right.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/quest-stage-select/event-select/EventQuestViews.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace difficultyboxpixeltest {
namespace {
using liropixeltest::kBlack;
using liropixeltest::kRed;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::QuestStageSelect::EventSelect::EventQuestDifficultyBoxView;
using Level = EventQuestDifficultyBoxView::Level;

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_boxWorldAdded = testsupport::AddGamePixelWorld();

class DifficultyBoxPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The atlas: 4 x 4 texels of white and of red.
        std::vector<Color> texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) texels.push_back(x < 4 ? Color{1, 1, 1, 1} : Color{1, 0, 0, 1});
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(8, 4, texels));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        const char* names[] = {"bt_hard", "lock"};
        for (int i = 0; i < 2; ++i) {
            auto* data = managed::New<UISpriteData>();
            data->name = System::String::New(names[i]);
            data->SetRect(i * 4 + 1, 1, 2, 2);
            atlas->get_spriteList()->Add(data);
        }
        atlas->set_spriteMaterial(atlasMaterial);
    }
    UISprite* Sprite(GameObject* parent, const char* name, const char* sprite, int w, int h, int depth) {
        auto* s = scene.Child(parent, name)->AddComponent<UISprite>();
        s->set_atlas(atlas);
        s->set_spriteName(System::String::New(sprite));
        s->SetDimensions(w, h);
        s->set_depth(depth);
        return s;
    }
    EventQuestDifficultyBoxView* Box(float x) {
        GameObject* go = scene.Child(root, "Box");
        go->get_transform()->set_localPosition(Vector3{x, 0.0f, 0.0f});
        auto* box = go->AddComponent<EventQuestDifficultyBoxView>();
        box->bgSprite = Sprite(go, "Bg", "bt_hard", 24, 20, 2);
        box->lockSprite = Sprite(go, "Lock", "lock", 8, 8, 3);
        box->missionsGrid = scene.Child(go, "Stars")->AddComponent<UIGrid>();
        return box;
    }
    UIAtlas* atlas = nullptr;
};

TEST_F(DifficultyBoxPixelTest, ALockedBoxIsGreyUnderItsLockBesideAnOpenOne) {
    Box(-16.0f)->Initialize(Level::Hard, true, nullptr, nullptr, nullptr);
    Box(16.0f)->Initialize(Level::Hard, false, nullptr, nullptr, nullptr);
    Draw();
    Draw();
    EXPECT_EQ(At(32 - 16, 32), kWhite);  // the open box: no lock over its middle
    EXPECT_EQ(At(32 - 16 + 8, 32 + 6), kWhite);
    EXPECT_EQ(At(32 + 16, 32), kRed);                                       // the locked box's lock
    EXPECT_EQ(At(32 + 16 + 8, 32 + 6), (std::vector<int>{127, 127, 127}));  // its background at half (0.5 of 255)
    EXPECT_EQ(At(32, 32), kBlack);                                          // between the boxes
}
}  // namespace
}  // namespace difficultyboxpixeltest
