// One area of the stage select drawn on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the view at a
// twentieth of its size, so its 1000-unit area spans 50 pixels, with three stages. The first is cleared (its
// clear mark, green, over the stand), the second playable (the white stand), the third locked (the stand tinted
// grey, 128); red roads join their neighbours under the stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/DriverWarmUp.h"
#include "game/api/JsonReader.h"
#include "game/battle/common/RendererWarmUp.h"
#include "game/masterdata/records/MMainQuest.h"
#include "game/menus/quest-stage-select/QuestStageSelectMapParts.h"
#include "game/menus/quest-stage-select/QuestStageSelectView.h"
#include "game/model/CurrentQuest.h"
#include "game/model/QuestStateResponse.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Mesh.h"
#include "scripting-api/rendering/Renderer.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIAtlas.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UISpriteData.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace areamappixeltest {
namespace {
using liropixeltest::kBlack;
using liropixeltest::kGreen;
using liropixeltest::kRed;
using liropixeltest::kWhite;
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Model::AllQuestStateResponse;
using Vantor::Model::Orvels::MMainQuest;
using namespace Vantor::Menus::QuestStageSelect;

// The world with the game's classes (this unit links before the toolkit's own world environment).
[[maybe_unused]] const bool g_areaMapWorldAdded = testsupport::AddGamePixelWorld();

class AreaMapPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The atlas: 4 x 4 texels each of white, green and red.
        std::vector<Color> texels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 12; ++x)
                texels.push_back(x < 4 ? Color{1, 1, 1, 1} : x < 8 ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1});
        auto* atlasMaterial = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
        atlasMaterial->set_mainTexture(Texture(12, 4, texels));
        scene.TrackObject(atlasMaterial);
        atlas = scene.Child(root, "Atlas")->AddComponent<UIAtlas>();
        const char* names[] = {"stand", "clear", "road"};
        for (int i = 0; i < 3; ++i) {
            auto* data = managed::New<UISpriteData>();
            data->name = System::String::New(names[i]);
            data->SetRect(i * 4 + 1, 1, 2, 2);
            atlas->get_spriteList()->Add(data);
        }
        atlas->set_spriteMaterial(atlasMaterial);
        Vantor::Model::CurrentMainQuest::set_CurrentDifficulty(0);
    }
    UISprite* Sprite(GameObject* parent, const char* name, const char* sprite, int w, int h, int depth) {
        auto* s = scene.Child(parent, name)->AddComponent<UISprite>();
        s->set_atlas(atlas);
        s->set_spriteName(System::String::New(sprite));
        s->SetDimensions(w, h);
        s->set_depth(depth);
        return s;
    }
    GameObject* PlatformPrefab(GameObject* parent) {
        GameObject* go = scene.Child(parent, "Platform");
        auto* platform = go->AddComponent<QuestStageSelectPlatform>();
        platform->platformSprite = Sprite(go, "Stand", "stand", 200, 160, 10);
        platform->clearSprite = Sprite(go, "Clear", "clear", 120, 100, 11);
        platform->platformNumberGrid = scene.Child(go, "Number")->AddComponent<UIGrid>();
        return go;
    }
    GameObject* RoadPrefab(GameObject* parent) {
        GameObject* go = scene.Child(parent, "Road");
        auto* road = go->AddComponent<QuestPlatformRoadView>();
        UISprite* line = Sprite(go, "Sprite", "road", 100, 60, 5);
        line->set_pivot(UIWidget::Pivot::Left);
        road->roadSprite = line;
        road->linesContainer = scene.Child(go, "Lines")->get_transform();
        return go;
    }
    std::vector<int> Pixel(float x, float y) { return At(32 + int(x), 32 + int(y)); }

    UIAtlas* atlas = nullptr;
};

