// The master database swept: the sample's database copied once per case with one table bent (a column of one
// row set to NULL, an empty text, a text that is no number, a value past the 32-bit range at either end, an
// unknown kind, a dangling id; a row repeated; keys that differ only after a zero byte; every row removed),
// and every record class that reads that table walked whole (LoadAll, each getter, ToString). A walk ends in
// a value read, a refusal (a row's text that does not read, or a getter whose raise is its contract) or an
// escape; nothing may escape and no query may leave its connection open. A fixed seed's sample of the cases
// runs by default; MORVA_SWEEP=full runs them all. The counts are printed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/StoredValues.h"
#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MSerialCodeCampaign.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/records/MissionInfo.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordRefusals.h"
#include "game/masterdata/tests/RecordWalk.h"
#include "game/model/MissionItemModel.h"
#include "game/model/QuestStage.h"
#include "game/model/TimeBuffItemModel.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/corlib/Iteration.h"
#include "testsupport/CiFigures.h"
#include "testsupport/Sweeps.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {
using masterdatatest::MasterDataTest;

// The tables each walk's queries read, gathered by the query observer.
std::set<std::string>* t_tablesRead = nullptr;

void NoteTables(std::string_view query) {
    if (t_tablesRead == nullptr) return;
    for (size_t at = query.find(" FROM "); at != std::string_view::npos; at = query.find(" FROM ", at + 6)) {
        const size_t start = at + 6;
        size_t end = start;
        while (end < query.size() && query[end] != ' ' && query[end] != ',' && query[end] != ')') ++end;
        std::string name(query.substr(start, end - start));
        name.erase(std::remove(name.begin(), name.end(), '"'), name.end());
        t_tablesRead->insert(name);
    }
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

struct SweepCase {
    std::string table;
    std::string what;  // "column: kind" or the table-wide kind
    std::string sql;   // run on the copy after its table lost its constraints
};

constexpr const char* kFirstRow = " WHERE rowid = (SELECT min(rowid) FROM ";

std::vector<SweepCase> MakeCases(const std::vector<SampleData::MasterTable>& tables) {
    std::vector<SweepCase> cases;
    for (const SampleData::MasterTable& table : tables) {
        const std::string t = Quoted(table.name);
        const std::string firstRow = std::string(kFirstRow) + t + ")";
        for (const SampleData::MasterColumn& column : table.columns) {
            std::vector<std::pair<const char*, std::string>> values = {
                {"NULL", "NULL"}, {"empty text", "''"}, {"no number", "'not a number'"}};
            if (column.type == "REAL") {
                values.push_back({"past the range", "1e39"});
                values.push_back({"past the range below", "-1e39"});
                values.push_back({"infinite", "9e999"});
            } else if (column.type == "TEXT") {
                values.push_back({"past the range", "'2147483648'"});
                values.push_back({"past the range below", "'-2147483649'"});
                values.push_back({"unknown kind", "'no_such_kind'"});
                values.push_back({"dangling id", "'987654321'"});
            } else {
                values.push_back({"past the range", "2147483648"});
                values.push_back({"past the range below", "-2147483649"});
                values.push_back({"dangling id", "987654321"});
            }
            for (const auto& [kind, literal] : values) {
                cases.push_back({table.name, column.name + ": " + kind,
                                 "UPDATE " + t + " SET " + Quoted(column.name) + " = " + literal + firstRow});
            }
        }
        const std::string key = Quoted(table.columns.front().name);
        cases.push_back({table.name, "a row repeated", "INSERT INTO " + t + " SELECT * FROM " + t + firstRow});
        if (table.columns.front().type == "TEXT") {
            cases.push_back({table.name, "keys that differ after a zero byte",
                             "INSERT INTO " + t + " SELECT * FROM " + t + firstRow + "; UPDATE " + t + " SET " + key +
                                 " = " + key + " || char(0) || 'a'" + firstRow + "; UPDATE " + t + " SET " + key +
                                 " = " + key + " || char(0) || 'b' WHERE rowid = (SELECT max(rowid) FROM " + t + ")"});
        }
        cases.push_back({table.name, "every row removed", "DELETE FROM " + t});
    }
    return cases;
}

class MasterDatabaseSweepTest : public MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        std::string error;
        ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables_, error)) << error;
        // The tables the generator fills from other descriptions get two rows of their own to bend.
        for (SampleData::MasterTable& table : tables_) {
            for (int32_t row = 1; table.rows.empty() && row <= 2; ++row) {
                for (int32_t n = 1; n <= 2; ++n) {
                    std::vector<std::optional<std::string>> cells;
                    for (const SampleData::MasterColumn& column : table.columns)
                        cells.push_back(column.type == "TEXT" ? column.name + "_" + std::to_string(n)
                                                              : std::to_string(n));
                    table.rows.push_back(cells);
                }
            }
        }
        ASSERT_TRUE(SampleData::BuildMasterDatabase(tables_, base_, error)) << error;
        classes_ = masterdatatest::MasterRecordClasses();
        Sqlite::SetQueryObserver(&NoteTables);
    }
    void TearDown() override {
        Sqlite::SetQueryObserver(nullptr);
        t_tablesRead = nullptr;
        MasterDataTest::TearDown();
    }

    // The sample's database with the statements run on it (the table first copied without its key).
    void WriteCopy(const std::string& table, const std::string& sql) {
        WriteFile(FilePath("_master.db"), std::string(base_.begin(), base_.end()));
        if (!sql.empty()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(FilePath("_master.db").c_str(), &db), SQLITE_OK);
            const std::string t = Quoted(table);
            const std::string all =
                "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; CREATE TABLE sweep_copy AS SELECT * FROM " + t +
                "; DROP TABLE " + t + "; ALTER TABLE sweep_copy RENAME TO " + t + "; " + sql;
            char* message = nullptr;
            const int result = sqlite3_exec(db, all.c_str(), nullptr, nullptr, &message);
            const std::string text = message ? message : "";
            sqlite3_free(message);
            sqlite3_close(db);
            ASSERT_EQ(result, SQLITE_OK) << text << "\n" << all;
        }
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
    }

    // Which record classes read which table, from one walk of the unbent database.
    // A reader of the master data: a record class walked whole, or a model a screen builds from records.
    struct Reader {
        std::string name;  // the record class, or the model's reader
        std::function<System::Exception*()> read;
    };

    std::vector<Reader> Readers() {
        std::vector<Reader> readers;
        for (managed::Class* k : classes_) {
            readers.push_back({k->GetFullName(), [k] { return masterdatatest::WalkRecords(k, true).error; }});
        }
        using namespace Vantor::Model;
        auto model = [&readers](const char* name, auto build) {
            readers.push_back({name, [build] { return managed::CatchManaged(build); }});
        };
        model("Vantor.Model.TimeBuffItemModel", [] { TimeBuffItemModel::LoadAll(); });
        model("Vantor.Model.Orvels.MissionInfo", [] {
            managed::ForEach<MissionItemModel*>(Orvels::MissionInfo::GetMissionFreeItems(), [](auto*) {});
            managed::ForEach<MissionItemModel*>(Orvels::MissionInfo::GetMissionPeriodItems(System::String::Empty()),
                                                [](auto*) {});
        });
        model("Vantor.Model.Orvels.MSerialCodeCampaign", [] { Orvels::MSerialCodeCampaign::ActiveList(); });
        model("Vantor.Model.QuestStage", [] {
            for (const char* type : {"Main", "Guerrilla", "Weekly", "Limited"})
                QuestStage::GetByIds(QuestStage::GetAllQuestId(), System::String::New(type));
        });
        model("Vantor.Model.Orvels.MStageMission", [] {
            managed::ForEach<Orvels::MStageMission*>(
                Orvels::MStageMission::LoadAll(System::String::Empty())->GetEnumerator(),
                [](Orvels::MStageMission* mission) { mission->GetStageMissionText(); });
        });
        return readers;
    }

    // Which readers read which table, from one read of the unbent database.
    std::map<std::string, std::vector<size_t>> ReadersByTable(const std::vector<Reader>& readers) {
        WriteCopy("", "");
        std::map<std::string, std::vector<size_t>> byTable;
        for (size_t r = 0; r < readers.size(); ++r) {
            std::set<std::string> tables;
            // Every reader from empty caches, so a table another read cached still counts as read.
            Vantor::Model::Orvels::BaseMasterData::ClearCache();
            t_tablesRead = &tables;
            System::Exception* error = readers[r].read();
            t_tablesRead = nullptr;
            EXPECT_EQ(error, nullptr) << readers[r].name << ": " << (error ? error->ToString()->ToUTF8() : "");
            for (const std::string& table : tables) byTable[table].push_back(r);
        }
        return byTable;
    }

    std::vector<SampleData::MasterTable> tables_;
    std::vector<uint8_t> base_;
    std::vector<managed::Class*> classes_;
};

