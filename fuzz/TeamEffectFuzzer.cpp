// Team effects over fuzzed master data: the input decodes into team-effect rows (condition types in any
// spelling, groups, rarities, higher groups that may form cycles, periods that are open, current, passed
// or unreadable, view orders and bonuses) and the groups and rarities of up to five members. The rows and
// members become "_master.db"; a team of the members is read (its effects computed) and every member
// corrected. The list must come back highest view order first, with each listed effect applying; an
// unreadable date or an unknown condition type leaves its effect out where it is read. Any exception out
// of the team's effects, or a stack that runs out on a cycle, is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/model/CharacterModel.h"
#include "game/model/TeamEffect.h"
#include "game/model/TeamModel.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {
using Cell = std::optional<std::string>;

SampleData::MasterTable s_characters;  // the sample's columns and its first row as the template
SampleData::MasterTable s_effects;
SampleData::MasterTable s_constants;
std::string s_databasePath;

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_team_effect: %s\n", what.c_str());
    std::abort();
}

void StartWorld() {
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;  // "_master.db" is written by other targets running alongside
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::vector<SampleData::MasterTable> tables;
        std::string error;
        if (!SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) Fault(error);
        for (auto& table : tables) {
            if (table.name == "m_character") s_characters = table;
            if (table.name == "m_team_effect") s_effects = table;
            if (table.name == "m_constant") s_constants = table;
        }
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        return true;
    }();
    (void)started;
}

// Reads the input a byte at a time; zero once it runs out.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
};

const char* const kGroups[] = {"G", "H", "K", "g", ""};
const char* const kTypes[] = {"trio", "combi", "TRIO", "Combi", "Chara", "tri_o", "", "co_mbi", "TrIo"};

// Groups picked by the low five bits, joined by "&" (an empty pick gives an empty text).
std::string GroupText(uint8_t bits) {
    std::string text;
    bool first = true;
    for (int i = 0; i < 5; ++i) {
        if (!(bits & (1 << i))) continue;
        text += (first ? "" : "&") + std::string(kGroups[i]);
        first = false;
    }
    return text;
}

std::vector<Cell> Row(const SampleData::MasterTable& table, const std::vector<std::pair<const char*, Cell>>& cells) {
    std::vector<Cell> row = table.rows.empty() ? std::vector<Cell>(table.columns.size()) : table.rows.front();
    for (const auto& [column, value] : cells) {
        for (size_t i = 0; i < table.columns.size(); ++i) {
            if (table.columns[i].name == column) row[i] = value;
        }
    }
    return row;
}

void WriteDatabase(Bytes& in, int members, int rows) {
    SampleData::MasterTable characters = s_characters, effects = s_effects;
    characters.rows.clear();
    effects.rows.clear();
    for (int m = 0; m < members; ++m) {
        characters.rows.push_back(Row(s_characters, {{"id", std::to_string(m + 1)},
                                                     {"rarity", std::to_string(3 + in.Next() % 3)},
                                                     {"m_team_effect_condition_groups", GroupText(in.Next())}}));
    }
    const char* const periods[][2] = {{"", ""},
                                      {"2000-01-01T00:00:00+09:00", "2099-01-01T00:00:00+09:00"},
                                      {"2000-01-01T00:00:00+09:00", "2001-01-01T00:00:00+09:00"},
                                      {"2000-01-01T00:00:00+09:00", ""},
                                      {"", "2001-01-01T00:00:00+09:00"},
                                      {"not a date", "2099-01-01T00:00:00+09:00"}};
    for (int r = 0; r < rows; ++r) {
        const uint8_t kind = in.Next();
        const uint8_t rarity = in.Next();
        const auto& period = periods[in.Next() % std::size(periods)];
        effects.rows.push_back(
            Row(s_effects, {{"id", std::to_string(r + 1)},
                            {"condition_type", std::string(kTypes[kind % std::size(kTypes)])},
                            {"condition_group", std::string(kGroups[(kind >> 4) % std::size(kGroups)])},
                            {"condition_rarity", rarity & 0x80 ? Cell(std::to_string(3 + rarity % 3)) : Cell()},
                            {"higher_condition_groups", GroupText(in.Next())},
                            {"start_date", std::string(period[0])},
                            {"end_date", std::string(period[1])},
                            {"view_order", std::to_string(static_cast<int8_t>(in.Next()))},
                            {"hp", std::to_string(in.Next())},
                            {"atk", std::to_string(in.Next())}}));
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!SampleData::BuildMasterDatabase({characters, effects, s_constants}, bytes, error)) Fault(error);
    std::ofstream(s_databasePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    StartWorld();
    if (size < 1) return 0;
    using namespace Vantor::Model;
    Bytes in{data, size};
    const uint8_t shape = in.Next();
    const int members = 1 + shape % 5;
    const int rows = 1 + (shape >> 3) % 8;
    WriteDatabase(in, members, rows);
    Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();

    std::string team = R"({"id":1,"is_main":1,"characters":[)";
    for (int m = 0; m < members; ++m) {
        team += (m ? "," : "") + std::string(R"({"id":)") + std::to_string(m + 1) + R"(,"m_character_id":)" +
                std::to_string(m + 1) + "}";
    }
    team += "]}";
    System::Exception* error = managed::CatchManaged([&] {
        TeamModel* model =
            TeamModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(System::String::New(team)), 0);
        auto* effects = model->get_TeamEffects();
        for (int32_t i = 1; i < effects->Count(); ++i) {
            if ((*effects)[i - 1]->get_ViewOrder() < (*effects)[i]->get_ViewOrder()) Fault("effects out of view order");
        }
        for (int32_t i = 0; i < effects->Count(); ++i) {
            if (!(*effects)[i]->IsTrial(model)) Fault("a listed effect does not apply to its team");
        }
        for (int32_t m = 0; m < model->get_Characters()->Count(); ++m) {
            model->CorrectionTeamEffects((*model->get_Characters())[m]);
        }
    });
    if (error != nullptr) Fault(managed::ToUTF8(error->ToString()));
    return 0;
}
