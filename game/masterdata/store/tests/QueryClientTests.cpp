// The SQLite wrapper and the master query client: opening (missing file, a file that is no database, a
// second open), preparing by UTF-8 length, the typed getters with their NULL table, stepping, bound
// texts, disposal with the step's error, the file-exists flag, and the read-only, defensive connection a
// downloaded file gets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "testsupport/ManagedText.h"

namespace {
using managedtest::S;
using managedtest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::Thrown;
using Vantor::Database::MasterSqliteClient;
using StringList = System::Collections::Generic::List<System::String*>;

class QueryClientTest : public MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        connectionsBefore = Sqlite::OpenConnectionCount();
    }
    void TearDown() override {
        EXPECT_EQ(Sqlite::OpenConnectionCount(), connectionsBefore) << "a connection was left open";
        MasterDataTest::TearDown();
    }
    static MasterSqliteClient* Client(const char* query) { return managed::New<MasterSqliteClient>(S(query)); }
    static StringList* Texts(std::initializer_list<System::String*> texts) {
        auto* list = managed::New<StringList>();
        for (System::String* t : texts) list->Add(t);
        return list;
    }
    int32_t connectionsBefore = 0;
};

TEST_F(QueryClientTest, WithoutTheFileEveryClientIsClosedAndFindsNoRow) {
    EXPECT_FALSE(MasterSqliteClient::get_FileExists());
    MasterSqliteClient* client = Client("SELECT id FROM m_constant");
    EXPECT_FALSE(client->get_IsOpened());
    EXPECT_FALSE(client->get_IsStatementInRow());
    client->Dispose();
    client->Dispose();
    EXPECT_EQ(U(client->get_DbFilePath()), FilePath("_master.db"));
    EXPECT_EQ(Thrown([&] { client->ExecuteNonQuery(S("DELETE FROM m_constant")); }),
              "System.InvalidOperationException: ERROR: Can't execute the query. Db is closed.");
    // The parameter form binds nothing on a closed client.
    MasterSqliteClient* bound = managed::New<MasterSqliteClient>(S("SELECT ?"), Texts({S("x")}));
    EXPECT_FALSE(bound->get_IsStatementInRow());
}

// A closed client's connection serves the next client of the same file; a file replaced, rewritten in
// place or removed is read as it is now.
TEST_F(QueryClientTest, EachClientReadsTheFileAsItIsNowThoughConnectionsAreKept) {
    auto read = [&]() -> std::string {
        MasterSqliteClient* client = Client("SELECT v FROM t");
        if (!client->get_IsOpened()) return "(closed)";
        std::string text = client->get_IsStatementInRow() ? U(client->GetString(0)) : "(no row)";
        client->Dispose();
        return text;
    };
    // A connection is kept for a file written a while before; the master is, when the screens read it.
    auto settle = [&](const std::string& file) {
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };
    const std::string path = FilePath("_master.db"), next = FilePath("next.db");
    WriteMasterDatabaseSql("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('first')");
    settle(path);
    EXPECT_EQ(read(), "first");
    EXPECT_EQ(read(), "first");
    // Another file renamed over it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(next.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('second')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    settle(next);
    std::filesystem::rename(next, path);
    EXPECT_EQ(read(), "second");
    // Written in place by another connection.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "UPDATE t SET v = 'third'", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    EXPECT_EQ(read(), "third");
    // Removed, then made again.
    std::filesystem::remove(path);
    EXPECT_EQ(read(), "(closed)");
    WriteMasterDatabaseSql("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('fourth')");
    settle(path);
    EXPECT_EQ(read(), "fourth");
    // Made again at once after a read: a file this fresh keeps no connection.
    WriteMasterDatabaseSql("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('fifth!')");
    EXPECT_EQ(read(), "fifth!");
    // Two clients at once each have a connection of their own.
    MasterSqliteClient* a = Client("SELECT v FROM t");
    MasterSqliteClient* b = Client("SELECT v FROM t");
    EXPECT_EQ(Sqlite::OpenConnectionCount(), connectionsBefore + 2);
    ASSERT_TRUE(a->get_IsStatementInRow());
    ASSERT_TRUE(b->get_IsStatementInRow());
    EXPECT_EQ(U(a->GetString(0)), "fifth!");
    EXPECT_EQ(U(b->GetString(0)), "fifth!");
    a->Dispose();
    b->Dispose();
}

