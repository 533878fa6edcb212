// The master database service's file work: decryption into "_master.db" (readable records, the same
// length, refusals that keep the previous copy), the kept local hash, deletions and the file-exists flag,
// files replaced whole when a write is cut short; and the server's answer about the current database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterData.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/masterdata/store/WholeFile.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {
using managedtest::S;
using managedtest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using Vantor::Database::MasterData;
using Vantor::Database::MasterSqliteClient;
using Vantor::Database::MasterSqliteService;
using Vantor::Model::Orvels::MConstant;

constexpr const char* kKey = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

std::vector<uint8_t> PlainDatabase(const std::string& cacheNumber) {
    const MasterTable constants{"m_constant",
                                {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                                {{"db.common_cache_number", cacheNumber, "records kept per class"}}};
    std::vector<uint8_t> file;
    std::string error;
    EXPECT_TRUE(SampleData::BuildMasterDatabase({constants}, file, error)) << error;
    return file;
}

std::vector<uint8_t> Encrypted(const std::vector<uint8_t>& plain, const std::string& key = kKey) {
    std::vector<uint8_t> out;
    EXPECT_TRUE(SampleData::EncipherBlocks256(plain, key, out));
    return out;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// What a reader gets from a query: each row's columns (read as number and as text), then the error the client
// raised when made, stepped or disposed; "(closed)" for a client without the file.
std::string Answer(const char* query, const std::vector<const char*>& bound = {}) {
    std::string rows;
    const std::string thrown = Thrown([&] {
        System::Collections::Generic::List<System::String*>* parameters = nullptr;
        if (!bound.empty()) {
            parameters = managed::New<System::Collections::Generic::List<System::String*>>();
            for (const char* text : bound) parameters->Add(text != nullptr ? S(text) : nullptr);
        }
        auto* client = managed::New<MasterSqliteClient>(S(query), parameters);
        if (!client->get_IsOpened()) {
            rows = "(closed)";
            return;
        }
        MasterSqliteClient::Scope scope(client);
        while (client->get_IsStatementInRow()) {
            for (int32_t i = 0; i < client->ColumnCount(); ++i) {
                const auto number = client->GetNullableDouble(i);
                System::String* text = client->GetString(i);
                char printed[32] = "NULL";
                if (number.hasValue) std::snprintf(printed, sizeof printed, "%.15g", number.value);
                rows += std::string(printed) + "/" + (text != nullptr ? U(text) : "(null)") + ",";
            }
            rows += ";";
        }
    });
    return rows + (thrown.empty() ? "" : " ! " + thrown);
}

class MasterServiceFileTest : public MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        MasterSqliteService::RefreshHash();
    }
    void PutEncrypted(const std::vector<uint8_t>& bytes) { WriteFile(FilePath("master.db"), Text(bytes)); }
    // The service's decryption of a database made by the statements (on a file of its own).
    void DecryptDatabaseOf(const std::string& statements) {
        const std::string scratch = FilePath("scratch.db");
        std::filesystem::remove(scratch);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(scratch.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        PutEncrypted(Encrypted(Bytes(ReadFile(scratch))));
        std::filesystem::remove(scratch);
        MasterSqliteService::Decrypt(S(kKey));
    }
    static std::string CacheNumber() {
        MConstant* c = MConstant::LoadById("db.common_cache_number");
        return c ? U(c->get_Value()) : "(none)";
    }
};

TEST_F(MasterServiceFileTest, DecryptionGivesTheDatabaseOfTheSameLengthThatTheRecordsRead) {
    const std::vector<uint8_t> plain = PlainDatabase("100");
    ASSERT_EQ(plain.size() % 32, 0u);
    PutEncrypted(Encrypted(plain));
    EXPECT_EQ(U(MasterSqliteService::get_DecryptedFilePath()), FilePath("_master.db"));
    EXPECT_EQ(U(MasterSqliteService::get_EncryptedFilePath()), FilePath("master.db"));
    MasterSqliteService::Decrypt(S(kKey));
    EXPECT_EQ(ReadFile(FilePath("_master.db")), Text(plain));
    EXPECT_EQ(CacheNumber(), "100");
    EXPECT_FALSE(std::filesystem::exists(FilePath("_master.db.part")));
}

TEST_F(MasterServiceFileTest, ARefusedDecryptionKeepsThePreviousDatabase) {
    const std::vector<uint8_t> plain = PlainDatabase("100");
    PutEncrypted(Encrypted(plain));
    MasterSqliteService::Decrypt(S(kKey));
    const std::string previous = ReadFile(FilePath("_master.db"));
    struct Case {
        const char* name;
        std::string masterDb;  // the content of "master.db"; "-" for none
        const char* key;
        const char* thrown;  // the exception's class
    };
    std::string cut = Text(Encrypted(plain));
    cut.pop_back();
    const std::vector<Case> cases = {
        {"not whole blocks", cut, kKey, "System.Security.Cryptography.CryptographicException"},
        {"another key", Text(Encrypted(plain)), "ffffffffffffffffffffffffffffffff", "System.IO.IOException"},
        {"a key of 16 bytes", Text(Encrypted(plain)), "0123456789abcdef",
         "System.Security.Cryptography.CryptographicException"},
        {"an empty file", "", kKey, "System.IO.IOException"},
        {"no file", "-", kKey, "System.IO.IOException"},
        {"blocks of no database", std::string(64, 'x'), kKey, "System.IO.IOException"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.masterDb == "-") {
            std::filesystem::remove(FilePath("master.db"));
        } else {
            WriteFile(FilePath("master.db"), c.masterDb);
        }
        const std::string thrown = Thrown([&] { MasterSqliteService::Decrypt(S(c.key)); });
        EXPECT_EQ(thrown.substr(0, thrown.find(':')), c.thrown) << thrown;
        EXPECT_EQ(thrown.find(kKey), std::string::npos) << "the key is never shown";
        EXPECT_EQ(ReadFile(FilePath("_master.db")), previous);
        EXPECT_FALSE(std::filesystem::exists(FilePath("_master.db.part")));
    }
}

TEST_F(MasterServiceFileTest, TheLocalHashIsKeptUntilRefreshed) {
    EXPECT_EQ(U(MasterSqliteService::GetHash()), "");  // no file; computed again next time
    const std::vector<uint8_t> first = Encrypted(PlainDatabase("100"));
    PutEncrypted(first);
    EXPECT_EQ(U(MasterSqliteService::GetHash()), SampleData::Md5Hex(first));
    MasterSqliteService::DeleteEncryptedFile();
    EXPECT_FALSE(std::filesystem::exists(FilePath("master.db")));
    EXPECT_EQ(U(MasterSqliteService::GetHash()), SampleData::Md5Hex(first));
    const std::vector<uint8_t> second = Encrypted(PlainDatabase("7"));
    PutEncrypted(second);
    EXPECT_EQ(U(MasterSqliteService::GetHash()), SampleData::Md5Hex(first));
    MasterSqliteService::RefreshHash();
    EXPECT_EQ(U(MasterSqliteService::GetHash()), SampleData::Md5Hex(second));
    MasterSqliteService::DeleteEncryptedFile();
    MasterSqliteService::DeleteEncryptedFile();  // nothing left to delete
    MasterSqliteService::RefreshHash();
    EXPECT_EQ(U(MasterSqliteService::GetHash()), "");
}

TEST_F(MasterServiceFileTest, DeletingTheDecryptedFileClearsTheFileExistsAnswerOnlyWhenItWasThere) {
    PutEncrypted(Encrypted(PlainDatabase("100")));
    MasterSqliteService::Decrypt(S(kKey));
    ASSERT_TRUE(MasterSqliteClient::get_FileExists());
    std::filesystem::remove(FilePath("_master.db"));
    MasterSqliteService::DeleteDecryptedFile();  // gone already: the kept answer stays
    EXPECT_TRUE(MasterSqliteClient::get_FileExists());
    MasterSqliteService::Decrypt(S(kKey));
    MasterSqliteService::DeleteDecryptedFile();
    EXPECT_FALSE(std::filesystem::exists(FilePath("_master.db")));
    EXPECT_FALSE(MasterSqliteClient::get_FileExists());
    EXPECT_TRUE(std::filesystem::exists(FilePath("master.db")));
}

constexpr const char* kQueriedTables =
    "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER, r REAL, s TEXT, b BLOB);"
    "INSERT INTO t VALUES (1, 7, 2.5, 'one', x'41004200'), (2, NULL, NULL, NULL, NULL),"
    " (3, -2147483649, 1e300, 'a''quote', x''), (4, 3, -0.5, '\u00fcn\u00ef', x'41'), (5, 3, 0, '', NULL);"
    "CREATE INDEX t_n ON t (n);";

// The connection kept for a file the service put in place answers every query as a connection of its own did:
// the same rows in the same order, the same errors from the same step (making, binding, stepping, disposing).
TEST_F(MasterServiceFileTest, TheConnectionKeptForTheDecryptedFileAnswersAsAFreshOneDoes) {
    const std::vector<std::pair<const char*, std::vector<const char*>>> queries = {
        {"SELECT id, n, r, s, b FROM t", {}},
        {"SELECT id, s FROM t ORDER BY s DESC", {}},
        {"SELECT id FROM t WHERE n=3", {}},
        {"SELECT s FROM t WHERE id=3", {}},
        {"SELECT id FROM t WHERE s=?", {"a'quote"}},
        {"SELECT id FROM t WHERE s=?", {"\u00fcn\u00ef"}},
        {"SELECT id FROM t WHERE s=?", {nullptr}},
        {"SELECT id FROM t WHERE s=? OR s=?", {"one", ""}},
        {"SELECT ?1 IS NULL", {"x"}},
        {"SELECT ?1 IS NULL", {}},
        {"SELECT count(*), sum(n) FROM t", {}},
        {"SELECT id FROM t LIMIT 1", {}},
        {"SELECT id FROM nope", {}},
        {"SELEC 1", {}},
        {"SELECT ?", {"a", "b"}},
        {"SELECT abs(-9223372036854775807 - 1)", {}},
        {"SELECT zeroblob(20000000)", {}},
        {"INSERT INTO t (id) VALUES (9)", {}},
        {"SELECT id, n, r, s, b FROM t", {}},
    };
    const int32_t open = Sqlite::OpenConnectionCount();
    // A file written just now by something else: each client makes a connection of its own.
    WriteMasterDatabaseSql(kQueriedTables);
    std::vector<std::string> fresh;
    int64_t made = Sqlite::MadeConnectionTotal();
    for (const auto& [query, bound] : queries) fresh.push_back(Answer(query, bound));
    EXPECT_EQ(Sqlite::MadeConnectionTotal() - made, int64_t(queries.size()));
    EXPECT_EQ(fresh[0],
              "1/1,7/7,2.5/2.5,0/one,0/A,;2/2,NULL/(null),NULL/(null),NULL/(null),NULL/(null),;"
              "3/3,-2147483649/-2147483649,1e+300/1.0e+300,0/a'quote,0/,;4/4,3/3,-0.5/-0.5,0/\u00fcn\u00ef,0/A,;"
              "5/5,3/3,0/0.0,0/,NULL/(null),;");
    EXPECT_EQ(fresh[9], "1/1,;");
    EXPECT_EQ(fresh[12], " ! System.Exception: no such table: nope");
    EXPECT_EQ(fresh[15], " ! System.Exception: Could not finalize SQL statement.");

    // The same file decrypted by the service: one connection and the statements it keeps serve every query,
    // twice over.
    DecryptDatabaseOf(kQueriedTables);
    made = Sqlite::MadeConnectionTotal();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < queries.size(); ++i)
            EXPECT_EQ(Answer(queries[i].first, queries[i].second), fresh[i]) << i;
    }
    EXPECT_EQ(Sqlite::MadeConnectionTotal() - made, 1);
    // A reader that wants one row leaves the others: the next reader of the same text starts at the first,
    // with nothing of the earlier one's bound values.
    auto first = [](const char* value) {
        auto* parameters = managed::New<System::Collections::Generic::List<System::String*>>();
        parameters->Add(value != nullptr ? S(value) : nullptr);
        auto* client = managed::New<MasterSqliteClient>(S("SELECT id FROM t WHERE n=? OR ?1 IS NULL ORDER BY id DESC"),
                                                        parameters);
        MasterSqliteClient::Scope scope(client);
        return client->get_IsStatementInRow() ? client->GetInt32(0) : -1;
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(first("3"), 5);
        EXPECT_EQ(first(nullptr), 5);
        EXPECT_EQ(first("7"), 1);
        EXPECT_EQ(first("8"), -1);
    }
    EXPECT_EQ(Sqlite::OpenConnectionCount(), open);
}

