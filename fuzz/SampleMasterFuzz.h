#pragma once
// The sample master for the fuzz targets that rewrite it per input: the sample schema read once, tables filled
// from named cells (unnamed integers 0, unnamed texts empty), the database written where the game reads it and
// the record caches dropped; and the input read a byte at a time (0 past its end).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/managed/String.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace fuzzsupport {

struct FuzzBytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    int Next() { return at < size ? data[at++] : 0; }
    bool Done() const { return at >= size; }
};

using SampleRow = std::vector<std::pair<const char*, std::optional<std::string>>>;

inline void FillSampleTable(SampleData::MasterTable& table, const std::vector<SampleRow>& rows) {
    table.rows.clear();
    for (const SampleRow& values : rows) {
        std::vector<std::optional<std::string>> row(table.columns.size());
        for (size_t c = 0; c < table.columns.size(); ++c) {
            row[c] = table.columns[c].type == "INTEGER" ? std::optional<std::string>("0") : std::string();
            for (const auto& [name, value] : values)
                if (table.columns[c].name == name) row[c] = value;
        }
        table.rows.push_back(row);
    }
}

// Call once the scripting world stands (the persistent folder comes from the platform layer).
class SampleMaster {
  public:
    bool Start(std::string& error) {
        if (!SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, schema_, error)) return false;
        path_ = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        return true;
    }
    const std::vector<SampleData::MasterTable>& Schema() const { return schema_; }

    bool Write(const std::vector<SampleData::MasterTable>& tables) const {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!SampleData::BuildMasterDatabase(tables, bytes, error)) return false;
        std::remove(path_.c_str());
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        return true;
    }

  private:
    std::vector<SampleData::MasterTable> schema_;
    std::string path_;
};

}  // namespace fuzzsupport