// One literal per row: what each getter reads from it.
struct GetterCase {
    const char* expression;
    int32_t int32;
    std::optional<int32_t> nullableInt32;
    double real;
    std::optional<double> nullableReal;
    const char* text;  // nullptr: a null text
    int bytes;         // -1: null bytes
};

TEST_F(QueryClientTest, GettersReadEachKindOfValueAndNull) {
    WriteMasterDatabaseSql("CREATE TABLE t (id INTEGER)");
    const GetterCase cases[] = {
        {"NULL", 0, std::nullopt, 0.0, std::nullopt, nullptr, -1},
        {"7", 7, 7, 7.0, 7.0, "7", 1},
        {"-2.9", -2, -2, -2.9, -2.9, "-2.9", 4},
        {"'42abc'", 42, 42, 42.0, 42.0, "42abc", 5},
        {"''", 0, 0, 0.0, 0.0, "", 0},
        {"CAST(x'6162006364' AS TEXT)", 0, 0, 0.0, 0.0, "ab", 5},  // up to the zero byte
        {"'日本語'", 0, 0, 0.0, 0.0, "日本語", 9},
        {"x'00ff10'", 0, 0, 0.0, 0.0, "", 3},
        {"x''", 0, 0, 0.0, 0.0, "", 0},
    };
    for (const GetterCase& c : cases) {
        SCOPED_TRACE(c.expression);
        const std::string query = std::string("SELECT ") + c.expression;
        MasterSqliteClient* client = Client(query.c_str());
        MasterSqliteClient::Scope scope(client);
        ASSERT_TRUE(client->get_IsStatementInRow());
        EXPECT_EQ(client->GetInt32(0), c.int32);
        const auto nullableInt = client->GetNullableInt32(0);
        EXPECT_EQ(nullableInt.hasValue, c.nullableInt32.has_value());
        if (c.nullableInt32) {
            EXPECT_EQ(nullableInt.value, *c.nullableInt32);
        }
        EXPECT_DOUBLE_EQ(client->GetDouble(0), c.real);
        const auto nullableReal = client->GetNullableDouble(0);
        EXPECT_EQ(nullableReal.hasValue, c.nullableReal.has_value());
        if (c.nullableReal) {
            EXPECT_DOUBLE_EQ(nullableReal.value, *c.nullableReal);
        }
        System::String* text = client->GetString(0);
        if (c.text == nullptr) {
            EXPECT_EQ(text, nullptr);
        } else if (std::string(c.expression).rfind("x'", 0) != 0) {
            EXPECT_EQ(U(text), c.text);
        }
        managed::Array<uint8_t>* bytes = client->GetByteArray(0);
        if (c.bytes < 0) {
            EXPECT_EQ(bytes, nullptr);
        } else {
            ASSERT_NE(bytes, nullptr);
            EXPECT_EQ(bytes->Length(), c.bytes);
        }
        EXPECT_FALSE(client->get_IsStatementInRow()) << "one row gives true, then false";
    }
    MasterSqliteClient* blob = Client("SELECT x'00ff10'");
    MasterSqliteClient::Scope scope(blob);
    ASSERT_TRUE(blob->get_IsStatementInRow());
    managed::Array<uint8_t>* bytes = blob->GetByteArray(0);
    EXPECT_EQ((*bytes)[0] + 0, 0x00);
    EXPECT_EQ((*bytes)[1] + 0, 0xff);
    EXPECT_EQ((*bytes)[2] + 0, 0x10);
}

