#pragma once
// A master database of the test's own in a home of its own: the text helpers' and the user state's
// suites read NG words, constants and products from it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace usertest {

using Row = std::vector<std::optional<std::string>>;

inline SampleData::MasterTable Table(const char* name, std::vector<std::pair<const char*, const char*>> columns,
                                     std::vector<Row> rows) {
    SampleData::MasterTable table{name, {}, std::move(rows)};
    for (const auto& [column, type] : columns) table.columns.push_back({column, type});
    return table;
}
// The product table (the shop's packs and the storage extensions) with its columns in the master's order.
inline SampleData::MasterTable Products(std::vector<Row> rows) {
    return Table("m_product",
                 {{"id", "INTEGER"},
                  {"name", "TEXT"},
                  {"payment_method", "TEXT"},
                  {"price", "INTEGER"},
                  {"content_type", "TEXT"},
                  {"content_id", "INTEGER"},
                  {"content_quantity", "INTEGER"},
                  {"description", "TEXT"},
                  {"m_product_bonus_id", "INTEGER"},
                  {"start_date", "TEXT"},
                  {"end_date", "TEXT"}},
                 std::move(rows));
}

inline SampleData::MasterTable NgWords(const std::vector<std::string>& words) {
    std::vector<Row> rows;
    for (size_t i = 0; i < words.size(); ++i) rows.push_back({std::to_string(i + 1), "ja", words[i]});
    return Table("m_ng_word", {{"id", "INTEGER"}, {"lang", "TEXT"}, {"word", "TEXT"}}, rows);
}
// The master dictionary holding these keys, each text the same in both languages.
inline SampleData::MasterTable Dictionary(std::initializer_list<std::pair<const char*, const char*>> texts) {
    std::vector<std::pair<const char*, const char*>> columns;
    for (const char* c : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en", "builtin_tsv",
                          "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja", "memo_max_characters_en",
                          "memo_max_rows_en"})
        columns.push_back({c, "TEXT"});
    std::vector<Row> rows;
    for (const auto& [key, text] : texts) {
        Row row(12);
        row[0] = key;
        row[2] = text;
        row[4] = text;
        rows.push_back(row);
    }
    return Table("m_dictionary", columns, rows);
}
// A character whitelist asset of the space, digits and ASCII letters: a header word, then the listed code points in
// order, each as four big-endian bytes.
inline std::string AsciiWhitelistBytes() {
    std::vector<int32_t> listed = {0x20};
    for (int32_t c = '0'; c <= '9'; ++c) listed.push_back(c);
    for (int32_t c = 'A'; c <= 'Z'; ++c) listed.push_back(c);
    for (int32_t c = 'a'; c <= 'z'; ++c) listed.push_back(c);
    std::string bytes;
    auto put = [&](int32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(char(uint32_t(v) >> shift & 0xFF));
    };
    put(0);
    for (int32_t c : listed) put(c);
    return bytes;
}
inline SampleData::MasterTable Constants(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<Row> rows;
    for (const auto& [id, value] : values) rows.push_back({id, value, std::nullopt});
    return Table("m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}}, rows);
}

// Stored values a limit kept as a master constant may hold that no reader can take as a decimal integer.
struct HostileConstant {
    const char* what;
    std::optional<std::string> value;  // nullopt: NULL
    bool present = true;               // false: no row at all
};
inline const std::vector<HostileConstant>& HostileConstants() {
    static const std::vector<HostileConstant> values = {{"no row", std::nullopt, false},
                                                        {"NULL", std::nullopt},
                                                        {"empty", ""},
                                                        {"text", "lots"},
                                                        {"too large", "99999999999"},
                                                        {"a fraction", "1.5"},
                                                        {"trailing text", "12abc"}};
    return values;
}
// The tables with the m_constant row `id` holding the hostile value (added or replaced, or removed for "no row").
inline std::vector<SampleData::MasterTable> WithConstant(std::vector<SampleData::MasterTable> tables,
                                                         const std::string& id, const HostileConstant& stored) {
    for (SampleData::MasterTable& table : tables) {
        if (table.name != "m_constant") continue;
        size_t idColumn = 0, valueColumn = 1;
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == "id") idColumn = c;
            if (table.columns[c].name == "value") valueColumn = c;
        }
        std::erase_if(table.rows, [&](const Row& row) { return row[idColumn] == std::optional<std::string>(id); });
        if (!stored.present) return tables;
        Row row(table.columns.size());
        row[idColumn] = id;
        row[valueColumn] = stored.value;
        table.rows.push_back(row);
        return tables;
    }
    if (stored.present)
        tables.push_back(Table("m_constant", {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                               {{id, stored.value, std::nullopt}}));
    return tables;
}

// Over any game-world fixture (the message boxes' suite adds its prefabs below it).
template <class Base = gametest::GameWorldTest>
class UserWorldTestOf : public Base {
  protected:
    void SetUp() override {
        Base::SetUp();
        environment_.SetHomeDirectory(this->Folder());
        ios::SetAppEnvironment(&environment_);
        Pinwale::IosPlatform::ResetCachedValues();
        files_ = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        std::filesystem::create_directories(files_);
    }
    void TearDown() override {
        std::filesystem::remove(files_ + "/_master.db");
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        ios::SetAppEnvironment(nullptr);
        Pinwale::IosPlatform::ResetCachedValues();
        Base::TearDown();
    }
    void WriteMaster(const std::vector<SampleData::MasterTable>& tables) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
        const std::string path = files_ + "/_master.db";
        std::filesystem::remove(path);  // a new file, as a download would leave
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Each database a different time stamp, as files downloaded apart have: the NG-word copy keys on it.
        static int written = 0;
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++written));
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
    }

  private:
    ios::RecordingAppEnvironment environment_;
    std::string files_;
};
// A class, not an alias, so that suites name it as their base.
class UserWorldTest : public UserWorldTestOf<> {};

}  // namespace usertest
