#pragma once
// A master table for the fuzz targets that read master rows: the columns of a record's select statement (each
// NUMERIC, so the cells keep what the input gives) and the rows as SQL literals.
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace fuzzsupport {

using MasterCells = std::vector<std::pair<std::string, std::string>>;

// A text as an SQL literal for a cell: in quotes, its own quotes doubled.
inline std::string SqlText(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

inline bool MasterTable(sqlite3* db, const char* select, const std::vector<MasterCells>& rows) {
    const std::string text = select;
    const size_t from = text.find(" FROM ");
    std::string columns;
    const std::string names = text.substr(7, from - 7);
    for (size_t start = 0; start <= names.size();) {
        const size_t end = std::min(names.find(", ", start), names.size());
        columns += (columns.empty() ? "" : ", ") + names.substr(start, end - start) + " NUMERIC";
        start = end + 2;
    }
    const std::string name = text.substr(from + 6, text.find(' ', from + 6) - from - 6);
    if (sqlite3_exec(db, ("CREATE TABLE " + name + " (" + columns + ")").c_str(), nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return false;
    for (const MasterCells& row : rows) {
        std::string keys, values;
        for (const auto& [column, value] : row) {
            keys += (keys.empty() ? "" : ", ") + column;
            values += (values.empty() ? "" : ", ") + value;
        }
        if (sqlite3_exec(db, ("INSERT INTO " + name + " (" + keys + ") VALUES (" + values + ")").c_str(), nullptr,
                         nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

}  // namespace fuzzsupport