// A query after the service replaced or deleted the file reads the file as it is then; a client that was
// reading when the file was replaced reads the file it opened to its end, and its connection closes after it.
TEST_F(MasterServiceFileTest, AQueryAfterTheServiceReplacesTheFileReadsTheNewOne) {
    const int32_t open = Sqlite::OpenConnectionCount();
    auto database = [](const char* value) {
        return std::string("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('") + value + "')";
    };
    DecryptDatabaseOf(database("first"));
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/first,;");
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/first,;");
    auto* reading = managed::New<MasterSqliteClient>(S("SELECT v FROM t UNION ALL SELECT 'more'"));
    ASSERT_TRUE(reading->get_IsStatementInRow());
    // The same length, so the file's size stays.
    DecryptDatabaseOf(database("secon"));
    EXPECT_EQ(std::filesystem::file_size(FilePath("_master.db")), 8192u);
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/secon,;");
    EXPECT_EQ(U(reading->GetString(0)), "first");
    ASSERT_TRUE(reading->get_IsStatementInRow());
    EXPECT_EQ(U(reading->GetString(0)), "more");
    EXPECT_FALSE(reading->get_IsStatementInRow());
    reading->Dispose();
    EXPECT_EQ(Sqlite::OpenConnectionCount(), open);
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/secon,;");

    MasterSqliteService::DeleteDecryptedFile();
    EXPECT_EQ(Answer("SELECT v FROM t"), "(closed)");
    EXPECT_FALSE(MasterSqliteClient::get_FileExists());
    DecryptDatabaseOf(database("third"));
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/third,;");
    // A second decryption of the same file, and one of another schema.
    MasterSqliteService::Decrypt(S(kKey));
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/third,;");
    DecryptDatabaseOf("CREATE TABLE u (w INTEGER); INSERT INTO u VALUES (4)");
    EXPECT_EQ(Answer("SELECT v FROM t"), " ! System.Exception: no such table: t");
    EXPECT_EQ(Answer("SELECT w FROM u"), "4/4,;");
    EXPECT_EQ(Sqlite::OpenConnectionCount(), open);
}

