// A stored quest play snapshot as a resumed battle reads it, over a small master database of enemies and
// bosses: the records reset, then the snapshot taken over. A refused snapshot (FormatException) or the
// database's refusal (the class library's plain Exception) is the answer and must leave the records as they
// were; a taken snapshot is written again and read back, and from then on its text must not change.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/battle/quest/QuestRecords.h"
#include "game/masterdata/records/MBoss.h"
#include "game/masterdata/records/MEnemy.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"

namespace {
using Vantor::Menus::Quest::QuestRecords;

// A table with the record's columns (taken from its query) and rows 1 to 3, every other value 0.
std::string TableOf(const std::string& select, const char* table) {
    const size_t from = select.find(" FROM ");
    std::string columns = select.substr(7, from - 7);
    std::string sql = std::string("CREATE TABLE ") + table + " (" + columns + ");";
    size_t count = 1;
    for (char c : columns) count += c == ',' ? 1 : 0;
    for (int id = 1; id <= 3; ++id) {
        sql += std::string("INSERT INTO ") + table + " VALUES (" + std::to_string(id);
        for (size_t i = 1; i < count; ++i) sql += ", 0";
        sql += ");";
    }
    return sql;
}

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;  // "_master.db" is written by other targets running alongside
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        const std::string path =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        std::remove(path.c_str());
        sqlite3* db = nullptr;
        const std::string sql = TableOf(Vantor::Model::Orvels::MEnemy::SELECT_STMT, "m_enemy") +
                                TableOf(Vantor::Model::Orvels::MBoss::SELECT_STMT, "m_boss");
        if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "fuzz_quest_record_snapshot: no master database: %s\n", sqlite3_errmsg(db));
            std::abort();
        }
        sqlite3_close(db);
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        return true;
    }();
    (void)started;
}

bool IsAnAnswer(System::Exception* e) {
    managed::Class* k = managed::GetObjectClass(e);
    return k == managed::ClassOf<System::FormatException>() || k == managed::ClassOf<System::Exception>();
}

[[noreturn]] void Fault(const char* step, const std::string& what) {
    std::fprintf(stderr, "fuzz_quest_record_snapshot (%s): %s\n", step, what.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    QuestRecords* records = QuestRecords::get_Instance();
    records->Reset();
    const std::string empty = records->ToJson()->ToUTF8();
    System::String* snapshot = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    if (System::Exception* e = managed::CatchManaged([&] { records->CreateFromJson(snapshot); })) {
        if (!IsAnAnswer(e)) Fault("read", managed::ToUTF8(e->ToString()));
        if (records->ToJson()->ToUTF8() != empty) Fault("read", "a refused snapshot changed the records");
        return 0;
    }
    System::Exception* e = managed::CatchManaged([&] {
        System::String* written = records->ToJson();
        records->Reset();
        records->CreateFromJson(written);
        System::String* again = records->ToJson();
        records->Reset();
        records->CreateFromJson(again);
        if (records->ToJson()->ToUTF8() != again->ToUTF8()) Fault("round trip", again->ToUTF8());
    });
    if (e != nullptr) Fault("round trip", managed::ToUTF8(e->ToString()));
    return 0;
}