TEST_F(QueryClientTest, QueriesArePreparedByTheirUtf8Length) {
    WriteMasterDatabaseSql("CREATE TABLE t (name TEXT); INSERT INTO t VALUES ('日本語のテキスト'), ('plain');");
    // Counted in characters, this text would end inside the literal and fail to prepare.
    MasterSqliteClient* client = Client("SELECT name FROM t WHERE name = '日本語のテキスト' AND 1 = 1");
    MasterSqliteClient::Scope scope(client);
    ASSERT_TRUE(client->get_IsStatementInRow());
    EXPECT_EQ(U(client->GetString(0)), "日本語のテキスト");
    EXPECT_FALSE(client->get_IsStatementInRow());
}

TEST_F(QueryClientTest, BoundTextsMatchExactlyAndNullBindsNull) {
    WriteMasterDatabaseSql(
        "CREATE TABLE t (id INTEGER, name TEXT); INSERT INTO t VALUES (1, 'it''s \"quoted\"'), (2, 'other');");
    struct Case {
        System::String* value;
        const char* query;
        int32_t id;  // 0: no row
    } cases[] = {
        {S("it's \"quoted\""), "SELECT id FROM t WHERE name = ?", 1},
        {S("it's"), "SELECT id FROM t WHERE name = ?", 0},
        {S("x' OR '1'='1"), "SELECT id FROM t WHERE name = ?", 0},
        {nullptr, "SELECT 9 WHERE ? IS NULL", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U(c.value));
        auto* client = managed::New<MasterSqliteClient>(S(c.query), Texts({c.value}));
        MasterSqliteClient::Scope scope(client);
        if (c.id == 0) {
            EXPECT_FALSE(client->get_IsStatementInRow());
        } else {
            ASSERT_TRUE(client->get_IsStatementInRow());
            EXPECT_EQ(client->GetInt32(0), c.id);
        }
    }
}

TEST_F(QueryClientTest, FailuresComeAsTheirThreeKindsAndLeaveNoConnection) {
    WriteMasterDatabaseSql("CREATE TABLE t (id INTEGER); INSERT INTO t VALUES (1);");
    EXPECT_EQ(Thrown([] { Client("SELECT id FROM nope"); }), "System.Exception: no such table: nope");
    EXPECT_EQ(Thrown([] { Client("SELEC 1"); }), "System.Exception: near \"SELEC\": syntax error");
    // A bind past the last parameter: the client that could not be made is closed again.
    EXPECT_EQ(Thrown([&] {
                  managed::New<MasterSqliteClient>(S("SELECT ?"), Texts({S("a"), S("b")}));
              }),
              "System.Exception: column index out of range");

    MasterSqliteClient* client = Client("SELECT id FROM t");
    EXPECT_EQ(Thrown([&] { client->Open(); }), "System.InvalidOperationException: There is already an open connection");
    // A connection of a downloaded file never writes.
    EXPECT_EQ(Thrown([&] { client->ExecuteNonQuery(S("INSERT INTO t VALUES (2)")); }),
              "System.Exception: Could not execute SQL statement.");
    client->Close();
    client->Close();

    // A step that fails ends the rows; its error comes from the disposal, after the connection closed.
    MasterSqliteClient* failing = Client("SELECT abs(-9223372036854775807 - 1)");
    EXPECT_FALSE(failing->get_IsStatementInRow());
    EXPECT_EQ(Thrown([&] { failing->Dispose(); }), "System.Exception: Could not finalize SQL statement.");
    EXPECT_FALSE(failing->get_IsOpened());
    failing->Dispose();
}

