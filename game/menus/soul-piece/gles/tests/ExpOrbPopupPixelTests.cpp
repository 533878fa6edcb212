// The exp-orb popup's two bars drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel,
// over a level table of the test's own master database (levels 1, 2 and 3 at 0, 100 and 250): a level-1
// character at 40 previewing 80 draws its current bar at 40 % and the additional bar at 80 %; previewing 180 (a
// level-up) draws the additional bar full.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/soul-piece/ExpSelectionPopup.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/String.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIProgressBar.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace exporbpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
namespace Exp = Vantor::Menus::SoulPiece::View::PowerUp::Exp;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

void WriteMaster() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/_master.db";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE m_character_level_table (id INTEGER, level INTEGER, total_exp INTEGER);"
                           "INSERT INTO m_character_level_table VALUES (1, 1, 0);"
                           "INSERT INTO m_character_level_table VALUES (2, 2, 100);"
                           "INSERT INTO m_character_level_table VALUES (3, 3, 250);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

class ExpOrbPopupPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        WriteMaster();
    }
    void TearDown() override {
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::remove((folder + "/_master.db").c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    // A bar 50 units wide from x = -25 at height y, its foreground a sprite of one colour.
    UIProgressBar* Bar(GameObject* parent, const char* name, float y, Color colour) {
        GameObject* go = scene.Child(parent, name);
        go->set_layer(5);
        auto* bar = go->AddComponent<UIProgressBar>();
        GameObject* fill = scene.Child(go, "Fill");
        fill->set_layer(5);
        auto* sprite = fill->AddComponent<UISprite>();
        sprite->set_atlas(sample.atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->set_color(colour);
        sprite->set_pivot(UIWidget::Pivot::Left);
        sprite->SetDimensions(50, 8);
        fill->get_transform()->set_localPosition(Vector3{-25, y, 0});
        bar->set_foregroundWidget(sprite);
        return bar;
    }
    liroTest::SampleAtlas sample;
};

// The lit pixels of row y and the first lit column.
std::pair<int, int> Lit(const std::vector<uint8_t>& pixels, int y) {
    int count = 0, first = -1;
    for (int x = 0; x < 64; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        if (p[0] > 100 || p[1] > 100 || p[2] > 100) {
            ++count;
            if (first < 0) first = x;
        }
    }
    return {count, first};
}

TEST_F(ExpOrbPopupPixelTest, TheBarsShowTheHeldAndThePreviewedExperienceAndALevelUpFillsTheSecond) {
    ASSERT_NE(sample.atlas, nullptr);
    GameObject* popup = scene.Child(root, "SoulTreeOrbSelectPopup");
    auto* view = popup->AddComponent<Exp::ExpSelectionPopupView>();
    view->currentExpBar = Bar(popup, "Current", 10, Color{0, 1, 0, 1});
    view->additionalExpBar = Bar(popup, "Additional", -10, Color{0, 0.5f, 1, 1});
    auto* character = managed::New<Vantor::Model::CharacterModel>();
    character->set_Level(1);
    character->set_MaxLevel(10);
    character->set_Exp(40);
    view->UpdateExp(character, 80);
    Draw();
    Draw();
    std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Unit y is pixel 32 + y; both bars start at pixel 7.
    EXPECT_EQ(Lit(pixels, 42), (std::pair<int, int>{20, 7}));  // 40 of the 100 to level 2
    EXPECT_EQ(Lit(pixels, 22), (std::pair<int, int>{40, 7}));  // 80 of them
    view->UpdateExp(character, 180);
    Draw();
    Draw();
    pixels = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_EQ(Lit(pixels, 42), (std::pair<int, int>{20, 7}));
    EXPECT_EQ(Lit(pixels, 22), (std::pair<int, int>{50, 7}));  // level 2 reached: full
}

}  // namespace
}  // namespace exporbpixeltest
