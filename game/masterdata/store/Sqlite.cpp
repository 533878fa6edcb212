#include "game/masterdata/store/Sqlite.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Exception.h"
#include "platform/managed/SharedStrings.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"

namespace {
std::atomic<int32_t> g_openConnections{0};
std::atomic<int64_t> g_openedConnections{0};
std::atomic<int32_t> g_stepBudget{0};

[[noreturn]] void ThrowGeneral(const char* message) {
    managed::Throw(managed::New<System::Exception>(System::String::New(message)));
}

// The settings of a connection to a file that came from the network: no views or triggers (the
// records read tables), no schema functions with side effects, no writes through the schema, bounded
// values and query texts, page checks. Double-quoted literals stay on for statements: the records'
// conditions compare with them.
void HardenConnection(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, Sqlite::kMaxValueBytes);
    sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, Sqlite::kMaxQueryBytes);
    sqlite3_limit(db, SQLITE_LIMIT_COLUMN, 256);
    sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, 100);
    sqlite3_limit(db, SQLITE_LIMIT_COMPOUND_SELECT, 16);
    sqlite3_limit(db, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 1024);
    sqlite3_limit(db, SQLITE_LIMIT_VARIABLE_NUMBER, 32766);
    sqlite3_limit(db, SQLITE_LIMIT_TRIGGER_DEPTH, 1);
    sqlite3_exec(db, "PRAGMA cell_size_check=ON", nullptr, nullptr, nullptr);
}

// Connections a closed wrapper left, kept for the next wrapper opening the same file: opening one
// reads and parses the whole schema again (milliseconds for the master's seventy tables), and a
// list screen reads a row or two per cell. A file is the same while its identity (device, inode, size,
// modification and change times) is; a connection of a replaced or removed file is closed when next
// looked for.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const struct stat& info) {
    return {info.st_dev, info.st_ino, info.st_size,
            int64_t(info.st_mtim.tv_sec) * 1000000000 + int64_t(info.st_mtim.tv_nsec),
            int64_t(info.st_ctim.tv_sec) * 1000000000 + int64_t(info.st_ctim.tv_nsec)};
}

struct KeptConnection {
    std::string path;
    FileIdentity identity;
    sqlite3* db = nullptr;
    bool idle = false;
};

constexpr size_t kMaxKeptConnections = 4;
// A kept connection keeps the statements its wrappers prepared, reset and unbound, for the next wrapper of
// the same query text: the record families and a list screen's rows ask the same queries again and again,
// and each preparation parses and plans its text anew. The oldest go past this many.
constexpr int kMaxKeptStatements = 32;
std::mutex g_keptLock;
std::vector<KeptConnection> g_kept;  // the idle ones and, while a wrapper holds one, its entry

// Closes a connection with the statements it kept.
void CloseConnectionAndStatements(sqlite3* db) {
    while (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr)) sqlite3_finalize(statement);
    sqlite3_close(db);
}

// An idle connection to this file as it is now, taken; connections to an older file at that path go.
sqlite3* TakeKeptConnection(const std::string& path, const FileIdentity& identity) {
    std::lock_guard<std::mutex> lock(g_keptLock);
    sqlite3* found = nullptr;
    for (size_t i = 0; i < g_kept.size();) {
        KeptConnection& kept = g_kept[i];
        if (kept.idle && kept.path == path) {
            if (found == nullptr && kept.identity == identity) {
                kept.idle = false;
                found = kept.db;
            } else if (kept.identity != identity) {
                CloseConnectionAndStatements(kept.db);
                g_kept.erase(g_kept.begin() + long(i));
                continue;
            }
        }
        ++i;
    }
    return found;
}

// File times come from a coarse clock, so a file rewritten in place within a few milliseconds can keep
// its size and times, and a fresh database its header's change counter, which is all a connection's
// page cache goes by. A connection is kept only for a file last written well before it was opened:
// a later write sets the modification time to its own moment, which then differs.
constexpr int64_t kSettledFileNs = 2'000'000'000;

bool SettledFile(const FileIdentity& identity) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t nowNs = int64_t(now.tv_sec) * 1000000000 + int64_t(now.tv_nsec);
    return nowNs - identity.modifiedNs > kSettledFileNs;
}

// Files a writer of this process put in place whole (renamed over the path when complete), with the identity
// each had then: nothing rewrites such a file in place, so it counts as settled at once, as long as its
// identity stays. The master is decrypted so a moment before the title's and the tutorial's first reads.
struct WrittenFile {
    std::string path;
    FileIdentity identity;
};
constexpr size_t kMaxWrittenFiles = 8;
std::vector<WrittenFile> g_written;  // under g_keptLock
// Moves on at each replacement a writer reports, so what was read of the file before is read again.
std::atomic<uint64_t> g_replacements{0};
std::atomic<int64_t> g_madeConnections{0};

