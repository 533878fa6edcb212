// The growth board's nodes and roads drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a
// pixel, over a board pattern in the test's own master database: node 1 (hp, two levels, both bought) glows
// complete with its full road, node 2 (its child, none bought) is open with its available road, node 3 (unlocked at
// level 30, the character at 10) is grey with its lock and no road; buying node 2's last level turns its road full.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/common/UIParts.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/soul-piece/SoulPieceNode.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace soulboardpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Menus::SoulPiece::SoulPieceNode;
using Vantor::Model::Orvels::MSoulPiece;

[[maybe_unused]] const bool g_worldAdded = testsupport::AddGamePixelWorld();

void WriteMaster() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/_master.db";
    std::remove(path.c_str());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "CREATE TABLE m_soul_piece (id INTEGER, pattern_id INTEGER, node_id INTEGER, level INTEGER, "
                     "type TEXT, parameter INTEGER, unlock_character_level INTEGER, consume_piece_type TEXT, "
                     "small_piece INTEGER, middle_piece INTEGER, large_piece INTEGER, consume_coin INTEGER, "
                     "is_link_skill INTEGER);"
                     "INSERT INTO m_soul_piece VALUES (1, 1, 1, 1, 'hp', 10, NULL, 'hp', 2, 0, 0, 1000, 0);"
                     "INSERT INTO m_soul_piece VALUES (2, 1, 1, 2, 'hp', 20, NULL, 'hp', 4, 0, 0, 1000, 0);"
                     "INSERT INTO m_soul_piece VALUES (3, 1, 2, 1, 'sp', 10, 5, 'sp', 2, 0, 0, 2000, 0);"
                     "INSERT INTO m_soul_piece VALUES (4, 1, 2, 2, 'sp', 20, 5, 'sp', 4, 0, 0, 2000, 0);"
                     "INSERT INTO m_soul_piece VALUES (5, 1, 3, 1, 'atk', 10, 30, 'atk', 2, 0, 0, 3000, 0);"
                     "CREATE TABLE m_dictionary (dictkey TEXT, memo_category TEXT, content_ja TEXT, memo_ja TEXT, "
                     "content_en TEXT, memo_en TEXT, builtin_tsv TEXT, memo_used_in_place TEXT, "
                     "memo_max_characters_ja TEXT, memo_max_rows_ja TEXT, memo_max_characters_en TEXT, "
                     "memo_max_rows_en TEXT);",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

SoulPieceNode::Pieces* Rows(int32_t node, int32_t levels) {
    auto* rows = managed::New<SoulPieceNode::Pieces>();
    auto* all = MSoulPiece::GetNodePieces(1, node);
    for (int32_t i = 0; i < all->Length(); ++i) {
        if ((*all)[i]->get_Level() <= levels) rows->Add((*all)[i]);
    }
    return rows;
}

class SoulBoardPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        WriteMaster();
        // The board's pattern is the one asked for last.
        managed::ForEach<MSoulPiece*>(MSoulPiece::GetAllPieces(1)->GetEnumerator(), [](MSoulPiece*) {});
    }
    void TearDown() override {
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::remove((folder + "/_master.db").c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
    UISprite* Square(GameObject* parent, const char* name, Vector3 at, Color colour, int width, int height, int depth) {
        GameObject* go = scene.Child(parent, name);
        go->set_layer(5);
        auto* sprite = go->AddComponent<UISprite>();
        sprite->set_atlas(sample.atlas);
        sprite->set_spriteName(System::String::New("white"));
        sprite->set_color(colour);
        sprite->SetDimensions(width, height);
        sprite->set_depth(depth);
        go->get_transform()->set_localPosition(at);
        return sprite;
    }
    // A node at x: its type icon, a yellow glow behind it when complete, a green marker above it while open, a red
    // lock over it, and its road below: yellow when full, green when open.
    SoulPieceNode* Node(float x) {
        GameObject* go = scene.Child(root, "Node");
        go->set_layer(5);
        go->get_transform()->set_localPosition(Vector3{x, 8, 0});
        auto* node = go->AddComponent<SoulPieceNode>();
        node->nodeFlashAnimation =
            Square(go, "Flash", Vector3{0, 0, 0}, Color{1, 1, 0, 1}, 16, 16, 1)->get_gameObject();
        // Under the glow: the sample atlas draws the board's type icons, which would hide the glow's centre.
        node->nodeTypeSprite = Square(go, "Type", Vector3{0, 0, 0}, Color{1, 1, 1, 1}, 10, 10, 0);
        node->availableAnimation =
            Square(go, "Available", Vector3{0, 12, 0}, Color{0, 1, 0, 1}, 8, 4, 2)->get_gameObject();
        node->nodeLockSprite = Square(go, "Lock", Vector3{0, 0, 0}, Color{1, 0, 0, 1}, 6, 6, 3);
        GameObject* road = scene.Child(go, "Road");
        road->set_layer(5);
        auto* roadView = road->AddComponent<Vantor::Menus::SoulPiece::View::SoulPieceRoadView>();
        roadView->maxLine = Square(road, "Max", Vector3{0, -16, 0}, Color{1, 1, 0, 1}, 4, 12, 1)->get_gameObject();
        roadView->availableLine =
            Square(road, "Open", Vector3{0, -16, 0}, Color{0, 1, 0, 1}, 4, 12, 1)->get_gameObject();
        node->nodePathAnimator = roadView;
        for (GameObject* part :
             {node->nodeFlashAnimation.Get(), node->availableAnimation.Get(), node->nodeLockSprite->get_gameObject(),
              roadView->maxLine.Get(), roadView->availableLine.Get()})
            part->SetActive(false);
        return node;
    }
    liroTest::SampleAtlas sample;
};

// What is drawn at a pixel: "Y" yellow, "G" green, "W" white, "g" grey, "R" red, "." black.
char ColourAt(const std::vector<uint8_t>& pixels, int x, int y) {
    const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
    if (p[0] > 200 && p[1] > 200 && p[2] > 200) return 'W';
    if (p[0] > 200 && p[1] > 200) return 'Y';
    if (p[1] > 200 && p[0] < 60) return 'G';
    if (p[0] > 200 && p[1] < 60) return 'R';
    if (p[0] > 90 && p[0] < 170 && p[1] > 90 && p[1] < 170) return 'g';
    return '.';
}

TEST_F(SoulBoardPixelTest, CompleteNodesGlowOpenOnesShowTheirRoadAndALockedOneIsGrey) {
    ASSERT_NE(sample.atlas, nullptr);
    ASSERT_EQ(MSoulPiece::get_TreePatternId(), 1);
    const int32_t characterLevel = 10;
    SoulPieceNode* complete = Node(-20);
    complete->Initialize(Rows(1, 2), characterLevel, 0, nullptr);
    complete->UpdateNode(Rows(1, 2));
    complete->set_IsEnabled(true);
    SoulPieceNode* open = Node(0);
    open->Initialize(Rows(2, 2), characterLevel, 1, nullptr);
    open->set_IsEnabled(complete->get_IsMaxLevel());  // the board opens a child of a complete parent
    SoulPieceNode* locked = Node(20);
    locked->Initialize(Rows(3, 1), characterLevel, 1, nullptr);
    locked->set_IsEnabled(true);  // the lock keeps it disabled
    EXPECT_TRUE(complete->get_IsMaxLevel());
    EXPECT_TRUE(open->get_IsEnabled());
    EXPECT_FALSE(locked->get_IsEnabled());
    Draw();
    Draw();
    std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    // Node centres at pixels (12, 40), (32, 40), (52, 40); the glow ring's edge 6 pixels out; the marker 12 above;
    // the road 16 below.
    auto column = [&pixels](int x) {
        return std::string{ColourAt(pixels, x, 40), ColourAt(pixels, x + 6, 40), ColourAt(pixels, x, 52),
                           ColourAt(pixels, x, 24)};
    };
    // (The type icon lies under the glow; its tint says the state.)
    EXPECT_EQ(column(12), "YY.Y");  // complete: the glow, no marker, the full road
    EXPECT_EQ(column(32), "..GG");  // open: no glow, the marker, the open road
    EXPECT_EQ(column(52), "R...");  // locked: the lock, nothing else
    EXPECT_FLOAT_EQ(locked->nodeTypeSprite->get_color().r, Vantor::Common::UIParts::get_DisableColor().ToColor().r);
    EXPECT_FLOAT_EQ(open->nodeTypeSprite->get_color().r, Vantor::Common::UIParts::get_EnableColor().ToColor().r);
    EXPECT_EQ(locked->nodeTypeSprite->get_spriteName()->ToUTF8(), "bt_tree_3");

    // The child's last level bought: complete, its road full.
    open->UpdateNode(Rows(2, 2));
    open->set_IsEnabled(true);  // the board's pass after a purchase
    Draw();
    Draw();
    pixels = ReadPixelsRGBA(0, 0, 64, 64);
    EXPECT_EQ(column(32), "YY.Y");
}

}  // namespace
}  // namespace soulboardpixeltest
