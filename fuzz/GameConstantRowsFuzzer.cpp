// The battle constants applied from hostile master rows: the input gives each of the table's rows a value
// text (numbers, signs, points, commas, letters of the boolean words) or leaves it out. Applying the table
// either completes, a value that does not read keeping its code default and the boss thresholds holding one
// number per listed part when every part reads and none otherwise, or fails with a missing row
// (KeyNotFoundException); any other exception is a fault. A completed table is not applied again. The same
// rows read as integer limits answer no value (tolerant) or InvalidOperationException (required) for a
// row that is missing or no decimal integer.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/common/ConstantValues.h"
#include "game/common/GameConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/NumberParse.h"
#include "testsupport/ScriptingSetup.h"

namespace {

using Vantor::Common::GameConstant;

std::string s_constantDatabasePath;

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.privateApplicationFolder = true;  // the master database is rewritten per input
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.standingClock = true;  // the popups and the resource manager read the game time
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        s_constantDatabasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        return true;
    }();
    (void)started;
}

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_game_constant_rows: %s\n", what.c_str());
    std::abort();
}

bool WriteConstantRows(const std::vector<std::pair<std::string, std::string>>& rows) {
    std::remove(s_constantDatabasePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(s_constantDatabasePath.c_str(), &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db, "CREATE TABLE m_constant (id TEXT PRIMARY KEY, value TEXT, description TEXT)", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO m_constant VALUES (?, ?, '')", -1, &insert, nullptr) ==
                   SQLITE_OK;
    for (const auto& [id, value] : rows) {
        if (!ok) break;
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, value.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    return ok;
}

bool IsAnAnswer(System::Exception* e) {
    return managed::GetObjectClass(e) == managed::ClassOf<System::Collections::Generic::KeyNotFoundException>();
}

// The thresholds a list text gives: one per comma-separated part when every part is a decimal integer, else none.
int32_t ThresholdCount(const std::string& text) {
    if (text.empty()) return 0;
    int32_t parts = 0;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(',', start);
        const std::string piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        int32_t value = 0;
        if (!managed::corlib::TryParseInt32(std::u16string(piece.begin(), piece.end()), value)) return 0;
        ++parts;
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    static const char kAlphabet[] = "0123456789-.,+ eETRUEFALStruefals";
    size_t at = 0;
    auto next = [&]() -> int { return at < size ? data[at++] : 0; };
    std::vector<std::pair<std::string, std::string>> rows;
    std::string thresholds;
    bool thresholdsListed = false;
    for (int32_t i = 0; i < GameConstant::ReflectedRowCount(); ++i) {
        const int length = next() % 24;
        if (length == 23) continue;  // the row is missing
        std::string text;
        for (int j = 0; j < length; ++j) text += kAlphabet[next() % (sizeof(kAlphabet) - 1)];
        const std::string key = GameConstant::ReflectedRowKey(i);
        if (key == "enemy.boss_ex_ignite_hp_thresholds") {
            thresholds = text;
            thresholdsListed = true;
        }
        rows.emplace_back(key, text);
    }
    if (!WriteConstantRows(rows)) return 0;
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    GameConstant::ResetForTests();
    // The same rows read as the client's integer limits: a row that is missing or no decimal integer is no
    // value for the tolerant read and an InvalidOperationException for the required one, nothing else.
    for (const auto& row : rows) {
        const std::string& id = row.first;
        int32_t value = 0;
        bool found = false;
        if (managed::CatchManaged([&] { found = Vantor::Common::TryMasterConstantInt(id.c_str(), value); }) != nullptr)
            Fault("the tolerant integer read of " + id + " raised");
        System::Exception* required =
            managed::CatchManaged([&] { value = Vantor::Common::RequiredMasterConstantInt(id.c_str()); });
        if (required != nullptr &&
            managed::GetObjectClass(required) != managed::ClassOf<System::InvalidOperationException>())
            Fault("the required integer read of " + id + ": " + managed::ToUTF8(required->ToString()));
        if ((required == nullptr) != found) Fault("the two integer reads of " + id + " disagree");
    }
    System::Exception* e = managed::CatchManaged([] { GameConstant::SetReflection(); });
    if (e != nullptr) {
        if (!IsAnAnswer(e)) Fault(managed::ToUTF8(e->ToString()));
        if (GameConstant::isComplete) Fault("a failed application is marked complete");
        return 0;
    }
    if (!GameConstant::isComplete || !thresholdsListed) Fault("a completed application is not marked complete");
    if (GameConstant::get_BossExIgniteHpThresholds()->get_Count() != ThresholdCount(thresholds))
        Fault("thresholds differ from the list");
    // Applied once: a second call changes nothing.
    const float out = GameConstant::RangePatternOut;
    GameConstant::RangePatternOut = -1.0f;
    if (managed::CatchManaged([] { GameConstant::SetReflection(); }) != nullptr ||
        GameConstant::RangePatternOut != -1.0f)
        Fault("a second application read the table again");
    GameConstant::RangePatternOut = out;
    return 0;
}