bool SettledLocked(const std::string& path, const FileIdentity& identity) {
    for (const WrittenFile& written : g_written)
        if (written.path == path) {
            if (written.identity == identity) return true;
            break;
        }
    return SettledFile(identity);
}

// A fresh connection's entry, to keep it afterwards: in place of an idle one when the list is full.
void NoteConnection(const std::string& path, const FileIdentity& identity, sqlite3* db) {
    std::lock_guard<std::mutex> lock(g_keptLock);
    if (!SettledLocked(path, identity)) return;
    if (g_kept.size() >= kMaxKeptConnections) {
        for (size_t i = 0; i < g_kept.size(); ++i)
            if (g_kept[i].idle) {
                CloseConnectionAndStatements(g_kept[i].db);
                g_kept.erase(g_kept.begin() + long(i));
                break;
            }
    }
    if (g_kept.size() < kMaxKeptConnections) g_kept.push_back({path, identity, db, false});
}

// Whether no statement of the connection runs (every one is reset); the oldest past the kept number go.
bool StatementsAtRest(sqlite3* db) {
    int count = 0;
    for (sqlite3_stmt* statement = sqlite3_next_stmt(db, nullptr); statement != nullptr;) {
        sqlite3_stmt* next = sqlite3_next_stmt(db, statement);
        if (sqlite3_stmt_busy(statement)) return false;
        if (++count > kMaxKeptStatements) sqlite3_finalize(statement);
        statement = next;
    }
    return true;
}

// True when the connection was kept (idle again for the next wrapper); false: the caller closes it.
bool KeepConnection(sqlite3* db) {
    // Nothing of the wrapper's may run on.
    if (!StatementsAtRest(db) || !sqlite3_get_autocommit(db)) {
        std::lock_guard<std::mutex> lock(g_keptLock);
        for (size_t i = 0; i < g_kept.size(); ++i)
            if (g_kept[i].db == db) {
                g_kept.erase(g_kept.begin() + long(i));
                break;
            }
        return false;
    }
    std::lock_guard<std::mutex> lock(g_keptLock);
    for (KeptConnection& kept : g_kept)
        if (kept.db == db) {
            kept.idle = true;
            return true;
        }
    return false;
}
}  // namespace

Sqlite::Sqlite(System::String* dbName) : dbName_(dbName) {}

Sqlite::Sqlite(System::String* dbName, System::String* query) : dbName_(dbName) {
    Open();
    if (isOpened_) {
        const std::string text = query ? query->ToUTF8() : std::string();
        preparedStatement_ = PrepareOrTakeKept(text);
    }
}

Sqlite::Sqlite(System::String* dbName, std::string_view query) : dbName_(dbName) {
    Open();
    if (isOpened_) preparedStatement_ = PrepareOrTakeKept(query);
}

bool Sqlite::SettledFileStamp(System::String* dbName, uint64_t& stamp) {
    Sqlite probe(dbName);
    const std::string path = probe.get_DbFilePath()->ToUTF8();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    const FileIdentity identity = IdentityOf(info);
    uint64_t replacements = 0;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        if (!SettledLocked(path, identity)) return false;
        replacements = g_replacements.load(std::memory_order_relaxed);
    }
    uint64_t h = 1469598103934665603ull;  // FNV-1a over the identity's fields and the replacements reported
    for (const int64_t field : {int64_t(identity.device), int64_t(identity.inode), int64_t(identity.size),
                                identity.modifiedNs, identity.changedNs, int64_t(replacements)}) {
        for (int byte = 0; byte < 8; ++byte) h = (h ^ ((uint64_t(field) >> (8 * byte)) & 0xff)) * 1099511628211ull;
    }
    stamp = h;
    return true;
}

void Sqlite::FileReplaced(System::String* dbName) {
    Sqlite probe(dbName);
    const std::string path = probe.get_DbFilePath()->ToUTF8();
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    std::vector<sqlite3*> closing;
    {
        std::lock_guard<std::mutex> lock(g_keptLock);
        g_replacements.fetch_add(1, std::memory_order_relaxed);
        for (size_t i = 0; i < g_kept.size();) {
            if (g_kept[i].path != path) {
                ++i;
                continue;
            }
            // A held one closes when its wrapper is done with it, as it finds no entry then.
            if (g_kept[i].idle) closing.push_back(g_kept[i].db);
            g_kept.erase(g_kept.begin() + long(i));
        }
        for (size_t i = 0; i < g_written.size(); ++i)
            if (g_written[i].path == path) {
                g_written.erase(g_written.begin() + long(i));
                break;
            }
        if (exists) {
            if (g_written.size() >= kMaxWrittenFiles) g_written.erase(g_written.begin());
            g_written.push_back({path, IdentityOf(info)});
        }
    }
    for (sqlite3* db : closing) CloseConnectionAndStatements(db);
}

