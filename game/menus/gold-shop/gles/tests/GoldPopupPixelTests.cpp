// The gold popup's rows drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: three
// packs of 100, 5000 and 12000 gold from the master's store rows, side by side (a blue plate 20 x 40 each, centred
// at x -21, 0 and 21), each row's glow a yellow band over the top of its plate. With "shop.high_priced_gold" at
// 5000 only the 12000 pack glows: a pack of exactly the constant does not.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/gold-shop/GoldPopup.h"
#include "game/model/ShopModels.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GamePixelWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace goldpopuppixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using Vantor::Menus::GoldShop::GoldShopItemView;
using Vantor::Model::BillingProductModel;

[[maybe_unused]] const bool g_goldWorldAdded = testsupport::AddGamePixelWorld();

const std::vector<int> kBlue{0, 0, 255}, kYellow{255, 255, 0};

std::string MasterPath() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    return folder + "/_master.db";
}

// The sample's master with the store's packs replaced by these three (the sample's constant: 5000).
void WriteMaster() {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    bool constant = false;
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_constant")
            for (const auto& row : table.rows) constant = constant || (row[0] && *row[0] == "shop.high_priced_gold");
        if (table.name != "m_apple_product") continue;
        table.rows.clear();
        for (int quantity : {100, 5000, 12000}) {
            std::vector<std::optional<std::string>> row(table.columns.size());
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const std::string& name = table.columns[c].name;
                if (name == "id") row[c] = std::to_string(table.rows.size() + 1);
                if (name == "product_id") row[c] = "com.vantor.test.gold_" + std::to_string(quantity);
                if (name == "start_date") row[c] = "2015-01-01 00:00:00";
                if (name == "end_date") row[c] = "2099-12-31 23:59:59";
                if (name == "is_enable") row[c] = "1";
                if (name == "name" || name == "description") row[c] = std::to_string(quantity) + " gold";
                if (name == "price") row[c] = std::to_string(quantity * 2);
                if (name == "content_quantity") row[c] = std::to_string(quantity);
            }
            table.rows.push_back(row);
        }
    }
    ASSERT_TRUE(constant) << "the sample's master names the high-priced pack's constant";
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
    std::remove(MasterPath().c_str());
    std::ofstream(MasterPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

class GoldPopupPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        WriteMaster();
    }
    void TearDown() override {
        // This world has no home of its own: a database left in the working folder would be found by the next suite.
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        std::remove(MasterPath().c_str());
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        LiroPixelTest::TearDown();
    }
};

TEST_F(GoldPopupPixelTest, OnlyThePackAboveTheHighPricedConstantGlows) {
    BillingProductModel::ProductList* packs = BillingProductModel::CreateAppleProductGoldList();
    ASSERT_NE(packs, nullptr);
    ASSERT_EQ(packs->get_Count(), 3);
    for (int32_t i = 0; i < packs->get_Count(); ++i) {
        // A row as the popup's row prefab lays it out: the plate under it, the glow object over its top.
        GameObject* row = scene.Child(root, ("GoldItem" + std::to_string(i)).c_str());
        row->get_transform()->set_localPosition(MorvaEngine::Vector3{-21.0f + 21.0f * float(i), 0, 0});
        Quad(row, 0, 0, 20, 40, Color{0, 0, 1, 1}, 1);
        GameObject* glow = scene.Child(row, "Effect");
        Quad(glow, 0, 15, 20, 10, Color{1, 1, 0, 1}, 2);
        auto* view = row->AddComponent<GoldShopItemView>();
        view->effect = glow;
        view->Initialize(packs->get_Item(i), nullptr);
    }
    Draw();
    Draw();
    // Plates: 20 x 40 about (11, 32), (32, 32) and (53, 32): pixels 1..20, 22..41 and 43..62 across, 12..51 up;
    // the glow covers 42..51 up of a plate.
    EXPECT_EQ(At(11, 46), kBlue) << "100 gold: no glow";
    EXPECT_EQ(At(32, 46), kBlue) << "5000 gold, equal to the constant: no glow";
    EXPECT_EQ(At(53, 46), kYellow) << "12000 gold glows";
    for (int x : {11, 32, 53}) {
        EXPECT_EQ(At(x, 30), kBlue) << "each plate below its glow band, x " << x;
        EXPECT_EQ(At(x, 56), liropixeltest::kBlack) << "nothing above the plates, x " << x;
    }
    int yellow = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) yellow += At(x, y) == kYellow ? 1 : 0;
    EXPECT_EQ(yellow, 20 * 10) << "one glow band, whole";
}

}  // namespace
}  // namespace goldpopuppixeltest
