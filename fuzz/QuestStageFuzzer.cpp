// Quest stages from hostile master rows: the input fills the stage, block, assignment, event and barricade
// rows (ids, block slots, location, size and enemy-list texts, formation types, boss slots) and the slot
// limits, over a few fixed enemy, boss, map, box and mission rows; then a stage is built alone
// (GetById) and as a batch (GetByIds), and the built stages are walked. Malformed texts and missing rows
// fail a stage's build with the errors the stage and block preparation document, and the stage is then
// left out (none alone, missing from the batch); any other exception is a fault.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MBossAi.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/records/MMapModel.h"
#include "game/masterdata/records/MQuestBlock.h"
#include "game/masterdata/records/MQuestBlockAssignment.h"
#include "game/masterdata/records/MQuestBlockEvent.h"
#include "game/masterdata/records/MQuestBoxModel.h"
#include "game/masterdata/records/MQuestStage.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MStageMission.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/model/QuestStage.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using namespace Vantor::Model;
using namespace Vantor::Model::Orvels;
using Value = std::optional<std::string>;  // none: NULL
using Row = std::map<std::string, Value>;

// Filled in by StartWorld and then used by Write to delete and recreate the file, so StartWorld
// has to run before Write.
std::string s_databasePath;

// The work sits in the initializer of a static local, so it runs on the first call and later
// inputs pay nothing for it. The path is computed after StartScriptingWorld because it goes
// through managed strings.
void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.privateApplicationFolder = true;  // the master database is rewritten per input
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        Sqlite::SetStepBudget(200000);
        return true;
    }();
    (void)started;
}

