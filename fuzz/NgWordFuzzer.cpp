// Chat messages and downloaded NG words through the word filter's normalization (blanks removed, width
// and compatibility forms folded, upper case, hiragana as katakana). The first byte picks: bit 0 clear,
// the rest is a message checked against a fixed table (a hiragana, an ASCII and a full-width word); bit 0
// set, the rest is an NG word written into a new master database, then checked as a message itself and
// against fixed messages. Nothing may throw, the check agrees with itself when asked again (the table is
// kept between calls), and a fixed message containing a fixed word is always caught.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using Vantor::Utils::StringUtils;

std::string s_databasePath;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_ng_word: %s\n", what.c_str());
    std::abort();
}

void WriteWords(const std::vector<std::string>& words) {
    SampleData::MasterTable table{"m_ng_word", {{"id", "INTEGER"}, {"lang", "TEXT"}, {"word", "TEXT"}}, {}};
    for (size_t i = 0; i < words.size(); ++i) table.rows.push_back({std::to_string(i + 1), "ja", words[i]});
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SampleData::BuildMasterDatabase({table}, bytes, error)) Fault("the database writer failed: " + error);
    std::filesystem::remove(s_databasePath);
    std::ofstream(s_databasePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A new time stamp per file, as separate downloads have: the filter's copy of the table keys on it.
    static int written = 0;
    std::filesystem::last_write_time(s_databasePath,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++written));
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

const std::vector<std::string> kFixedWords = {"ばか", "spam", "ＮＧ"};

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;  // "_master.db" is written by other targets running alongside
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        WriteWords(kFixedWords);
        return true;
    }();
    (void)started;
}

bool Check(System::String* message) {
    bool first = false;
    System::Exception* error = managed::CatchManaged([&] {
        if (StringUtils::NormalizeForNgCheck(message) == nullptr) Fault("a null normalization");
        first = StringUtils::HasNgWord(message);
        if (StringUtils::HasNgWord(message) != first) Fault("the check changed its answer");
    });
    if (error) Fault(managed::ToUTF8(error->ToString()));
    return first;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        System::String* message = System::String::New(rest);
        Check(message);
        if (!Check(System::String::Concat(message, System::String::New("ばか"))))
            Fault("a message ending in a table word passed");
        return 0;
    }
    WriteWords({rest});
    Check(System::String::New(rest));
    Check(System::String::New("hello"));
    WriteWords(kFixedWords);
    return 0;
}