// After the service's file has been read, a file gone, damaged or replaced by something else answers as it
// does for a client that never had a kept connection.
TEST_F(MasterServiceFileTest, AMissingOrDamagedFileAnswersAsItDidBeforeAnyConnectionWasKept) {
    const int32_t open = Sqlite::OpenConnectionCount();
    const std::string damaged = "SQLite format 3" + std::string(1, '\0') + std::string(4096 - 16, 'x');
    WriteFile(FilePath("_master.db"), damaged);
    const std::string damagedAnswer = Answer("SELECT v FROM t");
    EXPECT_EQ(damagedAnswer.rfind(" ! System.Exception: ", 0), 0u) << damagedAnswer;

    DecryptDatabaseOf("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('kept')");
    EXPECT_EQ(Answer("SELECT v FROM t"), "0/kept,;");
    std::filesystem::remove(FilePath("_master.db"));
    EXPECT_EQ(Answer("SELECT v FROM t"), "(closed)");
    std::filesystem::create_directory(FilePath("_master.db"));
    EXPECT_EQ(Answer("SELECT v FROM t"),
              " ! System.IO.FileNotFoundException: Could not open database file: _master.db");
    std::filesystem::remove(FilePath("_master.db"));
    // Damaged as the service wrote it (a database's first block, then no database), read twice.
    PutEncrypted(Encrypted(Bytes(damaged)));
    MasterSqliteService::Decrypt(S(kKey));
    EXPECT_EQ(Answer("SELECT v FROM t"), damagedAnswer);
    EXPECT_EQ(Answer("SELECT v FROM t"), damagedAnswer);
    WriteFile(FilePath("_master.db"), std::string(64, 'x'));
    EXPECT_EQ(Answer("SELECT v FROM t"), " ! System.Exception: file is not a database");
    EXPECT_EQ(Sqlite::OpenConnectionCount(), open);
}

