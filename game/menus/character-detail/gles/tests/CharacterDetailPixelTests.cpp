// The character detail drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel:
// - its link row under a 0.16 scale: a rarity-4 character with four slots in a 350-wide bar, two of them open (green)
//   and two locked (red), each in its 87-unit cell;
// - its three cameras, and the shop's, as their layouts set them (depth, clearing, layers): the background layer's
//   camera, the 3D model camera and the UI camera. A red background fills the screen on the background layer, a
//   green model stands in front of the model camera and a blue popup window lies on the UI layer over part of the
//   model: the popup covers the model where they meet, and the model the background.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "framework/core/platform/Platform.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace characterdetailpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Menus::CharacterDetail::CharacterDetailView;

[[maybe_unused]] const bool g_detailWorldAdded = testsupport::AddGamePixelWorld();

// The link-slot rows the view reads, in a master database of the test's own.
void WriteLinkSlots() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/_master.db";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE m_character_link_slot (id INTEGER, rarity INTEGER, slot_quantity INTEGER, "
                           "init_unlock_slot_quantity INTEGER);"
                           "INSERT INTO m_character_link_slot VALUES (1, 4, 4, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

class CharacterDetailPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        WriteLinkSlots();
    }
    void TearDown() override {
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        // This world has no home of its own (the folder is under the working directory): a database left
        // there would be found by the next suite run from the same folder.
        const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::remove((folder + "/_master.db").c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    // A slot prefab: a 60-unit square of one colour, active under an inactive holder so that it is not drawn
    // itself while its copies are.
    GameObject* SlotPrefab(const char* name, Color colour) {
        if (holder == nullptr) {
            holder = scene.Make("Prefabs");
            holder->SetActive(false);
        }
        GameObject* go = scene.Child(holder, name);
        go->set_layer(5);
        auto* sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(sample.atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->set_color(colour);
        sprite->set_pivot(UIWidget::Pivot::BottomLeft);
        sprite->SetDimensions(60, 60);
        return go;
    }
    liroTest::SampleAtlas sample;
    GameObject* holder = nullptr;
};

// The colour of each lit run along row y: "G" green, "R" red, "." black; runs with their first column.
std::vector<std::pair<char, int>> Runs(const std::vector<uint8_t>& pixels, int y) {
    std::vector<std::pair<char, int>> runs;
    for (int x = 0; x < 64; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        const char c = p[1] > 200 && p[0] < 60 ? 'G' : p[0] > 200 && p[1] < 60 ? 'R' : '.';
        if (runs.empty() || runs.back().first != c) runs.emplace_back(c, x);
    }
    return runs;
}

TEST_F(CharacterDetailPixelTest, FourSlotsInA350WideBarDrawOpenThenLockedSquaresInEqualCells) {
    ASSERT_NE(sample.atlas, nullptr);
    GameObject* row = scene.Child(root, "LinkRow");
    row->get_transform()->set_localPosition(MorvaEngine::Vector3{-30, -20, 0});
    row->get_transform()->set_localScale(MorvaEngine::Vector3{0.16f, 0.16f, 1.0f});
    auto* view = scene.Child(row, "View")->AddComponent<CharacterDetailView>();
    view->slotBgSprite = scene.Child(row, "SlotBg")->AddComponent<UISprite>();
    view->slotBgSprite->set_width(350);
    view->slotBgSprite->set_alpha(0.0f);
    view->charaLinkEmptyLabel = scene.Child(row, "Empty")->AddComponent<UILabel>();
    view->charaLinkBgGrid = scene.Child(row, "BgGrid")->AddComponent<UIGrid>();
    view->charaLinkGrid = scene.Child(row, "Grid")->AddComponent<UIGrid>();
    view->emptyBgPrefab = SlotPrefab("EmptySlot", Color{0, 1, 0, 1});
    view->lockPrefab = SlotPrefab("LockSlot", Color{1, 0, 0, 1});
    auto* character = managed::New<Vantor::Model::CharacterModel>();
    character->set_Rarity(4);
    character->set_LinkSlotCount(2);
    view->UpdateLinksGrid(character);
    ASSERT_EQ(view->charaLinkGrid->get_transform()->get_childCount(), 4);
    Draw();
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Row y = 16 crosses every square (the row starts at pixel 12, 9.6 pixels high).
    const auto runs = Runs(pixels, 16);
    std::string colours;
    std::vector<int> starts;
    for (const auto& [c, x] : runs) {
        if (c == '.') continue;
        colours += c;
        starts.push_back(x);
    }
    // Each cell's 60-unit square over its background, black between: open, open, locked, locked, 87 units (13.9
    // pixels) apart from the bar's left end at pixel 2.
    ASSERT_EQ(colours, "GGRR");
    EXPECT_EQ(starts[0], 2);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 87 * 0.16, 1.0) << i;
}

}  // namespace
}  // namespace characterdetailpixeltest

