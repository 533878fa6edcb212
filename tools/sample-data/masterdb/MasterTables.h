#pragma once
// The master tables of the sample, as text: a tab-separated file per table named after it
// ("m_constant.tsv"). Lines starting with "#" are comments, the first other line names the columns as
// "name:TYPE" (INTEGER, REAL or TEXT; the first column is the primary key), every further line is a row.
// In a cell, "\\N" is NULL and "\\t", "\\n", "\\\\" stand for a tab, a line break and a backslash.
//
// The tables the generator makes from other descriptions (asset bundles and maps, raw images, sound
// banks and their events) have their columns here too, so a test can build every table's schema.

#include <optional>
#include <string>
#include <vector>

namespace SampleData {

struct MasterColumn {
    std::string name;
    std::string type;  // INTEGER, REAL or TEXT
};

struct MasterTable {
    std::string name;
    std::vector<MasterColumn> columns;
    std::vector<std::vector<std::optional<std::string>>> rows;  // a cell per column; nullopt is NULL
};

// Reads one table from its text; false with a message naming the line.
bool ParseMasterTable(const std::string& name, const std::string& text, MasterTable& out, std::string& error);
// Every "<folder>/master/*.tsv", in name order.
bool ReadMasterTables(const std::string& descriptionsFolder, std::vector<MasterTable>& out, std::string& error);

// The generated tables, without rows.
MasterTable AssetBundleTableColumns();
MasterTable AssetMapTableColumns();
MasterTable RawImageTableColumns();
MasterTable SoundBankTableColumns();
MasterTable SoundBankEventTableColumns();
// The described tables and the generated ones (empty), in name order: every table of the sample's
// master database with its columns.
bool ReadMasterSchema(const std::string& descriptionsFolder, std::vector<MasterTable>& out, std::string& error);

}  // namespace SampleData
