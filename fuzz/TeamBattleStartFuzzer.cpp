// The team battle's start record as the league screens store it: fuzzed text through the play answer's
// reader and the battle's start-record checks, over the sample's character table. A record the reader
// refuses (FormatException) or the checks refuse (a reason) is an answer; a record the checks accept must
// build both sides' set-up records with one tactics value per character; anything else is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {
namespace chara = Vantor::Games::TeamBattleCore::Character;
using Vantor::Games::TeamBattleCore::TeamBattleCoreController;
using Vantor::Model::TeamBattlePlayResponse;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_teambattle_start: %s\n", what.c_str());
    std::abort();
}

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.assetClasses = true;              // text assets: the records' texts look in the local dictionaries
        setup.privateApplicationFolder = true;  // "_master.db" is written by other targets running alongside
        setup.standingClock = true;             // the record's player is taken into the user state with the time
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        if (!SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) Fault(error);
        std::vector<SampleData::MasterTable> kept;
        for (auto& table : tables) {
            if (table.name == "m_character" || table.name == "m_constant") kept.push_back(table);
        }
        std::vector<uint8_t> bytes;
        if (!SampleData::BuildMasterDatabase(kept, bytes, error)) Fault(error);
        const std::string path =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        Vantor::Model::Orvels::BaseMasterData::ClearCache();
        Vantor::Database::MasterSqliteClient::ClearFileExists();
        return true;
    }();
    (void)started;
}

void CheckSide(TeamBattlePlayResponse* record, bool mine) {
    auto* data = managed::New<chara::Team::SetupData>(record, mine);
    const int32_t count = data->CharacterModels != nullptr ? data->CharacterModels->Length() : 0;
    if (count < 1 || count > chara::Team::CharacterMax) Fault("an accepted side without 1 to 3 characters");
    if (data->Tactics == nullptr || data->Tactics->Length() != count) Fault("an accepted side's tactics differ");
    if (data->LeaderCharacterId != (*data->CharacterModels)[0]->MCharacterId) Fault("the leader is not the first");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    System::String* text = System::String::New(std::string_view(reinterpret_cast<const char*>(data), size));
    TeamBattlePlayResponse* record = nullptr;
    System::Exception* e = managed::CatchManaged([&] { record = TeamBattlePlayResponse::CreateFromJson(text); });
    if (e != nullptr) {
        if (e->GetClass()->GetFullName() != "System.FormatException") {
            Fault("reader: " + managed::ToUTF8(e->ToString()));
        }
        return 0;
    }
    System::String* reason = nullptr;
    e = managed::CatchManaged([&] { reason = TeamBattleCoreController::CheckStartRecord(record); });
    if (e != nullptr) Fault("checks: " + managed::ToUTF8(e->ToString()));
    if (reason != nullptr) return 0;
    e = managed::CatchManaged([&] {
        CheckSide(record, true);
        CheckSide(record, false);
    });
    if (e != nullptr) Fault("set-up records: " + managed::ToUTF8(e->ToString()));
    return 0;
}