System::String* Sqlite::get_DbFilePath() {
    System::String* folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty());
    return System::String::Concat(System::String::Concat(folder, MORVA_LITERAL("/")), dbName_);
}

void Sqlite::Open() {
    if (isOpened_) managed::ThrowNew<System::InvalidOperationException>("There is already an open connection");
    const std::string path = get_DbFilePath()->ToUTF8();
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return;
    const FileIdentity identity = IdentityOf(info);
    sqlite3* db = TakeKeptConnection(path, identity);
    if (db == nullptr) {
        const int result = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (result != SQLITE_OK) {
            sqlite3_close(db);  // SQLite hands out a handle even when the open fails
            managed::ThrowNew<System::IO::FileNotFoundException>("Could not open database file: %s",
                                                                 dbName_ ? dbName_->ToUTF8().c_str() : "");
        }
        ++g_madeConnections;
        HardenConnection(db);
        NoteConnection(path, identity, db);
    }
    if (const int32_t budget = g_stepBudget.load(std::memory_order_relaxed); budget > 0) {
        sqlite3_progress_handler(
            db, budget, [](void*) { return 1; }, nullptr);
    } else {
        sqlite3_progress_handler(db, 0, nullptr, nullptr);
    }
    connection_ = db;
    isOpened_ = true;
    ++g_openConnections;
    ++g_openedConnections;
}

sqlite3_stmt* Sqlite::Prepare(System::String* query) {
    const std::string text = query ? query->ToUTF8() : std::string();
    return Prepare(std::string_view(text));
}

namespace {
thread_local Sqlite::QueryObserver t_queryObserver = nullptr;
}

void Sqlite::SetQueryObserver(QueryObserver observer) { t_queryObserver = observer; }

sqlite3_stmt* Sqlite::PrepareOrTakeKept(std::string_view query) {
    // The connection is this wrapper's alone, so every statement it kept is at rest; SQLite keeps a
    // statement's text as it was given.
    for (sqlite3_stmt* kept = sqlite3_next_stmt(connection_, nullptr); kept != nullptr;
         kept = sqlite3_next_stmt(connection_, kept)) {
        const char* text = sqlite3_sql(kept);
        if (text != nullptr && std::strlen(text) == query.size() &&
            std::memcmp(text, query.data(), query.size()) == 0) {
            if (t_queryObserver != nullptr) t_queryObserver(query);
            return kept;
        }
    }
    return Prepare(query);
}

sqlite3_stmt* Sqlite::Prepare(std::string_view query) {
    if (t_queryObserver != nullptr) t_queryObserver(query);
    // The length in UTF-8 bytes, so a query with non-ASCII text is prepared whole; longer texts than an
    // int can count are refused by SQLite's own length limit.
    const int length = query.size() > size_t(kMaxQueryBytes) ? kMaxQueryBytes + 1 : int(query.size());
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, query.data(), length, &statement, nullptr) == SQLITE_OK) return statement;
    // A statement that cannot be made leaves no client behind, so its connection goes now.
    System::String* message = System::String::New(sqlite3_errmsg(connection_));
    CloseConnection();
    managed::Throw(managed::New<System::Exception>(message));
}

void Sqlite::ExecuteNonQuery(System::String* query) {
    if (!isOpened_)
        managed::ThrowNew<System::InvalidOperationException>("ERROR: Can't execute the query. Db is closed.");
    sqlite3_stmt* statement = Prepare(query);
    const int result = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) ThrowGeneral("Could not execute SQL statement.");
}

bool Sqlite::IsInRow(sqlite3_stmt* statement) { return sqlite3_step(statement) == SQLITE_ROW; }

bool Sqlite::ColumnTypeIsNull(sqlite3_stmt* statement, int32_t index) {
    return sqlite3_column_type(statement, index) == SQLITE_NULL;
}

int32_t Sqlite::ColumnCount() const {
    return preparedStatement_ != nullptr ? sqlite3_column_count(preparedStatement_) : 0;
}

int32_t Sqlite::GetInt32(int32_t index) { return sqlite3_column_int(preparedStatement_, index); }