namespace menucameraorderpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;

struct LayoutCamera {
    bool found = false;
    float depth = 0;
    int clearFlags = 0;
    uint32_t mask = 0;
};

const rapidjson::Value* Named(const rapidjson::Value& list, const std::string& name) {
    if (!list.IsArray()) return nullptr;
    for (const rapidjson::Value& o : list.GetArray())
        if (o.IsObject() && o.HasMember("name") && name == o["name"].GetString()) return &o;
    return nullptr;
}

// The object at the "/"-separated path from the level's top.
const rapidjson::Value* ObjectAt(const rapidjson::Document& level, const std::string& path) {
    const rapidjson::Value* list = &level["objects"];
    const rapidjson::Value* o = nullptr;
    for (size_t start = 0; list != nullptr && start <= path.size();) {
        const size_t bar = std::min(path.find('/', start), path.size());
        o = Named(*list, path.substr(start, bar - start));
        list = o != nullptr && o->HasMember("children") ? &(*o)["children"] : nullptr;
        start = bar + 1;
        if (o == nullptr) return nullptr;
    }
    return o;
}

LayoutCamera CameraOf(const rapidjson::Value* object) {
    LayoutCamera camera;
    if (object == nullptr || !object->HasMember("components")) return camera;
    for (const rapidjson::Value& c : (*object)["components"].GetArray()) {
        if (!c.HasMember("class") || std::string(c["class"].GetString()) != "Camera") continue;
        const rapidjson::Value& f = c["fields"];
        camera.found = true;
        camera.depth = f.HasMember("m_Depth") ? f["m_Depth"].GetFloat() : 0.0f;
        camera.clearFlags = f.HasMember("m_ClearFlags") ? f["m_ClearFlags"].GetInt() : 1;
        camera.mask = f.HasMember("m_CullingMask") ? f["m_CullingMask"]["m_Bits"].GetUint() : 0xffffffffu;
    }
    return camera;
}

int LowestLayer(uint32_t mask) {
    for (int layer = 0; layer < 32; ++layer)
        if ((mask & (1u << layer)) != 0) return layer;
    return -1;
}

struct Case {
    const char* level;
    const char* background;  // the background layer's camera
    const char* model;       // the 3D camera
    const char* ui;
};

class MenuCameraOrderPixelTest : public liropixeltest::LiroPixelTest, public ::testing::WithParamInterface<Case> {
  protected:
    bool ReadLevel(const char* name, rapidjson::Document& level) {
        std::ifstream in(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/" + name + ".json");
        std::stringstream text;
        text << in.rdbuf();
        level.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.str().c_str());
        return in.good() && !level.HasParseError() && level.HasMember("objects");
    }
    // A camera set as the layout sets it: its depth, clearing (to black where it clears the screen) and layers.
    void Set(MorvaEngine::Camera* c, const LayoutCamera& layout) {
        c->set_cullingMask(int32_t(layout.mask));
        c->set_clearFlags(MorvaEngine::CameraClearFlags(layout.clearFlags));
        c->set_backgroundColor(Color{0, 0, 0, 1});
        c->set_depth(layout.depth);
    }
    // A panel of its own on the layer at (x, y, z), holding a w x h quad of the colour.
    void PanelQuad(GameObject* parent, const char* name, int layer, Vector3 at, int w, int h, Color colour) {
        GameObject* go = parent != nullptr ? scene.Child(parent, name) : scene.Make(name);
        go->set_layer(layer);
        go->get_transform()->set_localPosition(at);
        go->AddComponent<UIPanel>();
        GameObject* quadGo = scene.Child(go, "Quad");
        quadGo->set_layer(layer);
        auto* quad = quadGo->AddComponent<LiroTestQuad>();
        quad->mat = material;
        quad->SetDimensions(w, h);
        quad->set_color(colour);
    }
    // Every camera in the render manager's order (by depth), one device frame.
    void DrawAll() {
        frames.Frame();
        GfxDevice& device = GetGfxDevice();
        device.BeginFrame();
        FinishParticlesAndUpdateRenderers();
        GetRenderManager().RenderCameras();
        device.EndFrame();
    }
};