TEST_F(AreaMapPixelTest, ClearedPlayableAndLockedPlatformsWithTheirRoads) {
    GameObject* prefabs = scene.Child(root, "Prefabs");
    GameObject* platformPrefab = PlatformPrefab(prefabs);
    GameObject* roadPrefab = RoadPrefab(prefabs);
    prefabs->SetActive(false);

    GameObject* strip = scene.Child(root, "Strip");
    strip->get_transform()->set_localScale(Vector3{0.05f, 0.05f, 1.0f});
    auto* view = strip->AddComponent<QuestStageSelectView>();
    view->platformPrefab = platformPrefab;
    view->roadPrefab = roadPrefab;
    view->platformsContainer = scene.Child(strip, "Platforms")->get_transform();
    view->roadsContainer = scene.Child(strip, "Roads")->get_transform();
    view->allPlatforms = managed::New<QuestStageSelectView::PlatformList>();
    view->allRoads = managed::New<QuestStageSelectView::RoadList>();
    view->availableWidth = 1000;
    auto* quests = managed::New<MMainQuest::QuestList>();
    for (int i = 1; i <= 3; ++i) quests->Add(managed::New<MMainQuest>(i, 1, 1, i, i, 0, 0, 0, nullptr, nullptr));
    view->allMainQuests = quests;
    view->maxAreaNo = 1;
    // Stage 1 cleared, stage 2 reached, stage 3 not.
    view->questState = AllQuestStateResponse::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
        System::String::New(R"({"main":{"opened_sections":[],"progresses":[
        {"quest_id":1,"has_cleared_normal":true,"stage_missions":{"normal":[],"hard":[],"nightmare":[]}},
        {"quest_id":2,"has_cleared_normal":false,"stage_missions":{"normal":[],"hard":[],"nightmare":[]}}],
        "mission_complete_rate":{"normal":{},"hard":{},"nightmare":{}},"friends_following":[],"exp_up_item":{}},
        "event":{"limited":{},"guerrilla":{},"weekly":{}}})")));
    ASSERT_NE(view->questState.Get(), nullptr);
    view->InitPlatforms(3, 1);
    view->InitAllRoads();
    ASSERT_EQ(view->allPlatforms->get_Count(), 3);
    EXPECT_TRUE(view->allPlatforms->get_Item(0)->get_IsClear());
    EXPECT_TRUE(view->allPlatforms->get_Item(1)->get_IsEnablePlatform());
    EXPECT_FALSE(view->allPlatforms->get_Item(2)->get_IsEnablePlatform());
    Draw();
    Draw();
    // Platform centres at x -294, -1, 292 and y -110, -30, -110, a twentieth in pixels.
    EXPECT_EQ(Pixel(-14.7f, -5.5f), kGreen);                            // the cleared stage's mark
    EXPECT_EQ(Pixel(-11.0f, -3.0f), kWhite);                            // its stand around the mark
    EXPECT_EQ(Pixel(0.0f, -1.5f), kWhite);                              // the playable stand
    EXPECT_EQ(Pixel(14.6f, -5.5f), (std::vector<int>{128, 128, 128}));  // the locked stand
    // The roads between the stands, and nothing above them.
    EXPECT_EQ(Pixel(-7.0f, -3.0f), kRed);
    EXPECT_EQ(Pixel(7.0f, -3.0f), kRed);
    EXPECT_EQ(Pixel(0.0f, 10.0f), kBlack);
    EXPECT_EQ(Pixel(-24.0f, -5.0f), kBlack);
}
// The leader's model, made when its bundle's answer comes, waits hidden while the warm-up draws it off-screen, so its
// first draw builds no driver code in a frame that shows it: hidden at the step it is made in, drawn off-screen at the
// next, shown once those draws are made.
TEST_F(AreaMapPixelTest, TheLeadersModelShowsOnceTheWarmUpHasDrawnIt) {
    auto* view = scene.Child(root, "Strip")->AddComponent<QuestStageSelectView>();
    GameObject* model = scene.Child(root, "Leader");
    auto* mesh = managed::New<MorvaEngine::Mesh>();
    auto* vertices = managed::Array<Vector3>::New(3);
    (*vertices)[0] = Vector3{-0.5f, -0.5f, 0.0f};
    (*vertices)[1] = Vector3{0.0f, 0.5f, 0.0f};
    (*vertices)[2] = Vector3{0.5f, -0.5f, 0.0f};
    auto* indices = managed::Array<int32_t>::New(3);
    for (int32_t i = 0; i < 3; ++i) (*indices)[i] = i;
    mesh->set_vertices(vertices);
    mesh->set_triangles(indices);
    scene.TrackObject(mesh);
    // A material no warm-up has drawn before.
    auto* skin = managed::New<MorvaEngine::Material>(shaders.Find("Unlit/Transparent Colored"));
    skin->set_mainTexture(Texture(2, 2, std::vector<Color>(4, Color{0, 0, 1, 1})));
    scene.TrackObject(skin);
    model->AddComponent<MorvaEngine::MeshFilter>()->set_mesh(mesh);
    auto* renderer = model->AddComponent<MorvaEngine::MeshRenderer>();
    renderer->set_material(skin);
    view->characterInstance = model;

    managed::Enumerator steps = view->ShowLeaderOnceDrawn();
    ASSERT_TRUE(steps->MoveNext());
    EXPECT_FALSE(renderer->get_enabled()) << "shown in the frame it is made";
    if (steps->MoveNext()) {
        EXPECT_FALSE(renderer->get_enabled()) << "shown before its warm-up draws are made";
        WaitForDriverWarmUpDraws();
        EXPECT_FALSE(steps->MoveNext());
    }
    EXPECT_TRUE(renderer->get_enabled());
    EXPECT_EQ(Vantor::Games::Common::WarmUpUnseenRenderersOf(model), 0) << "its material was not drawn off-screen";
}
}  // namespace
}  // namespace areamappixeltest
