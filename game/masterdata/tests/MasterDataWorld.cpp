/*
 * Gives each test a private home folder and resets the process-wide state that would otherwise
 * carry over from the test before. Both fixtures install an app environment, drop the cached
 * platform values, and only then ask for the persistent path that their database writers use.
 * Record caches and the file-exists answer are cleared on the way in and on the way out. Warnings
 * reach the tests through one rooted log handler, which TakeLogLines empties.
 */
#include "game/masterdata/tests/MasterDataWorld.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "platform/ios/AppEnvironment.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/StaticRoot.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace masterdatatest {
namespace {
namespace fs = std::filesystem;

class MasterDataLogLines : public Pinwale::ILoggerHandler {
    MORVA_CLASS_NAMED("MasterDataTests", MasterDataLogLines, "MasterDataLogLines", System::Object)
  public:
    void HandleLog(Pinwale::LoggerReport* report) override {
        const auto level = report->get_LogLevel();
        if (level != Pinwale::LogLevel::Warn && level != Pinwale::LogLevel::Error && level != Pinwale::LogLevel::Fatal)
            return;
        // HandleLog and TakeLogLines share this lock, so a line logged on another thread cannot
        // collide with the swap.
        std::lock_guard<std::mutex> lock(mutex);
        std::string line;
        // Narrowing each UTF-16 unit to a char is exact only while level names are ASCII.
        for (const char16_t* c = Pinwale::LogLevelName(level); *c; ++c) line.push_back(char(*c));
        // The sweep tests search for the "Warn|" prefix and for the logger name between bars, so
        // this layout must stay as it is.
        line += "|" + report->get_CallerName()->ToUTF8() + "|" + report->get_Message()->ToUTF8();
        lines.push_back(line);
    }
    std::mutex mutex;
    std::vector<std::string> lines;
};
MORVA_BIND(MasterDataLogLines) { b.Interface<Pinwale::ILoggerHandler>(); }

// The root keeps the handler reachable for the collector from SetUp until TearDown clears it.
managed::StaticRoot<MasterDataLogLines> s_log{managed::StaticImage::Other};
int s_serial = 0;
}  // namespace

int WrongAnswersUnderCollectionsFromAnotherThread(const std::function<std::string()>& look, const std::string& expected,
                                                  int rounds) {
    std::atomic<bool> done{false};
    // A plain int is enough: only the worker writes it, and it is read after the join.
    int wrong = 0;
    std::thread worker([&] {
        // Attaches the worker to the managed runtime for as long as it runs look-ups.
        managed::ThreadAttachScope attached;
        for (int round = 0; round < rounds; ++round)
            if (look() != expected) ++wrong;
        done = true;
    });
    while (!done) {
        managed::Collect();
        // Objects of every small size, so the blocks a collection freed are swept and handed out again.
        for (int i = 0; i < 2000; ++i) managed::Array<System::Object*>::New(i % 24);
    }
    worker.join();
    return wrong;
}

void MasterDataTest::SetUp() {
    gametest::EnsureGameWorld();
    // Registration lasts for the process while SetUp runs for every test, hence the once flag.
    static std::once_flag once;
    std::call_once(once, [] { managed::ClassList<MasterDataLogLines>::Register(managed::GetGameImage()); });
    // Process id and serial keep folders apart: the third test of process 4242 gets
    // "masterdata-4242-3".
    root_ =
        (fs::temp_directory_path() / ("masterdata-" + std::to_string(::getpid()) + "-" + std::to_string(++s_serial)))
            .string();
    fs::create_directories(root_);
    environment_ = new ios::RecordingAppEnvironment();
    environment_->SetHomeDirectory(root_);
    ios::SetAppEnvironment(environment_);
    // Must fall between installing the environment and asking for the path, or a path cached under
    // an earlier home could come back.
    Pinwale::IosPlatform::ResetCachedValues();
    files_ = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    // Beside the game world's own handler, which stays for the suites that share this process.
    s_log = managed::New<MasterDataLogLines>();
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::All);
    Pinwale::Logger::AddHandler(s_log.Get());
}

void MasterDataTest::TearDown() {
    Pinwale::Logger::RemoveHandler(s_log.Get());
    s_log = nullptr;
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    Pinwale::IosPlatform::ResetCachedValues();
    // The global pointer is cleared before the delete, so it never refers to a destroyed
    // environment.
    ios::SetAppEnvironment(nullptr);
    delete environment_;
    environment_ = nullptr;
    // With an error code, a failed removal does not throw out of the teardown.
    std::error_code error;
    fs::remove_all(root_, error);
}

void MasterDataTest::WriteMasterDatabase(const std::vector<MasterTable>& tables) {
    std::vector<uint8_t> bytes;
    std::string error;
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for the failure itself.
    ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
    WriteFile(FilePath("_master.db"), std::string(bytes.begin(), bytes.end()));
}

void MasterDataTest::WriteMasterDatabaseSql(const std::string& statements) {
    const std::string path = FilePath("_master.db");
    // Starts from an empty database; a file that is not there is no error for remove.
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int result = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &message);
    // The text is copied and the connection closed before the assertion, so a failing statement
    // leaks neither message nor handle.
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(result, SQLITE_OK) << text;
}

void MasterDataTest::WriteSampleMasterDatabase() {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterSchema(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    WriteMasterDatabase(tables);
}

void MasterDataTest::WriteFile(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string MasterDataTest::ReadFile(const std::string& path) {
    // A missing file reads as an empty string, which callers have to check for.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> MasterDataTest::TakeLogLines() {
    std::lock_guard<std::mutex> lock(s_log->mutex);
    std::vector<std::string> lines;
    // The swap leaves the handler empty, so a call whose result is ignored discards earlier lines.
    lines.swap(s_log->lines);
    return lines;
}

void MasterGameWorldTest::SetUp() {
    GameWorldTest::SetUp();
    environment_.SetHomeDirectory(Folder());
    ios::SetAppEnvironment(&environment_);
    Pinwale::IosPlatform::ResetCachedValues();
    files_ = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
    // WriteMasterDatabase of this fixture opens its file without creating parent folders, so the
    // folder has to exist by now.
    fs::create_directories(files_);
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

void MasterGameWorldTest::TearDown() {
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    // The environment is a member of the fixture, so the global pointer must be cleared before the
    // fixture is destroyed.
    ios::SetAppEnvironment(nullptr);
    Pinwale::IosPlatform::ResetCachedValues();
    GameWorldTest::TearDown();
}

void MasterGameWorldTest::WriteMasterDatabase(const std::vector<MasterTable>& tables) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(SampleData::BuildMasterDatabase(tables, bytes, error)) << error;
    // The temporary stream closes at the end of the statement, so the file is flushed before a
    // test opens it.
    std::ofstream(files_ + "/_master.db", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace masterdatatest