// The title's warm-up reads master rows on workers while the main thread reads others: each client holds its
// connection alone, so clients on several threads at once read their own rows.
TEST_F(MasterServiceFileTest, ClientsOnSeveralThreadsAtOnceReadTheirOwnRows) {
    const int32_t open = Sqlite::OpenConnectionCount();
    std::string statements = "CREATE TABLE t (id INTEGER PRIMARY KEY, n INTEGER);";
    for (int i = 0; i < 200; ++i)
        statements += "INSERT INTO t VALUES (" + std::to_string(i) + ", " + std::to_string(i % 7) + ");";
    DecryptDatabaseOf(statements);
    constexpr int kThreads = 6, kRounds = 60;
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong] {
            managed::ThreadAttachScope attached;
            for (int round = 0; round < kRounds; ++round) {
                const int n = (t + round) % 7;
                const std::string query = "SELECT count(*) FROM t WHERE n=" + std::to_string(n);
                const std::string count = std::to_string(n < 4 ? 29 : 28);
                const std::string expected = count + "/" + count + ",;";
                if (Answer(query.c_str()) != expected) ++wrong;
                if (Answer("SELECT id FROM t WHERE id=?", {std::to_string(round).c_str()}) !=
                    std::to_string(round) + "/" + std::to_string(round) + ",;")
                    ++wrong;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(Sqlite::OpenConnectionCount(), open);
}

// A write the file-size limit cuts short, in a process of its own: the previous file stays whole and no
// temporary is left. The child reports the error number it saw as its exit code.
TEST_F(MasterServiceFileTest, AWriteCutShortLeavesThePreviousFile) {
    const std::string path = FilePath("master.db");
    WriteFile(path, std::string(4096, 'p'));
    const std::vector<uint8_t> bigger(1 << 20, 'n');
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(Vantor::Database::ReplaceFileWhole(path, bigger.data(), bigger.size()) & 0xff);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EFBIG);
    EXPECT_EQ(ReadFile(path), std::string(4096, 'p'));
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    EXPECT_EQ(Vantor::Database::ReplaceFileWhole(path, bigger.data(), bigger.size()), 0);
    EXPECT_EQ(ReadFile(path), Text(bigger));
    EXPECT_NE(Vantor::Database::ReplaceFileWhole(FilePath("no-folder/master.db"), bigger.data(), 1), 0);
}

