// The master database swept: the sample's database copied once per case with one table bent (a column of one
// row set to NULL, an empty text, a text that is no number, a value past the 32-bit range at either end, an
// unknown kind, a dangling id; a row repeated; keys that differ only after a zero byte; every row removed),
// and every record class that reads that table walked whole (LoadAll, each getter, ToString). A walk ends in
// a value read, a refusal (a row's text that does not read, or a getter whose raise is its contract) or an
// escape; nothing may escape and no query may leave its connection open. A fixed seed's sample of the cases
// runs by default; MORVA_SWEEP=full runs them all. The counts are printed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
