#pragma once
// Fixture tables shaped by a record's own SELECT_STMT: every column the record reads, INTEGER unless named as
// text, and rows given by column name (a column a row does not name is NULL).
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-data/masterdb/MasterTables.h"

namespace masterdatatest {

using RecordCell = std::optional<std::string>;
using RecordRow = std::map<std::string, RecordCell>;

// The columns of "SELECT a, b FROM t".
inline std::vector<std::string> SelectColumns(const std::string& select) {
    const std::string list = select.substr(7, select.find(" FROM ") - 7);
    std::vector<std::string> columns;
    for (size_t start = 0; start <= list.size();) {
        const size_t end = std::min(list.find(", ", start), list.size());
        columns.push_back(list.substr(start, end - start));
        start = end + 2;
    }
    return columns;
}

inline SampleData::MasterTable RecordTable(const std::string& select, const std::vector<std::string>& textColumns,
                                           const std::vector<RecordRow>& rows) {
    const size_t from = select.find(" FROM ") + 6;
    SampleData::MasterTable table{select.substr(from, select.find(' ', from) - from), {}, {}};
    const std::vector<std::string> columns = SelectColumns(select);
    for (const std::string& column : columns) {
        const bool text = std::find(textColumns.begin(), textColumns.end(), column) != textColumns.end();
        table.columns.push_back({column, text ? "TEXT" : "INTEGER"});
    }
    for (const RecordRow& row : rows) {
        std::vector<RecordCell> cells;
        for (const std::string& column : columns) {
            auto found = row.find(column);
            cells.push_back(found == row.end() ? std::nullopt : found->second);
        }
        table.rows.push_back(std::move(cells));
    }
    return table;
}

}  // namespace masterdatatest
