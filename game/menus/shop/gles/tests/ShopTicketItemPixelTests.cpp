// A ticket gacha's item drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel: the
// item stacks its texts up from its bottom anchor (y -20, pixel row 12), the description (green, 40 wide) at the
// anchor and the end date (red, 40 x 6) above it, 4 units over the description's top. With a description 10 high
// the date covers rows 26..31; with one 20 high it moves up to rows 36..41. The gacha is the sample's ticket gacha
// ending a few years from now, so its date shows.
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
#include "game/menus/shop/ShopTicketViews.h"
#include "game/model/ShopModels.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GamePixelWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace shopticketpixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::Shop;

[[maybe_unused]] const bool g_ticketWorldAdded = testsupport::AddGamePixelWorld();

std::string MasterPath() {
    const std::string folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    std::filesystem::create_directories(folder);
    return folder + "/_master.db";
}

// The sample's schema with its gachas (6: the ticket gacha ending in 2030).
void WriteMaster() {
    std::vector<SampleData::MasterTable> tables, sample;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, sample, error)) << error;
    for (SampleData::MasterTable& table : tables) {
        table.rows.clear();
        if (table.name == "m_gacha")
            for (const SampleData::MasterTable& given : sample)
                if (given.name == table.name) table.rows = given.rows;
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
    std::remove(MasterPath().c_str());
    std::ofstream(MasterPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

class ShopTicketItemPixelTest : public liropixeltest::LiroPixelTest {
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
    // The red rows of column 32, bottom to top.
    std::vector<int> RedRows() {
        std::vector<int> rows;
        for (int y = 0; y < 64; ++y)
            if (At(32, y) == liropixeltest::kRed) rows.push_back(y);
        return rows;
    }
    static std::vector<int> Span(int from, int to) {
        std::vector<int> rows;
        for (int y = from; y <= to; ++y) rows.push_back(y);
        return rows;
    }
};

TEST_F(ShopTicketItemPixelTest, TheEndDateSitsAboveTheDescriptionWhateverItsHeight) {
    for (const auto& [height, dateRows] : {std::pair{10, Span(26, 31)}, std::pair{20, Span(36, 41)}}) {
        SCOPED_TRACE(height);
        GameObject* item = scene.Child(root, "TicketItem");
        GameObject* anchor = scene.Child(item, "Bottom");
        anchor->get_transform()->set_localPosition(MorvaEngine::Vector3{0, -20, 0});
        // The two text blocks as the prefab lays them out, elsewhere until the item stacks them.
        LiroTestQuad* description = Quad(item, 0, 25, 40, height, Color{0, 1, 0, 1}, 1);
        description->set_rawPivot(UIWidget::Pivot::Bottom);
        LiroTestQuad* date = Quad(item, 0, 25, 40, 6, Color{1, 0, 0, 1}, 1);
        date->set_rawPivot(UIWidget::Pivot::Bottom);
        auto* view = item->AddComponent<ShopTicketItemView>();
        view->bottomAnchor = anchor->get_transform();
        view->descriptionLabelObj = description;
        view->limitLabelObj = date;
        auto* gacha = managed::New<Vantor::Model::ShopTicketItemModel>();
        gacha->set_Id(6);
        gacha->set_Price(1);
        gacha->set_TicketAmount(3);
        view->Initialize(gacha, nullptr);
        Draw();
        Draw();
        EXPECT_EQ(At(32, 12), liropixeltest::kGreen) << "the description from the anchor up";
        EXPECT_EQ(At(32, 11 + height), liropixeltest::kGreen);
        EXPECT_EQ(At(32, 12 + height), liropixeltest::kBlack) << "the gap of 4 above the description";
        EXPECT_EQ(RedRows(), dateRows) << "the date 4 over the description's top";
        MorvaEngine::Object::DestroyImmediate(item);
    }
}

}  // namespace
}  // namespace shopticketpixeltest
