// The master database service's file work: decryption into "_master.db" (readable records, the same
// length, refusals that keep the previous copy), the kept local hash, deletions and the file-exists flag,
// files replaced whole when a write is cut short; and the server's answer about the current database.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "game/api/JsonReader.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterData.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/masterdata/store/WholeFile.h"
#include "game/masterdata/tests/MasterDataWorld.h"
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

class MasterServiceFileTest : public MasterDataTest {
  protected:
    void SetUp() override {
        MasterDataTest::SetUp();
        MasterSqliteService::RefreshHash();
    }
    void PutEncrypted(const std::vector<uint8_t>& bytes) { WriteFile(FilePath("master.db"), Text(bytes)); }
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
