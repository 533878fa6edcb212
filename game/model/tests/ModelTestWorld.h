#pragma once
// The model suites' world: the game world with a master database of the test's own, made from the
// sample's tables with cells replaced, and JSON readers over literal text.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/String.h"

namespace modeltest {

using Cell = std::optional<std::string>;
using Cells = std::map<std::string, Cell>;
using masterdatatest::MasterTable;
inline const Cell kNull = std::nullopt;

inline Vantor::Common::Api::JsonReader* Reader(const std::string& json) {
    return managed::New<Vantor::Common::Api::JsonReader>(System::String::New(json));
}

// The sample's table of that name, rows and all.
inline const MasterTable& SampleTable(const std::string& name) {
    static const std::map<std::string, MasterTable> tables = [] {
        std::vector<MasterTable> read;
        std::string error;
        EXPECT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, read, error)) << error;
        std::map<std::string, MasterTable> byName;
        for (auto& table : read) byName[table.name] = table;
        return byName;
    }();
    return tables.at(name);
}

// The sample table's columns with these rows: each the sample's first row with the named cells replaced.
inline MasterTable RowsLike(const std::string& name, const std::vector<Cells>& rows) {
    MasterTable table = SampleTable(name);
    const std::vector<Cell> sample = table.rows.at(0);
    table.rows.clear();
    for (const auto& cells : rows) {
        std::vector<Cell> row = sample;
        for (const auto& [column, value] : cells) {
            size_t i = 0;
            while (i < table.columns.size() && table.columns[i].name != column) ++i;
            EXPECT_LT(i, table.columns.size()) << column;
            if (i < row.size()) row[i] = value;
        }
        table.rows.push_back(row);
    }
    return table;
}

// A character row: id, rarity and the team-effect groups.
inline Cells Character(int id, int rarity, const char* groups, int pattern = 1) {
    return {{"id", std::to_string(id)},
            {"rarity", std::to_string(rarity)},
            {"m_team_effect_condition_groups", std::string(groups)},
            {"m_soul_piece_pattern_id", std::to_string(pattern)},
            {"name", "chara" + std::to_string(id)}};
}

class ModelWorldTest : public masterdatatest::MasterGameWorldTest {};

}  // namespace modeltest