TEST_F(MasterDatabaseSweepTest, NoBentValueOfAnyTableEscapesAReaderOrLeavesAConnectionOpen) {
    const std::vector<Reader> allReaders = Readers();
    const auto readers = ReadersByTable(allReaders);
    std::vector<SweepCase> cases = MakeCases(tables_);
    const size_t all = cases.size();
    testsupport::TakeSweepSample(cases, 600);
    const auto started = std::chrono::steady_clock::now();
    int32_t refused = 0, escaped = 0, walks = 0;
    for (const SweepCase& c : cases) {
        WriteCopy(c.table, c.sql);
        const auto found = readers.find(c.table);
        if (found == readers.end()) continue;
        const int32_t connections = Sqlite::OpenConnectionCount();
        TakeLogLines();
        bool caseRefused = false;
        for (size_t r : found->second) {
            ++walks;
            System::Exception* error = allReaders[r].read();
            if (error == nullptr) continue;
            if (masterdatatest::IsRecordRefusal(allReaders[r].name, error)) {
                caseRefused = true;
                continue;
            }
            ++escaped;
            ADD_FAILURE() << c.table << " " << c.what << ": " << allReaders[r].name << ": "
                          << error->ToString()->ToUTF8();
        }
        // A value refused where it is read says so through the stored-value reporter (other lines, such as a
        // slot lookup past a record's slots, are no refusal of the bent value).
        for (const std::string& line : TakeLogLines())
            caseRefused = caseRefused || line.find("|Vantor.Common.StoredValues|") != std::string::npos;
        refused += caseRefused ? 1 : 0;
        EXPECT_EQ(Sqlite::OpenConnectionCount(), connections) << c.table << " " << c.what;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const bool leaked = testsupport::SweepLeakFound();
    char figure[256];
    std::snprintf(figure, sizeof(figure),
                  "master database sweep: %zu cases of %zu (%d walks), %d refused, %d escaped, %s, %.1f s",
                  cases.size(), all, walks, refused, escaped, leaked ? "leaks" : "no leak", seconds);
    testsupport::ReportFigure(figure);
    EXPECT_EQ(escaped, 0);
    EXPECT_FALSE(leaked);
}

}  // namespace