TEST_F(MasterServiceFileTest, TheServersAnswerAndTheComparison) {
    struct Case {
        const char* answer;
        const char* hash;
        const char* url;
    };
    const Case cases[] = {
        {R"({"hash":"abc","url":"https://assets/master.db"})", "abc", "https://assets/master.db"},
        {R"({"hash":null})", "", ""},
        {R"({})", "", ""},
        {R"({"hash":12})", "12", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        auto* data = managed::New<MasterData>(managed::New<Vantor::Common::Api::JsonReader>(S(c.answer)));
        EXPECT_EQ(U(data->get_Hash()), c.hash);
        EXPECT_EQ(U(data->get_Url()), c.url);
        EXPECT_TRUE(data->get_IsUpdate());
    }
    auto* data = managed::New<MasterData>(managed::New<Vantor::Common::Api::JsonReader>(S(R"({"hash":"ab"})")));
    EXPECT_FALSE(data->UpdateCheck(S("ab")));
    EXPECT_FALSE(data->get_IsUpdate());
    EXPECT_TRUE(data->UpdateCheck(S("AB")));  // exact text: letter case counts
    EXPECT_TRUE(data->UpdateCheck(S("")));
    for (const char* notAnObject : {"[]", "\"text\"", "not json", ""}) {
        SCOPED_TRACE(notAnObject);
        EXPECT_EQ(Thrown([&] {
                      managed::New<MasterData>(managed::New<Vantor::Common::Api::JsonReader>(S(notAnObject)));
                  }).rfind("System.FormatException", 0),
                  0u);
    }
}

}  // namespace
