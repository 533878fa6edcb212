/*
 * Turns tab-separated text into checked tables, one file at a time or a whole folder, and supplies
 * the fixed column lists of the generated tables. Text is cut into lines, lines into raw cells,
 * and only then are escapes resolved and numbers checked, so an escaped tab or line break can't
 * split a cell. Values stay as text in the result; the numeric parse only validates them.
 * Functions returning bool stop at the first fault with a message, and the output may then hold
 * whatever was read before it.
 */
#include "tools/sample-data/masterdb/MasterTables.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace SampleData {

namespace {
// A cell's escapes; false for an unknown one.
bool UnescapeCell(const std::string& cell, std::optional<std::string>& out) {
    // NULL is recognised only when it is the whole cell: "\N" gives nullopt, while "a\N" reaches
    // the switch below and is refused. An empty cell stays an empty string, distinct from NULL.
    if (cell == "\\N") {
        out.reset();
        return true;
    }
    std::string text;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            text.push_back(cell[i]);
            continue;
        }
        // Steps onto the character after the backslash, so "\\\\n" reads as a backslash and then a
        // plain "n". A backslash ending the cell has nothing to escape and is refused.
        if (++i == cell.size()) return false;
        switch (cell[i]) {
            case 't':
                text.push_back('\t');
                break;
            case 'n':
                text.push_back('\n');
                break;
            case '\\':
                text.push_back('\\');
                break;
            default:
                return false;
        }
    }
    out = std::move(text);
    return true;
}

// Gives one cell more than there are tabs, keeping empty ones: "a\t\tb" is "a", "", "b", and a
// trailing tab adds an empty last cell. The caller's cell count check depends on this.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        // For the last cell, tab is npos and the length becomes huge; substr clamps it to the end
        // of the line.
        cells.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return cells;
}

// Used for column names as well as table names. The uint8_t casts matter because the character
// functions are undefined for negative char values, which UTF-8 bytes can be.
bool IsTableName(const std::string& name) {
    if (name.empty() || !(std::isalpha(uint8_t(name[0])) || name[0] == '_')) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(uint8_t(c)) || c == '_'; });
}
}  // namespace

bool ParseMasterTable(const std::string& name, const std::string& text, MasterTable& out, std::string& error) {
    out = MasterTable{name, {}, {}};
    if (!IsTableName(name)) {
        error = "the table name \"" + name + "\" is not a plain identifier";
        return false;
    }
    size_t start = 0;
    // Counts blank and comment lines too, so the number in a message is the line's place in the
    // file.
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Without a final line break, end is the text's size, so start passes it and the loop
        // ends.
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The test is on the raw line, so a row whose first cell begins with "#" is dropped as a
        // comment. A line holding only tabs is not empty and counts as a row.
        if (line.empty() || line[0] == '#') continue;
        const std::string where = name + ".tsv:" + std::to_string(lineNumber) + ": ";
        std::vector<std::string> cells = SplitTabs(line);
        // Having no columns yet marks the header as still to come. A line that gets here yields at
        // least one cell, so the header is taken exactly once.
        if (out.columns.empty()) {
            for (const std::string& cell : cells) {
                const size_t colon = cell.find(':');
                // Splits at the first colon. "id" gets an empty type and "id:INTEGER:x" the type
                // "INTEGER:x"; both fail the type check below.
                MasterColumn column{cell.substr(0, colon), colon == std::string::npos ? "" : cell.substr(colon + 1)};
                if (!IsTableName(column.name) ||
                    (column.type != "INTEGER" && column.type != "REAL" && column.type != "TEXT")) {
                    error =
                        where + "a column is \"name:INTEGER\", \"name:REAL\" or \"name:TEXT\", not \"" + cell + "\"";
                    return false;
                }
                for (const MasterColumn& other : out.columns) {
                    if (other.name == column.name) {
                        error = where + "the column " + column.name + " appears twice";
                        return false;
                    }
                }
                out.columns.push_back(std::move(column));
            }
            continue;
        }
        if (cells.size() != out.columns.size()) {
            error =
                where + std::to_string(cells.size()) + " cells for " + std::to_string(out.columns.size()) + " columns";
            return false;
        }
        std::vector<std::optional<std::string>> row(cells.size());
        for (size_t c = 0; c < cells.size(); ++c) {
            if (!UnescapeCell(cells[c], row[c])) {
                error = where + "a bad escape in column " + out.columns[c].name;
                return false;
            }
            const MasterColumn& column = out.columns[c];
            // NULL is accepted in a column of any type, and must be skipped here before the cell
            // is dereferenced.
            if (!row[c] || column.type == "TEXT") continue;
            const std::string& value = *row[c];
            char* endPointer = nullptr;
            if (column.type == "INTEGER")
                (void)std::strtoll(value.c_str(), &endPointer, 10);
            else
                (void)std::strtod(value.c_str(), &endPointer);
            // The parse must consume the whole value: for "12x" it stops at the "x" and the cell
            // is refused. The empty string needs its own test, since there the stopping point and
            // the end coincide.
            if (value.empty() || endPointer != value.c_str() + value.size()) {
                error = where + "\"" + value + "\" is not " + (column.type == "INTEGER" ? "an integer" : "a number") +
                        " (column " + column.name + ")";
                return false;
            }
        }
        out.rows.push_back(std::move(row));
    }
    // Reached with no columns when the text is empty or only blank lines and comments. A header
    // without rows is a valid, empty table.
    if (out.columns.empty()) {
        error = name + ".tsv: no column line";
        return false;
    }
    return true;
}