namespace {

std::string KeptDatabase(const std::string& name) {
    std::string root = MORVA_GAME_DESCRIPTIONS_DIR;
    root.resize(root.size() - std::string("/tools/sample-data/descriptions").size());
    return root + "/fuzz/regressions/fuzz_master_db_reader/" + name;
}

float ChartHP() { return Vantor::Model::Orvels::MCharacter::LoadFromPK(1001)->get_ChartHP(); }

// The hostile databases kept from earlier campaigns, read by every record class and by the readers a screen
// calls: each refuses its bad value where it reads it and says so, and the screen gets a value.
TEST_F(MasterDatabaseSweepTest, TheKeptHostileDatabasesAreRefusedWhereReadAndSaidOnce) {
    using namespace Vantor::Model::Orvels;
    struct Case {
        const char* file;
        std::function<void()> check;
        const char* said;  // a part of the one warning, or null for none
    };
    const Case cases[] = {
        {"unknown-payment-method",
         [] {
             // The boost bought with the unknown payment is left out of the shop; the other is offered.
             auto* items = Vantor::Model::TimeBuffItemModel::LoadAll();
             ASSERT_EQ(items->Count(), 1);
             EXPECT_EQ((*items)[0]->get_Id(), 6);
         },
         "an experience boost of the shop left out: Invalid payment: gold_bar m_immediately_content_shop:2"},
        {"soul-piece-without-its-items",
         [] {
             EXPECT_EQ(masterdatatest::Thrown([] { MSoulPiece::LoadFromPK(1)->get_ConsumeGold(); }),
                       "System.InvalidOperationException: No SMALL soul-piece item for the type of soul piece 1");
         },
         nullptr},
        {"chart-constant-null", [] { EXPECT_EQ(ChartHP(), 0.0f); }, "character.chart_min_hp: \"null\""},
        {"chart-constant-past-the-range", [] { EXPECT_EQ(MCharacter::LoadFromPK(1001)->get_ChartAtk(), 0.0f); },
         "character.chart_max_atk: \"1e39\""},
        {"character-without-chart-constants", [] { EXPECT_EQ(ChartHP(), 0.0f); }, "character.chart_min_hp"},
        {"constants-repeated-without-a-key",
         [] {
             EXPECT_EQ(MConstant::LoadById("character.chart_min_hp"), nullptr);
             EXPECT_EQ(ChartHP(), 0.0f);
         },
         "unreadable key (repeated) in m_constant row "},
        {"constant-keys-differ-after-a-zero-byte",
         [] { EXPECT_EQ(MConstant::LoadById("character.chart_min_hp"), nullptr); },
         "unreadable key (repeated) in m_constant row "},
        {"bundle-name-null",
         [] {
             EXPECT_EQ(MAssetBundle::LoadByName(nullptr), nullptr);
             EXPECT_EQ(MAssetMap::LoadFromPK(1)->get_AssetBundle(), nullptr);
             ASSERT_NE(MAssetMap::LoadFromPK(2)->get_AssetBundle(), nullptr);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = ReadFile(KeptDatabase(c.file));
        ASSERT_FALSE(bytes.empty());
        WriteFile(FilePath("_master.db"), bytes);
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        Vantor::Common::StoredValues::ResetReportsForTests();
        TakeLogLines();
        const int32_t connections = Sqlite::OpenConnectionCount();
        for (managed::Class* k : classes_) {
            const masterdatatest::RecordWalkResult walked = masterdatatest::WalkRecords(k, true);
            // A kept file holds only the tables of its case: SQLite refuses the others (plain Exception).
            if (walked.error != nullptr && !masterdatatest::IsRecordRefusal(walked.className, walked.error) &&
                managed::GetObjectClass(walked.error) != managed::ClassOf<System::Exception>())
                ADD_FAILURE() << walked.className << ": " << walked.error->ToString()->ToUTF8();
        }
        System::Exception* escaped = managed::CatchManaged(c.check);
        EXPECT_EQ(escaped, nullptr) << (escaped != nullptr ? escaped->ToString()->ToUTF8() : std::string());
        EXPECT_EQ(Sqlite::OpenConnectionCount(), connections);
        std::vector<std::string> said;
        for (const std::string& line : TakeLogLines())
            if (line.rfind("Warn|", 0) == 0) said.push_back(line);
        if (c.said == nullptr) continue;
        size_t matching = 0;
        for (const std::string& line : said) matching += line.find(c.said) != std::string::npos ? 1 : 0;
        EXPECT_EQ(matching, 1u) << testing::PrintToString(said);
    }
    EXPECT_FALSE(testsupport::SweepLeakFound());
}

}  // namespace

namespace {

// What a piece of work costs, counted (never timed): queries prepared, connections opened, managed allocations
// and bytes on this thread.
int64_t t_queries = 0;
void CountQuery(std::string_view) { ++t_queries; }

struct WorkCount {
    int64_t queries = 0, connections = 0;
    uint64_t allocations = 0, bytes = 0;
};

template <class F>
WorkCount CountWork(F&& work) {
    const int64_t queries = t_queries, connections = Sqlite::OpenedConnectionTotal();
    const uint64_t allocations = managed::GetAllocationCount(), bytes = managed::GetAllocatedBytes();
    work();
    return {t_queries - queries, Sqlite::OpenedConnectionTotal() - connections,
            managed::GetAllocationCount() - allocations, managed::GetAllocatedBytes() - bytes};
}

struct GrowthCase {
    std::string table;
    std::string what;                        // "rows" or the packed text's column
    std::function<std::string(size_t)> sql;  // the statements growing the table's copy to a size
};

// A packed text's separator: the first of these its value holds.
char PackedSeparator(const std::string& value) {
    for (char c : {'&', '|', ',', '\t', '\n'})
        if (value.find(c) != std::string::npos) return c;
    return '\0';
}

std::string SqlText(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    return quoted + "'";
}

std::vector<GrowthCase> MakeGrowthCases(const std::vector<SampleData::MasterTable>& tables) {
    std::vector<GrowthCase> cases;
    for (const SampleData::MasterTable& table : tables) {
        const std::string t = Quoted(table.name);
        const SampleData::MasterColumn& keyColumn = table.columns.front();
        const std::string key = Quoted(keyColumn.name);
        // Copies of the rows under new keys: past the largest numeric key, or the key with "~n" appended.
        int64_t largest = 0;
        for (const auto& row : table.rows)
            if (row.front() && keyColumn.type != "TEXT")
                largest = std::max<int64_t>(largest, std::atoll(row.front()->c_str()));
        std::string select;
        for (const SampleData::MasterColumn& column : table.columns) {
            if (!select.empty()) select += ", ";
            if (&column != &keyColumn)
                select += Quoted(column.name);
            else if (keyColumn.type == "TEXT")
                select += key + " || '~' || row_number() OVER ()";
            else
                select += std::to_string(largest) + " + row_number() OVER ()";
        }
        const size_t have = table.rows.size();
        cases.push_back({table.name, "rows", [=](size_t rows) {
                             const size_t copies = (rows - have + have - 1) / have;
                             return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                                    std::to_string(copies) + ") INSERT INTO " + t + " SELECT " + select + " FROM " + t +
                                    ", n LIMIT " + std::to_string(rows - have);
                         }});
        for (size_t c = 1; c < table.columns.size(); ++c) {
            if (table.columns[c].type != "TEXT") continue;
            for (size_t r = 0; r < table.rows.size(); ++r) {
                const std::optional<std::string>& cell = table.rows[r][c];
                const char separator = cell ? PackedSeparator(*cell) : '\0';
                if (separator == '\0') continue;
                const std::string value = *cell;
                const std::string column = Quoted(table.columns[c].name);
                cases.push_back({table.name, table.columns[c].name, [=](size_t bytes) {
                                     std::string grown = value;
                                     while (grown.size() < bytes) grown += separator + value;
                                     return "UPDATE " + t + " SET " + column + " = " + SqlText(grown) +
                                            " WHERE rowid = (SELECT rowid FROM " + t + " WHERE " + column + " = " +
                                            SqlText(value) + " LIMIT 1)";
                                 }});
                break;
            }
        }
    }
    return cases;
}

// Each table grown to many rows and each packed text to a megabyte, read by the readers of its table at two
// sizes ten times apart: the queries and connections stay the same (every lookup cached or batched), the managed
// allocations and bytes grow about ten times (work per element per element would give a hundred). Every case at a
// tenth of the sizes by default (a sample in the sanitizers' build); MORVA_SWEEP=full at 10,000 and 100,000 rows
// and 100 kB and 1 MB texts.
TEST_F(MasterDatabaseSweepTest, EveryTableAndPackedTextGrownTenTimesIsReadInWorkLinearInItsSize) {
    const std::vector<Reader> allReaders = Readers();
    const auto readers = ReadersByTable(allReaders);
    std::vector<GrowthCase> cases = MakeGrowthCases(tables_);
    const size_t all = cases.size();
    const char* mode = std::getenv("MORVA_SWEEP");
    const bool full = mode != nullptr && std::string(mode) == "full";
    testsupport::TakeSweepSample(cases, cases.size());  // all but in the sanitizers' build
    const size_t rows[2] = {full ? 10000u : 1000u, full ? 100000u : 10000u};
    const size_t bytes[2] = {full ? 100000u : 10000u, full ? 1000000u : 100000u};
    constexpr double kMostGrowth = 12.0;
    Sqlite::SetQueryObserver(&CountQuery);
    const auto started = std::chrono::steady_clock::now();
    int32_t read = 0, failed = 0;
    double largestGrowth = 0;
    std::string largestAt;
    for (const GrowthCase& c : cases) {
        const auto found = readers.find(c.table);
        if (found == readers.end()) continue;
        const bool byRows = c.what == "rows";
        const std::string name = c.table + " " + c.what;
        WorkCount counts[2];
        bool sound = true;
        for (int size = 0; size < 2 && sound; ++size) {
            WriteCopy(c.table, c.sql(byRows ? rows[size] : bytes[size]));
            // Written an hour ago, as a game's file is: the store keeps what it may keep of a settled file.
            timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3600, 0}};
            ASSERT_EQ(utimensat(AT_FDCWD, FilePath("_master.db").c_str(), times, 0), 0);
            managed::Collect();
            counts[size] = CountWork([&] {
                for (size_t r : found->second) {
                    System::Exception* error = allReaders[r].read();
                    if (error != nullptr && !masterdatatest::IsRecordRefusal(allReaders[r].name, error)) {
                        ADD_FAILURE() << name << " at " << (byRows ? rows[size] : bytes[size]) << ": "
                                      << allReaders[r].name << ": " << error->ToString()->ToUTF8();
                        sound = false;
                    }
                }
            });
        }
        if (!sound) {
            ++failed;
            continue;
        }
        const WorkCount& small = counts[0];
        const WorkCount& large = counts[1];
        const double growth = std::max(double(large.allocations) / double(std::max<uint64_t>(small.allocations, 1)),
                                       double(large.bytes) / double(std::max<uint64_t>(small.bytes, 1)));
        if (growth > largestGrowth) {
            largestGrowth = growth;
            largestAt = name;
        }
        // A few queries either way (a cache's limit) but none per element.
        const bool queriesGrow = large.queries > small.queries + 2 || large.connections > small.connections + 2;
        if (growth > kMostGrowth || queriesGrow) {
            ++failed;
            ADD_FAILURE() << name << ": " << small.queries << " queries, " << small.connections << " connections, "
                          << small.allocations << " allocations of " << small.bytes << " bytes small; " << large.queries
                          << ", " << large.connections << ", " << large.allocations << " of " << large.bytes
                          << " large (" << growth << " times)";
            continue;
        }
        ++read;
    }
    Sqlite::SetQueryObserver(&NoteTables);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char figure[320];
    std::snprintf(figure, sizeof(figure),
                  "grown master database: %zu cases of %zu at %zu/%zu rows and %zu/%zu bytes, %d linear, %d failed, "
                  "largest growth %.2f (%s), %.1f s",
                  cases.size(), all, rows[0], rows[1], bytes[0], bytes[1], read, failed, largestGrowth,
                  largestAt.c_str(), seconds);
    testsupport::ReportFigure(figure);
    EXPECT_EQ(failed, 0);
}

}  // namespace