managed::Nullable<int32_t> Sqlite::GetNullableInt32(int32_t index) {
    if (ColumnTypeIsNull(preparedStatement_, index)) return {};
    return sqlite3_column_int(preparedStatement_, index);
}

double Sqlite::GetDouble(int32_t index) { return sqlite3_column_double(preparedStatement_, index); }

managed::Nullable<double> Sqlite::GetNullableDouble(int32_t index) {
    if (ColumnTypeIsNull(preparedStatement_, index)) return {};
    return sqlite3_column_double(preparedStatement_, index);
}

System::String* Sqlite::GetString(int32_t index) {
    if (ColumnTypeIsNull(preparedStatement_, index)) return nullptr;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(preparedStatement_, index));
    // Up to the first zero byte, as a C text is read. A record's short texts (categories, dates, names of
    // resources) repeat across rows and tables: one string each while any record keeps it.
    return managed::SharedString(text ? text : "");
}

managed::Array<uint8_t>* Sqlite::GetByteArray(int32_t index) {
    if (ColumnTypeIsNull(preparedStatement_, index)) return nullptr;
    const void* blob = sqlite3_column_blob(preparedStatement_, index);
    const int size = sqlite3_column_bytes(preparedStatement_, index);
    auto* bytes = managed::Array<uint8_t>::New(size > 0 ? size : 0);
    if (blob != nullptr && size > 0) std::memcpy(bytes->Data(), blob, size_t(size));
    return bytes;
}

void Sqlite::BindText(int32_t index, System::String* value) {
    if (!isOpened_) return;
    int result;
    if (value == nullptr) {
        result = sqlite3_bind_null(preparedStatement_, index);
    } else {
        const std::string text = value->ToUTF8();
        result = sqlite3_bind_text(preparedStatement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    if (result != SQLITE_OK) ThrowGeneral(sqlite3_errmsg(connection_));
}

void Sqlite::CloseConnection() {
    if (connection_ == nullptr) return;
    if (!KeepConnection(connection_)) CloseConnectionAndStatements(connection_);
    connection_ = nullptr;
    isOpened_ = false;
    --g_openConnections;
}

void Sqlite::Dispose() {
    if (!isOpened_) return;
    sqlite3_stmt* statement = preparedStatement_;
    preparedStatement_ = nullptr;
    // Reset, a statement reports its last step's error as finalizing it does, and unbound it starts as a new
    // one; it stays with a kept connection (one whose step failed is made anew) and goes with any other.
    bool finalized = true;
    if (statement != nullptr) {
        finalized = sqlite3_reset(statement) == SQLITE_OK;
        sqlite3_clear_bindings(statement);
        if (!finalized) sqlite3_finalize(statement);
    }
    // The connection closes whatever the statement reports, so an error never leaks it.
    CloseConnection();
    if (!finalized) ThrowGeneral("Could not finalize SQL statement.");
}

void Sqlite::DisposeQuietly() noexcept {
    try {
        Dispose();
    } catch (...) {
        System::Exception* error = managed::CurrentExceptionToManaged();
        Pinwale::Logger::Get("Sqlite")->Error(
            System::String::Concat(MORVA_LITERAL("Dispose while unwinding: "), error ? error->get_Message() : nullptr));
    }
}

void Sqlite::Finalize() {
    if (!isOpened_) return;
    if (preparedStatement_ != nullptr) sqlite3_finalize(preparedStatement_);
    preparedStatement_ = nullptr;
    CloseConnection();
}

void Sqlite::SetStepBudget(int32_t steps) { g_stepBudget.store(steps, std::memory_order_relaxed); }

int32_t Sqlite::OpenConnectionCount() { return g_openConnections.load(); }
int64_t Sqlite::OpenedConnectionTotal() { return g_openedConnections.load(); }
int64_t Sqlite::MadeConnectionTotal() { return g_madeConnections.load(); }

MORVA_BIND(Sqlite) {
    b.Interface<System::IDisposable>();
    MORVA_GETTER(IsOpened);
    MORVA_GETTER(DbFilePath);
    MORVA_METHOD(Open);
    MORVA_METHOD(ExecuteNonQuery).Params("query");
    MORVA_METHOD(GetInt32).Params("index");
    MORVA_METHOD(GetDouble).Params("index");
    MORVA_METHOD(GetString).Params("index");
    MORVA_METHOD(GetByteArray).Params("index");
    MORVA_METHOD(BindText).Params("index, value");
    MORVA_METHOD(Dispose, managed::kVirtualMethod);
    MORVA_METHOD(Close);
}
