#pragma once
// The thin layer over the SQLite library that every master record reads through: one wrapper is one
// connection to a database file of the persistent files folder and at most one prepared statement,
// stepped row by row and read column by column. Master databases come from the network, so a
// connection opens read-only and defensively (no views, triggers or unsafe schema functions; bounded
// values), keeping double-quoted string literals, which the records' conditions use.
//
// Errors are managed exceptions of three kinds: InvalidOperationException, FileNotFoundException and
// Exception, each with its message.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"
#include "platform/managed/corlib/Collections.h"

struct sqlite3;
struct sqlite3_stmt;

namespace System {
class String;
}

class Sqlite : public System::Object {
    MORVA_CLASS("", Sqlite, System::Object)

  public:
    // The library's result and type codes under their own names; a file that included the library's
    // header first keeps its macros (they are set aside here and restored after).
#pragma push_macro("SQLITE_OK")
#undef SQLITE_OK
#pragma push_macro("SQLITE_ROW")
#undef SQLITE_ROW
#pragma push_macro("SQLITE_DONE")
#undef SQLITE_DONE
#pragma push_macro("SQLITE_INTEGER")
#undef SQLITE_INTEGER
#pragma push_macro("SQLITE_FLOAT")
#undef SQLITE_FLOAT
#pragma push_macro("SQLITE_TEXT")
#undef SQLITE_TEXT
#pragma push_macro("SQLITE_BLOB")
#undef SQLITE_BLOB
#pragma push_macro("SQLITE_NULL")
#undef SQLITE_NULL
    static constexpr int32_t SQLITE_OK = 0;
    static constexpr int32_t SQLITE_ROW = 100;
    static constexpr int32_t SQLITE_DONE = 101;
    static constexpr int32_t SQLITE_INTEGER = 1;
    static constexpr int32_t SQLITE_FLOAT = 2;
    static constexpr int32_t SQLITE_TEXT = 3;
    static constexpr int32_t SQLITE_BLOB = 4;
    static constexpr int32_t SQLITE_NULL = 5;
#pragma pop_macro("SQLITE_OK")
#pragma pop_macro("SQLITE_ROW")
#pragma pop_macro("SQLITE_DONE")
#pragma pop_macro("SQLITE_INTEGER")
#pragma pop_macro("SQLITE_FLOAT")
#pragma pop_macro("SQLITE_TEXT")
#pragma pop_macro("SQLITE_BLOB")
#pragma pop_macro("SQLITE_NULL")
    // The longest text or blob a value may hold, and the longest query text.
    static constexpr int32_t kMaxValueBytes = 16 * 1024 * 1024;
    static constexpr int32_t kMaxQueryBytes = 1024 * 1024;

    // Closed; nothing is opened yet.
    explicit Sqlite(System::String* dbName);
    // Opens the file and, when it exists, prepares the query. A missing file leaves the wrapper closed and
    // without a statement; a query SQLite refuses closes the connection again and throws.
    Sqlite(System::String* dbName, System::String* query);
    // The same with the query as UTF-8 text.
    Sqlite(System::String* dbName, std::string_view query);

    bool get_IsOpened() const { return isOpened_; }
    // The persistent files folder joined with the file name by "/".
    System::String* get_DbFilePath();

    // InvalidOperationException when already open; nothing for a missing file; FileNotFoundException
    // naming the file when SQLite cannot open it.
    void Open();
    // Runs a statement that gives no rows (nothing in the game writes to the master database).
    void ExecuteNonQuery(System::String* query);
    // Steps the statement once: true on a row.
    static bool IsInRow(sqlite3_stmt* statement);

    // The columns of the current row, by their index in the query (see the value table of the
    // records: NULL reads as 0, absent, 0.0, absent, null text and null bytes).
    int32_t GetInt32(int32_t index);
    managed::Nullable<int32_t> GetNullableInt32(int32_t index);
    double GetDouble(int32_t index);
    managed::Nullable<double> GetNullableDouble(int32_t index);
    System::String* GetString(int32_t index);
    managed::Array<uint8_t>* GetByteArray(int32_t index);

    // Binds a text (SQL NULL for null) to the 1-based "?" parameter; nothing when not opened; an
    // Exception with SQLite's message when refused.
    void BindText(int32_t index, System::String* value);

    // Finalizes the statement and closes the connection (a kept connection keeps both, the statement reset,
    // for the next wrapper); nothing when not opened. An error of the statement's last step comes back from
    // here after the connection is closed.
    virtual void Dispose();
    void Close() { Dispose(); }
    // A wrapper that was never disposed closes its connection when collected (quietly).
    void Finalize();

    // The number of columns the prepared statement gives; 0 without one.
    int32_t ColumnCount() const;
    // What SQLite answers for the current row, for the family's readers.
    sqlite3_stmt* get_PreparedStatement() const { return preparedStatement_; }
    // Connections open in this process (tests: every query closes its own).
    static int32_t OpenConnectionCount();
    // Connections opened since the process started (tests: how many a piece of work opens).
    static int64_t OpenedConnectionTotal();
    // Connections made anew with SQLite since the process started, the kept ones taken again aside (tests).
    static int64_t MadeConnectionTotal();
    // Fuzzing: connections opened from now on interrupt a statement after about this many virtual-machine
    // steps (the step then fails like any SQLite error); 0 for none.
    static void SetStepBudget(int32_t steps);
    // A number standing for the file's identity (device, inode, size, modification and change times), for a
    // reader that keeps what it read until the file changes: true only for a file last written well before now
    // (the file clock is coarse, so a fresher file may be rewritten without its identity changing) or put in
    // place whole by a writer that said so (FileReplaced); the stamp changes at each such replacement.
    static bool SettledFileStamp(System::String* dbName, uint64_t& stamp);
    // A writer of this process put a complete file in place of the database (renamed over it) or removed it:
    // the connections kept for the file as it was close (a held one when its wrapper is done), a file put in
    // place is kept for at once (no settling: nothing writes it in place), and every stamp changes.
    static void FileReplaced(System::String* dbName);
    // Tests: every query text about to be prepared on this thread is handed to the observer (null: none).
    using QueryObserver = void (*)(std::string_view query);
    static void SetQueryObserver(QueryObserver observer);

    // Disposes while an exception is already on its way: a second one is logged and dropped.
    void DisposeQuietly() noexcept;

  protected:
    sqlite3_stmt* Prepare(System::String* query);
    sqlite3_stmt* Prepare(std::string_view query);
    // The statement the connection kept for this very text from an earlier wrapper, or a new one.
    sqlite3_stmt* PrepareOrTakeKept(std::string_view query);

  private:
    static bool ColumnTypeIsNull(sqlite3_stmt* statement, int32_t index);
    void CloseConnection();

    sqlite3* connection_ = nullptr;
    sqlite3_stmt* preparedStatement_ = nullptr;
    System::String* dbName_ = nullptr;
    bool isOpened_ = false;
};