TEST_P(MenuCameraOrderPixelTest, APopupOverTheModelCoversItAndTheModelStandsOverTheBackground) {
    const Case& c = GetParam();
    rapidjson::Document level;
    ASSERT_TRUE(ReadLevel(c.level, level));
    const LayoutCamera background = CameraOf(ObjectAt(level, c.background));
    const LayoutCamera model = CameraOf(ObjectAt(level, c.model));
    const LayoutCamera ui = CameraOf(ObjectAt(level, c.ui));
    ASSERT_TRUE(background.found && model.found && ui.found);
    const int backgroundLayer = LowestLayer(background.mask);
    const int modelLayer = LowestLayer(model.mask);
    ASSERT_GE(backgroundLayer, 0);
    ASSERT_GE(modelLayer, 0);
    ASSERT_EQ(ui.mask & (1u << backgroundLayer), 0u) << "the UI camera leaves the background to its own camera";
    ASSERT_EQ(ui.mask & (1u << modelLayer), 0u) << "the UI camera leaves the model to the model camera";

    // The fixture's UI camera becomes the layout's; the background camera looks as it does, from the same root.
    Set(camera, ui);
    auto* backgroundCamera = scene.Child(root, "BackgroundCamera")->AddComponent<MorvaEngine::Camera>();
    backgroundCamera->set_orthographic(true);
    backgroundCamera->set_orthographicSize(1.0f);
    backgroundCamera->set_nearClipPlane(-10.0f);
    backgroundCamera->set_farClipPlane(10.0f);
    Set(backgroundCamera, background);
    // The model camera 10 units before the model, looking at it.
    GameObject* modelCameraGo = scene.Make("ModelCamera");
    modelCameraGo->get_transform()->set_position(Vector3{0, 0, -10});
    auto* modelCamera = modelCameraGo->AddComponent<MorvaEngine::Camera>();
    modelCamera->set_fieldOfView(30.0f);
    modelCamera->set_nearClipPlane(0.3f);
    modelCamera->set_farClipPlane(100.0f);
    Set(modelCamera, model);

    PanelQuad(root, "Doors", backgroundLayer, Vector3{0, 0, 0}, 64, 64, Color{1, 0, 0, 1});
    // 2 units across at 10 units' distance under a 30-degree view: about 24 of the 64 pixels, at the centre.
    PanelQuad(nullptr, "Model", modelLayer, Vector3{0, 0, 0}, 2, 2, Color{0, 1, 0, 1});
    // The popup's window over the model's right half.
    Quad(root, 16, 0, 32, 16, Color{0, 0, 1, 1}, 10);

    DrawAll();
    DrawAll();
    EXPECT_EQ(At(2, 2), liropixeltest::kRed) << "the background, where nothing stands over it";
    EXPECT_EQ(At(26, 32), liropixeltest::kGreen) << "the model, over the background";
    EXPECT_EQ(At(38, 32), (std::vector<int>{0, 0, 255})) << "the popup, over the model";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuCameraOrderPixelTest,
                         ::testing::Values(Case{"CharacterDetail", "UI Root/BackgroundCamera",
                                                "UI Root/CharacterCamera", "UI Root/Camera"},
                                           Case{"Shop", "UI Root/BackgroundCamera", "Camera3D", "UI Root/Camera"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.level); });

}  // namespace
}  // namespace menucameraorderpixeltest
