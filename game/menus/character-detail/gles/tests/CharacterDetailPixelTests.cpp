// The character detail's link row drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a
// pixel, the row under a 0.16 scale: a rarity-4 character with four slots in a 350-wide bar, two of them open
// (green) and two locked (red), each in its 87-unit cell.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
