#pragma once
// The world of the master-data suites: the game assembly, a home folder of its own per test (so the
// persistent files folder, and "_master.db" in it, belong to the test), empty record caches, and the
// framework's log lines at the warning level and above.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ios/AppEnvironment.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace ios {
class RecordingAppEnvironment;
}

namespace masterdatatest {

using SampleData::MasterTable;

// "Namespace.Class: message" of what fn threw; empty when it threw nothing.
template <class F>
std::string Thrown(F&& fn) {
    System::Exception* e = managed::CatchManaged(fn);
    if (e == nullptr) return "";
    System::String* message = e->get_Message();
    return e->GetClass()->GetFullName() + ": " + (message ? message->ToUTF8() : std::string());
}

// Runs look (a look-up answering as text) `rounds` times on a thread of its own while this thread collects and
// allocates without pause, as the game's main thread does while a download thread reads master rows; the collector
// then stops the look-up anywhere, and a row or list held where it cannot see is freed and handed out again. The
// answers that differed from expected (a freed row read mostly crashes instead).
int WrongAnswersUnderCollectionsFromAnotherThread(const std::function<std::string()>& look, const std::string& expected,
                                                  int rounds);

class MasterDataTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The persistent files folder.
    const std::string& Files() const { return files_; }
    std::string FilePath(const std::string& name) const { return files_ + "/" + name; }
    // "_master.db" made of the tables by the sample's master database writer.
    void WriteMasterDatabase(const std::vector<MasterTable>& tables);
    // "_master.db" made by running the statements on a new file.
    void WriteMasterDatabaseSql(const std::string& statements);
    // Every table of the sample's descriptions (the generated ones without rows), as "_master.db".
    void WriteSampleMasterDatabase();
    static void WriteFile(const std::string& path, const std::string& bytes);
    static std::string ReadFile(const std::string& path);

    // "Level|Logger|message" lines logged since the last call, warning level and above.
    std::vector<std::string> TakeLogLines();

  private:
    std::string root_;
    std::string files_;
    ios::RecordingAppEnvironment* environment_ = nullptr;
};

// The game suites' world (frames, a fixed device clock, preferences, deployment settings) with a home of
// the test's own, so "_master.db" belongs to the test; the record caches and the file-exists answer start
// empty.
class MasterGameWorldTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // "_master.db" made of the tables by the sample's master database writer.
    void WriteMasterDatabase(const std::vector<MasterTable>& tables);
    const std::string& Files() const { return files_; }

  private:
    ios::RecordingAppEnvironment environment_;
    std::string files_;
};

}  // namespace masterdatatest
