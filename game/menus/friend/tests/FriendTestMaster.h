/*
 * Builds the master data on which the friend suites run. FriendMaster reads the table schema from
 * the game's description directory, replaces the rows of four tables and returns the whole set by
 * value. Other tables go back as the read left them. Each caller passes its own texts, and
 * kCommandTexts is one such list, keyed by dictionary key.
 */
#pragma once
// The friend suites' master data: the sample's tables, with three characters of their own in m_character
// (leaders 1 of rarity 3, 2 of rarity 5, 3 of rarity 0), "player.friend_max" 50, the NG word "idiot", and the
// suite's texts as m_dictionary.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/common/tests/UserWorld.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace friendtest {

using Texts = std::vector<std::pair<const char*, const char*>>;

inline const Texts kCommandTexts = {
    {"ui_close", "Close"},
    {"ui_common_frined_remove_success_caption", "Removed"},
    {"friend_remove_message", "{name} removed"},
    {"ui_common_frined_demand_success_caption", "Sent"},
    {"friend_demand_message", "Request to {name}"},
    {"ui_common_frined_allow_success_caption", "Allowed"},
    {"friend_allow_message", "{name} is a friend"},
    {"ui_common_frined_cancel_success_caption", "Cancelled"},
    {"friend_cancel_message", "Request to {name} withdrawn"},
    {"ui_common_frined_remove_demand_success_caption", "Refused"},
    {"friend_remove_demand_message", "{name} refused"},
    {"ui_common_frined_search_caption", "Search"},
    {"friend_search_by_name_notexist_message", "No such name"},
    {"friend_search_by_id_notexist_message", "No such id"},
};

inline std::vector<SampleData::MasterTable> FriendMaster(const Texts& texts) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    // A failed read is reported with its error text but does not stop the function: the loop below
    // then works on whatever tables were read.
    EXPECT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    using Values = std::vector<std::pair<const char*, std::string>>;
    // Lays named values out in the schema's column order, so a row names just the columns that
    // matter. With {id 1, rarity 3}, other INTEGER columns hold "0" and the rest hold "". Earlier
    // rows of the table are dropped first.
    const auto fill = [](SampleData::MasterTable& table, const std::vector<Values>& rows) {
        table.rows.clear();
        for (const Values& values : rows) {
            usertest::Row row(table.columns.size());
            for (size_t c = 0; c < table.columns.size(); ++c) {
                row[c] = table.columns[c].type == "INTEGER" ? "0" : "";
                for (const auto& [name, value] : values)
                    if (table.columns[c].name == name) row[c] = value;
            }
            table.rows.push_back(row);
        }
    };
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_character")
            fill(table,
                 {{{"id", "1"}, {"rarity", "3"}}, {{"id", "2"}, {"rarity", "5"}}, {{"id", "3"}, {"rarity", "0"}}});
        if (table.name == "m_constant") fill(table, {{{"id", "player.friend_max"}, {"value", "50"}}});
        if (table.name == "m_ng_word") fill(table, {{{"id", "1"}, {"lang", "ja"}, {"word", "idiot"}}});
        if (table.name != "m_dictionary") continue;
        std::vector<Values> rows;
        // Both language columns get the same text, so an expected message does not depend on which
        // of the two is read.
        for (const auto& [key, en] : texts) rows.push_back({{"dictkey", key}, {"content_ja", en}, {"content_en", en}});
        fill(table, rows);
    }
    return tables;
}

}  // namespace friendtest