// The input as small numbers and texts; zeros once it runs out.
class Input {
  public:
    // Keeps the pointer without copying, so the fuzzer's buffer must outlive this object.
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    // Returns 0 to 255. Past the end it keeps returning 0 and at_ stays at size_, so a short input
    // still fills complete tables.
    int Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Gives 0 to mod - 1 as decimal text. It draws one byte, so a mod above 256 would not widen
    // the range.
    std::string Number(int mod) { return std::to_string(Byte() % mod); }
    // Mostly the characters the packed texts are made of, so the readers get past their first check.
    Value Text() {
        // Lengths 0 to 18 give a text and 19 gives NULL, so an empty text and a missing value are
        // separate cases. Once the input has run out, the length is 0 and the text empty.
        const int length = Byte() % 20;
        if (length == 19) return std::nullopt;
        // Repeated characters raise their odds: '&' takes 3 of the 20 places. The bytes 3, 1, 15,
        // 2 read as length 3, then '1', '@', '2', giving "1@2". The index leaves out the array's
        // closing NUL, which would otherwise cut the text short when bound.
        static const char kAlphabet[] = "0123456789&&&==@-- x";
        std::string text;
        for (int i = 0; i < length; ++i) text += kAlphabet[Byte() % (sizeof(kAlphabet) - 1)];
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The table of a record class, its columns taken from the class's select text.
struct Table {
    std::string name;
    // The order here sets both the order of the created columns and the slots the values are bound
    // to.
    std::vector<std::string> columns;
    // Keyed by column name. Write looks up the names in columns, so a column without a key becomes
    // NULL, and a key that matches no column is silently ignored.
    std::vector<Row> rows;
};

// Expects "SELECT a, b FROM t": 7 skips "SELECT ", 6 skips " FROM ", and commas are followed by
// one space. That example gives the name "t" and the columns "a" and "b". Whatever follows " FROM
// " becomes the table name, so the statement must end there.
Table TableOf(const char* selectStatement) {
    std::string text = selectStatement;
    const size_t from = text.rfind(" FROM ");
    Table table{text.substr(from + 6), {}, {}};
    std::string list = text.substr(7, from - 7);
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(", ", start);
        if (comma == std::string::npos) comma = list.size();
        table.columns.push_back(list.substr(start, comma - start));
        start = comma + 2;
    }
    return table;
}

// Rebuilds the database from nothing. The old file has to go first, or CREATE TABLE would fail on
// the tables of the previous input. Once ok turns false the remaining SQL is skipped, but
// statements are still finalized and the database closed.
bool Write(const std::vector<Table>& tables) {
    ::unlink(s_databasePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(s_databasePath.c_str(), &db) != SQLITE_OK) return false;
    // One transaction around all the inserts spares a separate commit to disk for each row.
    bool ok = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const Table& table : tables) {
        std::string create = "CREATE TABLE " + table.name + " (";
        std::string insert = "INSERT INTO " + table.name + " VALUES (";
        for (size_t i = 0; i < table.columns.size(); ++i) {
            // Columns get no declared type, so SQLite applies no conversion and a value keeps the
            // integer or text type it is bound with.
            create += (i ? ", " : "") + table.columns[i];
            insert += i ? ", ?" : "?";
        }
        ok = ok && sqlite3_exec(db, (create + ")").c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_stmt* statement = nullptr;
        ok = ok && sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &statement, nullptr) == SQLITE_OK;
        for (const Row& row : table.rows) {
            if (!ok) break;
            // A stepped statement must be reset before it can be bound again. Reset keeps the old
            // bindings, which is why the loop below binds NULL explicitly instead of skipping
            // absent values.
            sqlite3_reset(statement);
            for (size_t i = 0; i < table.columns.size(); ++i) {
                auto it = row.find(table.columns[i]);
                const int slot = int(i) + 1;
                if (it == row.end() || !it->second) {
                    sqlite3_bind_null(statement, slot);
                } else if (!it->second->empty() && it->second->find_first_not_of("0123456789-") == std::string::npos &&
                           it->second->size() < 10) {
                    // Short texts made of digits and '-' are stored as integers, including those
                    // from Text(): "007" becomes 7, "3-1" becomes 3 and "--" becomes 0. The limit
                    // of nine characters keeps the value within an int; longer digit runs stay
                    // text, as does the empty text.
                    sqlite3_bind_int(statement, slot, std::atoi(it->second->c_str()));
                } else {
                    sqlite3_bind_text(statement, slot, it->second->c_str(), -1, SQLITE_TRANSIENT);
                }
            }
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        // Has to precede the close, since sqlite3_close refuses while a statement is open. With a
        // null statement, after a failed prepare, it does nothing.
        sqlite3_finalize(statement);
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Draws from the input in a fixed order, so adding, removing or moving a read changes what the
// bytes of an existing corpus entry mean. The id of each stage row is also appended to stageIds
// for the caller to request.
std::vector<Table> Tables(Input& in, std::vector<int32_t>& stageIds) {
    Table constants = TableOf(MConstant::SELECT_STMT);
    const char* limits[] = {"quest.stage.max_blocks", "quest.block.max_spwn_point", "quest.block.max_box_point",
                            "quest.block.max_bosses"};
    // Limits run from 0 to 7, while the rows below offer 5 block, 6 spawn point, 3 box and 2 boss
    // slots, so a limit can fall below or above what the rows hold.
    for (const char* key : limits) constants.rows.push_back({{"id", key}, {"value", in.Number(8)}});

    Table stages = TableOf(MQuestStage::SELECT_STMT);
    for (int i = 0; i < 3; ++i) {
        // Three rows share the ids 1 to 4, so duplicates occur: the bytes 0 and 4 both give id 1.
        // The tables have no key constraint, so both rows are inserted, and stageIds then holds
        // the id twice.
        Row row{{"id", std::to_string(1 + in.Byte() % 4)}, {"stage_type", "mix_boss_small"}};
        for (int slot = 1; slot <= 5; ++slot) {
            const int block = in.Byte() % 7;  // 0: none, 6: a block without rows
            row["m_quest_block_id" + std::to_string(slot)] = block == 0 ? "0" : std::to_string(10 + block);
        }
        // Only mission 1 has a row, so 2 and 3 name missing ones.
        for (int slot = 1; slot <= 3; ++slot) row["m_stage_mission_id" + std::to_string(slot)] = in.Number(4);
        for (const char* theater : {"before_action", "before_boss1", "before_boss2", "result"})
            row[std::string("m_character_theater_id_") + theater] = in.Number(3);
        row["exp_coefficient"] = in.Number(256);
        row["coin_coefficient"] = in.Number(256);
        stageIds.push_back(std::atoi(row["id"]->c_str()));
        stages.rows.push_back(row);
    }

    Table blocks = TableOf(MQuestBlock::SELECT_STMT);
    Table assignments = TableOf(MQuestBlockAssignment::SELECT_STMT);
    Table events = TableOf(MQuestBlockEvent::SELECT_STMT);
    Table barricades = TableOf(MQuestBlockBarricade::SELECT_STMT);
    for (int id = 11; id <= 15; ++id) {
        // Bit 1 stands for the block row, 2 for the assignment, 4 for the events and 8 for the
        // barricades; 5 gives a block with events alone. An absent row draws no bytes, so the next
        // one starts reading where it would have.
        const int present = in.Byte();  // which of the block's rows exist
        const std::string key = std::to_string(id);
        if (present & 1) {
            // Models run from 0 to 2, but the map table below has only row 1.
            Row row{{"id", key}, {"model_id", in.Number(3)}, {"start_point", in.Text()}, {"clear_condition", "1"}};
            for (int n = 1; n <= 6; ++n) {
                const std::string p = "spawn_point" + std::to_string(n) + "_formation_";
                row[p + "type"] = in.Number(7);
                row[p + "amount"] = in.Number(6);
                row[p + "range"] = in.Number(256);
                row["spawn_point" + std::to_string(n) + "_location"] = in.Text();
            }
            row["boss_location1"] = in.Text();
            row["boss_location2"] = in.Text();
            for (int n = 1; n <= 3; ++n) {
                row["box_point" + std::to_string(n) + "_location"] = in.Text();
                row["box_point" + std::to_string(n) + "_model_id"] = in.Number(5);
            }
            blocks.rows.push_back(row);
        }
        if (present & 2) {
            Row row{{"id", key}, {"is_night", in.Number(3)}, {"remove_destroyed_boss", in.Number(3)}};
            for (int n = 1; n <= 6; ++n) row["spawn_point" + std::to_string(n) + "_enemy_ids"] = in.Text();
            for (const char* boss : {"boss_id1", "boss_id2"}) {
                // 1001 has a boss row and 1002 has none; likewise AI 1001 exists and 5 does not,
                // so either lookup can miss by itself.
                const int pick = in.Byte() % 3;
                row[boss] = pick == 0 ? "0" : pick == 1 ? "1001" : "1002";
                row[std::string(boss) + "_ai"] = in.Byte() % 2 ? "1001" : "5";
                row[std::string(boss) + "_level"] = in.Number(100);
                row[std::string(boss) + "_character_element"] = in.Number(7);
            }
            assignments.rows.push_back(row);
        }
        if (present & 4) {
            Row row{{"id", key}};
            for (int n = 1; n <= 3; ++n) {
                const std::string p = "event" + std::to_string(n) + "_";
                row[p + "location"] = in.Text();
                row[p + "size"] = in.Text();
                row[p + "type"] = in.Number(3);
                row[p + "property"] = in.Text();
            }
            events.rows.push_back(row);
        }
        if (present & 8) {
            Row row{{"id", key}};
            for (int n = 1; n <= 3; ++n) {
                const std::string p = "barricade" + std::to_string(n) + "_";
                row[p + "location"] = in.Text();
                row[p + "size"] = in.Text();
                row[p + "is_destroyable"] = in.Number(3);
            }
            barricades.rows.push_back(row);
        }
    }

    // The rows the blocks name, fixed.
    Table enemies = TableOf(MEnemy::SELECT_STMT);
    for (const char* id : {"1", "2", "3"})
        enemies.rows.push_back({{"id", id}, {"resource_3d_id", std::string("E") + id}});
    Table bosses = TableOf(MBoss::SELECT_STMT);
    bosses.rows.push_back({{"id", "1001"}, {"resource_3d_id", "B1"}});
    Table ais = TableOf(MBossAi::SELECT_STMT);
    ais.rows.push_back({{"id", "1001"}});
    ais.rows.push_back({{"id", "99999"}});
    Table maps = TableOf(MMapModel::SELECT_STMT);
    maps.rows.push_back({{"id", "1"}, {"path", "Maps/M1"}});
    Table boxes = TableOf(MQuestBoxModel::SELECT_STMT);
    boxes.rows.push_back({{"id", "1"}, {"path", "Box/B1"}});
    Table missions = TableOf(MStageMission::SELECT_STMT);
    missions.rows.push_back({{"id", "1"}, {"mission_type", "quest_clear"}});
    // No thumbnails: the enemies' preload finds no rows.
    Table rawImages = TableOf(MRawImage::SELECT_STMT);
    // Tables without rows are returned too, because Write must create them: a query then finds
    // nothing instead of failing on an unknown table.
    return {constants, stages, blocks, assignments, events,   barricades, enemies,
            bosses,    ais,    maps,   boxes,       missions, rawImages};
}

// A missing row, an unusable text or a slot limit the rows do not meet: what the build documents.
bool IsAnAnswer(System::Exception* error) {
    // Compares the exact class, so an exception derived from one of these still counts as a fault.
    // A newly documented build error has to be added here.
    managed::Class* k = managed::GetObjectClass(error);
    return k == managed::ClassOf<System::FormatException>() ||
           k == managed::ClassOf<System::IndexOutOfRangeException>() ||
           k == managed::ClassOf<System::OverflowException>() ||
           k == managed::ClassOf<System::NullReferenceException>() ||
           k == managed::ClassOf<System::InvalidOperationException>() ||
           k == managed::ClassOf<System::Collections::Generic::KeyNotFoundException>();
}

// The results are dropped; the calls matter for what they may throw. The callers run this inside
// CatchManaged, so an exception from the walk is judged by the same list as one from the build.
void Walk(QuestStage* stage) {
    if (stage == nullptr) return;
    stage->get_TheaterIds();
    stage->GetAllSpawnEnemyModelIds();
    QuestBlockSequence* sequence = stage->GetSequence();
    // The count comes from the block list while the blocks come from the sequence. Two blocks give
    // GetCurrent, GetNext, GetCurrent, GetNext, so GetNext is also called after the last block is
    // read.
    for (int32_t i = 0; i < stage->get_Blocks()->Count(); ++i) {
        MQuestBlock* block = sequence->GetCurrent();
        block->GetAllSpawnedEnemies();
        block->GetAllSpawnedBosses();
        block->get_IsBossDestroyable();
        sequence->GetNext();
    }
}

// Null means nothing was thrown. For a fault the message goes out before the abort, which makes
// the fuzzer keep the input.
void Check(const char* what, System::Exception* error) {
    if (error != nullptr && !IsAnAnswer(error)) {
        std::fprintf(stderr, "fuzz_quest_stage (%s): %s\n", what, managed::ToUTF8(error->ToString()).c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    Input in(data, size);
    std::vector<int32_t> stageIds;
    if (!Write(Tables(in, stageIds))) return 0;  // the file could not be written
    // The file at the same path has just been replaced, so both clears belong between the write
    // and the first query; otherwise state from the previous input could answer for this one.
    BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    // Taken before the builds and compared after them, so connections already open do not count,
    // while one left behind by a build that threw does.
    const int32_t connections = Sqlite::OpenConnectionCount();
    for (int32_t id : stageIds) {
        // Each id gets its own catch, so a stage that fails does not keep the following ones from
        // being built.
        Check("GetById", managed::CatchManaged([id] { Walk(QuestStage::GetById(id, System::String::New("Main"))); }));
    }
    Check("GetByIds", managed::CatchManaged([&stageIds] {
              auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
              for (int32_t id : stageIds) ids->Add(id);
              // Stage rows have ids 1 to 4, so 99 puts at least one unknown id in every batch.
              ids->Add(99);
              QuestStage::StageList* stages = QuestStage::GetByIds(ids, System::String::New("Main"));
              for (int32_t i = 0; i < stages->Count(); ++i) Walk(stages->get_Item(i));
          }));
    if (Sqlite::OpenConnectionCount() != connections) {
        std::fprintf(stderr, "fuzz_quest_stage: a query left its connection open\n");
        std::abort();
    }
    return 0;
}
