// Growth and limit-break tables: the limit-break lookups (first row, dictionaries by rarity, repeated keys
// refused whole), and the level table's one lazy sequence that reads the open database on every walk.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MLimitBreakExp.h"
#include "game/masterdata/records/MLimitBreakMaterialExp.h"
#include "game/masterdata/records/MLimitBreakNecessaryCoin.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/corlib/Iteration.h"

namespace growthtabletest {
namespace {
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using Rows = std::vector<std::vector<std::optional<std::string>>>;

// Values go in by position and every column is an INTEGER, so a row needs one number for each
// column, in the same order, and can't hold a NULL.
MasterTable IntTable(const char* name, std::vector<const char*> columns, const std::vector<std::vector<int>>& rows) {
    MasterTable table{name, {}, {}};
    for (const char* c : columns) table.columns.push_back({c, "INTEGER"});
    for (const auto& row : rows) {
        table.rows.emplace_back();
        for (int v : row) table.rows.back().push_back(std::to_string(v));
    }
    return table;
}

// Entries are written as "key:value" in the order the dictionary yields them, without sorting, so
// the expected texts fix that order too. An empty dictionary gives an empty text.
std::string Entries(managed::Dictionary<int32_t, int32_t>* dictionary) {
    std::string text;
    for (auto& entry : *dictionary)
        text += (text.empty() ? "" : ",") + std::to_string(entry.key) + ":" + std::to_string(entry.value);
    return text;
}

class GrowthTableTest : public MasterDataTest {};

TEST_F(GrowthTableTest, LimitBreakLookupsByRarity) {
    // Rarity 3 is the regular case in each table, apart from its second exp row with 999. Rarity 5
    // carries the repeated keys: material rarity 2 twice, and limit-break level 1 twice. Rarity 9
    // appears nowhere.
    WriteMasterDatabase({
        IntTable("m_limit_break_exp", {"id", "character_rarity", "necessary_exp"},
                 {{1, 3, 300}, {2, 3, 999}, {3, 4, 400}}),
        IntTable("m_limit_break_material_exp", {"id", "base_character_rarity", "material_character_rarity", "gain_exp"},
                 {{1, 3, 1, 10},
                  {2, 3, 2, 20},
                  {3, 3, 3, 30},
                  {4, 3, 4, 40},
                  {5, 3, 5, 50},
                  {6, 4, 1, 11},
                  {7, 5, 2, 1},
                  {8, 5, 2, 2}}),
        IntTable("m_limit_break_necessary_coin",
                 {"id", "base_character_rarity", "base_character_limit_break_level", "necessary_coin"},
                 {{1, 3, 0, 1000}, {2, 3, 1, 1500}, {3, 5, 1, 1}, {4, 5, 1, 2}}),
    });
    EXPECT_EQ(MLimitBreakExp::GetNecessaryExp(3), 300);  // the first of two rows
    EXPECT_EQ(MLimitBreakExp::GetNecessaryExp(4), 400);
    // The single-value lookup throws when no row fits, while the two dictionary lookups below
    // answer an unknown rarity with an empty dictionary.
    EXPECT_EQ(Thrown([] { MLimitBreakExp::GetNecessaryExp(9); }).rfind("System.InvalidOperationException", 0), 0u);

    // Rows are filtered by base rarity and keyed by material rarity, so row 6, with base rarity 4,
    // stays out.
    EXPECT_EQ(Entries(MLimitBreakMaterialExp::GainExpDict(3)), "1:10,2:20,3:30,4:40,5:50");
    EXPECT_EQ(Entries(MLimitBreakMaterialExp::GainExpDict(9)), "");
    // Rows 7 and 8 both have key 2 with different gains, and neither the first nor the last wins:
    // the call throws and returns no dictionary.
    EXPECT_EQ(Thrown([] { MLimitBreakMaterialExp::GainExpDict(5); }).rfind("System.ArgumentException", 0), 0u);

    // The key here is the limit-break level, which begins at 0.
    EXPECT_EQ(Entries(MLimitBreakNecessaryCoin::NecessaryCoinDict(3)), "0:1000,1:1500");
    EXPECT_EQ(Entries(MLimitBreakNecessaryCoin::NecessaryCoinDict(9)), "");
    EXPECT_EQ(Thrown([] { MLimitBreakNecessaryCoin::NecessaryCoinDict(5); }).rfind("System.ArgumentException", 0), 0u);
}

TEST_F(GrowthTableTest, TheLevelsSequenceIsHeldAndReadsTheOpenDatabaseOnEveryWalk) {
    // Each call takes a new enumerator from the same sequence and writes the rows as
    // "level@total", so two walks can be compared as text.
    auto walk = [] {
        std::string levels;
        managed::ForEach<MCharacterLevelTable*>(
            MCharacterLevelTable::get_Levels()->GetEnumerator(), [&levels](MCharacterLevelTable* row) {
                levels += (levels.empty() ? "" : ",") + std::to_string(row->get_Level()) + "@" +
                          std::to_string(row->get_TotalExp());
            });
        return levels;
    };
    WriteMasterDatabase({IntTable("m_character_level_table", {"id", "level", "total_exp"}, {{1, 1, 0}, {2, 2, 100}})});
    // This pointer is taken before the database changes and compared again at the end, to show
    // that replacing the data doesn't replace the sequence.
    MasterRecordSequence* held = MCharacterLevelTable::get_Levels();
    EXPECT_EQ(MCharacterLevelTable::get_Levels(), held);
    EXPECT_EQ(walk(), "1@0,2@100");
    // The second database changes level 2 from 100 to 120 and adds level 3. Rows remembered from
    // the first walk would show up as the old total or a missing third entry.
    WriteMasterDatabase(
        {IntTable("m_character_level_table", {"id", "level", "total_exp"}, {{1, 1, 0}, {2, 2, 120}, {3, 3, 300}})});
    EXPECT_EQ(walk(), "1@0,2@120,3@300");
    EXPECT_EQ(MCharacterLevelTable::get_Levels(), held);
}

}  // namespace
}  // namespace growthtabletest