TEST_F(QueryClientTest, AFileThatIsNoDatabaseFailsToPrepare) {
    WriteFile(FilePath("_master.db"), std::string(64, 'x'));
    EXPECT_EQ(Thrown([] { Client("SELECT id FROM m_constant"); }), "System.Exception: file is not a database");
    std::filesystem::remove(FilePath("_master.db"));
    std::filesystem::create_directory(FilePath("_master.db"));
    EXPECT_EQ(Thrown([] { Client("SELECT 1"); }),
              "System.IO.FileNotFoundException: Could not open database file: _master.db");
}

TEST_F(QueryClientTest, ScopeDisposesQuietlyWhileAnotherErrorUnwinds) {
    WriteMasterDatabaseSql("CREATE TABLE t (id INTEGER)");
    const std::string thrown = Thrown([] {
        MasterSqliteClient* client = Client("SELECT abs(-9223372036854775807 - 1)");
        MasterSqliteClient::Scope scope(client);
        client->get_IsStatementInRow();
        managed::ThrowNew<System::FormatException>("bad row");
    });
    // The reader's own error reaches the caller; the finalize error is logged, not thrown over it.
    EXPECT_EQ(thrown, "System.FormatException: bad row");
    const auto lines = TakeLogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Error|Sqlite|Dispose while unwinding: Could not finalize SQL statement.");
}

TEST_F(QueryClientTest, ADownloadedFileOpensDefensively) {
    WriteMasterDatabaseSql(
        "CREATE TABLE t (id INTEGER, name TEXT); INSERT INTO t VALUES (1, 'abc');"
        "CREATE VIEW m_constant AS SELECT a.id AS x FROM t a, t b, t c, t d, t e, t f;");
    // The records' conditions write literals in double quotes.
    MasterSqliteClient* quoted = Client("SELECT id FROM t WHERE name == \"abc\"");
    ASSERT_TRUE(quoted->get_IsStatementInRow());
    quoted->Dispose();
    // A table replaced by a view (here a cross join) is refused instead of run.
    EXPECT_EQ(Thrown([] { Client("SELECT x FROM m_constant"); }),
              "System.Exception: access to view \"m_constant\" prohibited");
    // Values are bounded.
    MasterSqliteClient* big = Client("SELECT zeroblob(20000000)");
    EXPECT_FALSE(big->get_IsStatementInRow());
    EXPECT_EQ(Thrown([&] { big->Dispose(); }), "System.Exception: Could not finalize SQL statement.");
}

TEST_F(QueryClientTest, FileExistsIsKeptUntilCleared) {
    EXPECT_FALSE(MasterSqliteClient::get_FileExists());
    WriteMasterDatabaseSql("CREATE TABLE t (id INTEGER)");
    EXPECT_TRUE(MasterSqliteClient::get_FileExists());
    std::filesystem::remove(FilePath("_master.db"));
    EXPECT_TRUE(MasterSqliteClient::get_FileExists()) << "a delete by anything but the service is not seen";
    MasterSqliteClient::ClearFileExists();
    EXPECT_FALSE(MasterSqliteClient::get_FileExists());
}

__attribute__((noinline)) void OpenAndForget(int count) {
    for (int i = 0; i < count; ++i) managed::New<MasterSqliteClient>(S("SELECT id FROM t"));
}

TEST_F(QueryClientTest, ClientsNeverDisposedCloseWhenCollected) {
    WriteMasterDatabaseSql("CREATE TABLE t (id INTEGER)");
    OpenAndForget(50);
    for (int i = 0; i < 20 && Sqlite::OpenConnectionCount() > connectionsBefore; ++i) managed::RunPendingFinalizers();
    // The collector scans stacks conservatively, so a stray word may keep one or two alive.
    EXPECT_LE(Sqlite::OpenConnectionCount(), connectionsBefore + 2);
    for (int i = 0; i < 20 && Sqlite::OpenConnectionCount() > connectionsBefore; ++i) managed::RunPendingFinalizers();
    connectionsBefore = Sqlite::OpenConnectionCount();
}

}  // namespace