bool ReadMasterTables(const std::string& descriptionsFolder, std::vector<MasterTable>& out, std::string& error) {
    out.clear();
    std::error_code code;
    const std::filesystem::path folder = std::filesystem::path(descriptionsFolder) / "master";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, code)) {
        if (entry.is_regular_file() && entry.path().extension() == ".tsv") files.push_back(entry.path());
    }
    // Directory iteration has no specified order; sorting fixes the order of the tables and which
    // faulty file is reported first.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that fails to open has its fail bit set without end-of-file, so it is reported
        // here instead of being parsed as empty text.
        if (!in.good() && !in.eof()) {
            error = path.string() + ": could not be read";
            return false;
        }
        MasterTable table;
        // The file name without its extension becomes the table name, so it must itself be a plain
        // identifier.
        if (!ParseMasterTable(path.stem().string(), text, table, error)) return false;
        out.push_back(std::move(table));
    }
    return true;
}

// Rows match columns by position, so reordering this list changes which cell of a row each column
// receives. The same holds for the column lists below.
MasterTable AssetBundleTableColumns() {
    return MasterTable{"m_asset_bundle",
                       {{"id", "INTEGER"},
                        {"asset_bundle_name", "TEXT"},
                        {"version", "INTEGER"},
                        {"tag", "TEXT"},
                        {"dependencies", "TEXT"},
                        {"ios_file_size", "INTEGER"},
                        {"ios_encrypted_file_size", "INTEGER"},
                        {"android_file_size", "INTEGER"},
                        {"android_encrypted_file_size", "INTEGER"},
                        {"updated", "TEXT"}},
                       {}};
}

MasterTable AssetMapTableColumns() {
    return MasterTable{"m_asset_map",
                       {{"id", "INTEGER"}, {"asset_bundle_name", "TEXT"}, {"asset_name", "TEXT"}, {"i18n", "INTEGER"}},
                       {}};
}

MasterTable RawImageTableColumns() {
    return MasterTable{"m_raw_image",
                       {{"id", "INTEGER"},
                        {"tag", "TEXT"},
                        {"path", "TEXT"},
                        {"version", "INTEGER"},
                        {"encrypted_file_size", "INTEGER"},
                        {"updated", "TEXT"}},
                       {}};
}

MasterTable SoundBankTableColumns() {
    return MasterTable{"m_sound_bank",
                       {{"id", "INTEGER"},
                        {"file_path", "TEXT"},
                        {"version", "INTEGER"},
                        {"file_size", "INTEGER"},
                        {"updated", "TEXT"},
                        {"flag", "INTEGER"},
                        {"upload_member_id", "INTEGER"}},
                       {}};
}

MasterTable SoundBankEventTableColumns() {
    return MasterTable{"m_sound_bank_event",
                       {{"id", "INTEGER"}, {"bank_id", "INTEGER"}, {"event_name", "TEXT"}, {"event_id", "TEXT"}},
                       {}};
}

bool ReadMasterSchema(const std::string& descriptionsFolder, std::vector<MasterTable>& out, std::string& error) {
    if (!ReadMasterTables(descriptionsFolder, out, error)) return false;
    // The loop variable is a copy because elements of an initializer list are const; the copy can
    // then be moved into the result.
    for (MasterTable table : {AssetBundleTableColumns(), AssetMapTableColumns(), RawImageTableColumns(),
                              SoundBankTableColumns(), SoundBankEventTableColumns()}) {
        // Refuses a text file that describes a generated table, which would otherwise appear twice
        // in the schema.
        for (const MasterTable& described : out) {
            if (described.name == table.name) {
                error = "master/" + table.name + ".tsv: this table is made from other descriptions";
                return false;
            }
        }
        out.push_back(std::move(table));
    }
    // The generated tables were appended after the sorted described ones, so the whole list is
    // sorted again. Names are distinct by now, which leaves just one possible order.
    std::sort(out.begin(), out.end(), [](const MasterTable& a, const MasterTable& b) { return a.name < b.name; });
    return true;
}

}  // namespace SampleData
